#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

#include <cstdint>
#include <string>

namespace RVL {

class PBooleanKey;
class PBooleanParameter;
class PBooleanTrack;

// The boolean kind of track, for the code that the track kinds share.
struct TAVREL3D_KERNEL_API PBooleanTrackTypes {
  using Track = PBooleanTrack;
  using Sequence = PBooleanSequence;
  using Parameter = PBooleanParameter;
  using Key = PBooleanKey;
  static constexpr std::uint32_t TrackId = idBooleanTrack;
  static constexpr std::uint32_t SequenceId = idBooleanSequence;
  static constexpr const char *Unit = "RVLBooleanTrack";
};

extern template class PTemplateTrackInterface<PBooleanTrackTypes>;
extern template class PTemplateTrack<PBooleanTrackTypes>;

// The track of a boolean parameter, over a boolean sequence. It must be detached from its parameter
// before it is deleted (the check "FParent == NULL"); it deletes its own sequence.
class TAVREL3D_KERNEL_API PBooleanTrack : public PTemplateTrack<PBooleanTrackTypes> {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTemplateTrackInterface<PBooleanTrackTypes> {
  public:
    PInterface(PBooleanTrack &owner, const PTrackInterfaceInfo &info);
    PInterface(PBooleanTrack &owner, const PInterface &other);
    ~PInterface() override;

    Insert_Result CanInsertTo(const std::string &caption,
                              PParameter::PInterface &parameter) override;
    void InsertTo(const std::string &caption, PParameter::PInterface &parameter) override;
    // irOk when the track has no sequence or `sequence` is its own, else irOccupied.
    Insert_Result CanInsertBooleanSequence(PBooleanSequence &sequence) override;
    // Takes the sequence over; its own sequence again changes nothing; any other throws
    // "sequence overwrite".
    void InsertBooleanSequence(PBooleanSequence &sequence) override;
  };

  explicit PBooleanTrack(const PTrackInterfaceInfo &info);
  // The same info, no parent, a clone of the source's sequence.
  PBooleanTrack(const PBooleanTrack &rhs);
  ~PBooleanTrack() noexcept(false) override;

  PInterface &Interface() override { return FInterface; }
  PBooleanTrack *Clone() const override;

private:
  PInterface FInterface;
};

} // namespace RVL
