/*
 * Builds the form for a light's geometry, fills it from the light and turns user edits into undo
 * commands. Eight animatable numbers travel by a Code (0-7) through a float-parameter command, and
 * the plain settings travel by a Kind (0-15) through a swap command. Either way the old state goes
 * into a command, the command is pushed, a change is announced and the edited field is read back
 * from the light. The Code and Kind numbers tie together the field tables, the signal handlers and
 * the switches, so a change to one place has to be made in the others too. FLoading marks the time
 * when the code itself writes to the controls, so that plain settings written then are not taken
 * for user edits.
 */
#include "RVLLightGeometryDialogForm.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

// Layout in pixels. The label column is 96 - 4 - 2 = 90 wide and a full-width field is 232 - 96 -
// 4 = 132 wide.
const int GeometryFormLabelLeft = 4;
const int GeometryFormEditLeft = 96;
const int GeometryFormWidth = 232;

} // namespace

// ---------------------------------------------------------------------------------------------
// Commands

TRVLLightGeometryDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PLight *ALight)
    : Light(ALight) {
  // Comes before the description, which already calls through the pointer.
  RVL_CHECK_TEXT(ALight != nullptr, "ALight != NULL");
  SetDescription("Edit Object " + ALight->Interface().Caption());
}

TRVLLightGeometryDialogForm::TRVLFloatParameterCommand::~TRVLFloatParameterCommand() = default;

// Maps a code to the light's parameter for restoring, showing, editing and the popup menu. The
// order must match FloatField and FloatLabel: code 6 is Position().Y() here, RVLEdit_LocationY
// there and RVLParameterLabel_LocationY for the label.
PFloatParameter &TRVLLightGeometryDialogForm::TRVLFloatParameterCommand::Parameter(PLight &Light,
                                                                                   int Code) {
  switch (Code) {
  case 0:
    return Light.Radius();
  case 1:
    return Light.Falloff();
  case 2:
    return Light.PointAt().X();
  case 3:
    return Light.PointAt().Y();
  case 4:
    return Light.PointAt().Z();
  case 5:
    return Light.Position().X();
  case 6:
    return Light.Position().Y();
  case 7:
    return Light.Position().Z();
  default:
    break;
  }
  // Reached just for a code outside the switch. The return after it gives this path a value, as
  // the function returns a reference.
  RVL_CHECK_TEXT(false, "false && \"not here\"");
  return Light.Radius();
}

// Looks the parameter up again from Light and Code, as the command keeps no pointer to it. Key is
// tested after DoRestore, so the notification gets its state as the restore left it.
void TRVLLightGeometryDialogForm::TRVLFloatParameterCommand::Restore() {
  PFloatParameter &P = Parameter(*Light, Code);
  DoRestore(P);
  NotifyFloatParameterRestore(Dialog, Light, P, Key != nullptr);
}

// ALight must not be null, since its name is read here for the description.
TRVLLightGeometryDialogForm::TRVLCommand::TRVLCommand(PLight *ALight) : Light(ALight) {
  SetDescription("Edit Object " + ALight->Name());
}

TRVLLightGeometryDialogForm::TRVLCommand::~TRVLCommand() = default;

