#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <string>
#include <vector>

namespace RVL {

// A list of scene items of one kind that the program's dialogs fill, sort by name and map back
// from a chosen row (by position) or from a name. It owns nothing and is never saved. T is any
// item class with a Name() (models, cameras, shapes, opticals, layers).
//
// Names are ordered as plain bytes, unsigned, case-sensitive and knowing nothing of numbers
// (Layer1 < Layer10 < Layer2 < layer1); equal names may end in any relative order. Add accepts a
// null entry, but sorting or looking up by name fails a check on reaching one.
template <class T> class TAVREL3D_KERNEL_API PTemplateSortVector {
public:
  PTemplateSortVector() = default;
  PTemplateSortVector(const PTemplateSortVector<T> &rhs) = default;
  PTemplateSortVector &operator=(const PTemplateSortVector<T> &rhs) = default;

  // Appends at the end; keeps no order and checks nothing.
  void Add(T *rhs) { FEntries.push_back(rhs); }

  // Sorts the entries by name, only when called.
  void Sort() { std::sort(FEntries.begin(), FEntries.end(), &PTemplateSortVector::Less); }

  // Empties the vector and releases its storage; the items are untouched.
  void Clear() { std::vector<T *>().swap(FEntries); }

  int Count() const { return static_cast<int>(FEntries.size()); }

  // The entry at a position from 0 to Count() - 1, in the current order; not range-checked.
  T *operator[](int index) const { return FEntries[static_cast<std::size_t>(index)]; }

  // The first entry in the current order whose name equals `name` exactly; null when none.
  T *operator[](const std::string &name) const {
    for (T *entry : FEntries) {
      // Reading the name of a null entry would crash; a check reports the caller's fault instead.
      RVL_CHECK_TEXT(entry != nullptr, "entry != NULL");
      if (entry->Name() == name)
        return entry;
    }
    return nullptr;
  }

private:
  static bool Less(T *lhs, T *rhs) {
    RVL_CHECK_TEXT(lhs != nullptr, "lhs != NULL");
    RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
    // std::string compares its characters as unsigned bytes, the shorter prefix first.
    const std::string lhsName = lhs->Name();
    const std::string rhsName = rhs->Name();
    return lhsName < rhsName;
  }

  std::vector<T *> FEntries;
};

} // namespace RVL
