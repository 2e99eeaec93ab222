/*
 * Lets the user edit a PGrassPatch in two ways: by dragging two handles in the views that set its
 * lengths, and through a form with eight float fields, a level-of-detail list and a seed box. A
 * drag starts by storing a command with the start value, rewrites the length on each move, and
 * ends by pushing the command or, if nothing moved, restoring it. The form loads its controls from
 * the patch while FUpdating is set, so that filling them is not taken for user input. Float
 * parameters are addressed by a Kind number, which the form's rows, the drag and the float command
 * all turn into a parameter through GrassPatchParameter.
 */
#include "Plugins/RVLGrassPlugin/RVLGrassPatchDialog.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeFormSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>

#include <GL/gl.h>

#include <cmath>

namespace RVL {

namespace {

// Being noreturn, it can end a branch of a function that has to return a reference, with no dummy
// value after it.
[[noreturn]] void GrassPatchNotHere() { FailCheck("false && \"not here\"", __FILE__, __LINE__); }

// The views redraw the patch only when it shows more than its ground.
bool GrassPatchShowsBlades(const PGrassPatch &Patch) { return Patch.LevelOfDetail() > 0; }

} // namespace

// Maps a Kind to the patch's parameter. The numbers have a gap: 1 is not a float parameter here
// and fails the check like any value above 8. The form's rows and the drag code store these
// numbers, so renumbering a case means changing them too.
PFloatParameter &GrassPatchParameter(PGrassPatch &Patch, std::uint8_t Kind) {
  switch (Kind) {
  case 0:
    return Patch.LengthX();
  case 2:
    return Patch.LengthZ();
  case 3:
    return Patch.Density();
  case 4:
    return Patch.PositionDeviation();
  case 5:
    return Patch.BladeRotation();
  case 6:
    return Patch.RotationDeviation();
  case 7:
    return Patch.HeightDeviation();
  case 8:
    return Patch.WidthDeviation();
  default:
    GrassPatchNotHere();
  }
}

// --- the dialog: handles in the views -------------------------------------------------------

TRVLGrassPatchDialog::TRVLGrassPatchDialog(QObject *Owner)
    : TRVLCustomInnerTransformDialog(Owner) {}

TRVLGrassPatchDialog::~TRVLGrassPatchDialog() = default;

TRVLCustomDialogForm *TRVLGrassPatchDialog::CreateDialogForm() {
  return new TRVLGrassPatchDialogForm(this);
}

// The indexes are the ones DrawInnerObjectControls pushes as pick names: 0 for the handle on x, 1
// for the handle on z.
std::string TRVLGrassPatchDialog::GetInnerObjectName(int Index) {
  switch (Index) {
  case 0:
    return "grass patch x length control point";
  case 1:
    return "grass patch z length control point";
  default:
    FailCheck("false", __FILE__, __LINE__);
  }
}

int TRVLGrassPatchDialog::GetInnerObjectImageIndex(int) { return -1; }

// At most one handle is selected at a time; FInnerObjectIndex holds its index, or -1 for none.
int TRVLGrassPatchDialog::GetSelectionCount() { return FInnerObjectIndex != -1 ? 1 : 0; }

bool TRVLGrassPatchDialog::GetSelected(int Index) {
  RVL_CHECK_TEXT(Index > -1 && Index < GetInnerControlsCount(),
                 "index > -1 && index < InnerControlsCount");
  return Index == FInnerObjectIndex;
}

int TRVLGrassPatchDialog::GetInnerControlsCount() { return 2; }

// Replaces an earlier selection without needing a Deselect first, since a single index holds the
// selection.
void TRVLGrassPatchDialog::Select(int Index) {
  RVL_CHECK_TEXT(Index > -1 && Index < GetInnerControlsCount(),
                 "Index > -1 && Index < InnerControlsCount");
  FInnerObjectIndex = Index;
}

// Only the handle that is selected now may be deselected: Deselect(0) while handle 1 is selected
// fails the check, as does a call with nothing selected. DeselectAll has no such condition.
void TRVLGrassPatchDialog::Deselect(int Index) {
  RVL_CHECK_TEXT(FInnerObjectIndex != -1 && FInnerObjectIndex == Index,
                 "FInnerObjectIndex != -1 && FInnerObjectIndex == Index");
  FInnerObjectIndex = -1;
}

void TRVLGrassPatchDialog::DeselectAll() { FInnerObjectIndex = -1; }

// Draws a line from the patch's centre to each handle, then the handles themselves. The patch is
// centred on its origin, so a handle sits at half the length: a LengthX of 4 puts it at x = 2.
// DoOnMouseEdition doubles the displacement for the same reason.
void TRVLGrassPatchDialog::DrawInnerObjectControls(int Frame) {
  auto *Patch = dynamic_cast<PGrassPatch *>(EditionTarget());
  RVL_CHECK_TEXT(Patch != nullptr, "MyGrassPatch != NULL");
  PScene *Scene = Patch->Scene();
  RVL_CHECK_TEXT(Scene != nullptr, "MyScene != NULL");
  bool Inverted = false;
  // Must come before the vertices, which are given in the patch's own coordinates.
  Patch->LoadOpenGLModelViewMatrix(Scene, Inverted, Frame);
  const float HalfX = static_cast<float>(Patch->LengthX().Value(Frame) / 2.0);
  const float HalfZ = static_cast<float>(Patch->LengthZ().Value(Frame) / 2.0);
  glColor3f(1.0f, 0.5f, 0.0f);
  glBegin(GL_LINES);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(HalfX, 0.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, HalfZ);
  glEnd();
  // A locked patch keeps its lines but offers nothing to pick.
  if (Patch->Interface().Locked())
    return;
  // The pushed name is the handle's index, so a pick hit can be matched to the index that Select
  // and GetInnerObjectName take. OpenGL ignores name calls outside selection mode, so the same
  // code serves plain drawing. Each push needs its pop, or the second handle would be recorded
  // under both names.
  glPushName(0);
  DrawPrettyPoint(HalfX, 0.0f, 0.0f, FInnerObjectIndex == 0, false);
  glPopName();
  glPushName(1);
  DrawPrettyPoint(0.0f, 0.0f, HalfZ, FInnerObjectIndex == 1, false);
  glPopName();
}

// Begins a drag of the selected handle. With no handle selected, Command stays null and
// DoOnFinishMouseEdition does nothing, but a call of DoOnMouseEdition would fail its check.
void TRVLGrassPatchDialog::DoOnStartMouseEdition(int Frame) {
  RVL_CHECK_TEXT(Command == nullptr, "Command == NULL");
  if (FInnerObjectIndex == -1)
    return;
  FDragged = false;
  auto New = std::make_unique<TRVLGrassPatchDialogForm::TRVLFloatParameterCommand>(
      dynamic_cast<PGrassPatch *>(EditionTarget()));
  // Handle index and Kind differ: handle 1 is Kind 2, because LengthZ has that number in
  // GrassPatchParameter. Kind must be set before Parameter() is called, which looks it up.
  if (FInnerObjectIndex == 0)
    New->Kind = 0;
  else if (FInnerObjectIndex == 1)
    New->Kind = 2;
  else
    FailCheck("false", __FILE__, __LINE__);
  // Writing the value it has leaves the length alone; an animated length gets its key at once.
  PFloatParameter &Length = New->Parameter();
  RecordFloatParameterEdit(Length, *New, Length.Value(Frame), Frame);
  // Length refers to the patch's parameter, not to the command, so the move does not disturb it.
  // Anything thrown before this line leaves Command null and frees the new command.
  Command = std::move(New);
}

// Applies the drag so far to the length being edited. Only the displacement along the handle's own
// axis counts: DX for LengthX, DZ for LengthZ; the y displacement is ignored.
void TRVLGrassPatchDialog::DoOnMouseEdition(float DX, float, float DZ, int) {
  RVL_CHECK_TEXT(Command != nullptr, "Command != NULL");
  auto &Drag = static_cast<TRVLGrassPatchDialogForm::TRVLFloatParameterCommand &>(*Command);
  // The displacement is the whole drag's: every move starts again from the start value.
  double Value = Drag.Value;
  // The factor 2 keeps the handle under the pointer, as it sits at half the length. Before
  // snapping, a start length of 4 with DX = 0.5 gives 4 + 1 = 5, and the handle moves from 2 to
  // 2.5.
  if (Drag.Kind == 0)
    SnapQuantize(TRVLCustomSnapper::stSingleVectorControlPoint, Value, 2.0 * DX);
  else if (Drag.Kind == 2)
    SnapQuantize(TRVLCustomSnapper::stSingleVectorControlPoint, Value, 2.0 * DZ);
  else
    GrassPatchNotHere();
  PFloatParameter &Length = Drag.Parameter();
  // Writes at the command's frame; the frame passed to this call is unused, so the edit and its
  // command refer to the same frame.
  Length.SetValue(Value, Drag.Frame);
  PGrassPatch *Patch = Drag.EditedShape();
  Patch->Interface().UnevaluateParentAndObservers();
  Reload();
  // The first move after the start made a key tells of a new key; later ones of a changed one.
  NotifyFloatParameterEdit(this, Patch,
                           NoteFloatParameterEdit(Length, Drag.Key != nullptr && !FDragged));
  // Has to follow the notification, which reads FDragged to recognise the first move. It also
  // tells DoOnFinishMouseEdition that there is something to push.
  FDragged = true;
}

// Ends the drag and leaves Command null on every path, as the next DoOnStartMouseEdition requires.
// A drag that never started, with no handle selected, returns at once.
void TRVLGrassPatchDialog::DoOnFinishMouseEdition() {
  if (Command == nullptr)
    return;
  if (FDragged) {
    FDragged = false;
    // release() gives up ownership, so Command must not be used for this drag afterwards.
    PushCommand(Command.release());
    return;
  }
  // Never pushed, the command has no dialog: its Restore takes back the key that the start made
  // and tells nobody.
  std::unique_ptr<TRVLCustomObjectDialogForm::TRVLFloatParameterCommand> Unmoved =
      std::move(Command);
  Unmoved->Restore();
}

// --- the form ---------------------------------------------------------------------------

TRVLGrassPatchDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    PGrassPatch *AGrassPatch)
    : TRVLShapeFloatParameterCommand<PGrassPatch>(AGrassPatch, "AGrassPatch != NULL") {}

