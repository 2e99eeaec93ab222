/*
 * Shows the options tree in a dialog where focusing a node on the left opens that node's page on
 * the right. A Qt item model wraps the live tree, and the pages edit that tree directly, so the
 * constructor copies it first to make Cancel possible. One page exists at a time, and it is
 * committed and deleted before another opens, before a reset and before closing. Closing runs
 * through done, which then either writes the tree to the store or restores the copy.
 */
#include "Tavrel3D_Options/RVLOptionsManagerForm.h"

#include "Tavrel3D_Controls/RVLTextFit.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"
#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QAction>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>

#include <exception>

namespace RVL {

// ---------------------------------------------------------------------------------------------
// The model

TRVLOptionsTreeModel::TRVLOptionsTreeModel(TRVLOptionsManager &OptionsManager, QObject *Parent)
    : QAbstractItemModel(Parent), FOptionsManager(OptionsManager) {}

// Each index carries its node's address as the internal pointer, so the lookup is a plain cast. An
// invalid index gives null here, not the root; index and rowCount make that substitution
// themselves.
TRVLCustomOptions *TRVLOptionsTreeModel::Option(const QModelIndex &Index) const {
  if (!Index.isValid())
    return nullptr;
  return static_cast<TRVLCustomOptions *>(Index.internalPointer());
}

// Finds the node's row by searching its siblings, since nodes do not store their position. Null
// and a node without a parent, such as the root, give an invalid index.
QModelIndex TRVLOptionsTreeModel::IndexOf(const TRVLCustomOptions *Option) const {
  if (Option == nullptr || Option->Parent() == nullptr)
    return QModelIndex();
  const TRVLCustomOptions *Parent = Option->Parent();
  for (int Row = 0; Row < Parent->ChildCount(); ++Row)
    if (Parent->Child(Row) == Option) {
      if (Parent == &FOptionsManager)
        return createIndex(Row, 0, const_cast<TRVLCustomOptions *>(Option));
      // The recursion climbs until it meets this model's root. A node whose ancestors end at
      // another root is refused, because the view must not receive an index from a foreign tree.
      if (!IndexOf(Parent).isValid())
        return QModelIndex();
      return createIndex(Row, 0, const_cast<TRVLCustomOptions *>(Option));
    }
  return QModelIndex();
}

// An invalid Parent stands for the root, as is usual in Qt models, so the root itself is never
// displayed. With the five groups, top-level rows 0 to 4 are accepted and row 5 gives an invalid
// index.
QModelIndex TRVLOptionsTreeModel::index(int Row, int Column, const QModelIndex &Parent) const {
  const TRVLCustomOptions *Node = Parent.isValid() ? Option(Parent) : &FOptionsManager;
  if (Column != 0 || Row < 0 || Node == nullptr || Row >= Node->ChildCount())
    return QModelIndex();
  return createIndex(Row, 0, Node->Child(Row));
}

QModelIndex TRVLOptionsTreeModel::parent(const QModelIndex &Child) const {
  const TRVLCustomOptions *Node = Option(Child);
  // Children of the root report no parent, which matches index treating an invalid parent as the
  // root. The two must agree or the view cannot walk the tree.
  if (Node == nullptr || Node->Parent() == nullptr || Node->Parent() == &FOptionsManager)
    return QModelIndex();
  return IndexOf(Node->Parent());
}

int TRVLOptionsTreeModel::rowCount(const QModelIndex &Parent) const {
  const TRVLCustomOptions *Node = Parent.isValid() ? Option(Parent) : &FOptionsManager;
  return Node == nullptr ? 0 : Node->ChildCount();
}

int TRVLOptionsTreeModel::columnCount(const QModelIndex &) const { return 1; }

QVariant TRVLOptionsTreeModel::data(const QModelIndex &Index, int Role) const {
  const TRVLCustomOptions *Node = Option(Index);
  if (Node == nullptr)
    return QVariant();
  if (Role == Qt::DisplayRole)
    return QString::fromStdString(Node->Name());
  // Groups directly under the root are drawn in bold, and deeper nodes in the normal weight.
  if (Role == Qt::FontRole) {
    QFont Font;
    Font.setBold(Node->Parent() == &FOptionsManager);
    return Font;
  }
  return QVariant();
}

// ---------------------------------------------------------------------------------------------
// The dialog

TRVLOptionsManagerForm::TRVLOptionsManagerForm(QWidget *Owner, TRVLOptionsManager &OptionsManager,
                                               TRVLCustomOptions *InitialOption)
    : QDialog(Owner), FOptionsManager(OptionsManager), FInitialOption(InitialOption) {
  setObjectName(QStringLiteral("RVLOptionsManagerForm"));
  setWindowTitle(QStringLiteral("Tavrel3D Options"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setFixedSize(646, 454);
  QFont FormFont(QStringLiteral("Tahoma"));
  FormFont.setPointSize(8);
  setFont(FormFont);

  FModel = new TRVLOptionsTreeModel(FOptionsManager, this);
  VirtualStringTree_Options = new QTreeView(this);
  VirtualStringTree_Options->setObjectName(QStringLiteral("VirtualStringTree_Options"));
  VirtualStringTree_Options->setGeometry(0, 0, 210, 412);
  VirtualStringTree_Options->setHeaderHidden(true);
  VirtualStringTree_Options->setModel(FModel);
  VirtualStringTree_Options->setContextMenuPolicy(Qt::CustomContextMenu);
  VirtualStringTree_Options->setSelectionMode(QAbstractItemView::SingleSelection);
  // Top-level nodes with children start expanded.
  for (int Row = 0; Row < FModel->rowCount(QModelIndex()); ++Row) {
    const QModelIndex Top = FModel->index(Row, 0, QModelIndex());
    if (FModel->rowCount(Top) > 0)
      VirtualStringTree_Options->expand(Top);
  }

  Panel_Dialogs = new QWidget(this);
  Panel_Dialogs->setObjectName(QStringLiteral("Panel_Dialogs"));
  Panel_Dialogs->setGeometry(213, 8, 430, 390);
  Label_Caption = new QLabel(Panel_Dialogs);
  Label_Caption->setObjectName(QStringLiteral("Label_Caption"));
  Label_Caption->setGeometry(15, 12, 390, 26);
  QFont CaptionFont(QStringLiteral("Tahoma"));
  CaptionFont.setPixelSize(19);
  Label_Caption->setFont(CaptionFont);
  Label_Caption->hide();
  Label_Please = new QLabel(QStringLiteral("Please select an option on the left"), Panel_Dialogs);
  Label_Please->setObjectName(QStringLiteral("Label_Please"));
  Label_Please->setGeometry(15, 41, 390, 18);
  QFont PleaseFont(QStringLiteral("Tahoma"));
  PleaseFont.setPixelSize(13);
  Label_Please->setFont(PleaseFont);
  Label_Please->hide();
  Bevel2 = new QFrame(Panel_Dialogs);
  Bevel2->setObjectName(QStringLiteral("Bevel2"));
  Bevel2->setGeometry(10, 69, 392, 1);
  Bevel2->setFrameShape(QFrame::HLine);
  Bevel2->setFrameShadow(QFrame::Sunken);
  Bevel2->hide();
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setGeometry(213, 414, 430, 1);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);

  BitBtn3 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn3->setGeometry(401, 421, 75, 25);
  BitBtn3->setDefault(true);
  // QDialog's accept and reject both end in done, so OK and Cancel share one closing path and
  // differ only in the result code.
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::accept);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setGeometry(482, 421, 75, 25);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  BitBtn1 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(563, 421, 75, 25);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

  PopupMenu_Options = new QMenu(this);
  PopupMenu_Options->setObjectName(QStringLiteral("PopupMenu_Options"));
  MenuItem_Reset = PopupMenu_Options->addAction(QStringLiteral("Reset"));
  MenuItem_Reset->setObjectName(QStringLiteral("MenuItem_Reset"));
  connect(MenuItem_Reset, &QAction::triggered, this, [this] { MenuItem_ResetClick(); });

  // This has to follow setModel, which gives the view a new selection model. Setting a model again
  // later would leave this connection on the old selection model, and pages would stop changing.
  connect(VirtualStringTree_Options->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &Current, const QModelIndex &Previous) {
            // The node already focused keeps its page.
            if (Current != Previous)
              FocusChanged(FModel->Option(Current));
          });
  connect(VirtualStringTree_Options, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &Position) { ShowPopupMenu(Position); });

  // The copy that Cancel restores. It is kept in memory: the store is written only on OK.
  FSnapshot << FOptionsManager;
}

