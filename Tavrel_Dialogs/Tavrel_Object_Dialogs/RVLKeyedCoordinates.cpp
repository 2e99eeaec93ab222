/*
 * Records, moves and toggles the float coordinates that a drag touches, as one undo step.
 * PushPoint fills the list with a record for each selected coordinate, Move writes new values
 * worked out from the recorded start values, and Restore switches the records between the dragged
 * and the start state. Frame and the choice of coordinates have to be set before PushPoint, since
 * recording reads both. Failed checks carry a unit name handed in from outside, so this shared
 * code reports in the name of the dialog that runs the drag.
 */
#include "RVLKeyedCoordinates.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <iostream>

namespace RVL {

namespace {

void KeyedCoordinatesCheck(bool Condition, const char *Text, const char *Unit) {
  if (!Condition)
    FailCheck(Text, Unit, __LINE__);
}

} // namespace

// May throw, because deleting the key may; the command's destructor catches it.
TRVLKeyedCoordinate::~TRVLKeyedCoordinate() noexcept(false) {
  if (KeyOwned)
    delete Key;
}

void TRVLKeyedCoordinate::Record(PFloatParameter &Coordinate, signed char AAxis, int Frame) {
  Axis = AAxis;
  Parameter = &Coordinate;
  RecordKeyedValue(Coordinate, Coordinate.Value(Frame), Frame, Value, Key);
}

void TRVLKeyedCoordinate::Restore(int Frame, const char *Unit) {
  KeyedCoordinatesCheck(Parameter != nullptr, "Data->Parameter != NULL", Unit);
  if (Key != nullptr) {
    // The shared restore checks the same; checked here first so that the texts name the drag.
    KeyedCoordinatesCheck(Parameter->Track() != nullptr, "Data->Parameter->Track()!= NULL", Unit);
    PSequence *Sequence = Parameter->Track()->Sequence();
    KeyedCoordinatesCheck(Sequence != nullptr, "Data->Parameter->Track()->Sequence() != NULL",
                          Unit);
    PKey *MyKey = Sequence->GetKey(Frame);
    // A null MyKey means that the created key is out of the sequence at the moment. A different
    // key at the frame would mean that the sequence was edited since the drag, and the toggle
    // would then act on the wrong key.
    KeyedCoordinatesCheck(MyKey == nullptr || MyKey == Key, "MyKey == Data->Key", Unit);
  }
  DoRestoreFloatParameter(*Parameter, Frame, Key, Value, KeyOwned);
}

bool TRVLKeyedCoordinate::Animated() const {
  return Parameter != nullptr && IsAnimatedParameter(*Parameter);
}

TRVLKeyedCoordinatesCommand::TRVLKeyedCoordinatesCommand(const char *AUnit) : FUnit(AUnit) {}

TRVLKeyedCoordinatesCommand::~TRVLKeyedCoordinatesCommand() {
  // A key that cannot be freed is reported, never thrown out of the undo buffers.
  for (TRVLKeyedCoordinate *Data : CommandData) {
    // The try sits inside the loop, so that one key that fails does not keep the remaining records
    // from being freed.
    try {
      delete Data;
    } catch (const std::exception &Error) {
      std::cerr << FUnit << ": a drag's key could not be freed: " << Error.what() << '\n';
    }
  }
}

void TRVLKeyedCoordinatesCommand::SetCoordinates(MouseEditionConstraint Constraint) {
  switch (Constraint) {
  case mecNone:
    Coordinates = 3;
    break;
  case mecAxisX:
    Coordinates = 0;
    break;
  case mecAxisY:
    Coordinates = 1;
    break;
  case mecAxisZ:
    Coordinates = 2;
    break;
  default:
    KeyedCoordinatesCheck(false, "false", FUnit);
  }
}

void TRVLKeyedCoordinatesCommand::PushPoint(PVectorParameter &Point) {
  PFloatParameter *Axes[3] = {&Point.X(), &Point.Y(), &Point.Z()};
  for (signed char Axis = 0; Axis < 3; ++Axis) {
    // With Coordinates at 1 only the y axis gets past this test; 3 lets all three through.
    if (Coordinates != 3 && Coordinates != Axis)
      continue;
    auto *Data = new TRVLKeyedCoordinate;
    // Listed before it is recorded, so that the command already owns the record should Record
    // throw.
    CommandData.push_back(Data);
    Data->Record(*Axes[Axis], Axis, Frame);
  }
}

void TRVLKeyedCoordinatesCommand::Move(TRVLCustomInnerTransformDialog &Dialog, float DX, float DY,
                                       float DZ) {
  // With all axes recorded, one point gives three records and two points give six, so the size
  // tells a single point from several.
  const TRVLCustomSnapper::PSnapType Kind = CommandData.size() == 3
                                                ? TRVLCustomSnapper::stSingleVectorControlPoint
                                                : TRVLCustomSnapper::stMultiVectorControlPoints;
  const float Distances[3] = {DX, DY, DZ};
  for (auto It = CommandData.begin(); It != CommandData.end(); ++It) {
    KeyedCoordinatesCheck((*It) != nullptr, "(*It) != NULL", FUnit);
    KeyedCoordinatesCheck((*It)->Parameter != nullptr, "(*It)->Parameter != NULL", FUnit);
    KeyedCoordinatesCheck((*It)->Axis >= 0 && (*It)->Axis <= 2, "false", FUnit);
    // Starts from the recorded value, not the current one, so the distances count from the start
    // of the drag and repeated moves do not add up. Before snapping, a start value of 2 with
    // distances 1 and then 3 gives 3 and then 5.
    double Moved = (*It)->Value;
    Dialog.SnapQuantize(Kind, Moved, Distances[(*It)->Axis]);
    (*It)->Parameter->SetValue(Moved, Frame);
  }
}

bool TRVLKeyedCoordinatesCommand::CreatedAnyKey() const {
  for (const TRVLKeyedCoordinate *Data : CommandData)
    if (Data != nullptr && Data->Key != nullptr)
      return true;
  return false;
}

bool TRVLKeyedCoordinatesCommand::AnyAnimated() const {
  for (const TRVLKeyedCoordinate *Data : CommandData)
    if (Data != nullptr && Data->Animated())
      return true;
  return false;
}

void TRVLKeyedCoordinatesCommand::NotifyMove(TRVLCustomObjectDialog &Notified, bool First) const {
  if (First && CreatedAnyKey())
    Notified.NotifyKeyCountChange(Shape, nullptr);
  else if (AnyAnimated())
    Notified.NotifyKeyChange(Shape, nullptr);
}

void TRVLKeyedCoordinatesCommand::Restore() {
  for (auto It = CommandData.begin(); It != CommandData.end(); ++It) {
    KeyedCoordinatesCheck((*It) != nullptr, "(*It) != NULL", FUnit);
    (*It)->Restore(Frame, FUnit);
  }
  // Evaluations are dropped before the dialog is notified, so that what it refreshes is computed
  // from the restored values.
  if (Shape != nullptr)
    Shape->Interface().UnevaluateParentAndObservers();
  // Without a dialog the values are still restored; only the notices and the reload are left out.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Shape, ChangeTypes(), true);
  // In contrast to NotifyMove there is no first-time condition: a created key enters or leaves its
  // sequence at each toggle, so the key count changes each time.
  if (CreatedAnyKey())
    Dialog->NotifyKeyCountChange(Shape, nullptr);
  else if (AnyAnimated())
    Dialog->NotifyKeyChange(Shape, nullptr);
  // The form shows the restored values while it still shows the shape.
  if (Dialog->EditionTarget() == Shape)
    Dialog->Reload();
}

} // namespace RVL
