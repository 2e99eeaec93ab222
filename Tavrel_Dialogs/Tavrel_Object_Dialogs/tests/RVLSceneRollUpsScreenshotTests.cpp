// Under Xvfb: the scene's selector and layer-list roll-ups shown for a person to look at (saved
// into the folder named by TAVREL_SCREENSHOT_DIR), and a sky sphere's layer dragged with the
// mouse to another place in its list.

#include "RVLTransformDialogsTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include "RVLSceneLayerDialogs.h"
#include "RVLSceneSelectorDialogs.h"
#include "Tavrel3D_Controls/RVLComboBox.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace RVL {
namespace {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

QString RollUpScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

// Counts the drag moves a widget takes.
class TDragMoves : public QObject {
public:
  bool eventFilter(QObject *, QEvent *Event) override {
    if (Event->type() == QEvent::DragMove)
      ++Seen;
    return false;
  }
  int Seen = 0;
};

// A scene with three pigments on a sky sphere, two media and two textures.
class XvfbSceneRollUps : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X server";
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Scene = Session->Scene();
    Sky = AddTopLevel(*Scene, CreateModel<PSkySphere>(idSkySphere, "Dome"));
    for (const char *Name : {"Dawn", "Noon", "Dusk"}) {
      auto *Pigment = TestSupport::CreateOptical<PPigment>(idPigment, Name);
      Scene->Attributes.Pigments.Add(Pigment);
      Sky->AddPigment(Pigment);
    }
    for (const char *Name : {"Haze", "Smoke"})
      Scene->Attributes.Medias.Add(TestSupport::CreateOptical<PMedia>(idMedia, Name));
    for (const char *Name : {"Stone", "Marble"})
      Scene->Attributes.Textures.Add(
          TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, Name));
  }
  void TearDown() override {
    Dialogs.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
  }
  // The dialog's form on its own, shown at X, Y.
  template <class Form>
  Form *Show(TRVLCustomObjectDialog *Dialog, const char *Caption, PPersistent *Target, int X,
             int Y) {
    Dialogs.emplace_back(Dialog);
    Dialog->UndoRedoManager = &Manager;
    Dialog->Caption = QString::fromLatin1(Caption);
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Target);
    auto *Made = static_cast<Form *>(Dialog->DialogForm());
    Made->setParent(nullptr);
    Made->move(X, Y);
    Made->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Made, 30000));
    return Made;
  }
  std::vector<std::string> Layers() const {
    std::vector<std::string> Names;
    for (int I = 0; I < Sky->PigmentCount(); ++I)
      Names.push_back(Sky->Pigment(I)->Name());
    return Names;
  }

  std::unique_ptr<PSession> Session;
  PScene *Scene = nullptr;
  PSkySphere *Sky = nullptr;
  TRVLUndoRedoManager Manager;
  std::vector<std::unique_ptr<TRVLCustomObjectDialog>> Dialogs;
};

TEST_F(XvfbSceneRollUps, Screenshots) {
  const QString Folder = RollUpScreenshotFolder();
  if (Folder.isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  QDir().mkpath(Folder);
  auto *Pigments = Show<TRVLSkySphereDialogForm>(new TRVLSkySphereDialog, "Pigment", Sky, 40, 40);
  Pigments->VirtualStringTree_Pigments->setFocus();
  auto *Medias =
      Show<TRVLSceneMediaDialogForm>(new TRVLSceneMediaDialog, "Scene Medias", Scene, 300, 40);
  auto *Texture = Show<TRVLDefaultTextureDialogForm>(new TRVLDefaultTextureDialog,
                                                     "Default Texture", Scene, 560, 40);
  auto *Camera = Show<TRVLRenderCameraDialogForm>(new TRVLRenderCameraDialog, "Render Camera",
                                                  Scene, 560, 140);
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_TRUE(Pigments->grab().save(Folder + "/rollup-sky-sphere-pigments.png"));
  EXPECT_TRUE(Medias->grab().save(Folder + "/rollup-scene-medias.png"));
  EXPECT_TRUE(Texture->grab().save(Folder + "/rollup-default-texture.png"));
  EXPECT_TRUE(Camera->grab().save(Folder + "/rollup-render-camera.png"));
}

// The first entry dragged with the mouse below the last becomes the last, as one undo step.
TEST_F(XvfbSceneRollUps, LayerDraggedWithTheMouse) {
  auto *Form = Show<TRVLSkySphereDialogForm>(new TRVLSkySphereDialog, "Pigment", Sky, 40, 40);
  TRVLLayerListView *List = Form->VirtualStringTree_Pigments;
  QWidget *Port = List->viewport();
  const QRect First = List->visualRect(Form->Model->index(0));
  const QRect Last = List->visualRect(Form->Model->index(2));
  ASSERT_FALSE(First.isEmpty());
  const QPoint From = First.center();
  const QPoint To(Last.center().x(), Last.bottom() - 1);
  // The drag runs its own loop once started: the rest of the gesture comes from a timer, each step
  // once the list has taken the one before as a drag move (the release comes in any case once a
  // move has gone unanswered for the wait's bound, so that a drag gone wrong fails, not hangs).
  TDragMoves Moves;
  Port->installEventFilter(&Moves);
  int Sent = 0, SeenAtSent = 0;
  bool Released = false;
  QElapsedTimer SinceSent;
  QTimer Gesture;
  QObject::connect(&Gesture, &QTimer::timeout, Port, [&] {
    if (List->findChild<QDrag *>() == nullptr)
      return;
    if (Sent > 0 && Moves.Seen == SeenAtSent &&
        SinceSent.elapsed() < TestSupport::GenerousMilliseconds)
      return;
    SeenAtSent = Moves.Seen;
    SinceSent.start();
    if (Sent == 0) {
      QTest::mouseMove(Port, To - QPoint(0, 6));
    } else if (Sent == 1) {
      QTest::mouseMove(Port, To);
    } else {
      QTest::mouseRelease(Port, Qt::LeftButton, Qt::NoModifier, To);
      Released = true;
      Gesture.stop();
    }
    ++Sent;
  });
  Gesture.start(10);
  QTest::mousePress(Port, Qt::LeftButton, Qt::NoModifier, From);
  ASSERT_EQ(Form->FocusedRow(), 0);
  const int Step = QApplication::startDragDistance() + 2;
  QTest::mouseMove(Port, From + QPoint(0, Step));
  QTest::mouseMove(Port, From + QPoint(0, 2 * Step));
  ASSERT_TRUE(TestSupport::WaitUntil([&Released] { return Released; }));
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Noon", "Dusk", "Dawn"}));
  EXPECT_EQ(Manager.UndoCount(), 1);
  EXPECT_EQ(Form->FocusedRow(), 2);
  Manager.Undo(1);
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Dawn", "Noon", "Dusk"}));
}

} // namespace
} // namespace RVL
