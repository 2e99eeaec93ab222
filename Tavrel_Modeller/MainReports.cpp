// The main window's scene reports: the script of the selected object, the scene sanity window
// and the external-files window.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLWindowPlacement.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterAssign.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Shared_Units/Form_SceneReports.h"

#include <Qsci/qsciscintilla.h>
#include <QTreeView>

#include <exception>
#include <memory>

namespace RVL {

// Runs three report commands on the current scene: the selected object's script, the sanity report
// and the external files report. The script is exported afresh and shown in a modal form that is
// gone once closed. The two report windows are made on first use, kept in globals and rebuilt at
// each opening. They reach the scene only through handlers set here, which load the report, list
// the items the scene holds and show a chosen object or optical. Edit notifications pass to
// whichever of the two windows exist.
void TForm_Main::MenuItem_ItemsMenu_InspectScriptClick() {
  PObject *Selected = SelectionInfo.Object();
  if (Selected == nullptr || Scene() == nullptr)
    return;
  std::string Script;
  try {
    PPovStream S;
    S.NonTexturized = false;
    S.Declaring = true;
    RVLAssign(*FOptionsManager.ExporterOptions(), S);
    // The script describes the object as it stands at the scene's current frame.
    S.Frame = Scene()->Frame();
    Scene()->IdentifiersList().ResetPostFixesCache();
    Selected->ExportPov(S);
    S << '\0';
    Script = S.Str();
  } catch (const std::exception &Failure) {
    ShowMessageBox(Failure.what(), "Tavrel3D", TRVLPromptIcon::Error);
    return;
  }
  // Reached only when the export went through: a failed one has shown its message and returned, so
  // no form opens on a partial script.
  auto Form = std::make_unique<TRVLInspectScriptForm>(this, FOptionsManager);
  Form->SynEdit1->setText(QString::fromStdString(Script));
  Form->SynEdit1->setCursorPosition(0, 0);
  Form->FitToScript();
  Form->exec();
}

void TForm_Main::LoadSceneSanityReport(PScriptSanityCheckReport &Report) {
  RVL_CHECK_TEXT(Scene() != nullptr, "Scene != NULL");
  UpdateSceneFileFolder();
  Scene()->Interface().LoadScriptReport(Report, true);
}

void TForm_Main::LoadFileDependencyReport(PFileDependencyReport &Report) {
  RVL_CHECK_TEXT(Scene() != nullptr, "Scene != NULL");
  UpdateSceneFileFolder();
  Scene()->Interface().LoadFileDependencyReport(Report);
}

void TForm_Main::MenuItem_MainMenu_SceneSanityClick() {
  if (Scene() == nullptr)
    return;
  // The handlers are set once, at creation, and before the first RebuildTree; later openings reuse
  // the window with them.
  if (Form_SceneInspect == nullptr) {
    Form_SceneInspect = new TForm_SceneInspect(this);
    Form_SceneInspect->OnLoadReport = [this](PScriptSanityCheckReport &Report) {
      LoadSceneSanityReport(Report);
    };
    Form_SceneInspect->SetImages(PngImageList_Manager16);
    ConnectReportWindow(*Form_SceneInspect);
    // The scene inspection hands an optical to the material editor's own selection.
    Form_SceneInspect->OnShowOptical = [this](POptical *Optical) {
      if (Optical != nullptr)
        OpticalSelectionRequest(Optical);
    };
  }
  Form_SceneInspect->RebuildTree();
  Form_SceneInspect->show();
}

void TForm_Main::MenuItem_MainMenu_ExternalFilesClick() {
  if (Scene() == nullptr)
    return;
  if (Form_FileDependencies == nullptr) {
    Form_FileDependencies = new TForm_FileDependencies(this);
    Form_FileDependencies->OnLoadReport = [this](PFileDependencyReport &Report) {
      LoadFileDependencyReport(Report);
    };
    Form_FileDependencies->SetImages(PngImageList_Manager16);
    ConnectReportWindow(*Form_FileDependencies);
    // Captures nothing and tests the global at each call, since the material editor may not exist
    // when an optical is chosen. The optical is selected straight in the editor's main tree, not
    // through OpticalSelectionRequest.
    Form_FileDependencies->OnShowOptical = [](POptical *Optical) {
      if (Form_MaterialEditor == nullptr)
        return;
      // A null optical, or one without a node in the tree, leaves the editor's selection as it
      // was, yet the editor still comes to the front.
      if (Optical != nullptr) {
        QTreeView *Tree = Form_MaterialEditor->VirtualDrawTree_Main;
        const QModelIndex Node = Form_MaterialEditor->GetNodeOfItem(Tree, Optical);
        if (Node.isValid()) {
          Tree->setCurrentIndex(Node);
          Tree->scrollTo(Node, QAbstractItemView::PositionAtCenter);
        }
      }
      ShowInFront(Form_MaterialEditor);
    };
  }
  Form_FileDependencies->RebuildTree();
  Form_FileDependencies->show();
}

namespace {

// Adds the object and then its whole subtree, depth first: a scene with two children, one of them
// having a child, gives four insertions. Object must not be null, as it is dereferenced untested.
void CollectReportSceneObjects(PObject *Object, TRVLSceneReportRows::TSceneItems &Items) {
  Items.Objects.insert(Object);
  for (int I = 0; I < Object->Interface().ChildCount(); ++I)
    CollectReportSceneObjects(Object->Interface().Children(I), Items);
}

void CollectReportSceneOpticals(POptical *Optical, TRVLSceneReportRows::TSceneItems &Items) {
  Items.Opticals.insert(Optical);
  for (int I = 0; I < Optical->Interface().ChildCount(); ++I)
    if (POptical *Child = Optical->Interface().Children(I))
      CollectReportSceneOpticals(Child, Items);
}

} // namespace

void TForm_Main::ConnectReportWindow(TRVLSceneReportForm &Form) {
  // The windows look their targets up among what the scene holds now, by address: an item that
  // left the scene may already be freed.
  Form.OnLoadSceneItems = [this](TRVLSceneReportRows::TSceneItems &Items) {
    // Without a scene nothing is added to Items.
    if (PScene *Current = Scene()) {
      CollectReportSceneObjects(Current, Items);
      CollectReportSceneOpticals(&Current->Attributes, Items);
    }
  };
  Form.OnShowObject = [this](PObject *Object) {
    if (Object != nullptr) {
      // An object with no node in the tree leaves the selection alone; the main window is shown
      // and raised either way.
      const TNode Node = FindItemNode(VirtualDrawTree_Main, Object);
      if (Node.isValid()) {
        VirtualDrawTree_Main->setCurrentIndex(Node);
        VirtualDrawTree_Main->scrollTo(Node, QAbstractItemView::PositionAtCenter);
      }
    }
    show();
    raise();
  };
}

void TForm_Main::MarkRemovedReportItems() {
  if (Form_SceneInspect != nullptr)
    Form_SceneInspect->MarkRemovedItems();
  if (Form_FileDependencies != nullptr)
    Form_FileDependencies->MarkRemovedItems();
}

void TForm_Main::AddNewReportItems() {
  if (Form_SceneInspect != nullptr)
    Form_SceneInspect->AddNewItems();
  if (Form_FileDependencies != nullptr)
    Form_FileDependencies->AddNewItems();
}

// Callers filter out null first, as the sanity window's handler does. Without a material editor
// the request is dropped.
void TForm_Main::OpticalSelectionRequest(POptical *Optical) {
  RVL_MAIN_CHECK(Optical != nullptr, "Optical != NULL");
  if (Form_MaterialEditor == nullptr)
    return;
  Form_MaterialEditor->OpticalSelectionRequest(Optical);
  ShowMaterialEditor();
}

// Deleting null does nothing, so a window that was never opened needs no test.
void TForm_Main::FreeSceneReportWindows() {
  // Each window clears its global as it goes.
  delete Form_SceneInspect;
  delete Form_FileDependencies;
}

} // namespace RVL
