#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

#include <cstdint>
#include <string>

namespace RVL {

class PFloatKey;
class PFloatParameter;
class PFloatTrack;

// The float kind of track, for the code that the track kinds share.
struct TAVREL3D_KERNEL_API PFloatTrackTypes {
  using Track = PFloatTrack;
  using Sequence = PFloatSequence;
  using Parameter = PFloatParameter;
  using Key = PFloatKey;
  static constexpr std::uint32_t TrackId = idFloatTrack;
  static constexpr std::uint32_t SequenceId = idFloatSequence;
  static constexpr const char *Unit = "RVLFloatTrack";
};

extern template class PTemplateTrackInterface<PFloatTrackTypes>;
extern template class PTemplateTrack<PFloatTrackTypes>;

// The track of a float parameter, over a float sequence. It must be detached from its parameter
// before it is deleted (the check "FParent == NULL"); it deletes its own sequence.
class TAVREL3D_KERNEL_API PFloatTrack : public PTemplateTrack<PFloatTrackTypes> {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTemplateTrackInterface<PFloatTrackTypes> {
  public:
    PInterface(PFloatTrack &owner, const PTrackInterfaceInfo &info);
    PInterface(PFloatTrack &owner, const PInterface &other);
    ~PInterface() override;

    Insert_Result CanInsertTo(const std::string &caption,
                              PParameter::PInterface &parameter) override;
    void InsertTo(const std::string &caption, PParameter::PInterface &parameter) override;
    // irOk when the track has no sequence or `sequence` is its own, else irOccupied.
    Insert_Result CanInsertFloatSequence(PFloatSequence &sequence) override;
    // Takes the sequence over; its own sequence again changes nothing; any other throws
    // "sequence overwrite".
    void InsertFloatSequence(PFloatSequence &sequence) override;
  };

  explicit PFloatTrack(const PTrackInterfaceInfo &info);
  // The same info, no parent, a clone of the source's sequence.
  PFloatTrack(const PFloatTrack &rhs);
  ~PFloatTrack() noexcept(false) override;

  PInterface &Interface() override { return FInterface; }
  PFloatTrack *Clone() const override;

private:
  PInterface FInterface;
};

} // namespace RVL
