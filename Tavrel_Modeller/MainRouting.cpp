// Which of the window's commands are live: the edit commands go to the scene or to the focused
// text field, the single-key tools live only while no control has the focus, a few keys are
// special, and the layers dialog.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTreeView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

namespace RVL {
namespace {

// The four edit commands: menu item, tool button, the modeler's own action, the standard one
// and the shortcut of whichever is routed.
struct TEditRoute {
  const char *MenuItem;
  const char *Button;
  const char *Own;
  const char *Standard;
  const char *Shortcut;
};

const TEditRoute EditRoutes[] = {
    {"MenuItem_MainMenu_Cut", "ToolButton_Cut", "Action_Cut", "Action_EditCut", "Ctrl+X"},
    {"MenuItem_MainMenu_Copy", "ToolButton_Copy", "Action_Copy", "Action_EditCopy", "Ctrl+C"},
    {"MenuItem_MainMenu_Paste", "ToolButton_Paste", "Action_Paste", "Action_EditPaste", "Ctrl+V"},
    {"MenuItem_MainMenu_Delete", "ToolButton_Delete", "Action_Delete",
     "Action_EditDelete_Workaround", "Del"},
};

// The tools that are live only while no control has the focus, with their plain hints.
struct TRoutedTool {
  const char *Action;
  const char *Button;
  const char *Hint;
  char (TRVLModelerToolsShortcutsOptions::*Key)() const;
};

const TRoutedTool RoutedTools[] = {
    {"Action_ControlPointsManipulator", "ToolButton_Select", "Control Point Manipulator",
     &TRVLModelerToolsShortcutsOptions::ControlPoint},
    {"Action_TranslateManipulator", "ToolButton_Translate", "Translation Manipulator",
     &TRVLModelerToolsShortcutsOptions::Translate},
    {"Action_RotationManipulator", "ToolButton_Rotate", "Rotation Manipulator",
     &TRVLModelerToolsShortcutsOptions::Rotate},
    {"Action_ScaleManipulator", "ToolButton_Scale", "Scaling Manipulator",
     &TRVLModelerToolsShortcutsOptions::Scale},
    {"Action_ScaleAxisManipulator", "ToolButton_ScaleAxis", "Scaling Axis Manipulator",
     &TRVLModelerToolsShortcutsOptions::RotateScaleAxis},
    {"Action_IkManipulator", "ToolButton_Ik", "IK Manipulator",
     &TRVLModelerToolsShortcutsOptions::Ik},
    {"Action_CameraZoomDynamic", "ToolButton_ZoomDynamic", "Zoom Dynamic",
     &TRVLModelerToolsShortcutsOptions::ZoomDynamic},
    {"Action_CameraZoomTarget", "ToolButton_ZoomTarget", "Zoom To Target Window",
     &TRVLModelerToolsShortcutsOptions::ZoomTarget},
    {"Action_CameraPan", "ToolButton_Pan", "Camera Pan", &TRVLModelerToolsShortcutsOptions::Pan},
    {"Action_CameraDolly", "ToolButton_Dolly", "Camera Dolly",
     &TRVLModelerToolsShortcutsOptions::Dolly},
    {"Action_CameraRoll", "ToolButton_Roll", "Camera Roll",
     &TRVLModelerToolsShortcutsOptions::Roll},
    {"Action_CameraOrbit", "ToolButton_Orbit", "Camera Orbit",
     &TRVLModelerToolsShortcutsOptions::Orbit},
    {"Action_CameraRotate", "ToolButton_CameraRotate", "Camera Rotate",
     &TRVLModelerToolsShortcutsOptions::CameraRotate},
    {"Action_Toggle", "ToolButton_TextureAxisObject", "Toggle texture axis tool/object tool",
     &TRVLModelerToolsShortcutsOptions::Toggle},
};

// The property of a menu item that names the action it carries.
const char *const CarriesProperty = "carriesAction";

QAction *CarriedBy(const TForm_Main &Main, QAction *Item) {
  return Main.Action(Item->property(CarriesProperty).toByteArray().constData());
}

// Moves a menu item from the action it carries to Target: it shows and runs Target from now on.
void Recarry(const TForm_Main &Main, QAction *Item, QAction *Target) {
  if (QAction *Old = CarriedBy(Main, Item)) {
    QObject::disconnect(Old, nullptr, Item, nullptr);
    QObject::disconnect(Item, &QAction::triggered, Old, nullptr);
  }
  CarryAction(Item, Target);
}

// The text field that has the focus, as the standard edit actions see it.
struct TFocusedText {
  QLineEdit *Line = nullptr;
  QTextEdit *Text = nullptr;
  QPlainTextEdit *Plain = nullptr;

