/*
 * Shows a bicubic Bezier patch's settings and its sixteen control points, and turns edits of them
 * into undoable changes. Edit stores the patch and fills the controls while FUpdating is up, so
 * that handlers called during loading record nothing. A handler for a user's change first pushes a
 * command with the old value, then writes the new one to the patch and sends a notice. The point
 * list keeps no coordinates here: it asks the form for text, colour and key image by row and
 * column, and each request reads the patch at the frame on edition.
 */
#include "RVLBicubicBezierPatchDialogForm.h"

#include "RVLBicubicBezierPatchDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLBoxNumbers.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace RVL {

namespace {

// Typed coordinates stay within the range of the program's number fields.
constexpr double PatchCoordinateLimit = 10000000.0;

// The three key-state images of a coordinate cell: blank, a red ring, a filled red disc.
QIcon PatchKeyStateImage(int State) {
  // A new pixmap has undefined contents, so it is cleared even for state 0, which draws nothing.
  // The painter lives in the inner block and has finished with the pixmap before the icon is made
  // from it.
  QPixmap Picture(12, 12);
  Picture.fill(Qt::transparent);
  if (State != 0) {
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QPen(Qt::red, 1.5));
    Painter.setBrush(State == 2 ? QBrush(Qt::red) : QBrush(Qt::NoBrush));
    Painter.drawEllipse(QRectF(2, 2, 8, 8));
  }
  return QIcon(Picture);
}

QFrame *PatchFormRule(QWidget *Form, const char *Name, int Top) {
  auto *Rule = new QFrame(Form);
  Rule->setObjectName(QString::fromLatin1(Name));
  Rule->setFrameShape(QFrame::HLine);
  Rule->setFrameShadow(QFrame::Sunken);
  Rule->setGeometry(0, Top, 232, 2);
  return Rule;
}

} // namespace

// With Y 60 and Z 64 a third of the difference is about 1.33, which truncates to 1 and gives 61. A
// narrower last column shrinks the result: Y 60 and Z 50 give 60 - 3 = 57.
int BicubicBezierPatchMiddleColumnWidth(int Y, int Z) {
  const long double Third = 0.3333333333333333;
  return Y + static_cast<int>(std::trunc(static_cast<long double>(Z - Y) * Third));
}

// ---------------------------------------------------------------------------------------------
// Commands

TRVLBicubicBezierPatchDialogForm::TRVLCommand::TRVLCommand(PBicubicBezierPatch *APatch)
    : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*APatch)),
      BicubicBezierPatch(APatch) {}

TRVLBicubicBezierPatchDialogForm::TRVLCommand::~TRVLCommand() = default;

// The swap lets one command serve both undo and redo. If u steps went from 3 to 5, the command
// holds 3; the first call gives the patch 3 and keeps 5, the next call does the reverse.
void TRVLBicubicBezierPatchDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(BicubicBezierPatch != nullptr, "BicubicBezierPatch != NULL");
  PBicubicBezierPatch *Patch = BicubicBezierPatch;
  bool Redraw = false;
  switch (Kind) {
  // Flatness travels in its own float field, since the integer Value would cut a flatness of 0.25
  // down to 0.
  case bfkFlatness:
    SwapSavedValue(
        Flatness, [Patch] { return Patch->Flatness(); },
        [Patch](float V) { Patch->SetFlatness(V); });
    break;
  case bfkUSteps:
    SwapSavedValue(
        Value, [Patch] { return Patch->USteps(); }, [Patch](int V) { Patch->SetUSteps(V); });
    Redraw = true;
    break;
  case bfkVSteps:
    SwapSavedValue(
        Value, [Patch] { return Patch->VSteps(); }, [Patch](int V) { Patch->SetVSteps(V); });
    Redraw = true;
    break;
  case bfkDivisions:
    SwapSavedValue(
        Value, [Patch] { return Patch->Divisions(); }, [Patch](int V) { Patch->SetDivisions(V); });
    // Divisions is the one setting here whose change also reaches the parent and observers, so
    // undo repeats the call that RVLSpinEdit_DivisionsChanged makes.
    Patch->Interface().UnevaluateParentAndObservers();
    Redraw = true;
    break;
  case bfkType:
    SwapSavedValue(
        Value, [Patch] { return Patch->Type(); }, [Patch](int V) { Patch->SetType(V); });
    break;
  default:
    // Kind is a plain byte, so the compiler does not keep it within the enumerators; a value
    // without a case is reported here.
    RVL_CHECK_TEXT(false, "false");
  }
  // Runs after the swap, so anything refreshed from here on reads the restored value.
  FinishShapeCommandRestore(Dialog, Patch, Redraw);
}

TRVLBicubicBezierPatchDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    PBicubicBezierPatch *ABicubicBezier)
    : TRVLShapeFloatParameterCommand<PBicubicBezierPatch>(ABicubicBezier,
                                                          "ABicubicBezier != NULL") {}

// The coordinate is looked up from Index and Axis on each call, not kept as a pointer: Index 5
// with Axis 2 gives z of point 5. Both fields must be filled in before the command is used,
// because they start at 0 and would name x of point 0.
PFloatParameter &TRVLBicubicBezierPatchDialogForm::TRVLFloatParameterCommand::Parameter() {
  PVectorParameter &Point = *EditedShape()->Points(Index);
  switch (Axis) {
  case 0:
    return Point.X();
  case 1:
    return Point.Y();
  case 2:
    return Point.Z();
  }
  // An axis above 2 leaves the switch and lands here. Control must not come back from this call,
  // as there is no parameter to return a reference to.
  FailCheck("false && \"not here\"", __FILE__, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// The form

TRVLBicubicBezierPatchDialogForm::TRVLBicubicBezierPatchDialogForm(
    TRVLBicubicBezierPatchDialog *SplineBasedDialog)
    : TRVLCustomObjectDialogForm(SplineBasedDialog), FBicubicBezierPatchDialog(SplineBasedDialog) {
  RVL_CHECK_TEXT(SplineBasedDialog != nullptr, "SplineBasedDialog != NULL");
  resize(232, 503);
  Label2 = NewShapeFormLabel(this, "Label2", "Flatness:", 8, 26, 60);
  RVLSpinEdit_Flatness = NewShapeFormSpinEdit(this, "RVLSpinEdit_Flatness", 70, 20, 0, 1, 3, 3);
  Label3 = NewShapeFormLabel(this, "Label3", "u steps:", 8, 54, 50);
  RVLSpinEdit_USteps = NewShapeFormSpinEdit(this, "RVLSpinEdit_USteps", 58, 48, 1, 10, 0, 0);
  Label4 = NewShapeFormLabel(this, "Label4", "v steps:", 122, 54, 50);
  RVLSpinEdit_VSteps = NewShapeFormSpinEdit(this, "RVLSpinEdit_VSteps", 170, 48, 1, 10, 0, 0);
  CheckBox_Peprocess =
      NewShapeFormCheckBox(this, "CheckBox_Peprocess", "Preprocess patch", 8, 80, 150);
  Bevel2 = PatchFormRule(this, "Bevel2", 103);
  Label5 = NewShapeFormLabel(this, "Label5", "Divisions:", 8, 117, 60);
  RVLSpinEdit_Divisions = NewShapeFormSpinEdit(this, "RVLSpinEdit_Divisions", 70, 111, 1, 20, 0, 0);
  Bevel1 = PatchFormRule(this, "Bevel1", 142);
  Label1 = NewShapeFormLabel(this, "Label1", "Points:", 8, 160, 60);
  // One width for all four editors keeps the row of steps from overlapping: the u editor starts at
  // 58 and ends at 58 + 63 = 121, just before the "v steps:" label at 122.
  for (TRVLSpinEdit *Spin :
       {RVLSpinEdit_Flatness, RVLSpinEdit_USteps, RVLSpinEdit_VSteps, RVLSpinEdit_Divisions}) {
    Spin->SetEditWidth(45);
    Spin->resize(63, Spin->height());
  }
  // The starting values are set before OnChanged is hooked up further down. The spin edit handlers
  // check for a patch before they look at FUpdating, so a call at this point, with no patch yet,
  // would fail that check.
  RVLSpinEdit_Flatness->SetValue(0);
  RVLSpinEdit_USteps->SetValue(1);
  RVLSpinEdit_VSteps->SetValue(1);
  RVLSpinEdit_Divisions->SetValue(1);
  ImageList1 = new TRVLImageList(QSize(12, 12), this);
  ImageList1->setObjectName(QStringLiteral("ImageList1"));
  // The order of appending matters: VirtualStringTree_PointsGetImageIndex returns a parameter's
  // key state as the index into this list.
  for (int State = 0; State < 3; ++State)
    ImageList1->Images.append(PatchKeyStateImage(State));
  // The form passes itself as the table's source, which is how the list reaches the
  // VirtualStringTree_Points overrides below. The four widths add up to 48 + 60 + 60 + 64 = 232,
  // the width of the form.
  VirtualStringTree_Points =
      new TRVLPointTableView(*this, {"point", "x", "y", "z"}, {48, 60, 60, 64}, this);
  VirtualStringTree_Points->setObjectName(QStringLiteral("VirtualStringTree_Points"));
  VirtualStringTree_Points->Points()->Images = ImageList1;
  VirtualStringTree_Points->setIconSize(QSize(12, 12));
  // Without scroll bars the rows have to fit the list's fixed height. A change of row height, font
  // or number of points means a change of the 309 below, and of the form's height with it.
  VirtualStringTree_Points->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  VirtualStringTree_Points->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list fills the bottom of the form: its top is 503 - 309 = 194, and it ends at the form's
  // lower edge.
  VirtualStringTree_Points->setGeometry(0, 503 - 309, 232, 309);
  // Qt item views receive mouse events on their viewport, so a filter on the view itself would
  // miss the clicks that eventFilter handles.
  VirtualStringTree_Points->viewport()->installEventFilter(this);
  // The check box comes last in the tab order although it stands above the list. Each pair
  // continues from the one before, so the calls must stay in this sequence.
  setTabOrder(RVLSpinEdit_Flatness, RVLSpinEdit_USteps);
  setTabOrder(RVLSpinEdit_USteps, RVLSpinEdit_VSteps);
  setTabOrder(RVLSpinEdit_VSteps, RVLSpinEdit_Divisions);
  setTabOrder(RVLSpinEdit_Divisions, VirtualStringTree_Points);
  setTabOrder(VirtualStringTree_Points, CheckBox_Peprocess);

  RVLSpinEdit_Flatness->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_FlatnessChanged(Sender);
  };
  RVLSpinEdit_USteps->OnChanged = [this](QObject *Sender) { RVLSpinEdit_UStepsChanged(Sender); };
  RVLSpinEdit_VSteps->OnChanged = [this](QObject *Sender) { RVLSpinEdit_VStepsChanged(Sender); };
  RVLSpinEdit_Divisions->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_DivisionsChanged(Sender);
  };
  // QCheckBox sends clicked for user actions but not for setChecked, so loading a patch does not
  // come back as an edit of its type.
  connect(CheckBox_Peprocess, &QCheckBox::clicked, this,
          [this] { CheckBox_PeprocessClick(CheckBox_Peprocess); });
  VirtualStringTree_Points->OnResize = [this](QObject *Sender) {
    VirtualStringTree_PointsResize(Sender);
  };
}

