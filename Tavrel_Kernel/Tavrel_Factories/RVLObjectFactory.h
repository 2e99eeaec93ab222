#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactory.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"

namespace RVL {

// The factories of objects: the models and the scene.
class TAVREL3D_KERNEL_API PObjectFactory : public PFactory {
public:
  PObjectFactory() = default;
  ~PObjectFactory() override;

  PObject *Create() const override = 0;
  virtual const PObjectInterfaceInfo &Info() const = 0;
};

// The factories of the model classes, kept in the registry's model collection.
class TAVREL3D_KERNEL_API PModelFactory : public PObjectFactory {
public:
  PModelFactory() = default;
  ~PModelFactory() override;

  PModel *Create() const override = 0;
};

} // namespace RVL
