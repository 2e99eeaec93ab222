/*
 * Builds the controls for one light and turns each user edit into a change of that light plus an
 * undo command. Numbers, check boxes and shape references travel separate paths, and a small
 * integer kind ties a control to the parameter or property its command restores. Loading runs the
 * other way, from the light into the controls, and raises FLoading so that the swatch, check box
 * and target handlers ignore values set by code. The commands swap their stored state with the
 * light's, then notify and reload through the dialog. The two shape lists share one sorted vector,
 * whose order must match the combo items.
 */
#include "RVLLightDialogForm.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomShape.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

// Channels are numbered 0 red, 1 green and 2 blue, the same as kinds 0 to 2 of a float command.
// The default branch serves blue, so a caller must keep the channel within 0..2;
// LightDialogParameter does so with its case labels.
PFloatParameter &LightChannel(PLight &Light, int Channel) {
  switch (Channel) {
  case 0:
    return Light.LightColor().Red();
  case 1:
    return Light.LightColor().Green();
  default:
    return Light.LightColor().Blue();
  }
}

// The parameter of a float command's kind; fails for a kind outside 0..5.
PFloatParameter &LightDialogParameter(PLight &Light, signed char Kind) {
  switch (Kind) {
  case 0:
  case 1:
  case 2:
    return LightChannel(Light, Kind);
  case 3:
    return Light.Multiplier();
  case 4:
    return Light.FadeDistance();
  case 5:
    return Light.FadePower();
  default:
    break;
  }
  RVL_CHECK_TEXT(false, "false && \"not here\"");
  return Light.Multiplier();
}

// Tells of keys only where there are keys to tell of. A created key changes the key count, an edit
// of an already animated parameter changes a key, and a parameter without animation sends nothing
// here. ApplyFloatParameter follows the same choice for the first edit, so undo and redo report
// the same kind of change.
void NotifyLightParameter(TRVLCustomObjectDialog *Dialog, PLight *Light, PFloatParameter &P,
                          bool Created) {
  if (Created)
    Dialog->NotifyKeyCountChange(Light, P.Track());
  else if (IsAnimatedParameter(P))
    Dialog->NotifyKeyChange(Light, P.Track());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Commands

TRVLLightDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PLight *ALight)
    : Light(ALight) {
  RVL_CHECK_TEXT(ALight != nullptr, "ALight != NULL");
  SetDescription("Edit Object " + ALight->Interface().Caption());
}

TRVLLightDialogForm::TRVLFloatParameterCommand::~TRVLFloatParameterCommand() = default;

// Finds the parameter again from Kind on each call, so the command needs only the light and a
// number to reach it. The value itself is put back by DoRestore; what follows is for the
// listeners. Without a dialog the light is still restored, but nothing is told.
void TRVLLightDialogForm::TRVLFloatParameterCommand::Restore() {
  PFloatParameter &P = LightDialogParameter(*Light, Kind);
  DoRestore(P);
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Light, ChangeTypes(), true);
  // A command that holds a key stands for an edit that changed the number of keys, so its restore
  // is reported as a key count change.
  NotifyLightParameter(Dialog, Light, P, Key != nullptr);
  // The dialog may be editing another light by the time of an undo; then its controls must stay as
  // they are.
  if (Dialog->EditionTarget() == Light)
    Dialog->Reload();
}

TRVLLightDialogForm::TRVLCommand::TRVLCommand(PLight *ALight)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit Light"), Light(ALight) {}

TRVLLightDialogForm::TRVLCommand::~TRVLCommand() = default;

