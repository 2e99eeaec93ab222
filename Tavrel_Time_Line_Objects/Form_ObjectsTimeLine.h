#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Modeller/RVLMenuBuilder.h"
#include "Tavrel_Modeller/RVLTimeLineMenuRules.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineSelectionInfo.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineFrame.h"

#include <QColor>
#include <QMainWindow>
#include <QModelIndex>
#include <QPoint>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QAbstractScrollArea;
class QAction;
class QGroupBox;
class QKeyEvent;
class QMenuBar;
class QToolBar;
class QLabel;
class QMenu;
class QPainter;
class QRect;
class QStatusBar;

namespace RVL {

class PItem;
class PKey;
class POpticalAttribute;
class PObject;
class PObjectClipboard;
class POptical;
class PParameter;
class PScene;
class PSequence;
class PTrack;
class TRVLCreateObjectKeyCommand;
class TRVLCreateObjectSequenceCommand;
class TRVLCreateObjectTrackCommand;
class TRVLDeleteObjectKeyCommand;
class TRVLDeleteObjectKeysCommand;
class TRVLDeleteObjectSequenceCommand;
class TRVLDeleteObjectTrackCommand;
class TRVLExpandContractObjectKeysCommand;
class TRVLMoveObjectKeyCommand;
class TRVLMoveObjectKeysCommand;
class TRVLMoveObjectSequenceCommand;
class TRVLMoveObjectTrackCommand;
class TRVLPasteObjectKeysCommand;
class TRVLCustomDialog;
class ChangeTypes;
class TRVLCustomKeyDialog;
class TRVLCustomKeysDialog;
class TRVLCustomTrackDialog;
class TRVLImageList;
class TRVLModelerTimeLineOptions;
class TRVLTimeLineRows;
class TRVLObjectsTimeLineTree;
class TRVLTimeLineScanner;
class TRVLItemsListForm;
class TRVLOptionsManager;

// The objects time-line window "Time Line": every object of the scene with its animated
// parameters' tracks, sequences and keys, one tree node per object. It keeps its selection in
// step with the tree and the scene, and records every change of the animation made from either
// time line as an undoable command on the main window's undo/redo manager: the creating
// operations record what the caller already attached, the removals and moves change the scene
// themselves, and each command's completion handler brings the views up to date after undo and
// redo. The main window's refresh calls reach it through the On... hooks below.
class TForm_ObjectsTimeLine : public QMainWindow {
  Q_OBJECT

public:
  using TNode = QModelIndex;

  explicit TForm_ObjectsTimeLine(QWidget *Owner = nullptr);
  ~TForm_ObjectsTimeLine() override;

  // ---- Rows and the tree.
  // The tree of the scene's objects over the scene tree's model, so that a node of the main
  // window's FindItemNode is a node of this tree too; made by the main window, laid out and
  // painted here.
  TRVLObjectsTimeLineTree *VirtualDrawTree_TimeLine_Objects = nullptr;
  void SetObjectsTree(TRVLObjectsTimeLineTree *Tree);
  // Before the window is first shown: grows it so that the tree shows every row laid out, as far
  // as the screen leaves room. A place the user gave the window and that is restored later wins.
  void FitToRows();
  // Opens the window's section of the settings under the main window's top key and closes it
  // again: the window keeps nothing from one run to the next.
  void LoadSettings();
  // The main window's top key of the settings (its ApplicationRegistryTopKey).
  std::string RegistryTopKey;
  // The row height of a node: the main window's rule for the object's tracks.
  int NodeRowHeight(const TNode &Node);
  // The tree's painting, as the tree asks for it.
  void VirtualDrawTree_TimeLine_ObjectsBeforeCellPaint(QPainter &Canvas, const QRect &Cell,
                                                       const TNode &Node, int Column);
  void VirtualDrawTree_TimeLine_ObjectsDrawNode(QPainter &Canvas, const QRect &Content,
                                                const TNode &Node, int Column);
  void VirtualDrawTree_TimeLine_ObjectsHeaderDraw(QPainter &Canvas, const QRect &Rect,
                                                  const QRect &Clip, int Column);
  // Column 0's images: the class's image, and 173 (the padlock) as the state of a locked object.
  int VirtualDrawTree_TimeLine_ObjectsGetImageIndex(const TNode &Node, bool State);
  static constexpr int LockedStateImageIndex = 173;
  // Node widths for the columns; fails "false" for another column.
  int VirtualDrawTree_TimeLine_ObjectsGetNodeWidth(const TNode &Node, int Column);
  // No object selected, one expanded root; returns the number of nodes the tree has expanded.
  int ResetTree();
  int ResetCount() const { return FResetCount; }
  // Empties ParametersVector, asks the interface for its parameters and fills Tracks with their
  // tracks in order.
  void GetObjectTracks(PObject &Object, std::vector<PTrack *> &Tracks);
  // The object of a node of the tree, or null.
  PObject *NodeObject(const TNode &Node) const;
  TNode FocusedNode() const;
  // The columns: objects, track captions, keys; the keys column is as wide as the frame count
  // needs (set by FrameCountChanged).
  int ColumnWidth(int Column) const;
  // The shown left edge of the keys column, after horizontal scrolling, in tree coordinates.
  int KeysColumnLeft() const;
  void PlaceFrameOnEditionScanner();
  void PlaceSelectedFrameScanner();
  void PlaceSelectedKeysScanners();