TRVLBicubicBezierPatchDialogForm::~TRVLBicubicBezierPatchDialogForm() = default;

// The cast gives null for a null Target or one that is no patch, and the check in LoadPoints then
// stops the load before any setting is read.
void TRVLBicubicBezierPatchDialogForm::Edit(PPersistent *Target) {
  FBicubicBezierPatch = dynamic_cast<PBicubicBezierPatch *>(Target);
  LoadBicubicBezierPatch();
}

void TRVLBicubicBezierPatchDialogForm::Reload() {
  RVL_CHECK_TEXT(FBicubicBezierPatch != nullptr, "FBicubicBezierPatch!=NULL");
  LoadBicubicBezierPatch();
}

void TRVLBicubicBezierPatchDialogForm::ReloadParameters() { LoadPoints(); }

// LoadPoints goes first because it holds the null check that the lines after it depend on.
// FUpdating covers all the assignments; without it, a SetValue that raises OnChanged would push an
// undo step merely for showing the patch.
void TRVLBicubicBezierPatchDialogForm::LoadBicubicBezierPatch() {
  FUpdating = true;
  LoadPoints();
  RVLSpinEdit_USteps->SetValue(FBicubicBezierPatch->USteps());
  RVLSpinEdit_VSteps->SetValue(FBicubicBezierPatch->VSteps());
  RVLSpinEdit_Flatness->SetValue(FBicubicBezierPatch->Flatness());
  RVLSpinEdit_Divisions->SetValue(FBicubicBezierPatch->Divisions());
  // Type 1 ticks the box and every other value leaves it clear, the counterpart of the 1 or 0 that
  // CheckBox_PeprocessClick writes.
  CheckBox_Peprocess->setChecked(FBicubicBezierPatch->Type() == 1);
  FUpdating = false;
}

