/*
 * Builds the camera roll-up, fills it from the edited camera and turns each field change into an
 * undoable command. Edit and Reload both go through LoadCamera, which copies the camera into the
 * controls while FLoading holds back the handlers of the plain settings and the sky. Animatable
 * numbers are addressed by a kind number that picks the parameter, the field and the label alike,
 * so these tables must stay in one order. Plain settings use a second numbering, shared by
 * SettingChanged, SkyChanged and the command's Restore. A command is filled with the old value
 * before it is pushed, and its Restore then works on the camera and refreshes the form.
 */
#include "RVLCameraDialogForm.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpin.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

const int CameraFormLabelLeft = 4;
const int CameraFormEditLeft = 96;
const int CameraFormWidth = 232;

} // namespace

// ---------------------------------------------------------------------------------------------
// Commands

TRVLCameraDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PCamera *ACamera)
    : Camera(ACamera) {
  // The check comes before the description, which already dereferences the camera for its caption.
  RVL_CHECK_TEXT(ACamera != nullptr, "ACamera != NULL");
  SetDescription("Edit Object " + ACamera->Interface().Caption());
}

TRVLCameraDialogForm::TRVLFloatParameterCommand::~TRVLFloatParameterCommand() = default;

// The one place that maps a kind to a camera parameter: Restore, ShowFloat, the change handler and
// the label menu all use it. Its order must match FloatField and FloatLabel, or a field would edit
// a different parameter from the one it shows.
PFloatParameter &TRVLCameraDialogForm::TRVLFloatParameterCommand::Parameter(PCamera &Camera,
                                                                            int Kind) {
  switch (Kind) {
  case 0:
    return Camera.LookAt().X();
  case 1:
    return Camera.LookAt().Y();
  case 2:
    return Camera.LookAt().Z();
  case 3:
    return Camera.FocalPoint().X();
  case 4:
    return Camera.FocalPoint().Y();
  case 5:
    return Camera.FocalPoint().Z();
  case 6:
    return Camera.Fovx();
  case 7:
    return Camera.HorizontalRange();
  case 8:
    return Camera.RollAngle();
  default:
    break;
  }
  RVL_CHECK_TEXT(false, "false && \"not here\"");
  return Camera.RollAngle();
}

void TRVLCameraDialogForm::TRVLFloatParameterCommand::Restore() {
  PFloatParameter &P = Parameter(*Camera, Kind);
  DoRestore(P);
  // Key is looked at after DoRestore has run, so the notification describes the state that the
  // restore left behind.
  NotifyFloatParameterRestore(Dialog, Camera, P, Key != nullptr);
}

TRVLCameraDialogForm::TRVLCommand::TRVLCommand(PCamera *ACamera) : Camera(ACamera) {
  SetDescription("Edit Object " + ACamera->Name());
}

TRVLCameraDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLCameraDialogForm::TRVLCommand::Restore() {
  // The caller reads the camera's present value as the argument Old, so it is saved before the
  // setter overwrites it.
  auto SwapFloat = [this](float Old, void (PCamera::*Set)(float)) {
    (Camera->*Set)(Float);
    Float = Old;
  };
  switch (Kind) {
  case 0:
    SwapFloat(Camera->AspectRatio(), &PCamera::SetAspectRatio);
    break;
  case 1: {
    const unsigned char Old = Camera->CameraType();
    Camera->SetCameraType(static_cast<PCamera::Camera_Type>(CameraType));
    CameraType = Old;
    break;
  }
  case 2: {
    const bool Old = Camera->UseFocalBlur();
    Camera->SetUseFocalBlur(Bool);
    Bool = Old;
    break;
  }
  case 3:
    SwapFloat(Camera->Confidence(), &PCamera::SetConfidence);
    break;
  case 4:
    SwapFloat(Camera->Variance(), &PCamera::SetVariance);
    break;
  case 5: {
    const int Old = Camera->Samples();
    Camera->SetSamples(Integer);
    Integer = Old;
    break;
  }
  case 6:
    SwapFloat(Camera->Aperture(), &PCamera::SetAperture);
    break;
  case 7:
    SwapFloat(Camera->SkyX(), &PCamera::SetSkyX);
    break;
  case 8:
    SwapFloat(Camera->SkyY(), &PCamera::SetSkyY);
    break;
  case 9:
    SwapFloat(Camera->SkyZ(), &PCamera::SetSkyZ);
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  // Without a dialog the camera is still restored; just the notification and the refresh are left
  // out.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Camera, ChangeTypes(), Kind == 0 || Kind >= 7);
  // By the time of an undo the dialog may be editing something else, and then its form has nothing
  // of this camera to refresh.
  if (Dialog->EditionTarget() == Camera)
    Dialog->Reload();
}

// ---------------------------------------------------------------------------------------------
// The form

TRVLCameraDialogForm::TRVLCameraDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  setObjectName(QStringLiteral("RVLCameraDialogForm"));
  // 232 - 96 - 4 leaves 132 for a field that fills the right column.
  const int FieldWidth = CameraFormWidth - CameraFormEditLeft - 4;
  auto MakeParameterLabel = [this](TRVLParameterLabel *&Label, const char *Name,
                                   const char *Caption, int Top) {
    Label = new TRVLParameterLabel(this);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setText(QString::fromLatin1(Caption));
    Label->setGeometry(CameraFormLabelLeft, Top + 2, CameraFormEditLeft - CameraFormLabelLeft - 2,
                       16);
    // Sends the label's mouse events through eventFilter, which opens the parameter menu. The
    // plain labels made by MakeLabel have no such menu and no filter.
    Label->installEventFilter(this);
  };
  auto MakeLabel = [this](QLabel *&Label, const char *Name, const char *Caption, int Top) {
    Label = new QLabel(QString::fromLatin1(Caption), this);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setGeometry(CameraFormLabelLeft, Top + 2, CameraFormEditLeft - CameraFormLabelLeft - 2,
                       16);
  };
  auto MakeEdit = [this](TRVLEdit *&Edit, const char *Name, double Min, double Max, int Left,
                         int Top, int Width) {
    Edit = new TRVLEdit(this);
    Edit->setObjectName(QString::fromLatin1(Name));
    // The upper limit goes in under index 1 and the lower one under index 2, before limiting is
    // switched on.
    Edit->SetValue(1, Max);
    Edit->SetValue(2, Min);
    Edit->SetLimited(true);
    Edit->SetFormatStr("0.0##");
    Edit->setGeometry(Left, Top, Width, 20);
  };
  auto MakeSpin = [this](TRVLSpinEdit *&Spin, const char *Name, double Min, double Max,
                         int Decimals, int EditDecimals, int Top) {
    Spin = new TRVLSpinEdit(this);
    Spin->setObjectName(QString::fromLatin1(Name));
    Spin->SetMin(Min);
    Spin->SetMax(Max);
    Spin->SetDecimalPlaces(Decimals);
    Spin->SetEditDecimalPlaces(EditDecimals);
    // The box is made wide enough for its widest number, within the field's room: too narrow, it
    // shows only the tail of the text ("007813" for a variance of 0.0078125).
    QString Widest = QString::number(std::trunc(std::max(std::fabs(Min), std::fabs(Max))), 'f', 0);
    // For the roll angle, with limits of -100000 and 100000 and three decimals, the text measured
    // is "-100000.000"; for the samples it is "10000".
    if (Min < 0)
      Widest.prepend(QLatin1Char('-'));
    if (EditDecimals > 0)
      Widest += QLatin1Char('.') + QString(EditDecimals, QLatin1Char('0'));
    // The frame and the inner margins of a line edit on both sides.
    const int Padding = 12;
    const int Needed = Spin->EditPart()->fontMetrics().horizontalAdvance(Widest) + Padding;
    const int Room = FieldWidth - Spin->SpinPart()->width() + 1;
    // The box is only ever widened, and at most to the room left beside the spin buttons, so a
    // long number cannot push the control past the field column.
    if (Needed > Spin->GetEditWidth())
      Spin->SetEditWidth(std::min(Needed, Room));
    Spin->move(CameraFormEditLeft, Top);
  };

  // Top is the running vertical position of the next row. Each block adds its own height, so a row
  // inserted here moves all the rows below it.
  int Top = 8;
  QLabel *TypeLabel = nullptr;
  MakeLabel(TypeLabel, "Label_CameraType", "Camera Type", Top);
  ComboBox_CameraType = new QComboBox(this);
  ComboBox_CameraType->setObjectName(QStringLiteral("ComboBox_CameraType"));
  ComboBox_CameraType->addItems({QStringLiteral("Perspective"), QStringLiteral("Orthogonal")});
  ComboBox_CameraType->setGeometry(CameraFormEditLeft, Top, FieldWidth, 22);
  Top += 34;
  const char *LookAtNames[3][3] = {{"RVLParameterLabel_LookAtX", "look_at.x:", "RVLEdit_LookAtX"},
                                   {"RVLParameterLabel_LookAtY", "look_at.y:", "RVLEdit_LookAtY"},
                                   {"RVLParameterLabel_LookAtZ", "look_at.z:", "RVLEdit_LookAtZ"}};
  TRVLParameterLabel **LookAtLabels[3] = {&RVLParameterLabel_LookAtX, &RVLParameterLabel_LookAtY,
                                          &RVLParameterLabel_LookAtZ};
  TRVLEdit **LookAtEdits[3] = {&RVLEdit_LookAtX, &RVLEdit_LookAtY, &RVLEdit_LookAtZ};
  // The rows stand at 42, 65 and 88, and the loop leaves Top at 111 for the block that follows.
  for (int I = 0; I < 3; ++I, Top += 23) {
    MakeParameterLabel(*LookAtLabels[I], LookAtNames[I][0], LookAtNames[I][1], Top);
    MakeEdit(*LookAtEdits[I], LookAtNames[I][2], -10000000, 10000000, CameraFormEditLeft, Top,
             FieldWidth);
  }
  Top += 10;
  QLabel *SkyLabel = nullptr;
  MakeLabel(SkyLabel, "Label_Sky", "Sky Vector:", Top);
  Top += 20;
  // (232 - 8) / 3 - 2 gives 72 in whole numbers, so the three fields start at 4, 78 and 152 and
  // the last one ends at 224.
  const int SkyWidth = (CameraFormWidth - 2 * CameraFormLabelLeft) / 3 - 2;
  const char *SkyNames[3] = {"RVLEdit_SkyX", "RVLEdit_SkyY", "RVLEdit_SkyZ"};
  TRVLEdit **SkyEdits[3] = {&RVLEdit_SkyX, &RVLEdit_SkyY, &RVLEdit_SkyZ};
  const Qt::GlobalColor SkyColours[3] = {Qt::red, RVLAxisYGreen, Qt::blue};
  for (int I = 0; I < 3; ++I) {
    MakeEdit(*SkyEdits[I], SkyNames[I], -1000, 1000, CameraFormLabelLeft + I * (SkyWidth + 2), Top,
             SkyWidth);
    QPalette Palette = (*SkyEdits[I])->palette();
    Palette.setColor(QPalette::Text, SkyColours[I]);
    (*SkyEdits[I])->setPalette(Palette);
  }
  Top += 30;
  MakeParameterLabel(RVLParameterLabel_RollAngle, "RVLParameterLabel_RollAngle",
                     "Roll Angle:", Top);
  MakeSpin(RVLSpinEdit_RollAngle, "RVLSpinEdit_RollAngle", -100000, 100000, 3, 3, Top);
  Top += 25;
  QLabel *AspectLabel = nullptr;
  MakeLabel(AspectLabel, "Label_AspectRatio", "Aspect Ratio:", Top);
  MakeSpin(RVLSpinEdit_AspectRatio, "RVLSpinEdit_AspectRatio", 0.1, 100, 3, 3, Top);
  Top += 25;
  MakeParameterLabel(RVLParameterLabel_Fovx, "RVLParameterLabel_Fovx", "Fovx:", Top);
  MakeSpin(RVLSpinEdit_Fovx, "RVLSpinEdit_Fovx", 1, 179, 3, 3, Top);
  Top += 25;
  MakeParameterLabel(RVLParameterLabel_HorizontalRange, "RVLParameterLabel_HorizontalRange",
                     "H. Range:", Top);
  MakeEdit(RVLEdit_HorizontalRange, "RVLEdit_HorizontalRange", 0.1, 1000000000, CameraFormEditLeft,
           Top, FieldWidth);
  Top += 34;
  CheckBox_FocalBlur = new QCheckBox(QStringLiteral("Focal Blur"), this);
  CheckBox_FocalBlur->setObjectName(QStringLiteral("CheckBox_FocalBlur"));
  CheckBox_FocalBlur->setGeometry(CameraFormLabelLeft + 4, Top, 120, 17);
  Top += 25;
  MakeLabel(Label_Aperture, "Label_Aperture", "Aperture:", Top);
  MakeSpin(RVLSpinEdit_Aperture, "RVLSpinEdit_Aperture", 0, 100, 3, 3, Top);
  Top += 25;
  MakeLabel(Label_Samples, "Label_Samples", "Samples:", Top);
  MakeSpin(RVLSpinEdit_Samples, "RVLSpinEdit_Samples", 1, 10000, 0, 0, Top);
  Top += 25;
  const char *FocalNames[3][3] = {
      {"RVLParameterLabel_FocalPointX", "Focal Point.x:", "RVLEdit_FocalPointX"},
      {"RVLParameterLabel_FocalPointY", "Focal Point.y:", "RVLEdit_FocalPointY"},
      {"RVLParameterLabel_FocalPointZ", "Focal Point.z:", "RVLEdit_FocalPointZ"}};
  TRVLParameterLabel **FocalLabels[3] = {&RVLParameterLabel_FocalPointX,
                                         &RVLParameterLabel_FocalPointY,
                                         &RVLParameterLabel_FocalPointZ};
  TRVLEdit **FocalEdits[3] = {&RVLEdit_FocalPointX, &RVLEdit_FocalPointY, &RVLEdit_FocalPointZ};
  for (int I = 0; I < 3; ++I, Top += 23) {
    MakeParameterLabel(*FocalLabels[I], FocalNames[I][0], FocalNames[I][1], Top);
    MakeEdit(*FocalEdits[I], FocalNames[I][2], -10000000, 10000000, CameraFormEditLeft, Top,
             FieldWidth);
  }
  Top += 2;
  MakeLabel(Label_Confidence, "Label_Confidence", "Confidence:", Top);
  MakeSpin(RVLSpinEdit_Confidence, "RVLSpinEdit_Confidence", 0, 0.999, 3, 3, Top);
  Top += 25;
  MakeLabel(Label_Variance, "Label_Variance", "Variance:", Top);
  MakeSpin(RVLSpinEdit_Variance, "RVLSpinEdit_Variance", 0, 1, 3, 6, Top);
  // The variance row stands at 451, which would ask for a height of 481, so the minimum of 643
  // applies.
  resize(CameraFormWidth, std::max(Top + 30, 643));

  // This loop must come after all nine fields exist, because FloatField reads every one of the
  // pointers on each call. The two control classes have separate OnChanged members, hence the
  // cast; a field that is no TRVLEdit is taken to be a TRVLSpinEdit, which holds for the table in
  // FloatField.
  for (int Kind = 0; Kind < 9; ++Kind) {
    QWidget *Field = FloatField(Kind);
    auto Handler = [this](QObject *Sender) { RVLEdit_LookAtXChanged(Sender); };
    if (auto *Edit = dynamic_cast<TRVLEdit *>(Field))
      Edit->OnChanged = Handler;
    else
      static_cast<TRVLSpinEdit *>(Field)->OnChanged = Handler;
  }
  for (int I = 0; I < 3; ++I)
    (*SkyEdits[I])->OnChanged = [this, I](QObject *) { SkyChanged(I); };
  RVLSpinEdit_AspectRatio->OnChanged = [this](QObject *) { SettingChanged(0); };
  // Only the user's choice is an edit; loading sets the item without a command.
  connect(ComboBox_CameraType, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { SettingChanged(1); });
  // Unlike activated on the combo box, toggled also fires when LoadCamera calls setChecked; the
  // FLoading test in SettingChanged keeps that from becoming a command.
  connect(CheckBox_FocalBlur, &QCheckBox::toggled, this, [this](bool) { SettingChanged(2); });
  RVLSpinEdit_Confidence->OnChanged = [this](QObject *) { SettingChanged(3); };
  RVLSpinEdit_Variance->OnChanged = [this](QObject *) { SettingChanged(4); };
  RVLSpinEdit_Samples->OnChanged = [this](QObject *) { SettingChanged(5); };
  RVLSpinEdit_Aperture->OnChanged = [this](QObject *) { SettingChanged(6); };

  // UpdateControlsState and EnabledControlIfUnlocked both go by this list, so a new focal blur
  // control has to be added here to follow the check box.
  FFocalBlurControls = {Label_Confidence,
                        RVLSpinEdit_Confidence,
                        Label_Variance,
                        RVLSpinEdit_Variance,
                        Label_Aperture,
                        RVLSpinEdit_Aperture,
                        Label_Samples,
                        RVLSpinEdit_Samples,
                        RVLEdit_FocalPointX,
                        RVLEdit_FocalPointY,
                        RVLEdit_FocalPointZ,
                        RVLParameterLabel_FocalPointX,
                        RVLParameterLabel_FocalPointY,
                        RVLParameterLabel_FocalPointZ};
}