// Exchanges the stored value with the light's, so the same call serves undo and redo. With 4 rows
// on the light and 2 in Integer, one call leaves 2 on the light and 4 in Integer, and the next
// call turns that round again.
void TRVLLightGeometryDialogForm::TRVLCommand::Restore() {
  // Takes the getter and setter as member pointers, so one body serves the five switches. The old
  // value must be read before the setter overwrites it.
  auto SwapBool = [this](bool (PLight::*Get)() const, void (PLight::*Set)(bool)) {
    const bool Old = (Light->*Get)();
    (Light->*Set)(Bool);
    Bool = Old;
  };
  // Takes the old value instead of a getter, because the tightness has to be rounded to an int
  // first. The argument is evaluated before the setter runs, so it still holds the old value.
  auto SwapInt = [this](int Old, void (PLight::*Set)(int)) {
    (Light->*Set)(Integer);
    Integer = Old;
  };
  // The light's setters take a whole vector, so a copy is changed in one component and handed
  // back, which leaves the other two components as they are now and not as they were when the
  // command was made.
  auto SwapAxis = [this](bool First, int Component) {
    Vector3D Axis = First ? Light->AreaAxis1() : Light->AreaAxis2();
    const double Old = Axis[Component];
    Axis[Component] = Float;
    Float = Old;
    if (First)
      Light->SetAreaAxis1(Axis);
    else
      Light->SetAreaAxis2(Axis);
  };
  switch (Kind) {
  case 0:
    // The whole tightness as stored, so that an undo brings back a fraction read with it.
    SwapInt(static_cast<int>(std::lround(Light->Tightness())), &PLight::SetTightness);
    break;
  case 1: {
    const unsigned char Old = Light->LightType();
    Light->SetLightType(static_cast<PLight::Light_Type>(LightType));
    LightType = Old;
    break;
  }
  case 2:
    SwapBool(&PLight::Orient, &PLight::SetOrient);
    break;
  case 3:
    SwapBool(&PLight::Parallel, &PLight::SetParallel);
    break;
  case 4:
    SwapBool(&PLight::AreaLight, &PLight::SetAreaLight);
    break;
  case 5:
    SwapBool(&PLight::Jitter, &PLight::SetJitter);
    break;
  case 6:
    SwapInt(Light->Adaptive(), &PLight::SetAdaptive);
    break;
  case 7:
    SwapBool(&PLight::Circular, &PLight::SetCircular);
    break;
  case 8:
    SwapInt(Light->RowCount(), &PLight::SetRowCount);
    break;
  case 9:
    SwapInt(Light->ColumnCount(), &PLight::SetColumnCount);
    break;
  case 10:
  case 11:
  case 12:
  case 13:
  case 14:
  case 15:
    // Kinds 10-12 are x, y, z of the first axis and 13-15 those of the second. Kind 14 is not
    // below 13, so it means the second axis, and (14 - 10) % 3 = 1 is its y.
    SwapAxis(Kind < 13, (Kind - 10) % 3);
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  // The light has already been swapped by now. Without a dialog there is just nobody to notify and
  // no form to refresh.
  if (Dialog == nullptr)
    return;
  // The type and the parallel switch decide which handles the views draw: they redraw too.
  const bool Redraw = Kind == 1 || Kind == 3 || Kind == 4 || Kind >= 10;
  Dialog->NotifyChange(Light, ChangeTypes(), Redraw);
  // The form may be showing a different light when an old command is undone, and then its fields
  // must stay as they are.
  if (Dialog->EditionTarget() == Light)
    Dialog->Reload();
}

// ---------------------------------------------------------------------------------------------
// The form

TRVLLightGeometryDialogForm::TRVLLightGeometryDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  // The controls are laid out from top to bottom, then the handlers are attached, then the groups
  // for enabling are collected. FLight is still null and FLoading true, so a signal sent during
  // construction makes no command.
  setObjectName(QStringLiteral("RVLLightGeometryDialogForm"));
  resize(GeometryFormWidth, 470);
  const int FieldWidth = GeometryFormWidth - GeometryFormEditLeft - 4;
  // These helpers take the pointer by reference, so they both create the control and store it in
  // the form's member. A label 16 high placed 2 below Top sits in the middle of a field 20 high.
  auto MakeParameterLabel = [this](TRVLParameterLabel *&Label, const char *Name,
                                   const char *Caption, int Top) {
    Label = new TRVLParameterLabel(this);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setText(QString::fromLatin1(Caption));
    Label->setGeometry(GeometryFormLabelLeft, Top + 2,
                       GeometryFormEditLeft - GeometryFormLabelLeft - 2, 16);
    // Lets eventFilter see mouse releases on the label, which is how its popup menu opens.
    Label->installEventFilter(this);
  };
  auto MakeLabel = [this](QLabel *&Label, const char *Name, const char *Caption, int Left, int Top,
                          int Width) {
    Label = new QLabel(QString::fromLatin1(Caption), this);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setGeometry(Left, Top + 2, Width, 16);
  };
  auto MakeEdit = [this](TRVLEdit *&Edit, const char *Name, double Min, double Max, int Left,
                         int Top, int Width) {
    Edit = new TRVLEdit(this);
    Edit->setObjectName(QString::fromLatin1(Name));
    // Index 1 takes the upper bound and index 2 the lower one. Both are in place before limiting
    // is switched on.
    Edit->SetValue(1, Max);
    Edit->SetValue(2, Min);
    Edit->SetLimited(true);
    Edit->SetFormatStr("0.0#####");
    Edit->setGeometry(Left, Top, Width, 20);
  };
  auto MakeSpin = [this](TRVLSpinEdit *&Spin, const char *Name, double Min, double Max,
                         int Decimals, int Left, int Top) {
    Spin = new TRVLSpinEdit(this);
    Spin->setObjectName(QString::fromLatin1(Name));
    Spin->SetMin(Min);
    Spin->SetMax(Max);
    Spin->SetDecimalPlaces(Decimals);
    Spin->SetEditDecimalPlaces(Decimals);
    Spin->move(Left, Top);
  };
  // A check box ends before the next one of its row starts (Width), or is 100 wide.
  auto MakeCheck = [this](QCheckBox *&Box, const char *Name, const char *Caption, int Left, int Top,
                          int Width = 100) {
    Box = new QCheckBox(QString::fromLatin1(Caption), this);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->setGeometry(Left, Top, Width, 17);
  };
  // Top is the running vertical position. Each block adds its own height, so a row put in between
  // moves everything below it.
  int Top = 20;
  const char *LocationNames[3][3] = {
      {"RVLParameterLabel_LocationX", "Location.x:", "RVLEdit_LocationX"},
      {"RVLParameterLabel_LocationY", "Location.y:", "RVLEdit_LocationY"},
      {"RVLParameterLabel_LocationZ", "Location.z:", "RVLEdit_LocationZ"}};
  // Addresses of the members, so that the loop can fill them through the helpers.
  TRVLParameterLabel **LocationLabels[3] = {
      &RVLParameterLabel_LocationX, &RVLParameterLabel_LocationY, &RVLParameterLabel_LocationZ};
  TRVLEdit **LocationEdits[3] = {&RVLEdit_LocationX, &RVLEdit_LocationY, &RVLEdit_LocationZ};
  // The rows land at 20, 43 and 66, and the loop leaves Top at 89 for what follows.
  for (int I = 0; I < 3; ++I, Top += 23) {
    MakeParameterLabel(*LocationLabels[I], LocationNames[I][0], LocationNames[I][1], Top);
    MakeEdit(*LocationEdits[I], LocationNames[I][2], -10000000, 10000000, GeometryFormEditLeft, Top,
             FieldWidth);
  }
  Top += 6;
  // A local is enough, as this label belongs to none of the groups that get enabled and disabled.
  // The form is its parent and deletes it.
  QLabel *TypeLabel = nullptr;
  MakeLabel(TypeLabel, "Label_LightType", "Light Type:", GeometryFormLabelLeft, Top, 90);
  ComboBox_LightType = new QComboBox(this);
  ComboBox_LightType->setObjectName(QStringLiteral("ComboBox_LightType"));
  // The order must follow PLight::Light_Type, because the index is cast to that type and back.
  // Filling an empty combo box also selects its first item, which goes unheard here because the
  // signal is connected further down.
  ComboBox_LightType->addItems({QStringLiteral("Point Light"), QStringLiteral("Spot Light"),
                                QStringLiteral("Cylindrical Light")});
  ComboBox_LightType->setGeometry(GeometryFormEditLeft, Top, FieldWidth, 22);
  Top += 29;
  MakeCheck(CheckBox_Parallel, "CheckBox_Parallel", "Parallel", GeometryFormLabelLeft + 4, Top);
  Top += 21;
  // Wide enough for any point the scene may hold.
  const char *PointAtNames[3][3] = {
      {"RVLParameterLabel_PointAtX", "Point At.x:", "RVLEdit_PointAtX"},
      {"RVLParameterLabel_PointAtY", "Point At.y:", "RVLEdit_PointAtY"},
      {"RVLParameterLabel_PointAtZ", "Point At.z:", "RVLEdit_PointAtZ"}};
  TRVLParameterLabel **PointAtLabels[3] = {&RVLParameterLabel_PointAtX, &RVLParameterLabel_PointAtY,
                                           &RVLParameterLabel_PointAtZ};
  TRVLEdit **PointAtEdits[3] = {&RVLEdit_PointAtX, &RVLEdit_PointAtY, &RVLEdit_PointAtZ};
  for (int I = 0; I < 3; ++I, Top += 23) {
    MakeParameterLabel(*PointAtLabels[I], PointAtNames[I][0], PointAtNames[I][1], Top);
    MakeEdit(*PointAtEdits[I], PointAtNames[I][2], -10000000, 10000000, GeometryFormEditLeft, Top,
             FieldWidth);
  }
  Top += 6;
  MakeParameterLabel(RVLParameterLabel_Falloff, "RVLParameterLabel_Falloff", "Falloff:", Top);
  MakeSpin(RVLSpinEdit_Falloff, "RVLSpinEdit_Falloff", 0, 90, 3, GeometryFormEditLeft, Top);
  Top += 25;
  MakeParameterLabel(RVLParameterLabel_Radius, "RVLParameterLabel_Radius", "Radius:", Top);
  MakeSpin(RVLSpinEdit_Radius, "RVLSpinEdit_Radius", 0, 90, 3, GeometryFormEditLeft, Top);
  Top += 25;
  MakeLabel(Label_Tightness, "Label_Tightness", "Tightness:", GeometryFormLabelLeft, Top, 90);
  MakeSpin(RVLSpinEdit_Tightness, "RVLSpinEdit_Tightness", 0, 1000, 3, GeometryFormEditLeft, Top);
  Top += 31;
  MakeCheck(CheckBox_AreaLight, "CheckBox_AreaLight", "Area Light", GeometryFormLabelLeft + 4, Top);
  Top += 21;
  MakeLabel(Label_Count, "Label_Count", "Count:", GeometryFormLabelLeft, Top, 60);
  MakeSpin(RVLSpinEdit_RowCount, "RVLSpinEdit_RowCount", 1, 1000, 0, 70, Top);
  MakeLabel(Label_Times, "Label_Times", "x", 142, Top, 10);
  MakeSpin(RVLSpinEdit_ColumnCount, "RVLSpinEdit_ColumnCount", 1, 1000, 0, 156, Top);
  RVLSpinEdit_RowCount->SetValue(1);
  RVLSpinEdit_ColumnCount->SetValue(1);
  Top += 27;
  MakeLabel(Label_Axes, "Label_Axes", "Axes:", GeometryFormLabelLeft, Top, 60);
  // Three columns share what is left of 70: (232 - 70 - 4) / 3 - 2 = 50 in whole numbers, so they
  // start at 70, 122 and 174.
  const int AxisWidth = (GeometryFormWidth - 70 - 4) / 3 - 2;
  const char *AxisNames[6] = {"RVLEdit_Axis1X", "RVLEdit_Axis1Y", "RVLEdit_Axis1Z",
                              "RVLEdit_Axis2X", "RVLEdit_Axis2Y", "RVLEdit_Axis2Z"};
  TRVLEdit **AxisEdits[6] = {&RVLEdit_Axis1X, &RVLEdit_Axis1Y, &RVLEdit_Axis1Z,
                             &RVLEdit_Axis2X, &RVLEdit_Axis2Y, &RVLEdit_Axis2Z};
  // I % 3 picks the column and I / 3 the row. For I = 4 that is column 1 of row 1, the y of the
  // second axis, at left 122 and 23 below Top.
  for (int I = 0; I < 6; ++I)
    MakeEdit(*AxisEdits[I], AxisNames[I], -10000000, 10000000, 70 + (I % 3) * (AxisWidth + 2),
             Top + (I / 3) * 23, AxisWidth);
  Top += 50;
  MakeLabel(Label_Adaptive, "Label_Adaptive", "Adaptive:", GeometryFormLabelLeft, Top, 60);
  MakeSpin(RVLSpinEdit_Adaptive, "RVLSpinEdit_Adaptive", 0, 100, 0, 70, Top);
  Top += 27;
  // The box starts at 8 and is 80 - 4 - 4 - 2 = 70 wide, so it ends at 78, just before Orient at
  // 80. An overlap would let one box take the other's clicks.
  MakeCheck(CheckBox_Circular, "CheckBox_Circular", "Circular", GeometryFormLabelLeft + 4, Top,
            80 - GeometryFormLabelLeft - 4 - 2);
  MakeCheck(CheckBox_Orient, "CheckBox_Orient", "Orient", 80, Top, 156 - 80 - 2);
  MakeCheck(CheckBox_Jitter, "CheckBox_Jitter", "Jitter", 156, Top, 70);
  // Replaces the provisional height of 470 now that the last row is known: Top has reached 426,
  // which makes the form 450 high.
  resize(GeometryFormWidth, Top + 24);

  // One handler serves the eight numbers and finds out from the sender which one changed. The cast
  // is needed because OnChanged is reached through two different classes: codes 0 and 1 are spin
  // edits, codes 2-7 plain edits.
  for (int Code = 0; Code < 8; ++Code) {
    QWidget *Field = FloatField(Code);
    auto Handler = [this](QObject *Sender) { RVLSpinEdit_FalloffChanged(Sender); };
    if (auto *Edit = dynamic_cast<TRVLEdit *>(Field))
      Edit->OnChanged = Handler;
    else
      static_cast<TRVLSpinEdit *>(Field)->OnChanged = Handler;
  }
  RVLSpinEdit_Tightness->OnChanged = [this](QObject *) { SettingChanged(0); };
  // The index signal also fires when code changes the selection, so LoadControls depends on
  // FLoading to keep it from becoming an edit.
  connect(ComboBox_LightType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int) { SettingChanged(1); });
  // Pairs a check box with its command kind. The toggled signal fires on setChecked too, so here
  // as well FLoading must be set while a light is loaded.
  const std::pair<QCheckBox *, int> Checks[] = {{CheckBox_Orient, 2},
                                                {CheckBox_Parallel, 3},
                                                {CheckBox_AreaLight, 4},
                                                {CheckBox_Jitter, 5},
                                                {CheckBox_Circular, 7}};
  for (const auto &Check : Checks) {
    // Copied so that the lambda holds the number itself. Checks is local and is gone by the time a
    // box is clicked.
    const int Kind = Check.second;
    connect(Check.first, &QCheckBox::toggled, this, [this, Kind](bool) { SettingChanged(Kind); });
  }
  RVLSpinEdit_Adaptive->OnChanged = [this](QObject *) { SettingChanged(6); };
  RVLSpinEdit_RowCount->OnChanged = [this](QObject *) { SettingChanged(8); };
  RVLSpinEdit_ColumnCount->OnChanged = [this](QObject *) { SettingChanged(9); };
  for (int I = 0; I < 6; ++I) {
    const int Kind = 10 + I;
    (*AxisEdits[I])->OnChanged = [this, Kind](QObject *) { SettingChanged(Kind); };
  }

  // The controls that matter for spot and cylindrical lights.
  FSpotControls = {Label_Tightness,    RVLSpinEdit_Tightness,     RVLParameterLabel_Radius,
                   RVLSpinEdit_Radius, RVLParameterLabel_Falloff, RVLSpinEdit_Falloff};
  FPointAtControls = {RVLParameterLabel_PointAtX, RVLEdit_PointAtX,
                      RVLParameterLabel_PointAtY, RVLEdit_PointAtY,
                      RVLParameterLabel_PointAtZ, RVLEdit_PointAtZ};
  // Circular and Orient are left out, as they depend on the row and column counts as well as on
  // the area switch and get their state separately in ApplyEnabling.
  FAreaControls = {
      Label_Axes,      Label_Count,          Label_Times,          Label_Adaptive,
      CheckBox_Jitter, RVLSpinEdit_Adaptive, RVLSpinEdit_RowCount, RVLSpinEdit_ColumnCount,
      RVLEdit_Axis1X,  RVLEdit_Axis1Y,       RVLEdit_Axis1Z,       RVLEdit_Axis2X,
      RVLEdit_Axis2Y,  RVLEdit_Axis2Z};
}

