// The main window's time-line panel under the views: the rows of the selected object's tracks,
// their painting, the header's ruler, the four scanners, the "Object Tracks" item and the
// refreshes after track and key changes.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLTimeLineScanner.h"
#include "Tavrel3D_Managers/RVLAnimationManagerFrame.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLMainTimeLineMouse.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineTree.h"

#include <QAction>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace RVL {
namespace {

// Shows the selected object's tracks as a single tree node, with four scanner widgets laid over it
// as vertical markers. RebuildTimeLineRows fits the selection to the tracks the object has now,
// sets the node's height and moves the scanners; the draw callbacks then read SelectionInfo and
// TimeLineRows afresh at each paint. Since the scanners are not part of the tree, they must be
// placed again after a scroll, a resize or a change of frame or selection. CreateTimeLinePanel has
// to run before the rows are rebuilt. Key notices from the dialogs come back through
// ConnectKeyNotices and end in the same rebuild.
TRVLTimeLineScanner *MakeTimeLineScanner(QWidget *Panel, const char *Name, int Width, int Height,
                                         const QColor &Color, int Separation) {
  auto *Scanner = new TRVLTimeLineScanner(Panel);
  Scanner->setObjectName(QString::fromLatin1(Name));
  Scanner->SetColor(Color);
  Scanner->SetHeaderSize(8);
  Scanner->SetHeaderSeparation(Separation);
  Scanner->resize(Width, Height);
  // Hidden until needed: creation shows only the frame-on-edition scanner, and the update methods
  // show the others as the selection requires.
  Scanner->hide();
  return Scanner;
}

} // namespace

// Parent must be a QSplitter, as the cast is unchecked, and must already hold one widget: a child
// widget joins the splitter at its end, so the panel becomes index 1 and the animation frame index
// 2, which the stretch factors and the handle below rely on.
void TForm_Main::CreateTimeLinePanel(QWidget *Parent) {
  auto *Right = static_cast<QSplitter *>(Parent);
  Panel_ObjectTracksBackground = new QWidget(Right);
  Panel_ObjectTracksBackground->setObjectName(QStringLiteral("Panel_ObjectTracksBackground"));
  Panel_ObjectTracksBackground->resize(Panel_ObjectTracksBackground->width(), 140);
  auto *Layout = new QVBoxLayout(Panel_ObjectTracksBackground);
  Layout->setContentsMargins(0, 0, 0, 0);
  VirtualDrawTree_TimeLine = new TRVLTimeLineTree(Panel_ObjectTracksBackground);
  VirtualDrawTree_TimeLine->setObjectName(QStringLiteral("VirtualDrawTree_TimeLine"));
  Layout->addWidget(VirtualDrawTree_TimeLine);
  VirtualDrawTree_TimeLine->OnDrawNode = [this](QPainter &Canvas, const QRect &Content,
                                                int Column) {
    VirtualDrawTree_TimeLineDrawNode(Canvas, Content, Column);
  };
  VirtualDrawTree_TimeLine->OnHeaderDraw = [this](QPainter &Canvas, const QRect &Rect,
                                                  const QRect &Clip, int Column) {
    VirtualDrawTree_TimeLineHeaderDraw(Canvas, Rect, Clip, Column);
  };
  VirtualDrawTree_TimeLine->OnResize = [this] { VirtualDrawTree_TimeLineResize(); };
  // Scrolling moves the keys column under the scanners, so it needs the same placement as a
  // resize.
  VirtualDrawTree_TimeLine->OnScroll = [this](int) { VirtualDrawTree_TimeLineResize(); };
  // The scanners lie over the tree, each a child of the panel.
  RVLTimeLineScanner_FrameOnEdition =
      MakeTimeLineScanner(Panel_ObjectTracksBackground, "RVLTimeLineScanner_FrameOnEdition", 7, 120,
                          QColor(0, 128, 0), 20);
  RVLTimeLineScanner_FrameOnEdition->setCursor(Qt::SizeHorCursor);
  RVLTimeLineScanner_FrameOnEdition->show();
  RVLTimeLineScanner_SelectedFrame =
      MakeTimeLineScanner(Panel_ObjectTracksBackground, "RVLTimeLineScanner_SelectedFrame", 5, 28,
                          QColor(0, 0, 128), 14);
  RVLTimeLineScanner_SelectedFrame->SetHeaderTransparent(true);
  RVLTimeLineScanner_FirstSelectedKey =
      MakeTimeLineScanner(Panel_ObjectTracksBackground, "RVLTimeLineScanner_FirstSelectedKey", 7,
                          120, QColor(160, 160, 164), 20);
  RVLTimeLineScanner_FirstSelectedKey->setCursor(Qt::SizeHorCursor);
  RVLTimeLineScanner_LastSelectedKey =
      MakeTimeLineScanner(Panel_ObjectTracksBackground, "RVLTimeLineScanner_LastSelectedKey", 7,
                          120, QColor(160, 160, 164), 20);
  RVLTimeLineScanner_LastSelectedKey->setCursor(Qt::SizeHorCursor);
  TimeLineRows.TrackImages = PngImageList_Manager16;
  // Without a render manager the ruler starts with 101 frames. The column width is read only after
  // the count has been applied.
  TimeLineRows.ApplyFrameCount(FRenderManager != nullptr ? FRenderManager->GetFrameCount() : 101,
                               VirtualDrawTree_TimeLine->HeaderFont());
  VirtualDrawTree_TimeLine->SetColumnWidth(1, TimeLineRows.KeysColumnWidth());

  RVLAnimationManagerFrame = new TRVLAnimationManagerFrame(RVLAnimationManager, Right);
  Right->setStretchFactor(0, 4);
  Right->setStretchFactor(1, 1);
  Right->setStretchFactor(2, 0);
  // Handle 1 is the one directly above widget 1, the tracks panel.
  Splitter_ObjectTracks = Right->handle(1);
  Splitter_ObjectTracks->setObjectName(QStringLiteral("Splitter_ObjectTracks"));
  // Both start hidden; "Object Tracks" shows them.
  Panel_ObjectTracksBackground->hide();
  WireTimeLineMouse(*this);
}

