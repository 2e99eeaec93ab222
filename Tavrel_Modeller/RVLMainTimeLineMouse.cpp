/*
 * Connects the main window's time line to Interaction, which holds the mouse logic and knows no Qt
 * events. WireTimeLineMouse installs one object as event filter on the tree, its viewport, its
 * header, the main window and four scanners. eventFilter turns their events into plain values and
 * passes them to Interaction, mostly through Guarded. Interaction in turn is given this object as
 * its host, whose methods answer hit tests and frame queries, move keys, drive the graph dialogs
 * and update the window. The drag picture lives from CreateDragPicture to DestroyDragPicture, and
 * drawing or moving it is valid just between the two.
 */
#include "Tavrel_Modeller/RVLMainTimeLineMouse.h"

#include "Tavrel3D_Controls/RVLStatusBar.h"
#include "Tavrel3D_Controls/RVLTimeLineScanner.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Commands/RVLExpandContractObjectKeysCommand.h"
#include "Tavrel_Commands/RVLMoveObjectKeyCommand.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_DragImage.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineTree.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

#include <memory>

namespace RVL {
namespace {

int ButtonsOf(Qt::MouseButtons Buttons) {
  // Serves both a single button and a set of held ones: left and right together give tbLeft |
  // tbRight. Other buttons, such as the side buttons, are dropped, so pressing one of them alone
  // gives 0.
  return ((Buttons & Qt::LeftButton) ? tbLeft : 0) | ((Buttons & Qt::RightButton) ? tbRight : 0) |
         ((Buttons & Qt::MiddleButton) ? tbMiddle : 0);
}

QRect ToRect(const TRVLTimeLineRect &Rect) {
  return QRect(Rect.Left, Rect.Top, Rect.Width, Rect.Height);
}

} // namespace

TRVLMainTimeLineMouse::TRVLMainTimeLineMouse(TForm_Main &Main)
    : QObject(&Main), Interaction(*this, TRVLTimeLineInteraction::wkMain), FMain(Main),
      FSelection(Main.SelectionInfo) {
  setObjectName(QStringLiteral("TimeLineMouse"));
  // The metrics are copied once, so TimeLineRows must hold its final values before this object is
  // made; a later change there does not reach Interaction from here.
  const TRVLTimeLineRows &Rows = Main.TimeLineRows;
  Interaction.Metrics.FrameWidth = Rows.FFrameWidth;
  Interaction.Metrics.FrameZeroX = Rows.FFrameZeroX;
  Interaction.Metrics.TrackRowHeight = Rows.FTrackRowHeight;
  Interaction.Metrics.ExpandedHeight = Rows.FExpandedHeight;
  Interaction.Metrics.ButtonMargin = Rows.FButtonMargin;
}

TRVLMainTimeLineMouse::~TRVLMainTimeLineMouse() {
  // Gives the window its actions back if this object goes in the middle of a drag. The restore
  // works from FBlockedActions alone and does not look anything up in the window, which may itself
  // be closing down.
  if (FActionsSuspended)
    SetActionsSuspended(false);
}

TRVLMainTimeLineMouse *TRVLMainTimeLineMouse::Of(TForm_Main &Main) {
  // Finds the object by the name its constructor sets, among the window's direct children; the
  // result is null when WireTimeLineMouse has not run.
  return Main.findChild<TRVLMainTimeLineMouse *>(QStringLiteral("TimeLineMouse"),
                                                 Qt::FindDirectChildrenOnly);
}

template <class F> void TRVLMainTimeLineMouse::Guarded(F &&Handler) {
  // The handlers passed in capture locals by reference, so this relies on RunMenuCommand running
  // them before it returns, not queuing them.
  FMain.RunMenuCommand(std::function<void()>(std::forward<F>(Handler)));
}

// ---- Events.

TRVLTimeLineMouse TRVLMainTimeLineMouse::MouseOf(const QMouseEvent &Event,
                                                 const QPoint &Point) const {
  TRVLTimeLineMouse Mouse;
  Mouse.Point = {Point.x(), Point.y()};
  // Button is the one that caused the event and Held the ones down after it. A left release with
  // nothing else pressed gives Button tbLeft and Held 0; a move has Button 0 and the pressed
  // buttons in Held.
  Mouse.Button = ButtonsOf(Event.button());
  Mouse.Held = ButtonsOf(Event.buttons());
  Mouse.Shift = (Event.modifiers() & Qt::ShiftModifier) != 0;
  Mouse.Ctrl = (Event.modifiers() & Qt::ControlModifier) != 0;
  Mouse.Alt = (Event.modifiers() & Qt::AltModifier) != 0;
  Mouse.DoubleClick = Event.type() == QEvent::MouseButtonDblClick;
  return Mouse;
}

TRVLTimeLineInteraction::TRVLScanner TRVLMainTimeLineMouse::ScannerOf(QObject *Watched,
                                                                      bool &Found) const {
  // Found carries the answer, because the value returned for an unknown widget is also a genuine
  // scanner.
  Found = true;
  if (Watched == FMain.RVLTimeLineScanner_FrameOnEdition)
    return TRVLTimeLineInteraction::scFrameOnEdition;
  if (Watched == FMain.RVLTimeLineScanner_SelectedFrame)
    return TRVLTimeLineInteraction::scSelectedFrame;
  if (Watched == FMain.RVLTimeLineScanner_FirstSelectedKey)
    return TRVLTimeLineInteraction::scFirstSelectedKey;
  if (Watched == FMain.RVLTimeLineScanner_LastSelectedKey)
    return TRVLTimeLineInteraction::scLastSelectedKey;
  Found = false;
  return TRVLTimeLineInteraction::scFrameOnEdition;
}

int TRVLMainTimeLineMouse::ScannerX(TRVLTimeLineScanner *Scanner, const QPoint &Point) const {
  // A scanner's own coordinates shift with the scanner while it is dragged, so the point goes
  // through the screen into the viewport's. With the scanner's left edge at viewport x 200, a
  // local x of 3 gives 203.
  QWidget *Viewport = FMain.VirtualDrawTree_TimeLine->viewport();
  return Viewport->mapFromGlobal(Scanner->mapToGlobal(Point)).x();
}

bool TRVLMainTimeLineMouse::eventFilter(QObject *Watched, QEvent *Event) {
  TRVLTimeLineTree *Tree = FMain.VirtualDrawTree_TimeLine;
  // Almost every path below returns false, so the widgets still get their events after the
  // handlers here have run. The exception is Escape during a drag, which is swallowed.
  if (Tree == nullptr)
    return false;
  const QEvent::Type Type = Event->type();
  if (Watched == &FMain) {
    // Another window took over while a button was held here, or a modal window opened over this
    // one: that need not take the focus from it, but the release goes there.
    if (Type == QEvent::WindowDeactivate || Type == QEvent::WindowBlocked)
      Guarded([&] { Interaction.LostRelease(); });
    return false;
  }
  if (Watched == Tree->viewport()) {
    switch (Type) {
    // Qt sends a double-click event in place of the second press, so it has to go through
    // MouseDown as well; the DoubleClick field tells the two apart.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto *Mouse = static_cast<QMouseEvent *>(Event);
      const TRVLTimeLineMouse M = MouseOf(*Mouse, Mouse->position().toPoint());
      Guarded([&] { Interaction.MouseDown(M); });
      // Runs after MouseDown, so it counts the selected keys as that press has left them.
      if (Type == QEvent::MouseButtonDblClick && Mouse->button() == Qt::LeftButton)
        Guarded([&] { VirtualDrawTree_TimeLineDblClick(); });
      return false;
    }
    case QEvent::MouseMove: {
      auto *Mouse = static_cast<QMouseEvent *>(Event);
      // Qt's own moves when a widget appears under the pointer (the drag picture does) carry no
      // news of the buttons; only a move of the mouse itself tells that the left button is up.
      if (!Mouse->spontaneous() && Mouse->buttons() == Qt::NoButton)
        return false;
      const TRVLTimeLineMouse M = MouseOf(*Mouse, Mouse->position().toPoint());
      Guarded([&] { Interaction.MouseMove(M); });
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto *Mouse = static_cast<QMouseEvent *>(Event);
      const TRVLTimeLineMouse M = MouseOf(*Mouse, Mouse->position().toPoint());
      Guarded([&] { Interaction.MouseUp(M); });
      return false;
    }
    default:
      return false;
    }
  }
  if (Watched == Tree) {
    switch (Type) {
    case QEvent::KeyPress: {
      auto *Key = static_cast<QKeyEvent *>(Event);
      // Escape belongs to the drag while one is running, and the tree must not act on it as well.
      // Without a drag it goes on like other keys.
      if (Key->key() == Qt::Key_Escape && Interaction.Dragging()) {
        Guarded([&] { Interaction.CancelDrag(); });
        return true;
      }
      Guarded([&] { VirtualDrawTree_TimeLineKeyDown(Key->key()); });
      return false;
    }
    case QEvent::FocusIn:
      Guarded([&] { VirtualDrawTree_TimeLineEnter(); });
      return false;
    case QEvent::FocusOut: {
      // A popup, a modal window or another window took the keyboard, and with it the release:
      // what the press began ends here as the release would have ended it.
      Guarded([&] { Interaction.LostRelease(); });
      // Opening a popup menu takes the focus too, but the selection must survive it, since the
      // Exit handler clears the track and the selected frame.
      if (static_cast<QFocusEvent *>(Event)->reason() != Qt::PopupFocusReason)
        Guarded([&] { VirtualDrawTree_TimeLineExit(); });
      return false;
    }
    // A hidden tree gets no release, so a press still pending is ended here.
    case QEvent::Hide:
      Guarded([&] { Interaction.LostRelease(); });
      return false;
    default:
      return false;
    }
  }
  if (Watched == Tree->Header()) {
    if (Type != QEvent::MouseButtonPress && Type != QEvent::MouseButtonDblClick)
      return false;
    auto *Mouse = static_cast<QMouseEvent *>(Event);
    if (Mouse->button() != Qt::LeftButton)
      return false;
    // The header handlers compare this x with the tree's column positions. A plain press counts
    // with Alt held, a double-click without it.
    const int X = Mouse->position().toPoint().x();
    if (Type == QEvent::MouseButtonDblClick)
      Guarded([&] { VirtualDrawTree_TimeLineHeaderDblClick(X); });
    else
      Guarded([&] {
        VirtualDrawTree_TimeLineHeaderClick(X, (Mouse->modifiers() & Qt::AltModifier) != 0);
      });
    return false;
  }
  // What is left can be a scanner. The cast below holds because ScannerOf matches just the four
  // scanner pointers.
  bool Found = false;
  const TRVLTimeLineInteraction::TRVLScanner Scanner = ScannerOf(Watched, Found);
  if (!Found)
    return false;
  auto *Widget = static_cast<TRVLTimeLineScanner *>(Watched);
  // Scanner calls carry an x but no hit result, so the left edge of the keys column is handed over
  // first. It is read anew for each event, as column 1 may have moved since the last one.
  Interaction.SetKeysLeft(Tree->ColumnLeft(1));
  switch (Type) {
  case QEvent::MouseButtonPress: {
    auto *Mouse = static_cast<QMouseEvent *>(Event);
    const int Button = ButtonsOf(Mouse->button());
    Guarded([&] { Interaction.ScannerMouseDown(Scanner, Button); });
    return false;
  }
  case QEvent::MouseMove: {
    auto *Mouse = static_cast<QMouseEvent *>(Event);
    const int X = ScannerX(Widget, Mouse->position().toPoint());
    const int Held = ButtonsOf(Mouse->buttons());
    Guarded([&] { Interaction.ScannerMouseMove(Scanner, Held, X); });
    return false;
  }
  case QEvent::MouseButtonRelease: {
    auto *Mouse = static_cast<QMouseEvent *>(Event);
    // A release may land outside the scanner, as Qt keeps sending mouse events to the widget that
    // was pressed; the mapped x is then still valid in the viewport.
    const int X = ScannerX(Widget, Mouse->position().toPoint());
    const int Button = ButtonsOf(Mouse->button());
    Guarded([&] { Interaction.ScannerMouseUp(Scanner, Button, X); });
    return false;
  }
  case QEvent::Hide:
    // Only the pressed scanner's going away ends its drag; the others come and go with the
    // selection.
    if (Interaction.ScannerDragging() && Interaction.PressedScanner() == Scanner)
      Guarded([&] { Interaction.LostRelease(); });
    return false;
  default:
    return false;
  }
}

