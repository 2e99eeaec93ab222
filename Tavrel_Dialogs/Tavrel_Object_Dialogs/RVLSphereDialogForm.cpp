#include "RVLSphereDialogForm.h"

#include "RVLShapeFormSupport.h"
#include "RVLSphereDialog.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLSphereDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PSphere *ASphere)
    : TRVLShapeFloatParameterCommand<PSphere>(ASphere, "ASphere != NULL") {}

PFloatParameter &TRVLSphereDialogForm::TRVLFloatParameterCommand::Parameter() {
  if (Kind != 0)
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  return EditedShape()->Radius();
}

TRVLSphereDialogForm::TRVLSphereDialogForm(TRVLSphereDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 54);
  RVLParameterLabel_Radius =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Radius", "Radius:", 36, 25, 53);
  RVLEdit_Radius = NewShapeFormEdit(this, "RVLEdit_Radius", 95, 22, 0, 10000000, "0.0#####");
  RVLEdit_Radius->OnChanged = [this](QObject *Sender) { RVLEdit_RadiusChanged(Sender); };
  OnShapeFormLabelMouseUp(RVLParameterLabel_Radius,
                          [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
                            RVLParameterLabel_RadiusMouseUp(Sender, Button, X, Y);
                          });
}

TRVLSphereDialogForm::~TRVLSphereDialogForm() = default;

void TRVLSphereDialogForm::ReloadParameters() { Reload(); }

void TRVLSphereDialogForm::Edit(PPersistent *Target) {
  FSphere = dynamic_cast<PSphere *>(Target);
  RVL_CHECK_TEXT(FSphere != nullptr, "FSphere != NULL");
  LoadSphere();
}

void TRVLSphereDialogForm::Reload() {
  RVL_CHECK_TEXT(FSphere != nullptr, "FSphere!=NULL");
  LoadSphere();
}

void TRVLSphereDialogForm::LoadSphere() {
  FUpdating = true;
  ShowShapeFormParameter(RVLEdit_Radius, RVLParameterLabel_Radius, FSphere->Radius(),
                         GetFrameOnEdition());
  FUpdating = false;
}

void TRVLSphereDialogForm::RVLEdit_RadiusChanged(QObject *Sender) {
  if (FSphere == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FSphere);
  const int Frame = GetFrameOnEdition();
  if (Sender != RVLEdit_Radius) {
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  Command->Kind = 0;
  EditFloatParameter(*this, FSphere, FSphere->Radius(), Command, RVLEdit_Radius->Value());
  ShowShapeFormParameter(RVLEdit_Radius, RVLParameterLabel_Radius, FSphere->Radius(), Frame);
  FSphere->Interface().UnevaluateParentAndObservers();
}

void TRVLSphereDialogForm::RVLParameterLabel_RadiusMouseUp(QObject *Sender, Qt::MouseButton Button,
                                                           int X, int Y) {
  if (Button != Qt::RightButton)
    return;
  if (Sender != RVLParameterLabel_Radius)
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  RequestParameterPopupMenu(FSphere, FSphere->Radius(),
                            RVLParameterLabel_Radius->mapToGlobal(QPoint(X, Y)));
}

} // namespace RVL
