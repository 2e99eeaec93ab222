/*
 * Turns mouse input on the objects tree and the four scanners into calls on Mouse.Interaction, and
 * answers what comes back through the hooks set in the constructor. Handlers go through Guarded,
 * which afterwards removes the drop mark and the row picture once the drag no longer calls for
 * them. An object drag starts with a press that grabs the row's picture, goes on with moves that
 * ask ObjectDragOver, and ends in ObjectDrop, which moves the object in the kernel and its node in
 * the model. Key, sequence and object drags share FDragImage; FObjectPicture tells whether an
 * object drag made it.
 */
#include "Tavrel_Modeller/RVLObjectsTimeLineMouseWiring.h"

#include "Tavrel3D_Controls/RVLTimeLineScanner.h"
#include "Tavrel_Custom_Dialogs/RVLChangeTypes.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLSceneTreeDrop.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Modeller/RVLSceneTreeView.h"
#include "Tavrel_Time_Line_Objects/Form_DragImage.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <functional>

namespace RVL {
namespace {

// Left and right held together give tbLeft | tbRight. A button outside the three adds nothing, so
// pressing a side button arrives as 0.
int ObjectsTreeButtons(Qt::MouseButtons Buttons) {
  return ((Buttons & Qt::LeftButton) ? tbLeft : 0) | ((Buttons & Qt::RightButton) ? tbRight : 0) |
         ((Buttons & Qt::MiddleButton) ? tbMiddle : 0);
}

// Button is the one that changed and Held the mask of those down; a move passes tbNone as Button.
// DoubleClick is left at its default, and the double-click handler sets it afterwards.
TRVLTimeLineMouse ObjectsTreeMouse(const QPoint &Point, int Button, int Held,
                                   Qt::KeyboardModifiers Modifiers) {
  TRVLTimeLineMouse Mouse;
  Mouse.Point = {Point.x(), Point.y()};
  Mouse.Button = Button;
  Mouse.Held = Held;
  Mouse.Shift = (Modifiers & Qt::ShiftModifier) != 0;
  Mouse.Ctrl = (Modifiers & Qt::ControlModifier) != 0;
  Mouse.Alt = (Modifiers & Qt::AltModifier) != 0;
  return Mouse;
}

// The place of a drop in a row, as the scene tree tells it: a band at the top and at the bottom
// of the row puts the object beside the node, the rest into it.
int ObjectsTreeDropMode(const QRect &Row, int Y) {
  // A row 22 high gets a margin of 4: offsets 0 to 3 are above, 18 to 21 below and 4 to 17 on the
  // node. The clamp keeps the bands at 2 pixels in a row 8 high and at 12 in a row 100 high.
  const int Margin = std::clamp(static_cast<int>(Row.height() / 5.5), 2, 12);
  if (Y - Row.top() < Margin)
    return dmAbove;
  if (Row.bottom() - Y < Margin)
    return dmBelow;
  return dmOnNode;
}

// A line between two rows, or a frame around the first column of a row; lets the mouse through.
class TObjectsTreeDropMark : public QWidget {
public:
  explicit TObjectsTreeDropMark(QWidget *Viewport) : QWidget(Viewport) {
    setObjectName(QStringLiteral("DropMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A FocusOut of the tree ends the drag in eventFilter, so the mark must not be able to take
    // the focus.
    setFocusPolicy(Qt::NoFocus);
    hide();
  }
  bool Frame = false;

protected:
  // The frame is inset by one pixel on each side to keep the two-pixel stroke inside the widget.
  // The line runs at half height, which is y = 2 in the 4-pixel strip that ShowDropMark lays out.
  void paintEvent(QPaintEvent *) override {
    QPainter Canvas(this);
    Canvas.setPen(QPen(palette().color(QPalette::Highlight), 2));
    if (Frame)
      Canvas.drawRect(rect().adjusted(1, 1, -1, -1));
    else
      Canvas.drawLine(0, height() / 2, width(), height() / 2);
  }
};

} // namespace

TRVLObjectsTimeLineMouseWiring::TRVLObjectsTimeLineMouseWiring(TForm_Main &Main,
                                                               TForm_ObjectsTimeLine &Window)
    : QObject(&Window), Mouse(Window), FMain(Main), FWindow(Window),
      FTree(Window.VirtualDrawTree_TimeLine_Objects) {
  // Of looks the wiring up by this name, so the two strings must stay equal.
  setObjectName(QStringLiteral("TimeLineMouse"));
  // The window may be wired to the main window after its tree: the rows' geometry is read here.
  const TRVLTimeLineRows &Rows = Main.TimeLineRows;
  // The metrics are assigned once, here; this class does not carry over a later change of the main
  // window's rows.
  Mouse.Interaction.Metrics.FrameWidth = Rows.FFrameWidth;
  Mouse.Interaction.Metrics.FrameZeroX = Rows.FFrameZeroX;
  Mouse.Interaction.Metrics.TrackRowHeight = Rows.FTrackRowHeight;
  Mouse.Interaction.Metrics.ExpandedHeight = Rows.FExpandedHeight;
  Mouse.Interaction.Metrics.ButtonMargin = Rows.FButtonMargin;
  Mouse.OnHitTest = [this](const TRVLTimeLinePoint &Point) { return HitTest(Point); };
  Mouse.OnFocusNode = [this](const TRVLTimeLineHit &Hit) { FocusNode(Hit); };
  Mouse.OnObjectDragOver = [this](const TRVLTimeLineHit &Hit, const TRVLTimeLinePoint &Point) {
    return ObjectDragOver(Hit, Point);
  };
  Mouse.OnObjectDrop = [this](const TRVLTimeLineHit &Hit, const TRVLTimeLinePoint &Point) {
    ObjectDrop(Hit, Point);
  };
  Mouse.OnSetFrameOnEdition = [this](int Frame) { FMain.SetFrameOnEdition(Frame); };
  Mouse.OnSuspendActions = [this](bool Suspended) { SuspendActions(Suspended); };
  // The draw and move hooks below use FDragImage without a check, so this hook has to run before
  // them. A picture left from an earlier drag is deleted first, and the scroll offset noted here
  // is the base from which OnMoveDragPicture measures scrolling.
  Mouse.OnCreateDragPicture = [this] {
    delete FDragImage;
    FDragImage = new TForm_DragImage(Tree()->viewport());
    FDragStartOffset = Tree()->HorizontalOffset();
  };
  Mouse.OnDrawDragKeys = [this](PSequence *Sequence, int FocusedKey, const std::set<int> *Keys,
                                int Width) {
    const int ScrollBar = Tree()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Tree());
    FDragImage->SetPicture(TForm_DragImage::KeysPicture(
        FMain.TimeLineRows, Sequence, FocusedKey, Keys, Width, FDragImage->height(), ScrollBar,
        FWindow.RVLTimeLineScanner_FirstSelectedKey->Color()));
  };
  Mouse.OnDrawDragSequence = [this](PSequence *Sequence, int FocusedKey, int Width) {
    FDragImage->SetPicture(TForm_DragImage::SequencePicture(
        FMain.TimeLineRows, Sequence, FocusedKey,
        Sequence->Parent() == FWindow.SelectionInfo.Track(), Width));
  };
  Mouse.OnMoveDragPicture = [this](const TRVLTimeLinePoint &Point, bool Raised) {
    // The picture keeps its distance to the pointer when the tree scrolls under it.
    const int Scrolled = FDragStartOffset - Tree()->HorizontalOffset();
    // With the offset at 100 when the drag began and 130 now, Scrolled is -30, and a pointer at x
    // 200 places the picture at 170. Raised lifts the picture by its own height.
    FDragImage->MoveImage(
        QPoint(Point.X + Scrolled, Point.Y - (Raised ? FDragImage->height() : 0)));
  };
  Mouse.OnDestroyDragPicture = [this] {
    delete FDragImage;
    FDragImage = nullptr;
    HideDropMark();
  };
  Mouse.OnTreeClientWidth = [this] { return Tree()->viewport()->width(); };
  Mouse.OnRenameObject = [this] { FWindow.Action_RenameExecute(); };
  Mouse.OnEditKey = [this] { FWindow.MenuItem_TimeLine_EditKeyClick(nullptr); };
  Mouse.OnEditKeys = [this] { FWindow.MenuItem_TimeLine_EditKeysClick(nullptr); };

