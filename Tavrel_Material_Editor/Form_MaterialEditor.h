#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/RVLChangeTypes.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLNavigator.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Material_Editor/RVLMaterialDragDrop.h"
#include "Tavrel_Material_Editor/RVLMaterialEditActions.h"
#include "Tavrel_Material_Editor/RVLMaterialPreviewOptions.h"
#include "Tavrel_Material_Editor/RVLTextureLibraryShell.h"
#include "Tavrel_Material_Editor/RVLMaterialTreeModel.h"
#include "Tavrel_Material_Editor/RVLMaterialTreeView.h"
#include "Tavrel_Material_Editor/RVLOpticalsSelectionInfo.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

#include <QImage>
#include <QMainWindow>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QLabel;
class QSplitter;
class QMenu;
class QTimer;
class QToolButton;
class QTreeView;

namespace RVL {

struct PRenderRequestInfo;
class TForm_TextureLibrary;

class PCustomOpticalAttribute;
class PItem;
class PModel;
class PObject;
class PScene;
class PTrack;
class TRVLCreateOpticalCommand;
class TRVLCreateOpticalPropertyCommand;
class TRVLCustomDialog;
class TRVLCustomManager;
class TRVLTavrelPovCommunicator;
class TRVLCustomOpticalDialog;
class TRVLCustomUndoRedoManager;
class TRVLDeleteOpticalCommand;
class TRVLDeleteOpticalPropertyCommand;
class TRVLDeleteSeveralOpticalsCommand;
class TRVLDialogsManager;
class TRVLImageList;
class TRVLMoveOpticalCommand;
class TRVLMoveOpticalPropertyCommand;
class TRVLOptionsManager;
class TRVLRenameCustomOpticalAttributeCommand;
class TRVLSortAttributeCollectionCommand;

// The change kinds of the editor's notifications: an optical or a property was inserted, removed
// or moved; an optical's caption changed.
constexpr ChangeType ctOpticalStructure = ctReferences;
constexpr ChangeType ctOpticalCaption = ctFlags;

// The material editor: a top-level window beside the main window in which the opticals of the
// current scene are browsed as a tree of the scene's fourteen attribute collections, edited in
// the roll-up dialogs of the focused optical's class, created by sixteen buttons and changed
// through undoable commands pushed to the main window's undo/redo manager.
//
// The tree mirrors the kernel: every operation changes the kernel first, then the tree by one
// node operation at the same index, so the two keep the same order. Closing the window hides it.
class TForm_MaterialEditor : public QMainWindow {
  Q_OBJECT

public:
  explicit TForm_MaterialEditor(QWidget *Owner = nullptr);
  ~TForm_MaterialEditor() override;

  // The optical dialog of that name, or null.
  TRVLCustomOpticalDialog *Dialog(const char *Name) const;
  // The names of the optical dialogs the window owns, in creation order.
  static const char *const *DialogNames(int &Count);
  // The action of that name, or null.
  QAction *Action(const char *Name) const;

  // What the main window lends the editor: its current scene, its undo/redo manager and its part
  // of the change broadcast. Without them the editor has no scene and pushes nothing.
  std::function<PScene *()> OnGetScene;
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
  std::function<void(TRVLCustomDialog *Sender, POptical *Optical, ChangeTypes Types,
                     bool RedrawNeeded)>
      OnMainWindowChangeNotification;
  PScene *Scene() const;

  // ---------------------------------------------------------------------------------------------
  // Lifecycle

  // Rebuilds the editor for the scene the main window has just made current: every node of the
  // tree is made at once, nothing is selected, the dialog stack is empty.
  void ResetForScene();
  // What the main window does before it discards a session: the focus leaves the tree (emptying
  // the dialog stack), the tree is cleared with its focus events detached and the navigator
  // history is cleared.
  void ReleaseScene();
  int ResetCount() const { return FResetCount; }
  // Whether the tree of the current scene still has nodes to make (a large scene's tree is made
  // a part at a time after the reset).
  bool BuildingTree() const;

