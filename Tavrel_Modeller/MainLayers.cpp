// The layers dialog of the main window, as one undoable edit of the scene's layers.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Modeller/Form_LayersDialog.h"
#include "Tavrel_Modeller/RVLEditLayersCommand.h"

#include <memory>

namespace RVL {

bool TForm_Main::EditLayers(PLayer *Layer) {
  RVL_CHECK_TEXT(Scene() != nullptr, "Scene != NULL");
  TForm_LayersDialog Dialog(this);
  auto Command = std::make_unique<TRVLEditLayersCommand>(&Scene()->LayersManager());
  Command->OnRestore = [this](TRVLEditLayersCommand *) { LayersChanged(); };
  // The command records the layers before the dialog touches them; the dialog never pushes it.
  Dialog.Edit(&Scene()->LayersManager(), Layer);
  if (Dialog.ShowModal() == mrOk) {
    UndoRedoManager.PushCommand(Command.release());
    LayersChanged();
    return true;
  }
  return false;
}

} // namespace RVL
