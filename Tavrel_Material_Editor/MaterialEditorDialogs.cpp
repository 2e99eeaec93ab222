// The material editor's dialog stack, its edit actions and the creation of new opticals.

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/MaterialEditorCheck.h"

#include <QAction>
#include <QLabel>

#include <memory>

namespace RVL {

namespace {

// Stops the painting of a panel while the dialog stack is rebuilt, and lets it paint again on
// every way out.
class TEditorUpdatesLock {
public:
  explicit TEditorUpdatesLock(QWidget *Panel) : FPanel(Panel) { FPanel->setUpdatesEnabled(false); }
  ~TEditorUpdatesLock() { FPanel->setUpdatesEnabled(true); }
  TEditorUpdatesLock(const TEditorUpdatesLock &) = delete;
  TEditorUpdatesLock &operator=(const TEditorUpdatesLock &) = delete;

private:
  QWidget *FPanel;
};

} // namespace

// The first argument, the node being left, is not used. With a null NewData the list stays empty
// and the manager gets a null owner, so the call also serves to leave no dialogs for any item.
void TForm_MaterialEditor::ShowDialogsOfNode(TMaterialNodeData *, TMaterialNodeData *NewData) {
  OpticalDialogs.clear();
  if (NewData != nullptr) {
    const PInterfaceInfo &Info = NewData->Interface->Info();
    for (int K = 0; K < Info.DialogCount(); ++K)
      OpticalDialogs.push_back(Info.Dialogs(K));
  }
  // Held as a local until the end of the function, so the panel paints again when UpdateDialogs
  // returns and also when it throws.
  TEditorUpdatesLock Lock(Panel1);
  RVLDialogsManager_MaterialEditor->UpdateDialogs(
      OpticalDialogs, NewData == nullptr ? nullptr : NewData->Interface->Owner());
}

TOpticalEditActions TForm_MaterialEditor::GetAllowedEditActions() const {
  return GetAllowedOpticalEditActions(SelectionInfo, Clipboard);
}

// The actions keep the state of the last call. Code that changes the selection, the clipboard or
// the references to the selected optical has to call this again, as DeleteUnusedOpticals does
// after its removals.
void TForm_MaterialEditor::UpdateEditActions() {
  const TOpticalEditActions Allowed = GetAllowedEditActions();
  Action("Action_Cut")->setEnabled(Allowed.count(oeCut) != 0);
  Action("Action_Copy")->setEnabled(Allowed.count(oeCopy) != 0);
  Action("Action_Paste")->setEnabled(Allowed.count(oePaste) != 0);
  Action("Action_Delete")->setEnabled(Allowed.count(oeDelete) != 0);
  Action("Action_FreeDependenciesAndDelete")
      ->setEnabled(Allowed.count(oeFreeDependenciesAndDelete) != 0);
}

void TForm_MaterialEditor::CreateNewOptical(std::uint32_t ClassId, PSceneItem *AParent) {
  if (AParent == nullptr)
    return;
  auto *Parent = static_cast<POptical *>(AParent);
  POptical::PInterface &Into = Parent->Interface();
  // The pointer owns the new optical until it has a parent, so the early return below frees it and
  // leaves the scene, the tree and the history untouched.
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(ClassId));
  auto *New = dynamic_cast<POptical *>(Made.get());
  RVL_EDITOR_CHECK(New != nullptr, "false && \"not here\"");
  // The answer carries both the verdict and the place. The same index then goes to the insertion,
  // the tree node and the history command, which keeps the three in agreement.
  const InsertResult Result = New->Interface().CanInsertTo(Into.ChildCount(), Into);
  if (Result.Result != irOk) {
    Made.reset();
    RVL_EDITOR_CHECK(false, "false && \"not here\"");
  }
  if (!OpticalNestingAllowsEdit(*Parent, *New))
    return;
  New->Interface().InsertTo(Result.Index, Into);
  // Ownership is given up after the insertion, not before it; the parent holds the optical from
  // here on and New stays usable as a plain pointer.
  Made.release();
  // A child that takes no part in the parent's evaluation leaves the parent's evaluated state
  // valid, so nothing is dropped for it.
  if (Into.IsEvaluationParticipant(New))
    UnevaluateOptical(Parent);
  InsertItemNode(Parent, Result.Index, true);
  // Read after the insertion, since the parent can speak of an entry position only for a child it
  // has. The value -1 stands for a child that is not a map entry, as in DeleteUnusedOpticals.
  const float EntryPosition = Into.IsChildMapEntry(New) ? Into.GetEntryPosition(New) : -1.0f;
  PushCreateOpticalCommand(New, Result.Index, false, EntryPosition);
  BroadcastOpticalChange(nullptr, New, ChangeTypes{ctOpticalStructure}, false);
}