  // ---------------------------------------------------------------------------------------------
  // The tree

  // The node that shows the optical, made on the way; invalid when an ancestor has none. Checks
  // "AOptical != NULL" and "ATree != NULL".
  QModelIndex GetNodeOfItem(QTreeView *ATree, PSceneItem *AOptical);
  // The optical's index among its parent's children; -1 without optical, without parent or for
  // the attributes container.
  int ChildIndexOfItem(PSceneItem *AOptical) const;
  // One node, with its subtree, as the index-th child of the parent node.
  QModelIndex InsertNodeAt(QTreeView *ATree, const QModelIndex &Parent, int Index);
  // When the focus is on the node or below it, it goes to the node visible just before it.
  void MoveFocusOffNode(QTreeView *ATree, const QModelIndex &Node);
  void DeleteNode(QTreeView *ATree, const QModelIndex &Node);
  // The kernel has inserted AParent's child at Index: adds its node (or only raises the count of
  // a branch never opened); with Focus, opens the branch and focuses the new node. Checks
  // "AParent != NULL", "Index >= 0" and "Index <= AParent->Interface().ChildCount() +1".
  void InsertItemNode(PItem *AParent, int Index, bool Focus);
  void DeleteItemNode(PItem *AOptical);
  void MoveFocusOffItem(PSceneItem *AOptical);
  // The property's index among the interface's properties, or -1; checks "AInterface != NULL"
  // and "AProperty != NULL".
  int IndexOfProperty(POptical::PInterface *AInterface, POpticalProperty *AProperty) const;
  // Keeps the selected property on the same property after one was inserted into (or before one
  // is removed from) the node's optical; checks "ANode != NULL".
  void AdjustPropertyIndex(const QModelIndex &ANode, POpticalProperty *AProperty, bool Inserted);
  void RefreshNodeProperties(const QModelIndex &Node);
  // The property icon under the pending press, icons starting at X0, 19 pixels apart; -1 none.
  int PropertyIndexAtMouseDown(int X0, POptical::PInterface *AInterface) const;
  // The node's label width: caption, 4 pixels, and 19 per property less 3.
  int NodeWidth(const QModelIndex &Node) const;
  // Focuses, opens and centres the optical's node.
  void FocusOpticalNode(POptical *AOptical);
  QModelIndex FocusedNode() const;

  // The window's own messages, run after the event that posted them.
  enum { WM_REFRESH_RENDERING_PICTURE = 1026, WM_SELECT_PENDING_OPTICAL = 1027 };
  void PostMessage(int Message);
  void Dispatch(int Message);
  // A dialog asks for an optical to be focused; a second request before the message runs only
  // replaces the optical, and a focus change in between cancels it.
  void OpticalSelectionRequest(POptical *Requester);
  void ObjectSelectionRequest(PObject *Object);

  // Tree events.
  void VirtualDrawTree_MainFocusChanging(const QModelIndex &OldNode, const QModelIndex &NewNode);
  void VirtualDrawTree_MainFocusChanged(const QModelIndex &Node);
  void VirtualDrawTree_MainExpanded(const QModelIndex &Node);
  void VirtualDrawTree_MainCollapsed(const QModelIndex &Node);
  void VirtualDrawTree_MainDblClick();
  void VirtualDrawTree_MainMouseDown(Qt::MouseButton Button, Qt::MouseButtons Held, int X, int Y);
  // The form keeps at least 750 pixels of width.
  static int FormCanResize(int NewWidth) { return NewWidth < 750 ? 750 : NewWidth; }

  // ---------------------------------------------------------------------------------------------
  // Change broadcast

