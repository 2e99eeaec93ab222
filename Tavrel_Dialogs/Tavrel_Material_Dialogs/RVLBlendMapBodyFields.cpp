/*
 * Ties the numbered fields of a blend-map body to the accessors of its pattern, to the codes that
 * commands carry and to the controls of the form. Reads and writes look a field up in three tables
 * (floats, integers, flags) and fall back to a switch for four enumerations, so a value comes back
 * in the variant alternative it went out in. The two code functions undo each other over the
 * fields that a member has. The control lists touch no widget: they work out names, and those
 * enabled are drawn from the switched ones.
 */
#include "RVLBlendMapBodyFields.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPattern.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityPattern.h"

namespace RVL {
namespace {

using TBlendFloatGetter = float (PCustomPattern::*)() const;
using TBlendFloatSetter = void (PCustomPattern::*)(float);
using TBlendIntGetter = int (PCustomPattern::*)() const;
using TBlendIntSetter = void (PCustomPattern::*)(int);
using TBlendFlagGetter = bool (PCustomPattern::*)() const;
using TBlendFlagSetter = void (PCustomPattern::*)(bool);

// The pointers are to members of PCustomPattern, so one table serves the pattern of each of the
// four kinds of body.
struct TBlendFloatField {
  int Field;
  TBlendFloatGetter Get;
  TBlendFloatSetter Set;
};
// Kept apart from the float rows because the getter's return type decides which alternative of
// TBlendMapFieldValue is filled; the setter's side asks for an int again.
struct TBlendIntField {
  int Field;
  TBlendIntGetter Get;
  TBlendIntSetter Set;
};
// Flags have rows of their own so that they are stored as bool. std::get<bool> throws
// std::bad_variant_access when the value holds an int instead.
struct TBlendFlagField {
  int Field;
  TBlendFlagGetter Get;
  TBlendFlagSetter Set;
};

// Rows are found by their field number, not by position, so their order is free. A field belongs
// in one table only: floats are searched first, then integers, then flags, and the first hit
// settles the value's type.
const TBlendFloatField BlendFloatFields[] = {
    {bfAgateTurb, &PCustomPattern::AgateTurb, &PCustomPattern::SetAgateTurb},
    {bfGradientX, &PCustomPattern::GradientX, &PCustomPattern::SetGradientX},
    {bfGradientY, &PCustomPattern::GradientY, &PCustomPattern::SetGradientY},
    {bfGradientZ, &PCustomPattern::GradientZ, &PCustomPattern::SetGradientZ},
    {bfControl0, &PCustomPattern::Control0, &PCustomPattern::SetControl0},
    {bfControl1, &PCustomPattern::Control1, &PCustomPattern::SetControl1},
    {bfFormX, &PCustomPattern::FormX, &PCustomPattern::SetFormX},
    {bfFormY, &PCustomPattern::FormY, &PCustomPattern::SetFormY},
    {bfFormZ, &PCustomPattern::FormZ, &PCustomPattern::SetFormZ},
    {bfMetric, &PCustomPattern::Metric, &PCustomPattern::SetMetric},
    {bfOffset, &PCustomPattern::Offset, &PCustomPattern::SetOffset},
    {bfInteriorFactor, &PCustomPattern::InteriorFactor, &PCustomPattern::SetInteriorFactor},
    {bfExteriorFactor, &PCustomPattern::ExteriorFactor, &PCustomPattern::SetExteriorFactor},
    {bfJuliaImg, &PCustomPattern::JuliaImg, &PCustomPattern::SetJuliaImg},
    {bfJuliaRe, &PCustomPattern::JuliaRe, &PCustomPattern::SetJuliaRe},
    {bfDirectionX, &PCustomPattern::DirectionX, &PCustomPattern::SetDirectionX},
    {bfDirectionY, &PCustomPattern::DirectionY, &PCustomPattern::SetDirectionY},
    {bfDirectionZ, &PCustomPattern::DirectionZ, &PCustomPattern::SetDirectionZ},
    {bfAltitudeX, &PCustomPattern::AltitudeX, &PCustomPattern::SetAltitudeX},
    {bfAltitudeY, &PCustomPattern::AltitudeY, &PCustomPattern::SetAltitudeY},
    {bfAltitudeZ, &PCustomPattern::AltitudeZ, &PCustomPattern::SetAltitudeZ},
    {bfLoSlope, &PCustomPattern::LoSlope, &PCustomPattern::SetLoSlope},
    {bfHiSlope, &PCustomPattern::HiSlope, &PCustomPattern::SetHiSlope},
    {bfLoAltitude, &PCustomPattern::LoAltitude, &PCustomPattern::SetLoAltitude},
    {bfHiAltitude, &PCustomPattern::HiAltitude, &PCustomPattern::SetHiAltitude},
};

// A row is enough for an integer parameter to be both read and written. Its command code is worked
// out separately, from the ranges in BlendMapCodeOfField and BlendMapFieldOfCode.
const TBlendIntField BlendIntFields[] = {
    {bfMagnetType, &PCustomPattern::MagnetType, &PCustomPattern::SetMagnetType},
    {bfNumberOfArms, &PCustomPattern::NumberOfArms, &PCustomPattern::SetNumberOfArms},
    {bfInterior, &PCustomPattern::Interior, &PCustomPattern::SetInterior},
    {bfExterior, &PCustomPattern::Exterior, &PCustomPattern::SetExterior},
    {bfIterations, &PCustomPattern::Iterations, &PCustomPattern::SetIterations},
    {bfExponent, &PCustomPattern::Exponent, &PCustomPattern::SetExponent},
};

// bfMagnet, 46, is the highest field that the four kinds share, and both code conversions use it
// as a limit.
const TBlendFlagField BlendFlagFields[] = {
    {bfSolid, &PCustomPattern::Solid, &PCustomPattern::SetSolid},
    {bfUseAlpha, &PCustomPattern::UseAlpha, &PCustomPattern::SetUseAlpha},
    {bfOnce, &PCustomPattern::Once, &PCustomPattern::SetOnce},
    {bfUseHiLoAltitude, &PCustomPattern::UseHiLoAltitude, &PCustomPattern::SetUseHiLoAltitude},
    {bfUseHiLoSlope, &PCustomPattern::UseHiLoSlope, &PCustomPattern::SetUseHiLoSlope},
    {bfUseAltitude, &PCustomPattern::UseAltitude, &PCustomPattern::SetUseAltitude},
    {bfMagnet, &PCustomPattern::Magnet, &PCustomPattern::SetMagnet},
};

// The table comes in as a reference to an array, so the loop knows its length. The result points
// into that table and stays valid with it; null means that the field has to be looked for
// elsewhere.
template <class TTable> auto FindBlendField(const TTable &Table, int Field) -> decltype(&Table[0]) {
  for (const auto &Row : Table)
    if (Row.Field == Field)
      return &Row;
  return nullptr;
}

// [[noreturn]] lets the default branch of ReadBlendMapPatternField end without a value. It relies
// on FailCheck not coming back, since returning from here would be undefined behaviour.
[[noreturn]] void BlendFieldNotHere() { FailCheck("false && \"not here\"", __FILE__, __LINE__); }

// Every control that a pattern kind decides, in the order of the form.
const char *const BlendSwitchedCommon[] = {"RVLSpinEdit_AgateTurb",
                                           "RVLSpinEdit_NumberOfArms",
                                           "RVLEdit_GradientX",
                                           "RVLEdit_GradientY",
                                           "RVLEdit_GradientZ",
                                           "RVLEdit_Control0",
                                           "RVLEdit_Control1",
                                           "RVLEdit_FormX",
                                           "RVLEdit_FormY",
                                           "RVLEdit_FormZ",
                                           "RVLEdit_Metric",
                                           "RVLEdit_Offset",
                                           "CheckBox_Solid",
                                           "ComboBox_Fractal",
                                           "CheckBox_Magnet",
                                           "ComboBox_MagnetType",
                                           "RVLSpinEdit_Exterior",
                                           "RVLEdit_ExteriorFactor",
                                           "RVLSpinEdit_Interior",
                                           "RVLEdit_InteriorFactor",
                                           "RVLSpinEdit_Iterations",
                                           "RVLSpinEdit_Exponent",
                                           "RVLEdit_JuliaComplex_Re",
                                           "RVLEdit_JuliaComplex_Im",
                                           "RVLButtonEdit_DensityFile",
                                           "ComboBox_DensityInterpolation",
                                           "RVLComboBox_Pigment",
                                           "RVLButtonEdit_ImageFile",
                                           "ComboBox_ImageInterpolation",
                                           "CheckBox_Once",
                                           "ComboBox_MapType",
                                           "CheckBox_UseAlpha",
                                           "RVLEdit_DirectionX",
                                           "RVLEdit_DirectionY",
                                           "RVLEdit_DirectionZ",
                                           "CheckBox_HiLoSlope",
                                           "RVLEdit_LoSlope",
                                           "RVLEdit_HiSlope",
                                           "CheckBox_Altitude",
                                           "RVLEdit_AltitudeX",
                                           "RVLEdit_AltitudeY",
                                           "RVLEdit_AltitudeZ",
                                           "CheckBox_HiLoAltitude",
                                           "RVLEdit_LoAltitude",
                                           "RVLEdit_HiAltitude"};
// Separate from the common names because only the normal's list includes them;
// BlendMapSwitchedControls merges them in.
const char *const BlendSwitchedFacets[] = {"CheckBox_Coord", "RVLEdit_Coord", "RVLEdit_SizeFactor"};

} // namespace

// Field numbers and codes are equal except for the normal between 33 and 47. bfNoField, 26, lies
// inside the range and passes through as 26, which Restore then treats as no change.
int BlendMapCodeOfField(int Field, bool Normal) {
  if (Field < 0 || Field >= bfFieldCount)
    return -1;
  // bfBumpDepth, 47, is the first field that only the normal has, so for the other kinds 46 is
  // still a code while 47 to 50 give -1.
  if (!Normal)
    return Field < bfBumpDepth ? Field : -1;
  if (Field == bfBumpDepth)
    return 33;
  // With code 33 taken by the bump depth, the fields from there to the magnet move up by one:
  // bfDirectionX goes from 33 to 34 and bfMagnet from 46 to 47. The fields 48 to 50 need no shift,
  // as the move ends where the bump depth left its place.
  if (Field >= bfDirectionX && Field <= bfMagnet)
    return Field + 1;
  return Field;
}

// Must stay the exact inverse of BlendMapCodeOfField, because a command stores only the code and
// turns it back into a field on each Restore.
int BlendMapFieldOfCode(int Code, bool Normal) {
  if (Code < 0)
    return -1;
  if (!Normal)
    return Code <= bfMagnet ? Code : -1;
  // These are the codes that equal their field for the normal, below and above the shifted
  // stretch. A code of 51 or more matches no branch and ends at -1.
  if (Code <= bfOnce || (Code >= 48 && Code <= 50))
    return Code;
  if (Code == 33)
    return bfBumpDepth;
  // Takes the shift back: code 34 gives bfDirectionX, 33, and code 47 gives bfMagnet, 46.
  if (Code >= 34 && Code <= 47)
    return Code - 1;
  return -1;
}

// The pattern kind, the pigment, the file names and the normal's own four fields are in neither
// the tables nor the switch, so callers must handle them before coming here.
TBlendMapFieldValue ReadBlendMapPatternField(const PCustomPattern &Pattern, int Field) {
  if (const TBlendFloatField *Row = FindBlendField(BlendFloatFields, Field))
    return (Pattern.*Row->Get)();
  if (const TBlendIntField *Row = FindBlendField(BlendIntFields, Field))
    return (Pattern.*Row->Get)();
  if (const TBlendFlagField *Row = FindBlendField(BlendFlagFields, Field))
    return (Pattern.*Row->Get)();
  // The casts to std::uint8_t choose the ordinal alternative of the variant, which is the one that
  // WriteBlendMapPatternField takes out again.
  switch (Field) {
  case bfFractalType:
    return static_cast<std::uint8_t>(Pattern.FractalType());
  case bfDensityInterpolation:
    return static_cast<std::uint8_t>(Pattern.DensityInterpolation());
  case bfImageInterpolation:
    return static_cast<std::uint8_t>(Pattern.InterpolateType());
  case bfMapType:
    return static_cast<std::uint8_t>(Pattern.MapType());
  default:
    BlendFieldNotHere();
  }
}

// Value must hold the alternative that ReadBlendMapPatternField gives for the same field,
// otherwise std::get throws std::bad_variant_access and the pattern is not changed.
void WriteBlendMapPatternField(PCustomPattern &Pattern, int Field,
                               const TBlendMapFieldValue &Value) {
  if (const TBlendFloatField *Row = FindBlendField(BlendFloatFields, Field))
    return (Pattern.*Row->Set)(std::get<float>(Value));
  if (const TBlendIntField *Row = FindBlendField(BlendIntFields, Field))
    return (Pattern.*Row->Set)(std::get<int>(Value));
  if (const TBlendFlagField *Row = FindBlendField(BlendFlagFields, Field))
    return (Pattern.*Row->Set)(std::get<bool>(Value));
  // Whatever is in none of the tables is taken as an enumeration, so the ordinal is fetched once
  // for the four cases. It is cast to the enumeration without a range check.
  const std::uint8_t Ordinal = std::get<std::uint8_t>(Value);
  switch (Field) {
  case bfFractalType:
    Pattern.SetFractalType(static_cast<PCustomPattern::Fractal_Type>(Ordinal));
    return;
  case bfDensityInterpolation:
    Pattern.SetDensityInterpolation(static_cast<PCustomPattern::Density_Interpolation>(Ordinal));
    return;
  case bfImageInterpolation:
    Pattern.SetInterpolateType(static_cast<PCustomPattern::Interpolate_Type>(Ordinal));
    return;
  case bfMapType:
    Pattern.SetMapType(static_cast<PCustomPattern::Map_Type>(Ordinal));
    return;
  default:
    BlendFieldNotHere();
  }
}

// Both lists are built once, on the first call, and live until the program ends, so callers may
// keep the reference.
const std::vector<std::string> &BlendMapSwitchedControls(bool Normal) {
  static const std::vector<std::string> Common(std::begin(BlendSwitchedCommon),
                                               std::end(BlendSwitchedCommon));
  static const std::vector<std::string> WithFacets = [] {
    std::vector<std::string> All(std::begin(BlendSwitchedCommon), std::end(BlendSwitchedCommon));
    // Index 2 puts the facet controls after RVLSpinEdit_NumberOfArms and before RVLEdit_GradientX,
    // which keeps the order of the form.
    All.insert(All.begin() + 2, std::begin(BlendSwitchedFacets), std::end(BlendSwitchedFacets));
    return All;
  }();
  return Normal ? WithFacets : Common;
}

std::vector<std::string> BlendMapEnabledControls(const TBlendMapSwitches &S) {
  using K = PDensityPattern;
  // The kind in the density numbering; the normal's facets stand apart.
  int Kind = S.Kind;
  // For the normal, 10 is facets and later kinds sit one higher than in the density numbering: 9
  // stays 9, 11 becomes 10 and 12 becomes 11. The switch below can then use the PDensityPattern
  // constants for each member.
  bool Facets = false;
  if (S.Normal) {
    if (Kind == 10)
      Facets = true;
    else if (Kind > 10)
      --Kind;
  }
  std::vector<std::string> On;
  const auto Add = [&On](std::initializer_list<const char *> Names) {
    for (const char *Name : Names)
      On.emplace_back(Name);
  };
  // Has to return before the switch, because Kind is still 10 here and would be read there as the
  // density pattern of that number.
  if (Facets) {
    Add({"CheckBox_Coord"});
    Add({S.UseCoords ? "RVLEdit_Coord" : "RVLEdit_SizeFactor"});
    return On;
  }
  switch (Kind) {
  case K::ptAgate:
    Add({"RVLSpinEdit_AgateTurb"});
    break;
  case K::ptSpiral1:
  case K::ptSpiral2:
    Add({"RVLSpinEdit_NumberOfArms"});
    break;
  case K::ptGradient:
    Add({"RVLEdit_GradientX", "RVLEdit_GradientY", "RVLEdit_GradientZ"});
    break;
  case K::ptQuilted:
    Add({"RVLEdit_Control0", "RVLEdit_Control1"});
    break;
  case K::ptCrackle:
    Add({"RVLEdit_FormX", "RVLEdit_FormY", "RVLEdit_FormZ", "RVLEdit_Metric", "RVLEdit_Offset",
         "CheckBox_Solid"});
    break;
  case K::ptFractal:
    Add({"ComboBox_Fractal", "CheckBox_Magnet", "RVLSpinEdit_Exterior", "RVLEdit_ExteriorFactor",
         "RVLSpinEdit_Interior", "RVLEdit_InteriorFactor", "RVLSpinEdit_Iterations"});
    // Exactly one of the two is enabled: the magnet type for a magnet fractal, the exponent for
    // the others.
    Add({S.Magnet ? "ComboBox_MagnetType" : "RVLSpinEdit_Exponent"});
    if (S.Julia)
      Add({"RVLEdit_JuliaComplex_Re", "RVLEdit_JuliaComplex_Im"});
    break;
  case K::ptDensityFile:
    Add({"RVLButtonEdit_DensityFile", "ComboBox_DensityInterpolation"});
    break;
  case K::ptPigmentPattern:
    Add({"RVLComboBox_Pigment"});
    break;
  case K::ptImage:
    Add({"RVLButtonEdit_ImageFile", "ComboBox_ImageInterpolation", "CheckBox_Once",
         "ComboBox_MapType", "CheckBox_UseAlpha"});
    break;
  case K::ptSlope:
    Add({"RVLEdit_DirectionX", "RVLEdit_DirectionY", "RVLEdit_DirectionZ", "CheckBox_HiLoSlope",
         "CheckBox_Altitude", "CheckBox_HiLoAltitude"});
    // The three check boxes are enabled for the slope kind whatever their state; each one opens
    // only its own edits, independently of the other two.
    if (S.HiLoSlope)
      Add({"RVLEdit_LoSlope", "RVLEdit_HiSlope"});
    if (S.Altitude)
      Add({"RVLEdit_AltitudeX", "RVLEdit_AltitudeY", "RVLEdit_AltitudeZ"});
    if (S.HiLoAltitude)
      Add({"RVLEdit_LoAltitude", "RVLEdit_HiAltitude"});
    break;
  // A kind without parameters of its own leaves the list empty, so none of the switched controls
  // is enabled.
  default:
    break;
  }
  return On;
}

} // namespace RVL
