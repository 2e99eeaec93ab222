// The objects time-line window's main menu, tool bars and window commands: dependencies, rename,
// find, the keys of a sequence as text, the default interpolation of new float keys, the frame
// set from the keys column's header, the shortcut guard during a graph edit, the mouse wheel, and
// the commands that hand over to the main window.

#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include "Tavrel3D_Controls/RVLGlyphs.h"
#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel_Custom_Dialogs/RVLChangeTypes.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/Form_Find.h"
#include "Tavrel_Modeller/Form_Referencing.h"
#include "Tavrel_Modeller/Form_Rename.h"
#include "Tavrel_Shared_Units/Form_Exception.h"
#include "Tavrel_Text_Editor/Form_ViewAsText.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <set>
#include <string>

namespace RVL {

namespace {

// The help commands of the platform's help viewer.
constexpr int TimeLineHelpContext = 1;
constexpr int TimeLineHelpContents = 3;

// A two-part hint: the short part before the bar is the tool tip, the long part after it the
// status text; a hint without a bar is both.
void ApplyTimeLineHint(QAction *Target, const QString &Hint) {
  // With the hint "Undo|Nothing ToUndo" the bar sits at index 4, so the tool tip becomes "Undo"
  // and the status text "Nothing ToUndo". Only the first bar splits; a later one would stay in the
  // status text.
  const int Bar = Hint.indexOf(QLatin1Char('|'));
  Target->setToolTip(Bar < 0 ? Hint : Hint.left(Bar));
  Target->setStatusTip(Bar < 0 ? Hint : Hint.mid(Bar + 1));
}

// Same split as for an action. A separate overload is needed because QAction and QWidget share no
// base class that has setToolTip and setStatusTip.
void ApplyTimeLineHint(QWidget *Target, const QString &Hint) {
  const int Bar = Hint.indexOf(QLatin1Char('|'));
  Target->setToolTip(Bar < 0 ? Hint : Hint.left(Bar));
  Target->setStatusTip(Bar < 0 ? Hint : Hint.mid(Bar + 1));
}

// The window's actions: name, caption, shortcut, hint at construction (empty: none).
struct TTimeLineActionRow {
  // Becomes the action's object name, which is the key TimeLineAction looks it up by. Changing a
  // name here means changing each lookup that spells it out as well.
  const char *Name;
  const char *Caption;
  const char *Shortcut;
  // Must never be null: the code that reads it looks at its first character without testing the
  // pointer.
  const char *Hint;
};

// These rows are applied with OnlyWhenBare false, so their caption and shortcut overwrite whatever
// an already existing action of the same name had.
const TTimeLineActionRow TimeLineActionRows[] = {
    {"Action_Undo", "Undo", "Ctrl+Z", "Undo|Nothing ToUndo"},
    {"Action_Redo", "Redo", "Ctrl+Y", "Redo|Nothing To Redo"},
    {"Action_UndoMultiple", "Undo Multiple", "Ctrl+Shift+Z", "Undo Multiple|Undo Multiple Actions"},
    {"Action_RedoMultiple", "Redo Multiple", "Ctrl+Shift+Y",
     "Redo Multiple|Redo Multiple Undone Actions"},
    {"Action_Rename", "Rename", "F2", ""},
    {"Action_HelpContents", "&Contents", "F1", "Help Contents"},
    {"Action_Modeler_Select", "Action_Modeler_Select", "Shift+F10", ""},
};

// The edit actions the Edit menu and the edit tool bar show; they are the clipboard and delete
// actions' own, and are given their caption, shortcut and hint here only while they have none.
const TTimeLineActionRow TimeLineEditActionRows[] = {
    {"Action_Cut", "Cut", "Ctrl+X", "Cut|Cut Selected Item and Add It To Clipboard"},
    {"Action_Copy", "Copy", "Ctrl+C", "Copy|Copy Selected Item To Clipboard"},
    {"Action_CopySpecial", "Copy Special", "Ctrl+Shift+C",
     "Copy Special|Copy Selected Item To Clipboard and Reassign Its Cross References"},
    {"Action_Paste", "Paste", "Ctrl+V", "Paste|Paste Clipboard Content"},
    {"Action_Delete", "Delete", "Del", "Delete|Delete Selected Item"},
    {"Action_FreeDependenciesAndDelete", "Free Dependencies And Delete", "Shift+Del",
     "Free Dependencies and Delete|Free Dependencies and Delete Selected Item"},
};

// A menu item that stands for an action: the action's caption and state, and its click.
QAction *TimeLineCarriedItem(QMenu *Menu, const char *Name, QAction *Target) {
  // The shortcut is deliberately absent from the copied properties: Qt treats one key sequence on
  // two enabled actions of a window as ambiguous and triggers neither. The key therefore stays
  // with Target alone.
  QAction *Item = Menu->addAction(Target->text());
  Item->setObjectName(QString::fromLatin1(Name));
  Item->setEnabled(Target->isEnabled());
  Item->setToolTip(Target->toolTip());
  Item->setStatusTip(Target->statusTip());
  // Keeps the item in step after creation, for example when undo is enabled later. The copy goes
  // one way only, from Target to the item, so the two cannot call each other in a loop. Item is
  // the connection's context object, so the link ends when the item is destroyed.
  QObject::connect(Target, &QAction::changed, Item, [Item, Target] {
    Item->setText(Target->text());
    Item->setEnabled(Target->isEnabled());
    Item->setToolTip(Target->toolTip());
    Item->setStatusTip(Target->statusTip());
  });
  // The click is passed on through trigger(), so whatever is connected to Target runs exactly as
  // it does for its shortcut or tool button.
  QObject::connect(Item, &QAction::triggered, Target, [Target] { Target->trigger(); });
  return Item;
}

// The menu is owned by Owner; adding it to a menu bar or another menu does not transfer it.
QMenu *TimeLineNamedMenu(QWidget *Owner, const char *Name, const QString &Caption) {
  auto *Menu = new QMenu(Caption, Owner);
  Menu->setObjectName(QString::fromLatin1(Name));
  // The entry that opens the menu is a QAction of its own. It carries the same name, so a search
  // for either a QMenu or a QAction finds its part.
  Menu->menuAction()->setObjectName(QString::fromLatin1(Name));
  return Menu;
}

// Hands the window the events it takes from any of its controls: the short-cut check before a
// key reaches the window's shortcuts, the wheel, and the double click on the tree's header.
class TObjectsTimeLineEventHook : public QObject {
public:
  // The window is also the QObject parent, so it deletes the hook and FWindow cannot outlive its
  // use here.
  explicit TObjectsTimeLineEventHook(TForm_ObjectsTimeLine *Window)
      : QObject(Window), FWindow(Window) {
    // The filter sits on the application and not on the window, because a filter on the window
    // would not see events delivered directly to its child controls. The price is that every event
    // of the program passes through eventFilter, which is why it rejects other types first.
    qApp->installEventFilter(this);
  }
  ~TObjectsTimeLineEventHook() override { qApp->removeEventFilter(this); }

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    const QEvent::Type Type = Event->type();
    if (Type != QEvent::ShortcutOverride && Type != QEvent::Wheel &&
        Type != QEvent::MouseButtonDblClick)
      return false;
    // The type test has to come first, since an application filter also sees objects that are not
    // widgets and the cast would be invalid for them. Comparing window() leaves out dialogs opened
    // from this window: they are top-level windows themselves, so their keys and wheel are
    // untouched.
    if (!Watched->isWidgetType() || static_cast<QWidget *>(Watched)->window() != FWindow)
      return false;
    if (Type == QEvent::ShortcutOverride) {
      // FormShortCut only ever sets this to true, so it must start out false. It is read straight
      // after the call, which requires RunMenuCommand to run the function before it returns.
      bool Handled = false;
      FWindow->RunMenuCommand(
          [&] { FWindow->FormShortCut(static_cast<QKeyEvent *>(Event), Handled); });
      // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press instead
      // of matching it against shortcuts. Returning true as well keeps the control from deciding
      // otherwise.
      if (Handled)
        Event->accept();
      return Handled;
    }
    if (Type == QEvent::Wheel) {
      auto *Wheel = static_cast<QWheelEvent *>(Event);
      bool Handled = false;
      FWindow->RunMenuCommand([&] {
        FWindow->FormMouseWheel(Wheel->modifiers(), Wheel->angleDelta().y(),
                                Wheel->position().toPoint(), Handled);
      });
      // FormMouseWheel reports each wheel event as handled, so the control under the pointer does
      // not also scroll by itself.
      return Handled;
    }
    // The double click is only observed: the function goes on to return false, so the header still
    // receives the event.
    TRVLObjectsTimeLineTree *Tree = FWindow->VirtualDrawTree_TimeLine_Objects;
    if (Tree != nullptr && Watched == Tree->Header()) {
      auto *Click = static_cast<QMouseEvent *>(Event);
      const QPoint P = Click->position().toPoint();
      const int Scroll = Tree->horizontalScrollBar()->value();
      // The columns are tested from right to left, so the first match is the right one. With
      // column 0 being 200 wide and the tree scrolled by 50, column 1 begins at x = 150; a click
      // at 149 gives 0 and one at 150 gives 1, as long as the keys column starts further right.
      const int Column = P.x() >= FWindow->KeysColumnLeft()          ? 2
                         : P.x() >= FWindow->ColumnWidth(0) - Scroll ? 1
                                                                     : 0;
      FWindow->RunMenuCommand([&] {
        FWindow->VirtualDrawTree_TimeLine_ObjectsHeaderDblClick(Column, Click->button(),
                                                                Click->modifiers(), P.x(), P.y());
      });
    }
    return false;
  }

private:
  TForm_ObjectsTimeLine *FWindow;
};

} // namespace

