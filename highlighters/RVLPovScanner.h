#pragma once

// The line scanners behind the script editor's highlighters. They know nothing of the editor
// control: the lexers hand them one line of bytes and the state reached at the end of the line
// before, and read the tokens back one by one, so that they can be tested and fuzzed alone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RVL {

// What a token is; each kind is painted with one attribute of the highlighter (none for tkNull).
enum TtkTokenKind : unsigned char {
  tkComment,
  tkText,
  tkKey,
  tkNull,
  tkNumber,
  tkSpace,
  tkString,
  tkSymbol,
  tkScope,
  tkUnknown
};

// The operator or punctuation of the current token; kept across other tokens.
enum TxtkTokenKind : unsigned char {
  xtkAdd,
  xtkAddAssign,
  xtkAnd,
  xtkAndAssign,
  xtkArrow,
  xtkAssign,
  xtkAt,
  xtkBitComplement,
  xtkBraceClose,
  xtkBraceOpen,
  xtkColon,
  xtkComma,
  xtkDecrement,
  xtkDivide,
  xtkDivideAssign,
  xtkGreaterThan,
  xtkGreaterThanEqual,
  xtkHash,
  xtkIncOr,
  xtkIncOrAssign,
  xtkIncrement,
  xtkLessThan,
  xtkLessThanEqual,
  xtkLogAnd,
  xtkLogComplement,
  xtkLogEqual,
  xtkLogOr,
  xtkMod,
  xtkModAssign,
  xtkMultiplyAssign,
  xtkNotEqual,
  xtkPoint,
  xtkQuestion,
  xtkRoundClose,
  xtkRoundOpen,
  xtkSemiColon,
  xtkShiftLeft,
  xtkShiftLeftAssign,
  xtkShiftRight,
  xtkShiftRightAssign,
  xtkSquareClose,
  xtkSquareOpen,
  xtkStar,
  xtkSubtract,
  xtkSubtractAssign,
  xtkXor,
  xtkXorAssign
};

// The low 16 bits of a range state; the high 16 bits count the open block comments.
enum TTokenRange : std::uint16_t { trUnknown = 0, trAnsiC = 1, trString = 2 };

// Keywords sorted into the 242 buckets of their hash: every letter of an identifier counts (a
// capital its code minus 64, a small letter its code minus 95), digits and underscores count 0;
// identifiers that hash to 242 or more are never keywords. Lookups compare bytes, so letter case
// matters.
class TRVLKeywordBuckets {
public:
  static constexpr int BucketCount = 242;

  explicit TRVLKeywordBuckets(const std::vector<std::string_view> &Keywords);

  // The hash of the identifier starting at Text (at most Length bytes), and its length in
  // Identifier. Stops counting at 242: such an identifier is no keyword.
  static int KeyHash(const char *Text, std::size_t Length, std::size_t &Identifier);
  bool IsKeyword(const char *Text, std::size_t Length) const;
  // Occupied buckets, and the lowest and highest of them.
  int Occupied() const;
  int Lowest() const;
  int Highest() const;
  const std::vector<std::string_view> &Keywords() const { return FKeywords; }

private:
  std::vector<std::string_view> FKeywords;
  std::array<std::vector<std::string_view>, BucketCount> FBuckets;
};

// The POV-Ray scanner: nested block comments, strings across lines, line comments, single-quoted
// literals, numbers, the directive marker and the language's operators. The line is read in
// place; nothing is allocated while scanning.
class TRVLPovScanner {
public:
  // The scanner of POV-Ray script, with its 460 keywords.
  TRVLPovScanner();
  virtual ~TRVLPovScanner();

  // Makes the bytes current and scans the first token. The line ends at Length or at its first
  // NUL, whichever comes first; line numbers play no part. The bytes must outlive the scan.
  void SetLine(const char *Line, std::size_t Length, int LineNumber = 0);
  void Next();
  bool GetEol() const { return FTokenID == tkNull; }
  std::string GetToken() const { return std::string(FLine + FTokenPos, FRun - FTokenPos); }
  int GetTokenPos() const { return static_cast<int>(FTokenPos); }
  // One past the current token's last byte.
  int GetRunPos() const { return static_cast<int>(FRun); }
  TtkTokenKind GetTokenID() const { return FTokenID; }
  int GetTokenKind() const { return FTokenID; }
  TxtkTokenKind GetExtTokenID() const { return FExtTokenID; }
  std::uint32_t GetRange() const { return FRange; }
  void SetRange(std::uint32_t Value) { FRange = Value; }
  void ResetRange() { FRange = 0; }

