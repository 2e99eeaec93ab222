// The program's windows as a user meets them: no caption of any dialog the program builds is
// cut (every model's dialogs and the material editor's, at the system font of 96 and of 120
// dpi), the dialogs panels scroll to the bottom of their stacks, the material editor's creation
// buttons all show at its default width, the main window's first start and its layout kept for
// later starts, and companion windows placed over the main window or where they were left.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLXRoundTrip.h"

#include "Tavrel3D_Controls/RVLWindowPlacement.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Options/RVLOptionsManagerForm.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Shared_Units/Form_MissingPlugins.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace DocumentsTest;

// The text a caption shows: single ampersands mark the mnemonic and take no room.
QString ShownText(QString Text) {
  Text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  Text.remove(QLatin1Char('&'));
  Text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return Text;
}

// Every label, check box and radio button under Root whose text is wider or taller than the room
// it has, as "form/control: text".
std::vector<std::string> CutCaptions(QWidget *Root) {
  std::vector<std::string> Cut;
  for (QWidget *Control : Root->findChildren<QWidget *>()) {
    if (!Control->isVisibleTo(Root))
      continue;
    QString Text;
    int Room = 0;
    if (auto *Label = qobject_cast<QLabel *>(Control)) {
      if (Label->wordWrap() || !Label->pixmap().isNull() || Qt::mightBeRichText(Label->text()))
        continue;
      Text = ShownText(Label->text());
      Room = Label->contentsRect().width() - 2 * Label->margin() - std::max(0, Label->indent());
    } else if (qobject_cast<QCheckBox *>(Control) != nullptr ||
               qobject_cast<QRadioButton *>(Control) != nullptr) {
      Text = ShownText(static_cast<QAbstractButton *>(Control)->text());
      // The indicator and its spacing come before the text.
      Room = Control->width() -
             (Control->sizeHint().width() - Control->fontMetrics().horizontalAdvance(Text));
    } else {
      continue;
    }
    if (Text.trimmed().isEmpty())
      continue;
    const QFontMetrics Metrics(Control->font());
    if (Room < Metrics.horizontalAdvance(Text) || Control->height() < Metrics.height()) {
      QWidget *Form = Control->parentWidget();
      while (Form != nullptr && Form->parentWidget() != Root)
        Form = Form->parentWidget();
      Cut.push_back((Form != nullptr ? Form->objectName().toStdString() : std::string("?")) + "/" +
                    Control->objectName().toStdString() + ": " + Text.toStdString() + " (" +
                    std::to_string(Room) + " < " + std::to_string(Metrics.horizontalAdvance(Text)) +
                    ")");
    }
  }
  return Cut;
}

// The system font at 96 dpi and the same font at 120 dpi.
const double FontPoints[] = {9.0, 11.25};

