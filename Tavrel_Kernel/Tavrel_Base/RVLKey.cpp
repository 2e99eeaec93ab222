/*
 * Implements the animation keys, which enter and leave sequences through their interfaces. Each
 * concrete interface knows its key's type and passes the key to the sequence method for that type,
 * so the caller needs no cast. Parentage lives in the base class, which starts out free and must
 * be free again at destruction.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"

#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PKey::PInterface::~PInterface() {}

void PKey::PInterface::DetachFromParent() {
  PKey &key = Owner();
  // Detaching a free key does nothing.
  if (key.Parent() != nullptr)
    key.Parent()->RemoveKey(&key);
}

PKey::PKey() : FParent(nullptr) {}

// Ignores the source's parent, since the sequence holding the source does not hold the copy.
PKey::PKey(const PKey &) : FParent(nullptr) {}

PKey::~PKey() noexcept(false) { RVL_CHECK_AT(FParent == nullptr, "FParent == NULL", 21); }

PIntKey::PInterface::~PInterface() {}

void PIntKey::PInterface::InsertTo(int frame, PSequence::PInterface &sequence) {
  sequence.InsertIntKey(frame, FOwner);
}

InsertResult PIntKey::PInterface::CanInsertTo(int frame, PSequence::PInterface &sequence) {
  return sequence.CanInsertIntKey(frame, FOwner);
}

PKey &PIntKey::PInterface::Owner() const { return FOwner; }

PIntKey::PIntKey() : FValue(0), FInterface(*this) {}

// The interface is built on this key, not copied, because its reference would otherwise still name
// the source.
PIntKey::PIntKey(const PIntKey &rhs) : PKey(rhs), FValue(rhs.FValue), FInterface(*this) {}

PIntKey::~PIntKey() noexcept(false) {}

PIntKey *PIntKey::Clone() const { return new PIntKey(*this); }

PBooleanKey::PInterface::~PInterface() {}

void PBooleanKey::PInterface::InsertTo(int frame, PSequence::PInterface &sequence) {
  sequence.InsertBooleanKey(frame, FOwner);
}

InsertResult PBooleanKey::PInterface::CanInsertTo(int frame, PSequence::PInterface &sequence) {
  return sequence.CanInsertBooleanKey(frame, FOwner);
}

PKey &PBooleanKey::PInterface::Owner() const { return FOwner; }

PBooleanKey::PBooleanKey() : FValue(false), FInterface(*this) {}

PBooleanKey::PBooleanKey(const PBooleanKey &rhs)
    : PKey(rhs), FValue(rhs.FValue), FInterface(*this) {}

PBooleanKey::~PBooleanKey() noexcept(false) {}

PBooleanKey *PBooleanKey::Clone() const { return new PBooleanKey(*this); }

} // namespace RVL