TRVLLightGeometryDialogForm::~TRVLLightGeometryDialogForm() = default;

// Code must be in 0-7, as it is used as an index without a check. The table is rebuilt from the
// members on each call, so it must not be used before the constructor has created the fields.
QWidget *TRVLLightGeometryDialogForm::FloatField(int Code) const {
  QWidget *const Fields[8] = {RVLSpinEdit_Radius, RVLSpinEdit_Falloff, RVLEdit_PointAtX,
                              RVLEdit_PointAtY,   RVLEdit_PointAtZ,    RVLEdit_LocationX,
                              RVLEdit_LocationY,  RVLEdit_LocationZ};
  return Fields[Code];
}

// Same codes and same range as FloatField. eventFilter also goes through this table to find out
// which label was clicked.
TRVLParameterLabel *TRVLLightGeometryDialogForm::FloatLabel(int Code) const {
  TRVLParameterLabel *const Labels[8] = {RVLParameterLabel_Radius,    RVLParameterLabel_Falloff,
                                         RVLParameterLabel_PointAtX,  RVLParameterLabel_PointAtY,
                                         RVLParameterLabel_PointAtZ,  RVLParameterLabel_LocationX,
                                         RVLParameterLabel_LocationY, RVLParameterLabel_LocationZ};
  return Labels[Code];
}

