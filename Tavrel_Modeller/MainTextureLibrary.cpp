// The main window's completion handler of the texture library's import: the copied materials and
// textures go to the end of the scene's collections and into the material editor's tree, or come
// out again, on every Restore of the command.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Commands/RVLAddFromTextureLibraryCommand.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/MainCheck.h"

namespace RVL {

namespace {

// Appends each item of the list to the collection, in list order, through the kernel's own
// insertion (which names it uniquely), and gives it its material-editor node.
template <class Item, class Collection>
void AppendLibraryItems(const std::vector<Item *> &Items, Collection &Target, const char *IndexCheck) {
  for (Item *It : Items) {
    RVL_MAIN_CHECK(It->Scene() == nullptr, "(*It)->Scene() == NULL");
    RVL_MAIN_CHECK(It->Parent() == nullptr, "(*It)->Parent() == NULL");
    const int Count = Target.Count();
    const InsertResult R = It->Interface().CanInsertTo(Count, Target.Interface());
    RVL_MAIN_CHECK(R.Result == irOk, "R.Result == RVL::irOk");
    RVL_MAIN_CHECK(R.Index == Count, IndexCheck);
    It->Interface().InsertTo(R.Index, Target.Interface());
    if (Form_MaterialEditor != nullptr)
      Form_MaterialEditor->InsertItemNode(&Target, Target.Count() - 1, false);
  }
}

// Takes the items out of the collection, last first; each must be the collection's last item.
template <class Item, class Collection>
void TakeOutLibraryItems(const std::vector<Item *> &Items, Collection &Target, const char *LastCheck) {
  for (auto It = Items.rbegin(); It != Items.rend(); ++It) {
    RVL_MAIN_CHECK((*It)->Scene() != nullptr, "(*It)->Scene() != NULL");
    RVL_MAIN_CHECK((*It)->Parent() != nullptr, "(*It)->Parent() != NULL");
    RVL_MAIN_CHECK(Target.Count() > 0 && *It == Target[Target.Count() - 1], LastCheck);
    if (Form_MaterialEditor != nullptr)
      Form_MaterialEditor->DeleteItemNode(*It);
    (*It)->Interface().DetachFromParent();
  }
}

} // namespace

void TForm_Main::AddFromTextureLibraryCommandDone(TRVLAddFromTextureLibraryCommand *Sender) {
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  PAttributesCollection &Attributes = Scene()->Attributes;
  // Materials always before textures, in both directions.
  if (Sender->OutOfScene) {
    AppendLibraryItems(Sender->Materials, Attributes.Materials,
                       "R.Index == Scene->Attributes.Materials.Count()");
    AppendLibraryItems(Sender->Textures, Attributes.Textures,
                       "R.Index == Scene->Attributes.Textures.Count()");
  } else {
    TakeOutLibraryItems(
        Sender->Materials, Attributes.Materials,
        "(*It) == Scene->Attributes.Materials[Scene->Attributes.Materials.Count()-1]");
    TakeOutLibraryItems(
        Sender->Textures, Attributes.Textures,
        "(*It) == Scene->Attributes.Textures[Scene->Attributes.Textures.Count()-1]");
    // The histories may point at the removed items.
    RVLNavigator_Modeller.Clear();
  }
  Sender->OutOfScene = !Sender->OutOfScene;
  BroadcastObjectChange(nullptr, nullptr, ChangeTypes{}, false);
}

} // namespace RVL
