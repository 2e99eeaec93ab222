#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLStringHashMap.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace RVL {

namespace {

// The keyword texts in enumerator order (POV-Ray 3.6), in groups of ten.
// clang-format off
constexpr const char *KeyWordTexts[KeyWordCount] = {
    // 0-9
    "aa_level", "aa_threshold", "abs", "absorption", "accuracy", "acos", "acosh", "adaptive",
    "adc_bailout", "agate",
    // 10-19
    "agate_turb", "all_intersections", "all", "alpha", "altitude", "always_sample",
    "ambient_light", "ambient", "angle", "aperture",
    // 20-29
    "append", "arc_angle", "area_light", "array", "asc", "ascii", "asin", "asinh",
    "assumed_gamma", "atan",
    // 30-39
    "atan2", "atanh", "autostop", "average", "b_spline", "background", "bezier_spline",
    "bicubic_patch", "black_hole", "blob",
    // 40-49
    "blue", "blur_samples", "bounded_by", "box", "boxed", "bozo", "break", "brick_size", "brick",
    "brightness",
    // 50-59
    "brilliance", "bump_map", "bump_size", "bumps", "camera", "case", "catmull_rom_spline",
    "caustics", "ceil", "cells",
    // 60-69
    "charset", "checker", "chr", "circular", "clipped_by", "clock_delta", "clock_on", "clock",
    "collect", "color_key",
    // 70-79
    "color_map", "color", "component", "composite", "concat", "cone", "confidence", "conic_sweep",
    "conserve_energy", "contained_by",
    // 80-89
    "control0", "control1", "coords", "cos", "cosh", "count", "crackle", "crand", "cube",
    "cubic_spline",
    // 90-99
    "cubic", "cubic_wave", "cutaway_textures", "cylinder", "cylindrical", "debug", "declare",
    "default", "defined", "degrees",
    // 100-109
    "density_file", "density_map", "density", "dents", "df3", "difference", "diffuse",
    "dimension_size", "dimensions", "direction",
    // 110-119
    "disc", "dispersion_samples", "dispersion", "dist_exp", "distance_maximum", "distance", "div",
    "double_illuminate", "eccentricity", "else",
    // 120-129
    "emission", "empty_array", "end_of_file", "end", "error_bound", "error", "evaluate", "exp",
    "expand_thresholds", "exponent",
    // 130-139
    "exterior", "extinction", "face_indices", "facets", "fade_color", "fade_distance",
    "fade_power", "falloff_angle", "falloff", "false",
    // 140-149
    "fclose", "file_exists", "fill_light", "filter", "final_clock", "final_frame", "finish",
    "fisheye", "flatness", "flip",
    // 150-159
    "float_funct", "float", "floor", "focal_point", "fog_alt", "fog_offset", "fog", "fog_type",
    "fopen", "form",
    // 160-169
    "frame_number", "frequency", "fresnel", "function", "gather", "gif", "global_lights",
    "global_settings", "gradient", "granite",
    // 170-179
    "gray_threshold", "gray", "green", "h_angle", "height_field", "hexagon", "hf_gray_16",
    "hierarchy", "hollow", "hypercomplex",
    // 180-189
    "if", "ifdef", "iff", "ifndef", "image_height", "image_map", "image_pattern", "image_width",
    "include", "initial_clock",
    // 190-199
    "initial_frame", "inside", "inside_vector", "int", "interior_texture", "interior", "internal",
    "interpolate", "intersection", "intervals",
    // 200-209
    "inverse", "ior", "irid", "irid_wavelength", "isosurface", "jitter", "jpeg", "julia_fractal",
    "julia", "lambda",
    // 210-219
    "lathe", "leopard", "light_group", "light_source", "linear_spline", "linear_sweep", "ln",
    "load_file", "local", "location",
    // 220-229
    "log", "look_at", "looks_like", "low_error_factor", "macro", "magnet", "major_radius",
    "mandel", "map_type", "marble",
    // 230-239
    "material_map", "material", "matrix", "max_extent", "max_gradient", "max_intersections",
    "max_iteration", "max_sample", "max", "max_trace_level",
    // 240-249
    "max_trace", "media_attenuation", "media_interaction", "media", "merge", "mesh", "mesh2",
    "metallic", "method", "metric",
    // 250-259
    "min_extent", "min", "minimum_reuse", "mod", "mortar", "nearest_count", "no_bump_scale",
    "no_image", "no_reflection", "no_shadow",
    // 260-269
    "no", "noise_generator", "normal_indices", "normal_map", "normal_vectors", "normal",
    "number_of_waves", "object", "octaves", "off",
    // 270-279
    "offset", "omega", "omnimax", "on", "once", "onion", "open", "orient", "orientation",
    "orthographic",
    // 280-289
    "panoramic", "parallel", "parametric", "pass_through", "pattern", "perspective", "pgm",
    "phase", "phong_size", "phong",
    // 290-299
    "photons", "pi", "pigment_map", "pigment_pattern", "pigment", "planar", "plane", "png",
    "point_at", "poly",
    // 300-309
    "poly_wave", "polygon", "pot", "pow", "ppm", "precision", "precompute", "pretrace_end",
    "pretrace_start", "prism",
    // 310-319
    "projected_through", "pwr", "quadratic_spline", "quadric", "quartic", "quaternion",
    "quick_color", "quilted", "radial", "radians",
    // 320-329
    "radiosity", "radius", "rainbow", "ramp_wave", "rand", "range_divider", "range", "ratio",
    "read", "reciprocal",
    // 330-339
    "recursion_limit", "red", "reflection_exponent", "reflection", "refraction", "render",
    "repeat", "rgb", "rgbf", "rgbft",
    // 340-349
    "rgbt", "right", "ripples", "rotate", "roughness", "samples", "save_file", "scale",
    "scallop_wave", "scattering",
    // 350-359
    "seed", "select", "shadowless", "sin", "sine_wave", "sinh", "size", "sky", "sky_sphere",
    "slice",
    // 360-369
    "slope_map", "slope", "smooth", "smooth_triangle", "solid", "sor", "spacing", "specular",
    "sphere_sweep", "sphere",
    // 370-379
    "spherical", "spiral1", "spiral2", "spline", "split_union", "spotlight", "spotted", "sqr",
    "sqrt", "statistics",
    // 380-389
    "str", "strcmp", "strength", "string_literal", "strlen", "strlwr", "strupr", "sturm",
    "substr", "superellipsoid",
    // 390-399
    "switch", "sys", "t", "tan", "tanh", "target", "text", "texture_list", "texture_map",
    "texture",
    // 400-409
    "tga", "thickness", "threshold", "tiff", "tightness", "tile2", "tiles", "tolerance",
    "toroidal", "torus",
    // 410-419
    "trace", "track", "transform", "translate", "transmit", "triangle", "triangle_wave", "true",
    "ttf", "turb_depth",
    // 420-429
    "turbulence", "type", "u_steps", "u", "ultra_wide_angle", "undef", "union", "up", "use_alpha",
    "use_color",
    // 430-439
    "use_index", "utf8", "uv_indices", "uv_mapping", "uv_vectors", "v_angle", "v_steps", "v",
    "val", "variance",
    // 440-449
    "vaxis_rotate", "vcross", "vdot", "vector_funct", "version", "vertex_vectors", "vlength",
    "vnormalize", "vrotate", "vstr",
    // 450-459
    "vturbulence", "warning", "warp", "water_level", "waves", "while", "width", "wood",
    "wrinkles", "write",
    // 460-463
    "x", "y", "yes", "z",
};
// clang-format on

// The lengths of the keyword texts, so that writing a keyword needs no strlen.
constexpr std::array<std::uint8_t, KeyWordCount> KeyWordLengths = [] {
  std::array<std::uint8_t, KeyWordCount> Lengths{};
  for (int i = 0; i < KeyWordCount; ++i)
    Lengths[i] = static_cast<std::uint8_t>(std::char_traits<char>::length(KeyWordTexts[i]));
  return Lengths;
}();

const std::size_t MaxIdentifierLength = 255;

// Lower-case names that are no keywords ("autonamed", which the loader gives every item it
// reads) are common; two bits per keyword text, set from its hash, rule out nearly all of them
// without the hashed set's lookup.
class PKeyWordFilter {
public:
  PKeyWordFilter() {
    for (const char *Text : KeyWordTexts) {
      const std::uint64_t Hashed = StringHash(Text);
      FBits[Slot(Hashed)] |= Bit(Hashed);
      FBits[Slot(Hashed >> BitsPerIndex)] |= Bit(Hashed >> BitsPerIndex);
    }
  }

