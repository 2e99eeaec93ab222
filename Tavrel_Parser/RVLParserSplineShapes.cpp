/*
 * Reads the bicubic_patch, lathe, sor and sphere_sweep statements and turns each into a kernel
 * model. The methods share one course: create the model under an auto pointer, read and check the
 * header, lay the statement's points over the defaults the model came with, then read modifiers
 * and the closing brace. The patch has sixteen fixed points, so only the other three read a count
 * and remove surplus defaults. An error on the way destroys the half-read model, and on success
 * release() passes ownership to the caller.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace RVL {

namespace {

// The charge precedes the allocation, so a charge that throws leaves nothing to free. Create gives
// back a general PModel; a product that is not a T is deleted here and the caller gets null, which
// each caller turns into a failed parser check.
template <class T> T *CreateSplineModel(std::uint32_t Id) {
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  PModel *Made = PFactories::Factories().ModelFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

// Point i of a statement replaces the kernel's default point i, or follows the last one.
template <class T, class P> void StoreSplinePoint(T &Shape, int Index, const P &Point) {
  // Indexes must come in rising order without gaps. With three default points, points 0 to 2
  // overwrite them and point 3 is appended at index 3. The charge is made only for an appended
  // point, since an overwritten one takes no new room.
  if (Index < Shape.Count()) {
    Shape.SetPoint(Index, Point);
  } else {
    PPovBuildCharge::Charge(PPovMemoryBudget::PointBytes);
    Shape.AddPoint(Point);
  }
}

// The kernel's default points beyond the statement's own go, from the end.
template <class T> void RemoveSurplusSplinePoints(T &Shape, int Count) {
  // Taking the last point leaves the indexes of the others alone. The callers have already checked
  // Count against a positive minimum, so the shape is not emptied.
  while (Shape.Count() > Count)
    Shape.RemovePoint(Shape.Count() - 1);
}

// A patch's step count, kept within the kernel's 1..10 before it becomes an int (NaN is a
// "float overflow").
int ParsePatchSteps(PPovParser &Parser) {
  // The limits are applied to the double, before the conversion could overflow: 3.7 gives 3, 0.2
  // gives 1 and 50 gives 10.
  const double Steps = Parser.ParseExpression(true, false).ToFloat();
  return PPovParser::TruncateToInt(std::isnan(Steps) ? Steps : std::clamp(Steps, 1.0, 10.0));
}

// A profile point: a float f stands for (f, f); Message for any other dimension but two.
PRevolutionSolid::PXYPoint ParseXYPoint(PPovParser &Parser, const char *message) {
  const PPovVector Value = Parser.ParseExpression(true, false);
  // The scalar case is tested first because it has no second component to read: 0.5 becomes (0.5,
  // 0.5).
  if (Value.Dimension() == 1)
    return PRevolutionSolid::PXYPoint(Value[0], Value[0]);
  if (Value.Dimension() != 2)
    Parser.RaiseError(message);
  return PRevolutionSolid::PXYPoint(Value[0], Value[1]);
}

} // namespace

PBicubicBezierPatch *PPovParser::ParseBicubicPatch() {
  PAutoPointer<PBicubicBezierPatch> BicubicBezierPatch(
      CreateSplineModel<PBicubicBezierPatch>(idBicubicBezierPatch));
  RVL_PARSER_CHECK(BicubicBezierPatch.get() != nullptr, "BicubicBezierPatch.get() != NULL");
  ExpectToken(tkBicubicPatch);
  ExpectOpeningBrace("bicubic_patch");
  bool TypeRead = false;
  // The header items may come in any order, and a repeated one overwrites the earlier value. A
  // comma ends the header and is consumed; any other token ends it too but is put back, because it
  // already belongs to the first point.
  for (bool Reading = true; Reading;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkType: {
      const int Type = ParseExpression(true, false).ToInt();
      if (Type != 0 && Type != 1)
        RaiseError("Undefined bicubic patch type");
      BicubicBezierPatch->SetType(Type);
      TypeRead = true;
      break;
    }
    case tkUSteps:
      BicubicBezierPatch->SetUSteps(ParsePatchSteps(*this));
      break;
    case tkVSteps:
      BicubicBezierPatch->SetVSteps(ParsePatchSteps(*this));
      break;
    case tkFlatness:
      BicubicBezierPatch->SetFlatness(static_cast<float>(ParseExpression(true, false).ToFloat()));
      break;
    case tkComma:
      Reading = false;
      break;
    default:
      UngetToken();
      Reading = false;
      break;
    }
  }
  // The type has no fallback: a header without it is an error, whatever type the new model
  // carries.
  if (!TypeRead)
    RaiseError("Undefined bicubic patch type");
  // The control points fill indexes 0 to 15 in the order written. No comma is taken after the last
  // one, since what follows belongs to the modifiers.
  for (int i = 0; i < 16; ++i) {
    Vector3D Point;
    ToVector3D(Point, ParseExpression(true, false));
    PVectorParameter *Parameter = BicubicBezierPatch->Points(i);
    Parameter->X().SetValue(Point[0], -1);
    Parameter->Y().SetValue(Point[1], -1);
    Parameter->Z().SetValue(Point[2], -1);
    if (i < 15)
      ParseOptionalComma();
  }
  ParseBicubicPatchModifiers(BicubicBezierPatch.get());
  ExpectClosingBrace("bicubic_patch");
  return BicubicBezierPatch.release();
}

PLathe *PPovParser::ParseLathe() {
  PAutoPointer<PLathe> Lathe(CreateSplineModel<PLathe>(idLathe));
  RVL_PARSER_CHECK(Lathe.get() != nullptr, "Lathe.get() != NULL");
  ExpectToken(tkLathe);
  ExpectOpeningBrace("lathe");
  // Without a spline keyword the lathe is linear, and the token just read is put back because it
  // starts the point count.
  PLathe::Spline_Type Kind = PLathe::stLinear;
  GetToken();
  switch (FTokenizer.FToken) {
  case tkLinearSpline:
    Kind = PLathe::stLinear;
    break;
  case tkQuadraticSpline:
    Kind = PLathe::stQuadratic;
    break;
  case tkCubicSpline:
    Kind = PLathe::stCubic;
    break;
  case tkBezierSpline:
    Kind = PLathe::stBezier;
    break;
  default:
    UngetToken();
    break;
  }
  const int Count = ParseExpression(true, false).ToInt();
  // The count is checked before a point is read, since the storing and trimming below depend on a
  // sensible number.
  switch (Kind) {
  case PLathe::stLinear:
    if (Count < 2)
      RaiseError("lathe with linear splines must have at least two points");
    break;
  case PLathe::stQuadratic:
    if (Count < 3)
      RaiseError("lathe with quadratic splines must have at least three points");
    break;
  case PLathe::stCubic:
    if (Count < 4)
      RaiseError("lathe with cubic splines must have at least four points");
    break;
  case PLathe::stBezier:
    // Each segment takes four points of its own, so 8 points make two segments and 6 are refused.
    // Zero needs its own test, because 0 % 4 is 0.
    if (Count <= 0 || Count % 4 != 0)
      RaiseError("lathe with Bezier splines must have four points per segment");
    break;
  }
  ParseOptionalComma();
  for (int i = 0; i < Count; ++i) {
    StoreSplinePoint(
        *Lathe, i,
        ParseXYPoint(*this, "2D vector expected but higher dimension vector found instead"));
    ParseOptionalComma();
  }
  RemoveSurplusSplinePoints(*Lathe, Count);
  Lathe->SetSplineType(Kind);
  ParseLatheModifiers(Lathe.get());
  ExpectClosingBrace("lathe");
  return Lathe.release();
}

PSor *PPovParser::ParseSor() {
  PAutoPointer<PSor> Sor(CreateSplineModel<PSor>(idSor));
  RVL_PARSER_CHECK(Sor.get() != nullptr, "Sor.get() != NULL");
  ExpectToken(tkSor);
  ExpectOpeningBrace("sor");
  const int Count = ParseExpression(true, false).ToInt();
  if (Count < 4)
    RaiseError("Surface of revolution must have at least four points");
  ParseOptionalComma();
  // The heights as povray takes them: the inner points rise, however little; the first and the
  // last point only set the slopes at the ends and may lie anywhere but at the height of the
  // point after the next (before the previous), where no slope is defined.
  std::vector<double> Heights;
  for (int i = 0; i < Count; ++i) {
    PRevolutionSolid::PXYPoint Point =
        ParseXYPoint(*this, "2D Vector expected but higher dimension vector found instead");
    ParseOptionalComma();
    const double y = Point.Y();
    // With five points, points 2 and 3 are inner ones and must each lie above the point before.
    // Points 0 and 1 are stored without a height check of their own.
    const bool Inner = i > 1 && i < Count - 1;
    // The negated comparison also refuses NaN, for which y > back() is false. Heights.back() is
    // point i - 1, because a height is pushed only after its checks.
    if (Inner && !(y > Heights.back()))
      RaiseError("Unordered SOR points");
    // Point 2 against point 0, the last against the last but two.
    const bool EndSlope = i == 2 || (i > 2 && i == Count - 1);
    // With four points, point 2 is compared with point 0 and point 3 with point 1. A difference
    // below 1e-10 counts as the same height.
    if (EndSlope && !(std::fabs(y - Heights[static_cast<std::size_t>(i - 2)]) >= 1e-10))
      RaiseError("Unordered SOR points");
    Heights.push_back(y);
    // The points are stored as read: the kernel's own correction, which keeps a point apart from
    // its neighbours, would compare it with default points not yet replaced.
    if (i < Sor->Count()) {
      Sor->PRevolutionSolid::DoSetPoint(i, Point);
    } else {
      PPovBuildCharge::Charge(PPovMemoryBudget::PointBytes);
      Sor->PRevolutionSolid::DoAddPoint(Point);
    }
  }
  // The points went in through the base class's Do methods, so the mesh is invalidated here, once
  // for the whole set.
  Sor->InvalidateMesh();
  RemoveSurplusSplinePoints(*Sor, Count);
  // A repeated open is accepted and changes nothing further.
  for (;;) {
    GetToken();
    if (FTokenizer.FToken != tkOpen) {
      UngetToken();
      break;
    }
    Sor->SetOpen(true);
  }
  ParseSorModifiers(Sor.get());
  ExpectClosingBrace("sor");
  return Sor.release();
}

PSphereSweep *PPovParser::ParseSphereSweep() {
  PAutoPointer<PSphereSweep> SphereSweep(CreateSplineModel<PSphereSweep>(idSphereSweep));
  RVL_PARSER_CHECK(SphereSweep.get() != nullptr, "SphereSweep.get() != NULL");
  ExpectToken(tkSphereSweep);
  ExpectOpeningBrace("sphere_sweep");
  PSphereSweep::Spline_Type Kind = PSphereSweep::stLinear;
  GetToken();
  switch (FTokenizer.FToken) {
  case tkLinearSpline:
    Kind = PSphereSweep::stLinear;
    break;
  case tkCubicSpline:
    Kind = PSphereSweep::stCubic;
    break;
  case tkBSpline:
    Kind = PSphereSweep::stB;
    break;
  default:
    UngetToken();
    break;
  }
  const int Count = ParseExpression(true, false).ToInt();
  // The minimum depends on the spline kind read above, which is linear when no keyword was given.
  switch (Kind) {
  case PSphereSweep::stLinear:
    if (Count < 2)
      RaiseError("sphere_sweep with linear splines must have at least two spheres");
    break;
  case PSphereSweep::stCubic:
    if (Count < 4)
      RaiseError("sphere_sweep with cubic splines must have at least four spheres");
    break;
  case PSphereSweep::stB:
    if (Count < 4)
      RaiseError("sphere_sweep with b-splines must have at four spheres");
    break;
  }
  ParseOptionalComma();
  // One sphere serves the whole loop. Each pass sets centre and radius anew, so nothing carries
  // over from the sphere before.
  PSphereSweep::PControlSphere Sphere;
  for (int i = 0; i < Count; ++i) {
    const PPovVector Centre = ParseExpression(true, true);
    switch (Centre.Dimension()) {
    case 1:
      Sphere.SetX(static_cast<float>(Centre[0]));
      Sphere.SetY(static_cast<float>(Centre[0]));
      Sphere.SetZ(static_cast<float>(Centre[0]));
      break;
    case 2:
    case 3:
      Sphere.SetX(static_cast<float>(Centre[0]));
      Sphere.SetY(static_cast<float>(Centre[1]));
      Sphere.SetZ(static_cast<float>(Centre[2]));
      break;
    default:
      RaiseError("3D vector expected but higher dimension vector found instead");
    }
    ParseOptionalComma();
    Sphere.SetRadius(static_cast<float>(ParseExpression(true, false).ToFloat()));
    ParseOptionalComma();
    if (i < SphereSweep->Count())
      SphereSweep->SetSphere(i, Sphere);
    else
      SphereSweep->AddSphere(Sphere);
  }
  while (SphereSweep->Count() > Count)
    SphereSweep->RemoveSphere(SphereSweep->Count() - 1);
  SphereSweep->SetSplineType(Kind);
  // A tolerance is looked for only here, straight after the spheres; any other token goes back for
  // the modifiers.
  GetToken();
  if (FTokenizer.FToken == tkTolerance)
    SphereSweep->SetTolerance(ParseExpression(true, true).ToFloat());
  else
    UngetToken();
  ParseSphereSweepModifiers(SphereSweep.get());
  ExpectClosingBrace("sphere_sweep");
  return SphereSweep.release();
}

} // namespace RVL