// Searches all descendants, not just direct children, so it finds items living inside menus as
// well as the window's own actions. The result is null when no action has the name; callers
// outside CreateMainMenuAndToolBars test for that.
QAction *TForm_ObjectsTimeLine::TimeLineAction(const char *Name) const {
  return findChild<QAction *>(QString::fromLatin1(Name));
}

// Meant to run once per window, as a second call would add the menus, bars and event hook again.
// The order matters: the actions come first, because the menu items copy their state and the tool
// buttons take them as default actions without a null test.
void TForm_ObjectsTimeLine::CreateMainMenuAndToolBars() {
  // The actions: the ones the window already holds are completed, the missing ones made.
  const auto Ensure = [this](const TTimeLineActionRow &Row, bool OnlyWhenBare) {
    // Looking the action up before making one keeps a single object per name, so connections made
    // earlier to an existing action remain valid.
    QAction *Made = TimeLineAction(Row.Name);
    if (Made == nullptr) {
      Made = new QAction(this);
      Made->setObjectName(QString::fromLatin1(Row.Name));
    } else if (OnlyWhenBare && !Made->text().isEmpty()) {
      // An edit action that already has a caption is left exactly as it is, including its
      // shortcut, its hint and the widgets it has been added to.
      return Made;
    }
    Made->setText(QString::fromLatin1(Row.Caption));
    Made->setShortcut(QKeySequence(QString::fromLatin1(Row.Shortcut)));
    Made->setShortcutContext(Qt::WindowShortcut);
    if (*Row.Hint != '\0')
      ApplyTimeLineHint(Made, QString::fromLatin1(Row.Hint));
    // A Qt action's shortcut works only once the action belongs to a widget of the window. Being a
    // child object is not enough, so without this the key would do nothing until the action
    // appeared in a menu or bar.
    addAction(Made);
    return Made;
  };
  for (const TTimeLineActionRow &Row : TimeLineActionRows)
    Ensure(Row, false);
  for (const TTimeLineActionRow &Row : TimeLineEditActionRows)
    Ensure(Row, true);
  // Undo and redo start out disabled. The menu items made below copy that state and follow it when
  // the actions are enabled later.
  for (const char *Name :
       {"Action_Undo", "Action_Redo", "Action_UndoMultiple", "Action_RedoMultiple"})
    TimeLineAction(Name)->setEnabled(false);
  // Common wiring for handlers without arguments. The member pointer is captured by value, so the
  // connection stays valid after this function returns, and the handler runs inside RunMenuCommand
  // like the window's other commands.
  const auto Run = [this](QAction *Item, void (TForm_ObjectsTimeLine::*Handler)()) {
    connect(Item, &QAction::triggered, this,
            [this, Handler] { RunMenuCommand([&] { (this->*Handler)(); }); });
  };
  Run(TimeLineAction("Action_Rename"), &TForm_ObjectsTimeLine::Action_RenameExecute);
  Run(TimeLineAction("Action_HelpContents"), &TForm_ObjectsTimeLine::Action_HelpContentsExecute);
  Run(TimeLineAction("Action_Modeler_Select"),
      &TForm_ObjectsTimeLine::Action_Modeler_SelectExecute);

  // Main menu.
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  QMenu *Edit = TimeLineNamedMenu(this, "MenuItem_MainMenu_Edit", QStringLiteral("&Edit"));
  MainMenu1->addMenu(Edit);
  TimeLineCarriedItem(Edit, "MenuItem_MainMenu_Undo", TimeLineAction("Action_Undo"));
  TimeLineCarriedItem(Edit, "MenuItem_MainMenu_Redo", TimeLineAction("Action_Redo"));
  Edit->addSeparator()->setObjectName(QStringLiteral("N1"));
  TimeLineCarriedItem(Edit, "MenuItem_MainMenu_UndoMultiple",
                      TimeLineAction("Action_UndoMultiple"));
  TimeLineCarriedItem(Edit, "MenuItem_MainMenu_RedoMultiple",
                      TimeLineAction("Action_RedoMultiple"));
  Edit->addSeparator()->setObjectName(QStringLiteral("N2"));
  TimeLineCarriedItem(Edit, "MenuItem_MainMenu_Cut", TimeLineAction("Action_Cut"));
  TimeLineCarriedItem(Edit, "MenuItem_MainMenu_Copy", TimeLineAction("Action_Copy"));
  TimeLineCarriedItem(Edit, "MenuItem_MainMenu_CopySpecial", TimeLineAction("Action_CopySpecial"));
  TimeLineCarriedItem(Edit, "MenuItem_MainMenu_Paste", TimeLineAction("Action_Paste"));
  TimeLineCarriedItem(Edit, "MenuItem_MainMenu_Delete", TimeLineAction("Action_Delete"));
  TimeLineCarriedItem(Edit, "MenuItem_MainMenu_FreeDependenciesAndDelete",
                      TimeLineAction("Action_FreeDependenciesAndDelete"));

  // Makes an item that has its own shortcut and handler, unlike TimeLineCarriedItem, which borrows
  // both from an existing action. Hint and Shortcut must not be null, while a null Handler means
  // the caller connects the item itself.
  const auto Item = [&Run](QMenu *Menu, const char *Name, const char *Caption, const char *Hint,
                           const char *Shortcut, void (TForm_ObjectsTimeLine::*Handler)()) {
    QAction *Made = Menu->addAction(QString::fromLatin1(Caption));
    Made->setObjectName(QString::fromLatin1(Name));
    if (*Hint != '\0')
      ApplyTimeLineHint(Made, QString::fromLatin1(Hint));
    if (*Shortcut != '\0') {
      Made->setShortcut(QKeySequence(QString::fromLatin1(Shortcut)));
      Made->setShortcutContext(Qt::WindowShortcut);
    }
    if (Handler != nullptr)
      Run(Made, Handler);
    return Made;
  };
  QMenu *Search = TimeLineNamedMenu(this, "MenuItem_MainMenu_Search", QStringLiteral("Search"));
  MainMenu1->addMenu(Search);
  Item(Search, "MenuItem_MainMenu_Find", "Find", "Find and Select a Scene Item", "Ctrl+F",
       &TForm_ObjectsTimeLine::MenuItem_MainMenu_FindClick);
  QMenu *Window = TimeLineNamedMenu(this, "MenuItem_MainMenu_Window", QStringLiteral("&Window"));
  MainMenu1->addMenu(Window);
  Item(Window, "MenuItem_MainMenu_MaterialEditor", "Material Editor", "Show the Material Editor",
       "F12", &TForm_ObjectsTimeLine::MenuItem_MainMenu_MaterialEditorClick);
  QMenu *Settings = TimeLineNamedMenu(this, "Settings1", QStringLiteral("Settings"));
  MainMenu1->addMenu(Settings);
  Item(Settings, "MenuItem_MainMenu_Options", "Options", "", "",
       &TForm_ObjectsTimeLine::MenuItem_MainMenu_OptionsClick);
  QMenu *Interpolation =
      TimeLineNamedMenu(this, "DefaultInterpolation1", QStringLiteral("Default Interpolation"));
  Settings->addMenu(Interpolation);
  auto *Group = new QActionGroup(Interpolation);
  // Checking one of the three clears the others, so the handlers need not uncheck anything.
  Group->setExclusive(true);
  const struct {
    const char *Name, *Caption, *Shortcut;
    // These handlers take the sender, so they do not fit the signature Run expects. That is why
    // the radio items are made with a null handler and connected separately.
    void (TForm_ObjectsTimeLine::*Click)(QObject *);
  } Radios[] = {
      {"CatmullRom1", "Catmull-Rom", "Ctrl+Alt+R", &TForm_ObjectsTimeLine::CatmullRom1Click},
      {"Clamp1", "Clamp", "Ctrl+Alt+C", &TForm_ObjectsTimeLine::Clamp1Click},
      {"Linear1", "Linear", "Ctrl+Alt+L", &TForm_ObjectsTimeLine::Linear1Click}};
  for (const auto &Row : Radios) {
    QAction *Radio = Item(Interpolation, Row.Name, Row.Caption, "", Row.Shortcut, nullptr);
    Radio->setCheckable(true);
    Group->addAction(Radio);
    // Copied out of the row because Radios is a local array that is gone by the time the user
    // clicks.
    const auto Click = Row.Click;
    // The signal is triggered and not toggled: triggered comes from a user's choice, whereas code
    // that merely sets the check mark with setChecked does not run the handler.
    connect(Radio, &QAction::triggered, this,
            [this, Radio, Click] { RunMenuCommand([&] { (this->*Click)(Radio); }); });
  }
  // Emitted just before the submenu appears, so whatever DefaultInterpolation1Click changes in it
  // is already visible when it opens.
  connect(Interpolation, &QMenu::aboutToShow, this, [this, Interpolation] {
    RunMenuCommand([&] { DefaultInterpolation1Click(Interpolation); });
  });
  QMenu *Help = TimeLineNamedMenu(this, "MenuItem_MainMenu_Help", QStringLiteral("&Help"));
  MainMenu1->addMenu(Help);
  TimeLineCarriedItem(Help, "MenuItem_MainMenu_Contents", TimeLineAction("Action_HelpContents"));
  Item(Help, "MenuItem_MainMenu_HelpOnTimeLine", "Help on Time Line", "Help on Time Line", "",
       &TForm_ObjectsTimeLine::MenuItem_MainMenu_HelpOnTimeLineClick)
      ->setProperty("HelpContext", 12000);
  Item(Help, "MenuItem_MainMenu_About", "About", "About|About Tavrel3D", "",
       &TForm_ObjectsTimeLine::MenuItem_MainMenu_AboutClick);

  // The tool bars, side by side in the control bar at the top.
  ControlBar1 = new QToolBar(QStringLiteral("ControlBar1"), this);
  ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
  ControlBar1->setMovable(false);
  ControlBar1->setFloatable(false);
  addToolBar(Qt::TopToolBarArea, ControlBar1);
  // The two inner bars are placed as plain widgets inside ControlBar1 and are not added to the
  // main window, so they stay in one row and cannot be dragged apart.
  ToolBar_Tools = new QToolBar(QStringLiteral("Tools"), ControlBar1);
  ToolBar_Tools->setObjectName(QStringLiteral("ToolBar_Tools"));
  ControlBar1->addWidget(ToolBar_Tools);
  ControlBar1->addSeparator();
  ToolBar_Edit = new QToolBar(QStringLiteral("Edit"), ControlBar1);
  ToolBar_Edit->setObjectName(QStringLiteral("ToolBar_Edit"));
  ControlBar1->addWidget(ToolBar_Edit);
  // For commands that have no QAction: text and hint are set on the button itself and the click
  // goes straight to the handler.
  const auto Button = [this](QToolBar *Bar, const char *Name, const char *Caption, const char *Hint,
                             void (TForm_ObjectsTimeLine::*Handler)()) {
    auto *Made = new QToolButton(Bar);
    Made->setObjectName(QString::fromLatin1(Name));
    Made->setText(QString::fromLatin1(Caption));
    ApplyTimeLineHint(Made, QString::fromLatin1(Hint));
    Bar->addWidget(Made);
    connect(Made, &QToolButton::clicked, this,
            [this, Handler] { RunMenuCommand([&] { (this->*Handler)(); }); });
    return Made;
  };
  Button(ToolBar_Tools, "ToolButton_LayersDialog", "Layers", "Layers|Open the Layers Dialog",
         &TForm_ObjectsTimeLine::ToolButton_LayersDialogClick);
  Button(ToolBar_Tools, "ToolButton_SanityReport", "Scene Sanity Report",
         "Scene Sanity Report|Show Scene Sanity Report",
         &TForm_ObjectsTimeLine::ToolButton_SanityReportClick);
  const auto ActionButton = [](QToolBar *Bar, const char *Name, QAction *Target) {
    auto *Made = new QToolButton(Bar);
    Made->setObjectName(QString::fromLatin1(Name));
    // The default action supplies text, icon, hints, enabled state and the click, so no connection
    // is needed, and the button follows the action when undo becomes available, for instance.
    Made->setDefaultAction(Target);
    Bar->addWidget(Made);
    return Made;
  };
  // The search is recursive and the menus are already built, so the list holds the menu items
  // along with the window's own actions.
  SetEditActionGlyphs(findChildren<QAction *>());
  ActionButton(ToolBar_Edit, "ToolButton_Cut", TimeLineAction("Action_Cut"));
  ActionButton(ToolBar_Edit, "ToolButton_Copy", TimeLineAction("Action_Copy"));
  ActionButton(ToolBar_Edit, "ToolButton_CopySpecial", TimeLineAction("Action_CopySpecial"));
  ActionButton(ToolBar_Edit, "ToolButton_Paste", TimeLineAction("Action_Paste"));
  ActionButton(ToolBar_Edit, "ToolButton_Delete", TimeLineAction("Action_Delete"));
  ActionButton(ToolBar_Edit, "ToolButton_FreeDependenciesAndDelete",
               TimeLineAction("Action_FreeDependenciesAndDelete"));
  ToolBar_Edit->addSeparator();
  ActionButton(ToolBar_Edit, "ToolButton_Undo", TimeLineAction("Action_Undo"));
  ActionButton(ToolBar_Edit, "ToolButton_Redo", TimeLineAction("Action_Redo"));

  // Not leaked: the constructor makes the window its parent.
  new TObjectsTimeLineEventHook(this);
}

