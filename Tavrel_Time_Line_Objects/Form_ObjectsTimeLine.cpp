/*
 * Shows the scene's objects with their tracks and keys in a three-column tree and keeps a
 * selection of object, track, sequence and keys in step with it. The tree is handed in through
 * SetObjectsTree, which wires its events to the handlers here; these draw the cells through
 * TimeLineRows and update SelectionInfo. Four scanner bars lie over the tree as siblings, so they
 * have to be placed again whenever the size, the horizontal scroll, the selection or the frame
 * changes. Changes to an object arrive through RefreshNode, which carries the selection over to
 * the new list of tracks.
 */
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include "Tavrel3D_Controls/RVLTimeLineScanner.h"
#include "Tavrel3D_Controls/RVLWindowSizing.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Custom_Dialogs/RVLChangeTypes.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeysDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace RVL {

// Starts null, and the constructor does not set it: creating a window does not by itself make it
// reachable here.
TForm_ObjectsTimeLine *Form_ObjectsTimeLine = nullptr;

TForm_ObjectsTimeLine::TForm_ObjectsTimeLine(QWidget *Owner)
    : QMainWindow(Owner, Qt::Window | Qt::WindowStaysOnTopHint),
      StatusBar_Main(new QStatusBar(this)), Panel_Debug(new QGroupBox(this)),
      MenuItem_TimeLine_Tracks(new QMenu(QStringLiteral("New Track"), this)),
      RVLFloatTrackDialog_TimeLine(new TRVLFloatTrackDialog(this)),
      RVLFloatKeyDialog_TimeLine(new TRVLFloatKeyDialog(this)),
      RVLFloatKeysDialog_TimeLine(new TRVLFloatKeysDialog(this)) {
  setObjectName(QStringLiteral("Form_ObjectsTimeLine"));
  setWindowTitle(QStringLiteral("Time Line"));
  RVLFloatTrackDialog_TimeLine->setObjectName(QStringLiteral("RVLFloatTrackDialog_TimeLine"));
  RVLFloatKeyDialog_TimeLine->setObjectName(QStringLiteral("RVLFloatKeyDialog_TimeLine"));
  RVLFloatKeysDialog_TimeLine->setObjectName(QStringLiteral("RVLFloatKeysDialog_TimeLine"));
  RVLFloatKeyDialog_TimeLine->HelpContext = 6600;
  RVLFloatKeysDialog_TimeLine->HelpContext = 1200;
  RVLFloatTrackDialog_TimeLine->HelpContext = 200;
  // The three dialogs share one handler, so a key change takes the same path whichever dialog made
  // it.
  const auto KeyChange = [this](PObject *Object, PTrack *Track) {
    RVLFloatTrackDialog_TimeLineObjectKeyChange(Object, Track);
  };
  RVLFloatTrackDialog_TimeLine->OnObjectKeyChange = KeyChange;
  RVLFloatKeyDialog_TimeLine->OnObjectKeyChange = KeyChange;
  RVLFloatKeysDialog_TimeLine->OnObjectKeyChange = KeyChange;
  MenuItem_TimeLine_Tracks->setObjectName(QStringLiteral("MenuItem_TimeLine_Tracks"));
  MenuItem_TimeLine_Tracks->menuAction()->setStatusTip(
      QStringLiteral("Create a New Track For the Selected Parameter"));

  // The window's own undo, redo and edit actions, whose states and handlers the main window sets.
  for (const char *Name : {"Action_Undo", "Action_Redo", "Action_UndoMultiple",
                           "Action_RedoMultiple", "Action_Cut", "Action_Copy", "Action_CopySpecial",
                           "Action_Paste", "Action_Delete", "Action_FreeDependenciesAndDelete"}) {
    // The object name is the key by which an action is found again, as the loop below does with
    // findChild, so renaming one here breaks its lookup.
    auto *Own = new QAction(this);
    Own->setObjectName(QString::fromLatin1(Name));
    Own->setEnabled(false);
  }
  for (const char *Name : {"Action_Undo", "Action_Redo"}) {
    QAction *Own = findChild<QAction *>(QString::fromLatin1(Name));
    // "Action_" has seven characters, so index 7 is the first letter after it: U for Undo, R for
    // Redo.
    const bool Undo = Name[7] == 'U';
    Own->setToolTip(Undo ? QStringLiteral("Undo") : QStringLiteral("Redo"));
    Own->setStatusTip(Undo ? QStringLiteral("Nothing To Undo") : QStringLiteral("Nothing To Redo"));
  }

  auto *Client = new QWidget(this);
  Client->setObjectName(QStringLiteral("Panel_Client"));
  auto *Column = new QVBoxLayout(Client);
  Column->setContentsMargins(0, 0, 0, 0);
  Column->setSpacing(0);
  setCentralWidget(Client);

  // The selection as the debug panel mirrors it; nothing shows the panel.
  Panel_Debug->setObjectName(QStringLiteral("Panel_Debug"));
  Panel_Debug->setTitle(QStringLiteral("Selection Visualization ( Debug )"));
  auto *Grid = new QGridLayout(Panel_Debug);
  const char *Captions[] = {"Object:",   "TrackIndex:",        "SequenceIndex:",
                            "KeyIndex:", "DialogSelectedKey:", "Selection Target:"};
  // Pointers to the members, so that the loop can fill them in. The three arrays run in parallel
  // with six entries each, and the rows do not follow the label numbers: Label12 holds the dialog
  // key flag in row 4 and Label10 the selection target in row 5.
  QLabel **Values[] = {&Label2, &Label4, &Label6, &Label8, &Label12, &Label10};
  const char *ValueNames[] = {"Label2", "Label4", "Label6", "Label8", "Label12", "Label10"};
  for (int I = 0; I < 6; ++I) {
    Grid->addWidget(new QLabel(QString::fromLatin1(Captions[I]), Panel_Debug), I, 0);
    *Values[I] = new QLabel(Panel_Debug);
    (*Values[I])->setObjectName(QString::fromLatin1(ValueNames[I]));
    Grid->addWidget(*Values[I], I, 1);
  }
  QLabel **Spares[] = {&Label13, &Label14, &Label15};
  const char *SpareNames[] = {"Label13", "Label14", "Label15"};
  for (int I = 0; I < 3; ++I) {
    *Spares[I] = new QLabel(Panel_Debug);
    (*Spares[I])->setObjectName(QString::fromLatin1(SpareNames[I]));
    Grid->addWidget(*Spares[I], 6 + I, 0, 1, 2);
  }
  Column->addWidget(Panel_Debug);
  Panel_Debug->hide();

  StatusBar_Main->setObjectName(QStringLiteral("StatusBar_Main"));
  // The labels are direct children of the status bar, and StatusPanelText and SetStatusPanelText
  // number them in the order they are added here: panel 0 is the one 400 wide. Another direct
  // label added before them would shift the numbers.
  for (int Width : {400, 150, 200}) {
    auto *Panel = new QLabel(StatusBar_Main);
    Panel->setFixedWidth(Width);
    StatusBar_Main->addWidget(Panel);
  }
  setStatusBar(StatusBar_Main);

  // The four marker bars stand over the tree, as its siblings.
  const auto Scanner = [Client](const char *Name, int Width, int Height, const QColor &Color) {
    // Made as a child of the client panel, not of the tree, and hidden at first. The Place methods
    // position the bars later in the client panel's coordinates.
    auto *Made = new TRVLTimeLineScanner(Client);
    Made->setObjectName(QString::fromLatin1(Name));
    Made->SetColor(Color);
    Made->SetHeaderSize(8);
    Made->resize(Width, Height);
    Made->hide();
    return Made;
  };
  RVLTimeLineScanner_SelectedFrame =
      Scanner("RVLTimeLineScanner_SelectedFrame", 5, 28, QColor(0, 0, 128));
  RVLTimeLineScanner_SelectedFrame->SetHeaderTransparent(true);
  RVLTimeLineScanner_FrameOnEdition =
      Scanner("RVLTimeLineScanner_FrameOnEdition", 7, 120, QColor(0, 128, 0));
  RVLTimeLineScanner_FrameOnEdition->setCursor(Qt::SizeHorCursor);
  // Shown from the start, since PlaceFrameOnEditionScanner sets only its geometry and never its
  // visibility.
  RVLTimeLineScanner_FrameOnEdition->show();
  RVLTimeLineScanner_FirstSelectedKey =
      Scanner("RVLTimeLineScanner_FirstSelectedKey", 7, 120, QColor(128, 128, 128));
  RVLTimeLineScanner_FirstSelectedKey->setCursor(Qt::SizeHorCursor);
  RVLTimeLineScanner_LastSelectedKey =
      Scanner("RVLTimeLineScanner_LastSelectedKey", 7, 120, QColor(128, 128, 128));
  RVLTimeLineScanner_LastSelectedKey->setCursor(Qt::SizeHorCursor);
  CreateEditActions();
  CreatePopupMenu();
  CreateMainMenuAndToolBars();
  // Needs the labels created above, because it writes to them without testing for null.
  UpdateDebugPanel();
  LoadSettings();
}

