#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLParserOpticals.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace RVL {
namespace {

// One more level of the parser's recursion for as long as it lives.
struct PDeclarationLevel {
  explicit PDeclarationLevel(int &ADepth) : Depth(ADepth) { ++Depth; }
  ~PDeclarationLevel() { --Depth; }
  PDeclarationLevel(const PDeclarationLevel &) = delete;
  PDeclarationLevel &operator=(const PDeclarationLevel &) = delete;
  int &Depth;
};

} // namespace

PPovParser::RValue_Category PPovParser::ClassifyRValue() {
  GetToken();
  const int Token = FTokenizer.FToken;
  UngetToken();
  if (Token <= 77)
    return rcNumeric;
  if (Token <= 90)
    return rcColor;
  if (Token <= 100)
    return rcString;
  switch (Token) {
  case tkDash:
  case tkLeftAngle:
  case tkLeftParen:
  case tkPlus:
    return rcNumeric;
  case tkFunction:
    RaiseError("'function' is not currently supported by Tavrel3D");
  case tkSpline:
    RaiseError("'spline' is not currently supported by Tavrel3D");
  case tkObjectId:
  case tkBicubicPatch:
  case tkBlob:
  case tkBox:
  case tkCone:
  case tkCubic:
  case tkCylinder:
  case tkDisc:
  case tkHeightField:
  case tkIsosurface:
  case tkJuliaFractal:
  case tkLathe:
  case tkParametric:
  case tkLightGroup:
  case tkLightSource:
  case tkMesh:
  case tkMesh2:
  case tkObject:
  case tkPlane:
  case tkPoly:
  case tkPolygon:
  case tkPrism:
  case tkQuadric:
  case tkQuartic:
  case tkSmoothTriangle:
  case tkSor:
  case tkSphere:
  case tkSphereSweep:
  case tkSuperellipsoid:
  case tkText:
  case tkTorus:
  case tkTriangle:
  case tkDifference:
  case tkIntersection:
  case tkMerge:
  case tkUnion:
    return rcObject;
  case tkCameraId:
  case tkCamera:
    return rcCamera;
  case tkTransformId:
  case tkTransform:
    return rcTransform;
  case tkFinishId:
  case tkFinish:
    return rcFinish;
  case tkColorMapId:
  case tkColorMap:
    return rcColorMap;
  case tkPigmentId:
  case tkPigment:
    return rcPigment;
  case tkTextureId:
  case tkTexture:
    return rcTexture;
  case tkNormalId:
  case tkNormal:
    return rcNormal;
  case tkPigmentMapId:
  case tkPigmentMap:
    return rcPigmentMap;
  case tkNormalMapId:
  case tkNormalMap:
    return rcNormalMap;
  case tkSlopeMapId:
  case tkSlopeMap:
    return rcSlopeMap;
  case tkTextureMapId:
  case tkTextureMap:
    return rcTextureMap;
  case tkRainbowId:
  case tkRainbow:
    return rcRainbow;
  case tkFogId:
  case tkFog:
    return rcFog;
  case tkSkySphereId:
  case tkSkySphere:
    return rcSkySphere;
  case tkMediaId:
  case tkMedia:
    return rcMedia;
  case tkDensityId:
  case tkDensity:
    return rcDensity;
  case tkInteriorId:
  case tkInterior:
    return rcInterior;
  case tkArrayId:
  case tkArray:
    return rcArray;
  case tkDensityMapId:
  case tkDensityMap:
    return rcDensityMap;
  case tkMaterialId:
  case tkMaterial:
    return rcMaterial;
  default:
    RaiseError("rvalue expected");
  }
}

