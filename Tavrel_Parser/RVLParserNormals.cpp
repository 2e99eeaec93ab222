// Normal statements and normal-map entries: the patterned, list and bump-map bodies, their
// items and the normal's pattern modifiers.
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLParserOpticals.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

namespace RVL {

namespace {

using ParserOpticals::CreatedOptical;
using ParserOpticals::KeepTheTriangleWave;
using ParserOpticals::StartFromTheTriangleWave;
using ParserOpticals::TriangleWaved;

PNormal *DeclaredNormalOf(PPovSymbolData *Data) {
  auto *MyData = dynamic_cast<PTemplateSymbolData<PNormal *, tkNormalId> *>(Data);
  RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
  RVL_PARSER_CHECK(MyData->Target != nullptr, "MyData->Target != NULL");
  return MyData->Target;
}

void AttachNormalUVMapping(PNormal *Normal) {
  if (Normal->UVMapping() != nullptr)
    return;
  PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
  PPersistent *Made = PFactories::Factories().OpticalPropertyFactories().Create(0x70450000);
  auto *MyUVMapping = dynamic_cast<PUVMapping *>(Made);
  if (MyUVMapping == nullptr)
    delete Made;
  RVL_PARSER_CHECK(MyUVMapping != nullptr, "MyUVMapping != NULL");
  PAutoPointer<PUVMapping> Held(MyUVMapping);
  Normal->SetUVMapping(MyUVMapping);
  Held.release();
}

// The amount of a normal's bumps, which the renderer keeps on the normal whatever pattern it
// holds; false for a body that has none.
bool BumpDepthOf(const PNormalBody *Body, float &Depth) {
  if (const auto *List = dynamic_cast<const PNormalListNormalBody *>(Body))
    Depth = List->BumpDepth();
  else if (const auto *Blend = dynamic_cast<const PBlendMapNormalBody *>(Body))
    Depth = Blend->Pattern().BumpDepth();
  else if (const auto *Map = dynamic_cast<const PBumpMapNormalBody *>(Body))
    Depth = Map->BumpDepth();
  else
    return false;
  return true;
}

void SetBumpDepthOf(PNormalBody *Body, float Depth) {
  if (auto *List = dynamic_cast<PNormalListNormalBody *>(Body))
    List->SetBumpDepth(Depth);
  else if (auto *Blend = dynamic_cast<PBlendMapNormalBody *>(Body))
    Blend->Pattern().SetBumpDepth(Depth);
  else if (auto *Map = dynamic_cast<PBumpMapNormalBody *>(Body))
    Map->SetBumpDepth(Depth);
}

// Makes the normal's body one of class T: the body stays when it has that class; otherwise a new
// one takes its place with the old body's bump depth and copies of its normal and wave
// modifiers, and the old goes.
template <class T> T *ReplaceNormalBody(PNormal *Normal, std::uint32_t Id) {
  PNormalBody *Old = Normal->NormalBody();
  if (T *Same = dynamic_cast<T *>(Old))
    return Same;
  PAutoPointer<T> NormalBody(CreatedOptical<T>(Id));
  RVL_PARSER_CHECK(NormalBody.get() != nullptr, "NormalBody != NULL");
  if (Old != nullptr && Old->NormalModifier() != nullptr)
    NormalBody->SetNormalModifier(Old->NormalModifier()->Clone());
  if (Old != nullptr && Old->WaveModifier() != nullptr)
    NormalBody->SetWaveModifier(Old->WaveModifier()->Clone());
  float Depth = 0.0f;
  if (BumpDepthOf(Old, Depth))
    SetBumpDepthOf(NormalBody.get(), Depth);
  T *Body = NormalBody.release();
  Normal->SetNormalBody(Body);
  delete Old;
  return Body;
}

// Takes the body's map off and destroys it: its slope map if it has one, else its normal map.
void DropNormalBodyMap(PBlendMapNormalBody *Body) {
  if (PSlopeMap *Map = Body->SlopeMap()) {
    Body->SetSlopeMap(nullptr);
    delete Map;
  } else if (PNormalMap *NormalMap = Body->NormalMap()) {
    Body->SetNormalMap(nullptr);
    delete NormalMap;
  }
}

} // namespace

PNormal *PPovParser::ParseNormal(bool newItem, const PNormal *start) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkNormal);
  ExpectOpeningBrace("normal");
  bool UV = false;
  GetToken();
  while (FTokenizer.FToken == tkUvMapping) {
    UV = true;
    GetToken();
  }
  PAutoPointer<PNormal> Normal;
  if (FTokenizer.FToken == tkNormalId) {
    PNormal *Declared = DeclaredNormalOf(LastParsedSymbolData());
    GetToken();
    if (FTokenizer.FToken == tkRightCurly) {
      const bool NeedsUV = UV && Declared->UVMapping() == nullptr;
      if (!newItem && !NeedsUV)
        return Declared;
      PAutoPointer<PNormal> Copy(Declared->Clone());
      if (NeedsUV)
        AttachNormalUVMapping(Copy.get());
      return Copy.release();
    }
    UngetToken();
    PAutoPointer<PNormal> Copy(Declared->Clone());
    Normal = Copy;
  } else {
    UngetToken();
    RVL_PARSER_CHECK(DefaultNormal != nullptr, "DefaultNormal != NULL");
    RVL_PARSER_CHECK(DefaultNormal->NormalBody() != nullptr, "DefaultNormal->NormalBody() != NULL");
    const PNormal *From = start != nullptr ? start : DefaultNormal;
    RVL_PARSER_CHECK(From->NormalBody() != nullptr, "Start->NormalBody() != NULL");
    PAutoPointer<PNormal> Copy(From->Clone());
    Normal = Copy;
  }
  RVL_PARSER_CHECK(Normal.get() != nullptr, "Normal.get() != NULL");
  if (UV)
    AttachNormalUVMapping(Normal.get());
  ParseNormalBody(Normal.get());
  ExpectClosingBrace("normal");
  return Normal.release();
}

