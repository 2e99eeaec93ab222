#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLPovArray.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

namespace RVL {

void PPovParser::PushSymbolTable() { SymbolTables.emplace_back(); }

void PPovParser::PopSymbolTable() {
  RVL_PARSER_CHECK(!SymbolTables.empty(), "!SymbolTables.empty()");
  PSymbolTable &Table = SymbolTables.back();
  for (auto &Entry : Table) {
    delete Entry.second;
    Entry.second = nullptr;
  }
  SymbolTables.pop_back();
}

void PPovParser::PopAllSymbolTables() {
  while (!SymbolTables.empty())
    PopSymbolTable();
}

void PPovParser::LookupSymbol() {
  const std::string Name(FTokenizer.FText);
  for (auto Table = SymbolTables.rbegin(); Table != SymbolTables.rend(); ++Table) {
    const auto E = Table->find(Name);
    if (E == Table->end())
      continue;
    PPovSymbolDataHolder *Holder = E->second->Holder;
    if (Holder == nullptr || Holder->Data == nullptr)
      RaiseError("Identifier must be fully declared before it can be referenced");
    FTokenizer.FToken = static_cast<Pov_Token>(Holder->Data->Kind);
    FLastParsedSymbolDataHolder = Holder;
    return;
  }
  if (FReservedIdentifiers.count(Name) != 0)
    RaiseError("Identifier must be fully declared before it can be referenced");
  FTokenizer.FToken = tkIdentifier;
}

PPovSymbolDataHolder *PPovParser::LastParsedSymbolDataHolder() const {
  RVL_PARSER_CHECK(FLastParsedSymbolDataHolder != nullptr, "FLastParsedSymbolDataHolder != NULL");
  return FLastParsedSymbolDataHolder;
}

PPovSymbolData *PPovParser::LastParsedSymbolData() const {
  RVL_PARSER_CHECK(FLastParsedSymbolDataHolder != nullptr, "FLastParsedSymbolDataHolder != NULL");
  RVL_PARSER_CHECK(FLastParsedSymbolDataHolder->Data != nullptr,
                   "FLastParsedSymbolDataHolder->Data != NULL");
  return FLastParsedSymbolDataHolder->Data;
}

namespace {

void AddSymbol(PSymbolTable &Table, const std::string &Name) {
  const auto E = Table.find(Name);
  if (E != Table.end())
    return;
  PPovSymbolTableEntry *Entry = new PPovSymbolTableEntry();
  try {
    Table.emplace(Name, Entry);
  } catch (...) {
    delete Entry;
    throw;
  }
}

} // namespace

void PPovParser::AddLocalSymbol(const std::string &name) {
  RVL_PARSER_CHECK(!SymbolTables.empty(), "!SymbolTables.empty()");
  AddSymbol(SymbolTables.back(), name);
}

void PPovParser::AddGlobalSymbol(const std::string &name) {
  RVL_PARSER_CHECK(!SymbolTables.empty(), "!SymbolTables.empty()");
  AddSymbol(SymbolTables.front(), name);
}

void PPovParser::RemoveSymbol(const std::string &name) {
  for (auto Table = SymbolTables.rbegin(); Table != SymbolTables.rend(); ++Table) {
    const auto E = Table->find(name);
    if (E == Table->end())
      continue;
    PPovSymbolTableEntry *Entry = E->second;
    Table->erase(E);
    delete Entry;
    return;
  }
}

void PPovParser::BindSymbolData(PPovSymbolDataHolder *holder, const std::string &name) {
  // The holder is ours in every outcome.
  struct POwned {
    PPovSymbolDataHolder *Holder;
    ~POwned() {
      if (Holder != nullptr && Holder->ReferenceCount == 0)
        delete Holder;
    }
  } Owned{holder};
  RVL_PARSER_CHECK(holder != nullptr, "Holder != NULL");
  RVL_PARSER_CHECK(holder->Data != nullptr, "Holder->Data != NULL");
  for (auto Table = SymbolTables.rbegin(); Table != SymbolTables.rend(); ++Table) {
    const auto E = Table->find(name);
    if (E == Table->end())
      continue;
    PPovSymbolTableEntry *Entry = E->second;
    if (Entry->Holder == nullptr) {
      ++holder->ReferenceCount;
      Entry->Holder = holder;
      Owned.Holder = nullptr;
      return;
    }
    RVL_PARSER_CHECK(holder->ReferenceCount == 0, "Holder->ReferenceCount == 0");
    RVL_PARSER_CHECK((*E).second->Holder->Data, "(*E).second->Holder->Data");
    // Redefined in place: every name and slot sharing the entry's holder sees the new data.
    PPovSymbolData *Old = Entry->Holder->Data;
    Entry->Holder->Data = holder->Data;
    holder->Data = nullptr;
    delete Old;
    return;
  }
  RaiseError(" internal error - search for a unknown symbol");
}

void PPovParser::InsertArrayElements(PPovArray *array) {
  RVL_PARSER_CHECK(array != nullptr, "Array != NULL");
  for (int i = 0; i < array->Count(); ++i) {
    PPovSymbolDataHolder *Holder = array->Element(i);
    if (Holder != nullptr && Holder->Data != nullptr)
      Holder->Data->InsertToScene(*this);
  }
}

} // namespace RVL