void PPovParser::ParseDeclare() {
  const bool Local = FTokenizer.FToken == tkLocal;
  FReadingDeclaredName = true;
  GetToken(true);
  FReadingDeclaredName = false;

  // "deprecated" is no keyword here: it starts the deprecated form when a message (after an
  // optional once) follows it rather than the '=' of a name "deprecated".
  std::unique_ptr<PDeprecation> Deprecation;
  bool EqualsRead = false;
  if (FTokenizer.FToken == tkIdentifier && std::strcmp(FTokenizer.FText, "deprecated") == 0) {
    GetToken(true);
    if (FTokenizer.FToken == tkEquals) {
      EqualsRead = true;
    } else {
      Deprecation.reset(new PDeprecation());
      if (FTokenizer.FToken == tkOnce)
        Deprecation->Once = true;
      else
        UngetToken();
      Deprecation->Message = ParseStringExpression(false);
      GetToken(true);
    }
  }

  if (FTokenizer.FToken == tkArrayId && IsNextToken_tkLeftSquare()) {
    const std::string Name = FTokenizer.FText;
    std::unique_ptr<PPovSymbolPin> ArrayPin;
    int Index = 0;
    int Depth = 0;
    WalkArrayElement(ArrayPin, Index, Depth);
    ExpectToken(tkEquals);
    FDeferDeclarationSemicolon = true;
    PAutoPointer<PPovSymbolData> Value(ParseDeclarationValue(Name, false));
    // The value may have run a macro that undefined or redefined the array.
    if (ArrayPin->Changed())
      RaiseError("array redefined while its element was accessed");
    PPovArray *Array = static_cast<PArraySymbolData *>(ArrayPin->Data())->Array;
    if (!Array->CanInsert(Value.get()))
      RaiseArrayElementRedefinition(Array->ArrayType(), Value->Kind);
    CheckArrayNesting(Depth, Value.get());
    // The old element may still be read further out (an element of it being indexed): it is
    // retired, not deleted under its reader.
    if (PPovSymbolDataHolder *Slot = Array->Element(Index))
      if (Slot->Data != nullptr) {
        PPovSymbolData *Old = Slot->Data;
        Slot->Data = nullptr;
        RetireData(Old);
      }
    Array->SetElement(Index, Value.release());
    ParsePendingDeclarationSemicolon();
    return;
  }

  if (!EqualsRead && !IsIdentifierToken())
    RaiseError("identifier expected");
  const std::string Name = EqualsRead ? std::string("deprecated") : std::string(FTokenizer.FText);
  if (FTokenizer.FToken == tkMacroId || FReservedMacroIdentifiers.count(Name) != 0)
    RaiseError("cannot redefine a macro identifier as a regular identifier");
  const int Line = CurrentLine();
  const std::string File = CurrentFile() != nullptr ? CurrentFile() : "";
  // A macro in the right-hand side may declare the same name again: the inner declaration
  // leaves the reservation to this one.
  const bool Reserved = FReservedIdentifiers.insert(Name).second;
  if (!EqualsRead)
    ExpectToken(tkEquals);
  bool Unsupported = false;
  {
    // The peek may run a macro, which counts as a level of the value, as in the value's own.
    const PDeclarationLevel Level(FDirectiveDepth);
    if (FDirectiveDepth + FExpressionDepth > MaxExpressionDepth)
      RaiseError("too deeply nested expression");
    GetToken();
    Unsupported = IsUnsupportedValueToken(FTokenizer.FToken);
    UngetToken();
  }
  // Every value leaves its ';' to be read once the name is bound.
  if (!Unsupported)
    FDeferDeclarationSemicolon = true;
  PAutoPointer<PPovSymbolData> Value(Unsupported ? SkipUnsupportedValue(Line, File)
                                                 : ParseDeclarationValue(Name, false));
  std::unique_ptr<PPovSymbolDataHolder> Holder(new PPovSymbolDataHolder());
  Holder->Data = Value.release();
  if (Reserved) {
    const auto It = FReservedIdentifiers.find(Name);
    RVL_PARSER_CHECK(It != FReservedIdentifiers.end(), "It != FReservedIdentifiers.end()");
    FReservedIdentifiers.erase(It);
  }
  RVL_PARSER_CHECK(!SymbolTables.empty(), "!SymbolTables.empty()");
  if (Local) {
    if (!SymbolTables.back().Contains(Name))
      AddLocalSymbol(Name);
  } else {
    bool Held = false;
    for (const PSymbolTable &Table : SymbolTables)
      Held = Held || Table.Contains(Name);
    if (!Held)
      AddGlobalSymbol(Name);
  }
  PPovSymbolDataHolder *Bound = Holder.release();
  BindSymbolData(Bound, Name);
  if (Deprecation != nullptr) {
    // A redefinition keeps the entry's holder: the one the name is bound to now.
    for (auto Table = SymbolTables.rbegin(); Table != SymbolTables.rend(); ++Table) {
      if (PPovSymbolTableEntry *const *E = Table->Find(Name)) {
        if ((*E)->Holder != nullptr)
          (*E)->Holder->Deprecation = std::move(Deprecation);
        break;
      }
    }
  }
  ParsePendingDeclarationSemicolon();
}