  // ---- Selection upkeep and notifications.
  // The tree's focus moves from Old to New: clears the track and keys unless
  // KeepSelectionOnFocusChange, then selects New's object.
  void VirtualDrawTree_TimeLine_ObjectsFocusChanging(const TNode &Old, const TNode &New);
  void VirtualDrawTree_TimeLine_ObjectsFocusChanged(const TNode &Node);
  void VirtualDrawTree_TimeLine_ObjectsCollapsed(const TNode &Node);
  // Re-reads the node's row and, on the focused node, repairs the selection.
  void RefreshNode(const TNode &ANode);
  void RefreshObjectNode(PObject *AObject);
  void SelectObjectNode(PObject *AObject);
  void SetSelectedFrame(int Frame);
  void FrameCountChanged();
  void ObjectChangeNotification(TRVLCustomDialog *Sender, PObject *Object, const ChangeTypes &Types,
                                bool RedrawNeeded);
  void OpticalChangeNotification(TRVLCustomDialog *Sender, POptical *Optical,
                                 const ChangeTypes &Types, bool RedrawNeeded);
  int OpticalChangeCount() const { return FOpticalChangeCount; }
  void NotifyObjectChange(TRVLCustomDialog *Sender, PObject *Object, const ChangeTypes &Types,
                          bool RedrawNeeded);
  void RefreshSelectionActions();
  void RefreshSelectionActionsEverywhere();
  // The end of every change of an object's animation made from this window: its row here and
  // its rows in the main window.
  void NotifyObjectTracksChanged(PObject *AObject, PTrack *ATrack);
  void UpdateDebugPanel();
  void UpdateSelectionActions();

  // ---- Creating and pasting (the item is in place already; these record it).
  void InsertTrack(PTrack *ATrack, PObject *AObject, bool Paste);
  void InsertSequence(PSequence *ASequence, PObject *AObject, bool Paste);
  void InsertKey(PKey *AKey, PObject *AObject, TRVLFrame Frame, bool Paste);
  void PasteKeys(PSequence *ASequence, PObject *AObject, TRVLFrame SelectedFrame);
  bool CanPasteClipboardKeys(PSequence *ASequence, TRVLFrame SelectedFrame);
  // Whether every clipboard key, shifted so that the first falls on Frame, lands below the
  // frame count where the sequence takes it (the main window's allowed operations ask too).
  static bool CanPasteKeys(const PObjectClipboard &Clipboard, PSequence *ASequence, int Frame,
                           int FrameCount);
  void InsertPastedKeys(const std::set<int> &KeyFrames, PSequence *ASequence, PObject *AObject);
  void MenuItem_TimeLine_NewKeyClick(QObject *Sender);
  void MenuItem_TimeLine_NewSequenceClick(QObject *Sender);
  void MenuItem_TimeLine_NewTrackItemClick(QObject *Sender);
  void RVLFloatTrackDialog_TimeLineObjectKeyChange(PObject *Object, PTrack *Track);

