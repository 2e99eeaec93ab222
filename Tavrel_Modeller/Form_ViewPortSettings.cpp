#include "Tavrel_Modeller/Form_ViewPortSettings.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cfloat>

namespace RVL {

namespace {

QButtonGroup *ViewPortRadioGroup(QWidget *Owner, QLayout *Into, const char *Name,
                                 const QString &Title, const QStringList &Items) {
  auto *Box = new QGroupBox(Title, Owner);
  Box->setObjectName(QString::fromLatin1(Name));
  auto *Layout = new QVBoxLayout(Box);
  auto *Group = new QButtonGroup(Box);
  Group->setObjectName(QString::fromLatin1(Name));
  for (int I = 0; I < Items.size(); ++I) {
    auto *Button = new QRadioButton(Items[I], Box);
    Layout->addWidget(Button);
    Group->addButton(Button, I);
  }
  Into->addWidget(Box);
  return Group;
}

QDoubleSpinBox *ViewPortNumber(QWidget *Owner) {
  auto *Field = new QDoubleSpinBox(Owner);
  Field->setRange(-DBL_MAX, DBL_MAX);
  Field->setDecimals(4);
  return Field;
}

} // namespace

TForm_ViewPortSettings::TForm_ViewPortSettings(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_ViewPortSettings"));
  auto *Main = new QVBoxLayout(this);
  auto *Groups = new QHBoxLayout;
  Main->addLayout(Groups);
  RadioGroup_Grid = ViewPortRadioGroup(this, Groups, "RadioGroup_Grid", QStringLiteral("Grid"),
                                       {QStringLiteral("None"), QStringLiteral("xy Plane"),
                                        QStringLiteral("yz Plane"), QStringLiteral("zx Plane")});
  RadioGroup_Projection =
      ViewPortRadioGroup(this, Groups, "RadioGroup_Projection", QStringLiteral("Projection"),
                         {QStringLiteral("Orthogonal"), QStringLiteral("Perspective")});
  RadioGroup_ModelAppearence = ViewPortRadioGroup(
      this, Groups, "RadioGroup_ModelAppearence", QStringLiteral("Model Appearence"),
      {QStringLiteral("Smooth Shaded"), QStringLiteral("Flat Shaded"), QStringLiteral("Wireframe")});
  auto *Form = new QFormLayout;
  Main->addLayout(Form);
  auto Triple = [this, Form](QDoubleSpinBox **Fields, const QString &Label, const char *Name) {
    auto *Row = new QHBoxLayout;
    for (int I = 0; I < 3; ++I) {
      Fields[I] = ViewPortNumber(this);
      Fields[I]->setObjectName(QString::fromLatin1(Name) + QString::number(I));
      Row->addWidget(Fields[I]);
    }
    Form->addRow(Label, Row);
  };
  Triple(Edit_Position, QStringLiteral("Position:"), "Edit_Position");
  Triple(Edit_LookAt, QStringLiteral("LookAt:"), "Edit_LookAt");
  Triple(Edit_Sky, QStringLiteral("Sky:"), "Edit_Sky");
  Edit_RollAngle = ViewPortNumber(this);
  Edit_RollAngle->setObjectName(QStringLiteral("Edit_RollAngle"));
  Form->addRow(QStringLiteral("Roll Angle:"), Edit_RollAngle);
  Edit_Caption = new QLineEdit(this);
  Edit_Caption->setObjectName(QStringLiteral("Edit_Caption"));
  Form->addRow(QStringLiteral("Caption"), Edit_Caption);
  CheckBox_HideWorldAxes = new QCheckBox(QStringLiteral("Hide World Axes"), this);
  CheckBox_HideWorldAxes->setObjectName(QStringLiteral("CheckBox_HideWorldAxes"));
  Form->addRow(CheckBox_HideWorldAxes);
  Edit_AxisSize = ViewPortNumber(this);
  Edit_AxisSize->setObjectName(QStringLiteral("Edit_AxisSize"));
  Form->addRow(QStringLiteral("Axis Size:"), Edit_AxisSize);
  auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                           QDialogButtonBox::Help,
                                       this);
  Main->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto CameraEdit = [this] {
    if (!FLoading)
      FCameraChanged = true;
  };
  for (int I = 0; I < 3; ++I) {
    connect(Edit_Position[I], &QDoubleSpinBox::valueChanged, this, CameraEdit);
    connect(Edit_LookAt[I], &QDoubleSpinBox::valueChanged, this, CameraEdit);
    connect(Edit_Sky[I], &QDoubleSpinBox::valueChanged, this, [this, I, CameraEdit] {
      SkyChanged(I);
      CameraEdit();
    });
  }
  connect(Edit_RollAngle, &QDoubleSpinBox::valueChanged, this, CameraEdit);
  connect(RadioGroup_Projection, &QButtonGroup::idClicked, this, CameraEdit);
}

void TForm_ViewPortSettings::SkyChanged(int Component) {
  // A sky of three zeros means nothing: the edited component stays just off zero.
  if (FLoading)
    return;
  if (Edit_Sky[0]->value() == 0 && Edit_Sky[1]->value() == 0 && Edit_Sky[2]->value() == 0) {
    const bool Blocked = Edit_Sky[Component]->blockSignals(true);
    Edit_Sky[Component]->setValue(0.001);
    Edit_Sky[Component]->blockSignals(Blocked);
  }
}

int TForm_ViewPortSettings::ItemIndex(QButtonGroup *Group) { return Group->checkedId(); }

void TForm_ViewPortSettings::SetItemIndex(QButtonGroup *Group, int Index) {
  if (QAbstractButton *Button = Group->button(Index))
    Button->setChecked(true);
}

void TForm_ViewPortSettings::Edit(TRVLTavrelView *View) {
  FLoading = true;
  setWindowTitle(QString::fromStdString(View->GetLabel()) + QStringLiteral(" Viewport Properties"));
  TRVLCamera &Camera = View->Camera();
  for (int I = 0; I < 3; ++I) {
    Edit_Position[I]->setValue(Camera.FPosition[I]);
    Edit_LookAt[I]->setValue(Camera.FLookAt[I]);
    Edit_Sky[I]->setValue(Camera.FSky[I]);
  }
  Edit_RollAngle->setValue(Camera.FRollAngle);
  SetItemIndex(RadioGroup_Projection, View->Projection().ProjectionMode() == pmOrthogonal ? 0 : 1);
  SetItemIndex(RadioGroup_Grid, static_cast<int>(View->FGridPlane));
  SetItemIndex(RadioGroup_ModelAppearence, View->FShadeModel);
  Edit_Caption->setText(QString::fromStdString(View->GetLabel()));
  CheckBox_HideWorldAxes->setChecked(View->FHideWorldAxes);
  Edit_AxisSize->setValue(View->WorldAxesSize());
  FLoading = false;
  FCameraChanged = false;
}

} // namespace RVL
