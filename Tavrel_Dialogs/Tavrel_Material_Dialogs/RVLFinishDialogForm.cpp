/*
 * Builds the finish form and turns each edit into a command that can be swapped back. A handler
 * stores the finish's old value in a command under a field code, pushes it, and writes the
 * control's value to the finish. Restore uses the same code to find the field again and exchanges
 * the stored value with the present one. LoadFinish fills the controls from the finish with
 * Loading set, which keeps the handlers from treating the fill as edits.
 */
#include "RVLFinishDialogForm.h"

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLFinish.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>

namespace RVL {
namespace {

// The codes link a command to its field. Ambient (three floats) and the conserve flag (a bool) do
// not fit the float getters and setters, so Restore treats them apart; the other codes need an
// entry in both FinishGetter and FinishSetter.
constexpr std::uint8_t FinishSpecular = 0, FinishDiffuse = 1, FinishMetallic = 2, FinishPhong = 3,
                       FinishPhongSize = 4, FinishBrilliance = 5, FinishRoughness = 6,
                       FinishCrand = 7, FinishAmbient = 8, FinishConserve = 9,
                       FinishMultiplier = 10;

// The float field of a finish that a code names; null for the colour, the flag or no field.
float (PFinish::*FinishGetter(std::uint8_t Code))() const {
  // Yields a pointer to member, which the caller applies to its own finish: code 4 gives
  // PhongSize, while 8 and 9 fall through to null.
  switch (Code) {
  case FinishSpecular:
    return &PFinish::Specular;
  case FinishDiffuse:
    return &PFinish::Diffuse;
  case FinishMetallic:
    return &PFinish::Metallic;
  case FinishPhong:
    return &PFinish::Phong;
  case FinishPhongSize:
    return &PFinish::PhongSize;
  case FinishBrilliance:
    return &PFinish::Brilliance;
  case FinishRoughness:
    return &PFinish::Roughness;
  case FinishCrand:
    return &PFinish::Crand;
  case FinishMultiplier:
    return &PFinish::Multiplier;
  default:
    return nullptr;
  }
}

// Must know the same codes as FinishGetter. Restore checks only the getter for null, so a code
// missing here would be called through a null pointer.
void (PFinish::*FinishSetter(std::uint8_t Code))(float) {
  switch (Code) {
  case FinishSpecular:
    return &PFinish::SetSpecular;
  case FinishDiffuse:
    return &PFinish::SetDiffuse;
  case FinishMetallic:
    return &PFinish::SetMetallic;
  case FinishPhong:
    return &PFinish::SetPhong;
  case FinishPhongSize:
    return &PFinish::SetPhongSize;
  case FinishBrilliance:
    return &PFinish::SetBrilliance;
  case FinishRoughness:
    return &PFinish::SetRoughness;
  case FinishCrand:
    return &PFinish::SetCrand;
  case FinishMultiplier:
    return &PFinish::SetMultiplier;
  default:
    return nullptr;
  }
}

// Parent owns the label, which is why the constructor can drop the returned pointer.
QLabel *FinishRowLabel(QWidget *Parent, const char *Name, const char *Caption, int Top) {
  auto *Label = new QLabel(QString::fromLatin1(Caption), Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->setGeometry(8, Top + 5, 80, 16);
  return Label;
}

// The lower limit is fixed at 0; Max is 1 for the ambient components and 10 for the multiplier.
TRVLSpinEdit *FinishSpinEdit(QWidget *Parent, const char *Name, double Max, int Left, int Top,
                             const QColor &Digits) {
  auto *Edit = new TRVLSpinEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->SetDecimalPlaces(3);
  Edit->SetEditDecimalPlaces(3);
  Edit->SetMin(0);
  Edit->SetMax(Max);
  Edit->move(Left, Top);
  // The palette goes to the edit part, so only the digits take the colour. Set without a colour
  // group, it applies to the disabled look as well.
  QPalette Palette = Edit->EditPart()->palette();
  Palette.setColor(QPalette::Text, Digits);
  Edit->EditPart()->setPalette(Palette);
  return Edit;
}

TRVLFaderSpinEdit *FinishFader(QWidget *Parent, const char *Name, double Min, double Max,
                               double Initial, int Top) {
  auto *Fader = new TRVLFaderSpinEdit(Parent);
  Fader->setObjectName(QString::fromLatin1(Name));
  Fader->SetDecimalPlaces(3);
  Fader->SetEditDecimalPlaces(3);
  // A minimum above the present maximum is refused, so the maximum goes first.
  Fader->SetMax(Max);
  Fader->SetMin(Min);
  // OnChanged is still unassigned here, so the starting value records nothing.
  Fader->SetValue(Initial);
  Fader->move(96, Top);
  return Fader;
}

} // namespace

// Only the finish is set here. The handler must fill Code and the matching Value or Flag before it
// pushes the command.
TRVLFinishDialogForm::TRVLCommand::TRVLCommand(PFinish *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit Finish"), Optical(AOptical) {}

TRVLFinishDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swaps instead of just writing, so one command serves both directions. If roughness went from
// 0.05 to 0.2, Value[0] holds 0.05; the first Restore writes 0.05 and keeps 0.2, the next writes
// 0.2 and keeps 0.05.
void TRVLFinishDialogForm::TRVLCommand::Restore() {
  if (Code == FinishAmbient) {
    // The present colour is copied first, because the setters below overwrite it before Value can
    // take it over.
    const float Current[3] = {Optical->Ambient.Red(), Optical->Ambient.Green(),
                              Optical->Ambient.Blue()};
    Optical->Ambient.SetRed(Value[0]);
    Optical->Ambient.SetGreen(Value[1]);
    Optical->Ambient.SetBlue(Value[2]);
    for (int i = 0; i < 3; ++i)
      Value[i] = Current[i];
  } else if (Code == FinishConserve) {
    const bool Current = Optical->ConserveEnergyFlag();
    Optical->SetConserveEnergyFlag(Flag);
    Flag = Current;
  } else {
    const auto Getter = FinishGetter(Code);
    // Stops a code that names no field before the null getter is called.
    RVL_CHECK_TEXT(Getter != nullptr, "false");
    const float Current = (Optical->*Getter)();
    (Optical->*FinishSetter(Code))(Value[0]);
    Value[0] = Current;
  }
  // Without a dialog the finish is still restored, but nobody is told.
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    // The dialog may have moved on to another target by now; its controls are reloaded only while
    // they show this finish.
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLFinishDialogForm::TRVLFinishDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 380);
  // Top runs down the form: ambient at 22, multiplier at 52, the eight faders from 82 to 292 in
  // steps of 30, and the check box at 324.
  int Top = 22;
  FinishRowLabel(this, "Label_Ambient", "Ambient:", Top);
  RVLSpinEdit_Ambient_Red = FinishSpinEdit(this, "RVLSpinEdit_Ambient_Red", 1, 96, Top, Qt::red);
  RVLSpinEdit_Ambient_Green =
      FinishSpinEdit(this, "RVLSpinEdit_Ambient_Green", 1, 166, Top, RVLAxisYGreen);
  RVLSpinEdit_Ambient_Blue =
      FinishSpinEdit(this, "RVLSpinEdit_Ambient_Blue", 1, 236, Top, Qt::blue);
  Panel_Ambient = new TRVLColorPanel(this);
  Panel_Ambient->setObjectName("Panel_Ambient");
  Panel_Ambient->setGeometry(310, Top, 60, 25);
  Panel_Ambient->SetColor(Qt::black);
  Top += 30;
  FinishRowLabel(this, "Label_Multiplier", "Multiplier:", Top);
  RVLSpinEdit_Ambient_Multiplier =
      FinishSpinEdit(this, "RVLSpinEdit_Ambient_Multiplier", 10, 96, Top, Qt::black);
  RVLSpinEdit_Ambient_Multiplier->SetValue(1);
  // Fader is a reference to the member pointer, so assigning Row.Fader in the loop sets the form's
  // own member although the rows are const.
  struct TRow {
    TRVLFaderSpinEdit *&Fader;
    const char *Label, *Caption, *Name;
    double Min, Max, Initial;
  };
  // The last three numbers are minimum, maximum and starting value; the starting values show until
  // LoadFinish replaces them.
  const TRow Rows[] = {
      {RVLFaderSpinEdit_Diffuse, "Label_Diffuse", "Diffuse:", "RVLFaderSpinEdit_Diffuse", 0, 1, 0},
      {RVLFaderSpinEdit_Brilliance, "Label_Brilliance",
       "Brilliance:", "RVLFaderSpinEdit_Brilliance", 0, 20, 1},
      {RVLFaderSpinEdit_Phong, "Label_Phong", "Phong:", "RVLFaderSpinEdit_Phong", 0, 1, 0},
      {RVLFaderSpinEdit_Phong_Size, "Label_Phong_Size",
       "Phong Size:", "RVLFaderSpinEdit_Phong_Size", 1, 250, 40},
      {RVLFaderSpinEdit_Specular, "Label_Specular", "Specular:", "RVLFaderSpinEdit_Specular", 0, 1,
       0},
      {RVLFaderSpinEdit_Roughness, "Label_Roughness", "Roughness:", "RVLFaderSpinEdit_Roughness",
       0.001, 1, 0.05},
      {RVLFaderSpinEdit_Metallic, "Label_Metallic", "Metallic:", "RVLFaderSpinEdit_Metallic", 0, 1,
       0},
      {RVLFaderSpinEdit_Crand, "Label_Crand", "Crand:", "RVLFaderSpinEdit_Crand", 0, 1, 0},
  };
  for (const TRow &Row : Rows) {
    Top += 30;
    FinishRowLabel(this, Row.Label, Row.Caption, Top);
    Row.Fader = FinishFader(this, Row.Name, Row.Min, Row.Max, Row.Initial, Top);
    // Named after the specular fader, this handler serves all eight; FinishFaderCode finds the
    // field from the sender.
    Row.Fader->OnChanged = [this](QObject *Sender) { RVLFaderSpinEdit_SpecularChanged(Sender); };
  }
  Top += 32;
  CheckBox_Conserve_Energy = new QCheckBox("Conserve Energy on Reflection", this);
  CheckBox_Conserve_Energy->setObjectName("CheckBox_Conserve_Energy");
  CheckBox_Conserve_Energy->setGeometry(8, Top, 300, 20);

  // The three components share both handlers: OnChanged writes the ambient colour to the finish,
  // OnChange only repaints the panel.
  for (TRVLSpinEdit *Edit :
       {RVLSpinEdit_Ambient_Red, RVLSpinEdit_Ambient_Green, RVLSpinEdit_Ambient_Blue}) {
    Edit->OnChanged = [this](QObject *Sender) { RVLSpinEdit_Ambient_RedChanged(Sender); };
    Edit->OnChange = [this](QObject *Sender) { RVLSpinEdit_Ambient_RedChange(Sender); };
  }
  // No live handler here, since the panel does not show the multiplier.
  RVLSpinEdit_Ambient_Multiplier->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_Ambient_MultiplierChanged(Sender);
  };
  Panel_Ambient->OnClick = [this](QObject *Sender) { Panel_AmbientClick(Sender); };
  // Like the check box of the form resource, this reacts also to the program's own changes;
  // Loading mutes them.
  connect(CheckBox_Conserve_Energy, &QCheckBox::toggled, this,
          [this] { CheckBox_Conserve_EnergyClick(); });
}

TRVLFinishDialogForm::~TRVLFinishDialogForm() = default;

void TRVLFinishDialogForm::Edit(PPersistent *Target) {
  // Another class gives null, which the next check catches, so LoadFinish runs only with a real
  // finish.
  Finish = dynamic_cast<PFinish *>(Target);
  RVL_CHECK_TEXT(Finish != nullptr, "Finish != NULL");
  LoadFinish();
}

void TRVLFinishDialogForm::Reload() {
  RVL_CHECK_TEXT(Finish != nullptr, "Finish != NULL");
  LoadFinish();
}

void TRVLFinishDialogForm::LoadFinish() {
  if (Finish == nullptr)
    return;
  // Held until the last control is set. Without it, a control that reports its new value would
  // push a command for a mere display.
  Loading = true;
  RVLSpinEdit_Ambient_Red->SetValue(Finish->Ambient.Red());
  RVLSpinEdit_Ambient_Green->SetValue(Finish->Ambient.Green());
  RVLSpinEdit_Ambient_Blue->SetValue(Finish->Ambient.Blue());
  RVLSpinEdit_Ambient_Multiplier->SetValue(Finish->Multiplier());
  // Set directly, because RVLSpinEdit_Ambient_RedChange returns while Loading is set.
  Panel_Ambient->SetColor(TColorToQColor(PColorToTColor(Finish->Ambient)));
  RVLFaderSpinEdit_Phong->SetValue(Finish->Phong());
  RVLFaderSpinEdit_Phong_Size->SetValue(Finish->PhongSize());
  RVLFaderSpinEdit_Specular->SetValue(Finish->Specular());
  RVLFaderSpinEdit_Diffuse->SetValue(Finish->Diffuse());
  RVLFaderSpinEdit_Metallic->SetValue(Finish->Metallic());
  RVLFaderSpinEdit_Brilliance->SetValue(Finish->Brilliance());
  RVLFaderSpinEdit_Roughness->SetValue(Finish->Roughness());
  RVLFaderSpinEdit_Crand->SetValue(Finish->Crand());
  // setChecked emits toggled when the state changes, so this line must stay ahead of the reset of
  // Loading.
  CheckBox_Conserve_Energy->setChecked(Finish->ConserveEnergyFlag());
  Loading = false;
}

// Compares addresses, so no cast of Sender is needed to find its code. The result is an int so
// that -1 can mean "no fader", which the unsigned codes could not express.
int TRVLFinishDialogForm::FinishFaderCode(QObject *Sender) const {
  const std::pair<const QObject *, std::uint8_t> Faders[] = {
      {RVLFaderSpinEdit_Specular, FinishSpecular},
      {RVLFaderSpinEdit_Diffuse, FinishDiffuse},
      {RVLFaderSpinEdit_Metallic, FinishMetallic},
      {RVLFaderSpinEdit_Phong, FinishPhong},
      {RVLFaderSpinEdit_Phong_Size, FinishPhongSize},
      {RVLFaderSpinEdit_Brilliance, FinishBrilliance},
      {RVLFaderSpinEdit_Roughness, FinishRoughness},
      {RVLFaderSpinEdit_Crand, FinishCrand}};
  for (const auto &Fader : Faders)
    if (Fader.first == Sender)
      return Fader.second;
  return -1;
}

void TRVLFinishDialogForm::RVLFaderSpinEdit_SpecularChanged(QObject *Sender) {
  if (Finish == nullptr || Loading)
    return;
  PFinish *Target = Finish;
  // From here a code of 0 or more also proves that Sender is one of the eight faders, which the
  // cast to TRVLFaderSpinEdit below relies on.
  const int Code = FinishFaderCode(Sender);
  if (Code >= 0) {
    auto *Command = new TRVLCommand(Target);
    Command->Code = static_cast<std::uint8_t>(Code);
    // The old value is read from the finish, not the control, which already shows the new one.
    Command->Value[0] = (Target->*FinishGetter(Command->Code))();
    PushCommand(Command);
    (Target->*FinishSetter(static_cast<std::uint8_t>(Code)))(
        static_cast<float>(static_cast<TRVLFaderSpinEdit *>(Sender)->GetValue()));
  }
  NotifyChange(Target, ChangeTypes(), true);
}

// Ambient is recorded and written as a whole, whichever component was edited. Going from (0.1,
// 0.1, 0.1) to red 0.5 stores all three 0.1 values, and Restore then keeps (0.5, 0.1, 0.1) for the
// way back.
void TRVLFinishDialogForm::RVLSpinEdit_Ambient_RedChanged(QObject *) {
  if (Finish == nullptr || Loading)
    return;
  PFinish *Target = Finish;
  auto *Command = new TRVLCommand(Target);
  Command->Code = FinishAmbient;
  Command->Value[0] = Target->Ambient.Red();
  Command->Value[1] = Target->Ambient.Green();
  Command->Value[2] = Target->Ambient.Blue();
  PushCommand(Command);
  // All three fields are read, so the sender does not matter.
  Target->Ambient.SetRed(static_cast<float>(RVLSpinEdit_Ambient_Red->GetValue()));
  Target->Ambient.SetGreen(static_cast<float>(RVLSpinEdit_Ambient_Green->GetValue()));
  Target->Ambient.SetBlue(static_cast<float>(RVLSpinEdit_Ambient_Blue->GetValue()));
  NotifyChange(Target, ChangeTypes(), true);
}

// Reads only the controls and paints only the panel, so it needs no finish and records nothing.
void TRVLFinishDialogForm::RVLSpinEdit_Ambient_RedChange(QObject *) {
  if (Loading)
    return;
  const PColor Shown(static_cast<float>(RVLSpinEdit_Ambient_Red->GetValue()),
                     static_cast<float>(RVLSpinEdit_Ambient_Green->GetValue()),
                     static_cast<float>(RVLSpinEdit_Ambient_Blue->GetValue()), 0, 0);
  Panel_Ambient->SetColor(TColorToQColor(PColorToTColor(Shown)));
}

void TRVLFinishDialogForm::Panel_AmbientClick(QObject *) {
  // ColorDialog is tested here because ExecuteColorDialog would have no dialog to show without it.
  if (Finish == nullptr || Dialog() == nullptr || Dialog()->ColorDialog.isNull())
    return;
  // Starts the dialog from the colour on the panel; a false return leaves finish and panel as they
  // were.
  TColor Chosen = QColorToTColor(Panel_Ambient->Color());
  if (!ExecuteColorDialog(Chosen))
    return;
  PFinish *Target = Finish;
  Panel_Ambient->SetColor(TColorToQColor(Chosen));
  // The old components must be saved before TColorToPColor overwrites Ambient below.
  auto *Command = new TRVLCommand(Target);
  Command->Code = FinishAmbient;
  Command->Value[0] = Target->Ambient.Red();
  Command->Value[1] = Target->Ambient.Green();
  Command->Value[2] = Target->Ambient.Blue();
  PushCommand(Command);
  // Keeps the three fields from recording commands of their own, so the whole choice remains one
  // command.
  Loading = true;
  TColorToPColor(Chosen, Target->Ambient);
  // The fields are filled from the finish and not from Chosen, so they show the values that were
  // actually stored.
  RVLSpinEdit_Ambient_Red->SetValue(Target->Ambient.Red());
  RVLSpinEdit_Ambient_Green->SetValue(Target->Ambient.Green());
  RVLSpinEdit_Ambient_Blue->SetValue(Target->Ambient.Blue());
  Loading = false;
  NotifyChange(Target, ChangeTypes(), true);
}

void TRVLFinishDialogForm::CheckBox_Conserve_EnergyClick() {
  // toggled also fires when LoadFinish sets the box, so the Loading test is what separates a
  // user's click from a reload.
  if (Finish == nullptr || Loading)
    return;
  PFinish *Target = Finish;
  auto *Command = new TRVLCommand(Target);
  Command->Code = FinishConserve;
  // This code uses Flag alone; Restore leaves Value untouched for it.
  Command->Flag = Target->ConserveEnergyFlag();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetConserveEnergyFlag(CheckBox_Conserve_Energy->isChecked());
}

// The multiplier has a code of its own, so restoring it leaves the ambient colour alone and the
// other way round.
void TRVLFinishDialogForm::RVLSpinEdit_Ambient_MultiplierChanged(QObject *) {
  if (Finish == nullptr || Loading)
    return;
  PFinish *Target = Finish;
  auto *Command = new TRVLCommand(Target);
  Command->Code = FinishMultiplier;
  // Only Value[0] is used, as for the faders, and Restore goes through the same getter and setter
  // path.
  Command->Value[0] = Target->Multiplier();
  PushCommand(Command);
  Target->SetMultiplier(static_cast<float>(RVLSpinEdit_Ambient_Multiplier->GetValue()));
  NotifyChange(Target, ChangeTypes(), true);
}

} // namespace RVL
