/*
 * Reads array declarations with their optional braced initialisers, and resolves bracketed indexes
 * to the holder of one element. Elements are numbered in one flat run with the last dimension
 * varying fastest. ParseArrayInitializer fills that run and ParseArrayIndex computes positions in
 * it, so the two must keep the same numbering. Nesting is bounded both while declarations are
 * still being read, through FArrayDepth, and when a finished value goes into an element, through
 * CheckArrayNesting.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

namespace RVL {

namespace {

// Counts one array declaration inside another (an initialiser element, a macro argument) while
// it is read.
class PArrayDepth {
public:
  explicit PArrayDepth(int &ADepth) : Depth(ADepth) { ++Depth; }
  ~PArrayDepth() { --Depth; }
  PArrayDepth(const PArrayDepth &) = delete;
  PArrayDepth &operator=(const PArrayDepth &) = delete;

private:
  int &Depth;
};

} // namespace

PPovArray *PPovParser::ParseArrayDeclaration() {
  ExpectToken(tkArray);
  PArrayDepth Depth(FArrayDepth);
  if (FArrayDepth > PPovArray::MaxNesting)
    RaiseError("Too deeply nested arrays (maximum is 64)");
  std::vector<int> Sizes;
  do {
    GetToken();
    if (FTokenizer.FToken != tkLeftSquare)
      RaiseError("An array declaration must have at least one dimension");
    // Truncated toward zero, as the renderer does: array[2.7] has two elements, array[0.6] none.
    const double Size = ParseExpression(true, true).ToFloat();
    // The negated test also refuses NaN, which fails every comparison.
    if (!(Size >= 1.0))
      RaiseError("Invalid dimension size for an array");
    Sizes.push_back(TruncateToInt(Size));
    ExpectToken(tkRightSquare);
  } while (IsNextToken_tkLeftSquare());
  if (Sizes.size() > 5u)
    RaiseError("Too many array dimensions (maximum is five)");

  // Held here until the end, so an error inside the initialiser frees the half-filled array.
  PAutoPointer<PPovArray> Array(new PPovArray(Sizes, &FMemoryBudget));
  if (IsNextToken_tkLeftCurly()) {
    int Next = 0;
    ParseArrayInitializer(Array.get(), 0, Next);
  }
  // Only a ',' itself is read: reading a token to look for it would run a directive that follows
  // before the declaration has bound its name (#declare A = array[1] {1} #debug str(A[0], 0, 0)).
  if (ungot ? FTokenizer.FToken == tkComma : FTokenizer.PeekChar() == ',')
    GetToken();
  return Array.release();
}

// Calls itself once per entry of each outer dimension, and all calls advance the same nextIndex.
// For sizes 2 and 3 the outer level recurses twice and each inner level stores three values, in
// slots 0 to 2 and then 3 to 5.
void PPovParser::ParseArrayInitializer(PPovArray *array, int dimension, int &nextIndex) {
  RVL_PARSER_CHECK(array != nullptr, "Array != NULL");
  RVL_PARSER_CHECK(dimension >= 0, "Dimension >= 0");
  RVL_PARSER_CHECK(dimension < array->Dimensions(), "Dimension < Array->Dimensions()");
  const int Size = array->DimensionSize(dimension);
  ExpectToken(tkLeftCurly);
  if (dimension == array->Dimensions() - 1) {
    for (int i = 0; i < Size; ++i) {
      PAutoPointer<PPovSymbolData> Value(ParseDeclarationValue("autonamed", true));
      ParseOptionalComma();
      // Both checks run while Value still owns the symbol, so a refused one is freed.
      if (!array->CanInsert(Value.get()))
        RaiseArrayElementRedefinition(array->ArrayType(), Value->Kind);
      CheckArrayNesting(1, Value.get());
      array->SetElement(nextIndex, Value.release());
      ++nextIndex;
    }
  } else {
    for (int i = 0; i < Size; ++i)
      ParseArrayInitializer(array, dimension + 1, nextIndex);
  }
  ExpectToken(tkRightCurly);
  // The comma after the outermost brace is left to ParseArrayDeclaration, which must not read past
  // it.
  if (dimension > 0)
    ParseOptionalComma();
}

int PPovParser::ParseArrayIndex(PPovArray *array) {
  RVL_PARSER_CHECK(array != nullptr, "Array != NULL");
  int Slot = 0;
  for (int i = 0; i < array->Dimensions(); ++i) {
    ExpectToken(tkLeftSquare);
    const double Value = ParseExpression(true, true).ToFloat();
    ExpectToken(tkRightSquare);
    const int Size = array->DimensionSize(i);
    // Truncated toward zero; a negative index is out of bounds even when it truncates to 0.
    if (!(Value >= 0.0) || !(Value < Size))
      RaiseError("array index out of bounds");
    // With sizes 2 and 3, [1][2] gives 0 * 2 + 1 = 1, then 1 * 3 + 2 = 5.
    Slot = Slot * Size + static_cast<int>(Value);
  }
  return Slot;
}

PPovSymbolDataHolder *PPovParser::ParseArrayElement(PPovArray *array) {
  RVL_PARSER_CHECK(array != nullptr, "Array != NULL");
  return array->Element(ParseArrayIndex(array));
}

PPovSymbolDataHolder *PPovParser::WalkArrayElement(std::unique_ptr<PPovSymbolPin> &arrayPin,
                                                   int &index, int &depth) {
  PPovSymbolDataHolder *Holder = LastParsedSymbolDataHolder();
  depth = 0;
  for (;;) {
    // The new pin is made before reset drops the old one, so the outer array stays pinned until
    // its element is.
    arrayPin.reset(new PPovSymbolPin(*this, Holder));
    const auto *Data = dynamic_cast<const PArraySymbolData *>(arrayPin->Data());
    RVL_PARSER_CHECK(Data != nullptr && Data->Array != nullptr, "Array != NULL");
    PPovArray *Array = Data->Array;
    ++depth;
    index = ParseArrayIndex(Array);
    // Reading an index evaluates script, which may redefine the array; Array is not touched again
    // until this has passed.
    if (arrayPin->Changed())
      RaiseError("array redefined while its element was accessed");
    PPovSymbolDataHolder *Element = Array->Element(index);
    // An element that is itself an array is entered only if another bracket follows. An empty slot
    // is returned as it is, so callers must expect null.
    if (Element != nullptr && Element->Data != nullptr && Element->Data->Kind == tkArrayId &&
        IsNextToken_tkLeftSquare()) {
      Holder = Element;
      continue;
    }
    return Element;
  }
}

// The depth argument counts the levels already around the value, so at depth 1 an array nested to
// the full limit is refused.
void PPovParser::CheckArrayNesting(int depth, const PPovSymbolData *value) {
  const auto *Inner = dynamic_cast<const PArraySymbolData *>(value);
  if (Inner != nullptr && Inner->Array != nullptr &&
      depth + Inner->Array->Nesting() > PPovArray::MaxNesting)
    RaiseError("Too deeply nested arrays (maximum is 64)");
}

} // namespace RVL
