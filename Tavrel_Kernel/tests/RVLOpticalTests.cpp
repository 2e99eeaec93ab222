#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using TestDoubles::ExportedAttribute;
using TestDoubles::FailedCheckText;
using TestDoubles::TestModifier;
using TestDoubles::TestOpticalAttribute;
using TestDoubles::TestScene;

// The message of the PException that F throws, or a note that none was thrown.
std::string OpticalThrownText(const std::function<void()> &F) {
  try {
    F();
  } catch (const PException &e) {
    return e.what();
  }
  return "<nothing thrown>";
}

bool OpticalMentions(const std::string &Text, const std::string &Part) {
  return Text.find(Part) != std::string::npos;
}

// A named attribute of the scene's interiors with the slots of the doubles; the collection owns
// it.
using NamedDouble = TestDoubles::SlotElement<PInterior>;
NamedDouble *NamedPigment(TestScene &Scene, const std::string &Name) {
  auto *Attribute = new NamedDouble(Name);
  Scene.Attributes.Interiors.Add(Attribute);
  return Attribute;
}

// Registering a child walks what the child refers to, its own children among it, only where that
// could close a cycle: under a top-level attribute that nothing refers to and that has no parent
// (a copy being made, level by level) nothing is walked; under a declared one, every level is.
TEST(OpticalTest, ACycleCheckWalksOnlyWhereTheTopCanBeReached) {
  constexpr int Levels = 40;
  std::vector<TestModifier *> Made;
  auto Deep = [&Made] {
    Made.clear();
    auto *Root = new TestModifier;
    Made.push_back(Root);
    for (int Level = 1; Level < Levels; ++Level) {
      auto *Next = new TestModifier;
      Made.back()->SetChild(Next);
      Made.push_back(Next);
    }
    return Root;
  };
  auto Walked = [&Made] {
    int Count = 0;
    for (const TestModifier *Level : Made)
      Count += Level->ReferringPartsCalls;
    return Count;
  };
  TestOpticalAttribute Copy;
  Copy.SetChild(Deep());
  EXPECT_EQ(Walked(), 0);

  TestScene Scene;
  NamedDouble *Named = NamedPigment(Scene, "Gold");
  Named->SetChild(Deep());
  EXPECT_EQ(Walked(), Levels);
}

TEST(OpticalTest, RegistrationRefusalsChangeNothing) {
  TestScene Scene;
  NamedDouble *Named = NamedPigment(Scene, "Gold");

  {
    SCOPED_TRACE("an optical under itself");
    TestOpticalAttribute A;
    EXPECT_TRUE(
        OpticalMentions(FailedCheckText([&] { A.RegisterCustomAttribute(&A); }), "rhs != this"));
    EXPECT_EQ(A.Parent(), nullptr);
  }
  {
    SCOPED_TRACE("an ancestor under its descendant");
    TestOpticalAttribute Top;
    auto *Body = new TestModifier;
    Top.SetChild(Body);
    EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Body->SetChild(&Top); }),
                                "registration failed - parenthood violation"));
    EXPECT_EQ(Top.Parent(), nullptr);
    EXPECT_EQ(Body->Child(), nullptr);
    EXPECT_EQ(Top.DescendantCount(), 1);
  }
  {
    SCOPED_TRACE("a child that has a parent, even the same one");
    TestOpticalAttribute P, Q;
    auto *Body = new TestModifier;
    P.SetChild(Body);
    EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { P.RegisterCustomAttribute(Body); }),
                                "registration failed - owned subject"));
    EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Q.SetChild(Body); }),
                                "registration failed - owned subject"));
    EXPECT_EQ(Body->Parent(), &P);
    EXPECT_EQ(Q.Child(), nullptr);
  }
  {
    SCOPED_TRACE("an attribute with observers outside a collection");
    TestOpticalAttribute User;
    User.SetReference(Named);
    Scene.Attributes.Interiors.RemoveCustomAttribute(Named);
    TestOpticalAttribute Texture;
    EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Texture.SetChild(Named); }),
                                "registration failed - referenced subject"));
    EXPECT_EQ(Named->Parent(), nullptr);
    // Back into a collection it may go.
    Scene.Attributes.Interiors.Add(Named);
    EXPECT_TRUE(Named->IsParentCollection());
  }
  {
    SCOPED_TRACE("below a named attribute, an optical that refers to it");
    auto *Body = new TestModifier;
    Named->SetChild(Body);
    TestModifier Referrer;
    auto *Inner = new TestModifier;
    Referrer.SetChild(Inner);
    Inner->SetReference(Named);
    EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Body->SetChild(&Referrer); }),
                                "registration failed - dependency violation"));
    EXPECT_EQ(Referrer.Parent(), nullptr);
    EXPECT_EQ(Named->DescendantCount(), 1);
    Inner->SetReference(nullptr);
  }
}

