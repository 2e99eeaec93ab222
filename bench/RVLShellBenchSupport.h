// The program's windows for a benchmark: started with a home of their own (settings, data and the
// render link's named objects), as the program starts them, on the offscreen platform unless the
// benchmark draws on an X server.
#pragma once

#include "Tavrel3D_Platform/RVLPlatform.h"
#include "bench/RVLSpheresScript.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_Splash.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

namespace RVL {
namespace Bench {

struct TShellBenchStart {
  std::unique_ptr<QTemporaryDir> Home;
  std::unique_ptr<QApplication> Application;
};

// Name is the benchmark program's name, kept for the application's whole life; Platform is Qt's
// platform plug-in.
inline TShellBenchStart StartShellForBench(char *Name, const char *Platform = "offscreen") {
  // As the program starts: before Qt starts its threads.
  RVL::Platform::ShareOneHeapAcrossThreads();
  setenv("QT_QPA_PLATFORM", Platform, 1);
  TShellBenchStart Start;
  Start.Home = std::make_unique<QTemporaryDir>();
  for (const char *Variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
    const QString Path = Start.Home->path() + "/" + Variable;
    QDir().mkpath(Path);
    QFile::setPermissions(Path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv(Variable, Path.toLocal8Bit().constData(), 1);
  }
  static int Argc = 1;
  static char *Argv[] = {Name, nullptr};
  Start.Application = std::make_unique<QApplication>(Argc, Argv);
  std::setlocale(LC_NUMERIC, "C");
  TForm_Splash Splash;
  InitSplashStatus(&Splash);
  new TForm_Main;
  Form_MaterialEditor = new TForm_MaterialEditor;
  Form_ObjectsTimeLine = new TForm_ObjectsTimeLine;
  RunStartupSteps(&Splash);
  return Start;
}

} // namespace Bench
} // namespace RVL
