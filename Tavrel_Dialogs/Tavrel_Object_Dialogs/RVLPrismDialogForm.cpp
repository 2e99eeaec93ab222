/*
 * Shows a prism's settings and points in a form and turns each edit into an undoable command. An
 * edit handler saves the old value in a command, changes the prism, marks its parent and observers
 * for evaluation where the shape is affected, and notifies the dialog. Undo and redo both run the
 * command's Restore, which exchanges saved and current state and reloads the form if it shows that
 * prism. Loading fills the controls from the prism under FUpdating, which keeps the settings
 * handlers from recording those changes as edits. The glyphs in the point list come from a scan
 * that follows the outline contour by contour.
 */
#include "RVLPrismDialogForm.h"

#include "RVLPrismDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace RVL {

namespace {

// Two points are one when their coordinates agree to the thousandth, truncated toward zero.
bool SamePrismPoint(const PPrism::PXZPoint &A, const PPrism::PXZPoint &B) {
  // Truncation compares cells of a thousandth, not distances: 1.2341 and 1.2349 both give 1234 and
  // match, while 0.9999 and 1.0001 give 999 and 1000 and do not. Around zero the cell is twice as
  // wide, since -0.0009 and 0.0009 both give 0.
  return std::trunc(1000.0 * A.X()) == std::trunc(1000.0 * B.X()) &&
         std::trunc(1000.0 * A.Z()) == std::trunc(1000.0 * B.Z());
}

// The glyphs of the six roles: a first point, a plain point, a closing candidate, a closing
// point, and the control points before and after a contour.
QIcon PrismRoleGlyph(int Role) {
  QPixmap Picture(16, 16);
  // A new pixmap has undefined content, so it is cleared before the shape is painted on it.
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(Qt::black, 1));
  switch (Role) {
  case 0: // first point of a contour: a filled green disc
    // With a pen one unit wide, edges at half coordinates cover whole pixels: the line at 3.5
    // fills 3 to 4.
    Painter.setBrush(QColor(0, 160, 0));
    Painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    break;
  case 1: // a point that cannot close: a small grey dot
    Painter.setBrush(QColor(128, 128, 128));
    Painter.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    break;
  case 2: // a candidate that does not close: an open ring
    Painter.setBrush(Qt::NoBrush);
    Painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    break;
  case 3: // the closing point: a filled red square
    Painter.setBrush(QColor(200, 0, 0));
    Painter.drawRect(QRectF(3.5, 3.5, 9, 9));
    break;
  case 4: // the control point before a contour: a blue triangle pointing right
    Painter.setBrush(QColor(0, 0, 200));
    Painter.drawPolygon(QPolygonF({QPointF(4, 3), QPointF(13, 8), QPointF(4, 13)}));
    break;
  default: // the control point after a closed contour: a blue triangle pointing left
    Painter.setBrush(QColor(0, 0, 200));
    Painter.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(3, 8), QPointF(12, 13)}));
    break;
  }
  // Painting has to be finished before the pixmap is handed to the icon.
  Painter.end();
  return QIcon(Picture);
}

// The step of the role scan at a candidate that lies far enough from its contour's start.
struct TPrismRoleScan {
  // Limit is one past the node asked for. The scan reads no point beyond the node, because later
  // points cannot change its role.
  TPrismRoleScan(const PPrism &APrism, int ANode) : Prism(APrism), Node(ANode), Limit(ANode + 1) {}

  const PPrism &Prism;
  int Node;
  int Limit;
  // -1 means that no rule has matched yet; PrismPointRole turns a scan that ends this way into
  // role 1.
  int Role = -1;
  int Start = 0;
  PPrism::PXZPoint First;

  bool Found() const { return Role != -1; }
  // Records the role only if Index is the node asked for, so the scan can mark points ahead of its
  // position, even past the last point, without reading them.
  void Mark(int Index, int Value) {
    if (Node == Index)
      Role = Value;
  }
  // A contour starts anew at P.
  void Restart(int P) {
    // After a closed contour P may lie past the node or past the last point. The test keeps
    // Point(P) in range, and the scan loop then ends on the same limit.
    if (P < Limit) {
      Start = P;
      First = Prism.Point(P);
    }
  }
};

} // namespace

