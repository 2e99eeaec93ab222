#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

#include <cstdint>

namespace RVL {

class PBooleanKey;
class PBooleanSequence;

// The boolean kind of sequence, for the code that the sequence kinds share.
struct TAVREL3D_KERNEL_API PBooleanSequenceTypes {
  using Sequence = PBooleanSequence;
  using Key = PBooleanKey;
  using Value = bool;
  static constexpr std::uint32_t SequenceId = idBooleanSequence;
  static constexpr const char *Unit = "RVLBooleanSequence";
  static constexpr int KeyOverwriteLine = 355;
  static constexpr int UninitializedLine = 359;
  static constexpr int LoadLine = 309;
  // A key's value on the curve.
  static double CurveValue(const PBooleanKey &key);
  // The value of a key made from the curve: true when, narrowed to float, it is not zero.
  static bool InterpolatedValue(double curve);
};

extern template class PTemplateSequenceInterface<PBooleanSequenceTypes>;
extern template class PTemplateSequence<PBooleanSequenceTypes>;

// The keys of a boolean track. The curve runs linearly from key to key, false counting 0 and true
// 1, and is returned as a double, which the boolean parameter tests against zero.
class TAVREL3D_KERNEL_API PBooleanSequence : public PTemplateSequence<PBooleanSequenceTypes> {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTemplateSequenceInterface<PBooleanSequenceTypes> {
  public:
    explicit PInterface(PBooleanSequence &owner);
    PInterface(const PInterface &rhs, PBooleanSequence &owner);
    ~PInterface() override;

    void InsertTo(PTrack::PInterface &track) override;
    Insert_Result CanInsertTo(PTrack::PInterface &track) override;
    void InsertBooleanKey(int frame, PBooleanKey &key) override;
    InsertResult CanInsertBooleanKey(int frame, PBooleanKey &key) override;
  };

  PBooleanSequence();
  PBooleanSequence(const PBooleanSequence &rhs);
  ~PBooleanSequence() noexcept(false) override;

  PInterface *Interface() override { return &FInterface; }
  PBooleanSequence *Clone() const override;
  // Sets the maximum to 1 and the minimum to 0, whatever the keys hold.
  bool GetMaxAndMinValues(double &maximum, double &minimum) const override;

private:
  PInterface FInterface;
};

} // namespace RVL