  void OpticalChangeNotification(TRVLCustomDialog *Sender, POptical *Optical, ChangeTypes Types,
                                 bool RedrawNeeded);
  // The editor, then the main window, then the objects time line.
  void BroadcastOpticalChange(TRVLCustomDialog *Sender, POptical *Optical, ChangeTypes Types,
                              bool RedrawNeeded);
  void ApplyOpticalChange(TRVLCustomDialog *Sender, POptical *Optical, ChangeTypes Types,
                          bool RedrawNeeded);
  void NotifyOtherDialogs(TRVLCustomDialog *Sender, POptical *Optical, ChangeTypes Types,
                          bool RedrawNeeded);
  void OpticalKeyCountChangeNotification(POptical *, PTrack *) {}

  // ---------------------------------------------------------------------------------------------
  // Commands: each push records a change already made; each handler switches it both ways.

  void PushCreateOpticalCommand(POptical *AOptical, int Index, bool Paste, float EntryPosition);
  void PushDeleteOpticalCommand(POptical *AOptical, POptical *AParent, int Index, bool Cut,
                                float EntryPosition);
  void PushCreateOpticalPropertyCommand(POpticalProperty *AProperty, bool Paste);
  void PushDeleteOpticalPropertyCommand(POpticalProperty *AProperty, POptical *AOwner, bool Cut);
  void PushMoveOpticalCommand(POptical *AOptical, POptical *OldParent, int OldIndex,
                              float OldEntryPosition, const std::string &OldName);
  void PushMoveOpticalPropertyCommand(POpticalProperty *AProperty, POptical *OldParent);
  void PushRenameAttributeCommand(PCustomOpticalAttribute *ACustomOpticalAttribute,
                                  const std::string &NewName);

  void CreateOpticalCommandRestored(TRVLCreateOpticalCommand *ACommand);
  void DeleteOpticalCommandRestored(TRVLDeleteOpticalCommand *ACommand);
  void CreateOpticalPropertyCommandRestored(TRVLCreateOpticalPropertyCommand *ACommand);
  void DeleteOpticalPropertyCommandRestored(TRVLDeleteOpticalPropertyCommand *ACommand);
  void MoveOpticalCommandRestored(TRVLMoveOpticalCommand *ACommand);
  void MoveOpticalPropertyCommandRestored(TRVLMoveOpticalPropertyCommand *ACommand);
  void RenameAttributeCommandRestored(TRVLRenameCustomOpticalAttributeCommand *ACommand);
  void SortCollectionCommandRestored(TRVLSortAttributeCollectionCommand *ACommand);
  void DeleteSeveralOpticalsCommandRestored(TRVLDeleteSeveralOpticalsCommand *ACommand);

  // ---------------------------------------------------------------------------------------------
  // Dialog stack, edit actions and new opticals

  void ShowDialogsOfNode(TMaterialNodeData *OldData, TMaterialNodeData *NewData);
  TOpticalEditActions GetAllowedEditActions() const;
  void UpdateEditActions();
  // Appends a new optical of the class to the collection, focuses it and records it; nothing
  // without a collection. A refusal deletes it and fails "false && \"not here\"".
  void CreateNewOptical(std::uint32_t ClassId, PSceneItem *AParent);
  void ToolButton_NewColorMapClick();
  void ToolButton_NewDensityClick();
  void ToolButton_NewDensityMapClick();
  void ToolButton_NewFinishClick();
  void ToolButton_NewInteriorClick();
  void ToolButton_NewMaterialClick();
  void ToolButton_NewMediaClick();
  void ToolButton_NewNormalClick();
  void ToolButton_NewNormalMapClick();
  void ToolButton_NewPigmentClick();
  void ToolButton_NewPigmentMapClick();
  void ToolButton_NewSlopeMapClick();
  void ToolButton_NewNonPatternedTextureClick();
  void ToolButton_NewPatternedTextureClick();
  void ToolButton_NewMaterialMapClick();
  void ToolButton_NewTextureMapClick();

  // ---------------------------------------------------------------------------------------------
  // Clipboard and drag and drop

