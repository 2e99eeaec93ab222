#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectFactory.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"

namespace RVL {

// The factory of the scene, registered once with the registry before the first session is made.
// It keeps the scene's interface record, which every scene it makes refers to.
class TAVREL3D_KERNEL_API PSceneFactory : public PObjectFactory {
public:
  // The init record is not kept.
  explicit PSceneFactory(const PSceneInterfaceInfoInitStruct &init);
  ~PSceneFactory() override;

  // A new scene bound to the factory's interface record, owned by the caller.
  PScene *Create() const override;
  // The interface info of the scene as an object.
  const PObjectInterfaceInfo &Info() const override;
  // The whole record: the attributes part and the object part.
  const PSceneInterfaceInfo &SceneInfo() const { return FInfo; }

private:
  PSceneInterfaceInfo FInfo;
};

} // namespace RVL
