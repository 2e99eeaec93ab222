#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"

namespace RVL {

PFactories &PFactories::Factories() {
  // Defined here, in the kernel library, so that the program and every plug-in share one registry.
  static PFactories Registry;
  return Registry;
}

PFactories::PFactories() {}

PFactories::PFactories(const PFactories &) {}

PFactories::~PFactories() {}

void PFactories::LoadFactories(std::vector<PFactory *> &factories) const {
  FTrackFactories.LoadFactories(factories);
}

} // namespace RVL
