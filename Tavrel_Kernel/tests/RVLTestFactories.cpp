#include "Tavrel_Kernel/tests/RVLTestFactories.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <cstdint>

namespace RVL {
namespace TestSupport {

namespace {

// Registers the factory of T under Id unless one is registered there already.
template <class T, class Base>
void Register(std::uint32_t Id, const char *DefaultName, const char *Caption) {
  PFactoryCollection<POpticalFactory> &Factories = PFactories::Factories().OpticalFactories();
  try {
    Factories.GetInfo(Id);
    return;
  } catch (const PException &) {
  }
  POpticalInterfaceInfoInitStruct Init;
  Init.DefaultName = DefaultName;
  Init.Caption = Caption;
  Factories.RegisterFactory(Id, new PTemplateFactory<T, Base>(Init));
}

} // namespace

void RegisterOpticalFactories() {
  // No concrete optical class exists yet. Each one adds its line when it lands, for example:
  // Register<PPigment, POpticalAttributeFactory>(idPigment, "Pigment", "Pigment");
}

} // namespace TestSupport
} // namespace RVL