// The top of a tree that counts how often the tree below asks it something.
class CountingTop : public TestOpticalAttribute {
public:
  using TestOpticalAttribute::TestOpticalAttribute;
  bool OkToHaveAsChild(POptical *AChild) override {
    ++Asked;
    return TestOpticalAttribute::OkToHaveAsChild(AChild);
  }
  PScene *Scene() const override {
    ++Asked;
    return TestOpticalAttribute::Scene();
  }
  POpticalAttribute *GetOpticalAttribute() override {
    ++Asked;
    return TestOpticalAttribute::GetOpticalAttribute();
  }
  mutable int Asked = 0;
};

// A reader registers and names every optical it makes before reading the optical's parts: such an
// optical holds nothing, so it can be neither an ancestor nor part of a cycle, and the tree above
// need not be asked. Asking it made reading a tree cost the square of its depth.
TEST(OpticalTest, AnOpticalThatHoldsNothingIsTakenWithoutAskingTheTreeAbove) {
  CountingTop Top;
  TestModifier *Bottom = nullptr;
  for (int Level = 0; Level < 50; ++Level) {
    auto *Made = new TestModifier;
    if (Bottom == nullptr)
      Top.SetChild(Made);
    else
      Bottom->SetChild(Made);
    Bottom = Made;
  }
  Top.Asked = 0;
  auto *Fresh = new TestModifier;
  Bottom->SetChild(Fresh);
  Fresh->SetName("Fresh");
  EXPECT_EQ(Top.Asked, 0);
  EXPECT_EQ(Fresh->Parent(), Bottom);
  EXPECT_EQ(Top.NestingDepth(), 52);

  // An optical that holds a child is still checked against every ancestor.
  auto *Holder = new TestModifier;
  Holder->SetChild(new TestModifier);
  Fresh->SetChild(Holder);
  EXPECT_GT(Top.Asked, 0);
  EXPECT_EQ(Top.NestingDepth(), 54);
}

TEST(OpticalTest, UnregistrationAndRemoval) {
  TestOpticalAttribute P, Q;
  auto *Body = new TestModifier;
  P.SetChild(Body);
  EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Q.UnregisterCustomAttribute(Body); }),
                              "unregistration failed - not owned subject"));
  EXPECT_EQ(Body->Parent(), &P);

  // Detaching hands the child back without deleting it.
  Body->Interface().DetachFromParent();
  EXPECT_EQ(Body->Parent(), nullptr);
  EXPECT_EQ(P.Child(), nullptr);
  EXPECT_FALSE(P.HasCustomAttribute(Body));
  Body->Interface().DetachFromParent(); // free: nothing happens

  // A class that does not give the child up is caught.
  P.SetChild(Body);
  P.ForgetToUnregister = true;
  EXPECT_TRUE(OpticalMentions(FailedCheckText([&] { P.RemoveCustomAttribute(Body); }),
                              "FCustomAttributes == NULL || FCustomAttributes->count( rhs ) == 0"));
  P.ForgetToUnregister = false;
}