// ---- The small handlers.

void TRVLMainTimeLineMouse::VirtualDrawTree_TimeLineEnter() {
  // Runs when the tree gains the keyboard focus. The viewer may not exist yet, hence the test; the
  // actions are brought up to date last, after the edit actions have been rerouted.
  if (FMain.TavrelViewer != nullptr)
    FMain.TavrelViewer->SetCustomToolEditionMode(false);
  FMain.RouteEditActions(false);
  FMain.UpdateSelectionActions();
}

void TRVLMainTimeLineMouse::VirtualDrawTree_TimeLineExit() {
  // -1 stands for no track and no frame. Both are cleared before the actions, scanners and tree
  // are refreshed, so that the refresh works from the cleared state.
  FMain.SelectionInfo.SetTrackIndex(-1);
  FMain.SetSelectedFrame(-1);
  FMain.UpdateSelectionActions();
  FMain.UpdateSelectedKeysScanners();
  RepaintTree();
}

void TRVLMainTimeLineMouse::VirtualDrawTree_TimeLineDblClick() {
  // One selected key opens the single-key edit, two or more the edit for several; a double-click
  // with none selected does nothing.
  const int Count = FMain.SelectionInfo.SelectedKeyCount();
  if (Count == 1)
    FMain.MenuItem_TimeLine_EditKeyClick();
  else if (Count > 1)
    FMain.MenuItem_TimeLine_EditKeysClick();
}

