// The program's windows as a window manager (openbox, on the test's own X server) places, stacks
// and focuses them: every modal window opens above the window it is opened from, even one that
// stays on top, and takes the keyboard; every companion window opens on the screen with its title
// bar and clear of the main window's menu bar; a second instance's refusal is the window in front.
// Each test skips without a window manager on an X server.

#include "Tavrel_Modeller/tests/RVLProgramTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLSignalChild.h"
#include "Tavrel_Modeller/tests/RVLRenderHostTestSupport.h"

#include "Tavrel3D_Controls/RVLWindowPlacement.h"
#include "Tavrel3D_Controls/testsupport/RVLXRoundTrip.h"
#include "Tavrel3D_Custom_Dialogs/RVLMessageBoxPrompts.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_ObjectCreationBar.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// What the window manager says: its output of xprop for the root window's property, or the
// window's, as numbers.
std::vector<unsigned long> RootWindows(const char *Property) {
  QProcess Xprop;
  Xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(Property)});
  Xprop.waitForFinished(TestSupport::GenerousMilliseconds);
  const QString Text = QString::fromLatin1(Xprop.readAllStandardOutput());
  std::vector<unsigned long> Ids;
  const int Hash = static_cast<int>(Text.indexOf(QLatin1Char('#')));
  if (Hash < 0)
    return Ids;
  for (const QString &Part : Text.mid(Hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool Ok = false;
    const unsigned long Id = Part.trimmed().toULong(&Ok, 16);
    if (Ok)
      Ids.push_back(Id);
  }
  return Ids;
}

QString WindowProperty(unsigned long Id, const char *Property) {
  QProcess Xprop;
  Xprop.start(QStringLiteral("xprop"),
              {QStringLiteral("-id"), QString::number(Id), QString::fromLatin1(Property)});
  Xprop.waitForFinished(TestSupport::GenerousMilliseconds);
  return QString::fromLatin1(Xprop.readAllStandardOutput());
}

bool WindowManagerRuns() {
  return QGuiApplication::platformName() == QLatin1String("xcb") &&
         !RootWindows("_NET_SUPPORTING_WM_CHECK").empty();
}

// How long the program and the window manager may take to settle what a step asks, at most: only a
// guard against a hang. The waits end as soon as it is settled.
constexpr int WindowManagerMilliseconds = TestSupport::GenerousMilliseconds;

// Makes Window the active one, as the user's click on it does, and waits until it is; false when
// it is not within the time. The window manager may pass over a request that the program made as
// another of its windows was being mapped (a loaded machine maps it late): once the window manager
// has answered a request without making the window active, the request is made again, as a user
// clicks again on a window that did not come forward.
bool Activate(QWidget &Window) {
  QElapsedTimer Clock;
  Clock.start();
  do {
    Window.activateWindow();
    if (!TestSupport::WindowManagerRoundTrip(Window.winId(), WindowManagerMilliseconds))
      return false;
    if (QApplication::activeWindow() == &Window)
      return true;
  } while (Clock.elapsed() < WindowManagerMilliseconds);
  return false;
}

// Whether the window manager has done all it was asked, and the program all that it answered, twice
// over: the second round proves that what the program asked in answer to the first has been done
// too. The end of a check that a window stays where it is.
bool WindowManagerSettled(const QWidget &Window) {
  return TestSupport::WindowManagerRoundTrip(Window.winId(), WindowManagerMilliseconds) &&
         TestSupport::WindowManagerRoundTrip(Window.winId(), WindowManagerMilliseconds);
}

// Whether the window manager has Upper above Lower.
bool StackedAbove(const QWidget &Upper, const QWidget &Lower) {
  const std::vector<unsigned long> Order = RootWindows("_NET_CLIENT_LIST_STACKING");
  int UpperAt = -1;
  int LowerAt = -1;
  for (int I = 0; I < static_cast<int>(Order.size()); ++I) {
    if (Order[I] == Upper.winId())
      UpperAt = I;
    if (Order[I] == Lower.winId())
      LowerAt = I;
  }
  return UpperAt >= 0 && LowerAt >= 0 && UpperAt > LowerAt;
}

// A window's frame as the window system knows it now, title bar and borders included (its own
// area before the window manager has framed it). The widget's own copy is renewed only when the
// window moves or changes size, which a window framed where it was asked to be does not.
QRect FrameOf(const QWidget &Window) {
  return Window.windowHandle() != nullptr
             ? Window.geometry().marginsAdded(Window.windowHandle()->frameMargins())
             : Window.frameGeometry();
}

// A decorated window's frame, once the window manager has put one around it.
bool Framed(const QWidget &Window) {
  return Window.isVisible() && FrameOf(Window) != Window.geometry();
}