  // ---- Removing and moving (these change the scene, then record it).
  // A free key holding the parameter's static value, of the kind of the track's keys; null when
  // the track has no keys. The sequence ends as it began.
  PKey *CreateBackupKey(PTrack *ATrack, TRVLFrame Frame);
  void RemoveTrack(PTrack *ATrack, PObject *AObject, TRVLFrame Frame, bool Cut);
  void RemoveSequence(PSequence *ASequence, PObject *AObject, TRVLFrame Frame, bool Cut);
  void RemoveKey(PSequence *ASequence, PObject *AObject, TRVLFrame Frame, bool Cut);
  void RemoveKeys(PSequence *ASequence, PObject *AObject, const std::set<int> &KeyIndices,
                  TRVLFrame Frame, bool Cut);
  void MoveTrack(PTrack *ATrack, PObject *OldOwner, PObject *NewOwner, TRVLFrame Frame);
  void MoveSequence(PSequence *ASequence, PTrack *NewParent, PObject *OldOwner, PObject *NewOwner,
                    TRVLFrame Frame);
  void MoveKey(PSequence *OldParent, PSequence *NewParent, PObject *OldOwner, PObject *NewOwner,
               TRVLFrame OldFrame, TRVLFrame NewFrame);
  void MoveKeys(PSequence *OldParent, PSequence *NewParent, PObject *OldOwner, PObject *NewOwner,
                const std::set<int> &Keys, TRVLFrame FrameOnEdition, TRVLFrameOffset Offset);
  bool CanMoveKeys(const std::set<int> &Keys, int FrameCount, TRVLFrameOffset Offset,
                   PSequence *OldSequence, PSequence *NewSequence);

  // ---- Completion handlers of the commands.
  void CreateTrackCommandRestore(TRVLCreateObjectTrackCommand *ACommand);
  void CreateSequenceCommandRestore(TRVLCreateObjectSequenceCommand *ACommand);
  void CreateKeyCommandRestore(TRVLCreateObjectKeyCommand *ACommand);
  void PasteKeysCommandRestore(TRVLPasteObjectKeysCommand *ACommand);
  void DeleteTrackCommandRestore(TRVLDeleteObjectTrackCommand *ACommand);
  void DeleteSequenceCommandRestore(TRVLDeleteObjectSequenceCommand *ACommand);
  void DeleteKeyCommandRestore(TRVLDeleteObjectKeyCommand *ACommand);
  void DeleteKeysCommandRestore(TRVLDeleteObjectKeysCommand *ACommand);
  void MoveTrackCommandRestore(TRVLMoveObjectTrackCommand *ACommand);
  void MoveSequenceCommandRestore(TRVLMoveObjectSequenceCommand *ACommand);
  void MoveKeyCommandRestore(TRVLMoveObjectKeyCommand *ACommand);
  void MoveKeysCommandRestore(TRVLMoveObjectKeysCommand *ACommand);
  void ExpandContractKeysCommandRestore(TRVLExpandContractObjectKeysCommand *ACommand);

  // ---- The window's fields.
  int PendingUnselectKey = -1;
  bool ReselectFocusedKeyOnMouseUp = false;
  bool KeepSelectionOnFocusChange = false;
  int TrackIconWidth = 16;
  int TrackCaptionGap = 5;
  int SelectedFrame = -1;
  QPoint ClickPoint{-1, -1};
  QPoint MouseDownPoint{0, 0};
  QColor FocusedRowColor{240, 240, 240};
  std::vector<PTrack *> TracksVector;
  std::vector<PParameter *> ParametersVector;
  std::set<PItem *> ReferencingItems;
  std::set<PItem *> ReferencedItems;
  std::set<int> NodeSelectedKeys;
  std::string DragSourceText;
  std::string DragTargetText;
  TRVLMoveObjectKeyCommand *MoveKeyCommand = nullptr;
  TRVLExpandContractObjectKeysCommand *ExpandContractKeysCommand = nullptr;
  TRVLObjectsTimeLineSelectionInfo SelectionInfo;
  QPoint DragScrollOffset{0, 0};