void PPovParser::ParsePendingDeclarationSemicolon() {
  if (!FDeclarationSemicolonPending)
    return;
  FDeclarationSemicolonPending = false;
  ParseDeclarationSemicolon();
}

namespace {

// Sets the parser's skipping flag for as long as it lives.
class PSkippingValue {
public:
  explicit PSkippingValue(bool &AFlag) : Flag(AFlag), Old(AFlag) { Flag = true; }
  ~PSkippingValue() { Flag = Old; }
  PSkippingValue(const PSkippingValue &) = delete;
  PSkippingValue &operator=(const PSkippingValue &) = delete;

private:
  bool &Flag;
  bool Old;
};

} // namespace

bool PPovParser::IsUnsupportedValueToken(int token) {
  switch (token) {
  case tkQuadric:
  case tkPoly:
  case tkCubic:
  case tkQuartic:
  case tkIsosurface:
  case tkParametric:
  case tkJuliaFractal:
  case tkFunction:
    return true;
  default:
    return false;
  }
}

PPovSymbolData *PPovParser::SkipUnsupportedValue(int line, const std::string &file) {
  GetToken();
  const int Token = FTokenizer.FToken;
  RVL_PARSER_CHECK(IsUnsupportedValueToken(Token), "IsUnsupportedValueToken(Token)");
  const std::string Keyword = TokenDisplayName(Token);
  std::unique_ptr<PUnsupportedSymbolData> Data(new PUnsupportedSymbolData());
  Data->Refusal = Token == tkFunction
                      ? std::string("'function' is not currently supported by Tavrel3D")
                      : "'" + Keyword + "' object is not currently supported by Tavrel3D";
  Data->FileName = file;
  Data->Line = line;

  PSkippingValue Skipping(FSkippingValue);
  // A function may name its parameters before its body.
  GetToken();
  if (Token == tkFunction && FTokenizer.FToken == tkLeftParen) {
    do
      GetToken();
    while (FTokenizer.FToken != tkRightParen && FTokenizer.FToken != tkEndOfFile &&
           FTokenizer.FToken != tkLeftCurly);
    if (FTokenizer.FToken != tkRightParen)
      RaiseExpected("')'");
    GetToken();
  }
  if (FTokenizer.FToken != tkLeftCurly)
    RaiseError("'{' expected after " + Keyword);
  SkipBlockBody(Keyword);
  // The ';' is read once the name is bound (ParseDeclare): in a macro body reading it may run the
  // next directive, which may use the name.
  FDeclarationSemicolonPending = true;
  return Data.release();
}

void PPovParser::SkipBlockBody(const std::string &keyword) {
  PSkippingValue Skipping(FSkippingValue);
  for (long Depth = 1; Depth > 0;) {
    GetToken();
    if (FTokenizer.FToken == tkLeftCurly)
      ++Depth;
    else if (FTokenizer.FToken == tkRightCurly)
      --Depth;
    else if (FTokenizer.FToken == tkEndOfFile)
      RaiseNoClosingBrace(keyword.c_str());
  }
}

void PPovParser::SkipBoundedBy() {
  if (!FBoundedByReported && OnWarning &&
      FOptions->WarningsOptions()->ParserWarnings() != TRVLImporterWarningsOptions::pwNone)
    OnWarning(CurrentLine(),
              "'bounded_by' is not currently supported by Tavrel3D - left out: the shapes it "
              "bounds are shown whole",
              CurrentFile());
  FBoundedByReported = true;
  ExpectOpeningBrace("bounded_by");
  SkipBlockBody("bounded_by");
}

void PPovParser::RaiseUnsupportedUse() {
  const auto *Data = dynamic_cast<const PUnsupportedSymbolData *>(LastParsedSymbolData());
  RVL_PARSER_CHECK(Data != nullptr, "Data != NULL");
  RaiseError(Data->Refusal + " - '" + FTokenizer.FText + "' is declared as one in \"" +
             Data->FileName + "\" line " + std::to_string(Data->Line + 1));
}

void PPovParser::ReportDeprecation(PDeprecation &deprecation) {
  if (deprecation.Once && deprecation.Shown)
    return;
  deprecation.Shown = true;
  if (OnWarning &&
      FOptions->WarningsOptions()->ParserWarnings() != TRVLImporterWarningsOptions::pwNone)
    OnWarning(CurrentLine(), deprecation.Message.c_str(), CurrentFile());
}

