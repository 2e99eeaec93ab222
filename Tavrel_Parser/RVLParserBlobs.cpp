/*
 * Builds a blob model and its components from the token stream. ParseBlob reads the keyword and
 * brace, has ParseBlobComponents insert the finished components, then alternates between modifiers
 * and threshold values until neither follows. The methods share the tokenizer's current token: a
 * keyword that belongs to another method is pushed back with UngetToken first, because that method
 * reads its own keyword again. A model being built is held by a PAutoPointer and released when its
 * parser returns it, so an exception on the way frees it.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <cmath>

namespace RVL {

namespace {

// Charges the budget before the model exists, so a charge that throws leaves nothing to free. The
// result is null when the factory yields no model or one of another type; callers have to test it
// before use.
template <class T> T *CreateBlobModel(std::uint32_t Id) {
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  PModel *Made = PFactories::Factories().ModelFactories().Create(Id);
  // A model of the wrong type casts to null while Made still points at it, so it has to be deleted
  // through Made. Deleting a null Made does nothing.
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

void SetComponentTranslation(PBlobComponent &Component, const Vector3D &Value) {
  Component.Transform().SetTranslation(Value, -1);
}

// The strength after a component's radius: a bare value, "strength" and a value, or nothing.
void ParseBlobComponentStrength(PPovParser &Parser, PBlobComponent *Component) {
  // After the radius 2, both ", 1.5" and "strength 1.5" set 1.5. If neither form follows, the
  // token is pushed back and the strength keeps the value the model was created with.
  Parser.ParseOptionalComma();
  if (Parser.NextTokenStartsExpression()) {
    Component->Strength().SetValue(Parser.ParseExpression(true, true).ToFloat(), -1);
    return;
  }
  Parser.GetToken();
  if (Parser.FTokenizer.FToken == tkStrength)
    Component->Strength().SetValue(Parser.ParseExpression(true, true).ToFloat(), -1);
  else
    Parser.UngetToken();
}

} // namespace

PBlob *PPovParser::ParseBlob() {
  PAutoPointer<PBlob> Blob(CreateBlobModel<PBlob>(idBlob));
  PAbandonedConstruct<PBlob> Abandoned(*this, Blob);
  RVL_PARSER_CHECK(Blob.get() != nullptr, "Blob.get() != NULL");
  ExpectToken(tkBlob);
  ExpectOpeningBrace("blob");
  ParseBlobComponents(Blob.get());
  // A threshold may stand anywhere; components only before the first modifier.
  for (;;) {
    ParseBlobModifiers(Blob.get());
    GetToken();
    if (FTokenizer.FToken != tkThreshold) {
      UngetToken();
      break;
    }
    Blob->Threshold().SetValue(ParseExpression(true, true).ToFloat(), -1);
  }
  ExpectClosingBrace("blob");
  return Blob.release();
}

// Returns at the first token that is neither a threshold nor a component, leaving it unread for
// ParseBlob. A later threshold overwrites an earlier one.
void PPovParser::ParseBlobComponents(PBlob *blob) {
  RVL_PARSER_CHECK(blob != nullptr, "Parent != NULL");
  for (;;) {
    GetToken();
    PBlobComponent *Read = nullptr;
    switch (FTokenizer.FToken) {
    case tkThreshold:
      blob->Threshold().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkCylinder:
      UngetToken();
      Read = (ParseCylindricalBlobComponent());
      break;
    case tkSphere:
      UngetToken();
      Read = (ParseSphericalBlobComponent());
      break;
    case tkComponent:
      UngetToken();
      Read = (ParseComponentStatement());
      break;
    default:
      UngetToken();
      return;
    }
    // Takes ownership at once, so the component is freed if a step before the insertion throws;
    // release() then hands it to InsertModel.
    PAutoPointer<PBlobComponent> MyComponent(Read);
    RVL_PARSER_CHECK(MyComponent.get() != nullptr, "MyComponent.get() != NULL");
    MyComponent->SetName(MyComponent->Interface().Info().DefaultName);
    InsertModel(blob, MyComponent.release(), true);
  }
}

PSphericalBlobComponent *PPovParser::ParseSphericalBlobComponent() {
  PAutoPointer<PSphericalBlobComponent> SphericalBlobComponent(
      CreateBlobModel<PSphericalBlobComponent>(idSphericalBlobComponent));
  RVL_PARSER_CHECK(SphericalBlobComponent.get() != nullptr, "SphericalBlobComponent.get() != NULL");
  ExpectToken(tkSphere);
  ExpectOpeningBrace("sphere");
  Vector3D Centre;
  ToVector3D(Centre, ParseExpression(true, true));
  // The centre becomes the component's translation and has to be set before the modifiers are
  // read, since transformations found there act on the same transform.
  SetComponentTranslation(*SphericalBlobComponent, Centre);
  ParseOptionalComma();
  const double Radius = ParseExpression(true, true).ToFloat();
  // The test is on the magnitude: 0.000005 is refused, while -0.5 passes and is stored with its
  // sign.
  if (std::fabs(Radius) < 0.00001)
    RaiseError("zero radius sphere");
  SphericalBlobComponent->Radius().SetValue(Radius, -1);
  ParseBlobComponentStrength(*this, SphericalBlobComponent.get());
  ParseBlobComponentModifiers(SphericalBlobComponent.get());
  ExpectClosingBrace("sphere");
  return SphericalBlobComponent.release();
}

PCylindricalBlobComponent *PPovParser::ParseCylindricalBlobComponent() {
  PAutoPointer<PCylindricalBlobComponent> CylindricalBlobComponent(
      CreateBlobModel<PCylindricalBlobComponent>(idCylindricalBlobComponent));
  RVL_PARSER_CHECK(CylindricalBlobComponent.get() != nullptr,
                   "CylindricalBlobComponent.get() != NULL");
  ExpectToken(tkCylinder);
  ExpectOpeningBrace("cylinder");
  double Radius = 0.0;
  double Height = 0.0;
  Matrix4D Frame;
  // Fills all three values by reference; Frame then places the component, again ahead of its
  // modifiers.
  ParseCylinderShape(Radius, Height, Frame);
  CylindricalBlobComponent->Radius().SetValue(Radius, -1);
  CylindricalBlobComponent->Height().SetValue(Height, -1);
  SetTransformMatrix(&CylindricalBlobComponent->Transform(), Frame);
  ParseBlobComponentStrength(*this, CylindricalBlobComponent.get());
  ParseBlobComponentModifiers(CylindricalBlobComponent.get());
  ExpectClosingBrace("cylinder");
  return CylindricalBlobComponent.release();
}

// Reads the form without braces, in the order strength, radius, centre: "component 1, 0.5, <0, 2,
// 0>" has strength 1 and radius 0.5. No modifiers are read here, so a pigment after the centre
// ends the component list and goes to the blob itself.
PSphericalBlobComponent *PPovParser::ParseComponentStatement() {
  PAutoPointer<PSphericalBlobComponent> SphericalBlobComponent(
      CreateBlobModel<PSphericalBlobComponent>(idSphericalBlobComponent));
  RVL_PARSER_CHECK(SphericalBlobComponent.get() != nullptr, "SphericalBlobComponent.get() != NULL");
  ExpectToken(tkComponent);
  SphericalBlobComponent->Strength().SetValue(ParseExpression(true, true).ToFloat(), -1);
  ParseOptionalComma();
  const double Radius = ParseExpression(true, false).ToFloat();
  if (std::fabs(Radius) < 0.00001)
    RaiseError("zero radius sphere");
  SphericalBlobComponent->Radius().SetValue(Radius, -1);
  ParseOptionalComma();
  Vector3D Centre;
  ToVector3D(Centre, ParseExpression(true, true));
  SetComponentTranslation(*SphericalBlobComponent, Centre);
  return SphericalBlobComponent.release();
}

// Accepts transformations and optical properties in any order and number, applying them as they
// come. The first other token is pushed back, and the caller checks that it is the closing brace.
void PPovParser::ParseBlobComponentModifiers(PBlobComponent *component) {
  RVL_PARSER_CHECK(component != nullptr, "rhs != NULL");
  for (;;) {
    GetToken();
    if (IsTransformationToken()) {
      UngetToken();
      ApplyTransformations(&component->Transform());
      continue;
    }
    switch (FTokenizer.FToken) {
    case tkFinish:
    case tkPigment:
    case tkTexture:
    case tkNormal:
      UngetToken();
      ParseBlobComponentOptical(component);
      continue;
    default:
      UngetToken();
      return;
    }
  }
}

} // namespace RVL