  static TFocusedText Of(QWidget *Widget) {
    TFocusedText Focused;
    if (auto *Spin = qobject_cast<QAbstractSpinBox *>(Widget))
      Widget = Spin->findChild<QLineEdit *>();
    Focused.Line = qobject_cast<QLineEdit *>(Widget);
    Focused.Text = qobject_cast<QTextEdit *>(Widget);
    Focused.Plain = qobject_cast<QPlainTextEdit *>(Widget);
    return Focused;
  }
  bool Any() const { return Line != nullptr || Text != nullptr || Plain != nullptr; }
  bool HasSelection() const {
    if (Line != nullptr)
      return Line->hasSelectedText();
    if (Text != nullptr)
      return Text->textCursor().hasSelection();
    return Plain != nullptr && Plain->textCursor().hasSelection();
  }
  bool ReadOnly() const {
    if (Line != nullptr)
      return Line->isReadOnly();
    if (Text != nullptr)
      return Text->isReadOnly();
    return Plain == nullptr || Plain->isReadOnly();
  }
};

// The application's keyboard hook and the window's activations: the keypad's decimal key types a
// period whatever the locale, the window's shortcuts pass its shortcut handler first, and the
// window's activations run its activation handler.
class TMainApplicationEvents : public QObject {
public:
  explicit TMainApplicationEvents(TForm_Main &Main) : QObject(&Main), FMain(Main) {}

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return KeypadDecimal(Watched, static_cast<QKeyEvent *>(Event));
    case QEvent::Wheel: {
      // The wheel anywhere over the window is the window's: the viewer zooms, elsewhere the
      // control under the mouse scrolls.
      auto *Widget = qobject_cast<QWidget *>(Watched);
      if (Widget == nullptr || Widget->window() != &FMain)
        return false;
      auto *Wheel = static_cast<QWheelEvent *>(Event);
      bool Handled = false;
      FMain.FormMouseWheel(Wheel->modifiers(), Wheel->angleDelta().y(),
                           Wheel->globalPosition().toPoint(), Handled);
      return Handled;
    }
    case QEvent::ShortcutOverride: {
      auto *Widget = qobject_cast<QWidget *>(Watched);
      if (Widget == nullptr || Widget->window() != &FMain)
        return false;
      auto *Key = static_cast<QKeyEvent *>(Event);
      if (FMain.FormShortCut(Key->key())) {
        Event->accept();
        return false;
      }
      // Undo and Redo in a field with nothing of its own to take back (its value went in with
      // Return) are the program's: the field would swallow them.
      if (LeavesUndoToTheProgram(Widget, Key)) {
        Event->ignore();
        return true;
      }
      return false;
    }
    case QEvent::WindowActivate:
      if (Watched == &FMain)
        FMain.FormActivate();
      return false;
    case QEvent::WindowDeactivate:
      if (Watched == &FMain)
        FMain.FormDeactivate();
      return false;
    case QEvent::Shortcut: {
      // While the menu bar holds the focus (worked from the keyboard, or left so by a closed
      // menu), Qt matches the key of a menu item through its menu's place in the bar, so that
      // the item and the action it carries share the key: the key is still the action's alone.
      QAction *Owner = static_cast<QShortcutEvent *>(Event)->isAmbiguous()
                           ? CarriedKeyOwner(Watched, static_cast<QShortcutEvent *>(Event)->key())
                           : nullptr;
      if (Owner != nullptr) {
        if (!FMain.ActionListSuspended() && Owner->isEnabled())
          Owner->trigger();
        return true;
      }
      // A suspended action list runs none of its actions' shortcuts.
      return FMain.ActionListSuspended() && Watched->parent() == FMain.ActionList_Main;
    }
    case QEvent::ApplicationActivate:
      // The edit commands go to the field that kept the focus, else to the scene.
      if (Watched == qApp) {
        QWidget *Active = FMain.FocusedControl();
        FMain.RouteEditActions(Active != nullptr &&
                               Active != qobject_cast<QWidget *>(FMain.VirtualDrawTree_Main) &&
                               Active != qobject_cast<QWidget *>(FMain.VirtualDrawTree_TimeLine));
      }
      return false;
    case QEvent::Show:
      // Without a window manager the window may never become active: its first activation
      // then follows its first showing.
      if (Watched == &FMain && FMain.FirstActivation())
        QMetaObject::invokeMethod(
            &FMain,
            [this] {
              if (FMain.FirstActivation())
                FMain.FormActivate();
            },
            Qt::QueuedConnection);
      return false;
    default:
      return false;
    }
  }

private:
  // The action whose key Watched (the action or a menu item carrying it) shares with nothing but
  // the menu items that carry it, or null.
  QAction *CarriedKeyOwner(QObject *Watched, const QKeySequence &Key) const {
    auto *Action = qobject_cast<QAction *>(Watched);
    if (Action == nullptr)
      return nullptr;
    QAction *Owner = CarriedBy(FMain, Action);
    if (Owner == nullptr)
      Owner = Action;
    if (Owner->shortcut() != Key)
      return nullptr;
    for (QAction *Other : FMain.findChildren<QAction *>())
      if (Other != Owner && Other->shortcut() == Key && CarriedBy(FMain, Other) != Owner)
        return nullptr;
    return Owner;
  }