PNormal *PPovParser::ParseNormalMapEntry() {
  PStatementNesting Nesting(*this);
  bool UV = false;
  GetToken();
  while (FTokenizer.FToken == tkUvMapping) {
    UV = true;
    GetToken();
  }
  PAutoPointer<PNormal> Normal;
  if (FTokenizer.FToken == tkNormalId) {
    PAutoPointer<PNormal> Copy(DeclaredNormalOf(LastParsedSymbolData())->Clone());
    Normal = Copy;
  } else {
    UngetToken();
    RVL_PARSER_CHECK(DefaultNormal != nullptr, "DefaultNormal != NULL");
    RVL_PARSER_CHECK(DefaultNormal->NormalBody() != nullptr, "DefaultNormal->NormalBody() != NULL");
    PAutoPointer<PNormal> Copy(DefaultNormal->Clone());
    Normal = Copy;
  }
  RVL_PARSER_CHECK(Normal.get() != nullptr, "Normal.get() != NULL");
  if (UV)
    AttachNormalUVMapping(Normal.get());
  ParseNormalBody(Normal.get());
  return Normal.release();
}

PNormal *PPovParser::ParseNormalBody(PNormal *Normal) {
  RVL_PARSER_CHECK(Normal != nullptr, "Normal != NULL");
  RVL_PARSER_CHECK(Normal->NormalBody() != nullptr, "Normal->NormalBody() != NULL");
  GetToken();
  const int Token = FTokenizer.FToken;
  if (Token == tkFunction || Token == tkObject) {
    RaiseError(TokenDisplayName(Token) + " pattern is not currently supported by Tavrel3D");
  } else if (IsNormalPatternToken()) {
    UngetToken();
    ParsePatternedNormal(Normal);
  } else if (IsBrickCheckerHexagonToken()) {
    UngetToken();
    ParseListNormal(Normal);
  } else if (Token == tkBumpMap) {
    UngetToken();
    ParseBumpMapNormal(Normal);
  } else {
    UngetToken();
    Normal->Interface().InvokeParserOnNormalBody(*this);
  }
  return Normal;
}