// Returns null without a scene, which CreateNewOptical takes as nothing to do. RootIndex is passed
// on as it is; the handlers below use 0 to 13.
PSceneItem *TForm_MaterialEditor::CollectionOfScene(int RootIndex) const {
  PScene *Current = Scene();
  if (Current == nullptr)
    return nullptr;
  return Current->Attributes.Interface().Children(RootIndex);
}

// The roots in the attributes container's order: colour maps, densities, density maps,
// finishes, interiors, materials, media, normals, normal maps, pigments, pigment maps, slope
// maps, textures, texture maps.
void TForm_MaterialEditor::ToolButton_NewColorMapClick() {
  // Class id and root index must be changed together: CreateNewOptical asks the new optical
  // whether it can go into that collection, and a refusal ends in a failed check rather than in a
  // message.
  CreateNewOptical(0x70030000, CollectionOfScene(0));
}
void TForm_MaterialEditor::ToolButton_NewDensityClick() {
  CreateNewOptical(0x70250000, CollectionOfScene(1));
}
void TForm_MaterialEditor::ToolButton_NewDensityMapClick() {
  CreateNewOptical(0x70320000, CollectionOfScene(2));
}
void TForm_MaterialEditor::ToolButton_NewFinishClick() {
  CreateNewOptical(0x70120000, CollectionOfScene(3));
}
void TForm_MaterialEditor::ToolButton_NewInteriorClick() {
  CreateNewOptical(0x70230000, CollectionOfScene(4));
}
void TForm_MaterialEditor::ToolButton_NewMaterialClick() {
  CreateNewOptical(0x70000000, CollectionOfScene(5));
}
void TForm_MaterialEditor::ToolButton_NewMediaClick() {
  CreateNewOptical(0x70240000, CollectionOfScene(6));
}
void TForm_MaterialEditor::ToolButton_NewNormalClick() {
  CreateNewOptical(0x70270000, CollectionOfScene(7));
}
void TForm_MaterialEditor::ToolButton_NewNormalMapClick() {
  CreateNewOptical(0x70310000, CollectionOfScene(8));
}
void TForm_MaterialEditor::ToolButton_NewPigmentClick() {
  CreateNewOptical(0x70020000, CollectionOfScene(9));
}
void TForm_MaterialEditor::ToolButton_NewPigmentMapClick() {
  CreateNewOptical(0x70090000, CollectionOfScene(10));
}
void TForm_MaterialEditor::ToolButton_NewSlopeMapClick() {
  CreateNewOptical(0x70260000, CollectionOfScene(11));
}
// Non-patterned textures, patterned textures and material maps share root 12, so the index does
// not advance over the next two handlers and texture maps follow at 13.
void TForm_MaterialEditor::ToolButton_NewNonPatternedTextureClick() {
  CreateNewOptical(0x70220000, CollectionOfScene(12));
}
void TForm_MaterialEditor::ToolButton_NewPatternedTextureClick() {
  CreateNewOptical(0x70210000, CollectionOfScene(12));
}
void TForm_MaterialEditor::ToolButton_NewMaterialMapClick() {
  CreateNewOptical(0x70510000, CollectionOfScene(12));
}
void TForm_MaterialEditor::ToolButton_NewTextureMapClick() {
  CreateNewOptical(0x70290000, CollectionOfScene(13));
}

} // namespace RVL