  // ---- Controls.
  QStatusBar *StatusBar_Main;
  QGroupBox *Panel_Debug;
  QLabel *Label2, *Label4, *Label6, *Label8, *Label10, *Label12, *Label13, *Label14, *Label15;
  // The "New Track" submenu, refilled by the popup.
  QMenu *MenuItem_TimeLine_Tracks;
  TRVLTimeLineScanner *RVLTimeLineScanner_SelectedFrame;
  TRVLTimeLineScanner *RVLTimeLineScanner_FrameOnEdition;
  TRVLTimeLineScanner *RVLTimeLineScanner_FirstSelectedKey;
  TRVLTimeLineScanner *RVLTimeLineScanner_LastSelectedKey;
  TRVLCustomTrackDialog *RVLFloatTrackDialog_TimeLine;
  TRVLCustomKeyDialog *RVLFloatKeyDialog_TimeLine;
  TRVLCustomKeysDialog *RVLFloatKeysDialog_TimeLine;
  // The status bar's text of a panel (0, 1, 2).
  QString StatusPanelText(int Panel) const;
  void SetStatusPanelText(int Panel, const QString &Text);

  // ---- Set by the main window.
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
  PObjectClipboard *Clipboard = nullptr;
  // The main window's rows geometry (frame origin, pixels per frame, row heights).
  const TRVLTimeLineRows *TimeLineRows = nullptr;
  std::function<PScene *()> OnGetScene;
  std::function<int()> OnGetFrameOnEdition;
  // The main window's ObjectTrackChanged: an animated parameter's values changed.
  std::function<void(PObject *AObject, PTrack *ATrack)> OnObjectTrackChanged;
  // The main window's RefreshObjectTracks: its rows and dialogs of the object.
  std::function<void(PObject *AObject)> OnRefreshObjectTracks;
  // The main window's FindItemNode on this window's tree.
  std::function<TNode(PObject *AObject)> OnFindItemNode;
  // The main window's RefreshSelectionActions and its dialogs' and the material editor's share
  // of a change this window made to an object.
  std::function<void()> OnRefreshMainSelectionActions;
  std::function<void(TRVLCustomDialog *, PObject *, const ChangeTypes &, bool)>
      OnObjectDialogsChange;

  // ---- Popup menu, track verbs and key dialogs (ObjectsTimeLineMenus.cpp).
  QMenu *PopupMenu_TimeLine = nullptr;
  QAction *MenuItem_TimeLine_NewSequence = nullptr;
  QAction *MenuItem_TimeLine_NewKey = nullptr;
  QAction *MenuItem_TimeLine_EditKeys = nullptr;
  QAction *MenuItem_TimeLine_EditKey = nullptr;
  QAction *MenuItem_TimeLine_TracksVerbsTopSeparator = nullptr;
  QAction *MenuItem_TimeLine_TracksVerbsBottomSeparator = nullptr;
  QAction *MenuItem_TimeLine_ViewAsText = nullptr;
  QMenu *MenuItem_TimeLine_Dependencies = nullptr;
  QMenu *MenuItem_TimeLine_Collapse = nullptr;
  QMenu *MenuItem_TimeLine_Expand = nullptr;
  QAction *MenuItem_TimeLine_CollapseThisNode = nullptr;
  QAction *MenuItem_TimeLine_Rename = nullptr;
  QAction *MenuItem_ItemsMenu_FreeDependenciesAndDelete = nullptr;
  // Shapes the popup for the selection and the node under the mouse (invalid for none); null
  // when no menu shows.
  QMenu *VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(const TNode &Node);
  // Replaces the items between the two markers with the verbs of the track's dialog.
  void BuildTrackVerbsMenu(QAction *TopSeparator, QAction *BottomSeparator,
                           const TRVLMenuBuilder::TNotifyEvent &OnClick, PTrack *ATrack,
                           int FocusedKey, std::set<int> &SelectedKeys, bool Locked);
  // The same for the main window's time-line popup, in its argument order.
  void LoadTrackVerbs(QAction *TopSeparator, QAction *BottomSeparator, bool Locked,
                      std::set<int> &SelectedKeys, int FocusedKey, PTrack *ATrack,
                      const TRVLMenuBuilder::TNotifyEvent &OnClick);
  void MenuItem_TimeLine_TracksVerbClick(QObject *Sender);
  void MenuItem_TimeLine_EditKeyClick(QObject *Sender);
  void MenuItem_TimeLine_EditKeysClick(QObject *Sender);
  void RVLFloatKeyDialog_TimeLineHelpContextCommand(const std::string &HelpFile, int HelpContext);
  void MenuItem_TimeLine_CollapseClick(QObject *Sender);
  void MenuItem_TimeLine_CollapseThisNodeClick(QObject *Sender);
  void MenuItem_TimeLine_CollapseAllChildrenClick(QObject *Sender);
  void MenuItem_TimeLine_CollapseAllNodesClick(QObject *Sender);
  void MenuItem_TimeLine_ExpandThisNodeClick(QObject *Sender);
  void MenuItem_TimeLine_ExpandAllChildrenClick(QObject *Sender);
  void MenuItem_TimeLine_ExpandAllNodesClick(QObject *Sender);
  // Runs a handler of the window's menus, actions, tool bars and events at the Qt boundary: a
  // refusal of the kernel or a failed check is shown in the exception window (through
  // OnRunMenuCommand, the main window's, when it is wired) and never leaves the Qt handler.
  void RunMenuCommand(const std::function<void()> &Command);
  // The main window's menu builder and track verb list, shared by both time lines (the window's
  // own until the main window wires its own).
  TRVLMenuBuilder *MenuBuilder = &FOwnMenuBuilder;
  TRVLTrackVerbs *TrackVerbs = &FOwnTrackVerbs;
  const TRVLImageList *EditImages = nullptr;
  std::function<void(const std::function<void()> &Command)> OnRunMenuCommand;
  std::function<bool()> OnGetUseTracksSubmenus;

