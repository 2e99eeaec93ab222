#include "RVLSphereSweepDialogForm.h"

#include "RVLShapeFormSupport.h"
#include "RVLSphereSweepDialog.h"
#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>

#include <cmath>

namespace RVL {

namespace {

QFrame *NewSphereSweepBevel(QWidget *Form, const char *Name, int Top) {
  auto *Bevel = new QFrame(Form);
  Bevel->setObjectName(QString::fromLatin1(Name));
  Bevel->setFrameShape(QFrame::HLine);
  Bevel->setFrameShadow(QFrame::Sunken);
  Bevel->setGeometry(4, Top, 224, 4);
  return Bevel;
}

// The spline type of a combo item; fails "false" for another item.
PSphereSweep::Spline_Type SphereSweepSplineOfItem(int Index) {
  RVL_CHECK_TEXT(Index >= PSphereSweep::stLinear && Index <= PSphereSweep::stB, "false");
  return static_cast<PSphereSweep::Spline_Type>(Index);
}

} // namespace

TRVLSphereSweepDialogForm::TRVLCommand::TRVLCommand(PSphereSweep *ASphereSweep)
    : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*ASphereSweep)),
      SphereSweep(ASphereSweep) {}

TRVLSphereSweepDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLSphereSweepDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(SphereSweep != nullptr, "SphereSweep != NULL");
  bool Changed = true;
  auto Store = [this](const PSphereSweep::PControlSphere &S) {
    X = S.X();
    Y = S.Y();
    Z = S.Z();
    Radius = S.Radius();
  };
  switch (Kind) {
  case sfkSphere: {
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    RVL_CHECK_TEXT(Index < SphereSweep->Count(), "Index < SphereSweep->Count()");
    const PSphereSweep::PControlSphere Stored(X, Y, Z, Radius);
    Store(SphereSweep->Sphere(Index));
    SphereSweep->SetSphere(Index, Stored);
    break;
  }
  case sfkRemoveSphere:
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    RVL_CHECK_TEXT(Index < SphereSweep->Count(), "Index < SphereSweep->Count()");
    Store(SphereSweep->Sphere(Index));
    SphereSweep->RemoveSphere(Index);
    Kind = sfkInsertSphere;
    break;
  case sfkInsertSphere:
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    RVL_CHECK_TEXT(Index <= SphereSweep->Count(), "Index <= SphereSweep->Count()");
    SphereSweep->InsertSphere(Index, PSphereSweep::PControlSphere(X, Y, Z, Radius));
    Kind = sfkRemoveSphere;
    break;
  case sfkDivisions:
    SwapSavedValue(
        Divisions, [this] { return SphereSweep->Divisions(); },
        [this](int V) { SphereSweep->SetDivisions(V); });
    break;
  case sfkTolerance:
    SwapSavedValue(
        Tolerance, [this] { return SphereSweep->Tolerance(); },
        [this](double V) { SphereSweep->SetTolerance(V); });
    // The tolerance is the renderer's; the preview does not change.
    Changed = false;
    break;
  case sfkSpline:
    SwapSavedValue(
        Spline, [this] { return SphereSweep->SplineType(); },
        [this](PSphereSweep::Spline_Type V) { SphereSweep->SetSplineType(V); });
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  if (Changed)
    SphereSweep->Interface().UnevaluateParentAndObservers();
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(SphereSweep, ChangeTypes(), Changed);
  if (Dialog->EditionTarget() == SphereSweep) {
    if (auto *Spheres = dynamic_cast<TRVLSphereSweepDialog *>(Dialog))
      Spheres->DropStaleSelection();
    Dialog->Reload();
  }
}

