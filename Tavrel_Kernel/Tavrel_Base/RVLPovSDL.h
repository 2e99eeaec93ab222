#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace RVL {

class PPovStream;

// The keywords of the POV-Ray 3.6 scene description language. The values are the indexes into
// the keyword table (PPovSDL::PKeyWords) and are fixed: the table is mostly, but not wholly,
// alphabetical (a keyword that continues another with an underscore often stands before it, as
// kwColorMap before kwColor). Every writer of script names its keywords by these values and
// writes them with operator<<(PPovStream &, Key_Word), never as literal text.
enum Key_Word : std::int16_t {
  // 0-9
  kwAaLevel = 0,
  kwAaThreshold = 1,
  kwAbs = 2,
  kwAbsorption = 3,
  kwAccuracy = 4,
  kwAcos = 5,
  kwAcosh = 6,
  kwAdaptive = 7,
  kwAdcBailout = 8,
  kwAgate = 9,
  // 10-19
  kwAgateTurb = 10,
  kwAllIntersections = 11,
  kwAll = 12,
  kwAlpha = 13,
  kwAltitude = 14,
  kwAlwaysSample = 15,
  kwAmbientLight = 16,
  kwAmbient = 17,
  kwAngle = 18,
  kwAperture = 19,
  // 20-29
  kwAppend = 20,
  kwArcAngle = 21,
  kwAreaLight = 22,
  kwArray = 23,
  kwAsc = 24,
  kwAscii = 25,
  kwAsin = 26,
  kwAsinh = 27,
  kwAssumedGamma = 28,
  kwAtan = 29,
  // 30-39
  kwAtan2 = 30,
  kwAtanh = 31,
  kwAutostop = 32,
  kwAverage = 33,
  kwBSpline = 34,
  kwBackground = 35,
  kwBezierSpline = 36,
  kwBicubicPatch = 37,
  kwBlackHole = 38,
  kwBlob = 39,
  // 40-49
  kwBlue = 40,
  kwBlurSamples = 41,
  kwBoundedBy = 42,
  kwBox = 43,
  kwBoxed = 44,
  kwBozo = 45,
  kwBreak = 46,
  kwBrickSize = 47,
  kwBrick = 48,
  kwBrightness = 49,
  // 50-59
  kwBrilliance = 50,
  kwBumpMap = 51,
  kwBumpSize = 52,
  kwBumps = 53,
  kwCamera = 54,
  kwCase = 55,
  kwCatmullRomSpline = 56,
  kwCaustics = 57,
  kwCeil = 58,
  kwCells = 59,
  // 60-69
  kwCharset = 60,
  kwChecker = 61,
  kwChr = 62,
  kwCircular = 63,
  kwClippedBy = 64,
  kwClockDelta = 65,
  kwClockOn = 66,
  kwClock = 67,
  kwCollect = 68,
  kwColorKey = 69,
  // 70-79
  kwColorMap = 70,
  kwColor = 71,
  kwComponent = 72,
  kwComposite = 73,
  kwConcat = 74,
  kwCone = 75,
  kwConfidence = 76,
  kwConicSweep = 77,
  kwConserveEnergy = 78,
  kwContainedBy = 79,
  // 80-89
  kwControl0 = 80,
  kwControl1 = 81,
  kwCoords = 82,
  kwCos = 83,
  kwCosh = 84,
  kwCount = 85,
  kwCrackle = 86,
  kwCrand = 87,
  kwCube = 88,
  kwCubicSpline = 89,
  // 90-99
  kwCubic = 90,
  kwCubicWave = 91,
  kwCutawayTextures = 92,
  kwCylinder = 93,
  kwCylindrical = 94,
  kwDebug = 95,
  kwDeclare = 96,
  kwDefault = 97,
  kwDefined = 98,
  kwDegrees = 99,
  // 100-109
  kwDensityFile = 100,
  kwDensityMap = 101,
  kwDensity = 102,
  kwDents = 103,
  kwDf3 = 104,
  kwDifference = 105,
  kwDiffuse = 106,
  kwDimensionSize = 107,
  kwDimensions = 108,
  kwDirection = 109,
  // 110-119
  kwDisc = 110,
  kwDispersionSamples = 111,
  kwDispersion = 112,
  kwDistExp = 113,
  kwDistanceMaximum = 114,
  kwDistance = 115,
  kwDiv = 116,
  kwDoubleIlluminate = 117,
  kwEccentricity = 118,
  kwElse = 119,
  // 120-129
  kwEmission = 120,
  kwEmptyArray = 121,
  kwEndOfFile = 122,
  kwEnd = 123,
  kwErrorBound = 124,
  kwError = 125,
  kwEvaluate = 126,
  kwExp = 127,
  kwExpandThresholds = 128,
  kwExponent = 129,
  // 130-139
  kwExterior = 130,
  kwExtinction = 131,
  kwFaceIndices = 132,
  kwFacets = 133,
  kwFadeColor = 134,
  kwFadeDistance = 135,
  kwFadePower = 136,
  kwFalloffAngle = 137,
  kwFalloff = 138,
  kwFalse = 139,
  // 140-149
  kwFclose = 140,
  kwFileExists = 141,
  kwFillLight = 142,
  kwFilter = 143,
  kwFinalClock = 144,
  kwFinalFrame = 145,
  kwFinish = 146,
  kwFisheye = 147,
  kwFlatness = 148,
  kwFlip = 149,
  // 150-159
  kwFloatFunct = 150,
  kwFloat = 151,
  kwFloor = 152,
  kwFocalPoint = 153,
  kwFogAlt = 154,
  kwFogOffset = 155,
  kwFog = 156,
  kwFogType = 157,
  kwFopen = 158,
  kwForm = 159,
  // 160-169
  kwFrameNumber = 160,
  kwFrequency = 161,
  kwFresnel = 162,
  kwFunction = 163,
  kwGather = 164,
  kwGif = 165,
  kwGlobalLights = 166,
  kwGlobalSettings = 167,
  kwGradient = 168,
  kwGranite = 169,
  // 170-179
  kwGrayThreshold = 170,
  kwGray = 171,
  kwGreen = 172,
  kwHAngle = 173,
  kwHeightField = 174,
  kwHexagon = 175,
  kwHfGray16 = 176,
  kwHierarchy = 177,
  kwHollow = 178,
  kwHypercomplex = 179,
  // 180-189
  kwIf = 180,
  kwIfdef = 181,
  kwIff = 182,
  kwIfndef = 183,
  kwImageHeight = 184,
  kwImageMap = 185,
  kwImagePattern = 186,
  kwImageWidth = 187,
  kwInclude = 188,
  kwInitialClock = 189,
  // 190-199
  kwInitialFrame = 190,
  kwInside = 191,
  kwInsideVector = 192,
  kwInt = 193,
  kwInteriorTexture = 194,
  kwInterior = 195,
  kwInternal = 196,
  kwInterpolate = 197,
  kwIntersection = 198,
  kwIntervals = 199,
  // 200-209
  kwInverse = 200,
  kwIor = 201,
  kwIrid = 202,
  kwIridWavelength = 203,
  kwIsosurface = 204,
  kwJitter = 205,
  kwJpeg = 206,
  kwJuliaFractal = 207,
  kwJulia = 208,
  kwLambda = 209,
  // 210-219
  kwLathe = 210,
  kwLeopard = 211,
  kwLightGroup = 212,
  kwLightSource = 213,
  kwLinearSpline = 214,
  kwLinearSweep = 215,
  kwLn = 216,
  kwLoadFile = 217,
  kwLocal = 218,
  kwLocation = 219,
  // 220-229
  kwLog = 220,
  kwLookAt = 221,
  kwLooksLike = 222,
  kwLowErrorFactor = 223,
  kwMacro = 224,
  kwMagnet = 225,
  kwMajorRadius = 226,
  kwMandel = 227,
  kwMapType = 228,
  kwMarble = 229,
  // 230-239
  kwMaterialMap = 230,
  kwMaterial = 231,
  kwMatrix = 232,
  kwMaxExtent = 233,
  kwMaxGradient = 234,
  kwMaxIntersections = 235,
  kwMaxIteration = 236,
  kwMaxSample = 237,
  kwMax = 238,
  kwMaxTraceLevel = 239,
  // 240-249
  kwMaxTrace = 240,
  kwMediaAttenuation = 241,
  kwMediaInteraction = 242,
  kwMedia = 243,
  kwMerge = 244,
  kwMesh = 245,
  kwMesh2 = 246,
  kwMetallic = 247,
  kwMethod = 248,
  kwMetric = 249,
  // 250-259
  kwMinExtent = 250,
  kwMin = 251,
  kwMinimumReuse = 252,
  kwMod = 253,
  kwMortar = 254,
  kwNearestCount = 255,
  kwNoBumpScale = 256,
  kwNoImage = 257,
  kwNoReflection = 258,
  kwNoShadow = 259,
  // 260-269
  kwNo = 260,
  kwNoiseGenerator = 261,
  kwNormalIndices = 262,
  kwNormalMap = 263,
  kwNormalVectors = 264,
  kwNormal = 265,
  kwNumberOfWaves = 266,
  kwObject = 267,
  kwOctaves = 268,
  kwOff = 269,
  // 270-279
  kwOffset = 270,
  kwOmega = 271,
  kwOmnimax = 272,
  kwOn = 273,
  kwOnce = 274,
  kwOnion = 275,
  kwOpen = 276,
  kwOrient = 277,
  kwOrientation = 278,
  kwOrthographic = 279,
  // 280-289
  kwPanoramic = 280,
  kwParallel = 281,
  kwParametric = 282,
  kwPassThrough = 283,
  kwPattern = 284,
  kwPerspective = 285,
  kwPgm = 286,
  kwPhase = 287,
  kwPhongSize = 288,
  kwPhong = 289,
  // 290-299
  kwPhotons = 290,
  kwPi = 291,
  kwPigmentMap = 292,
  kwPigmentPattern = 293,
  kwPigment = 294,
  kwPlanar = 295,
  kwPlane = 296,
  kwPng = 297,
  kwPointAt = 298,
  kwPoly = 299,
  // 300-309
  kwPolyWave = 300,
  kwPolygon = 301,
  kwPot = 302,
  kwPow = 303,
  kwPpm = 304,
  kwPrecision = 305,
  kwPrecompute = 306,
  kwPretraceEnd = 307,
  kwPretraceStart = 308,
  kwPrism = 309,
  // 310-319
  kwProjectedThrough = 310,
  kwPwr = 311,
  kwQuadraticSpline = 312,
  kwQuadric = 313,
  kwQuartic = 314,
  kwQuaternion = 315,
  kwQuickColor = 316,
  kwQuilted = 317,
  kwRadial = 318,
  kwRadians = 319,
  // 320-329
  kwRadiosity = 320,
  kwRadius = 321,
  kwRainbow = 322,
  kwRampWave = 323,
  kwRand = 324,
  kwRangeDivider = 325,
  kwRange = 326,
  kwRatio = 327,
  kwRead = 328,
  kwReciprocal = 329,
  // 330-339
  kwRecursionLimit = 330,
  kwRed = 331,
  kwReflectionExponent = 332,
  kwReflection = 333,
  kwRefraction = 334,
  kwRender = 335,
  kwRepeat = 336,
  kwRgb = 337,
  kwRgbf = 338,
  kwRgbft = 339,
  // 340-349
  kwRgbt = 340,
  kwRight = 341,
  kwRipples = 342,
  kwRotate = 343,
  kwRoughness = 344,
  kwSamples = 345,
  kwSaveFile = 346,
  kwScale = 347,
  kwScallopWave = 348,
  kwScattering = 349,
  // 350-359
  kwSeed = 350,
  kwSelect = 351,
  kwShadowless = 352,
  kwSin = 353,
  kwSineWave = 354,
  kwSinh = 355,
  kwSize = 356,
  kwSky = 357,
  kwSkySphere = 358,
  kwSlice = 359,
  // 360-369
  kwSlopeMap = 360,
  kwSlope = 361,
  kwSmooth = 362,
  kwSmoothTriangle = 363,
  kwSolid = 364,
  kwSor = 365,
  kwSpacing = 366,
  kwSpecular = 367,
  kwSphereSweep = 368,
  kwSphere = 369,
  // 370-379
  kwSpherical = 370,
  kwSpiral1 = 371,
  kwSpiral2 = 372,
  kwSpline = 373,
  kwSplitUnion = 374,
  kwSpotlight = 375,
  kwSpotted = 376,
  kwSqr = 377,
  kwSqrt = 378,
  kwStatistics = 379,
  // 380-389
  kwStr = 380,
  kwStrcmp = 381,
  kwStrength = 382,
  kwStringLiteral = 383,
  kwStrlen = 384,
  kwStrlwr = 385,
  kwStrupr = 386,
  kwSturm = 387,
  kwSubstr = 388,
  kwSuperellipsoid = 389,
  // 390-399
  kwSwitch = 390,
  kwSys = 391,
  kwT = 392,
  kwTan = 393,
  kwTanh = 394,
  kwTarget = 395,
  kwText = 396,
  kwTextureList = 397,
  kwTextureMap = 398,
  kwTexture = 399,
  // 400-409
  kwTga = 400,
  kwThickness = 401,
  kwThreshold = 402,
  kwTiff = 403,
  kwTightness = 404,
  kwTile2 = 405,
  kwTiles = 406,
  kwTolerance = 407,
  kwToroidal = 408,
  kwTorus = 409,
  // 410-419
  kwTrace = 410,
  kwTrack = 411,
  kwTransform = 412,
  kwTranslate = 413,
  kwTransmit = 414,
  kwTriangle = 415,
  kwTriangleWave = 416,
  kwTrue = 417,
  kwTtf = 418,
  kwTurbDepth = 419,
  // 420-429
  kwTurbulence = 420,
  kwType = 421,
  kwUSteps = 422,
  kwU = 423,
  kwUltraWideAngle = 424,
  kwUndef = 425,
  kwUnion = 426,
  kwUp = 427,
  kwUseAlpha = 428,
  kwUseColor = 429,
  // 430-439
  kwUseIndex = 430,
  kwUtf8 = 431,
  kwUvIndices = 432,
  kwUvMapping = 433,
  kwUvVectors = 434,
  kwVAngle = 435,
  kwVSteps = 436,
  kwV = 437,
  kwVal = 438,
  kwVariance = 439,
  // 440-449
  kwVaxisRotate = 440,
  kwVcross = 441,
  kwVdot = 442,
  kwVectorFunct = 443,
  kwVersion = 444,
  kwVertexVectors = 445,
  kwVlength = 446,
  kwVnormalize = 447,
  kwVrotate = 448,
  kwVstr = 449,
  // 450-459
  kwVturbulence = 450,
  kwWarning = 451,
  kwWarp = 452,
  kwWaterLevel = 453,
  kwWaves = 454,
  kwWhile = 455,
  kwWidth = 456,
  kwWood = 457,
  kwWrinkles = 458,
  kwWrite = 459,
  // 460-463
  kwX = 460,
  kwY = 461,
  kwYes = 462,
  kwZ = 463,
};