// Looks the parameter up anew on each call from the edited shape and Kind, so the command keeps no
// pointer to the parameter itself.
PFloatParameter &TRVLGrassPatchDialogForm::TRVLFloatParameterCommand::Parameter() {
  return GrassPatchParameter(*EditedShape(), Kind);
}

void TRVLGrassPatchDialogForm::TRVLFloatParameterCommand::Restore() {
  PFloatParameter &P = Parameter();
  DoRestore(P);
  FinishFloatParameterRestore(Dialog, EditedShape(), P, Key != nullptr,
                              GrassPatchShowsBlades(*EditedShape()));
}

// The comma operator runs the null check before EditObjectCaption dereferences the pointer. A
// check in the constructor's body would come too late, because the base class is initialised
// first.
TRVLGrassPatchDialogForm::TRVLCommand::TRVLCommand(PGrassPatch *AGrassPatch)
    : TRVLCustomObjectDialogForm::TRVLCommand(
          (CheckShapeGiven(AGrassPatch, "GrassPatch != NULL"), EditObjectCaption(*AGrassPatch))),
      GrassPatch(AGrassPatch) {}

// Puts the saved Value back: Kind 0 is the level of detail, Kind 1 the seed, anything else fails.
// These Kinds are separate from the numbers GrassPatchParameter uses. If the seed went from 5 to
// 9, Value holds 5 and the patch gets 5 again.
void TRVLGrassPatchDialogForm::TRVLCommand::Restore() {
  bool RedrawNeeded = true;
  if (Kind == 0) {
    // RedrawNeeded stays true here even if the restored level is 0: blades drawn until now have to
    // disappear from the views.
    SwapSavedValue(
        Value, [this] { return GrassPatch->LevelOfDetail(); },
        [this](int V) { GrassPatch->SetLevelOfDetail(V); });
  } else if (Kind == 1) {
    SwapSavedValue(
        Value, [this] { return GrassPatch->Seed(); }, [this](int V) { GrassPatch->SetSeed(V); });
    // The seed only affects the blades, so at level 0 the picture stays the same.
    RedrawNeeded = GrassPatchShowsBlades(*GrassPatch);
  } else {
    FailCheck("false", __FILE__, __LINE__);
  }
  FinishShapeCommandRestore(Dialog, GrassPatch, RedrawNeeded);
}

