// Materials and their merge, interiors, media, and the slope, normal, density and texture maps.
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLParserOpticals.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace RVL {

namespace {

// The memory charge comes before the object exists, so a refused charge leaves nothing to free.
// The factory picks the class from Id and the cast confirms that it is a T. An object of another
// class is deleted here and null is returned, so a mismatch between T and Id shows up as a null
// that the caller has to test.
template <class T> T *NewMaterialOptical(std::uint32_t Id) {
  PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
  PPersistent *Made = PFactories::Factories().OpticalFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

// Id is part of the symbol data's type, so data declared under another token fails the cast even
// where the target class is the same. The pointer returned still belongs to the symbol: the
// callers clone it before they change it.
template <class T, int Id> T *DeclaredMaterialItem(PPovSymbolData *Data) {
  auto *MyData = dynamic_cast<PTemplateSymbolData<T *, Id> *>(Data);
  RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
  RVL_PARSER_CHECK(MyData->Target != nullptr, "MyData->Target != NULL");
  return MyData->Target;
}

} // namespace

// ---- Materials

PMaterial *PPovParser::ParseMaterial(bool newItem) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkMaterial);
  ExpectOpeningBrace("material");
  GetToken();
  PAutoPointer<PMaterial> Material;
  // An identifier followed at once by the closing brace names the declared material itself. With
  // newItem false the caller then gets the symbol's own object, which it must neither change nor
  // delete. If anything follows the identifier, a clone is made whatever newItem says, so that the
  // added items do not alter the declaration.
  if (FTokenizer.FToken == tkMaterialId) {
    PMaterial *Declared = DeclaredMaterialItem<PMaterial, tkMaterialId>(LastParsedSymbolData());
    GetToken();
    if (FTokenizer.FToken == tkRightCurly)
      return newItem ? Declared->Clone() : Declared;
    UngetToken();
    PAutoPointer<PMaterial> Copy(Declared->Clone());
    Material = Copy;
  } else {
    UngetToken();
    PAutoPointer<PMaterial> Made(NewMaterialOptical<PMaterial>(0x70000000));
    Material = Made;
  }
  RVL_PARSER_CHECK(Material.get() != nullptr, "Material.get() != NULL");
  ParseMaterialItems(Material.get());
  ExpectClosingBrace("material");
  return Material.release();
}

// Reads items until a token that starts none of them. That token is put back, not reported, so
// that the caller decides what may follow; ParseMaterial then expects the closing brace there.
void PPovParser::ParseMaterialItems(PMaterial *material) {
  RVL_PARSER_CHECK(material != nullptr, "Material != NULL");
  for (;;) {
    GetToken();
    if (IsTransformationToken()) {
      UngetToken();
      // The pattern used throughout this code: the auto pointer owns the new object while it is
      // handed to its parent and gives it up after that call has returned. If the call throws, the
      // object is still freed.
      PAutoPointer<PPatternTransform> Transform(ParsePatternTransform());
      material->AddPatternTransform(Transform.get());
      Transform.release();
    } else if (FTokenizer.FToken == tkTexture) {
      // The renderer lays a later texture over the one the material holds.
      UngetToken();
      // The new texture is parsed in full before the old one is detached, so an error inside the
      // statement leaves the material's texture in place.
      PAutoPointer<PTexture> Texture(ParseTexture(true, true, false));
      PAutoPointer<PTexture> Base(material->Texture());
      if (Base.get() != nullptr)
        material->SetTexture(nullptr);
      // Both textures are given away to LayerTextures, the lower one first. Base is null for the
      // material's first texture, so LayerTextures has to accept that.
      PAutoPointer<PTexture> Result(LayerTextures(Base.release(), Texture.release()));
      material->SetTexture(Result.get());
      Result.release();
    } else if (FTokenizer.FToken == tkInterior) {
      UngetToken();
      // The interior already held is passed in as the one to continue: a second interior statement
      // that names no identifier starts from a copy of the first. With interior { ior 1.5 }
      // interior { caustics 1 } both values end up set. The old interior is the source of that
      // copy, so it is deleted after the parse and not before.
      PAutoPointer<PInterior> Interior(ParseInterior(true, material->Interior()));
      if (PInterior *Old = material->Interior()) {
        material->SetInterior(nullptr);
        delete Old;
      }
      material->SetInterior(Interior.get());
      Interior.release();
    } else if (FTokenizer.FToken == tkInteriorTexture) {
      // Unlike a texture, a second interior_texture replaces the first instead of being layered
      // over it. The holder is made once and kept, and just the texture inside it is exchanged.
      PInteriorTexture *Holder = material->InteriorTexture();
      if (Holder == nullptr) {
        PAutoPointer<PInteriorTexture> MyInteriorTexture(
            NewMaterialOptical<PInteriorTexture>(0x70440000));
        RVL_PARSER_CHECK(MyInteriorTexture.get() != nullptr, "MyInteriorTexture != NULL");
        material->SetInteriorTexture(MyInteriorTexture.get());
        Holder = MyInteriorTexture.release();
      } else if (PTexture *Old = Holder->Texture()) {
        Holder->SetTexture(nullptr);
        delete Old;
      }
      UngetToken();
      PAutoPointer<PTexture> Texture(ParseTexture(true, true, true));
      Holder->SetTexture(Texture.get());
      Texture.release();
    } else {
      UngetToken();
      return;
    }
  }
}