// The number of keywords: the values run from kwAaLevel (0) to kwZ (KeyWordCount - 1).
constexpr int KeyWordCount = 464;
static_assert(kwZ == KeyWordCount - 1, "the keyword enumeration has 464 values");

// What the kernel knows of the POV-Ray language as words: the keyword table, the choice of the
// American or British spelling of the colour keywords, and the rule for valid identifiers.
// One instance for the process (PovSDL()), shared by the program and the plug-ins.
class TAVREL3D_KERNEL_API PPovSDL {
public:
  // The immutable table of the keyword texts, indexed by Key_Word, filled by its constructor.
  class TAVREL3D_KERNEL_API PKeyWords {
  public:
    PKeyWords();
    PKeyWords(const PKeyWords &) = delete;
    PKeyWords &operator=(const PKeyWords &) = delete;

    // The keyword's table text (always the American spelling). Fails the check
    // "Key >= kwAaLevel && Key <= kwZ" for a value outside the enumeration.
    const char *operator[](Key_Word Key) const;
    // True when Text is exactly one of the 464 keyword texts (case matters); false for null.
    bool IsKeyWord(const char *Text) const;

  private:
    const char *const *FKeyWords;                 // the constant texts in enumerator order
    std::unordered_set<std::string_view> FLookup; // the same texts, for lookups
  };