  void Action_CutExecute();
  void Action_CopyExecute();
  void Action_PasteExecute();
  // Without a sender (a caller that announces the change itself) no change is broadcast.
  void Action_DeleteExecute(bool WithSender = true);
  // New copies of the clipboard's content, owned by the caller, without references to items
  // that left the scene.
  POpticalProperty *CopyClipboardProperty();
  POptical *CopyClipboardOptical();
  void DropReferencesOutsideScene(POptical *AOptical);
  // Whether a drag of the focused node (or of its selected property) may drop there, and the
  // drop itself; the tree view passes its drop indicator.
  bool VirtualDrawTree_MainDragOver(const QModelIndex &Target, TRVLDropMode Mode);
  void VirtualDrawTree_MainDragDrop(const QModelIndex &Target, TRVLDropMode Mode);
  // The selected property of the selected optical, or null.
  POpticalProperty *SelectedProperty() const;

  // ---------------------------------------------------------------------------------------------
  // Node painting and context menu

  int VirtualDrawTree_MainGetNodeWidth(const QModelIndex &Node) const;
  // The node's glyph in the main window's images; -1 for the overlay.
  int VirtualDrawTree_MainGetImageIndex(const QModelIndex &Node, bool Overlay) const;
  // The context menu rebuilt for the selection, or null when the click is not on a node's label
  // or nothing is selected.
  QMenu *VirtualDrawTree_MainGetPopupMenu(const QModelIndex &Node, const QPoint &ClickPoint);
  void PropertyVerbClick(QAction *Sender);
  void AttributeVerbClick(QAction *Sender);
  // A press on the focused node's label, still pending, becomes the selection of the optical or
  // of the property whose icon it hit; the icons start at X0.
  void ResolvePendingLabelPress(const QModelIndex &Node, int X0);
  // Whether the point lies on the node's caption or on its icons.
  bool OnNodeLabel(const QModelIndex &Node, const QPoint &Point) const;

  // The main window's 16-pixel glyphs, lent by it; the property icons come from there.
  TRVLImageList *PngImageList_Manager16 = nullptr;
  void SetImageList(TRVLImageList *Images);
  POpticalVerbs Verbs;
  QMenu *PopupMenu_MaterialMenu;
  QAction *MenuItem_MaterialMenu_TopSeparator;
  QAction *MenuItem_MaterialMenu_Properties;
  QAction *MenuItem_MaterialMenu_PropertiesSeparator;
  QAction *MenuItem_MaterialMenu_Edit;
  QAction *MenuItem_MaterialMenu_EditPropertySeparator;
  QAction *MenuItem_MaterialMenu_Dependencies;
  QAction *MenuItem_MaterialMenu_Rename;
  QAction *MenuItem_MaterialMenu_DeleteUnused;
  QAction *MenuItem_MaterialMenu_Sort;
  QAction *MenuItem_MaterialMenu_InspectScript;
  TRVLMaterialNodeDelegate *NodeDelegate;

  // ---------------------------------------------------------------------------------------------
  // Preview

  // What the main window lends the preview: its render manager, whether its render link renders
  // a request now, and the exporter's general temporary identifier.
  TRVLCustomManager *RenderManager = nullptr;
  std::function<bool()> OnRenderingByRequest;
  std::function<std::string()> OnGetTemporaryIdentifier;

  // The texture library (MaterialEditorTextureLibrary.cpp): made with what the main window lends
  // it the first time "Texture Library" is pressed, owned by the editor, shown modally each time.
  // The wheel anywhere over the window: the control under the mouse scrolls (or its nearest
  // parent that can); the event is always taken.
  void FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, const QPoint &MousePos);
  void ToolButton2Click();
  TRVLTextureLibraryShell TextureLibraryShell;
  TForm_TextureLibrary *Form_TextureLibrary = nullptr;