namespace {

// A new symbol data of a kernel item kind, filled by its builder.
template <class T, int Id, class F> PPovSymbolData *BuiltItem(F Build) {
  PAutoPointer<PTemplateSymbolData<T *, Id>> Data(new PTemplateSymbolData<T *, Id>());
  Data->Target = Build();
  return Data.release();
}

// A declared fog, rainbow or sky sphere takes no part in the picture: in the renderer only a
// statement that uses it (a copy of it) does.
template <class T> T *Unrendered(T *Model) {
  Model->SetVisibleInRender(false);
  return Model;
}

// The declared-object data of what the object builder read: the wrap's own kind of declared
// value, which owns the new model until the declaration puts it into the scene.
PPovSymbolData *ObjectData(PObjectWrap *Wrap) {
  std::unique_ptr<PObjectWrap> Owned(Wrap);
  RVL_PARSER_CHECK(Wrap != nullptr && Wrap->GetTarget() != nullptr, "Wrap->GetTarget() != NULL");
  PAutoPointer<PModel> Target(Wrap->GetTarget());
  PObjectSymbolData *Data = Wrap->MakeSymbolData();
  Target.release();
  return Data;
}

} // namespace

PPovSymbolData *PPovParser::ParseDeclarationValue(const std::string &name, bool terminatorRead) {
  // A declaration inside the value of a declaration is a level of the parser's recursion.
  const PDeclarationLevel Level(FDirectiveDepth);
  if (FDirectiveDepth + FExpressionDepth > MaxExpressionDepth)
    RaiseError("too deeply nested expression");
  // Only the declaration's own value leaves its ';': the values read inside it read theirs.
  const bool DeferSemicolon = FDeferDeclarationSemicolon;
  FDeferDeclarationSemicolon = false;
  auto OptionalSemicolon = [&] {
    if (DeferSemicolon)
      FDeclarationSemicolonPending = true;
    else
      ParseDeclarationSemicolon();
  };

  const RValue_Category Category = ClassifyRValue();
  const int First = FTokenizer.FToken;
  auto Terminator = [&] {
    if (terminatorRead)
      return;
    GetToken();
    if (FTokenizer.FToken != tkSemicolon)
      RaiseError("declaration of vectors, floats and colors identifiers must terminate with a ';'");
  };
  // Kinds with identifiers of their own: an identifier on the right gives a copy.
  auto Copied = [&](int IdentifierKind) -> PPovSymbolData * {
    if (First != IdentifierKind)
      return nullptr;
    GetToken();
    PPovSymbolData *Copy = LastParsedSymbolData()->Clone();
    // A copied camera keeps its original's handedness.
    if (IdentifierKind == tkCameraId)
      if (auto *Original = dynamic_cast<PCameraSymbolData *>(LastParsedSymbolData()))
        if (auto *Made = dynamic_cast<PCameraSymbolData *>(Copy))
          if (Original->Target != nullptr && Made->Target != nullptr &&
              FCameras.count(Original->Target) != 0)
            FCameras.insert_or_assign(Made->Target, FCameras[Original->Target]);
    return Copy;
  };

  std::unique_ptr<PPovSymbolData> MyData;
  bool NewArray = false;
  switch (Category) {
  case rcNumeric: {
    // In an array's list a '<' starts the next element, as in povray: vectors may follow each
    // other without commas ({<1, 2, 3> <4, 5, 6>}).
    const PPovVector Value = ParseExpression(true, !terminatorRead);
    Terminator();
    if (Value.Dimension() <= 1) {
      PAutoPointer<PFloatSymbolData> Data(new PFloatSymbolData());
      Data->Value = Value.ToFloat();
      MyData.reset(Data.release());
    } else {
      PAutoPointer<PVectorSymbolData> Data(new PVectorSymbolData());
      Data->Value = Value;
      MyData.reset(Data.release());
    }
    break;
  }
  case rcColor: {
    const PPovVector Value = ParseColour();
    Terminator();
    PAutoPointer<PColorSymbolData> Data(new PColorSymbolData());
    ToColour(Data->Value, Value);
    MyData.reset(Data.release());
    break;
  }
  case rcString: {
    PAutoPointer<PStringSymbolData> Data(new PStringSymbolData());
    Data->Value = ParseStringExpression(false);
    Data->ChargeTo(&FMemoryBudget);
    MyData.reset(Data.release());
    OptionalSemicolon();
    break;
  }
  case rcObject: {
    PObjectWrap *Wrap = ParseObject(true);
    MyData.reset(ObjectData(Wrap));
    OptionalSemicolon();
    break;
  }
  case rcTransform:
    if (PPovSymbolData *Copy = Copied(tkTransformId)) {
      MyData.reset(Copy);
    } else {
      PAutoPointer<PTransformSymbolData> Data(new PTransformSymbolData());
      ParseTransform(Data->Value);
      MyData.reset(Data.release());
    }
    OptionalSemicolon();
    break;
  default: {
    static const struct {
      RValue_Category Category;
      int Kind;
    } IdentifierKinds[] = {{rcArray, tkArrayId},
                           {rcCamera, tkCameraId},
                           {rcColorMap, tkColorMapId},
                           {rcDensity, tkDensityId},
                           {rcDensityMap, tkDensityMapId},
                           {rcFinish, tkFinishId},
                           {rcFog, tkFogId},
                           {rcInterior, tkInteriorId},
                           {rcMaterial, tkMaterialId},
                           {rcMedia, tkMediaId},
                           {rcNormal, tkNormalId},
                           {rcNormalMap, tkNormalMapId},
                           {rcPigment, tkPigmentId},
                           {rcPigmentMap, tkPigmentMapId},
                           {rcRainbow, tkRainbowId},
                           {rcSkySphere, tkSkySphereId},
                           {rcSlopeMap, tkSlopeMapId},
                           {rcTexture, tkTextureId},
                           {rcTextureMap, tkTextureMapId}};
    int Kind = -1;
    for (const auto &Entry : IdentifierKinds)
      if (Entry.Category == Category)
        Kind = Entry.Kind;
    RVL_PARSER_CHECK(Kind >= 0, "false && \"not here\"");
    if (PPovSymbolData *Copy = Copied(Kind)) {
      MyData.reset(Copy);
    } else {
      // The items go to the scene: a text evaluated on its own has none.
      if (Scene == nullptr && Category != rcArray)
        RaiseError("scene items cannot be made outside an import");
      PPovSymbolData *Built = nullptr;
      switch (Category) {
      case rcArray: {
        PAutoPointer<PArraySymbolData> Data(new PArraySymbolData());
        Data->Array = ParseArrayDeclaration();
        Built = Data.release();
        NewArray = true;
        break;
      }
      case rcCamera:
        Built = BuiltItem<PCamera, tkCameraId>([&] { return ParseCamera(true); });
        break;
      case rcFog:
        Built = BuiltItem<PFog, tkFogId>([&] { return Unrendered(ParseFog(true)); });
        break;
      case rcRainbow:
        Built = BuiltItem<PRainbow, tkRainbowId>([&] { return Unrendered(ParseRainbow(true)); });
        break;
      case rcSkySphere:
        Built =
            BuiltItem<PSkySphere, tkSkySphereId>([&] { return Unrendered(ParseSkySphere(true)); });
        break;
      case rcColorMap:
        Built = BuiltItem<PColorMap, tkColorMapId>([&] { return ParseColorMap(true); });
        break;
      case rcDensity:
        Built = BuiltItem<PDensity, tkDensityId>([&] { return ParseDensity(true); });
        break;
      case rcDensityMap:
        Built = BuiltItem<PDensityMap, tkDensityMapId>([&] {
          FDeclaringMap = true;
          return ParseDensityMap(true);
        });
        break;
      case rcFinish:
        Built = BuiltItem<PFinish, tkFinishId>([&] { return ParseFinish(true); });
        break;
      case rcInterior:
        Built = BuiltItem<PInterior, tkInteriorId>([&] { return ParseInterior(true); });
        break;
      case rcMaterial:
        Built = BuiltItem<PMaterial, tkMaterialId>([&] { return ParseMaterial(true); });
        break;
      case rcMedia:
        Built = BuiltItem<PMedia, tkMediaId>([&] { return ParseMedia(true); });
        break;
      case rcNormal:
        Built = BuiltItem<PNormal, tkNormalId>([&] { return ParseNormal(true); });
        break;
      case rcNormalMap:
        Built = BuiltItem<PNormalMap, tkNormalMapId>([&] {
          FDeclaringMap = true;
          return ParseNormalMap(true);
        });
        break;
      case rcPigment:
        Built = BuiltItem<PPigment, tkPigmentId>([&] { return ParsePigment(true, false); });
        break;
      case rcPigmentMap:
        Built = BuiltItem<PPigmentMap, tkPigmentMapId>([&] {
          FDeclaringMap = true;
          return ParsePigmentMap(true);
        });
        break;
      case rcSlopeMap:
        Built = BuiltItem<PSlopeMap, tkSlopeMapId>([&] { return ParseSlopeMap(true); });
        break;
      case rcTexture:
        Built = BuiltItem<PTexture, tkTextureId>([&] { return ParseTexture(true, true, false); });
        break;
      case rcTextureMap:
        Built = BuiltItem<PTextureMap, tkTextureMapId>([&] {
          FDeclaringMap = true;
          return ParseTextureMap(true);
        });
        break;
      default:
        RVL_PARSER_CHECK(false, "false && \"not here\"");
      }
      MyData.reset(Built);
    }
    OptionalSemicolon();
    break;
  }
  }

  RVL_PARSER_CHECK(MyData.get() != nullptr, "MyData.get() != NULL");
  MyData->SetName(name);
  MyData->SetVisibleInEditor(false);
  MyData->SetVisibleInRender(false);
  // A new array's elements went to the scene one by one as they were read.
  if (!NewArray)
    MyData->InsertToScene(*this);
  return MyData.release();
}