class WindowLayout : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    Saved = QApplication::font();
  }
  void TearDown() override {
    Deselect();
    QApplication::setFont(Saved);
    TDocumentFixture::TearDown();
  }
  static void UseFont(double Points) {
    QFont Font = QApplication::font();
    Font.setPointSizeF(Points);
    QApplication::setFont(Font);
  }
  // Nothing selected in either window: the dialogs give up their forms, which the next
  // selection builds again in the present font.
  void Deselect() {
    Main->File.ForcedModified = false;
    Main->UndoRedoManager.ResetModified();
    Main->SelectionInfo.SetObject(nullptr);
    Main->CloseScene();
    Main->RefreshAfterSessionChange();
    Main->UndoRedoManager.Clear();
    if (Form_MaterialEditor != nullptr)
      Form_MaterialEditor->VirtualDrawTree_Main->setCurrentIndex(QModelIndex());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void ExpandAll(TRVLDialogsManager &Manager) {
    const std::vector<TRVLCustomDialog *> InUse = Manager.DialogsInUse();
    for (TRVLCustomDialog *Dialog : InUse)
      Dialog->SetExpanded(true);
    QCoreApplication::processEvents();
  }
  // The stack of forms can be scrolled through to its last row, in the shown window.
  static void ExpectScrollsToTheBottom(QScrollArea &Box, QWidget &Panel) {
    Box.window()->show();
    QCoreApplication::processEvents();
    int Bottom = 0;
    for (QWidget *Form : Panel.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
      if (Form->isVisibleTo(&Panel))
        Bottom = std::max(Bottom, Form->geometry().bottom() + 1);
    EXPECT_GE(Panel.height(), Bottom);
    EXPECT_GE(Box.verticalScrollBar()->maximum() + Box.viewport()->height(), Bottom);
  }
  // An untitled scene, nothing to save in the one before.
  void FreshScene() {
    Main->File.ForcedModified = false;
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->UndoRedoManagerModifiedChange();
    ASSERT_TRUE(Main->NewEmptyScene());
  }

  QFont Saved;
};

TEST_F(WindowLayout, EveryModelsDialogsShowTheirCaptionsWhole) {
  std::vector<PModelFactory *> Models;
  PFactories::Factories().ModelFactories().LoadFactories(Models);
  ASSERT_FALSE(Models.empty());
  for (const double Points : FontPoints) {
    SCOPED_TRACE(Points);
    Deselect();
    UseFont(Points);
    int Forms = 0;
    for (PModelFactory *Factory : Models) {
      std::unique_ptr<PPersistent> Probe(Factory->Create());
      const std::uint32_t Id = Probe->Identifier();
      SCOPED_TRACE(Id);
      FreshScene();
      PScene *Scene = Main->Scene();
      const int Before = Scene->Interface().ChildCount();
      Main->CreateObject(Id, Scene);
      if (Scene->Interface().ChildCount() == Before)
        continue; // a model that needs a parent of another kind
      auto *Model = Scene->Interface().Children(Scene->Interface().ChildCount() - 1);
      ASSERT_TRUE(Main->SelectItemNode(Model));
      ExpandAll(*Main->RVLDialogsManager_Modeller);
      Forms += static_cast<int>(
          Main->Panel_Dialogs->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)
              .size());
      for (const std::string &Cut : CutCaptions(Main->Panel_Dialogs))
        ADD_FAILURE() << Cut;
      ExpectScrollsToTheBottom(*Main->ScrollBox_Dialogs, *Main->Panel_Dialogs);
      Deselect();
    }
    EXPECT_GT(Forms, 20);
  }
}

TEST_F(WindowLayout, EveryMaterialDialogShowsItsCaptionsWholeAndTheStackScrolls) {
  TForm_MaterialEditor *Editor = Form_MaterialEditor;
  ASSERT_NE(Editor, nullptr);
  const char *const Buttons[] = {"ToolButton_NewColorMap",
                                 "ToolButton_NewDensity",
                                 "ToolButton_NewDensityMap",
                                 "ToolButton_NewFinish",
                                 "ToolButton_NewInterior",
                                 "ToolButton_NewMaterial",
                                 "ToolButton_NewMedia",
                                 "ToolButton_NewNormal",
                                 "ToolButton_NewNormalMap",
                                 "ToolButton_NewPigment",
                                 "ToolButton_NewPigmentMap",
                                 "ToolButton_NewSlopeMap",
                                 "ToolButton_NewNonPatternedTexture",
                                 "ToolButton_NewPatternedTexture",
                                 "ToolButton_NewMaterialMap",
                                 "ToolButton_NewTextureMap"};
  auto *Box = Editor->findChild<QScrollArea *>(QStringLiteral("ScrollBox_Dialogs"));
  ASSERT_NE(Box, nullptr);
  Editor->resize(900, 600);
  for (const double Points : FontPoints) {
    SCOPED_TRACE(Points);
    Deselect();
    UseFont(Points);
    FreshScene();
    for (const char *Name : Buttons) {
      SCOPED_TRACE(Name);
      auto *Button = Editor->findChild<QToolButton *>(QString::fromLatin1(Name));
      ASSERT_NE(Button, nullptr);
      Button->click();
      ExpandAll(*Editor->RVLDialogsManager_MaterialEditor);
      for (const std::string &Cut : CutCaptions(Editor->Panel_Dialogs))
        ADD_FAILURE() << Cut;
      ExpectScrollsToTheBottom(*Box, *Editor->Panel_Dialogs);
    }
  }
  Editor->hide();
}

TEST_F(WindowLayout, MaterialEditorCreationButtonsAllShowAtTheDefaultWidth) {
  for (const double Points : FontPoints) {
    SCOPED_TRACE(Points);
    UseFont(Points);
    TForm_MaterialEditor Editor(nullptr);
    Editor.setObjectName(QStringLiteral("MaterialEditorProbe"));
    Editor.show();
    QCoreApplication::processEvents();
    int Buttons = 0;
    for (QToolBar *Bar : Editor.findChildren<QToolBar *>()) {
      if (!Bar->objectName().startsWith(QLatin1String("ToolBar_ItemsCreation")))
        continue;
      SCOPED_TRACE(Bar->objectName().toStdString());
      // The overflow button shows only when a bar cannot show all it holds.
      for (QToolButton *Button : Bar->findChildren<QToolButton *>())
        if (Button->objectName() == QLatin1String("qt_toolbar_ext_button")) {
          EXPECT_FALSE(Button->isVisible());
        } else if (Button->objectName().startsWith(QLatin1String("ToolButton_New"))) {
          ++Buttons;
          EXPECT_TRUE(Button->isVisible()) << Button->objectName().toStdString();
          EXPECT_TRUE(Bar->rect().contains(Button->geometry()))
              << Button->objectName().toStdString();
        }
    }
    EXPECT_EQ(Buttons, 16);
    // No wider than its default width.
    EXPECT_LE(Editor.width(), 900);
  }
}