PBlendMapNormalBody *PPovParser::ParsePatternedNormal(PNormal *Normal) {
  const bool Stayed = dynamic_cast<PBlendMapNormalBody *>(Normal->NormalBody()) != nullptr;
  PBlendMapNormalBody *Body = ReplaceNormalBody<PBlendMapNormalBody>(Normal, 0x70340000);
  PNormalPattern &Pattern = Body->Pattern();
  GetToken();
  RVL_PARSER_CHECK(IsNormalPatternToken(), "false && \"not here\"");
  const PNormalPattern::Pattern_Type Type = NormalPatternKind();
  // The kernel keeps the old kind while a slope map is held: the map goes first, so that the
  // pattern read is the one the keyword names.
  if (Type == PNormalPattern::ptAverage && Body->SlopeMap() != nullptr)
    DropNormalBodyMap(Body);
  KeepTheTriangleWave(*Body, Stayed && TriangleWaved<PNormalPattern>(Pattern.Pattern()),
                      TriangleWaved<PNormalPattern>(Type));
  Pattern.SetPattern(Type);
  if (FTokenizer.FToken == tkPigmentPattern) {
    UngetToken();
    Pattern.SetPattern(PNormalPattern::ptPigmentPattern);
    Body->SetPigment(ParsePatternPigment());
  } else if (FTokenizer.FToken != tkFacets) {
    UngetToken();
    ParsePattern(&Pattern, ToNormalPatternType(Pattern.Pattern()));
  } else {
    // The keyword gives the facets their size again, as the renderer does.
    Pattern.SetUseCoords(false);
    Pattern.SetSize(0.1f);
  }
  ParseBlendMapNormalBody(Normal, Body);
  if (Pattern.Pattern() == PNormalPattern::ptAverage && Body->NormalMap() == nullptr)
    RaiseError("average must have a normal_map");
  return Body;
}

PNormalListNormalBody *PPovParser::ParseListNormal(PNormal *Normal) {
  PNormalListNormalBody *Body = ReplaceNormalBody<PNormalListNormalBody>(Normal, 0x70360000);
  GetToken();
  const int Token = FTokenizer.FToken;
  RVL_PARSER_CHECK(IsBrickCheckerHexagonToken(), "false && \"not here\"");
  const int Maximum = Token == tkHexagon ? 3 : 2;
  Body->SetPatternType(Token == tkBrick     ? PNormalListNormalBody::ptBrick
                       : Token == tkChecker ? PNormalListNormalBody::ptChecker
                                            : PNormalListNormalBody::ptHexagon);
  GetToken();
  if (FTokenizer.FToken == tkNormal)
    while (Body->NormalCount() > 0) {
      PNormal *Last = Body->Normal(Body->NormalCount() - 1);
      Body->RemoveNormal(Last);
      delete Last;
    }
  // Each entry may be followed by a comma; the body items may then read another one before the
  // bump depth, as the renderer does.
  for (int Count = 0; FTokenizer.FToken == tkNormal && Count < Maximum; ++Count) {
    UngetToken();
    PAutoPointer<PNormal> Item(ParseNormal(true));
    Body->AddNormal(Item.release());
    ParseOptionalComma();
    GetToken();
  }
  UngetToken();
  ParseNormalListNormalBody(Normal, Body);
  return Body;
}

PBumpMapNormalBody *PPovParser::ParseBumpMapNormal(PNormal *Normal) {
  PBumpMapNormalBody *Body = ReplaceNormalBody<PBumpMapNormalBody>(Normal, 0x70480000);
  ExpectToken(tkBumpMap);
  ExpectOpeningBrace("bump_map");
  // The type the script names where the name's extension names none (as for image maps).
  const int Type = ParseBitmapTypeKeyword();
  Body->SetImageFileName(ParseImageFileName());
  if (Type != SystemBitmapType && Body->BitmapType() == PBumpMapNormalBody::btSys)
    Body->SetBitmapType(static_cast<PBumpMapNormalBody::Bitmap_Type>(Type));
  for (;;) {
    GetToken();
    const int Token = FTokenizer.FToken;
    if (Token == tkInterpolate) {
      // Truncated, as the renderer reads it.
      const int Kind = TruncateToInt(ParseExpression(true, true).ToFloat());
      if (Kind != 0 && Kind != 2 && Kind != 4)
        RaiseError("invalid interpolate type");
      Body->SetInterpolateType(static_cast<PBumpMapNormalBody::Interpolate_Type>(Kind / 2));
    } else if (Token == tkUseColor) {
      Body->SetUseIndex(false);
    } else if (Token == tkUseIndex) {
      Body->SetUseIndex(true);
    } else if (Token == tkBumpSize) {
      Body->SetBumpDepth(static_cast<float>(ParseExpression(true, true).ToFloat()));
    } else if (Token == tkOnce) {
      Body->SetOnce(true);
    } else if (Token == tkMapType) {
      int Stored = -1;
      switch (TruncateToInt(ParseExpression(true, true).ToFloat())) {
      case 0:
        Stored = 0;
        break;
      case 1:
        Stored = 1;
        break;
      case 2:
        Stored = 2;
        break;
      case 5:
        Stored = 3;
        break;
      case 8:
        Stored = 4;
        break;
      default:
        RaiseError("invalid map type");
      }
      Body->SetMapType(static_cast<PBumpMapNormalBody::Map_Type>(Stored));
    } else {
      UngetToken();
      break;
    }
  }
  ExpectClosingBrace("bump_map");
  ParseBumpMapNormalBody(Normal, Body);
  return Body;
}

