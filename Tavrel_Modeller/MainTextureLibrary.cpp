// The main window's completion handler of the texture library's import: the named items that the
// copies use, then the copied materials and textures go to the end of the scene's collections and
// into the material editor's tree, or come out again, on every Restore of the command. And what
// the texture library window borrows from the main window.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Commands/RVLAddFromTextureLibraryCommand.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Material_Editor/RVLTextureLibraryShell.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLFileOperation.h"

namespace RVL {

namespace {

// Appends each item of the list to the collection, in list order, through the kernel's own
// insertion (which names it uniquely), and gives it its material-editor node.
template <class Item, class Collection>
void AppendLibraryItems(const std::vector<Item *> &Items, Collection &Target,
                        const char *IndexCheck) {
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
void TakeOutLibraryItems(const std::vector<Item *> &Items, Collection &Target,
                         const char *LastCheck) {
  for (auto It = Items.rbegin(); It != Items.rend(); ++It) {
    RVL_MAIN_CHECK((*It)->Scene() != nullptr, "(*It)->Scene() != NULL");
    RVL_MAIN_CHECK((*It)->Parent() != nullptr, "(*It)->Parent() != NULL");
    RVL_MAIN_CHECK(Target.Count() > 0 && *It == Target[Target.Count() - 1], LastCheck);
    if (Form_MaterialEditor != nullptr)
      Form_MaterialEditor->DeleteItemNode(*It);
    (*It)->Interface().DetachFromParent();
  }
}

// The scene collection that takes the named item: the one of its kind.
POptical *UsedItemCollection(PAttributesCollection &Attributes, POpticalAttribute *Item) {
  POptical::PInterface &All = Attributes.Interface();
  for (int I = 0; I < All.ChildCount(); ++I) {
    POptical *Collection = All.Children(I);
    const int Count = Collection->Interface().ChildCount();
    const InsertResult R = Item->Interface().CanInsertTo(Count, Collection->Interface());
    if (R.Result == irOk && R.Index == Count)
      return Collection;
  }
  return nullptr;
}

// The used items, in order, each at the end of its own collection.
void AppendUsedLibraryItems(const std::vector<POpticalAttribute *> &Items,
                            PAttributesCollection &Attributes) {
  for (POpticalAttribute *It : Items) {
    RVL_MAIN_CHECK(It->Scene() == nullptr, "(*It)->Scene() == NULL");
    RVL_MAIN_CHECK(It->Parent() == nullptr, "(*It)->Parent() == NULL");
    POptical *Collection = UsedItemCollection(Attributes, It);
    RVL_MAIN_CHECK(Collection != nullptr, "R.Result == RVL::irOk");
    const int Count = Collection->Interface().ChildCount();
    It->Interface().InsertTo(Count, Collection->Interface());
    if (Form_MaterialEditor != nullptr)
      Form_MaterialEditor->InsertItemNode(Collection, Count, false);
  }
}

// The used items out again, last first; each must be the last of its collection.
void TakeOutUsedLibraryItems(const std::vector<POpticalAttribute *> &Items) {
  for (auto It = Items.rbegin(); It != Items.rend(); ++It) {
    RVL_MAIN_CHECK((*It)->Scene() != nullptr, "(*It)->Scene() != NULL");
    POptical *Collection = (*It)->Interface().Parent();
    RVL_MAIN_CHECK(Collection != nullptr, "(*It)->Parent() != NULL");
    const int Count = Collection->Interface().ChildCount();
    RVL_MAIN_CHECK(Count > 0 && Collection->Interface().Children(Count - 1) == *It,
                   "(*It) == Collection->Children( Collection->ChildCount()-1 )");
    if (Form_MaterialEditor != nullptr)
      Form_MaterialEditor->DeleteItemNode(*It);
    (*It)->Interface().DetachFromParent();
  }
}

} // namespace

TRVLTextureLibraryShell TForm_Main::TextureLibraryShell() {
  TRVLTextureLibraryShell Shell;
  Shell.ConfirmMissingPlugins = [this](const std::vector<const PPluginInfo *> &Missing) {
    return SkipMissingPlugins(Missing);
  };
  Shell.RunFileOperation = [](const std::function<void()> &Work,
                              const std::function<void()> &Tick) {
    TRVLFileOperation Operation;
    Operation.Run(Work, Tick);
  };
  Shell.Scene = [this] { return Scene(); };
  Shell.OnAddFromTextureLibrary = [this](TRVLAddFromTextureLibraryCommand *Sender) {
    AddFromTextureLibraryCommandDone(Sender);
  };
  Shell.UndoRedoManager = &UndoRedoManager;
  Shell.OptionsManager = &FOptionsManager;
  Shell.Images = PngImageList_Manager16;
  return Shell;
}

void TForm_Main::AddFromTextureLibraryCommandDone(TRVLAddFromTextureLibraryCommand *Sender) {
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  PAttributesCollection &Attributes = Scene()->Attributes;
  // Materials always before textures, in both directions.
  if (Sender->OutOfScene) {
    // What the copies use first, so that every copy finds it in the scene.
    AppendUsedLibraryItems(Sender->UsedItems, Attributes);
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
    TakeOutUsedLibraryItems(Sender->UsedItems);
    // The histories may point at the removed items.
    RVLNavigator_Modeller.Clear();
  }
  Sender->OutOfScene = !Sender->OutOfScene;
  BroadcastObjectChange(nullptr, nullptr, ChangeTypes{}, false);
}

} // namespace RVL