namespace {

// The window's section of the settings, under the program's top key.
constexpr const char *ObjectsTimeLineSection = "Objects Time Line";

} // namespace

void TForm_ObjectsTimeLine::LoadSettings() {
  // The section is opened and closed again: the window keeps nothing between runs.
  TRVLRegistry Registry;
  if (Registry.OpenKey(ObjectsTimeLineSection))
    Registry.CloseKey();
}

TForm_ObjectsTimeLine::~TForm_ObjectsTimeLine() = default;

void TForm_ObjectsTimeLine::closeEvent(QCloseEvent *Event) {
  // Closing only hides the window.
  hide();
  // Ignoring the event stops Qt from going on with the close, so the window, its tree and its
  // selection live on and can be shown again.
  Event->ignore();
}

// The bars are in no layout, so nothing moves them when the window changes size. The base class
// handles the event first.
void TForm_ObjectsTimeLine::resizeEvent(QResizeEvent *Event) {
  QMainWindow::resizeEvent(Event);
  PlaceFrameOnEditionScanner();
  PlaceSelectedFrameScanner();
  PlaceSelectedKeysScanners();
}

QString TForm_ObjectsTimeLine::StatusPanelText(int Panel) const {
  // Direct children only, so a label nested deeper in the status bar would not disturb the
  // numbering. A panel number out of range gives an empty text here and is ignored by
  // SetStatusPanelText.
  const QList<QLabel *> Panels =
      StatusBar_Main->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
  return Panel >= 0 && Panel < Panels.size() ? Panels[Panel]->text() : QString();
}

void TForm_ObjectsTimeLine::SetStatusPanelText(int Panel, const QString &Text) {
  const QList<QLabel *> Panels =
      StatusBar_Main->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
  if (Panel >= 0 && Panel < Panels.size())
    Panels[Panel]->setText(Text);
}

