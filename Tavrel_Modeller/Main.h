#pragma once

#include "Tavrel3D_Managers/RVLAnimationManager.h"
#include "Tavrel3D_OpenGL_Controls/GLControl.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineTree.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"
#include "Tavrel_Modeller/RVLObjectsSelectionInfo.h"
#include "Tavrel_Modeller/RVLSceneTreeView.h"
#include "Tavrel3D_Custom_Dialogs/RVLCommonDialogs.h"
#include "Tavrel_Custom_Dialogs/RVLChangeTypes.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLNavigator.h"
#include "Tavrel_Modeller/RVLHitRecord.h"
#include "Tavrel_Modeller/RVLMenuBuilder.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAbstractScrollArea;
class QAction;
class QPainter;
class QRect;
class QColorDialog;
class QFileDialog;
class QFontDialog;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QScrollArea;
class QSessionManager;
class QToolButton;
class QTreeView;
class QWheelEvent;

namespace RVL {

// The place a window of that object name had when last stored (an invalid one when none).
QRect ReadWindowPlace(const std::string &Name);
void WriteWindowPlace(const std::string &Name, const QRect &Place);

// Lets a menu item carry an action: the item shows the action's caption, picture, key and state
// and runs it.
void CarryAction(QAction *Item, QAction *Target);

// What holds the name when it is no file to open, links followed ("a folder", "a named pipe",
// "a device", "a socket"); empty for a file and where nothing does.
std::string NotAFileKind(const std::string &Path);

class PLayer;
class TForm_ObjectsTimeLine;
class TRVLObjectsTimeLineTree;
class TRVLAnimationManagerFrame;
class TRVLTimeLineScanner;
class TRVLAddFromTextureLibraryCommand;
struct TRVLTextureLibraryShell;
class TRVLCreateObjectCommand;
class TRVLCreateObjectPropertyCommand;
class TRVLCustomDialog;
class TRVLCustomInnerTransformDialog;
class TRVLCustomObjectDialog;
class TRVLCustomObjectPropertyPopupDialog;
class TRVLDeleteObjectCommand;
class TRVLDeleteObjectPropertyCommand;
class TRVLEditRenderCameraCommand;
class TRVLMoveObjectCommand;
class TRVLMoveObjectPropertyCommand;
class TRVLPicturedLabel;
class TRVLRenameModelCommand;
class TRVLSceneTreeModel;
class TRVLTavrelView;
class TRVLWindowPlacer;
class TRVLCustomPopupDialog;
class TRVLCustomTextureAxisTransformDialog;
class TRVLCustomTransformDialog;
class TRVLDialogsManager;
class TRVLImageList;
class TRVLItemsListForm;
class TRVLSceneReportForm;
class TRVLMergeSceneCommand;
class TRVLManager;
class TRVLSnapper;
class TRVLStatusBar;
class TRVLTavrelPovCommunicator;
class TRVLTavrelView;
struct TRVLScenePass;
class TRVLTavrelViewer;
class TForm_TextEditor;
class TRVLTextEditorHost;
class TRVLVerbs;
class RVLRenderingOptions;
class TForm_ExportProgress;
struct TRenderRequestInfo;

// The operations the selection allows: the edit actions and the manipulators.
enum TAllowedOperation {
  aoCopy = 0,
  aoPaste = 1,
  aoCut = 2,
  aoDelete = 3,
  aoFreeDependenciesAndDelete = 4,
  aoTranslate = 5,
  aoRotate = 6,
  aoScale = 7
};
using TAllowedOperations = std::set<TAllowedOperation>;

// The control the edit actions work for: the scene tree (or no control), the time line, or any
// other control of the window (a dialog's field).
enum TRVLEditFocus { efSceneTree = 0, efTimeLine = 1, efOtherControl = 2 };

// The edit members of the allowed operations (Copy, Paste, Cut, Delete, Free Dependencies And
// Delete) for the focused control, the selection and the clipboard; SelectedFrame is the time
// line's selected frame (-1 for none). Reads the kernel, changes nothing. With ClipboardOnly,
// only what the clipboard decides (Paste) is sure to be given: whether the selection may be
// deleted, a walk over all of a group's members, is not asked.
TAllowedOperations AllowedEditOperations(TRVLEditFocus Focus,
                                         const TRVLObjectsSelectionInfo &Selection,
                                         const PObjectClipboard &Clipboard, PScene *Scene,
                                         int SelectedFrame, bool ClipboardOnly = false);

// The document record of the main window: the scene file's name, or the automatic name while the
// document has no file of its own, and whether it has unsaved changes.
struct TRVLFile {
  std::string FileName = "untitled.rvl";
  bool AutoNamed = true;
  bool Modified = false;
  // Set when the document was marked modified outside the undo/redo manager.
  bool ForcedModified = false;
  // The file under FileName when it was opened or last saved: a save asks before it replaces
  // another one.
  PFileIdentity Identity;
};

// The modeler's main window and the owner of everything that lives as long as the program: the
// options tree, the render manager, the highlighters, the document record and the current
// session. Its constructor builds and wires them in a fixed order; a failing step raises
// std::runtime_error with the step's fixed message, which ends the program. Other windows reach
// it through Form_Main.
class TForm_Main : public QMainWindow {
  Q_OBJECT

public:
  explicit TForm_Main(QWidget *Owner = nullptr);
  ~TForm_Main() override;

  // Options.
  TRVLOptionsManager &OptionsManager() { return FOptionsManager; }
  void InitHighlighters();
  // Reads the options tree from the settings store: from the key "Tavrel3D options" when it
  // exists, else from the older flat layout when the store holds it, else the readers' defaults.
  // Stored values that cannot be used are named to the user in one message.
  void LoadOptions();
  // Writes the whole tree in one replacement of the settings file (inside an open batch, with
  // the batch's); a failure is shown, and false answered.
  bool SaveOptions();
  // The window's size, place, splitter positions and panel heights, kept with the options. The
  // first start fills the screen's work area; a stored place that lies on no screen comes back
  // onto one. Companion windows get their places through the window placer.
  void LoadWindowLayout();
  void SaveWindowLayout();
  // Places every companion window when it is first shown (see TRVLWindowPlacer), and keeps this
  // window's frame on the screen whenever it is shown or restored.
  void InstallWindowPlacer();
  // "Options...": the options dialog on "Modeler options"; the preferences are applied again
  // however it closes.
  void MenuItem_OptionsClick();
  void ApplyUserPreferences();
  void ApplyToolShortcuts();
  // true restores, false stores the persistent state of every editing dialog that the model,
  // scene and shape plug-in factories name (each once), then of every object-property popup
  // dialog.
  void ConnectFactoryDialogs(bool Restore);
  // The kernel's image loader. Leaves Bitmap null when the file cannot be read.
  void LoadImageFile(PBitmap *&Bitmap, const std::string &FileName, bool &Grey, int &SampleDepth);
  // Why LoadImageFile cannot read FileName, from the file's header, in a user's words: it cannot
  // be opened, it is no picture the loader knows, its header is damaged, or it is larger than
  // Qt's allocation limit lets the loader hold; empty when the header promises a picture. The
  // kernel's bitmap checker.
  static std::string WhyImageFileUnreadable(const std::string &FileName);
  static std::string ApplicationRegistryTopKey();
  bool RememberDialogsState();

  // The session.
  PScene *Scene() const;
  PSession *Session() const { return FSession; }
  void CreateSession();
  void InitNewSession();
  // The windows show the session's scene. Continue, when given, is asked between the steps
  // (scene tree, objects time line, material editor, views); its false stops the refresh there,
  // answered as false.
  bool RefreshAfterSessionChange(const std::function<bool()> &Continue = {});
  // The windows let go of the scene: selection, trees, dialogs, navigator, reports.
  void DetachWindowsFromScene();
  // Deletes a session the windows no longer show and hands what it took back to the system:
  // from the event loop, a slice at a time, so that the window answers while a scene of a
  // hundred thousand objects goes. What is left at the window's end goes with it.
  void ReleaseSession(std::unique_ptr<PSession> Released);
  // Whether released sessions are still being torn down.
  bool ReleasingSessions() const { return !FReleasedSessions.empty(); }
  // Hands the memory the program freed back to the system.
  void ReturnFreedMemory();
  void CloseScene();
  TRVLFile File;
  void UndoRedoManagerModifiedChange();