TEST(OpticalTest, DescendantsAndDependencyOrder) {
  TestOpticalAttribute Texture;
  EXPECT_EQ(Texture.DescendantCount(), 0);
  auto *Body = new TestModifier;
  auto *Pigment = new TestOpticalAttribute;
  auto *PigmentBody = new TestModifier;
  Texture.SetChild(Body);
  Body->SetChild(Pigment);
  Pigment->SetChild(PigmentBody);
  EXPECT_EQ(Texture.DescendantCount(), 3);
  EXPECT_TRUE(Texture.RefersTo(PigmentBody));
  EXPECT_EQ(PigmentBody->Interface().TopLevelCaption(), "autonamed");

  TestScene Scene;
  NamedDouble *A = NamedPigment(Scene, "A");
  NamedDouble *B = NamedPigment(Scene, "B");
  auto *BBody = new TestModifier;
  B->SetChild(BBody);
  BBody->SetReference(A);
  for (bool BFirst : {true, false}) {
    SCOPED_TRACE(BFirst ? "B first" : "A first");
    std::set<PItem *> InList;
    std::list<PItem *> Sorted;
    for (NamedDouble *Start : BFirst ? std::vector{B, A} : std::vector{A, B})
      if (InList.count(Start) == 0)
        Start->PushNamedItemsInSortedDependencyList(InList, Sorted);
    EXPECT_EQ(Sorted, (std::list<PItem *>{A, B}));
  }
  std::set<PItem *> Record;
  B->LoadDependencyRecord(Record);
  EXPECT_EQ(Record, (std::set<PItem *>{A}));
  BBody->SetReference(nullptr);
}

// The opticals below Optical, counted through its interface's children.
int CountedDescendants(POptical &Optical) {
  int Count = 0;
  POptical::PInterface &Tree = Optical.Interface();
  for (int i = 0; i < Tree.ChildCount(); ++i)
    Count += 1 + CountedDescendants(*Tree.Children(i));
  return Count;
}

// The count of descendants is kept as children come and go: a subtree taken or given up at any
// depth, made before or after it is taken, changes the count of every optical above it, up to
// the scene's collections.
TEST(OpticalTest, TheCountOfDescendantsFollowsChangesAtAnyDepth) {
  TestScene Scene;
  NamedDouble *Top = NamedPigment(Scene, "Top");
  // A chain of five below the named attribute.
  std::vector<TestModifier *> Chain;
  for (int i = 0; i < 5; ++i) {
    Chain.push_back(new TestModifier);
    if (i == 0)
      Top->SetChild(Chain[0]);
    else
      Chain[i - 1]->SetChild(Chain[i]);
  }
  auto ExpectCounts = [&](int Below) {
    EXPECT_EQ(Top->DescendantCount(), Below);
    EXPECT_EQ(Scene.Attributes.Interiors.DescendantCount(), 1 + Below);
    EXPECT_EQ(Scene.Attributes.DescendantCount(), 1 + Below);
    for (TestModifier *Link : Chain)
      EXPECT_EQ(Link->DescendantCount(), CountedDescendants(*Link));
  };
  ExpectCounts(5);
  for (int Depth = 0; Depth < 5; ++Depth) {
    SCOPED_TRACE(Depth);
    // A subtree of two, made apart, taken by the last link and given up again, then by the link
    // at Depth in place of its own child, which takes the rest of the chain with it.
    auto *Made = new TestModifier;
    Made->SetChild(new TestModifier);
    Chain.back()->SetChild(Made);
    ExpectCounts(7);
    Chain.back()->SetChild(nullptr);
    ExpectCounts(5);
    if (Depth < 4) {
      auto *Inner = static_cast<TestModifier *>(Made->Child());
      PCustomOpticalAttribute *Rest = Chain[Depth]->Child();
      Chain[Depth]->SetChild(Made);
      ExpectCounts(Depth + 3);
      // The rest of the chain, taken below the subtree, and given up with it.
      Inner->SetChild(Rest);
      ExpectCounts(7);
      Made->SetChild(nullptr);
      ExpectCounts(Depth + 2);
      Inner->SetChild(nullptr);
      Chain[Depth]->SetChild(Rest);
      ExpectCounts(5);
      delete Inner;
    }
    delete Made;
  }
  // A named attribute that leaves its collection takes its tree's count with it.
  NamedDouble *Other = NamedPigment(Scene, "Other");
  Other->SetChild(new TestModifier);
  EXPECT_EQ(Scene.Attributes.DescendantCount(), 1 + 5 + 2);
  Other->Interface().DetachFromParent();
  EXPECT_EQ(Scene.Attributes.DescendantCount(), 1 + 5);
  delete Other;
}