// Takes ownership of newMaterial. Its useful parts are moved over to material and the rest is
// destroyed on return. The auto pointer is set up ahead of the checks, so newMaterial is freed
// when one of them fails too. Neither material may be a declared one, since both are changed here.
void PPovParser::MergeMaterial(PMaterial *material, PMaterial *newMaterial) {
  PAutoPointer<PMaterial> NewMaterial(newMaterial);
  RVL_PARSER_CHECK(material != nullptr, "Material != NULL");
  RVL_PARSER_CHECK(newMaterial != nullptr, "NewMaterial != NULL");
  RVL_PARSER_CHECK(newMaterial->Parent() == nullptr, "NewMaterial->Parent() == NULL");
  RVL_PARSER_CHECK(IsDeclaredItem(newMaterial) == false, "IsDeclaredItem( NewMaterial ) == false");
  RVL_PARSER_CHECK(IsDeclaredItem(material) == false, "IsDeclaredItem( Material ) == false");
  RVL_PARSER_CHECK(material->ObserversCount() <= 1, "Material->ObserversCount() <= 1");
  RVL_PARSER_CHECK(newMaterial->ObserversCount() == 0, "NewMaterial->ObserversCount() == 0");
  // A part is detached from newMaterial before it gets its next owner; otherwise it would be
  // destroyed a second time together with newMaterial. The incoming texture goes on top and the
  // one material already had stays below.
  if (PTexture *Top = newMaterial->Texture()) {
    newMaterial->SetTexture(nullptr);
    PAutoPointer<PTexture> HeldTop(Top);
    PAutoPointer<PTexture> Base(material->Texture());
    if (Base.get() != nullptr)
      material->SetTexture(nullptr);
    PAutoPointer<PTexture> Result(LayerTextures(Base.release(), HeldTop.release()));
    material->SetTexture(Result.get());
    Result.release();
  }
  PInteriorTexture *NewInterior = newMaterial->InteriorTexture();
  // Three cases follow. If both sides have an interior texture, the two are layered; if material
  // has a holder without a texture, the texture moves into it; if it has no holder, the whole
  // holder moves. An incoming holder without a texture is ignored and dies with newMaterial.
  if (NewInterior != nullptr && NewInterior->Texture() != nullptr) {
    PInteriorTexture *Interior = material->InteriorTexture();
    if (Interior != nullptr && Interior->Texture() != nullptr) {
      PAutoPointer<PTexture> Base(Interior->Texture());
      Interior->SetTexture(nullptr);
      PAutoPointer<PTexture> Top(NewInterior->Texture());
      NewInterior->SetTexture(nullptr);
      PAutoPointer<PTexture> Result(LayerTextures(Base.release(), Top.release()));
      Interior->SetTexture(Result.get());
      Result.release();
    } else if (Interior != nullptr) {
      PTexture *Moved = NewInterior->Texture();
      NewInterior->SetTexture(nullptr);
      PAutoPointer<PTexture> Held(Moved);
      Interior->SetTexture(Moved);
      Held.release();
    } else {
      newMaterial->SetInteriorTexture(nullptr);
      PAutoPointer<PInteriorTexture> Held(NewInterior);
      material->SetInteriorTexture(NewInterior);
      Held.release();
    }
  }
  // Interiors are not combined here: the incoming one replaces the old one completely. This
  // differs from ParseMaterialItems, where a second interior statement can build on the first.
  if (PInterior *Moved = newMaterial->Interior()) {
    if (PInterior *Old = material->Interior()) {
      material->SetInterior(nullptr);
      delete Old;
    }
    newMaterial->SetInterior(nullptr);
    PAutoPointer<PInterior> Held(Moved);
    material->SetInterior(Moved);
    Held.release();
  }
  // Transforms are cloned, not moved, because the originals stay in newMaterial and are destroyed
  // with it. This also keeps the count and the indexes steady during the loop.
  for (int i = 0; i < newMaterial->PatternTransformCount(); ++i) {
    PAutoPointer<PPatternTransform> Copy(newMaterial->PatternTransform(i)->Clone());
    material->AddPatternTransform(Copy.get());
    Copy.release();
  }
}