TRVLOptionsManagerForm::~TRVLOptionsManagerForm() {
  // A dialog destroyed without being closed leaves the tree as its pages made it.
  if (FDialog != nullptr) {
    // The commit is guarded because an exception that escapes a destructor ends the program.
    Guarded([this] { FDialog->Commit(); });
    delete FDialog;
    FDialog = nullptr;
  }
}

// Runs a step and turns any exception into an error box, so that none travels out through Qt's
// event handling. The result is false when the step threw; whatever it did before that point stays
// done.
bool TRVLOptionsManagerForm::Guarded(const std::function<void()> &Step) {
  try {
    Step();
    return true;
  } catch (const std::exception &Failure) {
    ShowMessageBox(Failure.what(), "Tavrel3D Options", TRVLPromptIcon::Error);
  } catch (...) {
    ShowMessageBox("An unknown error has occurred", "Tavrel3D Options", TRVLPromptIcon::Error);
  }
  return false;
}

TRVLCustomOptions *TRVLOptionsManagerForm::FocusedOption() const {
  return FModel->Option(VirtualStringTree_Options->currentIndex());
}

void TRVLOptionsManagerForm::FocusOption(TRVLCustomOptions *Option) {
  const QModelIndex Index = FModel->IndexOf(Option);
  if (!Index.isValid())
    return;
  // Changing the current index emits currentChanged, and that handler opens the page. Focusing the
  // node that is already current therefore opens nothing.
  VirtualStringTree_Options->setCurrentIndex(Index);
  VirtualStringTree_Options->scrollTo(Index, QAbstractItemView::PositionAtCenter);
}