void PPovParser::ParseDeclarationSemicolon() {
  RVL_PARSER_CHECK(!ConditionalStacks.empty(), "!ConditionalStacks.empty()");
  const PConditionalStack &Stack = ConditionalStacks.back();
  if (!ungot && FTokenizer.PeekChar() == '#' &&
      std::find(Stack.begin(), Stack.end(), cbMacro) != Stack.end()) {
    // The value may end a macro body: the ';' then stands after the invocation, past the
    // body's directives, which a token read runs.
    GetToken();
    if (FTokenizer.FToken != tkSemicolon)
      UngetToken();
    return;
  }
  ParseOptionalSemicolon();
}

namespace {

// Puts a copy of Part into Body in place of what it held, which the body's setter leaves to its
// caller.
template <class PART>
void ReplaceBodyPart(PPlainTextureBody &Body, PART *(PPlainTextureBody::*Get)() const,
                     void (PPlainTextureBody::*Set)(PART *), const PART &Part) {
  PART *Replaced = (Body.*Get)();
  (Body.*Set)(Part.Clone());
  delete Replaced;
}

// Makes Held a copy of Part, when there is one.
template <class PART> void TakeCopyOf(PART *&Held, const PART *Part) {
  if (Part == nullptr)
    return;
  PART *Copy = Part->Clone();
  delete Held;
  Held = Copy;
}

// Whether Optical, or an optical it holds, is marked as made before a later #default.
bool HoldsMarked(POptical &Optical) {
  if (const auto *Attribute = dynamic_cast<const POpticalAttribute *>(&Optical);
      Attribute != nullptr && Attribute->BeforeDefaultTexture())
    return true;
  const POptical::PInterface &Interface = Optical.Interface();
  for (int i = 0; i < Interface.ChildCount(); ++i)
    if (POptical *Child = Interface.Children(i); Child != nullptr && HoldsMarked(*Child))
      return true;
  return false;
}

// Gives every plain texture in Optical, other than those marked, what it leaves to the default
// from Default, the body of the default texture in force where it was made. The pigment, normal
// or finish statement of an object makes a texture of that one part, which takes the others from
// the default wherever it is written; every other texture the importer makes starts from a copy
// of the default and so already holds what Default holds.
void FillFromDefault(POptical &Optical, const PPlainTextureBody &Default) {
  if (const auto *Attribute = dynamic_cast<const POpticalAttribute *>(&Optical);
      Attribute != nullptr && Attribute->BeforeDefaultTexture())
    return;
  if (auto *Texture = dynamic_cast<PNonPatternedTexture *>(&Optical)) {
    if (auto *Body = ParserOpticals::BodyAs<PPlainTextureBody>(Texture->TextureBody())) {
      if (Body->Pigment() == nullptr && Default.Pigment() != nullptr)
        Body->SetPigment(Default.Pigment()->Clone());
      if (Body->Normal() == nullptr && Default.Normal() != nullptr)
        Body->SetNormal(Default.Normal()->Clone());
      if (Body->Finish() == nullptr && Default.Finish() != nullptr)
        Body->SetFinish(Default.Finish()->Clone());
      return;
    }
  }
  const POptical::PInterface &Interface = Optical.Interface();
  for (int i = 0; i < Interface.ChildCount(); ++i)
    if (POptical *Child = Interface.Children(i))
      FillFromDefault(*Child, Default);
}

// Whether a model holds Attribute, a texture or material, as its own: a model refers to it other
// than as the default it was made under (the scene refers to its default texture, and the models
// made under an earlier default to that one).
bool HeldByAModel(const POpticalAttribute &Attribute) {
  if (dynamic_cast<const PTexture *>(&Attribute) == nullptr &&
      dynamic_cast<const PMaterial *>(&Attribute) == nullptr)
    return false;
  std::set<PItem *> Observers;
  Attribute.LoadObserversRecord(Observers);
  for (PItem *Observer : Observers) {
    const auto *Model = dynamic_cast<const PModel *>(Observer);
    if (Model != nullptr && Model->MadeUnderDefault() != &Attribute)
      return true;
  }
  return false;
}

} // namespace

