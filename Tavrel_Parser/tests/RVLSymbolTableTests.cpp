/*
 * Checks how the parser keeps declared names: scoped symbol tables, reference-counted holders
 * shared between names, arrays of holders, and typed data that puts its item into a scene. Most
 * tests fill the tables by hand in one open run, then read short expressions through Value, so a
 * declaration made by one call is still there for the next. Table 0 is the global one and each
 * pushed scope follows it. Ownership is the thread through the later tests: data owns its item
 * until the item enters the scene, and the scene keeps it from then on.
 */
#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <sstream>

namespace RVL {
namespace ParserTest {
namespace {

// Null when the factory's model for Id is not a T, because the cast is dynamic.
template <class T> T *MadeModel(std::uint32_t Id) {
  return dynamic_cast<T *>(PFactories::Factories().ModelFactories().Create(Id));
}

class Symbols : public ParserFixture {
protected:
  void SetUp() override {
    ParserFixture::SetUp();
    // An empty script leaves a run open with its global table in place, ready to be filled by
    // hand.
    Open("");
  }
  // Reads Text as one expression in the open run.
  PPovVector Value(const std::string &Text) {
    SaveSeed(Text);
    auto *S = new std::istringstream(Text, std::ios::binary);
    // The parser's stream list keeps the stream alive, as the tokenizer is given only a raw
    // pointer. The counter makes each key new: emplace stores nothing under a key that is already
    // there.
    Parser->Streams.emplace("text" + std::to_string(++Texts), PAutoPointer<std::istream>(S));
    // A token put back while reading an earlier text, perhaps one that ended in an error, would
    // otherwise come out ahead of this text.
    Parser->ungot = false;
    Parser->FTokenizer.SetStream(S);
    const PPovVector V = Parser->ParseExpression(true, true);
    // The expression must use up the whole text; a token left over fails the check below.
    Parser->GetToken();
    EXPECT_EQ(Token(), tkEndOfFile);
    return V;
  }
  static PPovSymbolDataHolder *FloatHolder(double V) {
    auto *D = new PFloatSymbolData();
    D->Value = V;
    return new PPovSymbolDataHolder(D);
  }
  // The name has to be added first, since binding searches the tables for it and fails when none
  // holds it.
  void Local(const std::string &Name, double V) {
    Parser->AddLocalSymbol(Name);
    Parser->BindSymbolData(FloatHolder(V), Name);
  }
  // Binding picks the innermost table holding Name, so this sets the global entry only while no
  // inner scope has the same name.
  void Global(const std::string &Name, double V) {
    Parser->AddGlobalSymbol(Name);
    Parser->BindSymbolData(FloatHolder(V), Name);
  }
  // Looks in one table only, without falling back to outer scopes. Null when the name is not
  // there; a table index that does not exist throws.
  PPovSymbolTableEntry *EntryOf(const std::string &Name, std::size_t Table) {
    PPovSymbolTableEntry *const *Entry = Parser->SymbolTables.at(Table).Find(Name);
    return Entry != nullptr ? *Entry : nullptr;
  }
  int Texts = 0;
};

TEST_F(Symbols, InnerScopesHideOuterOnesUntilTheyArePopped) {
  Global("A", 1);
  Parser->PushSymbolTable();
  Local("A", 2);
  Global("B", 3);
  // The local A hides the global one: 2 * 10 + 3 = 23. After the pop the global A shows again: 1 *
  // 10 + 3 = 13.
  EXPECT_EQ(Value("A * 10 + B").ToFloat(), 23);
  // B was the last identifier read, and it went into the global table although an inner scope was
  // open.
  EXPECT_EQ(Parser->FLastParsedSymbolDataHolder, EntryOf("B", 0)->Holder);
  Parser->PopSymbolTable();
  EXPECT_EQ(Value("A * 10 + B").ToFloat(), 13);
  // #declare writes into the innermost table that holds the name: a redefinition in place.
  Parser->PushSymbolTable();
  Parser->BindSymbolData(FloatHolder(5), "A");
  Parser->PopSymbolTable();
  EXPECT_EQ(Value("A").ToFloat(), 5);
}

TEST_F(Symbols, NamesDifferInLetterCase) {
  Global("Name", 1);
  Global("NAME", 2);
  EXPECT_EQ(Value("Name * 10 + NAME").ToFloat(), 12);
  // The lower-case spelling is a third name, which nobody declared.
  EXPECT_EQ(Value("defined(name)").ToFloat(), 0);
}

TEST_F(Symbols, NamesThatAreNotFullyDeclared) {
  // The entry exists but has no data yet, which counts as not fully declared.
  Parser->AddGlobalSymbol("Unbound");
  EXPECT_EQ(ErrorOf([&] { Value("Unbound"); }),
            "Identifier must be fully declared before it can be referenced: 'Unbound'");
  // A name whose declaration is being read cannot stand in its own right-hand side...
  Parser->FReservedIdentifiers.insert("Fresh");
  EXPECT_EQ(ErrorOf([&] { Value("Fresh + 1"); }),
            "Identifier must be fully declared before it can be referenced: 'Fresh'");
  // ...unless it already holds a value.
  Parser->FReservedIdentifiers.insert("Old");
  Global("Old", 4);
  EXPECT_EQ(Value("Old + 1").ToFloat(), 5);
  // Binding a name that no table holds.
  EXPECT_EQ(ErrorOf([&] { Parser->BindSymbolData(FloatHolder(1), "Nowhere"); }),
            " internal error - search for a unknown symbol");
  // A binding needs a holder that has data: both a null holder and an empty one are refused.
  EXPECT_THROW(Parser->BindSymbolData(nullptr, "Old"), EAssertionFailed);
  EXPECT_THROW(Parser->BindSymbolData(new PPovSymbolDataHolder(), "Old"), EAssertionFailed);
}

TEST_F(Symbols, ARedefinitionIsSeenThroughEveryNameSharingTheHolder) {
  Global("Caller", 1);
  Parser->PushSymbolTable();
  // A parameter passed by reference shares the caller's holder.
  Parser->AddLocalSymbol("Param");
  PPovSymbolDataHolder *Shared = EntryOf("Caller", 0)->Holder;
  EntryOf("Param", 1)->Holder = Shared;
  // The second name's reference is counted by hand. Without it, popping the parameter's table
  // would drop the only count and free a holder that Caller still uses.
  ++Shared->ReferenceCount;
  // Binding replaces the data inside the holder, not the holder itself, so both names read 7: 7 *
  // 10 + 7 = 77.
  Parser->BindSymbolData(FloatHolder(7), "Param");
  EXPECT_EQ(Value("Caller * 10 + Param").ToFloat(), 77);
  EXPECT_EQ(Shared->ReferenceCount, 2);
  // Popping the parameter's table keeps the shared holder and its data.
  Parser->PopSymbolTable();
  EXPECT_EQ(Shared->ReferenceCount, 1);
  EXPECT_EQ(Value("Caller").ToFloat(), 7);
  // #undef removes the innermost name.
  Parser->RemoveSymbol("Caller");
  // No table holds the name any more, and removing it again must do no harm.
  Parser->RemoveSymbol("Caller");
  EXPECT_EQ(Value("defined(Caller)").ToFloat(), 0);
}

TEST_F(Symbols, AStillReferencedHolderNeverThrowsOnDeletion) {
  auto *Holder = new PPovSymbolDataHolder();
  Holder->ReferenceCount = 1;
  // An exception leaving a destructor during stack unwinding would end the program, so a leftover
  // count must not raise one.
  EXPECT_NO_THROW(delete Holder);
  EXPECT_THROW(Parser->LastParsedSymbolDataHolder(), EAssertionFailed);
  Parser->FLastParsedSymbolDataHolder = nullptr;
  EXPECT_THROW(Parser->LastParsedSymbolData(), EAssertionFailed);
}

TEST_F(Symbols, ConditionalDefinesAndIncludeScopes) {
  Options.ConditionalDefinesOptions()->AssignDefines({"MY_DEFINE", "9invalid"});
  // Red becomes 1 only if the define is visible inside the included file and has the value 1: 1 *
  // 1. The invalid name beside it must not disturb the import.
  Editor.Set("/scenes/part.inc", "background { rgb defined(MY_DEFINE) * MY_DEFINE }");
  Import("#include \"part.inc\"\n");
  ASSERT_TRUE(Errors.empty()) << Errors[0].Text;
  EXPECT_FLOAT_EQ(Scene->Background().Red().Value(-1), 1);
  // Every table is gone after the run.
  EXPECT_TRUE(Parser->SymbolTables.empty());
}

// ---- Arrays

TEST_F(Symbols, ArraysStoreOneKindRowMajor) {
  EXPECT_THROW(PPovArray(std::vector<int>{}), EAssertionFailed);
  EXPECT_THROW(PPovArray(std::vector<int>{2, 0}), EAssertionFailed);
  // 65536 * 65536 is 2^32, too large for a 32-bit element count. This is reported as a parser
  // error, while an empty list or a zero size is an assertion.
  EXPECT_THROW(PPovArray(std::vector<int>{65536, 65536}), PParserException);
  PPovArray A({2, 3});
  EXPECT_EQ(A.Count(), 6);
  EXPECT_EQ(A.Dimensions(), 2);
  EXPECT_EQ(A.DimensionSize(1), 3);
  EXPECT_THROW(A.DimensionSize(2), EAssertionFailed);
  // Holders are made late: there are none before the first element is set, and clearing one then
  // does nothing. Setting element 3 creates all six, five of them empty.
  EXPECT_EQ(A.Element(3), nullptr);
  EXPECT_EQ(A.ArrayType(), atUnknown);
  A.ClearElement(3);
  auto *F = new PFloatSymbolData();
  F->Value = 4;
  A.SetElement(3, F);
  // The first element fixes the kind for the whole array; other kinds are refused from here on.
  EXPECT_EQ(A.ArrayType(), atFloat);
  for (int i = 0; i < A.Count(); ++i) {
    ASSERT_NE(A.Element(i), nullptr);
    EXPECT_EQ(A.Element(i)->ReferenceCount, 1);
    EXPECT_EQ(A.Element(i)->Data != nullptr, i == 3);
  }
  PVectorSymbolData Vector;
  EXPECT_FALSE(A.CanInsert(&Vector));
  EXPECT_THROW(A.SetElement(0, new PVectorSymbolData()), EAssertionFailed);
  // Six elements have the indices 0 to 5, so 6 is the first one out of range.
  EXPECT_THROW(A.SetElement(6, new PFloatSymbolData()), EAssertionFailed);
  // A copy is deep.
  std::unique_ptr<PPovArray> Copy(A.Clone());
  static_cast<PFloatSymbolData *>(Copy->Element(3)->Data)->Value = 9;
  EXPECT_EQ(static_cast<PFloatSymbolData *>(A.Element(3)->Data)->Value, 4);
  EXPECT_EQ(Copy->ArrayType(), atFloat);
  // A name sharing an element's holder sees a new element; a cleared element reads empty while
  // the sharer keeps the old data.
  PPovSymbolDataHolder *Shared = A.Element(3);
  ++Shared->ReferenceCount;
  auto *G = new PFloatSymbolData();
  G->Value = 5;
  // Setting puts the new data into the existing holder, so the sharer sees 5. Clearing detaches
  // the element from that holder instead, and the array keeps its kind even with nothing left in
  // it.
  A.SetElement(3, G);
  EXPECT_EQ(static_cast<PFloatSymbolData *>(Shared->Data)->Value, 5);
  A.ClearElement(3);
  EXPECT_EQ(A.Element(3)->Data, nullptr);
  EXPECT_EQ(static_cast<PFloatSymbolData *>(Shared->Data)->Value, 5);
  EXPECT_EQ(A.ArrayType(), atFloat);
  PPovSymbolDataHolder::Release(Shared);
}

TEST_F(Symbols, DimensionsOfADeclaredArray) {
  auto *Data = new PArraySymbolData();
  Data->Array = new PPovArray({2, 4});
  Parser->AddGlobalSymbol("Arr");
  Parser->BindSymbolData(new PPovSymbolDataHolder(Data), "Arr");
  EXPECT_EQ(Value("dimensions(Arr)").ToFloat(), 2);
  // Scripts count dimensions from 1, the C++ methods from 0: index 2 here is DimensionSize(1),
  // which is 4. The next line shows that the comma may be left out.
  EXPECT_EQ(Value("dimension_size(Arr, 2)").ToFloat(), 4);
  EXPECT_EQ(Value("dimension_size(Arr 1)").ToFloat(), 2);
  EXPECT_TRUE(Warnings.empty());
  // With two dimensions, 3 and 0 lie just outside the range on either side; each gives 0 and one
  // warning.
  EXPECT_EQ(Value("dimension_size(Arr, 3)").ToFloat(), 0);
  EXPECT_EQ(Value("dimension_size(Arr, 0)").ToFloat(), 0);
  ASSERT_EQ(Warnings.size(), 2u);
  EXPECT_EQ(Warnings[1].Text, "dimension index out of range");
  EXPECT_EQ(Value("defined(Arr)").ToFloat(), 1);
  // A copy of the data copies the array.
  std::unique_ptr<PPovSymbolData> Copy(Data->Clone());
  auto *ArrayCopy = dynamic_cast<PArraySymbolData *>(Copy.get());
  ASSERT_NE(ArrayCopy, nullptr);
  ASSERT_NE(ArrayCopy->Array, nullptr);
  EXPECT_NE(ArrayCopy->Array, Data->Array);
  EXPECT_EQ(ArrayCopy->Array->Count(), 8);
}

// ---- Typed symbol data on a real scene

class Declared : public Symbols {
protected:
  void SetUp() override {
    Symbols::SetUp();
    Parser->Scene = Scene.get();
  }
  // The declaration sequence.
  void Declare(PPovSymbolData &Data, const std::string &Name) {
    // Insertion comes last: if naming throws, nothing has entered the scene and the data still
    // owns its item.
    Data.SetName(Name);
    Data.SetVisibleInEditor(false);
    Data.SetVisibleInRender(false);
    Data.InsertToScene(*Parser);
  }
};

TEST_F(Declared, CamerasAndFogsBecomeNamedTopLevelModels) {
  auto Camera = std::make_unique<PCameraSymbolData>();
  EXPECT_EQ(Camera->Kind, tkCameraId);
  // There is no target to name yet.
  EXPECT_THROW(Camera->SetName("Cam"), EAssertionFailed);
  Camera->Target = MadeModel<PCamera>(idCamera);
  auto Fog = std::make_unique<PFogSymbolData>();
  Fog->Target = MadeModel<PFog>(idFog);
  Declare(*Camera, "MyCam");
  Declare(*Fog, "MyFog");
  ASSERT_EQ(Scene->ChildCount(), 2);
  EXPECT_EQ(Scene->Children(0), Camera->Target);
  EXPECT_EQ(Camera->Target->Name(), "MyCam");
  EXPECT_EQ(Fog->Target->Name(), "MyFog");
  // The camera's visibility is not the declaration's to change; a declared fog is rendered
  // only through the copies that statements make of it.
  EXPECT_TRUE(Camera->Target->VisibleInEditor());
  EXPECT_FALSE(Fog->Target->VisibleInRender());
  EXPECT_TRUE(Parser->IsDeclaredItem(Camera->Target));
  EXPECT_TRUE(Parser->IsDeclaredItem(Fog->Target));
  // A clone is independent and in no scene; deleting the data leaves the items in the scene.
  std::unique_ptr<PPovSymbolData> Copy(Camera->Clone());
  auto *CameraCopy = dynamic_cast<PCameraSymbolData *>(Copy.get());
  ASSERT_NE(CameraCopy, nullptr);
  ASSERT_NE(CameraCopy->Target, nullptr);
  EXPECT_NE(CameraCopy->Target, Camera->Target);
  EXPECT_EQ(CameraCopy->Target->Parent(), nullptr);
  // The name is taken by the first camera, so the copy enters the scene under another one.
  Declare(*CameraCopy, "MyCam");
  EXPECT_NE(CameraCopy->Target->Name(), "MyCam");
  Copy.reset();
  Camera.reset();
  Fog.reset();
  EXPECT_EQ(Scene->ChildCount(), 3);
}

TEST_F(Declared, ALightIsAHiddenObject) {
  PLightSymbolData Light;
  EXPECT_EQ(Light.Kind, tkObjectId);
  EXPECT_EQ(Light.GetTarget(), nullptr);
  // Both kinds of wrap need a target, and none has been set.
  EXPECT_THROW(Light.MakeObjectWrap(), EAssertionFailed);
  EXPECT_THROW(Light.MakeClonedObjectWrap(), EAssertionFailed);
  Light.Target = MadeModel<PLight>(idLight);
  Declare(Light, "Lamp");
  ASSERT_EQ(Scene->ChildCount(), 1);
  EXPECT_EQ(Scene->Children(0), Light.Target);
  EXPECT_EQ(Light.Target->Name(), "Lamp");
  EXPECT_FALSE(Light.Target->VisibleInEditor());
  EXPECT_FALSE(Light.Target->VisibleInRender());
  std::unique_ptr<PObjectWrap> Wrap(Light.MakeObjectWrap());
  EXPECT_EQ(Wrap->GetTarget(), Light.Target);
  std::unique_ptr<PObjectWrap> Cloned(Light.MakeClonedObjectWrap());
  // The wrap does not free its target, so the copy needs an owner of its own here.
  std::unique_ptr<PModel> Copy(Cloned->GetTarget());
  EXPECT_NE(Copy.get(), Light.Target);
  EXPECT_EQ(Copy->Parent(), nullptr);
  // The light's modifier parser reads into a copy; here nothing follows.
  std::unique_ptr<PObject> Modified(Light.CloneAndParseModifiers(*Parser));
  ASSERT_NE(dynamic_cast<PLight *>(Modified.get()), nullptr);
  EXPECT_NE(Modified.get(), Light.Target);
  EXPECT_EQ(Modified->Parent(), nullptr);
}

TEST_F(Declared, OpticalAttributesGoIntoTheirCollection) {
  using PTestFinishSymbolData = PTemplateSymbolData<PFinish *, tkFinishId>;
  PTestFinishSymbolData F1;
  F1.Target = dynamic_cast<PFinish *>(PFactories::Factories().OpticalFactories().Create(idFinish));
  ASSERT_NE(F1.Target, nullptr);
  Declare(F1, "Shiny");
  std::unique_ptr<PPovSymbolData> F2(F1.Clone());
  Declare(*F2, "Shiny");
  // Finishes go into the scene's finish collection rather than among its children, and the second
  // is renamed there because its name is taken.
  ASSERT_EQ(Scene->Attributes.Finishes.Interface().ChildCount(), 2);
  EXPECT_EQ(F1.Target->Name(), "Shiny");
  EXPECT_NE(static_cast<PTestFinishSymbolData &>(*F2).Target->Name(), "Shiny");
  F2.reset();
  EXPECT_EQ(Scene->Attributes.Finishes.Interface().ChildCount(), 2);
}

TEST_F(Declared, ADeclarationFailingBeforeInsertionFreesItsItem) {
  // Freed by the data (the sanitizer's leak check sees it otherwise).
  auto Camera = std::make_unique<PCameraSymbolData>();
  Camera->Target = MadeModel<PCamera>(idCamera);
  const std::string Before = Camera->Target->Name();
  // The failed call must leave the old name in place and the camera with its data, which frees it
  // at the reset below.
  EXPECT_ANY_THROW(Camera->SetName("not a name"));
  EXPECT_EQ(Camera->Target->Name(), Before);
  Camera.reset();
  PLightSymbolData Light;
  Light.Target = MadeModel<PLight>(idLight);
  EXPECT_EQ(Scene->ChildCount(), 0);
}

TEST_F(Declared, PlainValuesAddNothing) {
  PTransformSymbolData Transform;
  // A new transform holds all zeros, not the identity matrix.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(Transform.Value[r][c], 0);
  PColorSymbolData Colour;
  EXPECT_EQ(Colour.Value.Red(), 0);
  EXPECT_EQ(Colour.Value.Transmit(), 0);
  PVectorSymbolData Vector;
  EXPECT_EQ(Vector.Value.Dimension(), 0);
  Colour.Value.SetGreen(0.5f);
  Declare(Colour, "C");
  Declare(Transform, "T");
  EXPECT_EQ(Scene->ChildCount(), 0);
  Parser->AddGlobalSymbol("C");
  // The holder deletes its data, so it gets a clone and not the object on the stack.
  Parser->BindSymbolData(new PPovSymbolDataHolder(Colour.Clone()), "C");
  const PPovVector V = Value("C");
  // A colour reads as a vector of five components, with green at index 1.
  EXPECT_EQ(V.Dimension(), 5);
  EXPECT_FLOAT_EQ(static_cast<float>(V[1]), 0.5f);
  EXPECT_TRUE(V.FromIdentifier());
}

TEST_F(Declared, ArrayElementsGoIntoTheSceneInOrder) {
  PArraySymbolData Data;
  Data.Array = new PPovArray({3});
  // Filled out of order and with element 1 left empty: the scene must follow the index, not the
  // order of setting, and skip the gap.
  for (int i : {2, 0}) {
    auto *Camera = new PCameraSymbolData();
    Camera->Target = MadeModel<PCamera>(idCamera);
    Camera->Target->SetName(i == 0 ? "First" : "Last");
    Data.Array->SetElement(i, Camera);
  }
  Data.InsertToScene(*Parser);
  ASSERT_EQ(Scene->ChildCount(), 2);
  EXPECT_EQ(Scene->Children(0)->Name(), "First");
  EXPECT_EQ(Scene->Children(1)->Name(), "Last");
}

} // namespace
} // namespace ParserTest
} // namespace RVL
