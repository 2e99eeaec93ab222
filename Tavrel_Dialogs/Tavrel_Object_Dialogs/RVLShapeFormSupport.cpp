/*
 * Creates the labels, fields and check boxes of the shape forms with uniform sizes, and shows
 * animated parameters in them. Each control is created as a child of the given form, which
 * therefore deletes it, and the returned pointer is for access only. Mouse releases on a label are
 * forwarded by an event filter, so the label needs no subclass. The two ShowShapeFormParameter
 * overloads fill a field and its label from the same parameter and frame, which keeps them in
 * step.
 */
#include "RVLShapeFormSupport.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace RVL {

namespace {

// Passes the label's button releases to the form's handler.
class TShapeFormMouseUpFilter : public QObject {
public:
  // The label is the filter's parent, so the filter and the handler it holds live as long as the
  // label.
  TShapeFormMouseUpFilter(QLabel *Label,
                          std::function<void(QObject *, Qt::MouseButton, int, int)> Handler)
      : QObject(Label), FHandler(std::move(Handler)) {}

  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::MouseButtonRelease) {
      // The cast relies on the event type tested just above.
      auto *Mouse = static_cast<QMouseEvent *>(Event);
      // Relative to the label and rounded to whole pixels: 12.6 becomes 13.
      const QPoint P = Mouse->position().toPoint();
      FHandler(Watched, Mouse->button(), P.x(), P.y());
    }
    // The event is never consumed, so the label still handles the release itself.
    return false;
  }

private:
  std::function<void(QObject *, Qt::MouseButton, int, int)> FHandler;
};

} // namespace

TRVLParameterLabel *NewShapeFormParameterLabel(QWidget *Form, const char *Name, const char *Caption,
                                               int Left, int Top, int Width) {
  auto *Label = new TRVLParameterLabel(Form);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->setText(QString::fromLatin1(Caption));
  Label->setGeometry(Left, Top, Width, 13);
  return Label;
}

QLabel *NewShapeFormLabel(QWidget *Form, const char *Name, const char *Caption, int Left, int Top,
                          int Width) {
  auto *Label = new QLabel(QString::fromLatin1(Caption), Form);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->setGeometry(Left, Top, Width, 13);
  return Label;
}

TRVLEdit *NewShapeFormEdit(QWidget *Form, const char *Name, int Left, int Top, double Min,
                           double Max, const char *Format, const QColor &TextColor) {
  auto *Edit = new TRVLEdit(Form);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->setGeometry(Left, Top, 83, 21);
  Edit->SetFormatStr(Format);
  // The index picks the slot: 1 is the upper limit and 2 the lower, while 0, used by
  // ShowShapeFormParameter, is the value shown.
  Edit->SetValue(1, Max);
  Edit->SetValue(2, Min);
  // The default QColor() is invalid and leaves the form's usual text color. Otherwise a copy of
  // the palette is changed, so the other color roles stay as they were.
  if (TextColor.isValid()) {
    QPalette Palette = Edit->palette();
    Palette.setColor(QPalette::Text, TextColor);
    Edit->setPalette(Palette);
  }
  return Edit;
}

TRVLSpinEdit *NewShapeFormSpinEdit(QWidget *Form, const char *Name, int Left, int Top, double Min,
                                   double Max, int Decimals, int EditDecimals) {
  auto *Spin = new TRVLSpinEdit(Form);
  Spin->setObjectName(QString::fromLatin1(Name));
  Spin->SetDecimalPlaces(Decimals);
  Spin->SetEditDecimalPlaces(EditDecimals);
  Spin->SetMax(Max);
  Spin->SetMin(Min);
  // Of the 83 pixels of total width, this leaves 18 for the spin part.
  Spin->SetEditWidth(65);
  Spin->SetColor(1, QColor(0, 0, 0x80));
  Spin->SetColor(2, QColor(0, 0, 0xFF));
  Spin->SetFont(Form->font());
  Spin->setGeometry(Left, Top, 83, 25);
  return Spin;
}

QCheckBox *NewShapeFormCheckBox(QWidget *Form, const char *Name, const char *Caption, int Left,
                                int Top, int Width) {
  auto *Box = new QCheckBox(QString::fromLatin1(Caption), Form);
  Box->setObjectName(QString::fromLatin1(Name));
  Box->setGeometry(Left, Top, Width, 17);
  return Box;
}

// Every call installs one more filter, so calling it twice for a label makes both handlers run,
// the later one first.
void OnShapeFormLabelMouseUp(
    QLabel *Label,
    std::function<void(QObject *Sender, Qt::MouseButton Button, int X, int Y)> Handler) {
  Label->installEventFilter(new TShapeFormMouseUpFilter(Label, std::move(Handler)));
}

void ShowShapeFormParameter(TRVLEdit *Field, TRVLParameterLabel *Label, PFloatParameter &Parameter,
                            int Frame) {
  Field->SetValue(0, Parameter.Value(Frame));
  Label->SetCheckLabelState(TRVLCustomDialogForm::GetParameterState(Parameter, Frame));
}

// The spin edit's SetValue takes no slot index; its limits have setters of their own.
void ShowShapeFormParameter(TRVLSpinEdit *Field, TRVLParameterLabel *Label,
                            PFloatParameter &Parameter, int Frame) {
  Field->SetValue(Parameter.Value(Frame));
  Label->SetCheckLabelState(TRVLCustomDialogForm::GetParameterState(Parameter, Frame));
}

} // namespace RVL
