#pragma once

#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Shared_Units/RVLSceneReportRows.h"

#include <QDialog>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QTreeView;

namespace RVL {

class TRVLImageList;

// A report window: the rows of a fresh kernel report in four columns, sorted by a clicked column,
// filtered from its Options menu, its layout and filters kept in the settings store. Not modal;
// at most one of each kind exists (its global pointer), freed when closed.
//
// The rows sit in a model that shows them in the order of the sort column; every lookup from a
// shown position to its data goes back to the row. Rows whose target left the scene are
// disabled (MarkRemovedItems, double clicks), never removed, until the next rebuild.
class TRVLSceneReportForm : public QDialog, public TRVLSceneReportRows {
  Q_OBJECT

public:
  ~TRVLSceneReportForm() override;

  void SetImages(TRVLImageList *Images);
  TRVLImageList *Images() const { return FImages; }
  // Asks OnLoadReport for a fresh report and rebuilds every row, then sorts and sets the caption.
  void RebuildTree();
  // Disables the rows whose target left the scene since the last look.
  void MarkRemovedItems();
  // Adds rows for what a fresh report holds and no row shows yet (items made or changed since
  // the last rebuild); the rows shown keep their place, state and focus.
  void AddNewItems();

  // The header click: the sort column's direction flips, another column sorts ascending.
  void VirtualStringTree1HeaderClick(int Column);
  // The double click on the focused row: its object into view in the scene tree, or its optical
  // in the material editor.
  void VirtualStringTree1DblClick();
  void MenuItem_UpdateClick();
  void MenuItem_StayOnTopClick();
  void MenuItem_ShowOnlyItemsThatWillBeExportedClick();
  // "OK" closes; "&Help" tells OnHelpContext the window's help topic.
  void BitBtn1Click();
  void BitBtn3Click();

  // The source row shown at a display position, and the display position of a source row.
  int RowAt(int Position) const;
  int PositionOf(int Row) const;
  int SortColumn() const { return FSortColumn; }
  bool SortAscending() const { return FSortAscending; }

  // An object row's double click: the object, or null when it has left the scene (the main
  // window is then only brought up).
  std::function<void(PObject *Object)> OnShowObject;
  // An optical row's double click: the optical, or null when it has left the scene; the scene
  // inspection does not call it then.
  std::function<void(POptical *Optical)> OnShowOptical;
  std::function<void(int HelpContext)> OnHelpContext;

  QTreeView *VirtualStringTree1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn3;
  QMenu *Options1;
  QAction *MenuItem_ShowErrorsOnly = nullptr;
  QAction *MenuItem_ShowOnlyItemsThatWillBeExported;
  QAction *MenuItem_Update;
  QAction *MenuItem_StayOnTop;

protected:
  TRVLSceneReportForm(QWidget *Owner, bool Inspection);
  // Reads the report through OnLoadReport and builds the rows from it.
  virtual void LoadRows() = 0;
  // Reads a fresh report through OnLoadReport and appends the rows not shown yet; their count.
  virtual std::size_t LoadNewRows() = 0;
  // The registry section and the help topic of the kind.
  virtual const char *Section() const = 0;
  virtual int HelpContext() const = 0;
  // Reads the settings; called by the kind's constructor, once the form is whole.
  void ReadSettings();
  // Writes the settings and frees the window.
  void closeEvent(QCloseEvent *Event) override;
  void ApplyStayOnTop();
  void Sort();

  bool FInspection;

private:
  TRVLImageList *FImages = nullptr;
  class TRVLSceneReportModel *FModel;
  int FSortColumn = 0;
  bool FSortAscending = true;
  // Whether ReadSettings gave the window the size the user left it at, and the size it was
  // designed with: only a window still at that size is fitted to its rows.
  bool FSizeRestored = false;
  QSize FDesignedSize;
};

// The scene inspection window: the problems of the script sanity report, errors and warnings.
class TForm_SceneInspect : public TRVLSceneReportForm {
  Q_OBJECT

public:
  explicit TForm_SceneInspect(QWidget *Owner);
  ~TForm_SceneInspect() override;

  std::function<void(PScriptSanityCheckReport &Report)> OnLoadReport;
  void MenuItem_ShowErrorsOnlyClick();

  PScriptSanityCheckReport FReport;

protected:
  void LoadRows() override;
  std::size_t LoadNewRows() override;
  const char *Section() const override { return "Inspect Script Dialog"; }
  int HelpContext() const override { return 2500; }
};

// The external-files window: the files the scene needs, with the items that need them.
class TForm_FileDependencies : public TRVLSceneReportForm {
  Q_OBJECT

public:
  explicit TForm_FileDependencies(QWidget *Owner);
  ~TForm_FileDependencies() override;

  std::function<void(PFileDependencyReport &Report)> OnLoadReport;

  PFileDependencyReport FReport;

protected:
  void LoadRows() override;
  std::size_t LoadNewRows() override;
  const char *Section() const override { return "File Dependecies Dialog"; }
  int HelpContext() const override { return 3900; }
};

extern TForm_SceneInspect *Form_SceneInspect;
extern TForm_FileDependencies *Form_FileDependencies;

} // namespace RVL
