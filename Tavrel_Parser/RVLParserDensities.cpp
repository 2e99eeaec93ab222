// Density statements and density-map entries: the patterned, list and solid colour bodies, their
// items and the density's pattern modifiers.
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLParserOpticals.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

namespace RVL {

namespace {

using ParserOpticals::CreatedOptical;

// The result still belongs to the symbol: no copy is made here, so a caller that means to change
// the density has to clone it first.
PDensity *DeclaredDensityOf(PPovSymbolData *Data) {
  auto *MyData = dynamic_cast<PTemplateSymbolData<PDensity *, tkDensityId> *>(Data);
  RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
  RVL_PARSER_CHECK(MyData->Target != nullptr, "MyData->Target != NULL");
  return MyData->Target;
}

// Makes the density's body one of class T: the body stays when it has that class; otherwise a
// new one takes its place with a copy of the old body's wave modifier, and the old one goes.
template <class T> T *ReplaceDensityBody(PDensity *Density, std::uint32_t Id) {
  PDensityBody *Old = Density->DensityBody();
  // A density without a body gives a null cast here and goes on to get a new one. When the class
  // already fits, everything the body holds stays, including its map or list items, and the
  // parsing that follows changes it in place.
  if (T *Same = dynamic_cast<T *>(Old))
    return Same;
  // The new body stays owned by the local pointer until the wave modifier has been cloned, so an
  // exception in between does not leak it.
  PAutoPointer<T> DensityBody(CreatedOptical<T>(Id));
  RVL_PARSER_CHECK(DensityBody.get() != nullptr, "DensityBody != NULL");
  if (Old != nullptr && Old->WaveModifier() != nullptr)
    DensityBody->SetWaveModifier(Old->WaveModifier()->Clone());
  T *Body = DensityBody.release();
  Density->SetDensityBody(Body);
  // The old body is deleted only after its modifier was cloned and the density points to the new
  // body. Any pointer to the old body taken before the call is dead from here on.
  delete Old;
  return Body;
}

// Takes the body's map off and destroys it: its colour map if it has one, else its density map.
void DropDensityBodyMap(PBlendMapDensityBody *Body) {
  if (PColorMap *Map = Body->ColorMap()) {
    // The body lets go of the map before the map is deleted, so it never points to freed memory.
    Body->SetColorMap(nullptr);
    delete Map;
  } else if (PDensityMap *DensityMap = Body->DensityMap()) {
    Body->SetDensityMap(nullptr);
    delete DensityMap;
  }
}

} // namespace

// With newItem false, a bare reference such as density { X } returns the symbol's own object,
// which the caller must not delete. In every other case the result is a fresh density that the
// caller owns.
PDensity *PPovParser::ParseDensity(bool newItem) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkDensity);
  ExpectOpeningBrace("density");
  GetToken();
  PAutoPointer<PDensity> Density;
  if (FTokenizer.FToken == tkDensityId) {
    PDensity *Declared = DeclaredDensityOf(LastParsedSymbolData());
    GetToken();
    // The closing brace is consumed by this look ahead, so this path returns without expecting
    // another one. With anything else after the identifier, the token goes back and a copy is
    // modified, which leaves the declared density as it was.
    if (FTokenizer.FToken == tkRightCurly)
      return newItem ? Declared->Clone() : Declared;
    UngetToken();
    PAutoPointer<PDensity> Copy(Declared->Clone());
    Density = Copy;
  } else {
    UngetToken();
    RVL_PARSER_CHECK(DefaultDensity != nullptr, "DefaultDensity != NULL");
    RVL_PARSER_CHECK(DefaultDensity->DensityBody() != nullptr,
                     "DefaultDensity->DensityBody() != NULL");
    // Starting from a copy of the default density gives values to whatever the statement leaves
    // out, and keeps the default itself unchanged.
    PAutoPointer<PDensity> Copy(DefaultDensity->Clone());
    Density = Copy;
  }
  RVL_PARSER_CHECK(Density.get() != nullptr, "Density.get() != NULL");
  ParseDensityBody(Density.get());
  ExpectClosingBrace("density");
  return Density.release();
}

// An entry is read without the density keyword or braces, so it ends at the first token that no
// body or modifier parser takes. Unlike ParseDensity, it clones a declared density even when
// nothing follows the identifier, so the caller always owns the result.
PDensity *PPovParser::ParseDensityMapEntry() {
  PStatementNesting Nesting(*this);
  GetToken();
  PAutoPointer<PDensity> Density;
  if (FTokenizer.FToken == tkDensityId) {
    PAutoPointer<PDensity> Copy(DeclaredDensityOf(LastParsedSymbolData())->Clone());
    Density = Copy;
  } else {
    UngetToken();
    RVL_PARSER_CHECK(DefaultDensity != nullptr, "DefaultDensity != NULL");
    RVL_PARSER_CHECK(DefaultDensity->DensityBody() != nullptr,
                     "DefaultDensity->DensityBody() != NULL");
    PAutoPointer<PDensity> Copy(DefaultDensity->Clone());
    Density = Copy;
  }
  RVL_PARSER_CHECK(Density.get() != nullptr, "Density.get() != NULL");
  ParseDensityBody(Density.get());
  return Density.release();
}