  // Plug-ins: fills Create > Plugins from the shape plug-in factories; an item creates an object
  // of its plug-in shape as an undoable command (the placeholder "(Empty)" does nothing).
  void BuildPluginsMenu();
  void MenuItem_MainMenu_PluginsFirstClick(QObject *Sender);
  void MenuItem_MainMenu_LoadedPluginsClick();
  void MenuItem_MainMenu_PluginsInUseClick();

  // ---- Frame on edition, frame count, playback and the Settings menu's animation items
  // (MainAnimation.cpp).
  void FrameOnEditionChanged(int Frame);
  void FrameCountChanged(int Count);
  void AnimationStateChanged(TRVLAnimationManager *Sender);
  void AnimationFrameStep(TRVLAnimationManager *Sender);
  void RepaintAnimationFrame();
  // True while a playback step repaints the views (the views may draw less then).
  bool PlaybackRepainting() const { return FPlaybackRepainting; }
  void SetFrameOnEdition(int Frame);
  void GetFrameOnEdition(TRVLCustomDialog *Sender, int &Frame);
  void MenuItem_MainMenu_TimeControlClick();
  void DefaultInterpolation1Click();
  void Clamp1Click();
  void Linear1Click();
  void CatmullRom1Click();
  void MenuItem_MainMenu_AnimationModeClick();
  void MenuItem_MainMenu_NormalClick();
  void MenuItem_MainMenu_CyclicClick();
  void MenuItem_MainMenu_PingPongClick();
  // The time control, the frame that shows RVLAnimationManager.
  TRVLAnimationManagerFrame *RVLAnimationManagerFrame = nullptr;
  // How many playback steps repainted the views.
  int AnimationRepaints() const { return FAnimationRepaints; }

  // ---- The time-line panel under the views (MainTimeLine.cpp).
  void RebuildTimeLineRows();
  void RefreshObjectTracks(PObject *AObject, PTrack *ATrack);
  void ObjectKeyCountChangeNotification(PObject *Object, PTrack *Track);
  void ObjectKeyChangeNotification(PObject *Object, PTrack *Track);
  // Binds a roll-up's key notices to the two above, so the time line follows its key edits, and
  // its parameter popup requests to the parameter popup.
  void ConnectKeyNotices(TRVLCustomObjectDialog &Dialog);

  // ---- The time-line popup (MainTimeLineMenus.cpp) and the parameter popup
  // (MainParameterPopup.cpp) with their commands.
  // Runs a menu command; a kernel refusal or a failed check is shown in the exception window.
  void RunMenuCommand(const std::function<void()> &Command);
  // Prepares the time-line popup for the selection; null without a selected object.
  QMenu *VirtualDrawTree_TimeLineGetPopupMenu();
  void UpdateNewTrackMenu(PObject::PInterface *Interface);
  bool UseTracksSubmenus();
  void NewTrackItemClick(QAction *Sender);
  void MenuItem_TimeLine_NewSequenceClick();
  void MenuItem_TimeLine_NewKeyClick();
  void MenuItem_TimeLine_EditKeyClick();
  void MenuItem_TimeLine_EditKeysClick();
  void MenuItem_TimeLine_TracksVerbClick(QAction *Sender);
  void MenuItem_TimeLine_ViewAsTextClick();
  // The verb items between the two verb separators, made from the track dialog's verbs by the
  // menu builder.
  void LoadTimeLineVerbs(bool Locked, std::set<int> &SelectedKeys, int FocusedKey, PTrack *Track);
  void RemoveTimeLineVerbItems();
  void ObjectRequestParameterPopupMenu(PObject *Object, PParameter &Parameter, const QPoint &P);
  void MenuItem_ObjectParameter_NewTrackClick(QAction *Sender);
  void MenuItem_ObjectParameter_NewSequenceClick(QAction *Sender);
  void MenuItem_ObjectParameter_NewKeyClick(QAction *Sender);
  // Cut and Delete of a track, a sequence or a key: the sender tells which.
  void MenuItem_ObjectParameter_CutTrackClick(QAction *Sender);
  void MenuItem_ObjectParameter_CutSequenceClick(QAction *Sender);
  void MenuItem_ObjectParameter_CutKeyClick(QAction *Sender);
  void MenuItem_ObjectParameter_CopyTrackClick(QAction *Sender);
  void MenuItem_ObjectParameter_CopySequenceClick(QAction *Sender);
  void MenuItem_ObjectParameter_CopyKeyClick(QAction *Sender);
  void MenuItem_ObjectParameter_PasteClick(QAction *Sender);
  void MenuItem_ObjectParameter_NextKeyframeClick(QAction *Sender);
  void MenuItem_ObjectParameter_PreviousKeyframeClick(QAction *Sender);
  void MenuItem_ObjectParameter_SelectTrackClick(QAction *Sender);
  QAction *ParameterPopupItem(const char *Name) const;
  // Opens the parameter popup at a screen point; tests replace the opening.
  std::function<void(QMenu &Menu, const QPoint &P)> OnParameterPopup;
  QMenu *PopupMenu_TimeLine = nullptr;
  QMenu *MenuItem_TimeLine_Tracks = nullptr;
  QAction *MenuItem_TimeLine_NewSequence = nullptr;
  QAction *MenuItem_TimeLine_NewKey = nullptr;
  QAction *MenuItem_TimeLine_EditKeys = nullptr;
  QAction *MenuItem_TimeLine_EditKey = nullptr;
  QAction *MenuItem_TimeLine_TracksVerbsTopSeparator = nullptr;
  QAction *MenuItem_TimeLine_TracksVerbsBottomSeparator = nullptr;
  QAction *MenuItem_TimeLine_ViewAsText = nullptr;
  QAction *MenuItem_TimeLine_EditSeparator = nullptr;
  QMenu *PopupMenu_ObjectParameters = nullptr;
  // The verbs the time-line popup was last built from.
  TRVLTrackVerbs TrackVerbs;
  // From a parameter popup's opening to the command that consumes it.
  bool TrackIdRequested = false;
  PParameter *FRequestedParameter = nullptr;

private:
  void CreateTimeLineMenus();
  void CreateParameterPopupMenu();
  // The selected track of the time line, its track list read again.
  PTrack *SelectedTimeLineTrack();
  PParameter *RequestedParameter(bool NeedsTrack) const;
  // Gives a track its new sequence with its first key at Frame.
  PSequence *AttachNewSequence(PTrack *ATrack, int Frame);

public:
  void MenuItem_MainMenu_ObjectTracksClick();
  void UpdateFrameOnEditionScanner();
  void UpdateSelectedFrameScanner();
  void UpdateSelectedKeysScanners();
  void VirtualDrawTree_TimeLineDrawNode(QPainter &Canvas, const QRect &Content, int Column);
  void DrawTimeLineHeaderColumn(QPainter &Canvas, const QRect &Rect, const QRect &Clip, int Column);
  void VirtualDrawTree_TimeLineHeaderDraw(QPainter &Canvas, const QRect &Rect, const QRect &Clip,
                                          int Column);
  void VirtualDrawTree_TimeLineResize();
  // The layout and painters both time lines share.
  TRVLTimeLineRows TimeLineRows;
  QWidget *Panel_ObjectTracksBackground = nullptr;
  QWidget *Splitter_ObjectTracks = nullptr;
  TRVLTimeLineScanner *RVLTimeLineScanner_FrameOnEdition = nullptr;
  TRVLTimeLineScanner *RVLTimeLineScanner_SelectedFrame = nullptr;
  TRVLTimeLineScanner *RVLTimeLineScanner_FirstSelectedKey = nullptr;
  TRVLTimeLineScanner *RVLTimeLineScanner_LastSelectedKey = nullptr;
  void ShowMaterialEditor();
  // Lends the material editor the scene, the undo/redo manager and the change broadcast.
  void ConnectMaterialEditor();
  void ShowObjectsTimeLine();