// Opens a modal window and, while it is open, waits for it to be above the time line and to have
// the keyboard; then cancels it.
void OpenAboveTheTimeLine(const std::function<void()> &Open, const QWidget &TimeLine) {
  bool Above = false;
  bool Active = false;
  bool Seen = false;
  QTimer::singleShot(0, [&] {
    Seen = TestSupport::WaitUntil([] { return QApplication::activeModalWidget() != nullptr; },
                                  WindowManagerMilliseconds);
    QWidget *Modal = QApplication::activeModalWidget();
    if (Modal == nullptr)
      return;
    Above =
        TestSupport::WaitUntil([&] { return Modal->isVisible() && StackedAbove(*Modal, TimeLine); },
                               WindowManagerMilliseconds);
    Active = TestSupport::WaitUntil([Modal] { return QApplication::activeWindow() == Modal; },
                                    WindowManagerMilliseconds);
    static_cast<QDialog *>(Modal)->reject();
  });
  Open();
  EXPECT_TRUE(Seen);
  EXPECT_TRUE(Above) << "the modal window is not above the time line";
  EXPECT_TRUE(Active) << "the modal window does not have the keyboard";
}

class XvfbWindowManager : public DocumentsTest::TDocumentFixture {
protected:
  void SetUp() override {
    DocumentsTest::TDocumentFixture::SetUp();
    if (!WindowManagerRuns())
      GTEST_SKIP() << "needs a window manager on an X server (TAVREL_XVFB_WM=openbox)";
    Main->show();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return Framed(*Main) || Main->isMaximized(); },
                                       WindowManagerMilliseconds));
    ASSERT_TRUE(WindowManagerSettled(*Main));
  }
  // The main window's menu bar on the screen.
  QRect MenuBar() const {
    QWidget *Bar = Main->menuWidget();
    return QRect(Bar->mapToGlobal(QPoint(0, 0)), Bar->size());
  }
  // A window of the program's shown for the first time, once the window manager has framed it
  // and the placer has put it clear: where a user's hand meets it. Null (and the test failed)
  // when it never got there.
  std::unique_ptr<QMainWindow> ShownProbeWindow(const char *Name, QSize Size) {
    auto Window = std::make_unique<QMainWindow>(Main, Qt::Window);
    Window->setObjectName(QString::fromLatin1(Name));
    Window->resize(Size);
    Window->show();
    if (!TestSupport::WaitUntil([&Window] { return Framed(*Window); }, WindowManagerMilliseconds) ||
        !TestSupport::WaitUntil([&] { return Clear(*Window); }, WindowManagerMilliseconds)) {
      ADD_FAILURE() << Name << " was not framed clear of the menu bar";
      return nullptr;
    }
    return Window;
  }
  // Whether the frame is on the screen's work area and clear of the main window's menu bar.
  bool Clear(const QWidget &Window) const {
    const QRect Frame = FrameOf(Window);
    return Window.screen()->availableGeometry().contains(Frame) && !Frame.intersects(MenuBar());
  }
  // The frame is clear once the window manager has framed the window, and stays clear until the
  // window has settled: a window that the window manager puts back over the menu bar or off the
  // screen after a first correction fails, as the user would see it.
  void ExpectClear(const QWidget &Window) const {
    TestSupport::WaitUntil([&] { return Clear(Window); }, WindowManagerMilliseconds);
    QRect Frame = FrameOf(Window);
    EXPECT_TRUE(Window.screen()->availableGeometry().contains(Frame))
        << "frame " << Frame.x() << "," << Frame.y() << " " << Frame.width() << "x"
        << Frame.height();
    EXPECT_FALSE(Frame.intersects(MenuBar()))
        << "frame top " << Frame.y() << ", menu bar bottom " << MenuBar().bottom();
    // Settled: the placer has made its correction, and the window manager has done all it was
    // asked, that and what the program asked in answer.
    const TRVLWindowPlacer *Placer = this->Placer();
    EXPECT_TRUE(Placer != nullptr &&
                TestSupport::WaitUntil([&] { return !Placer->Correcting(&Window); },
                                       WindowManagerMilliseconds))
        << "the placer never saw the window framed";
    bool StayedClear = true;
    for (int Round = 0; Round < 2; ++Round) {
      EXPECT_TRUE(TestSupport::WindowManagerRoundTrip(Window.winId(), WindowManagerMilliseconds));
      StayedClear = StayedClear && Clear(Window);
    }
    Frame = FrameOf(Window);
    EXPECT_TRUE(StayedClear) << "the frame left the clear place it had, to " << Frame.x() << ","
                             << Frame.y() << " " << Frame.width() << "x" << Frame.height();
  }
  // The program's placer of windows, which corrects a window's place once as it is framed.
  const TRVLWindowPlacer *Placer() const {
    for (QObject *Child : Main->children())
      if (const auto *Found = dynamic_cast<const TRVLWindowPlacer *>(Child))
        return Found;
    return nullptr;
  }
  // The frame's centre lies over the main window's (a few pixels of rounding aside).
  void ExpectCentredOverTheMainWindow(const QWidget &Window) const {
    const QPoint Offset = FrameOf(Window).center() - FrameOf(*Main).center();
    EXPECT_LE(std::abs(Offset.x()), 24) << "frame centre " << FrameOf(Window).center().x();
    EXPECT_LE(std::abs(Offset.y()), 24) << "frame centre " << FrameOf(Window).center().y();
  }
};

// The size a window has when it is shown, once the program has placed it: the size the window
// manager first frames.
class TShownSize : public QObject {
public:
  explicit TShownSize(QWidget &Window) { Window.installEventFilter(this); }
  QSize Size;
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::Show && Size.isEmpty())
      Size = static_cast<QWidget *>(Watched)->size();
    return false;
  }
};