void TForm_ObjectsTimeLine::FitToRows() {
  TRVLObjectsTimeLineTree *Tree = VirtualDrawTree_TimeLine_Objects;
  // Works once, before the window is first shown. The flag is set only after this test has passed,
  // so a call made while there is no tree does not use up the one chance.
  if (FFittedToRows || isVisible() || Tree == nullptr)
    return;
  FFittedToRows = true;
  // The size the window would first show with (a window never resized takes its layout's size
  // when shown), laid out, so that the tree has its first height. Its viewport learns that height
  // only once shown: the rows' room is the tree's height under its header, its frame and its
  // horizontal scroll bar.
  ensurePolished();
  if (!testAttribute(Qt::WA_Resized))
    adjustSize();
  // Activating a layout applies its geometry at once instead of at the next event. The window's
  // layout goes first because it gives the central widget the size that the inner layout then
  // shares out.
  for (QLayout *Layout : {layout(), centralWidget()->layout()}) {
    Layout->invalidate();
    Layout->activate();
  }
  // A tree 300 high with a frame of 1, a header of 28 and a scroll bar of 15 has room for 255. If
  // its rows need 291, the window grows by 36; if they need less, it keeps its size.
  const int Room = Tree->height() - 2 * Tree->frameWidth() - Tree->HeaderHeight() -
                   Tree->horizontalScrollBar()->sizeHint().height();
  const int Missing = Tree->ShownRowsHeight() - Room;
  if (Missing > 0)
    GrowWindow(*this, QSize(0, Missing));
}

// Takes the tree into the window's layout and connects its events. Passing null only forgets the
// pointer, and the other methods then work without a tree, mostly by returning early or using
// default sizes.
void TForm_ObjectsTimeLine::SetObjectsTree(TRVLObjectsTimeLineTree *Tree) {
  VirtualDrawTree_TimeLine_Objects = Tree;
  if (Tree == nullptr)
    return;
  // Reparenting puts the tree on top of its new siblings, which is why the scanners are raised
  // again below; without that it would cover them.
  Tree->setParent(centralWidget());
  Tree->setObjectName(QStringLiteral("VirtualDrawTree_TimeLine_Objects"));
  Tree->NodeKeyRole = TRVLSceneTreeModel::InterfaceRole;
  Tree->SetColumnWidth(0, FColumnWidths[0]);
  Tree->SetColumnWidth(1, FColumnWidths[1]);
  Tree->SetColumnWidth(2, ColumnWidth(2));
  static_cast<QVBoxLayout *>(centralWidget()->layout())->insertWidget(0, Tree);
  for (TRVLTimeLineScanner *Scanner :
       {RVLTimeLineScanner_SelectedFrame, RVLTimeLineScanner_FrameOnEdition,
        RVLTimeLineScanner_FirstSelectedKey, RVLTimeLineScanner_LastSelectedKey})
    Scanner->raise();
  ConnectPopupMenu();
  Tree->OnInitNodeHeight = [this](const TNode &Node) { return NodeRowHeight(Node); };
  Tree->OnInitNodeExpanded = [this](const TNode &Node) {
    PObject *Object = NodeObject(Node);
    return Object != nullptr && Object->Interface().Expanded();
  };
  Tree->OnGetImageIndex = [this](const TNode &Node, bool State) {
    return VirtualDrawTree_TimeLine_ObjectsGetImageIndex(Node, State);
  };
  Tree->OnBeforeCellPaint = [this](QPainter &Canvas, const QRect &Cell, const TNode &Node,
                                   int Column) {
    VirtualDrawTree_TimeLine_ObjectsBeforeCellPaint(Canvas, Cell, Node, Column);
  };
  Tree->OnDrawNode = [this](QPainter &Canvas, const QRect &Content, const TNode &Node, int Column) {
    VirtualDrawTree_TimeLine_ObjectsDrawNode(Canvas, Content, Node, Column);
  };
  Tree->OnHeaderDraw = [this](QPainter &Canvas, const QRect &Rect, const QRect &Clip, int Column) {
    VirtualDrawTree_TimeLine_ObjectsHeaderDraw(Canvas, Rect, Clip, Column);
  };
  // The scene's row never collapses.
  Tree->OnCollapsing = [](const TNode &Node) { return Node.parent().isValid(); };
  Tree->OnCollapsed = [this](const TNode &Node) {
    VirtualDrawTree_TimeLine_ObjectsCollapsed(Node);
  };
  Tree->OnFocusChanging = [this](const TNode &Old, const TNode &New) {
    VirtualDrawTree_TimeLine_ObjectsFocusChanging(Old, New);
  };
  Tree->OnFocusChanged = [this](const TNode &Node) {
    VirtualDrawTree_TimeLine_ObjectsFocusChanged(Node);
  };
  // The edit actions follow the control that has the focus.
  Tree->OnEnter = [this] { UpdateSelectionActions(); };
  // Shared by the resize and scroll events: the bars stand outside the viewport, so scrolling does
  // not carry them along.
  const auto PlaceScanners = [this] {
    PlaceFrameOnEditionScanner();
    PlaceSelectedFrameScanner();
    PlaceSelectedKeysScanners();
  };
  Tree->OnResize = PlaceScanners;
  // A purely vertical scroll moves no scanner.
  Tree->OnScroll = [PlaceScanners](int DeltaX, int) {
    if (DeltaX != 0)
      PlaceScanners();
  };
}

// The height covers one line for each track, with room for one line when there are none. Without
// TimeLineRows a line counts as 18, so three tracks give 54 and no tracks give 18. TracksVector is
// a scratch list shared with the painting methods and is overwritten here.
int TForm_ObjectsTimeLine::NodeRowHeight(const TNode &Node) {
  PObject *Object = NodeObject(Node);
  TracksVector.clear();
  if (Object != nullptr)
    GetObjectTracks(*Object, TracksVector);
  if (TimeLineRows != nullptr)
    return TimeLineRows->NodeHeight(TracksVector);
  return TracksVector.empty() ? 18 : 18 * static_cast<int>(TracksVector.size());
}

// Answers for two images of a row: with State set, the lock image or -1 when the object is not
// locked; otherwise the image of the object's kind. A node without an object gives -1 for both.
int TForm_ObjectsTimeLine::VirtualDrawTree_TimeLine_ObjectsGetImageIndex(const TNode &Node,
                                                                         bool State) {
  PObject *Object = NodeObject(Node);
  if (Object == nullptr)
    return -1;
  if (State)
    return Object->Interface().Locked() ? LockedStateImageIndex : -1;
  return Object->Interface().Info().ImageIndex;
}

