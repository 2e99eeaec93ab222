#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace DocumentsTest {

// The prompt service of the document tests: records every message box and window as
// "caption|text", answers from a queue (without an answer: OK for notices, No or Cancel for
// questions), and answers file dialogs from a queue of paths (an empty path cancels).
class TDocumentPrompts : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &Prompt) override {
    Log.push_back(Prompt.Caption + "|" + Prompt.Text);
    Icons.push_back(Prompt.Icon);
    if (!Answers.empty()) {
      const int Answer = Answers.front();
      Answers.pop_front();
      return Answer;
    }
    switch (Prompt.Buttons) {
    case TRVLPromptButtons::Ok:
      return Prompt.WithCancel ? mrCancel : mrOk;
    case TRVLPromptButtons::YesNo:
      return mrNo;
    default:
      return mrCancel;
    }
  }
  int ShowWindow(const TRVLPrompt &Prompt, QDialog *Window) override {
    if (OnWindow)
      OnWindow(Window);
    return Show(Prompt);
  }
  bool ExecuteFileDialog(TRVLFileDialogRequest &Request) override {
    FileRequests.push_back(Request);
    if (Files.empty())
      return false;
    const std::string File = Files.front();
    Files.pop_front();
    if (File.empty())
      return false;
    Request.FileName = File;
    return true;
  }

  std::vector<std::string> Log;
  std::vector<TRVLPromptIcon> Icons; // one for each line of Log
  std::deque<int> Answers;
  std::deque<std::string> Files;
  std::vector<TRVLFileDialogRequest> FileRequests;
  std::function<void(QDialog *)> OnWindow;
};

inline std::string ReadBytes(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

inline void WriteBytes(const std::string &Path, const std::string &Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out << Bytes;
}

inline std::string Le32(std::uint32_t Value) {
  std::string Bytes(4, '\0');
  for (int I = 0; I < 4; ++I)
    Bytes[static_cast<std::size_t>(I)] = static_cast<char>((Value >> (8 * I)) & 0xFF);
  return Bytes;
}

// A camera of the program's own class, named, at the end of the scene's top level.
inline PModel *AddCamera(PScene &Scene, const std::string &Name) {
  auto *Camera = static_cast<PModel *>(PFactories::Factories().ModelFactories().Create(idCamera));
  Camera->SetName(Name);
  Camera->SetScene(&Scene);
  Scene.AddChild(Camera);
  return Camera;
}

// Gives the model's first float parameter a track whose one key sits at Frame.
inline void AnimateAt(PModel &Model, int Frame) {
  std::vector<PParameter *> Parameters;
  Model.Interface().GetParameters(Parameters);
  for (PParameter *Parameter : Parameters) {
    auto *Float = dynamic_cast<PFloatParameter *>(Parameter);
    if (Float == nullptr)
      continue;
    auto *Track =
        static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
    PTrack::PInterface &Face = Track->Interface();
    Face.InsertTo(Float->Interface().Caption(), Float->Interface());
    std::unique_ptr<PSequence> Sequence(Face.CreateSequence());
    static_cast<PFloatSequence *>(Sequence.get())->Interface()->InsertTo(Face);
    Sequence.release();
    Face.InitSequence(Frame);
    return;
  }
  ADD_FAILURE() << "no float parameter to animate";
}

// Renders the document's selected frames as the user does, saved as FileName, the request for
// the render catching the settings file instead of sending it: that file's path, or "" when the
// command made no single request.
inline std::string RequestedRenderFile(TForm_Main &Main, const std::string &FileName) {
  std::vector<std::string> Requests;
  Main.OnRenderRequest = [&Requests](const TRenderRequestInfo &Info) {
    Requests.push_back(Info.FileName);
    return true;
  };
  Main.File.FileName = FileName;
  Main.File.AutoNamed = false;
  Main.Action("Action_RenderSelectedFrames")->trigger();
  Main.OnRenderRequest = nullptr;
  return Requests.size() == 1 ? Requests[0] : std::string();
}

inline std::vector<std::string> TopLevelNames(const PScene &Scene) {
  std::vector<std::string> Names;
  for (int I = 0; I < Scene.ChildCount(); ++I)
    Names.push_back(Scene.Children(I)->Name());
  return Names;
}

// A session whose scene holds cameras of these names, written by the kernel.
inline void WriteKernelScene(const std::string &Path, const std::vector<std::string> &Cameras,
                             int FrameCount = 100) {
  PSession Session;
  Session.Scene()->SetFrameCount(FrameCount);
  for (const std::string &Name : Cameras)
    AddCamera(*Session.Scene(), Name);
  SaveSceneFile(Path, Session, PSceneFileWriteOptions());
}

// A command that does nothing: it stands for an edit in the undo history.
class TNoEdit : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TNoEdit() : TRVLCommand("No Edit") {}
  void Restore() override {}
};

class TDocumentFixture : public testing::Test {
protected:
  void SetUp() override {
    TestSupport::Shell();
    Main = Form_Main;
    Previous = SetPromptService(&Prompts);
    ASSERT_TRUE(Folder.isValid());
    // An untitled, clean document with the default options.
    Main->File.ForcedModified = false;
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->UndoRedoManagerModifiedChange();
    ASSERT_TRUE(Main->NewEmptyScene());
    TRVLModelerOptions &Modeler = *Main->OptionsManager().ModelerOptions();
    Modeler.BackupOptions()->SetCreateBackup(true);
    Modeler.StreamingOptions()->SetLoadWorkspace(true);
    Modeler.RecentFilesOptions()->Assign({});
    Main->ProgramFolder = Folder.path().toStdString() + "/program";
    Prompts.Log.clear();
  }
  void TearDown() override {
    Prompts.OnWindow = nullptr;
    Main->File.ForcedModified = false;
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->UndoRedoManagerModifiedChange();
    SetPromptService(Previous);
  }

  std::string Path(const std::string &Name) const {
    return Folder.path().toStdString() + "/" + Name;
  }
  std::string Caption() const { return Main->windowTitle().toStdString(); }
  const TRVLRecentFilesOptions &Recent() const {
    return *Main->OptionsManager().ModelerOptions()->RecentFilesOptions();
  }
  // Handles the window's events until the sessions it released are deleted; whether they are.
  bool WaitReleased() {
    return TestSupport::WaitUntil([this] { return !Main->ReleasingSessions(); });
  }
  // Marks the document modified through an edit in the undo history.
  void Edit() {
    Main->UndoRedoManager.PushCommand(new TNoEdit);
    Main->UndoRedoManager.IncCount();
  }

  TForm_Main *Main = nullptr;
  TDocumentPrompts Prompts;
  TRVLPromptService *Previous = nullptr;
  QTemporaryDir Folder;
};

} // namespace DocumentsTest
} // namespace RVL
