// The main window's time line on the shell's windows: the frame on edition and the frame count
// with what follows them (the selected object's roll-ups showing the new frame, whichever control
// changed it), playback through the time control, the Settings menu's animation items, the
// panel's rows with their selection repair, the scanners and the header's key span.
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLTimeLineScanner.h"
#include "Tavrel3D_Managers/RVLAnimationManagerFrame.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineTree.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace RVL {
namespace {

constexpr std::uint32_t TimeLineCameraId = 0x30390000;

const PTrackInterfaceInfo &TimeLineTrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, nullptr, nullptr});
  return Info;
}

// Each test starts from an empty scene of 101 frames, frame 0 on edition, nothing playing.
class MainWindowTimeLine : public ::testing::Test {
protected:
  void SetUp() override {
    TestSupport::Shell();
    Reset();
  }
  void TearDown() override { Reset(); }

  static void Reset() {
    TRVLAnimationManager &Player = Form_Main->RVLAnimationManager;
    if (Player.ThreadStarted())
      Player.Stop();
    Form_Main->SelectionInfo.SetObject(nullptr);
    Form_Main->RebuildTimeLineRows();
    Form_Main->SetSelectedFrame(-1);
    // Deleted as the user deletes, so that the navigator's history lets go of them too.
    while (Form_Main->Scene()->Interface().ChildCount() > 0) {
      Form_Main->SelectItemNode(Form_Main->Scene()->Interface().Children(0));
      Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
    }
    Form_Main->RefreshSceneTree();
    Form_Main->RenderManager()->SetFrameOnEdition(0);
    Form_Main->RenderManager()->SetFrameCount(101);
    Form_Main->UndoRedoManager.Clear();
    // The shared window is left unmodified, as the next test finds a fresh one.
    Form_Main->File.ForcedModified = false;
    Form_Main->UndoRedoManager.ResetModified();
  }
  static PCamera *AnimatedCamera(const std::map<int, double> &Roll,
                                 const std::map<int, double> &Fovx) {
    Form_Main->CreateObject(TimeLineCameraId, Form_Main->Scene());
    PObject::PInterface &Scene = Form_Main->Scene()->Interface();
    auto *Camera = static_cast<PCamera *>(Scene.Children(Scene.ChildCount() - 1));
    const auto Animate = [](PFloatParameter &Parameter, const std::map<int, double> &Keys) {
      if (Keys.empty())
        return;
      auto *Track = new PFloatTrack(TimeLineTrackInfo());
      Parameter.SetTrack(Track);
      auto *Sequence = new PFloatSequence();
      Track->SetSequence(Sequence);
      for (const auto &[Frame, Value] : Keys) {
        auto *Key = new PFloatKey();
        Key->SetValue(Value);
        Sequence->InsertKey(Key, Frame);
      }
    };
    Animate(Camera->Fovx(), Fovx);
    Animate(Camera->RollAngle(), Roll);
    return Camera;
  }
  static TRVLTimeLineTree *Tree() { return Form_Main->VirtualDrawTree_TimeLine; }
  // x of frame f in the panel's coordinates.
  static int PanelFrameX(int Frame) {
    return Tree()->x() + Tree()->viewport()->geometry().x() + Tree()->ColumnLeft(1) +
           Form_Main->TimeLineRows.FFrameZeroX + 7 * Frame;
  }
  static void ShowPanel() {
    if (Form_Main->Panel_ObjectTracksBackground->isHidden())
      Form_Main->MenuItem_MainMenu_ObjectTracksClick();
  }
};