// Asks the light and not the combo box, so the answer follows what is stored. Needs a light, as do
// the three tests below.
bool TRVLLightGeometryDialogForm::SpotLike() const {
  return FLight->LightType() == PLight::ltSpotlight || FLight->LightType() == PLight::ltCylinder;
}

// A point light has no cone but still needs a direction when it is parallel: its point_at fields
// are then enabled while radius, falloff and tightness stay disabled.
bool TRVLLightGeometryDialogForm::PointAtUsed() const { return SpotLike() || FLight->Parallel(); }

// Both counts must exceed 1, so a 1 by 5 area light does not qualify.
bool TRVLLightGeometryDialogForm::CircularUsable() const {
  return FLight->AreaLight() && FLight->RowCount() > 1 && FLight->ColumnCount() > 1;
}

// Adds to the circular conditions that Circular is on and the grid is square: 4 by 4 qualifies, 4
// by 5 does not.
bool TRVLLightGeometryDialogForm::OrientUsable() const {
  return CircularUsable() && FLight->Circular() && FLight->RowCount() == FLight->ColumnCount();
}

// Works from the light's present state, so it has to run again after any setting that these tests
// read has changed. LoadControls does that.
void TRVLLightGeometryDialogForm::ApplyEnabling() {
  for (QWidget *Control : FSpotControls)
    Control->setEnabled(SpotLike());
  for (QWidget *Control : FPointAtControls)
    Control->setEnabled(PointAtUsed());
  for (QWidget *Control : FAreaControls)
    Control->setEnabled(FLight->AreaLight());
  CheckBox_Circular->setEnabled(CircularUsable());
  CheckBox_Orient->setEnabled(OrientUsable());
}