  // "0".."9", "A".."Z", "_", "a".."z": the editor's word characters.
  static bool IsIdentChar(unsigned char C);
  const TRVLKeywordBuckets &Keywords() const { return *FKeywords; }
  static const std::vector<std::string_view> &PovKeywords();

protected:
  explicit TRVLPovScanner(const TRVLKeywordBuckets &Keywords);

private:
  using TProcTableProc = void (TRVLPovScanner::*)();

  char At(std::size_t Index) const { return Index < FLength ? FLine[Index] : '\0'; }
  TTokenRange Range() const { return static_cast<TTokenRange>(FRange & 0xFFFF); }
  void SetTokenRange(TTokenRange Value) { FRange = (FRange & 0xFFFF0000u) | Value; }
  std::uint32_t Depth() const { return FRange >> 16; }
  void SetDepth(std::uint32_t Value) { FRange = (Value << 16) | (FRange & 0xFFFF); }
  void MakeMethodTables();
  void Symbol(TxtkTokenKind Kind, std::size_t Length);
  void Single(TtkTokenKind Kind, TxtkTokenKind Ext);
  void AnsiCBody();

  void AndSymbolProc();
  void AnsiCProc();
  void AsciiCharProc();
  void AtSymbolProc();
  void BraceCloseProc();
  void BraceOpenProc();
  void ColonProc();
  void CommaProc();
  void CRProc();
  void EqualProc();
  void GreaterProc();
  void HashProc();
  void IdentProc();
  void LFProc();
  void LowerProc();
  void MinusProc();
  void ModSymbolProc();
  void NotSymbolProc();
  void NullProc();
  void NumberProc();
  void OrSymbolProc();
  void PlusProc();
  void PointProc();
  void QuestionProc();
  void QuoteProc();
  void RoundCloseProc();
  void RoundOpenProc();
  void SemiColonProc();
  void SlashProc();
  void SpaceProc();
  void SquareCloseProc();
  void SquareOpenProc();
  void StarProc();
  void StringProc();
  void TildeProc();
  void UnknownProc();
  void XOrSymbolProc();

  std::uint32_t FRange = 0;
  const char *FLine = "";
  std::size_t FLength = 0;
  std::array<TProcTableProc, 256> FProcTable;
  std::size_t FRun = 0;
  std::size_t FTokenPos = 0;
  TtkTokenKind FTokenID = tkNull;
  TxtkTokenKind FExtTokenID = xtkAdd;
  const TRVLKeywordBuckets *FKeywords;
};

// The numeric-expression scanner: the POV-Ray scanner with the 57 words an expression may name.
class TRVLPovNumExpressionScanner : public TRVLPovScanner {
public:
  TRVLPovNumExpressionScanner();
  static const std::vector<std::string_view> &NumExpressionKeywords();
};

// The INI scanner. A line is a comment (";" or "#" first, after blanks), a section ("[name]",
// the brackets as symbols and the name as a scope) or a "name=value" pair: the name is a key,
// "=" a symbol, a value of digits, signs and points a number, a quoted value a string and any
// other value text. Lines stand alone: the range state is always 0.
class TRVLIniScanner {
public:
  void SetLine(const char *Line, std::size_t Length, int LineNumber = 0);
  void Next();
  bool GetEol() const { return FTokenID == tkNull; }
  std::string GetToken() const { return std::string(FLine + FTokenPos, FRun - FTokenPos); }
  int GetTokenPos() const { return static_cast<int>(FTokenPos); }
  int GetRunPos() const { return static_cast<int>(FRun); }
  TtkTokenKind GetTokenID() const { return FTokenID; }
  int GetTokenKind() const { return FTokenID; }
  std::uint32_t GetRange() const { return 0; }
  void SetRange(std::uint32_t) {}
  void ResetRange() {}

private:
  enum TPart { ipStart, ipSection, ipSectionEnd, ipKey, ipValue };
  char At(std::size_t Index) const { return Index < FLength ? FLine[Index] : '\0'; }

  const char *FLine = "";
  std::size_t FLength = 0;
  std::size_t FRun = 0;
  std::size_t FTokenPos = 0;
  TtkTokenKind FTokenID = tkNull;
  TPart FPart = ipStart;
};

} // namespace RVL
