#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

namespace RVL {

// The abstract model of a spline. No class derives from it yet; it gives the scene its typed
// index of spline models and the insertion rules of the interface objects their name for the
// kind. Its only behaviour of its own is moving between scenes and their spline indexes.
class TAVREL3D_KERNEL_API PSpline : public PModel {
public:
  PSpline();
  PSpline(const PSpline &rhs);
  ~PSpline() noexcept(false) override;

  // Leaves the old scene's spline index and joins the new one's; nothing when the scene is the
  // current one.
  void SetScene(PScene *NewScene) override;
};

} // namespace RVL