void TRVLMainTimeLineMouse::VirtualDrawTree_TimeLineKeyDown(int Key) {
  // The focused key is identified by its frame, so 0 is a real key and negative values mean none.
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && FMain.SelectionInfo.FocusedKey() >= 0)
    FMain.SetFrameOnEdition(FMain.SelectionInfo.FocusedKey());
}

void TRVLMainTimeLineMouse::VirtualDrawTree_TimeLineHeaderClick(int X, bool Alt) {
  TRVLTimeLineTree *Tree = FMain.VirtualDrawTree_TimeLine;
  // A click without Alt is ignored, and so is one left of the keys column, where an x corresponds
  // to no frame.
  if (!Alt || X < Tree->ColumnLeft(1))
    return;
  FMain.SetFrameOnEdition(Interaction.FrameAt(X, Tree->ColumnLeft(1)));
}

void TRVLMainTimeLineMouse::VirtualDrawTree_TimeLineHeaderDblClick(int X) {
  TRVLTimeLineTree *Tree = FMain.VirtualDrawTree_TimeLine;
  if (X < Tree->ColumnLeft(1))
    return;
  FMain.SetFrameOnEdition(Interaction.FrameAt(X, Tree->ColumnLeft(1)));
}

// ---- The host.

TRVLTimeLineHit TRVLMainTimeLineMouse::HitTest(const TRVLTimeLinePoint &Point) {
  TRVLTimeLineHit Hit;
  TRVLTimeLineTree *Tree = FMain.VirtualDrawTree_TimeLine;
  // The geometry is filled in before the early returns, so a miss still tells the caller where the
  // keys column and the node lie.
  Hit.KeysLeft = Tree->ColumnLeft(1);
  Hit.KeysWidth = Tree->ColumnWidth(1);
  // Scrolling moves the node up: with an offset of 40 and a node height of 100 it covers y from
  // -40 to 59, and y 60 is a miss.
  Hit.NodeTop = -Tree->VerticalOffset();
  if (Tree->RootNodeCount() == 0 || FMain.SelectionInfo.Object() == nullptr)
    return Hit;
  if (Point.Y < Hit.NodeTop || Point.Y >= Hit.NodeTop + Tree->NodeHeight())
    return Hit;
  // The tree is treated as having a single node, the one for the selected object. An x outside
  // both columns is still a hit on the node but leaves Role at its default.
  Hit.Node = true;
  Hit.Object = FMain.SelectionInfo.Object();
  const int Left0 = Tree->ColumnLeft(0);
  if (Point.X >= Left0 && Point.X < Left0 + Tree->ColumnWidth(0))
    Hit.Role = crCaptions;
  else if (Point.X >= Hit.KeysLeft && Point.X < Hit.KeysLeft + Hit.KeysWidth)
    Hit.Role = crKeys;
  return Hit;
}