// Each case swaps the stored value with the light's, which lets the same call serve undo and redo.
// For example, when looks-like went from A to B the command holds A: undo sets A and keeps B, and
// redo sets B and keeps A. Kinds 0 to 2 use Shape and kinds 3 to 5 use Switch, so whoever creates
// the command must fill the matching field with the value before the edit.
void TRVLLightDialogForm::TRVLCommand::Restore() {
  ChangeTypes Types;
  bool Old = false;
  PCustomShape *OldShape = nullptr;
  switch (Kind) {
  case 0:
    OldShape = Light->LooksLike();
    Light->SetLooksLike(Shape);
    Shape = OldShape;
    Types << ctReferences;
    break;
  case 1:
    OldShape = Light->ProjectedThrough();
    Light->SetProjectedThrough(Shape);
    Shape = OldShape;
    Types << ctReferences;
    break;
  // Kind 2 moves both references together and reads the old shape from one of them, which works
  // because they are equal whenever it is used. After a detach of S both are null and Shape is S:
  // undo sets both to S and stores null, and redo clears both and stores S again.
  case 2:
    OldShape = Light->ProjectedThrough();
    Light->SetProjectedThrough(Shape);
    Light->SetLooksLike(Shape);
    Shape = OldShape;
    Types << ctReferences;
    break;
  case 3:
    Old = Light->Shadowless();
    Light->SetShadowless(Switch);
    Switch = Old;
    break;
  case 4:
    Old = Light->MediaAttenuation();
    Light->SetMediaAttenuation(Switch);
    Switch = Old;
    break;
  case 5:
    Old = Light->MediaInteraction();
    Light->SetMediaInteraction(Switch);
    Switch = Old;
    break;
  default:
    RVL_CHECK_TEXT(false, "false && \"not here\"");
  }
  // The swap is already done at this point, so a command without a dialog changes the light
  // silently.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Light, Types, false);
  if (Dialog->EditionTarget() == Light)
    Dialog->Reload();
}

// The light is dereferenced while the base is being built, before any check could run, so ALight
// must not be null. The base works on the three colour channels together, which makes a pick in
// the colour dialog one undo step.
TRVLLightDialogForm::TRVLLightColorCommand::TRVLLightColorCommand(PLight *ALight)
    : TRVLColorChannelsCommand(ALight, ALight->LightColor().Red(), ALight->LightColor().Green(),
                               ALight->LightColor().Blue(), true),
      Light(ALight) {}

TRVLLightDialogForm::TRVLLightColorCommand::~TRVLLightColorCommand() = default;

// ---------------------------------------------------------------------------------------------
// The form

namespace {

const int LightFormLabelLeft = 4;
const int LightFormEditLeft = 96;
const int LightFormWidth = 232;

// Draws a separator across the form with the label margin on both sides: 232 - 2 * 4 gives a width
// of 224. The parent owns the frame, so callers may ignore the result.
QFrame *LightFormLine(QWidget *Parent, int Top) {
  auto *Line = new QFrame(Parent);
  Line->setFrameShape(QFrame::HLine);
  Line->setFrameShadow(QFrame::Sunken);
  Line->setGeometry(LightFormLabelLeft, Top, LightFormWidth - 2 * LightFormLabelLeft, 2);
  return Line;
}

} // namespace

