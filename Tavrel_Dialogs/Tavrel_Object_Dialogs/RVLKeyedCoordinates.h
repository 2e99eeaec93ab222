#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLTransformDialogSupport.h"

#include <list>

namespace RVL {

class PFloatParameter;
class PKey;
class PModel;
class PVectorParameter;
class TRVLCustomInnerTransformDialog;

// One coordinate of a point that a drag moves: the animatable float it is, the key that the start
// of the drag created at the drag's frame (null when the coordinate is not animated or already had
// a key there), the value it had when the drag began, whether the created key is out of its
// sequence and so owned here, and the axis (0 x, 1 y, 2 z) whose distance moves it. The drags of
// the patch's, the triangles' and the smooth triangles' points keep one record per coordinate;
// the key, once owned, is freed with the record.
class TRVLKeyedCoordinate {
public:
  TRVLKeyedCoordinate() = default;
  TRVLKeyedCoordinate(const TRVLKeyedCoordinate &) = delete;
  TRVLKeyedCoordinate &operator=(const TRVLKeyedCoordinate &) = delete;
  // Deletes the key while it is owned.
  ~TRVLKeyedCoordinate() noexcept(false);

  // Takes Coordinate at Frame: its value is read and written back, so that an animated coordinate
  // without a key there gets one (kept in Key) holding the value it shows.
  void Record(PFloatParameter &Coordinate, signed char AAxis, int Frame);
  // One undo or redo at Frame. Without a created key the stored value and the coordinate's are
  // swapped. With one, the key goes out of its sequence when it is there (and is owned from then
  // on) and back in at Frame when it is not; the key holds the dragged value, so no value is
  // swapped. Checks are reported as from the unit Unit.
  void Restore(int Frame, const char *Unit);
  // The coordinate has a track with a sequence.
  bool Animated() const;

  PFloatParameter *Parameter = nullptr;
  PKey *Key = nullptr;
  double Value = 0.0;
  bool KeyOwned = false;
  signed char Axis = 0;
};

// A drag of points whose coordinates are animatable floats: the frame of the drag, which
// coordinates each point records (0 x only, 1 y only, 2 z only, 3 all three), the shape and one
// record per coordinate in recording order. One undo step; Restore toggles between the dragged
// and the start state, and a created key goes out of its sequence on undo and the same key object
// comes back on redo. Its dialog (set when the drag starts) is told of every restore and reloads
// while it still edits the shape.
class TRVLKeyedCoordinatesCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
public:
  // Unit names the checks of the drag's dialog.
  explicit TRVLKeyedCoordinatesCommand(const char *AUnit);
  ~TRVLKeyedCoordinatesCommand() override;

  void Restore() override;

  // The coordinates that Constraint selects: none all three, an axis that axis; any other value
  // fails "false".
  void SetCoordinates(MouseEditionConstraint Constraint);
  // Records the selected coordinates of one point, x before y before z.
  void PushPoint(PVectorParameter &Point);
  // Every record moved from its start value by the distance of its axis, snapped by Dialog with
  // the single-point kind for one point and the several-points kind otherwise, written at the
  // drag's frame.
  void Move(TRVLCustomInnerTransformDialog &Dialog, float DX, float DY, float DZ);
  // The key notice of a move: the key-count change on the first move when any record created a
  // key (so the time lines learn of every new key), else the key change when any coordinate is
  // animated; nothing for plain coordinates.
  void NotifyMove(TRVLCustomObjectDialog &Notified, bool First) const;

  bool CreatedAnyKey() const;
  bool AnyAnimated() const;

  int Frame = -1;
  signed char Coordinates = 3;
  PModel *Shape = nullptr;
  std::list<TRVLKeyedCoordinate *> CommandData;

private:
  const char *FUnit;
};

} // namespace RVL
