// How often the main window's views draw the scene while a document operation runs, under an X
// server (scripts/run-under-xvfb.sh): an operation on a scene of any size draws each view a
// bounded number of times, not once per step of its progress.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace RVL {
namespace {

using TestSupport::Shell;

// Handles the window's events until the views have drawn since Since and a few more rounds
// bring nothing new: what the operation left to paint has been painted.
template <typename Predicate> bool SettleUntil(const Predicate &Done) {
  QElapsedTimer Timer;
  Timer.start();
  while (!Done() && Timer.elapsed() < 60000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  for (int Round = 0; Round < 25; ++Round)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return Done();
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
    // Each drawing of the scene by a view, counted; the window's own drawing still runs.
    Drawing = Viewer->OnRender;
    Viewer->OnRender = [this](TRVLTavrelView *Sender, bool ToBitmap) {
      for (int I = 0; I < 4; ++I)
        if (Viewer->GetViews(I) == Sender && !ToBitmap)
          ++Draws[static_cast<std::size_t>(I)];
      Drawing(Sender, ToBitmap);
    };
  }
  void TearDown() override {
    if (Main == nullptr)
      return;
    Viewer->OnRender = Drawing;
    SetPromptService(Previous);
    Main->File.ForcedModified = false;
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->UndoRedoManagerModifiedChange();
    Main->NewEmptyScene();
  }

  // A scene of Count textured spheres saved by the program with its views' layout, then a
  // new document with the views laid out otherwise, so that opening the file restores them.
  std::string SaveSpheres(int Count) {
    PScene &Scene = *Main->Scene();
    for (int I = 0; I < Count; ++I) {
      PModel *Sphere = PFactories::Factories().ModelFactories().Create(idSphere);
      Sphere->SetName("Ball" + std::to_string(I));
      Sphere->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
    }
    const std::string Path = Folder.filePath(QStringLiteral("spheres.rvl")).toStdString();
    EXPECT_TRUE(Main->SaveScene(Path));
    EXPECT_TRUE(Main->NewEmptyScene());
    const int W = Viewer->width();
    const int H = Viewer->height();
    Viewer->SetWorkspace(TRect{0, 0, W / 4, H / 4}, TRect{W / 4, 0, W, H / 4},
                         TRect{0, H / 4, W / 4, H}, TRect{W / 4, H / 4, W, H}, -1);
    SettleUntil([] { return true; });
    return Path;
  }

  TForm_Main *Main = nullptr;
  TRVLTavrelViewer *Viewer = nullptr;
  TRVLTavrelViewer::TRenderEvent Drawing;
  std::array<int, 4> Draws{};
  TestSupport::TOkPrompts Prompts;
  TRVLPromptService *Previous = nullptr;
  QTemporaryDir Folder;
};

// Opening a file draws each view once at the end, with its restored layout, however many
// objects the scene holds: not once per step of the file's progress nor again for the layout.
TEST_P(MainViewsRedraw, OpeningASceneDrawsEachViewABoundedNumberOfTimes) {
  const std::string Path = SaveSpheres(GetParam());
  Draws = {};
  Main->OpenSceneFile(Path);
  ASSERT_EQ(GetParam(), Main->Scene()->ChildCount());
  ASSERT_TRUE(SettleUntil([&] {
    for (int Count : Draws)
      if (Count == 0)
        return false;
    return true;
  }));
  for (int I = 0; I < 4; ++I) {
    SCOPED_TRACE("view " + std::to_string(I));
    EXPECT_LE(Draws[static_cast<std::size_t>(I)], 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Objects, MainViewsRedraw, ::testing::Values(10, 1000));

} // namespace
} // namespace RVL