TRVLSphereSweepDialogForm::TRVLSphereSweepDialogForm(TRVLSphereSweepDialog *SphereSweepDialog)
    : TRVLCustomObjectDialogForm(SphereSweepDialog), FSphereSweepDialog(SphereSweepDialog) {
  RVL_CHECK_TEXT(SphereSweepDialog != nullptr, "SphereSweepDialog != NULL");
  resize(232, 377);
  Label_Interpolation = NewShapeFormLabel(this, "Label_Interpolation", "Interpolation:", 8, 12, 81);
  RVLComboBox_Interpolation = new TRVLComboBox(this);
  RVLComboBox_Interpolation->setObjectName(QStringLiteral("RVLComboBox_Interpolation"));
  RVLComboBox_Interpolation->addItems({"Linear", "Cubic", "B-Spline"});
  RVLComboBox_Interpolation->SetDropDownCount(4);
  RVLComboBox_Interpolation->setGeometry(95, 8, 121, 21);
  Bevel1 = NewSphereSweepBevel(this, "Bevel1", 36);
  Label_Divisions = NewShapeFormLabel(this, "Label_Divisions", "Segment Divisions:", 8, 52, 120);
  RVLSpinEdit_Divisions = NewShapeFormSpinEdit(this, "RVLSpinEdit_Divisions", 133, 46, 1, 32, 0, 0);
  RVLSpinEdit_Divisions->SetValue(4);
  Bevel2 = NewSphereSweepBevel(this, "Bevel2", 76);
  Label_Tolerance = NewShapeFormLabel(this, "Label_Tolerance", "Tolerance:", 8, 90, 81);
  RVLEdit_Tolerance = NewShapeFormEdit(this, "RVLEdit_Tolerance", 133, 86, 0.000001, 1, "0.0#####");
  RVLEdit_Tolerance->SetValue(2, 0.000001);
  Bevel3 = NewSphereSweepBevel(this, "Bevel3", 114);
  Label_Spheres = NewShapeFormLabel(this, "Label_Spheres", "Spheres:", 8, 128, 81);
  VirtualStringTree_Spheres =
      new TRVLPointTableView(*this, {"x", "y", "z", "radius"}, {57, 57, 57, 57}, this);
  VirtualStringTree_Spheres->setObjectName(QStringLiteral("VirtualStringTree_Spheres"));
  VirtualStringTree_Spheres->setGeometry(0, 377 - 229, 232, 229);

  RVLComboBox_Interpolation->OnGetEnabledItem = [this](QObject *Sender, int Index, bool &Enabled) {
    RVLComboBox_InterpolationGetEnabledItem(Sender, Index, Enabled);
  };
  RVLComboBox_Interpolation->OnChanged = [this](QObject *Sender) {
    RVLComboBox_InterpolationChanged(Sender);
  };
  RVLSpinEdit_Divisions->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_DivisionsChanged(Sender);
  };
  RVLEdit_Tolerance->OnChanged = [this](QObject *Sender) { RVLEdit_ToleranceChanged(Sender); };
  VirtualStringTree_Spheres->OnResize = [this](QObject *Sender) {
    VirtualStringTree_SpheresResize(Sender);
  };
}

TRVLSphereSweepDialogForm::~TRVLSphereSweepDialogForm() = default;

void TRVLSphereSweepDialogForm::Edit(PPersistent *Target) {
  FSphereSweep = dynamic_cast<PSphereSweep *>(Target);
  LoadSphereSweep();
}

void TRVLSphereSweepDialogForm::Reload() {
  RVL_CHECK_TEXT(FSphereSweep != nullptr, "FSphereSweep!=NULL");
  LoadSphereSweep();
}

void TRVLSphereSweepDialogForm::LoadSphereSweep() {
  RVL_CHECK_TEXT(FSphereSweep != nullptr, "FSphereSweep!=NULL");
  FUpdating = true;
  RVLSpinEdit_Divisions->SetValue(FSphereSweep->Divisions());
  RVLComboBox_Interpolation->SetItemIndex(FSphereSweep->SplineType());
  RVLEdit_Tolerance->SetValue(FSphereSweep->Tolerance());
  LoadSpheres();
  FUpdating = false;
}

void TRVLSphereSweepDialogForm::LoadSpheres() {
  RVL_CHECK_TEXT(FSphereSweep != nullptr, "FSphereSweep!=NULL");
  if (FSphereSweepDialog->EditionTarget() == FSphereSweep)
    FSphereSweepDialog->DropStaleSelection();
  VirtualStringTree_Spheres->LoadRows(FSphereSweep->Count());
}

TRVLSphereSweepDialogForm::TRVLCommand *
TRVLSphereSweepDialogForm::NewSettingsCommand(TCommandKind Kind) {
  auto *Command = new TRVLCommand(FSphereSweep);
  Command->Kind = Kind;
  switch (Kind) {
  case sfkDivisions:
    Command->Divisions = FSphereSweep->Divisions();
    break;
  case sfkTolerance:
    Command->Tolerance = FSphereSweep->Tolerance();
    break;
  case sfkSpline:
    Command->Spline = FSphereSweep->SplineType();
    break;
  default:
    delete Command;
    RVL_CHECK_TEXT(false, "false");
  }
  return Command;
}

void TRVLSphereSweepDialogForm::RVLComboBox_InterpolationGetEnabledItem(QObject *, int Index,
                                                                        bool &ItemEnabled) {
  if (FSphereSweep == nullptr) {
    ItemEnabled = false;
    return;
  }
  ItemEnabled =
      FSphereSweep->MinSphereCount(SphereSweepSplineOfItem(Index)) <= FSphereSweep->Count();
}

void TRVLSphereSweepDialogForm::RVLComboBox_InterpolationChanged(QObject *) {
  if (FSphereSweep == nullptr || FUpdating)
    return;
  const PSphereSweep::Spline_Type Spline =
      SphereSweepSplineOfItem(RVLComboBox_Interpolation->ItemIndex());
  PushCommand(NewSettingsCommand(sfkSpline));
  FSphereSweep->SetSplineType(Spline);
  FSphereSweep->Interface().UnevaluateParentAndObservers();
  NotifyChange(FSphereSweep, ChangeTypes(), true);
}