// The Scene Sanity Report opened from the main window's menu, once the window manager has framed
// it; null when it never was.
QWidget *OpenSanityReport(TForm_Main &Main) {
  Main.MenuItem_MainMenu_SceneSanityClick();
  QWidget *Report = nullptr;
  TestSupport::WaitUntil(
      [&Report] {
        for (QWidget *Window : QApplication::topLevelWidgets())
          if (Window->objectName() == QLatin1String("Form_SceneInspect") && Framed(*Window))
            Report = Window;
        return Report != nullptr;
      },
      WindowManagerMilliseconds);
  return Report;
}

// The time line first opened after the scene sanity report: where the placement rules put a
// window with no stored place, centred over the main window and clear of its menu bar, and it
// stays there, at the size it was shown with. Its status bar takes room for a size grip as it is
// shown; laid out only afterwards, the window grew while the window manager framed it, and the
// toolkit sent it, with the new size, to the place it had read from the window manager's
// half-made frame: the screen's corner (on a loaded machine). (A window is placed the first time
// it is shown: this test runs in a process of its own.)
TEST_F(XvfbWindowManager, TheTimeLineOpensWhereTheRulesSayAfterTheSanityReport) {
  ASSERT_TRUE(TRVLSettingsStore::DeleteKey("\\" + TForm_Main::ApplicationRegistryTopKey() +
                                           "\\Windows\\Form_ObjectsTimeLine"));
  QWidget *Report = OpenSanityReport(*Main);
  ASSERT_NE(Report, nullptr);
  ASSERT_TRUE(WindowManagerSettled(*Report));
  TForm_ObjectsTimeLine *TimeLine = Main->ObjectsTimeLine();
  TShownSize Shown(*TimeLine);
  Main->ShowObjectsTimeLine();
  ASSERT_TRUE(
      TestSupport::WaitUntil([TimeLine] { return Framed(*TimeLine); }, WindowManagerMilliseconds));
  ExpectClear(*TimeLine);
  ExpectCentredOverTheMainWindow(*TimeLine);
  EXPECT_EQ(TimeLine->width(), Shown.Size.width()) << "the time line grew after it was shown";
  EXPECT_EQ(TimeLine->height(), Shown.Size.height()) << "the time line grew after it was shown";
  TimeLine->hide();
  Report->hide();
}

// A click of the X server's pointer at the middle of Widget, as a user's hand makes it: through
// the window manager, which focuses and raises the window clicked, and the toolkit.
void ClickWithThePointer(const QWidget &Widget) {
  // The X server counts in pixels of the screen, which a scale factor makes more than the
  // program's own.
  const QPoint At = Widget.mapToGlobal(Widget.rect().center()) * Widget.devicePixelRatioF();
  QProcess::execute(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(At.x()),
                     QString::number(At.y())});
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

// Companion windows asked for with the main window's tool buttons, after the scene sanity report
// and the time line had opened: each comes to the front of the program's windows with the keys.
// The material editor first asked for so opened behind the main window, and only a second click
// brought it forward: shown and raised, it was left to the window manager to give it the keys,
// which a window manager may decline for a window it maps (openbox when its rules against
// stealing the focus say so, or when it is set not to focus new windows, as in the run of this
// test labelled "new windows unfocused"), stacking it under the window that has them.
TEST_F(XvfbWindowManager, CompanionWindowsTheUserOpensComeToTheFrontWithTheKeys) {
  QWidget *Report = OpenSanityReport(*Main);
  ASSERT_NE(Report, nullptr);
  struct TCase {
    const char *Button;
    QWidget *Window;
  };
  const TCase Cases[] = {
      {"ToolButton_TimeLine", Main->ObjectsTimeLine()},
      {"ToolButton_MaterialEditor", Form_MaterialEditor},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Button);
    ASSERT_NE(Case.Window, nullptr);
    ASSERT_FALSE(Case.Window->isVisible());
    auto *Button = Main->findChild<QToolButton *>(QString::fromLatin1(Case.Button));
    ASSERT_NE(Button, nullptr);
    // The user works in the main window, and then asks for the window.
    Activate(*Main);
    ClickWithThePointer(*Button);
    ASSERT_TRUE(TestSupport::WaitUntil([&Case] { return Framed(*Case.Window); },
                                       WindowManagerMilliseconds));
    TestSupport::WaitUntil(
        [&Case, this] {
          return StackedAbove(*Case.Window, *Main) && QApplication::activeWindow() == Case.Window;
        },
        WindowManagerMilliseconds);
    EXPECT_TRUE(StackedAbove(*Case.Window, *Main)) << "it is behind the main window";
    EXPECT_EQ(QApplication::activeWindow(), Case.Window)
        << "the keys are with "
        << (QApplication::activeWindow() != nullptr
                ? QApplication::activeWindow()->objectName().toStdString()
                : std::string("no window"));
    // Gone before the next is asked for: a companion stays above the main window, and where an
    // earlier test left it, it may cover the next window's button, which the pointer then misses.
    Case.Window->hide();
    TestSupport::WaitUntil([&Case] { return !Case.Window->isVisible(); },
                           WindowManagerMilliseconds);
  }
  Report->hide();
}