bool TRVLLightGeometryDialogForm::EnabledControlIfUnlocked(QWidget *Control) {
  // The tests below read the light, so without one the question goes to the base class.
  if (FLight == nullptr)
    return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
  // Membership goes by the widget's address.
  auto In = [Control](const std::vector<QWidget *> &Set) {
    return std::find(Set.begin(), Set.end(), Control) != Set.end();
  };
  if (In(FSpotControls))
    return SpotLike();
  if (In(FPointAtControls))
    return PointAtUsed();
  if (In(FAreaControls) || Control == CheckBox_Circular || Control == CheckBox_Orient)
    return FLight->AreaLight();
  // Controls outside the groups, such as the location fields and the type box, do not depend on
  // the light's settings here.
  return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
}

// Shows the numbers as they are at the frame being edited and sets the labels to the state of the
// parameters there. Both callers set FLoading around it.
void TRVLLightGeometryDialogForm::ShowFloats() {
  const int Frame = GetFrameOnEdition();
  for (int Code = 0; Code < 8; ++Code) {
    PFloatParameter &P = TRVLFloatParameterCommand::Parameter(*FLight, Code);
    QWidget *Field = FloatField(Code);
    if (auto *Edit = dynamic_cast<TRVLEdit *>(Field))
      Edit->SetValue(P.Value(Frame));
    else
      static_cast<TRVLSpinEdit *>(Field)->SetValue(P.Value(Frame));
    FloatLabel(Code)->SetCheckLabelState(GetParameterState(P, Frame));
  }
}