// Every tool bar of the editor shows all it holds whole, the edit bar with its long captions
// included (as they show when an action has no picture): nothing waits behind an overflow button
// at the default width, at either font size.
TEST_F(WindowLayout, MaterialEditorToolBarsShowEveryItemAtTheDefaultWidth) {
  for (const double Points : FontPoints) {
    SCOPED_TRACE(Points);
    UseFont(Points);
    TForm_MaterialEditor Editor(nullptr);
    Editor.setObjectName(QStringLiteral("MaterialEditorBarsProbe"));
    Editor.show();
    QCoreApplication::processEvents();
    int Items = 0;
    for (QToolBar *Bar : Editor.findChildren<QToolBar *>()) {
      SCOPED_TRACE(Bar->objectName().toStdString());
      EXPECT_TRUE(Bar->isVisible());
      for (QToolButton *Button : Bar->findChildren<QToolButton *>()) {
        const std::string Name = Button->objectName().toStdString();
        if (Name == "qt_toolbar_ext_button") {
          EXPECT_FALSE(Button->isVisible());
          continue;
        }
        ++Items;
        EXPECT_TRUE(Button->isVisible()) << Name;
        EXPECT_TRUE(Bar->rect().contains(Button->geometry())) << Name;
        // As wide as its caption and picture need.
        EXPECT_GE(Button->width(), Button->sizeHint().width()) << Name;
      }
    }
    // The edit bar's eight buttons, the sixteen creation buttons, the navigator's three, the
    // sanity report and the texture library.
    EXPECT_EQ(Items, 29);
    EXPECT_LE(Editor.width(), 900);
  }
}

TEST_F(WindowLayout, FirstStartFillsTheScreenAndLaterStartsRestoreTheLayout) {
  const std::string Key = "\\" + TForm_Main::ApplicationRegistryTopKey() + "\\Windows\\Form_Main";
  ASSERT_TRUE(TRVLSettingsStore::DeleteKey(Key));
  const QList<QRect> Areas = ScreenWorkAreas();
  ASSERT_FALSE(Areas.isEmpty());
  Main->setWindowState(Qt::WindowNoState);
  Main->LoadWindowLayout();
  EXPECT_EQ(Main->geometry(), Areas.first());
  EXPECT_TRUE(Main->windowState() & Qt::WindowMaximized);
  // The dialogs panel and its caption bar take about half of the edit column, the scene tree
  // the rest.
  auto *Column = Main->findChild<QSplitter *>(QStringLiteral("Panel_Edit_Select"));
  ASSERT_NE(Column, nullptr);
  EXPECT_GE(Main->ScrollBox_Dialogs->height() + Main->RVLDialogsManager_Modeller->height(),
            Column->height() * 45 / 100);
  EXPECT_GE(Main->findChild<QSplitter *>(QStringLiteral("Splitter_EditTab"))->sizes().at(0), 290);

  // What the user left comes back.
  Main->setWindowState(Qt::WindowNoState);
  Main->setGeometry(Areas.first().adjusted(40, 30, -10, -10));
  QCoreApplication::processEvents();
  const QRect Left = Main->geometry();
  Column->setSizes({120, Column->sizes().at(1), 300});
  QCoreApplication::processEvents();
  const QList<int> Sizes = Column->sizes();
  Main->SaveWindowLayout();
  Main->setGeometry(Areas.first());
  QCoreApplication::processEvents();
  Column->setSizes({300, Sizes.at(1), 120});
  Main->LoadWindowLayout();
  QCoreApplication::processEvents();
  EXPECT_EQ(Main->geometry(), Left);
  // The scene tree's height as left; the dialogs' caption bar is as high as its captions need.
  EXPECT_EQ(Column->sizes().at(0), Sizes.at(0));
  EXPECT_FALSE(Main->windowState() & Qt::WindowMaximized);

  // A place on a screen that is gone comes back onto one.
  {
    TRVLRegistry Registry;
    Registry.OpenKey(Key);
    Registry.WriteInt("Left", 20000);
    Registry.WriteInt("Top", -9000);
  }
  Main->LoadWindowLayout();
  bool OnAScreen = false;
  for (const QRect &Area : Areas)
    OnAScreen = OnAScreen || Area.contains(Main->geometry());
  EXPECT_TRUE(OnAScreen);
  ASSERT_TRUE(TRVLSettingsStore::DeleteKey(Key));
}

