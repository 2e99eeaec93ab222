#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactory.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalInterfaceInfo.h"

namespace RVL {

// The factories of the opticals: the optical attributes (materials, textures, pigments, normals,
// finishes, interiors, media, densities and the maps) and the attribute modifiers (bodies, warps,
// turbulence, pattern transforms and the other modifiers). Both kinds live in the registry's one
// optical collection.
//
// Debt: Create answers the persistent root until the optical tree exists; the items it makes are
// custom optical attributes.
class TAVREL3D_KERNEL_API POpticalFactory : public PFactory {
public:
  POpticalFactory() = default;
  ~POpticalFactory() override;

  virtual const POpticalInterfaceInfo &Info() const = 0;
};

class TAVREL3D_KERNEL_API POpticalAttributeFactory : public POpticalFactory {
public:
  POpticalAttributeFactory() = default;
  ~POpticalAttributeFactory() override;
};

class TAVREL3D_KERNEL_API POpticalAttributeModifierFactory : public POpticalFactory {
public:
  POpticalAttributeModifierFactory() = default;
  ~POpticalAttributeModifierFactory() override;
};

// The factories of the optical-property classes (the UV mapping). The base holds the interface
// info.
class TAVREL3D_KERNEL_API POpticalPropertyFactory : public PFactory {
public:
  // The init record is not kept.
  explicit POpticalPropertyFactory(const POpticalPropertyInterfaceInfoInitStruct &init);
  ~POpticalPropertyFactory() override;

  virtual const POpticalPropertyInterfaceInfo &Info() const;

private:
  POpticalPropertyInterfaceInfo FInfo;
};

// The factory of the optical-property class T, whose constructor takes the interface info.
template <class T>
class TAVREL3D_KERNEL_API PTemplateOpticalPropertyFactory : public POpticalPropertyFactory {
public:
  explicit PTemplateOpticalPropertyFactory(const POpticalPropertyInterfaceInfoInitStruct &init)
      : POpticalPropertyFactory(init) {}
  ~PTemplateOpticalPropertyFactory() override {}

  // A new property, owned by the caller; nothing is named.
  T *Create() const override { return new T(POpticalPropertyFactory::Info()); }
};

} // namespace RVL