// Copies the whole light into the controls. FLoading must be true before the first setChecked or
// setCurrentIndex, or opening a light would push undo commands for settings nobody touched. It is
// cleared at the end, which is what opens the form for edits.
void TRVLLightGeometryDialogForm::LoadControls() {
  FLoading = true;
  ShowFloats();
  RVLSpinEdit_Tightness->SetValue(FLight->Tightness());
  CheckBox_Circular->setChecked(FLight->Circular());
  CheckBox_Parallel->setChecked(FLight->Parallel());
  CheckBox_Orient->setChecked(FLight->Orient());
  CheckBox_Jitter->setChecked(FLight->Jitter());
  CheckBox_AreaLight->setChecked(FLight->AreaLight());
  // The combo box has three entries, so a type beyond the cylinder would have no index to show.
  RVL_CHECK_TEXT(FLight->LightType() <= PLight::ltCylinder, "false");
  ComboBox_LightType->setCurrentIndex(static_cast<int>(FLight->LightType()));
  RVLSpinEdit_RowCount->SetValue(FLight->RowCount());
  RVLSpinEdit_ColumnCount->SetValue(FLight->ColumnCount());
  RVLSpinEdit_Adaptive->SetValue(FLight->Adaptive());
  TRVLEdit *Axes[6] = {RVLEdit_Axis1X, RVLEdit_Axis1Y, RVLEdit_Axis1Z,
                       RVLEdit_Axis2X, RVLEdit_Axis2Y, RVLEdit_Axis2Z};
  // I = 5, for instance, takes the second axis and its component 5 % 3 = 2, the z.
  for (int I = 0; I < 6; ++I)
    Axes[I]->SetValue((I < 3 ? FLight->AreaAxis1() : FLight->AreaAxis2())[I % 3]);
  ApplyEnabling();
  FLoading = false;
}