TRVLLightDialogForm::TRVLLightDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  setObjectName(QStringLiteral("RVLLightDialogForm"));
  resize(LightFormWidth, 400);
  auto *Label6 = new QLabel(QStringLiteral("Color:"), this);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setGeometry(LightFormLabelLeft, 22, 80, 16);
  Panel_Color = new TRVLColorPanel(this);
  Panel_Color->setObjectName(QStringLiteral("Panel_Color"));
  Panel_Color->setFrameShadow(QFrame::Sunken);
  Panel_Color->setGeometry(LightFormEditLeft, 20, LightFormWidth - LightFormEditLeft - 4, 20);
  Panel_Color->OnClick = [this](QObject *Sender) { Panel_ColorClick(Sender); };

  // Takes the member pointer by reference and fills it in. The event filter is what brings a right
  // click on the label to the parameter menu; a label made without it would have no menu.
  auto MakeLabel = [this](TRVLParameterLabel *&Label, const char *Name, const char *Caption,
                          int Top) {
    Label = new TRVLParameterLabel(this);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setText(QString::fromLatin1(Caption));
    Label->setGeometry(LightFormLabelLeft, Top, LightFormEditLeft - LightFormLabelLeft - 2, 16);
    Label->installEventFilter(this);
  };
  // A fader covers 0..1 and is 40 high, so the rows at 46, 90 and 134 leave gaps of 4. Its label
  // sits 2 lower than the fader to line up with it.
  auto MakeFader = [this, &MakeLabel](TRVLParameterLabel *&Label, const char *LabelName,
                                      const char *Caption, TRVLFaderSpinEdit *&Fader,
                                      const char *Name, int Top) {
    MakeLabel(Label, LabelName, Caption, Top + 2);
    Fader = new TRVLFaderSpinEdit(this);
    Fader->setObjectName(QString::fromLatin1(Name));
    Fader->SetMin(0);
    Fader->SetMax(1);
    Fader->SetValue(1);
    Fader->SetLabel(1, QStringLiteral("Min"));
    Fader->SetLabel(2, QStringLiteral("Max"));
    Fader->setGeometry(LightFormEditLeft, Top, LightFormWidth - LightFormEditLeft - 4, 40);
    // The two events do different work: OnChange only repaints the swatch from the three faders,
    // while OnChanged writes the light and pushes a command. Joining them would record a step for
    // each repaint.
    Fader->OnChange = [this](QObject *Sender) { RVLFaderSpinEdit_RedChange(Sender); };
    Fader->OnChanged = [this](QObject *Sender) { RVLFaderSpinEdit_RedChanged(Sender); };
  };
  MakeFader(ParameterLabel_Red, "ParameterLabel_Red", "Red", RVLFaderSpinEdit_Red,
            "RVLFaderSpinEdit_Red", 46);
  MakeFader(ParameterLabel_Green, "ParameterLabel_Green", "Green", RVLFaderSpinEdit_Green,
            "RVLFaderSpinEdit_Green", 90);
  MakeFader(ParameterLabel_Blue, "ParameterLabel_Blue", "Blue", RVLFaderSpinEdit_Blue,
            "RVLFaderSpinEdit_Blue", 134);

  auto MakeSpin = [this, &MakeLabel](TRVLParameterLabel *&Label, const char *LabelName,
                                     const char *Caption, TRVLSpinEdit *&Spin, const char *Name,
                                     double Max, int Top) {
    MakeLabel(Label, LabelName, Caption, Top + 2);
    Spin = new TRVLSpinEdit(this);
    Spin->setObjectName(QString::fromLatin1(Name));
    Spin->SetMin(0);
    Spin->SetMax(Max);
    Spin->SetDecimalPlaces(3);
    Spin->SetEditDecimalPlaces(3);
    Spin->setGeometry(LightFormEditLeft, Top, LightFormWidth - LightFormEditLeft - 4, 20);
    // Spin edits share the faders' commit handler, which tells the controls apart by sender. They
    // have no OnChange because none of them affects the swatch.
    Spin->OnChanged = [this](QObject *Sender) { RVLFaderSpinEdit_RedChanged(Sender); };
  };
  MakeSpin(ParameterLabel_Multiplier, "ParameterLabel_Multiplier",
           "Multiplier:", RVLSpinEdit_Multiplier, "RVLSpinEdit_Multiplier", 10, 180);
  RVLSpinEdit_Multiplier->SetValue(1);
  LightFormLine(this, 206);
  MakeSpin(ParameterLabel_FadeDistance, "ParameterLabel_FadeDistance",
           "Fade Distance:", RVLSpinEdit_FadeDistance, "RVLSpinEdit_FadeDistance", 5000, 212);
  MakeSpin(ParameterLabel_FadePower, "ParameterLabel_FadePower",
           "Fade Power:", RVLSpinEdit_FadePower, "RVLSpinEdit_FadePower", 5000, 236);
  LightFormLine(this, 262);

  auto MakeCheck = [this](QCheckBox *&Box, const char *Name, const char *Caption, int Top) {
    Box = new QCheckBox(QString::fromLatin1(Caption), this);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->setGeometry(LightFormLabelLeft + 4, Top, LightFormWidth - 16, 17);
    // The toggled signal also fires when code changes the box, so the handler relies on FLoading
    // to tell a load from a click. Box is captured as a copy of the pointer, which gives each
    // connection its own box.
    connect(Box, &QCheckBox::toggled, this, [this, Box](bool) { CheckBox_ShadowlessClick(Box); });
  };
  MakeCheck(CheckBox_Shadowless, "CheckBox_Shadowless", "Shadowless", 268);
  MakeCheck(CheckBox_MediaAttenuation, "CheckBox_MediaAttenuation", "Media Attenuation", 288);
  MakeCheck(CheckBox_MediaInteraction, "CheckBox_MediaInteraction", "Media Interaction", 308);
  LightFormLine(this, 330);

  // Makes one shape row: label, combo and edit button. The combo is 232 - 96 - 30 = 106 wide and
  // ends at 202, leaving 4 before the button at 206. Both combos use the same item callbacks,
  // since they list the same shapes; only their OnChanged handlers differ. The button starts
  // disabled until a load finds a shape to edit.
  auto MakeTarget = [this](TRVLComboBox *&Box, const char *Name, const char *LabelName,
                           const char *Caption, QToolButton *&Button, const char *ButtonName,
                           const char *Hint, int Top) {
    auto *Label = new QLabel(QString::fromLatin1(Caption), this);
    Label->setObjectName(QString::fromLatin1(LabelName));
    Label->setGeometry(LightFormLabelLeft, Top + 3, LightFormEditLeft - LightFormLabelLeft - 2, 16);
    Box = new TRVLComboBox(this);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->SetHintWidth(120);
    Box->SetHintHeight(48);
    Box->setGeometry(LightFormEditLeft, Top, LightFormWidth - LightFormEditLeft - 30, 22);
    Box->OnGetEnabledItem = [this](QObject *Sender, int Index, bool &Enabled) {
      RVLComboBox_LooksLikeGetEnabledItem(Sender, Index, Enabled);
    };
    Box->OnGetImageIndex = [this](QObject *Sender, int Index, int &Image) {
      RVLComboBox_LooksLikeGetImageIndex(Sender, Index, Image);
    };
    Button = new QToolButton(this);
    Button->setObjectName(QString::fromLatin1(ButtonName));
    Button->setToolTip(QString::fromLatin1(Hint));
    Button->setText(QStringLiteral("..."));
    Button->setEnabled(false);
    Button->setGeometry(LightFormWidth - 26, Top, 22, 22);
  };
  MakeTarget(RVLComboBox_LooksLike, "RVLComboBox_LooksLike", "Label7",
             "Looks Like:", SpeedButton_EditLooksLike, "SpeedButton_EditLooksLike",
             "Edit Looks Like Target", 336);
  MakeTarget(RVLComboBox_ProjectedThrough, "RVLComboBox_ProjectedThrough", "Label8",
             "Projected Through:", SpeedButton_EditProjectedThrough,
             "SpeedButton_EditProjectedThrough", "Projected Through Target", 364);
  RVLComboBox_LooksLike->OnChanged = [this](QObject *Sender) {
    RVLComboBox_LooksLikeChanged(Sender);
  };
  RVLComboBox_ProjectedThrough->OnChanged = [this](QObject *Sender) {
    RVLComboBox_ProjectedThroughChanged(Sender);
  };
  connect(SpeedButton_EditLooksLike, &QToolButton::clicked, this,
          [this] { SpeedButton_EditLooksLikeClick(); });
  connect(SpeedButton_EditProjectedThrough, &QToolButton::clicked, this,
          [this] { SpeedButton_EditProjectedThroughClick(); });
  if (TRVLCustomDialog *Owner = this->Dialog())
    if (Owner->ImageList != nullptr) {
      RVLComboBox_LooksLike->SetImageList(Owner->ImageList->Images);
      RVLComboBox_ProjectedThrough->SetImageList(Owner->ImageList->Images);
    }

  // The chain can only be linked once all these controls exist. The colour panel comes last in it
  // although it stands at the top of the form.
  QWidget *Order[] = {
      RVLFaderSpinEdit_Red,   RVLFaderSpinEdit_Green,       RVLFaderSpinEdit_Blue,
      RVLSpinEdit_Multiplier, RVLSpinEdit_FadeDistance,     RVLSpinEdit_FadePower,
      CheckBox_Shadowless,    CheckBox_MediaAttenuation,    CheckBox_MediaInteraction,
      RVLComboBox_LooksLike,  RVLComboBox_ProjectedThrough, Panel_Color};
  for (size_t I = 1; I < sizeof Order / sizeof Order[0]; ++I)
    setTabOrder(Order[I - 1], Order[I]);
}

