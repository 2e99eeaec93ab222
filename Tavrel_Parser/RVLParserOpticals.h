#pragma once

// What the parser's optical builders share; internal to the parser.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParser.h"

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
