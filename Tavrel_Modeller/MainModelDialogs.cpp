// The main window's host events of the model-wide dialogs: model colour, layer and flags, blob,
// CSG, reference, reference array and offsets. The model colour dialog's edit-layer button opens
// the layers dialog here.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLModelColorDialog.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <QAbstractItemView>
#include <QTreeView>

namespace RVL {

void TForm_Main::ConnectModelDialogs() {
  for (const char *Name :
       {"RVLModelColorDialog_Modeller", "RVLBlobDialog_Modeller", "RVLCSGDialog_Modeller",
        "RVLCustomReferenceDialog_Modeller", "RVLReferenceArrayDialog_Modeller",
        "RVLReferenceArrayOffsetsDialog_Modeller"}) {
    auto *Dialog = dynamic_cast<TRVLCustomObjectDialog *>(ObjectDialog(Name));
    if (Dialog == nullptr)
      continue;
    Dialog->OnGetFrameOnEdition = [this](TRVLCustomDialog *, int &Frame) {
      Frame = Scene() == nullptr ? -1 : Scene()->FrameOnEdition();
    };
    ConnectKeyNotices(*Dialog);
  }
  if (auto *Color =
          dynamic_cast<TRVLModelColorDialog *>(ObjectDialog("RVLModelColorDialog_Modeller")))
    Color->OnRequestLayerEdition = [this](PLayer *Layer) { ModelColorRequestLayerEdition(Layer); };
}

void TForm_Main::ModelColorRequestLayerEdition(PLayer *Layer) {
  if (Scene() == nullptr || Layer == nullptr)
    return;
  if (!EditLayers(Layer))
    return;
  // The layers may have been renamed, locked or unlocked: the selected object's dialogs rebuild
  // their lists and take their lock again.
  PObject *Selected = SelectionInfo.Object();
  if (Selected == nullptr)
    return;
  const PObjectInterfaceInfo &Info = Selected->Interface().Info();
  for (int I = 0; I < Info.DialogCount(); ++I) {
    TRVLCustomDialog *Dialog = Info.Dialogs(I);
    if (Dialog != nullptr && Dialog->EditionTarget() != nullptr)
      Dialog->DoOnChangeNotification(ChangeTypes{ctFlags});
  }
}

} // namespace RVL