// Toggles the panel. The test uses isHidden, the widget's own flag, because isVisible would also
// be false while the main window itself is not shown.
void TForm_Main::MenuItem_MainMenu_ObjectTracksClick() {
  QWidget *Area = Panel_ObjectTracksBackground->parentWidget();
  const bool Updates = Area->updatesEnabled();
  Area->setUpdatesEnabled(false);
  // Puts back the earlier updates state on every way out, rather than simply enabling updates, so
  // a caller that had already suspended them keeps them suspended.
  struct TObjectTracksUpdatesBack {
    QWidget *Area;
    bool Updates;
    ~TObjectTracksUpdatesBack() { Area->setUpdatesEnabled(Updates); }
  } Back{Area, Updates};
  // The splitter's handle follows the panel, which opens 140 pixels high.
  const bool Show = Panel_ObjectTracksBackground->isHidden();
  Panel_ObjectTracksBackground->setVisible(Show);
  if (Show) {
    auto *Splitter = static_cast<QSplitter *>(Area);
    QList<int> Sizes = Splitter->sizes();
    // The missing height comes from the widget above, so the sum stays the same: 500 and 60 become
    // 420 and 140. If both together have 140 or less, the sizes stay as they are, since the upper
    // one would be left with nothing.
    if (Sizes.size() >= 2 && Sizes[1] < 140 && Sizes[0] + Sizes[1] > 140) {
      Sizes[0] -= 140 - Sizes[1];
      Sizes[1] = 140;
      Splitter->setSizes(Sizes);
    }
  }
  // The check mark is read back from the panel, so it cannot differ from what is shown.
  if (QAction *Item = findChild<QAction *>(QStringLiteral("MenuItem_MainMenu_ObjectTracks")))
    Item->setChecked(!Panel_ObjectTracksBackground->isHidden());
  VirtualDrawTree_TimeLineResize();
}

