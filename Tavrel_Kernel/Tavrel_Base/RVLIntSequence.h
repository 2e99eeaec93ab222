#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

#include <cstdint>

namespace RVL {

class PIntKey;
class PIntSequence;

// The int kind of sequence, for the code that the sequence kinds share.
struct TAVREL3D_KERNEL_API PIntSequenceTypes {
  using Sequence = PIntSequence;
  using Key = PIntKey;
  using Value = int;
  static constexpr std::uint32_t SequenceId = idIntSequence;
  static constexpr const char *Unit = "RVLIntSequence";
  static constexpr int KeyOverwriteLine = 380;
  static constexpr int UninitializedLine = 384;
  static constexpr int LoadLine = 332;
  // A key's value on the curve.
  static double CurveValue(const PIntKey &key);
  // The nearest int to a curve value, truncated toward zero; values beyond the int range
  // saturate instead of being undefined, and a NaN gives 0.
  static int TruncatedValue(double value);
  // The value of a key made from the curve: narrowed to float and truncated toward zero.
  static int InterpolatedValue(double curve);
};

extern template class PTemplateSequenceInterface<PIntSequenceTypes>;
extern template class PTemplateSequence<PIntSequenceTypes>;

// The keys of an int track. The curve runs linearly from key to key and is returned as a double,
// which the int parameter truncates toward zero.
class TAVREL3D_KERNEL_API PIntSequence : public PTemplateSequence<PIntSequenceTypes> {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTemplateSequenceInterface<PIntSequenceTypes> {
  public:
    explicit PInterface(PIntSequence &owner);
    PInterface(const PInterface &rhs, PIntSequence &owner);
    ~PInterface() override;

    void InsertTo(PTrack::PInterface &track) override;
    Insert_Result CanInsertTo(PTrack::PInterface &track) override;
    void InsertIntKey(int frame, PIntKey &key) override;
    InsertResult CanInsertIntKey(int frame, PIntKey &key) override;
  };

  PIntSequence();
  PIntSequence(const PIntSequence &rhs);
  ~PIntSequence() noexcept(false) override;

  PInterface *Interface() override { return &FInterface; }
  PIntSequence *Clone() const override;
  // Replaces both values by the extremes of the key values.
  bool GetMaxAndMinValues(double &maximum, double &minimum) const override;

private:
  PInterface FInterface;
};

} // namespace RVL
