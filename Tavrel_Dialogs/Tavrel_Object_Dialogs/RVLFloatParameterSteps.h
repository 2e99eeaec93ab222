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
// by the command. The keyed restore is DoRestoreFloatParameter, beside the base command; the
// record step is RecordFloatParameterEdit.

// The parameter has a track with a sequence.
bool IsAnimatedParameter(const PFloatParameter &P);
// The parameter's track, or null.
PTrack *ParameterTrack(const PFloatParameter &P);

// Deletes a created key that the command owns (out of its sequence); one in its sequence belongs
// to the sequence. Clears Key either way.
void FreeOwnedKey(PKey *&Key, bool OwnsKey);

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