// ---- Interiors

PInterior *PPovParser::ParseInterior(bool newItem, const PInterior *Continued) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkInterior);
  ExpectOpeningBrace("interior");
  GetToken();
  PAutoPointer<PInterior> Interior;
  // A named interior wins over Continued: when the statement starts with an identifier, the
  // interior the material held before contributes nothing.
  if (FTokenizer.FToken == tkInteriorId) {
    PInterior *Declared = DeclaredMaterialItem<PInterior, tkInteriorId>(LastParsedSymbolData());
    GetToken();
    if (FTokenizer.FToken == tkRightCurly)
      return newItem ? Declared->Clone() : Declared;
    UngetToken();
    PAutoPointer<PInterior> Copy(Declared->Clone());
    Interior = Copy;
  } else if (Continued != nullptr) {
    UngetToken();
    PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
    // Continued is copied and left untouched. The caller still owns it and replaces it once the
    // new interior is complete.
    PAutoPointer<PInterior> Copy(Continued->Clone());
    Interior = Copy;
  } else {
    UngetToken();
    PAutoPointer<PInterior> Made(NewMaterialOptical<PInterior>(0x70230000));
    Interior = Made;
  }
  RVL_PARSER_CHECK(Interior.get() != nullptr, "Interior.get() != NULL");
  ParseInteriorItems(Interior.get());
  ExpectClosingBrace("interior");
  return Interior.release();
}

// As with material items, the first token that is no interior item is put back for the caller.
// Repeating a number or the fade colour overwrites the earlier value, while each media statement
// adds one more media.
void PPovParser::ParseInteriorItems(PInterior *interior) {
  RVL_PARSER_CHECK(interior != nullptr, "Interior != NULL");
  auto Float = [this] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkIor:
      interior->SetIor(Float());
      break;
    case tkCaustics:
      interior->SetCaustics(Float());
      break;
    case tkDispersion:
      interior->SetDispersion(Float());
      break;
    case tkDispersionSamples:
      // "float overflow" for a value no integer can hold.
      interior->SetDispersionSamples(TruncateToInt(ParseExpression(true, true).ToFloat()));
      break;
    case tkFadeDistance:
      interior->SetFadeDistance(Float());
      break;
    case tkFadePower:
      interior->SetFadePower(Float());
      break;
    case tkFadeColor:
      ToColour(interior->FadeColor, ParseColour());
      break;
    case tkMedia: {
      // ParseMedia expects to read its own keyword, so the token is returned first. The same holds
      // for the other nested statements parsed here.
      UngetToken();
      PAutoPointer<PMedia> Media(ParseMedia(true));
      interior->AddMedia(Media.get());
      Media.release();
      break;
    }
    default:
      UngetToken();
      return;
    }
  }
}