  // The save-changes prompt; Cancel is set when the user cancelled or the save did not happen.
  void QuerySaveChanges(bool &Cancel);
  // The close query and the close itself, as a close of the window runs them.
  bool FormCloseQuery();
  void FormClose();
  // The desktop session asks whether it may end: only the save prompt runs (the window and its
  // companions stay as they are, so a logout cancelled elsewhere leaves a working window).
  void CommitDataRequest(QSessionManager &Manager);
  // Whether the desktop session may end: true at once without changes, else the save prompt's
  // answer (false when cancelled or the save did not happen).
  bool SessionEndQuery();
  // The desktop session really ends: the user has answered at the query, so the window closes
  // without a second prompt (its state and the options are stored).
  void EndSession();

  // A dialog asks for an object to be selected: the request is kept and handled once control is
  // back in the event loop, so the requesting dialog finishes its own event first. A request for
  // the object already pending posts nothing more.
  void ObjectSelectionRequest(PObject *Object);
  PObject *PendingSelection() const { return FPendingSelection; }
  // A focus change in the scene tree drops the pending request.
  void ClearPendingSelection() { FPendingSelection = nullptr; }

  // Evaluation of the scene's preview meshes through the evaluation window, and the about box.
  void MenuItem_MainMenu_EvaluateAllSceneObjectsClick(QObject *Sender);
  void MenuItem_MainMenu_EvaluateAllSceneObjectsButUnionsAndMergesClick(QObject *Sender);
  void Action_AboutExecute(QObject *Sender);
  // View Script: the scene's script at the frame on edition in the generated-script window.
  void ToolButton1Click(QObject *Sender);
  // Reloads the selected object's dialogs when its evaluated state is no longer the one they
  // were loaded with, and records the new state.
  void UpdateSelectedObjectDialogsState();
  // Makes every dialog of the selected object read it again (an object must be selected).
  void ReloadObjectDialogs();
  // The evaluated state of the selected object when its dialogs were last loaded.
  bool SelectedObjectEvaluated = false;

  // The dialog of that name owned by the window, or null.
  TRVLCustomDialog *ObjectDialog(const char *Name) const;
  TRVLCustomPopupDialog *PopupDialog(const char *Name) const;
  // The names of the window's editing dialogs, roll-up and popup.
  static const std::vector<const char *> &ObjectDialogNames();
  static const std::vector<const char *> &PopupDialogNames();
  // The help file and context that a property popup asked for last (context -1: none yet).
  const std::pair<std::string, int> &LastPopupHelp() const { return FLastPopupHelp; }

  // The action of that name in ActionList_Main, or null.
  QAction *Action(const char *Name) const;
  QToolButton *ToolButton(const char *Name) const;
  QString StatusPanelText(int Index) const;

  bool FAnotherInstance = false;
  // While views are suspended they do not draw; each draws once when the last suspension ends,
  // so that an operation of many steps (a file opened, an import installed, File > New, an
  // undo) draws the views once at its end rather than at each step. Suspensions nest. An
  // operation that only reads the scene (a copy into the clipboard, a save) leaves the views'
  // pictures standing: drawing a large group anew after it would hold the views for as long as
  // the group took to draw, for a picture that did not change.
  enum class TViewsSuspensionKind { ChangesScene, ReadsScene };
  bool ViewsSuspended() const { return FViewsSuspended > 0; }
  void SuspendViews(TViewsSuspensionKind Kind = TViewsSuspensionKind::ChangesScene);
  void ResumeViews();
  class TViewsSuspension {
  public:
    explicit TViewsSuspension(TForm_Main &Main,
                              TViewsSuspensionKind Kind = TViewsSuspensionKind::ChangesScene)
        : FMain(Main) {
      FMain.SuspendViews(Kind);
    }
    ~TViewsSuspension() { FMain.ResumeViews(); }
    TViewsSuspension(const TViewsSuspension &) = delete;
    TViewsSuspension &operator=(const TViewsSuspension &) = delete;

  private:
    TForm_Main &FMain;
  };
  std::string HelpFile() const { return FHelpFile; }

  // Design-time components.
  TRVLUndoRedoManager UndoRedoManager;
  TRVLAnimationManager RVLAnimationManager;
  TRVLTavrelPovCommunicator *RVLTavrelPovCommunicator;
  TRVLTavrelViewer *TavrelViewer;
  TRVLDialogsManager *RVLDialogsManager_Modeller;
  TRVLImageList *PngImageList_Manager16;
  TRVLImageList *PngImageList_Plugins;
  // Made the first time each is asked for (see SharedColorDialog, SharedFontDialog and
  // SharedFileDialog).
  TRVLColorDialogLink ColorDialog;
  TRVLFontDialogLink FontDialog;
  TRVLFileDialogLink OpenDialog;
  TRVLFileDialogLink SaveDialog;
  TRVLFileDialogLink OpenPictureDialog;
  TRVLFileDialogLink SavePictureDialog;
  TRVLSceneTreeView *VirtualDrawTree_Main;
  TRVLTimeLineTree *VirtualDrawTree_TimeLine;
  TRVLStatusBar *RVLStatusBar_Main;
  QObject *ActionList_Main;
  QMenu *MenuItem_MainMenu_Plugins;
  QAction *MenuItem_MainMenu_PluginsFirst;
  std::map<QAction *, std::string> FPluginMenuItems;

  // ---------------------------------------------------------------------------------------------
  // Scene editing: the scene tree (MainSceneTree.cpp), its menus, dialogs panel and change
  // broadcast (MainItemsMenu.cpp), the commands' builders and completion handlers
  // (MainCommands.cpp), drag and drop, paste, cut and delete (MainTreeEditing.cpp), creation
  // (MainCreation.cpp), rename, find, dependencies and navigation (MainNavigation.cpp), the render
  // camera's view (MainViewCameras.cpp) and selection by picking (MainPicking.cpp). A tree node
  // is a model index of SceneTreeModel, which the scene tree and the objects time-line window's
  // tree share.
  using TNode = QModelIndex;
  TRVLSceneTreeModel *SceneTreeModel = nullptr;
  TRVLPicturedLabel *RVLPicturedLabel_SelectedObject = nullptr;
  QToolButton *ToolButton_Backward = nullptr;
  QToolButton *ToolButton_Upward = nullptr;
  QToolButton *ToolButton_Forward = nullptr;
  QToolButton *ToolButton_Target = nullptr;
  TRVLNavigator RVLNavigator_Modeller;
  QMenu *PopupMenu_ItemsMenu = nullptr;
  QMenu *MenuItem_ItemsMenu_Properties = nullptr;
  QMenu *MenuItem_ItemsMenu_Dependencies = nullptr;
  QMenu *MenuItem_ItemsMenu_Collapse = nullptr;
  QMenu *MenuItem_ItemsMenu_Expand = nullptr;
  QAction *MenuItem_ItemsMenu_TopSeparator = nullptr;
  QAction *MenuItem_ItemsMenu_EditPropertySeparator = nullptr;
  QAction *MenuItem_ItemsMenu_Edit = nullptr;
  QAction *MenuItem_ItemsMenu_VerbsSeparator = nullptr;
  QAction *MenuItem_ItemsMenu_ReferencedBy = nullptr;
  QAction *MenuItem_ItemsMenu_Referencing = nullptr;
  QAction *MenuItem_ItemsMenu_CollapseThisNode = nullptr;
  QAction *MenuItem_ItemsMenu_Rename = nullptr;
  // The verbs the items menu was last built from.
  PObjectVerbs Verbs;
  // A press on a node's label not yet resolved into a property; (-1, -1) when none.
  QPoint PropertyClickPoint{-1, -1};