// The renderer keeps one default texture: #default { pigment }, { normal } and { finish } change
// a part of it, #default { texture } replaces it (the new one starts, as every texture does, from
// a copy of it), and every pigment, normal or finish statement starts from the matching part. The
// parser's defaults follow it as one, and the scene takes a copy of the default texture as its
// default after each change, so that what the renderer gives a shape without a texture is written.
// povray takes any number of items in one block, each in turn, as if each stood in a block of
// its own: #default { pigment { ... } finish { ... } } sets both.
void PPovParser::ParseDefault() {
  ExpectOpeningBrace("default");
  bool Changed = false;
  for (;;) {
    GetToken();
    const int Token = FTokenizer.FToken;
    UngetToken();
    if (Token != tkFinish && Token != tkPigment && Token != tkNormal && Token != tkTexture)
      break;
    RVL_PARSER_CHECK(DefaultTexture != nullptr, "DefaultTexture != NULL");
    auto *DefaultBody = ParserOpticals::BodyAs<PPlainTextureBody>(DefaultTexture->TextureBody());
    RVL_PARSER_CHECK(DefaultBody != nullptr, "DefaultBody != NULL");
    if (Scene != nullptr && !Changed)
      KeepTheDefaultOfAttributes(*DefaultBody, false);
    Changed = true;
    switch (Token) {
    case tkFinish: {
      PFinish *Finish = ParseFinish(true);
      delete DefaultFinish;
      DefaultFinish = Finish;
      ReplaceBodyPart(*DefaultBody, &PPlainTextureBody::Finish, &PPlainTextureBody::SetFinish,
                      *Finish);
      break;
    }
    case tkPigment: {
      PPigment *Pigment = ParsePigment(true, false);
      delete DefaultPigment;
      DefaultPigment = Pigment;
      ReplaceBodyPart(*DefaultBody, &PPlainTextureBody::Pigment, &PPlainTextureBody::SetPigment,
                      *Pigment);
      break;
    }
    case tkNormal: {
      PNormal *Normal = ParseNormal(true);
      delete DefaultNormal;
      DefaultNormal = Normal;
      ReplaceBodyPart(*DefaultBody, &PPlainTextureBody::Normal, &PPlainTextureBody::SetNormal,
                      *Normal);
      break;
    }
    default: {
      std::unique_ptr<PTexture> Texture(ParseTexture(true, true, false));
      auto *Plain = dynamic_cast<PNonPatternedTexture *>(Texture.get());
      if (Plain == nullptr || Plain->UVMapping() != nullptr)
        RaiseError("default texture cannot be patterned");
      auto *Body = ParserOpticals::BodyAs<PPlainTextureBody>(Plain->TextureBody());
      if (Body == nullptr)
        RaiseError("default texture cannot be layered");
      TakeCopyOf(DefaultPigment, Body->Pigment());
      TakeCopyOf(DefaultNormal, Body->Normal());
      TakeCopyOf(DefaultFinish, Body->Finish());
      Texture.release();
      delete DefaultTexture;
      DefaultTexture = Plain;
      // Outside an import (one expression evaluated) no scene takes the default texture.
      RaiseUnlessSceneForDeclaration();
      break;
    }
    }
  }
  if (Changed && Scene != nullptr) {
    // Every top-level model made so far, by this import or before it, keeps the default in force
    // when it was made: the renderer's own before the scene had one, else the scene's until now.
    PNonPatternedTexture *Previous = Scene->DefaultTexture();
    for (int i = 0; i < Scene->ChildCount(); ++i) {
      PModel *Model = Scene->Children(i);
      if (Model->BeforeDefaultTexture() || Model->MadeUnderDefault() != nullptr)
        continue;
      if (Previous == nullptr)
        Model->SetBeforeDefaultTexture(true);
      else
        Model->SetMadeUnderDefault(Previous);
    }
    std::unique_ptr<PNonPatternedTexture> Named(DefaultTexture->Clone());
    RVL_PARSER_CHECK(Named != nullptr, "Named != NULL");
    Named->SetName("default_texture");
    // A default given as a declared texture is the scene's default all the same.
    Named->SetBeforeDefaultTexture(false);
    PNonPatternedTexture *Inserted = Named.get();
    InsertOpticalAttribute(&Scene->Attributes.Textures, Named.release(), false);
    Scene->SetDefaultTexture(Inserted);
  }
  ExpectClosingBrace("defaut");
}

