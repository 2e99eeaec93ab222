/*
 * Turns a warning code into its message by using the code as an array index. The texts stand in a
 * constant table, the constructor copies the pointers into the object, and operator[] checks the
 * range before it looks one up.
 */
#include "Tavrel_Parser/RVLParserWarnings.h"

#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

// The position of a text must equal its enumerator's number: pwObjectHierarchyNotSupported is 4,
// and the fifth text speaks of 'hierarchy'. Neighbouring literals without a comma form one text,
// so a lost comma would shift all later messages by one and leave the last entry null. A new
// warning needs its text at the matching place.
const char *const WarningTexts[pwLast] = {
    "absolute scale parameter(s) too small - changed to 1.0",
    "projected_through target is a light source - ignoring statement",
    "looks_like target is a light source - ignoring statement",
    "dimension index out of range",
    "currently Tavrel3D does not support 'hierarchy' modifier in 'object{ObjectId ...}' blocks - "
    "ignoring",
    "currently Tavrel3D does not support 'split_union' modifier in 'object{ObjectId ...}' blocks - "
    "ignoring",
    "currently Tavrel3D does not support 'sturm' modifier in 'object{ObjectId ...}' blocks - "
    "ignoring",
    "polygon points are not coplanar",
    "obsolete #render directive - redirecting message to '#debug' stream",
    "obsolete #statistics directive - redirecting message to '#debug' stream",
    "old syntax - use color_map{ [ position1 color1 ] [ position2 color2 ] ... }",
    "old syntax - use reflection{}",
    "range condition is always false",
    "repeat vector must lie along one axis - last axis taken",
    "suspicious expression after rgb",
    "suspicious expression after rgbf",
    "suspicious expression after rgbft",
    "suspicious expression after rgbt",
    "text string is too long - trunking to 255 characters",
    "attempt to undefine an element of an unitialized array",
    "attempt to undefine a non-defined identifier",
    "attempt to undefine an unitialized array element",
    "interpolate value can only be '0' (no interpolation), '1' (tri-linear) of '2' (tri-cubic) - "
    "Using '2'",
    "use transmit instead of alpha",
    "load_file and save_file are mutually exclusives. Using load_file",
    "load_file and save_file are mutually exclusives. Using save_file",
    "float function 'val' will return 0 - badly formated string",
    "float function 'val' will do only partial conversion - badly formated string",
    "zero length normal in mesh smooth_triangle (corrected)",
    "mesh object converted to mesh2",
    "mesh object converted to mesh2 - ignoring 'hierarchy' keyword",
    "keyword 'orient' only affects circular lights",
    "keyword 'circular' only affects area lights",
    "when using orient, the two sample sizes for area light should be equal",
    "when using orient, the two axes of the area light must be of the same size",
    "currently Tavrel3D does not support 'cutaway_textures' modifier in 'object{ObjectId ...}' "
    "blocks - ignoring",
    "order violation on first or last SOR points - fixing",
    "unknown file extension - assuming POV-Ray SDL file",
};

} // namespace

// Only pointers are copied. The literals live as long as the program, so a text taken from this
// object stays valid after the object is gone.
TRVLParserWarningMessages::TRVLParserWarningMessages() {
  for (int i = 0; i < pwLast; ++i)
    FMessages[i] = WarningTexts[i];
}

// Nothing to free, because the object does not own the texts.
TRVLParserWarningMessages::~TRVLParserWarningMessages() {}

const char *TRVLParserWarningMessages::operator[](Parser_Warning warning) const {
  // Also catches a code made from a wider value: the enumeration's own range is all of 8 bits.
  const int Code = static_cast<int>(warning);
  // The count pwLast is refused as well: codes 0 to 37 pass, 38 to 255 do not.
  if (!(Code >= pwAbsoluteScaleTooSmall && Code < pwLast))
    FailPrecondition("warning >= RVL::pwAbsoluteScaleTooSmall && warning < RVL::pwLast", __FILE__,
                     __LINE__);
  return FMessages[Code];
}

} // namespace RVL
