/*
 * Lets the user change a scene's total frame count, with undo, while keeping it above the highest
 * keyed frame. Edit takes the scene and loads its count into the edit field. A typed change goes
 * to RVLEdit_FrameCountChanged, which raises it where needed, writes it to the scene, shows what
 * the scene kept, then pushes a command holding the former count and notifies. FLoading tells the
 * form's own writes to the field from the user's.
 */
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneFrameCountDialog.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>

#include <algorithm>
#include <vector>

namespace RVL {

int TRVLSceneFrameCountDialog::GetObjectHighestFrame(PObject *Object,
                                                     std::vector<PParameter *> &Parameters) {
  // A null object counts as one without keys and gives 0. Parameters is emptied on that path too,
  // so a caller can reuse one vector for many objects.
  const int Highest = Object == nullptr ? 0 : PScene::HighestKeyedFrame(*Object, Parameters);
  Parameters.clear();
  return Highest;
}

int TRVLSceneFrameCountDialog::GetSceneHighestFrame(PScene *Scene) {
  return Scene == nullptr ? 0 : Scene->HighestKeyedFrame();
}

TRVLSceneFrameCountDialog::TRVLSceneFrameCountDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}

TRVLSceneFrameCountDialog::~TRVLSceneFrameCountDialog() = default;

TRVLCustomDialogForm *TRVLSceneFrameCountDialog::CreateDialogForm() {
  return new TRVLSceneFrameCountDialogForm(this);
}

TRVLSceneFrameCountDialogForm::TRVLCommand::TRVLCommand(PScene *AScene, int AFrameCount)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit Scene "), Scene(AScene),
      FrameCount(AFrameCount) {
  RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
}

TRVLSceneFrameCountDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLSceneFrameCountDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
  // A swap makes one command serve undo and redo: with 80 in the scene and 50 stored, the scene
  // gets 50 and the command keeps 80 for the next Restore.
  const int Old = Scene->FrameCount();
  Scene->SetFrameCount(FrameCount);
  FrameCount = Old;
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Scene, ChangeTypes(), false);
  // The dialog may be editing another target by the time of an undo, so the field is refreshed
  // only when it shows this scene.
  if (Dialog->EditionTarget() == Scene)
    Dialog->Reload();
}

TRVLSceneFrameCountDialogForm::TRVLSceneFrameCountDialogForm(TRVLSceneFrameCountDialog *SceneDialog)
    : TRVLCustomObjectDialogForm(SceneDialog) {
  RVL_CHECK_TEXT(SceneDialog != nullptr, "SceneDialog != NULL");
  setObjectName(QStringLiteral("RVLSceneFrameCountDialogForm"));
  auto *Label = new QLabel(QStringLiteral("Total Frame Count:"), this);
  Label->setObjectName(QStringLiteral("Label1"));
  Label->setGeometry(8, 10, 110, 16);
  RVLEdit_FrameCount = new TRVLEdit(this);
  RVLEdit_FrameCount->setObjectName(QStringLiteral("RVLEdit_FrameCount"));
  RVLEdit_FrameCount->SetValue(1, 10000);
  RVLEdit_FrameCount->SetValue(2, 0);
  RVLEdit_FrameCount->SetLimited(true);
  RVLEdit_FrameCount->SetFormatStr("0");
  RVLEdit_FrameCount->setGeometry(122, 8, 104, 20);
  RVLEdit_FrameCount->OnChanged = [this](QObject *Sender) { RVLEdit_FrameCountChanged(Sender); };
  resize(232, 36);
}

TRVLSceneFrameCountDialogForm::~TRVLSceneFrameCountDialogForm() = default;

void TRVLSceneFrameCountDialogForm::LoadFrameCount() {
  RVL_CHECK_TEXT(FScene != nullptr, "FScene != NULL");
  // The handler returns at once while FLoading is set, so showing a count cannot be taken for a
  // typed change and become an undo step.
  FLoading = true;
  RVLEdit_FrameCount->SetValue(FScene->FrameCount());
  FLoading = false;
}

void TRVLSceneFrameCountDialogForm::Edit(PPersistent *Target) {
  FScene = dynamic_cast<PScene *>(Target);
  RVL_CHECK_TEXT(FScene != nullptr, "FScene != NULL");
  LoadFrameCount();
}

void TRVLSceneFrameCountDialogForm::Reload() {
  RVL_CHECK_TEXT(FScene != nullptr, "FScene!=NULL");
  LoadFrameCount();
}

void TRVLSceneFrameCountDialogForm::RVLEdit_FrameCountChanged(QObject *) {
  if (FScene == nullptr || FLoading)
    return;
  const int Lowest = TRVLSceneFrameCountDialog::GetSceneHighestFrame(FScene) + 1;
  const int Old = FScene->FrameCount();
  const double Typed = RVLEdit_FrameCount->Value();
  // The comparison is made before truncation. With the highest key at 60, Lowest is 61: typing
  // 45.7 gives 61, and typing 75.9 gives 75.
  const int New = Lowest >= Typed ? Lowest : static_cast<int>(Typed);
  FScene->SetFrameCount(New);
  FLoading = true;
  // Shows the count read back from the scene, which may differ from both the typed number and New.
  RVLEdit_FrameCount->SetValue(FScene->FrameCount());
  FLoading = false;
  if (FScene->FrameCount() == Old)
    return;
  // The scene already has the new count, so the command gets the old one and its first Restore is
  // the undo.
  PushCommand(new TRVLCommand(FScene, Old));
  NotifyChange(FScene, ChangeTypes(), true);
}

namespace Rvlsceneframecountdialog {
void Register() {}
} // namespace Rvlsceneframecountdialog

} // namespace RVL
