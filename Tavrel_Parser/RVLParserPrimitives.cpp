/*
 * Turns the text of a primitive's clause into a kernel model: box, sphere, cone, cylinder, disc,
 * plane, torus, superellipsoid, triangle or smooth triangle. The methods that return a model share
 * one path: create it through the factory, expect the keyword and opening brace, read the values,
 * write them to the model, pass it to the matching modifiers parser, expect the closing brace and
 * release it to the caller. They all draw on one token stream, so the order of the reading calls
 * is the grammar itself. Cone, cylinder, disc and plane are placed by YAxisAlignment, which turns
 * a shape standing along Y to the direction that was read.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

constexpr double Pi = 3.14159265358979323846;

// A new model of the class registered under the id, or null when the factory gives another
// class.
template <class T> T *CreateModel(std::uint32_t Id) {
  // The charge is made before the factory call, so the budget is asked before there is a model to
  // free.
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  PModel *Made = PFactories::Factories().ModelFactories().Create(Id);
  // A null from the factory takes the same path as a wrong class: the cast of null gives null, and
  // deleting null does nothing. Callers must therefore check the result before using it.
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

void SetVector(PVectorParameter &Parameter, const Vector3D &Value) {
  Parameter.X().SetValue(Value[0], -1);
  Parameter.Y().SetValue(Value[1], -1);
  Parameter.Z().SetValue(Value[2], -1);
}

void SetTranslation(PShape &Shape, const Vector3D &Value) {
  Shape.Transform().SetTranslation(Value, -1);
}

} // namespace

// Builds the frame that turns the Y axis to the direction and then moves it to the translation.
// The direction need not have unit length, since its length is divided out. For (1, 0, 0) the
// angle is acos(0) = 90 degrees about (0, 0, -1), which carries Y to X.
Matrix4D PPovParser::YAxisAlignment(const Vector3D &direction, const Vector3D &translation) {
  Matrix4D M(1.0);
  const double X = direction[0], Y = direction[1], Z = direction[2];
  const double R = std::sqrt(X * X + Z * Z);
  // R is the distance of the direction from the Y axis. Near zero it cannot be a divisor, so
  // directions along Y are handled apart: upward, or zero, keeps the identity, and downward takes
  // the half turn below.
  if (R > 0.00001) {
    const double L = std::sqrt(X * X + Y * Y + Z * Z);
    // Rounding may put the cosine a hair outside [-1, 1].
    const double Angle = std::acos(std::clamp(Y / L, -1.0, 1.0)) * 180.0 / Pi;
    // The rotation axis is the cross product of Y and the direction, (Z, 0, -X), divided by its
    // length R. It always lies in the XZ plane.
    M.LoadRotation(Angle, Z / R, 0.0, -X / R);
  } else if (Y < 0) {
    // Straight down, the cross product vanishes and any horizontal axis would serve; Z is used.
    M.LoadRotation(180.0, 0.0, 0.0, 1.0);
  }
  // The translation comes after the rotation, so the shape is turned about its own centre and the
  // offset itself is not turned.
  M.PreMultiplyTranslate(translation[0], translation[1], translation[2]);
  return M;
}

PBox *PPovParser::ParseBox() {
  PAutoPointer<PBox> Box(CreateModel<PBox>(idBox));
  RVL_PARSER_CHECK(Box.get() != nullptr, "Box.get() != NULL");
  ExpectToken(tkBox);
  ExpectOpeningBrace("box");
  Vector3D C1, C2;
  ToVector3D(C1, ParseExpression(true, false));
  ParseOptionalComma();
  ToVector3D(C2, ParseExpression(true, true));
  // A box flat in one direction is no error: the renderer draws it, and the kernel keeps its
  // least length.
  const Vector3D D = C2 - C1;
  // The absolute values let the two corners come in any order. Corners (1, 0, 0) and (-1, 2, 4)
  // give lengths 2, 2 and 4 and the centre (0, 1, 2).
  Box->LengthX().SetValue(std::fabs(D[0]), -1);
  Box->LengthY().SetValue(std::fabs(D[1]), -1);
  Box->LengthZ().SetValue(std::fabs(D[2]), -1);
  SetTranslation(*Box, (C1 + C2) / 2.0);
  ParseBoxModifiers(Box.get());
  ExpectClosingBrace("box");
  return Box.release();
}

PSphere *PPovParser::ParseSphere() {
  PAutoPointer<PSphere> Sphere(CreateModel<PSphere>(idSphere));
  RVL_PARSER_CHECK(Sphere.get() != nullptr, "Sphere.get() != NULL");
  ExpectToken(tkSphere);
  ExpectOpeningBrace("sphere");
  Vector3D Centre;
  ToVector3D(Centre, ParseExpression(true, true));
  SetTranslation(*Sphere, Centre);
  ParseOptionalComma();
  const double Radius = ParseExpression(true, true).ToFloat();
  if (std::fabs(Radius) < 0.00001)
    RaiseError("zero radius sphere");
  Sphere->Radius().SetValue(Radius, -1);
  ParseSphereModifiers(Sphere.get());
  ExpectClosingBrace("sphere");
  return Sphere.release();
}

PCone *PPovParser::ParseCone() {
  PAutoPointer<PCone> Cone(CreateModel<PCone>(idCone));
  RVL_PARSER_CHECK(Cone.get() != nullptr, "Cone.get() != NULL");
  ExpectToken(tkCone);
  ExpectOpeningBrace("cone");
  Vector3D Base, Cap;
  ToVector3D(Base, ParseExpression(true, true));
  ParseOptionalComma();
  const double BaseRadius = ParseExpression(true, false).ToFloat();
  ParseOptionalComma();
  ToVector3D(Cap, ParseExpression(true, true));
  ParseOptionalComma();
  const double CapRadius = ParseExpression(true, true).ToFloat();
  // One zero radius is accepted and gives a pointed cone; only two together are refused.
  if (std::fabs(CapRadius) < 0.00001 && std::fabs(BaseRadius) < 0.00001)
    RaiseError("top and base cannot be both null");
  Vector3D Axis = Cap - Base;
  const Vector3D Centre = (Base + Cap) / 2.0;
  const double Height = Axis.Length();
  // This test must precede Normalize, since coinciding end points leave no direction to normalize.
  if (Height < 0.00001)
    RaiseError("zero height cone");
  Axis.Normalize();
  // The kernel's top is the upper end; its base radius checks itself against the top radius,
  // which is therefore written first.
  if (Axis[1] < 0) {
    // Turning the axis upward swaps the ends, so the radii must be swapped with it. Base (0, 2, 0)
    // with radius 1 and cap at the origin with radius 0 give the axis (0, 1, 0), top radius 1 and
    // base radius 0. The centre and height stay the same.
    Axis *= -1.0;
    Cone->TopRadius().SetValue(BaseRadius, -1);
    Cone->BaseRadius().SetValue(CapRadius, -1);
  } else {
    Cone->TopRadius().SetValue(CapRadius, -1);
    Cone->BaseRadius().SetValue(BaseRadius, -1);
  }
  Cone->Height().SetValue(Height, -1);
  SetTransformMatrix(&Cone->Transform(), YAxisAlignment(Axis, Centre));
  // Accepts the open keyword any number of times, repeats having no further effect. The first
  // other token is put back for the modifiers parser.
  for (;;) {
    GetToken();
    if (FTokenizer.FToken != tkOpen) {
      UngetToken();
      break;
    }
    Cone->SetOpen(true);
  }
  ParseConeModifiers(Cone.get());
  ExpectClosingBrace("cone");
  return Cone.release();
}

// Reads just the two end points and the radius, leaving keyword, braces and model to the caller.
// The results come back through the three references, with Frame centred midway between the ends.
void PPovParser::ParseCylinderShape(double &Radius, double &Height, Matrix4D &Frame) {
  Vector3D P1, P2;
  ToVector3D(P1, ParseExpression(true, false));
  ParseOptionalComma();
  ToVector3D(P2, ParseExpression(true, true));
  const Vector3D Centre = (P1 + P2) / 2.0;
  Vector3D Axis = P1 - P2;
  Height = Axis.Length();
  if (Height < 0.00001)
    RaiseError("zero height cylinder");
  Axis.Normalize();
  ParseOptionalComma();
  Radius = ParseExpression(true, true).ToFloat();
  if (std::fabs(Radius) < 0.00001)
    RaiseError("zero radius cylinder");
  // Both ends have the same radius, so reversing the axis changes nothing in the solid and, unlike
  // in ParseCone, needs no swap. It keeps the turn at 90 degrees or less.
  if (Axis[1] < 0)
    Axis *= -1.0;
  Frame = YAxisAlignment(Axis, Centre);
}

PCylinder *PPovParser::ParseCylinder() {
  PAutoPointer<PCylinder> Cylinder(CreateModel<PCylinder>(idCylinder));
  RVL_PARSER_CHECK(Cylinder.get() != nullptr, "Cylinder.get() != NULL");
  ExpectToken(tkCylinder);
  ExpectOpeningBrace("cylinder");
  double Radius = 0.0;
  double Height = 0.0;
  Matrix4D Frame;
  ParseCylinderShape(Radius, Height, Frame);
  Cylinder->Radius().SetValue(Radius, -1);
  Cylinder->Height().SetValue(Height, -1);
  SetTransformMatrix(&Cylinder->Transform(), Frame);
  for (;;) {
    GetToken();
    if (FTokenizer.FToken != tkOpen) {
      UngetToken();
      break;
    }
    Cylinder->SetOpen(true);
  }
  ParseCylinderModifiers(Cylinder.get());
  ExpectClosingBrace("cylinder");
  return Cylinder.release();
}

PDisc *PPovParser::ParseDisc() {
  PAutoPointer<PDisc> Disc(CreateModel<PDisc>(idDisc));
  RVL_PARSER_CHECK(Disc.get() != nullptr, "Disc.get() != NULL");
  ExpectToken(tkDisc);
  ExpectOpeningBrace("disc");
  Vector3D Centre, Normal;
  ToVector3D(Centre, ParseExpression(true, true));
  ParseOptionalComma();
  ToVector3D(Normal, ParseExpression(true, true));
  ParseOptionalComma();
  Disc->Radius().SetValue(ParseExpression(true, true).ToFloat(), -1);
  ParseOptionalComma();
  // The hole radius is optional. When no expression follows, the model keeps the value it was
  // created with.
  if (NextTokenStartsExpression())
    Disc->HoleRadius().SetValue(ParseExpression(true, true).ToFloat(), -1);
  // The normal as read: a zero normal leaves the disc unturned.
  SetTransformMatrix(&Disc->Transform(), YAxisAlignment(Normal, Centre));
  ParseDiscModifiers(Disc.get());
  ExpectClosingBrace("disc");
  return Disc.release();
}

PPlane *PPovParser::ParsePlane() {
  PAutoPointer<PPlane> Plane(CreateModel<PPlane>(idPlane));
  RVL_PARSER_CHECK(Plane.get() != nullptr, "Plane.get() != NULL");
  ExpectToken(tkPlane);
  ExpectOpeningBrace("plane");
  Vector3D Normal;
  ToVector3D(Normal, ParseExpression(true, true));
  ParseOptionalComma();
  const double Distance = ParseExpression(true, true).ToFloat();
  // The renderer normalizes the normal, so the distance is measured along the unit normal, and
  // refuses a normal without a direction.
  const double Length = Normal.Length();
  // Written as a negated comparison so that a NaN length is refused too; a plain "less than" would
  // let it through.
  if (!(Length >= 0.00001))
    RaiseError("degenerated plane normal");
  // Dividing by the length once makes the normal a unit vector within the product. Normal (0, 2,
  // 0) with distance 6 gives 6 / 2 = 3 and the offset (0, 6, 0).
  const Vector3D Offset = Normal * (Distance / Length);
  // The normal keeps its sign here, because reversing it would exchange the two sides of the
  // plane. A normal of (0, -1, 0) gets the half turn.
  SetTransformMatrix(&Plane->Transform(), YAxisAlignment(Normal, Offset));
  ParsePlaneModifiers(Plane.get());
  ExpectClosingBrace("plane");
  return Plane.release();
}

PTorus *PPovParser::ParseTorus() {
  PAutoPointer<PTorus> Torus(CreateModel<PTorus>(idTorus));
  RVL_PARSER_CHECK(Torus.get() != nullptr, "Torus.get() != NULL");
  ExpectToken(tkTorus);
  ExpectOpeningBrace("torus");
  const double Major = ParseExpression(true, true).ToFloat();
  ParseOptionalComma();
  const double Minor = ParseExpression(true, true).ToFloat();
  // Both radii are read before either is written, so the order of writing is independent of the
  // text, which gives the major radius first.
  Torus->MinorRadius().SetValue(Minor, -1);
  Torus->MajorRadius().SetValue(Major, -1);
  ParseTorusModifiers(Torus.get());
  ExpectClosingBrace("torus");
  return Torus.release();
}

PSuperEllipsoid *PPovParser::ParseSuperellipsoid() {
  PAutoPointer<PSuperEllipsoid> SuperEllipsoid(CreateModel<PSuperEllipsoid>(idSuperEllipsoid));
  RVL_PARSER_CHECK(SuperEllipsoid.get() != nullptr, "SuperEllipsoid.get() != NULL");
  ExpectToken(tkSuperellipsoid);
  ExpectOpeningBrace("superellipsoid");
  const PPovVector Exponents = ParseExpression(true, true);
  // A single number serves for both exponents, so 0.3 sets both to 0.3, while the pair 1, 0.5 sets
  // east-west to 1 and north-south to 0.5.
  switch (Exponents.Dimension()) {
  case 1:
    SuperEllipsoid->EastWestExponent().SetValue(Exponents[0], -1);
    SuperEllipsoid->NorthSouthExponent().SetValue(Exponents[0], -1);
    break;
  case 2:
    SuperEllipsoid->EastWestExponent().SetValue(Exponents[0], -1);
    SuperEllipsoid->NorthSouthExponent().SetValue(Exponents[1], -1);
    break;
  default:
    RaiseError("2D vector expected but higher dimensional vector found");
  }
  ParseSuperellipsoidModifiers(SuperEllipsoid.get());
  ExpectClosingBrace("superellipsoid");
  return SuperEllipsoid.release();
}

PTriangle *PPovParser::ParseTriangle() {
  PAutoPointer<PTriangle> Triangle(CreateModel<PTriangle>(idTriangle));
  RVL_PARSER_CHECK(Triangle.get() != nullptr, "Triangle.get() != NULL");
  ExpectToken(tkTriangle);
  ExpectOpeningBrace("triangle");
  // The pointers refer to parameters inside the model, so the loop fills it directly, in the order
  // of the text.
  PVectorParameter *Corners[3] = {&Triangle->V0(), &Triangle->V1(), &Triangle->V2()};
  for (int i = 0; i < 3; ++i) {
    if (i > 0)
      ParseOptionalComma();
    Vector3D Corner;
    ToVector3D(Corner, ParseExpression(true, i == 2));
    SetVector(*Corners[i], Corner);
  }
  ParseTriangleModifiers(Triangle.get());
  ExpectClosingBrace("triangle");
  return Triangle.release();
}

PSmoothTriangle *PPovParser::ParseSmoothTriangle() {
  PAutoPointer<PSmoothTriangle> SmoothTriangle(CreateModel<PSmoothTriangle>(idSmoothTriangle));
  RVL_PARSER_CHECK(SmoothTriangle.get() != nullptr, "SmoothTriangle.get() != NULL");
  ExpectToken(tkSmoothTriangle);
  ExpectOpeningBrace("smooth_triangle");
  // The table's order is the order of the values in the text, with V and N entries alternating.
  // Reordering it would send values to the wrong parameters without any error here. The vectors
  // are stored as read, with no normalizing.
  PVectorParameter *Values[6] = {&SmoothTriangle->V0(), &SmoothTriangle->N0(),
                                 &SmoothTriangle->V1(), &SmoothTriangle->N1(),
                                 &SmoothTriangle->V2(), &SmoothTriangle->N2()};
  for (int i = 0; i < 6; ++i) {
    if (i > 0)
      ParseOptionalComma();
    Vector3D Value;
    ToVector3D(Value, ParseExpression(true, i == 5));
    SetVector(*Values[i], Value);
  }
  ParseSmoothTriangleModifiers(SmoothTriangle.get());
  ExpectClosingBrace("smooth_triangle");
  return SmoothTriangle.release();
}

} // namespace RVL