// ---------------------------------------------------------------------------------------------
// Dependencies

void TForm_ObjectsTimeLine::MenuItem_TimeLine_DependenciesClick() {
  // Prepares the two dependency entries for the selected object before they are offered. Both are
  // optional, hence the null tests. The lists it fills are members that the click handlers clear
  // and load again.
  RVL_CHECK_TEXT(SelectionInfo.SelectionTarget() == TRVLObjectsTimeLineSelectionInfo::stObject,
                 "SelectionInfo.SelectionTarget == TRVLObjectsTimeLineSelectionInfo::stObject");
  PObject *Object = SelectionInfo.Object();
  QAction *ReferencedBy = TimeLineAction("MenuItem_TimeLine_ReferencedBy");
  QAction *Referencing = TimeLineAction("MenuItem_TimeLine_Referencing");
  PObject::PInterface &Interface = Object->Interface();
  if (ReferencedBy != nullptr) {
    if (!Interface.HasObserversRecord()) {
      // An object without an observers record hides the entry, while one whose record is empty
      // keeps it visible but disabled with "(none)" in the caption.
      ReferencedBy->setVisible(false);
    } else {
      ReferencedBy->setVisible(true);
      bool InScene = false;
      if (!Interface.IsObserversRecordEmpty()) {
        ReferencingItems.clear();
        Interface.LoadObserversRecord(ReferencingItems);
        // One observer that belongs to a scene is enough to enable the entry, so the loop stops
        // there. If three observers are recorded and none has a scene, the entry reads "Referenced
        // by...(none)".
        for (PItem *Item : ReferencingItems)
          if (Item->Interface().Scene() != nullptr) {
            InScene = true;
            break;
          }
      }
      ReferencedBy->setEnabled(InScene);
      ReferencedBy->setText(InScene ? QStringLiteral("Referenced by...")
                                    : QStringLiteral("Referenced by...(none)"));
    }
  }
  if (Referencing != nullptr) {
    if (Object->IsSubjectsRecordEmpty()) {
      Referencing->setEnabled(false);
      Referencing->setText(QStringLiteral("Referencing...(none)"));
    } else {
      ReferencedItems.clear();
      Object->LoadSubjectsRecord(ReferencedItems);
      // Stricter than the observers' side: each referenced item must belong to a scene, where an
      // observer outside one is merely not counted.
      for (PItem *Item : ReferencedItems)
        RVL_CHECK_TEXT(Item->Interface().Scene() != nullptr, "(*It)->Interface().Scene() != NULL");
      Referencing->setEnabled(true);
      Referencing->setText(QStringLiteral("Referencing..."));
    }
  }
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_ReferencedByClick() {
  RVL_CHECK_TEXT(SelectionInfo.SelectionTarget() == TRVLObjectsTimeLineSelectionInfo::stObject,
                 "SelectionInfo.SelectionTarget == TRVLObjectsTimeLineSelectionInfo::stObject");
  PObject *Object = SelectionInfo.Object();
  TForm_ReferencedBy Form(this);
  Form.setWindowTitle(
      QString::fromStdString("Objects referencing " + Object->Interface().Caption()));
  // Loaded afresh at the click, so the list does not depend on what
  // MenuItem_TimeLine_DependenciesClick left in the shared member.
  ReferencingItems.clear();
  Object->Interface().LoadObserversRecord(ReferencingItems);
  // A handler, when set, takes over completely, including filling and showing the form. Form is a
  // local object destroyed on return, so the handler must be finished with it by then.
  if (OnShowReferencesWindow) {
    OnShowReferencesWindow(Form, ReferencingItems, Object);
  } else {
    Form.SetItems(ReferencingItems);
    Form.Item = Object;
    Form.exec();
  }
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_ReferencingClick() {
  RVL_CHECK_TEXT(SelectionInfo.SelectionTarget() == TRVLObjectsTimeLineSelectionInfo::stObject,
                 "SelectionInfo.SelectionTarget == TRVLObjectsTimeLineSelectionInfo::stObject");
  PObject *Object = SelectionInfo.Object();
  TForm_Referencing Form(this);
  Form.setWindowTitle(
      QString::fromStdString("Objects referenced by " + Object->Interface().Caption()));
  // Mirrors MenuItem_TimeLine_ReferencedByClick for the opposite direction, using the subjects
  // record of the object itself in place of the observers record of its interface.
  ReferencedItems.clear();
  Object->LoadSubjectsRecord(ReferencedItems);
  if (OnShowReferencesWindow) {
    OnShowReferencesWindow(Form, ReferencedItems, Object);
  } else {
    Form.SetItems(ReferencedItems);
    Form.Item = Object;
    Form.exec();
  }
}

// ---------------------------------------------------------------------------------------------
// Rename and find

void TForm_ObjectsTimeLine::Action_RenameExecute() {
  TRVLObjectsTimeLineTree *Tree = VirtualDrawTree_TimeLine_Objects;
  // F2 is a window-wide shortcut and fires whichever control has the focus. The focus test limits
  // renaming to the tree, so the key does nothing while the user is in another control.
  if (Tree == nullptr || !Tree->hasFocus() ||
      SelectionInfo.SelectionTarget() != TRVLObjectsTimeLineSelectionInfo::stObject)
    return;
  PObject *Object = SelectionInfo.Object();
  RVL_CHECK_TEXT(Object != nullptr, "SelectionInfo.Object != NULL");
  PScene *Scene = CurrentScene();
  // Scene is passed to the form except when the scene itself is being renamed. The cast makes both
  // sides PObject pointers so that they compare as the same object.
  TForm_Rename Form(this);
  // The scene's own name is not one of its identifiers.
  Form.Scene = static_cast<PObject *>(Scene) == Object ? nullptr : Scene;
  const std::string Current = Object->Interface().Caption();
  Form.SetItemName(Current);
  if (Form.exec() != QDialog::Accepted)
    return;
  const std::string NewName = Form.GetItemName();
  // Accepting the dialog with the name unchanged ends here, so no rename callback or change
  // notification results.
  if (NewName == Current)
    return;
  // Called while the object still carries its old caption, so the handler can read both the old
  // name and the new one. It does not replace the assignment below, which follows in either case.
  if (OnRenameObject)
    OnRenameObject(Object, NewName);
  Object->Interface().SetCaption(NewName);
  // Comes after SetCaption so that whoever reacts to the notification reads the new name.
  NotifyObjectChange(nullptr, Object, ChangeTypes{ctFlags}, false);
}

void TForm_ObjectsTimeLine::MenuItem_MainMenu_FindClick() {
  PScene *Scene = CurrentScene();
  if (Scene == nullptr)
    return;
  // Owned by this window, so that it stands above the stay-on-top time line.
  TForm_Find Form(this);
  Form.SetItemKind(0);
  Form.SetRoot(Scene);
  if (Form.exec() != QDialog::Accepted)
    return;
  const std::string Name = Form.GetItemName();
  // Models are looked up before optical attributes, so a name that fits both selects the model,
  // and the attribute lookup is not reached even when the model has no row in the tree.
  if (PModel *Model = Scene->Model(Name)) {
    TRVLObjectsTimeLineTree *Tree = VirtualDrawTree_TimeLine_Objects;
    const TNode Node = OnFindItemNode ? OnFindItemNode(Model) : TNode();
    if (Tree == nullptr || !Node.isValid())
      return;
    // Remembered before setCurrentIndex, since both that call and scrollTo may scroll sideways to
    // reveal the item. Putting the value back means the find moves the view only vertically.
    const int Horizontal = Tree->horizontalScrollBar()->value();
    Tree->setCurrentIndex(Node);
    Tree->scrollTo(Node, TRVLObjectsTimeLineTree::PositionAtCenter);
    Tree->horizontalScrollBar()->setValue(Horizontal);
    return;
  }
  if (POpticalAttribute *Attribute = Scene->Attribute(Name))
    if (OnOpticalSelectionRequest)
      OnOpticalSelectionRequest(Attribute);
}

// ---------------------------------------------------------------------------------------------
// View as Text

void TForm_ObjectsTimeLine::MenuItem_TimeLine_ViewAsTextClick() {
  PTrack *Track = SelectionInfo.Track();
  // The form edits the keys of a sequence, so a track without one is ruled out before anything is
  // built.
  RVL_CHECK_TEXT(Track != nullptr, "SelectionInfo.Track != NULL");
  RVL_CHECK_TEXT(Track->Sequence() != nullptr, "SelectionInfo.Track->Sequence() != NULL");
  PObject *Object = SelectionInfo.Object();
  TRVLOptionsManager *Options = OnGetOptionsManager ? OnGetOptionsManager() : nullptr;
  // The form takes the options by reference, so a null pointer has to be stopped before the
  // dereference.
  RVL_CHECK_TEXT(Options != nullptr, "OptionsManager != NULL");
  PScene *Scene = CurrentScene();
  TForm_ViewAsText Form(*Options, this);
  // The cast yields null when UndoRedoManager is null or of another type, so the form may receive
  // no undo manager.
  Form.UndoManager = dynamic_cast<TRVLUndoRedoManager *>(UndoRedoManager);
  // The keys of a locked object can be viewed but not changed.
  Form.SetReadOnly(Object->Interface().Locked());
  // Frames count from 0: a scene of 100 frames gives 99 as the last. Without a scene the value is
  // -1.
  Form.SetLastFrame((Scene != nullptr ? Scene->FrameCount() : 0) - 1);
  // Capturing this is sound because the form is local and exec() blocks, so the callback cannot
  // outlive the window's call.
  Form.OnKeyChange = [this](PObject *AObject, PTrack *ATrack) {
    RVLFloatTrackDialog_TimeLineObjectKeyChange(AObject, ATrack);
  };
  Form.Edit(Object, Track);
  Form.exec();
}

// ---------------------------------------------------------------------------------------------
// Header, shortcuts and wheel

int TForm_ObjectsTimeLine::HeaderFrameAt(int X) const {
  // Until TimeLineRows exists, frame 0 is taken to lie 20 pixels into the keys column and a frame
  // to be 7 pixels wide.
  const int ZeroX = TimeLineRows != nullptr ? TimeLineRows->FFrameZeroX : 20;
  const int FrameWidth = TimeLineRows != nullptr ? TimeLineRows->FFrameWidth : 7;
  // To the nearest frame: half a frame's width rounds up.
  const double Frame = static_cast<double>(X - KeysColumnLeft() - ZeroX) / FrameWidth + 0.5;
  return static_cast<int>(std::trunc(Frame));
}

void TForm_ObjectsTimeLine::VirtualDrawTree_TimeLine_ObjectsHeaderDblClick(int Column,
                                                                           Qt::MouseButton,
                                                                           Qt::KeyboardModifiers,
                                                                           int X, int) {
  // Column comes from TObjectsTimeLineEventHook, where 2 stands for the keys column; a position in
  // the other columns corresponds to no frame.
  if (Column != 2)
    return;
  if (OnSetFrameOnEdition)
    OnSetFrameOnEdition(HeaderFrameAt(X));
}

// Called by the event hook before Qt matches a key against the shortcuts. While the selected
// track's dialog is editing, setting Handled holds back all of this window's shortcuts, so Del,
// for example, reaches the focused control instead of deleting the selection.
void TForm_ObjectsTimeLine::FormShortCut(QKeyEvent *, bool &Handled) {
  PTrack *Track = SelectionInfo.Track();
  if (Track == nullptr)
    return;
  // A track need not have a dialog, so null is an ordinary case and leaves the shortcuts working.
  TRVLCustomTrackDialog *Dialog = Track->Interface().Info().Dialog();
  if (Dialog != nullptr && Dialog->IsEditing())
    Handled = true;
}

void TForm_ObjectsTimeLine::FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta,
                                           const QPoint &MousePos, bool &Handled) {
  HandleMouseWheel(this, Shift, WheelDelta, MousePos);
  // Set unconditionally, whatever HandleMouseWheel did with the movement; the event hook relies on
  // it to stop the event.
  Handled = true;
}

// ---------------------------------------------------------------------------------------------
// Commands that belong to the main window

void TForm_ObjectsTimeLine::MenuItem_MainMenu_MaterialEditorClick() {
  // Like the other commands below, this forwards to a callback that may be unset, in which case
  // choosing it has no effect.
  if (OnShowMaterialEditor)
    OnShowMaterialEditor();
}

void TForm_ObjectsTimeLine::MenuItem_MainMenu_HelpOnTimeLineClick() {
  if (OnHelpCommand)
    OnHelpCommand(TimeLineHelpContext, 3100);
}

void TForm_ObjectsTimeLine::Action_HelpContentsExecute() {
  if (OnHelpCommand)
    OnHelpCommand(TimeLineHelpContents, 0);
}

void TForm_ObjectsTimeLine::MenuItem_MainMenu_AboutClick() {
  if (OnAbout)
    OnAbout();
}

void TForm_ObjectsTimeLine::MenuItem_MainMenu_OptionsClick() {
  if (OnOptions)
    OnOptions();
}

void TForm_ObjectsTimeLine::ToolButton_LayersDialogClick() {
  if (OnLayersDialog)
    OnLayersDialog();
}

void TForm_ObjectsTimeLine::ToolButton_SanityReportClick() {
  if (OnSceneSanityReport)
    OnSceneSanityReport();
}

void TForm_ObjectsTimeLine::Action_Modeler_SelectExecute() {
  // The selected object is passed on without a null test, so the callback must be ready for
  // whatever SelectionInfo holds at that moment.
  if (OnModelerSelect)
    OnModelerSelect(SelectionInfo.Object());
}

} // namespace RVL