  // ---- Clipboard and delete actions (ObjectsTimeLineEditActions.cpp).
  TRVLObjectsTimeLineOperations GetAllowedOperations();
  void Action_CutExecute(QObject *Sender);
  void Action_CopyExecute(QObject *Sender);
  void Action_CopySpecialExecute(QObject *Sender);
  void Action_PasteExecute(QObject *Sender);
  void Action_DeleteExecute(QObject *Sender);
  void Action_FreeDependenciesAndDeleteExecute(QObject *Sender);
  // The main window's object operations on this window's tree.
  std::function<void(QAbstractScrollArea *Tree)> OnCutSelectedItem;
  std::function<void(QAbstractScrollArea *Tree)> OnDeleteSelectedItem;
  std::function<void(QAbstractScrollArea *Tree)> OnPasteObject;
  // The highest key frame of an object and its children (the frame-count dialog's).
  std::function<int(PObject *AObject)> OnGetObjectHighestFrame;

  // ---- Default interpolation of new float keys (ObjectsTimeLineDefaultInterpolation.cpp): one
  // options value and one kernel value, which both windows' items change alike.
  // The options the main window holds; set by it.
  TRVLModelerTimeLineOptions *TimeLineOptions = nullptr;
  // Ticks the item of the options value among the window's "CatmullRom1", "Clamp1" and "Linear1".
  // ---- Main menu, tool bars, and the commands of the window (ObjectsTimeLineCommands.cpp).
  // Made at construction: the window's undo, rename, help and Shift+F10 actions, the menu bar
  // MainMenu1 (Edit, Search, Window, Settings, Help) and the tool bars ToolBar_Tools and
  // ToolBar_Edit in ControlBar1. Every handler runs through RunMenuCommand.
  QMenuBar *MainMenu1 = nullptr;
  QToolBar *ControlBar1 = nullptr;
  QToolBar *ToolBar_Tools = nullptr;
  QToolBar *ToolBar_Edit = nullptr;
  // The window's action of that name, or null.
  QAction *TimeLineAction(const char *Name) const;
  // Dependencies submenu of an object row: states and captions of "Referenced By..." and
  // "Referencing..." (the popup's MenuItem_TimeLine_ReferencedBy, MenuItem_TimeLine_Referencing).
  void MenuItem_TimeLine_DependenciesClick();
  void MenuItem_TimeLine_ReferencedByClick();
  void MenuItem_TimeLine_ReferencingClick();
  // F2: renames the selected object through the rename dialog, only while the tree has the
  // keyboard focus and an object row is selected.
  void Action_RenameExecute();
  void MenuItem_MainMenu_FindClick();
  // The keys of the selected sequence as text, modally; read-only for a locked object.
  void MenuItem_TimeLine_ViewAsTextClick();
  // The Default Interpolation submenu opens ticking the options' value; its items set the
  // options' value and the kernel's class-wide one.
  void DefaultInterpolation1Click(QObject *Sender);
  void CatmullRom1Click(QObject *Sender);
  void Clamp1Click(QObject *Sender);
  void Linear1Click(QObject *Sender);
  // The options value's item name; fails "false" for a value outside the three.
  static const char *DefaultInterpolationItemName(const TRVLModelerTimeLineOptions &Options);
  // Sets the options value (0 clamp, 1 linear, 2 Catmull-Rom, clamped into that range) and the
  // kernel's interpolation of new float keys to match.
  static void SetDefaultInterpolation(TRVLModelerTimeLineOptions &Options, int Kind);
  // A double click on the keys column's header (Column 2) puts the frame under X on edition;
  // X is in the header's client coordinates.
  void VirtualDrawTree_TimeLine_ObjectsHeaderDblClick(int Column, Qt::MouseButton Button,
                                                      Qt::KeyboardModifiers Shift, int X, int Y);
  // The frame whose place is nearest to a header x (unclamped).
  int HeaderFrameAt(int X) const;
  // Raised before the window's shortcuts see a key: Handled becomes true while the selected
  // track's dialog edits keys in its graph, so no shortcut of the window fires then.
  void FormShortCut(QKeyEvent *Msg, bool &Handled);
  // The wheel anywhere over the window scrolls what lies under the mouse; always handled.
  void FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, const QPoint &MousePos,
                      bool &Handled);
  void MenuItem_MainMenu_MaterialEditorClick();
  void MenuItem_MainMenu_HelpOnTimeLineClick();
  void Action_HelpContentsExecute();
  void MenuItem_MainMenu_AboutClick();
  void MenuItem_MainMenu_OptionsClick();
  void ToolButton_LayersDialogClick();
  void ToolButton_SanityReportClick();
  void Action_Modeler_SelectExecute();