  // Tree nodes.
  // Either tree shows the one model: the node is the same for both.
  TNode FindItemNode(QAbstractScrollArea *Tree, PObject *Item);
  TNode NodeFromPickIndex(int Index);
  int ChildIndex(PObject *Object) const;
  int PropertyIndexAt(int Start, PObject::PInterface *Interface) const;
  int PropertyIndexOf(PObject::PInterface *Interface, PObjectProperty *Property) const;
  void RemoveItemNodes(PObject *Item);
  void InsertChildNode(PObject *AParent, int Index);
  void AppendChildNode(PObject *AParent);
  void DeleteTreeNode(QTreeView *Tree, const TNode &Node);
  TNode InsertTreeNode(QTreeView *Tree, const TNode &Parent, int Index);
  void AdjustPropertySelection(const TNode &Node, PObjectProperty *Property, bool Inserted);
  void RefreshPropertyNode(const TNode &Node);
  void UpdateSelectedObjectLabel(PObject *AObject);
  void UnevaluateParent(PObject *AChild);
  void ApplyFrameToObject(PObject *AObject);
  // The item of a node of either tree; null for none.
  PObject *NodeItem(const TNode &Node) const;
  // The objects time-line window's tree, when the window exists.
  TRVLObjectsTimeLineTree *TimeLineObjectsTree() const;
  void VirtualDrawTree_MainMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                     const QPoint &Point);
  void VirtualDrawTree_MainMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift);
  void VirtualDrawTree_MainDblClick();
  void VirtualDrawTree_MainFocusChanging(const TNode &OldNode, const TNode &NewNode);
  void VirtualDrawTree_MainFocusChanged(const TNode &Node);
  void VirtualDrawTree_MainCollapsed(const TNode &Node);
  void VirtualDrawTree_MainExpanded(const TNode &Node);
  void MenuItem_ItemsMenu_CollapseClick();
  void MenuItem_ItemsMenu_CollapseThisNodeClick();
  void MenuItem_ItemsMenu_CollapseAllChildrenClick();
  void MenuItem_ItemsMenu_CollapseAllNodesClick();
  void MenuItem_ItemsMenu_ExpandThisNodeClick();
  void MenuItem_ItemsMenu_ExpandAllChildrenClick();
  void MenuItem_ItemsMenu_ExpandAllNodesClick();

  // Items menu, dialogs panel and change broadcast.
  QMenu *VirtualDrawTree_MainGetPopupMenu(const QPoint &P);
  void PopupMenu_ItemsMenuPopup();
  void LoadPropertyVerbsMenu(PObjectVerbs &AVerbs, PObject::PInterface &Interface);
  void InsertPropertyVerbClick(QAction *Sender);
  void CreateObjectMenuItemClick(QAction *Sender);
  void UpdateDialogsPanel(PObject::PInterface *OldData, PObject::PInterface *NewData);
  void ObjectChangeNotification(TRVLCustomDialog *Sender, PObject *Object, ChangeTypes Types,
                                bool RedrawNeeded);
  void CheckRenderCameraChange();
  void BroadcastObjectChange(TRVLCustomDialog *Sender, PObject *Object, ChangeTypes Types,
                             bool RedrawNeeded);
  void ObjectDialogsChangeNotification(TRVLCustomDialog *Sender, PObject *Object, ChangeTypes Types,
                                       bool RedrawNeeded);
  void MaterialEditorChangeNotification(TRVLCustomDialog *Sender, POptical *Optical,
                                        ChangeTypes Types, bool RedrawNeeded);
  // The dialogs shown in the dialogs panel.
  std::vector<TRVLCustomDialog *> FDialogList;

  // Commands: builders and completion handlers.
  void PushCreateObjectCommand(PObject *AObject, int Index, bool Paste);
  void PushDeleteObjectCommand(PObject *AObject, PObject *AParent, bool Cut, int Index);
  void PushMoveObjectCommand(PObject *AObject, PObject *OldParent, int OldIndex);
  void PushDeleteObjectPropertyCommand(PObjectProperty *AProperty, PObject *AOwner, bool Cut);
  void PushCreateObjectPropertyCommand(PObjectProperty *AProperty, bool Paste);
  void PushMoveObjectPropertyCommand(PObjectProperty *AProperty, PObject *OldOwner);
  void RenameObject(PObject *AObject, const std::string &NewName);
  void CreateObjectCommandDone(TRVLCreateObjectCommand *ACommand);
  void DeleteObjectCommandDone(TRVLDeleteObjectCommand *ACommand);
  void MoveObjectCommandDone(TRVLMoveObjectCommand *ACommand);
  void CreateObjectPropertyCommandDone(TRVLCreateObjectPropertyCommand *ACommand);
  void DeleteObjectPropertyCommandDone(TRVLDeleteObjectPropertyCommand *ACommand);
  void MoveObjectPropertyCommandDone(TRVLMoveObjectPropertyCommand *ACommand);
  void RenameObjectCommandDone(TRVLRenameModelCommand *ACommand);

  // Drag and drop, paste, cut and delete.
  bool VirtualDrawTree_MainDragOver(TRVLSceneTreeView *Sender, const TNode &Target,
                                    TRVLDropMode Mode);
  void VirtualDrawTree_MainDragDrop(TRVLSceneTreeView *Sender, TRVLSceneTreeView *Source,
                                    const TNode &Target, TRVLDropMode Mode);
  void PasteObject(QAbstractScrollArea *ATree);
  void DeleteSelectedItem(QAbstractScrollArea *ATree);
  void CutSelectedItem(QAbstractScrollArea *ATree);
  void MakeUniqueNames(PObject *AObject, bool UseClassName, bool ForceNumber, bool Trim,
                       bool TrimOnlyIfUsed);
  void DetachFromScene(PObject *AObject);
  PObject *CloneObjectForPaste();

  // Creation.
  void CreateObject(std::uint32_t ClassId, PObject *Target);
  void CreatePluginObject(const std::string &Identifier, PObject *Target);

  // Rename, find, dependencies, navigation, selection requests, evaluation.
  void Action_RenameExecute();
  void MenuItem_MainMenu_FindClick();
  void MenuItem_ItemsMenu_DependenciesClick();
  void MenuItem_ItemsMenu_ReferencingClick();
  void MenuItem_ItemsMenu_ReferencedByClick();
  void ToolButton_BackwardClick();
  void ToolButton_ForwardClick();
  void ToolButton_UpwardClick();
  void ToolButton_TargetClick();
  void RVLNavigator_ModellerChange();
  bool RVLNavigator_ModellerRequestSelection(PSceneItem *Sender);
  void RVLPicturedLabel_SelectedObjectDblClick();
  bool SelectItemNode(PObject *Object);
  void GetObjectTracks(PSceneItem::PInterface &Interface, std::vector<PTrack *> &Tracks);
  void MenuItem_MainMenu_UnevaluateAllSceneObjectsClick();
  std::set<PItem *> FReferencedItems;
  std::set<PItem *> FReferencingItems;
  std::vector<PParameter *> FScratchParameters;
  std::vector<PTrack *> FTracks;

  // The render camera in the perspective view.
  void TavrelViewerGetRenderCamera(TRVLTavrelView *Sender);
  void TavrelViewerGetRenderProjection(TRVLTavrelView *Sender, float &AspectRatio);
  void TavrelViewerCameraStartEditing(TRVLTavrelView *Sender);
  void TavrelViewerCameraEditing(TRVLTavrelView *Sender);
  void TavrelViewerCameraEndEditing(TRVLTavrelView *Sender);
  void TavrelViewerStartMouseWheelZoom(TRVLTavrelView *Sender);
  void TavrelViewerMouseWheelZoom(TRVLTavrelView *Sender);
  void TavrelViewerChangeViewEditionMode(TRVLTavrelViewer *Sender);
  // The camera tool buttons follow the viewer's view edition mode.
  void ShowCameraToolMode();
  void FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, const QPoint &MousePos,
                      bool &Handled);
  void ToolButton_ZoomDynamicClick(QObject *Sender);
  void EditRenderCameraCommandDone(TRVLEditRenderCameraCommand *ACommand);
  PCamera *GetRenderCamera() const { return RenderCamera; }
  TRVLEditRenderCameraCommand *CameraEditionCommand = nullptr;
  bool FCameraEdited = false;
  bool FPlaybackPausedForEdition = false;
  // Set while a scene is closed: focus changes select nothing.
  bool FTreeEventsDetached = false;

  // Selection by picking.
  void TavrelViewerBeforeRenderForSelection(TRVLTavrelView *Sender);
  void TavrelViewerRenderForSelection(TRVLTavrelView *Sender);
  void TavrelViewerProcessHits(TRVLTavrelView *Sender, std::uint32_t *HitBuffer, int HitCount,
                               unsigned Shift, bool &Redo);
  void TavrelViewerAfterPaint(TRVLTavrelView *Sender);
  void ChoosePickedInnerControl();
  void ChoosePickedObject();
  std::multiset<PHitRecord> FHitRecord;
  bool FPickingHandles = false;
  bool FPendingInnerControlChoice = false;
  bool FPendingObjectChoice = false;
  int FPressedControlPoint = -1;