// The optional comma and bump depth that open the items of every normal body. The renderer
// keeps one depth, which a bump_size before sets too: the kernel writes the normal modifier's
// bump size last, so a modifier takes the depth read here.
template <class BODY>
void PPovParser::ParseNormalBumpDepth(PNormalBody *Owner, BODY *Body, void (BODY::*Set)(float)) {
  ParseOptionalComma();
  if (!NextTokenStartsExpression())
    return;
  const float Depth = static_cast<float>(ParseExpression(true, true).ToFloat());
  (Body->*Set)(Depth);
  if (Owner->NormalModifier() != nullptr)
    Owner->NormalModifier()->SetBumpSize(Depth);
}

// The wave and normal modifiers that every normal body takes; false, with the token put back,
// when the current token is neither.
bool PPovParser::ParseNormalBodyModifier(PNormalBody *Body) {
  if (IsWaveModifierToken()) {
    UngetToken();
    if (auto *Patterned = dynamic_cast<PBlendMapNormalBody *>(Body))
      StartFromTheTriangleWave(*Body,
                               TriangleWaved<PNormalPattern>(Patterned->Pattern().Pattern()));
    Body->SetWaveModifier(ParseWaveModifier(Body->WaveModifier()));
    return true;
  }
  const int Token = FTokenizer.FToken;
  if (Token == tkAccuracy || Token == tkBumpSize || Token == tkNoBumpScale) {
    UngetToken();
    // A new modifier's bump size, written after the body's depth, is that depth until the
    // script names one.
    float Depth = 0.0f;
    if (Body->NormalModifier() == nullptr && BumpDepthOf(Body, Depth)) {
      PAutoPointer<PNormalModifier> Made(CreatedOptical<PNormalModifier>(0x70470000));
      RVL_PARSER_CHECK(Made.get() != nullptr, "Modifier.get() != NULL");
      Made->SetBumpSize(Depth);
      Body->SetNormalModifier(Made.release());
    }
    Body->SetNormalModifier(ParseNormalModifier(Body->NormalModifier()));
    return true;
  }
  return false;
}

POpticalAttribute *PPovParser::ParseNormalListNormalBody(PNormal *Normal,
                                                         PNormalListNormalBody *Body) {
  RVL_PARSER_CHECK(Normal != nullptr, "Normal != NULL");
  RVL_PARSER_CHECK(Body != nullptr, "NormalBody != NULL");
  RVL_PARSER_CHECK(Normal->NormalBody() == Body, "Normal->NormalBody() == NormalBody");
  ParseNormalBumpDepth(Body, Body, &PNormalListNormalBody::SetBumpDepth);
  for (;;) {
    ParseNormalPatternModifiers(Normal);
    GetToken();
    if (ParseNormalBodyModifier(Body))
      continue;
    const int Token = FTokenizer.FToken;
    const bool Brick = Body->PatternType() == PNormalListNormalBody::ptBrick;
    if (Token == tkBrickSize) {
      if (!Brick)
        RaiseError("brick _size can only be used with brick");
      Vector3D Size(0, 0, 0);
      ToVector3D(Size, ParseExpression(true, true));
      Body->SetBrickSizeX(static_cast<float>(Size[0]));
      Body->SetBrickSizeY(static_cast<float>(Size[1]));
      Body->SetBrickSizeZ(static_cast<float>(Size[2]));
    } else if (Token == tkMortar) {
      if (!Brick)
        RaiseError("mortar can only be used with brick");
      Body->SetMortar(static_cast<float>(ParseExpression(true, true).ToFloat()));
    } else {
      UngetToken();
      return Normal;
    }
  }
}

