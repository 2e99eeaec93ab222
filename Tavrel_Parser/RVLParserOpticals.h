#pragma once

// What the parser's optical builders share; internal to the parser.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParser.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <cstdint>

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
