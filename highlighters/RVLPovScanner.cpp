/*
 * Splits text into tokens one line at a time, for POV-Ray scenes, for numeric expressions with a
 * smaller keyword set, and for INI files. SetLine takes a line and scans its first token at once;
 * further calls to Next scan one token more, until tkNull marks the end. The POV scanner picks a
 * handler by the token's first byte, and the handler sets the kind and moves FRun past the text.
 * An open block comment or string lives on in the range between lines, so lines must be scanned in
 * order or with the range restored, while the INI scanner starts afresh on each line. Words are
 * recognised by a letter-sum hash followed by an exact comparison.
 */
#include "highlighters/RVLPovScanner.h"

#include <algorithm>
#include <cstring>

namespace RVL {

namespace {

// The hash value of every byte: capitals count 1 to 26, small letters 2 to 27, all else 0.
struct TPovHashTable {
  int Values[256];
  TPovHashTable() {
    // Worked values: "abs" sums to 2 + 3 + 20 = 25. Digits and the underscore add nothing, so
    // "atan" and "atan2" both sum to 40 and share a bucket.
    for (int C = 0; C < 256; ++C)
      Values[C] = C >= 'A' && C <= 'Z' ? C - 64 : C >= 'a' && C <= 'z' ? C - 95 : 0;
  }
};
const TPovHashTable PovHashValues;

// Built on the first call and then shared by every scanner made with the default constructor;
// being static, it outlives the pointers those scanners keep.
const TRVLKeywordBuckets &PovBuckets() {
  static const TRVLKeywordBuckets Buckets(TRVLPovScanner::PovKeywords());
  return Buckets;
}

const TRVLKeywordBuckets &PovNumBuckets() {
  static const TRVLKeywordBuckets Buckets(TRVLPovNumExpressionScanner::NumExpressionKeywords());
  return Buckets;
}

// NUL counts as a line break because the scan loops have no length test of their own: they stop at
// the end of the line only because At reads as NUL there.
inline bool IsLineBreak(char C) { return C == '\0' || C == '\n' || C == '\r'; }
// Covers the control characters and the space but leaves out 0, 10 and 13, which have handlers of
// their own. Bytes above 127 are not blank, hence the unsigned parameter.
inline bool IsBlank(unsigned char C) {
  return (C >= 1 && C <= 9) || C == 11 || C == 12 || (C >= 14 && C <= 32);
}

} // namespace

// --- Keywords

TRVLKeywordBuckets::TRVLKeywordBuckets(const std::vector<std::string_view> &Keywords)
    : FKeywords(Keywords) {
  // A keyword is filed only if it consists wholly of identifier characters and its sum stays below
  // BucketCount. One that fails either test is left out without any message and will never be
  // recognised, so check this when adding long words.
  for (std::string_view Keyword : FKeywords) {
    std::size_t Length = 0;
    const int Hash = KeyHash(Keyword.data(), Keyword.size(), Length);
    if (Hash < BucketCount && Length == Keyword.size())
      FBuckets[static_cast<std::size_t>(Hash)].push_back(Keyword);
  }
}

// Sums the letter values of the identifier at the start of Text and hands back its length through
// Identifier. The result lies between 0 and BucketCount, where BucketCount itself means that no
// bucket can hold the word. Text that starts with no identifier character gives 0 and a length of
// 0.
int TRVLKeywordBuckets::KeyHash(const char *Text, std::size_t Length, std::size_t &Identifier) {
  int Hash = 0;
  std::size_t Run = 0;
  while (Run < Length && TRVLPovScanner::IsIdentChar(static_cast<unsigned char>(Text[Run]))) {
    // A long identifier could overflow the sum; past the last bucket its value no longer matters.
    if (Hash < BucketCount)
      Hash += PovHashValues.Values[static_cast<unsigned char>(Text[Run])];
    // The run is counted to its end even after the sum has stopped growing, because IdentProc
    // moves on by this length.
    ++Run;
  }
  Identifier = Run;
  return std::min(Hash, BucketCount);
}

// Tests the whole identifier at the start of Text, not a prefix of it: "box2" has the same sum as
// "box", 44, and lands in the same bucket, but the comparison rejects it. The comparison is also
// case-sensitive, so "Box" is no keyword.
bool TRVLKeywordBuckets::IsKeyword(const char *Text, std::size_t Length) const {
  std::size_t Identifier = 0;
  const int Hash = KeyHash(Text, Length, Identifier);
  // Must come before the bucket is indexed, since KeyHash returns BucketCount, one past the last
  // bucket, for words with too large a sum.
  if (Hash >= BucketCount)
    return false;
  const std::string_view Word(Text, Identifier);
  for (std::string_view Keyword : FBuckets[static_cast<std::size_t>(Hash)])
    if (Keyword == Word)
      return true;
  return false;
}

// Counts the buckets in use, not the keywords; words with equal sums count once.
int TRVLKeywordBuckets::Occupied() const {
  return static_cast<int>(std::count_if(FBuckets.begin(), FBuckets.end(),
                                        [](const auto &Bucket) { return !Bucket.empty(); }));
}

// The smallest sum that some filed keyword has, or -1 when no bucket is filled.
int TRVLKeywordBuckets::Lowest() const {
  for (int Hash = 0; Hash < BucketCount; ++Hash)
    if (!FBuckets[static_cast<std::size_t>(Hash)].empty())
      return Hash;
  return -1;
}

// The largest sum among the filed keywords, or -1 when there are none. Keywords dropped by the
// constructor for too large a sum do not show up here.
int TRVLKeywordBuckets::Highest() const {
  for (int Hash = BucketCount - 1; Hash >= 0; --Hash)
    if (!FBuckets[static_cast<std::size_t>(Hash)].empty())
      return Hash;
  return -1;
}

// --- POV-Ray scanner

const std::vector<std::string_view> &TRVLPovScanner::PovKeywords() {
  // The order of the words does not matter to the lookup, which goes through the buckets. The
  // views point at string literals, so they stay valid for the whole run of the program.
  static const std::vector<std::string_view> Words = {
      "aa_level",
      "aa_threshold",
      "abs",
      "absorption",
      "accuracy",
      "acos",
      "acosh",
      "adaptive",
      "adc_bailout",
      "agate",
      "agate_turb",
      "all",
      "all_intersections",
      "alpha",
      "altitude",
      "always_sample",
      "ambient",
      "ambient_light",
      "angle",
      "aperture",
      "append",
      "arc_angle",
      "area_light",
      "array",
      "asc",
      "ascii",
      "asin",
      "asinh",
      "assumed_gamma",
      "atan",
      "atan2",
      "atanh",
      "autostop",
      "average",
      "b_spline",
      "background",
      "bezier_spline",
      "bicubic_patch",
      "black_hole",
      "blob",
      "blue",
      "blur_samples",
      "bounded_by",
      "box",
      "boxed",
      "bozo",
      "break",
      "brick",
      "brick_size",
      "brightness",
      "brilliance",
      "bump_map",
      "bump_size",
      "bumps",
      "camera",
      "case",
      "catmull_rom_spline",
      "caustics",
      "ceil",
      "cells",
      "charset",
      "checker",
      "chr",
      "circular",
      "clipped_by",
      "clock",
      "clock_delta",
      "clock_on",
      "collect",
      "color",
      "color_map",
      "colour",
      "colour_map",
      "component",
      "composite",
      "concat",
      "cone",
      "confidence",
      "conic_sweep",
      "conserve_energy",
      "contained_by",
      "control0",
      "control1",
      "coords",
      "cos",
      "cosh",
      "count",
      "crackle",
      "crand",
      "cube",
      "cubic",
      "cubic_spline",
      "cubic_wave",
      "cutaway_textures",
      "cylinder",
      "cylindrical",
      "debug",
      "declare",
      "default",
      "defined",
      "degrees",
      "density",
      "density_file",
      "density_map",
      "dents",
      "df3",
      "difference",
      "diffuse",
      "dimension_size",
      "dimensions",
      "direction",
      "disc",
      "dispersion",
      "dispersion_samples",
      "dist_exp",
      "distance",
      "distance_maximum",
      "div",
      "double_illuminate",
      "eccentricity",
      "else",
      "emission",
      "end",
      "error",
      "error_bound",
      "evaluate",
      "exp",
      "expand_thresholds",
      "exponent",
      "exterior",
      "extinction",
      "face_indices",
      "facets",
      "fade_color",
      "fade_colour",
      "fade_distance",
      "fade_power",
      "falloff",
      "falloff_angle",
      "false",
      "fclose",
      "file_exists",
      "filter",
      "final_clock",
      "final_frame",
      "finish",
      "fisheye",
      "flatness",
      "flip",
      "floor",
      "focal_point",
      "fog",
      "fog_alt",
      "fog_offset",
      "fog_type",
      "fopen",
      "form",
      "frame_number",
      "frequency",
      "fresnel",
      "function",
      "gather",
      "gif",
      "global_lights",
      "global_settings",
      "gradient",
      "granite",
      "gray",
      "gray_threshold",
      "green",
      "h_angle",
      "height_field",
      "hexagon",
      "hf_gray_16",
      "hierarchy",
      "hollow",
      "hypercomplex",
      "if",
      "ifdef",
      "iff",
      "ifndef",
      "image_height",
      "image_map",
      "image_pattern",
      "image_width",
      "include",
      "initial_clock",
      "initial_frame",
      "inside",
      "inside_vector",
      "int",
      "interior",
      "interior_texture",
      "internal",
      "interpolate",
      "intersection",
      "intervals",
      "inverse",
      "ior",
      "irid",
      "irid_wavelength",
      "isosurface",
      "jitter",
      "jpeg",
      "julia",
      "julia_fractal",
      "lambda",
      "lathe",
      "leopard",
      "light_group",
      "light_source",
      "linear_spline",
      "linear_sweep",
      "ln",
      "load_file",
      "local",
      "location",
      "log",
      "look_at",
      "looks_like",
      "low_error_factor",
      "macro",
      "magnet",
      "major_radius",
      "mandel",
      "map_type",
      "marble",
      "material",
      "material_map",
      "matrix",
      "max",
      "max_extent",
      "max_gradient",
      "max_intersections",
      "max_iteration",
      "max_sample",
      "max_trace",
      "max_trace_level",
      "media",
      "media_attenuation",
      "media_interaction",
      "merge",
      "mesh",
      "mesh2",
      "metallic",
      "method",
      "metric",
      "min",
      "min_extent",
      "minimum_reuse",
      "mod",
      "mortar",
      "nearest_count",
      "no",
      "no_bump_scale",
      "no_image",
      "no_reflection",
      "no_shadow",
      "noise_generator",
      "normal",
      "normal_indices",
      "normal_map",
      "normal_vectors",
      "number_of_waves",
      "object",
      "octaves",
      "off",
      "offset",
      "omega",
      "omnimax",
      "on",
      "once",
      "onion",
      "open",
      "orient",
      "orientation",
      "orthographic",
      "panoramic",
      "parallel",
      "parametric",
      "pass_through",
      "pattern",
      "perspective",
      "pgm",
      "phase",
      "phong",
      "phong_size",
      "photons",
      "pi",
      "pigment",
      "pigment_map",
      "pigment_pattern",
      "planar",
      "plane",
      "png",
      "point_at",
      "poly",
      "poly_wave",
      "polygon",
      "pot",
      "pow",
      "ppm",
      "precision",
      "precompute",
      "pretrace_end",
      "pretrace_start",
      "prism",
      "projected_through",
      "pwr",
      "quadratic_spline",
      "quadric",
      "quartic",
      "quaternion",
      "quick_color",
      "quick_colour",
      "quilted",
      "radial",
      "radians",
      "radiosity",
      "radius",
      "rainbow",
      "ramp_wave",
      "rand",
      "range",
      "range_divider",
      "ratio",
      "read",
      "reciprocal",
      "recursion_limit",
      "red",
      "reflection",
      "reflection_exponent",
      "refraction",
      "render",
      "repeat",
      "rgb",
      "rgbf",
      "rgbft",
      "rgbt",
      "right",
      "ripples",
      "rotate",
      "roughness",
      "samples",
      "save_file",
      "scale",
      "scallop_wave",
      "scattering",
      "seed",
      "select",
      "shadowless",
      "sin",
      "sine_wave",
      "sinh",
      "size",
      "sky",
      "sky_sphere",
      "slice",
      "slope",
      "slope_map",
      "smooth",
      "smooth_triangle",
      "solid",
      "sor",
      "spacing",
      "specular",
      "sphere",
      "sphere_sweep",
      "spherical",
      "spiral1",
      "spiral2",
      "spline",
      "split_union",
      "spotlight",
      "spotted",
      "sqr",
      "sqrt",
      "srgb",
      "srgbf",
      "srgbft",
      "srgbt",
      "statistics",
      "str",
      "strcmp",
      "strength",
      "strlen",
      "strlwr",
      "strupr",
      "sturm",
      "substr",
      "superellipsoid",
      "switch",
      "sys",
      "t",
      "tan",
      "tanh",
      "target",
      "text",
      "texture",
      "texture_list",
      "texture_map",
      "tga",
      "thickness",
      "threshold",
      "tiff",
      "tightness",
      "tile2",
      "tiles",
      "tolerance",
      "toroidal",
      "torus",
      "trace",
      "transform",
      "translate",
      "transmit",
      "triangle",
      "triangle_wave",
      "true",
      "ttf",
      "turb_depth",
      "turbulence",
      "type",
      "u",
      "u_steps",
      "ultra_wide_angle",
      "undef",
      "union",
      "up",
      "use_alpha",
      "use_color",
      "use_colour",
      "use_index",
      "utf8",
      "uv_indices",
      "uv_mapping",
      "uv_vectors",
      "v",
      "v_angle",
      "v_steps",
      "val",
      "variance",
      "vaxis_rotate",
      "vcross",
      "vdot",
      "version",
      "vertex_vectors",
      "vlength",
      "vnormalize",
      "vrotate",
      "vstr",
      "vturbulence",
      "warning",
      "warp",
      "water_level",
      "waves",
      "while",
      "width",
      "wood",
      "wrinkles",
      "write",
      "x",
      "y",
      "yes",
      "z",
  };
  return Words;
}

TRVLPovScanner::TRVLPovScanner() : TRVLPovScanner(PovBuckets()) {}

// Keeps only the address of the buckets, so they must outlive the scanner.
TRVLPovScanner::TRVLPovScanner(const TRVLKeywordBuckets &Keywords) : FKeywords(&Keywords) {
  MakeMethodTables();
}

TRVLPovScanner::~TRVLPovScanner() = default;

// Letters, digits and the underscore, in ASCII only: a byte above 127 ends an identifier.
// MakeMethodTables sends the same characters to IdentProc, except for digits, which start a
// number.
bool TRVLPovScanner::IsIdentChar(unsigned char C) {
  return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || C == '_' || (C >= 'a' && C <= 'z');
}

// Gives each of the 256 byte values a handler, so Next can call through the table without a test.
// UnknownProc is the fallback for what no case claims.
void TRVLPovScanner::MakeMethodTables() {
  for (int C = 0; C < 256; ++C) {
    TProcTableProc Proc = &TRVLPovScanner::UnknownProc;
    if (C == 0)
      Proc = &TRVLPovScanner::NullProc;
    else if (C == '\n')
      Proc = &TRVLPovScanner::LFProc;
    else if (C == '\r')
      Proc = &TRVLPovScanner::CRProc;
    else if (IsBlank(static_cast<unsigned char>(C)))
      Proc = &TRVLPovScanner::SpaceProc;
    else if (C >= '0' && C <= '9')
      Proc = &TRVLPovScanner::NumberProc;
    else if ((C >= 'A' && C <= 'Z') || C == '_' || (C >= 'a' && C <= 'z'))
      Proc = &TRVLPovScanner::IdentProc;
    else
      switch (C) {
      case '!':
        Proc = &TRVLPovScanner::NotSymbolProc;
        break;
      case '"':
        Proc = &TRVLPovScanner::QuoteProc;
        break;
      case '#':
        Proc = &TRVLPovScanner::HashProc;
        break;
      case '%':
        Proc = &TRVLPovScanner::ModSymbolProc;
        break;
      case '&':
        Proc = &TRVLPovScanner::AndSymbolProc;
        break;
      case '\'':
        Proc = &TRVLPovScanner::AsciiCharProc;
        break;
      case '(':
        Proc = &TRVLPovScanner::RoundOpenProc;
        break;
      case ')':
        Proc = &TRVLPovScanner::RoundCloseProc;
        break;
      case '*':
        Proc = &TRVLPovScanner::StarProc;
        break;
      case '+':
        Proc = &TRVLPovScanner::PlusProc;
        break;
      case ',':
        Proc = &TRVLPovScanner::CommaProc;
        break;
      case '-':
        Proc = &TRVLPovScanner::MinusProc;
        break;
      case '.':
        Proc = &TRVLPovScanner::PointProc;
        break;
      case '/':
        Proc = &TRVLPovScanner::SlashProc;
        break;
      case ':':
        Proc = &TRVLPovScanner::ColonProc;
        break;
      case ';':
        Proc = &TRVLPovScanner::SemiColonProc;
        break;
      case '<':
        Proc = &TRVLPovScanner::LowerProc;
        break;
      case '=':
        Proc = &TRVLPovScanner::EqualProc;
        break;
      case '>':
        Proc = &TRVLPovScanner::GreaterProc;
        break;
      case '?':
        Proc = &TRVLPovScanner::QuestionProc;
        break;
      case '@':
        Proc = &TRVLPovScanner::AtSymbolProc;
        break;
      case '[':
        Proc = &TRVLPovScanner::SquareOpenProc;
        break;
      case ']':
        Proc = &TRVLPovScanner::SquareCloseProc;
        break;
      case '^':
        Proc = &TRVLPovScanner::XOrSymbolProc;
        break;
      case '{':
        Proc = &TRVLPovScanner::BraceOpenProc;
        break;
      case '|':
        Proc = &TRVLPovScanner::OrSymbolProc;
        break;
      case '}':
        Proc = &TRVLPovScanner::BraceCloseProc;
        break;
      case '~':
        Proc = &TRVLPovScanner::TildeProc;
        break;
      default:
        break; // "$", "\", "`", DEL and every byte above 127
      }
    FProcTable[static_cast<std::size_t>(C)] = Proc;
  }
}

// Stores the pointer and not the text, so the line must stay alive and unchanged while it is
// scanned. A null Line counts as an empty one. The range is deliberately left alone here: a
// comment or string left open by the line before goes on in this one, unless the caller sets
// another range first.
void TRVLPovScanner::SetLine(const char *Line, std::size_t Length, int) {
  FLine = Line != nullptr ? Line : "";
  FLength = Line != nullptr ? Length : 0;
  // The line ends at its first NUL, as the editor's line strings do.
  if (const void *Zero = std::memchr(FLine, 0, FLength))
    FLength = static_cast<std::size_t>(static_cast<const char *>(Zero) - FLine);
  FRun = 0;
  // The first token is ready when SetLine returns; a caller that calls Next before reading it
  // would skip it.
  Next();
}

// An open comment or string takes precedence over the byte at hand, since a letter or a "#" inside
// it is only part of its text. Otherwise the first byte picks the handler. At the end of the line
// FRun stays where it is, so calling again gives tkNull again.
void TRVLPovScanner::Next() {
  FTokenPos = FRun;
  switch (Range()) {
  case trAnsiC:
    AnsiCProc();
    break;
  case trString:
    StringProc();
    break;
  default:
    // Cleared before the dispatch, so that only SlashProc and QuoteProc can leave a range open
    // behind them.
    SetTokenRange(trUnknown);
    (this->*FProcTable[static_cast<unsigned char>(At(FRun))])();
    break;
  }
}

// Records an operator of Length characters. The callers test the longer spellings first, so "<<="
// becomes one token and not "<" followed by "<=".
void TRVLPovScanner::Symbol(TxtkTokenKind Kind, std::size_t Length) {
  FTokenID = tkSymbol;
  FExtTokenID = Kind;
  FRun += Length;
}

// For one-character tokens whose general kind is not tkSymbol, such as braces, which are tkScope,
// or the comma, which is tkText.
void TRVLPovScanner::Single(TtkTokenKind Kind, TxtkTokenKind Ext) {
  FTokenID = Kind;
  FExtTokenID = Ext;
  ++FRun;
}

// Does not advance, so the end of the line is never passed.
void TRVLPovScanner::NullProc() { FTokenID = tkNull; }

void TRVLPovScanner::LFProc() {
  FTokenID = tkSpace;
  ++FRun;
}

// Takes CR and LF together as a single token; a lone CR is a token too.
void TRVLPovScanner::CRProc() {
  FTokenID = tkSpace;
  ++FRun;
  if (At(FRun) == '\n')
    ++FRun;
}

void TRVLPovScanner::SpaceProc() {
  FTokenID = tkSpace;
  ++FRun;
  while (IsBlank(static_cast<unsigned char>(At(FRun))))
    ++FRun;
}

// Moves on by one byte, so a multi-byte UTF-8 character outside strings and comments yields one
// unknown token per byte. Without the step the scan would never end.
void TRVLPovScanner::UnknownProc() {
  FTokenID = tkUnknown;
  ++FRun;
}

void TRVLPovScanner::NotSymbolProc() {
  if (At(FRun + 1) == '=')
    Symbol(xtkNotEqual, 2);
  else
    Symbol(xtkLogComplement, 1);
}

// The "#" is a key token by itself, and the word after it is scanned separately: "#declare" gives
// two key tokens, the second through the keyword list.
void TRVLPovScanner::HashProc() { Single(tkKey, xtkHash); }

void TRVLPovScanner::ModSymbolProc() {
  if (At(FRun + 1) == '=')
    Symbol(xtkModAssign, 2);
  else
    Symbol(xtkMod, 1);
}

void TRVLPovScanner::AndSymbolProc() {
  if (At(FRun + 1) == '&')
    Symbol(xtkLogAnd, 2);
  else if (At(FRun + 1) == '=')
    Symbol(xtkAndAssign, 2);
  else
    Symbol(xtkAnd, 1);
}

void TRVLPovScanner::RoundOpenProc() { Single(tkText, xtkRoundOpen); }
void TRVLPovScanner::RoundCloseProc() { Single(tkText, xtkRoundClose); }
void TRVLPovScanner::CommaProc() { Single(tkText, xtkComma); }
void TRVLPovScanner::PointProc() { Single(tkText, xtkPoint); }
void TRVLPovScanner::SemiColonProc() { Single(tkText, xtkSemiColon); }
void TRVLPovScanner::AtSymbolProc() { Single(tkText, xtkAt); }
void TRVLPovScanner::SquareOpenProc() { Single(tkText, xtkSquareOpen); }
void TRVLPovScanner::SquareCloseProc() { Single(tkText, xtkSquareClose); }
void TRVLPovScanner::BraceOpenProc() { Single(tkScope, xtkBraceOpen); }
void TRVLPovScanner::BraceCloseProc() { Single(tkScope, xtkBraceClose); }
void TRVLPovScanner::ColonProc() { Symbol(xtkColon, 1); }
void TRVLPovScanner::QuestionProc() { Symbol(xtkQuestion, 1); }
void TRVLPovScanner::TildeProc() { Symbol(xtkBitComplement, 1); }

void TRVLPovScanner::StarProc() {
  if (At(FRun + 1) == '=')
    Symbol(xtkMultiplyAssign, 2);
  else
    Symbol(xtkStar, 1);
}

void TRVLPovScanner::PlusProc() {
  if (At(FRun + 1) == '+')
    Symbol(xtkIncrement, 2);
  else if (At(FRun + 1) == '=')
    Symbol(xtkAddAssign, 2);
  else
    Symbol(xtkAdd, 1);
}

void TRVLPovScanner::MinusProc() {
  const char C = At(FRun + 1);
  if (C == '-')
    Symbol(xtkDecrement, 2);
  else if (C == '=')
    Symbol(xtkSubtractAssign, 2);
  else if (C == '>')
    Symbol(xtkArrow, 2);
  else
    Symbol(xtkSubtract, 1);
}

void TRVLPovScanner::LowerProc() {
  // The third character decides between two shift tokens: "<<=" takes three characters, "<<" two.
  // Both conditions must stay in step, or the kind and the length would disagree.
  if (At(FRun + 1) == '<')
    Symbol(At(FRun + 2) == '=' ? xtkShiftLeftAssign : xtkShiftLeft, At(FRun + 2) == '=' ? 3 : 2);
  else if (At(FRun + 1) == '=')
    Symbol(xtkLessThanEqual, 2);
  else
    Symbol(xtkLessThan, 1);
}

void TRVLPovScanner::GreaterProc() {
  if (At(FRun + 1) == '>')
    Symbol(At(FRun + 2) == '=' ? xtkShiftRightAssign : xtkShiftRight, At(FRun + 2) == '=' ? 3 : 2);
  else if (At(FRun + 1) == '=')
    Symbol(xtkGreaterThanEqual, 2);
  else
    Symbol(xtkGreaterThan, 1);
}

void TRVLPovScanner::EqualProc() {
  if (At(FRun + 1) == '=')
    Symbol(xtkLogEqual, 2);
  else
    Symbol(xtkAssign, 1);
}

void TRVLPovScanner::XOrSymbolProc() {
  if (At(FRun + 1) == '=')
    Symbol(xtkXorAssign, 2);
  else
    Symbol(xtkXor, 1);
}

void TRVLPovScanner::OrSymbolProc() {
  if (At(FRun + 1) == '=')
    Symbol(xtkIncOrAssign, 2);
  else if (At(FRun + 1) == '|')
    Symbol(xtkLogOr, 2);
  else
    Symbol(xtkIncOr, 1);
}

// Decides between block comment, line comment, "/=" and plain division. Only the block comment
// changes the range; a "//" comment ends with its line.
void TRVLPovScanner::SlashProc() {
  const char C = At(FRun + 1);
  if (C == '*') {
    FTokenID = tkComment;
    SetTokenRange(trAnsiC);
    // The depth is 16 bits wide: it saturates rather than wrap into the range bits.
    if (Depth() < 0xFFFF)
      SetDepth(Depth() + 1);
    FRun += 2;
    if (!IsLineBreak(At(FRun)))
      AnsiCBody();
  } else if (C == '/') {
    FTokenID = tkComment;
    FRun += 2;
    while (!IsLineBreak(At(FRun)))
      ++FRun;
  } else if (C == '=')
    Symbol(xtkDivideAssign, 2);
  else
    Symbol(xtkDivide, 1);
}

// Goes on with a comment left open earlier. Line ends keep their own token kinds here and do not
// touch the range, so the comment survives them; an empty line inside a comment gives just tkNull.
void TRVLPovScanner::AnsiCProc() {
  const char C = At(FRun);
  if (C == '\0')
    NullProc();
  else if (C == '\n')
    LFProc();
  else if (C == '\r')
    CRProc();
  else {
    FTokenID = tkComment;
    AnsiCBody();
  }
}

void TRVLPovScanner::AnsiCBody() {
  while (!IsLineBreak(At(FRun))) {
    const char C = At(FRun);
    if (C == '/' && At(FRun + 1) == '*') {
      FRun += 2;
      if (Depth() < 0xFFFF)
        SetDepth(Depth() + 1);
    } else if (C == '*' && At(FRun + 1) == '/') {
      FRun += 2;
      if (Depth() > 0)
        SetDepth(Depth() - 1);
      if (Depth() == 0) {
        SetTokenRange(trUnknown);
        return;
      }
    } else
      ++FRun;
  }
}

// Starts at the opening quote, which the first pass of the loop steps over before the end test is
// made. The range is set to trString up front and cleared only if a closing quote is found, so an
// unclosed string carries on in the next line through StringProc.
void TRVLPovScanner::QuoteProc() {
  FTokenID = tkString;
  SetTokenRange(trString);
  do {
    // Steps over the backslash so that the escaped character goes with it. Escaped backslashes
    // need this too: in "a\\" the two backslashes form a pair, and the quote after them closes the
    // string.
    if (At(FRun) == '\\' && (At(FRun + 1) == '"' || At(FRun + 1) == '\\'))
      ++FRun;
    ++FRun;
  } while (At(FRun) != '\0' && At(FRun) != '"');
  if (At(FRun) == '"') {
    ++FRun;
    SetTokenRange(trUnknown);
  }
}

// Goes on with a string opened on an earlier line. Here the quote is tested before any step is
// taken, because there is no opening quote to pass: a line that starts with a quote closes the
// string with a token of one character.
void TRVLPovScanner::StringProc() {
  const char C = At(FRun);
  if (C == '\0') {
    NullProc();
    return;
  }
  if (C == '\n') {
    LFProc();
    return;
  }
  if (C == '\r') {
    CRProc();
    return;
  }
  FTokenID = tkString;
  while (!IsLineBreak(At(FRun))) {
    if (At(FRun) == '"') {
      ++FRun;
      SetTokenRange(trUnknown);
      return;
    }
    if (At(FRun) == '\\' && (At(FRun + 1) == '"' || At(FRun + 1) == '\\'))
      ++FRun;
    ++FRun;
  }
}

// Like QuoteProc but for single quotes, and without a range: an unclosed literal ends with its
// line. In '' the first pass steps over the opening quote, the loop stops at the second, and both
// make up the token.
void TRVLPovScanner::AsciiCharProc() {
  FTokenID = tkString;
  do {
    if (At(FRun) == '\\' && (At(FRun + 1) == '\'' || At(FRun + 1) == '\\'))
      ++FRun;
    ++FRun;
  } while (!IsLineBreak(At(FRun)) && At(FRun) != '\'');
  if (At(FRun) == '\'')
    ++FRun;
}

// Entered only on a digit, so ".5" becomes a point followed by the number 5, while "1.5e3" is a
// single token.
void TRVLPovScanner::NumberProc() {
  FTokenID = tkNumber;
  ++FRun;
  for (;;) {
    const char C = At(FRun);
    if (C >= '0' && C <= '9')
      ++FRun;
    else if (C == 'e' || C == 'E')
      ++FRun;
    else if (C == '.' && At(FRun + 1) != '.')
      ++FRun;
    else
      break;
  }
}

// The word's length comes from KeyHash, as IsKeyword gives only yes or no. It is at least 1 here,
// because the table sends only letters and the underscore to this handler. Words that are no
// keywords become tkText.
void TRVLPovScanner::IdentProc() {
  std::size_t Identifier = 0;
  TRVLKeywordBuckets::KeyHash(FLine + FRun, FLength - FRun, Identifier);
  FTokenID = FKeywords->IsKeyword(FLine + FRun, FLength - FRun) ? tkKey : tkText;
  FRun += Identifier;
}

// --- Numeric-expression scanner

const std::vector<std::string_view> &TRVLPovNumExpressionScanner::NumExpressionKeywords() {
  // The filing rules of TRVLKeywordBuckets apply here too. Scene words missing from this list,
  // such as "sphere", come out as plain text in an expression.
  static const std::vector<std::string_view> Words = {
      "abs",    "acos",    "acosh",   "alpha",        "asin",    "asinh",   "atan", "atan2",
      "atanh",  "blue",    "ceil",    "cos",          "cosh",    "degrees", "div",  "exp",
      "false",  "filter",  "floor",   "frame_number", "gray",    "green",   "int",  "ln",
      "log",    "max",     "min",     "mod",          "no",      "off",     "on",   "pi",
      "pow",    "radians", "red",     "select",       "sin",     "sinh",    "sqr",  "sqrt",
      "t",      "tan",     "tanh",    "transmit",     "true",    "u",       "v",    "vaxis_rotate",
      "vcross", "vdot",    "vlength", "vnormalize",   "vrotate", "x",       "y",    "yes",
      "z",
  };
  return Words;
}

// Hands its own buckets to the base class, whose handler table and token rules it shares.
TRVLPovNumExpressionScanner::TRVLPovNumExpressionScanner() : TRVLPovScanner(PovNumBuckets()) {}

// --- INI scanner

void TRVLIniScanner::SetLine(const char *Line, std::size_t Length, int) {
  FLine = Line != nullptr ? Line : "";
  FLength = Line != nullptr ? Length : 0;
  if (const void *Zero = std::memchr(FLine, 0, FLength))
    FLength = static_cast<std::size_t>(static_cast<const char *>(Zero) - FLine);
  FRun = 0;
  // Each line begins in the start state whatever the line before held, so INI lines can be scanned
  // in any order.
  FPart = ipStart;
  Next();
}

// Works as a small state machine in which FPart says what may come next on the line. "Width=640"
// runs from ipStart through ipKey to ipValue and gives a key, a symbol and a number; "[Main]" runs
// through ipSection to ipSectionEnd and gives a symbol, a scope and a symbol.
void TRVLIniScanner::Next() {
  FTokenPos = FRun;
  const char C = At(FRun);
  if (C == '\0') {
    FTokenID = tkNull;
    return;
  }
  // Blanks are taken before the state is looked at and leave it unchanged, so an indented ";" or
  // "[" still counts as the first thing on its line.
  if (IsBlank(static_cast<unsigned char>(C)) || C == '\n' || C == '\r') {
    FTokenID = tkSpace;
    while (FRun < FLength &&
           (IsBlank(static_cast<unsigned char>(At(FRun))) || At(FRun) == '\n' || At(FRun) == '\r'))
      ++FRun;
    return;
  }
  switch (FPart) {
  case ipStart:
    // Comments are recognised only in this state: a ";" after a value belongs to the value's text.
    if (C == ';' || C == '#') {
      FTokenID = tkComment;
      FRun = FLength;
    } else if (C == '[') {
      FTokenID = tkSymbol;
      ++FRun;
      FPart = ipSection;
    } else {
      // The name runs up to the "="; a line without one is plain text.
      const void *Equal = std::memchr(FLine + FRun, '=', FLength - FRun);
      if (Equal == nullptr) {
        FTokenID = tkText;
        // Takes the rest of the line in one token, so the state no longer matters: the next call
        // meets the end.
        FRun = FLength;
      } else if (Equal == FLine + FRun) {
        // A line that starts with "=" has no name, so the ipKey step is skipped and the value
        // comes next.
        FTokenID = tkSymbol;
        ++FRun;
        FPart = ipValue;
      } else {
        FTokenID = tkKey;
        // The key ends directly before the "=", so blanks between the name and the sign are part
        // of the key token.
        FRun = static_cast<std::size_t>(static_cast<const char *>(Equal) - FLine);
        FPart = ipKey;
      }
    }
    break;
  case ipSection:
    if (C == ']') {
      FTokenID = tkSymbol;
      ++FRun;
      FPart = ipSectionEnd;
    } else {
      // An unclosed section name runs to the end of the line.
      FTokenID = tkScope;
      while (FRun < FLength && At(FRun) != ']')
        ++FRun;
    }
    break;
  case ipSectionEnd:
    FTokenID = tkText;
    FRun = FLength;
    break;
  case ipKey:
    // At the "=".
    FTokenID = tkSymbol;
    ++FRun;
    FPart = ipValue;
    break;
  case ipValue: {
    if (C == '"') {
      FTokenID = tkString;
      // Steps over the opening quote first, or the loop would stop on it. There are no escapes in
      // INI strings, and an unclosed one ends with the line. FPart stays ipValue, so text after
      // the closing quote is scanned as a further value.
      ++FRun;
      while (FRun < FLength && At(FRun) != '"')
        ++FRun;
      if (FRun < FLength)
        ++FRun;
      break;
    }
    // Looks ahead over one word, without moving FRun, to see whether it holds only characters a
    // number may have.
    std::size_t End = FRun;
    bool Numeric = true;
    while (End < FLength && !IsBlank(static_cast<unsigned char>(At(End)))) {
      const char V = At(End);
      if (!((V >= '0' && V <= '9') || V == '.' || V == '-' || V == '+' || V == 'e' || V == 'E'))
        Numeric = false;
      ++End;
    }
    const char First = C;
    // The first character is tested as well, because "e" passes the loop above: "e5" is text,
    // "-1e5" a number. A number ends at the blank, so "640 480" gives two numbers, whereas text
    // takes all the rest of the line, inner blanks included.
    if (Numeric &&
        ((First >= '0' && First <= '9') || First == '.' || First == '-' || First == '+')) {
      FTokenID = tkNumber;
      FRun = End;
    } else {
      FTokenID = tkText;
      FRun = FLength;
    }
    break;
  }
  }
}

} // namespace RVL