TRVLCameraDialogForm::~TRVLCameraDialogForm() = default;

// Kind must lie in 0..8, as the index is not checked here; the change handler tests its bound
// before each call.
QWidget *TRVLCameraDialogForm::FloatField(int Kind) const {
  QWidget *const Fields[9] = {RVLEdit_LookAtX,     RVLEdit_LookAtY,         RVLEdit_LookAtZ,
                              RVLEdit_FocalPointX, RVLEdit_FocalPointY,     RVLEdit_FocalPointZ,
                              RVLSpinEdit_Fovx,    RVLEdit_HorizontalRange, RVLSpinEdit_RollAngle};
  return Fields[Kind];
}

TRVLParameterLabel *TRVLCameraDialogForm::FloatLabel(int Kind) const {
  TRVLParameterLabel *const Labels[9] = {
      RVLParameterLabel_LookAtX,     RVLParameterLabel_LookAtY,
      RVLParameterLabel_LookAtZ,     RVLParameterLabel_FocalPointX,
      RVLParameterLabel_FocalPointY, RVLParameterLabel_FocalPointZ,
      RVLParameterLabel_Fovx,        RVLParameterLabel_HorizontalRange,
      RVLParameterLabel_RollAngle};
  return Labels[Kind];
}

// Shows the value that the parameter has at the given frame and marks its label with the key state
// there. It needs a loaded camera.
void TRVLCameraDialogForm::ShowFloat(int Kind, int Frame) {
  PFloatParameter &P = TRVLFloatParameterCommand::Parameter(*FCamera, Kind);
  QWidget *Field = FloatField(Kind);
  if (auto *Edit = dynamic_cast<TRVLEdit *>(Field))
    Edit->SetValue(P.Value(Frame));
  else
    static_cast<TRVLSpinEdit *>(Field)->SetValue(P.Value(Frame));
  FloatLabel(Kind)->SetCheckLabelState(GetParameterState(P, Frame));
}