// Picks the body parser from the next token. The colour test only peeks; the other branches push
// the token back, because the method they call reads its keyword again. The density passed in is
// also the one returned, though its body may have been replaced.
PDensity *PPovParser::ParseDensityBody(PDensity *Density) {
  RVL_PARSER_CHECK(Density != nullptr, "Density != NULL");
  RVL_PARSER_CHECK(Density->DensityBody() != nullptr, "Density->DensityBody() != NULL");
  if (NextTokenIsColourKeyword()) {
    ParseSolidColorDensity(Density);
    return Density;
  }
  GetToken();
  const int Token = FTokenizer.FToken;
  if (Token == tkFunction || Token == tkObject) {
    RaiseError(TokenDisplayName(Token) + " pattern is not currently supported by Tavrel3D");
  } else if (Token == tkFacets) {
    RaiseError(TokenDisplayName(Token) + " pattern cannot be used with densities");
  } else if (IsBrickCheckerHexagonToken()) {
    UngetToken();
    ParseListDensity(Density);
  } else if (IsDensityPatternToken()) {
    UngetToken();
    ParsePatternedDensity(Density);
  } else {
    UngetToken();
    // No keyword here names a new kind of body, so the present one stays and the density's
    // interface carries on the parsing for it. This is how a copied density can be changed without
    // repeating its pattern.
    Density->Interface().InvokeParserOnDensityBody(*this);
  }
  return Density;
}

PBlendMapDensityBody *PPovParser::ParsePatternedDensity(PDensity *Density) {
  PBlendMapDensityBody *Body = ReplaceDensityBody<PBlendMapDensityBody>(Density, 0x70400000);
  PDensityPattern &Pattern = Body->Pattern();
  GetToken();
  RVL_PARSER_CHECK(IsDensityPatternToken(), "false && \"not here\"");
  // The kind is taken from the current token, so it must be read before the token is pushed back
  // for ParsePattern.
  const PDensityPattern::Pattern_Type Type = DensityPatternKind();
  // The kernel keeps the old kind while a colour map is held: the map goes first, so that the
  // pattern read is the one the keyword names.
  if (Type == PDensityPattern::ptAverage && Body->ColorMap() != nullptr)
    DropDensityBodyMap(Body);
  Pattern.SetPattern(Type);
  UngetToken();
  if (Type == PDensityPattern::ptPigmentPattern) {
    Pattern.SetPattern(PDensityPattern::ptPigmentPattern);
    Body->SetPigment(ParsePatternPigment());
  } else {
    ParsePattern(&Pattern, ToDensityPatternType(Pattern.Pattern()));
  }
  ParseBlendMapDensityBody(Density, Body);
  // This can be checked only now, because the map comes after the pattern keyword. A density_map
  // kept from a copied density also satisfies it.
  if (Pattern.Pattern() == PDensityPattern::ptAverage && Body->DensityMap() == nullptr)
    RaiseError("average must have a density_map");
  return Body;
}

PDensityListDensityBody *PPovParser::ParseListDensity(PDensity *Density) {
  PDensityListDensityBody *Body = ReplaceDensityBody<PDensityListDensityBody>(Density, 0x70390000);
  GetToken();
  const int Token = FTokenizer.FToken;
  RVL_PARSER_CHECK(IsBrickCheckerHexagonToken(), "false && \"not here\"");
  // A hexagon takes up to three densities, brick and checker up to two. With checker and three
  // densities, the loop below reads two and pushes the third back.
  const int Maximum = Token == tkHexagon ? 3 : 2;
  Body->SetPatternType(Token == tkBrick     ? PDensityListDensityBody::ptBrick
                       : Token == tkChecker ? PDensityListDensityBody::ptChecker
                                            : PDensityListDensityBody::ptHexagon);
  GetToken();
  // Old items are dropped only when a new list really starts; a pattern keyword with no density
  // after it keeps the items the body already had.
  if (FTokenizer.FToken == tkDensity)
    while (Body->DensityCount() > 0) {
      PDensity *Last = Body->Density(Body->DensityCount() - 1);
      Body->RemoveDensity(Last);
      delete Last;
    }
  // Each entry may be followed by a comma.
  for (int Count = 0; FTokenizer.FToken == tkDensity && Count < Maximum; ++Count) {
    UngetToken();
    // Asking for a new item matters here: the list deletes its items when they are replaced, and a
    // borrowed density would take the declared symbol's object with it.
    PAutoPointer<PDensity> Item(ParseDensity(true));
    Body->AddDensity(Item.release());
    ParseOptionalComma();
    GetToken();
  }
  UngetToken();
  ParseDensityListDensityBody(Density, Body);
  return Body;
}

