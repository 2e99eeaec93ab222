#include "RVLDiscDialogForm.h"

#include "RVLDiscDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cmath>

namespace RVL {

TRVLDiscDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PDisc *ADisc)
    : TRVLShapeFloatParameterCommand<PDisc>(ADisc, "ADisc != NULL") {}

PFloatParameter &TRVLDiscDialogForm::TRVLFloatParameterCommand::Parameter() {
  switch (ParameterIndex) {
  case 0:
    return EditedShape()->Radius();
  case 1:
    return EditedShape()->HoleRadius();
  }
  FailCheck("false && \"not here\"", __FILE__, __LINE__);
}

TRVLDiscDialogForm::TRVLDiscDialogForm(TRVLDiscDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 85);
  RVLParameterLabel_Radius =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Radius", "Radius:", 44, 25, 53);
  RVLEdit_Radius = NewShapeFormEdit(this, "RVLEdit_Radius", 103, 22, 0, 10000000, "0.0#####");
  RVLParameterLabel_HoleRadius =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_HoleRadius", "Hole Radius:", 19, 57, 78);
  RVLEdit_HoleRadius =
      NewShapeFormEdit(this, "RVLEdit_HoleRadius", 103, 54, 0, 10000000, "0.0#####");
  for (TRVLEdit *Field : {RVLEdit_Radius, RVLEdit_HoleRadius})
    Field->OnChanged = [this](QObject *Sender) { RVLEdit_RadiusChanged(Sender); };
  for (TRVLParameterLabel *Label : {RVLParameterLabel_Radius, RVLParameterLabel_HoleRadius})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_RadiusMouseUp(Sender, Button, X, Y);
    });
}

TRVLDiscDialogForm::~TRVLDiscDialogForm() = default;

void TRVLDiscDialogForm::ReloadParameters() { Reload(); }

void TRVLDiscDialogForm::Edit(PPersistent *Target) {
  FDisc = dynamic_cast<PDisc *>(Target);
  RVL_CHECK_TEXT(FDisc != nullptr, "FDisc != NULL");
  UpdateControls();
}

void TRVLDiscDialogForm::Reload() {
  RVL_CHECK_TEXT(FDisc != nullptr, "FDisc!=NULL");
  UpdateControls();
}

void TRVLDiscDialogForm::UpdateControls() {
  FUpdating = true;
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLEdit_Radius, RVLParameterLabel_Radius, FDisc->Radius(), Frame);
  ShowShapeFormParameter(RVLEdit_HoleRadius, RVLParameterLabel_HoleRadius, FDisc->HoleRadius(),
                         Frame);
  FUpdating = false;
}

void TRVLDiscDialogForm::RVLEdit_RadiusChanged(QObject *Sender) {
  if (FDisc == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FDisc);
  const int Frame = GetFrameOnEdition();
  TRVLEdit *Field;
  TRVLParameterLabel *Label;
  double V;
  if (Sender == RVLEdit_Radius) {
    Command->ParameterIndex = 0;
    Field = RVLEdit_Radius;
    Label = RVLParameterLabel_Radius;
    V = Field->Value();
    const double HoleRadius = FDisc->HoleRadius().Value(Frame);
    if (V - HoleRadius < 0.000001)
      V = HoleRadius + 0.000001;
  } else if (Sender == RVLEdit_HoleRadius) {
    Command->ParameterIndex = 1;
    Field = RVLEdit_HoleRadius;
    Label = RVLParameterLabel_HoleRadius;
    V = Field->Value();
    const double Radius = FDisc->Radius().Value(Frame);
    if (Radius - V < 0.000001)
      V = Radius - 0.000001;
  } else {
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  PFloatParameter &P = Command->Parameter();
  // A value that the rule brought back to the current one records nothing.
  if (std::fabs(V - P.Value(Frame)) < 0.000001) {
    delete Command;
    Field->SetValue(0, P.Value(Frame));
    return;
  }
  EditFloatParameter(*this, FDisc, P, Command, V);
  ShowShapeFormParameter(Field, Label, P, Frame);
  FDisc->Interface().UnevaluateParentAndObservers();
}

void TRVLDiscDialogForm::RVLParameterLabel_RadiusMouseUp(QObject *Sender, Qt::MouseButton Button,
                                                         int X, int Y) {
  if (Button != Qt::RightButton)
    return;
  PFloatParameter *P;
  if (Sender == RVLParameterLabel_Radius)
    P = &FDisc->Radius();
  else if (Sender == RVLParameterLabel_HoleRadius)
    P = &FDisc->HoleRadius();
  else
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  RequestParameterPopupMenu(FDisc, *P, static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

} // namespace RVL
