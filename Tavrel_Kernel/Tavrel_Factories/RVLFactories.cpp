#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PFactories &PFactories::Factories() {
  // Defined here, in the kernel library, so that the program and every plug-in share one registry;
  // it is destroyed, with its factories, when the library is unloaded.
  static PFactories Registry;
  return Registry;
}

PFactories::PFactories() : FSceneFactory(nullptr) {}

PFactories::PFactories(const PFactories &) : FSceneFactory(nullptr) {}

PFactories::~PFactories() { delete FSceneFactory; }

PSceneFactory *PFactories::SceneFactory() const {
  if (FSceneFactory == nullptr)
    throw PException(UnitName(__FILE__).c_str(), 70, "no scene factory registered");
  return FSceneFactory;
}

void PFactories::RegisterSceneFactory(PSceneFactory *factory) {
  RVL_CHECK_TEXT(factory != nullptr, "factory != NULL");
  if (FSceneFactory != nullptr)
    throw PException(UnitName(__FILE__).c_str(), 82,
                     "registration failure - Scene factory alread registered");
  FSceneFactory = factory;
}

void PFactories::LoadFactories(std::vector<PFactory *> &factories) const {
  if (FSceneFactory != nullptr)
    factories.push_back(FSceneFactory);
  FModelFactories.LoadFactories(factories);
  FObjectPropertyFactories.LoadFactories(factories);
  FTrackFactories.LoadFactories(factories);
  FOpticalFactories.LoadFactories(factories);
  FOpticalPropertyFactories.LoadFactories(factories);
  FShapePluginFactories.LoadFactories(factories);
  FObjectPropertyPluginFactories.LoadFactories(factories);
}

} // namespace RVL