private:
  void CreateSceneEditing();
  void CreateItemsMenu();
  void CreateCreateMenu(QMenu *CreateMenu);
  void WireViewerSceneEditing();
  // Writes the view's camera back into the render camera: the parts asked for; Animated is set
  // when a written parameter that is tested has a track.
  void WriteBackRenderCamera(TRVLTavrelView *View, bool Location, bool LookAt, bool Size, bool Roll,
                             bool TestSize, bool &Animated);
  void RefreshAfterCameraWriteBack(bool Animated);
  // Focuses the node, made visible, as a pick does.
  void FocusPickedNode(const TNode &Node);

public:
  // ---- Edit actions (MainEditActions.cpp, MainEditDelete.cpp, MainEditCopy.cpp,
  // MainEditPaste.cpp): undo and redo, their states in the three windows, the edit actions'
  // states, delete, cut, free dependencies and delete, copy, copy special and paste.
  void Action_UndoExecute(QObject *Sender);
  void Action_RedoExecute(QObject *Sender);
  void Action_UndoMultipleExecute(QObject *Sender);
  void Action_RedoMultipleExecute(QObject *Sender);
  void Action_EditDelete_WorkaroundExecute(QObject *Sender);
  void UndoRedoManagerCanUndoChange();
  void UndoRedoManagerCanRedoChange();
  void GetLocked(TRVLCustomDialog *Sender, PPersistent *Target, bool &Locked);
  void RefreshSelectionActions();
  void RefreshSelectionActionsEverywhere();
  // After a copy, which changes only the clipboard: Paste's state in each window and the system
  // clipboard's content, and nothing that depends on the selection alone.
  void RefreshClipboardActionsEverywhere();
  void NotifyTracksChanged(PObject *AObject);
  void UpdateDebugPanel();
  // The control the edit actions work for now.
  TRVLEditFocus EditFocus() const;
  void Action_DeleteExecute(QObject *Sender);
  void Action_CutExecute(QObject *Sender);
  void Action_FreeDependenciesAndDeleteExecute(QObject *Sender);
  // The model colour dialog's edit-layer request (MainModelDialogs): the layers dialog on that
  // layer; when accepted, the selected object's dialogs hear of changed flags.
  void ModelColorRequestLayerEdition(PLayer *Layer);
  void Action_CopyExecute(QObject *Sender);
  void Action_CopySpecialExecute(QObject *Sender);
  void Action_PasteExecute(QObject *Sender);
  // Puts a copy of the object (a special one on request) into the clipboard; a large object is
  // copied, and the clipboard's large content let go, off the window's thread as a file is read.
  // Then, if given, runs right after the copy is made, on the same thread.
  void CopyObjectToClipboard(PObject &Object, bool Special, const std::function<void()> &Then = {});
  PObjectProperty *ClonePropertyForPaste();
  void PrunePastedSubjects(PObject *AObject, PObject *TopParent);
  // The time line's refresh of an object whose track changed (null: a track went).
  void ObjectTrackChanged(PObject *AObject, PTrack *ATrack);
  // The time line's selected frame, -1 for none.
  int SelectedFrame() const { return FSelectedFrame; }
  void SetSelectedFrame(int Frame);
  int FrameOnEdition() const;
  // The objects time-line window, wired to this window's manager, clipboard and refreshes.
  TForm_ObjectsTimeLine *ObjectsTimeLine();
  // ---- The objects time-line window's share of this window (MainObjectsTimeLine.cpp).
  void WireObjectsTimeLine(TForm_ObjectsTimeLine *TimeLine);
  void CreateObjectsTimeLineActions();
  // Shift+F11: the selected object's node is focused in the objects time line, which is shown.
  void Action_TimeLine_SelecteExecute(QObject *Sender);
  // What the objects time line's menus, tool bars and commands hand over to this window
  // (MainObjectsTimeLineCommands.cpp).
  void WireObjectsTimeLineCommands(TForm_ObjectsTimeLine *TimeLine);
  // The help command of the windows (HELP_CONTEXT 1 with a topic, HELP_CONTENTS 3 with 0): there
  // is no help viewer, so the last request is only kept ({-1, -1} before the first).
  int DialogHelpCommand(int Command, int Data);
  std::pair<int, int> LastHelpCommand{-1, -1};

  // ---- View label menu and framing (MainViewLabelMenu.cpp).
  void TavrelViewerLabelRightButtonUp(TRVLTavrelView *Sender, int X, int Y);
  void TavrelViewerLabelDblClick(TRVLTavrelView *Sender);
  void MenuItem_ViewsLabelMenu_MaximizeClick(QObject *Sender);
  void MenuItem_ViewsLabelMenu_SmoothShadedClick(QObject *Sender);
  void MenuItem_ViewsLabelMenu_FlatShadedClick(QObject *Sender);
  void MenuItem_ViewsLabelMenu_WireframeClick(QObject *Sender);
  void MenuItem_ViewsLabelMenu_CameraClick(QObject *Sender);
  void MenuItem_ViewsLabelMenu_FrameSelectedClick(QObject *Sender);
  QMenu *PopupMenu_ViewsLabelMenu = nullptr;

  // ---- Texture-library insertion (MainTextureLibrary.cpp).
  void AddFromTextureLibraryCommandDone(TRVLAddFromTextureLibraryCommand *Sender);
  // What the texture library window borrows from this window.
  TRVLTextureLibraryShell TextureLibraryShell();

private:
  void CreateEditActions();
  void CreateViewLabelMenu();
  void SetViewShadeModel(int Model);
  void RemoveSelection(bool Cut);
  int FSelectedFrame = -1;

public:
protected:
  void closeEvent(QCloseEvent *Event) override;

private:
  void CreateComponents();
  // The shared file dialog of that index (open, save, open picture, save picture), made now when
  // it is not yet, in the folder the window started in.
  QFileDialog *SharedFileDialog(int Index);
  QPointer<QFileDialog> FFileDialogs[4];
  QString FFileDialogsFolder;
  // The shared colour and font dialogs, made now when they are not yet.
  QColorDialog *SharedColorDialog();
  QFontDialog *SharedFontDialog();
  QPointer<QColorDialog> FColorDialog;
  QPointer<QFontDialog> FFontDialog;
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreateDialogs();
  void CreateCursors();
  void SetCaption();
  // The caption of the document named FileName, shown at once: the X server takes it before the
  // window's thread goes on.
  void ShowCaptionNow(const std::string &FileName);
  // Both Evaluate commands: the evaluation window over the whole scene at the frame on edition.
  void EvaluateAllSceneObjects(bool SkipUnionsAndMerges);

