#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <exception>
#include <functional>
#include <map>
#include <string>

namespace RVL {

class Vector3D;

// Evaluates the numeric expressions that users type into number fields, point tables and track
// functions: POV-Ray's float and vector operators, functions and constants, plus identifiers that
// the caller pushes. A recursive-descent parser computes each rule's value while it reads it;
// there is no syntax tree.
//
// Any text gives a value or an error: sub-expressions nest at most 256 deep, the integer
// functions saturate at the 32-bit limits and Parse never returns an infinite or NaN value.
class TAVREL3D_CONTROLS_API TRVLExpressionEvaluator {
public:
  // Syntax errors: the scanner's, unexpected tokens, dimension errors found while parsing.
  class TAVREL3D_CONTROLS_API RVLParserException : public std::exception {
  public:
    explicit RVLParserException(std::string Message);
    ~RVLParserException() override;
    const char *what() const noexcept override;
    const std::string &Message() const { return FMessage; }

  private:
    std::string FMessage;
  };

  // Arithmetic and domain errors.
  class TAVREL3D_CONTROLS_API RVLNumericException : public std::exception {
  public:
    explicit RVLNumericException(std::string Message);
    ~RVLNumericException() override;
    const char *what() const noexcept override;
    const std::string &Message() const { return FMessage; }

  private:
    std::string FMessage;
  };

  enum Expression_Token : unsigned char {
    // Float functions.
    ABS_TOKEN,
    ACOS_TOKEN,
    ACOSH_TOKEN,
    ASIN_TOKEN,
    ASINH_TOKEN,
    ATAN_TOKEN,
    ATAN2_TOKEN,
    ATANH_TOKEN,
    CEIL_TOKEN,
    COS_TOKEN,
    COSH_TOKEN,
    DEGREES_TOKEN,
    DIV_TOKEN,
    EXP_TOKEN,
    FLOOR_TOKEN,
    INT_TOKEN,
    LN_TOKEN,
    LOG_TOKEN,
    MAX_TOKEN,
    MIN_TOKEN,
    MOD_TOKEN,
    POW_TOKEN,
    RADIANS_TOKEN,
    SELECT_TOKEN,
    SIN_TOKEN,
    SINH_TOKEN,
    SQRT_TOKEN,
    TAN_TOKEN,
    TANH_TOKEN,
    VDOT_TOKEN,
    VLENGTH_TOKEN,
    // Float constants.
    FALSE_TOKEN,
    NO_TOKEN,
    OFF_TOKEN,
    ON_TOKEN,
    TRUE_TOKEN,
    YES_TOKEN,
    PI_TOKEN,
    // Vector functions.
    VAXIS_ROTATE_TOKEN,
    VCROSS_TOKEN,
    VNORMALIZE_TOKEN,
    VROTATE_TOKEN,
    // Vector constants.
    X_TOKEN,
    Y_TOKEN,
    Z_TOKEN,
    T_TOKEN,
    U_TOKEN,
    V_TOKEN,
    // Colour keywords, usable only as dot selectors.
    ALPHA_TOKEN,
    BLUE_TOKEN,
    FILTER_TOKEN,
    GRAY_TOKEN,
    GREEN_TOKEN,
    RED_TOKEN,
    TRANSMIT_TOKEN,
    // A float literal; the keyword `float` is this token too.
    FLOAT_TOKEN,
    // Identifiers pushed by the caller, holding a float or a vector.
    FLOAT_ID_TOKEN,
    VECTOR_ID_TOKEN,
    // Names made by the scanner: without and with a capital letter A to Z. A name that is neither
    // a keyword nor a pushed identifier ends as IDENTIFIER_TOKEN, the unknown identifier.
    IDENTIFIER_TOKEN,
    CAPS_IDENTIFIER_TOKEN,
    END_OF_FILE_TOKEN,
    // Punctuation.
    PERIOD_TOKEN,
    SLASH_TOKEN,
    EXCLAMATION_TOKEN,
    NOT_EQUAL_TOKEN,
    LEFT_ANGLE_TOKEN,
    REL_LE_TOKEN,
    RIGHT_ANGLE_TOKEN,
    REL_GE_TOKEN,
    AMPERSAND_TOKEN,
    BAR_TOKEN,
    QUESTION_TOKEN,
    COLON_TOKEN,
    COMMA_TOKEN,
    DASH_TOKEN,
    PLUS_TOKEN,
    STAR_TOKEN,
    EQUALS_TOKEN,
    LEFT_PAREN_TOKEN,
    RIGHT_PAREN_TOKEN,
    DOUBLE_QUOTE_TOKEN,
    HASH_TOKEN,
    DOLLAR_TOKEN,
    PERCENT_TOKEN,
    SINGLE_QUOTE_TOKEN,
    SEMI_COLON_TOKEN,
    AT_TOKEN,
    LEFT_SQUARE_TOKEN,
    BACK_SLASH_TOKEN,
    RIGHT_SQUARE_TOKEN,
    HAT_TOKEN,
    GRAVE_TOKEN,
    LEFT_CURLY_TOKEN,
    RIGHT_CURLY_TOKEN,
    TILDE_TOKEN
  };

