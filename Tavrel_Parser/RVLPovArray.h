#pragma once

#include <cstdint>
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

// The element kind of a symbol data's kind (an identifier token); false for kinds that no array
// holds.
bool ElementKindOfSymbolKind(int kind, PPovElementKind &elementKind);

// An array of one to five dimensions, stored row-major (the last index varies fastest). Its
// elements are symbol-data holders, so an element can be any declared kind and be shared with a
// name. The first stored element fixes the kind of all.
class PPovArray {
public:
  explicit PPovArray(const std::vector<int> &dimensions);
  // Copies every element deeply.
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

private:
  void MakeHolders();

  std::int32_t FCount;
  PPovElementKind FArrayType;
  std::vector<int> FDimensions;
  std::vector<PPovSymbolDataHolder *> FEntries;
};

} // namespace RVL
