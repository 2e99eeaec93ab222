/*
 * Frames the script statement of a shape and turns its preview geometry into faces in the parent's
 * coordinates. BeginStatement and EndStatement are called as a pair around the shape's own lines,
 * since one raises the indent level that the other lowers. A placement works out its matrices
 * once, for one frame; the Add methods then transform the corners, set the face normal and pass
 * the face to Append, which settles its orientation.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"
#include "Tavrel_Math/RVLMatrix4D.h"

namespace RVL {
namespace ShapeSupport {

void BeginStatement(const PShape &Shape, PPovStream &S, Key_Word Keyword) {
  S.Indent() << Keyword << " "
             << "{";
  if (!S.Declaring && S.CommentOpeningBrace())
    S << "  // " << Shape.Name();
  S << "\n";
  ++S.IndentLevel;
}

void EndStatement(const PShape &Shape, PPovStream &S) {
  // The qualified name bypasses virtual dispatch: an override of DoExportPov that ends with
  // EndStatement would otherwise call itself without end. It runs before the indent level drops,
  // as these lines belong inside the block.
  Shape.PShape::DoExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Shape.Name();
  S << "\n";
}

PMeshPlacement::PMeshPlacement(PShape &AShape, int Frame, const Vector3D &ColumnScale,
                               double ShiftY)
    : FShape(AShape), FMirror(false) {
  Matrix4D M(1.0);
  AShape.Transform().LoadMatrix(M, Frame);
  FR = Matrix3D(M);
  FT = Vector3D(M[0][3], M[1][3], M[2][3]);
  // Must come before the columns are scaled: with no rotation, ShiftY 3 and a Y scale of 2 the
  // origin moves by 3, not 6.
  FT += Vector3D(FR[0][1], FR[1][1], FR[2][1]) * ShiftY;
  for (int Row = 0; Row < 3; ++Row)
    for (int Column = 0; Column < 3; ++Column)
      FR[Row][Column] *= ColumnScale[Column];
  // Taken from the scaled R, so normals stay perpendicular to stretched faces. They are not unit
  // length: a Y scale of 2 alone turns (0, 1, 0) into (0, 0.5, 0).
  FN.LoadInverse(FR);
  FN.Transpose();
  // A cross product of mirrored corners points against the inverse transpose. With X negated,
  // edges (1, 0, 0) and (0, 1, 0) give (0, 0, -1); negating N sends their normal (0, 0, 1) there
  // too, so given and computed normals agree before Append.
  if (FR.Det() < 0.0) {
    FN *= -1.0;
    FMirror = true;
  }
}

void PMeshPlacement::Append(PFaces &Faces, PFace *Face) const {
  Face->Model = &FShape;
  // Mirroring and the inverse flag cancel when both hold. The face normal must be set by now.
  if (FMirror != FShape.Inverse())
    Face->InvertNormal();
  Faces.Faces.push_back(Face);
}

PTriangularFace *PMeshPlacement::MakeTriangle(const Vector3D (&V)[3],
                                              const Vector3D (&Normals)[3]) const {
  auto *Face = new PTriangularFace;
  for (int i = 0; i < 3; ++i) {
    Face->Vertices[i] = Point(V[i]);
    Face->VertexNormals[i] = Normal(Normals[i]);
  }
  Face->Centre = (Face->Vertices[0] + Face->Vertices[1] + Face->Vertices[2]) / 3.0;
  return Face;
}

PQuadrangularFace *PMeshPlacement::MakeQuadrangle(const Vector3D (&V)[4],
                                                  const Vector3D (&Normals)[4]) const {
  auto *Face = new PQuadrangularFace;
  for (int i = 0; i < 4; ++i) {
    Face->Vertices[i] = Point(V[i]);
    Face->VertexNormals[i] = Normal(Normals[i]);
  }
  Face->Centre = (Face->Vertices[0] + Face->Vertices[1] + Face->Vertices[2]) / 3.0;
  return Face;
}

void PMeshPlacement::AddTriangle(PFaces &Faces, const Vector3D (&V)[3],
                                 const Vector3D (&Normals)[3]) const {
  PTriangularFace *Face = MakeTriangle(V, Normals);
  const Vector3D *C = Face->Vertices;
  Face->Normal = (C[1] - C[0]) ^ (C[2] - C[0]);
  Append(Faces, Face);
}

void PMeshPlacement::AddTriangle(PFaces &Faces, const Vector3D (&V)[3],
                                 const Vector3D (&Normals)[3], const Vector3D &FaceNormal) const {
  PTriangularFace *Face = MakeTriangle(V, Normals);
  Face->Normal = Normal(FaceNormal);
  Append(Faces, Face);
}

void PMeshPlacement::AddQuadrangle(PFaces &Faces, const Vector3D (&V)[4],
                                   const Vector3D (&Normals)[4], Face_Normal Mode) const {
  PQuadrangularFace *Face = MakeQuadrangle(V, Normals);
  const Vector3D *C = Face->Vertices;
  const Vector3D First = (C[1] - C[0]) ^ (C[2] - C[0]);
  switch (Mode) {
  case fnThirdCorner:
    Face->Normal = First;
    break;
  case fnFourthCorner:
    Face->Normal = (C[1] - C[0]) ^ (C[3] - C[0]);
    break;
  case fnLongerHalf: {
    // When A and B coincide the first product is zero, but this one still spans B, C and D.
    const Vector3D Second = (C[2] - C[1]) ^ (C[3] - C[2]);
    Face->Normal = Second.SqrLength() > First.SqrLength() ? Second : First;
    break;
  }
  }
  Append(Faces, Face);
}

void PMeshPlacement::AddQuadrangle(PFaces &Faces, const Vector3D (&V)[4],
                                   const Vector3D (&Normals)[4], const Vector3D &FaceNormal) const {
  PQuadrangularFace *Face = MakeQuadrangle(V, Normals);
  Face->Normal = Normal(FaceNormal);
  Append(Faces, Face);
}

void PMeshPlacement::Close(PFaces &Faces) const {
  Faces.OpenMesh = false;
  // Mirroring plays no part here, as Append has dealt with it face by face.
  Faces.Complemented = FShape.Inverse();
}

} // namespace ShapeSupport
} // namespace RVL