// Walks the outline from its first point up to Node, since the role of a point depends on where
// the earlier contours closed. Each candidate is compared with the first point of the current
// contour; a match closes it and the next contour starts behind it. The scan stops as soon as Node
// has got its role.
int PrismPointRole(const PPrism &Prism, int Node) {
  const int Limit = Node + 1;
  RVL_CHECK_TEXT(Node >= 0 && Limit <= Prism.Count(), "c <= (unsigned int) FPrism->Count()");
  TPrismRoleScan Scan(Prism, Node);
  switch (Prism.SplineType()) {
  case PPrism::stLinear:
    // With fewer than three points nothing is marked, so even point 0 gets role 1.
    if (Prism.Count() < 3)
      break;
    Scan.Mark(0, 0);
    Scan.Restart(0);
    for (int P = 1; P < Limit && !Scan.Found(); ++P) {
      // A contour needs three points before one can close it, so the first candidate is three
      // places after the start. For a square stored as points 0 to 4 with point 4 equal to point
      // 0, the roles are 0, 1, 1, 2, 3.
      if (P - Scan.Start <= 2)
        continue;
      if (SamePrismPoint(Prism.Point(P), Scan.First)) {
        Scan.Mark(P, 3);
        // The point after the closing one starts the next contour. The loop's own increment then
        // steps past it, so a start is not tested against itself.
        P += 1;
        Scan.Mark(P, 0);
        Scan.Restart(P);
      } else {
        Scan.Mark(P, 2);
      }
    }
    break;
  case PPrism::stQuadratic:
  case PPrism::stCubic: {
    const bool Cubic = Prism.SplineType() == PPrism::stCubic;
    // Below these counts no role is marked and every point shows as role 1.
    if (Prism.Count() < (Cubic ? 6 : 4))
      break;
    // Point 0 is the control point before the first contour, so the contour itself starts at point
    // 1 and its first candidate is point 4.
    Scan.Mark(0, 4);
    Scan.Mark(1, 0);
    Scan.Restart(1);
    for (int P = 3; P < Limit && !Scan.Found(); ++P) {
      if (P - Scan.Start <= 2)
        continue;
      if (SamePrismPoint(Prism.Point(P), Scan.First)) {
        Scan.Mark(P, 3);
        // A cubic contour is followed by its own end control point and then by the control point
        // before the next contour; a quadratic one has just the latter. If point 4 closes the
        // first contour, the next starts at 7 for a cubic spline and at 6 for a quadratic one.
        if (Cubic) {
          Scan.Mark(P + 1, 5);
          Scan.Mark(P + 2, 4);
          P += 3;
        } else {
          Scan.Mark(P + 1, 4);
          P += 2;
        }
        Scan.Mark(P, 0);
        Scan.Restart(P);
      } else {
        Scan.Mark(P, 2);
      }
    }
    break;
  }
  case PPrism::stBezier:
    Scan.Mark(0, 0);
    Scan.Restart(0);
    // Bezier candidates come every third point; those between keep role 1. If point 3 closes the
    // contour, the next one starts at 4 and the loop's step leads to its first candidate, 7.
    for (int P = 3; P < Limit && !Scan.Found(); P += 3) {
      if (SamePrismPoint(Prism.Point(P), Scan.First)) {
        Scan.Mark(P, 3);
        P += 1;
        Scan.Mark(P, 0);
        Scan.Restart(P);
      } else {
        Scan.Mark(P, 2);
      }
    }
    break;
  }
  return Scan.Found() ? Scan.Role : 1;
}

// APrism must not be null: the caption is built from it before the constructor body could check
// anything.
TRVLPrismDialogForm::TRVLCommand::TRVLCommand(PPrism *APrism)
    : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*APrism)), Prism(APrism) {}

TRVLPrismDialogForm::TRVLCommand::~TRVLCommand() = default;