void TRVLMainTimeLineMouse::GetTracks(PObject *Object, std::vector<PTrack *> &Tracks) {
  // Cleared first, so a null object gives an empty list, not the tracks of an earlier call.
  Tracks.clear();
  if (Object != nullptr)
    FMain.GetObjectTracks(Object->Interface(), Tracks);
}

int TRVLMainTimeLineMouse::FrameCount() {
  // Without a scene both this and SceneFrame answer 0, so callers need no scene check of their
  // own.
  return FMain.Scene() != nullptr ? FMain.Scene()->FrameCount() : 0;
}

int TRVLMainTimeLineMouse::SceneFrame() {
  return FMain.Scene() != nullptr ? FMain.Scene()->Frame() : 0;
}

int TRVLMainTimeLineMouse::FrameOnEdition() { return FMain.FrameOnEdition(); }

void TRVLMainTimeLineMouse::SetFrameOnEdition(int Frame) { FMain.SetFrameOnEdition(Frame); }

int TRVLMainTimeLineMouse::SelectedFrame() { return FMain.SelectedFrame(); }

void TRVLMainTimeLineMouse::SetSelectedFrame(int Frame) { FMain.SetSelectedFrame(Frame); }

// The distance in pixels the pointer must travel before a press becomes a drag, taken from Qt's
// application setting.
int TRVLMainTimeLineMouse::DragThreshold() { return QApplication::startDragDistance(); }

