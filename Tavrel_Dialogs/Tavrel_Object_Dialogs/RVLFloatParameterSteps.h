#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"

namespace RVL {

class PFloatParameter;
class PKey;
class PTrack;

// The steps that the dialogs' commands share for an animatable float parameter edited at one
// frame. A command remembers, per edited parameter, the frame, the value that is not applied,
// the key that the edit created (if any) and whether that key is out of its sequence and so owned
// by the command.

// The parameter has a track with a sequence.
bool IsAnimatedParameter(const PFloatParameter &P);
// The parameter's track, or null.
PTrack *ParameterTrack(const PFloatParameter &P);

// One undo or redo of an edit of P at Frame. Without a created key the stored value and P's
// value at Frame are swapped. With one, the key goes out of its sequence when it is there (the
// command owns it from then on) and back in at Frame when it is not; the key carries the edited
// value, so no value is swapped. Fails "P.Track()!= NULL", "P.Track()->Sequence() != NULL" or
// "MyKey == Key" when P no longer matches the edit. The stored value keeps the width of the
// command that calls it.
void DoRestoreFloatParameter(PFloatParameter &P, int Frame, PKey *Key, double &Value,
                             bool &OwnsKey);
void DoRestoreFloatParameter(PFloatParameter &P, int Frame, PKey *Key, float &Value,
                             bool &OwnsKey);

// Deletes a created key that the command owns (out of its sequence); one in its sequence belongs
// to the sequence. Clears Key either way.
void FreeOwnedKey(PKey *&Key, bool OwnsKey);

// The edit step of a typed value: records in Command the frame, P's value there and, when P is
// animated without a key at the frame, the key that setting the value creates; then sets Value
// at Frame. Answers whether a key was created.
bool EditFloatParameter(TRVLCustomDialogForm::TRVLFloatParameterCommand &Command,
                        PFloatParameter &P, double Value, int Frame);

// The Euler angles (degrees, Rz * Ry * Rx) of one step of a rotation drag: the drag's rotation
// R (world coordinates, only its upper-left 3 x 3 part counts) carried into the frame Pre, then
// applied to the start rotation Post: B = Pre^-1 * R * Pre * Post. Since Pre may scale, B is
// replaced by its nearest orthogonal matrix (singular value decomposition, negated when its
// determinant is negative) before the angles are taken nearest to Hint, so that a drag turns
// continuously through whole turns.
Vector3D rotationStepAngles(const Matrix4D &R, const Matrix4D &Pre, const Matrix4D &Post,
                            const Vector3D &Hint);

// Rz(Angles.z) * Ry(Angles.y) * Rx(Angles.x).
Matrix4D EulerRotationMatrix(const Vector3D &Angles);

} // namespace RVL
