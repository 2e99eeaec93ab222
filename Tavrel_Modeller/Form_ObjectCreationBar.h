#pragma once

#include <QDockWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QToolBar;
class QToolButton;

namespace RVL {

class TRVLImageList;

// One place of the creation bar, left to right: a button (hint "short|long", its picture in the
// main window's 16-pixel item glyphs and the class of object it creates) or a separator (no hint).
struct TRVLCreationBarButton {
  const char *Name;
  const char *Hint;
  int ImageIndex;
  std::uint32_t ClassId;
  bool Separator() const { return Hint == nullptr; }
};

// "Objects": a small dockable tool window with a button for each kind of object. A button hands
// its class to OnCreateObject, which the main window points at its own Create menu's creation, so
// an object made from the bar is made as from the menu. The bar turns into a column when it is
// taller than wide; closing it frees it and clears Form_ObjectCreationBar.
class TForm_ObjectCreationBar : public QDockWidget {
  Q_OBJECT

public:
  TForm_ObjectCreationBar(QWidget *Owner, TRVLImageList *Images);
  ~TForm_ObjectCreationBar() override;

  // The bar's places, in order.
  static const std::vector<TRVLCreationBarButton> &Buttons();
  QToolButton *Button(const char *Name) const;

  // Lays the bar out as a row or, when the window is taller than wide, as a column.
  void FormResize();

  std::function<void(std::uint32_t ClassId)> OnCreateObject;

  QToolBar *ToolBar1;

protected:
  void resizeEvent(QResizeEvent *Event) override;
};

extern TForm_ObjectCreationBar *Form_ObjectCreationBar;

} // namespace RVL