// The edit column's last pane is made after the window's layout is read (with the scene tree's
// wiring): the stored sizes wait for it, instead of being dropped for naming one pane too many.
TEST_F(WindowLayout, StoredSizesWaitForTheSplittersLastPane) {
  const std::string Key = "\\" + TForm_Main::ApplicationRegistryTopKey() + "\\Windows\\Form_Main";
  ASSERT_TRUE(TRVLSettingsStore::DeleteKey(Key));
  const QList<QRect> Areas = ScreenWorkAreas();
  ASSERT_FALSE(Areas.isEmpty());
  Main->setWindowState(Qt::WindowNoState);
  Main->setGeometry(Areas.first().adjusted(20, 20, -20, -20));
  QCoreApplication::processEvents();
  auto *Column = Main->findChild<QSplitter *>(QStringLiteral("Panel_Edit_Select"));
  ASSERT_NE(Column, nullptr);
  const QList<int> Now = Column->sizes();
  QList<int> Left = Now;
  Left[0] = 150;
  Left[2] += Now.at(0) - 150;
  Column->setSizes(Left);
  QCoreApplication::processEvents();
  const int Tree = Column->sizes().at(0);
  Main->SaveWindowLayout();
  // The last pane is not there when the layout is read.
  QWidget *Last = Column->widget(Column->count() - 1);
  Last->setParent(nullptr);
  QList<int> Other = Column->sizes();
  Other[0] += 200;
  Other[2] -= 200;
  Column->setSizes(Other);
  Main->LoadWindowLayout();
  QCoreApplication::processEvents();
  Column->addWidget(Last);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(Column->sizes().at(0), Tree);
  ASSERT_TRUE(TRVLSettingsStore::DeleteKey(Key));
}

