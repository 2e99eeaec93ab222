// The small modifier objects of materials: reflection, wave and normal modifiers, scattering and
// quick colour. Each reader updates the object its owner holds, or makes one when there is none.
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLParserOpticals.h"

namespace RVL {

namespace {

using ParserOpticals::CreatedOptical;

// Holds the owner's object without owning it, or a new one of class Id that it owns.
template <class T> void HoldModifier(PAutoPointer<T> &Holder, T *Present, std::uint32_t Id) {
  // The false leaves ownership with the caller, so an exception in the middle of a reader does not
  // delete the caller's object. Changes made up to that point remain in it.
  if (Present != nullptr) {
    Holder.Reset(Present, false);
    return;
  }
  PAutoPointer<T> Made(CreatedOptical<T>(Id));
  RVL_PARSER_CHECK(Made.get() != nullptr, "Modifier.get() != NULL");
  Holder = Made;
}

} // namespace

// Accepts a bare colour without braces, or a block with no colour, one or two, followed by
// keywords up to the closing brace. Defaults are applied to a new object alone, so that updating
// an existing one keeps the settings the script does not mention.
PReflection *PPovParser::ParseReflection(PReflection *present) {
  PAutoPointer<PReflection> Reflection;
  HoldModifier(Reflection, present, 0x70110000);
  // The renderer's own falloff for a reflection that names none.
  if (present == nullptr)
    Reflection->SetFallOff(1.0f);
  ExpectToken(tkReflection);
  GetToken();
  if (FTokenizer.FToken != tkLeftCurly) {
    UngetToken();
    OldSyntaxWarning(pwOldReflectionSyntax);
    ToColour(Reflection->MinColor, ParseColour());
    // The old form gives a single colour, which serves as both ends of the range.
    Reflection->MaxColor = Reflection->MinColor;
    return Reflection.release();
  }
  // A colour may open with any expression, a parenthesis or a sign included.
  auto NextStartsColour = [this] {
    // Both tests are needed, since a colour can begin with a colour keyword as well as with an
    // ordinary expression.
    return NextTokenStartsExpression() || NextTokenIsColourKeyword();
  };
  if (NextStartsColour()) {
    PColor First(0.0f);
    ToColour(First, ParseColour());
    ParseOptionalComma();
    // Two colours are the minimum and the maximum: rgb 0.2, rgb 0.8 gives 0.2 and 0.8. A lone rgb
    // 0.5 sets both to 0.5, and with no colour at all both keep what they had.
    if (NextStartsColour()) {
      Reflection->MinColor = First;
      ToColour(Reflection->MaxColor, ParseColour());
    } else {
      Reflection->MinColor = First;
      Reflection->MaxColor = First;
    }
  }
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkRightCurly:
      return Reflection.release();
    case tkFresnel:
      // The keyword alone switches the flag on; a value after it decides instead, so a zero can
      // switch off what an earlier statement set.
      Reflection->SetFresnelFlag(NextTokenStartsExpression() ? ParseExpression(true, true).ToBool()
                                                             : true);
      break;
    case tkMetallic:
      Reflection->SetMetallic(NextTokenStartsExpression()
                                  ? static_cast<float>(ParseExpression(true, true).ToFloat())
                                  : 1.0f);
      break;
    case tkFalloff:
      Reflection->SetFallOff(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    case tkExponent:
      Reflection->SetExponent(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    // This raises an error and does not return, so the loop ends by the closing brace or by an
    // exception.
    default:
      RaiseNoClosingBrace("reflection");
    }
  }
}

// Has no braces of its own: it takes wave keywords as long as they come and gives back the first
// other token for the caller to handle. Finding none is no error, and when a wave form is repeated
// the last one stands.
PWaveModifier *PPovParser::ParseWaveModifier(PWaveModifier *present) {
  PAutoPointer<PWaveModifier> Wave;
  HoldModifier(Wave, present, 0x70280000);
  // What the script leaves out is the renderer's: the ramp wave, and the global noise generator.
  if (present == nullptr) {
    Wave->SetWaveForm(PWaveModifier::wfRampWave);
    Wave->SetNoiseGeneratorGiven(false);
  }
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkRampWave:
      Wave->SetWaveForm(PWaveModifier::wfRampWave);
      break;
    case tkTriangleWave:
      Wave->SetWaveForm(PWaveModifier::wfTriangleWave);
      break;
    case tkSineWave:
      Wave->SetWaveForm(PWaveModifier::wfSineWave);
      break;
    case tkScallopWave:
      Wave->SetWaveForm(PWaveModifier::wfScallopWave);
      break;
    case tkCubicWave:
      Wave->SetWaveForm(PWaveModifier::wfCubicWave);
      break;
    case tkPolyWave:
      Wave->SetWaveForm(PWaveModifier::wfPolyWave);
      // The exponent is optional; without it the object keeps the one it has.
      if (NextTokenStartsExpression())
        Wave->SetWaveExponent(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    case tkFrequency:
      Wave->SetFrequency(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    case tkPhase:
      Wave->SetPhase(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    case tkNoiseGenerator: {
      // Truncated, as the renderer reads it.
      const int Generator = TruncateToInt(ParseExpression(true, true).ToFloat());
      if (Generator < 1 || Generator > 3)
        RaiseError("noise_generator choices are 1, 2 and 3");
      // The script counts from 1 and the enumeration from 0. A value of 2.9 is truncated to 2 and
      // stored as 1, while 0.9 becomes 0 and is refused above.
      Wave->SetNoiseGenerator(static_cast<PWaveModifier::Noise_Generator>(Generator - 1));
      break;
    }
    default:
      UngetToken();
      return Wave.release();
    }
  }
}

// Reads an open-ended run of keywords in the same way as ParseWaveModifier, so the caller must
// deal with the token that ends it. The bump scale flag can be set here but not cleared.
PNormalModifier *PPovParser::ParseNormalModifier(PNormalModifier *present) {
  PAutoPointer<PNormalModifier> Modifier;
  HoldModifier(Modifier, present, 0x70470000);
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkAccuracy:
      Modifier->SetAccuracy(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    case tkBumpSize:
      Modifier->SetBumpSize(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    case tkNoBumpScale:
      Modifier->SetNoBumpScale(true);
      break;
    default:
      UngetToken();
      return Modifier.release();
    }
  }
}

// The type is mandatory and comes first, then an optional colour, then keywords up to the closing
// brace. An existing object keeps its colour, eccentricity and extinction where the script leaves
// them out.
PScattering *PPovParser::ParseScattering(PScattering *present) {
  PAutoPointer<PScattering> Scattering;
  HoldModifier(Scattering, present, 0x70160000);
  ExpectToken(tkScattering);
  ExpectOpeningBrace("scattering");
  // "<" opens the colour that may follow without a comma; truncated, as the renderer reads it.
  const int Type = TruncateToInt(ParseExpression(true, false).ToFloat());
  // The test sees the truncated value: 5.7 passes as 5, and 0.9 fails as 0. The accepted 1 to 5
  // are stored as 0 to 4.
  if (Type < 1 || Type > 5)
    RaiseError("scattering type choices are 1, 2, 3, 4 or 5");
  Scattering->SetScatteringType(static_cast<PScattering::Scattering_Type>(Type - 1));
  ParseOptionalComma();
  if (NextTokenIsColourKeyword() || NextTokenStartsExpression())
    ToColour(Scattering->Color, ParseColour());
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkRightCurly:
      return Scattering.release();
    case tkEccentricity:
      // The type was set from this same statement before the loop, so the test does not depend on
      // what an existing object held earlier.
      if (Scattering->ScatteringType() != PScattering::stHenyeyGreenstein)
        RaiseError("Eccentricity cannot be used with this scattering type");
      Scattering->SetEccentricity(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    case tkExtinction:
      Scattering->SetExtinction(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    default:
      RaiseNoClosingBrace("scattering");
    }
  }
}

PQuickColor *PPovParser::ParseQuickColor(PQuickColor *present) {
  PAutoPointer<PQuickColor> QuickColor;
  HoldModifier(QuickColor, present, 0x70150000);
  ExpectToken(tkQuickColor);
  // Replaces just the colour, in the caller's object when there is one.
  ToColour(QuickColor->Color, ParseColour());
  return QuickColor.release();
}

} // namespace RVL