// Builds the controls, ties the float fields to their Kinds and then connects the handlers. The
// patch itself arrives later, through Edit.
TRVLGrassPatchDialogForm::TRVLGrassPatchDialogForm(TRVLGrassPatchDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 312);
  const QColor Red(Qt::red), Blue(Qt::blue);
  RVLParameterLabel_LengthX =
      NewGrassFormLabel(this, "RVLParameterLabel_LengthX", "Length.x:", 53, 25);
  RVLEdit_LengthX = NewGrassFormEdit(this, "RVLEdit_LengthX", 22, 0, 10000000, "0.0#####", Red);
  RVLParameterLabel_LengthZ =
      NewGrassFormLabel(this, "RVLParameterLabel_LengthZ", "Length.z:", 53, 52);
  RVLEdit_LengthZ = NewGrassFormEdit(this, "RVLEdit_LengthZ", 49, 0, 10000000, "0.0#####", Blue);
  RVLParameterLabel_Density =
      NewGrassFormLabel(this, "RVLParameterLabel_Density", "Density:", 59, 79);
  RVLEdit_Density = NewGrassFormEdit(this, "RVLEdit_Density", 76, 0, 1000, "0.0##");
  RVLParameterLabel_PositionDeviation = NewGrassFormLabel(
      this, "RVLParameterLabel_PositionDeviation", "Position deviation:", 11, 106);
  RVLEdit_PositionDeviation =
      NewGrassFormEdit(this, "RVLEdit_PositionDeviation", 103, 0, 1, "0.0#####");
  Label_LOD = NewShapeFormLabel(this, "Label_LOD", "Show:", 84, 133, 32);
  RVLComboBox_LOD = new TRVLComboBox(this);
  RVLComboBox_LOD->setObjectName(QStringLiteral("RVLComboBox_LOD"));
  RVLComboBox_LOD->setGeometry(120, 130, 104, 22);
  // The order of the items is the level of detail itself, 0 to 2: LoadGrassPatch and
  // RVLComboBox_LODChanged pass the index and the level to each other unconverted.
  RVLComboBox_LOD->addItems({QStringLiteral("Patch only"), QStringLiteral("Curves only"),
                             QStringLiteral("Blades meshes")});
  RVLComboBox_LOD->SetDropDownCount(3);
  RVLComboBox_LOD->SetHintWidth(120);
  RVLComboBox_LOD->SetHintHeight(48);
  RVLParameterLabel_BladeRotation =
      NewGrassFormLabel(this, "RVLParameterLabel_BladeRotation", "Blade rotation:", 27, 160);
  // The one field that accepts negative values; the deviations are limited to 0..1.
  RVLEdit_BladeRotation =
      NewGrassFormEdit(this, "RVLEdit_BladeRotation", 157, -10000000, 10000000, "0.0#####");
  RVLParameterLabel_RotationDeviation =
      NewGrassFormLabel(this, "RVLParameterLabel_RotationDeviation", "Rotation deviation:", 8, 187);
  RVLEdit_RotationDeviation =
      NewGrassFormEdit(this, "RVLEdit_RotationDeviation", 184, 0, 1, "0.0#####");
  RVLParameterLabel_HeightDeviation =
      NewGrassFormLabel(this, "RVLParameterLabel_HeightDeviation", "Height deviation:", 17, 214);
  RVLEdit_HeightDeviation =
      NewGrassFormEdit(this, "RVLEdit_HeightDeviation", 211, 0, 1, "0.0#####");
  RVLParameterLabel_WidthDeviation =
      NewGrassFormLabel(this, "RVLParameterLabel_WidthDeviation", "Width deviation:", 20, 241);
  RVLEdit_WidthDeviation = NewGrassFormEdit(this, "RVLEdit_WidthDeviation", 238, 0, 1, "0.0#####");
  RVLParameterLabel1 = NewGrassFormLabel(this, "RVLParameterLabel1", "Random seed:", 28, 268);
  // The limits match the patch's own seed range, 0..30000.
  RVLEdit_Seed = NewGrassFormEdit(this, "RVLEdit_Seed", 265, 0, 30000, "0");
  RVLEdit_Seed->SetValue(0, 0);

  // Each row joins a Kind to its edit and label. The Kinds skip 1, so a row's index is not its
  // Kind: row 1 is Kind 2 and row 7 is Kind 8. Adding a row also means raising the count of 8
  // passed in the two handlers below.
  FloatRows[0] = {0, RVLEdit_LengthX, RVLParameterLabel_LengthX};
  FloatRows[1] = {2, RVLEdit_LengthZ, RVLParameterLabel_LengthZ};
  FloatRows[2] = {3, RVLEdit_Density, RVLParameterLabel_Density};
  FloatRows[3] = {4, RVLEdit_PositionDeviation, RVLParameterLabel_PositionDeviation};
  FloatRows[4] = {5, RVLEdit_BladeRotation, RVLParameterLabel_BladeRotation};
  FloatRows[5] = {6, RVLEdit_RotationDeviation, RVLParameterLabel_RotationDeviation};
  FloatRows[6] = {7, RVLEdit_HeightDeviation, RVLParameterLabel_HeightDeviation};
  FloatRows[7] = {8, RVLEdit_WidthDeviation, RVLParameterLabel_WidthDeviation};
  for (const TRVLGrassFloatRow &Row : FloatRows) {
    // Set before OnChanged is assigned, so this starting value does not reach the handler.
    Row.Edit->SetValue(0, 0.001);
    // All eight fields share one handler, which tells them apart by Sender.
    Row.Edit->OnChanged = [this](QObject *Sender) { RVLEdit_LengthXChanged(Sender); };
    OnShapeFormLabelMouseUp(Row.Label,
                            [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
                              RVLParameterLabel_LengthXMouseUp(Sender, Button, X, Y);
                            });
  }
  RVLComboBox_LOD->OnChanged = [this](QObject *Sender) { RVLComboBox_LODChanged(Sender); };
  RVLEdit_Seed->OnChanged = [this](QObject *Sender) { RVLEdit_SeedChanged(Sender); };

  QWidget *TabOrder[] = {RVLEdit_LengthX,           RVLEdit_LengthZ,
                         RVLEdit_Density,           RVLEdit_PositionDeviation,
                         RVLComboBox_LOD,           RVLEdit_BladeRotation,
                         RVLEdit_RotationDeviation, RVLEdit_HeightDeviation,
                         RVLEdit_WidthDeviation,    RVLEdit_Seed};
  // setTabOrder links two widgets at a time, so the loop starts at 1 and joins each control to the
  // one before it: ten controls, nine links.
  for (std::size_t I = 1; I < std::size(TabOrder); ++I)
    setTabOrder(TabOrder[I - 1], TabOrder[I]);
}

