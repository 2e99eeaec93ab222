#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactory.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

namespace RVL {

// The factories of the object-property classes (comment, photons, inverse kinematics, the scene's
// settings). The base holds the class's interface info, which every property made refers to.
class TAVREL3D_KERNEL_API PObjectPropertyFactory : public PFactory {
public:
  // The init record is not kept.
  explicit PObjectPropertyFactory(const PObjectPropertyInterfaceInfoInitStruct &init);
  ~PObjectPropertyFactory() override;

  PObjectProperty *Create() const override = 0;
  virtual const PObjectPropertyInterfaceInfo &Info() const;

private:
  PObjectPropertyInterfaceInfo FInfo;
};

// The factory of the object-property class T, whose constructor takes the interface info.
template <class T>
class TAVREL3D_KERNEL_API PTemplateObjectPropertyFactory : public PObjectPropertyFactory {
public:
  explicit PTemplateObjectPropertyFactory(const PObjectPropertyInterfaceInfoInitStruct &init)
      : PObjectPropertyFactory(init) {}
  ~PTemplateObjectPropertyFactory() override {}

  // A new property without parent, owned by the caller; nothing is named.
  T *Create() const override { return new T(PObjectPropertyFactory::Info()); }
};

} // namespace RVL
