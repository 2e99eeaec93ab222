/*
 * Decides whether two faces cut each other and builds the pieces of the one that is cut.
 * PrepareSplit comes first: its code, cut ends and cut flag are what a caller needs to fill a
 * PSplitSource for BuildPieces. Each corner of a piece remembers which source edges it lies on and
 * whether it ends the cut, and the edge flags of the piece follow from that alone. The pieces are
 * allocated with new and returned as plain pointers.
 */
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLFaceSupport.h"

#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {
namespace FaceSupport {

namespace {

// A point of the split face's boundary as a piece sees it: which edges it lies on, and whether
// it is an end of the cut.
struct PBoundaryPoint {
  Vector3D Position;
  Vector3D Normal;
  int Edges[2];
  bool IsQ;
  bool IsR;
};

Vector3D UnitCopy(const Vector3D &v) {
  Vector3D Result(v);
  Result.Normalize();
  return Result;
}

PBoundaryPoint CornerPoint(const PSplitSource &S, int k) {
  PBoundaryPoint P;
  P.Position = S.Vertices[k];
  P.Normal = S.VertexNormals[k];
  P.Edges[0] = k;
  // Edge i runs from corner i to the next, so corner k touches edges k and k - 1. Adding Count
  // first keeps corner 0 from yielding -1, which means no edge: in a triangle it gets edges 0 and
  // 2.
  P.Edges[1] = (k + S.Count - 1) % S.Count;
  P.IsQ = S.QEnd.Corner == k;
  P.IsR = S.REnd.Corner == k;
  return P;
}

PBoundaryPoint EndPoint(const PSplitSource &S, const PCutEnd &End, const Vector3D &Position,
                        double t, bool IsQ) {
  // A cut end on a corner takes that corner's normal and both its edges; t is not used.
  if (End.Corner >= 0)
    return CornerPoint(S, End.Corner);
  PBoundaryPoint P;
  P.Position = Position;
  const int a = End.Edge, b = (End.Edge + 1) % S.Count;
  // Both normals are scaled to unit length first, so that the longer one does not dominate the
  // blend. The sum itself is not normalised again.
  P.Normal = (1.0 - t) * UnitCopy(S.VertexNormals[a]) + t * UnitCopy(S.VertexNormals[b]);
  P.Edges[0] = End.Edge;
  P.Edges[1] = -1;
  P.IsQ = IsQ;
  P.IsR = !IsQ;
  return P;
}

// A shared source edge wins over the cut, so a cut along an existing edge keeps that edge's flag.
// The test i >= 0 stops two crossing points from matching on their unused -1 entries. Example: a
// triangle cut from corner 0 (Q) to edge 1 (R) has the piece 0, 1, R; its sides get the flags of
// edges 0 and 1 and, from R back to 0, CutFlag.
bool EdgeFlag(const PSplitSource &S, const PBoundaryPoint &A, const PBoundaryPoint &B) {
  for (int i : A.Edges)
    if (i >= 0 && (i == B.Edges[0] || i == B.Edges[1]))
      return S.EdgeFlags[i];
  if ((A.IsQ && B.IsR) || (A.IsR && B.IsQ))
    return S.CutFlag;
  return false; // a diagonal drawn across the face
}

template <class TFace> PFace *MakePiece(const PSplitSource &S, const PBoundaryPoint *P) {
  constexpr int n = static_cast<int>(sizeof(TFace::Vertices) / sizeof(TFace::Vertices[0]));
  TFace *Piece = new TFace;
  for (int i = 0; i < n; ++i) {
    Piece->Vertices[i] = P[i].Position;
    Piece->VertexNormals[i] = P[i].Normal;
    Piece->EdgeFlags[i] = EdgeFlag(S, P[i], P[(i + 1) % n]);
  }
  Piece->Normal = *S.Normal;
  Piece->Centre = (P[0].Position + P[1].Position + P[2].Position) / 3.0;
  return Piece;
}

} // namespace

void CutEnds(const PCutEnds &Ends, const Vector3D *V, int Count, const PFace &AOther,
             Vector3D &APoint1, Vector3D &APoint2, double &AParam1, double &AParam2) {
  if (!Ends.Valid)
    RVL_UNREACHABLE();
  const auto Resolve = [&](const PCutEnd &End, Vector3D &Point, double &Param) {
    if (End.Corner >= 0) {
      Point = V[End.Corner];
      Param = End.Param;
    } else {
      Point = Crossing(V[End.Edge], V[(End.Edge + 1) % Count], AOther, Param);
    }
  };
  Resolve(Ends.First, APoint1, AParam1);
  Resolve(Ends.Second, APoint2, AParam2);
}

bool PrepareSplit(const PFace &AFace, const PFace &AOther, bool &AOtherSplit,
                  PFace::Plane_Intersection &c1, Vector3D &q, Vector3D &r, double &t1, double &t2,
                  bool &ACutFlag) {
  AOtherSplit = false;
  if (!(AOther.MinX() <= AFace.MaxX() && AFace.MinX() <= AOther.MaxX() &&
        AOther.MinY() <= AFace.MaxY() && AFace.MinY() <= AOther.MaxY() &&
        AOther.MinZ() <= AFace.MaxZ() && AFace.MinZ() <= AOther.MaxZ()))
    return false;
  c1 = AFace.CheckPlaneIntersection(AOther);
  const PFace::Plane_Intersection c2 = AOther.CheckPlaneIntersection(AFace);
  // Set ahead of the return below, so the caller learns about AOther even when AFace itself is not
  // split.
  AOtherSplit = c2 > 5 && c1 != 0;
  if (c1 <= 5 || c2 == 0)
    return false;
  AFace.GetIntersectionWithFacePlane(q, r, t1, t2, AOther, c1);
  // Example for the test below, along the common line: q = 0, r = 1, p3 = 2, p4 = 3 gives the
  // products 2, 6, 2 and 6, so the cuts are apart; with p3 = 0.5 the first is -1 and they overlap.
  Vector3D p3, p4;
  double s1 = 0.0, s2 = 0.0;
  AOther.GetIntersectionWithFacePlane(p3, p4, s1, s2, AFace, c2);
  // Both cuts lie on the line where the planes meet; they are apart when no end of one lies
  // within (or within the tolerance of) the other.
  if ((r - p3) * (r - p4) > PlaneTolerance && (q - p3) * (q - p4) > PlaneTolerance &&
      (p3 - r) * (p3 - q) > PlaneTolerance && (p4 - r) * (p4 - q) > PlaneTolerance)
    return false;
  // True only when AFace's cut is strictly the shorter; equal lengths give false.
  ACutFlag = (q - r).SqrLength() < (p3 - p4).SqrLength();
  return true;
}

PFace::Split_Result BuildPieces(const PSplitSource &S, const PPieceRefs &AFirst,
                                const PPieceRefs &ASecond, const PPieceRefs &AThird) {
  // The ends of the cut, blended once for all the pieces that share them.
  const PBoundaryPoint Q = EndPoint(S, S.QEnd, S.Q, S.TQ, true);
  const PBoundaryPoint R = EndPoint(S, S.REnd, S.R, S.TR, false);
  const auto Build = [&](const PPieceRefs &Piece) -> PFace * {
    if (Piece.Count == 0)
      return nullptr;
    PBoundaryPoint P[4];
    for (int i = 0; i < Piece.Count; ++i) {
      const int Ref = Piece.Refs[i];
      if (Ref == RefQ)
        P[i] = Q;
      else if (Ref == RefR)
        P[i] = R;
      else
        P[i] = CornerPoint(S, Ref);
    }
    if (Piece.Count == 3)
      return MakePiece<PTriangularFace>(S, P);
    return MakePiece<PQuadrangularFace>(S, P);
  };
  PFace::Split_Result Result;
  Result.First = Build(AFirst);
  Result.Second = Build(ASecond);
  Result.Third = Build(AThird);
  return Result;
}

} // namespace FaceSupport
} // namespace RVL
