#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <cmath>
#include <vector>

namespace RVL {

namespace {

template <class T> T *CreateContourModel(std::uint32_t Id) {
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  PModel *Made = PFactories::Factories().ModelFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

// The squared distance of two contour points in the x-z plane.
double ContourDistance(const PPrism::PXZPoint &a, const PPrism::PXZPoint &b) {
  const double dx = a.X() - b.X(), dz = a.Z() - b.Z();
  return dx * dx + dz * dz;
}

void StoreContourPoint(PPrism &Prism, int Index, const PPrism::PXZPoint &Point) {
  if (Index < Prism.Count()) {
    Prism.SetPoint(Index, Point);
  } else {
    PPovBuildCharge::Charge(PPovMemoryBudget::PointBytes);
    Prism.AddPoint(Point);
  }
}

// The normal of a polygon's plane: the cross product of two of its edges whose squared length
// exceeds 0.001 or, Small, of two edges that are not parallel (the sine of their angle above a
// millionth, whatever their length: the renderer draws a polygon of points a hair apart), or
// false when no two edges give one. The first edge is paired with the others
// first; when it finds no partner (a repeated first point, a first edge in line with all the
// others) the longest edge is paired with the others instead, so that a long degenerate list
// costs two passes, never one per pair.
bool FindPolygonNormal(const std::vector<Vector3D> &Points, Vector3D &Normal, bool Small) {
  const std::size_t n = Points.size();
  const auto Edge = [&](std::size_t i) { return Points[i + 1] - Points[i]; };
  const auto PairWith = [&](std::size_t j) {
    const Vector3D First = Edge(j);
    for (std::size_t k = 0; k + 1 < n; ++k) {
      const Vector3D Other = Edge(k);
      const Vector3D N = First ^ Other;
      const double Lengths = First.SqrLength() * Other.SqrLength();
      if (Small ? Lengths > 0.0 && N.SqrLength() > 1e-12 * Lengths : N.SqrLength() > 0.001) {
        Normal = N;
        return true;
      }
    }
    return false;
  };
  if (n < 2)
    return false;
  if (PairWith(0))
    return true;
  std::size_t Longest = 0;
  double LongestLength = -1.0;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    const double Length = Edge(j).SqrLength();
    if (Length > LongestLength) {
      LongestLength = Length;
      Longest = j;
    }
  }
  return PairWith(Longest);
}

} // namespace

PPrism *PPovParser::ParsePrism() {
  PAutoPointer<PPrism> Prism(CreateContourModel<PPrism>(idPrism));
  RVL_PARSER_CHECK(Prism.get() != nullptr, "Prism.get() != NULL");
  ExpectToken(tkPrism);
  ExpectOpeningBrace("prism");

  PPrism::Spline_Type Kind = PPrism::stLinear;
  for (bool Reading = true; Reading;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkLinearSpline:
      Kind = PPrism::stLinear;
      break;
    case tkQuadraticSpline:
      Kind = PPrism::stQuadratic;
      break;
    case tkCubicSpline:
      Kind = PPrism::stCubic;
      break;
    case tkBezierSpline:
      Kind = PPrism::stBezier;
      break;
    case tkLinearSweep:
      Prism->SetSweepType(PPrism::stLinearSweep);
      break;
    case tkConicSweep:
      Prism->SetSweepType(PPrism::stConicSweep);
      break;
    default:
      UngetToken();
      Reading = false;
      break;
    }
  }

  Prism->Height1().SetValue(ParseExpression(true, false).ToFloat(), -1);
  ParseOptionalComma();
  Prism->Height2().SetValue(ParseExpression(true, false).ToFloat(), -1);
  ParseOptionalComma();
  const int Count = ParseExpression(true, false).ToInt();
  ParseOptionalComma();

  switch (Kind) {
  case PPrism::stLinear:
    if (Count < 3)
      RaiseError("Prism with linear splines must have at least three points");
    break;
  case PPrism::stQuadratic:
    if (Count < 5)
      RaiseError("Prism with quadratic splines must have at least five points");
    break;
  case PPrism::stCubic:
    if (Count < 6)
      RaiseError("Prism with cubic splines must have at least six points");
    break;
  case PPrism::stBezier:
    if (Count < 4 || Count % 4 != 0)
      RaiseError("Prism with Bezier splines must have at least four point per segment");
    break;
  }

