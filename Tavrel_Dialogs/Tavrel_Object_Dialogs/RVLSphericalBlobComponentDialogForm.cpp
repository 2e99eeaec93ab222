#include "RVLSphericalBlobComponentDialogForm.h"

#include "RVLShapeFormSupport.h"
#include "RVLSphericalBlobComponentDialog.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLSphericalBlobComponentDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    PSphericalBlobComponent *ASphericalBlobComponent)
    : TRVLShapeFloatParameterCommand<PSphericalBlobComponent>(ASphericalBlobComponent,
                                                              "ASphericalBlobComponent != NULL") {}

PFloatParameter &TRVLSphericalBlobComponentDialogForm::TRVLFloatParameterCommand::Parameter() {
  switch (Kind) {
  case 0:
    return EditedShape()->Radius();
  case 1:
    return EditedShape()->Strength();
  }
  FailCheck("false && \"not here\"", __FILE__, __LINE__);
}

TRVLSphericalBlobComponentDialogForm::TRVLSphericalBlobComponentDialogForm(
    TRVLSphericalBlobComponentDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 87);
  RVLParameterLabel_Radius =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Radius", "Radius:", 36, 28, 53);
  RVLParameterLabel_Strength =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Strength", "Strength:", 29, 58, 60);
  RVLSpinEdit_Radius =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_Radius", 95, 22, 0.001, 10000000, 6, 6);
  RVLSpinEdit_Strength =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_Strength", 95, 52, -10000000, 10000000, 6, 6);
  for (TRVLSpinEdit *Field : {RVLSpinEdit_Radius, RVLSpinEdit_Strength})
    Field->OnChanged = [this](QObject *Sender) { RVLSpinEdit_RadiusChanged(Sender); };
  for (TRVLParameterLabel *Label : {RVLParameterLabel_Radius, RVLParameterLabel_Strength})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_RadiusMouseUp(Sender, Button, X, Y);
    });
}

TRVLSphericalBlobComponentDialogForm::~TRVLSphericalBlobComponentDialogForm() = default;

void TRVLSphericalBlobComponentDialogForm::ReloadParameters() { Reload(); }

void TRVLSphericalBlobComponentDialogForm::Edit(PPersistent *Target) {
  FSphericalBlobComponent = dynamic_cast<PSphericalBlobComponent *>(Target);
  RVL_CHECK_TEXT(FSphericalBlobComponent != nullptr, "FSphericalBlobComponent != NULL");
  LoadSphericalBlobComponent();
}

void TRVLSphericalBlobComponentDialogForm::Reload() {
  RVL_CHECK_TEXT(FSphericalBlobComponent != nullptr, "FSphericalBlobComponent!=NULL");
  LoadSphericalBlobComponent();
}

void TRVLSphericalBlobComponentDialogForm::LoadSphericalBlobComponent() {
  FUpdating = true;
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLSpinEdit_Radius, RVLParameterLabel_Radius,
                         FSphericalBlobComponent->Radius(), Frame);
  ShowShapeFormParameter(RVLSpinEdit_Strength, RVLParameterLabel_Strength,
                         FSphericalBlobComponent->Strength(), Frame);
  FUpdating = false;
}

void TRVLSphericalBlobComponentDialogForm::RVLSpinEdit_RadiusChanged(QObject *Sender) {
  if (FSphericalBlobComponent == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FSphericalBlobComponent);
  const int Frame = GetFrameOnEdition();
  TRVLSpinEdit *Field;
  TRVLParameterLabel *Label;
  if (Sender == RVLSpinEdit_Radius) {
    Command->Kind = 0;
    Field = RVLSpinEdit_Radius;
    Label = RVLParameterLabel_Radius;
  } else if (Sender == RVLSpinEdit_Strength) {
    Command->Kind = 1;
    Field = RVLSpinEdit_Strength;
    Label = RVLParameterLabel_Strength;
  } else {
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  PFloatParameter &P = Command->Parameter();
  EditFloatParameter(*this, FSphericalBlobComponent, P, Command, Field->GetValue());
  ShowShapeFormParameter(Field, Label, P, Frame);
  FSphericalBlobComponent->Interface().UnevaluateParentAndObservers();
}

void TRVLSphericalBlobComponentDialogForm::RVLParameterLabel_RadiusMouseUp(QObject *Sender,
                                                                           Qt::MouseButton Button,
                                                                           int X, int Y) {
  if (Button != Qt::RightButton)
    return;
  PFloatParameter *P;
  if (Sender == RVLParameterLabel_Radius)
    P = &FSphericalBlobComponent->Radius();
  else if (Sender == RVLParameterLabel_Strength)
    P = &FSphericalBlobComponent->Strength();
  else
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  RequestParameterPopupMenu(FSphericalBlobComponent, *P,
                            static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

} // namespace RVL