  TRVLObjectsTimeLineTree *View = Tree();
  View->OnMouseDown = [this](const QPoint &Point, Qt::MouseButton Button,
                             Qt::KeyboardModifiers Modifiers) {
    // The press focuses its node first (the focus change clears another node's track and keys),
    // then the rules select within it.
    const TRVLObjectsTimeLineTree::THitInfo Info = Tree()->HitTest(Point);
    if (Info.Node.isValid())
      Guarded([&] { Tree()->setCurrentIndex(Info.Node); });
    const int Pressed = ObjectsTreeButtons(Button);
    // The pressed button is or-ed into Held, so the rules see it as down whatever QApplication
    // reports at this moment.
    const TRVLTimeLineMouse M = ObjectsTreeMouse(
        Point, Pressed, Pressed | ObjectsTreeButtons(QApplication::mouseButtons()), Modifiers);
    Guarded([&] { Mouse.Interaction.MouseDown(M); });
    // Each press discards the previous picture, and only a left press in the first column takes a
    // new one; FollowObjectDrag does nothing without it. TakeObjectRowPicture reads the current
    // row, so it has to come after the focus change above.
    FObjectRowPicture = QImage();
    if (Info.Node.isValid() && Info.Column == 0 && Button == Qt::LeftButton)
      TakeObjectRowPicture(Point);
  };
  View->OnMouseMove = [this](const QPoint &Point, Qt::MouseButtons Buttons,
                             Qt::KeyboardModifiers Modifiers) {
    const TRVLTimeLineMouse M =
        ObjectsTreeMouse(Point, tbNone, ObjectsTreeButtons(Buttons), Modifiers);
    // The rules come first because this very move may start the drag, and FollowObjectDrag asks
    // whether one is running.
    Guarded([&] { Mouse.Interaction.MouseMove(M); });
    FollowObjectDrag(Point);
  };
  View->OnMouseUp = [this](const QPoint &Point, Qt::MouseButton Button,
                           Qt::KeyboardModifiers Modifiers) {
    const int Released = ObjectsTreeButtons(Button);
    // The mirror of the press: the released button is masked out of Held, so it never counts as
    // still down.
    const TRVLTimeLineMouse M = ObjectsTreeMouse(
        Point, Released, ObjectsTreeButtons(QApplication::mouseButtons()) & ~Released, Modifiers);
    Guarded([&] { Mouse.Interaction.MouseUp(M); });
  };
  // The double click is passed on as a press with DoubleClick set, whichever button made it; only
  // the left button then also runs the tree's double-click action.
  View->OnDblClick = [this](const QPoint &Point, Qt::MouseButton Button,
                            Qt::KeyboardModifiers Modifiers) {
    TRVLTimeLineMouse M =
        ObjectsTreeMouse(Point, ObjectsTreeButtons(Button), ObjectsTreeButtons(Button), Modifiers);
    M.DoubleClick = true;
    Guarded([&] { Mouse.Interaction.MouseDown(M); });
    if (Button == Qt::LeftButton)
      Guarded([&] { Mouse.VirtualDrawTree_TimeLine_ObjectsDblClick(); });
  };
  // The tree is watched for Esc and the loss of focus, and the window for deactivation and modal
  // blocking, while the scanners' presses, moves and releases reach the rules through the filter
  // alone. Qt drops the filters when this object dies, which leaves only the tree's callbacks for
  // the destructor to undo.
  View->installEventFilter(this);
  FWindow.installEventFilter(this);
  for (TRVLTimeLineScanner *Scanner :
       {FWindow.RVLTimeLineScanner_FrameOnEdition, FWindow.RVLTimeLineScanner_SelectedFrame,
        FWindow.RVLTimeLineScanner_FirstSelectedKey, FWindow.RVLTimeLineScanner_LastSelectedKey})
    Scanner->installEventFilter(this);
}

// Going away in the middle of a drag must not leave the window's actions blocked. The tree's
// callbacks capture this object, so they are cleared when the tree outlives it; when the window
// itself is being destroyed, Tree() gives null and there is nothing to clear.
TRVLObjectsTimeLineMouseWiring::~TRVLObjectsTimeLineMouseWiring() {
  SuspendActions(false);
  if (TRVLObjectsTimeLineTree *View = Tree()) {
    View->OnMouseDown = nullptr;
    View->OnMouseMove = nullptr;
    View->OnMouseUp = nullptr;
    View->OnDblClick = nullptr;
  }
}

// Null when the window has no wiring yet, which WireObjectsTimeLineMouse uses to avoid making a
// second one.
TRVLObjectsTimeLineMouseWiring *TRVLObjectsTimeLineMouseWiring::Of(TForm_ObjectsTimeLine &Window) {
  return Window.findChild<TRVLObjectsTimeLineMouseWiring *>(QStringLiteral("TimeLineMouse"),
                                                            Qt::FindDirectChildrenOnly);
}

TRVLObjectsTimeLineTree *TRVLObjectsTimeLineMouseWiring::Tree() const {
  // Null too while the window (this one's parent) or the tree is being destroyed: their last
  // events (hide, focus out) come from QWidget's destructor, when they are a time line and a tree
  // no longer, and nothing may then run on the window.
  if (dynamic_cast<TForm_ObjectsTimeLine *>(parent()) == nullptr)
    return nullptr;
  return dynamic_cast<TRVLObjectsTimeLineTree *>(FTree.data());
}

// Handlers capture the caller's locals by reference, so RunMenuCommand has to run them before it
// returns. The checks below follow each handler, which spares the handlers from cleaning up
// themselves.
template <class F> void TRVLObjectsTimeLineMouseWiring::Guarded(F &&Handler) {
  FWindow.RunMenuCommand(std::function<void()>(std::forward<F>(Handler)));
  // The mark shows only while the drag's last move over the tree was accepted: a move off the
  // first column, a drop, Esc or a lost release takes it away.
  if (!Mouse.Interaction.Dragging() || !Mouse.Interaction.LastDragAccepted())
    HideDropMark();
  // The row picture has a weaker condition than the mark: over a place that refuses the drop the
  // mark goes, but the picture stays with the pointer until the drag ends.
  if (!Mouse.Interaction.Dragging())
    DropObjectPicture();
}

// Returns true, which stops the event, only for the Esc that cancels a drag; everything else still
// reaches the watched widget after the rules have seen it.
bool TRVLObjectsTimeLineMouseWiring::eventFilter(QObject *Watched, QEvent *Event) {
  TRVLObjectsTimeLineTree *View = Tree();
  if (View == nullptr)
    return false;
  TRVLTimeLineInteraction &Interaction = Mouse.Interaction;
  const QEvent::Type Type = Event->type();
  if (Watched == &FWindow) {
    // Another window took over while a button was held here, or a modal window opened over this
    // one: that need not take the focus from it, but the release goes there.
    if (Type == QEvent::WindowDeactivate || Type == QEvent::WindowBlocked)
      Guarded([&] { Interaction.LostRelease(); });
    return false;
  }
  if (Watched == View) {
    switch (Type) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Escape && Interaction.Dragging()) {
        Guarded([&] { Interaction.CancelDrag(); });
        return true;
      }
      return false;
    case QEvent::FocusOut:
    case QEvent::Hide:
      // A popup, a modal window or another window took the keyboard, and with it the release:
      // what the press began ends here as the release would have ended it.
      Guarded([&] { Interaction.LostRelease(); });
      return false;
    default:
      return false;
    }
  }
  TRVLTimeLineInteraction::TRVLScanner Scanner = TRVLTimeLineInteraction::scFrameOnEdition;
  if (Watched == FWindow.RVLTimeLineScanner_FrameOnEdition)
    Scanner = TRVLTimeLineInteraction::scFrameOnEdition;
  else if (Watched == FWindow.RVLTimeLineScanner_SelectedFrame)
    Scanner = TRVLTimeLineInteraction::scSelectedFrame;
  else if (Watched == FWindow.RVLTimeLineScanner_FirstSelectedKey)
    Scanner = TRVLTimeLineInteraction::scFirstSelectedKey;
  else if (Watched == FWindow.RVLTimeLineScanner_LastSelectedKey)
    Scanner = TRVLTimeLineInteraction::scLastSelectedKey;
  else
    return false;
  auto *Widget = static_cast<QWidget *>(Watched);
  // The pointer's x in the tree's viewport, where the frames are counted.
  const auto TreeX = [&](const QMouseEvent &Mouse) {
    // The event's position is relative to the scanner, a widget that has its own origin, so it
    // goes through global coordinates to become an x of the viewport.
    return View->viewport()->mapFromGlobal(Widget->mapToGlobal(Mouse.position().toPoint())).x();
  };
  // Refreshed before each scanner event, since the keys column may have moved since the last one
  // through scrolling or resizing.
  Interaction.SetKeysLeft(View->ColumnLeft(2));
  switch (Type) {
  case QEvent::MouseButtonPress: {
    const int Button = ObjectsTreeButtons(static_cast<QMouseEvent *>(Event)->button());
    Guarded([&] { Interaction.ScannerMouseDown(Scanner, Button); });
    return false;
  }
  case QEvent::MouseMove: {
    auto *Moved = static_cast<QMouseEvent *>(Event);
    const int X = TreeX(*Moved);
    const int Held = ObjectsTreeButtons(Moved->buttons());
    Guarded([&] { Interaction.ScannerMouseMove(Scanner, Held, X); });
    return false;
  }
  case QEvent::MouseButtonRelease: {
    auto *Released = static_cast<QMouseEvent *>(Event);
    const int X = TreeX(*Released);
    const int Button = ObjectsTreeButtons(Released->button());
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

// Fills the hit step by step. Without a tree it stays at its defaults; off the rows it carries
// only the extent of the keys column, which is set before the node is looked up.
TRVLTimeLineHit TRVLObjectsTimeLineMouseWiring::HitTest(const TRVLTimeLinePoint &Point) const {
  TRVLTimeLineHit Hit;
  TRVLObjectsTimeLineTree *View = Tree();
  if (View == nullptr)
    return Hit;
  Hit.KeysLeft = View->ColumnLeft(2);
  Hit.KeysWidth = View->ColumnWidth(2);
  const QPoint At(Point.X, Point.Y);
  const TRVLObjectsTimeLineTree::THitInfo Info = View->HitTest(At);
  if (!Info.Node.isValid())
    return Hit;
  Hit.Node = true;
  Hit.Object = FWindow.NodeObject(Info.Node);
  const QRect Row = View->visualRect(Info.Node);
  Hit.NodeTop = Row.top();
  switch (Info.Column) {
  case 0: {
    Hit.Role = crObjects;
    const int Left = View->NodeContentLeft(Info.Node);
    // The label's range includes its left edge but not its right: with Left 40 and a width of 60,
    // x from 40 to 99 is on the label.
    Hit.OnLabel =
        Point.X >= Left &&
        Point.X < Left + FWindow.VirtualDrawTree_TimeLine_ObjectsGetNodeWidth(Info.Node, 0);
    // The drop mode is worked out only for the first column; in the others it keeps its default.
    Hit.DropMode = ObjectsTreeDropMode(Row, Point.Y);
    break;
  }
  case 1:
    Hit.Role = crCaptions;
    break;
  case 2:
    Hit.Role = crKeys;
    break;
  // A point on a row but outside the three columns still reports its node, with no role.
  default:
    Hit.Role = crNone;
  }
  return Hit;
}

void TRVLObjectsTimeLineMouseWiring::FocusNode(const TRVLTimeLineHit &Hit) {
  TRVLObjectsTimeLineTree *View = Tree();
  if (View == nullptr || Hit.Object == nullptr)
    return;
  const QModelIndex Node = FMain.FindItemNode(View, Hit.Object);
  // Setting the current row again is skipped, and so is a hit whose object has no row in this
  // tree.
  if (Node.isValid() && Node != View->currentIndex())
    View->setCurrentIndex(Node);
}

// The dragged object is the current row, which the press made current. A row cannot be dropped on
// itself, and for other rows the scene tree's rule decides; the mark is shown or hidden to match
// the answer.
bool TRVLObjectsTimeLineMouseWiring::ObjectDragOver(const TRVLTimeLineHit &Hit,
                                                    const TRVLTimeLinePoint &Point) {
  TRVLObjectsTimeLineTree *View = Tree();
  const QModelIndex Target = View->HitTest(QPoint(Point.X, Point.Y)).Node;
  const QModelIndex Dragged = View->currentIndex();
  bool Accepted = false;
  if (Target.isValid() && Dragged.isValid() && Target != Dragged)
    Accepted =
        SceneTreeDropAccepted(FMain.NodeItem(Dragged), nullptr, false, FMain.NodeItem(Target),
                              static_cast<TRVLDropMode>(Hit.DropMode));
  if (Accepted)
    ShowDropMark(Target, Hit.DropMode);
  else
    HideDropMark();
  return Accepted;
}

void TRVLObjectsTimeLineMouseWiring::ObjectDrop(const TRVLTimeLineHit &Hit,
                                                const TRVLTimeLinePoint &Point) {
  HideDropMark();
  TRVLObjectsTimeLineTree *View = Tree();
  const QModelIndex Target = View->HitTest(QPoint(Point.X, Point.Y)).Node;
  const QModelIndex Focused = View->currentIndex();
  if (!Target.isValid() || !Focused.isValid() || Focused == Target)
    return;
  PObject *Dragged = FMain.NodeItem(Focused);
  PObject *TargetObject = FMain.NodeItem(Target);
  const auto Mode = static_cast<TRVLDropMode>(Hit.DropMode);
  // The drop is asked again: the scene may have changed since the last drag over.
  if (Dragged == nullptr || TargetObject == nullptr ||
      !SceneTreeDropAccepted(Dragged, nullptr, false, TargetObject, Mode))
    return;
  const TRVLObjectDrop Drop = PlanObjectDrop(Dragged, TargetObject, Mode);
  // Drop.Parent is dereferenced only after Drop.Move has been found true, so the order of the two
  // tests matters.
  if (!Drop.Move || !NestingAllowsEdit(*Drop.Parent, *Dragged))
    return;
  // The old place is noted before anything moves, because the undo command pushed below needs it
  // and neither the object nor its index can tell it afterwards.
  PObject *OldParent = Dragged->Interface().Parent();
  const int OldIndex = Focused.row();
  // The nodes are found while the tree still mirrors the kernel.
  const QModelIndex ParentNode = FMain.FindItemNode(View, Drop.Parent);
  // The new parent's children are set up before the kernel changes, so MoveNode starts from rows
  // that match the old order.
  FMain.SceneTreeModel->InitChildren(ParentNode);
  // Called here while the object still hangs under its old parent, and again after the insertion,
  // when the same call reaches the new one.
  FMain.UnevaluateParent(Dragged);
  Dragged->Interface().DetachFromParent();
  // The position applies to a list the object has already left: taking A out of A, B, C and
  // inserting it at 1 gives B, A, C. MoveNode gets the same number, so kernel and tree agree.
  Dragged->Interface().InsertTo(Drop.Position, Drop.Parent->Interface());
  const QModelIndex Moved = FMain.SceneTreeModel->MoveNode(Focused, ParentNode, Drop.Position);
  if (Drop.Into) {
    // Both trees show the moved node's new parent open.
    View->expand(Moved.parent());
    FMain.VirtualDrawTree_Main->expand(Moved.parent());
  }
  // Focused described the old place; from the move on, only Moved may be used.
  View->setCurrentIndex(Moved);
  FMain.UnevaluateParent(Dragged);
  FMain.PushMoveObjectCommand(Dragged, OldParent, OldIndex);
  if (Dragged == FMain.SelectionInfo.Object())
    FMain.UpdateSelectedObjectLabel(Dragged);
  FMain.BroadcastObjectChange(nullptr, nullptr, ChangeTypes{ctReferences}, true);
}

void TRVLObjectsTimeLineMouseWiring::ShowDropMark(const QModelIndex &Node, int Mode) {
  TRVLObjectsTimeLineTree *View = Tree();
  // The mark is made at the first accepted drag over and then reused. The cast below holds because
  // FDropMark is assigned nowhere else.
  if (FDropMark == nullptr)
    FDropMark = new TObjectsTreeDropMark(View->viewport());
  auto *Mark = static_cast<TObjectsTreeDropMark *>(FDropMark.data());
  const QRect Row = View->visualRect(Node);
  const int Left = View->ColumnLeft(0);
  const int Width = View->ColumnWidth(0);
  Mark->Frame = Mode == dmOnNode;
  // For a row with top 40 and height 20, above gives y 38 to 41 and below gives 58 to 61, each
  // centred on the row's edge. Below one row and above the next therefore draw in the same place.
  if (Mode == dmOnNode)
    Mark->setGeometry(Left, Row.top(), Width, Row.height());
  else
    Mark->setGeometry(Left, (Mode == dmAbove ? Row.top() : Row.bottom() + 1) - 2, Width, 4);
  Mark->update();
  Mark->show();
  Mark->raise();
}

void TRVLObjectsTimeLineMouseWiring::HideDropMark() {
  if (FDropMark != nullptr)
    FDropMark->hide();
}

void TRVLObjectsTimeLineMouseWiring::TakeObjectRowPicture(const QPoint &Press) {
  TRVLObjectsTimeLineTree *View = Tree();
  const QModelIndex Pressed = View->currentIndex();
  if (!Pressed.isValid())
    return;
  const QRect Row = View->visualRect(Pressed);
  const QRect Cell(View->ColumnLeft(0), Row.top(), View->ColumnWidth(0), Row.height());
  FObjectRowPicture = View->viewport()->grab(Cell).toImage();
  // A press at (30, 47) in a cell starting at (0, 40) gives a grip of (30, 7); with the pointer
  // later at (50, 100), FollowObjectDrag puts the picture at (20, 93).
  FObjectGrip = Press - Cell.topLeft();
}

// Runs after each move but acts only in a drag of the object itself: with a track, sequence or key
// selected the target is not stObject, and the picture is left to the drag hooks.
void TRVLObjectsTimeLineMouseWiring::FollowObjectDrag(const QPoint &Point) {
  TRVLObjectsTimeLineTree *View = Tree();
  if (View == nullptr || !Mouse.Interaction.Dragging() || FObjectRowPicture.isNull() ||
      FWindow.SelectionInfo.SelectionTarget() != TRVLObjectsTimeLineSelectionInfo::stObject)
    return;
  // The first move of the drag makes the picture; the later ones only shift it.
  if (!FObjectPicture) {
    delete FDragImage;
    FDragImage = new TForm_DragImage(View->viewport());
    FDragImage->SetPicture(FObjectRowPicture);
    FObjectPicture = true;
  }
  FDragImage->MoveImage(Point - FObjectGrip);
}

// Guarded calls this after any handler that leaves no drag running, so the flag is what protects a
// picture made by OnCreateDragPicture.
void TRVLObjectsTimeLineMouseWiring::DropObjectPicture() {
  if (!FObjectPicture)
    return;
  FObjectPicture = false;
  delete FDragImage;
  FDragImage = nullptr;
}

void TRVLObjectsTimeLineMouseWiring::SuspendActions(bool Suspended) {
  // Blocked actions neither run nor answer their shortcuts' triggers until the release.
  if (Suspended && FBlockedActions.empty()) {
    // The earlier blocking state is kept with each action, so one that was already blocked stays
    // blocked after the release. A second suspend is ignored while the list is filled; otherwise
    // it would record the blocked state as the one to restore.
    for (QAction *Action : FWindow.findChildren<QAction *>())
      FBlockedActions.emplace_back(Action, Action->blockSignals(true));
  } else if (!Suspended) {
    // The pointers are guarded, so an action deleted while suspended is skipped.
    for (const auto &[Action, Was] : FBlockedActions)
      if (Action != nullptr)
        Action->blockSignals(Was);
    FBlockedActions.clear();
  }
}

void WireObjectsTimeLineMouse(TForm_Main &Main, TForm_ObjectsTimeLine &Window) {
  if (Window.VirtualDrawTree_TimeLine_Objects == nullptr ||
      TRVLObjectsTimeLineMouseWiring::Of(Window) != nullptr)
    return;
  // The result is not stored: the window is the parent and deletes the wiring.
  new TRVLObjectsTimeLineMouseWiring(Main, Window);
}

} // namespace RVL
