// The "Background" and "Fog Color" roll-ups on the offscreen platform: the colour pattern of the
// light dialog with their own redraw flags, the fog colour's filter and transmit and its preview
// notices.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLBackgroundDialog.h"
#include "RVLFogColorDialog.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"

#include <QColorDialog>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace RVL {
namespace {

using TransformTest::AnimateParameter;
using TransformTest::TLog;
using TransformTest::TRecordingHost;

class TColourAnswers : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteColorDialog(TRVLColorDialogRequest &Request) override {
    if (Answers.empty())
      return false;
    Request.Rgb = Answers.front().rgb() & 0xFFFFFFu;
    Answers.pop_front();
    return true;
  }
  std::deque<QColor> Answers;
};

template <class TDialog> class ColourRollUp : public ::testing::Test {
protected:
  ColourRollUp() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Session->Scene()->SetFrameCount(30);
    Previous = SetPromptService(&Prompts);
    Dialog = std::make_unique<TDialog>();
    Dialog->ColorDialog = &ColorDialog;
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Host->Frame = 10;
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
  }
  ~ColourRollUp() noexcept override {
    Dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
    SetPromptService(Previous);
  }
  static void Commit(TRVLFaderSpinEdit *Fader, double Value) {
    Fader->SetValue(Value);
    Fader->OnChanged(Fader);
  }

  std::unique_ptr<PSession> Session;
  TColourAnswers Prompts;
  TRVLPromptService *Previous = nullptr;
  QColorDialog ColorDialog;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<TDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
};

using BackgroundRollUp = ColourRollUp<TRVLBackgroundDialog>;
using FogColorRollUp = ColourRollUp<TRVLFogColorDialog>;

// A committed number is one step that asks for no redraw, its undo does; a chosen colour and its
// undo never do; accepting the dialog unchanged changes nothing.
TEST_F(BackgroundRollUp, RedrawFlagsAndColourDialog) {
  PScene *Scene = Session->Scene();
  Scene->SetName("World");
  Dialog->SetEditionTarget(Scene);
  auto *Form = static_cast<TRVLBackgroundDialogForm *>(Dialog->DialogForm());
  Host->Log.clear();
  Commit(Form->RVLFaderSpinEdit_Green, 0.25);
  EXPECT_DOUBLE_EQ(Scene->Background().Green().Value(10), 0.25);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Object World");
  Manager.Undo(1);
  EXPECT_EQ(Host->Log, (TLog{"change World", "change World redraw"}));
  EXPECT_DOUBLE_EQ(Form->RVLFaderSpinEdit_Green->GetValue(), Scene->Background().Green().Value(10));

  Host->Log.clear();
  const double Red = Scene->Background().Red().Value(10);
  Prompts.Answers.push_back(QColor(255, 0, 0));
  Form->Panel_ColorClick(Form->Panel_Color);
  EXPECT_EQ(Scene->Background().Red().Value(10), 1.0);
  EXPECT_EQ(Scene->Background().Green().Value(10), 0.0);
  EXPECT_EQ(Manager.UndoCount(), 1);
  Manager.Undo(1);
  EXPECT_EQ(Scene->Background().Red().Value(10), Red);
  EXPECT_EQ(Host->Log, (TLog{"change World", "change World"}));
  // The bytes shown come back: nothing changes, no step.
  Scene->Background().Red().SetValue(0.5, -1);
  Dialog->Reload();
  Prompts.Answers.push_back(
      QColor(128, Form->Panel_Color->Color().green(), Form->Panel_Color->Color().blue()));
  Form->Panel_ColorClick(Form->Panel_Color);
  EXPECT_EQ(Scene->Background().Red().Value(10), 0.5);
  EXPECT_EQ(Manager.UndoCount(), 0);
}

// Red, green and blue from the colour dialog leave filter and transmit with their keys; each of
// those is a number of its own; the preview tells the host on loads and fader moves.
TEST_F(FogColorRollUp, FilterTransmitAndPreviewNotices) {
  auto *Fog = SceneFileTest::AddTopLevel(*Session->Scene(),
                                         SceneFileTest::CreateModel<PFog>(idFog, "Mist"));
  PFloatSequence *Filter = AnimateParameter(Fog->Color().Filter(), {{0, 0.2}, {20, 0.2}});
  for (PFloatParameter *P : {&Fog->Color().Red(), &Fog->Color().Green(), &Fog->Color().Blue()})
    P->SetValue(0.5, -1);
  Dialog->SetEditionTarget(Fog);
  auto *Form = static_cast<TRVLFogColorDialogForm *>(Dialog->DialogForm());
  Host->Log.clear();
  Dialog->Reload();
  ASSERT_FALSE(Host->Log.empty());
  for (const std::string &Notice : Host->Log)
    EXPECT_EQ(Notice, "change Mist redraw");
  Host->Log.clear();
  // A fader move (SetValue reports it as the user's drag does).
  Form->RVLFaderSpinEdit_Blue->SetValue(0.3);
  EXPECT_EQ(Host->Log, (TLog{"change Mist redraw"}));
  EXPECT_NE(Fog->Color().Blue().Value(10), 0.3);

  Prompts.Answers.push_back(QColor(0, 255, 0));
  Form->Panel_ColorClick(Form->Panel_Color);
  EXPECT_EQ(Fog->Color().Green().Value(10), 1.0);
  EXPECT_FALSE(Filter->HasKey(10));
  EXPECT_DOUBLE_EQ(Fog->Color().Filter().Value(10), 0.2);

  Form->RVLSpinEdit_Transmit->SetValue(0.75);
  Form->RVLSpinEdit_Transmit->OnChanged(Form->RVLSpinEdit_Transmit);
  EXPECT_DOUBLE_EQ(Fog->Color().Transmit().Value(10), 0.75);
  Form->RVLSpinEdit_Filter->SetValue(0.5);
  Form->RVLSpinEdit_Filter->OnChanged(Form->RVLSpinEdit_Filter);
  EXPECT_TRUE(Filter->HasKey(10));
  EXPECT_EQ(Manager.UndoCount(), 3);
  Manager.Undo(3);
  EXPECT_FALSE(Filter->HasKey(10));
  EXPECT_DOUBLE_EQ(Fog->Color().Transmit().Value(10), 0.0);
  EXPECT_DOUBLE_EQ(Fog->Color().Green().Value(10), 0.5);
}

} // namespace
} // namespace RVL