POpticalAttribute *PPovParser::ParseBlendMapNormalBody(PNormal *Normal, PBlendMapNormalBody *Body) {
  RVL_PARSER_CHECK(Normal != nullptr, "Normal != NULL");
  RVL_PARSER_CHECK(Body != nullptr, "NormalBody != NULL");
  RVL_PARSER_CHECK(Normal->NormalBody() == Body, "Normal->NormalBody() == NormalBody");
  PNormalPattern &Pattern = Body->Pattern();
  ParseNormalBumpDepth(Body, &Pattern, &PNormalPattern::SetBumpDepth);
  for (;;) {
    ParseNormalPatternModifiers(Normal);
    GetToken();
    if (ParseNormalBodyModifier(Body))
      continue;
    const int Token = FTokenizer.FToken;
    const PNormalPattern::Pattern_Type Kind = Pattern.Pattern();
    if (Token == tkCoords || Token == tkSize) {
      if (Kind != PNormalPattern::ptFacets)
        RaiseError(std::string("keyword '") + FTokenizer.FText +
                   "' cannot be used with this pattern");
      const float Value = static_cast<float>(ParseExpression(true, true).ToFloat());
      // As in the renderer, coords are used once given, and the size counts with them.
      if (Token == tkCoords) {
        Pattern.SetUseCoords(true);
        Pattern.SetCoords(Value);
      } else {
        Pattern.SetSize(Value);
      }
    } else if (IsPatternSpecificToken()) {
      // Facets and pigment_pattern have no parameters of this kind.
      if (Kind == PNormalPattern::ptFacets || Kind == PNormalPattern::ptPigmentPattern)
        RaiseError(std::string("keyword '") + FTokenizer.FText +
                   "' cannot be used with this pattern");
      UngetToken();
      ParsePatternSpecificKeywords(&Pattern, ToNormalPatternType(Kind));
    } else if (Token == tkNormalMap) {
      DropNormalBodyMap(Body);
      UngetToken();
      FAverageMapWeights = Kind == PNormalPattern::ptAverage;
      Body->SetNormalMap(ParseNormalMap(true));
    } else if (Token == tkSlopeMap) {
      if (Kind == PNormalPattern::ptAverage)
        RaiseError("cannot use slope_map with this pattern");
      DropNormalBodyMap(Body);
      UngetToken();
      Body->SetSlopeMap(ParseSlopeMap(true));
    } else {
      UngetToken();
      return Normal;
    }
  }
}

POpticalAttribute *PPovParser::ParseBumpMapNormalBody(PNormal *Normal, PBumpMapNormalBody *Body) {
  RVL_PARSER_CHECK(Normal != nullptr, "Normal != NULL");
  RVL_PARSER_CHECK(Body != nullptr, "NormalBody != NULL");
  RVL_PARSER_CHECK(Normal->NormalBody() == Body, "Normal->NormalBody() == NormalBody");
  ParseNormalBumpDepth(Body, Body, &PBumpMapNormalBody::SetBumpDepth);
  for (;;) {
    ParseNormalPatternModifiers(Normal);
    GetToken();
    if (ParseNormalBodyModifier(Body))
      continue;
    UngetToken();
    return Normal;
  }
}

bool PPovParser::ParseNormalPatternModifiers(PNormal *Normal) {
  RVL_PARSER_CHECK(Normal != nullptr, "Normal != NULL");
  bool Read = false;
  while (ParseCommonPatternModifier(Normal))
    Read = true;
  return Read;
}

// ---- The pigment of a pigment_pattern

PPigment *PPovParser::ParsePatternPigment() {
  PPigment *Read = ParsePigment(false, true);
  if (Read->Parent() == nullptr) {
    PAutoPointer<PPigment> Owned(Read);
    // A text evaluated on its own has no scene to hold the pattern's pigment.
    if (Scene == nullptr)
      RaiseError("scene items cannot be made outside an import");
    // A pigment still under a name the kernel gave it is named for its use.
    const std::string &Name = Read->Name();
    const bool Unnamed = Name == "autonamed" || Name == Read->Interface().Info().DefaultName;
    Read->SetName(Unnamed ? std::string("PigmentForPattern") : TrimTrailingDigits(Name));
    InsertOpticalAttribute(&Scene->Attributes.Pigments, Owned.release(), false);
  }
  return Read;
}

} // namespace RVL
