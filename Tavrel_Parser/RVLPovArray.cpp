/*
 * Implements the arrays of the scene language and the memory budget they are charged to. An array
 * is a flat list of slots that takes its type from the first element stored, and from then on
 * accepts only that kind. Constructing or copying one charges its slots to the budget before
 * allocating, and destroying it gives the element count back. Copies are deep and limited in
 * nesting, while release goes through a list for the thread so that nested arrays do not free each
 * other recursively.
 */
#include "Tavrel_Parser/RVLPovArray.h"

#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Parser/RVLParserExceptions.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <new>
#include <string>

namespace RVL {

// The do/while wrapper makes the check a single statement, so it can stand in an if without
// braces.
#define RVL_ARRAY_CHECK(condition, text)                                                           \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLPovArray", __LINE__);                                             \
  } while (0)

// For a symbol kind that cannot be stored in an array the result is false and elementKind is left
// as it was.
bool ElementKindOfSymbolKind(int kind, PPovElementKind &elementKind) {
  switch (kind) {
  case tkFloatId:
    elementKind = atFloat;
    return true;
  case tkVectorId:
    elementKind = atVector;
    return true;
  case tkColorId:
    elementKind = atColor;
    return true;
  case tkStringId:
    elementKind = atString;
    return true;
  case tkObjectId:
    elementKind = atObject;
    return true;
  case tkCameraId:
    elementKind = atCamera;
    return true;
  case tkTransformId:
    elementKind = atTransform;
    return true;
  case tkFinishId:
    elementKind = atFinish;
    return true;
  case tkColorMapId:
    elementKind = atColorMap;
    return true;
  case tkPigmentId:
    elementKind = atPigment;
    return true;
  case tkTextureId:
    elementKind = atTexture;
    return true;
  case tkNormalId:
    elementKind = atNormal;
    return true;
  case tkPigmentMapId:
    elementKind = atPigmentMap;
    return true;
  case tkNormalMapId:
    elementKind = atNormalMap;
    return true;
  case tkSlopeMapId:
    elementKind = atSlopeMap;
    return true;
  case tkTextureMapId:
    elementKind = atTextureMap;
    return true;
  case tkRainbowId:
    elementKind = atRainbow;
    return true;
  case tkFogId:
    elementKind = atFog;
    return true;
  case tkSkySphereId:
    elementKind = atSkySphere;
    return true;
  case tkMediaId:
    elementKind = atMedia;
    return true;
  case tkDensityId:
    elementKind = atDensity;
    return true;
  case tkInteriorId:
    elementKind = atInterior;
    return true;
  case tkArrayId:
    // Arrays can be elements of arrays, which is why copying and releasing have to deal with
    // nesting.
    elementKind = atArray;
    return true;
  case tkDensityMapId:
    elementKind = atDensityMap;
    return true;
  case tkMaterialId:
    elementKind = atMaterial;
    return true;
  default:
    return false;
  }
}

std::int64_t PPovMemoryBudget::ByteLimitFor(std::int64_t available) {
  // Half: what an import builds costs about as much again as the budget counts (the scene's
  // names, the tree, the views' drawings), and the program and the rest of the machine keep room.
  return std::max(MaxBytes, available / 2);
}

std::int64_t PPovMemoryBudget::AvailableMemory() { return Platform::AvailableMemory(); }

// A fixed limit is left alone. ReadAvailable, if set, takes the place of the platform's figure.
// Only the limit changes; what is already charged stays counted.
void PPovMemoryBudget::FitToMachine() {
  if (!FFixedLimit)
    FByteLimit = ByteLimitFor(ReadAvailable ? ReadAvailable() : AvailableMemory());
}

void PPovMemoryBudget::ChargeElements(std::int64_t count) {
  // Comparing with what is left avoids a sum that could overflow. The throw comes before the
  // addition, so a refused charge changes nothing.
  if (count > MaxElements - FElements)
    throw PParserException("Too many array elements (maximum is 4194304)");
  FElements += count;
}

