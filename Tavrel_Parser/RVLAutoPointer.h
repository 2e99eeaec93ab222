#pragma once

namespace RVL {

// The importer's owning pointer: holds a new item until it is inserted into the scene or handed
// on. After release the pointer stays readable through get(), which the builders rely on (a
// camera released into the scene is still passed on).
template <class T> class PAutoPointer {
public:
  explicit PAutoPointer(T *p = nullptr) : FPointer(p), FOwns(true) {}
  // Moves ownership as the assignment does, so that a holder can live in a container.
  PAutoPointer(PAutoPointer &&other) noexcept : FPointer(other.FPointer), FOwns(other.FOwns) {
    other.FOwns = false;
  }
  PAutoPointer(const PAutoPointer &) = delete;
  ~PAutoPointer() {
    if (FOwns)
      delete FPointer;
  }

  T *get() const { return FPointer; }
  // Whether the holder deletes its object when it goes.
  bool owns() const { return FOwns; }
  T *operator->() const { return FPointer; }
  T &operator*() const { return *FPointer; }

  T *release() {
    FOwns = false;
    return FPointer;
  }

  // Holds p instead, owning it only when owns is set: a builder may hold either a copy that it
  // owns or a declared item that it must not delete. The object held before goes when owned.
  void Reset(T *p, bool owns) {
    if (FOwns && FPointer != p)
      delete FPointer;
    FPointer = p;
    FOwns = owns;
  }

  // Deletes its own object when it owns one, takes the other's pointer, and owns it only when
  // the other did (the other then releases it).
  PAutoPointer &operator=(PAutoPointer &other) {
    if (&other == this)
      return *this;
    if (FOwns && FPointer != other.FPointer)
      delete FPointer;
    FPointer = other.FPointer;
    FOwns = other.FOwns;
    if (FOwns)
      other.release();
    return *this;
  }

private:
  T *FPointer;
  bool FOwns;
};

} // namespace RVL
