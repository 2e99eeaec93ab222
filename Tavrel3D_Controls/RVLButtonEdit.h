#pragma once

#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QIcon>
#include <QLineEdit>
#include <QString>

class QToolButton;

namespace RVL {

// A single-line edit with a small button inside its right end, for file-name fields whose button
// opens a file dialog. Caption is the text committed last (or found on entering the box):
// OnChanged fires on Enter or on leaving when the text differs from it. Text never runs under
// the button, and the box is never lower than its font needs.
class TAVREL3D_CONTROLS_API TRVLButtonEdit : public QLineEdit {
  Q_OBJECT

public:
  enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

  explicit TRVLButtonEdit(QWidget *Parent = nullptr);
  ~TRVLButtonEdit() override;

  const QString &Caption() const { return FCaption; }
  // Stores the committed text and shows it; no OnChanged.
  void SetCaption(const QString &Caption);

  bool ButtonEnabled() const;
  void SetButtonEnabled(bool Enabled);
  QIcon ButtonGlyph() const;
  void SetButtonGlyph(const QIcon &Glyph);
  signed char ButtonNumGlyphs() const { return FButtonNumGlyphs; }
  void SetButtonNumGlyphs(signed char NumGlyphs) { FButtonNumGlyphs = NumGlyphs; }
  TButtonLayout ButtonLayout() const { return FButtonLayout; }
  void SetButtonLayout(TButtonLayout Layout);
  int ButtonMargin() const { return FButtonMargin; }
  void SetButtonMargin(int Margin) { FButtonMargin = Margin; }
  QToolButton *Button() const { return FButton; }

  // The least height that shows the font: its height, a quarter of the smaller of it and the
  // system font's, four border lines and one pixel.
  int GetMinHeight() const;

  TNotifyEvent OnChanged;
  TNotifyEvent OnButtonClick;

protected:
  void keyPressEvent(QKeyEvent *Event) override;
  void focusInEvent(QFocusEvent *Event) override;
  void focusOutEvent(QFocusEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void changeEvent(QEvent *Event) override;

private:
  void Commit();
  void PlaceButton();
  void SetEditRect();

  QString FCaption;
  QToolButton *FButton;
  signed char FButtonNumGlyphs;
  TButtonLayout FButtonLayout;
  int FButtonMargin;
};

} // namespace RVL
