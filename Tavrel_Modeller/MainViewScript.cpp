// The main window's View Script: the whole scene written as script at the current frame and
// shown in the generated-script window; nothing is written to disk.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterAssign.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/RVLRenderingOptions.h"

#include <Qsci/qsciscintilla.h>

#include <exception>
#include <memory>

namespace RVL {

void TForm_Main::ToolButton1Click(QObject *) {
  if (Scene() == nullptr)
    return;
  ClearFocus();
  UpdateSceneFileFolder();
  std::string Script;
  try {
    RVLRenderingOptions Options;
    FillRenderingOptions(Options);
    PPovStream S;
    RVLAssign(*FOptionsManager.ExporterOptions(), S);
    WriteScriptHeader(S, false);
    const TRVLExporterContentsOptions &Contents =
        *FOptionsManager.ExporterOptions()->ContentsOptions();
    // The summaries are written at the writer's first frame, before the frame is set.
    if (Contents.IncludeExternalFilesSumary())
      WriteExternalFilesSummary(S);
    if (Contents.IncludeSceneSumary())
      static_cast<PScene::PInterface &>(Scene()->Interface()).ExportSceneInfo(S);
    S.NonTexturized = true;
    S.Declaring = true;
    S.Frame = Scene()->Frame();
    Scene()->IdentifiersList().ResetPostFixesCache();
    WritePovSceneAndCamera(S, Options.Width(), Options.Height());
    S << '\0';
    Script = S.Str();
  } catch (const std::exception &Failure) {
    ShowMessageBox(Failure.what(), "Tavrel3D", TRVLPromptIcon::Error);
    return;
  }
  auto Form = std::make_unique<TRVLInspectScriptForm>(this, FOptionsManager);
  Form->SynEdit1->setText(QString::fromStdString(Script));
  Form->SynEdit1->setCursorPosition(0, 0);
  Form->FitToScript();
  Form->exec();
}

} // namespace RVL