// Only the row count is handed over; the contents come from the form's overrides when the list
// asks for them.
void TRVLBicubicBezierPatchDialogForm::LoadPoints() {
  RVL_CHECK_TEXT(FBicubicBezierPatch != nullptr, "FBicubicBezierPatch!=NULL");
  VirtualStringTree_Points->LoadRows(16);
}

// Axis counts from 0 while the list's coordinate columns count from 1, so callers pass the column
// less one: column 3 becomes axis 2, z. The result refers to the patch's own parameter, and
// writing through it changes the patch.
PFloatParameter &TRVLBicubicBezierPatchDialogForm::Coordinate(int Index, int Axis) {
  PVectorParameter &Point = *FBicubicBezierPatch->Points(Index);
  switch (Axis) {
  case 0:
    return Point.X();
  case 1:
    return Point.Y();
  case 2:
    return Point.Z();
  }
  FailCheck("false", __FILE__, __LINE__);
}

// Has to be called before the patch's setter. Afterwards the command would store the new value,
// and undoing it would change nothing.
void TRVLBicubicBezierPatchDialogForm::PushSettingsCommand(TCommandKind Kind) {
  auto *Command = new TRVLCommand(FBicubicBezierPatch);
  Command->Kind = Kind;
  switch (Kind) {
  case bfkFlatness:
    Command->Flatness = FBicubicBezierPatch->Flatness();
    break;
  case bfkUSteps:
    Command->Value = FBicubicBezierPatch->USteps();
    break;
  case bfkVSteps:
    Command->Value = FBicubicBezierPatch->VSteps();
    break;
  case bfkDivisions:
    Command->Value = FBicubicBezierPatch->Divisions();
    break;
  case bfkType:
    Command->Value = FBicubicBezierPatch->Type();
    break;
  }
  PushCommand(Command);
}

void TRVLBicubicBezierPatchDialogForm::RVLSpinEdit_FlatnessChanged(QObject *) {
  RVL_CHECK_TEXT(FBicubicBezierPatch != nullptr, "FBicubicBezierPatch != NULL");
  if (FUpdating)
    return;
  PushSettingsCommand(bfkFlatness);
  // The old flatness is already in the pushed command, so it can be overwritten here.
  FBicubicBezierPatch->SetFlatness(static_cast<float>(RVLSpinEdit_Flatness->GetValue()));
  // Flatness only tells the renderer how finely to split; the views do not show it.
  NotifyChange(FBicubicBezierPatch, ChangeTypes(), false);
}

void TRVLBicubicBezierPatchDialogForm::RVLSpinEdit_UStepsChanged(QObject *) {
  RVL_CHECK_TEXT(FBicubicBezierPatch != nullptr, "FBicubicBezierPatch != NULL");
  if (FUpdating)
    return;
  PushSettingsCommand(bfkUSteps);
  // The spin edit delivers a floating-point number and the patch takes whole steps, so a fraction
  // is dropped: 3.7 would become 3.
  FBicubicBezierPatch->SetUSteps(static_cast<int>(std::trunc(RVLSpinEdit_USteps->GetValue())));
  NotifyChange(FBicubicBezierPatch, ChangeTypes(), false);
}

void TRVLBicubicBezierPatchDialogForm::RVLSpinEdit_VStepsChanged(QObject *) {
  RVL_CHECK_TEXT(FBicubicBezierPatch != nullptr, "FBicubicBezierPatch != NULL");
  if (FUpdating)
    return;
  PushSettingsCommand(bfkVSteps);
  FBicubicBezierPatch->SetVSteps(static_cast<int>(std::trunc(RVLSpinEdit_VSteps->GetValue())));
  NotifyChange(FBicubicBezierPatch, ChangeTypes(), false);
}