// Call this whenever the selected object or its tracks may have changed. Without an object the
// tree has no node, which is what lets the draw callback demand an object.
void TForm_Main::RebuildTimeLineRows() {
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr) {
    VirtualDrawTree_TimeLine->SetRootNodeCount(0);
    RVL_MAIN_CHECK(VirtualDrawTree_TimeLine->RootNodeCount() == 0,
                   "VirtualDrawTree_TimeLine->RootNodeCount == 0");
    UpdateSelectedFrameScanner();
    UpdateSelectedKeysScanners();
    RefreshSelectionActions();
    return;
  }
  VirtualDrawTree_TimeLine->SetRootNodeCount(1);
  std::vector<PTrack *> Tracks;
  GetObjectTracks(Object->Interface(), Tracks);
  // The one node is the focused node: its selection is checked against the tracks it has now.
  const bool DialogSelected = SelectionInfo.DialogSelectedKey();
  const int Focused = SelectionInfo.FocusedKey();
  std::set<int> Keys;
  SelectionInfo.GetSelectedKeys(Keys);
  const int OldSequence = SelectionInfo.SequenceIndex();
  if (SelectionInfo.TrackIndex() >= 0) {
    PTrack *Selected = SelectionInfo.Track();
    int Index = -1;
    // The track is found again by pointer, not by its old position: if it now stands at 1 instead
    // of 2, the selection follows it to 1. A track that is no longer in the list gives -1.
    for (int I = 0; I < static_cast<int>(Tracks.size()); ++I)
      if (Tracks[I] == Selected)
        Index = I;
    SelectionInfo.SetTrackIndex(Index);
    // Sequences are numbered like their tracks, so both indexes are equal, or the sequence index
    // is -1 when the track has no sequence.
    if (Index >= 0 && OldSequence >= 0)
      SelectionInfo.SetSequenceIndex(Tracks[Index]->Sequence() != nullptr ? Index : -1);
  }
  if (SelectionInfo.SequenceIndex() >= 0) {
    PSequence *Sequence = Tracks[SelectionInfo.SequenceIndex()]->Sequence();
    // Only keys that still exist are selected again: with 10, 20 and 30 selected and 20 deleted,
    // 10 and 30 remain.
    SelectionInfo.ClearSelectedKeys();
    for (const int Key : Keys)
      if (Sequence->HasKey(Key))
        SelectionInfo.SelectKey(Key, true);
    // Selected once more after the loop, which runs in ascending order and would otherwise leave
    // the highest key as the last one selected.
    if (SelectionInfo.IsKeySelected(Focused))
      SelectionInfo.SelectKey(Focused, true);
  }
  // The dialog's key selection survives only while at least one key is still selected.
  SelectionInfo.SetDialogSelectedKey(DialogSelected && SelectionInfo.SelectedKeyCount() > 0);
  UpdateSelectedFrameScanner();
  UpdateSelectedKeysScanners();
  const int Height = TimeLineRows.NodeHeight(Tracks);
  // With an unchanged height a repaint of the node is enough.
  if (Height == VirtualDrawTree_TimeLine->NodeHeight())
    VirtualDrawTree_TimeLine->InvalidateNode();
  else
    VirtualDrawTree_TimeLine->SetNodeHeight(Height);
  RefreshSelectionActions();
}

