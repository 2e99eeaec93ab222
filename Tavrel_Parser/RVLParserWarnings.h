#pragma once

#include <cstdint>

namespace RVL {

// The kinds of warning the scene-language importer reports, numbered without gaps; pwLast is
// their count and no warning itself.
enum Parser_Warning : std::uint8_t {
  pwAbsoluteScaleTooSmall = 0,
  pwProjectedThroughTargetIsLight = 1,
  pwLooksLikeTargetIsLight = 2,
  pwDimensionIndexOutOfRange = 3,
  pwObjectHierarchyNotSupported = 4,
  pwObjectSplitUnionNotSupported = 5,
  pwObjectSturmNotSupported = 6,
  pwPolygonNotCoplanar = 7,
  pwObsoleteRenderDirective = 8,
  pwObsoleteStatisticsDirective = 9,
  pwOldColorMapSyntax = 10,
  pwOldReflectionSyntax = 11,
  pwRangeAlwaysFalse = 12,
  pwRepeatVectorNotOnAxis = 13,
  pwSuspiciousAfterRgb = 14,
  pwSuspiciousAfterRgbf = 15,
  pwSuspiciousAfterRgbft = 16,
  pwSuspiciousAfterRgbt = 17,
  pwTextStringTooLong = 18,
  pwUndefineElementOfUninitializedArray = 19,
  pwUndefineUndefinedIdentifier = 20,
  pwUndefineUninitializedArrayElement = 21,
  pwInvalidInterpolateValue = 22,
  pwAlphaUseTransmit = 23,
  pwLoadAndSaveFileUseLoad = 24,
  pwLoadAndSaveFileUseSave = 25,
  pwValReturnsZero = 26,
  pwValPartialConversion = 27,
  pwZeroLengthSmoothTriangleNormal = 28,
  pwMeshConvertedToMesh2 = 29,
  pwMeshConvertedIgnoringHierarchy = 30,
  pwOrientOnlyCircularLights = 31,
  pwCircularOnlyAreaLights = 32,
  pwOrientUnequalSampleSizes = 33,
  pwOrientUnequalAxes = 34,
  pwObjectCutawayTexturesNotSupported = 35,
  pwSorPointOrderViolation = 36,
  pwUnknownFileExtension = 37,
  pwLast = 38
};

// The text of every warning kind, by its number.
class TRVLParserWarningMessages {
public:
  TRVLParserWarningMessages();
  ~TRVLParserWarningMessages();

  // Precondition "warning >= RVL::pwAbsoluteScaleTooSmall && warning < RVL::pwLast".
  const char *operator[](Parser_Warning warning) const;

private:
  const char *FMessages[pwLast];
};

} // namespace RVL