PSolidColorDensityBody *PPovParser::ParseSolidColorDensity(PDensity *Density) {
  PSolidColorDensityBody *Body = ReplaceDensityBody<PSolidColorDensityBody>(Density, 0x70680000);
  // The caller only peeked at the colour, so ParseColour reads it from its first token.
  ToColour(Body->Color, ParseColour());
  ParseSolidColorDensityBody(Density, Body);
  return Body;
}

// The wave modifier every density body takes; false when the current token is none of its.
bool PPovParser::ParseDensityBodyWave(PDensityBody *Body) {
  // On false the token stays current and is not pushed back, so the calling loop can go on to test
  // it against its own keywords.
  if (!IsWaveModifierToken())
    return false;
  UngetToken();
  // The cast is null for list and solid colour bodies, which have no pattern, so they skip this
  // step. It has to come before the next statement, which passes the body's present modifier to
  // the wave parser.
  if (auto *Patterned = dynamic_cast<PBlendMapDensityBody *>(Body))
    ParserOpticals::StartFromTheTriangleWave(
        *Body, ParserOpticals::TriangleWaved<PDensityPattern>(Patterned->Pattern().Pattern()));
  Body->SetWaveModifier(ParseWaveModifier(Body->WaveModifier()));
  return true;
}

POpticalAttribute *PPovParser::ParseDensityListDensityBody(PDensity *Density,
                                                           PDensityListDensityBody *Body) {
  RVL_PARSER_CHECK(Density != nullptr, "Density != NULL");
  RVL_PARSER_CHECK(Body != nullptr, "DensityBody != NULL");
  // Modifiers are written to the density and items to the body, so both arguments must describe
  // the same object.
  RVL_PARSER_CHECK(Density->DensityBody() == Body, "Density->DensityBody() == DensityBody");
  // Each round reads all pattern modifiers first, then one wave or brick item, so these may be
  // mixed in any order. The first token that fits none is pushed back for the caller.
  for (;;) {
    ParseDensityModifiers(Density);
    GetToken();
    if (ParseDensityBodyWave(Body))
      continue;
    const int Token = FTokenizer.FToken;
    const bool Brick = Body->PatternType() == PDensityListDensityBody::ptBrick;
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
      return Density;
    }
  }
}

POpticalAttribute *PPovParser::ParseBlendMapDensityBody(PDensity *Density,
                                                        PBlendMapDensityBody *Body) {
  RVL_PARSER_CHECK(Density != nullptr, "Density != NULL");
  RVL_PARSER_CHECK(Body != nullptr, "DensityBody != NULL");
  RVL_PARSER_CHECK(Density->DensityBody() == Body, "Density->DensityBody() == DensityBody");
  PDensityPattern &Pattern = Body->Pattern();
  for (;;) {
    ParseDensityModifiers(Density);
    GetToken();
    if (ParseDensityBodyWave(Body))
      continue;
    const int Token = FTokenizer.FToken;
    if (IsPatternSpecificToken()) {
      // A pigment_pattern has no parameters of this kind.
      if (Pattern.Pattern() == PDensityPattern::ptPigmentPattern)
        RaiseError(std::string("keyword '") + FTokenizer.FText +
                   "' cannot be used with this pattern");
      UngetToken();
      ParsePatternSpecificKeywords(&Pattern, ToDensityPatternType(Pattern.Pattern()));
    } else if (Token == tkColorMap) {
      if (Pattern.Pattern() == PDensityPattern::ptAverage)
        RaiseError("cannot use color_map with this pattern");
      // A body holds one map at a time, so the old one goes before the new one is read, whichever
      // kind it was. After a color_map and then a density_map, only the density_map remains.
      DropDensityBodyMap(Body);
      UngetToken();
      Body->SetColorMap(ParseColorMap(true));
    } else if (Token == tkDensityMap) {
      DropDensityBodyMap(Body);
      UngetToken();
      // Set for every density_map, to false as well, so that the value from an earlier map does
      // not carry over into this one.
      FAverageMapWeights = Pattern.Pattern() == PDensityPattern::ptAverage;
      Body->SetDensityMap(ParseDensityMap(true));
    } else {
      UngetToken();
      return Density;
    }
  }
}

POpticalAttribute *PPovParser::ParseSolidColorDensityBody(PDensity *Density,
                                                          PSolidColorDensityBody *Body) {
  RVL_PARSER_CHECK(Density != nullptr, "Density != NULL");
  RVL_PARSER_CHECK(Body != nullptr, "DensityBody != NULL");
  RVL_PARSER_CHECK(Density->DensityBody() == Body, "Density->DensityBody() == DensityBody");
  // A solid colour has no items of its own, so only modifiers and the wave are read before the
  // token goes back.
  for (;;) {
    ParseDensityModifiers(Density);
    GetToken();
    if (ParseDensityBodyWave(Body))
      continue;
    UngetToken();
    return Density;
  }
}

// Reads modifiers until one attempt finds none; true means that at least one was read.
bool PPovParser::ParseDensityModifiers(PDensity *Density) {
  RVL_PARSER_CHECK(Density != nullptr, "Density != NULL");
  bool Read = false;
  while (ParseCommonPatternModifier(Density))
    Read = true;
  return Read;
}

} // namespace RVL
