#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <memory>

namespace RVL {

namespace {

// The read position of a stream, also when its end was met (tellg would fail then).
std::streampos ReadPosition(std::istream *S) {
  if (S == nullptr || S->rdbuf() == nullptr)
    return std::streampos(0);
  return S->rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
}

// The identifier kinds that a macro receives by reference.
bool PassedByReference(int Token) {
  switch (Token) {
  case tkStringId:
  case tkObjectId:
  case tkCameraId:
  case tkTransformId:
  case tkFinishId:
  case tkColorMapId:
  case tkPigmentId:
  case tkTextureId:
  case tkNormalId:
  case tkPigmentMapId:
  case tkNormalMapId:
  case tkSlopeMapId:
  case tkRainbowId:
  case tkFogId:
  case tkSkySphereId:
  case tkMediaId:
  case tkDensityId:
  case tkInteriorId:
  case tkArrayId:
  case tkDensityMapId:
  case tkMaterialId:
    return true;
  default:
    return false;
  }
}

// Holders kept alive until the parameters are bound; each holds one reference of its own.
class PHeldHolders {
public:
  explicit PHeldHolders(std::size_t Count) { FHolders.reserve(Count); }
  ~PHeldHolders() {
    for (PPovSymbolDataHolder *Holder : FHolders)
      PPovSymbolDataHolder::Release(Holder);
  }
  PHeldHolders(const PHeldHolders &) = delete;
  PHeldHolders &operator=(const PHeldHolders &) = delete;
  // Never throws: room for every holder was reserved.
  PPovSymbolDataHolder *Hold(PPovSymbolDataHolder *Holder) {
    ++Holder->ReferenceCount;
    FHolders.push_back(Holder);
    return Holder;
  }
  void Drop(PPovSymbolDataHolder *Holder) {
    for (auto It = FHolders.begin(); It != FHolders.end(); ++It)
      if (*It == Holder) {
        FHolders.erase(It);
        PPovSymbolDataHolder::Release(Holder);
        return;
      }
  }

private:
  std::vector<PPovSymbolDataHolder *> FHolders;
};

} // namespace

void PPovParser::ParseMacro() {
  GetToken(true);
  if (!IsIdentifierToken())
    RaiseError("identifier expected ");
  const std::string Name = FTokenizer.FText;
  if ((FTokenizer.FToken != tkIdentifier && FTokenizer.FToken != tkMacroId) ||
      FReservedIdentifiers.count(Name) != 0)
    RaiseError("cannot redefine a regular identifier as a macro identifier");
  FReservedMacroIdentifiers.insert(Name);

  std::unique_ptr<PMacroSymbolData> Macro(new PMacroSymbolData());
  ExpectToken(tkLeftParen);
  for (;;) {
    // Parameter names are names only: none invokes a macro or reads an array element.
    GetToken(true);
    if (FTokenizer.FToken == tkRightParen)
      break;
    if (FTokenizer.FToken == tkComma)
      continue;
    if (!IsIdentifierToken())
      RaiseExpected("')'");
    if (Name == FTokenizer.FText)
      RaiseError("macro name coincides with parameter name");
    Macro->Parameters.push_back(FTokenizer.FText);
  }
  Macro->Line = FTokenizer.FLine;
  RVL_PARSER_CHECK(!FileStack.empty(), "!FileStack.empty()");
  Macro->FileName = FileStack.back();
  Macro->Stream = FTokenizer.Stream();
  Macro->BodyPosition = ReadPosition(Macro->Stream);

  // An #else standing straight in the body belongs to no block: refused now, as the renderer
  // refuses it, not only when the macro runs.
  SkipToElseOrEnd();
  if (FTokenizer.FToken == tkElse)
    RaiseError("unexpected #else directive");

  RemoveSymbol(Name);
  std::unique_ptr<PPovSymbolDataHolder> Holder(new PPovSymbolDataHolder());
  Holder->Data = Macro.release();
  AddGlobalSymbol(Name);
  BindSymbolData(Holder.release(), Name);
  const auto It = FReservedMacroIdentifiers.find(Name);
  RVL_PARSER_CHECK(It != FReservedMacroIdentifiers.end(), "It != FReservedMacroIdentifiers.end()");
  FReservedMacroIdentifiers.erase(It);
}

void PPovParser::InvokeMacro(PMacroSymbolData *Macro) {
  RVL_PARSER_CHECK(Macro != nullptr, "Macro != NULL");
  // Counted from the arguments on: an argument may invoke a macro in turn.
  if (FMacroDepth >= MaxMacroDepth)
    RaiseError("Too many nested macro invocations (maximum is 256)");
  ++FMacroDepth;
  // Copied first: a macro run by an argument may undefine or redefine this one.
  const std::deque<std::string> Parameters = Macro->Parameters;
  const std::int32_t Line = Macro->Line;
  const std::string FileName = Macro->FileName;
  std::istream *Stream = Macro->Stream;
  const std::streampos BodyPosition = Macro->BodyPosition;
  Macro = nullptr;
  RVL_PARSER_CHECK(Stream != nullptr, "Stream != NULL");

  ExpectToken(tkLeftParen);
  // The arguments are read in the caller's scope: a parameter's name never hides a caller's
  // identifier of the same name in the arguments that follow it.
  PHeldHolders Held(2 * Parameters.size());
  std::vector<PPovSymbolDataHolder *> Arguments;
  Arguments.reserve(Parameters.size());
  for (const std::string &Parameter : Parameters) {
    do
      GetToken();
    while (FTokenizer.FToken == tkComma);
    UngetToken();
    const int Token = FTokenizer.FToken;
    // The arguments ended before the parameters did (the ')', or a '>' that povray takes for no
    // operator between arguments: M(3 > 2, "x") passes one).
    if (Token == tkRightParen || Token == tkRightAngle)
      RaiseError("Expected " + std::to_string(Parameters.size()) + " parameters but only " +
                 std::to_string(Arguments.size()) + " found");
    PPovSymbolDataHolder *ParameterDataHolder = nullptr;
    if (PassedByReference(Token)) {
      GetToken();
      ParameterDataHolder = Held.Hold(LastParsedSymbolDataHolder());
    } else {
      const RValue_Category Category = ClassifyRValue();
      if (Category == rcColor || Category == rcNumeric) {
        const bool Identifier =
            Category == rcColor ? Token == tkColorId : Token == tkFloatId || Token == tkVectorId;
        PPovSymbolDataHolder *Remembered =
            Identifier ? Held.Hold(LastParsedSymbolDataHolder()) : nullptr;
        // As in povray, '<' and '>' compare only inside parentheses here: M(3 < 2, "x") passes
        // 3 and then a vector that starts at the '<'.
        const PPovVector Value =
            Category == rcColor ? ParseColour() : ParseExpression(false, false);
        if (Value.FromIdentifier() && Remembered != nullptr) {
          ParameterDataHolder = Remembered;
        } else {
          if (Remembered != nullptr)
            Held.Drop(Remembered);
          std::unique_ptr<PPovSymbolData> Data;
          if (Category == rcColor) {
            std::unique_ptr<PColorSymbolData> Colour(new PColorSymbolData());
            ToColour(Colour->Value, Value);
            Data.reset(Colour.release());
          } else if (Value.Dimension() <= 1) {
            std::unique_ptr<PFloatSymbolData> Float(new PFloatSymbolData());
            Float->Value = Value.ToFloat();
            Data.reset(Float.release());
          } else {
            std::unique_ptr<PVectorSymbolData> Vector(new PVectorSymbolData());
            Vector->Value = Value;
            Data.reset(Vector.release());
          }
          PPovSymbolDataHolder *Made = new PPovSymbolDataHolder();
          Made->Data = Data.release();
          ParameterDataHolder = Held.Hold(Made);
        }
      } else {
        PAutoPointer<PPovSymbolData> Data(ParseDeclarationValue(Parameter, false));
        PPovSymbolDataHolder *Made = new PPovSymbolDataHolder();
        Made->Data = Data.release();
        ParameterDataHolder = Held.Hold(Made);
      }
    }
    RVL_PARSER_CHECK(ParameterDataHolder != nullptr, "ParameterDataHolder != NULL");
    Arguments.push_back(ParameterDataHolder);
  }
  ExpectToken(tkRightParen);

  PushSymbolTable();
  for (std::size_t i = 0; i < Parameters.size(); ++i) {
    PSymbolTable &Table = SymbolTables.back();
    // A name given twice in the parameter list takes the later argument.
    if (PPovSymbolTableEntry *const *Old = Table.Find(Parameters[i])) {
      delete *Old;
      Table.Erase(Parameters[i]);
    }
    std::unique_ptr<PPovSymbolTableEntry> Entry(new PPovSymbolTableEntry());
    Table.Insert(Parameters[i], Entry.get());
    PPovSymbolTableEntry *Bound = Entry.release();
    Bound->Holder = Arguments[i];
    ++Arguments[i]->ReferenceCount;
  }

  PStreamStackEntry Return;
  Return.ReturnStream = FTokenizer.Stream();
  Return.EnteredStream = Stream;
  Return.ReturnPosition = ReadPosition(Return.ReturnStream);
  Return.ReturnLine = FTokenizer.FLine;
  StreamStack.push_back(Return);

  Stream->clear();
  Stream->seekg(BodyPosition);
  FTokenizer.SetStream(Stream);
  FTokenizer.FLine = Line;
  FSavedLine = Line;

  RVL_PARSER_CHECK(!ConditionalStacks.empty(), "!ConditionalStacks.empty()");
  ConditionalStacks.back().push_back(cbMacro);
  FileStack.push_back(FileName);
  RVL_PARSER_CHECK(ungot == false, "ungot == false");
}

void PPovParser::EndMacro() {
  RVL_PARSER_CHECK(!StreamStack.empty(), "!StreamStack.empty()");
  const PStreamStackEntry Return = StreamStack.back();
  std::istream *S = Return.ReturnStream;
  RVL_PARSER_CHECK(S != nullptr, "S != NULL");
  S->clear();
  S->seekg(Return.ReturnPosition);
  FTokenizer.SetStream(S);
  FTokenizer.FLine = Return.ReturnLine;
  FSavedLine = Return.ReturnLine;
  StreamStack.pop_back();
  PopSymbolTable();
  RVL_PARSER_CHECK(!ConditionalStacks.empty(), "!ConditionalStacks.empty()");
  ConditionalStacks.back().pop_back();
  RVL_PARSER_CHECK(!FileStack.empty(), "!FileStack.empty()");
  FileStack.pop_back();
  RVL_PARSER_CHECK(ungot == false, "ungot == false");
  --FMacroDepth;
}

} // namespace RVL
