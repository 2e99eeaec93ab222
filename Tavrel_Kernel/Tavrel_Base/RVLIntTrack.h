#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"

#include <cstdint>
#include <string>

namespace RVL {

class PIntParameter;

// The track of an int parameter, over an int sequence. It must be detached from its parameter
// before it is deleted (the check "FParent == NULL"); it deletes its own sequence.
class TAVREL3D_KERNEL_API PIntTrack : public PTrack {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTrack::PInterface {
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
    PTrack &Owner() const override;
    PParameter *Parent() const override;
    std::uint32_t SequenceIdentifier() const override;
    void InitSequence(int frame) override;
    PSequence *CreateSequence() const override;
    void DetachFromParent() override;
    void CopyParamValueToKey(int frame) override;
    void CopyInterpolatedValueToParam(int frame) override;

  private:
    PIntTrack &FOwner;
  };

  explicit PIntTrack(const PTrackInterfaceInfo &info);
  // The same info, no parent, a clone of the source's sequence.
  PIntTrack(const PIntTrack &rhs);
  ~PIntTrack() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  void DoRemoveSequence(PSequence *sequence) override;
  PInterface &Interface() override { return FInterface; }
  PIntTrack *Clone() const override;
  PIntSequence *Sequence() const override { return FSequence; }

  // Attaches a sequence, registering the new one before releasing the old one, which is not
  // deleted.
  void SetSequence(PIntSequence *sequence);
  // The animated parameter, or null.
  PIntParameter *Parent() const { return FParent; }

private:
  friend class PIntParameter;
  PIntParameter *FParent;
  PIntSequence *FSequence;
  PInterface FInterface;
};

} // namespace RVL