// The cast gives null for a null Target as well as for another kind of object, and both fail the
// check.
void TRVLLightGeometryDialogForm::Edit(PPersistent *Target) {
  FLight = dynamic_cast<PLight *>(Target);
  RVL_CHECK_TEXT(FLight != nullptr, "FLight != NULL");
  LoadControls();
}

void TRVLLightGeometryDialogForm::Reload() {
  RVL_CHECK_TEXT(FLight != nullptr, "FLight!=NULL");
  LoadControls();
}

// Refreshes just the eight numbers, the values here that depend on the frame. Plain settings and
// the enabling are left alone.
void TRVLLightGeometryDialogForm::ReloadParameters() {
  RVL_CHECK_TEXT(FLight != nullptr, "FLight!=NULL");
  FLoading = true;
  ShowFloats();
  FLoading = false;
}

// Serves all eight numbers in spite of its name. Sender must be one of the fields from FloatField.
void TRVLLightGeometryDialogForm::RVLSpinEdit_FalloffChanged(QObject *Sender) {
  if (FLight == nullptr)
    return;
  int Code = 0;
  while (Code < 8 && FloatField(Code) != Sender)
    ++Code;
  // Must hold before Code is used again, since 8 would index past the end of the tables.
  RVL_CHECK_TEXT(Code < 8, "false");
  auto *Command = new TRVLFloatParameterCommand(FLight);
  Command->Code = static_cast<signed char>(Code);
  // Read once, so that the edit, the value shown afterwards and the label state refer to the same
  // frame.
  const int Frame = GetFrameOnEdition();
  QWidget *Field = FloatField(Code);
  auto *Edit = dynamic_cast<TRVLEdit *>(Field);
  const double Value =
      Edit != nullptr ? Edit->Value() : static_cast<TRVLSpinEdit *>(Field)->GetValue();
  PFloatParameter &P = TRVLFloatParameterCommand::Parameter(*FLight, Code);
  // Puts what the undo needs into the command, so it has to come before the push. The result tells
  // whether the edit added a key to the track.
  const bool Created = RecordFloatParameterEdit(P, *Command, Value, Frame);
  PushCommand(Command);
  NotifyChange(FLight, ChangeTypes(), true);
  // A new key changes the number of keys. An animated parameter without a new key reports a
  // changed key instead, and one that is not animated reports neither.
  if (Created)
    NotifyKeyCountChange(FLight, P.Track());
  else if (IsAnimatedParameter(P))
    NotifyKeyChange(FLight, P.Track());
  // Shows what the parameter holds now, which need not be exactly what was typed.
  if (Edit != nullptr)
    Edit->SetValue(P.Value(Frame));
  else
    static_cast<TRVLSpinEdit *>(Field)->SetValue(P.Value(Frame));
  FloatLabel(Code)->SetCheckLabelState(GetParameterState(P, Frame));
}

