#pragma once

#include <QDialog>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QModelIndex;
class QPushButton;
class QSplitter;
class QTreeView;
class QWidget;

namespace RVL {

class PItem;
class PObject;
class POptical;
class PPersistent;
class TRVLImageList;
class TRVLUndoRedoManager;

// One row of a reference window: the caption and glyph of a top-level item. Rows are ordered by
// Name alone, byte-wise; two records of one name are the same row.
struct PRecord {
  int ImageIndex = -1;
  std::string Name;
  bool operator<(const PRecord &rhs) const { return Name < rhs.Name; }
};

// What the two reference windows know without a window: the rows of both lists, the listed items
// and the detaching. A row stands for every listed item whose top-level caption is the row's name,
// so acting on a row acts on all of them.
class TRVLReferenceLists {
public:
  // Referencing: the listed items are the subjects of Item (each must be in a scene, else the
  // check "false"); otherwise they are its observers and those outside every scene are skipped.
  explicit TRVLReferenceLists(bool Referencing) : FReferencing(Referencing) {}

  // Rebuilds both row lists and ItemVector from the set (ascending pointer order).
  void SetItems(std::set<PItem *> &Items);
  // The listed items of the row: those whose top-level caption is the row's name, in ItemVector's
  // order.
  std::vector<PItem *> ItemsOfRow(const PRecord &Row) const;
  // The first object (optical) that a row's items give, or null.
  PObject *ObjectOfRow(int Row) const;
  POptical *OpticalOfRow(int Row) const;
  // Cuts the links of the rows given (objects' rows first, then attributes' rows) or of every
  // listed item, as one step of the undo/redo manager. Checks "Item != NULL".
  void DetachRows(const std::vector<int> &ObjectRows, const std::vector<int> &AttributeRows);
  void DetachAll();
  // The step's caption for a detach of selected rows (All false) or of everything.
  std::string GroupCaption(bool All) const;
  // Cuts one link: the dialogs of the observer's class clear what they hold of the subject.
  static void DetachLink(PPersistent *Subject, PItem *Observer);

  std::vector<PRecord> ObjectVector;
  std::vector<PRecord> OpticalAttributeVector;
  std::vector<PItem *> ItemVector;
  PItem *Item = nullptr;
  // The history the detach steps go to; lent by the opener.
  TRVLUndoRedoManager *UndoRedoManager = nullptr;

private:
  void DetachListed(PItem *Listed);
  void RunGrouped(bool All, const std::function<void()> &Body);
  bool FReferencing;
};

// The window of either list: objects left, optical attributes right, Detach, Detach All and Close.
// Double clicks hand the row's object or optical to the selection hooks and close the window.
class TRVLItemsListForm : public QDialog, public TRVLReferenceLists {
  Q_OBJECT

public:
  TRVLItemsListForm(QWidget *Owner, bool Referencing);
  ~TRVLItemsListForm() override;

  void SetItems(std::set<PItem *> &Items);
  // The trees' glyphs: the main window's 16-pixel item glyphs.
  void SetImages(TRVLImageList *Images);

  // "Detach" and "Detach &All".
  void BitBtn_DetachClick();
  void BitBtn3Click();
  void Panel1Resize();
  // Double clicks on the objects (attributes) tree: the focused row's object (optical).
  void ObjectsDblClick();
  void AttributesDblClick();
  // Enables Detach while a row of either tree is selected.
  void ObjectsChange();

  // Where a double-clicked object or optical goes; set by the opener.
  std::function<void(PObject *)> OnObjectSelectionRequest;
  std::function<void(POptical *)> OnOpticalSelectionRequest;

  QWidget *Panel1;
  QSplitter *Splitter1;
  QTreeView *ObjectsTree;
  QTreeView *AttributesTree;
  QPushButton *BitBtn1;
  QPushButton *BitBtn_Detach;
  QPushButton *BitBtn3;

protected:
  void resizeEvent(QResizeEvent *Event) override;

private:
  std::vector<int> SelectedRows(QTreeView *Tree) const;
  void RefillTrees();
  const char *FObjectsTreeName;
  const char *FAttributesTreeName;
};

// The items that the shown item refers to.
class TForm_Referencing : public TRVLItemsListForm {
  Q_OBJECT

public:
  explicit TForm_Referencing(QWidget *Owner);
};

// The items that refer to the shown item.
class TForm_ReferencedBy : public TRVLItemsListForm {
  Q_OBJECT

public:
  explicit TForm_ReferencedBy(QWidget *Owner);
};

} // namespace RVL