TEST_F(MainWindowTimeLine, FrameOnEditionReachesStatusSceneAndScanner) {
  ShowPanel();
  struct TCase {
    int Set;
    int Frame;
  };
  for (const TCase &Case : std::vector<TCase>{{7, 7}, {-5, 0}, {101, 100}, {42, 42}}) {
    SCOPED_TRACE(Case.Set);
    Form_Main->SetFrameOnEdition(Case.Set);
    EXPECT_EQ(Case.Frame, Form_Main->FrameOnEdition());
    EXPECT_EQ(QStringLiteral("Frame on edition: %1").arg(Case.Frame),
              Form_Main->StatusPanelText(2));
    EXPECT_EQ(Case.Frame, Form_Main->Scene()->Frame());
    int Dialog = -1;
    Form_Main->GetFrameOnEdition(nullptr, Dialog);
    EXPECT_EQ(Case.Frame, Dialog);
    // The scanner's line stands on the frame's tick.
    TRVLTimeLineScanner *Scanner = Form_Main->RVLTimeLineScanner_FrameOnEdition;
    EXPECT_EQ(PanelFrameX(Case.Frame), Scanner->x() + 3);
  }
}

TEST_F(MainWindowTimeLine, FrameCountLaysOutTheKeysColumnAndDropsTheSelectedFrame) {
  ShowPanel();
  Form_Main->SetSelectedFrame(50);
  EXPECT_TRUE(Form_Main->RVLTimeLineScanner_SelectedFrame->isVisibleTo(Form_Main));
  EXPECT_EQ(PanelFrameX(50), Form_Main->RVLTimeLineScanner_SelectedFrame->x() + 2);
  struct TCase {
    int Count;
    int SelectedFrame;
  };
  for (const TCase &Case : std::vector<TCase>{{10000, 50}, {12, -1}, {101, -1}}) {
    SCOPED_TRACE(Case.Count);
    Form_Main->RenderManager()->SetFrameCount(Case.Count);
    EXPECT_EQ(Case.Count, Form_Main->Scene()->FrameCount());
    EXPECT_EQ(Form_Main->TimeLineRows.FFrameZeroX - 3 + 7 * Case.Count, Tree()->ColumnWidth(1));
    EXPECT_EQ(Case.SelectedFrame, Form_Main->SelectedFrame());
    EXPECT_EQ(Case.Count - 1, Form_Main->RVLAnimationManager.FaderMaximum());
  }
  EXPECT_FALSE(Form_Main->RVLTimeLineScanner_SelectedFrame->isVisibleTo(Form_Main));
}

TEST_F(MainWindowTimeLine, SettingsMenusStoreAndCheckTheirChoice) {
  TRVLModelerOptions &Options = *Form_Main->OptionsManager().ModelerOptions();
  struct TInterpolation {
    const char *Item;
    int Option;
    PFloatKey::Interpolation_Kind Kernel;
  };
  QMenu *Interpolation = Form_Main->findChild<QMenu *>(QStringLiteral("DefaultInterpolation1"));
  ASSERT_NE(nullptr, Interpolation);
  for (const TInterpolation &Case : {TInterpolation{"Clamp1", 0, PFloatKey::ikClamp},
                                     TInterpolation{"Linear1", 1, PFloatKey::ikLinear},
                                     TInterpolation{"CatmullRom1", 2, PFloatKey::ikCatmullRom}}) {
    SCOPED_TRACE(Case.Item);
    Form_Main->findChild<QAction *>(QString::fromLatin1(Case.Item))->trigger();
    EXPECT_EQ(Case.Option, Options.TimeLineOptions()->DefaultInterpolation());
    EXPECT_EQ(Case.Kernel, PFloatKey::DefaultInterpolation());
    for (QAction *Item : Interpolation->actions())
      Item->setChecked(false);
    emit Interpolation->aboutToShow();
    for (QAction *Item : Interpolation->actions())
      EXPECT_EQ(Item->objectName() == QString::fromLatin1(Case.Item), Item->isChecked());
  }
  QMenu *Mode = Form_Main->findChild<QMenu *>(QStringLiteral("MenuItem_MainMenu_AnimationMode"));
  ASSERT_NE(nullptr, Mode);
  const char *Modes[] = {"MenuItem_MainMenu_PingPong", "MenuItem_MainMenu_Cyclic",
                         "MenuItem_MainMenu_Normal"};
  const int Values[] = {2, 1, 0};
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(Modes[I]);
    Form_Main->findChild<QAction *>(QString::fromLatin1(Modes[I]))->trigger();
    EXPECT_EQ(Values[I], Options.AnimationOptions()->AnimationMode());
    EXPECT_EQ(Values[I], Form_Main->RVLAnimationManager.AnimationMode());
    emit Mode->aboutToShow();
    for (QAction *Item : Mode->actions())
      EXPECT_EQ(Item->objectName() == QString::fromLatin1(Modes[I]), Item->isChecked());
  }
}