bool TRVLCameraDialogForm::FocalBlurUsable() const { return FCamera->UseFocalBlur(); }

// Not the opposite of Orthogonal: for any other camera type both return false, and then neither
// the field of view nor the horizontal range is enabled.
bool TRVLCameraDialogForm::Perspective() const {
  return FCamera->CameraType() == PCamera::ctPerspective;
}

bool TRVLCameraDialogForm::Orthogonal() const {
  return FCamera->CameraType() == PCamera::ctOrthogonal;
}

// Loaded is tested first in each condition because the three queries dereference FCamera. An
// unlocked orthogonal camera gets its horizontal range enabled and its field of view disabled; a
// locked one gets both disabled.
void TRVLCameraDialogForm::UpdateControlsState() {
  const bool Unlocked = !GetLocked();
  const bool Loaded = FCamera != nullptr;
  for (QWidget *Control : FFocalBlurControls)
    Control->setEnabled(Loaded && FocalBlurUsable() && Unlocked);
  RVLSpinEdit_Fovx->setEnabled(Loaded && Perspective() && Unlocked);
  RVLParameterLabel_Fovx->setEnabled(Loaded && Perspective() && Unlocked);
  RVLEdit_HorizontalRange->setEnabled(Loaded && Orthogonal() && Unlocked);
  RVLParameterLabel_HorizontalRange->setEnabled(Loaded && Orthogonal() && Unlocked);
}

