// What the program keeps of a large group once it is gone, with the main window shown on an X
// server and its views drawn by Mesa's software renderer: the renderer's memory counts, which the
// offscreen platform never meets.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/testsupport/RVLHeapInUse.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace RVL {
namespace {

using TestSupport::Shell;

constexpr double MiB = 1024.0 * 1024.0;

// The views draw through Mesa only on an X server.
bool OnXServer() {
  return std::getenv("DISPLAY") != nullptr &&
         qGuiApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr;
}

class XvfbLargeGroupMemory : public ::testing::Test {
protected:
  void SetUp() override {
    if (!OnXServer())
      GTEST_SKIP() << "needs an X server";
    Shell();
    Main = Form_Main;
    Main->setWindowState(Qt::WindowNoState);
    Main->resize(1280, 1000);
    Main->show();
    Main->UndoRedoManager.ResetModified();
    Main->MenuItem_MainMenu_NewClick();
    ASSERT_TRUE(Settled());
  }
  void TearDown() override {
    if (Main == nullptr)
      return;
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->NewEmptyScene();
  }

  // Handles the window's events until every shown view has its picture and the closed scenes
  // are deleted.
  bool Settled() {
    return TestSupport::WaitUntil([this] {
             if (Main->ReleasingSessions())
               return false;
             for (TRVLTavrelView *View : Main->findChildren<TRVLTavrelView *>())
               if (View->isVisible() && View->DrawingPending())
                 return false;
             return true;
           }) &&
           TestSupport::HandleQueued();
  }
  int ScenePasses() const {
    int Passes = 0;
    for (TRVLTavrelView *View : Main->findChildren<TRVLTavrelView *>())
      Passes += View->ScenePassCount();
    return Passes;
  }
  // Installs, as an import does, a union of Count coincident boxes, each covering the views.
  void InstallUnionOfBoxes(int Count) {
    std::unique_ptr<PSession> Session = Main->NewImportSession();
    PScene &Scene = *Session->Scene();
    auto &Models = PFactories::Factories().ModelFactories();
    PModel *Union = Models.Create(idCSG);
    Union->SetName("Boxes");
    for (int I = 0; I < Count; ++I) {
      PModel *Box = Models.Create(idBox);
      Box->SetName("Box" + std::to_string(I));
      Box->Interface().InsertTo(I, Union->Interface());
    }
    Union->Interface().InsertTo(0, Scene.Interface());
    ASSERT_TRUE(Main->InstallImportedSession(std::move(Session)));
    // Selected, the group is drawn whole in each view's paint, beside its slices.
    Main->SelectItemNode(Main->Scene()->Children(0));
  }

  TForm_Main *Main = nullptr;
};

// File > New after a selected group whose members each cover the views leaves the heap near
// where it was before: the views drew the group in slices and, selected, whole in their paints,
// and the renderer keeps for good what it took for drawing queued faster than it filled it.
TEST_F(XvfbLargeGroupMemory, FileNewAfterALargeGroupGivesItsMemoryBack) {
  constexpr int Boxes = 20000;
  const std::size_t Before = Testing::HeapBytesInUse();
  const int PassesBefore = ScenePasses();
  InstallUnionOfBoxes(Boxes);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Settled()) << "the views never finished drawing the group";
  const int Passes = ScenePasses() - PassesBefore;
  const double Drawn =
      (static_cast<double>(Testing::HeapBytesInUse()) - static_cast<double>(Before)) / MiB;
  Main->UndoRedoManager.ResetModified();
  Main->MenuItem_MainMenu_NewClick();
  ASSERT_TRUE(Settled()) << "the closed scene was never deleted";
  const double Kept =
      (static_cast<double>(Testing::HeapBytesInUse()) - static_cast<double>(Before)) / MiB;
  if (Passes == 0)
    GTEST_SKIP() << "no view drew the group (" << Kept << " MiB kept)";
  EXPECT_LE(Kept, 16.0) << "MiB kept of " << Drawn << " MiB with the group drawn";
}

} // namespace
} // namespace RVL
