#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

#include <cstdint>
#include <string>

namespace RVL {

class PIntKey;
class PIntParameter;
class PIntTrack;

// The int kind of track, for the code that the track kinds share.
struct TAVREL3D_KERNEL_API PIntTrackTypes {
  using Track = PIntTrack;
  using Sequence = PIntSequence;
  using Parameter = PIntParameter;
  using Key = PIntKey;
  static constexpr std::uint32_t TrackId = idIntTrack;
  static constexpr std::uint32_t SequenceId = idIntSequence;
  static constexpr const char *Unit = "RVLIntTrack";
};

extern template class PTemplateTrackInterface<PIntTrackTypes>;
extern template class PTemplateTrack<PIntTrackTypes>;

// The track of an int parameter, over an int sequence. It must be detached from its parameter
// before it is deleted (the check "FParent == NULL"); it deletes its own sequence.
class TAVREL3D_KERNEL_API PIntTrack : public PTemplateTrack<PIntTrackTypes> {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTemplateTrackInterface<PIntTrackTypes> {
  public:
    PInterface(PIntTrack &owner, const PTrackInterfaceInfo &info);
    PInterface(PIntTrack &owner, const PInterface &other);
    ~PInterface() override;

    Insert_Result CanInsertTo(const std::string &caption,
                              PParameter::PInterface &parameter) override;
    void InsertTo(const std::string &caption, PParameter::PInterface &parameter) override;
    // irOk when the track has no sequence or `sequence` is its own, else irOccupied.
    Insert_Result CanInsertIntSequence(PIntSequence &sequence) override;
    // Takes the sequence over; its own sequence again changes nothing; any other throws
    // "sequence overwrite".
    void InsertIntSequence(PIntSequence &sequence) override;
  };

  explicit PIntTrack(const PTrackInterfaceInfo &info);
  // The same info, no parent, a clone of the source's sequence.
  PIntTrack(const PIntTrack &rhs);
  ~PIntTrack() noexcept(false) override;

  PInterface &Interface() override { return FInterface; }
  PIntTrack *Clone() const override;

private:
  PInterface FInterface;
};

} // namespace RVL