void TRVLSphereSweepDialogForm::RVLSpinEdit_DivisionsChanged(QObject *) {
  if (FSphereSweep == nullptr || FUpdating)
    return;
  PushCommand(NewSettingsCommand(sfkDivisions));
  FSphereSweep->SetDivisions(static_cast<int>(RVLSpinEdit_Divisions->GetValue()));
  FUpdating = true;
  RVLSpinEdit_Divisions->SetValue(FSphereSweep->Divisions());
  FUpdating = false;
  FSphereSweep->Interface().UnevaluateParentAndObservers();
  NotifyChange(FSphereSweep, ChangeTypes(), true);
}

void TRVLSphereSweepDialogForm::RVLEdit_ToleranceChanged(QObject *) {
  if (FSphereSweep == nullptr || FUpdating)
    return;
  PushCommand(NewSettingsCommand(sfkTolerance));
  FSphereSweep->SetTolerance(RVLEdit_Tolerance->Value());
  FUpdating = true;
  RVLEdit_Tolerance->SetValue(FSphereSweep->Tolerance());
  FUpdating = false;
  // The tolerance is the renderer's: the preview stays, and the views need no redraw.
  NotifyChange(FSphereSweep, ChangeTypes(), false);
}

void TRVLSphereSweepDialogForm::VirtualStringTree_SpheresResize(QObject *) {
  QHeaderView *Header = VirtualStringTree_Spheres->header();
  const int W2 = Header->sectionSize(2);
  const int W3 = Header->sectionSize(3);
  const int Width = W2 + static_cast<int>(std::trunc((W3 - W2) * 0.25));
  for (int Column : {2, 1, 0})
    Header->resizeSection(Column, Width);
}

QString TRVLSphereSweepDialogForm::VirtualStringTree_PointsGetText(int Row, int Column) {
  if (FSphereSweep == nullptr || Row < 0 || Row >= FSphereSweep->Count())
    return QString();
  const PSphereSweep::PControlSphere S = FSphereSweep->Sphere(Row);
  switch (Column) {
  case 0:
    return PointTableNumber(S.X());
  case 1:
    return PointTableNumber(S.Y());
  case 2:
    return PointTableNumber(S.Z());
  case 3:
    return PointTableNumber(S.Radius());
  default:
    return QString();
  }
}

QColor TRVLSphereSweepDialogForm::VirtualStringTree_PointsPaintText(int, int Column) {
  switch (Column) {
  case 0:
    return Qt::red;
  case 1:
    return QColor(RVLAxisYGreen);
  case 2:
    return Qt::blue;
  default:
    return palette().color(QPalette::WindowText);
  }
}

bool TRVLSphereSweepDialogForm::VirtualStringTree_PointsEditing(int) { return true; }

void TRVLSphereSweepDialogForm::VirtualStringTree_PointsNewText(int Row, int Column,
                                                                const QString &NewText) {
  // A decimal comma is read as a point.
  QString Text = NewText;
  const int Comma = static_cast<int>(Text.indexOf(QLatin1Char(',')));
  if (Comma >= 0)
    Text[Comma] = QLatin1Char('.');
  if (FSphereSweep == nullptr || FUpdating)
    return;
  RVL_CHECK_TEXT(Row < FSphereSweep->Count(), "(int)Node->Index < FSphereSweep->Count()");
  double Value = 0.0;
  if (!ReadPointTableNumber(Text, Value))
    return;
  PSphereSweep::PControlSphere Sphere = FSphereSweep->Sphere(Row);
  const float Current[] = {Sphere.X(), Sphere.Y(), Sphere.Z(), Sphere.Radius()};
  if (Column >= 0 && Column <= 3 && SameDisplayedValue(Current[Column], Value))
    return;
  auto *Command = new TRVLCommand(FSphereSweep);
  Command->Kind = sfkSphere;
  Command->Index = Row;
  Command->X = Sphere.X();
  Command->Y = Sphere.Y();
  Command->Z = Sphere.Z();
  Command->Radius = Sphere.Radius();
  const auto New = static_cast<float>(Value);
  switch (Column) {
  case 0:
    Sphere.SetX(New);
    break;
  case 1:
    Sphere.SetY(New);
    break;
  case 2:
    Sphere.SetZ(New);
    break;
  case 3:
    Sphere.SetRadius(New);
    break;
  default:
    delete Command;
    RVL_CHECK_TEXT(false, "false");
  }
  FSphereSweep->SetSphere(Row, Sphere);
  PushCommand(Command);
  FSphereSweep->Interface().UnevaluateParentAndObservers();
  NotifyChange(FSphereSweep, ChangeTypes(), true);
}

} // namespace RVL