// Answers by the same rules as UpdateControlsState but leaves the lock out, so the two must be
// changed together. Controls without a rule of their own, and every control while no camera is
// loaded, are left to the base class.
bool TRVLCameraDialogForm::EnabledControlIfUnlocked(QWidget *Control) {
  if (FCamera == nullptr)
    return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
  if (std::find(FFocalBlurControls.begin(), FFocalBlurControls.end(), Control) !=
      FFocalBlurControls.end())
    return FocalBlurUsable();
  if (Control == RVLSpinEdit_Fovx || Control == RVLParameterLabel_Fovx)
    return Perspective();
  if (Control == RVLEdit_HorizontalRange || Control == RVLParameterLabel_HorizontalRange)
    return Orthogonal();
  return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
}

void TRVLCameraDialogForm::ReloadParameters() {
  RVL_CHECK_TEXT(FCamera != nullptr, "FCamera!=NULL");
  // The earlier state is put back at the end instead of a plain false. LoadCamera calls this
  // halfway through its own loading, and its remaining SetValue calls still need the handlers held
  // back.
  const bool WasLoading = FLoading;
  FLoading = true;
  // A type that only scene files hold (cylindrical, spherical, ...) selects no item.
  ComboBox_CameraType->setCurrentIndex(Perspective() ? 0 : Orthogonal() ? 1 : -1);
  RVLEdit_SkyX->SetValue(FCamera->SkyX());
  RVLEdit_SkyY->SetValue(FCamera->SkyY());
  RVLEdit_SkyZ->SetValue(FCamera->SkyZ());
  const int Frame = GetFrameOnEdition();
  for (int Kind = 0; Kind < 9; ++Kind)
    ShowFloat(Kind, Frame);
  FLoading = WasLoading;
}

