#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_Splash.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

namespace RVL {
namespace TestSupport {

namespace {
TShell *Instance = nullptr;
}

TShell &Shell() {
  if (Instance == nullptr)
    Instance = [] {
      auto *Made = new TShell;
      TForm_Splash Splash;
      Splash.OnStatusShown = [Made](const QString &Text, bool Detail) {
        Made->SplashTexts.push_back((Detail ? QStringLiteral("  ") : QString()) + Text);
      };
      InitSplashStatus(&Splash);
      // The windows live to the end of the process, like the program's.
      new TForm_Main;
      Form_MaterialEditor = new TForm_MaterialEditor;
      Form_ObjectsTimeLine = new TForm_ObjectsTimeLine;
      RunStartupSteps(&Splash);
      return Made;
    }();
  return *Instance;
}

void CloseShell() {
  if (Instance == nullptr)
    return;
  delete Form_Main;
  delete Form_ObjectsTimeLine;
  Form_ObjectsTimeLine = nullptr;
  delete Form_MaterialEditor;
  Form_MaterialEditor = nullptr;
  delete Instance;
  Instance = nullptr;
}

} // namespace TestSupport
} // namespace RVL