// The children in the order the registry walks them.
class WalkedParent : public TestOpticalAttribute {
public:
  std::vector<PItem *> Walked() const {
    std::vector<PItem *> Parts;
    PushDependencyParts(Parts);
    return Parts;
  }
};

// The registry keeps its first children in place and moves them all into a set past that: the
// queries and walks agree with what was registered whichever storage holds them and whatever
// order the children leave in. The few are walked in the order they came in, a leaving one's
// place taken by the last; the set, once made, is walked in address order until it empties.
TEST(OpticalTest, ChildrenRegisterAndLeaveInAnyOrderAndNumber) {
  WalkedParent Parent;
  std::vector<std::unique_ptr<TestModifier>> Children;
  for (int i = 0; i < 9; ++i)
    Children.push_back(std::make_unique<TestModifier>());
  auto *Grandchild = new TestModifier;
  Children[6]->SetChild(Grandchild);
  std::set<PCustomOpticalAttribute *> Registered;
  // The order the walk should take.
  std::vector<PItem *> Few;
  bool InSet = false;
  auto Register = [&](int i) {
    Parent.RegisterCustomAttribute(Children[i].get());
    Registered.insert(Children[i].get());
    if (!InSet && Few.size() == 4) {
      InSet = true;
      Few.clear();
    } else if (!InSet) {
      Few.push_back(Children[i].get());
    }
  };
  auto Unregister = [&](int i) {
    Parent.UnregisterCustomAttribute(Children[i].get());
    Registered.erase(Children[i].get());
    if (InSet) {
      InSet = !Registered.empty();
    } else {
      *std::find(Few.begin(), Few.end(), Children[i].get()) = Few.back();
      Few.pop_back();
    }
  };
  auto ExpectRegistered = [&] {
    int Descendants = 0;
    for (const auto &Child : Children) {
      const bool In = Registered.count(Child.get()) != 0;
      EXPECT_EQ(Parent.HasCustomAttribute(Child.get()), In);
      EXPECT_EQ(Parent.RefersTo(Child.get()), In);
      EXPECT_EQ(Child->Parent(), In ? &Parent : nullptr);
      Descendants += In ? 1 + Child->DescendantCount() : 0;
    }
    EXPECT_EQ(Parent.DescendantCount(), Descendants);
    EXPECT_EQ(Parent.RefersTo(Grandchild), Registered.count(Children[6].get()) != 0);
    EXPECT_EQ(Parent.Walked(),
              InSet ? std::vector<PItem *>(Registered.begin(), Registered.end()) : Few);
  };
  for (const std::vector<int> &Run : std::vector<std::vector<int>>{
           {4, 0, 8, 1, 7, 2, 6, 3, 5}, {8, 7, 6, 5, 4, 3, 2, 1, 0}, {1, 2, 0}}) {
    const int Count = static_cast<int>(Run.size());
    for (int i = 0; i < Count; ++i) {
      Register(i);
      ExpectRegistered();
    }
    for (int i : Run) {
      Unregister(i);
      ExpectRegistered();
    }
  }
  // Children coming and going around two, four and five held: +i registers child i, -i - 1
  // unregisters it.
  for (const std::vector<int> &Steps :
       std::vector<std::vector<int>>{{0, 1, 2, -2, 3, -3, -4, 4, 5, 6, 7, -1, -5, -6, -7},
                                     {0, 1, 2, 3, -1, 4, -2, 1, 5, -4, -5, -3, -2, -6, 6, 7, 8, -8},
                                     {2, 1, 0, -3, 3, -1, 4, 5, -5, -6, -4, -2, 6}}) {
    SCOPED_TRACE(::testing::PrintToString(Steps));
    for (int Step : Steps) {
      if (Step >= 0)
        Register(Step);
      else
        Unregister(-Step - 1);
      ExpectRegistered();
    }
    while (!Registered.empty()) {
      for (int i = 0; i < 9; ++i)
        if (Registered.count(Children[i].get()) != 0) {
          Unregister(i);
          break;
        }
      ExpectRegistered();
    }
  }
  EXPECT_TRUE(OpticalMentions(
      OpticalThrownText([&] { Parent.UnregisterCustomAttribute(Children[0].get()); }),
      "unregistration failed - not owned subject"));
}