// Runs in a fixed order: read the controls, store the light's old value in the command, push it,
// change the light, notify and reload. Kind must be in 0-15, since the default branches treat any
// other number as an axis component.
void TRVLLightGeometryDialogForm::SettingChanged(int Kind) {
  if (FLight == nullptr || FLoading)
    return;
  auto *Command = new TRVLCommand(FLight);
  Command->Kind = static_cast<signed char>(Kind);
  TRVLEdit *Axes[6] = {RVLEdit_Axis1X, RVLEdit_Axis1Y, RVLEdit_Axis1Z,
                       RVLEdit_Axis2X, RVLEdit_Axis2Y, RVLEdit_Axis2Z};
  // Read before the push: a locked manager restores the command at once, and its reload would
  // show the old setting again.
  const int TypeIndex = ComboBox_LightType->currentIndex();
  const double Tightness = RVLSpinEdit_Tightness->GetValue();
  // Indexed by Kind. The false entries fill the kinds that are not check boxes.
  const bool Checked[8] = {false,
                           false,
                           CheckBox_Orient->isChecked(),
                           CheckBox_Parallel->isChecked(),
                           CheckBox_AreaLight->isChecked(),
                           CheckBox_Jitter->isChecked(),
                           false,
                           CheckBox_Circular->isChecked()};
  const int Adaptive = static_cast<int>(RVLSpinEdit_Adaptive->GetValue());
  const int Rows = static_cast<int>(RVLSpinEdit_RowCount->GetValue());
  const int Columns = static_cast<int>(RVLSpinEdit_ColumnCount->GetValue());
  // The test keeps the index from going negative for the kinds below 10.
  const double AxisValue = Kind >= 10 ? Axes[Kind - 10]->Value() : 0;
  // This first switch takes the old values and must finish before the second one changes the
  // light, or an undo would bring back the new value.
  switch (Kind) {
  case 0:
    Command->Integer = static_cast<int>(std::lround(FLight->Tightness()));
    break;
  case 1:
    // A combo box without a selection gives -1, which is no light type.
    RVL_CHECK_TEXT(TypeIndex >= 0 && TypeIndex <= 2, "false");
    Command->LightType = FLight->LightType();
    break;
  case 2:
    Command->Bool = FLight->Orient();
    break;
  case 3:
    Command->Bool = FLight->Parallel();
    break;
  case 4:
    Command->Bool = FLight->AreaLight();
    break;
  case 5:
    Command->Bool = FLight->Jitter();
    break;
  case 6:
    Command->Integer = FLight->Adaptive();
    break;
  case 7:
    Command->Bool = FLight->Circular();
    break;
  case 8:
    Command->Integer = FLight->RowCount();
    break;
  case 9:
    Command->Integer = FLight->ColumnCount();
    break;
  default:
    // Kind 11 reads component (11 - 10) % 3 = 1 of the first axis, its y.
    Command->Float = (Kind < 13 ? FLight->AreaAxis1() : FLight->AreaAxis2())[(Kind - 10) % 3];
    break;
  }
  PushCommand(Command);
  bool Redraw = false;
  // The light is changed here, from the values read before the push.
  switch (Kind) {
  case 0:
    // Rounds to a whole number by cutting after adding a half: 12.6 becomes 13.1 and then 13. This
    // form of rounding needs a value that is not negative, and the field's minimum is 0.
    FLight->SetTightness(static_cast<int>(Tightness + 0.5));
    break;
  case 1:
    FLight->SetLightType(static_cast<PLight::Light_Type>(TypeIndex));
    Redraw = true;
    break;
  case 2:
    FLight->SetOrient(Checked[2]);
    break;
  case 3:
    FLight->SetParallel(Checked[3]);
    // A parallel point light shows its point_at handle.
    Redraw = true;
    break;
  case 4:
    FLight->SetAreaLight(Checked[4]);
    Redraw = true;
    break;
  case 5:
    FLight->SetJitter(Checked[5]);
    break;
  case 6:
    FLight->SetAdaptive(Adaptive);
    break;
  case 7:
    FLight->SetCircular(Checked[7]);
    break;
  case 8:
    FLight->SetRowCount(Rows);
    break;
  case 9:
    FLight->SetColumnCount(Columns);
    break;
  default: {
    // As in the command, one component of a copy is changed and the whole axis is written back.
    Vector3D Axis = Kind < 13 ? FLight->AreaAxis1() : FLight->AreaAxis2();
    Axis[(Kind - 10) % 3] = AxisValue;
    if (Kind < 13)
      FLight->SetAreaAxis1(Axis);
    else
      FLight->SetAreaAxis2(Axis);
    Redraw = true;
    break;
  }
  }
  NotifyChange(FLight, ChangeTypes(), Redraw);
  FLoading = true;
  // A full reload, because one setting can affect the enabling of others. Raising the columns from
  // 1 to 4 on an area light with 4 rows makes Circular usable, and Orient too if Circular is on.
  LoadControls();
}

// Handles mouse releases on the eight parameter labels and leaves other events to the base class.
// Without a light there is no parameter to offer a menu for.
bool TRVLLightGeometryDialogForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::MouseButtonRelease && FLight != nullptr) {
    for (int Code = 0; Code < 8; ++Code)
      if (FloatLabel(Code) == Watched) {
        // The event type was tested above, which makes this cast valid.
        auto *Mouse = static_cast<QMouseEvent *>(Event);
        // The position is relative to the label, so it is mapped to the screen for the menu.
        if (Mouse->button() == Qt::RightButton)
          RequestParameterPopupMenu(FLight, TRVLFloatParameterCommand::Parameter(*FLight, Code),
                                    FloatLabel(Code)->mapToGlobal(Mouse->position().toPoint()));
        // A release of any button ends here, so the label itself does not receive it.
        return true;
      }
  }
  return TRVLCustomObjectDialogForm::eventFilter(Watched, Event);
}

} // namespace RVL