// Serves undo and redo alike, because each run leaves in the command what the next run needs.
// Indices are checked against the current count, so commands have to be restored in the order of
// the undo history; otherwise an index could name another point.
void TRVLPrismDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Prism != nullptr, "Prism != NULL");
  bool Changed = false;
  switch (Kind) {
  case pfkPoint: {
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    RVL_CHECK_TEXT(Index < Prism->Count(), "Index < Prism->Count()");
    const PPrism::PXZPoint Current = Prism->Point(Index);
    Prism->SetPoint(Index, PPrism::PXZPoint(X, Z));
    X = Current.X();
    Z = Current.Z();
    Changed = true;
    break;
  }
  case pfkRemovePoint: {
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    RVL_CHECK_TEXT(Index < Prism->Count(), "Index < Prism->Count()");
    const PPrism::PXZPoint Current = Prism->Point(Index);
    // The coordinates are read before the point goes, since the insertion that follows as redo or
    // undo puts them back. Kind flips only after the removal.
    X = Current.X();
    Z = Current.Z();
    Prism->RemovePoint(Index);
    Kind = pfkInsertPoint;
    Changed = true;
    break;
  }
  case pfkInsertPoint:
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    // Index may equal the count here, which appends: after point 4 of five is removed, four points
    // are left and index 4 puts it back at the end.
    RVL_CHECK_TEXT(Index <= Prism->Count(), "Index <= Prism->Count()");
    Prism->InsertPoint(Index, PPrism::PXZPoint(X, Z));
    Kind = pfkRemovePoint;
    Changed = true;
    break;
  case pfkSturm:
    // Changed stays false for this flag, so neither the evaluation of the observers nor the
    // notification treats the shape as altered.
    SwapSavedValue(
        Flag, [this] { return Prism->Sturm(); }, [this](bool V) { Prism->SetSturm(V); });
    break;
  case pfkDivisions:
    SwapSavedValue(
        Divisions, [this] { return Prism->Divisions(); },
        [this](int V) { Prism->SetDivisions(V); });
    Changed = true;
    break;
  case pfkSweep:
    SwapSavedValue(
        Sweep, [this] { return Prism->SweepType(); },
        [this](PPrism::Sweep_Type V) { Prism->SetSweepType(V); });
    Changed = true;
    break;
  case pfkSpline:
    // The check comes before the swap, so a spline type that needs more points than the prism has
    // is not set.
    RVL_CHECK_TEXT(Prism->MinPointCount(Spline) <= Prism->Count(),
                   "Prism->MinPointCount( Spline ) <= Prism->Count()");
    SwapSavedValue(
        Spline, [this] { return Prism->SplineType(); },
        [this](PPrism::Spline_Type V) { Prism->SetSplineType(V); });
    Changed = true;
    break;
  case pfkOpen:
    SwapSavedValue(
        Flag, [this] { return Prism->Open(); }, [this](bool V) { Prism->SetOpen(V); });
    Changed = true;
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  if (Changed)
    Prism->Interface().UnevaluateParentAndObservers();
  // Without a dialog the prism is restored all the same; just the notification and the reload are
  // left out.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Prism, ChangeTypes(), Changed);
  // The form is reloaded only if the dialog is editing this very prism. The selection is cleaned
  // first, because a removed point can leave selected indices beyond the end.
  if (Dialog->EditionTarget() == Prism) {
    if (auto *Points = dynamic_cast<TRVLPrismDialog *>(Dialog))
      Points->DropStaleSelection();
    Dialog->Reload();
  }
}

TRVLPrismDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PPrism *APrism)
    : TRVLShapeFloatParameterCommand<PPrism>(APrism, "APrism != NULL") {}

// Maps Kind to a height of the edited prism, so Kind must be set before this is called; another
// value fails the check.
PFloatParameter &TRVLPrismDialogForm::TRVLFloatParameterCommand::Parameter() {
  switch (Kind) {
  case 0:
    return EditedShape()->Height1();
  case 1:
    return EditedShape()->Height2();
  }
  FailCheck("false && \"not here\"", __FILE__, __LINE__);
}

