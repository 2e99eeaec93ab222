#pragma once

#include "Tavrel3D_Options/RVLMemoryRegistry.h"

#include <QAbstractItemModel>
#include <QDialog>

#include <functional>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;

namespace RVL {

class TRVLCustomOptions;
class TRVLCustomOptionsDialogFrame;
class TRVLOptionsManager;

// The nodes of the options tree below its root, for the dialog's tree view: each index points
// at its node; top-level rows are drawn bold.
class TRVLOptionsTreeModel : public QAbstractItemModel {
  Q_OBJECT

public:
  explicit TRVLOptionsTreeModel(TRVLOptionsManager &OptionsManager, QObject *Parent = nullptr);

  TRVLCustomOptions *Option(const QModelIndex &Index) const;
  // The index of a node of the tree; invalid for the root and for a node of another tree.
  QModelIndex IndexOf(const TRVLCustomOptions *Option) const;

  QModelIndex index(int Row, int Column, const QModelIndex &Parent) const override;
  QModelIndex parent(const QModelIndex &Child) const override;
  int rowCount(const QModelIndex &Parent) const override;
  int columnCount(const QModelIndex &Parent) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;

private:
  TRVLOptionsManager &FOptionsManager;
};

// "Tavrel3D Options": the options tree on the left, the page of the focused set on the right.
// It edits the live tree. When it opens it copies the tree into memory; OK writes the tree to
// the settings store at once, and Cancel, Esc and the close box restore the copy, undoing every
// edit and reset made meanwhile.
class TRVLOptionsManagerForm : public QDialog {
  Q_OBJECT

public:
  TRVLOptionsManagerForm(QWidget *Owner, TRVLOptionsManager &OptionsManager,
                         TRVLCustomOptions *InitialOption);
  ~TRVLOptionsManagerForm() override;

  QTreeView *VirtualStringTree_Options;
  QWidget *Panel_Dialogs;
  QLabel *Label_Caption;
  QLabel *Label_Please;
  QFrame *Bevel2;
  QFrame *Bevel1;
  QPushButton *BitBtn3; // OK
  QPushButton *BitBtn2; // Cancel
  QPushButton *BitBtn1; // Help
  QMenu *PopupMenu_Options;
  QAction *MenuItem_Reset;

  // Shows the help topic of a context; the program has no help viewer, so it is a hook.
  std::function<void(int HelpContext)> OnHelp;

  TRVLCustomOptions *FocusedOption() const;
  // Focuses and selects the node's row, which shows its page or caption.
  void FocusOption(TRVLCustomOptions *Option);
  // The page shown, or null while the caption is shown.
  TRVLCustomOptionsDialogFrame *Frame() const { return FDialog; }
  // Why writing the tree on OK failed; empty when it did not.
  const std::string &SaveError() const { return FSaveError; }

  void MenuItem_ResetClick();
  void BitBtn1Click();
  void done(int Result) override;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  void FormActivate();
  void FocusChanged(TRVLCustomOptions *Option);
  // Lets the page write what it holds and destroys it.
  void DropFrame();
  void ShowPopupMenu(const QPoint &Position);
  // Runs a step that a page takes part in; what it throws is shown, never passed on.
  bool Guarded(const std::function<void()> &Step);

  TRVLOptionsManager &FOptionsManager;
  TRVLOptionsTreeModel *FModel;
  TRVLCustomOptionsDialogFrame *FDialog = nullptr;
  TRVLMemoryRegistry FSnapshot;
  TRVLCustomOptions *FInitialOption;
  bool FFirstActivation = true;
  bool FClosed = false;
  std::string FSaveError;
};

} // namespace RVL
