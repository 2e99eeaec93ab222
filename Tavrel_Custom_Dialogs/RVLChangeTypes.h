#pragma once

#include <initializer_list>

namespace RVL {

// What a change touched besides values: a reference to another scene item, or a flag that the
// scene tree shows or that decides the item's lock.
enum ChangeType { ctReferences = 0, ctFlags = 1 };

// A set of change kinds; the empty set stands for a change of values only.
class ChangeTypes {
public:
  ChangeTypes() = default;
  ChangeTypes(std::initializer_list<ChangeType> Types) {
    for (ChangeType Type : Types)
      *this << Type;
  }
  ChangeTypes &operator<<(ChangeType Type) {
    FBits |= 1u << Type;
    return *this;
  }
  bool Contains(ChangeType Type) const { return (FBits & (1u << Type)) != 0; }
  bool Empty() const { return FBits == 0; }
  bool operator==(const ChangeTypes &rhs) const { return FBits == rhs.FBits; }
  bool operator!=(const ChangeTypes &rhs) const { return FBits != rhs.FBits; }

private:
  unsigned FBits = 0;
};

} // namespace RVL
