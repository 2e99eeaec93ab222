/*
 * Turns the links above an effector until it reaches a target point, by repeated
 * Jacobian-transpose steps. TakeToTarget checks that no solve is running and calls Solve, which
 * allocates the arrays and then loops: measure the error, fill one Jacobian row per unlocked axis,
 * choose a step size, add the angles. The walks along the chain visit the root first and take the
 * axes of a link as X, Y, Z, so a value of Line means the same axis in each walk. The arrays and
 * matrices are members shared by these methods.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLInverseKinematicsEvaluator.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLIk.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cmath>

namespace RVL {

namespace {

// The tolerance for each coordinate of the error, and also the length a sight line has to exceed.
constexpr double Epsilon = 0.001;
constexpr int MaxIterations = 50;
// Compared with a squared length, so it corresponds to a vector about 0.0032 long.
constexpr double StepThreshold = 0.00001;
constexpr double DegreesPerRadian = 180.0 / M_PI;

// Whether the link takes part in the chain: it carries the property and is not locked.
PIk *ChainIk(PObject *Link) {
  PIk *Ik = Link->Ik();
  if (Ik == nullptr || Link->Interface().Locked())
    return nullptr;
  return Ik;
}

// From 0 to 3, the number of rows the link takes. It must count the same axes that AxisLocked lets
// through, or the checks on Line fail.
int UnlockedAxes(const PIk &Ik) { return !Ik.LockedX() + !Ik.LockedY() + !Ik.LockedZ(); }

// The three rotation parameters of the link's target transform, X, Y, Z.
PFloatParameter *RotationOf(PIk &Ik, int Axis) {
  PLineTransform::PParameters &R = Ik.TargetTransform()->Rotation();
  return Axis == 0 ? R.X() : Axis == 1 ? R.Y() : R.Z();
}

// Uses the axis numbers of RotationOf: 0 is X, 1 is Y, anything else is Z.
bool AxisLocked(const PIk &Ik, int Axis) {
  return Axis == 0 ? Ik.LockedX() : Axis == 1 ? Ik.LockedY() : Ik.LockedZ();
}

// Releases the evaluator's working state however a solve ends, a failed check included, so
// that the next solve starts idle.
class PResetGuard {
public:
  explicit PResetGuard(PInverseKinematicsEvaluator &AEvaluator) : FEvaluator(AEvaluator) {}
  // A copied guard would reset the evaluator when the copy ends, possibly in the middle of a
  // solve.
  PResetGuard(const PResetGuard &) = delete;
  PResetGuard &operator=(const PResetGuard &) = delete;
  ~PResetGuard() { FEvaluator.Reset(); }

private:
  PInverseKinematicsEvaluator &FEvaluator;
};

} // namespace

PInverseKinematicsEvaluator &PInverseKinematicsEvaluator::Evaluator() {
  // Created on the first call and shared by its callers, so one solve at a time can run on it.
  static PInverseKinematicsEvaluator Instance;
  return Instance;
}

PInverseKinematicsEvaluator::PInverseKinematicsEvaluator()
    : UsesCameraSightLine(false), DofCount(0), JacobianTranspose(nullptr), DeltaThetas(nullptr),
      OriginalValues(nullptr), OriginalKeys(nullptr), ConstrainFactors(nullptr) {}

// Copies none of the arrays, which both objects would otherwise delete; the copy starts idle.
PInverseKinematicsEvaluator::PInverseKinematicsEvaluator(const PInverseKinematicsEvaluator &)
    : PInverseKinematicsEvaluator() {}

PInverseKinematicsEvaluator::~PInverseKinematicsEvaluator() { Reset(); }

// The null pointers mark the idle state that TakeToTarget checks for, and they allow repeated
// calls, since delete[] on null does nothing.
void PInverseKinematicsEvaluator::Reset() {
  delete[] JacobianTranspose;
  delete[] DeltaThetas;
  delete[] OriginalValues;
  delete[] OriginalKeys;
  delete[] ConstrainFactors;
  JacobianTranspose = nullptr;
  DeltaThetas = nullptr;
  OriginalValues = nullptr;
  OriginalKeys = nullptr;
  ConstrainFactors = nullptr;
  UsesCameraSightLine = false;
}

// Brings an angle in radians into -pi to pi. Whole turns go first: 7.0 is 401 degrees, one turn,
// which leaves 0.717. One more turn is then taken off or added if needed: 4.0 has no whole turn
// but exceeds pi, and becomes -2.283.
double PInverseKinematicsEvaluator::SetAngleToMinimalRange(double A) {
  const int Turns = static_cast<int>(A * DegreesPerRadian) / 360;
  A -= Turns * 2.0 * M_PI;
  if (A > M_PI)
    A -= 2.0 * M_PI;
  else if (A < -M_PI)
    A += 2.0 * M_PI;
  return A;
}

bool PInverseKinematicsEvaluator::ViolatesConstrains(double Max, double Min, double Value,
                                                     double Step) {
  const double S = SetAngleToMinimalRange(Step);
  return (S > 0.0 && Value > Max) || (S < 0.0 && Value < Min);
}

bool PInverseKinematicsEvaluator::TakeToTarget(PObject *Effector, const Vector3D &Target,
                                               int Frame) {
  RVL_CHECK_TEXT(Effector != nullptr, "Effector != NULL");
  RVL_CHECK_TEXT(JacobianTranspose == nullptr, "JacobianTranspose == NULL");
  RVL_CHECK_TEXT(DeltaThetas == nullptr, "DeltaThetas == NULL");
  RVL_CHECK_TEXT(ConstrainFactors == nullptr, "ConstrainFactors==NULL");
  RVL_CHECK_TEXT(OriginalValues == nullptr, "OriginalValues == NULL");
  RVL_CHECK_TEXT(OriginalKeys == nullptr, "OriginalKeys == NULL");
  PResetGuard Guard(*this);
  return Solve(Effector, Target, Frame);
}

bool PInverseKinematicsEvaluator::TakeToTarget(PObject *Effector, const Vector3D &Target,
                                               const Vector3D &SightLine, int Frame) {
  // The entry checks come first, so that a nested call leaves the running solve alone.
  RVL_CHECK_TEXT(Effector != nullptr, "Effector != NULL");
  RVL_CHECK_TEXT(JacobianTranspose == nullptr, "JacobianTranspose == NULL");
  RVL_CHECK_TEXT(DeltaThetas == nullptr, "DeltaThetas == NULL");
  RVL_CHECK_TEXT(ConstrainFactors == nullptr, "ConstrainFactors==NULL");
  RVL_CHECK_TEXT(OriginalValues == nullptr, "OriginalValues == NULL");
  RVL_CHECK_TEXT(OriginalKeys == nullptr, "OriginalKeys == NULL");
  // Normalize needs a direction, so a sight line no longer than 0.001 is refused.
  RVL_CHECK_TEXT(SightLine.SqrLength() > Epsilon * Epsilon,
                 "CameraSightLine.SqrLength() > _EPSILON*_EPSILON");
  PResetGuard Guard(*this);
  CameraSightLine = SightLine;
  CameraSightLine.Normalize();
  // Set after the guard exists, so that Reset clears it and a later solve without a sight line is
  // not weighted by this one.
  UsesCameraSightLine = true;
  return Solve(Effector, Target, Frame);
}

// Returns false when no link above the effector takes part, or when the error grew and the old
// angles were put back. Running out of iterations is not a failure in itself: if the error was 5
// at first and 3 when last measured, the angles stay and the result is true.
bool PInverseKinematicsEvaluator::Solve(PObject *Effector, const Vector3D &Target, int Frame) {
  PObject *Top = Effector->Parent();
  bool HasChain = false;
  int Dofs = 0;
  // The search starts at the parent, so the effector's own rotation is not used. Without a parent
  // no chain is found, and Solve returns before the walks, which require a link.
  for (PObject *Link = Top; Link != nullptr; Link = Link->Parent())
    if (PIk *Ik = ChainIk(Link)) {
      HasChain = true;
      Dofs += UnlockedAxes(*Ik);
    }
  if (!HasChain)
    return false;

  DofCount = Dofs;
  // Row d holds its x, y and z at 3 * d, 3 * d + 1 and 3 * d + 2. If the axes of the chain are all
  // locked, DofCount is 0, yet new[] still returns non-null pointers and the checks in the walks
  // hold.
  JacobianTranspose = new double[3 * static_cast<std::size_t>(DofCount)]();
  DeltaThetas = new double[DofCount]();
  OriginalValues = new double[DofCount]();
  ConstrainFactors = new double[DofCount]();
  OriginalKeys = new bool[DofCount]();

  int Line = 0;
  LoadOriginalValues(Top, Frame, Line);
  RVL_CHECK_TEXT(Line == DofCount, "line == DofCount");

  bool Converged = false;
  for (int i = 0; i < MaxIterations && !Converged; ++i) {
    ChainMatrix.LoadIdentity();
    Effector->LoadModelViewMatrix(nullptr, ChainMatrix, Frame);
    EffectorPosition = Vector3D(ChainMatrix[0][3], ChainMatrix[1][3], ChainMatrix[2][3]);
    Error = Target - EffectorPosition;
    if (i == 0)
      InitialError = Error;
    // Tested before a step is made, so an effector already at the target leaves the angles and
    // keys untouched.
    if (std::fabs(Error[0]) < Epsilon && std::fabs(Error[1]) < Epsilon &&
        std::fabs(Error[2]) < Epsilon) {
      Converged = true;
      break;
    }

    // The matrix still holds the effector's placement; the walk below builds it up again link by
    // link from the root.
    ChainMatrix.LoadIdentity();
    Line = 0;
    PushTransposeJacobianEntries(Top, Frame, Line);
    RVL_CHECK_TEXT(Line == DofCount, "line == DofCount");

    // The Jacobian times its transpose, which is 3 by 3 however many axes the chain has.
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) {
        double Sum = 0.0;
        for (int d = 0; d < DofCount; ++d)
          Sum += JacobianTranspose[3 * d + j] * JacobianTranspose[3 * d + k];
        JacobianProduct[j][k] = Sum;
      }
    // LeverArm is borrowed here for the movement that the raw transpose step would cause; the next
    // walk sets it again for each link.
    LeverArm = JacobianProduct * Error;
    const double VV = LeverArm * LeverArm;
    // The factor that brings this movement closest to the error. For an error of (1, 0, 0) and a
    // movement of (4, 0, 0), Alpha is 4 / 16 = 0.25. A movement near zero gives 0 instead of a
    // division by almost nothing, and the angles then stay as they are.
    const double Alpha = VV > StepThreshold ? (Error * LeverArm) / VV : 0.0;
    for (int d = 0; d < DofCount; ++d) {
      const Vector3D Row(JacobianTranspose[3 * d], JacobianTranspose[3 * d + 1],
                         JacobianTranspose[3 * d + 2]);
      // The weight is already in Row, enters again here and once more in UpdateAngles: for the
      // same Alpha, a weight of 0.5 scales the turn by 0.125.
      DeltaThetas[d] = (Error * Row) * (Alpha * ConstrainFactors[d]);
    }

    Line = 0;
    UpdateAngles(Top, Frame, Line);
    RVL_CHECK_TEXT(Line == DofCount, "line == DofCount");
  }

  if (Converged)
    return true;
  if (Error.SqrLength() > InitialError.SqrLength()) {
    Line = 0;
    ResetOriginalValues(Top, Frame, Line);
    RVL_CHECK_TEXT(Line == DofCount, "line == DofCount");
    return false;
  }
  return true;
}

// Records the angle of each unlocked axis before the first step, parents first, for
// ResetOriginalValues.
void PInverseKinematicsEvaluator::LoadOriginalValues(PObject *Link, int Frame, int &Line) {
  RVL_CHECK_TEXT(OriginalValues != nullptr, "OriginalValues != NULL");
  RVL_CHECK_TEXT(OriginalKeys != nullptr, "OriginalKeys != NULL");
  RVL_CHECK_TEXT(Link != nullptr, "Link != NULL");
  if (Link->Parent() != nullptr)
    LoadOriginalValues(Link->Parent(), Frame, Line);
  PIk *Ik = ChainIk(Link);
  if (Ik == nullptr)
    return;
  RVL_CHECK_TEXT(Ik->TargetTransform() != nullptr, "Link->Ik()->TargetTransform() != NULL");
  for (int Axis = 0; Axis < 3; ++Axis) {
    if (AxisLocked(*Ik, Axis))
      continue;
    RVL_CHECK_TEXT(Line < DofCount, "Line < DofCount");
    PFloatParameter *P = RotationOf(*Ik, Axis);
    OriginalValues[Line] = P->Value(Frame);
    // Remembers whether the frame had a key of its own, so that undoing can tell such a key from
    // one the solve added.
    OriginalKeys[Line] = P->Track() != nullptr && P->Track()->Sequence() != nullptr &&
                         P->Track()->Sequence()->HasKey(Frame);
    ++Line;
  }
  RVL_CHECK_TEXT(Line <= DofCount, "Line <= DofCount");
}

// Fills row K and its weight for the axis U, given in the frame that LinkMatrix describes.
// LeverArm must already reach from the link's pivot to the effector, and Error must be current.
// Damping of 0 keeps the full weight and 1 stops the axis.
void PInverseKinematicsEvaluator::BuildColumn(int K, const Vector4D &U, double Damping,
                                              bool Constrained, double Min, double Max,
                                              double Value) {
  // U has 0 as its fourth component, so translations in LinkMatrix do not affect the direction.
  AxisVector = LinkMatrix * U;
  Column = Vector3D(AxisVector[0], AxisVector[1], AxisVector[2]);
  const double Length = Column.Length();
  // An axis flattened away above the link (or broken by a non-finite value) has no direction:
  // the DOF gets a zero column and no weight, so nothing non-finite enters the solve.
  if (!(Length > 0.0) || !std::isfinite(Length)) {
    ConstrainFactors[K] = 0.0;
    JacobianTranspose[3 * K] = JacobianTranspose[3 * K + 1] = JacobianTranspose[3 * K + 2] = 0.0;
    return;
  }
  Column /= Length;
  // Both vectors have length 1, so this is the cosine of the angle between them: an axis along the
  // sight line weighs 1, one at 60 degrees 0.5, one across it 0.
  ConstrainFactors[K] = UsesCameraSightLine ? std::fabs(Column * CameraSightLine) : 1.0;
  ConstrainFactors[K] = (1.0 - Damping) * ConstrainFactors[K];
  Column *= ConstrainFactors[K];
  // Axis cross lever arm is the direction in which the effector moves when the link turns about
  // this axis.
  Column = Column ^ LeverArm;
  if (Constrained) {
    const double Step = (Column * Error) * ConstrainFactors[K];
    // A zero row gives this axis no turn in this iteration and keeps it out of the step size; the
    // next iteration tests it again.
    if (ViolatesConstrains(Max, Min, Value, Step))
      Column = Vector3D(0.0, 0.0, 0.0);
  }
  JacobianTranspose[3 * K] = Column[0];
  JacobianTranspose[3 * K + 1] = Column[1];
  JacobianTranspose[3 * K + 2] = Column[2];
}

// Fills the rows from the root down. On entry to a link's own part, ChainMatrix holds the links
// above it, because the recursion has already added them.
void PInverseKinematicsEvaluator::PushTransposeJacobianEntries(PObject *Link, int Frame,
                                                               int &Line) {
  RVL_CHECK_TEXT(JacobianTranspose != nullptr, "JacobianTranspose != NULL");
  RVL_CHECK_TEXT(DeltaThetas != nullptr, "DeltaThetas != NULL");
  RVL_CHECK_TEXT(ConstrainFactors != nullptr, "ConstrainFactors!=NULL");
  RVL_CHECK_TEXT(Link != nullptr, "Link != NULL");
  if (Link->Parent() != nullptr)
    PushTransposeJacobianEntries(Link->Parent(), Frame, Line);
  if (PIk *Ik = ChainIk(Link)) {
    PivotPoint = Vector4D(0.0, 0.0, 0.0, 1.0);
    LinkMatrix = ChainMatrix;
    // The pivot is the point where the link's origin lands after its translation; the rotations
    // turn about it.
    Ik->LoadTranslationMatrix(LinkMatrix, Frame);
    PivotPoint = LinkMatrix * PivotPoint;
    LeverArm = EffectorPosition - Vector3D(PivotPoint[0], PivotPoint[1], PivotPoint[2]);
    LinkMatrix = ChainMatrix;
    const int X = !Ik->LockedX(), Y = !Ik->LockedY();
    // The axes are handled Z, Y, X because the Y axis is turned by the Z rotation, and the X axis
    // by both. The rows still lie in the order X, Y, Z: with Y locked and X free, Z goes to Line +
    // 1.
    if (!Ik->LockedZ()) {
      RVL_CHECK_TEXT(Line + X + Y < DofCount, "Line < DofCount");
      BuildColumn(Line + X + Y, Vector4D(0.0, 0.0, 1.0, 0.0), Ik->DampingZ(), Ik->ConstrainedZ(),
                  Ik->MinZ(), Ik->MaxZ(), RotationOf(*Ik, 2)->Value(Frame));
    }
    Ik->LoadZRotationMatrix(LinkMatrix, Frame);
    if (!Ik->LockedY()) {
      RVL_CHECK_TEXT(Line + X < DofCount, "Line < DofCount");
      BuildColumn(Line + X, Vector4D(0.0, 1.0, 0.0, 0.0), Ik->DampingY(), Ik->ConstrainedY(),
                  Ik->MinY(), Ik->MaxY(), RotationOf(*Ik, 1)->Value(Frame));
    }
    Ik->LoadYRotationMatrix(LinkMatrix, Frame);
    if (!Ik->LockedX()) {
      RVL_CHECK_TEXT(Line < DofCount, "Line < DofCount");
      BuildColumn(Line, Vector4D(1.0, 0.0, 0.0, 0.0), Ik->DampingX(), Ik->ConstrainedX(),
                  Ik->MinX(), Ik->MaxX(), RotationOf(*Ik, 0)->Value(Frame));
    }
    Line += UnlockedAxes(*Ik);
    RVL_CHECK_TEXT(Line <= DofCount, "Line <= DofCount");
  }
  // Done for links outside the chain too, since their placement also carries the links below them.
  Link->LoadModelViewMatrix(Link, ChainMatrix, Frame);
}

// Adds the computed turns to the links, in the same order in which the rows were filled.
void PInverseKinematicsEvaluator::UpdateAngles(PObject *Link, int Frame, int &Line) {
  RVL_CHECK_TEXT(JacobianTranspose != nullptr, "JacobianTranspose != NULL");
  RVL_CHECK_TEXT(DeltaThetas != nullptr, "DeltaThetas != NULL");
  RVL_CHECK_TEXT(ConstrainFactors != nullptr, "ConstrainFactors!=NULL");
  RVL_CHECK_TEXT(Link != nullptr, "Link != NULL");
  if (Link->Parent() != nullptr)
    UpdateAngles(Link->Parent(), Frame, Line);
  PIk *Ik = ChainIk(Link);
  if (Ik == nullptr)
    return;
  double Increments[3] = {0.0, 0.0, 0.0};
  for (int Axis = 0; Axis < 3; ++Axis) {
    if (AxisLocked(*Ik, Axis))
      continue;
    RVL_CHECK_TEXT(Line < DofCount, "Line < DofCount");
    // Converted from radians to the degrees that the rotation parameters use; a locked axis keeps
    // its increment of 0.
    Increments[Axis] =
        SetAngleToMinimalRange(ConstrainFactors[Line] * DeltaThetas[Line]) * DegreesPerRadian;
    ++Line;
  }
  Ik->AddRotationIncrements(static_cast<float>(Increments[0]), static_cast<float>(Increments[1]),
                            static_cast<float>(Increments[2]), Frame);
}

// Undoes a solve that ended farther from the target, using the values and key flags that
// LoadOriginalValues stored under the same Line.
void PInverseKinematicsEvaluator::ResetOriginalValues(PObject *Link, int Frame, int &Line) {
  RVL_CHECK_TEXT(OriginalValues != nullptr, "OriginalValues != NULL");
  RVL_CHECK_TEXT(OriginalKeys != nullptr, "OriginalKeys != NULL");
  RVL_CHECK_TEXT(Link != nullptr, "Link != NULL");
  if (Link->Parent() != nullptr)
    ResetOriginalValues(Link->Parent(), Frame, Line);
  PIk *Ik = ChainIk(Link);
  if (Ik == nullptr)
    return;
  for (int Axis = 0; Axis < 3; ++Axis) {
    if (AxisLocked(*Ik, Axis))
      continue;
    RVL_CHECK_TEXT(Line < DofCount, "Line < DofCount");
    PFloatParameter *P = RotationOf(*Ik, Axis);
    PFloatSequence *Sequence = P->Track() != nullptr ? P->Track()->Sequence() : nullptr;
    if (!OriginalKeys[Line] && Sequence != nullptr && Sequence->HasKey(Frame)) {
      // The key the solve created goes again, and the interpolated value is back.
      PKey *Created = Sequence->GetKey(Frame);
      // The key is fetched before it is removed, because the delete that follows needs its
      // pointer.
      Sequence->RemoveKeyFromFrame(Frame);
      delete Created;
    } else {
      // An existing key, or the plain value (also what a solve at frame -1 changed).
      P->SetValue(OriginalValues[Line], Frame);
    }
    ++Line;
  }
}

} // namespace RVL
