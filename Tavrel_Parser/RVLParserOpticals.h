#pragma once

// What the parser's optical builders share; internal to the parser.

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <cstdint>

namespace RVL {
namespace ParserOpticals {

// A new optical of class Id, or null (and nothing leaked) when the factory makes no T.
template <class T> T *CreatedOptical(std::uint32_t Id) {
  PPersistent *Made = PFactories::Factories().OpticalFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

} // namespace ParserOpticals
} // namespace RVL