// FLoading starts out true and the constructor does not clear it, so the first load is what lets
// the setting and sky handlers work. FCamera must already be set; Edit and Reload check that.
void TRVLCameraDialogForm::LoadCamera() {
  FLoading = true;
  ReloadParameters();
  RVLSpinEdit_AspectRatio->SetValue(FCamera->AspectRatio());
  RVLSpinEdit_Confidence->SetValue(FCamera->Confidence());
  RVLSpinEdit_Variance->SetValue(FCamera->Variance());
  RVLSpinEdit_Aperture->SetValue(FCamera->Aperture());
  RVLSpinEdit_Samples->SetValue(FCamera->Samples());
  CheckBox_FocalBlur->setChecked(FCamera->UseFocalBlur());
  UpdateControlsState();
  FLoading = false;
}

void TRVLCameraDialogForm::Edit(PPersistent *Target) {
  // For a target of another type the cast leaves FCamera null, and the change handlers then return
  // at once.
  FCamera = dynamic_cast<PCamera *>(Target);
  RVL_CHECK_TEXT(FCamera != nullptr, "FCamera != NULL");
  LoadCamera();
}

void TRVLCameraDialogForm::Reload() {
  RVL_CHECK_TEXT(FCamera != nullptr, "FCamera!=NULL");
  LoadCamera();
}

