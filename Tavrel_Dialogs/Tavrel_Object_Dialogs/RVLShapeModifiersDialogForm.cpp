/*
 * Shows a shape's modifier flags as check boxes and makes a user's click undoable. Edit copies the
 * flags into the boxes; a click goes to CheckBox_NoShadowClick, which saves the old flag in a
 * command, writes the new one to the shape, notifies and pushes the command. Restore later swaps
 * the saved value with the flag and has the dialog reload if it still edits that shape. Both
 * directions find the flag through one table indexed by Kind.
 */
#include "RVLShapeModifiersDialogForm.h"

#include "RVLShapeFormSupport.h"
#include "RVLShapeModifiersDialog.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>

namespace RVL {

namespace {

// The flag of a command kind, read and written.
struct TShapeModifierFlag {
  bool (PShape::*Get)() const;
  void (PShape::*Set)(bool);
};

// The position in this table is the Kind a command stores, and the Boxes array in the click
// handler follows the same order. A new flag needs an entry at the same index in both, since the
// handler's loop runs to the table's count and would otherwise read past Boxes.
const TShapeModifierFlag ShapeModifierFlags[] = {
    {&PShape::Inverse, &PShape::SetInverse},
    {&PShape::DoubleIlluminate, &PShape::SetDoubleIlluminate},
    {&PShape::NoImage, &PShape::SetNoImage},
    {&PShape::NoReflection, &PShape::SetNoReflection},
    {&PShape::NoShadow, &PShape::SetNoShadow},
    {&PShape::Hollow, &PShape::SetHollow},
    {&PShape::UVMapping, &PShape::SetUVMapping},
};

constexpr int ShapeModifierFlagCount =
    static_cast<int>(sizeof ShapeModifierFlags / sizeof ShapeModifierFlags[0]);

} // namespace

TRVLShapeModifiersDialogForm::TRVLCommand::TRVLCommand(PShape *AShape)
    : TRVLCustomObjectDialogForm::TRVLCommand("edit shape"), Shape(AShape) {}

void TRVLShapeModifiersDialogForm::TRVLCommand::Restore() {
  if (Kind >= ShapeModifierFlagCount)
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  const TShapeModifierFlag &Flag = ShapeModifierFlags[Kind];
  // Read before the write, because Value takes the replaced flag and the next Restore then goes
  // the other way: with the flag true and Value false, one call leaves false and true, a second
  // call true and false again.
  const bool Current = (Shape->*Flag.Get)();
  (Shape->*Flag.Set)(Value);
  Value = Current;
  // Only an inverted shape looks different in the views: its parent is evaluated anew.
  const bool Redraw = Kind == 0;
  if (Redraw)
    Shape->Interface().UnevaluateParentAndObservers();
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Shape, ChangeTypes(), Redraw);
  // Another shape may be under edition by now, and its boxes do not depend on this change.
  if (Dialog->EditionTarget() == Shape)
    Dialog->Reload();
}

TRVLShapeModifiersDialogForm::TRVLShapeModifiersDialogForm(TRVLShapeModifierDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 112);
  // Two columns, in tab order.
  CheckBox_Inverse = NewShapeFormCheckBox(this, "CheckBox_Inverse", "Inverse", 16, 24, 97);
  CheckBox_NoShadow = NewShapeFormCheckBox(this, "CheckBox_NoShadow", "No Shadow", 120, 24, 105);
  CheckBox_Hollow = NewShapeFormCheckBox(this, "CheckBox_Hollow", "Hollow", 16, 45, 97);
  CheckBox_NoImage = NewShapeFormCheckBox(this, "CheckBox_NoImage", "No Image", 120, 45, 105);
  CheckBox_UVMapping = NewShapeFormCheckBox(this, "CheckBox_UVMapping", "UV Mapping", 16, 66, 97);
  CheckBox_NoReflection =
      NewShapeFormCheckBox(this, "CheckBox_NoReflection", "No Reflection", 120, 66, 105);
  CheckBox_DoubleIlluminate =
      NewShapeFormCheckBox(this, "CheckBox_DoubleIlluminate", "Double Illuminate", 16, 87, 130);
  QCheckBox *const Order[] = {CheckBox_Inverse,         CheckBox_NoShadow,  CheckBox_Hollow,
                              CheckBox_NoImage,         CheckBox_UVMapping, CheckBox_NoReflection,
                              CheckBox_DoubleIlluminate};
  // QCheckBox emits clicked for the user's action but not for setChecked, so loading the boxes in
  // Edit creates no commands. The lambda passes the box along because one handler serves them all.
  for (QCheckBox *Box : Order)
    connect(Box, &QCheckBox::clicked, this, [this, Box] { CheckBox_NoShadowClick(Box); });
  for (std::size_t I = 1; I < sizeof Order / sizeof Order[0]; ++I)
    setTabOrder(Order[I - 1], Order[I]);
}

TRVLShapeModifiersDialogForm::~TRVLShapeModifiersDialogForm() = default;

void TRVLShapeModifiersDialogForm::Edit(PPersistent *Target) {
  // The dialogs manager hands this dialog shapes only.
  FShape = static_cast<PShape *>(Target);
  if (FShape == nullptr)
    return;
  FUpdating = true;
  CheckBox_Inverse->setChecked(FShape->Inverse());
  CheckBox_NoShadow->setChecked(FShape->NoShadow());
  CheckBox_NoImage->setChecked(FShape->NoImage());
  CheckBox_NoReflection->setChecked(FShape->NoReflection());
  CheckBox_DoubleIlluminate->setChecked(FShape->DoubleIlluminate());
  CheckBox_Hollow->setChecked(FShape->Hollow());
  CheckBox_UVMapping->setChecked(FShape->UVMapping());
  FUpdating = false;
}

void TRVLShapeModifiersDialogForm::Reload() {
  RVL_CHECK_TEXT(FShape != nullptr, "Shape != NULL");
  Edit(FShape);
}

void TRVLShapeModifiersDialogForm::CheckBox_NoShadowClick(QObject *Sender) {
  if (FShape == nullptr || FUpdating)
    return;
  // The boxes in the order of the command kinds.
  QCheckBox *const Boxes[] = {CheckBox_Inverse,      CheckBox_DoubleIlluminate, CheckBox_NoImage,
                              CheckBox_NoReflection, CheckBox_NoShadow,         CheckBox_Hollow,
                              CheckBox_UVMapping};
  int Kind = -1;
  // A click on CheckBox_NoShadow ends with Kind 4, the table's NoShadow entry.
  for (int I = 0; I < ShapeModifierFlagCount; ++I)
    if (Sender == Boxes[I])
      Kind = I;
  if (Kind < 0)
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  auto *Command = new TRVLCommand(FShape);
  Command->Kind = static_cast<std::uint8_t>(Kind);
  const TShapeModifierFlag &Flag = ShapeModifierFlags[Kind];
  // The box already shows the new state when clicked arrives, so the old one has to come from the
  // shape, before Set.
  Command->Value = (FShape->*Flag.Get)();
  (FShape->*Flag.Set)(Boxes[Kind]->isChecked());
  const bool Redraw = Kind == 0;
  if (Redraw)
    FShape->Interface().UnevaluateParentAndObservers();
  NotifyChange(FShape, ChangeTypes(), Redraw);
  PushCommand(Command);
}

} // namespace RVL
