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
  // Each optical class adds its line when it lands.
  Register<PFinish, POpticalAttributeFactory>(idFinish, "Finish", "Finish");
  Register<PReflection, POpticalAttributeModifierFactory>(idReflection, "Reflection", "Reflection");
  Register<PIridescence, POpticalAttributeModifierFactory>(idIridescence, "Iridescence",
                                                           "Iridescence");
  Register<PColorMap, POpticalAttributeFactory>(idColorMap, "Color_Map", "Color Map");
  Register<PSlopeMap, POpticalAttributeFactory>(idSlopeMap, "Slope_Map", "Slope Map");
}

} // namespace TestSupport
} // namespace RVL