TEST(OpticalTest, RenamingKeepsTheIdentifiersInStep) {
  TestScene Scene;
  NamedDouble *Pigment = NamedPigment(Scene, "Gold");
  auto *Finish = TestSupport::CreateOptical<PFinish>(idFinish, "Shiny");
  Scene.Attributes.Finishes.Add(Finish);
  EXPECT_TRUE(Scene.IdentifiersList().IsIdentifierInUse("Gold"));

  for (const std::string &Bad :
       std::vector<std::string>{"texture", "1abc", "", "a b", std::string(256, 'a')}) {
    SCOPED_TRACE(Bad);
    EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Pigment->SetName(Bad); }),
                                "identifier conflict: " + Bad));
    EXPECT_EQ(Pigment->Name(), "Gold");
  }
  EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Pigment->SetName("Shiny"); }),
                              "identifier conflict: Shiny"));
  EXPECT_EQ(Pigment->Name(), "Gold");

  Pigment->SetName("Gold"); // the same name: nothing to check
  Pigment->SetName("Brass");
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("Gold"));
  EXPECT_TRUE(Scene.IdentifiersList().IsIdentifierInUse("Brass"));

  // Inline names are only tested for form; 255 characters pass.
  TestOpticalAttribute Inline;
  Inline.SetName("Shiny");
  Inline.SetName(std::string(255, 'a'));
  EXPECT_EQ(Inline.Name(), std::string(255, 'a'));

  // A copy keeps the name but is not named; its name is taken in the scene.
  std::unique_ptr<PCustomOpticalAttribute> Copy(Pigment->Clone());
  EXPECT_EQ(Copy->Name(), "Brass");
  EXPECT_FALSE(Copy->IsParentCollection());
  auto *CopyAttribute = static_cast<PInterior *>(Copy.get());
  EXPECT_TRUE(
      OpticalMentions(OpticalThrownText([&] { Scene.Attributes.Interiors.Add(CopyAttribute); }),
                      "registration failed - identifier conflict"));
  EXPECT_EQ(Copy->Parent(), nullptr);

  // Leaving the collection frees the name.
  Scene.Attributes.Interiors.RemoveCustomAttribute(Pigment);
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("Brass"));
  delete Pigment;
}

