// How often the main window's views draw the scene while a document operation runs, under an X
// server (scripts/run-under-xvfb.sh): an operation on a scene of any size draws each view once,
// not once per step of its progress, and one that only reads a large group not at all.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLXRoundTrip.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/MainFileProgress.h"
#include "Tavrel_Modeller/MainLargeEdits.h"
#include "Tavrel_Modeller/RVLFileOperation.h"
#include "Tavrel3D_Shared/RVLThreadCalls.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <future>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using TestSupport::Shell;

// Handles the window's events until Done holds, then until every event the X server had for the
// window and what they queued have been handled: what the operation left to paint has been painted.
template <typename Predicate> bool SettleUntil(const Predicate &Done) {
  TestSupport::WaitUntil(Done);
  return TestSupport::XRoundTrip() && Done();
}

class MainViewsRedraw : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X server";
    Shell();
    Main = Form_Main;
    Viewer = Main->TavrelViewer;
    Previous = SetPromptService(&Prompts);
    Main->setWindowState(Qt::WindowNoState);
    Main->resize(1000, 800);
    Main->show();
    ASSERT_TRUE(SettleUntil([&] {
      for (int I = 0; I < 4; ++I)
        if (!Viewer->GetViews(I)->isValid())
          return false;
      return true;
    }));
  }
  void TearDown() override {
    if (Main == nullptr)
      return;
    SetPromptService(Previous);
    Main->File.ForcedModified = false;
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->UndoRedoManagerModifiedChange();
    Main->NewEmptyScene();
  }

  // Count spheres in the scene.
  static void AddSpheres(PScene &Scene, int Count) {
    for (int I = 0; I < Count; ++I) {
      PModel *Sphere = PFactories::Factories().ModelFactories().Create(idSphere);
      Sphere->SetName("Ball" + std::to_string(I));
      Sphere->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
    }
  }
  // The views laid out otherwise than the program lays them out and a file stores them, so
  // that an operation that lays them out again resizes them.
  void ChangeLayout() {
    const int W = Viewer->width();
    const int H = Viewer->height();
    Viewer->SetWorkspace(TRect{0, 0, W / 4, H / 4}, TRect{W / 4, 0, W, H / 4},
                         TRect{0, H / 4, W / 4, H}, TRect{W / 4, H / 4, W, H}, -1);
    SettleUntil([] { return true; });
  }
  // Runs the operation and counts each view's scene passes until every view shows the complete
  // picture of the scene and the window is quiet again.
  void ExpectEachViewDrawnOnce(const std::function<void()> &Operation) {
    ChangeLayout();
    std::array<int, 4> Before{};
    for (int I = 0; I < 4; ++I)
      Before[static_cast<std::size_t>(I)] = Viewer->GetViews(I)->ScenePassCount();
    Operation();
    ASSERT_TRUE(SettleUntil([&] {
      for (int I = 0; I < 4; ++I) {
        TRVLTavrelView *View = Viewer->GetViews(I);
        if (View->DrawingPending() || View->ScenePassCount() == Before[static_cast<std::size_t>(I)])
          return false;
      }
      return true;
    }));
    for (int I = 0; I < 4; ++I) {
      SCOPED_TRACE("view " + std::to_string(I));
      EXPECT_EQ(Viewer->GetViews(I)->ScenePassCount() - Before[static_cast<std::size_t>(I)], 1);
    }
  }

  TForm_Main *Main = nullptr;
  TRVLTavrelViewer *Viewer = nullptr;
  TestSupport::TOkPrompts Prompts;
  TRVLPromptService *Previous = nullptr;
  QTemporaryDir Folder;
};

// Each document operation on a scene of any size, and a change of the frame on edition, draws
// each view's scene once, at its end, in the layout it ends with: not once per step of a file's
// progress, nor again for the views' layout restored from the file or started over.
TEST_P(MainViewsRedraw, DocumentOperationsDrawEachViewOnce) {
  const int Count = GetParam();
  AddSpheres(*Main->Scene(), Count);
  const std::string Path = Folder.filePath(QStringLiteral("spheres.rvl")).toStdString();
  ASSERT_TRUE(Main->SaveScene(Path));
  ASSERT_TRUE(Main->NewEmptyScene());
  const std::vector<std::pair<const char *, std::function<void()>>> Operations = {
      {"File > Open", [&] { Main->OpenSceneFile(Path); }},
      {"File > New", [&] { Main->MenuItem_MainMenu_NewClick(); }},
      {"File > Merge", [&] { Main->MergeSceneFile(Path); }},
      {"Undo of the merge", [&] { Main->Action("Action_Undo")->trigger(); }},
      {"an import installed",
       [&] {
         auto Imported = std::make_unique<PSession>();
         AddSpheres(*Imported->Scene(), Count);
         Main->InstallImportedSession(std::move(Imported));
       }},
      {"a frame change", [&] { Main->SetFrameOnEdition(Main->FrameOnEdition() + 1); }},
  };
  const std::vector<int> Expected = {Count, 0, Count, 0, Count, Count};
  for (std::size_t I = 0; I < Operations.size(); ++I) {
    SCOPED_TRACE(Operations[I].first);
    ExpectEachViewDrawnOnce(Operations[I].second);
    EXPECT_EQ(Main->Scene()->ChildCount(), Expected[I]);
  }
}