  static bool LeavesUndoToTheProgram(QWidget *Widget, QKeyEvent *Key) {
    const bool Undo = Key->matches(QKeySequence::Undo);
    const bool Redo = Key->matches(QKeySequence::Redo);
    if (!Undo && !Redo)
      return false;
    QLineEdit *Line = TFocusedText::Of(Widget).Line;
    if (Line == nullptr)
      return false;
    return Undo ? !Line->isUndoAvailable() : !Line->isRedoAvailable();
  }

  static bool KeypadDecimal(QObject *Watched, QKeyEvent *Key) {
    if (!(Key->modifiers() & Qt::KeypadModifier) || Key->text() == QStringLiteral("."))
      return false;
    if (Key->key() != Qt::Key_Comma && Key->key() != Qt::Key_Period)
      return false;
    QKeyEvent Period(Key->type(), Qt::Key_Period, Key->modifiers(), Key->nativeScanCode(),
                     Key->nativeVirtualKey(), Key->nativeModifiers(), QStringLiteral("."),
                     Key->isAutoRepeat(), static_cast<quint16>(Key->count()));
    QCoreApplication::sendEvent(Watched, &Period);
    return true;
  }

  TForm_Main &FMain;
};

} // namespace

void CarryAction(QAction *Item, QAction *Target) {
  Item->setProperty(CarriesProperty, Target->objectName().toLatin1());
  // The item shows the action's key but leaves the key to the action: two actions of one window
  // with the same key would run neither. Bound to its menu, which never holds the keyboard focus,
  // the item's own key never fires.
  Item->setShortcutContext(Qt::WidgetShortcut);
  auto Show = [Item, Target] {
    Item->setText(Target->text());
    Item->setIcon(Target->icon());
    Item->setShortcut(Target->shortcut());
    Item->setEnabled(Target->isEnabled());
    Item->setChecked(Target->isChecked());
  };
  Show();
  QObject::connect(Target, &QAction::changed, Item, Show);
  QObject::connect(Item, &QAction::triggered, Target, [Target] { Target->trigger(); });
}