public:
  // Rebuilds the scene tree from the scene's models.
  void RefreshSceneTree();

  // ---- Scene documents (MainDocuments.cpp) -------------------------------------------------
  // The program's arguments after its own name; the first names the file opened at the first
  // activation.
  std::vector<std::string> CommandLine;
  // The folder of the program (its "Templates" folder lies there); the program's own by default.
  std::string ProgramFolder;
  TRVLManager *RenderManager() const { return FRenderManager; }
  PObject *SelectedObject() const;
  // Asks to save, then starts an empty untitled document; false when the user cancelled.
  bool NewEmptyScene();
  bool FindNewSceneTemplate(std::string &Path);
  // Scene files (".rvl", or any file that begins with the signature of one: a backup) are read
  // into the window, other files open in the script editor.
  void OpenSceneFile(std::string Path);
  void AddRecentFile(const std::string &Path);
  void SetModified();
  void SetFileName(const std::string &Name);
  void ListSceneTemplates(std::vector<std::string> *StringList);
  void MenuItem_MainMenu_NewClick();
  void MenuItem_MainMenu_OpenClick();
  void Action_SaveExecute();
  void MenuItem_MainMenu_SaveAsClick();
  void MenuItem_MainMenu_ReopenClick();
  void Reopen0Click(QAction *Sender);
  void MenuItem_OpenSceneTemplateClick();
  void OpenTemplate9Click(QAction *Sender);
  // Every activation; the first one opens the command line's file or the new-scene template.
  void FormActivate();
  bool FirstActivation() const { return FFirstActivation; }
  // From the first activation until the command line's file or the template is in.
  bool OpeningStartFile() const { return FOpeningStartFile; }
  // The window lost the activation: its actions are suspended (their shortcuts run nothing)
  // until FormActivate.
  void FormDeactivate();
  bool ActionListSuspended() const { return FActionListSuspended; }

  // ---- Script editor (MainTextEditor.cpp) -------------------------------------------------
  // "Text Editor" and a file that is no scene file: the script editor shown modally over this
  // window, on the file when one is named, and deleted when it closes.
  void ShowTextEditor(const std::string &FileName);
  void ConnectTextEditor();
  // What the editor's import commands use of this window.
  std::unique_ptr<TRVLTextEditorHost> CreateTextEditorHost();
  // While set the views do not draw (the editor's Replace sets it during its import).
  void SetSceneLoading(bool Value);
  // Called with the editor before it is shown; tests drive it from here.
  std::function<void(TForm_TextEditor &Editor)> OnTextEditorShow;

  // ---- Scene files (MainSceneFiles.cpp) ----------------------------------------------------
  // Writes the session beside the target and replaces the target only once the whole file is
  // written; a failure is reported and leaves the old file, its backup and the document as they
  // were.
  bool SaveScene(const std::string &Path);
  // Reads the file into a new session that replaces the current one only once it was read;
  // every refusal and failure leaves scene, document and undo history as they were. Read, when
  // given, runs once the file is read, before the current scene is replaced.
  bool LoadScene(const std::string &Path, bool Strip, const std::function<void()> &Read = nullptr);
  // Reads the file into Loaded (stripped of its content with Strip), apart from the document;
  // false when it was refused or failed (the user was told), Loaded then empty. A file that does
  // not read whole offers the complete version a stopped save left beside it; LoadScene marks the
  // document modified when that version was read in the file's place.
  bool ReadSceneFile(const std::string &Path, bool Strip, std::unique_ptr<PSession> &Loaded);
  // Set by ReadSceneFile when it read the offered complete version in the file's place.
  bool FReadCompleteVersion = false;
  // The highest keyed frame of the scene ReadSceneFile read last, found on the reading thread
  // while it had the scene (a walk over every parameter of a large scene would hold the window);
  // -1 when stripped or nothing was read.
  int FReadHighestKeyedFrame = -1;
  // The scene's highest keyed frame where it is known without a walk (a scene just read, while
  // its frame count is installed), else -1.
  int FKnownHighestKeyedFrame = -1;
  // The window "Skip Missing Plugins?" for the plug-ins a file needs and this program lacks:
  // true when the user lets the file be read without their items.
  bool SkipMissingPlugins(const std::vector<const PPluginInfo *> &Missing);
  // The session that a script replacing the scene is imported into: the new-scene template read
  // and stripped, or else an empty scene as New makes it; none when the template could not be
  // read (the user was told).
  std::unique_ptr<PSession> NewImportSession();
  // The imported session becomes the document: untitled, empty undo history, trees and views
  // rebuilt for it, step by step under a progress window whose Cancel (false) leaves the
  // document, its scene, its undo history and its views as they were.
  bool InstallImportedSession(std::unique_ptr<PSession> Imported);
  void ShowKernelException(const PException &Error);
  void ShowFilerException(const PFilerException &Error);
  void StoreViewPortsInSession();
  void RestoreViewPortsFromSession();
  // The views' cameras, projections, shading and layout, into and from view ports.
  void StoreViewPorts(PViewPort *Ports);
  void RestoreViewPorts(const PViewPort *Ports);
  // Takes the settings, top-level models, media, default texture and opticals out of a scene
  // read as a template for an import.
  void StripLoadedScene(PScene &Loaded);
  QProgressBar *ProgressBar_FileOperations = nullptr;

  // ---- Scene merge (MainMerge.cpp) ---------------------------------------------------------
  void MenuItem_MainMenu_MergeClick();
  void MergeSceneFile(const std::string &FileName);
  void MergeImportedScene(PScene *AScene);
  void MergeSceneCommandDone(TRVLMergeSceneCommand *Sender);
  std::string UniqueLayerName(const std::string &Name) const;

  // ---- Command routing (MainRouting.cpp) ---------------------------------------------------
  // true: the edit commands act on the focused text field; false: on the scene.
  void RouteEditActions(bool Standard);
  // The edit commands follow the control that took the focus: the scene tree, the time line and
  // no control route them to the scene, a text field and the dialogs panel to the field; other
  // controls keep the route.
  void RouteEditActionsToFocus(QWidget *Focused);
  void UpdateToolHints();
  // The control of the window that holds the keyboard focus; null while none does (the window
  // itself may hold it then, so that its activation hands it to no control).
  QWidget *FocusedControl() const;
  // No control keeps the focus: the window takes it, and the tool keys reach the tools.
  void DefocusControls();
  // Ctrl+Space: no control of the window keeps the focus, so that the tool keys reach the tools.
  void Action_DefocusAllControlsExecute();
  // The focus leaves the panel of the viewer and the time line: a custom tool waiting for its
  // edit in a view stops waiting.
  void Panel2Exit();
  bool InViewerPanel(const QWidget *Widget) const;
  // The window's shortcut handler; true when the key was handled here.
  bool FormShortCut(int Key);
  // Opens the layers dialog with Layer focused (null: none); true when the user accepted it (one
  // undo step).
  bool EditLayers(PLayer *Layer);
  void LayersChanged();
  // Whether an edit (a mouse drag in a view) is under way: shortcuts are then swallowed.
  bool FViewerEditing = false;

private:
  void CreateDocumentComponents();
  void CreateRoutingComponents();
  // Puts a session that was read in place of the current one and rebuilds the windows for it.
  void ReplaceSession(PSession *Loaded);
  void RefreshAfterFileOperation();
  void MergeCommand(PScene *Second, const std::string &Description);
  QObject *FApplicationEvents = nullptr;
  // The control that had the focus when the menu bar took it for the keyboard (Alt+E): the edit
  // actions keep working for it while the menu is open.
  QPointer<QWidget> FFocusBeforeMenuBar;
  bool FToolHintsInstalled = false;
  // The views' first picture drawn aside while the window is made (TRVLTavrelView).
  std::unique_ptr<TGLControl::PAside> FFirstPictureAside;
  // Qt's program composing the window drawn aside (TGLControl::DrawWindowCompositionAside);
  // only the window's end waits for it: its first paint finds the program in Mesa's cache once
  // it is done, and compiles it itself before.
  std::unique_ptr<TGLControl::PAside> FWindowCompositionAside;

