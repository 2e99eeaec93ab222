#pragma once

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RVL {
namespace TestSupport {

// Registers, in the process's factory registry, the factory of every optical class that exists,
// as the program does at start-up, so that tests can create opticals by class id. Safe to call
// from any number of tests: classes already registered are left alone.
//
// Each optical class adds its line here when it lands.
void RegisterOpticalFactories();

// A new optical of class T made by the factory registered under Id, after the registration
// above, renamed Name when one is given. The caller owns it.
template <class T> T *CreateOptical(std::uint32_t Id, const std::string &Name = std::string()) {
  RegisterOpticalFactories();
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(Id));
  T *Optical = dynamic_cast<T *>(Made.get());
  if (Optical == nullptr)
    throw PException("RVLTestFactories", __LINE__, "the factory makes another class");
  Made.release();
  if (!Name.empty())
    Optical->SetName(Name);
  return Optical;
}

} // namespace TestSupport
} // namespace RVL
