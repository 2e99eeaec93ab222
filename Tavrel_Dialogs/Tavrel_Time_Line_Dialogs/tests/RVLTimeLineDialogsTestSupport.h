#pragma once

// What the tests of the key, keys and function dialogs share: a box in a scene whose length
// along x is animated by a float track, the program's undo buffer, and a prompt service that
// records what it is asked.

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace TimeLineDialogsTest {

inline const PTrackInterfaceInfo &AnimatedBoxTrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, nullptr, nullptr});
  return Info;
}

// A box "Crate" in a scene of FrameCount frames whose length along x has the given keys.
struct TAnimatedBox {
  explicit TAnimatedBox(const std::map<int, double> &Keys, int FrameCount = 101) {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Session->Scene()->SetFrameCount(FrameCount);
    Box = SceneFileTest::AddTopLevel(*Session->Scene(),
                                     SceneFileTest::CreateModel<PBox>(idBox, "Crate"));
    auto *Track = new PFloatTrack(AnimatedBoxTrackInfo());
    Box->LengthX().SetTrack(Track);
    auto *Sequence = new PFloatSequence();
    Track->SetSequence(Sequence);
    // Straight into the sequence: the parameter would bound the values.
    for (const auto &[Frame, Value] : Keys) {
      auto *Key = new PFloatKey();
      Key->SetValue(Value);
      Key->SetInterpolationKind(PFloatKey::ikLinear);
      Sequence->InsertKey(Key, Frame);
    }
  }
  PTrack *Track() const { return Box->LengthX().Track(); }
  PFloatKey *Key(int Frame) const {
    return dynamic_cast<PFloatKey *>(Track()->Sequence()->GetKey(Frame));
  }
  std::map<int, double> Values() const {
    std::vector<int> Frames;
    Track()->Sequence()->GetKeys(Frames);
    std::map<int, double> Result;
    for (int Frame : Frames)
      Result[Frame] = Key(Frame)->Value();
    return Result;
  }
  std::string Caption() const { return Track()->Interface().Parent()->Interface().Caption(); }

  std::unique_ptr<PSession> Session;
  PBox *Box = nullptr;
};

// Answers every prompt with OK and keeps its text.
class TRecordingPrompts : public TRVLPromptService {
public:
  TRecordingPrompts() { Previous = SetPromptService(this); }
  ~TRecordingPrompts() override { SetPromptService(Previous); }
  int Show(const TRVLPrompt &Prompt) override {
    Texts.push_back(Prompt.Text);
    return mrOk;
  }
  std::vector<std::string> Texts;
  TRVLPromptService *Previous = nullptr;
};

// Runs Script on the modal window once its loop runs, from a zero-delay timer; Script must end
// the loop (a press, a key), else the window is closed for it.
inline void WhenModal(const std::function<void(QWidget *)> &Script) {
  QTimer::singleShot(0, [Script] {
    QWidget *Modal = QApplication::activeModalWidget();
    if (Modal == nullptr)
      return;
    Script(Modal);
    if (QApplication::activeModalWidget() == Modal)
      Modal->close();
  });
}

} // namespace TimeLineDialogsTest
} // namespace RVL