TRVLGrassPatchDialogForm::~TRVLGrassPatchDialogForm() = default;

void TRVLGrassPatchDialogForm::ReloadParameters() { Reload(); }

// Makes Target the patch being edited. A null Target or one of another type makes the cast null
// and fails the check. Edit must succeed before Reload, which needs FGrassPatch.
void TRVLGrassPatchDialogForm::Edit(PPersistent *Target) {
  FGrassPatch = dynamic_cast<PGrassPatch *>(Target);
  RVL_CHECK_TEXT(FGrassPatch != nullptr, "FGrassPatch != NULL");
  LoadGrassPatch();
}

void TRVLGrassPatchDialogForm::Reload() {
  RVL_CHECK_TEXT(FGrassPatch != nullptr, "FGrassPatch!=NULL");
  LoadGrassPatch();
}

// Copies the patch's values into the controls. FUpdating has to stay set for the whole fill:
// without it, a control that reports its new value would make the list and seed handlers push
// commands for changes nobody made.
void TRVLGrassPatchDialogForm::LoadGrassPatch() {
  FUpdating = true;
  const int Frame = GetFrameOnEdition();
  for (const TRVLGrassFloatRow &Row : FloatRows)
    ShowShapeFormParameter(Row.Edit, Row.Label, GrassPatchParameter(*FGrassPatch, Row.Kind), Frame);
  RVLComboBox_LOD->SetItemIndex(FGrassPatch->LevelOfDetail());
  RVLEdit_Seed->SetValue(0, FGrassPatch->Seed());
  FUpdating = false;
}