TRVLPrismDialogForm::TRVLPrismDialogForm(TRVLPrismDialog *SplineBasedDialog)
    : TRVLCustomObjectDialogForm(SplineBasedDialog), FPrismDialog(SplineBasedDialog) {
  RVL_CHECK_TEXT(SplineBasedDialog != nullptr, "SplineBasedDialog != NULL");
  resize(232, 380);
  Label_Interpolation = NewShapeFormLabel(this, "Label_Interpolation", "Interpolation:", 8, 12, 81);
  RVLComboBox_Interpolation = new TRVLComboBox(this);
  RVLComboBox_Interpolation->setObjectName(QStringLiteral("RVLComboBox_Interpolation"));
  // The position of an item is used as the Spline_Type value, both when loading and when storing,
  // so the order here must follow that enumeration. The sweep list below depends on Sweep_Type in
  // the same way.
  RVLComboBox_Interpolation->addItems({"Linear", "Quadratic", "Cubic", "Bezier"});
  RVLComboBox_Interpolation->SetDropDownCount(4);
  RVLComboBox_Interpolation->setGeometry(95, 8, 121, 21);
  Label_Sweep = NewShapeFormLabel(this, "Label_Sweep", "sweep:", 8, 39, 81);
  RVLComboBox_Sweep = new TRVLComboBox(this);
  RVLComboBox_Sweep->setObjectName(QStringLiteral("RVLComboBox_Sweep"));
  RVLComboBox_Sweep->addItems({"Linear", "Conic"});
  RVLComboBox_Sweep->setGeometry(95, 35, 121, 21);
  CheckBox_Open = NewShapeFormCheckBox(this, "CheckBox_Open", "Open", 8, 64, 97);
  CheckBox_Sturm = NewShapeFormCheckBox(this, "CheckBox_Sturm", "Sturm", 120, 64, 97);
  Label_Divisions = NewShapeFormLabel(this, "Label_Divisions", "Segment Divisions:", 8, 93, 122);
  RVLSpinEdit_Divisions = NewShapeFormSpinEdit(this, "RVLSpinEdit_Divisions", 133, 87, 1, 32, 0, 0);
  // Set before OnChanged is attached, so this starting value does not reach the handler.
  RVLSpinEdit_Divisions->SetValue(4);
  RVLParameterLabel_Height1 =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Height1", "Height1:", 8, 123, 81);
  RVLEdit_Height1 =
      NewShapeFormEdit(this, "RVLEdit_Height1", 95, 120, -10000000, 10000000, "0.0#####");
  RVLParameterLabel_Height2 =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Height2", "Height2:", 8, 151, 81);
  RVLEdit_Height2 =
      NewShapeFormEdit(this, "RVLEdit_Height2", 95, 148, -10000000, 10000000, "0.0#####");
  Label_Points = NewShapeFormLabel(this, "Label_Points", "Points:", 8, 178, 81);
  ImageList1 = new TRVLImageList(QSize(16, 16), this);
  ImageList1->setObjectName(QStringLiteral("ImageList1"));
  // The images are appended in role order, because PrismPointRole's result is used directly as the
  // image index.
  for (int Role = 0; Role < 6; ++Role)
    ImageList1->Images.append(PrismRoleGlyph(Role));
  VirtualStringTree_Points = new TRVLPointTableView(*this, {"point", "x", "z"}, {88, 70, 74}, this);
  VirtualStringTree_Points->setObjectName(QStringLiteral("VirtualStringTree_Points"));
  VirtualStringTree_Points->Points()->Images = ImageList1;
  VirtualStringTree_Points->setGeometry(8, 194, 216, 178);

  RVLComboBox_Interpolation->OnGetEnabledItem = [this](QObject *Sender, int Index, bool &Enabled) {
    RVLComboBox_InterpolationGetEnabledItem(Sender, Index, Enabled);
  };
  RVLComboBox_Interpolation->OnChanged = [this](QObject *Sender) {
    RVLComboBox_InterpolationChanged(Sender);
  };
  RVLComboBox_Sweep->OnGetEnabledItem = [this](QObject *Sender, int Index, bool &Enabled) {
    RVLComboBox_SweepGetEnabledItem(Sender, Index, Enabled);
  };
  RVLComboBox_Sweep->OnChanged = [this](QObject *Sender) { RVLComboBox_SweepChanged(Sender); };
  // Qt emits clicked for user action but not for setChecked, so loading the form does not run
  // these two handlers.
  connect(CheckBox_Open, &QCheckBox::clicked, this, [this] { CheckBox_OpenClick(CheckBox_Open); });
  connect(CheckBox_Sturm, &QCheckBox::clicked, this,
          [this] { CheckBox_SturmClick(CheckBox_Sturm); });
  RVLSpinEdit_Divisions->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_DivisionsChanged(Sender);
  };
  // Both height fields share one handler, which tells them apart by Sender; the two labels below
  // do the same.
  for (TRVLEdit *Field : {RVLEdit_Height1, RVLEdit_Height2})
    Field->OnChanged = [this](QObject *Sender) { RVLEdit_Height2Changed(Sender); };
  for (TRVLParameterLabel *Label : {RVLParameterLabel_Height1, RVLParameterLabel_Height2})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_Height1MouseUp(Sender, Button, X, Y);
    });
  VirtualStringTree_Points->OnResize = [this](QObject *Sender) {
    VirtualStringTree_PointsResize(Sender);
  };
}