TEST(OpticalTest, ObserversExportAndDeletion) {
  TestScene Scene;
  auto *Gold = new NamedDouble("Gold");
  Scene.Attributes.Interiors.Add(Gold);
  EXPECT_FALSE(Gold->MustBeExported(0));
  EXPECT_TRUE(Gold->Interface().CanDelete());

  TestDoubles::TestItem User;
  User.Refer(Gold);
  EXPECT_FALSE(Gold->Interface().CanDelete());
  EXPECT_FALSE(Gold->MustBeExported(0)); // its observer is not exported

  PPovStream S;
  S.Declaring = true;
  Gold->ExportPov(S);
  S.Declaring = false;
  Gold->ExportPov(S);
  ExportedAttribute Inline("Inline");
  S.Declaring = true;
  Inline.ExportPov(S);
  EXPECT_EQ(S.Text(), "#declare Gold =\npigment { Gold }\npigment { Gold }\npigment { Inline }\n");

  // Deleting the named attribute makes its observer let go.
  Scene.Attributes.Interiors.RemoveCustomAttribute(Gold);
  delete Gold;
  EXPECT_EQ(User.SlotCount(), 0);
  EXPECT_TRUE(User.IsSubjectsRecordEmpty());

  // OkToReferTo refuses an unnamed attribute and one that refers back.
  NamedDouble *A = NamedPigment(Scene, "A");
  NamedDouble *B = NamedPigment(Scene, "B");
  B->SetReference(A);
  EXPECT_FALSE(A->OkToReferTo(B));
  EXPECT_FALSE(A->OkToReferTo(&Inline));
  EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { A->SetReference(B); }),
                              "bad optical subject - Dependency violation"));
  B->SetReference(nullptr);
  EXPECT_TRUE(A->IsObserversRecordEmpty());
}

TEST(OpticalTest, ModifierInterface) {
  TestScene Scene;
  NamedDouble *Named = NamedPigment(Scene, "Marble");
  auto *Body = new TestModifier;
  auto *Wave = new TestModifier;
  Named->SetChild(Body);
  Body->SetChild(Wave);
  EXPECT_EQ(Wave->Interface().TopLevelCaption(), "Marble");
  EXPECT_EQ(Wave->Interface().TopLevelImageIndex(), 7);
  EXPECT_EQ(Wave->GetOpticalAttribute(), Named);
  EXPECT_TRUE(Wave->Interface().HasAsParent(Named));
  EXPECT_FALSE(Named->Interface().HasAsParent(Wave));
  EXPECT_EQ(Wave->Scene(), &Scene);
  EXPECT_EQ(Wave->Interface().ItemKind(), itOptical);

  TestModifier Free;
  EXPECT_EQ(Free.Interface().TopLevelCaption(), "");
  EXPECT_EQ(Free.Interface().TopLevelImageIndex(), -1);
  EXPECT_EQ(Free.GetOpticalAttribute(), nullptr);
  EXPECT_FALSE(Free.MustBeExported(0));
  EXPECT_TRUE(Free.Interface().CanDelete());
  EXPECT_TRUE(Free.Interface().CanClone());

  EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Free.Interface().Execute("go"); }),
                              "unknown action go"));
  EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Free.Interface().GetVerbStatus("go"); }),
                              "unknown verb go"));
  EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Free.Interface().Children(1); }),
                              "index out of bounds"));
  EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { Free.Interface().Children(1); }),
                              "RVLCustomOpticalAttribute"));
  EXPECT_TRUE(
      OpticalMentions(FailedCheckText([&] { Named->Interface().SetEntryPosition(1.5f, Body); }),
                      "IsChildMapEntry( AChild )"));
  EXPECT_EQ(Named->Interface().CompareChild(Body, Body), 0);
}

// A reference of a child kind that the base interface never looks at.
template <class Kind> Kind &Unexamined() {
  static TestOpticalAttribute Stand;
  return *reinterpret_cast<Kind *>(&Stand);
}