void TRVLOptionsManagerForm::DropFrame() {
  if (FDialog == nullptr)
    return;
  TRVLCustomOptionsDialogFrame *Dialog = FDialog;
  // The field is cleared before the commit, so a nested call made while Commit or its error box is
  // running finds null and returns instead of deleting the page twice. A failed commit is reported
  // and the page is deleted all the same.
  FDialog = nullptr;
  Guarded([Dialog] { Dialog->Commit(); });
  delete Dialog;
}

// The old page is dropped even when no new one follows, so its edits reach the tree on every
// change of focus. Once FClosed is set, no further page can open.
void TRVLOptionsManagerForm::FocusChanged(TRVLCustomOptions *Option) {
  DropFrame();
  if (Option == nullptr || FClosed)
    return;
  // A node without a factory only groups others, so its name and the request to select an option
  // take the place of a page.
  if (Option->Factory() == nullptr) {
    Label_Caption->setText(QString::fromStdString(Option->Name()));
    Label_Caption->show();
    Label_Please->show();
    Bevel2->show();
    return;
  }
  Label_Caption->hide();
  Label_Please->hide();
  Bevel2->hide();
  const bool Shown = Guarded([this, Option] {
    TRVLCustomOptionsDialogFrame *Dialog = Option->Factory()->Create();
    if (Dialog == nullptr)
      FailPrecondition("FDialog != NULL", __FILE__, __LINE__);
    // The pointer is stored before the remaining steps, so that if one of them throws, the
    // DropFrame call below still finds the page and deletes it.
    FDialog = Dialog;
    FDialog->setParent(Panel_Dialogs);
    FDialog->setGeometry(Panel_Dialogs->rect());
    FitControlsToText(FDialog);
    FDialog->show();
    FDialog->Edit(Option);
  });
  // A page that could not be filled is not shown half-filled.
  if (!Shown)
    DropFrame();
}

void TRVLOptionsManagerForm::ShowPopupMenu(const QPoint &Position) {
  const QModelIndex Index = VirtualStringTree_Options->indexAt(Position);
  if (!Index.isValid())
    return;
  // A right click selects the node; only a node with a page offers Reset.
  VirtualStringTree_Options->setCurrentIndex(Index);
  // The clicked node is current by now, which matters because the Reset handler acts on the
  // focused node and not on the click position.
  TRVLCustomOptions *Option = FModel->Option(Index);
  if (Option != nullptr && Option->Factory() != nullptr)
    PopupMenu_Options->popup(VirtualStringTree_Options->viewport()->mapToGlobal(Position));
}

void TRVLOptionsManagerForm::MenuItem_ResetClick() {
  TRVLCustomOptions *Option = FocusedOption();
  if (Option == nullptr)
    return;
  // The page writes what it still holds first, so that the reset is not undone by it.
  DropFrame();
  Guarded([Option] { Option->Reset(); });
  // Called directly because the current index has not changed, so no signal would reopen the page.
  // The new page is filled from the reset values.
  FocusChanged(Option);
}

void TRVLOptionsManagerForm::BitBtn1Click() {
  const TRVLCustomOptions *Option = FocusedOption();
  // With no node focused, the help handler receives -1. Without a handler the button does nothing.
  const int Context = Option != nullptr ? Option->HelpId() : -1;
  if (OnHelp)
    OnHelp(Context);
}

void TRVLOptionsManagerForm::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  FormActivate();
}

// Runs on every show, but the size adjustment happens only on the first. The initial option is
// cleared before it is focused, so showing the dialog again keeps the node the user last chose.
void TRVLOptionsManagerForm::FormActivate() {
  if (FFirstActivation) {
    FFirstActivation = false;
    AdjustBoundsRect(this);
  }
  if (FInitialOption != nullptr) {
    TRVLCustomOptions *Option = FInitialOption;
    FInitialOption = nullptr;
    FocusOption(Option);
  }
}

// FClosed lets the save or restore happen once, even if done is called again. The page is dropped
// before either branch: its last edits must be in the tree before saving, and a commit after the
// restore would overwrite the restored values.
void TRVLOptionsManagerForm::done(int Result) {
  if (!FClosed) {
    FClosed = true;
    DropFrame();
    if (Result == QDialog::Accepted) {
      TRVLRegistry Registry(TRVLRegistry::Batched);
      Registry << FOptionsManager;
      // A failed save is shown and its text kept in FSaveError, but the dialog still closes as
      // accepted and the tree keeps the edited values in memory.
      if (!Registry.Commit()) {
        FSaveError = Registry.Error();
        ShowMessageBox("The options could not be saved: " + FSaveError, "Tavrel3D Options",
                       TRVLPromptIcon::Error);
      }
    } else {
      // Copies the values taken at construction back over the live tree, which also undoes edits
      // from pages already left and any resets.
      Guarded([this] { FSnapshot >> FOptionsManager; });
    }
  }
  QDialog::done(Result);
}

} // namespace RVL