void TForm_Main::CreateRoutingComponents() {
  // The standard edit actions work on the focused text field.
  auto Focused = [this] {
    QWidget *Widget = QApplication::focusWidget();
    return TFocusedText::Of(Widget != nullptr ? Widget : focusWidget());
  };
  connect(Action("Action_EditCut"), &QAction::triggered, this, [Focused] {
    const TFocusedText F = Focused();
    if (F.Line)
      F.Line->cut();
    else if (F.Text)
      F.Text->cut();
    else if (F.Plain)
      F.Plain->cut();
  });
  connect(Action("Action_EditCopy"), &QAction::triggered, this, [Focused] {
    const TFocusedText F = Focused();
    if (F.Line)
      F.Line->copy();
    else if (F.Text)
      F.Text->copy();
    else if (F.Plain)
      F.Plain->copy();
  });
  connect(Action("Action_EditPaste"), &QAction::triggered, this, [Focused] {
    const TFocusedText F = Focused();
    if (F.Line)
      F.Line->paste();
    else if (F.Text)
      F.Text->paste();
    else if (F.Plain)
      F.Plain->paste();
  });
  connect(Action("Action_EditDelete"), &QAction::triggered, this, [Focused] {
    const TFocusedText F = Focused();
    if (F.Line)
      F.Line->del();
    else if (F.Text)
      F.Text->textCursor().removeSelectedText();
    else if (F.Plain)
      F.Plain->textCursor().removeSelectedText();
  });
  auto UpdateStandard = [this, Focused] {
    const TFocusedText F = Focused();
    const bool Select = F.Any() && F.HasSelection();
    Action("Action_EditCut")->setEnabled(Select && !F.ReadOnly());
    Action("Action_EditCopy")->setEnabled(Select);
    Action("Action_EditDelete_Workaround")->setEnabled(Select && !F.ReadOnly());
    Action("Action_EditPaste")
        ->setEnabled(F.Any() && !F.ReadOnly() && !QApplication::clipboard()->text().isEmpty());
  };
  connect(qApp, &QApplication::focusChanged, this, [this, UpdateStandard](QWidget *, QWidget *Now) {
    UpdateStandard();
    // A field's selection decides too: each field is watched once.
    auto *Line = qobject_cast<QLineEdit *>(Now);
    if (Line != nullptr && !Line->property("editRouteWatched").toBool()) {
      Line->setProperty("editRouteWatched", true);
      connect(Line, &QLineEdit::selectionChanged, this, UpdateStandard);
    }
  });

  for (const char *Name : {"MenuItem_MainMenu_LayersDialog"})
    if (auto *Item = findChild<QAction *>(QString::fromLatin1(Name))) {
      Item->setEnabled(true);
      connect(Item, &QAction::triggered, this, [this] { EditLayers(nullptr); });
    }
  if (QToolButton *Button = ToolButton("ToolButton_LayersDialog")) {
    Button->setEnabled(true);
    connect(Button, &QToolButton::clicked, this, [this] { EditLayers(nullptr); });
  }

  FApplicationEvents = new TMainApplicationEvents(*this);
  qApp->installEventFilter(FApplicationEvents);
}

void TForm_Main::RouteEditActions(bool Standard) {
  QAction *CopySpecial = Action("Action_CopySpecial");
  if (Standard) {
    CopySpecial->setEnabled(false);
  } else {
    // Live only for the scene tree or no control; whether there is something to copy is the
    // edit actions' update to decide.
    QWidget *Active = FocusedControl();
    if (Active != nullptr && Active != qobject_cast<QWidget *>(VirtualDrawTree_Main))
      CopySpecial->setEnabled(false);
  }
  for (const TEditRoute &Route : EditRoutes) {
    auto *Item = findChild<QAction *>(QString::fromLatin1(Route.MenuItem));
    if (Item == nullptr)
      continue;
    QAction *Target = Action(Standard ? Route.Standard : Route.Own);
    QAction *Other = Action(Standard ? Route.Own : Route.Standard);
    if (CarriedBy(*this, Item) == Target)
      continue;
    Other->setShortcut(QKeySequence());
    Target->setShortcut(QKeySequence(QString::fromLatin1(Route.Shortcut)));
    // The carried shortcut moves with the action, so the item shows the key that runs it.
    Recarry(*this, Item, Target);
    if (QToolButton *Button = ToolButton(Route.Button))
      SetToolButtonAction(Button, Target);
  }
  UpdateDebugPanel();
}

void TForm_Main::RouteEditActionsToFocus(QWidget *Focused) {
  if (Focused == nullptr || Focused->window() != this)
    return;
  // The scene's own views and trees edit the scene; no control of the window does so too.
  if (Focused == this || Focused == qobject_cast<QWidget *>(VirtualDrawTree_Main) ||
      Focused == qobject_cast<QWidget *>(VirtualDrawTree_TimeLine)) {
    RouteEditActions(false);
    return;
  }
  // Every control of the dialogs panel edits text, and so does a text field anywhere.
  const QWidget *Forms = RVLDialogsManager_Modeller->DialogsParent();
  if (RVLDialogsManager_Modeller->isAncestorOf(Focused) ||
      (Forms != nullptr && Forms->isAncestorOf(Focused)) || TFocusedText::Of(Focused).Any())
    RouteEditActions(true);
}

