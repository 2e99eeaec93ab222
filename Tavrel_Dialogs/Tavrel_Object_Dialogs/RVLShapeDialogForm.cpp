/*
 * Shows and edits which texture or material a shape wears and the space it is applied in. Edit
 * loads a shape into the controls; a user's choice then runs through a handler that changes the
 * shape, pushes a command holding the former state and notifies the dialog. Undo and redo both go
 * through the command's Restore, which swaps the stored state with the current one. FUpdating is
 * raised while the code itself fills the controls, so that those changes are not recorded as user
 * edits.
 */
#include "RVLShapeDialogForm.h"

#include "RVLShapeDialog.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace RVL {

namespace {

// Texture and material are two separate slots of the shape, and either one counts. The edit button
// is enabled by this test.
bool ShapeDialogWearsAttribute(const PShape &Shape) {
  return Shape.Texture() != nullptr || Shape.Material() != nullptr;
}

} // namespace

TRVLShapeDialogForm::TRVLCommand::TRVLCommand(PShape *AShape)
    : TRVLCustomObjectDialogForm::TRVLCommand("edit material"), Shape(AShape) {}

// Swaps the stored state with the shape's, so the same call serves undo and redo. Example: texture
// T was replaced by "none", leaving kind 0 with T. Undo finds no texture, sets T and becomes kind
// 1 with a null material; redo then finds T worn, clears it through SetTexture and is kind 0 with
// T again.
void TRVLShapeDialogForm::TRVLCommand::Restore() {
  switch (Kind) {
  case 0:
    if (Shape->Texture() != nullptr) {
      // Read before the setter runs, since afterwards the shape no longer tells what it wore.
      POpticalAttribute *Worn = Shape->Texture();
      Shape->SetTexture(Texture);
      Texture = Worn;
    } else {
      POpticalAttribute *Worn = Shape->Material();
      if (Texture != nullptr)
        Shape->SetTexture(Texture);
      else
        Shape->SetMaterial(nullptr);
      // What was worn sat in the material slot, so the next restore has to give back a material,
      // even a null one.
      Kind = 1;
      Material = Worn;
    }
    break;
  case 1:
    if (Shape->Texture() != nullptr) {
      POpticalAttribute *Worn = Shape->Texture();
      // A null material means "wear nothing", so the slot in use, the texture, is the one cleared.
      if (Material != nullptr)
        Shape->SetMaterial(Material);
      else
        Shape->SetTexture(nullptr);
      Kind = 0;
      Texture = Worn;
    } else {
      POpticalAttribute *Worn = Shape->Material();
      Shape->SetMaterial(Material);
      Material = Worn;
    }
    break;
  // The space has one slot only, so this kind swaps in place and never turns into another.
  case 2: {
    const auto Current = Shape->AttributeSpace();
    Shape->SetAttributeSpace(static_cast<PShape::Attribute_Space>(AttributeSpace));
    AttributeSpace = Current;
    break;
  }
  default:
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  }
  // Without a dialog the shape is still restored, but no one is notified.
  if (Dialog == nullptr)
    return;
  // Kind may have flipped between 0 and 1 above; both take the same branch, so testing it this
  // late is harmless.
  if (Kind == 2)
    Dialog->NotifyChange(Shape, ChangeTypes(), Dialog->GetTextureAxisVisibility());
  else
    Dialog->NotifyChange(Shape, ChangeTypes{ctReferences}, false);
  if (Dialog->EditionTarget() == Shape)
    Dialog->Reload();
}