TRVLLightDialogForm::~TRVLLightDialogForm() = default;

int TRVLLightDialogForm::ColorByte(double Value) { return ColorChannelByte(Value); }

// Shows a parameter's value at Frame together with the state of its label, so the two cannot
// disagree. Control may be a fader or a spin edit; for another type just the label is updated.
// Label must really be a TRVLParameterLabel, as the cast is unchecked.
void TRVLLightDialogForm::ShowNumber(QObject *Control, QWidget *Label, PFloatParameter &P,
                                     int Frame) {
  if (auto *Fader = dynamic_cast<TRVLFaderSpinEdit *>(Control))
    Fader->SetValue(P.Value(Frame));
  else if (auto *Spin = dynamic_cast<TRVLSpinEdit *>(Control))
    Spin->SetValue(P.Value(Frame));
  static_cast<TRVLParameterLabel *>(Label)->SetCheckLabelState(GetParameterState(P, Frame));
}

// Copies the light into the controls. With All false it refreshes just the numbers and their
// labels, leaving the check boxes and the shape lists alone, which spares gathering and sorting
// the scene's shapes again.
void TRVLLightDialogForm::LoadControls(bool All) {
  FLoading = true;
  const int Frame = GetFrameOnEdition();
  ShowNumber(RVLFaderSpinEdit_Red, ParameterLabel_Red, FLight->LightColor().Red(), Frame);
  ShowNumber(RVLFaderSpinEdit_Green, ParameterLabel_Green, FLight->LightColor().Green(), Frame);
  ShowNumber(RVLFaderSpinEdit_Blue, ParameterLabel_Blue, FLight->LightColor().Blue(), Frame);
  if (All) {
    CheckBox_Shadowless->setChecked(FLight->Shadowless());
    CheckBox_MediaAttenuation->setChecked(FLight->MediaAttenuation());
    CheckBox_MediaInteraction->setChecked(FLight->MediaInteraction());
  }
  ShowNumber(RVLSpinEdit_FadePower, ParameterLabel_FadePower, FLight->FadePower(), Frame);
  ShowNumber(RVLSpinEdit_FadeDistance, ParameterLabel_FadeDistance, FLight->FadeDistance(), Frame);
  ShowNumber(RVLSpinEdit_Multiplier, ParameterLabel_Multiplier, FLight->Multiplier(), Frame);
  if (All)
    FillTargetComboBoxes();
  // The swatch handler does nothing while FLoading is set, so it is called by hand once the flag
  // is down; otherwise the swatch would keep the colour of the previous load.
  FLoading = false;
  RVLFaderSpinEdit_RedChange(RVLFaderSpinEdit_Red);
}

