/*
 * Computes a text formula in one pass, without a syntax tree: the scanner cuts characters into
 * tokens, the evaluator's GetToken turns words into keywords or known identifiers, and one method
 * per precedence level calls the next tighter one and returns an operand, a number or a vector.
 * The levels share a single pushed-back token: a method that reads a token it can't use calls
 * UngetToken and returns, and its caller reads it again. Errors travel as parser or numeric
 * exceptions, which Parse reports through OnError unless RaiseExceptions is set. Identifiers are
 * pushed before Parse and survive it.
 */
#include "Tavrel3D_Controls/RVLExpressionEvaluator.h"

#include "Tavrel_Math/Tavrel3DMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace RVL {

using TEvaluator = TRVLExpressionEvaluator;
using TOperand = TRVLExpressionEvaluator::TRVLOperand;

namespace {

constexpr double Pi = 3.141592653589793;
// Full expressions that may be open at once: the whole text and 256 nested sub-expressions.
constexpr int MaxDepth = 257;
// The longest token text, not counting its terminator.
constexpr int MaxText = 255;

// Raised for values that the arithmetic refuses. ScannerError and Error raise the other exception
// type, and Parse has a handler for each.
[[noreturn]] void NumericError(const char *Message) {
  throw TEvaluator::RVLNumericException(Message);
}

[[noreturn]] void ScannerError(const char *Message) {
  throw TEvaluator::RVLParserException(Message);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// A finite number truncated toward zero to a 32-bit integer, saturating at the limits.
double SaturatedInt(double Value) {
  // The limits are tested before truncating, so an infinity comes back as a limit too: 3e9 gives
  // 2147483647 and -2.7 gives -2. For the finite numbers that operator int passes in, the result
  // fits its cast.
  if (Value >= 2147483647.0)
    return 2147483647.0;
  if (Value <= -2147483648.0)
    return -2147483648.0;
  return std::trunc(Value);
}

// The value of a float literal's text: its longest numeric prefix (digits, a decimal point,
// digits, and an exponent only when digits follow it), 0 when there is none. A literal beyond the
// range of doubles gives an infinity, which the operand then refuses; one below it gives 0.
double LiteralValue(const char *Text) {
  // The buffer can't overflow, because a token has at most MaxText characters and each of them
  // adds at most one here. Of 1.5e+3 it receives 1.5e3, and of 2. or 2e just 2.
  char Buffer[MaxText + 8];
  int Length = 0;
  const char *p = Text;
  bool Digits = false;
  while (IsDigit(*p)) {
    Buffer[Length++] = *p++;
    Digits = true;
  }
  if (*p == '.') {
    ++p;
    if (IsDigit(*p))
      Buffer[Length++] = '.';
    while (IsDigit(*p)) {
      Buffer[Length++] = *p++;
      Digits = true;
    }
  }
  if (!Digits)
    return 0.0;
  bool NegativeExponent = false;
  if (*p == 'e' || *p == 'E') {
    const char *q = p + 1;
    if (*q == '+' || *q == '-')
      ++q;
    if (IsDigit(*q)) {
      NegativeExponent = p[1] == '-';
      Buffer[Length++] = 'e';
      if (NegativeExponent)
        Buffer[Length++] = '-';
      while (IsDigit(*q))
        Buffer[Length++] = *q++;
    }
  }
  double Value = 0.0;
  const std::from_chars_result Result = std::from_chars(Buffer, Buffer + Length, Value);
  // from_chars leaves Value untouched when the number is out of range, so the exponent's sign
  // tells the two cases apart: 1e-999 gives 0 and 1e999 an infinity. Without an exponent, 255
  // characters can't reach either end of the range.
  if (Result.ec == std::errc::result_out_of_range)
    return NegativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
  return Value;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Exceptions

TEvaluator::RVLParserException::RVLParserException(std::string Message)
    : FMessage(std::move(Message)) {}
TEvaluator::RVLParserException::~RVLParserException() = default;
const char *TEvaluator::RVLParserException::what() const noexcept { return FMessage.c_str(); }

TEvaluator::RVLNumericException::RVLNumericException(std::string Message)
    : FMessage(std::move(Message)) {}
TEvaluator::RVLNumericException::~RVLNumericException() = default;
const char *TEvaluator::RVLNumericException::what() const noexcept { return FMessage.c_str(); }

// ---------------------------------------------------------------------------------------------
// Operand

TOperand::TRVLOperand() : FComponents{0.0, 0.0, 0.0, 0.0, 0.0}, FDim(0) {}

// Refuses NaN as well as infinities, so the functions below can wrap a result directly: exp(1000)
// overflows to an infinity, and the error comes from here.
TOperand::TRVLOperand(double Value) : FComponents{Value, 0.0, 0.0, 0.0, 0.0}, FDim(1) {
  if (!std::isfinite(Value))
    NumericError("float overflow");
}

TOperand::TRVLOperand(Unitary_Vectors Unit) : FComponents{0.0, 0.0, 0.0, 0.0, 0.0}, FDim(0) {
  // The component each unit vector sets and the size of the vector it makes, in the order of
  // Unitary_Vectors: x, y and z are three-vectors, t a four-vector, u and v two-vectors.
  struct PUnit {
    int Index;
    int Dim;
  };
  static const PUnit Units[] = {{0, 3}, {1, 3}, {2, 3}, {3, 4}, {0, 2}, {1, 2}};
  static_assert(X == 0 && Y == 1 && Z == 2 && T == 3 && U == 4 && V == 5,
                "the table follows Unitary_Vectors");
  const int I = static_cast<int>(Unit);
  if (I >= 0 && I < static_cast<int>(sizeof Units / sizeof Units[0])) {
    // Fills one place and leaves the others 0: T becomes <0, 0, 0, 1> with size 4, U becomes <1,
    // 0> with size 2.
    FComponents[Units[I].Index] = 1.0;
    FDim = Units[I].Dim;
    return;
  }
  ScannerError("Internal");
}

void TOperand::SetDim(int Dim) { FDim = std::clamp(Dim, 0, 5); }

// The checks' condition text is fixed, spacing included.
// clang-format off
double TOperand::GetComponent(int i) const {
  RVL_PRECONDITION(i>=0 && i<5);
  return FComponents[i];
}

void TOperand::SetComponent(int i, double Value) {
  RVL_PRECONDITION(i>=0 && i<5);
  FComponents[i] = Value;
  // Writing beyond the current size enlarges the operand, writing inside it leaves the size alone.
  // ParseVectorLiteral gets the size of its vector this way.
  if (FDim < i + 1)
    FDim = i + 1;
}
// clang-format on

double TOperand::GetComponent(Expression_Token Selector) const {
  // Stays -1 for a token that selects nothing, which the check after the switch refuses;
  // ALPHA_TOKEN is one of these.
  int Index = -1;
  switch (Selector) {
  case X_TOKEN:
  case U_TOKEN:
  case RED_TOKEN:
    Index = 0;
    break;
  case Y_TOKEN:
  case V_TOKEN:
  case GREEN_TOKEN:
    Index = 1;
    break;
  case Z_TOKEN:
  case BLUE_TOKEN:
    Index = 2;
    break;
  case T_TOKEN:
  case FILTER_TOKEN:
    Index = 3;
    break;
  case TRANSMIT_TOKEN:
    Index = 4;
    break;
  case GRAY_TOKEN:
    if (FDim == 1)
      return 0.297 * FComponents[0];
    if (FDim == 2)
      return 0.297 * FComponents[0] + 0.589 * FComponents[1];
    // The three weights add up to 1, so <1, 1, 1> gives 1. A fourth and a fifth component have no
    // influence.
    return 0.297 * FComponents[0] + 0.589 * FComponents[1] + 0.114 * FComponents[2];
  default:
    break;
  }
  // Place 0 can be read from an operand of any size, the others only when the size reaches them:
  // (5).x is 5, while (5).y and <1, 2>.z raise.
  if (Index < 0 || (Index > 0 && FDim <= Index))
    NumericError("dot operator bad operand");
  return FComponents[Index];
}

double TOperand::SqrLength() const {
  // Only three components count, so the filter and transmit parts of a colour add nothing to the
  // length.
  return FComponents[0] * FComponents[0] + FComponents[1] * FComponents[1] +
         FComponents[2] * FComponents[2];
}

double TOperand::Length() const { return std::sqrt(SqrLength()); }

// Divides each component by the length, so <3, 4> becomes <0.6, 0.8>. A vector of length zero has
// no direction, and the division raises for it.
void TOperand::Normalize() { *this /= TRVLOperand(Length()); }

// Turns the first three components about the axis by an angle in degrees. It is Rodrigues' formula
// with the signs of the sine terms reversed, so 90 degrees about <0, 0, 1> take <1, 0, 0> to <0,
// -1, 0>. The axis must have length 1, otherwise the result is distorted; nothing here checks
// that. The size and the last two components stay as they are.
void TOperand::Rotate(double angle, double ax, double ay, double az) {
  const double r = angle * Pi * (1.0 / 180.0);
  const double sn = std::sin(r);
  const double cs = std::cos(r);
  const double h = 1.0 - cs;
  // Copies, because each new component is computed from all three old ones.
  const double x = FComponents[0];
  const double y = FComponents[1];
  const double z = FComponents[2];
  FComponents[0] =
      (cs + h * ax * ax) * x + (h * ax * ay + sn * az) * y + (h * ax * az - sn * ay) * z;
  FComponents[1] =
      (h * ax * ay - sn * az) * x + (cs + h * ay * ay) * y + (h * ay * az + sn * ax) * z;
  FComponents[2] =
      (h * ax * az + sn * ay) * x + (h * ay * az - sn * ax) * y + (cs + h * az * az) * z;
}

void TOperand::Rotate(double angle, const TRVLOperand &axis) {
  Rotate(angle, axis.FComponents[0], axis.FComponents[1], axis.FComponents[2]);
}

TOperand &TOperand::operator=(double Value) {
  if (!std::isfinite(Value))
    NumericError("float overflow");
  FComponents[0] = Value;
  FDim = 1;
  return *this;
}

TOperand &TOperand::operator=(const TRVLOperand &Other) {
  // Assignment can widen the target but doesn't narrow it: an operand holding the number 7
  // assigned to <1, 2> gives <7, 0>, still of size 2. Copy construction, in contrast, takes over
  // the size exactly.
  std::copy(Other.FComponents, Other.FComponents + 5, FComponents);
  FDim = std::max(FDim, Other.FDim);
  return *this;
}

// Applies op component by component, and the result has the larger of the two sizes. A number is
// paired with each component of a vector, so 2 * <1, 2, 3> is <2, 4, 6>. Between two vectors the
// places are paired directly: <1, 2> + <1, 1, 1> is <2, 3, 1>. Sum, difference, product and the
// comparisons are built on this; division has its own checks.
template <class Op> TOperand &TOperand::Combine(const TRVLOperand &b, Op op) {
  if (FDim == 1 && b.FDim == 1) {
    FComponents[0] = op(FComponents[0], b.FComponents[0]);
  } else if (FDim == 1) {
    // Saved first, because the first round of the loop overwrites FComponents[0].
    const double a0 = FComponents[0];
    for (int i = 0; i < 5; ++i)
      FComponents[i] = op(a0, b.FComponents[i]);
  } else if (b.FDim == 1) {
    for (int i = 0; i < 5; ++i)
      FComponents[i] = op(FComponents[i], b.FComponents[0]);
  } else {
    for (int i = 0; i < 5; ++i)
      FComponents[i] = op(FComponents[i], b.FComponents[i]);
  }
  FDim = std::max(FDim, b.FDim);
  return *this;
}

TOperand &TOperand::operator+=(const TRVLOperand &b) {
  return Combine(b, [](double x, double y) { return x + y; });
}

TOperand &TOperand::operator-=(const TRVLOperand &b) {
  return Combine(b, [](double x, double y) { return x - y; });
}

TOperand &TOperand::operator*=(const TRVLOperand &b) {
  return Combine(b, [](double x, double y) { return x * y; });
}

TOperand &TOperand::operator/=(const TRVLOperand &b) {
  // The divisor components that a shorter vector lacks count as zero.
  if (FDim > b.FDim && b.FDim != 1)
    NumericError("float division by zero");
  // Places beyond the size can hold leftovers, as 2 + <1, 2> writes a 2 into the third one too.
  // They are cleared before the size may grow over them.
  for (int i = std::max(FDim, 0); i < 5; ++i)
    FComponents[i] = 0.0;
  FDim = std::max(FDim, b.FDim);
  for (int i = 0; i < FDim; ++i) {
    const double Divisor = b.FDim == 1 ? b.FComponents[0] : b.FComponents[i];
    // One component near zero is enough to refuse the whole division: <4, 6> / <2, 0> raises,
    // although 4 / 2 could be computed.
    if (std::fabs(Divisor) <= 1.5e-45)
      NumericError("float division by zero");
    const double Quotient = FComponents[i] / Divisor;
    if (std::isinf(Quotient))
      NumericError("float overflow");
    if (std::isnan(Quotient))
      NumericError("float division by zero");
    FComponents[i] = Quotient;
  }
  return *this;
}

TOperand::operator double() const {
  // This cast is how the parser refuses a vector where it needs a number: sqrt(<1, 2>) and <1, 2>
  // ? 3 : 4 both end here.
  if (FDim != 1)
    NumericError("float expected");
  if (!std::isfinite(FComponents[0]))
    NumericError("float overflow");
  return FComponents[0];
}

// A number within 1e-5 of zero counts as false, so 0.000001 ? 1 : 2 gives 2. operator!, LogicalAnd
// and LogicalOr test for exact zero instead, so 0.000001 & 1 gives 1.
TOperand::operator bool() const { return std::fabs(static_cast<double>(*this)) > 1e-5; }

TOperand::operator int() const {
  const double Value = static_cast<double>(*this);
  // Halves are rounded away from zero: 2.5 becomes 3.0 and is cut to 3, -2.5 becomes -3.0 and is
  // cut to -3.
  return static_cast<int>(SaturatedInt(Value >= 0.0 ? Value + 0.5 : Value - 0.5));
}

TOperand TOperand::operator-() const {
  TRVLOperand Result(*this);
  for (double &Component : Result.FComponents)
    Component = -Component;
  return Result;
}

TOperand TOperand::operator!() const {
  TRVLOperand Result(*this);
  for (double &Component : Result.FComponents)
    Component = Component == 0.0 ? 1.0 : 0.0;
  return Result;
}

// Works on a copy of a and answers with 1 or 0 per component, not with one verdict: <1, 2> = <1,
// 3> gives <1, 0>. Such a vector can't serve as a condition, since the cast to bool needs size 1.
template <class Op> TOperand TOperand::Compare(const TRVLOperand &a, const TRVLOperand &b, Op op) {
  return TRVLOperand(a).Combine(b, [op](double x, double y) { return op(x, y) ? 1.0 : 0.0; });
}

TOperand operator==(const TOperand &a, const TOperand &b) {
  return TOperand::Compare(a, b, [](double x, double y) { return std::fabs(x - y) < 1e-5; });
}

TOperand operator!=(const TOperand &a, const TOperand &b) {
  return TOperand::Compare(a, b, [](double x, double y) { return std::fabs(x - y) >= 1e-5; });
}

TOperand operator<(const TOperand &a, const TOperand &b) {
  return TOperand::Compare(a, b, [](double x, double y) { return x < y; });
}

TOperand operator<=(const TOperand &a, const TOperand &b) {
  return TOperand::Compare(a, b, [](double x, double y) { return x <= y; });
}

TOperand operator>(const TOperand &a, const TOperand &b) {
  return TOperand::Compare(a, b, [](double x, double y) { return x > y; });
}

TOperand operator>=(const TOperand &a, const TOperand &b) {
  return TOperand::Compare(a, b, [](double x, double y) { return x >= y; });
}

TOperand LogicalAnd(const TOperand &a, const TOperand &b) {
  return TOperand::Compare(a, b, [](double x, double y) { return x != 0.0 && y != 0.0; });
}

TOperand LogicalOr(const TOperand &a, const TOperand &b) {
  return TOperand::Compare(a, b, [](double x, double y) { return x != 0.0 || y != 0.0; });
}

TOperand CrossProduct(const TOperand &a, const TOperand &b) {
  if (a.FDim > 3 || b.FDim > 3)
    NumericError("vector expected but color found");
  const auto Widen = [](const TOperand &v, double(&w)[3]) {
    if (v.FDim == 1) {
      // A number stands for all three components, while a pair is completed with a zero z.
      w[0] = w[1] = w[2] = v.FComponents[0];
    } else {
      w[0] = v.FComponents[0];
      w[1] = v.FComponents[1];
      w[2] = v.FDim == 2 ? 0.0 : v.FComponents[2];
    }
  };
  double A[3];
  double B[3];
  Widen(a, A);
  Widen(b, B);
  TOperand Result;
  // For vcross(x, y), A is {1, 0, 0} and B is {0, 1, 0}, which leaves 1 * 1 - 0 * 0 in the third
  // place and gives <0, 0, 1>.
  Result.FComponents[0] = A[1] * B[2] - A[2] * B[1];
  Result.FComponents[1] = A[2] * B[0] - A[0] * B[2];
  Result.FComponents[2] = A[0] * B[1] - A[1] * B[0];
  Result.FDim = 3;
  return Result;
}

// ---------------------------------------------------------------------------------------------
// Scanner

TEvaluator::TRVLScanner::TRVLScanner()
    : FPosition(0), FChar(0), FLine(0), FTokenText{}, FTextLength(0), FToken(IDENTIFIER_TOKEN),
      FDecimalComma(false), FAtEnd(false) {}

TEvaluator::TRVLScanner::~TRVLScanner() = default;

void TEvaluator::TRVLScanner::SetExpression(const std::string &Expression) {
  FExpression = Expression;
  Reset();
}

// Rewinds to the first character but keeps the expression, so Parse can run repeatedly on the same
// text. FDecimalComma isn't touched, because the evaluator sets it before each scan.
void TEvaluator::TRVLScanner::Reset() {
  FPosition = 0;
  FChar = 0;
  FLine = 0;
  ClearText();
  AddNullTerminator();
  FToken = IDENTIFIER_TOKEN;
  FAtEnd = false;
}

// Reading past the end gives 0 with FAtEnd set and leaves FPosition alone, so it can be repeated.
// A NUL inside the text gives 0 as well, but with FAtEnd clear. FChar receives the character too,
// whichever variable the caller passes.
void TEvaluator::TRVLScanner::GetChar(char &c) {
  if (FPosition < static_cast<int>(FExpression.size())) {
    c = FExpression[FPosition++];
    FAtEnd = false;
  } else {
    c = 0;
    FAtEnd = true;
  }
  FChar = c;
}

// At the end no character was consumed, so there is nothing to step back over. FChar keeps its
// value; the character is read again by the next GetChar.
void TEvaluator::TRVLScanner::UngetChar() {
  if (!FAtEnd && FPosition > 0)
    --FPosition;
}

bool TEvaluator::TRVLScanner::NextIsDigit() const {
  return FPosition < static_cast<int>(FExpression.size()) && IsDigit(FExpression[FPosition]);
}

void TEvaluator::TRVLScanner::ClearText() { FTextLength = 0; }

// Appends FChar, the character read last. The limit of 255 characters means that AddNullTerminator
// writes to index 255 at the most.
void TEvaluator::TRVLScanner::PushChar(const char *TooLongMessage) {
  if (FTextLength >= MaxText)
    ScannerError(TooLongMessage);
  FTokenText[FTextLength++] = FChar;
}

void TEvaluator::TRVLScanner::AddNullTerminator() { FTokenText[FTextLength] = 0; }

// On return FChar holds the first character that is no blank, already consumed, or 0 at the end.
// Line breaks are counted from 0 on the way, which gives the error messages their line.
void TEvaluator::TRVLScanner::SkipSpaces() {
  GetChar(FChar);
  for (;;) {
    switch (FChar) {
    case ' ':
    case '\t':
    case '\v':
      GetChar(FChar);
      break;
    case '\n':
      ++FLine;
      GetChar(FChar);
      break;
    case '\r':
      // CR LF is one line break.
      ++FLine;
      GetChar(FChar);
      if (FChar == '\n')
        GetChar(FChar);
      break;
    default:
      return;
    }
  }
}

// Starts behind the opening mark. Comments nest: with one inner comment the depth goes 1, 2, 1, 0,
// and only the last closing mark returns. A character that completes no mark is put back, so two
// stars followed by a slash still close the comment.
void TEvaluator::TRVLScanner::SkipCComment() {
  int Depth = 1;
  char c = 0;
  for (;;) {
    GetChar(c);
    if (c == 0 && FAtEnd)
      ScannerError("No matching '*/'");
    if (c == '\n') {
      ++FLine;
    } else if (c == '/') {
      GetChar(c);
      if (c == '*')
        ++Depth;
      else
        UngetChar();
    } else if (c == '*') {
      GetChar(c);
      if (c == '/') {
        if (--Depth == 0)
          return;
      } else {
        UngetChar();
      }
    }
  }
}

// The end of the text is a valid end here, while SkipCComment raises for it. The line break is
// consumed, so it has to be counted here; SkipSpaces won't see it.
void TEvaluator::TRVLScanner::SkipCppComment() {
  char c = 0;
  for (;;) {
    GetChar(c);
    if (c == '\n') {
      ++FLine;
      return;
    }
    if (c == 0 && FAtEnd)
      return;
  }
}

void TEvaluator::TRVLScanner::ReadSymbol() {
  // GetToken has already stored the first letter and the loop stores it again, so the text must
  // start empty.
  ClearText();
  bool Capitals = false;
  while (IsLetter(FChar) || IsDigit(FChar)) {
    PushChar("Too long identifier");
    if (FChar >= 'A' && FChar <= 'Z')
      Capitals = true;
    GetChar(FChar);
  }
  UngetChar();
  AddNullTerminator();
  // The keywords are all lower case, so a capital letter rules them out: Sin isn't the sine
  // function but goes straight to the identifiers.
  FToken = Capitals ? CAPS_IDENTIFIER_TOKEN : IDENTIFIER_TOKEN;
}

// Continues from the first character, which GetToken has stored. The states are passed only
// forwards: 12.5e-3 goes through Integer, Fraction, ExponentSign and Exponent. The text may stop
// halfway, as in 2e, and LiteralValue then uses the part that is a number. A point without a digit
// behind it is the component selector and no number.
void TEvaluator::TRVLScanner::ReadFloat() {
  enum { Integer, Fraction, ExponentSign, Exponent } State = Integer;
  if (FChar == '.') {
    if (!NextIsDigit()) {
      AddNullTerminator();
      FToken = PERIOD_TOKEN;
      return;
    }
    State = Fraction;
  }
  for (;;) {
    GetChar(FChar);
    if (FChar == 0 && FAtEnd)
      break;
    bool Taken = true;
    switch (State) {
    case Integer:
      if (FChar == '.') {
        State = Fraction;
      } else if (FChar == 'e' || FChar == 'E') {
        State = ExponentSign;
      } else if (FChar == ',' && FDecimalComma && NextIsDigit()) {
        // The locale's decimal comma: kept as the point the number is read with.
        FChar = '.';
        State = Fraction;
      } else {
        Taken = IsDigit(FChar);
      }
      break;
    case Fraction:
      if (FChar == 'e' || FChar == 'E')
        State = ExponentSign;
      else
        Taken = IsDigit(FChar);
      break;
    case ExponentSign:
      Taken = IsDigit(FChar) || FChar == '+' || FChar == '-';
      if (Taken)
        State = Exponent;
      break;
    case Exponent:
      Taken = IsDigit(FChar);
      break;
    }
    if (!Taken) {
      // The character that ends the number belongs to the next token.
      UngetChar();
      break;
    }
    PushChar("Too long float literal");
  }
  AddNullTerminator();
  FToken = FLOAT_TOKEN;
}

void TEvaluator::TRVLScanner::GetToken() {
  for (;;) {
    SkipSpaces();
    ClearText();
    if (FChar == 0) {
      // A NUL inside the text is no end: nothing may hide after it.
      if (!FAtEnd)
        ScannerError("Ilegal character in file");
      AddNullTerminator();
      FToken = END_OF_FILE_TOKEN;
      return;
    }
    PushChar("Too long identifier");
    if (IsLetter(FChar)) {
      ReadSymbol();
      return;
    }
    if (IsDigit(FChar) || FChar == '.') {
      ReadFloat();
      return;
    }
    // Saved, because GetChar(c) below overwrites FChar as well.
    const char First = FChar;
    char c = 0;
    switch (First) {
    case '/':
      GetChar(c);
      if (c == '*') {
        // A comment yields no token, so the loop starts over behind it, including the skipping of
        // blanks.
        SkipCComment();
        continue;
      }
      if (c == '/') {
        SkipCppComment();
        continue;
      }
      UngetChar();
      FToken = SLASH_TOKEN;
      break;
    case '!':
    case '<':
    case '>':
      GetChar(c);
      if (c == '=') {
        // FChar is the equals sign that GetChar(c) has just read, so the token text becomes both
        // characters.
        PushChar("Too long identifier");
        FToken = First == '!' ? NOT_EQUAL_TOKEN : First == '<' ? REL_LE_TOKEN : REL_GE_TOKEN;
      } else {
        UngetChar();
        FToken = First == '!'   ? EXCLAMATION_TOKEN
                 : First == '<' ? LEFT_ANGLE_TOKEN
                                : RIGHT_ANGLE_TOKEN;
      }
      break;
    case '&':
      FToken = AMPERSAND_TOKEN;
      break;
    case '|':
      FToken = BAR_TOKEN;
      break;
    case '?':
      FToken = QUESTION_TOKEN;
      break;
    case ':':
      FToken = COLON_TOKEN;
      break;
    case ',':
      FToken = COMMA_TOKEN;
      break;
    case '-':
      FToken = DASH_TOKEN;
      break;
    case '+':
      FToken = PLUS_TOKEN;
      break;
    case '*':
      FToken = STAR_TOKEN;
      break;
    case '=':
      FToken = EQUALS_TOKEN;
      break;
    case '(':
      FToken = LEFT_PAREN_TOKEN;
      break;
    case ')':
      FToken = RIGHT_PAREN_TOKEN;
      break;
    case '"':
      FToken = DOUBLE_QUOTE_TOKEN;
      break;
    case '#':
      FToken = HASH_TOKEN;
      break;
    case '$':
      FToken = DOLLAR_TOKEN;
      break;
    case '%':
      FToken = PERCENT_TOKEN;
      break;
    case '\'':
      FToken = SINGLE_QUOTE_TOKEN;
      break;
    case ';':
      FToken = SEMI_COLON_TOKEN;
      break;
    case '@':
      FToken = AT_TOKEN;
      break;
    case '[':
      FToken = LEFT_SQUARE_TOKEN;
      break;
    case '\\':
      FToken = BACK_SLASH_TOKEN;
      break;
    case ']':
      FToken = RIGHT_SQUARE_TOKEN;
      break;
    case '^':
      FToken = HAT_TOKEN;
      break;
    case '`':
      FToken = GRAVE_TOKEN;
      break;
    case '{':
      FToken = LEFT_CURLY_TOKEN;
      break;
    case '}':
      FToken = RIGHT_CURLY_TOKEN;
      break;
    case '~':
      FToken = TILDE_TOKEN;
      break;
    default:
      ScannerError("Ilegal character in file");
    }
    AddNullTerminator();
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Evaluator

// One full expression being read; refuses hostile nesting before it exhausts the stack.
class TRVLExpressionEvaluator::TNesting {
public:
  explicit TNesting(TRVLExpressionEvaluator &Evaluator) : FEvaluator(Evaluator) {
    if (++FEvaluator.FDepth > MaxDepth) {
      // No destructor runs for an object whose constructor throws, so the count is taken back by
      // hand.
      --FEvaluator.FDepth;
      FEvaluator.Error("expression nested too deeply");
    }
  }
  ~TNesting() { --FEvaluator.FDepth; }
  TNesting(const TNesting &) = delete;
  TNesting &operator=(const TNesting &) = delete;

private:
  TRVLExpressionEvaluator &FEvaluator;
};

// An argument list or a vector literal being read, in which a comma always separates.
class TRVLExpressionEvaluator::TListContext {
public:
  TListContext(TRVLExpressionEvaluator &Evaluator, bool Active)
      : FEvaluator(Evaluator), FActive(Active) {
    // A counter instead of a flag keeps an outer list in force when an inner one closes: in max(1,
    // min(2,3), 4,5) the last comma still separates two arguments.
    if (FActive)
      ++FEvaluator.FListDepth;
  }
  ~TListContext() {
    if (FActive)
      --FEvaluator.FListDepth;
  }
  TListContext(const TListContext &) = delete;
  TListContext &operator=(const TListContext &) = delete;

private:
  TRVLExpressionEvaluator &FEvaluator;
  bool FActive;
};

TEvaluator::TRVLExpressionEvaluator()
    : RaiseExceptions(false), FUnget(false), FPreviousLine(0), FDecimalComma(false), FDepth(0),
      FListDepth(0) {
  InitializeMap();
}

TEvaluator::~TRVLExpressionEvaluator() = default;

void TEvaluator::InitializeMap() {
  static const std::pair<const char *, Expression_Token> Keywords[] = {
      {"abs", ABS_TOKEN},
      {"acos", ACOS_TOKEN},
      {"acosh", ACOSH_TOKEN},
      {"asin", ASIN_TOKEN},
      {"asinh", ASINH_TOKEN},
      {"atan", ATAN_TOKEN},
      {"atan2", ATAN2_TOKEN},
      {"atanh", ATANH_TOKEN},
      {"ceil", CEIL_TOKEN},
      {"cos", COS_TOKEN},
      {"cosh", COSH_TOKEN},
      {"degrees", DEGREES_TOKEN},
      {"div", DIV_TOKEN},
      {"exp", EXP_TOKEN},
      {"floor", FLOOR_TOKEN},
      {"int", INT_TOKEN},
      {"ln", LN_TOKEN},
      {"log", LOG_TOKEN},
      {"max", MAX_TOKEN},
      {"min", MIN_TOKEN},
      {"mod", MOD_TOKEN},
      {"pow", POW_TOKEN},
      {"radians", RADIANS_TOKEN},
      {"select", SELECT_TOKEN},
      {"sin", SIN_TOKEN},
      {"sinh", SINH_TOKEN},
      {"sqrt", SQRT_TOKEN},
      {"tan", TAN_TOKEN},
      {"tanh", TANH_TOKEN},
      {"vdot", VDOT_TOKEN},
      {"vlength", VLENGTH_TOKEN},
      {"false", FALSE_TOKEN},
      {"no", NO_TOKEN},
      {"off", OFF_TOKEN},
      {"on", ON_TOKEN},
      {"true", TRUE_TOKEN},
      {"yes", YES_TOKEN},
      {"pi", PI_TOKEN},
      {"float", FLOAT_TOKEN},
      {"vaxis_rotate", VAXIS_ROTATE_TOKEN},
      {"vcross", VCROSS_TOKEN},
      {"vnormalize", VNORMALIZE_TOKEN},
      {"vrotate", VROTATE_TOKEN},
      {"x", X_TOKEN},
      {"y", Y_TOKEN},
      {"z", Z_TOKEN},
      {"t", T_TOKEN},
      {"u", U_TOKEN},
      {"v", V_TOKEN},
      {"alpha", ALPHA_TOKEN},
      {"blue", BLUE_TOKEN},
      {"filter", FILTER_TOKEN},
      {"gray", GRAY_TOKEN},
      {"green", GREEN_TOKEN},
      {"red", RED_TOKEN},
      {"transmit", TRANSMIT_TOKEN},
  };
  for (const auto &Keyword : Keywords)
    FKeywords.emplace(Keyword.first, Keyword.second);
}

void TEvaluator::SetExpression(const std::string &Expression) {
  FScanner.SetExpression(Expression);
}

const std::string &TEvaluator::GetExpression() const { return FScanner.GetExpression(); }

void TEvaluator::PushIdentifier(const std::string &Name, const TRVLOperand &Value) {
  auto Found = FIdentifiers.find(Name);
  if (Found == FIdentifiers.end())
    FIdentifiers.emplace(Name, Value);
  else
    Found->second = Value;
}

void TEvaluator::PopIdentifier(const std::string &Name) { FIdentifiers.erase(Name); }

bool TEvaluator::IsIdentifier(const std::string &Name) const {
  return FIdentifiers.find(Name) != FIdentifiers.end();
}

int TEvaluator::IdentifiersCount() const { return static_cast<int>(FIdentifiers.size()); }

void TEvaluator::ClearIdentifiers() { FIdentifiers.clear(); }

// Goes further than the rewinding in Parse, as it also forgets the identifiers. The expression
// text remains.
void TEvaluator::Reset() {
  FUnget = false;
  FScanner.Reset();
  FPreviousLine = 0;
  FIdentifiers.clear();
}

double TEvaluator::Parse() {
  FUnget = false;
  FScanner.Reset();
  FPreviousLine = 0;
  FDepth = 0;
  FListDepth = 0;
  // With RaiseExceptions set, errors pass through to the caller, and text behind the expression
  // goes unnoticed until the caller asks with RequireEndOfExpression.
  if (RaiseExceptions)
    return static_cast<double>(ParseNumericExpression(true, true));
  double Value = 0.0;
  try {
    Value = static_cast<double>(ParseNumericExpression(true, true));
    // Value is already set when trailing text is found: 2 3 reports an error and returns 2, while
    // an error inside the expression returns 0. The return value alone therefore doesn't tell
    // whether the parse succeeded; OnError does.
    GetSpecificToken(END_OF_FILE_TOKEN);
  } catch (const RVLParserException &Exception) {
    if (OnError)
      OnError(FScanner.Line(), Exception.Message());
  } catch (const RVLNumericException &Exception) {
    if (OnError)
      OnError(FScanner.Line(), Exception.Message());
  }
  return Value;
}

void TEvaluator::RequireEndOfExpression() { GetSpecificToken(END_OF_FILE_TOKEN); }

// After UngetToken the scanner stands behind a token that hasn't been used yet, so the line noted
// before scanning it is the right one.
int TEvaluator::GetLastUsedTokenLine() const { return FUnget ? FPreviousLine : FScanner.Line(); }

void TEvaluator::GetToken() {
  // The pushed-back token is still in the scanner with its text and its resolved type, so clearing
  // the flag is enough to hand it out again.
  if (FUnget) {
    FUnget = false;
    return;
  }
  FPreviousLine = FScanner.Line();
  // Decided before scanning, because the scanner itself joins the comma to the digits. With the
  // decimal comma switched on, 1,5 + max(1,5) is 1.5 + 5 = 6.5.
  FScanner.SetDecimalComma(FDecimalComma && FListDepth == 0);
  FScanner.GetToken();
  // The order of the two steps matters. A lower-case word that is no keyword leaves the first step
  // as CAPS_IDENTIFIER_TOKEN and so enters the second, which makes it a number or vector
  // identifier, or IDENTIFIER_TOKEN again when the name is unknown.
  if (FScanner.Token() == IDENTIFIER_TOKEN)
    IdentifyToken();
  if (FScanner.Token() == CAPS_IDENTIFIER_TOKEN)
    ResolveIdentifier();
}

// There is room for one token only: a second call before the next GetToken has no further effect.
void TEvaluator::UngetToken() { FUnget = true; }

void TEvaluator::GetSpecificToken(Expression_Token Token) {
  GetToken();
  if (FScanner.Token() != Token)
    UnexpectedToken(TokenText(Token));
}

// Commas between arguments may be left out, so atan2(1 2) is read like atan2(1, 2). A sign doesn't
// start a new argument, though: <1 -2 3> has the two components -1 and 3.
void TEvaluator::SkippComma() {
  GetToken();
  if (FScanner.Token() != COMMA_TOKEN)
    UngetToken();
}

void TEvaluator::IdentifyToken() {
  // Keywords are looked up before identifiers, so a pushed name such as x or pi is hidden by the
  // built-in one, while X can be used.
  const auto Found = FKeywords.find(FScanner.TokenText());
  FScanner.SetToken(Found != FKeywords.end() ? Found->second : CAPS_IDENTIFIER_TOKEN);
}

void TEvaluator::ResolveIdentifier() {
  const auto Found = FIdentifiers.find(FScanner.TokenText());
  if (Found == FIdentifiers.end())
    FScanner.SetToken(IDENTIFIER_TOKEN);
  else
    FScanner.SetToken(Found->second.Dim() == 1 ? FLOAT_ID_TOKEN : VECTOR_ID_TOKEN);
}

namespace {

// These tests and the list contexts of the function parsers compare ranges of enumerators, so the
// order of Expression_Token is part of the grammar. A new function needs a place inside the range
// of its kind.
bool IsFloatTermToken(TEvaluator::Expression_Token Token) {
  return Token <= TEvaluator::PI_TOKEN || Token == TEvaluator::FLOAT_TOKEN ||
         Token == TEvaluator::FLOAT_ID_TOKEN;
}

bool IsVectorTermToken(TEvaluator::Expression_Token Token) {
  return (Token >= TEvaluator::VAXIS_ROTATE_TOKEN && Token <= TEvaluator::V_TOKEN) ||
         Token == TEvaluator::VECTOR_ID_TOKEN;
}

} // namespace

// Judges the current token without consuming anything; select uses it to find out whether a fourth
// argument follows.
bool TEvaluator::IsNumericExpression() const {
  const Expression_Token Token = FScanner.Token();
  return IsFloatTermToken(Token) || IsVectorTermToken(Token) || Token == LEFT_PAREN_TOKEN ||
         Token == LEFT_ANGLE_TOKEN || Token == DASH_TOKEN || Token == PLUS_TOKEN;
}

// The flags say whether > and < may compare at this place. Where one is false, its sign ends the
// expression, because it closes a vector literal or opens the next vector argument. Nesting counts
// this call until it returns, so parentheses, arguments, vector components and the branches of a
// condition all add to the depth.
TOperand TEvaluator::ParseNumericExpression(bool AllowGreater, bool AllowLess) {
  TNesting Nesting(*this);
  return ParseConditionalExpression(AllowGreater, AllowLess);
}

TOperand TEvaluator::ParseConditionalExpression(bool AllowGreater, bool AllowLess) {
  TRVLOperand Condition = ParseLogicalExpression(AllowGreater, AllowLess);
  GetToken();
  if (FScanner.Token() != QUESTION_TOKEN) {
    UngetToken();
    return Condition;
  }
  // The condition has to be a number, as this cast raises for a vector.
  const bool Chosen = static_cast<bool>(Condition);
  // Both branches are evaluated, so an error in either is raised.
  TRVLOperand First = ParseNumericExpression(true, true);
  GetSpecificToken(COLON_TOKEN);
  TRVLOperand Second = ParseNumericExpression(true, true);
  return Chosen ? First : Second;
}

// Both operators share one level and group from the left: 1 | 0 & 0 is (1 | 0) & 0, which is 0.
// The right side is evaluated even when the left one settles the result, because its tokens have
// to be consumed.
TOperand TEvaluator::ParseLogicalExpression(bool AllowGreater, bool AllowLess) {
  TRVLOperand Value = ParseRelationalExpression(AllowGreater, AllowLess);
  for (;;) {
    GetToken();
    if (FScanner.Token() == AMPERSAND_TOKEN) {
      Value = LogicalAnd(Value, ParseRelationalExpression(AllowGreater, AllowLess));
    } else if (FScanner.Token() == BAR_TOKEN) {
      Value = LogicalOr(Value, ParseRelationalExpression(AllowGreater, AllowLess));
    } else {
      UngetToken();
      return Value;
    }
  }
}

// Comparisons chain from the left on their results: 3 > 2 > 1 first gives 1, then compares 1 > 1
// and ends with 0.
TOperand TEvaluator::ParseRelationalExpression(bool AllowGreater, bool AllowLess) {
  TRVLOperand Value = ParseArithmeticalExpression();
  for (;;) {
    GetToken();
    switch (FScanner.Token()) {
    case EQUALS_TOKEN:
      Value = (Value == ParseArithmeticalExpression());
      break;
    case NOT_EQUAL_TOKEN:
      Value = (Value != ParseArithmeticalExpression());
      break;
    case REL_LE_TOKEN:
      Value = (Value <= ParseArithmeticalExpression());
      break;
    case REL_GE_TOKEN:
      Value = (Value >= ParseArithmeticalExpression());
      break;
    case LEFT_ANGLE_TOKEN:
      // The sign opens the next argument, as in vcross(x <0, 1, 0>), where the comma is left out.
      if (!AllowLess) {
        UngetToken();
        return Value;
      }
      Value = (Value < ParseArithmeticalExpression());
      break;
    case RIGHT_ANGLE_TOKEN:
      // The sign closes the surrounding vector literal. A comparison as a component needs
      // parentheses, which permit both signs again: <1, (2 > 1)> is <1, 1>.
      if (!AllowGreater) {
        UngetToken();
        return Value;
      }
      Value = (Value > ParseArithmeticalExpression());
      break;
    default:
      UngetToken();
      return Value;
    }
  }
}

// The loop makes operators of one level group from the left: 10 - 4 - 3 is 3.
// ParseAlgebricalExpression works the same way for products, where 12 / 2 * 3 is 18, and being
// called from here it binds tighter.
TOperand TEvaluator::ParseArithmeticalExpression() {
  TRVLOperand Value = ParseAlgebricalExpression();
  for (;;) {
    GetToken();
    if (FScanner.Token() == PLUS_TOKEN) {
      Value += ParseAlgebricalExpression();
    } else if (FScanner.Token() == DASH_TOKEN) {
      Value -= ParseAlgebricalExpression();
    } else {
      UngetToken();
      return Value;
    }
  }
}

TOperand TEvaluator::ParseAlgebricalExpression() {
  TRVLOperand Value = ParseUnaryExpression();
  for (;;) {
    GetToken();
    if (FScanner.Token() == STAR_TOKEN) {
      Value *= ParseUnaryExpression();
    } else if (FScanner.Token() == SLASH_TOKEN) {
      Value /= ParseUnaryExpression();
    } else {
      UngetToken();
      return Value;
    }
  }
}

TOperand TEvaluator::ParseUnaryExpression() {
  // Signs are counted in pairs instead of being nested, so ---2 is -2, --2 is 2, and a long row of
  // them costs no stack. They apply to the term alone, before any product.
  bool Negate = false;
  bool Not = false;
  for (;;) {
    GetToken();
    if (FScanner.Token() == DASH_TOKEN) {
      Negate = !Negate;
    } else if (FScanner.Token() == EXCLAMATION_TOKEN) {
      Not = !Not;
    } else {
      UngetToken();
      break;
    }
  }
  TRVLOperand Value = ParseNumericalTerm();
  if (Negate)
    Value = -Value;
  if (Not)
    Value = !Value;
  return Value;
}

TOperand TEvaluator::ParseNumericalTerm() {
  GetToken();
  const Expression_Token Token = FScanner.Token();
  TRVLOperand Value;
  // The first token only selects the method. It is put back, because that method reads it again
  // itself.
  UngetToken();
  if (IsFloatTermToken(Token))
    Value = ParseFloatFunction();
  else if (IsVectorTermToken(Token))
    Value = ParseVectorFunction();
  else if (Token == LEFT_ANGLE_TOKEN)
    Value = ParseVectorLiteral();
  else if (Token == LEFT_PAREN_TOKEN)
    Value = ParseParentheses();
  else {
    // Takes the token up again, so that GetLastUsedTokenLine gives the line of the offending token
    // and not the one before it.
    GetToken();
    UnexpectedToken("numeric expression");
  }
  GetToken();
  if (FScanner.Token() != PERIOD_TOKEN) {
    UngetToken();
    return Value;
  }
  // A selector turns the vector into a number: <4, 5, 6>.y is 5. GetComponent refuses a token that
  // is no selector or lies beyond the vector's size.
  GetToken();
  return TRVLOperand(Value.GetComponent(FScanner.Token()));
}

TOperand TEvaluator::ParseParentheses() {
  GetSpecificToken(LEFT_PAREN_TOKEN);
  TRVLOperand Value = ParseNumericExpression(true, true);
  GetSpecificToken(RIGHT_PAREN_TOKEN);
  GetToken();
  if (FScanner.Token() != PERIOD_TOKEN) {
    UngetToken();
    return Value;
  }
  GetToken();
  return TRVLOperand(Value.GetComponent(FScanner.Token()));
}

TOperand TEvaluator::ParseVectorLiteral() {
  // Opened before the first number is scanned, so <1,2> has two components even when a decimal
  // comma is in use.
  TListContext List(*this, true);
  GetSpecificToken(LEFT_ANGLE_TOKEN);
  TRVLOperand Value;
  Value.SetComponent(0, static_cast<double>(ParseNumericExpression(true, true)));
  SkippComma();
  // From the second component on, > may be the end of the literal. After the first it can't be,
  // since a vector has at least two components.
  Value.SetComponent(1, static_cast<double>(ParseNumericExpression(false, true)));
  // With <1, 2> the closing sign is met at i = 2 and the size stays 2. After a fifth component the
  // loop has run out, and the sign is demanded below.
  for (int i = 2; i < 5; ++i) {
    SkippComma();
    GetToken();
    if (FScanner.Token() == RIGHT_ANGLE_TOKEN)
      return Value;
    UngetToken();
    Value.SetComponent(i, static_cast<double>(ParseNumericExpression(false, true)));
  }
  GetSpecificToken(RIGHT_ANGLE_TOKEN);
  return Value;
}

TOperand TEvaluator::ParseVectorArgument() {
  GetSpecificToken(LEFT_PAREN_TOKEN);
  TRVLOperand Value = ParseNumericExpression(true, true);
  GetSpecificToken(RIGHT_PAREN_TOKEN);
  return Value;
}

// The comma behind this argument may be missing, so a following < has to open the next vector
// instead of comparing. The last argument is followed by a parenthesis and may therefore use both
// signs.
TOperand TEvaluator::ParseFirstVectorArgument() {
  GetSpecificToken(LEFT_PAREN_TOKEN);
  return ParseNumericExpression(true, false);
}

TOperand TEvaluator::ParseMiddleVectorArgument() {
  SkippComma();
  return ParseNumericExpression(true, false);
}

TOperand TEvaluator::ParseLastVectorArgument() {
  SkippComma();
  TRVLOperand Value = ParseNumericExpression(true, true);
  GetSpecificToken(RIGHT_PAREN_TOKEN);
  return Value;
}

double TEvaluator::ParseFloatArgument() {
  GetSpecificToken(LEFT_PAREN_TOKEN);
  const double Value = static_cast<double>(ParseNumericExpression(true, true));
  GetSpecificToken(RIGHT_PAREN_TOKEN);
  return Value;
}

// The First, Middle and Last methods consume the text in that order. Their results must go into
// locals in separate statements, because C++ may evaluate the arguments of a single call in any
// order.
double TEvaluator::ParseFirstFloatArgument() {
  GetSpecificToken(LEFT_PAREN_TOKEN);
  return static_cast<double>(ParseNumericExpression(true, true));
}

double TEvaluator::ParseMiddleFloatArgument() {
  SkippComma();
  return static_cast<double>(ParseNumericExpression(true, true));
}

double TEvaluator::ParseLastFloatArgument() {
  SkippComma();
  const double Value = static_cast<double>(ParseNumericExpression(true, true));
  GetSpecificToken(RIGHT_PAREN_TOKEN);
  return Value;
}

TOperand TEvaluator::ParseVectorFunction() {
  GetToken();
  const Expression_Token Token = FScanner.Token();
  // Only the functions open a list, and they do so before their arguments are scanned. A plain x
  // or a vector identifier leaves the comma rules as they were.
  TListContext List(*this, Token >= VAXIS_ROTATE_TOKEN && Token <= VROTATE_TOKEN);
  switch (Token) {
  case X_TOKEN:
    return TRVLOperand(TRVLOperand::X);
  case Y_TOKEN:
    return TRVLOperand(TRVLOperand::Y);
  case Z_TOKEN:
    return TRVLOperand(TRVLOperand::Z);
  case T_TOKEN:
    return TRVLOperand(TRVLOperand::T);
  case U_TOKEN:
    return TRVLOperand(TRVLOperand::U);
  case V_TOKEN:
    return TRVLOperand(TRVLOperand::V);
  case VECTOR_ID_TOKEN:
    // The entry exists, because the token got its type when ResolveIdentifier found this same name
    // in the map.
    return FIdentifiers.at(FScanner.TokenText());
  case VAXIS_ROTATE_TOKEN: {
    TRVLOperand Vector = ParseFirstVectorArgument();
    TRVLOperand Axis = ParseMiddleVectorArgument();
    const double Angle = ParseLastFloatArgument();
    if (Vector.Dim() > 3 || Axis.Dim() > 3)
      Error("vector expected but color expression found");
    // Rotate needs an axis of length 1, so vaxis_rotate(x, 5 * z, 90) turns about <0, 0, 1> and
    // gives <0, 1, 0>, up to rounding. An axis of length zero raises here.
    Axis.Normalize();
    // POV-Ray turns a positive angle the other way round from Rotate.
    Vector.Rotate(-Angle, Axis);
    return Vector;
  }
  case VCROSS_TOKEN: {
    const TRVLOperand A = ParseFirstVectorArgument();
    const TRVLOperand B = ParseLastVectorArgument();
    return CrossProduct(A, B);
  }
  case VNORMALIZE_TOKEN: {
    TRVLOperand Vector = ParseVectorArgument();
    if (Vector.Dim() > 3)
      Error("vector expected but color expression found");
    Vector.Normalize();
    return Vector;
  }
  case VROTATE_TOKEN: {
    TRVLOperand Vector = ParseFirstVectorArgument();
    const TRVLOperand Angles = ParseLastVectorArgument();
    Vector3D Turns;
    // A single number is spread over all three angles, and an operand of size 4 or 5 is refused.
    // The order of the turns below is part of the result, since turns about different axes don't
    // commute. With <0, 0, 90> only the last one moves anything and takes x to y.
    SetVector(Turns, Angles);
    // About x, then y, then z, in POV-Ray's sense of a positive angle.
    Vector.Rotate(-Turns[0], 1.0, 0.0, 0.0);
    Vector.Rotate(-Turns[1], 0.0, 1.0, 0.0);
    Vector.Rotate(-Turns[2], 0.0, 0.0, 1.0);
    return Vector;
  }
  default:
    UnexpectedToken("vector function");
  }
}

TOperand TEvaluator::ParseFloatFunction() {
  GetToken();
  const Expression_Token Token = FScanner.Token();
  TListContext List(*this, Token <= VLENGTH_TOKEN);
  switch (Token) {
  case FLOAT_TOKEN:
    return TRVLOperand(LiteralValue(FScanner.TokenText()));
  case FLOAT_ID_TOKEN:
    return FIdentifiers.at(FScanner.TokenText());
  case FALSE_TOKEN:
  case NO_TOKEN:
  case OFF_TOKEN:
    return TRVLOperand(0.0);
  case TRUE_TOKEN:
  case YES_TOKEN:
  case ON_TOKEN:
    return TRVLOperand(1.0);
  case PI_TOKEN:
    return TRVLOperand(Pi);
  case ABS_TOKEN:
    return TRVLOperand(std::fabs(ParseFloatArgument()));
  case ACOS_TOKEN: {
    const double x = ParseFloatArgument();
    if (x < -1.0 || x > 1.0)
      NumericError("'acos()' parameter out of range");
    return TRVLOperand(std::acos(x));
  }
  case ACOSH_TOKEN: {
    const double x = ParseFloatArgument();
    if (x < 1.0)
      NumericError("'acosh()' parameter out of range");
    return TRVLOperand(std::acosh(x));
  }
  case ASIN_TOKEN: {
    const double x = ParseFloatArgument();
    if (x < -1.0 || x > 1.0)
      NumericError("'asin()' parameter out of range");
    return TRVLOperand(std::asin(x));
  }
  case ASINH_TOKEN:
    return TRVLOperand(std::asinh(ParseFloatArgument()));
  case ATAN_TOKEN:
    return TRVLOperand(std::atan2(ParseFloatArgument(), 1.0));
  case ATAN2_TOKEN: {
    const double a = ParseFirstFloatArgument();
    const double b = ParseLastFloatArgument();
    if (std::fabs(a) <= 1.5e-45 && std::fabs(b) <= 1.5e-45)
      NumericError("'atan2()' domain error");
    return TRVLOperand(std::atan2(a, b));
  }
  case ATANH_TOKEN: {
    const double x = ParseFloatArgument();
    // The ends -1 and 1 pass this test; their infinite result is then refused by the operand's
    // constructor.
    if (x < -1.0 || x > 1.0)
      NumericError("'atanh()' parameter out of range");
    return TRVLOperand(std::atanh(x));
  }
  case CEIL_TOKEN:
    // Like floor, int and div, the result is held within the 32-bit range: ceil(1e10) gives
    // 2147483647.
    return TRVLOperand(SaturatedInt(std::ceil(ParseFloatArgument())));
  case COS_TOKEN:
    // The trigonometric functions work in radians, while vrotate and vaxis_rotate take degrees:
    // cos(radians(60)) is 0.5.
    return TRVLOperand(std::cos(ParseFloatArgument()));
  case COSH_TOKEN:
    return TRVLOperand(std::cosh(ParseFloatArgument()));
  case DEGREES_TOKEN:
    return TRVLOperand(ParseFloatArgument() * 180.0 * (1.0 / Pi));
  case DIV_TOKEN: {
    const double a = ParseFirstFloatArgument();
    const double b = ParseLastFloatArgument();
    if (std::fabs(b) <= 1e-12)
      NumericError("float division by zero");
    // The quotient is cut toward zero, so div(-7, 2) is -3 and not -4. A quotient too large for a
    // double still ends at a limit.
    return TRVLOperand(SaturatedInt(a / b));
  }
  case EXP_TOKEN:
    return TRVLOperand(std::exp(ParseFloatArgument()));
  case FLOOR_TOKEN:
    return TRVLOperand(SaturatedInt(std::floor(ParseFloatArgument())));
  case INT_TOKEN:
    // Cuts toward zero: int(-2.5) is -2, where floor(-2.5) is -3.
    return TRVLOperand(SaturatedInt(ParseFloatArgument()));
  case LN_TOKEN: {
    const double x = ParseFloatArgument();
    if (x <= 0.0)
      NumericError("'ln()' parameter out of range");
    return TRVLOperand(std::log(x));
  }
  case LOG_TOKEN: {
    const double x = ParseFloatArgument();
    if (x <= 0.0)
      NumericError("'log()' parameter out of range");
    // Base 10, so log(1000) is 3; ln is the natural logarithm.
    return TRVLOperand(std::log10(x));
  }
  case MAX_TOKEN:
  case MIN_TOKEN: {
    // Takes one argument or more, but the commas are required, as this loop doesn't go through
    // SkippComma. For max(2, 7, 5) Value goes from 2 to 7 and stays there.
    GetSpecificToken(LEFT_PAREN_TOKEN);
    double Value = static_cast<double>(ParseNumericExpression(true, true));
    for (;;) {
      GetToken();
      if (FScanner.Token() == RIGHT_PAREN_TOKEN)
        return TRVLOperand(Value);
      if (FScanner.Token() != COMMA_TOKEN)
        UnexpectedToken(TokenText(RIGHT_PAREN_TOKEN));
      const double Next = static_cast<double>(ParseNumericExpression(true, true));
      // A tie keeps the earlier value.
      if (Token == MAX_TOKEN ? Next > Value : Next < Value)
        Value = Next;
    }
  }
  case MOD_TOKEN: {
    // The floating remainder with the sign of a, as POV-Ray computes it; POV-Ray's answer for a
    // zero divisor is no number, so that one stays 0.
    const double a = ParseFirstFloatArgument();
    const double b = ParseLastFloatArgument();
    // For example, mod(-7, 3) is -1.
    return TRVLOperand(b == 0.0 ? 0.0 : std::fmod(a, b));
  }
  case POW_TOKEN: {
    const double a = ParseFirstFloatArgument();
    const double b = ParseLastFloatArgument();
    const double Value = std::pow(a, b);
    // Sorted out before the operand's constructor, which would call both cases an overflow: pow(0,
    // -1) is infinite and reported as such, while pow(-8, 0.5) is no number and reported as a
    // parameter out of range.
    if (std::isinf(Value))
      NumericError("float overflow");
    if (std::isnan(Value))
      NumericError("'pow()' parameter out of range");
    return TRVLOperand(Value);
  }
  case RADIANS_TOKEN:
    return TRVLOperand(ParseFloatArgument() * Pi * (1.0 / 180.0));
  case SELECT_TOKEN: {
    GetSpecificToken(LEFT_PAREN_TOKEN);
    const double x = static_cast<double>(ParseNumericExpression(true, true));
    SkippComma();
    const double p = static_cast<double>(ParseNumericExpression(true, true));
    SkippComma();
    const double q = static_cast<double>(ParseNumericExpression(true, true));
    SkippComma();
    // Without a fourth argument, positive numbers get the same result as zero.
    double r = q;
    GetToken();
    const bool Fourth = IsNumericExpression();
    UngetToken();
    if (Fourth)
      r = static_cast<double>(ParseNumericExpression(true, true));
    GetSpecificToken(RIGHT_PAREN_TOKEN);
    // select(-2, 10, 20, 30) is 10, with 0 in front it is 20, with 5 it is 30, and select(5, 10,
    // 20) is 20. A first argument within 1e-7 of zero counts as zero. All arguments are evaluated
    // by now, so an error in one that isn't chosen is still raised.
    return TRVLOperand(x < -1e-7 ? p : x > 1e-7 ? r : q);
  }
  case SIN_TOKEN:
    return TRVLOperand(std::sin(ParseFloatArgument()));
  case SINH_TOKEN:
    return TRVLOperand(std::sinh(ParseFloatArgument()));
  case SQRT_TOKEN: {
    const double x = ParseFloatArgument();
    if (x < 0.0)
      NumericError("'sqrt()' parameter out of range");
    return TRVLOperand(std::sqrt(x));
  }
  case TAN_TOKEN:
    return TRVLOperand(std::tan(ParseFloatArgument()));
  case TANH_TOKEN:
    return TRVLOperand(std::tanh(ParseFloatArgument()));
  case VDOT_TOKEN: {
    const TRVLOperand A = ParseFirstVectorArgument();
    const TRVLOperand B = ParseLastVectorArgument();
    Vector3D a;
    Vector3D b;
    // SetVector brings both sides to three components: in vdot(<1, 2, 3>, 2) the 2 becomes <2, 2,
    // 2>, and the result is 2 + 4 + 6 = 12.
    SetVector(a, A);
    SetVector(b, B);
    return TRVLOperand(a * b);
  }
  case VLENGTH_TOKEN:
    // A pair counts with a zero z, so vlength(<3, 4>) is 5.
    return TRVLOperand(ParseVectorArgument().Length());
  default:
    UnexpectedToken("float function");
  }
}

void TEvaluator::SetVector(Vector3D &Vector, const TRVLOperand &Operand) {
  // Size 3 takes the default branch. Cases 4 and 5 don't run on into the next one, because Error
  // throws.
  switch (Operand.Dim()) {
  case 1:
    Vector = Vector3D(Operand.GetComponent(0), Operand.GetComponent(0), Operand.GetComponent(0));
    return;
  case 2:
    Vector = Vector3D(Operand.GetComponent(0), Operand.GetComponent(1), 0.0);
    return;
  case 4:
    Error("3D vector expected but 4D vector found");
  case 5:
    Error("3D vector expected but color found");
  default:
    Vector = Vector3D(Operand.GetComponent(0), Operand.GetComponent(1), Operand.GetComponent(2));
    return;
  }
}

void TEvaluator::Error(const std::string &Message) { throw RVLParserException(Message); }

void TEvaluator::UnexpectedToken(const std::string &Expected) {
  // Describes the scanner's current token, so it must be called before another one is read. For
  // the text 2 + the result is: numeric expression expected, but end of file 'end of file' found
  // instead.
  std::string Message = Expected + " expected, but ";
  const std::string Description = TokenDescription();
  if (!Description.empty())
    Message += Description + " ";
  switch (FScanner.Token()) {
  case FLOAT_TOKEN:
    Message += "'float literal'";
    break;
  case END_OF_FILE_TOKEN:
    Message += "'end of file'";
    break;
  default:
    Message += std::string("'") + FScanner.TokenText() + "'";
    break;
  }
  Error(Message + " found instead");
}

std::string TEvaluator::TokenDescription() const {
  // The first matching test wins, and the ranges again rely on the order of the enumerators.
  // Punctuation matches none of them; the empty result makes UnexpectedToken show the token's text
  // alone.
  const Expression_Token Token = FScanner.Token();
  if (Token <= VLENGTH_TOKEN || Token == FLOAT_TOKEN || Token == PI_TOKEN)
    return "float function";
  if ((Token >= FALSE_TOKEN && Token <= YES_TOKEN) || Token == FLOAT_ID_TOKEN)
    return "built in float identifier";
  if ((Token >= X_TOKEN && Token <= Z_TOKEN) || Token == U_TOKEN || Token == V_TOKEN ||
      Token == VECTOR_ID_TOKEN)
    return "built in vector identifier";
  if (Token >= VAXIS_ROTATE_TOKEN && Token <= VROTATE_TOKEN)
    return "vector function";
  if (Token >= ALPHA_TOKEN && Token <= TRANSMIT_TOKEN && Token != GRAY_TOKEN)
    return "color keyword";
  if (Token == END_OF_FILE_TOKEN)
    return "end of file";
  if (Token == IDENTIFIER_TOKEN)
    return "unknow identifier";
  return std::string();
}

std::string TEvaluator::TokenText(Expression_Token Token) const {
  switch (Token) {
  case COLON_TOKEN:
    return "':'";
  case LEFT_ANGLE_TOKEN:
    return "'<'";
  case RIGHT_ANGLE_TOKEN:
    return "'>'";
  case LEFT_PAREN_TOKEN:
    return "'('";
  case RIGHT_PAREN_TOKEN:
    return "')'";
  case END_OF_FILE_TOKEN:
    return "'end of file'";
  case COMMA_TOKEN:
    return "','";
  default:
    break;
  }
  // The table maps words to tokens, so finding the word for a token takes a search through its
  // entries.
  for (const auto &Keyword : FKeywords)
    if (Keyword.second == Token)
      return Keyword.first;
  return std::string();
}

} // namespace RVL