// A companion window that the user drags as soon as it shows up goes where the user puts it,
// also over the menu bar: the placer corrects a window's place once, when the window manager
// takes it on, and never fights the user.
TEST_F(XvfbWindowManager, AWindowDraggedRightAfterItOpensStaysWhereTheUserPutsIt) {
  const auto Window = ShownProbeWindow("Form_DragProbe", QSize(400, 240));
  ASSERT_NE(Window, nullptr);
  // A user's hand is on it as soon as it shows up where the program put it: once the placer has
  // made its one correction, which a loaded machine makes late (a move before it is corrected).
  const TRVLWindowPlacer *Placer = this->Placer();
  ASSERT_NE(Placer, nullptr);
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Placer->Correcting(Window.get()); },
                                     WindowManagerMilliseconds))
      << "the placer never saw the window framed";
  const QRect Bar = MenuBar();
  const QPoint Target(Bar.x() + 150, Bar.y());
  // Moved through the window manager, as a user's drag moves it: the frame, as the window system
  // measured it (the widget's own move() places the frame it knew of at its last move, none
  // when the window manager framed it where it was asked to be, and would send the title bar
  // above the screen).
  Window->windowHandle()->setFramePosition(Target);
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return FrameOf(*Window).intersects(Bar); },
                                     WindowManagerMilliseconds))
      << "the window manager did not move the window";
  const QRect Dragged = FrameOf(*Window);
  // Once the window manager has done the move and all that the program asked in answer, nothing
  // else is coming.
  bool Kept = true;
  for (int Round = 0; Round < 2; ++Round) {
    ASSERT_TRUE(TestSupport::WindowManagerRoundTrip(Window->winId(), WindowManagerMilliseconds));
    Kept = Kept && FrameOf(*Window) == Dragged && !Placer->Correcting(Window.get());
  }
  EXPECT_TRUE(Kept) << "moved back to " << FrameOf(*Window).x() << "," << FrameOf(*Window).y()
                    << " from " << Dragged.x() << "," << Dragged.y();
}

// A dialog sent, right after it shows up, to a place with its frame's border off the screen's left
// edge (the toolkit did so with the Rename dialog now and then: the main window's corner) is put
// back with its whole frame on the screen.
TEST_F(XvfbWindowManager, AWindowSentPartlyOffTheScreenRightAfterItOpensIsPutBack) {
  const TRVLWindowPlacer *Placer = this->Placer();
  ASSERT_NE(Placer, nullptr);
  // Sent there in the turn it is shown, before the window manager can have framed it, and once
  // it is framed, while the placer still guards its corrected place (a loaded machine may let
  // that short while pass before the test can move the window: that moment is then skipped; the
  // first always runs).
  bool Skipped = false;
  for (const bool OnceFramed : {false, true}) {
    SCOPED_TRACE(OnceFramed ? "once framed" : "in the turn it is shown");
    std::unique_ptr<QMainWindow> Window;
    if (OnceFramed) {
      Window = ShownProbeWindow("Form_EdgeProbe", QSize(320, 120));
      ASSERT_NE(Window, nullptr);
    } else {
      Window = std::make_unique<QMainWindow>(Main, Qt::Window);
      Window->setObjectName(QStringLiteral("Form_EdgeProbe"));
      Window->resize(320, 120);
      Window->show();
    }
    if (!Placer->Correcting(Window.get()) && !Placer->Guarding(Window.get())) {
      ASSERT_TRUE(OnceFramed) << "the placer let go of a window not yet framed";
      Skipped = true;
      continue;
    }
    const QRect Area = Window->screen()->availableGeometry();
    // The frame's left border one pixel off the screen.
    Window->move(Area.x() - 1, Area.y() + 40);
    EXPECT_TRUE(
        TestSupport::WaitUntil([&] { return Framed(*Window) && Area.contains(FrameOf(*Window)); },
                               WindowManagerMilliseconds))
        << "left at " << FrameOf(*Window).x() << "," << FrameOf(*Window).y();
  }
  if (Skipped)
    GTEST_SKIP() << "the placer's guard of the framed window had ended before the test could "
                    "move it";
}