// Target must be a light: any other object, or null, leaves FLight null and fails the check before
// a control is touched.
void TRVLLightDialogForm::Edit(PPersistent *Target) {
  FLight = dynamic_cast<PLight *>(Target);
  RVL_CHECK_TEXT(FLight != nullptr, "FLight != NULL");
  LoadControls(true);
}

void TRVLLightDialogForm::Reload() {
  RVL_CHECK_TEXT(FLight != nullptr, "FLight != NULL");
  LoadControls(true);
}

void TRVLLightDialogForm::ReloadParameters() {
  RVL_CHECK_TEXT(FLight != nullptr, "FLight!=NULL");
  LoadControls(false);
}

// Serves all three faders and therefore reads them all, whichever one moved. It changes only what
// is shown, never the light. The bytes are kept because Panel_ColorClick hands them to the colour
// dialog as the starting colour.
void TRVLLightDialogForm::RVLFaderSpinEdit_RedChange(QObject *) {
  if (FLight == nullptr || FLoading)
    return;
  // Rounded and held in range, so that the swatch and the colour dialog's answer agree with
  // the faders: a value shown as its own byte comes back unchanged.
  FShownBytes[0] = ColorByte(RVLFaderSpinEdit_Red->GetValue());
  FShownBytes[1] = ColorByte(RVLFaderSpinEdit_Green->GetValue());
  FShownBytes[2] = ColorByte(RVLFaderSpinEdit_Blue->GetValue());
  Panel_Color->SetColor(QColor(FShownBytes[0], FShownBytes[1], FShownBytes[2]));
}

// Maps a control or its label to a parameter, so that edits and the right-click menu share one
// table. The row number is the kind: row 4, for instance, is the fade distance, which is also case
// 4 of LightDialogParameter. The rows must keep that order. An unknown sender gives null and
// leaves Kind untouched. FLight must be set, as it is dereferenced.
PFloatParameter *TRVLLightDialogForm::ParameterOf(QObject *Sender, signed char &Kind) const {
  QObject *const Controls[6][2] = {{RVLFaderSpinEdit_Red, ParameterLabel_Red},
                                   {RVLFaderSpinEdit_Green, ParameterLabel_Green},
                                   {RVLFaderSpinEdit_Blue, ParameterLabel_Blue},
                                   {RVLSpinEdit_Multiplier, ParameterLabel_Multiplier},
                                   {RVLSpinEdit_FadeDistance, ParameterLabel_FadeDistance},
                                   {RVLSpinEdit_FadePower, ParameterLabel_FadePower}};
  for (signed char I = 0; I < 6; ++I)
    if (Sender == Controls[I][0] || Sender == Controls[I][1]) {
      Kind = I;
      return &LightDialogParameter(*FLight, I);
    }
  return nullptr;
}

