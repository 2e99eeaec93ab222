/*
 * Holds the parameters of a POV-Ray pattern and turns them into a saved block and into script
 * lines. A derived pattern passes its kind number, and a depth for normals, to ExportKind, which
 * writes the lines itself or hands over to the fractal, image or slope writer. Save and Load share
 * one fixed field order without tags, so they have to change together. Some setters keep their
 * field in range, but Load goes past them, so the writers can meet values that no setter would
 * store.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPattern.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace RVL {

namespace {

// The keyword of each image type, indexed by Bitmap_Type.
using OpticalsShared::BitmapKeyWords;

// The keyword of each kind that writes one, indexed by the script kind; the fractal and the
// pigment pattern write theirs elsewhere.
const Key_Word KindKeyWords[] = {
    kwAgate,   kwAverage,      kwBoxed,       kwBozo,    kwBumps, kwCells,
    kwCrackle, kwCylindrical,  kwDensityFile, kwDents,   kwJulia, kwGradient,
    kwGranite, kwImagePattern, kwLeopard,     kwMarble,  kwOnion, kwPigmentPattern,
    kwPlanar,  kwQuilted,      kwRadial,      kwRipples, kwSlope, kwSpherical,
    kwSpiral1, kwSpiral2,      kwSpotted,     kwWaves,   kwWood,  kwWrinkles};

// Fails on every call. The image writer uses it for image, map and interpolation values outside
// their enumerations, which a loaded record can hold.
void CustomPatternNotHere() { RVL_CHECK_TEXT(false, "false && \"not here\""); }

// Reads an enumeration stored as a 4-byte int into its byte: the low byte is kept.
template <class Enum> void ReadEnum(PFiler &filer, Enum &Value) {
  // The whole int is read so that the filer stands at the next field, although one byte counts:
  // 0x105 gives 5 and 0xFF gives -1, which is in none of the enumerations.
  int Stored = 0;
  filer >> Stored;
  Value = static_cast<Enum>(static_cast<std::int8_t>(static_cast<std::uint8_t>(Stored & 0xFF)));
}

} // namespace

// The defaults already obey the setters' rules: the exponent 2 lies in 2..33, the magnet type 1 in
// 1..2, and the direction, gradient and form each have a component well away from zero.
PCustomPattern::PCustomPattern()
    : FUseAltitude(false), FUseHiLoSlope(false), FUseHiLoAltitude(false), FOnce(false),
      FSolid(false), FMagnet(false), FUseAlpha(false), FMapType(mtPlanar), FInterpolateType(itNone),
      FBitmapType(btSys), FFractalType(ftMandel), FNumberOfArms(5), FMagnetType(1),
      FDensityInterpolation(diNone), FIterations(5), FExponent(2), FExterior(1), FInterior(0),
      FAgateTurb(0.5f), FMetric(2.0f), FOffset(0.0f), FExteriorFactor(1.0f), FInteriorFactor(1.0f),
      FControl0(1.0f), FControl1(1.0f), FJuliaImg(1.0f),
      FJuliaRe(1.0f), FAltitude{0.0f, 0.0f, 1.0f}, FDirection{1.0f, 0.0f, 0.0f}, FLoSlope(0.0f),
      FHiSlope(0.0f), FLoAltitude(0.0f),
      FHiAltitude(0.0f), FGradient{1.0f, 0.0f, 0.0f}, FForm{-1.0f, 1.0f, 0.0f} {}

// The fields are numbers, flags and strings, so a memberwise copy leaves the two records'
// parameters independent.
PCustomPattern::PCustomPattern(const PCustomPattern &rhs) = default;

PCustomPattern::~PCustomPattern() noexcept(false) {}

// The order of these writes is the file format. A field put in the middle would shift each later
// value when an existing file is read.
void PCustomPattern::Save(PFiler &filer) const {
  filer << static_cast<int>(FMapType) << static_cast<int>(FInterpolateType)
        << static_cast<int>(FBitmapType) << static_cast<int>(FFractalType)
        << static_cast<int>(FDensityInterpolation);
  filer << FUseAltitude << FUseHiLoSlope << FUseHiLoAltitude << FOnce << FSolid << FMagnet
        << FUseAlpha;
  filer << FNumberOfArms << FMagnetType << FIterations << FExponent << FExterior << FInterior;
  filer << FAgateTurb << FMetric << FOffset << FExteriorFactor << FInteriorFactor << FControl0
        << FControl1 << FJuliaImg << FJuliaRe;
  filer << FAltitude[0] << FAltitude[1] << FAltitude[2];
  filer << FDirection[0] << FDirection[1] << FDirection[2];
  filer << FLoSlope << FHiSlope << FLoAltitude << FHiAltitude;
  filer << FGradient[0] << FGradient[1] << FGradient[2];
  filer << FForm[0] << FForm[1] << FForm[2];
  filer << FDensityFileName << FImageFileName;
}

// Mirrors Save value by value. An exponent of 40 in the file is kept and later written as 40,
// since ExportFractal does not clamp either.
void PCustomPattern::Load(PFiler &filer) {
  ReadEnum(filer, FMapType);
  ReadEnum(filer, FInterpolateType);
  ReadEnum(filer, FBitmapType);
  ReadEnum(filer, FFractalType);
  ReadEnum(filer, FDensityInterpolation);
  filer >> FUseAltitude >> FUseHiLoSlope >> FUseHiLoAltitude >> FOnce >> FSolid >> FMagnet >>
      FUseAlpha;
  filer >> FNumberOfArms >> FMagnetType >> FIterations >> FExponent >> FExterior >> FInterior;
  filer >> FAgateTurb >> FMetric >> FOffset >> FExteriorFactor >> FInteriorFactor >> FControl0 >>
      FControl1 >> FJuliaImg >> FJuliaRe;
  filer >> FAltitude[0] >> FAltitude[1] >> FAltitude[2];
  filer >> FDirection[0] >> FDirection[1] >> FDirection[2];
  filer >> FLoSlope >> FHiSlope >> FLoAltitude >> FHiAltitude;
  filer >> FGradient[0] >> FGradient[1] >> FGradient[2];
  filer >> FForm[0] >> FForm[1] >> FForm[2];
  filer >> FDensityFileName >> FImageFileName;
}

// The enumeration has a fixed underlying type, so a cast can give it any int8_t value. Testing
// here stops such a value before ExportImagePattern meets it.
void PCustomPattern::SetMapType(Map_Type rhs) {
  RVL_CHECK_TEXT(rhs >= mtPlanar && rhs <= mtParametric, "rhs >= mtPlanar && rhs <= mtParametric");
  FMapType = rhs;
}

void PCustomPattern::SetBitmapType(Bitmap_Type rhs) {
  RVL_CHECK_TEXT(rhs >= btGif && rhs <= btSys, "rhs >= btGif && rhs <= btSys");
  FBitmapType = rhs;
}

void PCustomPattern::SetMagnetType(int rhs) { FMagnetType = std::clamp(rhs, 1, 2); }

// Values outside are moved to the nearer end: 1 becomes 2 and 40 becomes 33.
void PCustomPattern::SetExponent(int rhs) { FExponent = std::clamp(rhs, 2, 33); }

void PCustomPattern::SetExterior(int rhs) { FExterior = std::clamp(rhs, 0, 6); }

void PCustomPattern::SetInterior(int rhs) { FInterior = std::clamp(rhs, 0, 6); }

void PCustomPattern::SetImageFileName(const std::string &rhs) {
  // The name is stored first because the extraction reads the field, not the argument. A caller
  // who wants another type must call SetBitmapType after this, or it is overwritten.
  FImageFileName = rhs;
  FBitmapType = ExtractBitmapTypeFromImageFileName();
}

PCustomPattern::Bitmap_Type PCustomPattern::ExtractBitmapTypeFromImageFileName() const {
  // The dot stays in the extension: "maps/Sky.JPG" gives ".jpg" and so btJpeg, while "v1.2/sky"
  // gives ".2/sky", which matches nothing and ends as btSys.
  const std::string::size_type Dot = FImageFileName.rfind('.');
  if (Dot == std::string::npos)
    return btSys;
  std::string Extension = FImageFileName.substr(Dot);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for letters outside ASCII.
  for (char &c : Extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (Extension == ".png")
    return btPng;
  if (Extension == ".gif")
    return btGif;
  if (Extension == ".pgm")
    return btPgm;
  if (Extension == ".ppm")
    return btPpm;
  if (Extension == ".iff")
    return btIff;
  if (Extension == ".tif" || Extension == ".tiff")
    return btTiff;
  if (Extension == ".tga")
    return btTga;
  if (Extension == ".jpeg" || Extension == ".jpe" || Extension == ".jpg" || Extension == ".jfif")
    return btJpeg;
  return btSys;
}

// Setting component 0 of (1, 0, 0) to 0 stores 0.001, and setting it to -0.0005 stores -0.001. In
// (1, 1, 0) the same 0 is stored unchanged, because the second component keeps the triple away
// from zero.
void PCustomPattern::SetNonZeroComponent(float (&Triple)[3], int Index, float Value) {
  const float Limit = 0.001f;
  // The remainders pick the other two components for any index: 2 looks at 0 and 1. They are
  // tested as they stand, so the order in which a caller sets three components can decide whether
  // one is replaced.
  const bool NearZero = std::fabs(Value) <= Limit && std::fabs(Triple[(Index + 1) % 3]) <= Limit &&
                        std::fabs(Triple[(Index + 2) % 3]) <= Limit;
  if (NearZero)
    Value = Value < 0.0f ? -Limit : Limit;
  Triple[Index] = Value;
}

// A null pointer, not a zero depth, means that there is none: a depth of 0 is still written.
void PCustomPattern::WriteDepth(PPovStream &S, const float *BumpDepth) {
  if (BumpDepth != nullptr)
    S << ", " << *BumpDepth;
}

void PCustomPattern::ExportKind(PPovStream &S, int Kind, const float *BumpDepth) const {
  // The test comes before the cast and the table lookup, so a kind of -1 or 30 never indexes
  // KindKeyWords, which has entries 0 to 29.
  if (Kind < 0 || Kind >= skCount)
    return;
  // Each enumerator has its case and there is no default, so a compiler can warn when a new kind
  // is added without one.
  switch (static_cast<Script_Kind>(Kind)) {
  case skAgate:
    S.Indent() << kwAgate;
    WriteDepth(S, BumpDepth);
    S << "\n";
    S.Indent() << kwAgateTurb << " " << FAgateTurb << "\n";
    return;
  case skCrackle:
    // The depth has to end the keyword's line; form, metric, offset and solid are separate items
    // on lines of their own.
    S.Indent() << kwCrackle;
    WriteDepth(S, BumpDepth);
    S << "\n";
    S.Indent() << kwForm << " < " << FForm[0] << ", " << FForm[1] << ", " << FForm[2] << " >\n";
    S.Indent() << kwMetric << " " << FMetric << "\n";
    S.Indent() << kwOffset << " " << FOffset << "\n";
    if (FSolid)
      S.Indent() << kwSolid << "\n";
    return;
  case skDensityFile:
    S.Indent() << kwDensityFile << " " << kwDf3 << " \"" << FDensityFileName << "\"";
    WriteDepth(S, BumpDepth);
    S << "\n";
    S.Indent() << kwInterpolate << " " << static_cast<int>(FDensityInterpolation) << "\n";
    return;
  case skFractal:
    ExportFractal(S, BumpDepth);
    return;
  case skGradient:
    S.Indent() << kwGradient << " < " << FGradient[0] << ", " << FGradient[1] << ", "
               << FGradient[2] << " >";
    WriteDepth(S, BumpDepth);
    S << "\n";
    return;
  case skImage:
    ExportImagePattern(S, BumpDepth);
    return;
  case skPigmentPattern:
    // The owning body writes pigment_pattern with its pigment.
    return;
  case skQuilted:
    S.Indent() << kwQuilted;
    WriteDepth(S, BumpDepth);
    S << "\n";
    S.Indent() << kwControl0 << " " << FControl0 << "\n";
    S.Indent() << kwControl1 << " " << FControl1 << "\n";
    return;
  case skSlope:
    ExportSlope(S, BumpDepth);
    return;
  case skSpiral1:
  case skSpiral2:
    // The arm count precedes the depth: five arms with depth 0.5 give "spiral1 5, 0.5".
    S.Indent() << KindKeyWords[Kind] << " " << FNumberOfArms;
    WriteDepth(S, BumpDepth);
    S << "\n";
    return;
  case skAverage:
  case skBoxed:
  case skBozo:
  case skBumps:
  case skCells:
  case skCylindrical:
  case skDents:
  case skGranite:
  case skLeopard:
  case skMarble:
  case skOnion:
  case skPlanar:
  case skRadial:
  case skRipples:
  case skSpherical:
  case skSpotted:
  case skWaves:
  case skWood:
  case skWrinkles:
    // These kinds have no parameters here, so the table supplies the whole line. It is indexed by
    // the enumeration's number: a new kind must go into both at the same place, or later kinds get
    // a neighbour's keyword.
    S.Indent() << KindKeyWords[Kind];
    WriteDepth(S, BumpDepth);
    S << "\n";
    return;
  case skCount:
    return;
  }
  RVL_ALL_CASES_HANDLED();
}

// With the default values the first line is "mandel 5", followed by exponent, interior and
// exterior. With the magnet flag it becomes "magnet 1 mandel 5".
void PCustomPattern::ExportFractal(PPovStream &S, const float *BumpDepth) const {
  S.Indent();
  if (FMagnet)
    S << kwMagnet << " " << FMagnetType << " ";
  if (FFractalType == ftMandel)
    S << kwMandel << " ";
  else
    S << kwJulia << " "
      << "<" << FJuliaRe << "," << FJuliaImg << ">"
      << ","
      << " ";
  S << FIterations;
  WriteDepth(S, BumpDepth);
  S << "\n";
  // A magnet fractal has its type number in the first line instead and takes no exponent.
  if (!FMagnet)
    S.Indent() << kwExponent << " " << FExponent << "\n";
  S.Indent() << kwInterior << " " << FInterior << "," << FInteriorFactor << "\n";
  S.Indent() << kwExterior << " " << FExterior << "," << FExteriorFactor << "\n";
}

void PCustomPattern::ExportImagePattern(PPovStream &S, const float *BumpDepth) const {
  S.Indent() << kwImagePattern << " "
             << "{"
             << " ";
  // Tested before the type is used as an index into BitmapKeyWords below.
  if (FBitmapType < btGif || FBitmapType > btSys)
    CustomPatternNotHere();
  // The renderer defines no sys type on this platform: the file's own type is named instead.
  if (FBitmapType == btSys)
    S << SystemImageTypeKeyword(FImageFileName) << " ";
  else
    S << BitmapKeyWords[FBitmapType] << " ";
  S << "\"" << FImageFileName << "\""
    << "\n";

  int MapNumber = 0;
  // The enumeration runs from 0 to 4 but POV-Ray's map_type numbers have gaps, so a plain cast
  // would give toroidal 3 instead of 5 and parametric 4 instead of 8.
  switch (FMapType) {
  case mtPlanar:
    MapNumber = 0;
    break;
  case mtSpherical:
    MapNumber = 1;
    break;
  case mtCylindrical:
    MapNumber = 2;
    break;
  case mtToroidal:
    MapNumber = 5;
    break;
  case mtParametric:
    MapNumber = 8;
    break;
  default:
    CustomPatternNotHere();
  }
  S.Indent() << kwMapType << " " << MapNumber << "\n";
  // The line is left open, so the interpolation or the closing brace may follow on it. White space
  // is all that has to separate these options.
  if (FOnce)
    S.Indent() << kwOnce << " ";
  switch (FInterpolateType) {
  case itNone:
    break;
  case itBilinear:
    S << kwInterpolate << " " << 2 << " "
      << "\n";
    break;
  case itNormalized:
    S << kwInterpolate << " " << 4 << " "
      << "\n";
    break;
  default:
    CustomPatternNotHere();
  }
  if (FUseAlpha)
    S.Indent() << kwUseAlpha << " ";
  S << "}";
  WriteDepth(S, BumpDepth);
  S << "\n";
}

void PCustomPattern::ExportSlope(PPovStream &S, const float *BumpDepth) const {
  S.Indent() << kwSlope << " "
             << "{"
             << "\n";
  // Raised for the lines inside the braces and lowered again before the closing one, so the
  // caller's indentation is unchanged afterwards.
  ++S.IndentLevel;
  S.Indent() << "< " << FDirection[0] << ", " << FDirection[1] << ", " << FDirection[2] << " >";
  if (FUseHiLoSlope)
    S << ", " << FLoSlope << ", " << FHiSlope;
  S << "\n";
  // The altitude limits are nested in this test: FUseHiLoAltitude without FUseAltitude writes
  // nothing. The slope limits above depend on their own flag alone.
  if (FUseAltitude) {
    S.Indent() << kwAltitude << " "
               << "< " << FAltitude[0] << ", " << FAltitude[1] << ", " << FAltitude[2] << " >";
    if (FUseHiLoAltitude)
      S << ", " << FLoAltitude << ", " << FHiAltitude;
    S << "\n";
  }
  --S.IndentLevel;
  S.Indent() << "}";
  WriteDepth(S, BumpDepth);
  S << "\n";
}

// A stored 200 becomes -56 in the signed byte, which ExportKind turns away by its range test,
// while the valid numbers 0 to 29 come through unchanged.
std::int8_t PCustomPattern::ReadKind(PFiler &filer) {
  int Stored = 0;
  filer >> Stored;
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(Stored & 0xFF));
}

} // namespace RVL
