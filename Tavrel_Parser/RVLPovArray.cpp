#include "Tavrel_Parser/RVLPovArray.h"

#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <limits>
#include <new>

namespace RVL {

#define RVL_ARRAY_CHECK(condition, text)                                                           \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLPovArray", __LINE__);                                             \
  } while (0)

bool ElementKindOfSymbolKind(int kind, PPovElementKind &elementKind) {
  switch (kind) {
  case tkFloatId: elementKind = atFloat; return true;
  case tkVectorId: elementKind = atVector; return true;
  case tkColorId: elementKind = atColor; return true;
  case tkStringId: elementKind = atString; return true;
  case tkObjectId: elementKind = atObject; return true;
  case tkCameraId: elementKind = atCamera; return true;
  case tkTransformId: elementKind = atTransform; return true;
  case tkFinishId: elementKind = atFinish; return true;
  case tkColorMapId: elementKind = atColorMap; return true;
  case tkPigmentId: elementKind = atPigment; return true;
  case tkTextureId: elementKind = atTexture; return true;
  case tkNormalId: elementKind = atNormal; return true;
  case tkPigmentMapId: elementKind = atPigmentMap; return true;
  case tkNormalMapId: elementKind = atNormalMap; return true;
  case tkSlopeMapId: elementKind = atSlopeMap; return true;
  case tkTextureMapId: elementKind = atTextureMap; return true;
  case tkRainbowId: elementKind = atRainbow; return true;
  case tkFogId: elementKind = atFog; return true;
  case tkSkySphereId: elementKind = atSkySphere; return true;
  case tkMediaId: elementKind = atMedia; return true;
  case tkDensityId: elementKind = atDensity; return true;
  case tkInteriorId: elementKind = atInterior; return true;
  case tkArrayId: elementKind = atArray; return true;
  case tkDensityMapId: elementKind = atDensityMap; return true;
  case tkMaterialId: elementKind = atMaterial; return true;
  default: return false;
  }
}

namespace {

PPovElementKind KindOf(const PPovSymbolData *Data) {
  PPovElementKind Kind = atUnknown;
  RVL_ARRAY_CHECK(ElementKindOfSymbolKind(Data->Kind, Kind), "false");
  return Kind;
}

} // namespace

PPovArray::PPovArray(const std::vector<int> &dimensions)
    : FCount(0), FArrayType(atUnknown), FDimensions(dimensions) {
  RVL_ARRAY_CHECK(!FDimensions.empty(), "!FDimensions.empty()");
  RVL_ARRAY_CHECK(*(std::min_element(FDimensions.begin(), FDimensions.end())) > 0,
                  "*( std::min_element( FDimensions.begin(), FDimensions.end() ) ) > 0");
  // An element count beyond 32 bits cannot be held.
  long long Count = 1;
  for (int Size : FDimensions) {
    Count *= Size;
    if (Count > std::numeric_limits<std::int32_t>::max())
      throw std::bad_alloc();
  }
  FCount = static_cast<std::int32_t>(Count);
  FEntries.assign(static_cast<std::size_t>(FCount), nullptr);
}

PPovArray::PPovArray(const PPovArray &source)
    : FCount(source.FCount), FArrayType(source.FArrayType), FDimensions(source.FDimensions),
      FEntries(static_cast<std::size_t>(source.FCount), nullptr) {
  if (FArrayType == atUnknown)
    return;
  try {
    MakeHolders();
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
      const PPovSymbolDataHolder *From = source.FEntries[i];
      if (From != nullptr && From->Data != nullptr)
        FEntries[i]->Data = From->Data->Clone();
    }
  } catch (...) {
    for (PPovSymbolDataHolder *Holder : FEntries)
      PPovSymbolDataHolder::Release(Holder);
    throw;
  }
}

PPovArray::~PPovArray() {
  for (PPovSymbolDataHolder *Holder : FEntries)
    PPovSymbolDataHolder::Release(Holder);
}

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

PPovSymbolDataHolder *PPovArray::Element(int index) const {
  RVL_ARRAY_CHECK(index >= 0 && index < FCount, "index >= 0 && index < FCount");
  return FEntries[static_cast<std::size_t>(index)];
}

bool PPovArray::CanInsert(const PPovSymbolData *rhs) const {
  RVL_ARRAY_CHECK(rhs != nullptr, "rhs != NULL");
  return FArrayType == atUnknown || FArrayType == KindOf(rhs);
}

void PPovArray::SetArrayType(const PPovSymbolData *rhs) {
  RVL_ARRAY_CHECK(rhs != nullptr, "rhs != NULL");
  RVL_ARRAY_CHECK(FArrayType == atUnknown, "FArrayType == atUnknown");
  FArrayType = KindOf(rhs);
}

void PPovArray::SetElement(int index, PPovSymbolData *Data) {
  // The data is ours from here on, whatever happens.
  struct POwned {
    PPovSymbolData *Item;
    ~POwned() { delete Item; }
  } Owned{Data};
  RVL_ARRAY_CHECK(Data != nullptr, "Data != NULL");
  RVL_ARRAY_CHECK(index >= 0 && index < FCount, "index >=0 && index < FCount");
  if (FArrayType == atUnknown) {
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
  PPovSymbolDataHolder *Holder = FEntries[static_cast<std::size_t>(index)];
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
  PPovSymbolDataHolder *Fresh = new PPovSymbolDataHolder();
  Fresh->ReferenceCount = 1;
  PPovSymbolDataHolder::Release(Slot);
  Slot = Fresh;
}

} // namespace RVL