TRVLPrismDialogForm::~TRVLPrismDialogForm() = default;

void TRVLPrismDialogForm::ReloadParameters() { Reload(); }

// A target that is not a prism becomes null in the cast and then fails the check in LoadPrism.
void TRVLPrismDialogForm::Edit(PPersistent *Target) {
  FPrism = dynamic_cast<PPrism *>(Target);
  LoadPrism();
}

void TRVLPrismDialogForm::Reload() {
  RVL_CHECK_TEXT(FPrism != nullptr, "FPrism!=NULL");
  LoadPrism();
}

void TRVLPrismDialogForm::LoadPrism() {
  RVL_CHECK_TEXT(FPrism != nullptr, "FPrism!=NULL");
  // Setting the controls can call their change handlers. While the flag is up the settings
  // handlers return at once, so loading pushes no commands. The flag is also true from
  // construction until the first load has finished.
  FUpdating = true;
  RVLComboBox_Interpolation->SetItemIndex(FPrism->SplineType());
  RVLComboBox_Sweep->SetItemIndex(FPrism->SweepType());
  CheckBox_Open->setChecked(FPrism->Open());
  CheckBox_Sturm->setChecked(FPrism->Sturm());
  RVLSpinEdit_Divisions->SetValue(FPrism->Divisions());
  // The heights can be animated, so the fields show their values at the frame on edition.
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLEdit_Height1, RVLParameterLabel_Height1, FPrism->Height1(), Frame);
  ShowShapeFormParameter(RVLEdit_Height2, RVLParameterLabel_Height2, FPrism->Height2(), Frame);
  LoadPoints();
  FUpdating = false;
}

void TRVLPrismDialogForm::LoadPoints() {
  RVL_CHECK_TEXT(FPrism != nullptr, "FPrism!=NULL");
  // The selection belongs to the dialog's own target, so it is matched against the point count
  // only when that is the prism shown here.
  if (FPrismDialog->EditionTarget() == FPrism)
    FPrismDialog->DropStaleSelection();
  VirtualStringTree_Points->LoadRows(FPrism->Count());
}

// Saves the prism's present value for Kind, so it has to be called before the setter. The caller
// pushes the result. Only the five settings kinds are accepted; point edits build their commands
// themselves.
TRVLPrismDialogForm::TRVLCommand *TRVLPrismDialogForm::NewSettingsCommand(TCommandKind Kind) {
  auto *Command = new TRVLCommand(FPrism);
  Command->Kind = Kind;
  switch (Kind) {
  case pfkSturm:
    Command->Flag = FPrism->Sturm();
    break;
  case pfkOpen:
    Command->Flag = FPrism->Open();
    break;
  case pfkDivisions:
    Command->Divisions = FPrism->Divisions();
    break;
  case pfkSweep:
    Command->Sweep = FPrism->SweepType();
    break;
  case pfkSpline:
    Command->Spline = FPrism->SplineType();
    break;
  default:
    delete Command;
    RVL_CHECK_TEXT(false, "false");
  }
  return Command;
}