// ---- Media

PMedia *PPovParser::ParseMedia(bool newItem) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkMedia);
  ExpectOpeningBrace("media");
  GetToken();
  PAutoPointer<PMedia> Media;
  if (FTokenizer.FToken == tkMediaId) {
    PMedia *Declared = DeclaredMaterialItem<PMedia, tkMediaId>(LastParsedSymbolData());
    GetToken();
    if (FTokenizer.FToken == tkRightCurly)
      return newItem ? Declared->Clone() : Declared;
    UngetToken();
    PAutoPointer<PMedia> Copy(Declared->Clone());
    Media = Copy;
  } else {
    UngetToken();
    PAutoPointer<PMedia> Made(NewMaterialOptical<PMedia>(0x70240000));
    // The renderer's own defaults for what the script leaves out, where the kernel's differ.
    Made->SetIntervals(1);
    // These defaults reach just a media written from scratch. A copy of a declared media keeps the
    // values of its declaration.
    Made->SetSamplesMin(10);
    Made->SetSamplesMax(10);
    Made->SetAaLevel(3);
    Media = Made;
  }
  RVL_PARSER_CHECK(Media.get() != nullptr, "Media.get() != NULL");
  auto Int = [this] { return ParseExpression(true, true).ToInt(); };
  auto Float = [this] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  for (;;) {
    GetToken();
    // Transformations are recognised by a test of their own and not by a case of the switch, so
    // they are handled first; otherwise they would end in the default branch and raise an error.
    if (IsTransformationToken()) {
      UngetToken();
      PAutoPointer<PPatternTransform> Transform(ParsePatternTransform());
      Media->AddPatternTransform(Transform.get());
      Transform.release();
      continue;
    }
    switch (FTokenizer.FToken) {
    case tkRightCurly:
      // The closing brace is consumed by this loop, so no ExpectClosingBrace follows. An unknown
      // token is therefore an error in the default branch instead of being handed back as in
      // ParseInteriorItems.
      return Media.release();
    case tkMethod: {
      const int Method = Int();
      if (Method < 1 || Method > 3)
        RaiseError("Sample method choices are 1, 2 or 3");
      // The script counts methods from 1 and the enumeration from 0, so method 3 becomes the value
      // 2. The range check above keeps the cast within 0 to 2.
      Media->SetSamplingMethod(static_cast<PMedia::Sampling_Method>(Method - 1));
      break;
    }
    case tkIntervals:
      Media->SetIntervals(Int());
      break;
    case tkSamples:
      // The minimum is stored first because it also serves as the maximum when no second number
      // follows: samples 5 gives 5 and 5, samples 5, 20 gives 5 and 20.
      Media->SetSamplesMin(Int());
      ParseOptionalComma();
      Media->SetSamplesMax(NextTokenStartsExpression() ? Int() : Media->SamplesMin());
      break;
    case tkAaLevel:
      Media->SetAaLevel(Int());
      break;
    case tkAaThreshold:
      Media->SetAaThreshold(Float());
      break;
    case tkJitter:
      Media->SetJitter(Float());
      break;
    case tkConfidence:
      Media->SetConfidence(Float());
      break;
    case tkVariance:
      Media->SetVariance(Float());
      break;
    case tkRatio:
      Media->SetRatio(Float());
      break;
    case tkAbsorption:
      ToColour(Media->Absorption, ParseColour());
      break;
    case tkEmission:
      ToColour(Media->Emission, ParseColour());
      break;
    case tkScattering:
      UngetToken();
      Media->SetScattering(ParseScattering(Media->Scattering()));
      break;
    case tkDensity: {
      UngetToken();
      PAutoPointer<PDensity> Density(ParseDensity(true));
      Media->AddDensity(Density.get());
      Density.release();
      break;
    }
    default:
      RaiseNoClosingBrace("media");
    }
  }
}

// ---- Slope, normal, density and texture maps

