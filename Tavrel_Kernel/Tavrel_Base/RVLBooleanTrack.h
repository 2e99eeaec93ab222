#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"

#include <cstdint>
#include <string>

namespace RVL {

class PBooleanParameter;

// The track of a boolean parameter, over a boolean sequence. It must be detached from its parameter
// before it is deleted (the check "FParent == NULL"); it deletes its own sequence.
class TAVREL3D_KERNEL_API PBooleanTrack : public PTrack {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTrack::PInterface {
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
    PTrack &Owner() const override;
    PParameter *Parent() const override;
    std::uint32_t SequenceIdentifier() const override;
    void InitSequence(int frame) override;
    PSequence *CreateSequence() const override;
    void DetachFromParent() override;
    void CopyParamValueToKey(int frame) override;
    void CopyInterpolatedValueToParam(int frame) override;

  private:
    PBooleanTrack &FOwner;
  };

  explicit PBooleanTrack(const PTrackInterfaceInfo &info);
  // The same info, no parent, a clone of the source's sequence.
  PBooleanTrack(const PBooleanTrack &rhs);
  ~PBooleanTrack() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  void DoRemoveSequence(PSequence *sequence) override;
  PInterface &Interface() override { return FInterface; }
  PBooleanTrack *Clone() const override;
  PBooleanSequence *Sequence() const override { return FSequence; }

  // Attaches a sequence, registering the new one before releasing the old one, which is not
  // deleted.
  void SetSequence(PBooleanSequence *sequence);
  // The animated parameter, or null.
  PBooleanParameter *Parent() const { return FParent; }

private:
  friend class PBooleanParameter;
  PBooleanParameter *FParent;
  PBooleanSequence *FSequence;
  PInterface FInterface;
};

} // namespace RVL