// Measures the content of a cell in pixels. Column 0 is as wide as the caption, column 1 as the
// widest track caption with its icon and gap, and column 2 takes the whole keys column as soon as
// the object has a track.
int TForm_ObjectsTimeLine::VirtualDrawTree_TimeLine_ObjectsGetNodeWidth(const TNode &Node,
                                                                        int Column) {
  PObject *Object = NodeObject(Node);
  RVL_CHECK_TEXT(Column >= 0 && Column < 3, "false");
  if (Object == nullptr)
    return 0;
  const QFontMetrics Metrics(VirtualDrawTree_TimeLine_Objects != nullptr
                                 ? VirtualDrawTree_TimeLine_Objects->font()
                                 : font());
  if (Column == 0)
    return Metrics.horizontalAdvance(QString::fromStdString(Object->Interface().Caption()));
  GetObjectTracks(*Object, TracksVector);
  if (Column == 2)
    return TracksVector.empty() ? 0 : ColumnWidth(2);
  int Widest = 0;
  for (std::size_t I = 0; I < TracksVector.size(); ++I) {
    RVL_CHECK_TEXT(TracksVector[I]->Interface().Parent() != nullptr,
                   "TracksVector[ i ]->Interface().Parent() != NULL");
    Widest = std::max(Widest, Metrics.horizontalAdvance(QString::fromStdString(
                                  TracksVector[I]->Interface().Parent()->Interface().Caption())));
  }
  // No tracks, or nothing but empty captions, gives 0, so the icon and gap are not counted for a
  // cell without text.
  return Widest == 0 ? 0 : Widest + TrackIconWidth + TrackCaptionGap;
}

void TForm_ObjectsTimeLine::VirtualDrawTree_TimeLine_ObjectsBeforeCellPaint(QPainter &Canvas,
                                                                            const QRect &Cell,
                                                                            const TNode &Node,
                                                                            int) {
  // Filled before the content is drawn, so that the caption, tracks and keys painted afterwards
  // stay visible on it.
  if (Node.isValid() && Node == FocusedNode())
    Canvas.fillRect(Cell, FocusedRowColor);
}

