#pragma once

// What the plug-in tests share: the application they run in, and one loading of the test
// plug-ins per process (loaded libraries and registered factories stay for the process).

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Modeller/RVLPluginInitializer.h"
#include "Tavrel_Modeller/RVLPluginLoading.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RVL {
namespace PluginTest {

struct TLoading;
// The loading of the test plug-ins, once made.
inline std::unique_ptr<TLoading> LoadingResult;

// Frees what the tests left for the process, then the application, after the last test: the
// platform's libraries release their caches only when the application goes.
class TApplicationEnvironment : public testing::Environment {
public:
  explicit TApplicationEnvironment(QApplication *Application) : FApplication(Application) {}
  void TearDown() override;

private:
  QApplication *FApplication;
};

// The application of the test program, made on first use on the offscreen platform (unless the
// caller chose another) in the C locale.
inline void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr)
    return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int Argc = 1;
  static char Name[] = "Tavrel3DModellerTests";
  static char *Argv[] = {Name, nullptr};
  testing::AddGlobalTestEnvironment(new TApplicationEnvironment(new QApplication(Argc, Argv)));
  std::setlocale(LC_NUMERIC, "C");
}

// The folder of the built test plug-ins.
inline QString BuiltPlugin(const char *Name) {
  return QStringLiteral(TAVREL_TEST_PLUGIN_DIR "/") + QString::fromLatin1(Name);
}

// The program folder of the loading, its plug-ins and what the loading left behind.
struct TLoading {
  QTemporaryDir ProgramFolder;
  QString PluginFolder;
  // The main window's 16-pixel list (three glyphs of its own already) and 48-pixel plug-in list.
  TRVLImageList Manager16{QSize(16, 16)};
  TRVLImageList Plugins{QSize(48, 48)};
  // "show", each detail text, "hide", in order.
  std::vector<std::string> Splash;
};

// Copies the test plug-ins into a plugins folder under the names the acceptance table needs and
// loads them once, the first time it is called.
inline TLoading &Loading() {
  std::unique_ptr<TLoading> &Result = LoadingResult;
  static std::once_flag Once;
  std::call_once(Once, [] {
    EnsureApplication();
    Result = std::make_unique<TLoading>();
    TLoading &L = *Result;
    QDir(L.ProgramFolder.path()).mkdir(QStringLiteral("plugins"));
    L.PluginFolder = L.ProgramFolder.filePath(QStringLiteral("plugins"));
    const QString Folder = L.PluginFolder + QLatin1Char('/');
    for (const char *Name :
         {"libTestPluginA_Good.so", "libTestPluginB_Old.so", "libTestPluginC_Silent.so",
          "libTestPluginD_Newer.so", "libTestPluginE_NoInit.so", "libTestPluginF_NoVersion.so",
          "libTestPluginG_Throwing.so", "libTestPluginH_Duplicate.so"})
      QFile::copy(BuiltPlugin(Name), Folder + QString::fromLatin1(Name));
    // Only a lower-case ".so" counts, and hidden files are not plug-ins.
    QFile::copy(BuiltPlugin("libTestPluginI_Upper.so"), Folder + "libTestPluginI_Upper.SO");
    QFile::copy(BuiltPlugin("libTestPluginI_Upper.so"), Folder + ".libTestPluginI_Upper.so");
    QDir(L.PluginFolder).mkdir(QStringLiteral("libTestPluginJ_Folder.so"));
    QFile Text(Folder + "libTestPluginK_Text.so");
    if (Text.open(QIODevice::WriteOnly))
      Text.write("not a library\n");
    Text.close();

    for (int i = 0; i < 3; ++i) {
      QPixmap Own(16, 16);
      Own.fill(Qt::gray);
      L.Manager16.Images.append(QIcon(Own));
    }
    TRVLPluginInitializer Initializer;
    Initializer.SetObjectImages(&L.Manager16);
    Initializer.SetObjectPropertyImages(&L.Manager16);
    Initializer.SetPluginImages(&L.Plugins);
    TRVLPluginLoadingSplash Splash;
    Splash.ShowDetail = [&L](bool Visible) { L.Splash.push_back(Visible ? "show" : "hide"); };
    Splash.SetDetail = [&L](const std::string &Text) { L.Splash.push_back(Text); };
    LoadPlugins(L.ProgramFolder.path().toStdString(), Initializer, Splash);
  });
  return *Result;
}

inline void TApplicationEnvironment::TearDown() {
  LoadingResult.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete FApplication;
}

} // namespace PluginTest
} // namespace RVL