// Column 0 holds the captions and column 1 the sequences. The tracks are collected again at each
// paint, and the indexes in SelectionInfo must fit that list, hence the rebuild after track
// changes.
void TForm_Main::VirtualDrawTree_TimeLineDrawNode(QPainter &Canvas, const QRect &Content,
                                                  int Column) {
  RVL_MAIN_CHECK(SelectionInfo.Object() != nullptr, "SelectionInfo.Object != NULL");
  std::vector<PTrack *> Tracks;
  GetObjectTracks(SelectionInfo.Object()->Interface(), Tracks);
  Canvas.save();
  Canvas.setFont(VirtualDrawTree_TimeLine->font());
  if (Column == 0) {
    TimeLineRows.PaintTrackCaptions(Canvas, Content, VirtualDrawTree_TimeLine->hasFocus(), true,
                                    SelectionInfo.TrackIndex(), Tracks);
  } else if (Column == 1) {
    std::set<int> Keys;
    SelectionInfo.GetSelectedKeys(Keys);
    // Refreshed at each paint, so a changed scene length needs no notice of its own; 0 stands for
    // no scene.
    TimeLineRows.SceneFrameCount = Scene() != nullptr ? Scene()->FrameCount() : 0;
    TimeLineRows.PaintTrackSequences(Canvas, Content, &Keys, SelectionInfo.FocusedKey(),
                                     SelectionInfo.SequenceIndex(), Tracks,
                                     VirtualDrawTree_TimeLine->HorizontalOffset());
  } else {
    // Restored ahead of the check, so the painter's state is balanced even if the failing check
    // leaves the function here.
    Canvas.restore();
    RVL_MAIN_CHECK(false, "false");
  }
  Canvas.restore();
}

void TForm_Main::DrawTimeLineHeaderColumn(QPainter &Canvas, const QRect &Rect, const QRect &Clip,
                                          int Column) {
  TimeLineRows.DrawHeaderColumn(Canvas, Rect, Clip, Column, VirtualDrawTree_TimeLine->HeaderFont());
}

void TForm_Main::VirtualDrawTree_TimeLineHeaderDraw(QPainter &Canvas, const QRect &Rect,
                                                    const QRect &Clip, int Column) {
  // This tree's columns are the objects window's columns 1 and 2.
  DrawTimeLineHeaderColumn(Canvas, Rect, Clip, Column + 1);
  // With two or more keys selected, a bar in the scanners' colour joins the first and last key
  // along the top of the ruler.
  if (Column == 1 && SelectionInfo.SelectedKeyCount() > 1) {
    const std::int64_t First = TimeLineRows.FrameX(Rect.x(), SelectionInfo.FirstSelectedKey());
    const std::int64_t Last = TimeLineRows.FrameX(Rect.x(), SelectionInfo.LastSelectedKey());
    // Cut to the clip, with one pixel to spare on each side, while still in 64 bits, so the casts
    // below get small values. With a clip from 100 to 150, keys at 20 and 400 give a bar from 99
    // to 151. If both keys lie beyond the same side, Right is not greater than Left and nothing is
    // drawn.
    const std::int64_t Left = std::max<std::int64_t>(First, Clip.x() - 1);
    const std::int64_t Right = std::min<std::int64_t>(Last, Clip.x() + Clip.width() + 1);
    if (Right > Left)
      Canvas.fillRect(QRect(static_cast<int>(Left), Rect.y(), static_cast<int>(Right - Left),
                            RVLTimeLineScanner_FirstSelectedKey->HeaderSize()),
                      RVLTimeLineScanner_FirstSelectedKey->Color());
  }
}

void TForm_Main::VirtualDrawTree_TimeLineResize() {
  UpdateFrameOnEditionScanner();
  UpdateSelectedFrameScanner();
  UpdateSelectedKeysScanners();
}

namespace {

// Where the scanners may stand, in the panel's coordinates.
struct TTimeLineScannerArea {
  int ColumnLeft;
  int Top;
  int AvailableRight;
  int FullHeight;
};

// Column positions count from the viewport but the scanners are children of the panel, so the
// tree's and the viewport's offsets are added. The scroll bar's extent comes from the style, so
// the area is the same whether or not a bar is showing. With a tree at x 0, 800 wide, and an
// extent of 17, AvailableRight is 780.
TTimeLineScannerArea TimeLineScannerArea(TRVLTimeLineTree *Tree) {
  const int ScrollBar = Tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Tree);
  const int ViewportLeft = Tree->viewport()->geometry().x();
  return {Tree->x() + ViewportLeft + Tree->ColumnLeft(1), Tree->y(),
          Tree->x() + Tree->width() - 3 - ScrollBar, Tree->height() - 3 - ScrollBar};
}

