#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"

#include <cstddef>
#include <cstdint>

namespace RVL {

// A key of a float sequence: a value limited to [-2e7, 2e7] and the way the curve runs from this
// key to the next one.
class TAVREL3D_KERNEL_API PFloatKey : public PKey {
public:
  // Only ikLinear, ikCatmullRom and ikClamp are kinds; ikFirst and ikLast bound the enumeration.
  enum Interpolation_Kind : std::uint8_t {
    ikFirst = 0,
    ikLinear = 1,     // straight line to the next key's value
    ikCatmullRom = 2, // Catmull-Rom curve shaped by the keys around the segment
    ikClamp = 3,      // this key's value held until the next key
    ikLast = 4
  };

  class TAVREL3D_KERNEL_API PInterface : public PKey::PInterface {
  public:
    explicit PInterface(PFloatKey &owner) : FOwner(owner) {}
    ~PInterface() override;
    void InsertTo(int frame, PSequence::PInterface &sequence) override;
    InsertResult CanInsertTo(int frame, PSequence::PInterface &sequence) override;
    PKey &Owner() const override;

  private:
    PFloatKey &FOwner;
  };

  // Makes the keys of a sequence read from a file in one block of memory, one allocation for all
  // of them instead of one each. Each key is still deleted on its own (a sequence hands keys out
  // and deletes them one by one); the block is given back with its last key.
  class TAVREL3D_KERNEL_API PBatch {
  public:
    // Room for `count` keys; the caller bounds the count before asking.
    explicit PBatch(std::size_t count);
    PBatch(const PBatch &) = delete;
    PBatch &operator=(const PBatch &) = delete;
    // The keys made stay valid; the block goes once they are all deleted.
    ~PBatch();

    // A new free key, as PFloatKey() makes it, in the block's next place; one allocated alone
    // once the block is full. The caller owns it and deletes it as any key.
    PFloatKey *Make();

  private:
    void *FBlock;
    std::size_t FUsed;
    std::size_t FCount;
  };

  // Every key, whether made alone or by a batch, is deleted with `delete`.
  static void *operator new(std::size_t size);
  static void operator delete(void *key) noexcept;

  // Value 0, blend false and the default kind in force now.
  PFloatKey();
  // Copies the values, bringing a kind outside ikLinear .. ikClamp into that range.
  PFloatKey(const PFloatKey &rhs);
  ~PFloatKey() noexcept(false) override;

  PFloatKey *Clone() const override;
  PInterface *Interface() override { return &FInterface; }

  double Value() const { return FValue; }
  // Limits the value to [-2e7, 2e7]; a NaN becomes -2e7.
  void SetValue(double value);
  Interpolation_Kind InterpolationKind() const { return FInterpolationKind; }
  // Fails the check "rhs > ikFirst && rhs < ikLast" for anything but the three kinds.
  void SetInterpolationKind(Interpolation_Kind rhs);
  // A flag kept in scene files; evaluation does not use it.
  bool Blend() const { return FBlend; }
  void SetBlend(bool value) { FBlend = value; }

  // The kind that new float keys get: one value for the whole process, written by the program
  // (at start-up and when the user changes it), ikCatmullRom until then.
  static Interpolation_Kind &DefaultInterpolation();

private:
  // Tells the sequence holding the key that its value or kind changed.
  void NotifyParent();

  // The value first, then the two one-byte fields together: a key takes 48 bytes.
  double FValue;
  bool FBlend;
  Interpolation_Kind FInterpolationKind;
  PInterface FInterface;
};

} // namespace RVL
