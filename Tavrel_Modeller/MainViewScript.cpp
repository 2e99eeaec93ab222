// The main window's View Script: the whole scene written as script at the frame on edition and
// shown in the generated-script window.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <Qsci/qsciscintilla.h>

#include <exception>
#include <memory>

namespace RVL {

void TForm_Main::ToolButton1Click(QObject *) {
  if (Scene() == nullptr)
    return;
  std::string Script;
  try {
    PPovStream S;
    S.Frame = FRenderManager->GetFrameOnEdition();
    Scene()->ExportPov(S);
    Script = S.Text();
  } catch (const std::exception &Failure) {
    ShowMessageBox(Failure.what(), "Tavrel3D");
    return;
  }
  auto Form = std::make_unique<TRVLInspectScriptForm>(this, FOptionsManager);
  Form->SynEdit1->setText(QString::fromStdString(Script));
  Form->SynEdit1->setCursorPosition(0, 0);
  Form->exec();
}

} // namespace RVL
