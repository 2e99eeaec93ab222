#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectFactory.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectPropertyFactory.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLOpticalFactory.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLSceneFactory.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLTemplateFactory.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLTemplateFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLTrackFactory.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"

#include <vector>

namespace RVL {

// The one registry of the factories through which items are created by class id: while a scene
// file is read, when the user creates an item of a chosen kind, and when a parameter gets a new
// track. The program fills it once at start-up, the scene factory first and the plug-ins last;
// the caller always names the collection, the registry never guesses one from an id. The same id
// may be registered in two collections.
class TAVREL3D_KERNEL_API PFactories {
public:
  // The registry of the process, created empty on the first call and torn down, with every
  // factory in it, when the kernel library is unloaded.
  static PFactories &Factories();

  PFactories();
  // A copy does not copy: it starts empty.
  PFactories(const PFactories &rhs);
  PFactories &operator=(const PFactories &) = delete;
  // Deletes the scene factory, then the collections in reverse order, each with its factories.
  ~PFactories();

  PFactoryCollection<PModelFactory> &ModelFactories() { return FModelFactories; }
  const PFactoryCollection<PModelFactory> &ModelFactories() const { return FModelFactories; }
  PFactoryCollection<PObjectPropertyFactory> &ObjectPropertyFactories() {
    return FObjectPropertyFactories;
  }
  const PFactoryCollection<PObjectPropertyFactory> &ObjectPropertyFactories() const {
    return FObjectPropertyFactories;
  }
  PFactoryCollection<PTrackFactory> &TrackFactories() { return FTrackFactories; }
  const PFactoryCollection<PTrackFactory> &TrackFactories() const { return FTrackFactories; }
  PFactoryCollection<POpticalFactory> &OpticalFactories() { return FOpticalFactories; }
  const PFactoryCollection<POpticalFactory> &OpticalFactories() const { return FOpticalFactories; }
  PFactoryCollection<POpticalPropertyFactory> &OpticalPropertyFactories() {
    return FOpticalPropertyFactories;
  }
  const PFactoryCollection<POpticalPropertyFactory> &OpticalPropertyFactories() const {
    return FOpticalPropertyFactories;
  }
  PShapePluginFactoryCollection &ShapePluginFactories() { return FShapePluginFactories; }
  const PShapePluginFactoryCollection &ShapePluginFactories() const {
    return FShapePluginFactories;
  }
  PObjectPropertyPluginFactoryCollection &ObjectPropertyPluginFactories() {
    return FObjectPropertyPluginFactories;
  }
  const PObjectPropertyPluginFactoryCollection &ObjectPropertyPluginFactories() const {
    return FObjectPropertyPluginFactories;
  }

  // The registered scene factory; throws "no scene factory registered" when there is none.
  PSceneFactory *SceneFactory() const;
  // Takes the factory over; a second registration throws "registration failure - Scene factory
  // alread registered" and leaves the factory with its caller.
  void RegisterSceneFactory(PSceneFactory *factory);

  // Appends every factory of the registry without clearing the vector: the scene factory when
  // there is one, then the collections in the order of the accessors above, each in its own
  // order.
  void LoadFactories(std::vector<PFactory *> &factories) const;

private:
  PFactoryCollection<PModelFactory> FModelFactories;
  PFactoryCollection<PObjectPropertyFactory> FObjectPropertyFactories;
  PFactoryCollection<PTrackFactory> FTrackFactories;
  PFactoryCollection<POpticalFactory> FOpticalFactories;
  PFactoryCollection<POpticalPropertyFactory> FOpticalPropertyFactories;
  PShapePluginFactoryCollection FShapePluginFactories;
  PObjectPropertyPluginFactoryCollection FObjectPropertyPluginFactories;
  PSceneFactory *FSceneFactory;
};

} // namespace RVL
