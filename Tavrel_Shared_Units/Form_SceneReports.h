#pragma once

#include <QDialog>

#include <functional>

class QTreeWidget;

namespace RVL {

class PFileDependencyReport;
class PScriptSanityCheckReport;
class TRVLImageList;

// The scene sanity window: the entries of a fresh script sanity report, one tree node each
// (the item's caption, then its message). Not modal; at most one exists (Form_SceneInspect),
// freed when the scene is replaced, which clears the global.
class TForm_SceneInspect : public QDialog {
  Q_OBJECT

public:
  explicit TForm_SceneInspect(QWidget *Owner);
  ~TForm_SceneInspect() override;

  // Fills a fresh report; set by the creator.
  std::function<void(PScriptSanityCheckReport &Report)> OnLoadReport;
  void SetImages(TRVLImageList *Images) { FImages = Images; }
  TRVLImageList *Images() const { return FImages; }
  // Asks the callback for a fresh report and rebuilds the tree from it.
  void RebuildTree();

  QTreeWidget *VirtualDrawTree_Report;

private:
  TRVLImageList *FImages = nullptr;
};

// The external-files window: the entries of a fresh file dependency report (the file, its kind
// and the item that needs it). Not modal; at most one exists (Form_FileDependencies).
class TForm_FileDependencies : public QDialog {
  Q_OBJECT

public:
  explicit TForm_FileDependencies(QWidget *Owner);
  ~TForm_FileDependencies() override;

  std::function<void(PFileDependencyReport &Report)> OnLoadReport;
  void SetImages(TRVLImageList *Images) { FImages = Images; }
  TRVLImageList *Images() const { return FImages; }
  void RebuildTree();

  QTreeWidget *VirtualDrawTree_Report;

private:
  TRVLImageList *FImages = nullptr;
};

extern TForm_SceneInspect *Form_SceneInspect;
extern TForm_FileDependencies *Form_FileDependencies;

} // namespace RVL