// The main window's keys, as a user with the keyboard meets them: the Edit menu opened with
// Alt+E offers Cut, Copy and Delete for the object selected in the tree; F2 renames the selected
// object whichever control has the focus.
TEST_F(XvfbWindowManager, TheEditMenuAndRenameWorkFromTheKeyboard) {
  ASSERT_TRUE(Activate(*Main));
  PScene *Scene = Main->Scene();
  Main->CreateObject(0x30000000, Scene);
  PObject *Sphere = Scene->Interface().Children(Scene->Interface().ChildCount() - 1);
  ASSERT_TRUE(Main->SelectItemNode(Sphere));
  Main->VirtualDrawTree_Main->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(TestSupport::WaitUntil([this] { return Main->VirtualDrawTree_Main->hasFocus(); },
                                     WindowManagerMilliseconds));
  QTest::keyClick(Main, Qt::Key_E, Qt::AltModifier);
  auto *Edit = Main->findChild<QMenu *>(QStringLiteral("MenuItem_MainMenu_Edit"));
  ASSERT_NE(Edit, nullptr);
  ASSERT_TRUE(
      TestSupport::WaitUntil([Edit] { return Edit->isVisible(); }, WindowManagerMilliseconds))
      << "Alt+E opened no menu";
  for (const char *Name :
       {"MenuItem_MainMenu_Cut", "MenuItem_MainMenu_Copy", "MenuItem_MainMenu_Delete"}) {
    auto *Item = Main->findChild<QAction *>(QString::fromLatin1(Name));
    ASSERT_NE(Item, nullptr) << Name;
    EXPECT_TRUE(Item->isEnabled()) << Name << " is grey in the menu opened with Alt+E";
  }
  Edit->close();
  TestSupport::WaitUntil([this] { return QApplication::activeWindow() == Main; },
                         WindowManagerMilliseconds);

  // F2 with the focus in the views' window, off the tree, and Edit > Rename likewise.
  struct TCase {
    const char *Name;
    std::function<void()> Ask;
  };
  const TCase Cases[] = {
      {"F2", [this] { QTest::keyClick(Main, Qt::Key_F2); }},
      {"Edit > Rename",
       [this] {
         Main->findChild<QAction *>(QStringLiteral("MenuItem_MainMenu_Rename"))->trigger();
       }},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Main->DefocusControls();
    ASSERT_FALSE(Main->VirtualDrawTree_Main->hasFocus());
    std::string Shown;
    QTimer::singleShot(0, [&] {
      TestSupport::WaitUntil([] { return QApplication::activeModalWidget() != nullptr; },
                             WindowManagerMilliseconds);
      if (QWidget *Modal = QApplication::activeModalWidget()) {
        Shown = Modal->metaObject()->className();
        static_cast<QDialog *>(Modal)->reject();
      }
    });
    Case.Ask();
    TestSupport::WaitUntil([&Shown] { return !Shown.empty(); }, WindowManagerMilliseconds);
    EXPECT_EQ(Shown, "RVL::TForm_Rename");
  }
}

