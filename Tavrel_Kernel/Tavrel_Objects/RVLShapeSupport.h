#pragma once

// What the concrete shape units share inside the kernel library; not part of its interface:
// the frame of every shape's statement and the placement of preview-mesh faces in the parent's
// coordinates.

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLVector3D.h"

namespace RVL {

class PFace;
class PFaces;
class PPovStream;
class PQuadrangularFace;
class PShape;
class PTriangularFace;

namespace ShapeSupport {

// "<keyword> {", the name comment outside declaration bodies when opening comments are on, the
// line feed; raises the indent level.
TAVREL3D_KERNEL_API void BeginStatement(const PShape &Shape, PPovStream &S, Key_Word Keyword);
// The modifiers common to every shape, then the closing line with its comment when closing
// comments are on; lowers the indent level. The shape's caller adds an empty line after it.
TAVREL3D_KERNEL_API void EndStatement(const PShape &Shape, PPovStream &S);

// Maps a shape's own coordinates to its parent's for the faces of its preview mesh: points by
// R p + T, normals by N n, N being R inverted and transposed, negated when R mirrors. The sizes
// that a shape folds into the matrix scale R's columns; Shift moves the origin along the
// shape's own (unscaled) Y axis first.
class TAVREL3D_KERNEL_API PMeshPlacement {
public:
  PMeshPlacement(PShape &AShape, int Frame, const Vector3D &ColumnScale = Vector3D(1.0, 1.0, 1.0),
                 double ShiftY = 0.0);

  Vector3D Point(const Vector3D &p) const { return FR * p + FT; }
  Vector3D Normal(const Vector3D &n) const { return FN * n; }
  bool Mirror() const { return FMirror; }

  // Gives the face the shape as owner, turns
  // it over when exactly one of mirroring and the shape's inverse flag holds, and appends it.
  void Append(PFaces &Faces, PFace *Face) const;
  // How a face normal follows from the transformed corners A, B, C, D: (B - A) x (C - A),
  // (B - A) x (D - A), or the longer of (B - A) x (C - A) and (C - B) x (D - C), the first when
  // both are equally long (a quadrangle that narrows to a point keeps a usable normal).
  enum Face_Normal { fnThirdCorner, fnFourthCorner, fnLongerHalf };

  // Corners and vertex normals in the shape's own coordinates, the face normal computed from the
  // transformed corners as Mode says or, when given, N times FaceNormal.
  void AddTriangle(PFaces &Faces, const Vector3D (&V)[3], const Vector3D (&Normals)[3]) const;
  void AddTriangle(PFaces &Faces, const Vector3D (&V)[3], const Vector3D (&Normals)[3],
                   const Vector3D &FaceNormal) const;
  void AddQuadrangle(PFaces &Faces, const Vector3D (&V)[4], const Vector3D (&Normals)[4],
                     Face_Normal Mode = fnThirdCorner) const;
  void AddQuadrangle(PFaces &Faces, const Vector3D (&V)[4], const Vector3D (&Normals)[4],
                     const Vector3D &FaceNormal) const;
  // The face set of a bounded solid: not unbounded, inverted as the shape's inverse flag.
  void Close(PFaces &Faces) const;

private:
  PTriangularFace *MakeTriangle(const Vector3D (&V)[3], const Vector3D (&Normals)[3]) const;
  PQuadrangularFace *MakeQuadrangle(const Vector3D (&V)[4], const Vector3D (&Normals)[4]) const;

  PShape &FShape;
  Matrix3D FR;
  Vector3D FT;
  Matrix3D FN;
  bool FMirror;
};

} // namespace ShapeSupport
} // namespace RVL