// FAttributes is built in the initializer list, so its combo box already exists when the body asks
// for it and places it.
TRVLShapeDialogForm::TRVLShapeDialogForm(TRVLShapeDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog),
      FAttributes(this, Dialog, "RVLComboBox_Texture", "<<none>>", 30, __FILE__) {
  resize(232, 83);
  Label1 = new QLabel(QStringLiteral("Texture:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 25, 39, 13);
  RVLComboBox_Texture = FAttributes.Combo();
  RVLComboBox_Texture->setGeometry(53, 22, 149, 22);
  SpeedButton_EditAttribute = new QToolButton(this);
  SpeedButton_EditAttribute->setObjectName(QStringLiteral("SpeedButton_EditAttribute"));
  SpeedButton_EditAttribute->setToolTip(QStringLiteral("Edit Texture"));
  SpeedButton_EditAttribute->setText(QStringLiteral("..."));
  // No shape is loaded yet; Edit enables the button once there is something worn to open.
  SpeedButton_EditAttribute->setEnabled(false);
  SpeedButton_EditAttribute->setGeometry(204, 22, 23, 22);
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
  RadioButton_Local->setGeometry(48, 58, 53, 17);
  RadioButton_Local->setChecked(true);
  RadioButton_World = new QRadioButton(QStringLiteral("World"), this);
  RadioButton_World->setObjectName(QStringLiteral("RadioButton_World"));
  RadioButton_World->setGeometry(107, 58, 61, 17);

  // The handlers are attached after the initial control states are set, so construction triggers
  // none of them.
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
  // Qt emits clicked for user actions and not for setChecked, so loading a shape does not run the
  // handler. Both buttons share it because it reads the state of RadioButton_Local and ignores the
  // sender.
  connect(RadioButton_Local, &QRadioButton::clicked, this,
          [this] { RadioButton_LocalClick(RadioButton_Local); });
  connect(RadioButton_World, &QRadioButton::clicked, this,
          [this] { RadioButton_LocalClick(RadioButton_World); });
}

TRVLShapeDialogForm::~TRVLShapeDialogForm() = default;

// A null target is stored too: the controls keep their last contents, while the handlers return
// early on the null shape.
void TRVLShapeDialogForm::Edit(PPersistent *Target) {
  // The dialogs manager hands this dialog shapes only.
  FShape = static_cast<PShape *>(Target);
  if (FShape == nullptr)
    return;
  // Raised before the list is filled and the selection set, so a change event arriving meanwhile
  // pushes no command.
  FUpdating = true;
  PrepareLists();
  switch (FShape->AttributeSpace()) {
  case PShape::asLocal:
    RadioButton_Local->setChecked(true);
    break;
  case PShape::asWorld:
    // Radio buttons with one parent are exclusive by default in Qt, so checking this one unchecks
    // Local.
    RadioButton_World->setChecked(true);
    break;
  default:
    // Lowered before the check fails: if the check does not return, the flag would otherwise stay
    // up and the handlers would ignore the user.
    FUpdating = false;
    FailCheck("false", __FILE__, __LINE__);
  }
  SpeedButton_EditAttribute->setEnabled(ShapeDialogWearsAttribute(*FShape));
  FUpdating = false;
}

void TRVLShapeDialogForm::Reload() {
  RVL_CHECK_TEXT(FShape != nullptr, "Shape != NULL");
  Edit(FShape);
}

// Only reference and flag changes rebuild the list, and only for a shape that is in a scene. The
// base class is told of every change.
void TRVLShapeDialogForm::DoOnChangeNotification(ChangeTypes Types) {
  if (FShape != nullptr && FShape->Scene() != nullptr &&
      (Types.Contains(ctReferences) || Types.Contains(ctFlags))) {
    FUpdating = true;
    PrepareLists();
    FUpdating = false;
  }
  TRVLCustomObjectDialogForm::DoOnChangeNotification(Types);
}

// The edit button depends on the shape as well as on the lock. During an update, or with no shape,
// it falls back to the general rule like the other controls.
bool TRVLShapeDialogForm::EnabledControlIfUnlocked(QWidget *Control) {
  if (Control == SpeedButton_EditAttribute && FShape != nullptr && !FUpdating)
    return ShapeDialogWearsAttribute(*FShape);
  return DisabledControlIfLocked(Control);
}

void TRVLShapeDialogForm::PrepareLists() {
  RVL_CHECK_TEXT(FShape != nullptr, "Shape != NULL");
  FAttributes.Fill(FShape->Scene(), true);
  if (FShape->Scene() == nullptr) {
    RVLComboBox_Texture->SetItemIndex(0);
    return;
  }
  // By identity: names may differ in case only, and an unlisted attribute selects nothing.
  POpticalAttribute *Worn = FShape->Texture() != nullptr ? FShape->Texture() : FShape->Material();
  RVLComboBox_Texture->SetItemIndex(FAttributes.ItemOf(Worn));
}

void TRVLShapeDialogForm::RVLComboBox_TextureChanged(QObject *) {
  if (FShape == nullptr)
    return;
  if (!FUpdating) {
    const int Item = RVLComboBox_Texture->ItemIndex();
    // A new command stores what the shape wears now: its texture, else its material.
    auto NewCommand = [this] {
      auto *Command = new TRVLCommand(FShape);
      if (FShape->Texture() != nullptr) {
        Command->Kind = 0;
        Command->Texture = FShape->Texture();
      } else {
        Command->Kind = 1;
        Command->Material = FShape->Material();
      }
      return Command;
    };
    if (Item == 0 || FShape->Scene() == nullptr) {
      // Made before the setter is called, because it records what the shape wears at that moment.
      TRVLCommand *Command = NewCommand();
      // Clears the slot that was in use; a shape wearing nothing counts as kind 1.
      if (Command->Kind == 0)
        FShape->SetTexture(nullptr);
      else
        FShape->SetMaterial(nullptr);
      PushCommand(Command);
    } else {
      // Looked up by the item's name, textures first: a texture wins over a material of the
      // same name, and a name gone from the scene changes nothing.
      const std::string Name = RVLComboBox_Texture->itemText(Item).toStdString();
      PScene *Scene = FShape->Scene();
      if (POpticalAttribute *Texture = Scene->Attributes.Textures[Name]) {
        TRVLCommand *Command = NewCommand();
        FShape->SetTexture(Texture);
        PushCommand(Command);
      } else if (POpticalAttribute *Material = Scene->Attributes.Materials[Name]) {
        TRVLCommand *Command = NewCommand();
        FShape->SetMaterial(Material);
        PushCommand(Command);
      }
    }
    // The choice may have changed whether anything is worn, so the button is brought in line at
    // once.
    SpeedButton_EditAttribute->setEnabled(ShapeDialogWearsAttribute(*FShape));
  }
  NotifyChange(FShape, ChangeTypes{ctReferences}, false);
}

void TRVLShapeDialogForm::RVLComboBox_TextureGetImageIndex(QObject *, int Index, int &ImageIndex) {
  FAttributes.GetImageIndex(Index, ImageIndex);
}

void TRVLShapeDialogForm::RVLComboBox_TextureDrawHint(QObject *, QPainter *Canvas, int Index,
                                                      bool &ShowHint) {
  FAttributes.DrawHint(Canvas, Index, ShowHint);
}

void TRVLShapeDialogForm::RadioButton_LocalClick(QObject *) {
  if (FShape == nullptr || FUpdating)
    return;
  // Clicking the button that is already checked also raises clicked. Comparing the shape's space
  // before and after keeps such a click from adding an undo step: Local clicked on an asLocal
  // shape returns below.
  const PShape::Attribute_Space Before = FShape->AttributeSpace();
  FShape->SetAttributeSpace(RadioButton_Local->isChecked() ? PShape::asLocal : PShape::asWorld);
  if (FShape->AttributeSpace() == Before)
    return;
  auto *Command = new TRVLCommand(FShape);
  Command->Kind = 2;
  // Stored as a byte; Restore casts it back to the enumeration.
  Command->AttributeSpace = Before;
  PushCommand(Command);
  NotifyChange(FShape, ChangeTypes(), GetTextureAxisVisibility());
}

void TRVLShapeDialogForm::SpeedButton_EditAttributeClick(QObject *) {
  if (FShape == nullptr || FUpdating)
    return;
  // Texture before material, the same order in which PrepareLists picks the selected item.
  POpticalAttribute *Worn = FShape->Texture() != nullptr ? FShape->Texture() : FShape->Material();
  if (Worn != nullptr)
    RequestOpticalSelection(Worn);
}

} // namespace RVL
