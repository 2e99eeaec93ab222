// The main window's side of the material editor: what it lends the editor (its scene, its
// undo/redo manager and handlers, its part of the editor's change broadcast).

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include <QAction>

namespace RVL {

void TForm_Main::ConnectMaterialEditor() {
  TForm_MaterialEditor *Editor = Form_MaterialEditor;
  if (Editor == nullptr)
    return;
  Editor->OnGetScene = [this] { return Scene(); };
  Editor->UndoRedoManager = &UndoRedoManager;
  Editor->OnMainWindowChangeNotification = [this](TRVLCustomDialog *Sender, POptical *Optical,
                                                  ChangeTypes Types, bool RedrawNeeded) {
    MaterialEditorChangeNotification(Sender, Optical, Types, RedrawNeeded);
  };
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
