/*
 * Offers the names of a scene's items in an editable combo box and lets OK through when the typed
 * name is in use. The root scene, the item kind and the filter flag decide the list; a change of
 * any of them leads to FillItemNames, which rebuilds it and then judges the text again. Until
 * SetRoot supplies a scene the list is empty and OK stays disabled. The filter flag is read from
 * the settings in the constructor and written back in the destructor.
 */
#include "Tavrel_Modeller/Form_Find.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <set>

namespace RVL {

namespace {

constexpr const char *FindSettingsSection = "Scene Items Search Options";

// The set both sorts the names and drops repeats, so a name met in several collections is offered
// once.
template <typename T>
void AddFindCollectionNames(const PModelCollection<T> &Collection, std::set<std::string> &Names) {
  for (int I = 0; I < Collection.Count(); ++I)
    Names.insert(Collection[I]->Name());
}

// Each collection is listed by hand, and the solids are split over four of them. Items of a
// collection left out here would be missing from the list, though OK could still accept their
// typed names, since FindNameAccepted asks the scene's identifier list instead.
void AddObjectNames(const PScene &Scene, std::set<std::string> &Names) {
  AddFindCollectionNames(Scene.Splines(), Names);
  AddFindCollectionNames(Scene.Patches(), Names);
  AddFindCollectionNames(Scene.Lights(), Names);
  AddFindCollectionNames(Scene.LightGroups(), Names);
  AddFindCollectionNames(Scene.Cameras(), Names);
  AddFindCollectionNames(Scene.Rainbows(), Names);
  AddFindCollectionNames(Scene.SkySpheres(), Names);
  AddFindCollectionNames(Scene.CSGs(), Names);
  AddFindCollectionNames(Scene.Fogs(), Names);
  AddFindCollectionNames(Scene.CustomReferences(), Names);
  AddFindCollectionNames(Scene.Solids().FiniteParametricSolids(), Names);
  AddFindCollectionNames(Scene.Solids().InfiniteParametricSolids(), Names);
  AddFindCollectionNames(Scene.Solids().FiniteImplicitSolids(), Names);
  AddFindCollectionNames(Scene.Solids().InfiniteImplicitSolids(), Names);
}

void AddAttributeNames(const PScene &Scene, std::set<std::string> &Names) {
  for (int I = 0; I < Scene.Attributes.Count(); ++I)
    Names.insert(Scene.Attributes[I]->Name());
}

} // namespace

std::vector<std::string> FindItemNames(const PScene *Root, int ItemKind, bool Filter) {
  if (Root == nullptr)
    return {};
  std::set<std::string> Names;
  // Without the filter both conditions hold, whatever the kind is. With the filter and a kind
  // other than 0 or 1 neither holds, and the result is empty.
  if (!Filter || ItemKind == 0)
    AddObjectNames(*Root, Names);
  if (!Filter || ItemKind == 1)
    AddAttributeNames(*Root, Names);
  return std::vector<std::string>(Names.begin(), Names.end());
}

bool FindNameAccepted(PScene *Root, const std::string &Text) {
  // The null test must stand before the call through Root; && stops at the first false part.
  return PPovSDL::PovSDL().IsValidIdentifier(Text) && Root != nullptr &&
         Root->IdentifiersList().IsIdentifierInUse(Text);
}

TForm_Find::TForm_Find(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_Find"));
  setWindowTitle(QStringLiteral("Find"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto *Layout = new QGridLayout(this);
  Label1 = new QLabel(QStringLiteral("Item Name:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  ComboBox_ItemName = new QComboBox(this);
  ComboBox_ItemName->setObjectName(QStringLiteral("ComboBox_ItemName"));
  ComboBox_ItemName->setEditable(true);
  // Without this policy, pressing Enter would add the typed text to the list as if it were a scene
  // item.
  ComboBox_ItemName->setInsertPolicy(QComboBox::NoInsert);
  CheckBox_Filter = new QCheckBox(QStringLiteral("Show Current module items only"), this);
  CheckBox_Filter->setObjectName(QStringLiteral("CheckBox_Filter"));
  Layout->addWidget(Label1, 0, 0);
  Layout->addWidget(ComboBox_ItemName, 0, 1);
  Layout->addWidget(CheckBox_Filter, 1, 0, 1, 2);
  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn1->setEnabled(false);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  for (QPushButton *Button : {BitBtn1, BitBtn2, BitBtn3})
    Buttons->addWidget(Button);
  Layout->addLayout(Buttons, 2, 0, 1, 2);
  resize(296, 110);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(ComboBox_ItemName, &QComboBox::editTextChanged, this,
          [this] { ComboBox_ItemNameChange(); });
  connect(ComboBox_ItemName, QOverload<int>::of(&QComboBox::activated), this,
          [this] { ComboBox_ItemNameChange(); });
  TRVLRegistry Registry;
  // If the section can't be opened, FFilter keeps its default, false.
  if (Registry.OpenKey(FindSettingsSection))
    FFilter = Registry.ReadBool("Filter", false);
  // setChecked doesn't emit clicked, so restoring the stored choice doesn't refill the list.
  CheckBox_Filter->setChecked(FFilter);
  connect(CheckBox_Filter, &QCheckBox::clicked, this, [this] { CheckBox_FilterClick(); });
}

// The choice is stored however the window was closed, so Cancel keeps it too.
TForm_Find::~TForm_Find() {
  TRVLRegistry Registry;
  if (Registry.OpenKey(FindSettingsSection))
    Registry.WriteBool("Filter", FFilter);
}

void TForm_Find::SetItemKind(int Kind) {
  if (Kind == FItemKind)
    return;
  FItemKind = Kind;
  FillItemNames();
}

// Refills even when the root is the same, so another call picks up items added or renamed since.
void TForm_Find::SetRoot(PScene *Root) {
  FRoot = Root;
  FillItemNames();
}

std::string TForm_Find::GetItemName() const {
  return ComboBox_ItemName->currentText().toStdString();
}

void TForm_Find::FillItemNames() {
  // The typed text stays; only the list is replaced.
  const QString Text = ComboBox_ItemName->currentText();
  ComboBox_ItemName->clear();
  for (const std::string &Name : FindItemNames(FRoot, FItemKind, FFilter))
    ComboBox_ItemName->addItem(QString::fromStdString(Name));
  // Clearing and refilling the box alter its edit text, so the saved text goes back in last.
  ComboBox_ItemName->setEditText(Text);
  // Called directly because the verdict also depends on the scene: after SetRoot the same text may
  // be right or wrong without having changed.
  ComboBox_ItemNameChange();
}

void TForm_Find::ComboBox_ItemNameChange() {
  BitBtn1->setEnabled(FindNameAccepted(FRoot, GetItemName()));
}

void TForm_Find::CheckBox_FilterClick() {
  if (CheckBox_Filter->isChecked() == FFilter)
    return;
  FFilter = CheckBox_Filter->isChecked();
  FillItemNames();
}

void TForm_Find::BitBtn3Click() {
  // Calling an empty std::function throws, so Help does nothing until a handler is set.
  if (OnHelpContext)
    OnHelpContext(6800);
}

} // namespace RVL