QLabel *TRVLMainTimeLineMouse::StatusPanel() {
  // Panels 3 and 4 follow the window's three; made at first use, when the status bar exists.
  if (FStatusPanel == nullptr) {
    // Both panels are made in one go, and FStatusPanel ends up at the second, Panel4.
    // SetStatusText therefore writes there, and Panel3 holds its place without text.
    for (int I = 3; I <= 4; ++I) {
      auto *Panel = new QLabel(FMain.RVLStatusBar_Main);
      Panel->setObjectName(QStringLiteral("Panel%1").arg(I));
      Panel->setMinimumWidth(120);
      FMain.RVLStatusBar_Main->addPermanentWidget(Panel);
      FStatusPanel = Panel;
    }
  }
  return FStatusPanel;
}

QLabel *TRVLMainTimeLineMouse::DropLabel() {
  if (FDropLabel == nullptr) {
    // The label falls back to the window as parent when there is no debug panel; either parent
    // deletes it.
    FDropLabel = new QLabel(FMain.Panel_Debug != nullptr ? FMain.Panel_Debug : &FMain);
    FDropLabel->setObjectName(QStringLiteral("Label_TimeLineDrop"));
    FDropLabel->hide();
  }
  return FDropLabel;
}

void TRVLMainTimeLineMouse::SetStatusText(const std::string &Text) {
  StatusPanel()->setText(QString::fromStdString(Text));
}

void TRVLMainTimeLineMouse::SetDebugDropText(const std::string &Text) {
  DropLabel()->setText(QString::fromStdString(Text));
}

bool TRVLMainTimeLineMouse::KeyValueText(PTrack *Track, PKey *Key, std::string &Value) {
  TRVLCustomKeyDialog *Dialog = Track->Interface().Info().KeyDialog();
  // A track type without a key dialog has no text for its values; false then leaves Value
  // untouched.
  if (Dialog == nullptr)
    return false;
  Value = Dialog->GetKeyValue(Key);
  return true;
}