public:
  // The viewer's scene drawing and its questions about the selection (MainDrawing.cpp).
  void TavrelViewerSetup(TRVLTavrelView *Sender, bool RenderingToBitmap);
  // The drawing state the set-up gives a view's context: the matrices, depth test, lighting and
  // materials (a context of any thread may be current).
  static void LoadViewState();
  // The views' first picture drawn aside while the window was made; none where views do not
  // draw through a renderer of this process (TRVLTavrelView::DrawFirstPictureAside).
  TGLControl::PAside *FirstPictureAside() const { return FFirstPictureAside.get(); }
  // On the screen, what is drawn over the scene pass (the editing aids); to a bitmap, the scene
  // pass whole without the selection's outline.
  void TavrelViewerRender(TRVLTavrelView *Sender, bool RenderingToBitmap);
  // A part of a view's scene pass, cleared first when the pass begins: the models, then, in a
  // picture, their depth outlines and the selected object's outline (unless Outline is false),
  // each stopping between two members of a group when the pass's part is spent. True once
  // complete.
  bool TavrelViewerRenderScene(TRVLTavrelView *Sender, TRVLScenePass &Pass, bool Outline = true);
  // Darkens the outlines of what lies in front of something else in the current viewport's
  // picture, from its depth: once a scene pass is complete.
  static void DrawDepthOutlines();
  void TavrelViewerGetSceneState(TRVLTavrelView *Sender, std::uintptr_t &Drawn, int &Frame,
                                 std::uintptr_t &Selected);
  void LoadViewRenderInfo(PRenderInfo &Info, TRVLTavrelView *Sender, int ModelViewDepth) const;
  void TavrelViewerRenderOverlay(TRVLTavrelView *Sender, int Left, int Right, int Top, int Bottom);
  void TavrelViewerGetModelViewMatrix(TRVLTavrelView *Sender, Matrix4D &M, bool ParentSpace);
  void TavrelViewerGetParentModelViewMatrix(TRVLTavrelView *Sender, Matrix4D &M);
  void TavrelViewerGetBoundingBoxExtents(TRVLTavrelViewer *Sender, Vector3D &V);
  void TavrelViewerCheckForObjectSelected(TRVLTavrelView *Sender, bool &Exists);
  void DrawSelectedTextureAxis(const PRenderInfo &Info);
  void DrawSelectedPathSpline(const PRenderInfo &Info);
  void DrawSelectedInnerControls(const PRenderInfo &Info);
  void DrawIkChain(const PRenderInfo &Info);
  // Redraws the four views, unless the animation plays.
  void InvalidateViews();
  // Adds a line to ListBox_OpenGLDebug, which keeps the latest 1000.
  void AddOpenGLDebugLine(const QString &Line);

  // The manipulators and the drags of the views (MainManipulators.cpp).
  TAllowedOperations AllowedManipulators();
  void UpdateSelectionActions();
  void ToolButton_Translate_Click(QObject *Sender);
  void Action_ControlPointsManipulatorExecute();
  void Action_TranslateManipulatorExecute();
  void Action_RotationManipulatorExecute();
  void Action_ScaleManipulatorExecute();
  void Action_ScaleAxisManipulatorExecute();
  void Action_IkManipulatorExecute();
  void ToolButton_TextureAxisObjectClick();
  void TavrelViewerStartEditing(TRVLTavrelView *Sender);
  void TavrelViewerEditing(TRVLTavrelView *Sender, Matrix4D &M);
  void TavrelViewerEndEditing(TRVLTavrelView *Sender);
  void TavrelViewerGetScalingAxisRotationAngles(TRVLTavrelViewer *Sender, Vector3D &V);
  void TavrelViewerRightButtonUp(TRVLTavrelView *Sender, int X, int Y);
  void TavrelViewerCustomToolViewClick(TRVLTavrelView *Sender, int X, int Y);
  void TavrelViewerNotifyMouseDown(TRVLTavrelView *Sender);
  void BuildViewsMenu();
  void ViewsMenuItemClick(QAction *Sender);
  void ViewsMenuToolItemClick(QAction *Sender);
  void RVLTextureAxisTransformDialog_ModellerGetTextureAxisVisibility(TRVLCustomDialog *Sender,
                                                                      bool &Visible);
  void RequestSnap(int Type, double &InitialValue);
  void RVLRequestSnapQuantize(int Type, double &InitialValue, double Offset);
  bool TextureAxisMode() const { return FTextureAxisMode; }

  // The object clipboard on the system clipboard (MainClipboard.cpp): PublishClipboard offers a
  // changed content there, whose bytes are written when a reader asks for them; content another
  // instance put there is read into Clipboard.
  void PublishClipboard();
  // The bytes of the content offered as the given publication; empty once the clipboard changed.
  std::string PublishedClipboardBytes(unsigned long Publication);
  void SystemClipboardChanged();

  // While set (a scene is loaded, replaced, merged or closed) the views draw nothing.
  bool FSceneChanging = false;
  QWidget *Panel_Debug = nullptr;
  QLabel *Message_Label = nullptr;
  QListWidget *ListBox_OpenGLDebug = nullptr;
  QMenu *PopupMenu_ViewsMenu = nullptr;
  // The forms of the expanded dialogs stand in Panel_Dialogs, inside ScrollBox_Dialogs under the
  // dialogs' caption bars.
  QScrollArea *ScrollBox_Dialogs = nullptr;
  QWidget *Panel_Dialogs = nullptr;

private:
  // Hands the viewer's events to the window's handlers and the dialogs' requests to the snapper.
  void ConnectViewer();
  void ConnectHandleDialogs();
  // The host events of the texture, modifiers, mesh, texture list and text dialogs
  // (MainShapeDialogs).
  void ConnectShapeDialogs();
  // The transform and texture-axis dialogs (MainTransformDialogs): the named dialog made as its
  // class, null for another name; their host events.
  TRVLCustomObjectDialog *CreateTransformDialog(const char *Name);
  void ConnectTransformDialogs();
  // The light and light group roll-ups (MainPropertyDialogs): the named dialog made as its
  // class, null for another name.
  TRVLCustomObjectDialog *CreatePropertyDialog(const char *Name);
  // The model colour, blob, CSG, reference, reference array and offsets dialogs
  // (MainModelDialogs): their host events.
  void ConnectModelDialogs();
  // The property popups (MainPopupDialogs): the named popup made as its class, null for another
  // name; the help they ask for is kept in FLastPopupHelp.
  TRVLCustomObjectPropertyPopupDialog *CreatePopupPropertyDialog(const char *Name);
  std::pair<std::string, int> FLastPopupHelp{std::string(), -1};
  void CreateDebugPanel();
  void CreateManipulatorTools();
  // The selected object's dialogs of each kind, or null.
  TRVLCustomTransformDialog *SelectedTransformDialog() const;
  TRVLCustomInnerTransformDialog *SelectedInnerTransformDialog() const;
  TRVLCustomTextureAxisTransformDialog *SelectedTextureAxisDialog() const;
  PBoundingBox FBoundingBox;
  std::unique_ptr<TRVLVerbs> FViewsVerbs;
  int FCustomToolVerb = -1;
  bool FViewsMenuBuilt = false;
  void ConnectSystemClipboard();
  // The content last put on or read from the system clipboard.
  struct TClipboardState {
    unsigned long Changes = 0;
    bool Special = false;
    std::string TrackCaption;
    bool operator==(const TClipboardState &rhs) const {
      return Changes == rhs.Changes && Special == rhs.Special && TrackCaption == rhs.TrackCaption;
    }
  };
  TClipboardState FPublishedClipboardState;
  // The content last read from the system clipboard.
  std::string FPublishedClipboard;
  // Counts the offers made to the system clipboard.
  unsigned long FClipboardPublication = 0;
  // The size and hash of the bytes last written for a reader of an offer: those bytes coming
  // back (another instance, or a clipboard manager, offering them again) are the clipboard's own.
  std::size_t FWrittenClipboardSize = 0;
  std::size_t FWrittenClipboardHash = 0;