// A scanner's centre column stands on the frame's ruler tick.
int TimeLineScannerLeft(const TTimeLineScannerArea &Area, const TRVLTimeLineRows &Rows, int Frame,
                        const TRVLTimeLineScanner *Scanner) {
  // The half width is rounded down, which suits odd widths: a 7 pixel scanner for x 200 starts at
  // 197 and has its middle column on 200.
  const std::int64_t X = Rows.FrameX(Area.ColumnLeft, Frame) - Scanner->width() / 2;
  // Held within 16777216 either way, so a very distant frame fits an int and the callers can still
  // add to it without overflow.
  return static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(X, 1 << 24), -(1 << 24)));
}

} // namespace

// A negative frame means there is none to show, and the scanner then stays where it is.
void TForm_Main::UpdateFrameOnEditionScanner() {
  const int Frame = FrameOnEdition();
  if (Frame < 0 || VirtualDrawTree_TimeLine == nullptr)
    return;
  const TTimeLineScannerArea Area = TimeLineScannerArea(VirtualDrawTree_TimeLine);
  TRVLTimeLineScanner *Scanner = RVLTimeLineScanner_FrameOnEdition;
  const int Left = TimeLineScannerLeft(Area, TimeLineRows, Frame, Scanner);
  // A scanner whose centre is past the right limit shrinks to the header's height, which keeps its
  // line off the vertical scroll bar's strip. With a limit of 780, a 7 pixel scanner at 778 has
  // its centre at 781 and is shortened.
  const int Height = Left + Scanner->width() / 2 > Area.AvailableRight
                         ? VirtualDrawTree_TimeLine->HeaderHeight()
                         : Area.FullHeight;
  // In a very low panel the full height can drop to zero or below, so at least one pixel is kept.
  Scanner->setGeometry(Left, Area.Top, Scanner->width(), std::max(Height, 1));
}

// This scanner gives way to the key scanners: it appears only with a valid selected frame and no
// selected key. It is moved but not resized, so it keeps the size it was created with.
void TForm_Main::UpdateSelectedFrameScanner() {
  TRVLTimeLineScanner *Scanner = RVLTimeLineScanner_SelectedFrame;
  if (Scanner == nullptr)
    return;
  const bool Shown = SelectedFrame() >= 0 && SelectionInfo.SelectedKeyCount() == 0;
  if (Shown) {
    const TTimeLineScannerArea Area = TimeLineScannerArea(VirtualDrawTree_TimeLine);
    Scanner->move(TimeLineScannerLeft(Area, TimeLineRows, SelectedFrame(), Scanner), Area.Top);
  }
  Scanner->setVisible(Shown);
}