bool TRVLMainTimeLineMouse::HasGraphDialog(PTrack *Track) {
  // The Graph methods below use Dialog() without testing it, so they may be called just for tracks
  // where this is true.
  return Track->Interface().Info().Dialog() != nullptr;
}

int TRVLMainTimeLineMouse::GraphKeyOnPoint(PTrack *Track, const TRVLTimeLineRect &Graph,
                                           const TRVLTimeLinePoint &Point, int Count) {
  return Track->Interface().Info().Dialog()->GetKeyOnPoint(Track, ToRect(Graph),
                                                           QPoint(Point.X, Point.Y), Count);
}

bool TRVLMainTimeLineMouse::GraphIsEditing(PTrack *Track) {
  return Track->Interface().Info().Dialog()->IsEditing();
}

void TRVLMainTimeLineMouse::GraphStartEditing(PObject *Object, PTrack *Track, int Count,
                                              std::set<int> &Keys, int FocusedKey) {
  Track->Interface().Info().Dialog()->StartEditing(Object, Track, FocusedKey, &Keys, Count);
}

int TRVLMainTimeLineMouse::GraphDoOnEditing(PTrack *Track, const TRVLTimeLinePoint &Point,
                                            const TRVLTimeLineRect &Graph) {
  return Track->Interface().Info().Dialog()->DoOnEditing(QPoint(Point.X, Point.Y), ToRect(Graph));
}

int TRVLMainTimeLineMouse::GraphFinishEditing(PTrack *Track, bool Cancel) {
  TRVLCustomTrackDialog *Dialog = Track->Interface().Info().Dialog();
  // A dialog without an undo manager is given the window's before it finishes; one that is already
  // set is kept.
  if (Dialog->UndoRedoManager == nullptr)
    Dialog->UndoRedoManager = &FMain.UndoRedoManager;
  return Dialog->FinishEditing(Cancel);
}

void TRVLMainTimeLineMouse::GraphEdited(PObject *Object, PTrack *Track) {
  // An edited value concerns the object's dialogs, its track and the actions, so all of them are
  // told; GraphCommitted merely redraws.
  FMain.ReloadObjectDialogs();
  FMain.ObjectTrackChanged(Object, Track);
  FMain.NotifyTracksChanged(Object);
  FMain.UpdateSelectionActions();
}

void TRVLMainTimeLineMouse::GraphCommitted() {
  RepaintTree();
  FMain.InvalidateViews();
}

void TRVLMainTimeLineMouse::RepaintTree() {
  if (FMain.VirtualDrawTree_TimeLine != nullptr)
    FMain.VirtualDrawTree_TimeLine->InvalidateNode();
}

// With a single node in the tree there is nothing to choose between, so the hit is ignored and the
// node just repainted.
void TRVLMainTimeLineMouse::FocusHitNode(const TRVLTimeLineHit &) { RepaintTree(); }

void TRVLMainTimeLineMouse::SequenceToggled(PObject *Object) {
  FMain.NotifyTracksChanged(Object);
  FMain.RebuildTimeLineRows();
  FMain.UpdateSelectionActions();
}

void TRVLMainTimeLineMouse::SelectionChanged() {
  FMain.UpdateSelectionActions();
  RepaintTree();
}

void TRVLMainTimeLineMouse::UpdateScanners() {
  FMain.UpdateSelectedKeysScanners();
  FMain.UpdateSelectedFrameScanner();
}

void TRVLMainTimeLineMouse::NotifyTracksChanged(PObject *Object) {
  FMain.NotifyTracksChanged(Object);
}

void TRVLMainTimeLineMouse::ObjectTrackChanged(PObject *Object, PTrack *Track) {
  FMain.ObjectTrackChanged(Object, Track);
}

