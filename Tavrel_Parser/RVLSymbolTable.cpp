/*
 * Manages the lifetime and copying of what declared names are bound to. Holders count references
 * by hand and free their data with the last one; insertion into the scene is passed on to the
 * parser.
 */
#include "Tavrel_Parser/RVLSymbolTable.h"

#include "Tavrel_Parser/RVLParser.h"
#include "Tavrel_Parser/RVLPovArray.h"

#include <cstdio>

namespace RVL {

PPovSymbolDataHolder::~PPovSymbolDataHolder() {
  if (ReferenceCount != 0) {
    // Deleting the data would leave the references that still point here dangling.
    std::fprintf(stderr, "Assertion failed: ReferenceCount == 0 (RVLSymbolTable)\n");
    return;
  }
  // The data's destructor may throw, and an exception leaving this one, noexcept by default, would
  // call std::terminate.
  try {
    delete Data;
  } catch (...) {
    std::fprintf(stderr, "Symbol data failed to delete itself (RVLSymbolTable)\n");
  }
}

void PPovSymbolDataHolder::Release(PPovSymbolDataHolder *holder) {
  if (holder == nullptr)
    return;
  if (--holder->ReferenceCount <= 0) {
    // A holder released with no reference drops from 0 to -1; without this reset the destructor
    // would take it as still referenced and leak the data.
    holder->ReferenceCount = 0;
    delete holder;
  }
}

PArraySymbolData::~PArraySymbolData() { delete Array; }

void PArraySymbolData::InsertToScene(PPovParser &parser) {
  if (Array != nullptr)
    parser.InsertArrayElements(Array);
}

PPovSymbolData *PArraySymbolData::Clone() const {
  PArraySymbolData *Copy = new PArraySymbolData();
  try {
    if (Array != nullptr)
      Copy->Array = Array->Clone();
  } catch (...) {
    // If the array's Clone threw, Copy->Array is still null and only the empty shell is freed.
    delete Copy;
    throw;
  }
  return Copy;
}

PPovSymbolData *PMacroSymbolData::Clone() const {
  RVL_SYMBOL_CHECK(false, "false");
  return nullptr;
}
void PMacroSymbolData::SetName(const std::string &) { RVL_SYMBOL_CHECK(false, "false"); }
void PMacroSymbolData::SetVisibleInEditor(bool) { RVL_SYMBOL_CHECK(false, "false"); }
void PMacroSymbolData::SetVisibleInRender(bool) { RVL_SYMBOL_CHECK(false, "false"); }

PPovSymbolData *PUnsupportedSymbolData::Clone() const {
  std::unique_ptr<PUnsupportedSymbolData> Copy(new PUnsupportedSymbolData());
  Copy->Refusal = Refusal;
  Copy->FileName = FileName;
  Copy->Line = Line;
  return Copy.release();
}

namespace SymbolDataDetail {

// Defined here, where the parser's full type is known, so the header's templates need only its
// forward declaration.
void InsertModel(PPovParser &Parser, PModel *Model, Pov_Token Kind) {
  Parser.InsertDeclaredModel(Model, Kind);
}

void InsertAttribute(PPovParser &Parser, PCustomOpticalAttribute *Attribute, Pov_Token Kind) {
  Parser.InsertDeclaredAttribute(Attribute, Kind);
}

} // namespace SymbolDataDetail

} // namespace RVL
