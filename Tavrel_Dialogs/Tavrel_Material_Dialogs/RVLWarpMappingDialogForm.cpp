/*
 * Edits a mapping warp: its kind, orientation vector, distance and major radius. The two change
 * handlers write the warp at once and push a command with a code and the old value, which Restore
 * exchanges with the current one. The major radius row is enabled only for the toroidal kind; that
 * rule is applied both when a warp is loaded and when the user picks a kind.
 */
#include "RVLWarpMappingDialogForm.h"

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpMapping.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QComboBox>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

// Orientation takes codes 1, 2 and 3 for x, y and z, which is why distance follows at 4.
constexpr std::uint8_t MappingKind = 0, MappingOrientation = 1, MappingDistance = 4,
                       MappingMajorRadius = 5;
// Compared with the combo box index as well as the warp's own mapping value, so it must fit both.
constexpr int MappingToroidal = 3;

} // namespace

TRVLWarpMappingDialogForm::TRVLCommand::TRVLCommand(PWarpMapping *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("modify warp mapping"), Optical(AOptical) {}

TRVLWarpMappingDialogForm::TRVLCommand::~TRVLCommand() = default;

// Exchanges the stored setting with the warp's, so a second Restore reverses the first. The kind
// is kept in Mapping, all other settings in Value; an unknown code changes nothing but is still
// reported.
void TRVLWarpMappingDialogForm::TRVLCommand::Restore() {
  if (Code == MappingKind) {
    const std::uint8_t Current = Optical->Mapping();
    Optical->SetMapping(static_cast<PWarpMapping::Warp_Mapping>(Mapping));
    Mapping = Current;
  } else if (Code >= MappingOrientation && Code < MappingOrientation + 3) {
    const float Current = static_cast<float>(Optical->Orientation[Code - MappingOrientation]);
    Optical->Orientation[Code - MappingOrientation] = Value;
    Value = Current;
  } else if (Code == MappingDistance)
    SwapField(*Optical, &PWarpMapping::DistExp, &PWarpMapping::SetDistExp, Value);
  else if (Code == MappingMajorRadius)
    SwapField(*Optical, &PWarpMapping::MajorRadius, &PWarpMapping::SetMajorRadius, Value);
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    // Refreshes the controls only while the dialog still edits this warp.
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLWarpMappingDialogForm::TRVLWarpMappingDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 162);
  constexpr double Limit = 1000000;
  RowLabel(this, "Label1", "Mapping:", 8, 8);
  ComboBox_Mapping = new QComboBox(this);
  ComboBox_Mapping->setObjectName("ComboBox_Mapping");
  // The order matters: an item's index is cast directly to Warp_Mapping and back, and "Toroidal"
  // has to stay at index 3 for the enable rule.
  ComboBox_Mapping->addItems({"Cylindrical", "Planar", "Spherical", "Toroidal"});
  ComboBox_Mapping->setMaxVisibleItems(4);
  ComboBox_Mapping->setGeometry(96, 8, 130, 22);
  RowLabel(this, "Label2", "Orientation:", 8, 40);
  RVLEdit_Orientation_X = NumberEdit(this, "RVLEdit_Orientation_X", -Limit, Limit, 96, 40, Qt::red);
  RVLEdit_Orientation_Y =
      NumberEdit(this, "RVLEdit_Orientation_Y", -Limit, Limit, 168, 40, RVLAxisYGreen);
  RVLEdit_Orientation_Z =
      NumberEdit(this, "RVLEdit_Orientation_Z", -Limit, Limit, 240, 40, Qt::blue);
  RowLabel(this, "Label3", "Distance:", 8, 72);
  RVLEdit_Distance = NumberEdit(this, "RVLEdit_Distance", -Limit, Limit, 96, 72);
  Label_MajorRadius = RowLabel(this, "Label_MajorRadius", "Major Radius:", 8, 104);
  RVLEdit_Major_Radius = NumberEdit(this, "RVLEdit_Major_Radius", -Limit, Limit, 96, 104);

  // Only the user's choice reports a change; setting the index in Edit does not.
  connect(ComboBox_Mapping, &QComboBox::activated, this,
          [this] { ComboBox_MappingChange(ComboBox_Mapping); });
  for (TRVLEdit *Edit : {RVLEdit_Orientation_X, RVLEdit_Orientation_Y, RVLEdit_Orientation_Z,
                         RVLEdit_Distance, RVLEdit_Major_Radius})
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_Orientation_XChanged(Sender); };
}