void TRVLMainTimeLineMouse::SetActionsSuspended(bool Suspended) {
  // Blocked actions neither run nor answer their shortcuts' triggers until the release.
  if (Suspended && !FActionsSuspended) {
    // blockSignals returns the previous state, which is stored so that an action blocked before
    // the drag is still blocked after it.
    for (QAction *Action : FMain.ActionList_Main->findChildren<QAction *>())
      FBlockedActions.emplace_back(Action, Action->blockSignals(true));
  } else if (!Suspended && FActionsSuspended) {
    for (const auto &[Action, Was] : FBlockedActions)
      if (Action != nullptr)
        Action->blockSignals(Was);
    FBlockedActions.clear();
  }
  FActionsSuspended = Suspended;
}

bool TRVLMainTimeLineMouse::CanMoveKeys(const std::set<int> &Keys, int Count, int Offset,
                                        PSequence *Source, PSequence *Target) {
  // Interaction works in plain ints; here they become TRVLFrame for a position and TRVLFrameOffset
  // for a distance, as in the move methods that follow.
  return FMain.ObjectsTimeLine()->CanMoveKeys(Keys, Count, TRVLFrameOffset(Offset), Source, Target);
}

void TRVLMainTimeLineMouse::MoveKey(PSequence *Source, PSequence *Target, PObject *SourceObject,
                                    PObject *TargetObject, int OldFrame, int NewFrame) {
  FMain.ObjectsTimeLine()->MoveKey(Source, Target, SourceObject, TargetObject, TRVLFrame(OldFrame),
                                   TRVLFrame(NewFrame));
}

void TRVLMainTimeLineMouse::MoveKeys(PSequence *Source, PSequence *Target, PObject *SourceObject,
                                     PObject *TargetObject, const std::set<int> &Keys,
                                     int OnEdition, int Offset) {
  FMain.ObjectsTimeLine()->MoveKeys(Source, Target, SourceObject, TargetObject, Keys,
                                    TRVLFrame(OnEdition), TRVLFrameOffset(Offset));
}

void TRVLMainTimeLineMouse::MoveSequence(PSequence *Sequence, PTrack *Target, PObject *SourceObject,
                                         PObject *TargetObject, int Frame) {
  FMain.ObjectsTimeLine()->MoveSequence(Sequence, Target, SourceObject, TargetObject,
                                        TRVLFrame(Frame));
}

void TRVLMainTimeLineMouse::KeysDropped(const TRVLTimeLineHit &, PObject *, PObject *Target) {
  FMain.NotifyTracksChanged(Target);
}

void TRVLMainTimeLineMouse::RowDropped(const TRVLTimeLineHit &, PObject *, PObject *Target) {
  FMain.NotifyTracksChanged(Target);
}

void TRVLMainTimeLineMouse::ConnectCommand(TRVLMoveObjectKeyCommand &Command) {
  // The callback holds the window, not this object: the command can outlive this object, which is
  // a child of the window.
  TForm_Main *Main = &FMain;
  // The completion after undo and redo.
  Command.OnRestore = [Main](TRVLMoveObjectKeyCommand *C) {
    // Old and New keep their meaning for undo as well as redo, so a key moved between two
    // sequences reports both tracks either way. Within one sequence the track is reported if it
    // has more than one key there.
    if (C->OldParent != C->NewParent) {
      Main->ObjectTrackChanged(C->NewOwner, C->NewParent->Parent());
      Main->ObjectTrackChanged(C->OldOwner, C->OldParent->Parent());
    } else if (C->OldParent->Count() > 1) {
      Main->ObjectTrackChanged(C->OldOwner, C->OldParent->Parent());
    }
    Main->NotifyTracksChanged(C->OldOwner);
    // A move inside one object notifies that object once, not twice.
    if (C->NewOwner != C->OldOwner)
      Main->NotifyTracksChanged(C->NewOwner);
  };
}

void TRVLMainTimeLineMouse::ConnectCommand(TRVLExpandContractObjectKeysCommand &Command) {
  TForm_Main *Main = &FMain;
  Command.OnRestore = [Main](TRVLExpandContractObjectKeysCommand *C) {
    // As with a moved key, a sequence with a single key reports no track change, but the object is
    // notified regardless.
    if (C->Sequence->Count() > 1)
      Main->ObjectTrackChanged(C->Object, C->Sequence->Parent());
    Main->NotifyTracksChanged(C->Object);
  };
}