INSTANTIATE_TEST_SUITE_P(MainViewsOfScenes, MainViewsRedraw, ::testing::Values(10, 1000));

// A selected union of as many coincident unit boxes as make its copy a large edit, each box
// covering much of the views: a picture that takes the views many slices to draw.
class MainViewsKept : public MainViewsRedraw {
protected:
  void SetUp() override {
    MainViewsRedraw::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    PScene &Scene = *Main->Scene();
    Union = PFactories::Factories().ModelFactories().Create(idCSG);
    Union->SetName("Boxes");
    for (int I = 0; I < GetParam(); ++I) {
      PModel *Box = PFactories::Factories().ModelFactories().Create(idBox);
      Box->SetName("Box" + std::to_string(I));
      Box->Interface().InsertTo(I, Union->Interface());
    }
    Union->Interface().InsertTo(0, Scene.Interface());
    Main->RefreshSceneTree();
    ASSERT_TRUE(Main->SelectItemNode(Union));
  }
  void TearDown() override {
    if (Main != nullptr)
      Main->Clipboard.Clear();
    MainViewsRedraw::TearDown();
  }
  // Draws the scene anew in every view: the first view that drew it within one paint (and so
  // keeps no picture of it), or -1 when each takes slices.
  int ViewDrawnInOnePaint() const {
    Main->InvalidateViews();
    Viewer->RepaintViews();
    for (int I = 0; I < 4; ++I)
      if (!Viewer->GetViews(I)->DrawingPending())
        return I;
    return -1;
  }
  // Whether every view has drawn the complete picture of the scene and the window is quiet.
  bool Drawn() const {
    return SettleUntil([&] {
      for (int I = 0; I < 4; ++I)
        if (Viewer->GetViews(I)->DrawingPending())
          return false;
      return true;
    });
  }

  PModel *Union = nullptr;
};

// An operation that only reads a large group (Edit > Copy of it, a save of its scene) leaves
// each view's picture as it stands: no view draws the group anew afterwards, which held the
// views for as long as the group takes to draw, for the same picture.
TEST_P(MainViewsKept, ReadingALargeGroupKeepsEachViewsPicture) {
  if (const int View = ViewDrawnInOnePaint(); View >= 0)
    GTEST_SKIP() << "view " << View << " drew the group within one paint: it keeps no picture";
  ASSERT_TRUE(Drawn());
  const std::string Path = Folder.filePath(QStringLiteral("boxes.rvl")).toStdString();
  const std::vector<std::pair<const char *, std::function<void()>>> Operations = {
      {"Edit > Copy", [&] { Main->Action("Action_Copy")->trigger(); }},
      {"a save", [&] { ASSERT_TRUE(Main->SaveScene(Path)); }},
  };
  for (const auto &[What, Operation] : Operations) {
    SCOPED_TRACE(What);
    std::array<int, 4> Before{};
    for (int I = 0; I < 4; ++I)
      Before[static_cast<std::size_t>(I)] = Viewer->GetViews(I)->ScenePassCount();
    Operation();
    ASSERT_TRUE(Drawn());
    for (int I = 0; I < 4; ++I) {
      SCOPED_TRACE("view " + std::to_string(I));
      EXPECT_EQ(Viewer->GetViews(I)->ScenePassCount(), Before[static_cast<std::size_t>(I)]);
    }
  }
  EXPECT_NE(Main->Clipboard.Object, nullptr);
}