void TForm_ObjectsTimeLine::VirtualDrawTree_TimeLine_ObjectsDrawNode(QPainter &Canvas,
                                                                     const QRect &Content,
                                                                     const TNode &Node,
                                                                     int Column) {
  PObject *Object = NodeObject(Node);
  if (Object == nullptr)
    return;
  TRVLObjectsTimeLineTree *Tree = VirtualDrawTree_TimeLine_Objects;
  // Two separate questions: whether this row is the tree's current one, and whether the tree has
  // the keyboard focus. A current row in a tree without focus is still marked, in paler colours.
  const bool Focused = Node == FocusedNode();
  const bool TreeFocused = Tree != nullptr && Tree->hasFocus();
  // The painter is the tree's and is used again after this call, so its pen and brush are put back
  // at the end. The cases therefore leave with break and not with return.
  const QPen Pen = Canvas.pen();
  const QBrush Brush = Canvas.brush();
  switch (Column) {
  case 0: {
    const QString Caption = QString::fromStdString(Object->Interface().Caption());
    const QFontMetrics Metrics = Canvas.fontMetrics();
    const int Top = Content.top() + (Content.height() - Metrics.height()) / 2;
    // The caption's background is 4 wider than its text, which is drawn 2 in from the left, so 2
    // remain on each side.
    const QRect Box(Content.left(), Top, Metrics.horizontalAdvance(Caption) + 4, 18);
    QColor Back = palette().color(QPalette::Base);
    QColor Text = palette().color(QPalette::Text);
    if (Focused) {
      Back = TreeFocused ? palette().color(QPalette::Active, QPalette::Highlight)
                         : QColor(191, 205, 219);
      Text = TreeFocused ? palette().color(QPalette::Active, QPalette::HighlightedText)
                         : QColor(0, 0, 0);
    }
    Canvas.fillRect(Box, Back);
    Canvas.setPen(Text);
    Canvas.drawText(Box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Caption);
    // The dotted frame marks the object itself as selected. Once a track or a key is selected, the
    // mark belongs to that and the caption goes without.
    if (Focused && TreeFocused && SelectionInfo.TrackIndex() == -1 &&
        SelectionInfo.FocusedKey() == -1) {
      Canvas.setPen(QPen(Text, 1, Qt::DotLine));
      Canvas.setBrush(Qt::NoBrush);
      // drawRect with a pen one pixel wide covers one pixel more than the rectangle's size in each
      // direction, so it is shrunk by one to stay inside the box.
      Canvas.drawRect(Box.adjusted(0, 0, -1, -1));
    }
    break;
  }
  case 1:
    GetObjectTracks(*Object, TracksVector);
    if (TimeLineRows != nullptr)
      TimeLineRows->PaintTrackCaptions(Canvas, Content, TreeFocused, Focused,
                                       Focused ? SelectionInfo.TrackIndex() : -1, TracksVector);
    break;
  case 2: {
    GetObjectTracks(*Object, TracksVector);
    if (TimeLineRows == nullptr)
      break;
    const int Scroll = Tree != nullptr ? Tree->HorizontalOffset() : 0;
    // The selection belongs to the current row alone. Other rows pass no keys and -1 for the
    // indexes, or equal frame numbers in them would look selected too.
    if (Focused) {
      SelectionInfo.GetSelectedKeys(NodeSelectedKeys);
      TimeLineRows->PaintTrackSequences(Canvas, Content, &NodeSelectedKeys,
                                        SelectionInfo.FocusedKey(), SelectionInfo.SequenceIndex(),
                                        TracksVector, Scroll);
    } else {
      TimeLineRows->PaintTrackSequences(Canvas, Content, nullptr, -1, -1, TracksVector, Scroll);
    }
    break;
  }
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  Canvas.setPen(Pen);
  Canvas.setBrush(Brush);
}

void TForm_ObjectsTimeLine::VirtualDrawTree_TimeLine_ObjectsHeaderDraw(QPainter &Canvas,
                                                                       const QRect &Rect,
                                                                       const QRect &Clip,
                                                                       int Column) {
  if (TimeLineRows != nullptr) {
    QFont Font = font();
    Font.setPixelSize(11);
    TimeLineRows->DrawHeaderColumn(Canvas, Rect, Clip, Column, Font);
  }
  // The heads of the two key scanners joined by a bar over the selected keys.
  if (Column == 2 && SelectionInfo.SelectedKeyCount() > 1) {
    // With the fallback values of 20 and 7, selected keys from 3 to 10 give a bar that starts 41
    // from the column's left edge and is 49 wide. The same sums place the scanners, so both must
    // change together.
    const int ZeroX = TimeLineRows != nullptr ? TimeLineRows->FFrameZeroX : 20;
    const int FrameWidth = TimeLineRows != nullptr ? TimeLineRows->FFrameWidth : 7;
    const int First = SelectionInfo.FirstSelectedKey();
    const int Last = SelectionInfo.LastSelectedKey();
    const int X = Rect.left() + ZeroX + First * FrameWidth;
    Canvas.fillRect(QRect(X, Rect.top(), (Last - First) * FrameWidth,
                          RVLTimeLineScanner_FirstSelectedKey->HeaderSize()),
                    RVLTimeLineScanner_FirstSelectedKey->Color());
  }
}

// Drops the selection, opens the scene's row and returns the number of rows at the first two
// levels: 5 for a scene with four direct children, 0 without a tree, a model or a scene. Deeper
// objects are not counted.
int TForm_ObjectsTimeLine::ResetTree() {
  ++FResetCount;
  // Comes before the tree is touched, so that the refreshes below do not work with an object of
  // the previous content.
  SelectionInfo.SetObject(nullptr);
  int Count = 0;
  if (TRVLObjectsTimeLineTree *Tree = VirtualDrawTree_TimeLine_Objects) {
    if (QAbstractItemModel *Model = Tree->model()) {
      RVL_CHECK_TEXT(Model->rowCount() <= 1, "VirtualDrawTree_TimeLine_Objects->RootNodeCount==1");
      const QModelIndex Root = Model->index(0, 0);
      if (Root.isValid()) {
        Tree->expand(Root);
        Count = 1 + Model->rowCount(Root);
      }
    }
  }
  UpdateSelectionActions();
  UpdateDebugPanel();
  return Count;
}

// Collects the tracks in the order of the object's parameters and leaves out parameters without
// one. A track index is a position in this list, so it can shift when a parameter before it gains
// or loses its track. ParametersVector is reused as scratch space, and Tracks is emptied first.
void TForm_ObjectsTimeLine::GetObjectTracks(PObject &Object, std::vector<PTrack *> &Tracks) {
  ParametersVector.clear();
  Object.Interface().GetParameters(ParametersVector);
  Tracks.clear();
  for (PParameter *Parameter : ParametersVector)
    if (Parameter->Track() != nullptr)
      Tracks.push_back(Parameter->Track());
}

PObject *TForm_ObjectsTimeLine::NodeObject(const TNode &Node) const {
  if (!Node.isValid())
    return nullptr;
  // The model hands the interface over as a plain void pointer, so the cast is right only while
  // the role stores a pointer of exactly this type.
  auto *Interface = static_cast<PObject::PInterface *>(
      Node.data(TRVLSceneTreeModel::InterfaceRole).value<void *>());
  return Interface == nullptr ? nullptr : static_cast<PObject *>(Interface->Owner());
}

TForm_ObjectsTimeLine::TNode TForm_ObjectsTimeLine::FocusedNode() const {
  return VirtualDrawTree_TimeLine_Objects == nullptr
             ? TNode()
             : VirtualDrawTree_TimeLine_Objects->currentIndex();
}

PScene *TForm_ObjectsTimeLine::CurrentScene() const { return OnGetScene ? OnGetScene() : nullptr; }

void TForm_ObjectsTimeLine::RepaintTree() {
  if (VirtualDrawTree_TimeLine_Objects != nullptr)
    VirtualDrawTree_TimeLine_Objects->viewport()->update();
}

void TForm_ObjectsTimeLine::RepaintNode(const TNode &Node) {
  if (VirtualDrawTree_TimeLine_Objects != nullptr && Node.isValid())
    VirtualDrawTree_TimeLine_Objects->update(Node);
}

// ---------------------------------------------------------------------------------------------
// Columns and scanners

int TForm_ObjectsTimeLine::ColumnWidth(int Column) const {
  // The width of the keys column comes from TimeLineRows when it is set, so the stored width of
  // column 2 is just a fallback.
  RVL_CHECK_TEXT(Column >= 0 && Column < 3, "false");
  if (Column == 2 && TimeLineRows != nullptr)
    return TimeLineRows->KeysColumnWidth();
  return FColumnWidths[Column];
}

int TForm_ObjectsTimeLine::KeysColumnLeft() const {
  const int Scroll = VirtualDrawTree_TimeLine_Objects == nullptr
                         ? 0
                         : VirtualDrawTree_TimeLine_Objects->HorizontalOffset();
  // Relative to the tree's left edge, and negative once the first two columns are scrolled out:
  // widths of 200 and 150 with a scroll of 100 give 250, with a scroll of 400 they give -50.
  return ColumnWidth(0) + ColumnWidth(1) - Scroll;
}

namespace {

// The tree's place among the scanners' siblings and the last visible x of its client area.
struct TObjectsScannerArea {
  int Left;
  int Top;
  int LastVisibleX;
  // The height of a bar that lies in the visible part; one beyond it gets HeaderHeight instead.
  int FullHeight;
  int HeaderHeight;
};

TObjectsScannerArea ObjectsScannerArea(const TRVLObjectsTimeLineTree *Tree) {
  if (Tree == nullptr)
    return {0, 0, 0, 28, 28};
  const int ScrollBar = Tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Tree);
  // A tree at x = 0 that is 800 wide, with a scroll bar of 15, has its last visible x at 782. The
  // height is kept at 1 or more, so a very low tree does not produce a negative one.
  return {Tree->x(), Tree->y(), Tree->x() + Tree->width() - 3 - ScrollBar,
          std::max(Tree->height() - ScrollBar - 3, 1), 28};
}

int ObjectsScannerX(const TRVLTimeLineRows *Rows, int KeysLeft, int Frame) {
  const int ZeroX = Rows != nullptr ? Rows->FFrameZeroX : 20;
  const int FrameWidth = Rows != nullptr ? Rows->FFrameWidth : 7;
  // Calculated in 64 bits, because frame 400000000 times 7 is already beyond an int. The result is
  // clamped to 16777216 on either side, which leaves callers room to add their offsets without
  // overflow.
  const std::int64_t X =
      static_cast<std::int64_t>(KeysLeft) + ZeroX + static_cast<std::int64_t>(FrameWidth) * Frame;
  return static_cast<int>(std::clamp<std::int64_t>(X, -(1 << 24), 1 << 24));
}

} // namespace

