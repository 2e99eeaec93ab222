#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace RVL {

class PPovSymbolData;
class PPovSymbolDataHolder;

// The kind of a declared value, as arrays record it for their elements and as messages name it.
enum PPovElementKind : std::uint8_t {
  atArray = 0,
  atCamera = 1,
  atColor = 2,
  atColorMap = 3,
  atDensity = 4,
  atDensityMap = 5,
  atFinish = 6,
  atFloat = 7,
  atFog = 8,
  atInterior = 9,
  atMaterial = 10,
  atMedia = 11,
  atNormal = 12,
  atNormalMap = 13,
  atObject = 14,
  atPigment = 15,
  atPigmentMap = 16,
  atRainbow = 17,
  atSkySphere = 18,
  atSlopeMap = 19,
  atString = 20,
  atTexture = 21,
  atTextureMap = 22,
  atTransform = 23,
  atUnknown = 24, // no element stored yet
  atVector = 25
};

// What one import may hold and build: the arrays and strings it keeps alive, each charging the
// budget while it lives, and what it builds (objects, mesh data, opticals), charged as it is made
// and kept until the budget is started again for the next import. Past the element limit the
// import ends with "Too many array elements (maximum is 4194304)", past the byte limit with the
// parser's memory-exhaustion error (std::bad_alloc), long before the system would end the
// modeler: a script that builds without end stops by itself, while one that only computes in a
// loop charges nothing new. The byte limit fits the machine: each import starts with half the
// memory the machine has available then, never less than MaxBytes, so that a large scene that
// povray reads imports on a machine that holds it.
class PPovMemoryBudget {
public:
  static constexpr std::int64_t MaxElements = 4194304;
  // The least byte limit, whatever the machine.
  static constexpr std::int64_t MaxBytes = std::int64_t(512) * 1024 * 1024;
  // The byte limit of an import that starts with Available bytes of memory available on the
  // machine (0 or less: unknown).
  static std::int64_t ByteLimitFor(std::int64_t available);
  // The memory the machine has available now: MemAvailable of /proc/meminfo, else the free pages
  // the system counts; 0 when neither can be read.
  static std::int64_t AvailableMemory();
  // Sets the byte limit for an import that starts now, from ReadAvailable (the machine's reading
  // when unset), unless a limit was set with SetByteLimit.
  void FitToMachine();
  std::function<std::int64_t()> ReadAvailable;
  // What the built things are counted at: a model with its transform, tracks and names; an
  // optical attribute or property; one face, vertex or point of a mesh or a point list.
  static constexpr std::int64_t ModelBytes = 1024;
  static constexpr std::int64_t OpticalBytes = 512;
  static constexpr std::int64_t FaceBytes = 64;
  static constexpr std::int64_t PointBytes = 32;
  void ChargeElements(std::int64_t count);
  void ReleaseElements(std::int64_t count) { FElements -= count; }
  void ChargeBytes(std::int64_t bytes);
  void ReleaseBytes(std::int64_t bytes) { FBytes -= bytes; }
  // Charges what was just built; never given back within the import.
  void ChargeBuilt(std::int64_t bytes);
  // Starts the count of built things anew, for the next import.
  void ResetBuilt() { FBuilt = 0; }
  std::int64_t Elements() const { return FElements; }
  std::int64_t Bytes() const { return FBytes; }
  std::int64_t Built() const { return FBuilt; }
  // A fixed byte limit, which FitToMachine leaves: for tests that would otherwise have to fill
  // the whole budget, and for runs that must not take what the machine has.
  void SetByteLimit(std::int64_t limit) {
    FByteLimit = limit;
    FFixedLimit = true;
  }
  std::int64_t ByteLimit() const { return FByteLimit; }

private:
  std::int64_t FElements = 0;
  std::int64_t FBytes = 0;
  std::int64_t FBuilt = 0;
  std::int64_t FByteLimit = MaxBytes;
  bool FFixedLimit = false;
};

// Makes a budget the one that what is built on this thread is charged to, while it lives (an
// import runs on one thread); outside such a scope Charge charges nothing, so that builders used
// apart from an import are not bounded.
class PPovBuildCharge {
public:
  explicit PPovBuildCharge(PPovMemoryBudget &budget);
  ~PPovBuildCharge();
  PPovBuildCharge(const PPovBuildCharge &) = delete;
  PPovBuildCharge &operator=(const PPovBuildCharge &) = delete;
  // Charges Bytes of what is about to be built; std::bad_alloc past the limit.
  static void Charge(std::int64_t bytes);

private:
  PPovMemoryBudget *FPrevious;
};

// One value's share of a budget, given back when the value goes; a value without a budget (made
// outside an import) charges nothing.
class PPovMemoryCharge {
public:
  PPovMemoryCharge() = default;
  PPovMemoryCharge(const PPovMemoryCharge &) = delete;
  PPovMemoryCharge &operator=(const PPovMemoryCharge &) = delete;
  ~PPovMemoryCharge() { Release(); }
  // Charges Bytes to Budget (none: nothing); throws std::bad_alloc past the limit.
  void Charge(PPovMemoryBudget *budget, std::int64_t bytes);
  void Release();
  PPovMemoryBudget *Budget() const { return FBudget; }

private:
  PPovMemoryBudget *FBudget = nullptr;
  std::int64_t FBytes = 0;
};

// The element kind of a symbol data's kind (an identifier token); false for kinds that no array
// holds.
bool ElementKindOfSymbolKind(int kind, PPovElementKind &elementKind);

// An array of one to five dimensions, stored row-major (the last index varies fastest). Its
// elements are symbol-data holders, so an element can be any declared kind and be shared with a
// name. The first stored element fixes the kind of all.
class PPovArray {
public:
  static constexpr int MaxNesting = 64;
  // Budget: charged with the elements while the array lives (none: nothing is charged).
  explicit PPovArray(const std::vector<int> &dimensions, PPovMemoryBudget *budget = nullptr);
  // Copies every element deeply; "Too deeply nested arrays (maximum is 64)" when the copy would
  // recurse deeper than arrays may nest.
  PPovArray(const PPovArray &source);
  PPovArray &operator=(const PPovArray &) = delete;
  ~PPovArray();
  PPovArray *Clone() const { return new PPovArray(*this); }

  int Dimensions() const { return static_cast<int>(FDimensions.size()); }
  int DimensionSize(int index) const;
  int Count() const { return FCount; }
  PPovElementKind ArrayType() const { return FArrayType; }
  // Null while no element is stored.
  PPovSymbolDataHolder *Element(int index) const;
  bool CanInsert(const PPovSymbolData *rhs) const;
  void SetArrayType(const PPovSymbolData *rhs);
  // Takes Data over; every name sharing the slot's holder sees it.
  void SetElement(int index, PPovSymbolData *Data);
  // The element reads as uninitialised again; the kind stays.
  void ClearElement(int index);
  // Levels of arrays from this one down to its deepest element array (1 without any), as far as
  // the elements stored into it tell; copies count anew.
  int Nesting() const { return FNesting; }
  void NoteElementNesting(int nesting) {
    if (nesting + 1 > FNesting)
      FNesting = nesting + 1;
  }

private:
  void MakeHolders();
  void ReleaseHolders() noexcept;

  std::int32_t FCount;
  PPovElementKind FArrayType;
  std::vector<int> FDimensions;
  std::vector<PPovSymbolDataHolder *> FEntries;
  int FNesting = 1;
  PPovMemoryBudget *FBudget = nullptr;
  PPovMemoryCharge FCharge;
};

} // namespace RVL
