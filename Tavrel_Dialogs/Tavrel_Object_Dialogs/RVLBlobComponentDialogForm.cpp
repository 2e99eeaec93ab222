/*
 * Lets the user pick a blob component's texture from those of its scene and choose local or world
 * space for it. Edit takes the component and fills the controls under FUpdating, which keeps the
 * handlers from treating the fill as input. A handler that finds a real change pushes a command
 * with the former value and sends a notice. Restore exchanges that value with the component's
 * current one, so the same command undoes and redoes. FAttributes links combo box items to
 * textures, with item 0 standing for none.
 */
#include "RVLBlobComponentDialogForm.h"

#include "RVLBlobComponentDialog.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace RVL {

TRVLBlobComponentDialogForm::TRVLCommand::TRVLCommand(PBlobComponent *AComponent)
    : TRVLCustomObjectDialogForm::TRVLCommand("edit texture for blob component"),
      Component(AComponent) {}

// Kind 1 swaps the space and Kind 0 the texture; the field of the other kind is not touched. After
// a change from local to world the command holds local, and one call leaves the component local
// and the command holding world.
void TRVLBlobComponentDialogForm::TRVLCommand::Restore() {
  ChangeTypes Types;
  bool RedrawNeeded = true;
  if (Kind == 1) {
    const PBlobComponent::Attribute_Space Current = Component->AttributeSpace();
    Component->SetAttributeSpace(AttributeSpace);
    AttributeSpace = Current;
  } else if (Kind == 0) {
    POpticalAttribute *Current = Component->Texture();
    Component->SetTexture(Texture);
    Texture = Current;
    // A texture swap is announced as a change of references and asks for no redraw, the same
    // notice that the combo box handler sends.
    Types << ctReferences;
    RedrawNeeded = false;
  } else {
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  }
  // Without a dialog the component is still restored; only the notice and the reload are left out.
  if (Dialog == nullptr)
    return;
  // The space shows in the views only through the texture axes, so a redraw is worth asking for
  // only while those are visible.
  RedrawNeeded = RedrawNeeded && Dialog->GetTextureAxisVisibility();
  Dialog->NotifyChange(Component, Types, RedrawNeeded);
  if (Dialog->EditionTarget() == Component)
    Dialog->Reload();
}