  // The value of every rule: a float (dimension 1) or a vector of 2 to 5 components (4 and 5 also
  // serve as colours: component 3 filter, 4 transmit). Dimension 0 is a fresh operand. The
  // operations work componentwise over all five components, broadcasting a float; a failing
  // operation may leave the left operand partly updated.
  class TAVREL3D_CONTROLS_API TRVLOperand {
  public:
    enum Unitary_Vectors { X, Y, Z, T, U, V };

    TRVLOperand();
    // Raises "float overflow" for an infinite or NaN number.
    TRVLOperand(double Value);
    // Raises RVLParserException "Internal" for a selector outside the enumeration.
    TRVLOperand(Unitary_Vectors Unit);
    TRVLOperand(const TRVLOperand &Other) = default;

    int Dim() const { return FDim; }
    // Clamps into 0 to 5.
    void SetDim(int Dim);

    // 0 <= i < 5 is a precondition; the dimension is not looked at.
    double GetComponent(int i) const;
    // Raises the dimension to i + 1 when it is smaller.
    void SetComponent(int i, double Value);
    // The dot selector named by the token after the dot.
    double GetComponent(Expression_Token Selector) const;

    // Over the first three components, whatever the dimension.
    double Length() const;
    double SqrLength() const;
    // Divides by Length() with operator/=; a zero length raises "float division by zero".
    void Normalize();
    // Turns the first three components by `angle` degrees about the axis as given (not
    // normalised): the turn that takes <1, 0, 0> about z by 90 to <0, -1, 0>.
    void Rotate(double angle, double ax, double ay, double az);
    void Rotate(double angle, const TRVLOperand &axis);

    // Component 0 takes the number, the dimension becomes 1, the others stay.
    TRVLOperand &operator=(double Value);
    // Copies the five components; the dimension becomes the larger of the two.
    TRVLOperand &operator=(const TRVLOperand &Other);
    TRVLOperand &operator+=(const TRVLOperand &b);
    TRVLOperand &operator-=(const TRVLOperand &b);
    TRVLOperand &operator*=(const TRVLOperand &b);
    TRVLOperand &operator/=(const TRVLOperand &b);

    // Each requires a float with a finite value ("float expected", "float overflow").
    explicit operator double() const;
    explicit operator bool() const;
    // Rounds half away from zero, saturating at the 32-bit limits.
    explicit operator int() const;

    TRVLOperand operator-() const;
    TRVLOperand operator!() const;
    friend TAVREL3D_CONTROLS_API TRVLOperand operator==(const TRVLOperand &a, const TRVLOperand &b);
    friend TAVREL3D_CONTROLS_API TRVLOperand operator!=(const TRVLOperand &a, const TRVLOperand &b);
    friend TAVREL3D_CONTROLS_API TRVLOperand operator<(const TRVLOperand &a, const TRVLOperand &b);
    friend TAVREL3D_CONTROLS_API TRVLOperand operator<=(const TRVLOperand &a, const TRVLOperand &b);
    friend TAVREL3D_CONTROLS_API TRVLOperand operator>(const TRVLOperand &a, const TRVLOperand &b);
    friend TAVREL3D_CONTROLS_API TRVLOperand operator>=(const TRVLOperand &a, const TRVLOperand &b);
    // Componentwise logic with exact zero tests; both operands are always evaluated.
    friend TAVREL3D_CONTROLS_API TRVLOperand LogicalAnd(const TRVLOperand &a, const TRVLOperand &b);
    friend TAVREL3D_CONTROLS_API TRVLOperand LogicalOr(const TRVLOperand &a, const TRVLOperand &b);
    // The cross product; raises "vector expected but color found" above three components.
    friend TAVREL3D_CONTROLS_API TRVLOperand CrossProduct(const TRVLOperand &a,
                                                          const TRVLOperand &b);

  private:
    template <class Op> TRVLOperand &Combine(const TRVLOperand &b, Op op);
    template <class Op>
    static TRVLOperand Compare(const TRVLOperand &a, const TRVLOperand &b, Op op);

    double FComponents[5];
    int FDim;
  };

  // Cuts an expression into tokens. Reads the text in place and keeps the token's characters in
  // a fixed buffer of 255 characters.
  class TAVREL3D_CONTROLS_API TRVLScanner {
  public:
    TRVLScanner();
    ~TRVLScanner();

    void SetExpression(const std::string &Expression);
    const std::string &GetExpression() const { return FExpression; }
    void Reset();
    // When true, a ',' right after a float literal's integer digits and right before a digit is
    // its decimal point (the user's locale writes decimals so); the evaluator clears it inside
    // argument lists and vector literals, where a comma always separates.
    void SetDecimalComma(bool DecimalComma) { FDecimalComma = DecimalComma; }