// Records and applies the edit at the current frame, then pushes the command and tells the
// listeners. Command passes to PushCommand, which may drop it at once, so it must not be used
// after that; whether a key was created is therefore kept in a local.
void TRVLLightDialogForm::ApplyFloatParameter(PFloatParameter &P,
                                              TRVLFloatParameterCommand *Command, double Value) {
  const bool Created = RecordFloatParameterEdit(P, *Command, Value, GetFrameOnEdition());
  PushCommand(Command);
  NotifyChange(FLight, ChangeTypes(), true);
  if (Created)
    NotifyKeyCountChange(FLight, P.Track());
  else if (IsAnimatedParameter(P))
    NotifyKeyChange(FLight, P.Track());
}

// Commit handler of the three faders and three spin edits. The sender's row in ParameterOf gives
// the kind that the command needs to find the same parameter again on undo.
void TRVLLightDialogForm::RVLFaderSpinEdit_RedChanged(QObject *Sender) {
  if (FLight == nullptr)
    return;
  signed char Kind = 0;
  PFloatParameter *P = ParameterOf(Sender, Kind);
  if (P == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FLight);
  Command->Kind = Kind;
  double Value = 0;
  if (auto *Fader = dynamic_cast<TRVLFaderSpinEdit *>(Sender))
    Value = Fader->GetValue();
  else
    Value = static_cast<TRVLSpinEdit *>(Sender)->GetValue();
  ApplyFloatParameter(*P, Command, Value);
  // Must list the labels in the order of ParameterOf, because Kind indexes it. The control is then
  // filled from the parameter rather than left with what was typed, and the label picks up a state
  // that the edit may have changed, such as by a new key.
  QWidget *Labels[6] = {ParameterLabel_Red,          ParameterLabel_Green,
                        ParameterLabel_Blue,         ParameterLabel_Multiplier,
                        ParameterLabel_FadeDistance, ParameterLabel_FadePower};
  ShowNumber(Sender, Labels[Kind], *P, GetFrameOnEdition());
}

// Lets the colour dialog edit all three channels under a single command, whose ownership goes to
// ChooseColorChannels. A cancelled dialog ends here without a notification.
void TRVLLightDialogForm::Panel_ColorClick(QObject *) {
  if (FLight == nullptr || Dialog() == nullptr)
    return;
  const TRVLColorDialogAnswer Answer = ChooseColorChannels(
      *this, *Panel_Color, FShownBytes,
      std::unique_ptr<TRVLColorChannelsCommand>(new TRVLLightColorCommand(FLight)));
  if (Answer == TRVLColorDialogAnswer::Cancelled)
    return;
  // The light's channels have moved, so the faders are read back from it at the current frame.
  // FLoading keeps the swatch handler from running on a half-updated mix, such as the new red with
  // the old green and blue.
  if (Answer == TRVLColorDialogAnswer::Moved) {
    const int Frame = GetFrameOnEdition();
    FLoading = true;
    RVLFaderSpinEdit_Red->SetValue(FLight->LightColor().Red().Value(Frame));
    RVLFaderSpinEdit_Green->SetValue(FLight->LightColor().Green().Value(Frame));
    RVLFaderSpinEdit_Blue->SetValue(FLight->LightColor().Blue().Value(Frame));
    FLoading = false;
  }
  NotifyChange(FLight, ChangeTypes(), true);
}

// Handles all three boxes. The command gets the value the light has now, not the one clicked,
// since Restore swaps it back in.
void TRVLLightDialogForm::CheckBox_ShadowlessClick(QObject *Sender) {
  if (FLight == nullptr || FLoading)
    return;
  auto *Command = new TRVLCommand(FLight);
  auto *Box = static_cast<QCheckBox *>(Sender);
  if (Box == CheckBox_Shadowless) {
    Command->Kind = 3;
    Command->Switch = FLight->Shadowless();
  } else if (Box == CheckBox_MediaAttenuation) {
    Command->Kind = 4;
    Command->Switch = FLight->MediaAttenuation();
  } else {
    Command->Kind = 5;
    Command->Switch = FLight->MediaInteraction();
  }
  // Pushed before the switch is set: a locked manager restores and drops the command at once,
  // and its reload may set the box back, so the clicked state is read first and shown again.
  const bool On = Box->isChecked();
  PushCommand(Command);
  if (Box == CheckBox_Shadowless)
    FLight->SetShadowless(On);
  else if (Box == CheckBox_MediaAttenuation)
    FLight->SetMediaAttenuation(On);
  else
    FLight->SetMediaInteraction(On);
  // Setting the box can fire toggled again, which would come back here and push a second command;
  // the flag stops that.
  FLoading = true;
  Box->setChecked(On);
  FLoading = false;
  // Told at once, as its undo tells it.
  NotifyChange(FLight, ChangeTypes(), false);
}

