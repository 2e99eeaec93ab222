// The main window as a new user meets it: its tools, their keys and the views work from the first
// activation and the first click into a view, the wheel belongs to the whole window, and every
// tool button and action that has a picture shows it. A process of its own: the window's first
// activation is part of what is tested.
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLXRoundTrip.h"

#include "Tavrel3D_Controls/RVLGlyphs.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_ObjectCreationBar.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace RVL {
namespace {

using TestSupport::Shell;

const char *const NavigationCameraButtons[] = {
    "ToolButton_ZoomDynamic", "ToolButton_ZoomTarget", "ToolButton_Pan",         "ToolButton_Dolly",
    "ToolButton_Roll",        "ToolButton_Orbit",      "ToolButton_CameraRotate"};

// Lets the window's queued work (its first activation among it) run: every event the X server had
// for it, and what they queued, has been handled.
void SettleNavigationWindow() { EXPECT_TRUE(TestSupport::XRoundTrip()); }

// The shell's window shown and active, as after the program's start.
TForm_Main &ActiveMainWindow() {
  Shell();
  if (!Form_Main->isVisible())
    Form_Main->show();
  if (QApplication::activeWindow() != Form_Main) {
    Form_Main->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form_Main, TestSupport::GenerousMilliseconds));
    SettleNavigationWindow();
  }
  return *Form_Main;
}

// After the start no control holds the focus: the camera tools are there to click, and the keys
// of the manipulators and the camera tools work at once.
TEST(MainNavigation, TheToolsAndTheirKeysWorkFromTheStart) {
  TForm_Main &Main = ActiveMainWindow();
  EXPECT_EQ(nullptr, Main.FocusedControl());
  for (const char *Name : NavigationCameraButtons) {
    SCOPED_TRACE(Name);
    ASSERT_NE(nullptr, Main.ToolButton(Name));
    EXPECT_TRUE(Main.ToolButton(Name)->isEnabled());
  }
  EXPECT_TRUE(Main.Action("Action_CameraPan")->isEnabled());
  EXPECT_TRUE(Main.Action("Action_TranslateManipulator")->isEnabled());

  // The manipulator's button goes down (the viewer takes its mode once a selected object allows
  // it).
  QTest::keyClick(&Main, Qt::Key_T);
  EXPECT_TRUE(Main.ToolButton("ToolButton_Translate")->isChecked());
  QTest::keyClick(&Main, Qt::Key_P);
  EXPECT_EQ(vemPan, Main.TavrelViewer->FViewEditionMode);
  EXPECT_TRUE(Main.ToolButton("ToolButton_Pan")->isChecked());
  QTest::keyClick(&Main, Qt::Key_Escape);
  EXPECT_EQ(vemNone, Main.TavrelViewer->FViewEditionMode);
  EXPECT_FALSE(Main.ToolButton("ToolButton_Pan")->isChecked());
  QTest::keyClick(&Main, Qt::Key_C);
  EXPECT_TRUE(Main.ToolButton("ToolButton_Select")->isChecked());
}

// While a control holds the focus its keys are its own, but the camera buttons still work; the
// first click into a view hands the keys back to the tools.
TEST(MainNavigation, AClickIntoAViewHandsTheKeysToTheTools) {
  TForm_Main &Main = ActiveMainWindow();
  Main.VirtualDrawTree_Main->setFocus();
  SettleNavigationWindow();
  ASSERT_NE(nullptr, Main.FocusedControl());
  EXPECT_FALSE(Main.Action("Action_CameraPan")->isEnabled());

  QToolButton *Orbit = Main.ToolButton("ToolButton_Orbit");
  ASSERT_TRUE(Orbit->isEnabled());
  Orbit->click();
  EXPECT_EQ(vemOrbit, Main.TavrelViewer->FViewEditionMode);
  EXPECT_TRUE(Orbit->isChecked());
  // A second click on the chosen tool keeps it chosen.
  Orbit->click();
  EXPECT_EQ(vemOrbit, Main.TavrelViewer->FViewEditionMode);
  EXPECT_TRUE(Orbit->isChecked());
  Main.ToolButton("ToolButton_Dolly")->click();
  EXPECT_EQ(vemDolly, Main.TavrelViewer->FViewEditionMode);
  EXPECT_FALSE(Orbit->isChecked());
  Main.TavrelViewer->SetViewEditionMode(vemNone);
  EXPECT_FALSE(Main.ToolButton("ToolButton_Dolly")->isChecked());

  TRVLTavrelView *View = Main.TavrelViewer->PerspectiveView;
  ASSERT_NE(nullptr, View);
  QTest::mouseClick(View, Qt::MiddleButton, Qt::NoModifier, View->rect().center());
  SettleNavigationWindow();
  EXPECT_EQ(nullptr, Main.FocusedControl());
  EXPECT_TRUE(Main.Action("Action_CameraPan")->isEnabled());
  QTest::keyClick(&Main, Qt::Key_T);
  EXPECT_TRUE(Main.ToolButton("ToolButton_Translate")->isChecked());
  QTest::keyClick(&Main, Qt::Key_B);
  EXPECT_EQ(vemOrbit, Main.TavrelViewer->FViewEditionMode);
  QTest::keyClick(&Main, Qt::Key_Escape);
  QTest::keyClick(&Main, Qt::Key_C);
  EXPECT_TRUE(Main.ToolButton("ToolButton_Select")->isChecked());
}