    void GetChar(char &c);
    void UngetChar();
    // Reads the next token; raises RVLParserException for an illegal character, an unclosed
    // comment and names or literals of more than 255 characters.
    void GetToken();

    Expression_Token Token() const { return FToken; }
    void SetToken(Expression_Token Token) { FToken = Token; }
    const char *TokenText() const { return FTokenText; }
    int Line() const { return FLine; }

  private:
    void SkipSpaces();
    void SkipCComment();
    void SkipCppComment();
    void ReadSymbol();
    void ReadFloat();
    void ClearText();
    void PushChar(const char *TooLongMessage);
    void AddNullTerminator();
    bool NextIsDigit() const;

    int FPosition;
    char FChar;
    std::string FExpression;
    int FLine;
    char FTokenText[256];
    int FTextLength;
    Expression_Token FToken;
    bool FDecimalComma;
    // The last GetChar gave NUL at the end of the text, so UngetChar has nothing to step over.
    bool FAtEnd;
  };

  using TErrorEvent = std::function<void(int Line, const std::string &description)>;

  TRVLExpressionEvaluator();
  TRVLExpressionEvaluator(const TRVLExpressionEvaluator &) = delete;
  TRVLExpressionEvaluator &operator=(const TRVLExpressionEvaluator &) = delete;
  ~TRVLExpressionEvaluator();

  void SetExpression(const std::string &Expression);
  const std::string &GetExpression() const;
  // See TRVLScanner::SetDecimalComma; off on creation.
  void SetDecimalComma(bool DecimalComma) { FDecimalComma = DecimalComma; }
  bool DecimalComma() const { return FDecimalComma; }

  // Sets the identifier, adding it when new; names are compared byte by byte.
  void PushIdentifier(const std::string &Name, const TRVLOperand &Value);
  void PopIdentifier(const std::string &Name);
  bool IsIdentifier(const std::string &Name) const;
  int IdentifiersCount() const;
  void ClearIdentifiers();
  void Reset();

  // Evaluates the expression from its start. With RaiseExceptions the errors reach the caller and
  // nothing after the first expression is read; otherwise they go to OnError and the end of the
  // text is required.
  double Parse();
  // Raises RVLParserException unless only blanks and comments follow the expression that Parse
  // read last; lets the number boxes refuse text with something after its expression.
  void RequireEndOfExpression();
  int GetLastUsedTokenLine() const;

  bool RaiseExceptions;
  TErrorEvent OnError;

private:
  using TKeywordMap = std::map<std::string, Expression_Token>;
  using TIdentifierMap = std::map<std::string, TRVLOperand>;
  class TNesting;
  class TListContext;

  void GetToken();
  void UngetToken();
  void GetSpecificToken(Expression_Token Token);
  void SkippComma();
  void IdentifyToken();
  void ResolveIdentifier();
  bool IsNumericExpression() const;
  TRVLOperand ParseNumericExpression(bool AllowGreater, bool AllowLess);
  TRVLOperand ParseConditionalExpression(bool AllowGreater, bool AllowLess);
  TRVLOperand ParseLogicalExpression(bool AllowGreater, bool AllowLess);
  TRVLOperand ParseRelationalExpression(bool AllowGreater, bool AllowLess);
  TRVLOperand ParseArithmeticalExpression();
  TRVLOperand ParseAlgebricalExpression();
  TRVLOperand ParseUnaryExpression();
  TRVLOperand ParseNumericalTerm();
  TRVLOperand ParseParentheses();
  TRVLOperand ParseVectorLiteral();
  TRVLOperand ParseVectorArgument();
  TRVLOperand ParseFirstVectorArgument();
  TRVLOperand ParseMiddleVectorArgument();
  TRVLOperand ParseLastVectorArgument();
  TRVLOperand ParseVectorFunction();
  double ParseFloatArgument();
  double ParseFirstFloatArgument();
  double ParseMiddleFloatArgument();
  double ParseLastFloatArgument();
  TRVLOperand ParseFloatFunction();
  void SetVector(Vector3D &Vector, const TRVLOperand &Operand);
  [[noreturn]] void Error(const std::string &Message);
  [[noreturn]] void UnexpectedToken(const std::string &Expected);
  std::string TokenDescription() const;
  std::string TokenText(Expression_Token Token) const;
  void InitializeMap();

  bool FUnget;
  int FPreviousLine;
  TKeywordMap FKeywords;
  TIdentifierMap FIdentifiers;
  TRVLScanner FScanner;
  bool FDecimalComma;
  // Full expressions being read, so that hostile nesting ends in an error, not a stack overflow.
  int FDepth;
  // Argument lists and vector literals being read: a comma separates inside them.
  int FListDepth;
};

} // namespace RVL