void PPovMemoryBudget::ChargeBytes(std::int64_t bytes) {
  // Array bytes and built bytes share one limit: with a limit of 100, 60 charged and 30 built, a
  // request for 10 passes and one for 11 throws. The exception is the one a failed allocation
  // gives, so callers can treat both alike.
  if (bytes > FByteLimit - FBytes - FBuilt)
    throw std::bad_alloc();
  FBytes += bytes;
}

void PPovMemoryBudget::ChargeBuilt(std::int64_t bytes) {
  if (bytes > FByteLimit - FBytes - FBuilt)
    throw std::bad_alloc();
  FBuilt += bytes;
}

namespace {

// The budget of the import running on this thread, if any.
thread_local PPovMemoryBudget *BuildBudget = nullptr;

} // namespace

// Makes budget the current one for this thread and remembers the one before, so scopes can be
// nested. They must end in reverse order on the same thread, and the budget must outlive its
// scope.
PPovBuildCharge::PPovBuildCharge(PPovMemoryBudget &budget) : FPrevious(BuildBudget) {
  BuildBudget = &budget;
}

PPovBuildCharge::~PPovBuildCharge() { BuildBudget = FPrevious; }

void PPovBuildCharge::Charge(std::int64_t bytes) {
  // Without a running import on this thread nothing is counted.
  if (BuildBudget != nullptr)
    BuildBudget->ChargeBuilt(bytes);
}

void PPovMemoryCharge::Charge(PPovMemoryBudget *budget, std::int64_t bytes) {
  // Gives back an earlier charge first, so one object holds at most one. The fields are set only
  // after ChargeBytes has succeeded; if it throws, the object is empty and will not return bytes
  // it never got.
  Release();
  if (budget == nullptr)
    return;
  budget->ChargeBytes(bytes);
  FBudget = budget;
  FBytes = bytes;
}

void PPovMemoryCharge::Release() {
  if (FBudget != nullptr)
    FBudget->ReleaseBytes(FBytes);
  // Cleared so that a second call gives nothing back again.
  FBudget = nullptr;
  FBytes = 0;
}

namespace {

// What one slot costs with its holder and a small element, charged for every slot at once.
constexpr std::int64_t SlotBytes = 96;

// Copies in progress, one inside another: a copy recurses into its element arrays.
thread_local int CopyDepth = 0;

// Holders whose release waits while an outer array is being freed: arrays nested in arrays are
// freed one after another instead of inside one another, so no nesting can exhaust the stack.
thread_local std::vector<PPovSymbolDataHolder *> *PendingReleases = nullptr;

// A kind that cannot be an element fails the check instead of coming back as atUnknown.
PPovElementKind KindOf(const PPovSymbolData *Data) {
  PPovElementKind Kind = atUnknown;
  RVL_ARRAY_CHECK(ElementKindOfSymbolKind(Data->Kind, Kind), "false");
  return Kind;
}

} // namespace

PPovArray::PPovArray(const std::vector<int> &dimensions, PPovMemoryBudget *budget)
    : FCount(0), FArrayType(atUnknown), FDimensions(dimensions) {
  RVL_ARRAY_CHECK(!FDimensions.empty(), "!FDimensions.empty()");
  RVL_ARRAY_CHECK(*(std::min_element(FDimensions.begin(), FDimensions.end())) > 0,
                  "*( std::min_element( FDimensions.begin(), FDimensions.end() ) ) > 0");
  // Checked at each product, so that no count beyond 32 bits (or the budget) is ever formed.
  std::int64_t Count = 1;
  // Count is at most 4194304 before each multiplication and Size fits 32 bits, so the product
  // stays far inside 64 bits. Dimensions 10 and 20 give 200 slots, charged as 200 * 96 = 19200
  // bytes.
  for (int Size : FDimensions) {
    Count *= Size;
    if (Count > PPovMemoryBudget::MaxElements)
      throw PParserException("Too many array elements (maximum is 4194304)");
  }
  if (budget != nullptr) {
    budget->ChargeElements(Count);
    try {
      FCharge.Charge(budget, Count * SlotBytes);
    } catch (...) {
      // The destructor does not run for an object whose constructor throws, so the elements must
      // be given back by hand. The same holds for the handlers further down.
      budget->ReleaseElements(Count);
      throw;
    }
    FBudget = budget;
  }
  FCount = static_cast<std::int32_t>(Count);
  try {
    // The slots start out null; holders are made when the first element fixes the type.
    FEntries.assign(static_cast<std::size_t>(FCount), nullptr);
  } catch (...) {
    if (FBudget != nullptr)
      FBudget->ReleaseElements(FCount);
    throw;
  }
}

