#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"

#include <cstdint>
#include <string>

namespace RVL {

class PFloatParameter;

// The track of a float parameter, over a float sequence. It must be detached from its parameter
// before it is deleted (the check "FParent == NULL"); it deletes its own sequence.
class TAVREL3D_KERNEL_API PFloatTrack : public PTrack {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTrack::PInterface {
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
    PTrack &Owner() const override;
    PParameter *Parent() const override;
    std::uint32_t SequenceIdentifier() const override;
    void InitSequence(int frame) override;
    PSequence *CreateSequence() const override;
    void DetachFromParent() override;
    void CopyParamValueToKey(int frame) override;
    void CopyInterpolatedValueToParam(int frame) override;

  private:
    PFloatTrack &FOwner;
  };

  explicit PFloatTrack(const PTrackInterfaceInfo &info);
  // The same info, no parent, a clone of the source's sequence.
  PFloatTrack(const PFloatTrack &rhs);
  ~PFloatTrack() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  void DoRemoveSequence(PSequence *sequence) override;
  PInterface &Interface() override { return FInterface; }
  PFloatTrack *Clone() const override;
  PFloatSequence *Sequence() const override { return FSequence; }

  // Attaches a sequence, registering the new one before releasing the old one, which is not
  // deleted.
  void SetSequence(PFloatSequence *sequence);
  // The animated parameter, or null.
  PFloatParameter *Parent() const { return FParent; }

private:
  friend class PFloatParameter;
  PFloatParameter *FParent;
  PFloatSequence *FSequence;
  PInterface FInterface;
};

} // namespace RVL