void PPovParser::KeepTheDefaultOfAttributes(const PPlainTextureBody &InForce, bool Holding) {
  RVL_PARSER_CHECK(Scene != nullptr, "Scene != NULL");
  for (int i = 0; i < Scene->Attributes.Count(); ++i) {
    POpticalAttribute *Attribute = Scene->Attributes[i];
    if (Attribute->BeforeDefaultTexture())
      continue;
    // What the script declared holds what the defaults gave it where it was declared.
    if (IsDeclaredItem(Attribute)) {
      if (!Holding || HoldsMarked(*Attribute)) {
        Attribute->SetBeforeDefaultTexture(true);
        FMarksPossible = true;
      }
    } else if (HeldByAModel(*Attribute) && (!Holding || HoldsMarked(*Attribute))) {
      FillFromDefault(*Attribute, InForce);
      Attribute->SetBeforeDefaultTexture(true);
      FMarksPossible = true;
    }
  }
}

bool PPovParser::SceneHoldsMarks() const {
  RVL_PARSER_CHECK(Scene != nullptr, "Scene != NULL");
  for (int i = 0; i < Scene->Attributes.Count(); ++i)
    if (HoldsMarked(*Scene->Attributes[i]))
      return true;
  return DefaultTexture != nullptr && HoldsMarked(*DefaultTexture);
}