QWidget *TForm_Main::FocusedControl() const {
  QWidget *Focused = focusWidget();
  return Focused == this ? nullptr : Focused;
}

void TForm_Main::DefocusControls() {
  // The window keeps the focus itself: cleared instead, its next activation would hand the
  // focus to its first control again.
  setFocus(Qt::OtherFocusReason);
  if (focusWidget() != this)
    if (QWidget *Focused = focusWidget())
      Focused->clearFocus();
}

void TForm_Main::UpdateToolHints() {
  const bool Live = FocusedControl() == nullptr;
  // Defocusing is offered exactly while a control holds the focus.
  Action("Action_DefocusAllControls")->setEnabled(!Live);
  const TRVLModelerToolsShortcutsOptions &Keys =
      *FOptionsManager.ModelerOptions()->ToolsShortcutsOptions();
  if (Live != Action("Action_ControlPointsManipulator")->isEnabled()) {
    for (const TRoutedTool &Tool : RoutedTools)
      Action(Tool.Action)->setEnabled(Live);
    Action("Action_ResetCameraTools")->setEnabled(Live);
    for (const TRoutedTool &Tool : RoutedTools) {
      QString Hint = QString::fromLatin1(Tool.Hint);
      if (Live)
        Hint += QStringLiteral(" (") +
                QString::fromStdString(
                    TRVLModelerToolsShortcutsOptions::Description((Keys.*Tool.Key)())) +
                QLatin1Char(')');
      if (QToolButton *Button = ToolButton(Tool.Button))
        Button->setToolTip(Hint);
    }
    if (Live)
      RouteEditActions(false);
  }
  if (!Live)
    return;
  bool AllStandard = true;
  for (const TEditRoute &Route : EditRoutes) {
    auto *Item = findChild<QAction *>(QString::fromLatin1(Route.MenuItem));
    AllStandard =
        AllStandard && Item != nullptr && CarriedBy(*this, Item) == Action(Route.Standard);
  }
  if (!AllStandard)
    return;
  RVL_CHECK_TEXT(ToolButton("ToolButton_Cut")->defaultAction() == Action("Action_EditCut"),
                 "ToolButton_Cut->Action == Action_EditCut");
  RVL_CHECK_TEXT(ToolButton("ToolButton_Copy")->defaultAction() == Action("Action_EditCopy"),
                 "ToolButton_Copy->Action == Action_EditCopy");
  RVL_CHECK_TEXT(ToolButton("ToolButton_Paste")->defaultAction() == Action("Action_EditPaste"),
                 "ToolButton_Paste->Action == Action_EditPaste");
  RVL_CHECK_TEXT(ToolButton("ToolButton_Delete")->defaultAction() ==
                     Action("Action_EditDelete_Workaround"),
                 "ToolButton_Delete->Action == Action_EditDelete_Workaround");
  RouteEditActions(false);
}

bool TForm_Main::FormShortCut(int Key) {
  if (FViewerEditing)
    return true;
  if (PTrack *Track = SelectionInfo.Track())
    if (TRVLCustomTrackDialog *Dialog = Track->Interface().Info().Dialog())
      if (Dialog->IsEditing())
        return true;
  auto *DeleteItem = findChild<QAction *>(QStringLiteral("MenuItem_MainMenu_Delete"));
  QAction *Carried = DeleteItem != nullptr ? CarriedBy(*this, DeleteItem) : nullptr;
  switch (Key) {
  case Qt::Key_Delete: {
    QAction *Workaround = Action("Action_EditDelete_Workaround");
    // The key reaches the focused field instead.
    return Carried == Workaround && !Workaround->isEnabled();
  }
  case Qt::Key_F2:
    return Carried != Action("Action_Delete") && FocusedControl() != nullptr;
  case Qt::Key_Escape:
    TavrelViewer->SetCustomToolEditionMode(false);
    TavrelViewer->SetViewEditionMode(static_cast<TViewEditionMode>(0));
    return false;
  default:
    return false;
  }
}

void TForm_Main::LayersChanged() {
  RefreshSceneTree();
  // The time line shows the selected object's lock.
  VirtualDrawTree_TimeLine->viewport()->update();
  if (!RVLAnimationManager.Playing())
    TavrelViewer->InvalidateViews(nullptr);
}

void TForm_Main::Action_DefocusAllControlsExecute() {
  DefocusControls();
  UpdateToolHints();
}

} // namespace RVL
