#include "RVLWarpTurbulenceDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpTurbulence.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

using namespace ModifierDialogSupport;

TRVLWarpTurbulenceDialogForm::TRVLCommand::TRVLCommand(PWarpTurbulence *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("edit turbulence"), Optical(AOptical) {}

TRVLWarpTurbulenceDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLWarpTurbulenceDialogForm::TRVLCommand::Restore() {
  switch (Code) {
  case 0:
  case 1:
  case 2: {
    const float Current = static_cast<float>(Optical->Turbulence[Code]);
    Optical->Turbulence[Code] = Value;
    Value = Current;
    break;
  }
  case 3: {
    const std::int32_t Current = Optical->Octaves();
    Optical->SetOctaves(Octaves);
    Octaves = Current;
    break;
  }
  case 4: {
    const float Current = Optical->Lambda();
    Optical->SetLambda(Value);
    Value = Current;
    break;
  }
  case 5: {
    const float Current = Optical->Omega();
    Optical->SetOmega(Value);
    Value = Current;
    break;
  }
  default: break;
  }
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLWarpTurbulenceDialogForm::TRVLWarpTurbulenceDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 110);
  RowLabel(this, "Label1", "Turbulence:", 8, 8);
  RVLEdit_Turbulence_X = NumberEdit(this, "RVLEdit_Turbulence_X", -5, 5, 96, 8, Qt::red);
  RVLEdit_Turbulence_Y = NumberEdit(this, "RVLEdit_Turbulence_Y", -5, 5, 168, 8, Qt::darkGreen);
  RVLEdit_Turbulence_Z = NumberEdit(this, "RVLEdit_Turbulence_Z", -5, 5, 240, 8, Qt::blue);
  RowLabel(this, "Label2", "Octaves", 8, 40);
  RVLSpinEdit_Octaves = SpinEdit(this, "RVLSpinEdit_Octaves", 1, 10, 0, 96, 40);
  RVLSpinEdit_Octaves->SetEditWidth(52);
  RVLSpinEdit_Octaves->SetValue(6);
  RowLabel(this, "Label3", "Omega:", 200, 40);
  RVLSpinEdit_Omega = SpinEdit(this, "RVLSpinEdit_Omega", 0, 5, 3, 288, 40);
  RVLSpinEdit_Omega->SetEditWidth(52);
  RVLSpinEdit_Omega->SetValue(1);
  RowLabel(this, "Label4", "Lambda:", 8, 72);
  RVLSpinEdit_Lambda = SpinEdit(this, "RVLSpinEdit_Lambda", 0, 5, 3, 96, 72);
  RVLSpinEdit_Lambda->SetEditWidth(52);
  RVLSpinEdit_Lambda->SetValue(2);
  for (TRVLEdit *Edit : {RVLEdit_Turbulence_X, RVLEdit_Turbulence_Y, RVLEdit_Turbulence_Z})
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_Turbulence_XChanged(Sender); };
  for (TRVLSpinEdit *Edit : {RVLSpinEdit_Octaves, RVLSpinEdit_Omega, RVLSpinEdit_Lambda})
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_Turbulence_XChanged(Sender); };
}

TRVLWarpTurbulenceDialogForm::~TRVLWarpTurbulenceDialogForm() = default;

void TRVLWarpTurbulenceDialogForm::Edit(PPersistent *Target) {
  WarpTurbulence = dynamic_cast<PWarpTurbulence *>(Target);
  RVL_CHECK_TEXT(WarpTurbulence != nullptr, "WarpTurbulence != NULL");
  Loading = true;
  RVLEdit_Turbulence_X->SetValue(WarpTurbulence->Turbulence[0]);
  RVLEdit_Turbulence_Y->SetValue(WarpTurbulence->Turbulence[1]);
  RVLEdit_Turbulence_Z->SetValue(WarpTurbulence->Turbulence[2]);
  RVLSpinEdit_Octaves->SetValue(WarpTurbulence->Octaves());
  RVLSpinEdit_Omega->SetValue(WarpTurbulence->Omega());
  RVLSpinEdit_Lambda->SetValue(WarpTurbulence->Lambda());
  Loading = false;
}

void TRVLWarpTurbulenceDialogForm::Reload() {
  RVL_CHECK_TEXT(WarpTurbulence != nullptr, "WarpTurbulence!=NULL");
  Edit(WarpTurbulence);
}

void TRVLWarpTurbulenceDialogForm::RVLEdit_Turbulence_XChanged(QObject *Sender) {
  // No Loading test: writing the controls in Edit raises no commit.
  if (WarpTurbulence == nullptr)
    return;
  PWarpTurbulence *Target = WarpTurbulence;
  auto *Command = new TRVLCommand(Target);
  const QObject *Components[] = {RVLEdit_Turbulence_X, RVLEdit_Turbulence_Y,
                                 RVLEdit_Turbulence_Z};
  int Component = -1;
  for (int i = 0; i < 3; ++i)
    if (Sender == Components[i])
      Component = i;
  if (Component >= 0) {
    Command->Code = static_cast<std::uint8_t>(Component);
    Command->Value = static_cast<float>(Target->Turbulence[Component]);
    Target->Turbulence[Component] = static_cast<TRVLEdit *>(Sender)->Value();
  } else if (Sender == RVLSpinEdit_Octaves) {
    Command->Code = 3;
    Command->Octaves = Target->Octaves();
    Target->SetOctaves(static_cast<int>(RVLSpinEdit_Octaves->GetValue()));
  } else if (Sender == RVLSpinEdit_Omega) {
    Command->Code = 5;
    Command->Value = Target->Omega();
    Target->SetOmega(static_cast<float>(RVLSpinEdit_Omega->GetValue()));
  } else if (Sender == RVLSpinEdit_Lambda) {
    Command->Code = 4;
    Command->Value = Target->Lambda();
    Target->SetLambda(static_cast<float>(RVLSpinEdit_Lambda->GetValue()));
  } else {
    delete Command;
    return;
  }
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

} // namespace RVL