void TRVLPrismDialogForm::RVLComboBox_InterpolationGetEnabledItem(QObject *, int Index,
                                                                  bool &Enabled) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= 3, "false");
  // An interpolation is offered only if the prism already has enough points for it, the same
  // condition that Restore checks before it sets a spline type.
  Enabled = FPrism != nullptr &&
            FPrism->Count() >= FPrism->MinPointCount(static_cast<PPrism::Spline_Type>(Index));
}

void TRVLPrismDialogForm::RVLComboBox_InterpolationChanged(QObject *) {
  if (FPrism == nullptr || FUpdating)
    return;
  const int Index = RVLComboBox_Interpolation->ItemIndex();
  RVL_CHECK_TEXT(Index >= 0 && Index <= 3, "false");
  PushCommand(NewSettingsCommand(pfkSpline));
  FPrism->SetSplineType(static_cast<PPrism::Spline_Type>(Index));
  // The roles depend on the spline type, so the glyphs are repainted although no point has moved.
  VirtualStringTree_Points->Points()->Repaint();
  FPrism->Interface().UnevaluateParentAndObservers();
  NotifyChange(FPrism, ChangeTypes(), true);
}

void TRVLPrismDialogForm::RVLComboBox_SweepGetEnabledItem(QObject *, int, bool &Enabled) {
  Enabled = true;
}

void TRVLPrismDialogForm::RVLComboBox_SweepChanged(QObject *) {
  if (FPrism == nullptr || FUpdating)
    return;
  const int Index = RVLComboBox_Sweep->ItemIndex();
  RVL_CHECK_TEXT(Index >= 0 && Index <= 1, "false");
  PushCommand(NewSettingsCommand(pfkSweep));
  FPrism->SetSweepType(static_cast<PPrism::Sweep_Type>(Index));
  FPrism->Interface().UnevaluateParentAndObservers();
  NotifyChange(FPrism, ChangeTypes(), true);
}

void TRVLPrismDialogForm::CheckBox_OpenClick(QObject *) {
  if (FPrism == nullptr || FUpdating)
    return;
  PushCommand(NewSettingsCommand(pfkOpen));
  FPrism->SetOpen(CheckBox_Open->isChecked());
  FPrism->Interface().UnevaluateParentAndObservers();
  NotifyChange(FPrism, ChangeTypes(), true);
}

void TRVLPrismDialogForm::CheckBox_SturmClick(QObject *) {
  if (FPrism == nullptr || FUpdating)
    return;
  PushCommand(NewSettingsCommand(pfkSturm));
  FPrism->SetSturm(CheckBox_Sturm->isChecked());
  // The Sturm flag changes how the renderer solves, not what the views show.
  NotifyChange(FPrism, ChangeTypes(), false);
}

void TRVLPrismDialogForm::RVLSpinEdit_DivisionsChanged(QObject *) {
  if (FPrism == nullptr || FUpdating)
    return;
  PushCommand(NewSettingsCommand(pfkDivisions));
  FPrism->SetDivisions(static_cast<int>(RVLSpinEdit_Divisions->GetValue()));
  FPrism->Interface().UnevaluateParentAndObservers();
  NotifyChange(FPrism, ChangeTypes(), true);
}