TEST_F(MainWindowTimeLine, PanelsToggleWithTheirMenuItems) {
  struct TCase {
    const char *Item;
    QWidget *Panel;
  };
  for (const TCase &Case :
       {TCase{"MenuItem_MainMenu_TimeControl", Form_Main->RVLAnimationManagerFrame},
        TCase{"MenuItem_MainMenu_ObjectTracks", Form_Main->Panel_ObjectTracksBackground}}) {
    SCOPED_TRACE(Case.Item);
    QAction *Item = Form_Main->findChild<QAction *>(QString::fromLatin1(Case.Item));
    for (int Round = 0; Round < 2; ++Round) {
      const bool Hidden = Case.Panel->isHidden();
      Item->trigger();
      EXPECT_EQ(Hidden, !Case.Panel->isHidden());
      EXPECT_EQ(!Case.Panel->isHidden(), Item->isChecked());
    }
  }
  EXPECT_EQ(!Form_Main->RVLAnimationManagerFrame->isHidden(),
            Form_Main->OptionsManager().ModelerOptions()->TimeControlVisible());
}

// The rows follow the selected object; a rebuild keeps the selected track, its sequence and the
// keys that still exist, and the scanners mark the selected keys.
TEST_F(MainWindowTimeLine, RowsFollowTheObjectAndRepairTheSelection) {
  ShowPanel();
  Form_Main->show();
  PCamera *Camera = AnimatedCamera({{4, 1.0}, {9, 2.0}, {20, 0.0}}, {{2, 60.0}});
  TRVLObjectsSelectionInfo &Selection = Form_Main->SelectionInfo;
  Selection.SetObject(Camera);
  Form_Main->RebuildTimeLineRows();
  EXPECT_EQ(1, Tree()->RootNodeCount());
  EXPECT_EQ(36, Tree()->NodeHeight());
  // Fovx comes first among the camera's parameters, the roll angle after it.
  Selection.SetTrackIndex(1);
  Selection.SetSequenceIndex(1);
  Selection.SelectKey(4, false);
  Selection.SelectKey(20, true);
  Selection.SelectKey(9, true);
  Form_Main->RebuildTimeLineRows();
  EXPECT_TRUE(Form_Main->RVLTimeLineScanner_FirstSelectedKey->isVisibleTo(Form_Main));
  EXPECT_TRUE(Form_Main->RVLTimeLineScanner_LastSelectedKey->isVisibleTo(Form_Main));
  EXPECT_EQ(PanelFrameX(4), Form_Main->RVLTimeLineScanner_FirstSelectedKey->x() + 3);
  EXPECT_EQ(PanelFrameX(20), Form_Main->RVLTimeLineScanner_LastSelectedKey->x() + 3);

  // The first track goes and the key at 20 with it: the roll track is row 0 now.
  PTrack *Gone = Camera->Fovx().Track();
  Gone->Interface().DetachFromParent();
  delete Gone;
  PSequence *Roll = Camera->RollAngle().Track()->Sequence();
  PKey *Key = Roll->GetKey(20);
  Roll->RemoveKey(Key);
  delete Key;
  Form_Main->RebuildTimeLineRows();
  EXPECT_EQ(0, Selection.TrackIndex());
  EXPECT_EQ(0, Selection.SequenceIndex());
  std::set<int> Keys;
  EXPECT_EQ((std::set<int>{4, 9}), Selection.GetSelectedKeys(Keys));
  EXPECT_EQ(9, Selection.FocusedKey());
  EXPECT_EQ(18, Tree()->NodeHeight());

  // The header joins the two key scanners with a bar of their colour.
  QApplication::processEvents();
  const QImage Header = Tree()->Header()->grab().toImage();
  const int HeaderLeft = Tree()->ColumnLeft(1) + Form_Main->TimeLineRows.FFrameZeroX;
  const QColor Bar = Form_Main->RVLTimeLineScanner_FirstSelectedKey->Color();
  EXPECT_EQ(Bar, Header.pixelColor(HeaderLeft + 7 * 6, 3));
  EXPECT_NE(Bar, Header.pixelColor(HeaderLeft + 7 * 6, 12));
  EXPECT_NE(Bar, Header.pixelColor(HeaderLeft + 7 * 12, 3));
  // The key band of the selected sequence shows the selected glyphs in red.
  const QImage Rows = Tree()->viewport()->grab().toImage();
  EXPECT_EQ(QColor(255, 0, 0),
            Rows.pixelColor(Tree()->ColumnLeft(1) + Form_Main->TimeLineRows.FFrameZeroX + 28, 8));

  // Nothing selected: no node.
  Selection.SetObject(nullptr);
  Form_Main->RebuildTimeLineRows();
  EXPECT_EQ(0, Tree()->RootNodeCount());
  EXPECT_FALSE(Form_Main->RVLTimeLineScanner_FirstSelectedKey->isVisibleTo(Form_Main));
  Form_Main->hide();
}

