#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <sstream>

namespace RVL {

namespace {

// Counts one level of nested expressions for as long as it is being read.
class PDepthGuard {
public:
  explicit PDepthGuard(int &ADepth) : Depth(ADepth) { ++Depth; }
  ~PDepthGuard() { --Depth; }
  PDepthGuard(const PDepthGuard &) = delete;
  PDepthGuard &operator=(const PDepthGuard &) = delete;

private:
  int &Depth;
};

// The linear value of an sRGB-encoded channel, as the renderer decodes its srgb colours.
double SrgbToLinear(double Value) {
  return Value <= 0.04045 ? Value / 12.92 : std::pow((Value + 0.055) / 1.055, 2.4);
}

} // namespace

PPovVector PPovParser::ParseExpression(bool allowGreater, bool allowLess) {
  PDepthGuard Guard(FExpressionDepth);
  if (FExpressionDepth > MaxExpressionDepth)
    RaiseError("too deeply nested expression");
  PPovVector Value = ParseConditionalExpression(allowGreater, allowLess);
  // A whole value of a statement goes into the kernel's parameters, which hold numbers only; a
  // directive's values (#declare, #if, #debug ...) may be infinite, as the renderer's are.
  if (FExpressionDepth == 1 && !FStatementWords.empty())
    for (int i = 0; i < Value.Dimension(); ++i)
      if (!std::isfinite(Value[i]))
        RaiseError("value is not a finite number in '" + FStatementWords.back() + "'");
  return Value;
}

PPovVector PPovParser::ParseConditionalExpression(bool allowGreater, bool allowLess) {
  PPovVector Value;
  GetToken();
  const int First = FTokenizer.FToken;
  if (First == tkFloat || First == tkFloatId) {
    // Most operands are a number, literal or declared: read here as the levels below would read
    // it, token for token (the unary level hands it back, finding no sign, the primary level
    // takes it again and looks for a '.' after it), without passing down through each level.
    UngetToken();
    FComparedOperand = false;
    GetToken();
    Value = ParseFloatFunction();
    ParseDotSelector(Value);
    GetToken();
    ContinueBinaryExpression(Value, 1, allowGreater, allowLess);
  } else {
    UngetToken();
    Value = ParseBinaryExpression(1, allowGreater, allowLess);
  }
  GetToken();
  if (FTokenizer.FToken != tkQuestion) {
    UngetToken();
    return Value;
  }
  const bool Condition = Value.ToBool();
  // Both branches are read and evaluated; an error in the one not taken ends the import too.
  const PPovVector WhenTrue = ParseExpression(true, true);
  ExpectToken(tkColon);
  const PPovVector WhenFalse = ParseExpression(true, true);
  Value = Condition ? WhenTrue : WhenFalse;
  return Value;
}

namespace {

// The level at which Token binds as a binary operator (see ParseBinaryExpression); 0 for a token
// that is none, and for '<' and '>' where they end the expression.
int BinaryLevel(int Token, bool allowGreater, bool allowLess) {
  switch (Token) {
  case tkAmpersand:
  case tkBar:
    return 1;
  case tkEquals:
  case tkNotEqual:
  case tkLessEqual:
  case tkGreaterEqual:
    return 2;
  case tkLeftAngle:
    return allowLess ? 2 : 0;
  case tkRightAngle:
    return allowGreater ? 2 : 0;
  case tkPlus:
  case tkDash:
    return 3;
  case tkStar:
  case tkSlash:
    return 4;
  default:
    return 0;
  }
}

} // namespace

// One loop for every level rather than a function per level: each operand is followed by one
// look at the next token, not one at each level it passes on its way out.
PPovVector PPovParser::ParseBinaryExpression(int level, bool allowGreater, bool allowLess) {
  PPovVector Value = ParseUnaryExpression();
  GetToken();
  ContinueBinaryExpression(Value, level, allowGreater, allowLess);
  return Value;
}

void PPovParser::ContinueBinaryExpression(PPovVector &Value, int level, bool allowGreater,
                                          bool allowLess) {
  for (;;) {
    const int Token = FTokenizer.FToken;
    const int Level = BinaryLevel(Token, allowGreater, allowLess);
    if (Level < level || Level == 0) {
      UngetToken();
      return;
    }
    FComparedOperand = Level == 2 && Token != tkAmpersand && Token != tkBar;
    const PPovVector Right = Level < 4 ? ParseBinaryExpression(Level + 1, allowGreater, allowLess)
                                       : ParseUnaryExpression();
    switch (Token) {
    case tkAmpersand:
      Value = Value && Right;
      break;
    case tkBar:
      Value = Value || Right;
      break;
    case tkEquals:
      Value = Value == Right;
      break;
    case tkNotEqual:
      Value = Value != Right;
      break;
    case tkLessEqual:
      Value = Value <= Right;
      break;
    case tkGreaterEqual:
      Value = Value >= Right;
      break;
    case tkLeftAngle:
      Value = Value < Right;
      break;
    case tkRightAngle:
      Value = Value > Right;
      break;
    case tkPlus:
      Value += Right;
      break;
    case tkDash:
      Value -= Right;
      break;
    case tkStar:
      Value *= Right;
      break;
    default:
      Value /= Right;
      break;
    }
    GetToken();
  }
}

PPovVector PPovParser::ParseUnaryExpression() {
  bool Negate = false, Not = false, AnyPrefix = false;
  for (;;) {
    GetToken();
    const int Token = FTokenizer.FToken;
    if (Token == tkDash)
      Negate = !Negate;
    else if (Token == tkExclamation)
      Not = !Not;
    else if (Token != tkPlus) {
      UngetToken();
      break;
    }
    AnyPrefix = true;
  }
  PPovVector Value = ParsePrimaryExpression();
  if (Negate)
    Value = -Value;
  if (Not)
    Value = !Value;
  if (AnyPrefix)
    Value.SetFromIdentifier(false);
  return Value;
}

PPovVector PPovParser::ParsePrimaryExpression() {
  const bool Compared = FComparedOperand;
  FComparedOperand = false;
  GetToken();
  const int Token = FTokenizer.FToken;
  PPovVector Value;
  if (Token >= 0 && Token <= 61) {
    Value = ParseFloatFunction();
  } else if (Token >= 62 && Token <= 77) {
    Value = ParseVectorFunction();
  } else if (Token == tkLeftAngle) {
    UngetToken();
    Value = ParseVectorLiteral();
  } else if (Token == tkLeftParen) {
    UngetToken();
    Value = ParseParenthesisedExpression();
  } else if (Token == tkColorId) {
    const PColorSymbolData *Data = PColorSymbolData::Of(LastParsedSymbolData());
    RVL_PARSER_CHECK(Data != nullptr, "Data != NULL");
    const PColor &C = Data->Value;
    Value.SetComponent(0, C.Red());
    Value.SetComponent(1, C.Green());
    Value.SetComponent(2, C.Blue());
    Value.SetComponent(3, C.Filter());
    Value.SetComponent(4, C.Transmit());
    Value.SetFromIdentifier(true);
  } else {
    if (Token >= tkChr && Token <= tkVstr)
      RaiseStringOperand(Compared);
    RaiseExpected("numeric expression");
  }
  ParseDotSelector(Value);
  return Value;
}

void PPovParser::RaiseStringOperand(bool compared) {
  const std::string NotNumeric = ExpectedMessage("numeric expression");
  const std::string Refused =
      NotNumeric + ": string comparisons are not currently supported by Tavrel3D";
  if (compared)
    RaiseError(Refused);
  // The string on the left of a comparison: read it whole, then look for the operator.
  UngetToken();
  ParseStringExpression(false);
  GetToken();
  switch (FTokenizer.FToken) {
  case tkEquals:
  case tkNotEqual:
  case tkLessEqual:
  case tkGreaterEqual:
  case tkLeftAngle:
  case tkRightAngle:
    RaiseError(Refused);
  default:
    RaiseError(NotNumeric);
  }
}

void PPovParser::ParseDotSelector(PPovVector &value) {
  GetToken();
  if (FTokenizer.FToken != tkPeriod) {
    UngetToken();
    return;
  }
  GetToken();
  value = value.Component(FTokenizer.FToken);
}

PPovVector PPovParser::ParseParenthesisedExpression() {
  ExpectToken(tkLeftParen);
  PPovVector Value = ParseExpression(true, true);
  ExpectToken(tkRightParen);
  ParseDotSelector(Value);
  return Value;
}

PPovVector PPovParser::ParseVectorLiteral() {
  PPovVector Value;
  ExpectToken(tkLeftAngle);
  // The second component is mandatory, so '>' is still a comparison in the first.
  Value.SetComponent(0, ParseExpression(true, true).ToFloat());
  ParseOptionalComma();
  Value.SetComponent(1, ParseExpression(false, true).ToFloat());
  for (int i = 2; i < 5; ++i) {
    GetToken();
    const bool Comma = FTokenizer.FToken == tkComma;
    if (!Comma) {
      UngetToken();
    } else {
      // A ',' after the last component is passed, as povray passes it (a loop that writes
      // "<x, y, z,>" is read); the fifth component takes none.
      GetToken();
      UngetToken();
    }
    if (FTokenizer.FToken == tkRightAngle)
      break;
    Value.SetComponent(i, ParseExpression(false, true).ToFloat());
  }
  ExpectToken(tkRightAngle);
  return Value;
}

void PPovParser::ParseMatrix(Matrix4D &m) {
  ExpectToken(tkLeftAngle);
  m.LoadIdentity();
  for (int k = 0; k < 9; ++k) {
    m[k % 3][k / 3] = ParseExpression(true, true).ToFloat();
    ParseOptionalComma();
  }
  for (int Row = 0; Row < 3; ++Row) {
    m[Row][3] = ParseExpression(Row < 2, true).ToFloat();
    ParseOptionalComma();
  }
  ExpectToken(tkRightAngle);
  if (std::fabs(m.Det()) < 1e-7)
    RaiseError("singular matrix");
}

PPovVector PPovParser::ParseSoleArgument() {
  ExpectToken(tkLeftParen);
  PPovVector Value = ParseExpression(true, true);
  ExpectToken(tkRightParen);
  return Value;
}

PPovVector PPovParser::ParseFirstVectorArgument() {
  ExpectToken(tkLeftParen);
  return ParseExpression(true, false);
}

PPovVector PPovParser::ParseMiddleVectorArgument() {
  ParseOptionalComma();
  return ParseExpression(true, false);
}

PPovVector PPovParser::ParseLastArgument() {
  ParseOptionalComma();
  PPovVector Value = ParseExpression(true, true);
  ExpectToken(tkRightParen);
  return Value;
}

double PPovParser::ParseSoleFloatArgument() { return ParseSoleArgument().ToFloat(); }

double PPovParser::ParseFirstFloatArgument() {
  ExpectToken(tkLeftParen);
  return ParseExpression(true, true).ToFloat();
}

double PPovParser::ParseMiddleFloatArgument() {
  ParseOptionalComma();
  return ParseExpression(true, true).ToFloat();
}

double PPovParser::ParseLastFloatArgument() { return ParseLastArgument().ToFloat(); }

void PPovParser::ToVector3D(Vector3D &out, const PPovVector &v) {
  switch (v.Dimension()) {
  case 0:
    return;
  case 1:
    out = Vector3D(v[0], v[0], v[0]);
    return;
  case 2:
    out = Vector3D(v[0], v[1], 0);
    return;
  case 3:
    out = Vector3D(v[0], v[1], v[2]);
    return;
  case 4:
    RaiseError("3D vector expected but 4D vector found");
  default:
    RaiseError("3D vector expected but color found");
  }
}

void PPovParser::ToColour(PColor &out, const PPovVector &v) {
  if (v.Dimension() == 0)
    RaiseError("numeric expression expected");
  const int Broadcast = v.Dimension() == 1;
  out.SetRed(static_cast<float>(v[0]));
  out.SetGreen(static_cast<float>(v[Broadcast ? 0 : 1]));
  out.SetBlue(static_cast<float>(v[Broadcast ? 0 : 2]));
  out.SetFilter(static_cast<float>(v[Broadcast ? 0 : 3]));
  out.SetTransmit(static_cast<float>(v[Broadcast ? 0 : 4]));
}

// Each colour keyword sets its own channel. A float read first becomes five equal channels at
// once; a colour made of keywords alone is never broadcast, so "color red 1" is red and
// "color green 1 red 1" yellow.
PPovVector PPovParser::ParseColour() {
  PPovVector Value;
  bool NothingRead = true;
  auto FloatExpression = [this] { return ParseExpression(true, true).ToFloat(); };
  // rgb, rgbf, rgbft and rgbt: a float fills the channels the keyword names.
  auto Channels = [&](int Count, Parser_Warning Suspicious, bool TransmitLast) {
    // srgb, srgbf, srgbft and srgbt share the ids of their linear twins.
    const bool Srgb = FTokenizer.FText[0] == 's';
    PPovVector Read = ParseExpression(true, true);
    if (Srgb)
      for (int i = 0; i < std::min(Read.Dimension(), 3); ++i)
        Read.SetComponent(i, SrgbToLinear(Read[i]));
    if (Read.Dimension() == 1) {
      const double f = Read[0];
      Value = PPovVector();
      for (int i = 0; i < (TransmitLast ? 3 : Count); ++i)
        Value.SetComponent(i, f);
      if (TransmitLast)
        Value.SetComponent(4, f);
      else
        Value.SetDimension(Count);
    } else if (TransmitLast && Read.Dimension() == 4) {
      Value = PPovVector();
      for (int i = 0; i < 3; ++i)
        Value.SetComponent(i, Read[i]);
      Value.SetComponent(4, Read[3]);
    } else {
      if (Read.Dimension() != Count)
        Warning(Suspicious);
      Value = Read;
    }
  };
  for (;;) {
    if (NextTokenStartsExpression()) {
      if (!NothingRead)
        break;
      Value = ParseExpression(true, true);
      if (Value.Dimension() == 1) {
        const double f = Value[0];
        for (int i = 1; i < 5; ++i)
          Value.SetComponent(i, f);
      }
      NothingRead = false;
      continue;
    }
    GetToken();
    const int Token = FTokenizer.FToken;
    bool Stop = false;
    switch (Token) {
    case tkColor:
      Stop = !NothingRead;
      break;
    case tkRed:
      Value.SetComponent(0, FloatExpression());
      break;
    case tkGreen:
      Value.SetComponent(1, FloatExpression());
      break;
    case tkBlue:
      Value.SetComponent(2, FloatExpression());
      break;
    case tkFilter:
      Value.SetComponent(3, FloatExpression());
      break;
    case tkAlpha:
      Warning(pwAlphaUseTransmit);
      Value.SetComponent(4, FloatExpression());
      break;
    case tkTransmit:
      Value.SetComponent(4, FloatExpression());
      break;
    case tkRgb:
      if (!(Stop = !NothingRead))
        Channels(3, pwSuspiciousAfterRgb, false);
      break;
    case tkRgbf:
      if (!(Stop = !NothingRead))
        Channels(4, pwSuspiciousAfterRgbf, false);
      break;
    case tkRgbft:
      if (!(Stop = !NothingRead))
        Channels(5, pwSuspiciousAfterRgbft, false);
      break;
    case tkRgbt:
      if (!(Stop = !NothingRead))
        Channels(4, pwSuspiciousAfterRgbt, true);
      break;
    default:
      Stop = true;
      break;
    }
    if (Stop)
      break;
    if (Token != tkColor)
      NothingRead = false;
  }
  UngetToken();
  if (NothingRead)
    RaiseError("numeric expression expected");
  Value.SetDimension(5);
  Value.SetFromIdentifier(false);
  return Value;
}

namespace {

// Resets the parser when an evaluation ends, also by an exception.
class PResetAfterEvaluation {
public:
  explicit PResetAfterEvaluation(PPovParser &AParser) : Parser(AParser) {}
  ~PResetAfterEvaluation() { Parser.ResetAfterFailure(); }

private:
  PPovParser &Parser;
};

} // namespace

PPovVector PPovParser::EvaluateText(const std::string &text, bool colour) {
  Reset();
  PResetAfterEvaluation Guard(*this);
  std::istream *S = new std::istringstream(text, std::ios::binary);
  const std::string Name;
  EnterStream(Name, Streams.emplace(Name, PAutoPointer<std::istream>(S)).first->second.get());
  const PPovVector Value = colour ? ParseColour() : ParseExpression(true, true);
  GetToken();
  if (FTokenizer.FToken != tkEndOfFile)
    RaiseExpected("end of expression");
  return Value;
}

} // namespace RVL
