#pragma once

// What triangles and quadrangles share when they are classified against a plane and cut: the
// side of a corner, the crossing point of an edge, the ends of a cut by code and the building of
// the pieces. Used by the two face units only.

#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"

namespace RVL {
namespace FaceSupport {

// A corner whose signed distance to the plane is within this lies on it.
constexpr double PlaneTolerance = 1e-5;

// The signed distance of V from AOther's plane, in units of its Normal.
inline double PlaneDistance(const Vector3D &V, const PFace &AOther) {
  return (V[0] - AOther.Centre[0]) * AOther.Normal[0] +
         (V[1] - AOther.Centre[1]) * AOther.Normal[1] +
         (V[2] - AOther.Centre[2]) * AOther.Normal[2];
}

// -1, 0 or +1: below, on or above AOther's plane.
inline int Side(const Vector3D &V, const PFace &AOther) {
  const double d = PlaneDistance(V, AOther);
  return d > PlaneTolerance ? 1 : (d < -PlaneTolerance ? -1 : 0);
}

// The point where the edge from A to B crosses AOther's plane, and its parameter from A.
inline Vector3D Crossing(const Vector3D &A, const Vector3D &B, const PFace &AOther, double &t) {
  const Vector3D e = B - A;
  t = ((AOther.Centre - A) * AOther.Normal) / (e * AOther.Normal);
  return A + t * e;
}

// The Möller-Trumbore test of the line through AOrigin along ADirection against the triangle
// (A, B, C), bounds inclusive and without tolerance. False when the line misses it or runs
// parallel to it (also when the division overflows); otherwise t is the ray parameter of the hit.
inline bool LineHitsTriangle(const Vector3D &A, const Vector3D &B, const Vector3D &C,
                             const Vector3D &AOrigin, const Vector3D &ADirection, double &t) {
  const Vector3D k1 = B - A, k2 = C - A;
  const Vector3D p = ADirection ^ k2;
  const double det = k1 * p;
  if (det == 0.0)
    return false;
  const double inv = 1.0 / det;
  const Vector3D s = AOrigin - A;
  const double u = (s * p) * inv;
  if (!(u >= 0.0 && u <= 1.0))
    return false;
  const Vector3D w = s ^ k1;
  const double v = (ADirection * w) * inv;
  if (!(v >= 0.0 && u + v <= 1.0))
    return false;
  t = (k2 * w) * inv;
  return true;
}

// The result of a hit at ray parameter t: behind the origin, or by the side of the face.
inline int RayResult(const PFace &AFace, double t, const Vector3D &AOrigin) {
  if (t < 0.0)
    return PFace::riAborted;
  return (AFace.Centre - AOrigin) * AFace.Normal > 0.0 ? PFace::riBackHit : PFace::riFrontHit;
}

// One end of a cut: a corner of the face (Corner >= 0, with the edge parameter Param that the
// end reports) or the crossing point of an edge (Edge >= 0).
struct PCutEnd {
  int Corner;
  int Edge;
  double Param;
};

// The two ends of the cut of one code; null for a code that the kind of face never gets.
struct PCutEnds {
  bool Valid;
  PCutEnd First;
  PCutEnd Second;
};

// A cut end at corner k (with the edge parameter Param) and one at the crossing of edge e.
constexpr PCutEnd Corner(int k, double Param = 0.0) { return PCutEnd{k, -1, Param}; }
constexpr PCutEnd Edge(int e) { return PCutEnd{-1, e, 0.0}; }

// The ends of the cut of a face with Count corners for a code, computed against AOther. Fails
// the check "false" for an invalid code.
void CutEnds(const PCutEnds &Ends, const Vector3D *V, int Count, const PFace &AOther,
             Vector3D &APoint1, Vector3D &APoint2, double &AParam1, double &AParam2);

// Steps that every split takes before it builds pieces: the box test, the classification of
// both faces, AOtherSplit, the two cuts and their overlap, and the flag that the cut edges get.
// False when nothing is to be split.
bool PrepareSplit(const PFace &AFace, const PFace &AOther, bool &AOtherSplit,
                  PFace::Plane_Intersection &c1, Vector3D &q, Vector3D &r, double &t1, double &t2,
                  bool &ACutFlag);

// A piece in the split face's winding: Count (3 or 4) references, each a corner 0 to 3 or one
// of the two ends of the cut.
constexpr int RefQ = 4;
constexpr int RefR = 5;
struct PPieceRefs {
  int Count; // 0 for no piece
  int Refs[4];
};

// The split face's corners, vertex normals and edge flags, the cut's ends and the cut flag.
struct PSplitSource {
  const Vector3D *Vertices;
  const Vector3D *VertexNormals;
  const bool *EdgeFlags;
  int Count;
  const Vector3D *Normal;
  PCutEnd QEnd;
  PCutEnd REnd;
  Vector3D Q;
  Vector3D R;
  double TQ;
  double TR;
  bool CutFlag;
};

// A new triangle or quadrangle for each set of references, none for a set without any, with
// the split face's Normal, its Centre from the first three corners, blended normals at crossing
// points and the edge flags of the split face, of the cut or false on a diagonal.
PFace::Split_Result BuildPieces(const PSplitSource &Source, const PPieceRefs &AFirst,
                                const PPieceRefs &ASecond, const PPieceRefs &AThird);

} // namespace FaceSupport
} // namespace RVL
