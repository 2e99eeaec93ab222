#pragma once

// How the opticals make the children that they read from a scene file: through the registry's
// factories, by the class id that the file holds.

#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLOpticalFactory.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <cstdint>
#include <memory>

namespace RVL {

// A new optical of class T made by the factory registered under Id, owned by the caller. A
// factory that makes anything else throws PFilerException "unexpected optical class".
template <class T> std::unique_ptr<T> CreateOpticalChild(std::uint32_t Id) {
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(Id));
  T *Child = dynamic_cast<T *>(Made.get());
  if (Child == nullptr)
    throw PFilerException("RVLOpticalCreation", __LINE__, "unexpected optical class", Id, Id, Id);
  Made.release();
  return std::unique_ptr<T>(Child);
}

// The same for the optical properties (the UV mapping).
template <class T> std::unique_ptr<T> CreateOpticalPropertyChild(std::uint32_t Id) {
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalPropertyFactories().Create(Id));
  T *Child = dynamic_cast<T *>(Made.get());
  if (Child == nullptr)
    throw PFilerException("RVLOpticalCreation", __LINE__, "unexpected optical class", Id, Id, Id);
  Made.release();
  return std::unique_ptr<T>(Child);
}

} // namespace RVL
