// The main window's side of the material editor: what it lends the editor (its scene, its
// undo/redo manager and handlers, its render manager and glyphs, its part of the editor's
// change broadcast).

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Material_Editor/RVLTextureLibraryShell.h"
#include "Tavrel_Modeller/RVLSceneTreeView.h"

#include <QAction>
#include <QColorDialog>
#include <QTreeView>

namespace RVL {

void TForm_Main::ConnectMaterialEditor() {
  TForm_MaterialEditor *Editor = Form_MaterialEditor;
  if (Editor == nullptr)
    return;
  Editor->OnGetScene = [this] { return Scene(); };
  Editor->UndoRedoManager = &UndoRedoManager;
  // The preview renders through the program's render manager and link.
  Editor->RenderManager = RenderManager();
  Editor->OnRenderingByRequest = [this] {
    return RVLTavrelPovCommunicator != nullptr && RVLTavrelPovCommunicator->RenderingByRequest();
  };
  Editor->OnGetTemporaryIdentifier = [this] { return TemporaryIdentifier(); };
  Editor->SetImageList(PngImageList_Manager16);
  Editor->TextureLibraryShell = TextureLibraryShell();
  // The editor's dialogs record their edits on the program's history and pick colours with the
  // program's colour dialog.
  int Count = 0;
  const char *const *Names = TForm_MaterialEditor::DialogNames(Count);
  for (int I = 0; I < Count; ++I)
    if (TRVLCustomOpticalDialog *Dialog = Editor->Dialog(Names[I])) {
      Dialog->UndoRedoManager = &UndoRedoManager;
      Dialog->ColorDialog = ColorDialog;
    }
  Editor->OnMainWindowChangeNotification = [this](TRVLCustomDialog *Sender, POptical *Optical,
                                                  ChangeTypes Types, bool RedrawNeeded) {
    MaterialEditorChangeNotification(Sender, Optical, Types, RedrawNeeded);
  };
  // The editor's ways into the main window: selecting objects, its reports and dialogs, its help.
  Editor->OnObjectSelectionRequest = [this](PObject *Object) {
    ObjectSelectionRequest(Object);
    show();
    activateWindow();
  };
  Editor->OnSelectSceneModel = [this](PModel *Model) {
    const TNode Node = FindItemNode(VirtualDrawTree_Main, Model);
    if (!Node.isValid())
      return false;
    VirtualDrawTree_Main->setCurrentIndex(Node);
    VirtualDrawTree_Main->scrollTo(Node, QAbstractItemView::PositionAtCenter);
    show();
    activateWindow();
    return true;
  };
  Editor->OnDialogHelpCommand = [this](int, int Context) {
    // There is no help viewer: the window keeps the last help asked for.
    FLastPopupHelp = {FHelpFile, Context};
    return 0;
  };
  Editor->OnGetOptionsManager = [this] { return &OptionsManager(); };
  Editor->OnSceneSanityReport = [this] { MenuItem_MainMenu_SceneSanityClick(); };
  Editor->OnAbout = [this] { Action_AboutExecute(nullptr); };
  Editor->OnOptions = [this] { MenuItem_OptionsClick(); };
  Editor->OnRememberDialogsState = [this] { return RememberDialogsState(); };
  Editor->OnGetApplicationRegistryTopKey = [] { return ApplicationRegistryTopKey(); };
  // The editor's four undo actions run the main window's and follow its state and hints.
  for (const char *Name :
       {"Action_Undo", "Action_Redo", "Action_UndoMultiple", "Action_RedoMultiple"}) {
    QAction *Own = Action(Name);
    QAction *Lent = Editor->Action(Name);
    if (Own == nullptr || Lent == nullptr)
      continue;
    connect(Lent, &QAction::triggered, Own, [Own] { Own->trigger(); });
    auto Follow = [Own, Lent] {
      Lent->setEnabled(Own->isEnabled());
      Lent->setStatusTip(Own->statusTip());
    };
    connect(Own, &QAction::changed, Lent, Follow);
    Follow();
  }
}

} // namespace RVL
