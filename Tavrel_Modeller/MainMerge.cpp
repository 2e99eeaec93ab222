// File > Merge and the merge of an imported scene: the second scene's layers, models and named
// attributes come into the current scene as one undoable command.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Commands/RVLMergeSceneCommand.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/MainFileProgress.h"
#include "Tavrel_Modeller/RVLPluginLoading.h"

#include <QFileDialog>
#include <QFileInfo>

#include <memory>
#include <string>

namespace RVL {
namespace {

// Brings a second scene into the current one and can take it out again. The menu path picks a file
// and reads it into its own session, while the import path gets a scene already built; both strip
// that scene and hand it to one merge command. MergeSceneCommandDone does the work in both
// directions, choosing by the command's OwnsItems flag and flipping it at the end. Undo depends on
// every item having been appended, because it removes them from the tail of the same collections.
void FailMergeCheck(const std::string &Text, int Line) { FailCheck(Text.c_str(), __FILE__, Line); }

// One attribute list of the command into the current scene's collection of that name.
template <class Collection, class List>
void MergeAttributeList(Collection &Into, List &Items, const char *Name) {
  // An item must arrive free, with neither scene nor parent, since it is about to get both from
  // this collection.
  for (auto *Item : Items) {
    if (Item->Scene() != nullptr)
      FailMergeCheck("(*It)->Scene() == NULL", __LINE__);
    if (Item->Parent() != nullptr)
      FailMergeCheck("(*It)->Parent() == NULL", __LINE__);
    // The current count is offered as the index, and the answer must be that same index, so items
    // are only ever appended. With 5 items already there, two merged ones land at 5 and 6, which
    // is the order the undo counts on.
    const InsertResult R = Item->Interface().CanInsertTo(Into.Count(), Into.Interface());
    if (R.Result != irOk)
      FailMergeCheck("R.Result == RVL::irOk", __LINE__);
    if (R.Index != Into.Count())
      FailMergeCheck(std::string("R.Index == Scene->Attributes.") + Name + ".Count()", __LINE__);
    Item->Interface().InsertTo(R.Index, Into.Interface());
    // The node is made after the insertion because it is named by index: once a count of 5 has
    // become 6, the new item is at Count() - 1 = 5. The editor is optional.
    if (Form_MaterialEditor != nullptr)
      Form_MaterialEditor->InsertItemNode(&Into, Into.Count() - 1, false);
  }
}

// The same list taken out again, last to first: each item must still be its collection's last.
template <class Collection, class List>
void UnmergeAttributeList(Collection &From, List &Items, const char *Name) {
  for (auto It = Items.rbegin(); It != Items.rend(); ++It) {
    if ((*It)->Scene() == nullptr)
      FailMergeCheck("(*It)->Scene() != NULL", __LINE__);
    if ((*It)->Parent() == nullptr)
      FailMergeCheck("(*It)->Parent() != NULL", __LINE__);
    // The count is tested first so that an empty collection is never indexed at -1. With merged
    // items at 5 and 6, the one at 6 leaves while the count is 7, then the one at 5 while it is 6.
    if (From.Count() == 0 || *It != From[From.Count() - 1])
      FailMergeCheck(std::string("(*It) == Scene->Attributes.") + Name + "[Scene->Attributes." +
                         Name + ".Count()-1]",
                     __LINE__);
    // The mirror of the merge: the editor's node goes while the item is still in its collection,
    // and only then is the item detached.
    if (Form_MaterialEditor != nullptr)
      Form_MaterialEditor->DeleteItemNode(*It);
    (*It)->Interface().DetachFromParent();
  }
}

// The second scene's choice of render camera and default texture and its own media stay out.
void PrepareSecondScene(PScene *Second) {
  Second->SetRenderCamera(nullptr);
  Second->SetDefaultTexture(nullptr);
  // Removing index 0 until the count reaches zero needs no index that shifts as the list shrinks.
  while (Second->MediaCount() != 0)
    Second->RemoveMedia(0);
}

} // namespace

// Returns the name itself if it is free, then the name without its trailing digits, then that base
// with the first free number from 0. If "Layer12", "Layer" and "Layer0" are all taken, "Layer12"
// becomes "Layer1". The comparison is exact, so case matters.
std::string TForm_Main::UniqueLayerName(const std::string &Name) const {
  const PLayersManager &Layers = Scene()->LayersManager();
  auto Taken = [&Layers](const std::string &Candidate) {
    for (int I = 0; I < Layers.Count(); ++I)
      if (Layers[I]->Name() == Candidate)
        return true;
    return false;
  };
  if (!Taken(Name))
    return Name;
  std::string Base = TrimTrailingDigits(Name);
  // A name made only of digits leaves nothing to number, so a plain word stands in.
  if (Base.empty())
    Base = "Layer";
  if (!Taken(Base))
    return Base;
  for (int Number = 0;; ++Number) {
    const std::string Candidate = Base + std::to_string(Number);
    if (!Taken(Candidate))
      return Candidate;
  }
}

// Loops until a file is accepted, the file dialog is cancelled or the retry question is refused. A
// recognised file ends the loop whether or not it can then be read.
void TForm_Main::MenuItem_MainMenu_MergeClick() {
  for (;;) {
    TRVLFileDialogRequest Request;
    Request.Kind = TRVLFileDialogRequest::TKind::Open;
    Request.Filter = "Tavrel3D files(*.rvl)|*.rvl";
    Request.PathMustExist = true;
    Request.FileMustExist = true;
    Request.Dialog = OpenDialog;
    if (!ExecuteFileDialog(Request))
      return;
    const QFileInfo Chosen(QString::fromStdString(Request.FileName));
    std::string Caption = "Could not Loacate File";
    std::string Text = "Retry ?";
    // Something there that is no file (a folder, a named pipe, a device) is not missing.
    const std::string Kind = NotAFileKind(Request.FileName);
    // Three refusals share one question box: something that is not a file, a file that is not
    // recognised, and nothing at that path, which keeps the default caption set above.
    if (!Kind.empty()) {
      Caption = "Not a File";
      Text = Request.FileName + " is " + Kind + ", not a scene file.\nRetry ?";
    } else if (Chosen.isFile()) {
      // Recognised as File > Open recognises a scene file: by its name, or whatever its name
      // (a backup, a renamed copy) by its first bytes.
      if (Chosen.suffix().toLower() == QStringLiteral("rvl") ||
          IsSignedSceneFile(Request.FileName)) {
        // "SCENE.RVL" gets here by its suffix, whatever its case; "scene.rvl.bak" has the suffix
        // "bak" and needs the signature.
        MergeSceneFile(Request.FileName);
        return;
      }
      Caption = "Could not Recognize the File Extension";
    }
    if (ShowQuestionBox(Text, Caption) != mrYes)
      return;
  }
}

void TForm_Main::MergeSceneFile(const std::string &FileName) {
  TViewsSuspension Suspended(*this);
  // Read as File > Open reads, into a session of its own: a refused or damaged file changes
  // nothing.
  std::unique_ptr<PSession> MySession;
  if (!ReadSceneFile(FileName, false, MySession))
    return;
  // MySession keeps the second scene alive until this function returns, which is after the command
  // has run. Whatever is merged must belong to the current scene by then.
  PrepareSecondScene(MySession->Scene());
  TavrelViewer->InvalidateViews(nullptr);
  MergeCommand(MySession->Scene(), "Merge Current Scene With " + FileNamePartOf(FileName));
}

void TForm_Main::MergeImportedScene(PScene *AScene) {
  RVL_CHECK_TEXT(AScene != nullptr, "AScene != NULL");
  // Merging a scene into itself would first strip the current scene's render camera, default
  // texture and media.
  RVL_CHECK_TEXT(AScene != Scene(), "AScene != Scene");
  PrepareSecondScene(AScene);
  MergeCommand(AScene, "Merge Current Scene With Imported SDL file");
}

void TForm_Main::MergeCommand(PScene *Second, const std::string &Description) {
  auto Command = std::make_unique<TRVLMergeSceneCommand>(Second, Scene()->FrameCount());
  Command->SetDescription(Description);
  // The handler and OwnsItems must be set before Restore, since the handler reads the flag to know
  // its direction: true means the items are still the command's and go into the scene.
  Command->OnRestore = [this](TRVLMergeSceneCommand *Sender) { MergeSceneCommandDone(Sender); };
  Command->OwnsItems = true;
  Command->Restore();
  // The merge has already been carried out when the command reaches the history. Until release()
  // the unique_ptr owns it, so an exception from Restore destroys the command and records nothing.
  UndoRedoManager.PushCommand(Command.release());
}

void TForm_Main::MergeSceneCommandDone(TRVLMergeSceneCommand *Sender) {
  {
    TViewsSuspension Suspended(*this);
    RVL_CHECK_TEXT(Sender != nullptr, "Sender != NULL");
    PScene *Current = Scene();
    PAttributesCollection &A = Current->Attributes;
    if (Sender->OwnsItems) {
      if (Sender->NewFrameCount != Sender->OldFrameCount)
        FRenderManager->SetFrameCount(Sender->NewFrameCount);
      // Each layer is added before the next is named, so merged layers never share a name.
      for (PLayer *Layer : Sender->Layers) {
        // The new name stays on the layer after an undo. A "Layer" renamed to "Layer0" comes back
        // as "Layer0" on redo, unless that name has been taken meanwhile.
        Layer->SetName(UniqueLayerName(Layer->Name()));
        Current->LayersManager().Add(Layer);
      }
      for (PModel *Model : Sender->Models) {
        RVL_CHECK_TEXT(Model->Scene() == nullptr, "(*It)->Scene() == NULL");
        // Names are settled while the model is still outside the scene; models merged earlier in
        // this loop are already in it.
        RVL::MakeUniqueNames(Model, Current, false, true, true, true);
        Current->AddChild(Model);
      }
      MergeAttributeList(A.ColorMaps, Sender->ColorMaps, "ColorMaps");
      MergeAttributeList(A.Densities, Sender->Densities, "Densities");
      MergeAttributeList(A.DensityMaps, Sender->DensityMaps, "DensityMaps");
      MergeAttributeList(A.Finishes, Sender->Finishes, "Finishes");
      MergeAttributeList(A.Interiors, Sender->Interiors, "Interiors");
      MergeAttributeList(A.Materials, Sender->Materials, "Materials");
      MergeAttributeList(A.Medias, Sender->Media, "Medias");
      MergeAttributeList(A.Normals, Sender->Normals, "Normals");
      MergeAttributeList(A.NormalMaps, Sender->NormalMaps, "NormalMaps");
      MergeAttributeList(A.Pigments, Sender->Pigments, "Pigments");
      MergeAttributeList(A.PigmentMaps, Sender->PigmentMaps, "PigmentMaps");
      MergeAttributeList(A.SlopeMaps, Sender->SlopeMaps, "SlopeMaps");
      MergeAttributeList(A.Textures, Sender->Textures, "Textures");
      MergeAttributeList(A.TextureMaps, Sender->TextureMaps, "TextureMaps");
    } else {
      // Models leave before the layers, which may go only when no model in the scene uses them.
      // They leave last to first, each having to be the scene's last child, so anything added
      // after the merge must have been undone already.
      for (auto It = Sender->Models.rbegin(); It != Sender->Models.rend(); ++It) {
        RVL_CHECK_TEXT((*It)->Scene() != nullptr, "(*It)->Scene() != NULL");
        RVL_CHECK_TEXT((*It)->Parent() == Current, "(*It)->Parent() == Scene");
        RVL_CHECK_TEXT(*It == Current->Children(Current->ChildCount() - 1),
                       "(*It) == Scene->Children( Scene->ChildCount() -1 )");
        TRVLMergeSceneCommand::DetachFromScene(*It);
        (*It)->Interface().DetachFromParent();
      }
      UnmergeAttributeList(A.ColorMaps, Sender->ColorMaps, "ColorMaps");
      UnmergeAttributeList(A.Densities, Sender->Densities, "Densities");
      UnmergeAttributeList(A.DensityMaps, Sender->DensityMaps, "DensityMaps");
      UnmergeAttributeList(A.Finishes, Sender->Finishes, "Finishes");
      UnmergeAttributeList(A.Interiors, Sender->Interiors, "Interiors");
      UnmergeAttributeList(A.Materials, Sender->Materials, "Materials");
      UnmergeAttributeList(A.Medias, Sender->Media, "Medias");
      UnmergeAttributeList(A.Normals, Sender->Normals, "Normals");
      UnmergeAttributeList(A.NormalMaps, Sender->NormalMaps, "NormalMaps");
      UnmergeAttributeList(A.Pigments, Sender->Pigments, "Pigments");
      UnmergeAttributeList(A.PigmentMaps, Sender->PigmentMaps, "PigmentMaps");
      UnmergeAttributeList(A.SlopeMaps, Sender->SlopeMaps, "SlopeMaps");
      UnmergeAttributeList(A.Textures, Sender->Textures, "Textures");
      UnmergeAttributeList(A.TextureMaps, Sender->TextureMaps, "TextureMaps");
      for (PLayer *Layer : Sender->Layers) {
        RVL_CHECK_TEXT(Layer->HasAnyModelInScene() == false,
                       "(*It)->HasAnyModelInScene() == false");
        Current->LayersManager().Remove(Layer);
      }
      // The merge sets the frame count first and the undo restores it last, so the merged items
      // are in the scene only under the new count. Equal counts leave the render manager alone.
      if (Sender->NewFrameCount != Sender->OldFrameCount)
        FRenderManager->SetFrameCount(Sender->OldFrameCount);
    }
    // Flipped only after all the moves, so the next run of the same command goes the other way.
    Sender->OwnsItems = !Sender->OwnsItems;
    TavrelViewer->SetCustomToolEditionMode(false);
    RefreshSceneTree();
    // During playback no redraw is requested from here.
    if (!RVLAnimationManager.Playing())
      TavrelViewer->InvalidateViews(nullptr);
  }
}

} // namespace RVL