private:
  // Pick names under the mouse at the last click in a view.
  std::set<int> FPickedNames;
  bool FTextureAxisMode = false;
  // The depth of the views' suspensions; the script editor's import holds one of them.
  int FViewsSuspended = 0;
  // Whether a suspension since the outermost began may have changed what the views show.
  bool FViewsSuspensionChanges = false;
  // The window system's size of the window at the last showing of a file operation's progress,
  // while it differed from the window's own.
  bool FSceneLoading = false;
  bool FViewsClosing = false;
  bool FReturnMemoryAfterPaint = false;
  // The sessions ReleaseSession took, oldest first, and what tears them down between events.
  std::deque<std::unique_ptr<PSession>> FReleasedSessions;
  QTimer *FReleaseTimer = nullptr;
  void ReleaseSomeOfSessions();
  // Deletes the released sessions, oldest first, until none is left (true) or Deadline passes.
  bool DeleteReleasedSessionsUntil(std::chrono::steady_clock::time_point Deadline);
  // Cleared by the first activation, which opens the command line's file.
  bool FFirstActivation = true;
  bool FOpeningStartFile = false;
  bool FActionListSuspended = false;
  TRVLManager *FRenderManager = nullptr;
  TRVLOptionsManager FOptionsManager;
  TRVLSnapper *FSnapper = nullptr;
  TRVLTextEditorHighlighters FEditorHighlighters;
  PSession *FSession = nullptr;
  PObject *FPendingSelection = nullptr;

public:
  // What is selected in the scene tree and the time line.
  TRVLObjectsSelectionInfo SelectionInfo;
  // Cut and copied objects, properties, tracks, sequences and keys.
  PObjectClipboard Clipboard;
  TRVLSnapper *Snapper() const { return FSnapper; }

private:
  PCamera *RenderCamera = nullptr;
  std::string FHelpFile;
  QLabel *FStatusPanels[3] = {nullptr, nullptr, nullptr};
  bool FClosed = false;
  TRVLWindowPlacer *FWindowPlacer = nullptr;
  int FAnimationRepaints = 0;
  bool FPlaybackRepainting = false;
  void CreateTimeLinePanel(QWidget *Parent);
  void CreateAnimationMenus(QMenu *SettingsMenu);
  // The viewer when it cannot be part of the window (no OpenGL).
  std::unique_ptr<TRVLTavrelViewer> FDetachedViewer;

public:
  // ---- Render files (MainRenderScript.cpp), render commands (MainRender.cpp) and scene
  // reports (MainReports.cpp) -----------------------------------------------------------------
  // The comment header of a settings file (ForIni) or of a script: the exporter's note with its
  // placeholders replaced; an empty note writes nothing.
  void WriteScriptHeader(PPovStream &S, bool ForIni);
  // The comment block that lists the external files the scene needs at the writer's frame.
  // Dependencies, when given, is the scene's file dependency report, loaded once for all the
  // files of a command; otherwise the scene is walked for it here.
  void WriteExternalFilesSummary(PPovStream &S,
                                 const PFileDependencyReport *Dependencies = nullptr);
  // What the camera statement of the working view is made of. A script written off the
  // window's thread takes it as read on that thread before: the view is the window's.
  struct TModelerCameraShot {
    Vector3D Position, Sight, Up;
    bool Orthographic = false;
    float Radius = 0, Fovy = 0, ViewAspect = 0;
  };
  TModelerCameraShot ModelerCameraShot() const;
  // The camera statement of the working view (as Shot has it, when given), for a scene without a
  // render camera.
  void WriteModelerCamera(PPovStream &S, int Width, int Height,
                          const TModelerCameraShot *Shot = nullptr);
  // The script of one frame, at the writer's frame. The render camera's aspect ratio, changed
  // while the scene is written, is put back on every way out. Dependencies as for
  // WriteExternalFilesSummary, Shot as for WriteModelerCamera.
  void WritePovScript(PPovStream &S, int Width, int Height,
                      const PFileDependencyReport *Dependencies = nullptr,
                      const TModelerCameraShot *Shot = nullptr);
  // The scene, and the working view's camera when the scene has no render camera, as the
  // script of one frame writes them after its header and summaries.
  void WritePovSceneAndCamera(PPovStream &S, int Width, int Height,
                              const TModelerCameraShot *Shot = nullptr);
  // The script of an animation: includes, at each frame, the per-frame script of BaseName.
  void WriteFramesScript(PPovStream &S, const std::string &BaseName);
  void FillRenderingOptions(RVLRenderingOptions &Options);
  std::string TemporaryIdentifier();
  bool FileAutoNamed() const { return File.AutoNamed; }
  std::string FileName() const { return File.FileName; }
  // The folder (ending in "/") and the names of the render files of the current document.
  void RenderFileNames(std::string &Folder, std::string &PovName, std::string &IniName);
  // One Library_Path line per distinct folder of the installed fonts that text objects exported
  // at the frame name without a folder. Dependencies as for WriteExternalFilesSummary.
  void WriteFontLibraryPaths(PPovStream &S, int Frame,
                             const PFileDependencyReport *Dependencies = nullptr);
  // Prepares a writer for the renderer's files: exporter options and export flags.
  void PrepareRenderStream(PPovStream &S);
  // Tells the scene the folder of the document's file, where the renderer finds the outside
  // files the scene names relatively (none for an untitled document).
  void UpdateSceneFileFolder();
  // The render commands.
  void Action_RenderCurrentFrameExecute(QObject *Sender);
  void Action_RenderSelectedFramesExecute(QObject *Sender);
  void Action_RenderWindowExecute(QObject *Sender);
  void ToolButton_POVClick(QObject *Sender);
  // Takes the focus from the active control, so that an edit in progress is committed.
  void ClearFocus();
  // The common steps: options filled; false when the scene failed the sanity check (after the
  // message) or there is no scene.
  bool PrepareRender(RVLRenderingOptions &Options);
  // Sends the request for the settings file to the render manager, or to OnRenderRequest when
  // set (tests record requests there); false when refused.
  bool SendRenderRequest(const RVLRenderingOptions &Options, const std::string &IniPath);
  std::function<bool(const TRenderRequestInfo &Info)> OnRenderRequest;
  // Shows the export progress window of a frame range in place of its modal showing (tests run
  // it there); the command reads the window's outcome afterwards.
  std::function<void(TForm_ExportProgress &Form)> OnExecuteExportProgress;
  // The scene reports.
  void MenuItem_ItemsMenu_InspectScriptClick();
  void MenuItem_MainMenu_SceneSanityClick();
  void MenuItem_MainMenu_ExternalFilesClick();
  void LoadSceneSanityReport(PScriptSanityCheckReport &Report);
  void LoadFileDependencyReport(PFileDependencyReport &Report);
  // Frees the report windows (the scene they showed is going).
  void FreeSceneReportWindows();

  // The auxiliary windows: the reference windows, shown modally for Item (tests replace the
  // showing through OnShowReferencesWindow), the report windows told of removed items, and the
  // material editor asked to select an optical.
  void ShowReferencesWindow(TRVLItemsListForm &Form, std::set<PItem *> &Items, PItem *Item);
  std::function<void(TRVLItemsListForm &Form)> OnShowReferencesWindow;
  void MarkRemovedReportItems();
  // The open report windows add rows for items they do not show yet.
  void AddNewReportItems();
  void ConnectReportWindow(TRVLSceneReportForm &Form);
  void OpticalSelectionRequest(POptical *Optical);
  // "Objects Tool Bar": the object creation bar.
  void MenuItem_MainMenu_ObjectsBarClick();

private:
  void CreateRenderComponents();

public:
  // The builder of the dynamic menus (the time line's track verbs).
  TRVLMenuBuilder FMenuBuilder;
};

// The main window of the running program.
extern TForm_Main *Form_Main;

} // namespace RVL
