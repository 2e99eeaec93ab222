#pragma once

// What the renderer host's tests share: a stand-in for povray on PATH, the modeler's end of the
// render road (a render manager that launches the built host), and commands run for their
// output (xdotool, xprop).

#include "Tavrel3D_Managers/Tavrel3DManagers.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_POVRay_Communicator/Tavrel3DPovCommunicator.h"
#include "Tavrel3D_POVRay_Communicator/tests/RVLLinkTestSupport.h"
#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace RVL {

// How long one step of a render may take at most (the host's start, povray's start, a frame, the
// window's answer): a limit that only a hung step reaches, however loaded the machine; every
// wait ends on the event it waits for.
inline constexpr int HostMilliseconds = 120000;

// Runs a command and returns what it printed, trimmed; empty when it failed.
inline QString CommandOutput(const QString &Program, const QStringList &Arguments) {
  QProcess Process;
  Process.start(Program, Arguments);
  if (!Process.waitForFinished(HostMilliseconds) || Process.exitCode() != 0)
    return QString();
  return QString::fromLocal8Bit(Process.readAllStandardOutput()).trimmed();
}

// What the end probe, an extension that a host of this process has loaded, heard last: the ends
// the host told, the last one's status, and whether the host still said it was rendering then.
struct TEndProbeReport {
  int Ends = 0;
  int Status = -1;
  int Rendering = -1;
};

// Reads the end probe at `path`; a report of nothing heard when no host loaded it.
inline TEndProbeReport ReadEndProbe(const char *path) {
  TEndProbeReport report;
  void *probe = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (probe == nullptr)
    return report;
  using TRead = void (*)(int *ends, int *status, int *rendering);
  if (const auto read = reinterpret_cast<TRead>(dlsym(probe, "RVLEndProbeRead")))
    read(&report.Ends, &report.Status, &report.Rendering);
  dlclose(probe);
  return report;
}

// The blocks of pixels the end probe was given: how many, how many before the last end, and the
// pixel it keeps at (X, Y).
struct TProbeBlocks {
  int Blocks = 0;
  int BlocksAtEnd = -1;
  int Rgb[3] = {-1, -1, -1};
};

inline TProbeBlocks ReadProbeBlocks(const char *path, int x, int y) {
  TProbeBlocks report;
  void *probe = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (probe == nullptr)
    return report;
  using TRead = void (*)(int *blocks, int *blocksAtEnd, int x, int y, int *rgb);
  if (const auto read = reinterpret_cast<TRead>(dlsym(probe, "RVLEndProbeBlocks")))
    read(&report.Blocks, &report.BlocksAtEnd, x, y, report.Rgb);
  dlclose(probe);
  return report;
}

// A test whose povray is a script of its own: the test's bin folder comes first on PATH, and
// the host's temporary files go to the test's folder.
class TPovrayStandInTest : public TLinkTest {
protected:
  void SetUp() override {
    TLinkTest::SetUp();
    const char *path = std::getenv("PATH");
    FPath = path != nullptr ? path : "/usr/bin:/bin";
    ASSERT_EQ(mkdir((Folder() + "/bin").c_str(), 0700), 0);
    setenv("PATH", (Folder() + "/bin:" + FPath).c_str(), 1);
    setenv("TMPDIR", Folder().c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", FPath.c_str(), 1);
    unsetenv("TMPDIR");
    TLinkTest::TearDown();
  }
  // Makes the script povray.
  void WritePovray(const std::string &script) {
    WriteFile(Folder() + "/bin/povray", script);
    ASSERT_EQ(chmod((Folder() + "/bin/povray").c_str(), 0700), 0);
  }

  // Asks the host to render the file as an extension does (the render variables, then the
  // start); the host's answer to the start, or 0 when it refused the variables.
  static int AskToRender(TRVLPvengineHost &host, const std::string &commandLine,
                         const std::string &file) {
    auto vars = std::make_unique<HostRenderVars>();
    std::memset(vars.get(), 0, sizeof(HostRenderVars));
    vars->Size = HostRenderVarsSize;
    std::snprintf(vars->CommandLine, sizeof(vars->CommandLine), "%s", commandLine.c_str());
    std::snprintf(vars->SourceFileName, sizeof(vars->SourceFileName), "%s", file.c_str());
    if (host.Request(prSetRenderVars, vars.get()) != 1)
      return 0;
    return host.Request(prStartRendering, nullptr);
  }

  std::string FPath;
};

// The modeler's end of the render road in the test's process: the render manager, which
// launches the built pvengine, and its link.
class TRenderRoad {
protected:
  // Once the test's home is set up (`folder`): the user's pvengine.ini names no extension yet
  // (the manager registers it on the first render, when the user agrees).
  void OpenRenderRoad(const std::string &folder) {
    EXPECT_EQ(std::system(("mkdir -p '" + folder + "/home/Documents/POV-Ray/v3.6/ini'").c_str()),
              0);
    std::ofstream(folder + "/home/Documents/POV-Ray/v3.6/ini/pvengine.ini") << "[GUIExtensions]\n";
    Options.RenderOptions()->IntegrationOptions()->SetPvenginePath(TRVLManager::ProgramFolder() +
                                                                   "/pvengine");
    Options.RenderOptions()->IntegrationOptions()->SetMaxStartupDelay(20);
    Communicator = std::make_unique<TRVLTavrelPovCommunicator>();
    Communicator->StartMonitor();
    Manager = std::make_unique<TRVLManager>(Options, *Communicator);
  }

  // Waits until the link's watch has looked over its files and its renderer wholly since the call:
  // the second of its passes to end began after the first had ended. False when it did not get
  // there within the bound.
  bool WaitForTheLinksWatch() {
    const unsigned Before = Communicator->Monitor()->WatchPasses();
    return TestSupport::WaitUntil(
        [&] { return Communicator->Monitor()->WatchPasses() - Before >= 2; }, HostMilliseconds);
  }

  TRVLOptionsManager Options;
  std::unique_ptr<TRVLTavrelPovCommunicator> Communicator;
  std::unique_ptr<TRVLManager> Manager;
};

} // namespace RVL
