#pragma once

// What the parser's optical builders share; internal to the parser.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParser.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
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

// The entries of an ascending map of opticals that reaches beyond 0 or 1 (pigments fading out far
// beyond 1), within the kernel's range: those inside it stay, those beyond it go, and at 0 and 1
// stands what the renderer blends there, Blend(A, B, W) of the two entries around the boundary
// with W where it falls between them (a new optical). Pattern values stay within 0 and 1, so the
// map gives every one of them the renderer's blend. Written holds the map's opticals and the
// positions the script wrote, in the map's order, and follows the map. Nothing changes for a map
// within the range or written out of order.
template <class MAP, class ITEM, class BLEND>
void FitWrittenPositions(MAP &Map, std::vector<std::pair<POpticalAttribute *, float>> &Written,
                         void (MAP::*Remove)(ITEM *), void (MAP::*Add)(ITEM *), BLEND Blend) {
  if (Written.empty())
    return;
  const bool Beyond = std::any_of(Written.begin(), Written.end(), [](const auto &Entry) {
    return Entry.second < 0.0f || Entry.second > 1.0f;
  });
  const bool Ascending = std::is_sorted(
      Written.begin(), Written.end(),
      [](const auto &A, const auto &B) { return A.second < B.second; });
  if (!Beyond || !Ascending)
    return;
  const auto Item = [](const std::pair<POpticalAttribute *, float> &Entry) {
    ITEM *Result = dynamic_cast<ITEM *>(Entry.first);
    RVL_PARSER_CHECK(Result != nullptr, "Item != NULL");
    return Result;
  };
  const auto At = [&](float Position) {
    return std::any_of(Written.begin(), Written.end(),
                       [Position](const auto &Entry) { return Entry.second == Position; });
  };
  // What the renderer gives at Position, looked up as it looks a value up in the map.
  const auto Boundary = [&](float Position) -> ITEM * {
    if (Position >= Written.back().second)
      return ClonedAs(*Item(Written.back()));
    std::size_t Next = 0;
    std::size_t Before = 0;
    while (Position > Written[Next].second)
      Before = Next++;
    if (Before == Next)
      return ClonedAs(*Item(Written[Next]));
    const auto &A = Written[Before];
    const auto &B = Written[Next];
    return Blend(*Item(A), *Item(B),
                 static_cast<double>(Position - A.second) / (B.second - A.second));
  };
  PAutoPointer<ITEM> Low(Written.front().second < 0.0f && !At(0.0f) ? Boundary(0.0f) : nullptr);
  PAutoPointer<ITEM> High(Written.back().second > 1.0f && !At(1.0f) ? Boundary(1.0f) : nullptr);
  std::vector<std::pair<POpticalAttribute *, float>> Fitted;
  for (const auto &Entry : Written) {
    if (Entry.second >= 0.0f && Entry.second <= 1.0f) {
      Fitted.push_back(Entry);
      continue;
    }
    ITEM *Gone = Item(Entry);
    (Map.*Remove)(Gone);
    delete Gone;
  }
  const std::pair<PAutoPointer<ITEM> *, float> Ends[] = {{&Low, 0.0f}, {&High, 1.0f}};
  for (const auto &End : Ends) {
    if (End.first->get() == nullptr)
      continue;
    ITEM *Added = End.first->get();
    (Map.*Add)(Added);
    End.first->release();
    Map.SetPosition(End.second, Added);
    if (End.second == 0.0f)
      Fitted.insert(Fitted.begin(), {Added, End.second});
    else
      Fitted.emplace_back(Added, End.second);
  }
  Written = std::move(Fitted);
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
