#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

// Refusals whose line numbers are part of the texts the program shows and the tests pin.
[[noreturn]] void Refuse(int line, const char *message) {
  throw PException(UnitName(__FILE__).c_str(), line, message);
}

} // namespace

PSequence::PInterface::PInterface() : FExpanded(false) {}

PSequence::PInterface::PInterface(const PInterface &rhs) : FExpanded(rhs.FExpanded) {}

PSequence::PInterface::~PInterface() {}

void PSequence::PInterface::DetachFromParent() {
  PSequence &sequence = Owner();
  if (sequence.Parent() != nullptr)
    sequence.Parent()->RemoveSequence(&sequence);
}

void PSequence::PInterface::InsertFloatKey(int, PFloatKey &) { Refuse(107, "unknown key"); }

InsertResult PSequence::PInterface::CanInsertFloatKey(int, PFloatKey &) {
  return InsertResult(irNotAccepted, -1);
}

void PSequence::PInterface::InsertIntKey(int, PIntKey &) { Refuse(117, "unknown key"); }

InsertResult PSequence::PInterface::CanInsertIntKey(int, PIntKey &) {
  return InsertResult(irNotAccepted, -1);
}

void PSequence::PInterface::InsertBooleanKey(int, PBooleanKey &) { Refuse(127, "unknown key"); }

InsertResult PSequence::PInterface::CanInsertBooleanKey(int, PBooleanKey &) {
  return InsertResult(irNotAccepted, -1);
}

bool PSequence::PInterface::CanMoveKeys(const std::set<int> &frames, int frameCount, int offset) {
  const PSequence &sequence = Owner();
  for (int frame : frames) {
    // Wide arithmetic: an offset near the int limits must not wrap into the valid range.
    const long long target = static_cast<long long>(frame) + offset;
    if (target < 0 || target >= frameCount)
      return false;
    const int g = static_cast<int>(target);
    if (sequence.HasKey(g) && frames.count(g) == 0)
      return false;
  }
  return true;
}

PSequence::PSequence() : FParent(nullptr) {}

PSequence::PSequence(const PSequence &rhs) : PPersistent(rhs), FParent(nullptr) {}

PSequence::~PSequence() noexcept(false) {}

void PSequence::RemoveKey(PKey *rhs) {
  RVL_CHECK_AT(rhs != nullptr, "rhs != NULL", 29);
  RVL_CHECK_AT(rhs->Parent() == this, "rhs->Parent() == this", 30);
  DoRemoveKey(rhs);
  RVL_CHECK_AT(rhs->Parent() == nullptr, "rhs->Parent() == NULL", 32);
}

void PSequence::RegisterKey(PKey *rhs) {
  RVL_CHECK_AT(rhs != nullptr, "rhs != NULL", 37);
  if (rhs->FParent != nullptr)
    Refuse(44, "registration failed - owned subject");
  rhs->FParent = this;
}

void PSequence::UnregisterKey(PKey *rhs) {
  RVL_CHECK_AT(rhs != nullptr, "rhs != NULL", 50);
  if (rhs->FParent != this)
    Refuse(58, "unregistration failed - not owned subject");
  rhs->FParent = nullptr;
}

} // namespace RVL