void TRVLGrassPatchDialogForm::SetParameterValue(PFloatParameter &Parameter,
                                                 TRVLFloatParameterCommand *Command, double Value) {
  EditFloatParameter(*this, FGrassPatch, Parameter, Command, Value,
                     GrassPatchShowsBlades(*FGrassPatch));
}

// Serves all eight float fields, not just LengthX. The row belonging to Sender gives the Kind, and
// GrassPatchParameter is passed along to turn it into the parameter.
void TRVLGrassPatchDialogForm::RVLEdit_LengthXChanged(QObject *Sender) {
  EditGrassFloatField(*this, FGrassPatch, FloatRows, 8, Sender, GrassPatchParameter);
}

// Shared by the labels of all eight rows in the same way as the fields' handler.
void TRVLGrassPatchDialogForm::RVLParameterLabel_LengthXMouseUp(QObject *Sender,
                                                                Qt::MouseButton Button, int X,
                                                                int Y) {
  RequestGrassParameterMenu(*this, FGrassPatch, FloatRows, 8, Sender, Button, X, Y,
                            GrassPatchParameter);
}

// Ignores changes while no patch is set or while LoadGrassPatch is filling the controls.
void TRVLGrassPatchDialogForm::RVLComboBox_LODChanged(QObject *) {
  if (FGrassPatch == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FGrassPatch);
  Command->Kind = 0;
  // The old level has to be read before SetLevelOfDetail runs; otherwise Restore would put back
  // the new one.
  Command->Value = FGrassPatch->LevelOfDetail();
  PushCommand(Command);
  FGrassPatch->SetLevelOfDetail(RVLComboBox_LOD->ItemIndex());
  // Always asks for a redraw, since a switch to level 0 must remove the blades although the patch
  // no longer shows any.
  NotifyChange(FGrassPatch, ChangeTypes(), true);
}

// Follows the same order as the level-of-detail handler: save the old seed, push the command, then
// change the patch.
void TRVLGrassPatchDialogForm::RVLEdit_SeedChanged(QObject *) {
  if (FGrassPatch == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FGrassPatch);
  Command->Kind = 1;
  Command->Value = FGrassPatch->Seed();
  PushCommand(Command);
  // Drops the fraction instead of rounding, so 17.9 gives seed 17.
  FGrassPatch->SetSeed(static_cast<int>(std::trunc(RVLEdit_Seed->Value())));
  // The box rounds what was typed ("18" for 17.9); it shows the seed the patch keeps instead.
  RVLEdit_Seed->SetValue(0, FGrassPatch->Seed());
  NotifyChange(FGrassPatch, ChangeTypes(), GrassPatchShowsBlades(*FGrassPatch));
}

} // namespace RVL