void TRVLCameraDialogForm::RVLEdit_LookAtXChanged(QObject *Sender) {
  if (FCamera == nullptr)
    return;
  // The sender identifies the parameter: its place in the field table is the kind. A sender
  // outside the table ends the search at 9 and fails the check.
  int Kind = 0;
  while (Kind < 9 && FloatField(Kind) != Sender)
    ++Kind;
  RVL_CHECK_TEXT(Kind < 9, "false");
  auto *Command = new TRVLFloatParameterCommand(FCamera);
  Command->Kind = static_cast<signed char>(Kind);
  const int Frame = GetFrameOnEdition();
  QWidget *Field = FloatField(Kind);
  auto *Edit = dynamic_cast<TRVLEdit *>(Field);
  const double Value =
      Edit != nullptr ? Edit->Value() : static_cast<TRVLSpinEdit *>(Field)->GetValue();
  PFloatParameter &P = TRVLFloatParameterCommand::Parameter(*FCamera, Kind);
  // The result chooses the notification below: a new key changes the key count of the track, an
  // edit of a parameter that is already animated changes a key, and a parameter without animation
  // reports neither.
  const bool Created = RecordFloatParameterEdit(P, *Command, Value, Frame);
  PushCommand(Command);
  NotifyChange(FCamera, ChangeTypes(), true);
  if (Created)
    NotifyKeyCountChange(FCamera, P.Track());
  else if (IsAnimatedParameter(P))
    NotifyKeyChange(FCamera, P.Track());
  // Reads the value back from the parameter and refreshes the label, whose key state may have
  // changed with the edit.
  ShowFloat(Kind, Frame);
}

