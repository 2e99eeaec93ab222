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
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorPigmentBody.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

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
    for (const auto &Host : Hosts)
      syscall(SYS_pidfd_send_signal, Host.second, SIGTERM, nullptr, 0);
    for (const auto &Host : Hosts) {
      const int Handle = Host.second;
      // The handle turns readable once the host has ended.
      const auto Ended = [Handle] {
        pollfd End{Handle, POLLIN, 0};
        return poll(&End, 1, 0) != 0;
      };
      if (!TestSupport::WaitUntil(Ended, 8000))
        syscall(SYS_pidfd_send_signal, Handle, SIGKILL, nullptr, 0);
      close(Handle);
    }
    Hosts.clear();
    Main->OptionsManager().RenderOptions()->DefaultOptions()->Reset();
    Main->File.AutoNamed = true;
    Main->File.FileName = "untitled.rvl";
    Main->CloseScene();
    Main->RefreshAfterSessionChange();
    TDocumentFixture::TearDown();
  }
  // A camera, a light and a red ball that moves across the picture over frames 0 to 2 (without a
  // texture povray would draw it black on black).
  void BuildMovingBallScene() {
    PScene &Scene = *Main->Scene();
    PFactories &Factories = PFactories::Factories();
    auto *Camera = dynamic_cast<PCamera *>(Factories.ModelFactories().Create(idCamera));
    Camera->SetName("View");
    Camera->Transform().Translation().Y()->SetValue(1.0, 0);
    Camera->Transform().Translation().Z()->SetValue(-6.0, 0);
    Camera->SetScene(&Scene);
    Scene.AddChild(Camera);
    Scene.SetRenderCamera(Camera);
    Main->CheckRenderCameraChange();
    auto *Light = dynamic_cast<PLight *>(Factories.ModelFactories().Create(idLight));
    Light->SetName("Sun");
    Light->Transform().Translation().Y()->SetValue(5.0, 0);
    Light->Transform().Translation().Z()->SetValue(-4.0, 0);
    Light->SetScene(&Scene);
    Scene.AddChild(Light);
    auto *Pigment = dynamic_cast<PPigment *>(Factories.OpticalFactories().Create(idPigment));
    auto *Solid = dynamic_cast<PSolidColorPigmentBody *>(
        Factories.OpticalFactories().Create(idSolidColorPigmentBody));
    Solid->Color.SetRed(0.9f);
    Solid->Color.SetGreen(0.2f);
    Solid->Color.SetBlue(0.1f);
    Pigment->SetPigmentBody(Solid);
    auto *Body =
        dynamic_cast<PPlainTextureBody *>(Factories.OpticalFactories().Create(idPlainTextureBody));
    Body->SetPigment(Pigment);
    auto *Red = dynamic_cast<PNonPatternedTexture *>(
        Factories.OpticalFactories().Create(idNonPatternedTexture));
    Red->SetName("Red");
    Red->SetTextureBody(Body);
    Scene.Attributes.Textures.Add(Red);
    auto *Ball = dynamic_cast<PShape *>(Factories.ModelFactories().Create(idSphere));
    Ball->SetName("Ball");
    Ball->SetTexture(Red);
    Ball->SetScene(&Scene);
    Scene.AddChild(Ball);
    PFloatParameter &Across = *Ball->Transform().Translation().X();
    // A track, so that its values are keys by frame.
    auto *Track = static_cast<PFloatTrack *>(Factories.TrackFactories().Create(idFloatTrack));
    PTrack::PInterface &Face = Track->Interface();
    Face.InsertTo(Across.Interface().Caption(), Across.Interface());
    std::unique_ptr<PSequence> Sequence(Face.CreateSequence());
    static_cast<PFloatSequence *>(Sequence.get())->Interface()->InsertTo(Face);
    Sequence.release();
    Face.InitSequence(0);
    Across.SetValue(-1.5, 0);
    Across.SetValue(0.0, 1);
    Across.SetValue(1.5, 2);
  }

  // Records the hosts the link knows of now, to be ended after the test. Each is held by a
  // handle from here on: the link may still name a host that has ended, whose number any
  // program of the machine may have got since, and the signals after the test go through the
  // handle, to the host alone. A number is taken only while it names a pvengine.
  void NoteHosts() {
    TClientDirectory &Directory = Main->RVLTavrelPovCommunicator->Monitor()->Directory();
    const QString Pvengine =
        QDir(QString::fromStdString(TRVLManager::ProgramFolder())).absoluteFilePath("pvengine");
    for (int I = 0; I < Directory.GetCount(); ++I) {
      const int Pid = Directory.GetClientRec(I).ID;
      if (Pid <= 0 || Hosts.count(Pid) != 0)
        continue;
      const int Handle = static_cast<int>(syscall(SYS_pidfd_open, Pid, 0));
      if (Handle < 0)
        continue;
      const QString Exe = QFile::symLinkTarget(QString("/proc/%1/exe").arg(Pid));
      if (QFileInfo(Exe).canonicalFilePath() == QFileInfo(Pvengine).canonicalFilePath())
        Hosts[Pid] = Handle;
      else
        close(Handle);
    }
  }

  // The hosts by number, each with its handle (pidfd).
  std::map<int, int> Hosts;
};

} // namespace DocumentsTest
} // namespace RVL