void TRVLMainTimeLineMouse::PushCommand(TRVLMoveObjectKeyCommand *Command) {
  FMain.UndoRedoManager.PushCommand(Command);
}

void TRVLMainTimeLineMouse::PushCommand(TRVLExpandContractObjectKeysCommand *Command) {
  FMain.UndoRedoManager.PushCommand(Command);
}

void TRVLMainTimeLineMouse::CreateDragPicture() {
  // A picture left from an earlier drag is removed first. The scroll offset at the start is kept
  // for MoveDragPicture to measure against.
  delete FDragImage;
  FDragImage = new TForm_DragImage(FMain.VirtualDrawTree_TimeLine->viewport());
  FDragStartOffset = FMain.VirtualDrawTree_TimeLine->HorizontalOffset();
}

void TRVLMainTimeLineMouse::DrawDragKeys(PSequence *Sequence, int FocusedKey,
                                         const std::set<int> *Keys, int Width) {
  TRVLTimeLineTree *Tree = FMain.VirtualDrawTree_TimeLine;
  const int ScrollBar = Tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Tree);
  // Needs the picture window to exist already, since its height sets the height of the drawing.
  // The keys take the colour of the first-selected-key scanner.
  FDragImage->SetPicture(TForm_DragImage::KeysPicture(
      FMain.TimeLineRows, Sequence, FocusedKey, Keys, Width, FDragImage->height(), ScrollBar,
      FMain.RVLTimeLineScanner_FirstSelectedKey->Color()));
}

void TRVLMainTimeLineMouse::DrawDragSequence(PSequence *Sequence, int FocusedKey, int Width) {
  FDragImage->SetPicture(
      TForm_DragImage::SequencePicture(FMain.TimeLineRows, Sequence, FocusedKey,
                                       Sequence->Parent() == FMain.SelectionInfo.Track(), Width));
}

void TRVLMainTimeLineMouse::MoveDragPicture(const TRVLTimeLinePoint &TreePoint, bool Raised) {
  // The picture keeps its distance to the pointer when the tree scrolls under it.
  const int Scrolled = FDragStartOffset - FMain.VirtualDrawTree_TimeLine->HorizontalOffset();
  FDragImage->MoveImage(
      QPoint(TreePoint.X + Scrolled, TreePoint.Y - (Raised ? FDragImage->height() : 0)));
}

void TRVLMainTimeLineMouse::DestroyDragPicture() {
  delete FDragImage;
  // Reset so that a later CreateDragPicture or a second destroy does not delete the same picture
  // again.
  FDragImage = nullptr;
}

int TRVLMainTimeLineMouse::TreeClientWidth() {
  // The viewport's width leaves out a visible vertical scroll bar, unlike the width of the tree
  // itself.
  return FMain.VirtualDrawTree_TimeLine->viewport()->width();
}

void WireTimeLineMouse(TForm_Main &Main) {
  // Owned by the window through its QObject parent, so no pointer needs keeping. The tree, its
  // header and the scanners must exist by now, as the calls below use them without a test.
  auto *Mouse = new TRVLMainTimeLineMouse(Main);
  TRVLTimeLineTree *Tree = Main.VirtualDrawTree_TimeLine;
  Tree->setFocusPolicy(Qt::StrongFocus);
  // Without tracking Qt sends moves only while a button is held, which is when a drag needs them.
  Tree->viewport()->setMouseTracking(false);
  // The viewport and the tree are filtered separately, because mouse events arrive at the viewport
  // and key and focus events at the tree.
  Tree->viewport()->installEventFilter(Mouse);
  Tree->installEventFilter(Mouse);
  Tree->Header()->installEventFilter(Mouse);
  Main.installEventFilter(Mouse);
  for (TRVLTimeLineScanner *Scanner :
       {Main.RVLTimeLineScanner_FrameOnEdition, Main.RVLTimeLineScanner_SelectedFrame,
        Main.RVLTimeLineScanner_FirstSelectedKey, Main.RVLTimeLineScanner_LastSelectedKey})
    Scanner->installEventFilter(Mouse);
}

} // namespace RVL
