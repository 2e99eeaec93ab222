// Warps and classic turbulence of the pattern-bearing attributes.
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLParserOpticals.h"

#include <cmath>

namespace RVL {

namespace {

using ParserOpticals::CreatedOptical;

// Components this close to zero count as zero in repeat and flip vectors.
constexpr double WarpAxisEpsilon = 0.00001;

} // namespace

// Looks at the keyword that names the kind and puts it back, because each of the four readers
// starts with its own keyword. The braces belong to this method and the readers stop before the
// closing one. The warp stays in its holder until that brace has been read, and only then goes to
// the caller.
PPatternModifier *PPovParser::ParseWarp() {
  ExpectToken(tkWarp);
  ExpectOpeningBrace("warp");
  GetToken();
  PAutoPointer<PPatternModifier> Warp;
  switch (FTokenizer.FToken) {
  case tkCylindrical:
  case tkPlanar:
  case tkSpherical:
  case tkToroidal: {
    UngetToken();
    PAutoPointer<PPatternModifier> Read(ParseMappingWarp());
    Warp = Read;
    break;
  }
  case tkBlackHole: {
    UngetToken();
    PAutoPointer<PPatternModifier> Read(ParseBlackHoleWarp());
    Warp = Read;
    break;
  }
  case tkRepeat: {
    UngetToken();
    PAutoPointer<PPatternModifier> Read(ParseRepeatWarp());
    Warp = Read;
    break;
  }
  case tkTurbulence: {
    UngetToken();
    PAutoPointer<PPatternModifier> Read(ParseTurbulenceWarp());
    Warp = Read;
    break;
  }
  default:
    // An unknown kind is the script's fault: it is reported as such.
    RaiseExpected("warp type");
  }
  ExpectClosingBrace("warp");
  return Warp.release();
}

// Reads one of four mappings. The planar one takes two bare values and no keywords; the other
// three take keyword options in any order, where a repeated one overwrites the earlier value.
PWarpMapping *PPovParser::ParseMappingWarp() {
  PAutoPointer<PWarpMapping> Warp(CreatedOptical<PWarpMapping>(0x70070000));
  RVL_PARSER_CHECK(Warp.get() != nullptr, "Warp.get() != NULL");
  GetToken();
  switch (FTokenizer.FToken) {
  case tkCylindrical:
    Warp->SetMapping(PWarpMapping::wmCylindrical);
    break;
  case tkSpherical:
    Warp->SetMapping(PWarpMapping::wmSpherical);
    break;
  case tkToroidal:
    Warp->SetMapping(PWarpMapping::wmToroidal);
    break;
  case tkPlanar:
    Warp->SetMapping(PWarpMapping::wmPlanar);
    break;
  default:
    // ParseWarp comes here only for the four keywords above, so another token is an error in the
    // calling code and not in the script.
    RVL_PARSER_CHECK(false, "false && \"not here\"");
  }
  if (Warp->Mapping() == PWarpMapping::wmPlanar) {
    // The planar form takes its orientation and distance as bare values.
    if (NextTokenStartsExpression()) {
      ToVector3D(Warp->Orientation, ParseExpression(true, true));
      ParseOptionalComma();
      Warp->SetDistExp(static_cast<float>(ParseExpression(true, true).ToFloat()));
    }
    return Warp.release();
  }
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkOrientation:
      ToVector3D(Warp->Orientation, ParseExpression(true, true));
      break;
    case tkDistExp:
      Warp->SetDistExp(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    case tkMajorRadius:
      // The mapping is known by now because its keyword comes first, so the test does not depend
      // on the order of the options.
      if (Warp->Mapping() != PWarpMapping::wmToroidal)
        RaiseError("major radius modifier only allowed for toroidal mapping");
      Warp->SetMajorRadius(static_cast<float>(ParseExpression(true, true).ToFloat()));
      break;
    default:
      UngetToken();
      return Warp.release();
    }
  }
}

// A repeat or flip vector: three components at most, a single value filling all three.
Vector3D PPovParser::ParseWarpAxisVector() {
  const PPovVector Value = ParseExpression(true, true);
  // Checked before the conversion, while the number of components is still known; a value with
  // four or five components is refused here.
  if (Value.Dimension() > 3)
    RaiseError("vector expected but color found");
  Vector3D Result(0, 0, 0);
  ToVector3D(Result, Value);
  return Result;
}

