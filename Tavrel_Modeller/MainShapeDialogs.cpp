// The main window's host events of the shape dialogs that have no handles (the texture of shapes
// and of blob components, modifiers, mesh and texture list), of the text dialog and of the
// revolution solids' and sphere sweep's dialogs: the frame on edition, the key notices and, for
// the edit buttons, the material editor.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

namespace RVL {

void TForm_Main::ConnectShapeDialogs() {
  for (const char *Name :
       {"RVLShapeDialog_Modeller", "RVLBlobComponentDialog_Modeller",
        "RVLShapeModifierDialog_Modeller", "RVLMeshDialog_Modeller", "RVLMeshTwoDialog_Modeller",
        "RVLTextDialog_Modeller", "RVLBicubicBezierPatchDialog_Modeller",
        "RVLTriangleDialog_Modeller", "RVLSmoothTriangleDialog_Modeller",
        "RVLRevolutionSolidDialog_Modeller", "RVLLatheDialog_Modeller", "RVLSorDialog_Modeller",
        "RVLSphereSweepDialog_Modeller"}) {
    auto *Dialog = dynamic_cast<TRVLCustomObjectDialog *>(ObjectDialog(Name));
    if (Dialog == nullptr)
      continue;
    Dialog->OnGetFrameOnEdition = [this](TRVLCustomDialog *Sender, int &Frame) {
      GetFrameOnEdition(Sender, Frame);
    };
    ConnectKeyNotices(*Dialog);
  }
}

} // namespace RVL