// Moves the bar to the frame being edited. Without a callback or with a negative frame it stays
// where it was, as this method does not hide it.
void TForm_ObjectsTimeLine::PlaceFrameOnEditionScanner() {
  const int Frame = OnGetFrameOnEdition ? OnGetFrameOnEdition() : -1;
  if (Frame < 0)
    return;
  const TObjectsScannerArea Area = ObjectsScannerArea(VirtualDrawTree_TimeLine_Objects);
  // This bar is 7 wide and the selected frame's bar is 5 wide, so starting one pixel further left
  // puts their centres on the same x.
  const int X = Area.Left + ObjectsScannerX(TimeLineRows, KeysColumnLeft(), Frame) - 1;
  // Right of the visible part the bar shrinks to the header's height, so it does not run down over
  // the scroll bar and the space beside it.
  const int Height = Area.LastVisibleX < X ? Area.HeaderHeight : Area.FullHeight;
  RVLTimeLineScanner_FrameOnEdition->setGeometry(
      X, Area.Top, RVLTimeLineScanner_FrameOnEdition->width(), Height);
}

void TForm_ObjectsTimeLine::PlaceSelectedFrameScanner() {
  // Selected keys have bars of their own, so the frame's bar gives way to them. SelectedFrame
  // keeps its value meanwhile, and the bar returns at the next call after the keys are cleared.
  const bool Shown = SelectedFrame >= 0 && SelectionInfo.SelectedKeyCount() == 0;
  if (Shown) {
    const TObjectsScannerArea Area = ObjectsScannerArea(VirtualDrawTree_TimeLine_Objects);
    RVLTimeLineScanner_SelectedFrame->move(
        Area.Left + ObjectsScannerX(TimeLineRows, KeysColumnLeft(), SelectedFrame), Area.Top);
  }
  RVLTimeLineScanner_SelectedFrame->setVisible(Shown);
}

// Shows no bar without selected keys, the first bar for one key and both for more. The header bar
// is drawn from the same range of keys, so the tree and its header are repainted in all cases.
void TForm_ObjectsTimeLine::PlaceSelectedKeysScanners() {
  const TObjectsScannerArea Area = ObjectsScannerArea(VirtualDrawTree_TimeLine_Objects);
  const auto Place = [&](TRVLTimeLineScanner *Scanner, int Frame) {
    const int X = Area.Left + ObjectsScannerX(TimeLineRows, KeysColumnLeft(), Frame) - 1;
    // Tests the middle of the 7 pixel wide bar, so it is cut to the header when its centre passes
    // the edge and not only when its left side does.
    const int Height = Area.LastVisibleX < X + 3 ? Area.HeaderHeight : Area.FullHeight;
    Scanner->setGeometry(X, Area.Top, Scanner->width(), Height);
    Scanner->show();
  };
  const int Count = SelectionInfo.SelectedKeyCount();
  if (Count == 0) {
    RVLTimeLineScanner_FirstSelectedKey->hide();
    RVLTimeLineScanner_LastSelectedKey->hide();
  } else {
    Place(RVLTimeLineScanner_FirstSelectedKey, SelectionInfo.FirstSelectedKey());
    if (Count == 1)
      RVLTimeLineScanner_LastSelectedKey->hide();
    else
      Place(RVLTimeLineScanner_LastSelectedKey, SelectionInfo.LastSelectedKey());
  }
  RepaintTree();
  // The bar over the selected keys in the header.
  if (VirtualDrawTree_TimeLine_Objects != nullptr)
    VirtualDrawTree_TimeLine_Objects->InvalidateHeaderColumn(2);
}

// ---------------------------------------------------------------------------------------------
// Selection upkeep

void TForm_ObjectsTimeLine::VirtualDrawTree_TimeLine_ObjectsFocusChanging(const TNode &Old,
                                                                          const TNode &New) {
  // A caller that moves the focus and wants to keep the selection sets the flag beforehand. It
  // holds for one call: it is reset below even when the node did not change.
  if (Old != New && !KeepSelectionOnFocusChange) {
    const int Track = SelectionInfo.TrackIndex();
    const int Key = SelectionInfo.FocusedKey();
    SelectionInfo.ClearSelectedKeys();
    if (SelectionInfo.TrackIndex() != -1)
      SelectionInfo.SetTrackIndex(-1);
    // Compared with the values read before clearing, so moving between rows with no track or key
    // selected costs no full repaint.
    if (Track != SelectionInfo.TrackIndex() || Key != SelectionInfo.FocusedKey())
      RepaintTree();
  }
  KeepSelectionOnFocusChange = false;
}