// Ctrl+Z typed in a property field after its value went in with Return undoes the program's
// edits, one a press, as Edit > Undo does: a second press undoes the edit before.
TEST_F(XvfbWindowManager, CtrlZInAPropertyFieldUndoesOneEditAPress) {
  ASSERT_TRUE(Activate(*Main));
  PScene *Scene = Main->Scene();
  Main->CreateObject(0x30000000, Scene);
  auto *Sphere =
      dynamic_cast<PSphere *>(Scene->Interface().Children(Scene->Interface().ChildCount() - 1));
  ASSERT_NE(Sphere, nullptr);
  TRVLCustomDialog *Dialog = Main->ObjectDialog("RVLSphereDialog_Modeller");
  ASSERT_NE(Dialog, nullptr);
  Dialog->SetExpanded(true);
  ASSERT_TRUE(Main->SelectItemNode(Sphere));
  ASSERT_NE(Dialog->DialogForm(), nullptr);
  auto *Field = Dialog->DialogForm()->findChild<QLineEdit *>(QStringLiteral("RVLEdit_Radius"));
  ASSERT_NE(Field, nullptr);
  Field->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(
      TestSupport::WaitUntil([Field] { return Field->hasFocus(); }, WindowManagerMilliseconds));
  const double First = Sphere->Radius().Value(0);
  for (const char *Typed : {"2.5", "3.5"}) {
    Field->selectAll();
    QTest::keyClicks(Field, QString::fromLatin1(Typed));
    QTest::keyClick(Field, Qt::Key_Return);
  }
  ASSERT_DOUBLE_EQ(Sphere->Radius().Value(0), 3.5);
  QTest::keyClick(Field, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_DOUBLE_EQ(Sphere->Radius().Value(0), 2.5) << "the first Ctrl+Z";
  QTest::keyClick(Field, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_DOUBLE_EQ(Sphere->Radius().Value(0), First) << "the second Ctrl+Z";
  Dialog->SetExpanded(false);
}

// A dialog of the main window, opened while the time line (which stays on top) is shown: once
// it closes, the keys are the main window's again, not the time line's.
TEST_F(XvfbWindowManager, TheKeysGoBackToTheMainWindowWhenItsDialogCloses) {
  Main->ShowObjectsTimeLine();
  TForm_ObjectsTimeLine *TimeLine = Main->ObjectsTimeLine();
  ASSERT_TRUE(
      TestSupport::WaitUntil([TimeLine] { return Framed(*TimeLine); }, WindowManagerMilliseconds));
  ASSERT_TRUE(Activate(*Main));
  bool Opened = false;
  QTimer::singleShot(0, [&] {
    Opened = TestSupport::WaitUntil([] { return QApplication::activeModalWidget() != nullptr; },
                                    WindowManagerMilliseconds);
    if (QWidget *Modal = QApplication::activeModalWidget()) {
      TestSupport::WaitUntil([Modal] { return QApplication::activeWindow() == Modal; },
                             WindowManagerMilliseconds);
      static_cast<QDialog *>(Modal)->reject();
    }
  });
  {
    QDialog Dialog(Main);
    Dialog.resize(240, 120);
    Dialog.exec();
  }
  EXPECT_TRUE(Opened);
  // Once the window manager has handed the keys on, they stay with the main window.
  TestSupport::WaitUntil([this] { return QApplication::activeWindow() == Main; },
                         WindowManagerMilliseconds);
  EXPECT_TRUE(WindowManagerSettled(*Main));
  EXPECT_EQ(QApplication::activeWindow(), Main)
      << "the keys went to "
      << (QApplication::activeWindow() != nullptr
              ? QApplication::activeWindow()->objectName().toStdString()
              : std::string("no window"));
  TimeLine->hide();
}

// Each case opens a modal window while the time line (which stays on top) is shown: from the
// time line itself (Edit Key), then from the main window (a first F9's question), which the time
// line would otherwise cover.
TEST_F(XvfbWindowManager, ModalWindowsOpenAboveTheWindowTheyAreOpenedFromAndTakeTheKeys) {
  Main->ShowObjectsTimeLine();
  TForm_ObjectsTimeLine *TimeLine = Main->ObjectsTimeLine();
  ASSERT_NE(TimeLine, nullptr);
  TRVLMessageBoxPromptService Boxes;
  struct TCase {
    const char *Name;
    std::function<void()> Open;
  };
  const TCase Cases[] = {
      {"a dialog of no window, as the key dialogs' forms are",
       [] {
         QDialog Dialog;
         Dialog.resize(240, 120);
         Dialog.exec();
       }},
      {"a dialog of the main window",
       [this] {
         QDialog Dialog(Main);
         Dialog.resize(240, 120);
         Dialog.exec();
       }},
      {"a message box through the program's prompt service",
       [&Boxes] {
         TRVLPrompt Prompt;
         Prompt.Text = "A notice";
         Prompt.Caption = "Tavrel3D";
         Boxes.Show(Prompt);
       }},
  };
  for (QWidget *Opener : {static_cast<QWidget *>(TimeLine), static_cast<QWidget *>(Main)}) {
    ASSERT_TRUE(Activate(*Opener));
    for (const TCase &Case : Cases) {
      SCOPED_TRACE(std::string(Case.Name) + (Opener == Main ? ", from the main window" : ""));
      OpenAboveTheTimeLine(Case.Open, *TimeLine);
      Activate(*Opener);
    }
  }
  TimeLine->hide();
}

// The time line's stored place is read the first time it is shown: this test runs in a process of
// its own.
TEST_F(XvfbWindowManager, CompanionWindowsOpenOnTheScreenTitleBarIncludedClearOfTheMenuBar) {
  // The time line and the material editor live as long as the process: only their first showing
  // in it is a first placement (its entry runs the test in a process of its own).
  static bool Shown = false;
  if (Shown)
    GTEST_SKIP() << "the companion windows were shown before in this process: their first "
                    "placement is seen once per process";
  Shown = true;
  const QRect Area = Main->screen()->availableGeometry();
  // The objects time line where a place at the screen's corner was stored: as the user met it.
  WriteWindowPlace("Form_ObjectsTimeLine", QRect(0, 0, 788, 280));
  Main->ShowObjectsTimeLine();
  TForm_ObjectsTimeLine *TimeLine = Main->ObjectsTimeLine();
  ASSERT_TRUE(
      TestSupport::WaitUntil([TimeLine] { return Framed(*TimeLine); }, WindowManagerMilliseconds));
  {
    SCOPED_TRACE("the objects time line");
    ExpectClear(*TimeLine);
  }
  TimeLine->hide();
  // The material editor as a new user first opens it (F12), with nothing stored.
  Main->ShowMaterialEditor();
  ASSERT_TRUE(TestSupport::WaitUntil([] { return Framed(*Form_MaterialEditor); },
                                     WindowManagerMilliseconds));
  {
    SCOPED_TRACE("the material editor");
    ExpectClear(*Form_MaterialEditor);
  }
  Form_MaterialEditor->hide();
  // Windows of their own, staying on top as the time line does, first shown with each place.
  struct TCase {
    const char *Name;
    QRect Stored;
  };
  const TCase Cases[] = {
      {"nothing stored", QRect()},
      {"stored at the screen's corner", QRect(Area.topLeft(), QSize(500, 300))},
      {"stored over the menu bar", QRect(Area.x() + 200, MenuBar().y(), 500, 300)},
      {"stored larger than the screen",
       QRect(Area.x() - 40, Area.y() - 40, Area.width() + 100, Area.height() + 100)},
      {"stored half off the bottom", QRect(Area.x() + 100, Area.bottom() - 150, 500, 300)},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Name = "Form_PlacementProbe";
    ASSERT_TRUE(TRVLSettingsStore::DeleteKey("\\" + TForm_Main::ApplicationRegistryTopKey() +
                                             "\\Windows\\" + Name));
    if (Case.Stored.isValid())
      WriteWindowPlace(Name, Case.Stored);
    auto Window = std::make_unique<QMainWindow>(Main, Qt::Window | Qt::WindowStaysOnTopHint);
    Window->setObjectName(QString::fromStdString(Name));
    Window->resize(500, 300);
    Window->show();
    ASSERT_TRUE(
        TestSupport::WaitUntil([&Window] { return Framed(*Window); }, WindowManagerMilliseconds));
    ExpectClear(*Window);
  }
  // The objects tool bar, asked for with the mouse over the menu bar: its corner goes below it.
  QCursor::setPos(MenuBar().center());
  ASSERT_TRUE(TestSupport::XRoundTrip());
  Main->MenuItem_MainMenu_ObjectsBarClick();
  ASSERT_NE(Form_ObjectCreationBar, nullptr);
  ASSERT_TRUE(TestSupport::WaitUntil([] { return Form_ObjectCreationBar->isVisible(); },
                                     WindowManagerMilliseconds));
  {
    SCOPED_TRACE("the objects tool bar");
    ExpectClear(*Form_ObjectCreationBar);
  }
  Form_ObjectCreationBar->hide();
}

// The main window keeps its whole frame, title bar included, on the screen's work area: restored
// from maximized after a first start, whose place is the whole work area, and shown at a stored
// place at the screen's top (as at a start with a file argument). Its place is its own area
// without the frame, which the window manager put above the screen, where the title bar cannot
// be dragged.
TEST_F(XvfbWindowManager, TheMainWindowsFrameStaysOnTheScreenRestoredOrPlaced) {
  const QRect Area = Main->screen()->availableGeometry();
  const auto Settled = [this, &Area] {
    // Clear once the window manager has framed it, and still clear once it has done all it was
    // asked and the program all it answered.
    TestSupport::WaitUntil([&] { return Framed(*Main) && Area.contains(FrameOf(*Main)); },
                           WindowManagerMilliseconds);
    EXPECT_TRUE(WindowManagerSettled(*Main));
    const QRect Frame = FrameOf(*Main);
    EXPECT_TRUE(Framed(*Main));
    EXPECT_TRUE(Area.contains(Frame))
        << "frame " << Frame.x() << "," << Frame.y() << " " << Frame.width() << "x"
        << Frame.height() << " on " << Area.width() << "x" << Area.height();
  };
  {
    SCOPED_TRACE("restored from maximized");
    Main->showNormal();
    TestSupport::WaitUntil([this] { return !Main->isMaximized(); }, WindowManagerMilliseconds);
    Main->setGeometry(Area);
    ASSERT_TRUE(WindowManagerSettled(*Main));
    Main->showMaximized();
    ASSERT_TRUE(
        TestSupport::WaitUntil([this] { return Main->isMaximized(); }, WindowManagerMilliseconds));
    ASSERT_TRUE(WindowManagerSettled(*Main));
    Main->showNormal();
    ASSERT_TRUE(
        TestSupport::WaitUntil([this] { return !Main->isMaximized(); }, WindowManagerMilliseconds));
    Settled();
  }
  {
    SCOPED_TRACE("shown at a place stored at the screen's top");
    Main->hide();
    // Shown again only once the window manager has let it go.
    const unsigned long Id = Main->winId();
    ASSERT_TRUE(TestSupport::WaitUntil(
        [Id] {
          const std::vector<unsigned long> Managed = RootWindows("_NET_CLIENT_LIST");
          return std::find(Managed.begin(), Managed.end(), Id) == Managed.end();
        },
        WindowManagerMilliseconds));
    WriteWindowPlace(Main->objectName().toStdString(), Area);
    {
      TRVLRegistry Registry;
      Registry.OpenKey("\\" + TForm_Main::ApplicationRegistryTopKey() + "\\Windows\\" +
                       Main->objectName().toStdString());
      Registry.WriteBool("Maximized", false);
    }
    Main->LoadWindowLayout();
    Main->show();
    Settled();
  }
  Main->showMaximized();
  TestSupport::WaitUntil([this] { return Main->isMaximized(); }, WindowManagerMilliseconds);
}

// The program run twice in one home on the display: the second one's refusal.
class XvfbWindowManagerProgram : public testing::Test {
protected:
  void SetUp() override {
    if (!WindowManagerRuns())
      GTEST_SKIP() << "needs a window manager on an X server (TAVREL_XVFB_WM=openbox)";
    ASSERT_TRUE(Folder.isValid());
    for (const char *Sub : {"config", "data", "cache", "runtime"})
      QDir(Folder.path()).mkpath(QString::fromLatin1(Sub));
    QFile::setPermissions(Folder.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  void TearDown() override {
    for (QProcess *Process : {&First, &Second})
      if (Process->state() != QProcess::NotRunning) {
        Process->kill();
        Process->waitForFinished(10000);
      }
  }
  QProcessEnvironment Environment(const char *Tag) const {
    return TestSupport::ProgramEnvironment(Folder.path(), Folder.path() + "/" + Tag + ".log",
                                           Folder.path() + "/" + Tag + ".prompts", false);
  }
  QString Log(const char *Tag) const {
    QFile File(Folder.path() + "/" + Tag + ".log");
    return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
  }

  QTemporaryDir Folder;
  QProcess First;
  QProcess Second;
};

// The X windows shown whose title is Title.
std::vector<unsigned long> WindowsTitled(const QString &Title) {
  std::vector<unsigned long> Found;
  for (unsigned long Id : RootWindows("_NET_CLIENT_LIST"))
    if (WindowProperty(Id, "_NET_WM_NAME").contains(QLatin1Char('"') + Title + QLatin1Char('"')))
      Found.push_back(Id);
  return Found;
}

TEST_F(XvfbWindowManagerProgram, ASecondInstancesRefusalIsInFrontWithNoSplashOverIt) {
  First.setProcessEnvironment(Environment("first"));
  First.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  First.start(QStringLiteral(TAVREL3D_PROGRAM), QStringList());
  ASSERT_TRUE(First.waitForStarted(WindowManagerMilliseconds));
  ASSERT_TRUE(TestSupport::WaitUntil([this] { return Log("first").contains("Shown\n"); }, 120000))
      << Log("first").toStdString();
  // The second one shows its box for real: a user answers it.
  QProcessEnvironment Real = Environment("second");
  Real.remove(QStringLiteral("TAVREL_PROMPT_LOG"));
  Second.setProcessEnvironment(Real);
  Second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Second.start(QStringLiteral(TAVREL3D_PROGRAM), QStringList());
  ASSERT_TRUE(Second.waitForStarted(WindowManagerMilliseconds));
  std::vector<unsigned long> Box;
  ASSERT_TRUE(TestSupport::WaitUntil(
      [&Box] {
        Box = WindowsTitled(QStringLiteral("Application Already Active"));
        return !Box.empty();
      },
      120000));
  // Once the window manager has it where it stays: on top of everything, and active.
  bool Front = false;
  bool Active = false;
  TestSupport::WaitUntil(
      [&] {
        const std::vector<unsigned long> Order = RootWindows("_NET_CLIENT_LIST_STACKING");
        const std::vector<unsigned long> Focus = RootWindows("_NET_ACTIVE_WINDOW");
        Front = !Order.empty() && Order.back() == Box.front();
        Active = !Focus.empty() && Focus.front() == Box.front();
        return Front && Active;
      },
      WindowManagerMilliseconds);
  std::vector<unsigned long> Splashes;
  for (unsigned long Id : RootWindows("_NET_CLIENT_LIST"))
    if (WindowProperty(Id, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_SPLASH"))
      Splashes.push_back(Id);
  EXPECT_TRUE(Front) << "the box is not the top window";
  EXPECT_TRUE(Active) << "the box is not the active window";
  EXPECT_TRUE(Splashes.empty()) << "a splash is still shown";
  // Return answers it, and the second instance ends; the first one goes on.
  QProcess::execute(QStringLiteral("xdotool"),
                    {QStringLiteral("key"), QStringLiteral("--window"),
                     QString::number(Box.front()), QStringLiteral("Return")});
  if (!Second.waitForFinished(WindowManagerMilliseconds)) {
    ADD_FAILURE() << "the second instance did not end on Return";
    Second.kill();
  }
  EXPECT_EQ(0, Second.exitCode());
  EXPECT_EQ(QProcess::Running, First.state());
  RVL::TestSupport::SignalChild(First, SIGTERM);
  EXPECT_TRUE(First.waitForFinished(WindowManagerMilliseconds));
  EXPECT_EQ(0, First.exitCode());
}

// Started on a file, each view draws the opened scene once: the paints that the window manager
// asks for as it maps, frames and places the window show the picture drawn, and a scene file
// whose load ends after them does not draw again for them.
TEST_F(XvfbWindowManagerProgram, StartedOnAFileEachViewDrawsTheSceneOnce) {
  const QString Scene = Folder.path() + "/animated sphere.rvl";
  ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_MODELLER_TEST_DATA "/animated sphere.rvl"), Scene));
  QProcessEnvironment Passes = Environment("passes");
  Passes.insert(QStringLiteral("TAVREL_SCENE_PASS_LOG"), QStringLiteral("1"));
  First.setProcessEnvironment(Passes);
  First.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  First.start(QStringLiteral(TAVREL3D_PROGRAM), {Scene});
  ASSERT_TRUE(First.waitForStarted(WindowManagerMilliseconds));
  // The scene passes of the opened scene (it has models; the empty scene before it has none),
  // by view.
  auto OpenedScenePasses = [this] {
    std::map<QString, int> Count;
    for (const QString &Line : Log("passes").split('\n')) {
      const QStringList Words = Line.split(' ');
      if (Line.startsWith(QStringLiteral("Scene pass: ")) && Words.size() == 4 &&
          Words[3] != QStringLiteral("0"))
        ++Count[Words[2]];
    }
    return Count;
  };
  ASSERT_TRUE(TestSupport::WaitUntil(
      [&] { return Log("passes").contains("Shown\n") && OpenedScenePasses().size() == 4; }, 120000))
      << Log("passes").toStdString();
  // Once the window manager has done all it was asked for the program's windows (mapped, framed
  // and placed them), the program is ended, and its log then holds every pass it made.
  std::vector<unsigned long> Windows;
  for (unsigned long Id : RootWindows("_NET_CLIENT_LIST"))
    if (WindowProperty(Id, "_NET_WM_PID").contains(" = " + QString::number(First.processId())))
      Windows.push_back(Id);
  ASSERT_FALSE(Windows.empty()) << "the program shows no window";
  for (unsigned long Id : Windows)
    ASSERT_TRUE(TestSupport::OtherProgramWindowManagerRoundTrip(static_cast<std::uint32_t>(Id)));
  RVL::TestSupport::SignalChild(First, SIGTERM);
  EXPECT_TRUE(First.waitForFinished(WindowManagerMilliseconds));
  EXPECT_EQ(0, First.exitCode());
  for (const auto &[View, Count] : OpenedScenePasses())
    EXPECT_EQ(Count, 1) << View.toStdString() << "\n" << Log("passes").toStdString();
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