  // Drops the optical's evaluated state (and its dependants'); a render of the optical or of an
  // optical above it is cancelled.
  void UnevaluateOptical(POptical *AOptical);
  // Shows the preview target of the selection: its thumbnail, a placeholder, its caption.
  void UpdatePreview(bool Force);
  void UpdateRenderAction(POptical *AOptical);
  static POptical *ImmediatePreviewableOptical(POptical *AOptical);
  static POptical *TopPreviewableOptical(POptical *AOptical);
  // Stops this window's render when the optical is the one being rendered or holds it, before the
  // optical leaves the scene; the end of the render then finds no target to write into.
  void CancelRenderingOf(POptical *AOptical);
  // The scene file to render (empty after a failed sanity check or a failed write) and the
  // settings file, both in the per-user Temp folder.
  std::string WriteMaterialPreviewFiles(POptical *AOptical);
  std::string WriteThumbnailIni(int Width, int Height);
  // The collection preview's request: the thumbnail rendering window, run modally over the
  // request; the dialog follows it through the request's notifications.
  void RVLPreviewableCollectionDialogRequestRenderOptical(QObject *Sender,
                                                          const PRenderRequestInfo &Info);
  void Action_RenderExecute();
  void RenderProgressNotification(TRVLTavrelPovCommunicator *Sender);
  void RefreshRenderingPicture();
  void RenderDoneNotification(TRVLTavrelPovCommunicator *Sender);
  void RenderFailureNotification(TRVLTavrelPovCommunicator *Sender, int Status);
  void RadioGroup_PreviewClick(int Item);
  void ComboBox_PreviewSceneChange(QObject *Sender);
  void LoadPreviewOptions();
  void SavePreviewOptions();

  RVLMaterialPreviewOptions PreviewOptions;
  // The picture the panel shows, the one the render link writes into (240 by 180, B,G,R) and
  // the two placeholders.
  QImage RenderedBitmap;
  QImage PreviewBitmap;
  // The link that writes into PreviewBitmap while a render runs (its own thread copies the
  // pixels as they come): the picture is read under its lock.
  TRVLTavrelPovCommunicator *PreviewPixels = nullptr;
  QImage NotRenderedPicture;
  QImage NotAvailablePicture;
  QLabel *Image_Rendered;
  QLabel *Image_Preview;
  QComboBox *ComboBox_PreviewScene;
  QCheckBox *CheckBox_Floor;
  QCheckBox *CheckBox_Wall;
  QCheckBox *CheckBox_Axis;
  QRadioButton *RadioButton_TopParent;
  QRadioButton *RadioButton_ImmediateParent;

  // ---------------------------------------------------------------------------------------------
  // Dependencies, sorting, expansion, edit shortcuts and script inspection

  // Sets the Dependencies submenu's two items for the selected optical as the submenu opens.
  void MenuItem_MaterialMenu_DependenciesClick();
  void MenuItem_MaterialMenu_ReferencedByClick();
  void MenuItem_MaterialMenu_ReferencingClick();
  // Clears every reference to the selected optical through the dialogs of the referring items'
  // classes, then deletes it, as one step of the history. When an item of the scene still refers
  // to it afterwards, the step is rolled back at once, nothing is deleted and those items are
  // named to the user.
  void Action_FreeDependenciesAndDeleteExecute();
  // The order of two sibling nodes: the common parent optical's CompareChild.
  int VirtualDrawTree_MainCompareNodes(const QModelIndex &Node1, const QModelIndex &Node2);
  // A map dialog re-ordered the map's entries: the map's node children follow the sort rule.
  void RVLTextureMapDialogSortChildrenRequest(POptical *Requester);
  void MenuItem_MaterialMenu_ExpandAllNodesClick();
  void MenuItem_MaterialMenu_CollapseAllNodesClick();
  void MenuItem_MaterialMenu_ExpandAllChildrenClick();
  void MenuItem_MaterialMenu_CollapseAllChildrenClick();
  // The edit shortcuts, main menu items and tool buttons go to the tree's actions (false) or to
  // the text controls' (true), each of the four only when it is not bound there already.
  void SetEditShortcutsTarget(bool TextControls);
  void VirtualDrawTree_MainEnter();
  void Panel_BackEnter();
  // Del and F2 passed on to the focused text control while the shortcuts are the text controls';
  // true when the key was handled.
  bool FormShortCut(int Key);
  // The action the main menu's Cut (0), Copy (1), Paste (2) or Delete (3) item runs now.
  QAction *BoundEditAction(int Kind) const;
  void MenuItem_MaterialMenu_InspectScriptClick();
  void MenuItem_MainMenu_HelpOnMaterialEditorClick();
  QAction *MenuItem_MaterialMenu_ReferencedBy = nullptr;
  QAction *MenuItem_MaterialMenu_Referencing = nullptr;
  // What the main window lends: its help command (command, data), its options for the script
  // window.
  std::function<int(int Command, int Data)> OnDialogHelpCommand;
  std::function<TRVLOptionsManager *()> OnGetOptionsManager;