  // The one instance, created on the first call and kept until the library is unloaded.
  static PPovSDL &PovSDL();

  PPovSDL(const PPovSDL &) = delete;
  PPovSDL &operator=(const PPovSDL &) = delete;

  bool UseBritishSpelling() const { return FUseBritishSpelling; }
  void SetUseBritishSpelling(bool Value) { FUseBritishSpelling = Value; }

  const PKeyWords &KeyWords() const { return FKeyWords; }
  // The text that operator<<(PPovStream &, Key_Word) writes for the keyword: the table's text,
  // except "colour" and "colour_map" for kwColor and kwColorMap under British spelling.
  const char *Spelling(Key_Word Key) const;
  // Shorthand for KeyWords().IsKeyWord(Text).
  bool IsKeyWord(const char *Text) const { return FKeyWords.IsKeyWord(Text); }

  // True when Text may name a declared item in a script: 1 to 255 characters, the first an
  // underscore or an ASCII letter, the others underscores, ASCII letters or digits, and not a
  // keyword (case matters: "Sphere" is valid, "sphere" is not). False for null.
  bool IsValidIdentifier(const char *Text) const;
  // A text holding a NUL is no identifier, although its part before the NUL may be one.
  bool IsValidIdentifier(const std::string &Text) const;

private:
  PPovSDL();
  ~PPovSDL();

  bool FUseBritishSpelling;
  PKeyWords FKeyWords;
};

// Writes the keyword's text (Spelling) and nothing else: no space before or after.
TAVREL3D_KERNEL_API PPovStream &operator<<(PPovStream &Stream, Key_Word Key);

// The text escaped for a POV-Ray string literal: a backslash before each backslash and each
// double quote, nothing else changed, no quotes added around it.
TAVREL3D_KERNEL_API std::string StringLiteral(const std::string &Text);

// The text without its trailing digits: "Sphere12" gives "Sphere", "2x3" gives "2x", a text of
// digits only ("007") gives the empty text.
TAVREL3D_KERNEL_API std::string TrimTrailingDigits(const std::string &Text);

// The ordering of zero-terminated strings: true when First sorts before Second in byte order
// (the bytes compared as unsigned char, as strcmp does).
TAVREL3D_KERNEL_API bool StrOrd(const char *First, const char *Second);

} // namespace RVL
