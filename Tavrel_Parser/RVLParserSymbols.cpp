#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLPovArray.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace RVL {

void PPovParser::PushSymbolTable() { SymbolTables.emplace_back(); }

void PPovParser::PopSymbolTable() {
  RVL_PARSER_CHECK(!SymbolTables.empty(), "!SymbolTables.empty()");
  SymbolTables.back().ForEach(
      [](const std::string &, PPovSymbolTableEntry *Entry) { delete Entry; });
  SymbolTables.pop_back();
}

void PPovParser::PopAllSymbolTables() {
  while (!SymbolTables.empty())
    PopSymbolTable();
}

namespace {

const char NotDeclaredText[] = "Identifier must be fully declared before it can be referenced";

} // namespace

void PPovParser::LookupSymbol() {
  const std::string_view Name(FTokenizer.FText, std::strlen(FTokenizer.FText));
  const bool DeclaredName = FReadingDeclaredName;
  FReadingDeclaredName = false;
  for (auto Table = SymbolTables.rbegin(); Table != SymbolTables.rend(); ++Table) {
    PPovSymbolTableEntry *const *E = Table->Find(Name);
    if (E == nullptr)
      continue;
    PPovSymbolDataHolder *Holder = (*E)->Holder;
    if (Holder == nullptr || Holder->Data == nullptr)
      RaiseError(std::string(NotDeclaredText) + ": '" + std::string(Name) + "'");
    FTokenizer.FToken = static_cast<Pov_Token>(Holder->Data->Kind);
    FLastParsedSymbolDataHolder = Holder;
    return;
  }
  if (!DeclaredName && FReservedIdentifiers.count(std::string(Name)) != 0)
    RaiseError(std::string(NotDeclaredText) + ": '" + std::string(Name) + "'");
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
  if (Table.Contains(Name))
    return;
  PPovSymbolTableEntry *Entry = new PPovSymbolTableEntry();
  try {
    Table.Insert(Name, Entry);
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
    PPovSymbolTableEntry *const *E = Table->Find(name);
    if (E == nullptr)
      continue;
    PPovSymbolTableEntry *Entry = *E;
    Table->Erase(name);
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
    PPovSymbolTableEntry *const *E = Table->Find(name);
    if (E == nullptr)
      continue;
    PPovSymbolTableEntry *Entry = *E;
    if (Entry->Holder == nullptr) {
      ++holder->ReferenceCount;
      Entry->Holder = holder;
      Owned.Holder = nullptr;
      return;
    }
    RVL_PARSER_CHECK(holder->ReferenceCount == 0, "Holder->ReferenceCount == 0");
    RVL_PARSER_CHECK(Entry->Holder->Data, "(*E).second->Holder->Data");
    // Redefined in place: every name and slot sharing the entry's holder sees the new data.
    PPovSymbolData *Old = Entry->Holder->Data;
    Entry->Holder->Data = holder->Data;
    holder->Data = nullptr;
    DropSupersededAttribute(Old);
    DropSupersededModel(Old);
    RetireData(Old);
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

// The script can no longer name an attribute whose name now stands for another. When nothing in
// the scene refers to it either, only copies of it were used (a later declaration that read it,
// as a loop that blends a pigment with the one before it does), the renderer never sees it, and
// the scene need not keep it: kept, such a loop of N passes left N named attributes, each holding
// a copy of all the ones before it. An attribute still read by a statement or value being parsed
// (pinned, or the declaration standing inside a statement) stays.
void PPovParser::DropSupersededAttribute(const PPovSymbolData *data) {
  if (data == nullptr || Scene == nullptr || FStatementDepth != 0 ||
      std::find(FPinnedData.begin(), FPinnedData.end(), data) != FPinnedData.end())
    return;
  POpticalAttribute *Attribute = data->SceneAttribute();
  if (Attribute == nullptr || !IsDeclaredItem(Attribute) || !Attribute->IsObserversRecordEmpty() ||
      Attribute->Scene() != Scene || !Attribute->IsParentCollection())
    return;
  Attribute->Interface().DetachFromParent();
  FDeclaredItems.erase(Attribute);
  delete Attribute;
}

// The same holds of a declared object when the import drops the declared objects that nothing
// exported uses, as it does by default: one that nothing refers to, once its name stands for
// another, cannot come to be used, and the sweep at the end of the run would take it out. It
// goes now, so that a loop that declares one name N times keeps one object in the scene while it
// runs, not N, whose indexes and memory would make each declaration dearer the longer the loop.
// What the scene ends with is what the sweep leaves: the object's names (its own and its
// children's) stay taken until the run ends, so that every later name is numbered as it was; an
// object that refers to something waits for the sweep, since its going would empty observer
// records earlier than before, and a superseded attribute left unobserved would then go at once
// and free its name for the next.
void PPovParser::DropSupersededModel(const PPovSymbolData *data) {
  if (data == nullptr || Scene == nullptr || FStatementDepth != 0 ||
      FOptions->DeclarationsOptions()->ImportObjectDeclarations() ||
      std::find(FPinnedData.begin(), FPinnedData.end(), data) != FPinnedData.end())
    return;
  PModel *Model = data->SceneModel();
  if (Model == nullptr || Model->Parent() != Scene || Model->Scene() != Scene ||
      !Model->IsObserversRecordEmpty() || !IsDeclaredItem(Model))
    return;
  PExportAnswers Answers(-1);
  if (Model->MustBeExported(Answers))
    return;
  std::set<PItem *> Subjects;
  Model->LoadDependencyRecord(Subjects);
  if (!Subjects.empty())
    return;
  // The names of the tree, and room to hold them, before anything changes: a model whose names
  // cannot be held stays for the sweep.
  std::vector<std::string> Names;
  for (std::vector<PModel *> Tree{Model}; !Tree.empty();) {
    PModel::PInterface &I = Tree.back()->Interface();
    Names.push_back(Tree.back()->Name());
    Tree.pop_back();
    for (int Child = 0; Child < I.ChildCount(); ++Child)
      Tree.push_back(I.Children(Child));
  }
  const std::size_t Needed = FNamesOfDroppedModels.size() + Names.size();
  if (Needed > FNamesOfDroppedModels.capacity())
    FNamesOfDroppedModels.reserve(std::max(Needed, 2 * FNamesOfDroppedModels.capacity()));
  Model->Interface().DetachFromParent();
  FDeclaredItems.erase(Model);
  DetachSceneRecursive(Model);
  delete Model;
  // Only a name taken again is given back at the end.
  PIdentifiersList &Identifiers = Scene->IdentifiersList();
  for (std::string &Name : Names) {
    Identifiers.InsertIdentifier(Name);
    FNamesOfDroppedModels.push_back(std::move(Name));
  }
}

void PPovParser::ReleaseNamesOfDroppedModels() noexcept {
  if (Scene != nullptr)
    for (const std::string &Name : FNamesOfDroppedModels)
      try {
        Scene->IdentifiersList().RemoveIdentifierIfInUse(Name);
      } catch (...) {
        // A name that cannot be given back stays taken; the run is over either way.
      }
  FNamesOfDroppedModels.clear();
  FNamesOfDroppedModels.shrink_to_fit();
}

void PPovParser::RetireData(PPovSymbolData *data) {
  if (data == nullptr)
    return;
  if (std::find(FPinnedData.begin(), FPinnedData.end(), data) == FPinnedData.end()) {
    delete data;
    return;
  }
  try {
    FRetiredData.push_back(data);
  } catch (...) {
    // Kept alive for its reader at the cost of a leak.
  }
}

PPovSymbolPin::PPovSymbolPin(PPovParser &parser, PPovSymbolDataHolder *holder)
    : FParser(parser), FHolder(holder), FData(nullptr) {
  RVL_PARSER_CHECK(holder != nullptr, "Holder != NULL");
  FParser.FPinnedData.push_back(holder->Data);
  FData = holder->Data;
  ++FHolder->ReferenceCount;
}

PPovSymbolPin::~PPovSymbolPin() {
  std::vector<const PPovSymbolData *> &Pinned = FParser.FPinnedData;
  const auto It = std::find(Pinned.begin(), Pinned.end(), FData);
  if (It != Pinned.end())
    Pinned.erase(It);
  if (std::find(Pinned.begin(), Pinned.end(), FData) == Pinned.end()) {
    std::vector<PPovSymbolData *> &Retired = FParser.FRetiredData;
    const auto R = std::find(Retired.begin(), Retired.end(), FData);
    if (R != Retired.end()) {
      Retired.erase(R);
      try {
        delete FData;
      } catch (...) {
        // A value that fails to delete itself is left; the pin's own release goes on.
      }
    }
  }
  PPovSymbolDataHolder::Release(FHolder);
}

bool PPovSymbolPin::Changed() const {
  // The pin's own reference does not keep the name alive.
  return FHolder->Data != FData || FHolder->ReferenceCount <= 1;
}

void PPovParser::ReleaseRetiredData() noexcept {
  for (auto It = FRetiredData.begin(); It != FRetiredData.end();) {
    if (std::find(FPinnedData.begin(), FPinnedData.end(), *It) != FPinnedData.end()) {
      ++It;
      continue;
    }
    try {
      delete *It;
    } catch (...) {
    }
    It = FRetiredData.erase(It);
  }
}

} // namespace RVL