// A warp repeats along one axis. The loop runs from x to z and overwrites axis and width each
// time, so the last axis that is not zero wins: repeat <2, 0, 3> gives axis z with width 3 and a
// warning. A single value fills all three components, so "repeat 2" gives axis z with width 2 and
// the same warning.
PWarpRepeat *PPovParser::ParseRepeatWarp() {
  PAutoPointer<PWarpRepeat> Warp(CreatedOptical<PWarpRepeat>(0x70040000));
  RVL_PARSER_CHECK(Warp.get() != nullptr, "Warp.get() != NULL");
  ExpectToken(tkRepeat);
  const Vector3D Repeat = ParseWarpAxisVector();
  int Axes = 0;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(Repeat[i]) > WarpAxisEpsilon) {
      // The epsilon test uses the magnitude, but the width keeps its sign.
      ++Axes;
      Warp->SetAxis(static_cast<PWarpRepeat::Cartesian_Axis>(i));
      Warp->SetWidth(static_cast<float>(Repeat[i]));
    }
  if (Axes > 1)
    Warning(pwRepeatVectorNotOnAxis);
  if (Axes == 0)
    RaiseError("no axis specified in repeat");
  for (;;) {
    GetToken();
    if (FTokenizer.FToken == tkFlip) {
      const Vector3D Flip = ParseWarpAxisVector();
      // Only whether a component is zero counts: flip <1, 0, -2> flips x and z. A second "flip"
      // replaces all three settings.
      Warp->SetFlipX(std::fabs(Flip[0]) > WarpAxisEpsilon);
      Warp->SetFlipY(std::fabs(Flip[1]) > WarpAxisEpsilon);
      Warp->SetFlipZ(std::fabs(Flip[2]) > WarpAxisEpsilon);
    } else if (FTokenizer.FToken == tkOffset) {
      ToVector3D(Warp->Offset, ParseExpression(true, true));
    } else {
      UngetToken();
      return Warp.release();
    }
  }
}

// Location and radius are required and come first, with an optional comma between them; the
// remaining options follow in any order.
PWarpBlackHole *PPovParser::ParseBlackHoleWarp() {
  PAutoPointer<PWarpBlackHole> Warp(CreatedOptical<PWarpBlackHole>(0x70050000));
  RVL_PARSER_CHECK(Warp.get() != nullptr, "Warp.get() != NULL");
  // The renderer's falloff, which the kernel's default differs from.
  Warp->SetFallOff(2.0f);
  auto Float = [this] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  ExpectToken(tkBlackHole);
  ToVector3D(Warp->Location, ParseExpression(true, true));
  ParseOptionalComma();
  Warp->SetRadius(Float());
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkInverse:
      Warp->SetInverseFlag(true);
      break;
    case tkRepeat:
      // The flag and the spacing vector go together; the keyword sets both.
      Warp->SetRepeatFlag(true);
      ToVector3D(Warp->Repeat, ParseExpression(true, true));
      break;
    case tkStrength:
      Warp->SetStrength(Float());
      break;
    case tkFalloff:
      Warp->SetFallOff(Float());
      break;
    case tkTurbulence:
      ToVector3D(Warp->Turbulence, ParseExpression(true, true));
      break;
    default:
      UngetToken();
      return Warp.release();
    }
  }
}

// Reads the form inside warp braces, which starts with the keyword and its vector. ParseTurbulence
// below reads the classic form, where the same options stand among other modifiers.
PWarpTurbulence *PPovParser::ParseTurbulenceWarp() {
  PAutoPointer<PWarpTurbulence> Warp(CreatedOptical<PWarpTurbulence>(0x70060000));
  RVL_PARSER_CHECK(Warp.get() != nullptr, "Warp.get() != NULL");
  auto Float = [this] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  ExpectToken(tkTurbulence);
  ToVector3D(Warp->Turbulence, ParseExpression(true, true));
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkOctaves:
      // Truncated, as the renderer reads it.
      Warp->SetOctaves(TruncateToInt(ParseExpression(true, true).ToFloat()));
      break;
    case tkOmega:
      Warp->SetOmega(Float());
      break;
    case tkLambda:
      Warp->SetLambda(Float());
      break;
    default:
      UngetToken();
      return Warp.release();
    }
  }
}

// Continues with the object in present or, if that is null, creates one. Options that do not occur
// keep their values, so several calls can build up one turbulence. An object is returned even if
// no keyword was found.
PTurbulence *PPovParser::ParseTurbulence(PTurbulence *present) {
  PAutoPointer<PTurbulence> Turbulence;
  if (present != nullptr) {
    Turbulence.Reset(present, false);
  } else {
    PAutoPointer<PTurbulence> Made(CreatedOptical<PTurbulence>(0x70080000));
    RVL_PARSER_CHECK(Made.get() != nullptr, "Turbulence.get() != NULL");
    Turbulence = Made;
  }
  auto Float = [this] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkTurbulence:
      ToVector3D(Turbulence->Turbulence, ParseExpression(true, true));
      break;
    case tkOctaves:
      Turbulence->SetOctaves(TruncateToInt(ParseExpression(true, true).ToFloat()));
      break;
    case tkOmega:
      Turbulence->SetOmega(Float());
      break;
    case tkLambda:
      Turbulence->SetLambda(Float());
      break;
    default:
      UngetToken();
      return Turbulence.release();
    }
  }
}

} // namespace RVL
