#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLTemplateFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLTrackFactory.h"

#include <vector>

namespace RVL {

// The one registry of the factories through which items are created by class id: while a scene
// file is read, when the user creates an item of a chosen kind, and when a parameter gets a new
// track. The program fills it once at start-up; the caller always names the collection, the
// registry never guesses one from an id.
class TAVREL3D_KERNEL_API PFactories {
public:
  // The registry of the process, created empty on the first call and torn down, with every
  // factory in it, when the kernel library is unloaded.
  static PFactories &Factories();

  PFactories();
  // A copy does not copy: it starts empty.
  PFactories(const PFactories &rhs);
  PFactories &operator=(const PFactories &) = delete;
  ~PFactories();

  PFactoryCollection<PTrackFactory> &TrackFactories() { return FTrackFactories; }
  const PFactoryCollection<PTrackFactory> &TrackFactories() const { return FTrackFactories; }

  // Appends every factory of the registry, collection by collection, without clearing the vector.
  void LoadFactories(std::vector<PFactory *> &factories) const;

private:
  PFactoryCollection<PTrackFactory> FTrackFactories;
};

} // namespace RVL
