// The main window's evaluation commands, which build the preview meshes of the whole scene in the
// evaluation window, and its about box.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Custom_Dialogs/RVLAboutBoxForm.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QApplication>

#include <memory>
#include <vector>

namespace RVL {

void TForm_Main::MenuItem_MainMenu_EvaluateAllSceneObjectsClick(QObject *) {
  EvaluateAllSceneObjects(false);
}

void TForm_Main::MenuItem_MainMenu_EvaluateAllSceneObjectsButUnionsAndMergesClick(QObject *) {
  EvaluateAllSceneObjects(true);
}

void TForm_Main::EvaluateAllSceneObjects(bool SkipUnionsAndMerges) {
  // Between closing one scene and making the next there is nothing to evaluate.
  if (Scene() == nullptr)
    return;
  {
    // The window runs the evaluation from its own modal loop and closes itself when it ends,
    // completed, stopped or failed; the meshes it built stay with their models.
    auto Form = std::make_unique<TRVLProgressReportForm>(
        this, SkipUnionsAndMerges, FRenderManager->GetFrameOnEdition(), Scene());
    Form->exec();
  }
  UpdateSelectedObjectDialogsState();
  TavrelViewer->InvalidateViews(nullptr);
}

void TForm_Main::UpdateSelectedObjectDialogsState() {
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr || Object->Interface().Evaluated() == SelectedObjectEvaluated)
    return;
  ReloadObjectDialogs();
  SelectedObjectEvaluated = !SelectedObjectEvaluated;
}

void TForm_Main::ReloadObjectDialogs() {
  // The main window's checks name its unit, whichever file holds the handler.
  if (SelectionInfo.Object() == nullptr)
    FailCheck("SelectionInfo.Object != NULL", "Main.cpp", __LINE__);
  // A copy: a reloading form may change what the pane shows.
  const std::vector<TRVLCustomDialog *> Dialogs = RVLDialogsManager_Modeller->DialogsInUse();
  // A form still shown after its target was taken away has nothing to reload.
  for (TRVLCustomDialog *Dialog : Dialogs)
    if (Dialog->EditionTarget() != nullptr)
      Dialog->Reload();
}

void TForm_Main::Action_AboutExecute(QObject *) {
  // Owned by the window the user works in; when the program has no active window (the command
  // came queued after a focus change), by the main window.
  QWidget *Owner = QApplication::activeWindow() != nullptr ? GetTopParentForm() : this;
  auto Form = std::make_unique<TRVLAboutBoxForm>(Owner);
  Form->exec();
}

} // namespace RVL
