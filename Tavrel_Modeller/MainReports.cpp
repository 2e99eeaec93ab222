// The main window's scene reports: the script of the selected object, the scene sanity window
// and the external-files window.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterAssign.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Shared_Units/Form_SceneReports.h"

#include <Qsci/qsciscintilla.h>

#include <exception>
#include <memory>

namespace RVL {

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
    S.Frame = Scene()->Frame();
    Scene()->IdentifiersList().ResetPostFixesCache();
    Selected->ExportPov(S);
    S << '\0';
    Script = S.Str();
  } catch (const std::exception &Failure) {
    ShowMessageBox(Failure.what(), "Tavrel3D");
    return;
  }
  auto Form = std::make_unique<TRVLInspectScriptForm>(this, FOptionsManager);
  Form->SynEdit1->setText(QString::fromStdString(Script));
  Form->SynEdit1->setCursorPosition(0, 0);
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
  if (Form_SceneInspect == nullptr) {
    Form_SceneInspect = new TForm_SceneInspect(this);
    Form_SceneInspect->OnLoadReport = [this](PScriptSanityCheckReport &Report) {
      LoadSceneSanityReport(Report);
    };
    Form_SceneInspect->SetImages(PngImageList_Manager16);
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
  }
  Form_FileDependencies->RebuildTree();
  Form_FileDependencies->show();
}

void TForm_Main::FreeSceneReportWindows() {
  // Each window clears its global as it goes.
  delete Form_SceneInspect;
  delete Form_FileDependencies;
}

} // namespace RVL