TRVLBlobComponentDialogForm::TRVLBlobComponentDialogForm(TRVLBlobComponentDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog),
      FAttributes(this, Dialog, "RVLComboBox_Texture", "<<none>>", 30, __FILE__) {
  resize(232, 85);
  Label1 = new QLabel(QStringLiteral("Texture:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 25, 39, 13);
  // FAttributes creates the combo box in the initialiser list, so here it only has to be placed.
  RVLComboBox_Texture = FAttributes.Combo();
  RVLComboBox_Texture->setGeometry(53, 22, 146, 22);
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(7, 50, 224, 2);
  Label2 = new QLabel(QStringLiteral("Space:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(8, 60, 34, 13);
  RadioButton_Local = new QRadioButton(QStringLiteral("Local"), this);
  RadioButton_Local->setObjectName(QStringLiteral("RadioButton_Local"));
  RadioButton_Local->setGeometry(48, 60, 53, 17);
  RadioButton_Local->setChecked(true);
  RadioButton_World = new QRadioButton(QStringLiteral("World"), this);
  RadioButton_World->setObjectName(QStringLiteral("RadioButton_World"));
  RadioButton_World->setGeometry(107, 61, 61, 17);
  SpeedButton_EditAttribute = new QToolButton(this);
  SpeedButton_EditAttribute->setObjectName(QStringLiteral("SpeedButton_EditAttribute"));
  SpeedButton_EditAttribute->setToolTip(QStringLiteral("Edit Texture"));
  SpeedButton_EditAttribute->setText(QStringLiteral("..."));
  SpeedButton_EditAttribute->setEnabled(false);
  SpeedButton_EditAttribute->setGeometry(201, 22, 23, 22);

  RVLComboBox_Texture->OnChanged = [this](QObject *Sender) { RVLComboBox_TextureChanged(Sender); };
  RVLComboBox_Texture->OnGetImageIndex = [this](QObject *Sender, int Index, int &ImageIndex) {
    RVLComboBox_TextureGetImageIndex(Sender, Index, ImageIndex);
  };
  RVLComboBox_Texture->OnDrawHint = [this](QObject *Sender, QPainter *Canvas, int Index,
                                           bool &ShowHint) {
    RVLComboBox_TextureDrawHint(Sender, Canvas, Index, ShowHint);
  };
  connect(SpeedButton_EditAttribute, &QToolButton::clicked, this,
          [this] { SpeedButton_EditAttributeClick(SpeedButton_EditAttribute); });
  // Both buttons lead to one handler, which reads the state of RadioButton_Local and does not care
  // which was clicked. Qt does not send clicked for setChecked, so Edit can set the buttons
  // without causing a command.
  connect(RadioButton_Local, &QRadioButton::clicked, this,
          [this] { RadioButton_LocalClick(RadioButton_Local); });
  connect(RadioButton_World, &QRadioButton::clicked, this,
          [this] { RadioButton_LocalClick(RadioButton_World); });
}

TRVLBlobComponentDialogForm::~TRVLBlobComponentDialogForm() = default;

// A null Target is remembered as no component and leaves the controls as they are; the handlers
// then do nothing, since each tests BlobComponent first.
void TRVLBlobComponentDialogForm::Edit(PPersistent *Target) {
  // The dialogs manager hands this dialog blob components only.
  BlobComponent = static_cast<PBlobComponent *>(Target);
  if (BlobComponent == nullptr)
    return;
  FUpdating = true;
  PrepareLists();
  switch (BlobComponent->AttributeSpace()) {
  case PBlobComponent::asLocal:
    RadioButton_Local->setChecked(true);
    break;
  case PBlobComponent::asWorld:
    RadioButton_World->setChecked(true);
    break;
  default:
    // Lowered before the failure is reported, or the form would go on ignoring the user's input
    // afterwards.
    FUpdating = false;
    FailCheck("false", __FILE__, __LINE__);
  }
  SpeedButton_EditAttribute->setEnabled(BlobComponent->Texture() != nullptr);
  FUpdating = false;
}

void TRVLBlobComponentDialogForm::Reload() {
  RVL_CHECK_TEXT(BlobComponent != nullptr, "BlobComponent != NULL");
  Edit(BlobComponent);
}

// A change of references or flags elsewhere can make the list out of date, so it is filled again,
// under FUpdating as in Edit. A component without a scene has no textures to list and is passed
// over, but the base class gets every notice.
void TRVLBlobComponentDialogForm::DoOnChangeNotification(ChangeTypes Types) {
  if (BlobComponent != nullptr && BlobComponent->Scene() != nullptr &&
      (Types.Contains(ctReferences) || Types.Contains(ctFlags))) {
    FUpdating = true;
    PrepareLists();
    FUpdating = false;
  }
  TRVLCustomObjectDialogForm::DoOnChangeNotification(Types);
}

// Unlocking the form must not enable the edit button for a component that wears no texture, so
// this control follows the component and the others follow the base class.
bool TRVLBlobComponentDialogForm::EnabledControlIfUnlocked(QWidget *Control) {
  if (Control == SpeedButton_EditAttribute)
    return BlobComponent != nullptr && BlobComponent->Texture() != nullptr;
  return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
}

// Callers raise FUpdating around this, because selecting an item may call the change handler. A
// component outside any scene shows item 0.
void TRVLBlobComponentDialogForm::PrepareLists() {
  RVL_CHECK_TEXT(BlobComponent != nullptr, "BlobComponent != NULL");
  FAttributes.Fill(BlobComponent->Scene(), false);
  // By identity: names may differ in case only, and an unlisted texture selects nothing.
  RVLComboBox_Texture->SetItemIndex(
      BlobComponent->Scene() == nullptr ? 0 : FAttributes.ItemOf(BlobComponent->Texture()));
}

void TRVLBlobComponentDialogForm::RVLComboBox_TextureChanged(QObject *) {
  if (BlobComponent == nullptr || FUpdating)
    return;
  const int Item = RVLComboBox_Texture->ItemIndex();
  PScene *Scene = BlobComponent->Scene();
  if (Item != 0 && Scene != nullptr) {
    // By position: two textures may carry names that differ in case only.
    POpticalAttribute *Found = FAttributes.AttributeOf(Item);
    // Choosing the texture already worn pushes no command, so undo has no empty steps.
    if (Found != BlobComponent->Texture()) {
      auto *Command = new TRVLCommand(BlobComponent);
      Command->Texture = BlobComponent->Texture();
      PushCommand(Command);
      BlobComponent->SetTexture(Found);
    }
  } else if (BlobComponent->Texture() != nullptr) {
    auto *Command = new TRVLCommand(BlobComponent);
    Command->Texture = BlobComponent->Texture();
    PushCommand(Command);
    BlobComponent->SetTexture(nullptr);
  }
  SpeedButton_EditAttribute->setEnabled(BlobComponent->Texture() != nullptr);
  NotifyChange(BlobComponent, ChangeTypes{ctReferences}, false);
}

void TRVLBlobComponentDialogForm::RVLComboBox_TextureGetImageIndex(QObject *, int Index,
                                                                   int &ImageIndex) {
  FAttributes.GetImageIndex(Index, ImageIndex);
}

void TRVLBlobComponentDialogForm::RVLComboBox_TextureDrawHint(QObject *, QPainter *Canvas,
                                                              int Index, bool &ShowHint) {
  FAttributes.DrawHint(Canvas, Index, ShowHint);
}

void TRVLBlobComponentDialogForm::RadioButton_LocalClick(QObject *) {
  if (BlobComponent == nullptr || FUpdating)
    return;
  // Taken before the setter runs, since the command is made only afterwards, once the space is
  // known to differ. A click on the button already chosen ends at the comparison and records
  // nothing.
  const PBlobComponent::Attribute_Space Before = BlobComponent->AttributeSpace();
  BlobComponent->SetAttributeSpace(RadioButton_Local->isChecked() ? PBlobComponent::asLocal
                                                                  : PBlobComponent::asWorld);
  if (BlobComponent->AttributeSpace() == Before)
    return;
  auto *Command = new TRVLCommand(BlobComponent);
  Command->Kind = 1;
  Command->AttributeSpace = Before;
  PushCommand(Command);
  NotifyChange(BlobComponent, ChangeTypes(), GetTextureAxisVisibility());
}

void TRVLBlobComponentDialogForm::SpeedButton_EditAttributeClick(QObject *) {
  // Hands the worn texture on for selection; the component itself is not changed, so there is no
  // command.
  if (BlobComponent != nullptr && !FUpdating && BlobComponent->Texture() != nullptr)
    RequestOpticalSelection(BlobComponent->Texture());
}

} // namespace RVL