void TForm_Main::UpdateSelectedKeysScanners() {
  // This scanner is created after the tree, so its presence also vouches for the tree used below.
  if (RVLTimeLineScanner_FirstSelectedKey == nullptr)
    return;
  const int Count = SelectionInfo.SelectedKeyCount();
  const TTimeLineScannerArea Area = TimeLineScannerArea(VirtualDrawTree_TimeLine);
  const auto Place = [&](TRVLTimeLineScanner *Scanner, int Frame) {
    const int Left = TimeLineScannerLeft(Area, TimeLineRows, Frame, Scanner);
    // Shortened two pixels earlier than the frame-on-edition scanner: with a limit of 780, a
    // centre at 779 is already too far.
    const int Height = Left + Scanner->width() / 2 + 2 > Area.AvailableRight
                           ? VirtualDrawTree_TimeLine->HeaderHeight()
                           : Area.FullHeight;
    Scanner->setGeometry(Left, Area.Top, Scanner->width(), std::max(Height, 1));
    Scanner->show();
  };
  if (Count == 0) {
    RVLTimeLineScanner_FirstSelectedKey->hide();
    RVLTimeLineScanner_LastSelectedKey->hide();
  } else {
    Place(RVLTimeLineScanner_FirstSelectedKey, SelectionInfo.FirstSelectedKey());
    // A single key is both first and last, so one scanner marks it.
    if (Count == 1)
      RVLTimeLineScanner_LastSelectedKey->hide();
    else
      Place(RVLTimeLineScanner_LastSelectedKey, SelectionInfo.LastSelectedKey());
  }
  // The bar between the first and last key is painted in this header column, so it has to follow
  // the selection.
  VirtualDrawTree_TimeLine->InvalidateHeaderColumn(1);
}

// For the selected object both the rows and the dialogs are reloaded. A null object means no
// particular one, and then only existing rows are rebuilt. Another object leaves the rows alone,
// but the actions are updated in all cases.
void TForm_Main::RefreshObjectTracks(PObject *AObject, PTrack *ATrack) {
  if (AObject != nullptr && AObject == SelectionInfo.Object()) {
    RebuildTimeLineRows();
    ReloadObjectDialogs();
  } else if (AObject == nullptr && VirtualDrawTree_TimeLine->RootNodeCount() > 0) {
    RebuildTimeLineRows();
  }
  UpdateSelectionActions();
  // The views are repainted only for tracks of shape or geometric parameters; a track without a
  // parent has no kind to ask for.
  if (ATrack != nullptr && ATrack->Interface().Parent() != nullptr) {
    const int Kind = ATrack->Interface().Parent()->Interface().ParameterKind();
    if (Kind == PParameter::PInterface::pkShape || Kind == PParameter::PInterface::pkGeometric)
      InvalidateViews();
  }
}

// The main panel cares only about the selected object, while the objects window, if open with its
// tree built, refreshes the node of whichever object changed.
void TForm_Main::ObjectKeyCountChangeNotification(PObject *Object, PTrack *) {
  RVL_MAIN_CHECK(Object != nullptr, "Object != NULL");
  if (Object == SelectionInfo.Object())
    RebuildTimeLineRows();
  if (TForm_ObjectsTimeLine *TimeLine = ObjectsTimeLine())
    if (TimeLine->VirtualDrawTree_TimeLine_Objects != nullptr)
      TimeLine->RefreshObjectNode(Object);
}

// A key change that leaves the count alone matters only to a sequence drawn expanded. A null track
// does not tell which one changed, so it is treated as if it did matter.
void TForm_Main::ObjectKeyChangeNotification(PObject *Object, PTrack *Track) {
  RVL_MAIN_CHECK(Object != nullptr, "Object != NULL");
  if (Track == nullptr || TRVLTimeLineRows::SequenceExpanded(Track))
    ObjectKeyCountChangeNotification(Object, Track);
}

// The callbacks hold a plain pointer to this window, so the dialog must not call them after the
// window is gone.
void TForm_Main::ConnectKeyNotices(TRVLCustomObjectDialog &Dialog) {
  Dialog.OnKeyChange = [this](PObject *Object, PTrack *Track) {
    ObjectKeyChangeNotification(Object, Track);
  };
  Dialog.OnKeyCountChange = [this](PObject *Object, PTrack *Track) {
    ObjectKeyCountChangeNotification(Object, Track);
  };
  Dialog.OnRequestParameterPopupMenu = [this](PObject *Object, PParameter &Parameter,
                                              const QPoint &P) {
    // The arguments are captured by reference, so RunMenuCommand has to run the call before it
    // returns.
    RunMenuCommand([&] { ObjectRequestParameterPopupMenu(Object, Parameter, P); });
  };
}

} // namespace RVL