TRVLWarpMappingDialogForm::~TRVLWarpMappingDialogForm() = default;

// Greys out the major radius and its label for all kinds but the toroidal one; the radius value
// itself is kept.
void TRVLWarpMappingDialogForm::ApplyMappingEnableRule(int Mapping) {
  RVLEdit_Major_Radius->setEnabled(Mapping == MappingToroidal);
  Label_MajorRadius->setEnabled(Mapping == MappingToroidal);
}

void TRVLWarpMappingDialogForm::Edit(PPersistent *Target) {
  WarpMapping = dynamic_cast<PWarpMapping *>(Target);
  RVL_CHECK_TEXT(WarpMapping != nullptr, "WarpMapping != NULL");
  Loading = true;
  ComboBox_Mapping->setCurrentIndex(WarpMapping->Mapping());
  RVLEdit_Orientation_X->SetValue(WarpMapping->Orientation[0]);
  RVLEdit_Orientation_Y->SetValue(WarpMapping->Orientation[1]);
  RVLEdit_Orientation_Z->SetValue(WarpMapping->Orientation[2]);
  RVLEdit_Distance->SetValue(WarpMapping->DistExp());
  RVLEdit_Major_Radius->SetValue(WarpMapping->MajorRadius());
  // Called directly because setCurrentIndex does not emit activated, so ComboBox_MappingChange
  // does not run during a load.
  ApplyMappingEnableRule(WarpMapping->Mapping());
  Loading = false;
}

void TRVLWarpMappingDialogForm::Reload() {
  RVL_CHECK_TEXT(WarpMapping != nullptr, "WarpMapping != NULL");
  Edit(WarpMapping);
}

void TRVLWarpMappingDialogForm::ComboBox_MappingChange(QObject *) {
  // Placed before the test for a warp, so the row follows the combo box even when nothing is being
  // edited.
  ApplyMappingEnableRule(ComboBox_Mapping->currentIndex());
  if (WarpMapping == nullptr || Loading)
    return;
  PWarpMapping *Target = WarpMapping;
  auto *Command = new TRVLCommand(Target);
  Command->Code = MappingKind;
  // The old kind has to be saved before SetMapping replaces it.
  Command->Mapping = Target->Mapping();
  Target->SetMapping(static_cast<PWarpMapping::Warp_Mapping>(ComboBox_Mapping->currentIndex()));
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

void TRVLWarpMappingDialogForm::RVLEdit_Orientation_XChanged(QObject *Sender) {
  // Only the optical is tested: writing the edits in Edit raises no commit.
  if (WarpMapping == nullptr)
    return;
  PWarpMapping *Target = WarpMapping;
  auto *Command = new TRVLCommand(Target);
  auto *Typing = qobject_cast<TRVLEdit *>(Sender);
  // The 0.0 is never written: a sender that is no TRVLEdit matches none of the fields below and
  // ends in the last branch.
  const double Typed = Typing != nullptr ? Typing->Value() : 0.0;
  const QObject *Components[] = {RVLEdit_Orientation_X, RVLEdit_Orientation_Y,
                                 RVLEdit_Orientation_Z};
  // Stays -1 unless the sender is an orientation edit. The y edit gives 1 and so code 1 + 1 = 2,
  // from which Restore gets back index 2 - 1 = 1.
  int Component = -1;
  for (int i = 0; i < 3; ++i)
    if (Sender == Components[i])
      Component = i;
  if (Component >= 0) {
    Command->Code = static_cast<std::uint8_t>(MappingOrientation + Component);
    // Kept as float for the command, while the warp takes the typed double unrounded.
    Command->Value = static_cast<float>(Target->Orientation[Component]);
    Target->Orientation[Component] = Typed;
  } else if (Sender == RVLEdit_Distance) {
    Command->Code = MappingDistance;
    Command->Value = Target->DistExp();
    Target->SetDistExp(static_cast<float>(Typed));
  } else if (Sender == RVLEdit_Major_Radius) {
    Command->Code = MappingMajorRadius;
    Command->Value = Target->MajorRadius();
    Target->SetMajorRadius(static_cast<float>(Typed));
  } else {
    // No setting was touched and the command was not pushed, so it is freed here.
    delete Command;
    return;
  }
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

} // namespace RVL
