#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactory.h"

namespace RVL {

// The factories of the track kinds.
class TAVREL3D_KERNEL_API PTrackFactory : public PFactory {
public:
  PTrackFactory() = default;
  ~PTrackFactory() override;

  PTrack *Create() const override = 0;
  virtual const PTrackInterfaceInfo &Info() const = 0;
};

// The factory of the track kind T (PFloatTrack, PIntTrack or PBooleanTrack): it builds and keeps
// the kind's interface info for its whole life, and every track it makes refers to it.
template <class T> class TAVREL3D_KERNEL_API PTemplateTrackFactory : public PTrackFactory {
public:
  // The init record is not kept.
  explicit PTemplateTrackFactory(const PTrackInterfaceInfoInitStruct &init) : FInfo(init) {}
  ~PTemplateTrackFactory() override {}

  // A new track without parent or sequence, owned by the caller.
  T *Create() const override { return new T(FInfo); }
  const PTrackInterfaceInfo &Info() const override { return FInfo; }

private:
  PTrackInterfaceInfo FInfo;
};

} // namespace RVL
