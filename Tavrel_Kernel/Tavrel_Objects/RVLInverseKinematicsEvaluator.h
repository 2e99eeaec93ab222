#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Math/RVLVector4D.h"

namespace RVL {

class PObject;

// Turns the chain of groups above an object, the effector, so that the effector's origin
// reaches a target point in world space at a frame. The chain is made of the effector's
// ancestors that carry an inverse-kinematics property and are not on a locked layer; each of
// their unlocked rotation axes is one degree of freedom (DOF), numbered from the topmost link
// down, X, Y, Z within a link. The solve is the Jacobian-transpose method with an optimal step
// per iteration, at most 50 iterations, a tolerance of 0.001 per coordinate; it changes only the
// links' rotation values at the frame. A solve that ends farther from the target than it started
// puts every value back, removing the keys it created.
//
// One instance serves the process. It keeps its working state in members, so a solve must not
// start inside another one: the entry check refuses it. The state is released on every exit.
class TAVREL3D_KERNEL_API PInverseKinematicsEvaluator {
public:
  static PInverseKinematicsEvaluator &Evaluator();

  PInverseKinematicsEvaluator();
  // An idle evaluator; nothing is copied.
  PInverseKinematicsEvaluator(const PInverseKinematicsEvaluator &rhs);
  PInverseKinematicsEvaluator &operator=(const PInverseKinematicsEvaluator &) = delete;
  ~PInverseKinematicsEvaluator();

  // Frees the working arrays and clears UsesCameraSightLine.
  void Reset();
  // True when the effector reached the target, or ended no farther than it started; false when
  // there is no chain (nothing changed) or the chain was put back. Fails the checks
  // "Effector != NULL" and, inside another solve, "JacobianTranspose == NULL".
  bool TakeToTarget(PObject *Effector, const Vector3D &Target, int Frame);
  // The same with each DOF weighted by how closely its world axis follows the view's sight line
  // (check "CameraSightLine.SqrLength() > _EPSILON*_EPSILON").
  bool TakeToTarget(PObject *Effector, const Vector3D &Target, const Vector3D &CameraSightLine,
                    int Frame);

  // The passes over the chain, each from the top link down, advancing Line by the DOFs seen.
  void LoadOriginalValues(PObject *Link, int Frame, int &Line);
  void PushTransposeJacobianEntries(PObject *Link, int Frame, int &Line);
  void UpdateAngles(PObject *Link, int Frame, int &Line);
  void ResetOriginalValues(PObject *Link, int Frame, int &Line);

  // The angle (radians) brought into [-pi, pi] by whole turns.
  static double SetAngleToMinimalRange(double A);
  // Whether a step would push a value that already lies beyond a limit further out.
  static bool ViolatesConstrains(double Max, double Min, double Value, double Step);

  bool UsesCameraSightLine;
  int DofCount;
  double *JacobianTranspose;
  double *DeltaThetas;
  double *OriginalValues;
  bool *OriginalKeys;
  double *ConstrainFactors;
  Matrix4D ChainMatrix;
  Matrix4D LinkMatrix;
  Vector4D AxisVector;
  Vector4D PivotPoint;
  Vector3D CameraSightLine;
  Vector3D InitialError;
  Vector3D Error;
  Vector3D Column;
  Vector3D LeverArm;
  Vector3D EffectorPosition;
  Matrix3D JacobianProduct;

private:
  bool Solve(PObject *Effector, const Vector3D &Target, int Frame);
  // The column of DOF K for the axis U of the current link.
  void BuildColumn(int K, const Vector4D &U, double Damping, bool Constrained, double Min,
                   double Max, double Value);
};

} // namespace RVL