  // The closure state: the effective count, the index that closes the current sub-contour, its
  // first point and, for Bezier segments, the end of the last segment that did not close.
  int Effective = Count;
  int Closing = 0;
  PPrism::PXZPoint Reference, OpenEnd;
  bool NewContour = true, Open = false;
  for (int i = 0; i < Count; ++i) {
    const PPovVector Value = ParseExpression(true, false);
    PPrism::PXZPoint Point;
    if (Value.Dimension() == 1)
      Point = PPrism::PXZPoint(Value[0], Value[0]);
    else if (Value.Dimension() == 2)
      Point = PPrism::PXZPoint(Value[0], Value[1]);
    else
      RaiseError("2D Vector expected but higher dimension vector found instead");

    switch (Kind) {
    case PPrism::stLinear:
      StoreContourPoint(*Prism, i, Point);
      break;
    case PPrism::stQuadratic:
    case PPrism::stCubic:
      if (i == Closing + 1)
        Reference = Point;
      if (Closing + 2 < i && ContourDistance(Reference, Point) < 1e-6)
        Closing = Kind == PPrism::stQuadratic ? i + 1 : i + 2;
      StoreContourPoint(*Prism, i, Point);
      break;
    case PPrism::stBezier: {
      if (NewContour) {
        Reference = Point;
        NewContour = false;
      }
      if (i % 4 == 0 && Open) {
        if (ContourDistance(OpenEnd, Point) > 1e-6)
          RaiseError("prism is not closed");
        // The joint that the previous segment ended with is stored once.
        --Effective;
        break;
      }
      if ((i + 1) % 4 == 0) {
        if (ContourDistance(Reference, Point) < 1e-6) {
          NewContour = true;
          Open = false;
        } else {
          OpenEnd = Point;
          Open = true;
          if (i == Count - 1)
            RaiseError("prism is not closed");
        }
      }
      StoreContourPoint(*Prism, i - (Count - Effective), Point);
      break;
    }
    }
    if (i < Count - 1)
      ParseOptionalComma();
  }
  if ((Kind == PPrism::stQuadratic || Kind == PPrism::stCubic) && Closing != Effective)
    RaiseError("prism is not closed");

  while (Prism->Count() > Effective)
    Prism->RemovePoint(Prism->Count() - 1);
  Prism->SetSplineType(Kind);
  // "open" only straight after the points, where povray takes it.
  for (;;) {
    GetToken();
    if (FTokenizer.FToken != tkOpen) {
      UngetToken();
      break;
    }
    Prism->SetOpen(true);
  }
  ParsePrismModifiers(Prism.get());
  ExpectClosingBrace("prism");
  return Prism.release();
}

PPolygon *PPovParser::ParsePolygon() {
  PAutoPointer<PPolygon> Polygon(CreateContourModel<PPolygon>(idPolygon));
  RVL_PARSER_CHECK(Polygon.get() != nullptr, "Polygon.get() != NULL");
  ExpectToken(tkPolygon);
  ExpectOpeningBrace("polygon");
  const int Count = ParseExpression(true, false).ToInt();
  if (Count < 3)
    RaiseError("Polygon needs at least three points");
  ParseOptionalComma();
  // Grows with the points read, not with the count declared.
  std::vector<Vector3D> Points;
  for (int i = 0; i < Count; ++i) {
    Vector3D Point;
    ToVector3D(Point, ParseExpression(true, false));
    PPovBuildCharge::Charge(PPovMemoryBudget::PointBytes);
    Points.push_back(Point);
    if (i < Count - 1)
      ParseOptionalComma();
  }

  Vector3D Normal;
  if (!FindPolygonNormal(Points, Normal, false) && !FindPolygonNormal(Points, Normal, true))
    RaiseError("degenerated polygon");
  // A small polygon's normal is short: at unit length the lean test below sees its direction,
  // not its size.
  if (Normal.SqrLength() <= 0.001)
    Normal = Normal * (1.0 / Normal.Length());

  // The rotation that carries +y onto the normal: the points are kept in its local x-z plane.
  Matrix4D M(1.0);
  const float h = static_cast<float>(std::sqrt(Normal[0] * Normal[0] + Normal[2] * Normal[2]));
  if (std::fabs(h) > 0.00001) {
    const float L = static_cast<float>(Normal.Length());
    const double Cosine = std::max(-1.0, std::min(1.0, Normal[1] / L));
    M.LoadRotation(std::acos(Cosine) * 180.0 * 0.3183098861837907, Normal[2] / h, 0.0,
                   -Normal[0] / h);
  } else if (Normal[1] < 0) {
    M.LoadRotation(180.0, 0.0, 0.0, 1.0);
  }
  SetTransformMatrix(&Polygon->Transform(), M);
  Matrix3D R;
  R.LoadInverse(Matrix3D(M));
  for (Vector3D &Point : Points)
    Point = R * Point;

  // Points off the plane of the first one, on either side.
  for (const Vector3D &Point : Points)
    if (std::fabs(Point[1] - Points[0][1]) >= 0.001) {
      Warning(pwPolygonNotCoplanar);
      break;
    }

  for (int i = 0; i < Count; ++i) {
    if (i < Polygon->Count())
      Polygon->SetPoint(i, Points[static_cast<std::size_t>(i)]);
    else
      Polygon->AddPoint(Points[static_cast<std::size_t>(i)]);
  }
  while (Polygon->Count() > Count)
    Polygon->RemovePoint(Polygon->Count() - 1);
  ParsePolygonModifiers(Polygon.get());
  ExpectClosingBrace("polygon");
  return Polygon.release();
}

} // namespace RVL
