/*
 * Turns the words of a scene into token ids, sorts the current token into classes and words tokens
 * for error messages. BuildKeywordTable fills the parser's hash table from one list of texts and
 * ids; until it has run, LookupKeyword recognises no keyword and hands each word on to
 * LookupSymbol. The class tests look only at FTokenizer.FToken and consume nothing, so a caller
 * reads a token first and asks afterwards. Names for messages come from fixed texts, from the
 * keyword's own text, and from a category table filled by numeric id ranges. Those ranges and the
 * pattern test rest on the numbering of Pov_Token, so a renumbering there has to be matched here.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Parser/RVLParserCheck.h"

#include <cstring>

namespace RVL {

namespace {

// One row of the keyword list. The order of rows matters only between two texts of one id: the
// first one added becomes the id's name in messages, so "color", which stands before "colour",
// names both.
struct PKeywordPair {
  // Matched byte for byte, so "Box" is not the keyword "box". The table keeps this pointer and not
  // a copy of the text, which suits the string literals below because they last as long as the
  // program.
  const char *Text;
  // Two texts with one id give the same token. Code that must tell them apart has to look at the
  // tokenizer's text, as ParseColour does when it tests for the leading 's' of "srgb".
  Pov_Token Id;
};

// Every keyword of the scene language with its id; nine ids have two texts.
const PKeywordPair Keywords[] = {
    {"abs", tkAbs},
    {"acos", tkAcos},
    {"acosh", tkAcosh},
    {"asc", tkAsc},
    {"asin", tkAsin},
    {"asinh", tkAsinh},
    {"atan", tkAtan},
    {"atan2", tkAtan2},
    {"atanh", tkAtanh},
    {"ceil", tkCeil},
    {"clock_delta", tkClockDelta},
    {"clock_on", tkClockOn},
    {"clock", tkClock},
    {"cos", tkCos},
    {"cosh", tkCosh},
    {"defined", tkDefined},
    {"degrees", tkDegrees},
    {"dimension_size", tkDimensionSize},
    {"dimensions", tkDimensions},
    {"div", tkDiv},
    {"exp", tkExp},
    {"false", tkFalse},
    {"file_exists", tkFileExists},
    {"final_clock", tkFinalClock},
    {"final_frame", tkFinalFrame},
    {"float", tkFloat},
    {"floor", tkFloor},
    {"frame_number", tkFrameNumber},
    {"image_height", tkImageHeight},
    {"image_width", tkImageWidth},
    {"initial_clock", tkInitialClock},
    {"initial_frame", tkInitialFrame},
    {"inside", tkInside},
    {"int", tkInt},
    {"ln", tkLn},
    {"log", tkLog},
    {"max", tkMax},
    {"min", tkMin},
    {"mod", tkMod},
    {"no", tkNo},
    {"off", tkOff},
    {"on", tkOn},
    {"pi", tkPi},
    {"pow", tkPow},
    {"radians", tkRadians},
    {"rand", tkRand},
    {"seed", tkSeed},
    {"select", tkSelect},
    {"sin", tkSin},
    {"sinh", tkSinh},
    {"sqrt", tkSqrt},
    {"strcmp", tkStrcmp},
    {"strlen", tkStrlen},
    {"tan", tkTan},
    {"tanh", tkTanh},
    {"true", tkTrue},
    {"val", tkVal},
    {"vdot", tkVdot},
    {"version", tkVersion},
    {"vlength", tkVlength},
    {"yes", tkYes},
    {"max_extent", tkMaxExtent},
    {"min_extent", tkMinExtent},
    {"t", tkT},
    {"trace", tkTrace},
    {"u", tkU},
    {"v", tkV},
    {"vaxis_rotate", tkVaxisRotate},
    {"vcross", tkVcross},
    {"vnormalize", tkVnormalize},
    {"vrotate", tkVrotate},
    {"vturbulence", tkVturbulence},
    {"x", tkX},
    {"y", tkY},
    {"z", tkZ},
    {"alpha", tkAlpha},
    {"blue", tkBlue},
    {"color", tkColor},
    {"colour", tkColor},
    {"filter", tkFilter},
    {"green", tkGreen},
    {"red", tkRed},
    {"rgb", tkRgb},
    // The sRGB spellings take the channels of their linear twins (ParseColour converts them).
    {"srgb", tkRgb},
    {"srgbf", tkRgbf},
    {"srgbft", tkRgbft},
    {"srgbt", tkRgbt},
    {"rgbf", tkRgbf},
    {"rgbft", tkRgbft},
    {"rgbt", tkRgbt},
    {"transmit", tkTransmit},
    {"chr", tkChr},
    {"concat", tkConcat},
    {"str", tkStr},
    {"string_literal", tkStringLiteral},
    {"strlwr", tkStrlwr},
    {"strupr", tkStrupr},
    {"substr", tkSubstr},
    {"vstr", tkVstr},
    {"agate", tkAgate},
    {"average", tkAverage},
    {"boxed", tkBoxed},
    {"bozo", tkBozo},
    {"bumps", tkBumps},
    {"cells", tkCells},
    {"crackle", tkCrackle},
    {"cylindrical", tkCylindrical},
    {"density_file", tkDensityFile},
    {"dents", tkDents},
    {"facets", tkFacets},
    {"function", tkFunction},
    {"gradient", tkGradient},
    {"granite", tkGranite},
    {"image_pattern", tkImagePattern},
    {"julia", tkJulia},
    {"leopard", tkLeopard},
    {"magnet", tkMagnet},
    {"mandel", tkMandel},
    {"marble", tkMarble},
    {"onion", tkOnion},
    {"pigment_pattern", tkPigmentPattern},
    {"planar", tkPlanar},
    {"quilted", tkQuilted},
    {"radial", tkRadial},
    {"ripples", tkRipples},
    {"slope", tkSlope},
    {"spherical", tkSpherical},
    {"spiral1", tkSpiral1},
    {"spiral2", tkSpiral2},
    {"spotted", tkSpotted},
    {"waves", tkWaves},
    {"wood", tkWood},
    {"wrinkles", tkWrinkles},
    {"brick", tkBrick},
    {"checker", tkChecker},
    {"hexagon", tkHexagon},
    {"tile2", tkTile2},
    {"tiles", tkTiles},
    {"brick_size", tkBrickSize},
    {"mortar", tkMortar},
    {"agate_turb", tkAgateTurb},
    {"altitude", tkAltitude},
    {"control0", tkControl0},
    {"control1", tkControl1},
    {"coords", tkCoords},
    {"cubic_wave", tkCubicWave},
    {"df3", tkDf3},
    {"form", tkForm},
    {"metric", tkMetric},
    {"size", tkSize},
    {"solid", tkSolid},
    {"triangle_wave", tkTriangleWave},
    {"use_alpha", tkUseAlpha},
    {"use_color", tkUseColor},
    {"use_colour", tkUseColor},
    {"use_index", tkUseIndex},
    {"frequency", tkFrequency},
    {"phase", tkPhase},
    {"poly_wave", tkPolyWave},
    {"ramp_wave", tkRampWave},
    {"scallop_wave", tkScallopWave},
    {"sine_wave", tkSineWave},
    {"all", tkAll},
    {"ambient", tkAmbient},
    {"adaptive", tkAdaptive},
    {"area_light", tkAreaLight},
    {"circular", tkCircular},
    {"falloff_angle", tkFalloffAngle},
    {"global_lights", tkGlobalLights},
    {"jitter", tkJitter},
    {"location", tkLocation},
    {"look_at", tkLookAt},
    {"looks_like", tkLooksLike},
    {"media_attenuation", tkMediaAttenuation},
    {"media_interaction", tkMediaInteraction},
    {"orient", tkOrient},
    {"parallel", tkParallel},
    {"point_at", tkPointAt},
    {"shadowless", tkShadowless},
    {"spotlight", tkSpotlight},
    {"threshold", tkThreshold},
    {"tightness", tkTightness},
    {"bezier_spline", tkBezierSpline},
    {"bicubic_patch", tkBicubicPatch},
    {"blob", tkBlob},
    {"box", tkBox},
    {"cone", tkCone},
    {"conic_sweep", tkConicSweep},
    {"cubic", tkCubic},
    {"cylinder", tkCylinder},
    {"disc", tkDisc},
    {"height_field", tkHeightField},
    {"isosurface", tkIsosurface},
    {"julia_fractal", tkJuliaFractal},
    {"lathe", tkLathe},
    {"light_group", tkLightGroup},
    {"light_source", tkLightSource},
    {"linear_sweep", tkLinearSweep},
    {"mesh", tkMesh},
    {"mesh2", tkMesh2},
    {"object", tkObject},
    {"parametric", tkParametric},
    {"plane", tkPlane},
    {"poly", tkPoly},
    {"polygon", tkPolygon},
    {"prism", tkPrism},
    {"quartic", tkQuartic},
    {"smooth_triangle", tkSmoothTriangle},
    {"sor", tkSor},
    {"sphere_sweep", tkSphereSweep},
    {"sphere", tkSphere},
    {"superellipsoid", tkSuperellipsoid},
    {"text", tkText},
    {"torus", tkTorus},
    {"triangle", tkTriangle},
    {"difference", tkDifference},
    {"intersection", tkIntersection},
    {"merge", tkMerge},
    {"union", tkUnion},
    {"aperture", tkAperture},
    {"blur_samples", tkBlurSamples},
    {"camera", tkCamera},
    {"direction", tkDirection},
    {"fisheye", tkFisheye},
    {"focal_point", tkFocalPoint},
    {"omnimax", tkOmnimax},
    {"orthographic", tkOrthographic},
    {"panoramic", tkPanoramic},
    {"perspective", tkPerspective},
    {"sky", tkSky},
    {"ultra_wide_angle", tkUltraWideAngle},
    {"accuracy", tkAccuracy},
    {"all_intersections", tkAllIntersections},
    {"b_spline", tkBSpline},
    {"bounded_by", tkBoundedBy},
    {"catmull_rom_spline", tkCatmullRomSpline},
    {"clipped_by", tkClippedBy},
    {"composite", tkComposite},
    {"contained_by", tkContainedBy},
    {"cube", tkCube},
    {"cubic_spline", tkCubicSpline},
    {"cutaway_textures", tkCutawayTextures},
    {"double_illuminate", tkDoubleIlluminate},
    {"evaluate", tkEvaluate},
    {"face_indices", tkFaceIndices},
    {"fog_alt", tkFogAlt},
    {"fog_offset", tkFogOffset},
    {"fog_type", tkFogType},
    {"hollow", tkHollow},
    {"hypercomplex", tkHypercomplex},
    {"inside_vector", tkInsideVector},
    {"inverse", tkInverse},
    {"linear_spline", tkLinearSpline},
    {"max_gradient", tkMaxGradient},
    {"max_trace", tkMaxTrace},
    {"no_image", tkNoImage},
    {"no_reflection", tkNoReflection},
    {"no_shadow", tkNoShadow},
    {"normal_indices", tkNormalIndices},
    {"normal_vectors", tkNormalVectors},
    {"open", tkOpen},
    {"precision", tkPrecision},
    {"pwr", tkPwr},
    {"quadratic_spline", tkQuadraticSpline},
    {"quaternion", tkQuaternion},
    {"slice", tkSlice},
    {"smooth", tkSmooth},
    {"split_union", tkSplitUnion},
    {"sturm", tkSturm},
    {"texture_list", tkTextureList},
    {"tolerance", tkTolerance},
    {"turb_depth", tkTurbDepth},
    {"type", tkType},
    {"u_steps", tkUSteps},
    {"uv_indices", tkUvIndices},
    {"uv_mapping", tkUvMapping},
    {"uv_vectors", tkUvVectors},
    {"v_steps", tkVSteps},
    {"vertex_vectors", tkVertexVectors},
    {"water_level", tkWaterLevel},
    {"matrix", tkMatrix},
    {"rotate", tkRotate},
    {"scale", tkScale},
    {"transform", tkTransform},
    {"translate", tkTranslate},
    {"break", tkBreak},
    {"case", tkCase},
    {"debug", tkDebug},
    {"declare", tkDeclare},
    {"default", tkDefault},
    {"else", tkElse},
    {"end", tkEnd},
    {"error", tkError},
    {"fclose", tkFclose},
    {"fopen", tkFopen},
    {"if", tkIf},
    {"ifdef", tkIfdef},
    {"ifndef", tkIfndef},
    {"include", tkInclude},
    {"local", tkLocal},
    {"macro", tkMacro},
    {"range", tkRange},
    {"read", tkRead},
    {"render", tkRender},
    {"statistics", tkStatistics},
    {"switch", tkSwitch},
    {"undef", tkUndef},
    {"warning", tkWarning},
    {"while", tkWhile},
    {"write", tkWrite},
    {"append", tkAppend},
    {"brilliance", tkBrilliance},
    {"conserve_energy", tkConserveEnergy},
    {"crand", tkCrand},
    {"diffuse", tkDiffuse},
    {"finish", tkFinish},
    {"fresnel", tkFresnel},
    {"irid", tkIrid},
    {"metallic", tkMetallic},
    {"phong_size", tkPhongSize},
    {"phong", tkPhong},
    {"reflection_exponent", tkReflectionExponent},
    {"reflection", tkReflection},
    {"roughness", tkRoughness},
    {"specular", tkSpecular},
    {"spline", tkSpline},
    {"thickness", tkThickness},
    {"distance_maximum", tkDistanceMaximum},
    {"error_bound", tkErrorBound},
    {"gray_threshold", tkGrayThreshold},
    {"low_error_factor", tkLowErrorFactor},
    {"max_iteration", tkMaxIteration},
    {"minimum_reuse", tkMinimumReuse},
    {"nearest_count", tkNearestCount},
    {"recursion_limit", tkRecursionLimit},
    {"adc_bailout", tkAdcBailout},
    {"ambient_light", tkAmbientLight},
    {"assumed_gamma", tkAssumedGamma},
    {"charset", tkCharset},
    {"global_settings", tkGlobalSettings},
    {"hf_gray_16", tkHfGray16},
    {"irid_wavelength", tkIridWavelength},
    {"max_intersections", tkMaxIntersections},
    {"max_trace_level", tkMaxTraceLevel},
    {"number_of_waves", tkNumberOfWaves},
    {"black_hole", tkBlackHole},
    {"flip", tkFlip},
    {"lambda", tkLambda},
    {"major_radius", tkMajorRadius},
    {"octaves", tkOctaves},
    {"offset", tkOffset},
    {"omega", tkOmega},
    {"orientation", tkOrientation},
    {"repeat", tkRepeat},
    {"strength", tkStrength},
    {"toroidal", tkToroidal},
    {"turbulence", tkTurbulence},
    {"warp", tkWarp},
    {"bump_map", tkBumpMap},
    {"bump_size", tkBumpSize},
    {"color_map", tkColorMap},
    {"colour_map", tkColorMap},
    {"component", tkComponent},
    {"distance", tkDistance},
    {"falloff", tkFalloff},
    {"flatness", tkFlatness},
    {"image_map", tkImageMap},
    {"interpolate", tkInterpolate},
    {"once", tkOnce},
    {"ior", tkIor},
    {"map_type", tkMapType},
    {"material_map", tkMaterialMap},
    {"pigment", tkPigment},
    {"quick_color", tkQuickColor},
    {"quick_colour", tkQuickColor},
    {"quadric", tkQuadric},
    {"radius", tkRadius},
    {"refraction", tkRefraction},
    {"right", tkRight},
    {"texture", tkTexture},
    {"normal", tkNormal},
    {"track", tkTrack},
    {"up", tkUp},
    {"background", tkBackground},
    {"angle", tkAngle},
    {"width", tkWidth},
    {"arc_angle", tkArcAngle},
    {"hierarchy", tkHierarchy},
    {"pigment_map", tkPigmentMap},
    {"normal_map", tkNormalMap},
    {"slope_map", tkSlopeMap},
    {"texture_map", tkTextureMap},
    {"rainbow", tkRainbow},
    {"fade_power", tkFadePower},
    {"fade_distance", tkFadeDistance},
    {"fog", tkFog},
    {"sky_sphere", tkSkySphere},
    {"caustics", tkCaustics},
    {"sqr", tkSqr},
    {"reciprocal", tkReciprocal},
    {"variance", tkVariance},
    {"confidence", tkConfidence},
    {"radiosity", tkRadiosity},
    {"brightness", tkBrightness},
    {"count", tkCount},
    {"eccentricity", tkEccentricity},
    {"media", tkMedia},
    {"density", tkDensity},
    {"interior", tkInterior},
    {"array", tkArray},
    {"density_map", tkDensityMap},
    {"material", tkMaterial},
    {"aa_level", tkAaLevel},
    {"aa_threshold", tkAaThreshold},
    {"extinction", tkExtinction},
    {"ratio", tkRatio},
    {"scattering", tkScattering},
    {"emission", tkEmission},
    {"absorption", tkAbsorption},
    {"samples", tkSamples},
    {"intervals", tkIntervals},
    {"method", tkMethod},
    {"ascii", tkAscii},
    {"utf8", tkUtf8},
    {"ppm", tkPpm},
    {"pgm", tkPgm},
    {"sys", tkSys},
    {"png", tkPng},
    {"tiff", tkTiff},
    {"tga", tkTga},
    {"jpeg", tkJpeg},
    {"gif", tkGif},
    {"iff", tkIff},
    {"pot", tkPot},
    {"ttf", tkTtf},
    {"pattern", tkPattern},
    {"dispersion", tkDispersion},
    {"dispersion_samples", tkDispersionSamples},
    {"dist_exp", tkDistExp},
    {"exponent", tkExponent},
    {"exterior", tkExterior},
    {"fade_color", tkFadeColor},
    {"fade_colour", tkFadeColor},
    {"gray", tkGray},
    {"interior_texture", tkInteriorTexture},
    {"internal", tkInternal},
    {"no_bump_scale", tkNoBumpScale},
    {"noise_generator", tkNoiseGenerator},
    {"load_file", tkLoadFile},
    {"always_sample", tkAlwaysSample},
    {"autostop", tkAutostop},
    {"collect", tkCollect},
    {"gather", tkGather},
    {"expand_thresholds", tkExpandThresholds},
    {"max_sample", tkMaxSample},
    {"pass_through", tkPassThrough},
    {"photons", tkPhotons},
    {"precompute", tkPrecompute},
    {"pretrace_end", tkPretraceEnd},
    {"pretrace_start", tkPretraceStart},
    {"projected_through", tkProjectedThrough},
    {"range_divider", tkRangeDivider},
    {"save_file", tkSaveFile},
    {"spacing", tkSpacing},
    {"target", tkTarget},
    {"h_angle", tkHAngle},
    {"v_angle", tkVAngle},
};

// Fixed names of the declared-identifier kinds and the punctuation.
const char *FixedDisplayName(int Token) {
  // Keywords proper are not listed and end in the nullptr of the default case, which sends
  // TokenDisplayName on to the keyword table. So tkFloatId reads "float identifier" from here,
  // while the keyword tkFloat reads "float" from the table.
  switch (Token) {
  case tkFloatId:
    return "float identifier";
  case tkVectorId:
    return "vector identifier";
  case tkColorId:
    return "color identifier";
  case tkStringId:
    return "string identifier";
  case tkObjectId:
    return "object identifier";
  case tkCameraId:
    return "camera identifier";
  case tkTransformId:
    return "transform identifier";
  case tkFinishId:
    return "finish identifier";
  case tkColorMapId:
    return "color_map identifier";
  case tkIdentifier:
    return "undeclared identifier";
  case tkPigmentId:
    return "pigment identifier";
  case tkTextureId:
    return "texture identifier";
  case tkNormalId:
    return "normal identifier";
  case tkPigmentMapId:
    return "pigment_map identifier";
  case tkNormalMapId:
    return "normal_map identifier";
  case tkSlopeMapId:
    return "slope_map identifier";
  case tkTextureMapId:
    return "texture_map identifier";
  case tkRainbowId:
    return "rainbow identifier";
  case tkFogId:
    return "fog identifier";
  case tkSkySphereId:
    return "sky_sphere identifier";
  case tkMediaId:
    return "media identifier";
  case tkDensityId:
    return "density identifier";
  case tkInteriorId:
    return "interior identifier";
  case tkMacroId:
    return "macro identifier";
  case tkArrayId:
    return "array identifier";
  case tkDensityMapId:
    return "density_map identifier";
  case tkMaterialId:
    return "material identifier";
  case tkUnsupportedId:
    return "unsupported identifier";
  // From here on the texts carry their own single quotes, so a message can insert them as they
  // are, next to keyword names that have none.
  case tkAmpersand:
    return "'&'";
  case tkAt:
    return "'@'";
  case tkBackQuote:
    return "'`'";
  case tkBackslash:
    return "'\\'";
  case tkBar:
    return "'|'";
  case tkColon:
    return "':'";
  case tkComma:
    return "','";
  case tkDash:
    return "'-'";
  case tkDollar:
    return "'$'";
  case tkEndOfFile:
    return "'end of file'";
  case tkEquals:
    return "'='";
  case tkExclamation:
    return "'!'";
  case tkHash:
    return "'#'";
  case tkHat:
    return "'^'";
  case tkLeftAngle:
    return "'<'";
  case tkLeftCurly:
    return "'{'";
  case tkLeftParen:
    return "'('";
  case tkLeftSquare:
    return "'['";
  case tkPercent:
    return "'%'";
  case tkPeriod:
    return "'.'";
  case tkPlus:
    return "'+'";
  case tkQuestion:
    return "'?'";
  case tkGreaterEqual:
    return "'>='";
  case tkLessEqual:
    return "'<='";
  case tkNotEqual:
    return "'!='";
  case tkRightAngle:
    return "'>'";
  case tkRightCurly:
    return "'}'";
  case tkRightParen:
    return "')'";
  case tkRightSquare:
    return "']'";
  case tkSemicolon:
    return "';'";
  case tkSingleQuote:
    return "'''";
  case tkSlash:
    return "'/'";
  case tkStar:
    return "'*'";
  case tkTilde:
    return "'~'";
  // Null, not an empty text, so that the caller can tell "no fixed name" from a name and try the
  // keyword table next.
  default:
    return nullptr;
  }
}

// The category texts that messages show for what was found, by token id. Ids not listed read
// "keyword"; an empty text leaves the category out.
struct PKindRange {
  // Both bounds belong to the range, so {11, 11, ...} covers exactly the one id 11.
  int First;
  // Must not exceed tkLastToken: the PKindTable constructor writes Texts[Id] up to this id without
  // a bounds test, and a larger number would write past the array.
  int Last;
  // Copied as a pointer into each slot of the range, so it has to be a literal or something else
  // that outlives the table.
  const char *Text;
};

// The ids are plain numbers, so a token inserted in the middle of Pov_Token shifts the meaning of
// each range behind it and the compiler gives no sign. A run is split where another category
// interrupts it: 12 to 20 and 22 are float functions, with 21, a built in float identifier,
// between them. The ranges do not overlap; if two did, the later row would win. Ids 29 and 30, for
// example, are in no range and keep the default text.
const PKindRange KindRanges[] = {
    {0, 10, "float function"},
    {12, 20, "float function"},
    {22, 22, "float function"},
    {26, 27, "float function"},
    {33, 39, "float function"},
    {43, 55, "float function"},
    {57, 60, "float function"},
    {11, 11, "animation keyword"},
    {23, 24, "animation keyword"},
    {28, 28, "animation keyword"},
    {31, 32, "animation keyword"},
    {21, 21, "built in float identifier"},
    {40, 42, "built in float identifier"},
    {56, 56, "built in float identifier"},
    {61, 61, "built in float identifier"},
    {25, 25, "float identifier"},
    {63, 64, "vector function"},
    {66, 66, "vector function"},
    {69, 70, "vector function"},
    {72, 74, "vector function"},
    {67, 68, "built in vector identifier"},
    {75, 77, "built in vector identifier"},
    {71, 71, "vector identifier"},
    {79, 80, "color keyword"},
    {82, 90, "color keyword"},
    {81, 81, "color identifier"},
    {92, 94, "string function"},
    {96, 100, "string function"},
    {95, 95, "string identifier"},
    {102, 108, "pattern keyword"},
    {111, 112, "pattern keyword"},
    {114, 115, "pattern keyword"},
    {117, 123, "pattern keyword"},
    {125, 128, "pattern keyword"},
    {130, 140, "pattern keyword"},
    {124, 124, "warp keyword"},
    {385, 386, "warp keyword"},
    {388, 388, "warp keyword"},
    {390, 390, "warp keyword"},
    {392, 395, "warp keyword"},
    {397, 397, "warp keyword"},
    {418, 418, "warp keyword"},
    {141, 143, "pattern modifier"},
    {145, 147, "pattern modifier"},
    {149, 153, "pattern modifier"},
    {148, 148, "blend map modifier"},
    {154, 154, "blend map modifier"},
    {158, 163, "blend map modifier"},
    {175, 175, "end of file"},
    {200, 203, "light source keyword"},
    {205, 217, "light source keyword"},
    {231, 232, "light source keyword"},
    {444, 445, "light source keyword"},
    {204, 204, "light group keyword"},
    {218, 230, "object keyword"},
    {233, 235, "object keyword"},
    {237, 255, "object keyword"},
    {365, 365, "object keyword"},
    {440, 440, "object keyword"},
    {447, 447, "object keyword"},
    {236, 236, "object identifier"},
    {256, 257, "camera keyword"},
    {259, 268, "camera keyword"},
    {420, 420, "camera keyword"},
    {426, 426, "camera keyword"},
    {258, 258, "camera identifier"},
    {269, 282, "object modifier keyword"},
    {286, 287, "object modifier keyword"},
    {289, 303, "object modifier keyword"},
    {305, 317, "object modifier keyword"},
    {431, 431, "object modifier keyword"},
    {283, 285, "fog keyword"},
    {446, 446, "fog keyword"},
    {318, 320, "transform keyword"},
    {322, 323, "transform keyword"},
    {321, 321, "transform identifier"},
    {324, 348, "directive keyword"},
    {350, 353, "finish keyword"},
    {355, 356, "finish keyword"},
    {358, 364, "finish keyword"},
    {354, 354, "finish identifier"},
    {357, 357, "irid keyword"},
    {366, 366, "irid keyword"},
    {367, 384, "global settings keyword"},
    {387, 387, "turbulence keyword"},
    {389, 389, "turbulence keyword"},
    {391, 391, "turbulence keyword"},
    {396, 396, "turbulence keyword"},
    {400, 400, "color map keyword"},
    {401, 401, "color map identifier"},
    {407, 407, "undeclared identifier"},
    {411, 411, "interior keyword"},
    {461, 461, "interior keyword"},
    {414, 414, "pigment identifier"},
    {415, 416, "pigment keyword"},
    {421, 421, "texture identifier"},
    {422, 422, "texture keyword"},
    {423, 423, "normal identifier"},
    {424, 424, "normal keyword"},
    {427, 427, "background keyword"},
    {432, 432, "pigment map keyword"},
    {433, 433, "normal map keyword"},
    {434, 434, "slope map keyword"},
    {435, 435, "texture map keyword"},
    {436, 436, "pigment map identifier"},
    {437, 437, "normal map identifier"},
    {438, 438, "slope map identifier"},
    {439, 439, "texture map identifier"},
    {441, 441, "rainbow identifier"},
    {442, 442, "fog identifier"},
    {443, 443, "sky sphere identifier"},
    {456, 457, "media keyword"},
    {470, 479, "media keyword"},
    {458, 458, "media identifier"},
    {459, 459, "density identifier"},
    {460, 460, "density keyword"},
    {462, 462, "interior identifier"},
    {463, 463, "macro identifier"},
    {464, 464, "array keyword"},
    {465, 465, "array identifier"},
    {466, 466, "density map keyword"},
    {467, 467, "density map identifier"},
    {468, 468, "material keyword"},
    {469, 469, "material identifier"},
    {501, 501, "interior texture keyword"},
    {502, 502, "mesh keyword"},
    {507, 521, "photons keyword"},
    {524, 524, "unsupported identifier"},
    {62, 62, ""},
    {78, 78, ""},
    {91, 91, ""},
    {101, 101, ""},
    {166, 174, ""},
    {176, 199, ""},
    {288, 288, ""},
};

// The category of every id, built once from the ranges.
struct PKindTable {
  // Indexed directly by token id from 0 through tkLastToken, hence the + 1. The slots point at
  // literals, so nothing here is owned or freed.
  const char *Texts[tkLastToken + 1];
  PKindTable() {
    // The default goes in first, because the ranges leave gaps and an id in a gap would otherwise
    // hold an uninitialised pointer. The loop variable is a reference, so the assignment changes
    // the slot itself.
    for (const char *&Text : Texts)
      Text = "keyword";
    // Overwrites the default for the listed ids. The row {23, 24, "animation keyword"}, for
    // instance, sets slots 23 and 24 and leaves slot 25 to its own row.
    for (const PKindRange &Range : KindRanges)
      for (int Id = Range.First; Id <= Range.Last; ++Id)
        Texts[Id] = Range.Text;
  }
};

// Gives the one shared table to CurrentTokenKindName, which then needs a single array access in
// place of a search through the ranges.
const PKindTable &KindTable() {
  // A static local is built at the first call and kept until the program ends, so a run that never
  // words such a message never builds it. Being const, it cannot change after that.
  static const PKindTable Table;
  return Table;
}

// The names of the element kinds as messages show them.
const char *const ElementKindNames[] = {
    "array",   "camera",      "color",       "color map", "density",    "density map", "finish",
    "float",   "fog",         "interior",    "material",  "media",      "normal",      "normal map",
    "object",  "pigment",     "pigment map", "rainbow",   "sky sphere", "slope map",   "string",
    "texture", "texture map", "transform",   "",          "vector"};

} // namespace

// ---- The keyword table

PPovKeywordTable::PPovKeywordTable() : FCount(0) {
  // A null Text is what marks a slot as free, and both Add and Find stop on it; without this loop
  // they would follow uninitialised pointers. The id in a free slot is only a filler that Find
  // never hands out.
  for (PEntry &Slot : FSlots)
    Slot = PEntry{nullptr, tkIdentifier};
  // Null means that the id has no text yet. Add relies on it to keep the first text of an id, and
  // Text returns it for ids without a keyword.
  for (const char *&Text : FTexts)
    Text = nullptr;
}

// Add and Find both start from this value, so a text is found again only because the two compute
// it in the same way. An empty text gives the start value unchanged.
unsigned PPovKeywordTable::Hash(const char *Text) {
  // FNV-1a over the bytes.
  std::uint32_t H = 2166136261u;
  // Read as unsigned char, because a plain char may be signed and a byte above 127 would then
  // widen to a negative number and give another hash. The product wraps modulo 2 to the 32nd,
  // which unsigned arithmetic defines.
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(Text); *p != 0; ++p)
    H = (H ^ *p) * 16777619u;
  return H;
}

// Inserts by linear probing: it starts at the hashed slot and walks on to the first free one.
// There is no removal, and clearing a slot by hand would cut the chain that runs through it, so
// that Find would miss the texts stored behind it.
void PPovKeywordTable::Add(const char *Text, Pov_Token Id) {
  // Tested before the insertion, so the table never gets more than half full. That keeps the probe
  // chains short and guarantees the free slot on which the loops here and in Find end; a much
  // longer keyword list needs a larger SlotCount.
  RVL_PARSER_CHECK(FCount < static_cast<int>(SlotCount / 2), "FCount < SlotCount / 2");
  // The mask stands in for a remainder and reaches every slot only if SlotCount is a power of two.
  // With 8 slots, for example, a hash of 29 gives 29 & 7 = 5.
  unsigned Slot = Hash(Text) & (SlotCount - 1);
  while (FSlots[Slot].Text != nullptr) {
    // Looking along the chain is enough to catch a duplicate, since an equal text has an equal
    // hash and so started from the same slot. Two different texts for one id pass this check.
    RVL_PARSER_CHECK(std::strcmp(FSlots[Slot].Text, Text) != 0, "keyword added twice");
    // The mask also wraps the walk round the end: with 8 slots, slot 7 is followed by (7 + 1) & 7
    // = 0.
    Slot = (Slot + 1) & (SlotCount - 1);
  }
  // Stores the caller's pointer, so the text has to stay valid and unchanged for as long as the
  // table is used.
  FSlots[Slot] = PEntry{Text, Id};
  ++FCount;
  // Only the first text of an id is kept for messages; "colour" is added after "color" and finds
  // the place taken. An id outside the array would still be found by its text but would have no
  // name.
  if (Id >= 0 && Id <= tkLastToken && FTexts[Id] == nullptr)
    FTexts[Id] = Text;
}

// Follows the same chain as Add and ends either at an equal text or at the first free slot, which
// proves that the text is not in the table. In an empty table the first slot is already free, and
// the answer is false.
bool PPovKeywordTable::Find(const char *Text, Pov_Token &Id) const {
  // A used slot with another text is no answer yet: texts that hash to the same place, or that
  // were pushed there by neighbours, stand further along.
  for (unsigned Slot = Hash(Text) & (SlotCount - 1); FSlots[Slot].Text != nullptr;
       Slot = (Slot + 1) & (SlotCount - 1))
    if (std::strcmp(FSlots[Slot].Text, Text) == 0) {
      // Written only on a match; after a false return the caller's variable still holds what it
      // held before.
      Id = FSlots[Slot].Id;
      return true;
    }
  return false;
}

// The way back from an id to its text. Null covers both an id outside the array and one that no
// keyword carries, such as the punctuation.
const char *PPovKeywordTable::Text(int Id) const {
  return Id >= 0 && Id <= tkLastToken ? FTexts[Id] : nullptr;
}

void PPovParser::BuildKeywordTable() {
  // A filled table is left alone, so the method may be called again. Without this return the
  // second call would fail the "keyword added twice" check at its first row.
  if (FKeywords.Count() != 0)
    return;
  for (const PKeywordPair &Pair : Keywords)
    FKeywords.Add(Pair.Text, Pair.Id);
}

// The keyword table is asked first, so a word of the scene language never reaches the symbols: a
// scene cannot give a name such as "x" or "t" a meaning of its own through LookupSymbol. The word
// is taken from FTokenizer.FText, which therefore has to hold the whole word.
void PPovParser::LookupKeyword() {
  // Left uninitialised on purpose of the flow: it is read only after Find has returned true and
  // thereby set it.
  Pov_Token Id;
  if (FKeywords.Find(FTokenizer.FText, Id))
    FTokenizer.FToken = Id;
  else
    LookupSymbol();
}

// ---- Token classes

namespace {
// Both ends count as inside. It is meaningful only for ids that stand next to each other in
// Pov_Token.
inline bool Between(int Token, int First, int Last) { return Token >= First && Token <= Last; }
} // namespace

// True for a name of any declared kind and also for tkIdentifier, a name not declared. The list
// holds the same ids as the identifier part of FixedDisplayName. A new declared kind has to be
// added in both, and also in KindRanges and, if arrays may hold it, in ElementKindOfToken and
// ElementKindNames.
bool PPovParser::IsIdentifierToken() const {
  switch (FTokenizer.FToken) {
  case tkIdentifier:
  case tkFloatId:
  case tkVectorId:
  case tkColorId:
  case tkStringId:
  case tkObjectId:
  case tkCameraId:
  case tkTransformId:
  case tkFinishId:
  case tkColorMapId:
  case tkPigmentId:
  case tkTextureId:
  case tkNormalId:
  case tkPigmentMapId:
  case tkNormalMapId:
  case tkSlopeMapId:
  case tkTextureMapId:
  case tkRainbowId:
  case tkFogId:
  case tkSkySphereId:
  case tkMediaId:
  case tkDensityId:
  case tkInteriorId:
  case tkMacroId:
  case tkArrayId:
  case tkDensityMapId:
  case tkMaterialId:
  case tkUnsupportedId:
    return true;
  default:
    return false;
  }
}

// A range test, unlike the switches further down: a pattern token placed outside tkAgate to
// tkWrinkles is not recognised, and an unrelated one placed inside is taken for a pattern. The
// pattern tests for normals, pigments, densities and textures are all built on this one.
bool PPovParser::IsPatternToken() const { return Between(FTokenizer.FToken, tkAgate, tkWrinkles); }

// For a caller that has to treat "function" apart. The other pattern tests let tkFunction through.
bool PPovParser::IsPatternTokenExceptFunction() const {
  return IsPatternToken() && FTokenizer.FToken != tkFunction;
}

// Normals take the whole range, including tkFacets, which the pigment test turns away.
bool PPovParser::IsNormalPatternToken() const { return IsPatternToken(); }

// tkFacets is the one pattern left out, and the density and texture tests inherit that, so a
// change here changes all three and IsPlainPatternToken as well.
bool PPovParser::IsPigmentPatternToken() const {
  return IsPatternToken() && FTokenizer.FToken != tkFacets;
}

bool PPovParser::IsDensityPatternToken() const { return IsPigmentPatternToken(); }

bool PPovParser::IsTexturePatternToken() const { return IsPigmentPatternToken(); }

// Leaves out two tokens in all: tkFacets through the pigment test, and tkPigmentPattern here.
bool PPovParser::IsPlainPatternToken() const {
  return IsPigmentPatternToken() && FTokenizer.FToken != tkPigmentPattern;
}

// Beside the three list patterns, the keyword "object" counts here. The same token also begins an
// object statement, so the test makes sense only where a pattern is expected.
bool PPovParser::IsListPatternToken() const {
  return IsBrickCheckerHexagonToken() || FTokenizer.FToken == tkObject;
}

bool PPovParser::IsBrickCheckerHexagonToken() const {
  const int T = FTokenizer.FToken;
  return T == tkBrick || T == tkChecker || T == tkHexagon;
}

// Words that belong to particular patterns. Some are shared with other statements: tkInterior is
// also an optical token of a shape and tkExponent is no pattern word by itself, so which of the
// tests is asked first decides how such a token is read.
bool PPovParser::IsPatternSpecificToken() const {
  switch (FTokenizer.FToken) {
  case tkAgateTurb:
  case tkControl0:
  case tkControl1:
  case tkForm:
  case tkMetric:
  case tkSolid:
  case tkOffset:
  case tkInterpolate:
  case tkInterior:
  case tkExponent:
  case tkExterior:
    return true;
  default:
    return false;
  }
}

// These are the keywords alone; whether a value such as "on" or "off" follows is not looked at
// here and is left to the caller.
bool PPovParser::IsShapeFlagToken() const {
  switch (FTokenizer.FToken) {
  case tkDoubleIlluminate:
  case tkHollow:
  case tkInverse:
  case tkNoImage:
  case tkNoReflection:
  case tkNoShadow:
    return true;
  default:
    return false;
  }
}

// Contains the four tokens of IsTextureItemToken and adds interior, material and interior_texture.
// It matches the keywords that open a statement, not declared names: tkFinish is accepted,
// tkFinishId is not.
bool PPovParser::IsShapeOpticalToken() const {
  switch (FTokenizer.FToken) {
  case tkFinish:
  case tkPigment:
  case tkTexture:
  case tkNormal:
  case tkInterior:
  case tkMaterial:
  case tkInteriorTexture:
    return true;
  default:
    return false;
  }
}

// The narrower set, without interior, material and interior_texture. A word added here is normally
// wanted in IsShapeOpticalToken too, as the two lists are written out separately.
bool PPovParser::IsTextureItemToken() const {
  switch (FTokenizer.FToken) {
  case tkFinish:
  case tkPigment:
  case tkTexture:
  case tkNormal:
    return true;
  default:
    return false;
  }
}

// tkTransform is the keyword; a declared transform by its name alone arrives as tkTransformId and
// gives false.
bool PPovParser::IsTransformationToken() const {
  switch (FTokenizer.FToken) {
  case tkMatrix:
  case tkRotate:
  case tkScale:
  case tkTransform:
  case tkTranslate:
    return true;
  default:
    return false;
  }
}

// tkOctaves, tkOmega and tkLambda count on their own, so they are recognised without a preceding
// "turbulence".
bool PPovParser::IsTurbulenceToken() const {
  switch (FTokenizer.FToken) {
  case tkLambda:
  case tkOctaves:
  case tkOmega:
  case tkTurbulence:
    return true;
  default:
    return false;
  }
}

// Covers the wave shapes, the two numbers frequency and phase that go with them, and also
// tkNoiseGenerator, so a caller has to be ready for a token that is no wave at all.
bool PPovParser::IsWaveModifierToken() const {
  switch (FTokenizer.FToken) {
  case tkCubicWave:
  case tkTriangleWave:
  case tkFrequency:
  case tkPhase:
  case tkPolyWave:
  case tkRampWave:
  case tkScallopWave:
  case tkSineWave:
  case tkNoiseGenerator:
    return true;
  default:
    return false;
  }
}

// ---- Names

std::string PPovParser::TokenDisplayName(int token) const {
  // The fixed names have to be asked first, since the declared kinds and the punctuation are not
  // in the keyword list and would otherwise come out empty.
  if (const char *Fixed = FixedDisplayName(token))
    return Fixed;
  // An id with neither a fixed name nor a keyword gives an empty string, never a null pointer,
  // which std::string could not be built from. An id with two spellings gives the first one, so a
  // scene that wrote "colour" reads "color" in the message.
  const char *Text = FKeywords.Text(token);
  return Text != nullptr ? Text : "";
}

// Gives the category of the current token, not its name: for the keyword "sphere" TokenDisplayName
// gives the word itself, while this gives the text of its id range. An empty result means that the
// message should show no category.
std::string PPovParser::CurrentTokenKindName() const {
  const int Token = FTokenizer.FToken;
  // A lower-case word has to be resolved to its keyword or symbol before its category is asked
  // for; this id is not one that a message may describe.
  RVL_PARSER_CHECK(Token != tkLowerCaseIdentifier, "FToken != tkLowerCaseIdentifier");
  // A negative id would index in front of the table.
  RVL_PARSER_CHECK(Token >= 0, "FToken >= 0");
  // The table ends at tkLastToken, so larger ids get the default text here in place of a read past
  // its end.
  if (Token > tkLastToken)
    return "keyword";
  return KindTable().Texts[Token];
}

// Takes the token as a parameter and leaves the current one alone. Only declared kinds that an
// array element can have are mapped; tkMacroId, tkUnsupportedId, the undeclared tkIdentifier and
// all keywords end in the failing check of the default case.
PPovElementKind PPovParser::ElementKindOfToken(int token) const {
  switch (token) {
  case tkArrayId:
    return atArray;
  case tkCameraId:
    return atCamera;
  case tkColorId:
    return atColor;
  case tkColorMapId:
    return atColorMap;
  case tkDensityId:
    return atDensity;
  case tkDensityMapId:
    return atDensityMap;
  case tkFinishId:
    return atFinish;
  case tkFloatId:
    return atFloat;
  case tkFogId:
    return atFog;
  case tkInteriorId:
    return atInterior;
  case tkMaterialId:
    return atMaterial;
  case tkMediaId:
    return atMedia;
  case tkNormalId:
    return atNormal;
  case tkNormalMapId:
    return atNormalMap;
  case tkObjectId:
    return atObject;
  case tkPigmentId:
    return atPigment;
  case tkPigmentMapId:
    return atPigmentMap;
  case tkRainbowId:
    return atRainbow;
  case tkSkySphereId:
    return atSkySphere;
  case tkSlopeMapId:
    return atSlopeMap;
  case tkStringId:
    return atString;
  case tkTextureId:
    return atTexture;
  case tkTextureMapId:
    return atTextureMap;
  case tkTransformId:
    return atTransform;
  case tkVectorId:
    return atVector;
  default:
    RVL_PARSER_CHECK(false, "false");
  }
}

// Words the error for an array that already holds one kind of element and is given another. With
// atFloat and tkVectorId the message is "Attempt to redefine float array element as vector array
// element".
void PPovParser::RaiseArrayElementRedefinition(PPovElementKind arrayKind, int token) {
  // Refuses atUnknown, for which there is no name to show, and whatever lies above it. atVector is
  // excepted by name, because a plain comparison could not tell it from those.
  if (arrayKind >= atUnknown && arrayKind != atVector)
    RVL_PARSER_CHECK(false, "false");
  const PPovElementKind ValueKind = ElementKindOfToken(token);
  // The kinds serve directly as indexes, so ElementKindNames has to keep the order of
  // PPovElementKind. Its one empty text, just before "vector", holds a place open; dropping it
  // would move "vector" to the wrong index.
  RaiseError(std::string("Attempt to redefine ") + ElementKindNames[arrayKind] +
             " array element as " + ElementKindNames[ValueKind] + " array element");
}

} // namespace RVL