TEST_F(WindowLayout, CompanionWindowsOpenOverTheMainWindowOrWhereTheyWereLeft) {
  const std::string Key =
      "\\" + TForm_Main::ApplicationRegistryTopKey() + "\\Windows\\Form_LayoutProbe";
  ASSERT_TRUE(TRVLSettingsStore::DeleteKey(Key));
  const QList<QRect> Areas = ScreenWorkAreas();
  ASSERT_FALSE(Areas.isEmpty());
  // The main window at a place of its own, its whole frame on the screen. Wherever a test before
  // left it, a frame that runs off the screen is moved back on by the main window itself for a
  // while after it is shown, perhaps only once the companion below is placed over it.
  Main->setWindowState(Qt::WindowNoState);
  Main->setGeometry(Areas.first().adjusted(60, 60, -60, -60));
  Main->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(Areas.first().contains(Main->frameGeometry()));
  auto Open = [this] {
    auto *Window = new QWidget(Main, Qt::Window);
    Window->setObjectName(QStringLiteral("Form_LayoutProbe"));
    Window->resize(300, 200);
    Window->show();
    QCoreApplication::processEvents();
    return Window;
  };
  // The first time: its frame centred over the main window's, never at the screen's corner.
  QWidget *Window = Open();
  // The frame the window got: at once offscreen, a moment after the window is shown under a
  // window manager.
  TestSupport::WaitUntil([Window] { return !Window->windowHandle()->frameMargins().isNull(); });
  const QMargins Frame = Window->windowHandle()->frameMargins();
  EXPECT_EQ(Window->geometry(),
            PlaceWindowRect(QSize(300, 200).grownBy(Frame), QRect(), Main->frameGeometry(), Areas)
                .marginsRemoved(Frame));
  EXPECT_NE(Window->pos(), QPoint(0, 0));
  // Moved and closed, it opens there again (below the main window's menu bar, which no window's
  // place covers).
  const QRect Moved(Areas.first().x() + 10, Areas.first().y() + 200, 320, 210);
  Window->setGeometry(Moved);
  Window->hide();
  delete Window;
  Window = Open();
  EXPECT_EQ(Window->geometry(), Moved);
  delete Window;
  // A place off every screen is brought back onto one.
  WriteWindowPlace("Form_LayoutProbe", QRect(-30000, 40000, 320, 210));
  Window = Open();
  bool OnAScreen = false;
  for (const QRect &Area : Areas)
    OnAScreen = OnAScreen || Area.contains(Window->geometry());
  EXPECT_TRUE(OnAScreen);
  delete Window;
  ASSERT_TRUE(TRVLSettingsStore::DeleteKey(Key));
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// Pictures of the whole screen: the main window as a first start leaves it, then each
// companion window over it.
class XvfbLayout : public DocumentsTest::TDocumentFixture {
protected:
  static void Picture(const char *Name) {
    const QPixmap Screen =
        TestSupport::SettledScreenGrab(QGuiApplication::primaryScreen()->geometry());
    const QString Path =
        QString::fromLocal8Bit(std::getenv("TAVREL_SCREENSHOT_DIR")) + "/" + Name + ".png";
    EXPECT_TRUE(Screen.save(Path, "PNG")) << Path.toStdString();
  }
};

TEST_F(XvfbLayout, MainWindowOnFirstStartAndEachCompanionWindow) {
  if (std::getenv("TAVREL_SCREENSHOT_DIR") == nullptr)
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X server";
  const QRect Area = ScreenWorkAreas().first();
  Main->show();
  Picture("main-window-first-start");
  EXPECT_EQ(Main->geometry(), Area);
  // Every button of the window's tool bars shows: none waits behind an overflow button.
  int Buttons = 0;
  for (QToolBar *Bar : Main->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
    SCOPED_TRACE(Bar->objectName().toStdString());
    for (QToolButton *Button : Bar->findChildren<QToolButton *>()) {
      const std::string Name = Button->objectName().toStdString();
      if (Name == "qt_toolbar_ext_button") {
        EXPECT_FALSE(Button->isVisible());
        continue;
      }
      ++Buttons;
      EXPECT_TRUE(Button->isVisible()) << Name;
      EXPECT_TRUE(Bar->rect().contains(Button->geometry())) << Name;
    }
  }
  EXPECT_GT(Buttons, 20);

  // Each companion shown opens over the main window, never at the screen's corner.
  auto ExpectPlaced = [](QWidget *Window) {
    EXPECT_NE(Window->frameGeometry().topLeft(), QPoint(0, 0))
        << Window->objectName().toStdString();
  };
  Main->ShowObjectsTimeLine();
  Picture("objects-time-line");
  ExpectPlaced(Main->ObjectsTimeLine());
  Main->ObjectsTimeLine()->hide();

  PModel *Sphere = nullptr;
  {
    PScene *Scene = Main->Scene();
    Main->CreateObject(0x30000000, Scene);
    Sphere =
        dynamic_cast<PModel *>(Scene->Interface().Children(Scene->Interface().ChildCount() - 1));
  }
  ASSERT_NE(Sphere, nullptr);
  ASSERT_TRUE(Main->SelectItemNode(Sphere));
  for (TRVLCustomDialog *Dialog : Main->RVLDialogsManager_Modeller->DialogsInUse())
    Dialog->SetExpanded(true);
  Picture("main-window-sphere-dialogs");

  Form_MaterialEditor->show();
  Form_MaterialEditor->findChild<QToolButton *>(QStringLiteral("ToolButton_NewPigment"))->click();
  for (TRVLCustomDialog *Dialog :
       Form_MaterialEditor->RVLDialogsManager_MaterialEditor->DialogsInUse())
    Dialog->SetExpanded(true);
  Picture("material-editor");
  ExpectPlaced(Form_MaterialEditor);
  Form_MaterialEditor->hide();

  {
    TRVLOptionsManagerForm Options(Main, Main->OptionsManager(),
                                   Main->OptionsManager().ModelerOptions());
    Options.show();
    Picture("options");
    ExpectPlaced(&Options);
  }

  // The modal windows: pictured while the prompt service holds them.
  auto Shown = [this](const char *Name) {
    Prompts.OnWindow = [Name](QDialog *Window) {
      Window->show();
      Picture(Name);
      EXPECT_NE(Window->frameGeometry().topLeft(), QPoint(0, 0)) << Name;
      Window->hide();
    };
  };
  Shown("script-editor");
  Main->ShowTextEditor("");
  Shown("render-window");
  Main->Action_RenderWindowExecute(nullptr);
  Prompts.OnWindow = nullptr;

  TForm_MissingPlugins Missing(Main);
  PPluginInfo Grass;
  Grass.SetName("Grass");
  Grass.SetAuthor("Ann Author");
  Missing.SetPlugins({&Grass});
  Missing.show();
  Picture("missing-plugins");
  Missing.hide();
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
