/*
 * Parses fog, rainbow and sky_sphere statements into kernel models. Each parser first calls
 * StartAtmosphereItem, which supplies a declared item, a copy of one or a fresh model. It then
 * applies keywords in script order until it meets a token it does not handle, which goes back for
 * the closing brace check. The item stays in a PAutoPointer until it is returned, so an error on
 * the way frees what the parser owns. Colour maps and pigments that have no parent yet are put
 * into the scene's attribute collections before the item is linked to them.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

namespace RVL {

namespace {

template <class T> T *CreateAtmosphereModel(std::uint32_t Id) {
  // Charged before anything is created, so a refused charge leaves nothing to free.
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  PModel *Made = PFactories::Factories().ModelFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  // A model of another class is deleted and null returned, which the parsers check for; a null
  // from the factory ends here too, and deleting it does nothing.
  if (Result == nullptr)
    delete Made;
  return Result;
}

void SetAtmosphereVector(PVectorParameter &Parameter, const Vector3D &Value) {
  Parameter.X().SetValue(Value[0], -1);
  Parameter.Y().SetValue(Value[1], -1);
  Parameter.Z().SetValue(Value[2], -1);
}

} // namespace

// The common start: a declared item of the kind, alone or with keywords after it, or a new one.
// Returns true when the statement is already complete (a bare identifier).
template <class T, int IdToken>
bool PPovParser::StartAtmosphereItem(PAutoPointer<T> &Item, bool newItem, std::uint32_t classId,
                                     const char *word) {
  ExpectOpeningBrace(word);
  GetToken();
  if (FTokenizer.FToken == IdToken) {
    auto *MyData = dynamic_cast<PTemplateSymbolData<T *, IdToken> *>(LastParsedSymbolData());
    RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
    RVL_PARSER_CHECK(MyData->Target != nullptr, "MyData->Target != NULL");
    T *Declared = MyData->Target;
    GetToken();
    const bool Bare = FTokenizer.FToken == tkRightCurly;
    // The declared item itself is handed out here, without ownership. The pointer the caller gets
    // is the one the symbol still holds, so changing it would change the declaration. With newItem
    // set, even a bare identifier is copied.
    if (Bare && !newItem) {
      Item.Reset(Declared, false);
      return true;
    }
    PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
    Item.Reset(dynamic_cast<T *>(Declared->Clone()), true);
    RVL_PARSER_CHECK(Item.get() != nullptr, "Copy.get() != NULL");
    // The declared item is hidden from the render; its copy is the script's to show.
    Item->SetVisibleInRender(true);
    // For a bare identifier the closing brace has now been read, so the caller must return without
    // expecting another. Otherwise this token is the first keyword and goes back for the caller's
    // loop.
    if (!Bare)
      UngetToken();
    return Bare;
  }
  UngetToken();
  Item.Reset(CreateAtmosphereModel<T>(classId), true);
  return false;
}

PFog *PPovParser::ParseFog(bool newItem) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkFog);
  PAutoPointer<PFog> Fog;
  if (StartAtmosphereItem<PFog, tkFogId>(Fog, newItem, idFog, "fog"))
    return Fog.release();
  // Catches a new model that could not be created as a fog.
  RVL_PARSER_CHECK(Fog.get() != nullptr, "Fog.get() != NULL");
  for (;;) {
    GetToken();
    const int Next = FTokenizer.FToken;
    // The token is only looked at here, because ParseColour has to read the colour keyword or
    // identifier itself. If it is neither, it is read again below.
    UngetToken();
    if (NextTokenIsColourKeyword() || Next == tkColorId) {
      const PPovVector C = ParseColour();
      Fog->Color().Red().SetValue(C[0], -1);
      Fog->Color().Green().SetValue(C[1], -1);
      Fog->Color().Blue().SetValue(C[2], -1);
      Fog->Color().Filter().SetValue(C[3], -1);
      Fog->Color().Transmit().SetValue(C[4], -1);
      continue;
    }
    GetToken();
    if (IsTransformationToken()) {
      UngetToken();
      ApplyTransformations(&Fog->Transform());
      continue;
    }
    Vector3D V;
    switch (FTokenizer.FToken) {
    case tkFogType: {
      const int Type = ParseExpression(true, true).ToInt();
      if (Type != 1 && Type != 2)
        RaiseError("fog type can only be '1' (constant fog) or '2' (ground fog)");
      // The script counts fog types from 1 and the enumeration from 0, so type 2 is stored as
      // Fog_Type(1).
      Fog->SetFogType(PFog::Fog_Type(Type - 1));
      continue;
    }
    case tkDistance:
      Fog->Distance().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkFogOffset:
      Fog->FogOffset().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkFogAlt:
      Fog->FogAlt().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkTurbulence:
      ToVector3D(V, ParseExpression(true, true));
      SetAtmosphereVector(Fog->Turbulence(), V);
      continue;
    case tkTurbDepth:
      Fog->TurbDepth().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkOmega:
      Fog->Omega().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkLambda:
      Fog->Lambda().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkOctaves:
      Fog->SetOctaves(ParseExpression(true, true).ToInt());
      continue;
    case tkUp:
      ToVector3D(V, ParseExpression(true, true));
      SetAtmosphereVector(Fog->Up(), V);
      continue;
    // The closing brace arrives here too. This break leaves only the switch and falls to the one
    // that ends the loop, which is why every handled keyword uses continue.
    default:
      UngetToken();
      break;
    }
    break;
  }
  ExpectClosingBrace("fog");
  return Fog.release();
}

PRainbow *PPovParser::ParseRainbow(bool newItem) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkRainbow);
  PAutoPointer<PRainbow> Rainbow;
  if (StartAtmosphereItem<PRainbow, tkRainbowId>(Rainbow, newItem, idRainbow, "rainbow"))
    return Rainbow.release();
  RVL_PARSER_CHECK(Rainbow.get() != nullptr, "Rainbow.get() != NULL");
  // The two angles are checked against each other once both are known: either may come first.
  float Arc = static_cast<float>(Rainbow->ArcAngle().Value(-1));
  // Both angles start from the item's current values, so a copied rainbow that is given just one
  // of them is still checked against the other.
  float Falloff = static_cast<float>(Rainbow->FalloffAngle().Value(-1));
  bool ArcGiven = false, FalloffGiven = false;
  for (;;) {
    GetToken();
    Vector3D V;
    switch (FTokenizer.FToken) {
    case tkAngle:
      Rainbow->Angle().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkWidth:
      Rainbow->Width().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkDistance:
      Rainbow->Distance().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkJitter:
      Rainbow->Jitter().SetValue(ParseExpression(true, true).ToFloat(), -1);
      continue;
    case tkArcAngle:
      Arc = static_cast<float>(ParseExpression(true, true).ToFloat());
      if (Arc < 0.0f || Arc > 360.0f)
        RaiseError("illegal arc_angle value");
      ArcGiven = true;
      continue;
    case tkFalloffAngle:
      Falloff = static_cast<float>(ParseExpression(true, true).ToFloat());
      if (Falloff < 0.0f || Falloff > 360.0f)
        RaiseError("illegal falloff_angle value");
      FalloffGiven = true;
      continue;
    case tkDirection:
      ToVector3D(V, ParseExpression(true, true));
      // The limit applies to the squared length, so vectors shorter than about 0.0032 count as
      // zero: <0.003, 0, 0> gives 0.000009 and is refused, <0.004, 0, 0> gives 0.000016 and
      // passes. NaN is refused as well.
      if (!(V.SqrLength() > 0.00001))
        RaiseError("rainbows direction vector is zero");
      SetAtmosphereVector(Rainbow->Direction(), V);
      continue;
    case tkUp:
      ToVector3D(V, ParseExpression(true, true));
      if (!(V.SqrLength() > 0.00001))
        RaiseError("rainbows up vector is zero");
      SetAtmosphereVector(Rainbow->Up(), V);
      continue;
    case tkColorMap: {
      UngetToken();
      PColorMap *Map = ParseColorMap(false);
      // A map without a parent is new and belongs to nobody yet. Held owns it until the insertion
      // has succeeded; a map that already has a parent is used where it is.
      if (Map->Parent() == nullptr) {
        PAutoPointer<PColorMap> Held(Map);
        RaiseUnlessSceneForDeclaration();
        Map->SetName("RainbowColorMap");
        InsertOpticalAttribute(&Scene->Attributes.ColorMaps, Map, false);
        Held.release();
      }
      Rainbow->SetColorMap(Map);
      continue;
    }
    default:
      UngetToken();
      break;
    }
    break;
  }
  ExpectClosingBrace("rainbow");
  // Without a falloff angle of its own the rainbow fades over its whole arc.
  if (ArcGiven && !FalloffGiven && Falloff > Arc)
    Falloff = Arc;
  // With arc_angle 90 given and a current falloff of 180, the falloff has just become 90 and
  // passes. If the script gives both values, or only a falloff above the current arc, the conflict
  // is an error.
  if (Arc < Falloff)
    RaiseError("arc_angle value is smaller than falloff_angle value");
  // The smaller one first, so that no constraint between the two ever sees a crossing.
  Rainbow->FalloffAngle().SetValue(Falloff, -1);
  Rainbow->ArcAngle().SetValue(Arc, -1);
  // The repeat matters if a constraint held the first write down to the old arc. Going from arc 50
  // and falloff 30 to arc 120 and falloff 100, the first write could stop at 50, and this one
  // stores 100 once the arc is raised.
  Rainbow->FalloffAngle().SetValue(Falloff, -1);
  return Rainbow.release();
}

PSkySphere *PPovParser::ParseSkySphere(bool newItem) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkSkySphere);
  PAutoPointer<PSkySphere> SkySphere;
  if (StartAtmosphereItem<PSkySphere, tkSkySphereId>(SkySphere, newItem, idSkySphere, "sky_sphere"))
    return SkySphere.release();
  RVL_PARSER_CHECK(SkySphere.get() != nullptr, "SkySphere.get() != NULL");
  for (;;) {
    GetToken();
    if (IsTransformationToken()) {
      // ApplyTransformations reads the keyword itself, so it is put back first.
      UngetToken();
      ApplyTransformations(&SkySphere->Transform());
      continue;
    }
    if (FTokenizer.FToken != tkPigment) {
      UngetToken();
      break;
    }
    UngetToken();
    PPigment *Pigment = ParsePigment(false, false);
    if (Pigment->Parent() == nullptr) {
      PAutoPointer<PPigment> Held(Pigment);
      // Must come before Scene is used below; Held frees the pigment if this raises.
      RaiseUnlessSceneForDeclaration();
      Pigment->SetName("SkySpherePigment");
      InsertOpticalAttribute(&Scene->Attributes.Pigments, Pigment, false);
      Held.release();
    }
    // Runs once for each pigment statement, in script order, so several pigments can be added to
    // one sky sphere.
    SkySphere->AddPigment(Pigment);
  }
  ExpectClosingBrace("sky_sphere");
  return SkySphere.release();
}

} // namespace RVL
