#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <atomic>
#include <cstring>
#include <new>

namespace RVL {

namespace {

constexpr double KeyValueLimit = 2.0e7;

PFloatKey::Interpolation_Kind ValidKind(PFloatKey::Interpolation_Kind kind) {
  if (kind < PFloatKey::ikLinear)
    return PFloatKey::ikLinear;
  if (kind > PFloatKey::ikClamp)
    return PFloatKey::ikClamp;
  return kind;
}

// Every key is preceded by one word: null for a key allocated alone, else the block it lives in.
// A block starts with the count of its users, the keys in it and the batch filling it, and holds
// the keys' places after that; the last user to go frees it.
struct PKeyBlock {
  std::atomic<std::size_t> Users;
};

constexpr std::size_t KeyPrefix = sizeof(PKeyBlock *);
constexpr std::size_t BlockHeader = (sizeof(PKeyBlock) + alignof(std::max_align_t) - 1) /
                                    alignof(std::max_align_t) * alignof(std::max_align_t);
constexpr std::size_t KeySlot = KeyPrefix + (sizeof(PFloatKey) + alignof(PFloatKey) - 1) /
                                                alignof(PFloatKey) * alignof(PFloatKey);
static_assert(KeyPrefix % alignof(PFloatKey) == 0 && BlockHeader % alignof(PFloatKey) == 0 &&
                  KeySlot % alignof(PFloatKey) == 0,
              "every key in a block is aligned");

void ReleaseBlock(PKeyBlock *block) noexcept {
  if (block->Users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block->~PKeyBlock();
    ::operator delete(block);
  }
}

} // namespace

PFloatKey::PBatch::PBatch(std::size_t count) : FBlock(nullptr), FUsed(0), FCount(count) {
  if (count == 0)
    return;
  void *memory = ::operator new(BlockHeader + count * KeySlot);
  FBlock = ::new (memory) PKeyBlock{{1}};
}

PFloatKey::PBatch::~PBatch() {
  if (FBlock != nullptr)
    ReleaseBlock(static_cast<PKeyBlock *>(FBlock));
}

PFloatKey *PFloatKey::PBatch::Make() {
  if (FBlock == nullptr || FUsed == FCount)
    return new PFloatKey();
  auto *block = static_cast<PKeyBlock *>(FBlock);
  char *slot = static_cast<char *>(FBlock) + BlockHeader + FUsed * KeySlot;
  std::memcpy(slot, &block, KeyPrefix);
  // The key is a user from the start: were its constructor to throw, the global placement form
  // frees nothing and the block stays the batch's.
  block->Users.fetch_add(1, std::memory_order_relaxed);
  ++FUsed;
  try {
    return ::new (slot + KeyPrefix) PFloatKey();
  } catch (...) {
    ReleaseBlock(block);
    throw;
  }
}

// Kept whole: seen inlined, the allocation and its release look like a mismatched pair.
[[gnu::noinline]] void *PFloatKey::operator new(std::size_t size) {
  char *slot = static_cast<char *>(::operator new(KeyPrefix + size));
  const PKeyBlock *alone = nullptr;
  std::memcpy(slot, &alone, KeyPrefix);
  return slot + KeyPrefix;
}

void PFloatKey::operator delete(void *key) noexcept {
  if (key == nullptr)
    return;
  char *slot = static_cast<char *>(key) - KeyPrefix;
  PKeyBlock *block = nullptr;
  std::memcpy(&block, slot, KeyPrefix);
  if (block == nullptr)
    ::operator delete(slot);
  else
    ReleaseBlock(block);
}

PFloatKey::PInterface::~PInterface() {}

void PFloatKey::PInterface::InsertTo(int frame, PSequence::PInterface &sequence) {
  sequence.InsertFloatKey(frame, FOwner);
}

InsertResult PFloatKey::PInterface::CanInsertTo(int frame, PSequence::PInterface &sequence) {
  return sequence.CanInsertFloatKey(frame, FOwner);
}

PKey &PFloatKey::PInterface::Owner() const { return FOwner; }

PFloatKey::PFloatKey()
    : FValue(0.0), FBlend(false), FInterpolationKind(DefaultInterpolation()), FInterface(*this) {}

PFloatKey::PFloatKey(const PFloatKey &rhs)
    : PKey(rhs), FValue(rhs.FValue), FBlend(rhs.FBlend),
      FInterpolationKind(ValidKind(rhs.FInterpolationKind)), FInterface(*this) {}

PFloatKey::~PFloatKey() noexcept(false) {}

PFloatKey *PFloatKey::Clone() const { return new PFloatKey(*this); }

void PFloatKey::SetValue(double value) {
  if (value > KeyValueLimit)
    FValue = KeyValueLimit;
  else if (!(value >= -KeyValueLimit)) // a NaN lands here too
    FValue = -KeyValueLimit;
  else
    FValue = value;
  NotifyParent();
}

void PFloatKey::SetInterpolationKind(Interpolation_Kind rhs) {
  RVL_CHECK_AT(rhs > ikFirst && rhs < ikLast, "rhs > ikFirst && rhs < ikLast", 53);
  FInterpolationKind = rhs;
  NotifyParent();
}

void PFloatKey::NotifyParent() {
  // The float sequence keeps a copy of its keys' values and kinds for evaluation.
  if (auto *sequence = dynamic_cast<PFloatSequence *>(Parent()))
    sequence->KeyChanged(*this);
}

PFloatKey::Interpolation_Kind &PFloatKey::DefaultInterpolation() {
  // One value for the program and every plug-in: it lives in the kernel library.
  static Interpolation_Kind Default = ikCatmullRom;
  return Default;
}

} // namespace RVL