// After an operation that only reads a large group, a view paints again only if a paint showed
// the picture held meanwhile instead of its own: one that did not paint still shows its own
// picture, and a paint would only copy it once more (four of them, and the window's frame for
// them, a large part of what a copy of the group costs beyond the copying).
TEST_P(MainViewsKept, AfterReadingALargeGroupOnlyAViewThatShowedTheHeldPicturePaints) {
  if (const int View = ViewDrawnInOnePaint(); View >= 0)
    GTEST_SKIP() << "view " << View << " drew the group within one paint: it keeps no picture";
  ASSERT_TRUE(Drawn());
  const std::string Path = Folder.filePath(QStringLiteral("boxes.rvl")).toStdString();
  struct TCase {
    const char *Name;
    std::function<void()> Operation;
    // The view made to paint while the operation's work runs, or -1.
    int Painted;
  };
  const std::vector<TCase> Cases = {
      {"Edit > Copy", [&] { Main->Action("Action_Copy")->trigger(); }, -1},
      {"a save", [&] { ASSERT_TRUE(Main->SaveScene(Path)); }, -1},
      {"Edit > Copy, view 2 painted meanwhile", [&] { Main->Action("Action_Copy")->trigger(); }, 2},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::array<int, 4> Paints{};
    std::array<int, 4> Passes{};
    for (int I = 0; I < 4; ++I) {
      Paints[static_cast<std::size_t>(I)] = Viewer->GetViews(I)->PaintCount();
      Passes[static_cast<std::size_t>(I)] = Viewer->GetViews(I)->ScenePassCount();
    }
    bool Held = false;
    if (Case.Painted >= 0)
      TRVLFileOperation::BeforeWork = [&] {
        // The work waits until the window's thread has painted the view, which shows the held
        // picture.
        std::promise<void> Answer;
        QueueCall(Main, [&] {
          TRVLTavrelView *View = Viewer->GetViews(Case.Painted);
          Held = View->PictureHeld();
          View->grabFramebuffer();
          Answer.set_value();
        });
        Answer.get_future().wait_for(std::chrono::minutes(2));
      };
    Case.Operation();
    TRVLFileOperation::BeforeWork = nullptr;
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Drawn());
    if (Case.Painted >= 0) {
      ASSERT_TRUE(Held) << "the view painted meanwhile did not hold its picture";
    }
    for (int I = 0; I < 4; ++I) {
      SCOPED_TRACE("view " + std::to_string(I));
      const int Made = Viewer->GetViews(I)->PaintCount() - Paints[static_cast<std::size_t>(I)];
      // The paint meanwhile, and one that shows the view's own picture again.
      EXPECT_EQ(Made, I == Case.Painted ? 2 : 0);
      EXPECT_EQ(Viewer->GetViews(I)->ScenePassCount(), Passes[static_cast<std::size_t>(I)]);
    }
  }
}

// A change of the selection alone (the group deselected, selected again, another object selected
// and the group once more), and a light created at the scene's end, draw what changed over each
// view's kept picture of the scene, never the scene anew, which held the views for as long as the
// group takes to draw; and each view then shows what drawing the scene anew shows, the outline of
// a selection gone included.
TEST_P(MainViewsKept, SelectingOrCreatingALightDrawsOverEachViewsPictureOfTheScene) {
  PModel *Sphere = PFactories::Factories().ModelFactories().Create(idSphere);
  Sphere->SetName("Ball");
  Sphere->Interface().InsertTo(1, Main->Scene()->Interface());
  Main->RefreshSceneTree();
  ASSERT_TRUE(Main->SelectItemNode(Union));
  if (const int View = ViewDrawnInOnePaint(); View >= 0)
    GTEST_SKIP() << "view " << View << " drew the group within one paint: it keeps no picture";
  ASSERT_TRUE(Drawn());
  auto Pictures = [&] {
    std::array<QImage, 4> Shown;
    for (int I = 0; I < 4; ++I)
      Shown[static_cast<std::size_t>(I)] = Viewer->GetViews(I)->grabFramebuffer();
    return Shown;
  };
  // Each view's picture drawn from nothing, by the object selected and the scene's models.
  std::map<std::pair<PObject *, int>, std::array<QImage, 4>> DrawnAnew;
  auto State = [&] {
    return std::make_pair(Main->SelectionInfo.Object(), Main->Scene()->ChildCount());
  };
  DrawnAnew[State()] = Pictures();
  auto Select = [&](PObject *Object) {
    return [this, Object] { ASSERT_TRUE(Main->SelectItemNode(Object)); };
  };
  const std::vector<std::pair<const char *, std::function<void()>>> Steps = {
      {"the scene selected", Select(Main->Scene())},
      {"the group selected again", Select(Union)},
      {"a sphere selected", Select(Sphere)},
      {"the group selected from the sphere", Select(Union)},
      {"a light created", [&] { Main->CreateObject(idLight, Main->Scene()); }},
  };
  for (const auto &[What, Step] : Steps) {
    SCOPED_TRACE(What);
    std::array<int, 4> Passes{};
    std::array<int, 4> Overlays{};
    for (int I = 0; I < 4; ++I) {
      Passes[static_cast<std::size_t>(I)] = Viewer->GetViews(I)->ScenePassCount();
      Overlays[static_cast<std::size_t>(I)] = Viewer->GetViews(I)->OverlayPassCount();
    }
    Step();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Drawn());
    for (int I = 0; I < 4; ++I) {
      SCOPED_TRACE("view " + std::to_string(I));
      EXPECT_EQ(Viewer->GetViews(I)->ScenePassCount(), Passes[static_cast<std::size_t>(I)]);
      EXPECT_GT(Viewer->GetViews(I)->OverlayPassCount(), Overlays[static_cast<std::size_t>(I)]);
    }
    const std::array<QImage, 4> Shown = Pictures();
    if (DrawnAnew.count(State()) == 0) {
      Main->InvalidateViews();
      ASSERT_TRUE(Drawn());
      DrawnAnew[State()] = Pictures();
    }
    for (int I = 0; I < 4; ++I)
      EXPECT_TRUE(Shown[static_cast<std::size_t>(I)] ==
                  DrawnAnew[State()][static_cast<std::size_t>(I)])
          << "view " << I << " shows another picture than the scene drawn anew";
  }
}

INSTANTIATE_TEST_SUITE_P(MainViewsOfLargeGroup, MainViewsKept, ::testing::Values(LargeEditModels));

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