PPovArray::PPovArray(const PPovArray &source)
    : FCount(source.FCount), FArrayType(source.FArrayType), FDimensions(source.FDimensions) {
  // Counts the copies under way on this thread. Its destructor lowers the count on an exception
  // too, so a failed copy does not use up depth for later ones.
  struct PDepth {
    PDepth() { ++CopyDepth; }
    ~PDepth() { --CopyDepth; }
  } Depth;
  if (CopyDepth > MaxNesting)
    throw PParserException("Too deeply nested arrays (maximum is 64)");
  // A copy is charged in full to the budget of its source, because it shares no slots with it.
  if (source.FBudget != nullptr) {
    source.FBudget->ChargeElements(FCount);
    try {
      FCharge.Charge(source.FBudget, std::int64_t(FCount) * SlotBytes);
    } catch (...) {
      source.FBudget->ReleaseElements(FCount);
      throw;
    }
    FBudget = source.FBudget;
  }
  try {
    FEntries.assign(static_cast<std::size_t>(FCount), nullptr);
    // An array without a type has no elements to copy, so its slots stay null.
    if (FArrayType == atUnknown)
      return;
    MakeHolders();
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
      const PPovSymbolDataHolder *From = source.FEntries[i];
      if (From == nullptr || From->Data == nullptr)
        continue;
      // The data is cloned into the new array's own holder, so a later change to one array does
      // not show in the other. Slots without data keep their empty holder.
      FEntries[i]->Data = From->Data->Clone();
      if (const auto *Inner = dynamic_cast<const PArraySymbolData *>(FEntries[i]->Data))
        if (Inner->Array != nullptr)
          NoteElementNesting(Inner->Array->Nesting());
    }
  } catch (...) {
    ReleaseHolders();
    if (FBudget != nullptr)
      FBudget->ReleaseElements(FCount);
    throw;
  }
}

PPovArray::~PPovArray() {
  ReleaseHolders();
  if (FBudget != nullptr)
    FBudget->ReleaseElements(FCount);
}

// Only the outermost call on a thread releases holders itself. If A holds array B and B holds
// array C, freeing B runs its destructor, which finds the list set and merely appends B's holders;
// the loop below frees those, and C's follow the same way. The stack therefore does not grow with
// the nesting.
void PPovArray::ReleaseHolders() noexcept {
  if (PendingReleases != nullptr) {
    // An outer array is being freed: it releases these after this array is gone.
    for (PPovSymbolDataHolder *&Holder : FEntries)
      if (Holder != nullptr) {
        try {
          PendingReleases->push_back(Holder);
        } catch (...) {
          // If the list cannot grow, the holder is released on the spot, which may recurse but
          // loses nothing and keeps the function free of exceptions.
          PPovSymbolDataHolder::Release(Holder);
        }
        Holder = nullptr;
      }
    return;
  }
  std::vector<PPovSymbolDataHolder *> Pending;
  PendingReleases = &Pending;
  for (PPovSymbolDataHolder *&Holder : FEntries) {
    PPovSymbolDataHolder::Release(Holder);
    Holder = nullptr;
  }
  while (!Pending.empty()) {
    PPovSymbolDataHolder *Holder = Pending.back();
    // Taken off the list before it is released, because the release may append further holders to
    // the same list.
    Pending.pop_back();
    PPovSymbolDataHolder::Release(Holder);
  }
  // The list is a local variable, so the pointer must be cleared before it goes out of scope.
  PendingReleases = nullptr;
}