void PPovParser::KeepDefaultsOfMergedModels(PScene &Imported, bool StartedFromItsDefault) {
  PNonPatternedTexture *Last = Imported.DefaultTexture();
  for (int i = 0; i < Imported.ChildCount(); ++i) {
    PModel *Model = Imported.Children(i);
    if (Model->BeforeDefaultTexture()) {
      if (StartedFromItsDefault)
        Model->SetBeforeDefaultTexture(false);
    } else if (Model->MadeUnderDefault() == nullptr && Last != nullptr) {
      Model->SetMadeUnderDefault(Last);
    }
  }
  // The textures and materials the script's models hold, made after its last #default, were
  // made under that one, which the merge leaves behind: they take what they leave to it now and
  // are written under the renderer's own default.
  const auto *InForce = Last != nullptr
                            ? ParserOpticals::BodyAs<const PPlainTextureBody>(Last->TextureBody())
                            : nullptr;
  if (InForce == nullptr)
    return;
  for (int i = 0; i < Imported.Attributes.Count(); ++i) {
    POpticalAttribute *Attribute = Imported.Attributes[i];
    if (Attribute != Last && !Attribute->BeforeDefaultTexture() && HeldByAModel(*Attribute)) {
      FillFromDefault(*Attribute, *InForce);
      Attribute->SetBeforeDefaultTexture(true);
    }
  }
}

void PPovParser::StartFromSceneDefault() {
  RVL_PARSER_CHECK(Scene != nullptr, "Scene != NULL");
  const PNonPatternedTexture *Given =
      Scene->DefaultTexture() != nullptr ? Scene->DefaultTexture() : StartingDefaultTexture;
  if (Given == nullptr)
    return;
  // The scene keeps its default texture plain (no layers, no UV mapping).
  const auto *Body = ParserOpticals::BodyAs<const PPlainTextureBody>(Given->TextureBody());
  if (Body == nullptr || Given->UVMapping() != nullptr)
    return;
  std::unique_ptr<PNonPatternedTexture> Copy(Given->Clone());
  RVL_PARSER_CHECK(Copy != nullptr, "Copy != NULL");
  TakeCopyOf(DefaultPigment, Body->Pigment());
  TakeCopyOf(DefaultNormal, Body->Normal());
  TakeCopyOf(DefaultFinish, Body->Finish());
  delete DefaultTexture;
  DefaultTexture = Copy.release();
}

} // namespace RVL