void TRVLBicubicBezierPatchDialogForm::RVLSpinEdit_DivisionsChanged(QObject *) {
  RVL_CHECK_TEXT(FBicubicBezierPatch != nullptr, "FBicubicBezierPatch != NULL");
  if (FUpdating)
    return;
  PushSettingsCommand(bfkDivisions);
  FBicubicBezierPatch->SetDivisions(
      static_cast<int>(std::trunc(RVLSpinEdit_Divisions->GetValue())));
  // Parent and observers are invalidated after the new count is in place and before the notice,
  // which here asks for a redraw, so that the views do not draw from results of the old count.
  FBicubicBezierPatch->Interface().UnevaluateParentAndObservers();
  NotifyChange(FBicubicBezierPatch, ChangeTypes(), true);
}

// FUpdating is tested before the patch, and it starts out true, so a click before the first load
// is ignored and does not fail the check. Qt has already flipped the box when clicked arrives, so
// isChecked gives the new state.
void TRVLBicubicBezierPatchDialogForm::CheckBox_PeprocessClick(QObject *) {
  if (FUpdating)
    return;
  RVL_CHECK_TEXT(FBicubicBezierPatch != nullptr, "FBicubicBezierPatch != NULL");
  PushSettingsCommand(bfkType);
  FBicubicBezierPatch->SetType(CheckBox_Peprocess->isChecked() ? 1 : 0);
  NotifyChange(FBicubicBezierPatch, ChangeTypes(), false);
}

// Press and release share the work of a right click: the press moves the focus, and the release
// opens the menu for the focused cell. The event is then passed on to the base class, so this
// filter adds to the list's own mouse handling and does not replace it.
bool TRVLBicubicBezierPatchDialogForm::eventFilter(QObject *Watched, QEvent *Event) {
  const bool Press = Event->type() == QEvent::MouseButtonPress;
  if (Watched == VirtualStringTree_Points->viewport() &&
      (Press || Event->type() == QEvent::MouseButtonRelease)) {
    auto *Mouse = static_cast<QMouseEvent *>(Event);
    // A right click focuses the cell it lands on, as a left click does.
    if (Press && Mouse->button() == Qt::RightButton) {
      // A press below the last row or beside the columns gives an invalid index and leaves the
      // focus where it was.
      const QModelIndex At = VirtualStringTree_Points->indexAt(Mouse->position().toPoint());
      if (At.isValid())
        VirtualStringTree_Points->setCurrentIndex(At);
    } else if (!Press) {
      VirtualStringTree_PointsMouseUp(Mouse->button(), Mouse->position().toPoint());
    }
  }
  return TRVLCustomObjectDialogForm::eventFilter(Watched, Event);
}

void TRVLBicubicBezierPatchDialogForm::VirtualStringTree_PointsMouseUp(Qt::MouseButton Button,
                                                                       const QPoint &Position) {
  if (Button != Qt::RightButton || FBicubicBezierPatch == nullptr)
    return;
  // The menu belongs to the focused cell; Position only says where it opens. Column 0 holds the
  // point's name, which has no parameter, and a cell being typed in gets no menu from here.
  const QModelIndex Focused = VirtualStringTree_Points->currentIndex();
  if (!Focused.isValid() || Focused.column() <= 0 || VirtualStringTree_Points->Editing())
    return;
  RVL_CHECK_TEXT(Focused.column() <= 3, "false");
  RequestParameterPopupMenu(FBicubicBezierPatch, Coordinate(Focused.row(), Focused.column() - 1),
                            VirtualStringTree_Points->viewport()->mapToGlobal(Position));
}

// The new width is worked out once from the sizes before either column moves, so x and y end up
// equal.
void TRVLBicubicBezierPatchDialogForm::VirtualStringTree_PointsResize(QObject *) {
  QHeaderView *Header = VirtualStringTree_Points->header();
  const int Y = BicubicBezierPatchMiddleColumnWidth(Header->sectionSize(2), Header->sectionSize(3));
  Header->resizeSection(2, Y);
  Header->resizeSection(1, Y);
}