// Expects slots that are still null, since it overwrites them without releasing. If an allocation
// fails, the slots filled so far stay filled, and the caller has to clean up.
void PPovArray::MakeHolders() {
  for (PPovSymbolDataHolder *&Holder : FEntries) {
    Holder = new PPovSymbolDataHolder();
    Holder->ReferenceCount = 1;
  }
}

int PPovArray::DimensionSize(int index) const {
  RVL_ARRAY_CHECK(index >= 0 && index < (int)FDimensions.size(),
                  "index >=0 && index < (int) FDimensions.size()");
  return FDimensions[static_cast<std::size_t>(index)];
}

// The result still belongs to the array and no reference is added. It is null as long as no
// holders have been made.
PPovSymbolDataHolder *PPovArray::Element(int index) const {
  RVL_ARRAY_CHECK(index >= 0 && index < FCount, "index >= 0 && index < FCount");
  return FEntries[static_cast<std::size_t>(index)];
}

bool PPovArray::CanInsert(const PPovSymbolData *rhs) const {
  RVL_ARRAY_CHECK(rhs != nullptr, "rhs != NULL");
  // An array without a type accepts the data without looking at its kind.
  return FArrayType == atUnknown || FArrayType == KindOf(rhs);
}

void PPovArray::SetArrayType(const PPovSymbolData *rhs) {
  RVL_ARRAY_CHECK(rhs != nullptr, "rhs != NULL");
  RVL_ARRAY_CHECK(FArrayType == atUnknown, "FArrayType == atUnknown");
  FArrayType = KindOf(rhs);
}

// Takes ownership of Data even when it fails. The first element fixes the type: after a float, a
// string is refused by the check.
void PPovArray::SetElement(int index, PPovSymbolData *Data) {
  // The data is ours from here on, whatever happens.
  struct POwned {
    PPovSymbolData *Item;
    ~POwned() { delete Item; }
  } Owned{Data};
  RVL_ARRAY_CHECK(Data != nullptr, "Data != NULL");
  RVL_ARRAY_CHECK(index >= 0 && index < FCount, "index >=0 && index < FCount");
  if (FArrayType == atUnknown) {
    // Determined before any holder is made, and stored only after all of them exist, so a failure
    // leaves the array without a type.
    const PPovElementKind Kind = KindOf(Data);
    try {
      MakeHolders();
    } catch (...) {
      for (PPovSymbolDataHolder *&Holder : FEntries) {
        PPovSymbolDataHolder::Release(Holder);
        Holder = nullptr;
      }
      throw;
    }
    FArrayType = Kind;
  }
  RVL_ARRAY_CHECK(CanInsert(Data), "CanInsert( Data )");
  // Done before the slot is touched, so an exception here leaves the old element in place.
  if (const auto *Inner = dynamic_cast<const PArraySymbolData *>(Data))
    if (Inner->Array != nullptr)
      NoteElementNesting(Inner->Array->Nesting());
  PPovSymbolDataHolder *Holder = FEntries[static_cast<std::size_t>(index)];
  // The holder stays and only its data is exchanged, so whoever else refers to the holder sees the
  // new element.
  delete Holder->Data;
  Holder->Data = Owned.Item;
  Owned.Item = nullptr;
}

void PPovArray::ClearElement(int index) {
  RVL_ARRAY_CHECK(index >= 0 && index < FCount, "index >=0 && index < FCount");
  if (FArrayType == atUnknown)
    return;
  PPovSymbolDataHolder *&Slot = FEntries[static_cast<std::size_t>(index)];
  RVL_ARRAY_CHECK(Slot != nullptr, "FEntries[ index]");
  if (Slot->Data == nullptr)
    return;
  // The slot gets a new holder instead of having its data deleted, so others that still refer to
  // the old holder keep their data. It is allocated before the old one is released, so a failed
  // allocation leaves the slot as it was.
  PPovSymbolDataHolder *Fresh = new PPovSymbolDataHolder();
  Fresh->ReferenceCount = 1;
  PPovSymbolDataHolder::Release(Slot);
  Slot = Fresh;
}

} // namespace RVL
