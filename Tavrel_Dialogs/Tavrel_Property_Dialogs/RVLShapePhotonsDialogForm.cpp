/*
 * Edits a photons block live: every toggle or spin change is written to the object at once, not
 * gathered until OK. Edit first takes a snapshot of the six values in a TRVLCommand, then
 * SetPhotons loads the controls from the object. The handlers ignore signals while FLoading is set
 * or FPhotons is null, so loading the controls writes nothing back. FormClose passes the snapshot
 * and the object on with the dialog's result.
 */
#include "RVLShapePhotonsDialogForm.h"

#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapePhotons.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace RVL {

TRVLShapePhotonsDialogForm::TRVLCommand::TRVLCommand(PShapePhotons *AShapePhotons)
    : ShapePhotons(AShapePhotons) {
  RVL_CHECK_TEXT(ShapePhotons != nullptr, "ShapePhotons != NULL");
  Refraction = ShapePhotons->Refraction();
  Reflection = ShapePhotons->Reflection();
  Collect = ShapePhotons->Collect();
  Target = ShapePhotons->Target();
  PassThrough = ShapePhotons->PassThrough();
  SpacingMultiplier = ShapePhotons->SpacingMultiplier();
}

TRVLShapePhotonsDialogForm::TRVLCommand::~TRVLCommand() = default;

// Works on the same six properties that the constructor copied, so a property added to one must be
// added to the other.
void TRVLShapePhotonsDialogForm::TRVLCommand::Restore() {
  PShapePhotons &P = *ShapePhotons;
  PopupSwapValue(P, Refraction, &PShapePhotons::Refraction, &PShapePhotons::SetRefraction);
  PopupSwapValue(P, Reflection, &PShapePhotons::Reflection, &PShapePhotons::SetReflection);
  PopupSwapValue(P, Collect, &PShapePhotons::Collect, &PShapePhotons::SetCollect);
  PopupSwapValue(P, Target, &PShapePhotons::Target, &PShapePhotons::SetTarget);
  PopupSwapValue(P, PassThrough, &PShapePhotons::PassThrough, &PShapePhotons::SetPassThrough);
  PopupSwapValue(P, SpacingMultiplier, &PShapePhotons::SpacingMultiplier,
                 &PShapePhotons::SetSpacingMultiplier);
  // The notice follows the last property, so it goes out once with all six in place. Without a
  // dialog the values are still handled, but nobody is told.
  if (Dialog != nullptr)
    Dialog->NotifyChange(ShapePhotons, false);
}

TRVLShapePhotonsDialogForm::TRVLShapePhotonsDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLPropertyPopupForm(Dialog) {
  setObjectName(QStringLiteral("RVLShapePhotonsDialogForm"));
  setWindowTitle(QStringLiteral("Object Photons"));
  setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
  CheckBox_Refraction = NewCheckBox("CheckBox_Refraction", QStringLiteral("Refraction"));
  CheckBox_Reflection = NewCheckBox("CheckBox_Reflection", QStringLiteral("Reflection"));
  CheckBox_Collect = NewCheckBox("CheckBox_Collect", QStringLiteral("Collect"));
  CheckBox_Target = NewCheckBox("CheckBox_Target", QStringLiteral("Target"));
  CheckBox_PassThrough = NewCheckBox("CheckBox_PassThrough", QStringLiteral("Pass Through"));
  RVLSpinEdit_SpacingMultiplier = NewSpinEdit("RVLSpinEdit_SpacingMultiplier", 0.001, 1000000, 3);
  auto *Grid = new QGridLayout;
  Grid->addWidget(CheckBox_Refraction, 0, 0);
  Grid->addWidget(CheckBox_Reflection, 1, 0);
  Grid->addWidget(CheckBox_Collect, 2, 0);
  Grid->addWidget(CheckBox_Target, 0, 1);
  Grid->addWidget(RVLSpinEdit_SpacingMultiplier, 0, 2);
  Grid->addWidget(CheckBox_PassThrough, 1, 1);
  auto *Layout = new QVBoxLayout(this);
  Layout->addLayout(Grid);
  // The stretch takes up the spare height and keeps the buttons at the bottom of the fixed-size
  // window.
  Layout->addStretch(1);
  Layout->addWidget(MakeButtons(TButtons::OkHelpCancel));
  setFixedSize(294, 147);
  // All five boxes share one handler. The lambda captures Box by value, since the handler tells
  // the boxes apart by pointer.
  for (QCheckBox *Box : {CheckBox_Refraction, CheckBox_Reflection, CheckBox_Collect,
                         CheckBox_Target, CheckBox_PassThrough})
    connect(Box, &QCheckBox::toggled, this, [this, Box](bool) { CheckBox_RefractionClick(Box); });
  RVLSpinEdit_SpacingMultiplier->OnChanged = [this](QObject *) {
    RVLSpinEdit_SpacingMultiplierChanged();
  };
}