// Playback repaints the views step by step while the window keeps handling its events, and the
// end of playback shows the frame on edition again.
TEST_F(MainWindowTimeLine, PlaybackStepsBetweenEventsAndStopRestoresTheFrameOnEdition) {
  TRVLAnimationManager &Player = Form_Main->RVLAnimationManager;
  Player.SetFramesPerSecond(24);
  Form_Main->MenuItem_MainMenu_CyclicClick();
  Form_Main->SetFrameOnEdition(5);
  // The repaint count each time a 0 ms timer fired: the window's events between the steps.
  std::set<int> StepsAtTicks;
  QTimer Ticker;
  Ticker.setInterval(0);
  QObject::connect(&Ticker, &QTimer::timeout,
                   [&StepsAtTicks] { StepsAtTicks.insert(Form_Main->AnimationRepaints()); });
  Ticker.start();
  const int Before = Form_Main->AnimationRepaints();
  Form_Main->RVLAnimationManagerFrame->ToolButton_Play->click();
  EXPECT_TRUE(Player.Playing());
  // Waits for the steps (a guard against a hang, not a measure of speed).
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Form_Main->AnimationRepaints() >= Before + 4; }));
  EXPECT_GE(StepsAtTicks.size(), 3u);
  EXPECT_EQ(5, Form_Main->FrameOnEdition());
  EXPECT_NE(5, Form_Main->Scene()->Frame());
  Form_Main->RVLAnimationManagerFrame->ToolButton_Stop->click();
  EXPECT_EQ(5, Form_Main->Scene()->Frame());
  const int Stopped = Form_Main->AnimationRepaints();
  // Stopped, the player has no step left to come: what the stop queued has been handled.
  EXPECT_FALSE(Player.Playing());
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_EQ(Stopped, Form_Main->AnimationRepaints());
  Form_Main->MenuItem_MainMenu_NormalClick();
}

// A step that comes while a file operation has the scenes waits for them, and playback goes on
// once they are back: the playback thread waits for each step to end, and a step left undone kept
// it waiting for good, every later Play included.
TEST_F(MainWindowTimeLine, PlaybackGoesOnOnceTheScenesLentDuringAStepAreBack) {
  TRVLAnimationManager &Player = Form_Main->RVLAnimationManager;
  Player.SetFramesPerSecond(24);
  Form_Main->MenuItem_MainMenu_CyclicClick();
  const int Held = TRVLSceneOwner::HeldCount();
  auto Loan = std::make_unique<TRVLSceneOwner::TLoan>();
  const int Before = Form_Main->AnimationRepaints();
  Form_Main->RVLAnimationManagerFrame->ToolButton_Play->click();
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return TRVLSceneOwner::HeldCount() > Held; }))
      << "no step came while the scenes were lent";
  EXPECT_EQ(Before, Form_Main->AnimationRepaints());
  Loan.reset();
  EXPECT_TRUE(TestSupport::WaitUntil([&] { return Form_Main->AnimationRepaints() >= Before + 4; }));
  Form_Main->RVLAnimationManagerFrame->ToolButton_Stop->click();
  EXPECT_FALSE(Player.Playing());
  Form_Main->MenuItem_MainMenu_NormalClick();
}