QString TRVLBicubicBezierPatchDialogForm::VirtualStringTree_PointsGetText(int Row, int Column) {
  if (FBicubicBezierPatch == nullptr || Row < 0 || Row >= 16)
    return QString();
  // Points are numbered from 0, so the rows run from "Point 0" to "Point 15".
  if (Column == 0)
    return QStringLiteral("Point %1").arg(Row);
  RVL_CHECK_TEXT(Column >= 1 && Column <= 3, "false");
  return ShowNumber("0.0#####", Coordinate(Row, Column - 1).Value(GetFrameOnEdition()));
}

// The coordinate columns take fixed axis colours. The name column looks the row up in the dialog's
// set of selected points, which works because row and point index are the same number.
QColor TRVLBicubicBezierPatchDialogForm::VirtualStringTree_PointsPaintText(int Row, int Column) {
  switch (Column) {
  case 1:
    return Qt::red;
  case 2:
    return QColor(RVLAxisYGreen);
  case 3:
    return Qt::blue;
  default:
    return FBicubicBezierPatchDialog->FInnerObjectIndices.count(Row) != 0
               ? QColor(255, 128, 0)
               : palette().color(QPalette::WindowText);
  }
}

// -1 means no image: the name column, a row outside 0 to 15, or no patch loaded.
int TRVLBicubicBezierPatchDialogForm::VirtualStringTree_PointsGetImageIndex(int Row, int Column) {
  if (Column == 0 || FBicubicBezierPatch == nullptr || Row < 0 || Row >= 16)
    return -1;
  RVL_CHECK_TEXT(Column <= 3, "false");
  return static_cast<int>(GetParameterState(Coordinate(Row, Column - 1), GetFrameOnEdition()));
}

bool TRVLBicubicBezierPatchDialogForm::VirtualStringTree_PointsEditing(int Column) {
  return Column >= 1 && Column <= 3;
}

void TRVLBicubicBezierPatchDialogForm::VirtualStringTree_PointsNewText(int Row, int Column,
                                                                       const QString &NewText) {
  // A decimal comma is read as a point.
  QString Text = NewText;
  // Only the first comma is replaced: "1,5" becomes "1.5", while "1,2,3" becomes "1.2,3" and is
  // left to ReadBoxNumber to judge.
  const int Comma = static_cast<int>(Text.indexOf(QLatin1Char(',')));
  if (Comma >= 0)
    Text[Comma] = QLatin1Char('.');
  if (FBicubicBezierPatch == nullptr || FUpdating)
    return;
  const int Frame = GetFrameOnEdition();
  RVL_CHECK_TEXT(Row < 16, "(int)Node->Index < 16");
  double Value = 0.0;
  // Text that does not read as a number leaves the coordinate as it was, with no undo step.
  if (!ReadBoxNumber(Text, Value))
    return;
  // The test is negated so that a NaN, for which every comparison is false, also ends at the lower
  // limit and does not pass through.
  if (!(Value >= -PatchCoordinateLimit))
    Value = -PatchCoordinateLimit;
  else if (Value > PatchCoordinateLimit)
    Value = PatchCoordinateLimit;
  RVL_CHECK_TEXT(Column >= 1 && Column <= 3, "false");
  PFloatParameter &P = Coordinate(Row, Column - 1);
  // The list shows at most six decimals, so confirming a cell unchanged can return a slightly
  // rounded number. 1.5 typed over 1.5000004 differs by 0.0000004 and records nothing.
  if (std::fabs(Value - P.Value(Frame)) < 0.000001)
    return;
  // The command names the coordinate by row and axis, from which its Parameter finds P again:
  // column 2 of row 7 is stored as Index 7, Axis 1.
  auto *Command = new TRVLFloatParameterCommand(FBicubicBezierPatch);
  Command->Index = Row;
  Command->Axis = static_cast<std::uint8_t>(Column - 1);
  EditFloatParameter(*this, FBicubicBezierPatch, P, Command, Value);
  // Written once more, so that the value holds even when a locked undo manager took the edit
  // back at once.
  P.SetValue(Value, GetFrameOnEdition());
  FBicubicBezierPatch->Interface().UnevaluateParentAndObservers();
  // The edit can change the key state as well as the number, so the cells are drawn anew from the
  // patch.
  VirtualStringTree_Points->Points()->Repaint();
}

} // namespace RVL
