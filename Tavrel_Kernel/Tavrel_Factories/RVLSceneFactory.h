#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectFactory.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

namespace RVL {

// The factory of the scene, registered once with the registry before the first session is made.
//
// Debt: the scene is built from the interface info of the scene as an object only; the record
// of the scene's attribute collections joins it when those collections exist, and the init
// record then grows in front by their part.
class TAVREL3D_KERNEL_API PSceneFactory : public PObjectFactory {
public:
  // The init record is not kept.
  explicit PSceneFactory(const PObjectInterfaceInfoInitStruct &init);
  ~PSceneFactory() override;

  // A new scene bound to the factory's interface info, owned by the caller.
  PScene *Create() const override;
  // The interface info of the scene as an object.
  const PObjectInterfaceInfo &Info() const override;

private:
  PObjectInterfaceInfo FInfo;
};

} // namespace RVL