namespace {

// A slope map entry's height and slope as the script wrote them.
using PWrittenSlope = std::pair<double, double>;

// The renderer's curve from entry A to entry B: the cubic through their heights whose slopes at
// its ends are theirs, per whole span. Its height and slope T of the way along.
PWrittenSlope SlopeCurveAt(const PWrittenSlope &A, const PWrittenSlope &B, double T) {
  // Square and Cube are the coefficients of T squared and T cubed. For A = (0, 0) and B = (1, 0)
  // they are 3 and -2, so halfway along the height is 0.5 and the slope 1.5; at T = 1 the height
  // is 1 and the slope 0, as B demands.
  const double Square = 3 * B.first - B.second - 3 * A.first - 2 * A.second;
  const double Cube = A.second + B.second - 2 * B.first + 2 * A.first;
  // The first value is the cubic in nested form, the second its derivative with respect to T. The
  // slope is thus measured per whole span, and a caller that keeps part of a span has to scale it.
  return {A.first + (A.second + (Square + Cube * T) * T) * T,
          A.second + (2 * Square + 3 * Cube * T) * T};
}

} // namespace

PSlopeMap *PPovParser::ParseSlopeMap(bool newItem) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkSlopeMap);
  ExpectOpeningBrace("slope_map");
  GetToken();
  // A declared slope map has to stand alone between the braces: entries after the identifier are
  // refused, unlike in a material, interior or media, where items may follow it.
  if (FTokenizer.FToken == tkSlopeMapId) {
    PSlopeMap *Declared = DeclaredMaterialItem<PSlopeMap, tkSlopeMapId>(LastParsedSymbolData());
    GetToken();
    if (FTokenizer.FToken != tkRightCurly)
      RaiseNoClosingBrace("slope_map");
    return newItem ? Declared->Clone() : Declared;
  }
  UngetToken();
  PAutoPointer<PSlopeMap> SlopeMap(NewMaterialOptical<PSlopeMap>(0x70260000));
  RVL_PARSER_CHECK(SlopeMap.get() != nullptr, "SlopeMap.get() != NULL");
  // Both lists run parallel to the entries in the order they were read. The fitted parts refer to
  // Written by index, so the map must not be sorted before the fitting is done.
  std::vector<double> Positions;
  std::vector<PWrittenSlope> Written;
  for (;;) {
    GetToken();
    if (FTokenizer.FToken == tkRightCurly)
      break;
    if (FTokenizer.FToken != tkLeftSquare)
      RaiseNoClosingBrace("slope_map");
    if (SlopeMap->Entries.Count() >= MaxMapEntries)
      RaiseError("too many entries in slope_map (maximum is 256)");
    PSlopeMap::PSlopeMapEntry Entry;
    const float Position = static_cast<float>(ParseExpression(true, false).ToFloat());
    Entry.SetPosition(Position);
    ParseOptionalComma();
    const PPovVector Value = ParseExpression(true, true);
    if (Value.Dimension() > 2)
      RaiseError("2D vector expected but higher dimensional vector found");
    // A single number serves as both height and slope: [0.5 0.3] gives height 0.3 and slope 0.3,
    // while [0.5 <0.3, 1>] gives 0.3 and 1.
    const bool Pair = Value.Dimension() == 2;
    Entry.SetHeight(static_cast<float>(Value[0]));
    Entry.SetSlope(static_cast<float>(Pair ? Value[1] : Value[0]));
    SlopeMap->Entries.Add(Entry);
    Positions.push_back(Position);
    Written.emplace_back(Value[0], Pair ? Value[1] : Value[0]);
    ExpectToken(tkRightSquare);
  }
  // Entries beyond 0 and 1: within the range the curve povray draws through them, each part of
  // a span cut at 0 or 1 with its slopes scaled to the share of the span it covers.
  const std::vector<ParserOpticals::PFittedEntry> Fitted =
      ParserOpticals::FittedEntries(Positions, true);
  // An empty result means that the entries stay as they were read. Otherwise the fitted list
  // replaces all of them, and they are removed from the back so that the remaining indexes stay
  // valid.
  if (!Fitted.empty()) {
    while (SlopeMap->Entries.Count() > 0)
      SlopeMap->Entries.Remove(SlopeMap->Entries.Count() - 1);
    for (const auto &Part : Fitted) {
      // Example: entries at -1 with (0, 0) and at 1 with (1, 0) are cut at 0, halfway along. The
      // curve gives height 0.5 and slope 1.5 there, and as the remaining part covers half of the
      // span, the slope is stored as 0.75.
      const PWrittenSlope At = SlopeCurveAt(Written[Part.From], Written[Part.To], Part.T);
      PSlopeMap::PSlopeMapEntry Entry;
      Entry.SetPosition(static_cast<float>(Part.Position));
      Entry.SetHeight(static_cast<float>(At.first));
      Entry.SetSlope(static_cast<float>(At.second * Part.Share));
      SlopeMap->Entries.Add(Entry);
    }
  }
  SlopeMap->Entries.Sort();
  return SlopeMap.release();
}