TEST(OpticalTest, TheBaseTakesNoChildOfAnyKind) {
  using Query = std::function<InsertResult(POptical::PInterface &)>;
  using Insertion = std::function<void(POptical::PInterface &)>;
  struct Row {
    const char *Kind;
    Query Ask;
    Insertion Insert;
  };
#define KIND(K)                                                                                    \
  Row {                                                                                            \
#K, [](POptical::PInterface &I) { return I.CanInsert##K(2, Unexamined<P##K>()); },             \
        [](POptical::PInterface &I) { I.Insert##K(2, Unexamined<P##K>()); }   \
  }
  const std::vector<Row> Rows{KIND(PigmentBody),
                              KIND(NonPatternedTexture),
                              KIND(InteriorTexture),
                              KIND(CustomPatternedTexture),
                              KIND(PatternedTextureBody),
                              KIND(NonPatternedTextureBody),
                              KIND(MaterialMapTextureBody),
                              KIND(Pigment),
                              KIND(QuickColor),
                              KIND(Normal),
                              KIND(TextureMap),
                              KIND(DensityMap),
                              KIND(PigmentMap),
                              KIND(NormalMap),
                              KIND(NormalBody),
                              KIND(DensityBody),
                              KIND(WarpTurbulence),
                              KIND(WarpRepeat),
                              KIND(WarpMapping),
                              KIND(WarpBlackHole),
                              KIND(Turbulence),
                              KIND(PatternTransform),
                              KIND(ColorMap),
                              KIND(SlopeMap),
                              KIND(Finish),
                              KIND(Iridescence),
                              KIND(Reflection),
                              KIND(Scattering),
                              KIND(WaveModifier),
                              KIND(NormalModifier),
                              KIND(Material),
                              KIND(Density),
                              KIND(Media),
                              KIND(Interior)};
#undef KIND
  ASSERT_EQ(Rows.size(), 34u);
  TestModifier Parent;
  for (const Row &R : Rows) {
    SCOPED_TRACE(R.Kind);
    const InsertResult Answer = R.Ask(Parent.Interface());
    EXPECT_EQ(Answer.Result, irNotAccepted);
    EXPECT_EQ(Answer.Index, -1);
    EXPECT_TRUE(OpticalMentions(OpticalThrownText([&] { R.Insert(Parent.Interface()); }),
                                "'unknown rhs attribute'. File: RVLOptical."));
  }
  EXPECT_EQ(Parent.Interface().CanInsertUVMapping(Unexamined<PUVMapping>()), irNotAccepted);
  EXPECT_TRUE(OpticalMentions(
      OpticalThrownText([&] { Parent.Interface().InsertUVMapping(Unexamined<PUVMapping>()); }),
      "unknown rhs attribute"));
}

TEST(OpticalTest, InsertionChecksAskedInAdvance) {
  TestScene Scene;
  NamedDouble *Named = NamedPigment(Scene, "Stone");
  auto *Body = new TestModifier;
  Named->SetChild(Body);

  TestOpticalAttribute Referring;
  Referring.SetReference(Named);
  TestModifier FreeModifier;
  EXPECT_TRUE(Body->Interface().CanInsertModifier(FreeModifier));
  EXPECT_FALSE(Body->Interface().CanInsertAttribute(Referring));
  EXPECT_FALSE(Body->Interface().CanInsertModifier(*Body));

  NamedDouble *Observed = NamedPigment(Scene, "Observed");
  TestDoubles::TestItem User;
  User.Refer(Observed);
  TestOpticalAttribute Texture;
  EXPECT_FALSE(Texture.Interface().CanInsertAttribute(*Observed));
  Referring.SetReference(nullptr);
  EXPECT_TRUE(Texture.Interface().CanInsertAttribute(Referring));
  User.Unrefer(Observed);
}

TEST(OpticalVerbsTest, LookupByName) {
  POpticalVerbs Verbs;
  Verbs.CustomAttributeVerbs.emplace_back("reflection", idReflection);
  Verbs.CustomAttributeVerbs.emplace_back("iridescence", idIridescence);
  Verbs.PropertyVerbs.emplace_back("uv_mapping", idUVMapping);
  EXPECT_EQ(Verbs.GetCustomAttributeId("reflection"), idReflection);
  EXPECT_EQ(Verbs.GetPropertyId("uv_mapping"), idUVMapping);
  EXPECT_EQ(Verbs.GetPropertyId("reflection"), 0xFFFFFFFFu);
  EXPECT_EQ(Verbs.GetGeneralId("uv_mapping"), 0xFFFFFFFFu);
  Verbs.Clear();
  EXPECT_EQ(Verbs.GetCustomAttributeId("reflection"), 0xFFFFFFFFu);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