  // ---- What the main window lends the commands.
  std::function<TRVLOptionsManager *()> OnGetOptionsManager;
  // TForm_Main::RenameObject: pushes the rename command.
  std::function<void(PObject *AObject, const std::string &NewName)> OnRenameObject;
  // TForm_Main::SetFrameOnEdition, which clamps the frame to the scene's range.
  std::function<void(int Frame)> OnSetFrameOnEdition;
  // The material editor selects the optical and is shown.
  std::function<void(POpticalAttribute *Attribute)> OnOpticalSelectionRequest;
  // Fills and shows a referenced-by or referencing window modally for Item.
  std::function<void(TRVLItemsListForm &Form, std::set<PItem *> &Items, PItem *Item)>
      OnShowReferencesWindow;
  // The main window's help command (HELP_CONTEXT 1 with a topic, HELP_CONTENTS 3 with 0); the
  // menu's help and the key dialogs' help both go through it.
  std::function<int(int Command, int Data)> OnHelpCommand;
  std::function<void()> OnShowMaterialEditor;
  std::function<void()> OnAbout;
  std::function<void()> OnOptions;
  std::function<void()> OnLayersDialog;
  std::function<void()> OnSceneSanityReport;
  // Shows the main window and, for an object, focuses its node in the scene tree.
  std::function<void(PObject *AObject)> OnModelerSelect;

protected:
  void closeEvent(QCloseEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;

private:
  void CreateMainMenuAndToolBars();
  void Push(TRVLCustomUndoRedoManager::TRVLCommand *ACommand);
  void TrackChanged(PObject *AObject, PTrack *ATrack);
  PScene *CurrentScene() const;
  void RepaintTree();
  void RepaintNode(const TNode &Node);
  void CreatePopupMenu();
  void ConnectPopupMenu();
  void CreateEditActions();
  QAction *EditAction(const char *Name) const;
  TRVLMenuBuilder FOwnMenuBuilder;
  TRVLTrackVerbs FOwnTrackVerbs;
  int FResetCount = 0;
  int FOpticalChangeCount = 0;
  bool FFittedToRows = false;
  int FColumnWidths[3] = {150, 100, 700};
};

// The objects time-line window of the running program, created by the start-up sequence.
extern TForm_ObjectsTimeLine *Form_ObjectsTimeLine;

} // namespace RVL
