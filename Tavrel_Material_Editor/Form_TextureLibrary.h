#pragma once

#include "Tavrel_Material_Editor/RVLTextureLibraryShell.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QListView;
class QMenu;
class QPainter;
class QPoint;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeView;

namespace RVL {

class PAttributeCollection;
class PCustomOpticalAttribute;
class PScene;
class PSession;
class TRVLLibraryFilesModel;
class TRVLLibraryItemsModel;

// "Texture library": opens other scene files read-only as libraries, shows the materials and
// textures each one declares as a grid of their stored thumbnails, shows their script, and copies
// selected ones into the current scene as one undoable command. Each file is read into a session
// of the window's own, stripped down to its materials and textures and the named items those use;
// the list of files is kept in the recent libraries. Created once by the material editor and
// shown modally each time, so that loaded files stay loaded between showings.
class TForm_TextureLibrary : public QDialog {
  Q_OBJECT

public:
  // Both pictures are 240 by 180: the stored thumbnail decompressed, the not-rendered picture.
  static constexpr int ThumbnailWidth = 240;
  static constexpr int ThumbnailHeight = 180;

  // Lists the recent libraries without loading any of them.
  TForm_TextureLibrary(QWidget *Owner, const TRVLTextureLibraryShell &Shell);
  ~TForm_TextureLibrary() override;

  // Reads the scene file into a new library session in place of any earlier one of that file;
  // false, after telling the user why, when the file is missing, unreadable, no scene of this
  // program, refused by a check, or damaged. Anything else that fails raises "Unexpected error
  // opening <file>".
  bool LoadLibrarySession(const std::string &FileName);
  // Shows the session (none for null) in the thumbnail list, scrolled to Offset.
  void ShowSession(PSession *Session, int Offset);
  void SetActualSize(bool Value);

  void ToolButton1Click();
  void ToolButton2Click();
  void ToolButton3Click();
  void ToolButton4Click();
  void ToolButton7Click();
  void MenuItem_InspectScriptClick();
  void MenuItem_SelectAllClick();
  void BitBtn1Click();
  void BitBtn2Click();
  // Collapses or expands group 0 (materials) or 1 (textures); collapsing deselects its items.
  void EasyListview1GroupCollapse(int Group, bool Collapsed);
  // Enables the context menu's entries as the selection allows and returns the menu.
  QMenu *EasyListview1ItemContextMenu();
  // Called by the help button with its context; there is no help file.
  std::function<void(int Context)> OnHelp;

  // The window's lists, in step with the file tree.
  const std::vector<std::string> &FileNames() const { return FFileNames; }
  PSession *Session(int Index) const { return FSessions.at(static_cast<std::size_t>(Index)); }
  PSession *SelectedSession() const { return FSelectedSession; }
  bool ActualSize() const { return FActualSize; }
  // The list's vertical scroll offset.
  int ListOffset() const;
  void SetListOffset(int Offset);
  // Draws the thumbnail of item Index of the group into the painter with its top-left corner at
  // Corner, as the list's cells draw it.
  void DrawThumbnail(QPainter &Painter, const QPoint &Corner, int Group, int Index);
  // The selected items as (group, index) pairs in the order they were selected.
  std::vector<std::pair<int, int>> SelectedItems() const;
  void SelectItem(int Group, int Index, bool Selected);
  // Focuses root node Index of the file tree, or none for -1.
  void FocusFile(int Index);
  int FocusedFile() const;

  QToolBar *ToolBar1;
  QToolButton *ToolButton1;
  QToolButton *ToolButton2;
  QToolButton *ToolButton4;
  QToolButton *ToolButton3;
  QToolButton *ToolButton7;
  QTreeView *VirtualStringTree1;
  QListView *EasyListview1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QStatusBar *RVLStatusBar1;
  QLabel *StatusPanel0;
  QLabel *StatusPanel1;
  QProgressBar *ProgressBar1;
  QLabel *Image_NotRendered;
  QMenu *PopupMenu1;
  QAction *MenuItem_InspectScript;
  QAction *MenuItem_CopyToScene;
  QAction *MenuItem_SelectAll;

  // Every close of the window (Close, Escape, the close icon) ends here.
  void done(int Result) override;

private:
  friend class TRVLLibraryFilesModel;
  friend class TRVLLibraryItemsModel;

  void FormClose();
  void VirtualStringTree1FocusChanging(int OldIndex);
  void VirtualStringTree1FocusChanged(int Index);
  void EasyListview1ItemSelectionChanged();
  // The library scene's collection of the group, 0 materials and 1 textures.
  PAttributeCollection &GroupCollection(PSession *Session, int Group) const;
  PCustomOpticalAttribute *GroupItem(int Group, int Index) const;
  // The sorted position of the name ignoring case, or -1 when it is not listed.
  int IndexOfFile(const std::string &FileName) const;
  int InsertFileName(const std::string &FileName);
  // Reads and checks the file; null when refused or damaged.
  PSession *ReadLibraryFile(const std::string &FileName);
  void StripLibraryScene(PScene &Scene);
  void PutLoadedSession(const std::string &FileName, PSession *Loaded);
  void ApplyFileButtons();

  TRVLTextureLibraryShell FShell;
  std::vector<std::string> FFileNames;
  std::vector<PSession *> FSessions;
  std::vector<int> FOffsets;
  PSession *FSelectedSession = nullptr;
  QImage FNotRenderedBitmap;
  QImage FThumbnailBitmap;
  bool FActualSize = false;
  bool FGroupCollapsed[2] = {false, false};
  std::vector<std::pair<int, int>> FSelectionOrder;
  TRVLLibraryFilesModel *FFilesModel;
  TRVLLibraryItemsModel *FItemsModel;
  bool FChangingFocus = false;
};

} // namespace RVL