namespace {

// The optical the renderer blends W of the way from A to B: the average of copies of the two
// with weights 1 - W and W, a new MADE whose new BODY holds that average and its new MAP (the
// class ids in Ids, in that order).
template <class MADE, class BODY, class MAP, class ITEM, class BASE>
MADE *AveragedOptical(const ITEM &A, const ITEM &B, double W, const std::uint32_t (&Ids)[3],
                      void (MADE::*SetBody)(BASE *), void (BODY::*SetMap)(MAP *),
                      void (MAP::*Add)(ITEM *)) {
  // All three objects are created before any is linked to another. If one cannot be made, the auto
  // pointers free those that were.
  PAutoPointer<MADE> Made(NewMaterialOptical<MADE>(Ids[0]));
  PAutoPointer<BODY> Body(NewMaterialOptical<BODY>(Ids[1]));
  PAutoPointer<MAP> Map(NewMaterialOptical<MAP>(Ids[2]));
  RVL_PARSER_CHECK(Made.get() != nullptr && Body.get() != nullptr && Map.get() != nullptr,
                   "Average != NULL");
  // In an average map the entry positions act as weights: W = 0.25 gives the copy of A 0.75 and
  // the copy of B 0.25.
  const std::pair<const ITEM *, double> Parts[] = {{&A, 1.0 - W}, {&B, W}};
  for (const auto &Part : Parts) {
    // Copies are added because the map owns its items, while A and B stay with whoever holds them.
    // The plain pointer is kept after the release because SetPosition identifies the entry by its
    // item.
    PAutoPointer<ITEM> Copy(ParserOpticals::ClonedAs(*Part.first));
    (Map.get()->*Add)(Copy.get());
    ITEM *Added = Copy.release();
    Map->SetPosition(static_cast<float>(Part.second), Added);
  }
  Map->Sort();
  // Pattern() may return a reference, and a reference type has no members to name, hence the decay
  // before ptAverage. The parts are then joined from the inside out, map into body and body into
  // result, each released once its holder has it.
  Body->Pattern().SetPattern(std::decay_t<decltype(Body->Pattern())>::ptAverage);
  (Body.get()->*SetMap)(Map.get());
  Map.release();
  (Made.get()->*SetBody)(Body.get());
  Body.release();
  return Made.release();
}

// MADE and BODY are spelled out and the other template types follow from the arguments and member
// pointers. The ids must stand in the order result, body, map, since each is created as the type
// in that place and a wrong one fails the check.
PNormal *AveragedNormal(const PNormal &A, const PNormal &B, double W) {
  return AveragedOptical<PNormal, PBlendMapNormalBody>(
      A, B, W, {0x70270000, 0x70340000, 0x70310000}, &PNormal::SetNormalBody,
      &PBlendMapNormalBody::SetNormalMap, &PNormalMap::AddNormal);
}

PDensity *AveragedDensity(const PDensity &A, const PDensity &B, double W) {
  return AveragedOptical<PDensity, PBlendMapDensityBody>(
      A, B, W, {0x70250000, 0x70400000, 0x70320000}, &PDensity::SetDensityBody,
      &PBlendMapDensityBody::SetDensityMap, &PDensityMap::AddDensity);
}

// The items are plain PTexture objects, but the average is made as a PPatternedTexture, the class
// whose SetTextureBody takes the blend body.
PTexture *AveragedTexture(const PTexture &A, const PTexture &B, double W) {
  return AveragedOptical<PPatternedTexture, PBlendMapTextureBody>(
      A, B, W, {0x70210000, 0x70200000, 0x70290000}, &PPatternedTexture::SetTextureBody,
      &PBlendMapTextureBody::SetTextureMap, &PTextureMap::AddTexture);
}

// The four maps whose entries carry a whole optical: a position clamped to 0..1 and the item
// that Read returns, which the map owns once added.
template <class Map, class Item, int IdToken>
Map *ParseOpticalMap(PPovParser &Parser, bool NewItem, Pov_Token Keyword, const char *KeywordText,
                     std::uint32_t Id, const char *CreationCheck, Item *(PPovParser::*Read)(),
                     void (Map::*Add)(Item *), void (Map::*Remove)(Item *),
                     Item *(*Averaged)(const Item &, const Item &, double)) {
  PPovParser::PStatementNesting Nesting(Parser);
  PPovParser::PAverageWeights Weights(Parser);
  Parser.ExpectToken(Keyword);
  Parser.ExpectOpeningBrace(KeywordText);
  Parser.GetToken();
  if (Parser.FTokenizer.FToken == IdToken) {
    // An identifier must be the whole content of the map. Fitting changes entries, so it is done
    // when a new item was asked for; with NewItem false the positions are left as they are.
    Map *Declared = DeclaredMaterialItem<Map, IdToken>(Parser.LastParsedSymbolData());
    Parser.GetToken();
    if (Parser.FTokenizer.FToken != tkRightCurly)
      Parser.RaiseNoClosingBrace(KeywordText);
    Map *Named = Weights.Named(Declared, NewItem);
    if (NewItem && Weights.LooksUp())
      ParserOpticals::FitNamedMap(Parser.FMapValues, *Named, Remove, Add, Averaged);
    return Named;
  }
  Parser.UngetToken();
  PAutoPointer<Map> Result(NewMaterialOptical<Map>(Id));
  RVL_PARSER_CHECK(Result.get() != nullptr, CreationCheck);
  for (;;) {
    Parser.GetToken();
    if (Parser.FTokenizer.FToken == tkRightCurly)
      break;
    if (Parser.FTokenizer.FToken != tkLeftSquare)
      Parser.RaiseNoClosingBrace(KeywordText);
    // The kernel's maps hold no more; a longer map is the script's fault, not a broken check.
    if (Result->EntryCount() >= PPovParser::MaxMapEntries)
      Parser.RaiseError(std::string("too many entries in ") + KeywordText + " (maximum is 256)");
    // Where the values are weights, an entry may leave its number out and then counts 1. Elsewhere
    // the number is required.
    const float Value = Weights.AreWeights() && !Parser.NextTokenStartsExpression()
                            ? 1.0f
                            : static_cast<float>(Parser.ParseExpression(true, true).ToFloat());
    Parser.ParseOptionalComma();
    PAutoPointer<Item> Entry((Parser.*Read)());
    Item *Added = Entry.get();
    (Result.get()->*Add)(Added);
    Entry.release();
    // The map gets the clamped value, but Weights gets the written one: 2.5 is stored as position
    // 1 and remembered as 2.5. Both the fitting and the scaling in Finish depend on the unclamped
    // number.
    Result->SetPosition(std::clamp(Value, 0.0f, 1.0f), Added);
    Weights.Add(Added, Value);
    Parser.ExpectToken(tkRightSquare);
  }
  // Fitting may add and remove entries, so it comes before Finish, which sorts the map and records
  // the values in their final order.
  if (Weights.LooksUp())
    ParserOpticals::FitWrittenPositions(*Result, Weights.Written(), Remove, Add, Averaged);
  Weights.Finish(*Result);
  return Result.release();
}

} // namespace

