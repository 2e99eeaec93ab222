#pragma once

// What the tests that render through pvengine and povray share: a document fixture that points the
// program at the built pvengine and ends the hosts it started, and a wait that keeps the event loop
// running.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

namespace RVL {
namespace DocumentsTest {

// Skipped without povray. The sandboxed home has no pvengine.ini, the program the built
// pvengine; the hosts started during a test are ended after it and the document closed.
class TRenderHostFixture : public TDocumentFixture {
protected:
  void SetUp() override {
    if (std::system("command -v povray > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "povray is not installed";
    TDocumentFixture::SetUp();
    // Each test starts as a new account does: the program makes pvengine.ini itself and asks
    // before it registers the extension there.
    const std::string Ini = PvengineIniFile();
    ASSERT_FALSE(Ini.empty());
    std::remove(Ini.c_str());
    TRVLRenderIntegrationOptions &Integration =
        *Main->OptionsManager().RenderOptions()->IntegrationOptions();
    Integration.SetPvenginePath(TRVLManager::ProgramFolder() + "/pvengine");
    Integration.SetMaxStartupDelay(20);
  }
  void TearDown() override {
    if (IsSkipped())
      return;
    // The hosts were started detached: they are ended here.
    NoteHosts();
    for (int Pid : Hosts)
      if (IPCProcessAlive(Pid))
        kill(Pid, SIGTERM);
    for (int Pid : Hosts)
      if (!TestSupport::WaitUntil([Pid] { return !IPCProcessAlive(Pid); }, 8000))
        kill(Pid, SIGKILL);
    Main->OptionsManager().RenderOptions()->DefaultOptions()->Reset();
    Main->File.AutoNamed = true;
    Main->File.FileName = "untitled.rvl";
    Main->CloseScene();
    Main->RefreshAfterSessionChange();
    TDocumentFixture::TearDown();
  }
  // Records the hosts the link knows of now, to be ended after the test.
  void NoteHosts() {
    TClientDirectory &Directory = Main->RVLTavrelPovCommunicator->Monitor()->Directory();
    for (int I = 0; I < Directory.GetCount(); ++I)
      if (Directory.GetClientRec(I).ID > 0)
        Hosts.insert(Directory.GetClientRec(I).ID);
  }

  std::set<int> Hosts;
};

} // namespace DocumentsTest
} // namespace RVL