  // False when Text is certainly no keyword.
  bool MayHold(std::string_view Text) const {
    const std::uint64_t Hashed = StringHash(Text);
    return (FBits[Slot(Hashed)] & Bit(Hashed)) != 0 &&
           (FBits[Slot(Hashed >> BitsPerIndex)] & Bit(Hashed >> BitsPerIndex)) != 0;
  }

private:
  static constexpr unsigned BitsPerIndex = 13; // 8192 bits for 464 texts
  static std::size_t Slot(std::uint64_t Hashed) { return (Hashed >> 6) & 127; }
  static std::uint64_t Bit(std::uint64_t Hashed) { return std::uint64_t(1) << (Hashed & 63); }

  std::uint64_t FBits[128] = {};
};

// Per byte: whether an identifier may begin with it (letters and '_') and hold it further on
// (letters, digits and '_'). The terminating NUL is neither.
constexpr std::uint8_t CanBegin = 1;
constexpr std::uint8_t CanFollow = 2;
constexpr std::array<std::uint8_t, 256> IdentifierCharacters = [] {
  std::array<std::uint8_t, 256> Table{};
  for (int c = 0; c < 256; ++c) {
    const bool Letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool Digit = c >= '0' && c <= '9';
    Table[c] =
        static_cast<std::uint8_t>((Letter ? CanBegin | CanFollow : 0) | (Digit ? CanFollow : 0));
  }
  return Table;
}();

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool StrOrd(const char *First, const char *Second) { return std::strcmp(First, Second) < 0; }

// Names are checked against the keywords every time an item is named or loaded, so the lookup is
// hashed.
PPovSDL::PKeyWords::PKeyWords()
    : FKeyWords(KeyWordTexts), FLookup(KeyWordTexts, KeyWordTexts + KeyWordCount) {}

const char *PPovSDL::PKeyWords::operator[](Key_Word Key) const {
  RVL_CHECK(Key >= kwAaLevel && Key <= kwZ);
  return FKeyWords[Key];
}

bool PPovSDL::PKeyWords::IsKeyWord(const char *Text) const {
  if (Text == nullptr)
    return false;
  // Every keyword begins with a lower-case letter (the tests hold the table to that), while
  // item names mostly begin with a capital: those need no lookup.
  if (Text[0] < 'a' || Text[0] > 'z')
    return false;
  const std::string_view Word(Text);
  static const PKeyWordFilter Filter;
  return Filter.MayHold(Word) && FLookup.count(Word) != 0;
}

PPovSDL &PPovSDL::PovSDL() {
  // Defined here, not inline, so that the program and every plug-in share this one instance.
  static PPovSDL Instance;
  return Instance;
}

PPovSDL::PPovSDL() : FUseBritishSpelling(false) {}

PPovSDL::~PPovSDL() = default;

const char *PPovSDL::Spelling(Key_Word Key) const {
  if (FUseBritishSpelling) {
    if (Key == kwColor)
      return "colour";
    if (Key == kwColorMap)
      return "colour_map";
  }
  return FKeyWords[Key];
}

namespace {

// The length of the run of identifier characters Text begins with (0 when its first character
// cannot begin one): one pass over a table of the characters, which ends at a NUL.
std::size_t IdentifierRun(const char *Text) {
  const auto *Bytes = reinterpret_cast<const unsigned char *>(Text);
  if ((IdentifierCharacters[Bytes[0]] & CanBegin) == 0)
    return 0;
  std::size_t Length = 1;
  while ((IdentifierCharacters[Bytes[Length]] & CanFollow) != 0)
    ++Length;
  return Length;
}

} // namespace

bool PPovSDL::IsValidIdentifier(const char *Text) const {
  if (Text == nullptr)
    return false;
  // The empty text has no run.
  const std::size_t Length = IdentifierRun(Text);
  if (Length == 0 || Text[Length] != '\0' || Length > MaxIdentifierLength)
    return false;
  return !FKeyWords.IsKeyWord(Text);
}

bool PPovSDL::IsValidIdentifier(const std::string &Text) const {
  // The run covers the whole text only when no NUL lies inside it: the one pass tells both.
  const std::size_t Length = IdentifierRun(Text.c_str());
  if (Length == 0 || Length != Text.size() || Length > MaxIdentifierLength)
    return false;
  return !FKeyWords.IsKeyWord(Text.c_str());
}

PPovStream &operator<<(PPovStream &Stream, Key_Word Key) {
  // Every keyword of a script passes here, so the usual one is a look-up in the tables. Only the
  // colour keywords depend on the spelling, and a value outside the enumeration gets the check.
  if (Key < kwAaLevel || Key > kwZ ||
      ((Key == kwColor || Key == kwColorMap) && PPovSDL::PovSDL().UseBritishSpelling()))
    return Stream << PPovSDL::PovSDL().Spelling(Key);
  Stream.Append(KeyWordTexts[Key], KeyWordLengths[Key]);
  return Stream;
}

std::string StringLiteral(const std::string &Text) {
  std::string Result;
  Result.reserve(Text.size());
  for (const char c : Text) {
    if (c == '\\' || c == '"')
      Result += '\\';
    Result += c;
  }
  return Result;
}

std::string TrimTrailingDigits(const std::string &Text) {
  std::string::size_type End = Text.size();
  while (End > 0 && IsAsciiDigit(Text[End - 1]))
    --End;
  return Text.substr(0, End);
}

} // namespace RVL
