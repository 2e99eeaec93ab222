#include "RVLMeshTwoDialog.h"

#include "RVLMeshTwoDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"

namespace RVL {

TRVLMeshTwoDialog::TRVLMeshTwoDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLMeshTwoDialog::~TRVLMeshTwoDialog() = default;

TRVLCustomDialogForm *TRVLMeshTwoDialog::CreateDialogForm() {
  return new TRVLMeshTwoDialogForm(this);
}

void TRVLMeshTwoDialog::Detach(PPersistent *Removed, PPersistent *Owner) {
  if (Removed == nullptr || Owner == nullptr)
    return;
  // The host asks only the dialogs of the owner's class: the owner is a mesh2.
  auto *MeshTwo = static_cast<PMeshTwo *>(Owner);
  bool Emptied = false;
  for (bool Found = true; Found;) {
    Found = false;
    for (int Slot = 0; Slot < MeshTwo->TextureCount(); ++Slot) {
      PTexture *Texture = MeshTwo->Texture(Slot);
      if (Texture == nullptr || static_cast<PPersistent *>(Texture) != Removed)
        continue;
      auto *Command = new TRVLMeshTwoDialogForm::TRVLCommand(MeshTwo);
      Command->Texture = Texture;
      Command->TextureIndex = Slot;
      MeshTwo->SetTexture(nullptr, PModelColor(0), Slot);
      PushCommand(Command);
      Emptied = Found = true;
      break;
    }
  }
  if (!Emptied)
    return;
  NotifyChange(MeshTwo, ChangeTypes{ctReferences}, false);
  if (EditionTarget() == MeshTwo)
    Reload();
}

} // namespace RVL