// Whichever control changes the frame on edition, the selected object's Transform roll-up shows
// the object's values at the frame the views show, not at the frame before.
TEST_F(MainWindowTimeLine, TransformRollUpShowsTheValuesOfTheNewFrame) {
  ShowPanel();
  Form_Main->RenderManager()->SetFrameCount(51);
  Form_Main->CreateObject(idSphere, Form_Main->Scene());
  PObject::PInterface &Scene = Form_Main->Scene()->Interface();
  PObject *Sphere = Scene.Children(Scene.ChildCount() - 1);
  auto &Translation =
      static_cast<PPointTransform &>(*Sphere->Interface().Transform()).Translation();
  AnimationTest::AnimateKeys(*Translation.X(), new PFloatTrack(TimeLineTrackInfo()),
                             {{0, -3.2}, {50, 3.0}});
  ASSERT_TRUE(Form_Main->SelectItemNode(Sphere));
  TRVLCustomDialog *Dialog = Sphere->Interface().Info().TransformDialog();
  ASSERT_NE(nullptr, Dialog);
  Dialog->SetExpanded(true);
  ASSERT_NE(nullptr, Dialog->DialogForm());
  auto *Field = Dialog->DialogForm()->findChild<TRVLEdit *>(QStringLiteral("RVLEdit_TranslateX"));
  ASSERT_NE(nullptr, Field);
  TRVLAnimationManagerFrame *Control = Form_Main->RVLAnimationManagerFrame;
  struct TWay {
    const char *Name;
    int Away;
    int From;
    int To;
    std::function<void()> Change;
  };
  const TWay Ways[] = {
      {"frame box", 10, 50, 0, [Control] { Control->RVLFaderSpinEdit_Frame->SetValue(0); }},
      {"first", 10, 50, 0, [Control] { Control->ToolButton_FirstFrame->click(); }},
      {"last", 10, 0, 50, [Control] { Control->ToolButton_LastFrame->click(); }},
      {"next", 40, 20, 21, [Control] { Control->ToolButton_NextFrame->click(); }},
      {"previous", 10, 30, 29, [Control] { Control->ToolButton_PreviousFrame->click(); }},
      // Playback leaves the frame on edition where it was: the views show it again at Stop.
      {"play then stop", 50, 0, 0,
       [Control] {
         const int Before = Form_Main->AnimationRepaints();
         Control->ToolButton_Play->click();
         ASSERT_TRUE(
             TestSupport::WaitUntil([&] { return Form_Main->AnimationRepaints() >= Before + 3; }));
         Control->ToolButton_Stop->click();
       }},
      {"time line's ruler", 10, 50, 12,
       [] {
         QTest::mouseClick(
             Tree()->Header(), Qt::LeftButton, Qt::AltModifier,
             QPoint(Tree()->ColumnLeft(1) + Form_Main->TimeLineRows.FFrameZeroX + 7 * 12, 5));
       }},
  };
  for (const TWay &Way : Ways) {
    SCOPED_TRACE(Way.Name);
    Form_Main->SetFrameOnEdition(Way.Away);
    Form_Main->SetFrameOnEdition(Way.From);
    // Each way must show a value that neither frame before it had.
    ASSERT_NE(Translation.X()->Value(Way.Away), Translation.X()->Value(Way.To));
    if (Way.From != Way.To) {
      ASSERT_NE(Translation.X()->Value(Way.From), Translation.X()->Value(Way.To));
    }
    Way.Change();
    ASSERT_EQ(Way.To, Form_Main->FrameOnEdition());
    EXPECT_EQ(Way.To, Form_Main->Scene()->Frame());
    EXPECT_DOUBLE_EQ(Translation.X()->Value(Way.To), Field->Value());
  }
  Dialog->SetExpanded(false);
}

} // namespace
} // namespace RVL