void TForm_ObjectsTimeLine::VirtualDrawTree_TimeLine_ObjectsFocusChanged(const TNode &Node) {
  // Runs for the new row, after the focus change handler has had its chance to clear the old track
  // and keys. A node without an object sets null.
  SelectionInfo.SetObject(NodeObject(Node));
  UpdateSelectionActions();
  UpdateDebugPanel();
}

void TForm_ObjectsTimeLine::VirtualDrawTree_TimeLine_ObjectsCollapsed(const TNode &Node) {
  TRVLObjectsTimeLineTree *Tree = VirtualDrawTree_TimeLine_Objects;
  if (Tree == nullptr || !Node.isValid())
    return;
  // The scene's row never collapses.
  if (!Node.parent().isValid()) {
    Tree->expand(Node);
    return;
  }
  // The walk starts at the parent of the focused row, so collapsing the focused row itself is no
  // reason to act: that row stays visible.
  TNode Focused = FocusedNode();
  bool Inside = false;
  for (TNode Walk = Focused.parent(); Walk.isValid(); Walk = Walk.parent())
    if (Walk == Node)
      Inside = true;
  if (!Inside)
    return;
  // A selection on a hidden row could no longer be seen, so the track, the keys and the selected
  // frame are cleared before the focus moves up to the collapsed row.
  if (SelectionInfo.TrackIndex() >= 0 || SelectionInfo.FocusedKey() >= 0) {
    SelectionInfo.ClearSelectedKeys();
    SelectionInfo.SetTrackIndex(-1);
    SetSelectedFrame(-1);
    RepaintTree();
  }
  Tree->setCurrentIndex(Node);
}

// Brings a row up to date after its object's tracks or keys have changed. The list of tracks is
// read again first; for the focused row the selection is then rebuilt on it, and after that the
// row's height is compared. The order matters because the scanners are placed from the rebuilt
// selection.
void TForm_ObjectsTimeLine::RefreshNode(const TNode &ANode) {
  RVL_CHECK_TEXT(ANode.isValid(), "ANode != NULL");
  PObject *Object = NodeObject(ANode);
  TracksVector.clear();
  if (Object != nullptr)
    GetObjectTracks(*Object, TracksVector);
  if (ANode == FocusedNode()) {
    // Read before the calls below rebuild the selection, since they are needed afterwards to
    // restore what is still valid.
    const bool D = SelectionInfo.DialogSelectedKey();
    const int K = SelectionInfo.FocusedKey();
    const int S = SelectionInfo.SequenceIndex();
    SelectionInfo.GetSelectedKeys(NodeSelectedKeys);
    // The track is looked up by its pointer, not by its index: if the track before it was removed,
    // a selection at index 2 moves to 1 and still means the same track. A track that is gone gives
    // -1.
    if (PTrack *Selected = SelectionInfo.Track()) {
      const auto It = std::find(TracksVector.begin(), TracksVector.end(), Selected);
      const int Index = It == TracksVector.end() ? -1 : static_cast<int>(It - TracksVector.begin());
      // The selection's own list is refilled only for a new index: a track that keeps its index
      // while others come or go is looked up again here.
      if (Index == SelectionInfo.TrackIndex())
        SelectionInfo.TracksVector = TracksVector;
      else
        SelectionInfo.SetTrackIndex(Index);
    }
    // A sequence has the same index as its track, so the new track index is used in place of the
    // old S. A track that has lost its sequence leaves none selected.
    if (SelectionInfo.TrackIndex() >= 0 && S >= 0)
      SelectionInfo.SetSequenceIndex(
          SelectionInfo.Track()->Sequence() != nullptr ? SelectionInfo.TrackIndex() : -1);
    if (SelectionInfo.SequenceIndex() >= 0) {
      PSequence *Sequence = SelectionInfo.Track()->Sequence();
      // The old keys are in NodeSelectedKeys by now, so the selection can be emptied and refilled
      // with frames that still have a key: of 5, 10 and 20, with 10 deleted, 5 and 20 return.
      SelectionInfo.ClearSelectedKeys();
      for (int Frame : NodeSelectedKeys)
        if (Sequence->HasKey(Frame))
          SelectionInfo.SelectKey(Frame, true);
      // The key that had the focus is selected once more after the loop, so that the loop's last
      // frame does not have the final word. It is skipped if it is no longer among the selected
      // keys.
      if (K >= 0 && SelectionInfo.IsKeySelected(K))
        SelectionInfo.SelectKey(K, true);
    }
    // The flag describes a selected key, so it cannot stay set when no key survived.
    SelectionInfo.SetDialogSelectedKey(SelectionInfo.SelectedKeyCount() > 0 ? D : false);
    PlaceSelectedKeysScanners();
    PlaceSelectedFrameScanner();
  }
  // A row of another height moves the rows below it; otherwise only the row is repainted.
  const int Height =
      TimeLineRows != nullptr ? TimeLineRows->NodeHeight(TracksVector) : NodeRowHeight(ANode);
  if (VirtualDrawTree_TimeLine_Objects != nullptr &&
      VirtualDrawTree_TimeLine_Objects->NodeHeight(ANode) != Height)
    VirtualDrawTree_TimeLine_Objects->SetNodeHeight(ANode, Height);
  else
    RepaintNode(ANode);
  UpdateSelectionActions();
  UpdateDebugPanel();
}

// Needs OnFindItemNode to be set and the object to have a row; otherwise the node is invalid and
// the check fails.
void TForm_ObjectsTimeLine::RefreshObjectNode(PObject *AObject) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  const TNode MyNode = OnFindItemNode ? OnFindItemNode(AObject) : TNode();
  RVL_CHECK_TEXT(MyNode.isValid(), "MyNode != NULL");
  RefreshNode(MyNode);
}

