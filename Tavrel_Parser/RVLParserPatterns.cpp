/*
 * Turns pattern keywords of pigments, normals, textures and densities into kernel pattern
 * settings. One table links each keyword token to the kernel's pattern numbers and to the kind
 * that decides which parameters it accepts. A caller reads the keyword, maps it with one of the
 * PatternKind methods, stores the result and pushes the token back; ParsePattern then reads the
 * keyword again with the parameters that must follow it. ParsePatternSpecificKeywords comes after
 * that and reads the optional keywords, checked against the same kind. The methods share the
 * tokenizer's current token, so each one pushes back a token it does not use.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

// One pattern keyword: its type for pigments, textures and densities (-1: none), for normals,
// and the importer's kind (-1: none). The keywords run from agate to wrinkles in token order.
struct PPatternRow {
  int Token;
  // Cast directly to the kernel's pigment, texture and density enums, so these numbers must match
  // the enum values.
  int Type;
  // Facets exists for normals alone and takes number 10 there, so every later row is one higher
  // than in Type: gradient is 11 for a pigment and 12 for a normal.
  int NormalType;
  int Kind;
};

// Julia, magnet and mandel share one type and one kind, so a stored type cannot tell which of the
// three keywords was read; ParsePattern decides that from the token.
const PPatternRow PatternRows[] = {
    {tkAgate, 0, 0, PPovParser::cpAgate},
    {tkAverage, 1, 1, PPovParser::cpAverage},
    {tkBoxed, 2, 2, PPovParser::cpBoxed},
    {tkBozo, 3, 3, PPovParser::cpBozo},
    {tkBumps, 4, 4, PPovParser::cpBumps},
    {tkCells, 5, 5, PPovParser::cpCells},
    {tkCrackle, 6, 6, PPovParser::cpCrackle},
    {tkCylindrical, 7, 7, PPovParser::cpCylindrical},
    {tkDensityFile, 8, 8, PPovParser::cpDensityFile},
    {tkDents, 9, 9, PPovParser::cpDents},
    {tkFacets, -1, 10, -1},
    {tkJulia, 10, 11, PPovParser::cpFractal},
    {tkMagnet, 10, 11, PPovParser::cpFractal},
    {tkMandel, 10, 11, PPovParser::cpFractal},
    {tkGradient, 11, 12, PPovParser::cpGradient},
    {tkGranite, 12, 13, PPovParser::cpGranite},
    {tkImagePattern, 13, 14, PPovParser::cpImage},
    {tkLeopard, 14, 15, PPovParser::cpLeopard},
    {tkMarble, 15, 16, PPovParser::cpMarble},
    {tkOnion, 16, 17, PPovParser::cpOnion},
    {tkPigmentPattern, 17, 18, -1},
    {tkPlanar, 18, 19, PPovParser::cpPlanar},
    {tkQuilted, 19, 20, PPovParser::cpQuilted},
    {tkRadial, 20, 21, PPovParser::cpRadial},
    {tkRipples, 21, 22, PPovParser::cpRipples},
    {tkSlope, 22, 23, PPovParser::cpSlope},
    {tkSpherical, 23, 24, PPovParser::cpSpherical},
    {tkSpiral1, 24, 25, PPovParser::cpSpiral1},
    {tkSpiral2, 25, 26, PPovParser::cpSpiral2},
    {tkSpotted, 26, 27, PPovParser::cpSpotted},
    {tkWaves, 27, 28, PPovParser::cpWaves},
    {tkWood, 28, 29, PPovParser::cpWood},
    {tkWrinkles, 29, 30, PPovParser::cpWrinkles},
};

// The first row with this token wins. A token without a row, such as tkFunction, fails the check,
// and the agate row merely gives that path a return value.
const PPatternRow &RowOfToken(int Token) {
  for (const PPatternRow &Row : PatternRows)
    if (Row.Token == Token)
      return Row;
  RVL_PARSER_CHECK(false, "false && \"not here\"");
  return PatternRows[0];
}

// Facets with Normal false finds its row but has type -1 and fails the second check, so callers
// turn it away first, as ParsePigmentBody does with its own error message.
int TypeOfToken(int Token, bool Normal) {
  const PPatternRow &Row = RowOfToken(Token);
  const int Type = Normal ? Row.NormalType : Row.Type;
  RVL_PARSER_CHECK(Type >= 0, "false && \"not here\"");
  return Type;
}

// The reverse lookup depends on the column: 11 is gradient for a pigment, but for a normal it is
// the julia row and gives cpFractal. Rows without a kind are skipped, so facets and
// pigment_pattern end in the failed check.
PPovParser::Custom_Pattern_Type KindOfType(int Type, bool Normal) {
  for (const PPatternRow &Row : PatternRows)
    if ((Normal ? Row.NormalType : Row.Type) == Type && Row.Kind >= 0)
      return static_cast<PPovParser::Custom_Pattern_Type>(Row.Kind);
  RVL_PARSER_CHECK(false, "false && \"not here\"");
  return PPovParser::cpAgate;
}

// The kernel's map types by their script numbers 0, 1, 2, 5, 8.
bool MapTypeOf(int Value, PCustomPattern::Map_Type &Type) {
  // Type is written only when the result is true; a number such as 3 leaves it as it was, so
  // callers must raise their error before using it.
  switch (Value) {
  case 0:
    Type = PCustomPattern::mtPlanar;
    return true;
  case 1:
    Type = PCustomPattern::mtSpherical;
    return true;
  case 2:
    Type = PCustomPattern::mtCylindrical;
    return true;
  case 5:
    Type = PCustomPattern::mtToroidal;
    return true;
  case 8:
    Type = PCustomPattern::mtParametric;
    return true;
  default:
    return false;
  }
}

} // namespace

// Looks at the current token without consuming it. Call it while the keyword is still current,
// before UngetToken hands the keyword on to ParsePattern.
PPigmentPattern::Pattern_Type PPovParser::PigmentPatternKind() const {
  return static_cast<PPigmentPattern::Pattern_Type>(TypeOfToken(FTokenizer.FToken, false));
}

// Uses the normals' own numbering, so its result must not be passed to the pigment, texture or
// density conversions.
PNormalPattern::Pattern_Type PPovParser::NormalPatternKind() const {
  return static_cast<PNormalPattern::Pattern_Type>(TypeOfToken(FTokenizer.FToken, true));
}

// Textures and densities share the pigments' column, so agate to wrinkles carry the same numbers
// in all three enums.
PTexturePattern::Pattern_Type PPovParser::TexturePatternKind() const {
  return static_cast<PTexturePattern::Pattern_Type>(TypeOfToken(FTokenizer.FToken, false));
}

PDensityPattern::Pattern_Type PPovParser::DensityPatternKind() const {
  return static_cast<PDensityPattern::Pattern_Type>(TypeOfToken(FTokenizer.FToken, false));
}

// Gives the PatternType that ParsePattern and ParsePatternSpecificKeywords expect. A
// pigment_pattern has no kind and fails the check, so callers must branch off before converting
// it.
PPovParser::Custom_Pattern_Type
PPovParser::ToPigmentPatternType(PPigmentPattern::Pattern_Type type) {
  return KindOfType(type, false);
}

// Number 10 is facets here and has no kind; a normal with that pattern must be handled before this
// call.
PPovParser::Custom_Pattern_Type PPovParser::ToNormalPatternType(PNormalPattern::Pattern_Type type) {
  return KindOfType(type, true);
}

PPovParser::Custom_Pattern_Type
PPovParser::ToTexturePatternType(PTexturePattern::Pattern_Type type) {
  return KindOfType(type, false);
}

PPovParser::Custom_Pattern_Type
PPovParser::ToDensityPatternType(PDensityPattern::Pattern_Type type) {
  return KindOfType(type, false);
}

// The three setters must belong to one vector, in the order x, y, z. Example: <1, 0, 0> over a
// held <0, 1, 0> is written x, z, y and stays exact; clearing y before x was set would leave three
// zeros for a moment and store y as 0.001.
void PPovParser::SetNonZeroVector(PCustomPattern *pattern, const Vector3D &v,
                                  void (PCustomPattern::*setX)(float),
                                  void (PCustomPattern::*setY)(float),
                                  void (PCustomPattern::*setZ)(float)) {
  // The kernel stores a component that it and the two components held beside it would leave
  // all within 0.001 as 0.001: writing the largest first keeps every later one exact unless the
  // whole vector is that small. Ties keep the order z, y, x.
  struct PComponent {
    float Value;
    void (PCustomPattern::*Set)(float);
  } Order[3] = {{static_cast<float>(v[2]), setZ},
                {static_cast<float>(v[1]), setY},
                {static_cast<float>(v[0]), setX}};
  // Sorting goes by magnitude, so negative components count in full. Crackle's default form <-1,
  // 1, 0> is written y, x, z: the tie between y and x keeps its starting order, which an unstable
  // sort would not promise.
  std::stable_sort(std::begin(Order), std::end(Order),
                   [](const PComponent &a, const PComponent &b) {
                     return std::fabs(a.Value) > std::fabs(b.Value);
                   });
  for (const PComponent &C : Order)
    (pattern->*C.Set)(C.Value);
}

// Expects the keyword to be the next token, pushed back by the caller, and reads it together with
// the parameters that must directly follow it.
void PPovParser::ParsePattern(PCustomPattern *pattern, Custom_Pattern_Type PatternType) {
  RVL_PARSER_CHECK(pattern != nullptr, "pattern != NULL");
  GetToken();
  const int Keyword = FTokenizer.FToken;
  // Facets and pigment_pattern have no kind and function has no row in the table, so none of them
  // can be read here; callers deal with them beforehand.
  if (!IsPatternToken() || Keyword == tkFacets || Keyword == tkFunction ||
      Keyword == tkPigmentPattern)
    RVL_PARSER_CHECK(false, "false");
  const PPatternRow &Row = RowOfToken(Keyword);
  // Callers derive PatternType from the pattern the kernel actually holds, so this also catches a
  // kernel that kept its old pattern when the new one was set.
  RVL_PARSER_CHECK(Row.Kind == PatternType, "PatternType == the keyword's kind");

  auto Float = [this] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  auto Integer = [this] { return ParseExpression(true, true).ToInt(); };
  auto Vector = [this] {
    Vector3D V(0, 0, 0);
    ToVector3D(V, ParseExpression(true, true));
    return V;
  };

  // The renderer gives a pattern's own parameters their defaults again wherever its keyword is
  // read, also over a declared pattern of the same kind; the agate's turbulence is 1 there.
  switch (Keyword) {
  // ParsePatternSpecificKeywords replaces these defaults with the script's values, so it must run
  // after this method; in the other order the defaults would wipe out what the script gave.
  case tkAgate:
    pattern->SetAgateTurb(1.0f);
    break;
  case tkCrackle:
    pattern->SetSolid(false);
    pattern->SetMetric(2.0f);
    pattern->SetOffset(0.0f);
    SetNonZeroVector(pattern, Vector3D(-1, 1, 0), &PCustomPattern::SetFormX,
                     &PCustomPattern::SetFormY, &PCustomPattern::SetFormZ);
    break;
  case tkQuilted:
    pattern->SetControl0(1.0f);
    pattern->SetControl1(1.0f);
    break;
  // The magnet flag is not among these defaults because the reading step below sets it to true or
  // false for each of the three keywords.
  case tkJulia:
  case tkMagnet:
  case tkMandel:
    pattern->SetExponent(2);
    pattern->SetExterior(1);
    pattern->SetExteriorFactor(1.0f);
    pattern->SetInterior(0);
    pattern->SetInteriorFactor(1.0f);
    break;
  default:
    break;
  }

  switch (Keyword) {
  case tkDensityFile:
    // Only the df3 word and the file name are read here. Unlike image_pattern, whose options stand
    // inside its braces, the density file's interpolate and map_type follow as loose keywords.
    GetToken();
    if (FTokenizer.FToken != tkDf3)
      RaiseExpected("df3");
    pattern->SetDensityFileName(ParseDataFileName());
    break;
  case tkGradient:
    SetNonZeroVector(pattern, Vector(), &PCustomPattern::SetGradientX,
                     &PCustomPattern::SetGradientY, &PCustomPattern::SetGradientZ);
    break;
  case tkImagePattern: {
    ExpectOpeningBrace("image_pattern");
    GetToken();
    static const struct {
      int Token;
      PCustomPattern::Bitmap_Type Type;
    } FileTypes[] = {{tkGif, PCustomPattern::btGif},   {tkTga, PCustomPattern::btTga},
                     {tkIff, PCustomPattern::btIff},   {tkPpm, PCustomPattern::btPpm},
                     {tkPgm, PCustomPattern::btPgm},   {tkPng, PCustomPattern::btPng},
                     {tkJpeg, PCustomPattern::btJpeg}, {tkTiff, PCustomPattern::btTiff},
                     {tkSys, PCustomPattern::btSys}};
    // btSys also stands for "no type named": it remains when the script writes sys, one of the
    // later type words or no type at all.
    PCustomPattern::Bitmap_Type Type = PCustomPattern::btSys;
    bool Typed = false;
    for (const auto &F : FileTypes)
      if (F.Token == FTokenizer.FToken) {
        Type = F.Type;
        Typed = true;
      }
    // The words bmp, exr and hdr are consumed although Type stays btSys. Any other unlisted token
    // already belongs to the file name and must go back.
    if (!Typed && !IsLaterImageTypeWord())
      UngetToken();
    // The kernel takes the file's type from the name's extension, as it does for image maps;
    // where that names none, the type the script names.
    pattern->SetBitmapType(Type);
    pattern->SetImageFileName(ParseImageFileName());
    // With png and a name that has no known extension the held type is btSys here, so png is set
    // again; a name whose extension gave a type keeps that one.
    if (Type != PCustomPattern::btSys && pattern->BitmapType() == PCustomPattern::btSys)
      pattern->SetBitmapType(Type);
    for (;;) {
      GetToken();
      switch (FTokenizer.FToken) {
      case tkOnce:
        pattern->SetOnce(true);
        break;
      case tkUseAlpha:
        pattern->SetUseAlpha(true);
        break;
      case tkInterpolate: {
        // Only 0, 2 and 4 are accepted; 1 and 3 raise the error. The density file's interpolate
        // uses different numbers.
        const int Value = Integer();
        if (Value == 0)
          pattern->SetInterpolateType(PCustomPattern::itNone);
        else if (Value == 2)
          pattern->SetInterpolateType(PCustomPattern::itBilinear);
        else if (Value == 4)
          pattern->SetInterpolateType(PCustomPattern::itNormalized);
        else
          RaiseError("invalid interpolate type");
        break;
      }
      case tkMapType: {
        // Hides the bitmap Type of the enclosing case and has no value until MapTypeOf returns
        // true.
        PCustomPattern::Map_Type Type;
        if (!MapTypeOf(Integer(), Type))
          RaiseError("invalid map type");
        pattern->SetMapType(Type);
        break;
      }
      // A break would leave just the inner switch and the loop would read past the closing brace,
      // so the method returns here.
      case tkRightCurly:
        return;
      default:
        RaiseNoClosingBrace("image_pattern");
      }
    }
  }
  case tkJulia:
  case tkMagnet:
  case tkMandel: {
    // Holds the keyword that selects the fractal: the one already read or, after magnet and its
    // type number, the next one. "magnet 2 julia <0.3, 0.5>, 20" stores magnet type 2, the julia
    // parts 0.3 and 0.5, and 20 iterations.
    int Fractal = Keyword;
    if (Keyword == tkMagnet) {
      pattern->SetMagnetType(Integer());
      pattern->SetMagnet(true);
      GetToken();
      Fractal = FTokenizer.FToken;
    } else {
      // A copied pattern may still carry the flag from an earlier magnet, and
      // ParsePatternSpecificKeywords would then refuse exponent.
      pattern->SetMagnet(false);
    }
    if (Fractal == tkMandel) {
      pattern->SetIterations(Integer());
      pattern->SetFractalType(PCustomPattern::ftMandel);
    } else if (Fractal == tkJulia) {
      const PPovVector C = ParseExpression(true, true);
      if (C.Dimension() > 2)
        RaiseError("2D Vector expected but higher dimension vector found instead");
      // A plain number serves as both parts, so 0.3 means the same as <0.3, 0.3>.
      const double Re = C.Dimension() == 2 ? C[0] : C.ToFloat();
      const double Im = C.Dimension() == 2 ? C[1] : Re;
      pattern->SetJuliaRe(static_cast<float>(Re));
      pattern->SetJuliaImg(static_cast<float>(Im));
      ParseOptionalComma();
      pattern->SetIterations(Integer());
      pattern->SetFractalType(PCustomPattern::ftJulia);
    } else {
      // Reached only after magnet, since otherwise Fractal is julia or mandel already.
      RaiseError("Invalid magnet pattern found. Valid types are 'mandel' and 'julia'");
    }
    break;
  }
  case tkSlope: {
    // The renderer still reads the older form: the direction alone, without braces.
    GetToken();
    // The brace is only peeked at and pushed back, so both forms start reading from the same
    // token.
    const bool Braced = FTokenizer.FToken == tkLeftCurly;
    UngetToken();
    if (!Braced) {
      SetNonZeroVector(pattern, Vector(), &PCustomPattern::SetDirectionX,
                       &PCustomPattern::SetDirectionY, &PCustomPattern::SetDirectionZ);
      break;
    }
    ExpectOpeningBrace("slope");
    SetNonZeroVector(pattern, Vector(), &PCustomPattern::SetDirectionX,
                     &PCustomPattern::SetDirectionY, &PCustomPattern::SetDirectionZ);
    ParseOptionalComma();
    // The low and high values are optional but come as a pair: once one is found, the second must
    // follow. In "slope { <0, 1, 0>, 0.2, 0.8 altitude <0, 1, 0>, 1, 5 }" the slope range is 0.2
    // to 0.8 and the altitude range 1 to 5.
    if (NextTokenStartsExpression()) {
      pattern->SetUseHiLoSlope(true);
      pattern->SetLoSlope(Float());
      ParseOptionalComma();
      pattern->SetHiSlope(Float());
    }
    GetToken();
    if (FTokenizer.FToken == tkAltitude) {
      pattern->SetUseAltitude(true);
      const Vector3D A = Vector();
      pattern->SetAltitudeX(static_cast<float>(A[0]));
      pattern->SetAltitudeY(static_cast<float>(A[1]));
      pattern->SetAltitudeZ(static_cast<float>(A[2]));
      ParseOptionalComma();
      if (NextTokenStartsExpression()) {
        pattern->SetUseHiLoAltitude(true);
        pattern->SetLoAltitude(Float());
        ParseOptionalComma();
        pattern->SetHiAltitude(Float());
      }
    } else {
      // Without altitude this token should be the closing brace, which ExpectClosingBrace has to
      // read itself.
      UngetToken();
    }
    ExpectClosingBrace("slope");
    break;
  }
  case tkSpiral1:
  case tkSpiral2:
    pattern->SetNumberOfArms(Integer());
    break;
  // Keywords such as bozo take no parameter directly after them; crackle, agate and quilted leave
  // theirs to ParsePatternSpecificKeywords.
  default:
    break;
  }
}

// Reads any number of optional keywords, including none, in any order; a repeated keyword replaces
// the earlier value. PatternType must be the kind of the pattern held, since it decides which
// keywords are accepted.
void PPovParser::ParsePatternSpecificKeywords(PCustomPattern *pattern,
                                              Custom_Pattern_Type PatternType) {
  RVL_PARSER_CHECK(pattern != nullptr, "pattern != NULL");
  auto Float = [this] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  auto Integer = [this] { return ParseExpression(true, true).ToInt(); };
  // Must be called before the keyword's value is read, because the message quotes the current
  // token's text.
  auto Allow = [this](bool Allowed) {
    if (!Allowed)
      RaiseError(std::string("keyword '") + FTokenizer.FText +
                 "' cannot be used with this pattern");
  };
  // A type value of "interior" and "exterior" truncates toward zero; one beyond the integers is
  // refused as every other integer is.
  auto TruncatedPair = [&](void (PCustomPattern::*SetType)(int),
                           void (PCustomPattern::*SetFactor)(float)) {
    // 1.9 becomes 1 and -1.9 becomes -1. Type and factor are both read before either is stored.
    const int Type = TruncateToInt(ParseExpression(true, true).ToFloat());
    ParseOptionalComma();
    const float Factor = Float();
    (pattern->*SetType)(Type);
    (pattern->*SetFactor)(Factor);
  };
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkAgateTurb:
      Allow(PatternType == cpAgate);
      pattern->SetAgateTurb(Float());
      break;
    case tkControl0:
      Allow(PatternType == cpQuilted);
      pattern->SetControl0(Float());
      break;
    case tkControl1:
      Allow(PatternType == cpQuilted);
      pattern->SetControl1(Float());
      break;
    case tkForm: {
      Allow(PatternType == cpCrackle);
      Vector3D V(0, 0, 0);
      ToVector3D(V, ParseExpression(true, true));
      SetNonZeroVector(pattern, V, &PCustomPattern::SetFormX, &PCustomPattern::SetFormY,
                       &PCustomPattern::SetFormZ);
      break;
    }
    case tkMetric:
      Allow(PatternType == cpCrackle);
      pattern->SetMetric(Float());
      break;
    case tkOffset:
      Allow(PatternType == cpCrackle);
      pattern->SetOffset(Float());
      break;
    case tkSolid:
      // The kernel writes the flag back as crackle's "solid".
      Allow(PatternType == cpCrackle);
      // The keyword takes no value: its presence means true, and false comes from the default
      // ParsePattern sets for crackle.
      pattern->SetSolid(true);
      break;
    case tkInterpolate: {
      Allow(PatternType == cpDensityFile);
      const int Value = Integer();
      if (Value == 0)
        pattern->SetDensityInterpolation(PCustomPattern::diNone);
      else if (Value == 1)
        pattern->SetDensityInterpolation(PCustomPattern::diTriLinear);
      else {
        // Unlike an image's interpolate, a wrong number is no error: 7 gives a warning and is then
        // treated as 2, tricubic.
        if (Value != 2)
          Warning(pwInvalidInterpolateValue);
        pattern->SetDensityInterpolation(PCustomPattern::diTriCubic);
      }
      break;
    }
    case tkMapType: {
      Allow(PatternType == cpDensityFile);
      PCustomPattern::Map_Type Type;
      if (!MapTypeOf(Integer(), Type))
        RaiseError("invalid map type");
      pattern->SetMapType(Type);
      break;
    }
    case tkExponent:
      // Relies on the magnet flag ParsePattern has set: exponent is accepted for a plain julia or
      // mandel and refused after magnet.
      Allow(PatternType == cpFractal && !pattern->Magnet());
      pattern->SetExponent(Integer());
      break;
    case tkInterior:
      Allow(PatternType == cpFractal);
      TruncatedPair(&PCustomPattern::SetInterior, &PCustomPattern::SetInteriorFactor);
      break;
    case tkExterior:
      Allow(PatternType == cpFractal);
      TruncatedPair(&PCustomPattern::SetExterior, &PCustomPattern::SetExteriorFactor);
      break;
    default:
      // The first token that is none of these keywords goes back, so the caller's loop can try it
      // as a map, a modifier or the closing brace.
      UngetToken();
      return;
    }
  }
}

// Returns a new transform that the caller owns.
PPatternTransform *PPovParser::ParsePatternTransform() {
  PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
  // The auto pointer holds the object while the transformations are parsed, so an exception thrown
  // there does not leak it. An object of another class makes the cast null and fails the check.
  PAutoPointer<PPatternTransform> MyTransform(dynamic_cast<PPatternTransform *>(
      PFactories::Factories().OpticalFactories().Create(0x70170000)));
  RVL_PARSER_CHECK(MyTransform.get() != nullptr, "MyTransform.get() != NULL");
  // The transformations are gathered in this local matrix and handed over once, so the transform
  // object receives only the final result.
  Matrix4D M(1.0);
  ParseTransformations(M, false);
  // "could not decode the transform - nearly singular matrix?" for what the kernel cannot take.
  SetPatternTransformMatrix(MyTransform.get(), M);
  return MyTransform.release();
}

} // namespace RVL