  // ---------------------------------------------------------------------------------------------
  // Navigation, find, rename and clean-up

  // Whether some object of the scene uses the optical, following references up through the
  // attributes that hold the referring opticals. Checks "rhs != NULL".
  bool IsOpticalUsed(POptical *rhs);
  // Whether an object, or an attribute outside the collection, uses the optical, directly or
  // through attributes of the collection; climbs to the attributes holding referring opticals as
  // IsOpticalUsed does, so nothing a kept item uses is removed. Checks "rhs != NULL" and
  // "Parent != NULL".
  bool IsUsedOutsideCollection(POptical *rhs, POptical *Parent);
  void RVLNavigator_MaterialEditorChange();
  void RVLNavigator_MaterialEditorRequestSelection(PSceneItem *Sender);
  void ToolButton_BackwardClick();
  void ToolButton_ForwardClick();
  void ToolButton_UpwardClick();
  void MenuItem_MainMenu_FindClick();
  void Action_RenameExecute();
  void ToolButton_DeleteUnusedItemsClick();
  void MenuItem_MaterialMenu_DeleteUnusedClick();
  // Both "Sort" items: ascending unless Descending.
  void MenuItem_MaterialMenu_SortAscendingClick(bool Descending);
  // The status text of the node under the mouse; an invalid node empties it.
  void VirtualDrawTree_MainHotChange(const QModelIndex &Node);
  QString HotText() const;
  void MenuItem_MainMenu_TimeLineClick();
  void Action_EditDelete_WorkaroundExecute();
  void MenuItem_MaterialMenu_ThisNodeClick();
  void MenuItem_MaterialMenu_ExpandThisNodeClick();
  void ToolButton_SanityReportClick();
  void VirtualDrawTree_MainMouseUp(Qt::MouseButtons Held);
  void Panel_DialogsResize();
  void MenuItem_MainMenu_AboutClick();
  void Action_HelpContentsExecute();
  void MenuItem_MainMenu_OptionsClick();
  // What the main window lends: selecting an object of its tree (and showing itself), focusing a
  // scene model's node there (false when it has none), its sanity report, About box and options
  // dialog, and the dialogs' session state and registry key.
  std::function<void(PObject *Object)> OnObjectSelectionRequest;
  std::function<bool(PModel *Model)> OnSelectSceneModel;
  std::function<void()> OnSceneSanityReport;
  std::function<void()> OnAbout;
  std::function<void()> OnOptions;
  std::function<void()> OnHelpContents;
  std::function<bool()> OnRememberDialogsState;
  std::function<std::string()> OnGetApplicationRegistryTopKey;
  QLabel *StatusBar1_Panel0 = nullptr;

  // ---------------------------------------------------------------------------------------------
  // State

