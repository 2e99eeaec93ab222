#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributesCollection.h"

namespace RVL {

// What the program fills for the scene before it registers the scene factory: the record of the
// attributes collection and its fourteen collections, then the scene's own as an object.
struct TAVREL3D_KERNEL_API PSceneInterfaceInfoInitStruct {
  PAttributesInterfaceInfoInitStruct Attributes;
  PObjectInterfaceInfoInitStruct Object;
};

// The record from which the scene factory builds a scene: its attributes part goes to the scene's
// attributes collection, its object part to the scene's interface.
class TAVREL3D_KERNEL_API PSceneInterfaceInfo : public PAttributesInterfaceInfo {
public:
  explicit PSceneInterfaceInfo(const PSceneInterfaceInfoInitStruct &Init);
  ~PSceneInterfaceInfo() override;

  PObjectInterfaceInfo ObjectInfo;
};

} // namespace RVL
