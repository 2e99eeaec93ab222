#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogsManager.h"

#include <QColor>
#include <QPointer>
#include <QRect>

#include <functional>
#include <set>
#include <vector>

namespace RVL {

class PPersistent;

// The roll-up pane of the selected item's dialogs: a strip of caption bars, one per dialog in
// use, wrapped into rows 15 pixels high; the forms of the expanded dialogs stand one under
// another in the dialogs parent (a widget inside a scroll area), in the order of the dialogs in
// use. A click on a bar expands that dialog alone, Ctrl toggles it, Shift makes the expanded
// dialogs a range ending at it; dragging across bars expands the dialogs passed.
class TAVREL3D_CONTROLS_API TRVLDialogsManager : public TRVLCustomDialogsManager {
  Q_OBJECT

public:
  explicit TRVLDialogsManager(QWidget *Owner = nullptr);
  // Unregisters every dialog still registered, so none keeps a pointer to the manager.
  ~TRVLDialogsManager() override;

  void AddCustomDialog(TRVLCustomDialog *Dialog) override;
  // Also takes a dialog that is in use out of the pane (its form, its bar).
  void RemoveCustomDialog(TRVLCustomDialog *Dialog) override;
  void ShowDialogForm(TRVLCustomDialogForm *Form) override;
  void HideDialogForm(TRVLCustomDialogForm *Form) override;
  void DialogFormHeightChangeNotification(TRVLCustomDialogForm *Form) override;

  // Called on every selection change with the ordered dialogs of the selected item's class
  // (empty and null when nothing is selected).
  void UpdateDialogs(const std::vector<TRVLCustomDialog *> &Dialogs, PPersistent *EditionTarget);
  void SetDialogsInUseEditionTarget(PPersistent *Target);
  void CalculateCaptionRectangles();

  bool Justify() const { return FJustify; }
  void SetJustify(bool Value);
  int Margin() const { return FMargin; }
  // Clamped to 0 .. 20.
  void SetMargin(int Value);
  QColor OnColor() const { return FOnColor; }
  void SetOnColor(const QColor &Value);
  QColor OffColor() const { return FOffColor; }
  void SetOffColor(const QColor &Value);
  QWidget *DialogsParent() const { return FDialogsParent; }
  void SetDialogsParent(QWidget *Value) { FDialogsParent = Value; }

  const std::vector<QRect> &CaptionRectangles() const { return FCaptionRectangles; }
  const std::vector<TRVLCustomDialog *> &DialogsInUse() const { return FDialogsInUse; }
  const std::set<TRVLCustomDialog *> &Dialogs() const { return FDialogs; }
  int PressedIndex() const { return FPressedIndex; }

  // The width of a caption as the bars measure it; the panel's font metrics unless replaced.
  std::function<int(const QString &Text)> TextWidth;

protected:
  void paintEvent(QPaintEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;

private:
  void PaintRectangle(QPainter &Painter, unsigned Index);
  // The index of the first bar strictly containing the point, or -1.
  int HitBar(const QPoint &Point) const;
  // The panel's height follows the bars: 1 without any, else below the last bar.
  void FitHeight();
  // The checks that showing and hiding share: a form, its dialog and a dialogs parent.
  void CheckForm(TRVLCustomDialogForm *Form);
  void ShiftLaterForms(std::size_t Index, int Offset);
  void ResizeParent(int Offset);

  bool FJustify = true;
  int FLastWidth;
  int FMargin = 3;
  QColor FOnColor;
  QColor FOffColor;
  int FPressedIndex = -1;
  QPointer<QWidget> FDialogsParent;
  std::vector<QRect> FCaptionRectangles;
  std::vector<TRVLCustomDialog *> FDialogsInUse;
  std::set<TRVLCustomDialog *> FDialogs;
  std::set<TRVLCustomDialog *> FInUseSet;
  std::set<TRVLCustomDialog *> FPreviousInUseSet;
  std::vector<TRVLCustomDialog *> FLeavingDialogs;
};

} // namespace RVL