// Scales weights down when one exceeds 1, then sorts the map and remembers the written values.
// Weights 2 and 6 become 1/3 and 1, which keeps their ratio where clamping would have made both 1.
// Largest starts at 1, so weights that are all within range are not scaled up, and negative ones
// count as 0 when scaling.
void PPovParser::PAverageWeights::Finish(POpticalMap &Map) {
  float Largest = 1.0f;
  for (const auto &Entry : FEntries)
    Largest = std::max(Largest, Entry.second);
  if (FWeights && Largest > 1.0f)
    for (const auto &Entry : FEntries)
      Map.SetPosition(std::max(Entry.second, 0.0f) / Largest, Entry.first);
  Map.Sort();
  // The values are kept under the map's address, one per entry in sorted order, which is why Sort
  // runs first. An entry whose item is not in FEntries adds no value; the list is then shorter
  // than the map, and KeepValues rejects it by that difference.
  std::vector<float> &Values = FParser.FMapValues[&Map];
  Values.clear();
  for (int i = 0; i < Map.EntryCount(); ++i)
    for (const auto &Entry : FEntries)
      if (Entry.first == Map.EntryOptical(i)) {
        Values.push_back(Entry.second);
        break;
      }
}

// Carries the values remembered for Declared over to Result. They are matched by index, so Result
// must have its entries in the same order as Declared, as a fresh copy does.
void PPovParser::PAverageWeights::KeepValues(const POpticalMap &Declared, POpticalMap &Result) {
  const auto Found = FParser.FMapValues.find(&Declared);
  if (Found == FParser.FMapValues.end() ||
      static_cast<int>(Found->second.size()) != Result.EntryCount()) {
    // Without a list of matching length the values cannot be paired with entries. Anything kept
    // under Result's address is dropped as well, so that no later lookup finds values that do not
    // belong to it.
    FParser.FMapValues.erase(&Result);
    return;
  }
  // Copied before operator[] is used, which may insert a key: nothing below relies on Found after
  // that.
  const std::vector<float> Values = Found->second;
  FParser.FMapValues[&Result] = Values;
  // A declared map returned as itself keeps its positions; just a separate copy used for weights
  // is scaled, by the same rule as in Finish.
  if (!FWeights || &Result == &Declared || Values.empty())
    return;
  const float Largest = std::max(1.0f, *std::max_element(Values.begin(), Values.end()));
  if (Largest <= 1.0f)
    return;
  // The items are collected before any position changes, so that item i still belongs to Values[i]
  // whatever SetPosition does to the order of the entries.
  std::vector<POpticalAttribute *> Items;
  for (int i = 0; i < Result.EntryCount(); ++i)
    Items.push_back(Result.EntryOptical(i));
  for (std::size_t i = 0; i < Items.size(); ++i)
    Result.SetPosition(std::max(Values[i], 0.0f) / Largest, Items[i]);
  Result.Sort();
}