QWheelEvent NavigationWheel(QWidget *Over, const QPoint &Local, int Delta) {
  return QWheelEvent(QPointF(Local), QPointF(Over->mapToGlobal(Local)), QPoint(), QPoint(0, Delta),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
}

// The wheel over any control of the window outside the viewer scrolls what lies under the mouse,
// however the control would take the wheel itself: a number field in a scrolled panel of the
// window scrolls the panel and keeps its number.
TEST(MainNavigation, TheWheelOutsideTheViewerScrollsWhatLiesUnderTheMouse) {
  TForm_Main &Main = ActiveMainWindow();
  auto *Dock = new QDockWidget(QStringLiteral("Probe"), &Main);
  auto *Panel = new QScrollArea(Dock);
  auto *Tall = new QWidget;
  Tall->resize(200, 2000);
  auto *Field = new QSpinBox(Tall);
  Field->setRange(0, 100);
  Field->setValue(50);
  Field->move(4, 4);
  Panel->setWidget(Tall);
  Dock->setWidget(Panel);
  Main.addDockWidget(Qt::RightDockWidgetArea, Dock);
  Dock->setFloating(false);
  Dock->show();
  Main.resizeDocks({Dock}, {240}, Qt::Horizontal);
  SettleNavigationWindow();
  ASSERT_GT(Panel->viewport()->height(), 40);
  ASSERT_GT(Panel->verticalScrollBar()->maximum(), 0);

  const QPoint Middle = Field->rect().center();
  QCursor::setPos(Field->mapToGlobal(Middle));
  ASSERT_TRUE(Field->isAncestorOf(QApplication::widgetAt(QCursor::pos())) ||
              QApplication::widgetAt(QCursor::pos()) == Field);
  QWheelEvent Down = NavigationWheel(Field, Middle, -120);
  QApplication::sendEvent(Field, &Down);
  EXPECT_GT(Panel->verticalScrollBar()->value(), 0);
  EXPECT_EQ(50, Field->value());
  delete Dock;
}

// The wheel over a view still zooms it.
TEST(MainNavigation, TheWheelOverTheViewerZoomsTheViewUnderTheMouse) {
  TForm_Main &Main = ActiveMainWindow();
  TRVLTavrelView *View = Main.TavrelViewer->PerspectiveView;
  ASSERT_NE(nullptr, View);
  const QPoint Middle = View->rect().center();
  QCursor::setPos(View->mapToGlobal(Middle));
  const Vector3D Before = View->Camera().FPosition;
  QWheelEvent Up = NavigationWheel(View, Middle, 120);
  QApplication::sendEvent(View, &Up);
  const Vector3D After = View->Camera().FPosition;
  EXPECT_FALSE(Before == After);
}

// Every action and tool button that names a picture shows one, in the main window and its
// companions; the creation bar shows the glyph of each kind of object.
TEST(MainNavigation, EveryPictureNamedByAnActionOrAToolButtonIsShown) {
  TForm_Main &Main = ActiveMainWindow();
  std::vector<QWidget *> Windows = {&Main};
  if (Form_MaterialEditor != nullptr)
    Windows.push_back(Form_MaterialEditor);
  if (Form_ObjectsTimeLine != nullptr)
    Windows.push_back(Form_ObjectsTimeLine);
  int Pictured = 0;
  for (QWidget *Window : Windows) {
    // The actions and the edit items of the time line's popup (other items carry the glyphs of
    // what they name, drawn or not).
    for (QAction *Action : Window->findChildren<QAction *>()) {
      const QString Name = Action->objectName();
      if (!Action->property("ImageIndex").isValid() ||
          !(Name.startsWith(QStringLiteral("Action_")) ||
            EditActionImage(QStringLiteral("Action_") + Name.section(QLatin1Char('_'), 2)) >= 0))
        continue;
      ++Pictured;
      EXPECT_FALSE(Action->icon().isNull()) << Action->objectName().toStdString();
    }
    for (QToolButton *Button : Window->findChildren<QToolButton *>()) {
      if (!Button->property("ImageIndex").isValid())
        continue;
      ++Pictured;
      EXPECT_FALSE(Button->icon().isNull()) << Button->objectName().toStdString();
    }
  }
  // The edit actions, the manipulators and the material editor's sixteen creation buttons.
  EXPECT_GE(Pictured, 14 + 7 + 16);
  for (const char *Name :
       {"Action_Undo", "Action_Redo", "Action_Cut", "Action_Copy", "Action_CopySpecial",
        "Action_Paste", "Action_Delete", "Action_FreeDependenciesAndDelete", "Action_Save"}) {
    SCOPED_TRACE(Name);
    EXPECT_FALSE(Main.Action(Name)->icon().isNull());
    EXPECT_EQ(Main.Action(Name)->property("ImageIndex").toInt(), EditActionImage(Name));
  }
  for (const char *Name : {"ToolButton_Select", "ToolButton_Translate", "ToolButton_Rotate",
                           "ToolButton_Scale", "ToolButton_ScaleAxis", "ToolButton_Ik",
                           "ToolButton_TextureAxisObject", "ToolButton_Undo", "ToolButton_Cut"}) {
    SCOPED_TRACE(Name);
    EXPECT_FALSE(Main.ToolButton(Name)->icon().isNull());
  }
  // The creation bar: each of its 24 buttons shows the glyph of its kind.
  TForm_ObjectCreationBar Bar(nullptr, Main.PngImageList_Manager16);
  int Buttons = 0;
  for (QAction *Action : Bar.ToolBar1->actions()) {
    if (Action->isSeparator())
      continue;
    ++Buttons;
    EXPECT_FALSE(Action->icon().isNull()) << Action->text().toStdString();
    EXPECT_FALSE(
        GlyphResource(TRVLGlyphList::Objects, Action->property("ImageIndex").toInt()).isEmpty())
        << Action->text().toStdString();
  }
  EXPECT_EQ(24, Buttons);
}

} // namespace
} // namespace RVL
