/*
 * Lists the items linked to one Item, in either direction, and detaches them singly or all
 * together as one undo group. TRVLReferenceLists holds the logic: SetItems sorts the items into
 * object and attribute rows, and the detach methods map rows back to items and hand each link to
 * the observer's dialogs. TRVLItemsListForm puts two trees over those row vectors and turns clicks
 * into calls of that logic, ending with a result code. FReferencing sets the direction, and the
 * two small classes at the end differ only in it and in their names. Item must be set before
 * anything is detached.
 */
#include "Tavrel_Modeller/Form_Referencing.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace RVL {

namespace {

constexpr int ReferencesSplitterMinimum = 100;

// The rows of one list as a flat model: text and glyph of each record.
class TRVLReferenceRowsModel : public QAbstractListModel {
public:
  // Rows is kept by reference, not copied, so it must outlive every read through the model and
  // must not be a temporary.
  TRVLReferenceRowsModel(const std::vector<PRecord> &Rows, const char *IndexCheck, QObject *Owner)
      : QAbstractListModel(Owner), FRows(Rows), FIndexCheck(IndexCheck) {}

  int rowCount(const QModelIndex &Parent) const override {
    // Rows have no children; a row count for a valid parent would make the list look like a tree.
    return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  QVariant data(const QModelIndex &Index, int Role) const override {
    RVL_CHECK_TEXT(Index.row() >= 0 && static_cast<std::size_t>(Index.row()) < FRows.size(),
                   FIndexCheck);
    const PRecord &Row = FRows[static_cast<std::size_t>(Index.row())];
    if (Role == Qt::DisplayRole)
      return QString::fromStdString(Row.Name);
    // A missing image list or an index out of its range gives a row without a glyph.
    if (Role == Qt::DecorationRole && Images != nullptr && Row.ImageIndex >= 0 &&
        Row.ImageIndex < Images->Count())
      return Images->Images[Row.ImageIndex];
    return QVariant();
  }
  // The rows change outside the model, so this has to follow every refill; the views then drop
  // their selection and read the rows again.
  void Reset() {
    beginResetModel();
    endResetModel();
  }

  TRVLImageList *Images = nullptr;

private:
  const std::vector<PRecord> &FRows;
  const char *FIndexCheck;
};

// Finishes the undo group however the detaching ends, so a failing dialog leaves no open group.
class TRVLReferencesGroupGuard {
public:
  TRVLReferencesGroupGuard(TRVLUndoRedoManager *Manager, const std::string &Caption)
      : FManager(Manager) {
    // The manager may be null; the detaching then runs without a group.
    if (FManager != nullptr)
      FManager->StartGrouping(Caption);
  }
  ~TRVLReferencesGroupGuard() {
    if (FManager != nullptr)
      FManager->FinishGrouping();
  }
  // A copy would finish the same group a second time.
  TRVLReferencesGroupGuard(const TRVLReferencesGroupGuard &) = delete;
  TRVLReferencesGroupGuard &operator=(const TRVLReferencesGroupGuard &) = delete;

private:
  TRVLUndoRedoManager *FManager;
};

} // namespace

// Items that share a top-level caption fold into one row, while ItemVector keeps each of them. Two
// items captioned "Box 1" and one attribute "Metal" give one object row, one attribute row and
// three entries in ItemVector.
void TRVLReferenceLists::SetItems(std::set<PItem *> &Items) {
  ObjectVector.clear();
  OpticalAttributeVector.clear();
  ItemVector.clear();
  std::set<PRecord> Objects;
  std::set<PRecord> Attributes;
  for (PItem *P : Items) {
    PItem::PInterface &I = P->Interface();
    // Items outside a scene get no row and are not detached later. They are expected only in the
    // referenced-by direction; in the other one the check fails.
    if (I.Scene() == nullptr) {
      RVL_CHECK_TEXT(!FReferencing, "false");
      continue;
    }
    ItemVector.push_back(P);
    PRecord Record;
    Record.Name = I.TopLevelCaption();
    Record.ImageIndex = I.TopLevelImageIndex();
    // The first item of a name, in set order, gives the row its glyph.
    (I.ItemKind() != itObject ? Attributes : Objects).insert(Record);
  }
  ObjectVector.assign(Objects.begin(), Objects.end());
  OpticalAttributeVector.assign(Attributes.begin(), Attributes.end());
}

// Turns a row back into the items folded into it, by comparing live captions with the stored name.
// An item whose caption changed after SetItems is therefore no longer found. The result is a
// separate vector, so callers do not iterate over ItemVector itself.
std::vector<PItem *> TRVLReferenceLists::ItemsOfRow(const PRecord &Row) const {
  std::vector<PItem *> Found;
  for (PItem *P : ItemVector)
    if (P->Interface().TopLevelCaption() == Row.Name)
      Found.push_back(P);
  return Found;
}

PObject *TRVLReferenceLists::ObjectOfRow(int Row) const {
  RVL_CHECK_TEXT(Row >= 0 && Row < static_cast<int>(ObjectVector.size()),
                 "NodeIndex < (int) ObjectVector.size()");
  // A row can stand for several items, and some may have no object, so the first that has one is
  // taken. Null means that none had.
  for (PItem *P : ItemsOfRow(ObjectVector[static_cast<std::size_t>(Row)]))
    if (PObject *Object = P->Interface().Object())
      return Object;
  return nullptr;
}

POptical *TRVLReferenceLists::OpticalOfRow(int Row) const {
  RVL_CHECK_TEXT(Row >= 0 && Row < static_cast<int>(OpticalAttributeVector.size()),
                 "NodeIndex < (int) OpticalAttributeVector.size()");
  for (PItem *P : ItemsOfRow(OpticalAttributeVector[static_cast<std::size_t>(Row)]))
    if (POptical *Optical = P->Interface().Optical())
      return Optical;
  return nullptr;
}

// The link is stored on the observer's side, so it is the observer's dialogs that are asked.
// Nothing here tests which dialog holds the link: the popup dialog, if there is one, and then each
// non-null dialog gets the same pair.
void TRVLReferenceLists::DetachLink(PPersistent *Subject, PItem *Observer) {
  const PInterfaceInfo &Info = Observer->Interface().Info();
  if (TRVLCustomPopupDialog *Popup = Info.PopupDialog())
    Popup->Detach(Subject, Observer);
  for (int I = 0; I < Info.DialogCount(); ++I)
    if (TRVLCustomDialog *Dialog = Info.Dialogs(I))
      Dialog->Detach(Subject, Observer);
}

void TRVLReferenceLists::DetachListed(PItem *Listed) {
  // In the referencing direction Item observes the listed item; in the other the listed item
  // observes Item. Swapping the two would search the wrong item's dialogs.
  if (FReferencing)
    DetachLink(Listed, Item);
  else
    DetachLink(Item, Listed);
}

std::string TRVLReferenceLists::GroupCaption(bool All) const {
  const std::string Caption = Item != nullptr ? Item->Interface().Caption() : std::string();
  if (FReferencing && !All)
    return "Detach Multiple Objects From " + Caption;
  return "Detach " + Caption + " From Multiple Objects";
}

void TRVLReferenceLists::RunGrouped(bool All, const std::function<void()> &Body) {
  RVL_CHECK_TEXT(Item != nullptr, "Item != NULL");
  // The guard needs a name: an unnamed temporary would finish the group before Body runs.
  TRVLReferencesGroupGuard Group(UndoRedoManager, GroupCaption(All));
  Body();
}

void TRVLReferenceLists::DetachRows(const std::vector<int> &ObjectRows,
                                    const std::vector<int> &AttributeRows) {
  // Both kinds of row go into one group, so a mixed selection is undone in one step. The row
  // numbers refer to the vectors as SetItems left them, and nothing in this method refills those.
  RunGrouped(false, [&] {
    for (int Row : ObjectRows) {
      RVL_CHECK_TEXT(Row >= 0 && static_cast<std::size_t>(Row) < ObjectVector.size(),
                     "MyNode->Index < ObjectVector.size()");
      for (PItem *P : ItemsOfRow(ObjectVector[static_cast<std::size_t>(Row)]))
        DetachListed(P);
    }
    for (int Row : AttributeRows) {
      RVL_CHECK_TEXT(Row >= 0 && static_cast<std::size_t>(Row) < OpticalAttributeVector.size(),
                     "MyNode->Index < OpticalAttributeVector.size()");
      for (PItem *P : ItemsOfRow(OpticalAttributeVector[static_cast<std::size_t>(Row)]))
        DetachListed(P);
    }
  });
}

void TRVLReferenceLists::DetachAll() {
  // Goes through ItemVector directly, so each item is visited once, whatever row it was folded
  // into.
  RunGrouped(true, [&] {
    for (PItem *P : ItemVector)
      DetachListed(P);
  });
}

TRVLItemsListForm::TRVLItemsListForm(QWidget *Owner, bool Referencing)
    : QDialog(Owner), TRVLReferenceLists(Referencing),
      FObjectsTreeName(Referencing ? "VirtualStringTree_ReferencingObjects"
                                   : "VirtualStringTree_ReferencedByObjects"),
      FAttributesTreeName(Referencing ? "VirtualStringTree_ReferencingAttributes"
                                      : "VirtualStringTree_ReferencedByAttributes") {
  resize(325, Referencing ? 366 : 363);
  // The minimum width of 333 overrides the 325 asked for above, so the window starts 333 wide.
  setMinimumSize(333, 200);
  auto *Layout = new QVBoxLayout(this);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto *PanelLayout = new QHBoxLayout(Panel1);
  PanelLayout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);
  Splitter1->setOpaqueResize(true);
  PanelLayout->addWidget(Splitter1);
  // Rows must be one of the form's own vectors, since the model made here keeps a reference to it.
  // The tree owns the model and deletes it.
  auto MakeTree = [this](const char *Name, const std::vector<PRecord> &Rows, const char *Check) {
    auto *Tree = new QTreeView(Splitter1);
    Tree->setObjectName(QString::fromLatin1(Name));
    Tree->header()->hide();
    Tree->setRootIsDecorated(false);
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setModel(new TRVLReferenceRowsModel(Rows, Check, Tree));
    return Tree;
  };
  // The splitter takes its panes in order of creation, so objects are pane 0 and attributes pane
  // 1; Panel1Resize relies on that.
  ObjectsTree = MakeTree(FObjectsTreeName, ObjectVector, "Node->Index<ObjectVector.size()");
  AttributesTree = MakeTree(FAttributesTreeName, OpticalAttributeVector,
                            "Node->Index<OpticalAttributeVector.size()");
  AttributesTree->setMinimumWidth(ReferencesSplitterMinimum);
  ObjectsTree->setMinimumWidth(ReferencesSplitterMinimum);
  Splitter1->setSizes({160, 165});
  Layout->addWidget(Panel1, 1);

  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn_Detach = new QPushButton(QStringLiteral("Detach"), this);
  BitBtn_Detach->setObjectName(QStringLiteral("BitBtn_Detach"));
  BitBtn_Detach->setEnabled(false);
  BitBtn3 = new QPushButton(QStringLiteral("Detach &All"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  for (QPushButton *Button : {BitBtn1, BitBtn_Detach, BitBtn3}) {
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
    // trigger a detach.
    Button->setAutoDefault(false);
    Buttons->addWidget(Button);
  }
  Layout->addLayout(Buttons);

  // Escape ends the showing with the Cancel result, as Close does.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // The result code tells the caller what happened: mrOk after detaching the selected rows, mrAll
  // after detaching everything, mrCancel when nothing was detached. The window closes after the
  // work, so the lists are not refilled.
  connect(BitBtn_Detach, &QPushButton::clicked, this, [this] {
    BitBtn_DetachClick();
    done(mrOk);
  });
  connect(BitBtn3, &QPushButton::clicked, this, [this] {
    BitBtn3Click();
    done(mrAll);
  });
  // The selection models exist only once the trees have their models, so this must come after
  // MakeTree. Giving a tree another model would replace its selection model and lose this
  // connection.
  for (QTreeView *Tree : {ObjectsTree, AttributesTree})
    connect(Tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ObjectsChange(); });
  connect(ObjectsTree, &QTreeView::doubleClicked, this, [this] { ObjectsDblClick(); });
  connect(AttributesTree, &QTreeView::doubleClicked, this, [this] { AttributesDblClick(); });
}

TRVLItemsListForm::~TRVLItemsListForm() {
  // The rows go before the window does: the trees must not read them while the window hides.
  hide();
  // TRVLReferenceLists, the later base, is destroyed before QDialog, which deletes the child
  // trees. Without this step the trees would outlive the vectors their models refer to.
  ObjectsTree->setModel(nullptr);
  AttributesTree->setModel(nullptr);
}

void TRVLItemsListForm::SetItems(std::set<PItem *> &Items) {
  // The vectors must be filled first, because RefillTrees makes the views read them again.
  TRVLReferenceLists::SetItems(Items);
  RefillTrees();
}

void TRVLItemsListForm::SetImages(TRVLImageList *Images) {
  // The cast relies on MakeTree having given both trees this model class.
  for (QTreeView *Tree : {ObjectsTree, AttributesTree})
    static_cast<TRVLReferenceRowsModel *>(Tree->model())->Images = Images;
  RefillTrees();
}

void TRVLItemsListForm::RefillTrees() {
  for (QTreeView *Tree : {ObjectsTree, AttributesTree})
    static_cast<TRVLReferenceRowsModel *>(Tree->model())->Reset();
  // Resetting a model clears the selection without a selectionChanged signal, so the Detach button
  // has to be updated by hand.
  ObjectsChange();
}

std::vector<int> TRVLItemsListForm::SelectedRows(QTreeView *Tree) const {
  // Tree order: the rows are never re-sorted, so a node's position is its row.
  std::vector<int> Rows;
  for (int Row = 0; Row < Tree->model()->rowCount(); ++Row)
    if (Tree->selectionModel()->isRowSelected(Row, QModelIndex()))
      Rows.push_back(Row);
  return Rows;
}

// Serves both trees: a selection in either one is enough to enable Detach.
void TRVLItemsListForm::ObjectsChange() {
  BitBtn_Detach->setEnabled(ObjectsTree->selectionModel()->hasSelection() ||
                            AttributesTree->selectionModel()->hasSelection());
}

void TRVLItemsListForm::BitBtn_DetachClick() {
  RVL_CHECK_TEXT(Item != nullptr, "Item != NULL");
  // Both selections are read before any link is detached, so a change in the trees during the work
  // cannot alter what is detached.
  const std::vector<int> Objects = SelectedRows(ObjectsTree);
  const std::vector<int> Attributes = SelectedRows(AttributesTree);
  const std::string Check = std::string(FObjectsTreeName) + "->SelectedCount || " +
                            FAttributesTreeName + "->SelectedCount";
  RVL_CHECK_TEXT(!Objects.empty() || !Attributes.empty(), Check.c_str());
  DetachRows(Objects, Attributes);
}

void TRVLItemsListForm::BitBtn3Click() { DetachAll(); }

void TRVLItemsListForm::ObjectsDblClick() {
  const QModelIndex Focused = ObjectsTree->currentIndex();
  if (!Focused.isValid())
    return;
  PObject *Object = ObjectOfRow(Focused.row());
  // A row without an object leaves the window open. Otherwise it closes with mrCancel, even when
  // no handler is set, since nothing was detached.
  if (Object == nullptr)
    return;
  if (OnObjectSelectionRequest)
    OnObjectSelectionRequest(Object);
  done(mrCancel);
}

void TRVLItemsListForm::AttributesDblClick() {
  const QModelIndex Focused = AttributesTree->currentIndex();
  if (!Focused.isValid())
    return;
  POptical *Optical = OpticalOfRow(Focused.row());
  if (Optical == nullptr)
    return;
  if (OnOpticalSelectionRequest)
    OnOpticalSelectionRequest(Optical);
  done(mrCancel);
}

// Keeps the attributes pane at 100 pixels or more by taking the shortfall from the objects pane;
// the total stays the same. Sizes of 280 and 45 become 225 and 100.
void TRVLItemsListForm::Panel1Resize() {
  const QList<int> Sizes = Splitter1->sizes();
  if (Sizes.size() != 2 || Sizes[1] >= ReferencesSplitterMinimum)
    return;
  Splitter1->setSizes({Sizes[0] + Sizes[1] - ReferencesSplitterMinimum, ReferencesSplitterMinimum});
}

void TRVLItemsListForm::resizeEvent(QResizeEvent *Event) {
  QDialog::resizeEvent(Event);
  Panel1Resize();
}

// The listed items are the ones Item refers to.
TForm_Referencing::TForm_Referencing(QWidget *Owner) : TRVLItemsListForm(Owner, true) {
  setObjectName(QStringLiteral("Form_Referencing"));
}

// The listed items are the ones that refer to Item.
TForm_ReferencedBy::TForm_ReferencedBy(QWidget *Owner) : TRVLItemsListForm(Owner, false) {
  setObjectName(QStringLiteral("Form_ReferencedBy"));
}

} // namespace RVL
