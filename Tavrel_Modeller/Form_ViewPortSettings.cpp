/*
 * Builds the viewport dialog in code and fills its controls from a view. Edit copies the view's
 * values in while FLoading is set, which keeps the change handlers from taking the loading for a
 * user's edit. Afterwards a change to a camera field, the roll angle or the projection sets
 * Modified, while grid, appearance, caption and axes changes do not. Radio buttons carry their
 * item index as id, so the view's enumeration values select them directly. Nothing here writes
 * back to the view: the controls hold the result until the owner reads it.
 */
#include "Tavrel_Modeller/Form_ViewPortSettings.h"

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace RVL {

namespace {

// Returns the button group, not the box; the box is the parent of both the group and the buttons.
// Box and group share one object name, so a search by name must also give the type. Columns
// divides the index and must be above zero.
QButtonGroup *ViewPortRadioGroup(QWidget *Owner, QLayout *Into, const char *Name,
                                 const QString &Title, const QStringList &Items, int Columns) {
  auto *Box = new QGroupBox(Title, Owner);
  Box->setObjectName(QString::fromLatin1(Name));
  auto *Layout = new QGridLayout(Box);
  auto *Group = new QButtonGroup(Box);
  Group->setObjectName(QString::fromLatin1(Name));
  for (int I = 0; I < Items.size(); ++I) {
    auto *Button = new QRadioButton(Items[I], Box);
    // With three columns item 2 lands in row 0, column 2; with one column it lands in row 2,
    // column 0.
    Layout->addWidget(Button, I / Columns, I % Columns);
    // The id is the position in Items. ItemIndex, SetItemIndex and Edit depend on this, so
    // reordering the items changes what a stored value selects.
    Group->addButton(Button, I);
  }
  Into->addWidget(Box);
  return Group;
}

TRVLEdit *ViewPortNumber(QWidget *Owner, const char *Name, double Min, double Max,
                         const QColor &Color) {
  auto *Field = new TRVLEdit(Owner);
  Field->setObjectName(QString::fromLatin1(Name));
  Field->SetLimited(true);
  // Index 1 takes the upper limit and index 2 the lower one; index 0, used in Edit, is the value
  // itself.
  Field->SetValue(1, Max);
  Field->SetValue(2, Min);
  Field->SetFormatStr("0.0##");
  // The palette is a copy and must be set back for the colour to take effect.
  QPalette Colours = Field->palette();
  Colours.setColor(QPalette::Text, Color);
  Field->setPalette(Colours);
  return Field;
}

} // namespace

TForm_ViewPortSettings::TForm_ViewPortSettings(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_ViewPortSettings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto *Main = new QVBoxLayout(this);

  GroupBox_Camera = new QGroupBox(QStringLiteral("Camera"), this);
  GroupBox_Camera->setObjectName(QStringLiteral("GroupBox_Camera"));
  auto *Camera = new QGridLayout(GroupBox_Camera);
  const QColor Axis[3] = {Qt::red, QColor(RVLAxisYGreen), Qt::blue};
  // Makes one row of the camera grid: the caption in column 0 and the x, y and z fields in columns
  // 1 to 3, each in its axis colour and limited to -Limit to Limit. It captures locals by
  // reference, so it may be used only inside this constructor.
  auto Triple = [&](const char *Label, const char *LabelName, int Row, const char *const Names[3],
                    double Limit) {
    auto *Caption = new QLabel(QString::fromLatin1(Label), GroupBox_Camera);
    Caption->setObjectName(QString::fromLatin1(LabelName));
    Camera->addWidget(Caption, Row, 0);
    TRVLEdit *Made[3];
    for (int I = 0; I < 3; ++I) {
      Made[I] = ViewPortNumber(GroupBox_Camera, Names[I], -Limit, Limit, Axis[I]);
      Camera->addWidget(Made[I], Row, I + 1);
    }
    // A lambda cannot return a built-in array, hence the std::array.
    return std::array<TRVLEdit *, 3>{Made[0], Made[1], Made[2]};
  };
  static const char *const PositionNames[3] = {"RVLEdit_PositionX", "RVLEdit_PositionY",
                                               "RVLEdit_PositionZ"};
  static const char *const LookAtNames[3] = {"RVLEdit_LookAtX", "RVLEdit_LookAtY",
                                             "RVLEdit_LookAtZ"};
  static const char *const SkyNames[3] = {"RVLEdit_SkyX", "RVLEdit_SkyY", "RVLEdit_SkyZ"};
  const auto PositionFields = Triple("Position:", "Label1", 0, PositionNames, 1000000);
  const auto LookAtFields = Triple("LookAt:", "Label4", 1, LookAtNames, 1000000);
  auto *RollLabel = new QLabel(QStringLiteral("Roll Angle:"), GroupBox_Camera);
  RollLabel->setObjectName(QStringLiteral("Label2"));
  Camera->addWidget(RollLabel, 2, 0);
  RVLSpinEdit_RollAngle = new TRVLSpinEdit(GroupBox_Camera);
  RVLSpinEdit_RollAngle->setObjectName(QStringLiteral("RVLSpinEdit_RollAngle"));
  // The range goes far beyond a full turn, so an angle such as 720 can be entered as it is.
  RVLSpinEdit_RollAngle->SetMin(-1000000);
  RVLSpinEdit_RollAngle->SetMax(1000000);
  Camera->addWidget(RVLSpinEdit_RollAngle, 2, 1, 1, 3);
  const auto SkyFields = Triple("Sky:", "Label5", 3, SkyNames, 1000);
  RVLEdit_PositionX = PositionFields[0];
  RVLEdit_PositionY = PositionFields[1];
  RVLEdit_PositionZ = PositionFields[2];
  RVLEdit_LookAtX = LookAtFields[0];
  RVLEdit_LookAtY = LookAtFields[1];
  RVLEdit_LookAtZ = LookAtFields[2];
  RVLEdit_SkyX = SkyFields[0];
  RVLEdit_SkyY = SkyFields[1];
  RVLEdit_SkyZ = SkyFields[2];
  Main->addWidget(GroupBox_Camera);

  auto *Groups = new QHBoxLayout;
  Main->addLayout(Groups);
  // The order must follow the values of the view's FGridPlane, which Edit casts to an item index.
  RadioGroup_Grid = ViewPortRadioGroup(this, Groups, "RadioGroup_Grid", QStringLiteral("Grid"),
                                       {QStringLiteral("None"), QStringLiteral("xy Plane"),
                                        QStringLiteral("yz Plane"), QStringLiteral("zx Plane")},
                                       1);
  // Grid has a choice from the start. Projection and appearance have none until Edit loads a view,
  // and ItemIndex gives -1 for them until then.
  SetItemIndex(RadioGroup_Grid, 0);
  RadioGroup_Projection =
      ViewPortRadioGroup(this, Groups, "RadioGroup_Projection", QStringLiteral("Projection"),
                         {QStringLiteral("Orthogonal"), QStringLiteral("Perspective")}, 1);
  GroupBox_Caption = new QGroupBox(QStringLiteral("Caption"), this);
  GroupBox_Caption->setObjectName(QStringLiteral("GroupBox_Caption"));
  Edit_Caption = new QLineEdit(GroupBox_Caption);
  Edit_Caption->setObjectName(QStringLiteral("Edit_Caption"));
  // OK is the default button, so without this filter Enter in the caption would press it and close
  // the dialog.
  Edit_Caption->installEventFilter(this);
  (new QVBoxLayout(GroupBox_Caption))->addWidget(Edit_Caption);
  Main->addWidget(GroupBox_Caption);
  // As with the grid, the item order must follow the values of the view's FShadeModel.
  RadioGroup_ModelAppearence = ViewPortRadioGroup(
      this, Main, "RadioGroup_ModelAppearence", QStringLiteral("Model Appearence"),
      {QStringLiteral("Smooth Shaded"), QStringLiteral("Flat Shaded"), QStringLiteral("Wireframe")},
      3);
  GroupBox_HideWorldAxis = new QGroupBox(QStringLiteral("World Axes"), this);
  GroupBox_HideWorldAxis->setObjectName(QStringLiteral("GroupBox_HideWorldAxis"));
  auto *Axes = new QHBoxLayout(GroupBox_HideWorldAxis);
  CheckBox_HideWorldAxes = new QCheckBox(QStringLiteral("Hide World Axes"), GroupBox_HideWorldAxis);
  CheckBox_HideWorldAxes->setObjectName(QStringLiteral("CheckBox_HideWorldAxes"));
  auto *SizeLabel = new QLabel(QStringLiteral("Axis Size:"), GroupBox_HideWorldAxis);
  SizeLabel->setObjectName(QStringLiteral("Label3"));
  RVLEdit_WorldAxesSize = ViewPortNumber(GroupBox_HideWorldAxis, "RVLEdit_WorldAxesSize", 0.001,
                                         1000000, palette().color(QPalette::Text));
  // Starts at the field's lower limit, until Edit puts the view's own size in.
  RVLEdit_WorldAxesSize->SetValue(0.001);
  Axes->addWidget(CheckBox_HideWorldAxes);
  Axes->addWidget(SizeLabel);
  Axes->addWidget(RVLEdit_WorldAxesSize);
  Main->addWidget(GroupBox_HideWorldAxis);

  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  for (QPushButton *Button : {BitBtn1, BitBtn2, BitBtn3})
    Buttons->addWidget(Button);
  Main->addLayout(Buttons);
  resize(322, 408);
  // Closes with mrOk as the dialog's result and copies nothing: the owner still has to read the
  // controls.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });

  // Connected last, once all the controls exist, because one sky field's handler reads all three.
  for (int I = 0; I < 3; ++I) {
    Position(I)->OnChange = [this](QObject *) { RVLEdit_PositionXChange(); };
    LookAt(I)->OnChange = [this](QObject *) { RVLEdit_PositionXChange(); };
    Sky(I)->OnChange = [this, I](QObject *) { RVLEdit_SkyChange(I); };
  }
  RVLSpinEdit_RollAngle->OnChange = [this](QObject *) { RVLEdit_PositionXChange(); };
  // A switch of projection toggles two buttons, the old one off and the new one on; only the one
  // switched on is counted. Setting the button from code arrives here too, which is why the
  // handler tests FLoading.
  connect(RadioGroup_Projection, &QButtonGroup::idToggled, this, [this](int, bool Checked) {
    if (Checked)
      RVLEdit_PositionXChange();
  });
}

// 0 is x, 1 is y, and any other index gives z without a check. LookAt and Sky work the same way.
TRVLEdit *TForm_ViewPortSettings::Position(int I) const {
  return I == 0 ? RVLEdit_PositionX : (I == 1 ? RVLEdit_PositionY : RVLEdit_PositionZ);
}

TRVLEdit *TForm_ViewPortSettings::LookAt(int I) const {
  return I == 0 ? RVLEdit_LookAtX : (I == 1 ? RVLEdit_LookAtY : RVLEdit_LookAtZ);
}

TRVLEdit *TForm_ViewPortSettings::Sky(int I) const {
  return I == 0 ? RVLEdit_SkyX : (I == 1 ? RVLEdit_SkyY : RVLEdit_SkyZ);
}

// One component of at least 0.001 in magnitude is enough to keep the changed value, even a zero:
// (0, 1, 0) with Component 0 gives 0. For (0, 0, 0.0005) with Component 2 none reaches the limit
// and the result is 0.001. The sign is not kept: -0.0005 also becomes 0.001.
double TForm_ViewPortSettings::SkyValueAfterChange(const double SkyValues[3], int Component) {
  for (int I = 0; I < 3; ++I)
    if (std::fabs(SkyValues[I]) >= 0.001)
      return SkyValues[Component];
  return 0.001;
}

// Despite its name it serves all position and look-at fields, the roll angle and the projection.
void TForm_ViewPortSettings::RVLEdit_PositionXChange() {
  if (!FLoading)
    Modified = true;
}

void TForm_ViewPortSettings::RVLEdit_SkyChange(int Component) {
  // While Edit fills the fields one by one, the sky can briefly be all zeros; correcting it then
  // would put 0.001 into a component the view has as 0.
  if (FLoading)
    return;
  Modified = true;
  const double Values[3] = {RVLEdit_SkyX->Value(), RVLEdit_SkyY->Value(), RVLEdit_SkyZ->Value()};
  const double Kept = SkyValueAfterChange(Values, Component);
  // Writes only a corrected value, so a usable entry is left as typed. Should SetValue raise
  // OnChange again, the second pass finds 0.001, accepts it and writes nothing, which ends the
  // recursion. Setting y of (0, 1, 0) to 0 thus leaves 0.001 in the y field.
  if (Kept != Values[Component])
    Sky(Component)->SetValue(Kept);
}

void TForm_ViewPortSettings::BitBtn3Click() {
  // Without a listener the button does nothing; the dialog stays open either way.
  if (OnHelpContext)
    OnHelpContext(13800);
}

bool TForm_ViewPortSettings::eventFilter(QObject *Watched, QEvent *Event) {
  // Enter in the caption neither closes the window nor beeps: it selects the text.
  if (Watched == Edit_Caption && Event->type() == QEvent::KeyPress) {
    const int Key = static_cast<QKeyEvent *>(Event)->key();
    // Qt tells the main Enter key (Return) from the keypad's (Enter), so both are tested.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
      Edit_Caption->selectAll();
      // True consumes the key press, so it never reaches the dialog's default button.
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

// Gives -1 when no button of the group is checked.
int TForm_ViewPortSettings::ItemIndex(QButtonGroup *Group) { return Group->checkedId(); }

// An index without a button leaves the current choice as it is. Checking one button unchecks the
// others, since the group is exclusive.
void TForm_ViewPortSettings::SetItemIndex(QButtonGroup *Group, int Index) {
  if (QAbstractButton *Button = Group->button(Index))
    Button->setChecked(true);
}

// Stores the view's pointer without owning it. A null view leaves all controls at their earlier
// values.
void TForm_ViewPortSettings::Edit(TRVLTavrelView *View) {
  FLoading = true;
  FView = View;
  if (View != nullptr) {
    // The title takes the label without its outer blanks, " Top " giving "Top Viewport
    // Properties"; the caption field below receives it unchanged.
    setWindowTitle(QString::fromStdString(View->GetLabel()).trimmed() +
                   QStringLiteral(" Viewport Properties"));
    TRVLCamera &Camera = View->Camera();
    for (int I = 0; I < 3; ++I) {
      Position(I)->SetValue(0, Camera.FPosition[I]);
      LookAt(I)->SetValue(0, Camera.FLookAt[I]);
      Sky(I)->SetValue(0, Camera.FSky[I]);
    }
    RVLSpinEdit_RollAngle->SetValue(Camera.FRollAngle);
    switch (View->Projection().ProjectionMode()) {
    case pmOrthogonal:
      SetItemIndex(RadioGroup_Projection, 0);
      break;
    case pmPerspective:
      SetItemIndex(RadioGroup_Projection, 1);
      break;
    default:
      // Cleared before the check fails: if the check leaves by an exception, the reset at the end
      // is skipped, and a flag left set would make the handlers ignore every later edit.
      FLoading = false;
      RVL_CHECK_TEXT(false, "false");
    }
    const int Grid = static_cast<int>(View->FGridPlane);
    const int Shade = static_cast<int>(View->FShadeModel);
    // The ranges match the four grid items and the three appearances. The flag is cleared ahead of
    // both checks for the same reason as above. A failure here, say a grid value of 4, leaves the
    // camera and projection already loaded and the remaining controls unchanged.
    if (Grid < 0 || Grid > 3 || Shade < 0 || Shade > 2)
      FLoading = false;
    RVL_CHECK_TEXT(Grid >= 0 && Grid <= 3, "false");
    RVL_CHECK_TEXT(Shade >= 0 && Shade <= 2, "false");
    SetItemIndex(RadioGroup_Grid, Grid);
    SetItemIndex(RadioGroup_ModelAppearence, Shade);
    Edit_Caption->setText(QString::fromStdString(View->GetLabel()));
    RVLEdit_WorldAxesSize->SetValue(0, View->WorldAxesSize());
    CheckBox_HideWorldAxes->setChecked(View->FHideWorldAxes);
  }
  // Only now do changes count as the user's own.
  FLoading = false;
}

} // namespace RVL