void TForm_ObjectsTimeLine::SelectObjectNode(PObject *AObject) {
  RVL_CHECK_TEXT(AObject != nullptr, "Object != NULL");
  const TNode MyNode = OnFindItemNode ? OnFindItemNode(AObject) : TNode();
  RVL_CHECK_TEXT(MyNode.isValid(), "MyNode != NULL");
  TRVLObjectsTimeLineTree *Tree = VirtualDrawTree_TimeLine_Objects;
  if (Tree == nullptr)
    return;
  // Making a row current and scrolling to it can both move the tree sideways, so the position is
  // remembered here and restored at the end.
  const int Horizontal = Tree->horizontalScrollBar()->value();
  Tree->setCurrentIndex(MyNode);
  // Centred when the tree has to scroll; the horizontal position stays.
  const QRect Row = Tree->visualRect(MyNode);
  if (!Tree->viewport()->rect().contains(Row))
    Tree->scrollTo(MyNode, TRVLObjectsTimeLineTree::PositionAtCenter);
  Tree->horizontalScrollBar()->setValue(Horizontal);
}

// Sets the marked frame, with -1 for none. The same value again returns early, so the bar is not
// placed anew; code that changes the layout has to call PlaceSelectedFrameScanner itself.
void TForm_ObjectsTimeLine::SetSelectedFrame(int Frame) {
  if (Frame == SelectedFrame)
    return;
  SelectedFrame = Frame;
  PlaceSelectedFrameScanner();
}

void TForm_ObjectsTimeLine::FrameCountChanged() {
  PScene *Scene = CurrentScene();
  // Frames count from 0, so with 100 frames the last one is 99 and a selected frame of 100 is
  // dropped.
  if (Scene != nullptr && SelectedFrame >= Scene->FrameCount()) {
    SetSelectedFrame(-1);
    UpdateSelectionActions();
    UpdateDebugPanel();
  }
  if (VirtualDrawTree_TimeLine_Objects != nullptr) {
    // The width of the keys column depends on TimeLineRows and is copied into the tree here, as
    // the tree does not ask for it again.
    VirtualDrawTree_TimeLine_Objects->SetColumnWidth(2, ColumnWidth(2));
    VirtualDrawTree_TimeLine_Objects->Header()->update();
  }
  PlaceFrameOnEditionScanner();
  PlaceSelectedKeysScanners();
}

void TForm_ObjectsTimeLine::ObjectChangeNotification(TRVLCustomDialog *, PObject *Object,
                                                     const ChangeTypes &Types, bool) {
  // Flags are what this window shows of an object in its row, such as the lock image, so other
  // changes do not repaint it here. An object without a row is harmless, because RepaintNode
  // ignores an invalid node.
  if (Types.Contains(ctFlags)) {
    RVL_CHECK_TEXT(Object != nullptr, "Object != NULL");
    if (OnFindItemNode)
      RepaintNode(OnFindItemNode(Object));
  }
  UpdateSelectionActions();
}

void TForm_ObjectsTimeLine::OpticalChangeNotification(TRVLCustomDialog *, POptical *,
                                                      const ChangeTypes &, bool) {
  ++FOpticalChangeCount;
  UpdateSelectionActions();
}

// Updates this window first and then passes the change on to the listener, if there is one.
void TForm_ObjectsTimeLine::NotifyObjectChange(TRVLCustomDialog *Sender, PObject *Object,
                                               const ChangeTypes &Types, bool RedrawNeeded) {
  ObjectChangeNotification(Sender, Object, Types, RedrawNeeded);
  if (OnObjectDialogsChange)
    OnObjectDialogsChange(Sender, Object, Types, RedrawNeeded);
}

void TForm_ObjectsTimeLine::RefreshSelectionActions() { UpdateSelectionActions(); }

void TForm_ObjectsTimeLine::RefreshSelectionActionsEverywhere() {
  RefreshSelectionActions();
  if (OnRefreshMainSelectionActions)
    OnRefreshMainSelectionActions();
}

void TForm_ObjectsTimeLine::NotifyObjectTracksChanged(PObject *AObject, PTrack *) {
  // The window's own row and selection are brought up to date before the listener is told, so it
  // finds them matching the new tracks if it asks.
  RefreshObjectNode(AObject);
  if (OnRefreshObjectTracks)
    OnRefreshObjectTracks(AObject);
}

// Copies the selection into the labels of the hidden panel. It also checks that a selected track
// has a parent, so it must run after SelectionInfo is consistent again, as its callers do by
// putting it last or nearly so.
void TForm_ObjectsTimeLine::UpdateDebugPanel() {
  PObject *Object = SelectionInfo.Object();
  Label2->setText(Object != nullptr ? QString::fromStdString(Object->Interface().Caption())
                                    : QStringLiteral("no object selected"));
  Label8->setText(QString::number(SelectionInfo.FocusedKey()));
  if (SelectionInfo.TrackIndex() < 0) {
    Label4->setText(QString::number(SelectionInfo.TrackIndex()) +
                    QStringLiteral(" ( no track selected )"));
  } else {
    PTrack *Track = SelectionInfo.Track();
    RVL_CHECK_TEXT(Track->Interface().Parent() != nullptr,
                   "SelectionInfo.Track->Interface().Parent() != NULL");
    // Track 2 reads as its index followed by the caption of the parameter that owns it, in
    // brackets.
    Label4->setText(QString::number(SelectionInfo.TrackIndex()) + QStringLiteral(" ( ") +
                    QString::fromStdString(Track->Interface().Parent()->Interface().Caption()) +
                    QStringLiteral(" )"));
  }
  Label6->setText(QString::number(SelectionInfo.SequenceIndex()));
  Label12->setText(SelectionInfo.DialogSelectedKey() ? QStringLiteral("true")
                                                     : QStringLiteral("false"));
  Label10->setText(QString::fromLatin1(
      TRVLObjectsTimeLineSelectionInfo::SelectionTargetName(SelectionInfo.SelectionTarget())));
}

} // namespace RVL
