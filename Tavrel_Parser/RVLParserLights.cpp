/*
 * Turns the light statements of a scene script into kernel objects: light sources, light groups,
 * and the shape and photons blocks inside a light. The routines share one token stream, and a loop
 * that reads a token it does not handle puts it back for whoever parses next. ParseLightSource
 * reads the location and an optional colour, then loops over modifiers, handing nested blocks to
 * ParseLightShape and ParseLightPhotons. What depends on the full set of modifiers is settled
 * after the closing brace. A new light or group stays in an owning holder until it is complete,
 * and is then released to the caller.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Math/RVLVector4D.h"
#include "Tavrel_Parser/RVLObjectWrap.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace RVL {

namespace {

// The memory budget is charged before the factory runs. A model of another type than T is deleted
// and null comes back, so callers check the result before using it.
template <class T> T *CreateLightModel(std::uint32_t Id) {
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  PModel *Made = PFactories::Factories().ModelFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

// A warning whose keyword is known only once the whole light has been read.
struct PLightDeferredWarning {
  Parser_Warning Code;
  // Stays -1 until the keyword is met, which is how the checks after the loop know whether there
  // is anything to warn about.
  int Line = -1;
};

// The farthest the kernel places a light along any axis.
constexpr double FarthestLightCoordinate = 1.0e7;

// W is 1 for a point and 0 for a direction: with 0 the matrix's translation drops out, so an area
// light's axes turn and scale but do not shift.
Vector3D LightMapped(const Matrix4D &M, const Vector3D &V, double W) {
  const Vector4D R = M * Vector4D(V[0], V[1], V[2], W);
  return Vector3D(R[0], R[1], R[2]);
}

} // namespace

PLight *PPovParser::ParseLightSource() {
  PStatementNesting Nesting(*this);
  PAutoPointer<PLight> Light(CreateLightModel<PLight>(idLight));
  RVL_PARSER_CHECK(Light.get() != nullptr, "Light.get() != NULL");
  ExpectToken(tkLightSource);
  ExpectOpeningBrace("light_source");

  Vector3D Location;
  // A '<' after the location starts the colour's vector (the renderer compares only within
  // parentheses).
  ToVector3D(Location, ParseExpression(true, false));
  ParseOptionalComma();
  // A farther light (a sun placed at its true distance) comes nearer along its direction, from
  // which it lights the scene alike; its coordinates cut each to the limit would turn it.
  const double Farthest =
      std::max({std::fabs(Location[0]), std::fabs(Location[1]), std::fabs(Location[2])});
  // All three coordinates take the same factor, which keeps the direction: (3e7, 4e7, 0) is
  // multiplied by 0.25 and becomes (7.5e6, 1e7, 0).
  if (Farthest > FarthestLightCoordinate)
    Location = Location * (FarthestLightCoordinate / Farthest);
  Light->Position().X().SetValue(Location[0], -1);
  Light->Position().Y().SetValue(Location[1], -1);
  Light->Position().Z().SetValue(Location[2], -1);

  // The colour is optional; without one, the light keeps the colour and multiplier it was created
  // with.
  if (NextTokenIsColourKeyword() || NextTokenStartsExpression()) {
    const PPovVector Colour = ParseColour();
    float C[3] = {static_cast<float>(Colour[0]), static_cast<float>(Colour[1]),
                  static_cast<float>(Colour[2])};
    // The kernel keeps a light's colour within one and the rest as its multiplier.
    const float Largest = std::max({C[0], C[1], C[2]});
    // A colour of (2, 1, 0.5) is stored as (1, 0.5, 0.25) with multiplier 2. When no component
    // exceeds one, the multiplier is left untouched, which also avoids dividing by zero for black.
    if (Largest > 1.0f) {
      for (float &Component : C)
        Component /= Largest;
      Light->Multiplier().SetValue(Largest, -1);
    }
    Light->LightColor().Red().SetValue(C[0], -1);
    Light->LightColor().Green().SetValue(C[1], -1);
    Light->LightColor().Blue().SetValue(C[2], -1);
  }

  const std::string File = CurrentFile() != nullptr ? CurrentFile() : "";
  PLightDeferredWarning Circular{pwCircularOnlyAreaLights};
  PLightDeferredWarning Orient{pwOrientOnlyCircularLights};
  bool RadiusGiven = false, FalloffGiven = false, FadeDistanceGiven = false;
  double Radius = 0.0, Falloff = 0.0;
  // Gathers the transformations in script order and goes to the light only after the loop. Until
  // then it serves to bring points and axes into the light's frame.
  Matrix4D M(1.0);
  // Points and axes read now are stored in the light's frame: through the inverse of what has
  // been applied so far.
  auto Inverse = [&] {
    // Computed afresh at each use, because M may have grown since the last one.
    Matrix4D I(1.0);
    try {
      I.LoadInverse(M);
    } catch (...) {
      RaiseError("singular matrix");
    }
    return I;
  };
  auto SpotOrCylinder = [&] {
    return Light->LightType() == PLight::ltSpotlight || Light->LightType() == PLight::ltCylinder;
  };
  auto OptionalFlag = [&] {
    return NextTokenStartsExpression() ? ParseExpression(true, true).ToBool() : true;
  };

  // Modifiers may come in any order and may repeat. Inside the switch, continue fetches the next
  // modifier, while break leaves only the switch and reaches the second break, which ends the
  // loop.
  for (;;) {
    GetToken();
    if (IsTransformationToken()) {
      UngetToken();
      ParseTransformations(M, false);
      continue;
    }
    switch (FTokenizer.FToken) {
    case tkSpotlight:
      Light->SetLightType(PLight::ltSpotlight);
      continue;
    case tkCylinder:
      Light->SetLightType(PLight::ltCylinder);
      continue;
    case tkParallel:
      Light->SetParallel(true);
      continue;
    case tkPointAt: {
      // The check sees only what has been read so far, so spotlight, cylinder or parallel has to
      // stand before point_at. The same goes for the type before radius, falloff and tightness.
      if (!SpotOrCylinder() && !Light->Parallel())
        RaiseError("keyword 'point_at' cannot be used with standard light sources");
      Vector3D P;
      ToVector3D(P, ParseExpression(true, true));
      // After a translation by <0, 5, 0>, point_at <0, 0, 0> is stored as (0, -5, 0), and the
      // light's final transform brings it back to the origin. Transformations that follow point_at
      // therefore move the target along with the light.
      P = LightMapped(Inverse(), P, 1.0);
      Light->PointAt().X().SetValue(P[0], -1);
      Light->PointAt().Y().SetValue(P[1], -1);
      Light->PointAt().Z().SetValue(P[2], -1);
      continue;
    }
    case tkRadius:
      if (!SpotOrCylinder())
        RaiseError("keyword 'radius' cannot be used with standard light sources");
      // Held back rather than stored, since a later keyword can still switch between spotlight and
      // cylinder, which differ in defaults and in how they treat negative values.
      Radius = ParseExpression(true, true).ToFloat();
      RadiusGiven = true;
      continue;
    case tkFalloff:
      if (!SpotOrCylinder())
        RaiseError("keyword 'faloff' cannot be used with standard light sources");
      Falloff = ParseExpression(true, true).ToFloat();
      FalloffGiven = true;
      continue;
    case tkTightness:
      if (!SpotOrCylinder())
        RaiseError("keyword 'tightness' cannot be used with standard light sources");
      Light->SetTightness(ParseExpression(true, true).ToFloat());
      continue;
    case tkAreaLight: {
      Light->SetAreaLight(true);
      Vector3D Axis1, Axis2;
      // Parsed like the location, with the second argument false, so that with the comma left out
      // the next '<' starts the second axis instead of a comparison.
      ToVector3D(Axis1, ParseExpression(true, false));
      ParseOptionalComma();
      ToVector3D(Axis2, ParseExpression(true, false));
      const Matrix4D I = Inverse();
      Light->SetAreaAxis1(LightMapped(I, Axis1, 0.0));
      Light->SetAreaAxis2(LightMapped(I, Axis2, 0.0));
      ParseOptionalComma();
      const int Rows = ParseExpression(true, true).ToInt();
      if (Rows < 1)
        RaiseError("area light must have at least one point per axis");
      Light->SetRowCount(Rows);
      ParseOptionalComma();
      const int Columns = ParseExpression(true, true).ToInt();
      if (Columns < 1)
        RaiseError("area light must have at least one point per axis");
      Light->SetColumnCount(Columns);
      continue;
    }
    case tkAdaptive:
      Light->SetAdaptive(ParseExpression(true, true).ToInt());
      continue;
    case tkJitter:
      Light->SetJitter(true);
      continue;
    case tkCircular:
      Light->SetCircular(true);
      // Only the line is noted here, because area_light may still follow circular.
      Circular.Line = CurrentLine();
      continue;
    case tkOrient:
      Light->SetOrient(true);
      Orient.Line = CurrentLine();
      continue;
    case tkFadeDistance:
      Light->FadeDistance().SetValue(ParseExpression(true, true).ToFloat(), -1);
      FadeDistanceGiven = true;
      continue;
    case tkFadePower:
      Light->FadePower().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkMediaAttenuation:
      Light->SetMediaAttenuation(OptionalFlag());
      continue;
    case tkMediaInteraction:
      Light->SetMediaInteraction(OptionalFlag());
      continue;
    case tkShadowless:
      Light->SetShadowless(true);
      continue;
    case tkLooksLike:
    case tkProjectedThrough:
      // The keyword is compared while the arguments are evaluated, before the call reads further
      // tokens and overwrites it.
      ParseLightShape(Light.get(), FTokenizer.FToken == tkLooksLike);
      continue;
    case tkPhotons:
      // ParseLightPhotons expects the keyword itself, so it is put back. Passing the light's
      // present settings lets a second photons block add to the first instead of starting over.
      UngetToken();
      Light->SetPhotons(ParseLightPhotons(Light->Photons()));
      continue;
    default:
      UngetToken();
      break;
    }
    break;
  }
  ExpectClosingBrace("light_source");

  if (!Light->AreaLight() && Circular.Line >= 0)
    WarningAt(Circular.Line, File.c_str(), Circular.Code);
  if (!Light->Circular() && Orient.Line >= 0)
    WarningAt(Orient.Line, File.c_str(), Orient.Code);
  // Checked after the loop, when both flags and both counts are final. A circular light of 1 by 4
  // points is an error, while unequal counts or axis lengths matter only with orient and merely
  // warn.
  if (Light->AreaLight() && Light->Circular()) {
    if (Light->RowCount() == 1 || Light->ColumnCount() == 1)
      RaiseError("circular area light must have more than one point per axis");
    if (Light->Orient()) {
      if (Light->RowCount() != Light->ColumnCount())
        Warning(pwOrientUnequalSampleSizes);
      if (std::fabs(Light->AreaAxis1().Length() - Light->AreaAxis2().Length()) > 1e-6)
        Warning(pwOrientUnequalAxes);
    }
  }
  SetTransformMatrix(&Light->Transform(), M);
  // The renderer fades no light whose fade_distance is left at its own default of 0, whatever
  // its fade_power.
  if (!FadeDistanceGiven && Light->FadePower().Value(-1) != 0.0)
    Light->FadeDistance().SetValue(0.0, -1);

  // The Given flags tell a written 0 from a missing value: radius 0 on a cylinder stays 0, and no
  // radius gives 0.75. A light of neither type has its radius and falloff left alone.
  if (Light->LightType() == PLight::ltCylinder) {
    // A negative radius or falloff of a cylinder counts as none, as the kernel keeps it.
    Light->Falloff().SetValue(FalloffGiven ? Falloff : 1.0, -1);
    Light->Radius().SetValue(RadiusGiven ? Radius : 0.75, -1);
  } else if (Light->LightType() == PLight::ltSpotlight) {
    // The renderer takes a spotlight's angles through their cosines: a negative angle (radius
    // -90 is a cone fading by the cosine alone) is its positive one.
    Light->Falloff().SetValue(FalloffGiven ? std::fabs(Falloff) : 45.0, -1);
    Light->Radius().SetValue(RadiusGiven ? std::fabs(Radius) : 30.0, -1);
  }
  return Light.release();
}

// Attaches the object in the braces to the light as its visible shape or as the shape it shines
// through. The light is given a pointer to a model that lives in the scene tree.
void PPovParser::ParseLightShape(PLight *light, bool looksLike) {
  RVL_PARSER_CHECK(light != nullptr, "Light != NULL");
  const char *Word = looksLike ? "looks_like" : "projected_through";
  ExpectOpeningBrace(Word);
  std::unique_ptr<PObjectWrap> Wrap(ParseObject(false));
  RVL_PARSER_CHECK(Wrap != nullptr && Wrap->GetTarget() != nullptr,
                   "MyObjectWrap->GetTarget() != NULL");
  PModel *Model = Wrap->GetTarget();
  // A model without a parent is not yet in any tree, so it is held here until InsertModel takes
  // it, and is not lost if the check in between raises. A model that already has a parent keeps
  // its place, name and visibility.
  if (Model->Parent() == nullptr) {
    PAutoPointer<PModel> Held(Model);
    RaiseUnlessSceneForDeclaration();
    Model->SetName(looksLike ? "LooksLikeModel" : "ProjectedThroughModel");
    // The light draws it; on its own it would render a second time.
    Model->SetVisibleInRender(false);
    InsertModel(Scene, Held.release(), true);
  }
  // A target that is not a shape, such as a light, gives a warning and is not attached, though a
  // new one stays in the scene, hidden.
  if (auto *Shape = dynamic_cast<PShape *>(Model); Shape != nullptr) {
    if (looksLike)
      light->SetLooksLike(Shape);
    else
      light->SetProjectedThrough(Shape);
  } else {
    Warning(looksLike ? pwLooksLikeTargetIsLight : pwProjectedThroughTargetIsLight);
  }
  ExpectClosingBrace(Word);
}

PLightGroup *PPovParser::ParseLightGroup() {
  PStatementNesting Nesting(*this);
  PAutoPointer<PLightGroup> LightGroup(CreateLightModel<PLightGroup>(idLightGroup));
  // Declared after the holder and so destroyed before it. On a normal return, that happens after
  // release() has run.
  PAbandonedConstruct<PLightGroup> Abandoned(*this, LightGroup);
  RVL_PARSER_CHECK(LightGroup.get() != nullptr, "LightGroup.get() != NULL");
  // The renderer lights a group by its own lights alone unless the script says otherwise.
  LightGroup->SetGlobalLights(false);
  ExpectToken(tkLightGroup);
  ExpectOpeningBrace("light_group");
  ParseChildObjects(LightGroup.get());
  for (;;) {
    // Runs again after each global_lights, so that keyword may stand before, between or after the
    // other modifiers. If it is repeated, the last one counts.
    ParseLightGroupModifiers(LightGroup.get());
    GetToken();
    if (FTokenizer.FToken != tkGlobalLights) {
      UngetToken();
      break;
    }
    LightGroup->SetGlobalLights(NextTokenStartsExpression() ? ParseExpression(true, true).ToBool()
                                                            : true);
  }
  ExpectClosingBrace("light_group");
  return LightGroup.release();
}

// Fills the given settings, or creates new ones when given null, and returns the object it filled.
// Made owns only an object created here; one passed in stays the caller's even if parsing fails
// halfway.
PLightPhotons *PPovParser::ParseLightPhotons(PLightPhotons *present) {
  PAutoPointer<PLightPhotons> Made;
  PLightPhotons *Photons = present;
  if (Photons == nullptr) {
    Made.Reset(dynamic_cast<PLightPhotons *>(
                   PFactories::Factories().ObjectPropertyFactories().Create(idLightPhotons)),
               true);
    Photons = Made.get();
  }
  RVL_PARSER_CHECK(Photons != nullptr, "Photons.get() != NULL");
  ExpectToken(tkPhotons);
  ExpectOpeningBrace("photons");
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkRightCurly:
      // Gives up ownership of a newly created object so that the returned pointer outlives Made.
      // With settings passed in, Made is empty and this changes nothing.
      Made.release();
      return Photons;
    case tkAreaLight:
      Photons->SetAreaLight(true);
      continue;
    case tkReflection:
      Photons->SetReflection(NextTokenStartsExpression() ? ParseExpression(true, true).ToBool()
                                                         : true);
      continue;
    case tkRefraction:
      Photons->SetRefraction(NextTokenStartsExpression() ? ParseExpression(true, true).ToBool()
                                                         : true);
      continue;
    // Unlike the other loops, this one consumes its own closing brace, so any token that is
    // neither a known keyword nor the brace is an error, the end of the input included.
    default:
      RaiseNoClosingBrace("photons");
    }
  }
}

} // namespace RVL