  TRVLOpticalsSelectionInfo SelectionInfo;
  POpticalClipboard Clipboard;
  std::vector<TRVLCustomDialog *> OpticalDialogs;
  // A client point of the tree of a pending label press; (-1, -1) when none.
  QPoint MouseDownPoint{-1, -1};
  POptical *PendingSelection = nullptr;
  POptical *PreviewTarget = nullptr;
  POptical *RenderingTarget = nullptr;
  bool PreviewEvaluated = false;
  bool PreviewImmediateParent = true;
  bool RenderRequested = false;
  // Whether a press may start a drag (a left press alone).
  bool DragAllowed = false;

  // Controls.
  TRVLMaterialTreeView *VirtualDrawTree_Main;
  TRVLMaterialTreeModel *MaterialTreeModel;
  TRVLDialogsManager *RVLDialogsManager_MaterialEditor;
  QWidget *Panel1;
  QWidget *Panel_Dialogs;
  // The tree on the left, the dialogs and the preview on the right; the user's division is kept
  // between sessions.
  QSplitter *Splitter_MaterialEditor;
  QLabel *Label_PreviewTarget;
  QLabel *Label_RenderingTarget;
  QToolButton *ToolButton_Upward;
  // The pattern pictures handed to the dialogs that show patterns.
  TRVLImageList *ImageList_Patterns;
  TRVLNavigator RVLNavigator_MaterialEditor;

  // The splitter's division, read from the settings store on the first showing and written
  // there when the window is hidden or destroyed.
  void LoadLayout();
  void SaveLayout();

protected:
  void closeEvent(QCloseEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void showEvent(QShowEvent *Event) override;
  void hideEvent(QHideEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreateAreas();
  void CreateOpticalDialogs();
  void CreatePreviewPanel(QWidget *Preview);
  void CreatePopupMenu();
  // Takes the selected optical out of the scene with its command, for Cut and Delete.
  void RemoveSelectedOptical(bool Cut, bool Announce);
  TRVLDropTarget DropTargetOf(const QModelIndex &Target) const;
  // Hides the picture being rendered and forgets its target.
  void DropRenderingTarget();
  void ConnectTree();
  // The collection of the current scene for a creation button, or null without scene.
  PSceneItem *CollectionOfScene(int RootIndex) const;
  // Drops the evaluation of the optical's parent when the parent's state depends on it.
  void DropParentEvaluation(POptical *AOptical, POptical *AParent);
  void Announce(POptical *AOptical);
  void PushToManager(TRVLCustomUndoRedoManager::TRVLCommand *ACommand);

  // Wiring of the dependency, navigation and clean-up handlers, from the constructor.
  void CreateDependencyHandlers();
  void CreateNavigationHandlers();
  // Visits Count candidates from the last to the first and takes those that are not Used out of
  // the scene, as one command with the caption; nothing is pushed when none goes.
  void DeleteUnusedOpticals(int Count, const std::function<POptical *(int Index)> &Candidate,
                            const std::function<bool(POptical *)> &Used,
                            const std::string &Caption);
  QAction *FEditTextActions[4] = {};
  QAction *FEditTreeActions[4] = {};
  QMenu *FEditMenu = nullptr;
  // Persistent: the text follows the node while rows come and go under the mouse.
  QPersistentModelIndex FHotNode;

  int FResetCount = 0;
  // Makes the next part of the tree's nodes; goes on after the window's pending events.
  void BuildSomeOfTree();
  QTimer *FTreeBuildTimer = nullptr;
  // The verb items of the last context menu, deleted when it is built again.
  std::vector<QAction *> FVerbActions;
  // Set while the main window clears the tree: the focus events do nothing.
  bool FFocusEventsDetached = false;
  bool FLayoutLoaded = false;
};

// The material editor of the running program, created by the start-up sequence.
extern TForm_MaterialEditor *Form_MaterialEditor;

} // namespace RVL
