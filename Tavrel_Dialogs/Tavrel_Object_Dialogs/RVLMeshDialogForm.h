#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLMeshTwo.h"

class QCheckBox;

namespace RVL {

class TRVLMeshDialog;

// The bounding-box switch of a mesh2.
class TRVLMeshDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // One switch; Restore swaps BoundingBoxOnly with the mesh2's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    // Fails "Mesh != NULL" for a null mesh2; stores its switch.
    explicit TRVLCommand(PMeshTwo *AMesh);
    void Restore() override;

    PMeshTwo *Mesh;
    bool BoundingBoxOnly;
  };

  explicit TRVLMeshDialogForm(TRVLMeshDialog *Dialog);
  ~TRVLMeshDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void CheckBox_ShowBoundingBoxOnlyClick(QObject *Sender);

  QCheckBox *CheckBox_ShowBoundingBoxOnly;

private:
  void LoadMesh();

  PMeshTwo *FMesh = nullptr;
  bool FUpdating = true;
};

} // namespace RVL