// The three functions from here on differ just in the types, token, texts, class id and member
// functions they pass. The class id must be that of the map type, the same one the matching
// Averaged function uses for its inner map.
PNormalMap *PPovParser::ParseNormalMap(bool newItem) {
  return ParseOpticalMap<PNormalMap, PNormal, tkNormalMapId>(
      *this, newItem, tkNormalMap, "normal_map", 0x70310000, "NormalMap.get() != NULL",
      &PPovParser::ParseNormalMapEntry, &PNormalMap::AddNormal, &PNormalMap::RemoveNormal,
      AveragedNormal);
}

PDensityMap *PPovParser::ParseDensityMap(bool newItem) {
  return ParseOpticalMap<PDensityMap, PDensity, tkDensityMapId>(
      *this, newItem, tkDensityMap, "density_map", 0x70320000, "DensityMap.get() != NULL",
      &PPovParser::ParseDensityMapEntry, &PDensityMap::AddDensity, &PDensityMap::RemoveDensity,
      AveragedDensity);
}

PTextureMap *PPovParser::ParseTextureMap(bool newItem) {
  return ParseOpticalMap<PTextureMap, PTexture, tkTextureMapId>(
      *this, newItem, tkTextureMap, "texture_map", 0x70290000, "TextureMap.get() != NULL",
      &PPovParser::ParseTextureMapEntry, &PTextureMap::AddTexture, &PTextureMap::RemoveTexture,
      AveragedTexture);
}

} // namespace RVL