// Serves the labels of all six parameters. X and Y are relative to the label, so they are mapped
// through it to the screen position where the menu opens.
void TRVLLightDialogForm::ParameterLabel_FadeDistanceMouseUp(QObject *Sender,
                                                             Qt::MouseButton Button, int X, int Y) {
  if (FLight == nullptr || Button != Qt::RightButton)
    return;
  signed char Kind = 0;
  PFloatParameter *P = ParameterOf(Sender, Kind);
  if (P == nullptr)
    return;
  RequestParameterPopupMenu(FLight, *P, static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

// Catches the mouse release on the parameter labels that MakeLabel registered. The release is
// consumed for each mouse button, though only the right one opens a menu; all other events go on
// to the base class.
bool TRVLLightDialogForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::MouseButtonRelease &&
      dynamic_cast<TRVLParameterLabel *>(Watched) != nullptr) {
    auto *Mouse = static_cast<QMouseEvent *>(Event);
    const QPoint At = Mouse->position().toPoint();
    ParameterLabel_FadeDistanceMouseUp(Watched, Mouse->button(), At.x(), At.y());
    return true;
  }
  return TRVLCustomObjectDialogForm::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------------------------------------
// The target lists

void TRVLLightDialogForm::FillTargetComboBoxes() {
  RVL_CHECK_TEXT(FLight != nullptr, "FLight != NULL");
  // Both boxes get identical items, so one vector and one set of callbacks can serve them. Item 0
  // stands for no shape, which shifts the rest by one: with shapes Ape and Box, item 1 is vector
  // entry 0 and item 2 is entry 1. Callers raise FLoading first, so that resetting the boxes is
  // not taken for a choice by the user.
  TRVLComboBox *Boxes[2] = {RVLComboBox_LooksLike, RVLComboBox_ProjectedThrough};
  for (TRVLComboBox *Box : Boxes) {
    Box->SetItemIndex(-1);
    Box->clear();
    Box->addItem(QStringLiteral("<<none>>"));
  }
  FCustomShapesVector.clear();
  PScene *Scene = FLight->Interface().Scene();
  if (Scene != nullptr) {
    // The scene's collections are gathered through their common model type, and the cast leaves
    // out whatever is not a custom shape.
    auto Add = [this](PModel *Model) {
      if (auto *Shape = dynamic_cast<PCustomShape *>(Model))
        FCustomShapesVector.push_back(Shape);
    };
    for (int I = 0; I < Scene->Solids().Count(); ++I)
      Add(Scene->Solids()[I]);
    for (int I = 0; I < Scene->Patches().Count(); ++I)
      Add(Scene->Patches()[I]);
    for (int I = 0; I < Scene->LightGroups().Count(); ++I)
      Add(Scene->LightGroups()[I]);
    for (int I = 0; I < Scene->CSGs().Count(); ++I)
      Add(Scene->CSGs()[I]);
    // Sorting must come before the items are added, since the callbacks rely on equal positions.
    // Names compare by character code, so "Zed" comes before "ape"; shapes with equal names keep
    // the order in which they were gathered.
    std::stable_sort(FCustomShapesVector.begin(), FCustomShapesVector.end(),
                     [](PCustomShape *A, PCustomShape *B) { return A->Name() < B->Name(); });
    for (PCustomShape *Shape : FCustomShapesVector)
      for (TRVLComboBox *Box : Boxes)
        Box->addItem(QString::fromStdString(Shape->Name()));
  }
  auto IndexOf = [&Boxes](PCustomShape *Shape) {
    return Shape == nullptr
               ? 0
               : std::max(0, Boxes[0]->findText(QString::fromStdString(Shape->Name()),
                                                Qt::MatchExactly | Qt::MatchCaseSensitive));
  };
  RVLComboBox_LooksLike->SetItemIndex(Scene == nullptr ? 0 : IndexOf(FLight->LooksLike()));
  RVLComboBox_ProjectedThrough->SetItemIndex(
      Scene == nullptr ? 0 : IndexOf(FLight->ProjectedThrough()));
  // The buttons follow the light's references, not the selected items.
  SpeedButton_EditProjectedThrough->setEnabled(FLight->ProjectedThrough() != nullptr);
  SpeedButton_EditLooksLike->setEnabled(FLight->LooksLike() != nullptr);
}

void TRVLLightDialogForm::RVLComboBox_LooksLikeGetEnabledItem(QObject *, int Index,
                                                              bool &ItemEnabled) {
  if (FLight == nullptr || Index < 0) {
    ItemEnabled = false;
    return;
  }
  if (Index == 0) {
    ItemEnabled = true;
    return;
  }
  // Index is at least 1 here, so the subtraction cannot wrap to a huge unsigned value. A failure
  // means the combo and the vector have got out of step.
  RVL_CHECK_TEXT(static_cast<size_t>(Index - 1) < FCustomShapesVector.size(),
                 "Index < FCustomShapesVector.Count()");
  ItemEnabled = FLight->OkToReferTo(static_cast<PModel *>(FCustomShapesVector[Index - 1]));
}

void TRVLLightDialogForm::RVLComboBox_LooksLikeGetImageIndex(QObject *, int Index,
                                                             int &ImageIndex) {
  ImageIndex = -1;
  if (FLight == nullptr || Index <= 0)
    return;
  RVL_CHECK_TEXT(static_cast<size_t>(Index - 1) < FCustomShapesVector.size(),
                 "Index < FCustomShapesVector.Count()");
  ImageIndex = FCustomShapesVector[Index - 1]->Interface().ImageIndex();
}

// Common path of both shape combos; Kind is 0 for looks-like and 1 for projected-through, matching
// the command's kinds. Item 0 leaves Found null, which clears the reference. Choosing the shape
// already set pushes nothing, so no empty undo step appears.
void TRVLLightDialogForm::TargetChanged(int Kind, TRVLComboBox *Box) {
  if (FLight == nullptr || FLoading)
    return;
  PCustomShape *Current = Kind == 0 ? FLight->LooksLike() : FLight->ProjectedThrough();
  PCustomShape *Found = nullptr;
  if (Box->ItemIndex() > 0 && FLight->Interface().Scene() != nullptr) {
    // The chosen text is matched against the names in the vector, and the first shape with that
    // name is taken.
    const std::string Name = Box->currentText().toStdString();
    for (PCustomShape *Shape : FCustomShapesVector)
      if (Shape->Name() == Name) {
        Found = Shape;
        break;
      }
  }
  if (Found != Current) {
    auto *Command = new TRVLCommand(FLight);
    Command->Kind = static_cast<signed char>(Kind);
    // The shape from before the edit goes into the command; the first Restore puts it back and
    // keeps the new one for redo.
    Command->Shape = Current;
    if (Kind == 0)
      FLight->SetLooksLike(Found);
    else
      FLight->SetProjectedThrough(Found);
    PushCommand(Command);
    // Told at once, as its undo tells it.
    NotifyChange(FLight, ChangeTypes{ctReferences}, false);
  }
  (Kind == 0 ? SpeedButton_EditLooksLike : SpeedButton_EditProjectedThrough)
      ->setEnabled((Kind == 0 ? FLight->LooksLike() : FLight->ProjectedThrough()) != nullptr);
}

void TRVLLightDialogForm::RVLComboBox_LooksLikeChanged(QObject *) {
  TargetChanged(0, RVLComboBox_LooksLike);
}

void TRVLLightDialogForm::RVLComboBox_ProjectedThroughChanged(QObject *) {
  TargetChanged(1, RVLComboBox_ProjectedThrough);
}

// Asks for the referenced shape to be selected instead of changing the light, so there is no
// command. The reference is tested again here rather than trusting the button's enabled state.
void TRVLLightDialogForm::SpeedButton_EditLooksLikeClick() {
  if (FLight != nullptr && !FLoading && FLight->LooksLike() != nullptr)
    RequestObjectSelection(FLight->LooksLike());
}

void TRVLLightDialogForm::SpeedButton_EditProjectedThroughClick() {
  if (FLight != nullptr && !FLoading && FLight->ProjectedThrough() != nullptr)
    RequestObjectSelection(FLight->ProjectedThrough());
}

// A change of references or flags can alter which shapes exist or may be referred to, so the lists
// are rebuilt for those two types only. The base class is told in each case.
void TRVLLightDialogForm::DoOnChangeNotification(ChangeTypes Types) {
  if (FLight != nullptr && FLight->Interface().Scene() != nullptr &&
      (Types.Contains(ctReferences) || Types.Contains(ctFlags))) {
    // Rebuilding moves the selected items, and without the flag TargetChanged could read that as a
    // choice and alter the light.
    FLoading = true;
    FillTargetComboBoxes();
    FLoading = false;
  }
  TRVLCustomObjectDialogForm::DoOnChangeNotification(Types);
}

} // namespace RVL