TRVLShapePhotonsDialogForm::~TRVLShapePhotonsDialogForm() = default;

void TRVLShapePhotonsDialogForm::Edit(PPersistent *APersistent) {
  // A form takes one object: a second Edit fails here while the first object is still held.
  RVL_CHECK_TEXT(FPhotons == nullptr, "FPhotons == NULL");
  RVL_CHECK_TEXT(Command == nullptr, "Command == NULL");
  FPhotons = dynamic_cast<PShapePhotons *>(APersistent);
  // The snapshot must come before the controls go live, or it could hold edited values. An object
  // of another type gives null from the cast and fails the command's check, ahead of the first use
  // in SetPhotons.
  Command = std::make_unique<TRVLCommand>(FPhotons);
  SetPhotons();
}

void TRVLShapePhotonsDialogForm::SetPhotons() {
  // setChecked emits toggled at once when the state changes. Without the flag, a loaded value
  // would run the click handler and be set on the object again.
  FLoading = true;
  CheckBox_Reflection->setChecked(FPhotons->Reflection());
  CheckBox_Refraction->setChecked(FPhotons->Refraction());
  CheckBox_Collect->setChecked(FPhotons->Collect());
  CheckBox_Target->setChecked(FPhotons->Target());
  CheckBox_PassThrough->setChecked(FPhotons->PassThrough());
  RVLSpinEdit_SpacingMultiplier->SetValue(FPhotons->SpacingMultiplier());
  RVLSpinEdit_SpacingMultiplier->SetEnabled(FPhotons->Target());
  FLoading = false;
}

void TRVLShapePhotonsDialogForm::CheckBox_RefractionClick(QObject *Sender) {
  if (FLoading || FPhotons == nullptr)
    return;
  if (Sender == CheckBox_Refraction)
    FPhotons->SetRefraction(CheckBox_Refraction->isChecked());
  else if (Sender == CheckBox_Reflection)
    FPhotons->SetReflection(CheckBox_Reflection->isChecked());
  else if (Sender == CheckBox_Collect)
    FPhotons->SetCollect(CheckBox_Collect->isChecked());
  else if (Sender == CheckBox_Target) {
    FPhotons->SetTarget(CheckBox_Target->isChecked());
    // Reads the state back from the object, as SetPhotons does, so the spin edit follows what the
    // object holds: ticking Target enables it, clearing Target disables it and leaves the
    // multiplier unchanged here.
    RVLSpinEdit_SpacingMultiplier->SetEnabled(FPhotons->Target());
  } else if (Sender == CheckBox_PassThrough)
    FPhotons->SetPassThrough(CheckBox_PassThrough->isChecked());
  else
    RVL_CHECK_TEXT(false, "false");
}

void TRVLShapePhotonsDialogForm::RVLSpinEdit_SpacingMultiplierChanged() {
  if (FLoading || FPhotons == nullptr)
    return;
  FPhotons->SetSpacingMultiplier(static_cast<float>(RVLSpinEdit_SpacingMultiplier->GetValue()));
}

// No control is read here, because the handlers have already stored each edit in the object.
void TRVLShapePhotonsDialogForm::FormClose(int ModalResult) {
  // These two forms check nothing on OK but what the push needs.
  CloseWithSnapshot(ModalResult, Command, FPhotons, "Edit Property photons for object ");
}

} // namespace RVL