void TRVLPrismDialogForm::RVLEdit_Height2Changed(QObject *Sender) {
  if (FPrism == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FPrism);
  const int Frame = GetFrameOnEdition();
  TRVLEdit *Field;
  TRVLParameterLabel *Label;
  if (Sender == RVLEdit_Height1) {
    Command->Kind = 0;
    Field = RVLEdit_Height1;
    Label = RVLParameterLabel_Height1;
  } else if (Sender == RVLEdit_Height2) {
    Command->Kind = 1;
    Field = RVLEdit_Height2;
    Label = RVLParameterLabel_Height2;
  } else {
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  // Parameter() reads Kind, which is why the branches above set it first. The edit then works on
  // the same height that the command will find when it is restored.
  PFloatParameter &P = Command->Parameter();
  EditFloatParameter(*this, FPrism, P, Command, Field->Value());
  // Field and label are shown again from the parameter, so they reflect what it holds after the
  // edit and not just what was typed.
  ShowShapeFormParameter(Field, Label, P, Frame);
  FPrism->Interface().UnevaluateParentAndObservers();
}

void TRVLPrismDialogForm::RVLParameterLabel_Height1MouseUp(QObject *Sender, Qt::MouseButton Button,
                                                           int X, int Y) {
  if (Button != Qt::RightButton || FPrism == nullptr)
    return;
  PFloatParameter *P;
  if (Sender == RVLParameterLabel_Height1)
    P = &FPrism->Height1();
  else if (Sender == RVLParameterLabel_Height2)
    P = &FPrism->Height2();
  else
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // The mouse position is relative to the label, while the popup menu needs screen coordinates.
  RequestParameterPopupMenu(FPrism, *P, static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

void TRVLPrismDialogForm::VirtualStringTree_PointsResize(QObject *) {
  VirtualStringTree_Points->ShareCoordinateColumns();
}

QString TRVLPrismDialogForm::VirtualStringTree_PointsGetText(int Row, int Column) {
  if (FPrism == nullptr || Row < 0 || Row >= FPrism->Count())
    return QString();
  switch (Column) {
  case 0:
    return QStringLiteral("Point %1").arg(Row);
  case 1:
    return PointTableNumber(FPrism->Point(Row).X());
  case 2:
    return PointTableNumber(FPrism->Point(Row).Z());
  default:
    return QString();
  }
}

QColor TRVLPrismDialogForm::VirtualStringTree_PointsPaintText(int Row, int Column) {
  switch (Column) {
  case 1:
    return Qt::red;
  case 2:
    return Qt::blue;
  default:
    // The name column shows the selection of the views: the row number is looked up among the
    // dialog's selected point indices.
    return FPrismDialog->FInnerObjectIndices.count(Row) != 0
               ? QColor(255, 128, 0)
               : palette().color(QPalette::WindowText);
  }
}

int TRVLPrismDialogForm::VirtualStringTree_PointsGetImageIndex(int Row, int Column) {
  if (Column != 0 || FPrism == nullptr || Row < 0 || Row >= FPrism->Count())
    return -1;
  return PrismPointRole(*FPrism, Row);
}

bool TRVLPrismDialogForm::VirtualStringTree_PointsEditing(int Column) {
  return Column == 1 || Column == 2;
}

void TRVLPrismDialogForm::VirtualStringTree_PointsNewText(int Row, int Column,
                                                          const QString &NewText) {
  // A decimal comma is read as a point.
  QString Text = NewText;
  const int Comma = static_cast<int>(Text.indexOf(QLatin1Char(',')));
  if (Comma >= 0)
    Text[Comma] = QLatin1Char('.');
  if (FPrism == nullptr || FUpdating)
    return;
  RVL_CHECK_TEXT(Row < FPrism->Count(), "(int)Node->Index < FPrism->Count()");
  double Value = 0.0;
  // Text that cannot be read as a number leaves the point and the undo history as they are.
  if (!ReadPointTableNumber(Text, Value))
    return;
  PPrism::PXZPoint Point = FPrism->Point(Row);
  // A value that counts as equal to the one displayed is no edit. The stored double keeps its
  // digits beyond those shown, and no command is pushed.
  if (SameDisplayedValue(Column == 1 ? Point.X() : Point.Z(), Value))
    return;
  auto *Command = new TRVLCommand(FPrism);
  Command->Kind = pfkPoint;
  Command->Index = Row;
  // Both old coordinates are saved although one is edited, since Restore swaps the whole point.
  Command->X = Point.X();
  Command->Z = Point.Z();
  if (Column == 1) {
    Point.SetX(Value);
  } else if (Column == 2) {
    Point.SetZ(Value);
  } else {
    delete Command;
    RVL_CHECK_TEXT(false, "false");
  }
  FPrism->SetPoint(Row, Point);
  PushCommand(Command);
  FPrism->Interface().UnevaluateParentAndObservers();
  // Moving one point can open or close a contour and so change the roles of the points after it;
  // the whole glyph column is repainted, not just this row.
  VirtualStringTree_Points->Points()->RepaintColumn(0);
  NotifyChange(FPrism, ChangeTypes(), true);
}

} // namespace RVL