// Records the old value in a command, pushes it, then writes the new value to the camera. For
// samples going from 10 to 20 the command holds 10; undo swaps, which puts 10 on the camera and
// keeps 20 for redo.
void TRVLCameraDialogForm::SettingChanged(int Kind) {
  if (FCamera == nullptr || FLoading)
    return;
  const int TypeIndex = ComboBox_CameraType->currentIndex();
  // With no item selected there is no type to write, so the fields are reloaded from the camera
  // and no command is made. FLoading can simply be set to false afterwards, since the test above
  // has shown that it was false.
  if (Kind == 1 && TypeIndex < 0) {
    FLoading = true;
    ReloadParameters();
    FLoading = false;
    return;
  }
  // Read before the push: a locked manager restores the command at once, and its reload would
  // show the old setting again.
  const double Aspect = RVLSpinEdit_AspectRatio->GetValue();
  const bool FocalBlur = CheckBox_FocalBlur->isChecked();
  const double Confidence = RVLSpinEdit_Confidence->GetValue();
  const double Variance = RVLSpinEdit_Variance->GetValue();
  const double Samples = RVLSpinEdit_Samples->GetValue();
  const double Aperture = RVLSpinEdit_Aperture->GetValue();
  auto *Command = new TRVLCommand(FCamera);
  Command->Kind = static_cast<signed char>(Kind);
  switch (Kind) {
  case 0:
    Command->Float = FCamera->AspectRatio();
    break;
  case 1:
    Command->CameraType = FCamera->CameraType();
    break;
  case 2:
    Command->Bool = FCamera->UseFocalBlur();
    break;
  case 3:
    Command->Float = FCamera->Confidence();
    break;
  case 4:
    Command->Float = FCamera->Variance();
    break;
  case 5:
    Command->Integer = FCamera->Samples();
    break;
  case 6:
    Command->Float = FCamera->Aperture();
    break;
  default:
    // The command has not been pushed yet, so it is still this method's to delete. The sky kinds
    // 7..9 belong to SkyChanged and end up here too.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  PushCommand(Command);
  bool Redraw = false;
  switch (Kind) {
  case 0:
    FCamera->SetAspectRatio(static_cast<float>(Aspect));
    Redraw = true;
    break;
  case 1:
    // Index -1 was turned away above, so anything but 0 is the "Orthogonal" item.
    FCamera->SetCameraType(TypeIndex == 0 ? PCamera::ctPerspective : PCamera::ctOrthogonal);
    // A new type changes which of field of view and horizontal range can be edited, so the
    // controls are updated after the camera is.
    UpdateControlsState();
    Redraw = true;
    break;
  case 2:
    FCamera->SetUseFocalBlur(FocalBlur);
    UpdateControlsState();
    break;
  case 3:
    FCamera->SetConfidence(static_cast<float>(Confidence));
    break;
  case 4:
    FCamera->SetVariance(static_cast<float>(Variance));
    break;
  case 5:
    // Truncated toward zero.
    FCamera->SetSamples(static_cast<int>(Samples));
    break;
  // Only kind 6 can get here, because the first switch has already returned for kinds outside
  // 0..6.
  default:
    FCamera->SetAperture(static_cast<float>(Aperture));
    break;
  }
  NotifyChange(FCamera, ChangeTypes(), Redraw);
}

void TRVLCameraDialogForm::SkyChanged(int Component) {
  if (FCamera == nullptr || FLoading)
    return;
  TRVLEdit *Fields[3] = {RVLEdit_SkyX, RVLEdit_SkyY, RVLEdit_SkyZ};
  float (PCamera::*Get[3])() const = {&PCamera::SkyX, &PCamera::SkyY, &PCamera::SkyZ};
  void (PCamera::*Set[3])(float) = {&PCamera::SetSkyX, &PCamera::SetSkyY, &PCamera::SetSkyZ};
  // Old and New are both read from the camera, so the comparison below is between stored floats
  // and not with the typed double. With an old value of 1, a typed 1.00000001 becomes 1 as a float
  // and makes no command if the setter keeps it as given.
  const float Old = (FCamera->*Get[Component])();
  (FCamera->*Set[Component])(static_cast<float>(Fields[Component]->Value()));
  const float New = (FCamera->*Get[Component])();
  // The field is made to show what the camera really holds; FLoading stops this SetValue from
  // starting another edit.
  FLoading = true;
  Fields[Component]->SetValue(New);
  FLoading = false;
  // Every change is recorded, however small: a change that left no undo entry could not be
  // taken back.
  if (New == Old)
    return;
  auto *Command = new TRVLCommand(FCamera);
  // Sky components follow the plain settings in the command's numbering: component 2 becomes kind
  // 9, which Restore applies to SkyZ.
  Command->Kind = static_cast<signed char>(7 + Component);
  Command->Float = Old;
  PushCommand(Command);
  NotifyChange(FCamera, ChangeTypes(), true);
}

// Handles mouse releases on the nine animatable labels. The right button opens the menu for the
// label's parameter, while releases of other buttons on these labels are consumed without effect.
// All other events, and every event while no camera is loaded, go on to the base class.
bool TRVLCameraDialogForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::MouseButtonRelease && FCamera != nullptr) {
    for (int Kind = 0; Kind < 9; ++Kind)
      if (FloatLabel(Kind) == Watched) {
        auto *Mouse = static_cast<QMouseEvent *>(Event);
        if (Mouse->button() == Qt::RightButton)
          RequestParameterPopupMenu(FCamera, TRVLFloatParameterCommand::Parameter(*FCamera, Kind),
                                    FloatLabel(Kind)->mapToGlobal(Mouse->position().toPoint()));
        return true;
      }
  }
  return TRVLCustomObjectDialogForm::eventFilter(Watched, Event);
}

} // namespace RVL
