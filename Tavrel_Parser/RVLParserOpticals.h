#pragma once

// What the parser's optical builders share; internal to the parser.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParser.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

namespace RVL {
namespace ParserOpticals {

// A new optical of class Id, or null (and nothing leaked) when the factory makes no T.
template <class T> T *CreatedOptical(std::uint32_t Id) {
  PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
  PPersistent *Made = PFactories::Factories().OpticalFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

// A non-patterned texture's body as the plain or the layered body it is (T, const or not), told
// by the body's own kind rather than by a cast across the class tree: a body is one of the two.
template <class T, class B> T *BodyAs(B *Body) {
  using Bare = std::remove_const_t<T>;
  static_assert(std::is_same_v<std::remove_const_t<B>, PNonPatternedTextureBody>,
                "the body of a non-patterned texture");
  static_assert(std::is_same_v<Bare, PPlainTextureBody> ||
                    std::is_same_v<Bare, PLayeredTextureBody>,
                "a plain or a layered body");
  if (Body == nullptr || Body->IsLayered() != std::is_same_v<Bare, PLayeredTextureBody>)
    return nullptr;
  return static_cast<T *>(Body);
}

// Whether a pattern of the kind sets the triangle wave, as marble, wood and the spirals do in the
// renderer; PATTERN is the pattern class whose kinds Kind counts.
template <class PATTERN> bool TriangleWaved(typename PATTERN::Pattern_Type Kind) {
  return Kind == PATTERN::ptMarble || Kind == PATTERN::ptWood || Kind == PATTERN::ptSpiral1 ||
         Kind == PATTERN::ptSpiral2;
}

// Marble, wood and the spirals set the triangle wave (what the script names after them may
// change it), and a pattern read in place of theirs keeps it, as the renderer's do. Body held
// one of them (Was) and takes another kind, or takes one of them (Is): its wave modifier, if it
// has one, becomes a triangle wave, and in the first case one is made when it has none.
template <class BODY> void KeepTheTriangleWave(BODY &Body, bool Was, bool Is) {
  if (PWaveModifier *Held = Body.WaveModifier()) {
    if (Is)
      Held->SetWaveForm(PWaveModifier::wfTriangleWave);
    return;
  }
  if (!Was || Is)
    return;
  PWaveModifier *Wave = CreatedOptical<PWaveModifier>(0x70280000);
  RVL_PARSER_CHECK(Wave != nullptr, "Wave != NULL");
  Wave->SetWaveForm(PWaveModifier::wfTriangleWave);
  Wave->SetNoiseGeneratorGiven(false);
  Body.SetWaveModifier(Wave);
}

// A wave modifier the script starts on a pattern that sets the triangle wave (TriangleWaved)
// starts from it, as the renderer's does: only a wave form the script names changes it.
template <class BODY> void StartFromTheTriangleWave(BODY &Body, bool TriangleWaved) {
  KeepTheTriangleWave(Body, TriangleWaved, false);
}

// A copy of Item as its own class (a texture's copy comes as the base class).
template <class ITEM> ITEM *ClonedAs(const ITEM &Item) {
  auto *Copy = Item.Clone();
  ITEM *Result = dynamic_cast<ITEM *>(Copy);
  if (Result == nullptr)
    delete Copy;
  RVL_PARSER_CHECK(Result != nullptr, "Clone != NULL");
  return Result;
}

// One entry of a map fitted into 0..1 (FittedEntries): at Position, T of the way from the written
// entry From to the written entry To (the entry itself where From == To and T is 0), for a part
// of the map that covers Share of the span from From to To.
struct PFittedEntry {
  double Position;
  std::size_t From;
  std::size_t To;
  double T;
  double Share;
};

// The entries within the kernel's range of an ascending map that reaches beyond 0 or 1 (a glow
// fading out far beyond 1), given the positions the script wrote: each span between two written
// entries that reaches into the range gives the ends of its part within it, the written entries
// inside and the span's points at 0 and 1. Pattern values stay within 0 and 1, and the renderer
// looks each of them up in these entries as it does in the written map: below the first entry
// the first, above the last the last. An entry between two spans comes once, or, where Shares is
// set and the two cover different shares of themselves, once for each (a slope map's slopes are
// per span). Empty for a map within the range or written out of order, which stays as written.
inline std::vector<PFittedEntry> FittedEntries(const std::vector<double> &Positions, bool Shares) {
  std::vector<PFittedEntry> Fitted;
  const bool Beyond = std::any_of(Positions.begin(), Positions.end(),
                                  [](double Position) { return Position < 0.0 || Position > 1.0; });
  if (!Beyond || !std::is_sorted(Positions.begin(), Positions.end()))
    return Fitted;
  const std::size_t Last = Positions.size() - 1;
  const auto Put = [&](double Position, std::size_t From, std::size_t To, double T, double Share) {
    if (T == 1.0) {
      From = To;
      T = 0.0;
    }
    if (T == 0.0)
      To = From;
    if (!Shares)
      Share = 1.0;
    const bool Again = !Fitted.empty() && Fitted.back().Position == Position &&
                       Fitted.back().From == From && Fitted.back().To == To &&
                       Fitted.back().T == T && Fitted.back().Share == Share;
    if (!Again)
      Fitted.push_back({Position, From, To, T, Share});
  };
  if (Positions.front() >= 1.0) {
    Put(1.0, 0, 0, 0.0, 1.0);
    return Fitted;
  }
  if (Positions.back() <= 0.0) {
    Put(0.0, Last, Last, 0.0, 1.0);
    return Fitted;
  }
  for (std::size_t i = 0; i < Last; ++i) {
    const double Low = std::max(Positions[i], 0.0);
    const double High = std::min(Positions[i + 1], 1.0);
    if (!(Low < High))
      continue;
    const double Span = Positions[i + 1] - Positions[i];
    const double Share = (High - Low) / Span;
    Put(Low, i, i + 1, (Low - Positions[i]) / Span, Share);
    Put(High, i, i + 1, (High - Positions[i]) / Span, Share);
  }
  // A first or last entry that begins or ends no span (another stands at its place) still gives
  // the values below or above it.
  if (Positions.front() > 0.0 && (Fitted.empty() || Fitted.front().From != 0))
    Fitted.insert(Fitted.begin(), {Positions.front(), 0, 0, 0.0, 1.0});
  if (Positions.back() < 1.0 && (Fitted.empty() || Fitted.back().From != Last))
    Fitted.push_back({Positions.back(), Last, Last, 0.0, 1.0});
  return Fitted;
}

// A map of opticals fitted into 0..1 as FittedEntries says: the written entries it keeps stay,
// the others go, and between two entries stands what the renderer blends there, Blend(A, B, T)
// (a new optical). Written holds the map's opticals and the positions the script wrote, in the
// map's order, and follows the map.
template <class MAP, class ITEM, class BLEND>
void FitWrittenPositions(MAP &Map, std::vector<std::pair<POpticalAttribute *, float>> &Written,
                         void (MAP::*Remove)(ITEM *), void (MAP::*Add)(ITEM *), BLEND Blend) {
  std::vector<double> Positions;
  for (const auto &Entry : Written)
    Positions.push_back(Entry.second);
  const std::vector<PFittedEntry> Fitted = FittedEntries(Positions, false);
  if (Fitted.empty())
    return;
  const auto Item = [&](std::size_t Index) {
    ITEM *Result = dynamic_cast<ITEM *>(Written[Index].first);
    RVL_PARSER_CHECK(Result != nullptr, "Item != NULL");
    return Result;
  };
  std::vector<std::pair<POpticalAttribute *, float>> Kept;
  std::vector<PAutoPointer<ITEM>> Blends;
  for (const PFittedEntry &Entry : Fitted) {
    POpticalAttribute *Optical = Written[Entry.From].first;
    if (Entry.From != Entry.To) {
      Blends.emplace_back(Blend(*Item(Entry.From), *Item(Entry.To), Entry.T));
      Optical = Blends.back().get();
    }
    Kept.emplace_back(Optical, static_cast<float>(Entry.Position));
  }
  for (std::size_t i = 0; i < Written.size(); ++i) {
    const POpticalAttribute *Optical = Written[i].first;
    if (std::none_of(Kept.begin(), Kept.end(),
                     [Optical](const auto &Entry) { return Entry.first == Optical; })) {
      ITEM *Gone = Item(i);
      (Map.*Remove)(Gone);
      delete Gone;
    }
  }
  for (const auto &Entry : Kept)
    for (PAutoPointer<ITEM> &Made : Blends)
      if (Made.get() == Entry.first) {
        (Map.*Add)(Made.get());
        Map.SetPosition(Entry.second, Made.release());
      }
  Written = std::move(Kept);
}

// FitWrittenPositions for a copy of a declared map that a pattern names: Values holds the values
// the script wrote for each map, in the order of its entries, and follows the map.
template <class MAP, class ITEM, class BLEND>
void FitNamedMap(std::map<const POpticalMap *, std::vector<float>> &Values, MAP &Map,
                 void (MAP::*Remove)(ITEM *), void (MAP::*Add)(ITEM *), BLEND Blend) {
  const auto Found = Values.find(&Map);
  if (Found == Values.end() || static_cast<int>(Found->second.size()) != Map.EntryCount())
    return;
  std::vector<std::pair<POpticalAttribute *, float>> Written;
  for (int i = 0; i < Map.EntryCount(); ++i)
    Written.emplace_back(Map.EntryOptical(i), Found->second[static_cast<std::size_t>(i)]);
  FitWrittenPositions(Map, Written, Remove, Add, Blend);
  Map.Sort();
  std::vector<float> Fitted;
  for (int i = 0; i < Map.EntryCount(); ++i)
    for (const auto &Entry : Written)
      if (Entry.first == Map.EntryOptical(i)) {
        Fitted.push_back(Entry.second);
        break;
      }
  Found->second = std::move(Fitted);
}

} // namespace ParserOpticals

template <class TARGET> bool PPovParser::ParseCommonPatternModifier(TARGET *Target) {
  GetToken();
  if (IsTransformationToken()) {
    UngetToken();
    PAutoPointer<PPatternTransform> Transform(ParsePatternTransform());
    Target->AddPatternModifier(Transform.get());
    Transform.release();
  } else if (FTokenizer.FToken == tkWarp) {
    UngetToken();
    PAutoPointer<PPatternModifier> Warp(ParseWarp());
    Target->AddPatternModifier(Warp.get());
    Warp.release();
  } else if (IsTurbulenceToken()) {
    UngetToken();
    Target->SetTurbulence(ParseTurbulence(Target->Turbulence()));
  } else {
    UngetToken();
    return false;
  }
  return true;
}
} // namespace RVL
