#include "RVLFloatFieldsForm.h"

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QMouseEvent>

#include <cmath>

namespace RVL {

TRVLFloatFieldsForm::TRVLFloatFieldsForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {}

TRVLFloatFieldsForm::~TRVLFloatFieldsForm() = default;

double TRVLFloatFieldsForm::NonZeroComponent(double Typed, double Other1, double Other2) {
  if (std::fabs(Typed) > 0.001 || std::fabs(Other1) > 0.001 || std::fabs(Other2) > 0.001)
    return Typed;
  return Typed < 0 ? -0.001 : 0.001;
}

bool TRVLFloatFieldsForm::NonZeroPartners(int, int &, int &) const { return false; }

void TRVLFloatFieldsForm::AddField(int Code, QWidget *Field, TRVLParameterLabel *Label) {
  FFields.push_back({Code, Field, Label});
  auto Handler = [this](QObject *Sender) { FloatFieldChanged(Sender); };
  if (auto *Edit = dynamic_cast<TRVLEdit *>(Field))
    Edit->OnChanged = Handler;
  else
    static_cast<TRVLSpinEdit *>(Field)->OnChanged = Handler;
  Label->installEventFilter(this);
}

TRVLParameterLabel *TRVLFloatFieldsForm::MakeParameterLabel(const char *Name, const char *Caption,
                                                            int Left, int Top, int Width) {
  auto *Label = new TRVLParameterLabel(this);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->setText(QString::fromLatin1(Caption));
  Label->setGeometry(Left, Top + 2, Width, 16);
  return Label;
}

TRVLEdit *TRVLFloatFieldsForm::MakeEdit(const char *Name, double Min, double Max, int Left, int Top,
                                        int Width) {
  auto *Edit = new TRVLEdit(this);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->SetValue(1, Max);
  Edit->SetValue(2, Min);
  Edit->SetLimited(true);
  Edit->SetFormatStr("0.0##");
  Edit->setGeometry(Left, Top, Width, 20);
  return Edit;
}

TRVLSpinEdit *TRVLFloatFieldsForm::MakeSpin(const char *Name, double Min, double Max, int Decimals,
                                            int Left, int Top) {
  auto *Spin = new TRVLSpinEdit(this);
  Spin->setObjectName(QString::fromLatin1(Name));
  Spin->SetMin(Min);
  Spin->SetMax(Max);
  Spin->SetDecimalPlaces(Decimals);
  Spin->SetEditDecimalPlaces(Decimals);
  Spin->move(Left, Top);
  return Spin;
}

const TRVLFloatFieldsForm::TField *TRVLFloatFieldsForm::FieldOf(QObject *Control) const {
  for (const TField &Field : FFields)
    if (Field.Field == Control || Field.Label == Control)
      return &Field;
  return nullptr;
}

double TRVLFloatFieldsForm::FieldValue(const TField &Field) const {
  if (auto *Edit = dynamic_cast<TRVLEdit *>(Field.Field))
    return Edit->Value();
  return static_cast<TRVLSpinEdit *>(Field.Field)->GetValue();
}

void TRVLFloatFieldsForm::ShowField(const TField &Field, int Frame) {
  PFloatParameter &P = Parameter(Field.Code);
  if (auto *Edit = dynamic_cast<TRVLEdit *>(Field.Field))
    Edit->SetValue(P.Value(Frame));
  else
    static_cast<TRVLSpinEdit *>(Field.Field)->SetValue(P.Value(Frame));
  Field.Label->SetCheckLabelState(GetParameterState(P, Frame));
}

void TRVLFloatFieldsForm::ShowFields() {
  const int Frame = GetFrameOnEdition();
  for (const TField &Field : FFields)
    ShowField(Field, Frame);
}

void TRVLFloatFieldsForm::FloatFieldChanged(QObject *Sender) {
  PObject *Object = Target();
  if (Object == nullptr)
    return;
  const TField *Field = FieldOf(Sender);
  RVL_CHECK_TEXT(Field != nullptr && Field->Field == Sender, "false");
  double Value = FieldValue(*Field);
  int Other1 = 0, Other2 = 0;
  if (NonZeroPartners(Field->Code, Other1, Other2)) {
    const TField *A = nullptr, *B = nullptr;
    for (const TField &F : FFields) {
      A = F.Code == Other1 ? &F : A;
      B = F.Code == Other2 ? &F : B;
    }
    if (A != nullptr && B != nullptr)
      Value = NonZeroComponent(Value, FieldValue(*A), FieldValue(*B));
  }
  EditFloatParameter(*this, Object, Parameter(Field->Code), NewFloatCommand(Field->Code), Value);
  ShowField(*Field, GetFrameOnEdition());
}

bool TRVLFloatFieldsForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::MouseButtonRelease && Target() != nullptr) {
    const TField *Field = FieldOf(Watched);
    if (Field != nullptr && Field->Label == Watched) {
      auto *Mouse = static_cast<QMouseEvent *>(Event);
      if (Mouse->button() == Qt::RightButton)
        RequestParameterPopupMenu(Target(), Parameter(Field->Code),
                                  Field->Label->mapToGlobal(Mouse->position().toPoint()));
      return true;
    }
  }
  return TRVLCustomObjectDialogForm::eventFilter(Watched, Event);
}

} // namespace RVL
