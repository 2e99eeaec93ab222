#pragma once

#include "Tavrel3D_Managers/RVLAnimationManager.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"
#include "Tavrel_Modeller/RVLObjectsSelectionInfo.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QColorDialog;
class QFileDialog;
class QFontDialog;
class QLabel;
class QMenu;
class QSessionManager;
class QStandardItemModel;
class QToolButton;
class QTreeView;

namespace RVL {

class TRVLCustomDialog;
class TRVLCustomPopupDialog;
class TRVLDialogsManager;
class TRVLImageList;
class TRVLManager;
class TRVLSnapper;
class TRVLStatusBar;
class TRVLTavrelPovCommunicator;
class TRVLTavrelViewer;

// The document record of the main window: the scene file's name, or the automatic name while the
// document has no file of its own, and whether it has unsaved changes.
struct TRVLFile {
  std::string FileName = "untitled.rvl";
  bool AutoNamed = true;
  bool Modified = false;
  // Set when the document was marked modified outside the undo/redo manager.
  bool ForcedModified = false;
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
  // exists, else from the older flat layout.
  void LoadOptions();
  void SaveOptions();
  void ApplyUserPreferences();
  void ApplyToolShortcuts();
  // true restores, false stores the persistent state of every editing dialog that the model,
  // scene and shape plug-in factories name (each once), then of every object-property popup
  // dialog.
  void ConnectFactoryDialogs(bool Restore);
  // The kernel's image loader. Leaves Bitmap null when the file cannot be read.
  void LoadImageFile(PBitmap *&Bitmap, const std::string &FileName, bool &Grey, int &SampleDepth);
  static std::string ApplicationRegistryTopKey();
  bool RememberDialogsState();

  // The session.
  PScene *Scene() const;
  PSession *Session() const { return FSession; }
  void CreateSession();
  void InitNewSession();
  void RefreshAfterSessionChange();
  void CloseScene();
  TRVLFile File;
  void UndoRedoManagerModifiedChange();

  // Plug-ins: fills Create > Plugins from the shape plug-in factories; an item creates an object
  // of its plug-in shape as an undoable command (the placeholder "(Empty)" does nothing).
  void BuildPluginsMenu();
  void MenuItem_MainMenu_PluginsFirstClick(QObject *Sender);
  void MenuItem_MainMenu_LoadedPluginsClick();
  void MenuItem_MainMenu_PluginsInUseClick();

  // The render manager's and the animation manager's notifications.
  void FrameOnEditionChanged(int Frame);
  void FrameCountChanged(int Count);
  void AnimationStateChanged();
  void AnimationFrameStep(int Frame);
  void MenuItem_MainMenu_TimeControlClick();
  void ShowMaterialEditor();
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

  // The action of that name in ActionList_Main, or null.
  QAction *Action(const char *Name) const;
  QToolButton *ToolButton(const char *Name) const;
  QString StatusPanelText(int Index) const;

  bool FAnotherInstance = false;
  bool ViewsSuspended() const { return FViewsSuspended; }
  std::string HelpFile() const { return FHelpFile; }

  // Design-time components.
  TRVLUndoRedoManager UndoRedoManager;
  TRVLAnimationManager RVLAnimationManager;
  TRVLTavrelPovCommunicator *RVLTavrelPovCommunicator;
  TRVLTavrelViewer *TavrelViewer;
  TRVLDialogsManager *RVLDialogsManager_Modeller;
  TRVLImageList *PngImageList_Manager16;
  TRVLImageList *PngImageList_Plugins;
  QColorDialog *ColorDialog;
  QFontDialog *FontDialog;
  QFileDialog *OpenDialog;
  QFileDialog *SaveDialog;
  QFileDialog *OpenPictureDialog;
  QFileDialog *SavePictureDialog;
  QTreeView *VirtualDrawTree_Main;
  QTreeView *VirtualDrawTree_TimeLine;
  TRVLStatusBar *RVLStatusBar_Main;
  QObject *ActionList_Main;
  QMenu *MenuItem_MainMenu_Plugins;
  QAction *MenuItem_MainMenu_PluginsFirst;
  std::map<QAction *, std::string> FPluginMenuItems;

protected:
  void closeEvent(QCloseEvent *Event) override;

private:
  void CreateComponents();
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreateDialogs();
  void CreateCursors();
  void SetCaption();
  // Both Evaluate commands: the evaluation window over the whole scene at the frame on edition.
  void EvaluateAllSceneObjects(bool SkipUnionsAndMerges);

public:
  // Rebuilds the scene tree from the scene's models.
  void RefreshSceneTree();

private:
  // Pick names under the mouse at the last click in a view.
  std::set<int> FPickedNames;
  bool FTextureAxisTool = false;
  bool FViewsSuspended = false;
  // Cleared by the first activation, which opens the command line's file.
  bool FFirstActivation = true;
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
  QStandardItemModel *FSceneModel = nullptr;
  QLabel *FStatusPanels[2] = {nullptr, nullptr};
  bool FClosed = false;
  // The viewer when it cannot be part of the window (no OpenGL).
  std::unique_ptr<TRVLTavrelViewer> FDetachedViewer;
};

// The main window of the running program.
extern TForm_Main *Form_Main;

} // namespace RVL
