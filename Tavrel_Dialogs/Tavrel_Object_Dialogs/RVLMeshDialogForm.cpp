#include "RVLMeshDialogForm.h"

#include "RVLMeshDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>

namespace RVL {

namespace {

PMeshTwo *CheckedMeshOfCommand(PMeshTwo *AMesh) {
  RVL_CHECK_TEXT(AMesh != nullptr, "Mesh != NULL");
  return AMesh;
}

} // namespace

TRVLMeshDialogForm::TRVLCommand::TRVLCommand(PMeshTwo *AMesh)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit Mesh2 "), Mesh(CheckedMeshOfCommand(AMesh)),
      BoundingBoxOnly(AMesh->DrawBoundingBoxOnly()) {}

void TRVLMeshDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Mesh != nullptr, "Mesh != NULL");
  const bool Current = Mesh->DrawBoundingBoxOnly();
  Mesh->SetDrawBoundingBoxOnly(BoundingBoxOnly);
  BoundingBoxOnly = Current;
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Mesh, ChangeTypes(), true);
  if (Dialog->EditionTarget() == Mesh)
    Dialog->Reload();
}

TRVLMeshDialogForm::TRVLMeshDialogForm(TRVLMeshDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 58);
  CheckBox_ShowBoundingBoxOnly = NewShapeFormCheckBox(this, "CheckBox_ShowBoundingBoxOnly",
                                                      "Show Bounding Box Only", 16, 28, 200);
  connect(CheckBox_ShowBoundingBoxOnly, &QCheckBox::clicked, this,
          [this] { CheckBox_ShowBoundingBoxOnlyClick(CheckBox_ShowBoundingBoxOnly); });
}

TRVLMeshDialogForm::~TRVLMeshDialogForm() = default;

void TRVLMeshDialogForm::Edit(PPersistent *Target) {
  FMesh = dynamic_cast<PMeshTwo *>(Target);
  RVL_CHECK_TEXT(FMesh != nullptr, "FMesh != NULL");
  LoadMesh();
}

void TRVLMeshDialogForm::Reload() {
  RVL_CHECK_TEXT(FMesh != nullptr, "FMesh!=NULL");
  LoadMesh();
}

void TRVLMeshDialogForm::LoadMesh() {
  RVL_CHECK_TEXT(FMesh != nullptr, "FMesh != NULL");
  FUpdating = true;
  CheckBox_ShowBoundingBoxOnly->setChecked(FMesh->DrawBoundingBoxOnly());
  FUpdating = false;
}

void TRVLMeshDialogForm::CheckBox_ShowBoundingBoxOnlyClick(QObject *) {
  if (FMesh == nullptr || FUpdating)
    return;
  // Pushed before the change: a locked manager restores the old switch, which the change then
  // replaces, so the switch still changes, without an undo step.
  PushCommand(new TRVLCommand(FMesh));
  FMesh->SetDrawBoundingBoxOnly(CheckBox_ShowBoundingBoxOnly->isChecked());
  NotifyChange(FMesh, ChangeTypes(), true);
}

} // namespace RVL
