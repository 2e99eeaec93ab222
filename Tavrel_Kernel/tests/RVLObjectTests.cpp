/*
 * Tests the object base: registering properties and children, walking dependencies, the answers of
 * the default interface, and the object's part of a chunk. Registration refuses an item that has
 * another owner or that refers to the object taking it, which keeps the dependency graph free of
 * circles. Comments and plug-in properties build on that registration, so their tests check the
 * special slot and the general property set together. Failures come in two forms, exceptions with
 * a message and failed checks that quote their condition, and the tests tell them apart.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <set>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using AnimationTest::ExceptionMessage;
using AnimationTest::FailsCheck;
using AnimationTest::SaveBody;
using TestDoubles::TestModel;
using TestDoubles::TestProperty;

// An object that registers children without keeping them in order, as this base allows.
class LooseParent : public TestModel {
public:
  LooseParent() : TestModel("Loose") {}
  // Names the base version outright, so the tests reach PObject's own counting and indexing and
  // not an override in TestModel.
  PModel *Children(int Index) const override { return PObject::Children(Index); }
  int ChildCount() const override { return PObject::ChildCount(); }
};

TEST(ObjectTest, PropertyRegistrationChecksOwnershipFirst) {
  TestModel Owner("Owner"), Other("Other");
  TestProperty Property;
  Other.RegisterProperty(&Property);
  // Both reasons for refusal now hold at once, which shows which of them is tested first.
  Property.Refer(&Owner);
  // Owned elsewhere and referring to the object: the ownership is reported.
  EXPECT_EQ(ExceptionMessage([&] { Owner.RegisterProperty(&Property); }),
            "registration failed - owned subject");
  // With the foreign owner gone only the reference to Owner is left, and registration now fails
  // for that: Owner would depend on itself through its own property.
  Other.UnregisterProperty(&Property);
  EXPECT_EQ(Property.Parent(), nullptr);
  // The set is null again once the last property has left, so callers have to test the pointer
  // before they look inside.
  EXPECT_EQ(Other.Properties(), nullptr);
  EXPECT_EQ(ExceptionMessage([&] { Owner.RegisterProperty(&Property); }),
            "registration failed - dependency violation");
  EXPECT_EQ(Owner.Properties(), nullptr);
  Property.Refer(nullptr);

  Owner.RegisterProperty(&Property);
  EXPECT_EQ(Property.Parent(), &Owner);
  EXPECT_EQ(*Owner.Properties(), std::set<PObjectProperty *>{&Property});
  EXPECT_TRUE(Owner.RefersTo(&Other) == false);
  Property.Refer(&Other);
  // An object refers to whatever its properties refer to: the answer was false before
  // Property.Refer() and is true after it, with no call on Owner itself.
  EXPECT_TRUE(Owner.RefersTo(&Other));
  EXPECT_EQ(ExceptionMessage([&] { Other.UnregisterProperty(&Property); }),
            "unregistration failed - not owned subject");
  // This class does not hold the property: removing it leaves it registered.
  EXPECT_TRUE(FailsCheck([&] { Owner.RemoveProperty(&Property); },
                         "FProperties == NULL || FProperties->count( rhs ) == 0", "RVLObject"));
  // Other holds no properties at this point, so the condition on entry fails. For Owner above that
  // condition held, and the one that failed was the check that the property had gone.
  EXPECT_TRUE(FailsCheck([&] { Other.RemoveProperty(&Property); },
                         "FProperties != NULL && FProperties->count( rhs ) != 0", "RVLObject"));
  EXPECT_TRUE(FailsCheck([&] { Owner.RegisterProperty(nullptr); }, "rhs != NULL", "RVLObject"));
  Property.Refer(nullptr);
  // Still possible because the failed RemoveProperty() calls left the registration in place.
  Owner.UnregisterProperty(&Property);
  EXPECT_EQ(Owner.Properties(), nullptr);
}

TEST(ObjectTest, ChildRegistration) {
  TestModel Parent("Parent"), Other("Other"), Child("Child");
  // AddChild() is the model's full way in, while RegisterChild() below is only the base's
  // bookkeeping step with its checks.
  Other.AddChild(&Child);
  EXPECT_EQ(Child.Parent(), &Other);
  EXPECT_EQ(ExceptionMessage([&] { Parent.RegisterChild(&Child); }),
            "registration failed - owned subject");
  EXPECT_EQ(ExceptionMessage([&] { Parent.UnregisterChild(&Child); }),
            "unregistration failed - not owned subject");
  Other.RemoveChild(&Child);
  EXPECT_EQ(Child.Parent(), nullptr);
  // A child that refers to its future parent would make the parent depend on itself, so the parent
  // must refuse it.
  Child.Refer(&Parent);
  EXPECT_EQ(ExceptionMessage([&] { Parent.RegisterChild(&Child); }),
            "registration failed - dependency violation");
  EXPECT_EQ(Parent.ChildCount(), 0);
  Child.Unrefer(&Parent);
  // The reference is gone, but Child was never taken in, so removing it fails the membership
  // check.
  EXPECT_TRUE(FailsCheck([&] { Parent.RemoveChild(&Child); },
                         "FModels != NULL && FModels->count( rhs ) != 0", "RVLObject"));
}

TEST(ObjectTest, UnorderedChildrenAreCountedButNotIndexed) {
  LooseParent Parent;
  TestModel A("A"), B("B"), Grandchild("Grandchild", &A);
  Parent.RegisterChild(&A);
  Parent.RegisterChild(&B);
  EXPECT_EQ(Parent.ChildCount(), 2);
  // Two children are registered, yet index 0 is out of bounds: the base counts its children but
  // gives them no order.
  EXPECT_EQ(ExceptionMessage([&] { Parent.Children(0); }), "index out of bounds");
  // A, B and the grandchild under A make three; the parent does not count itself.
  EXPECT_EQ(Parent.DescendantCount(), 3);
  EXPECT_EQ(Grandchild.DescendantCount(), 0);
  Parent.UnregisterChild(&A);
  Parent.UnregisterChild(&B);
  EXPECT_EQ(Parent.ChildCount(), 0);
}

TEST(ObjectTest, DependenciesReachPropertiesAndChildren) {
  // Two routes lead out of Group: its own property refers to Target, and its child Member refers
  // to Far.
  TestModel Group("Group"), Member("Member", &Group), Target("Target"), Far("Far");
  TestProperty Property;
  Group.RegisterProperty(&Property);
  Property.Refer(&Target);
  Member.Refer(&Far);
  std::set<PItem *> Record;
  Group.LoadDependencyRecord(Record);
  // The children are walked, not listed.
  EXPECT_EQ(Record, (std::set<PItem *>{&Target, &Far}));

  std::set<PItem *> InList;
  std::list<PItem *> List;
  Group.PushNamedItemsInSortedDependencyList(InList, List);
  // An item comes after everything it refers to. The property's Target is first, then Far, which
  // Member needs, then Member, and Group last because it needs them all.
  EXPECT_EQ(List, (std::list<PItem *>{&Target, &Far, &Member, &Group}));
  // The call above has already put Group into InList, and the properties step insists on running
  // before its object is entered.
  EXPECT_TRUE(
      FailsCheck([&] { Group.PushPropertiesReferencedItemsInSortedDependencyList(InList, List); },
                 "ItemsInList.find( this ) == ItemsInList.end()", "RVLObject"));
  Property.Refer(nullptr);
  Group.UnregisterProperty(&Property);
}

// Every child kind and every special property is refused by the base interface.
TEST(ObjectInterfaceTest, BaseRefusesEveryChildKindAndSpecialProperty) {
  TestModel Parent("Parent");
  PObject::PInterface &I = Parent.Interface();
  // The defaults never look at the item, so any address serves for each kind.
  alignas(16) static char Blank[64];
  // Turns the cast pointer into a reference of its own type, the form in which the interface takes
  // its arguments. Nothing is read through it.
  auto Any = [](auto *Kind) -> decltype(*Kind) & { return *Kind; };
  using Question = std::function<InsertResult()>;
  using Insert = std::function<void()>;
// Pastes the name onto CanInsert and Insert, so that one row holds a kind's name, its question and
// its action. The lambdas capture the test's locals by reference and are therefore only good
// inside this test.
#define RVL_KIND(Name, Type)                                                                       \
  {                                                                                                \
#Name, [&] { return I.CanInsert##Name(4, Any(reinterpret_cast<Type *>(Blank))); },              \
   [&] { I.Insert##Name(4, Any(reinterpret_cast<Type *>(Blank))); }  \
  }
  const struct {
    const char *Name;
    Question Ask;
    Insert Do;
  } Children[] = {RVL_KIND(Light, PLight),
                  RVL_KIND(LightGroup, PLightGroup),
                  RVL_KIND(FiniteParametricSolid, PFiniteParametricSolid),
                  RVL_KIND(FiniteImplicitSolid, PFiniteImplicitSolid),
                  RVL_KIND(InfiniteParametricSolid, PInfiniteParametricSolid),
                  RVL_KIND(InfiniteImplicitSolid, PInfiniteImplicitSolid),
                  RVL_KIND(Patch, PPatch),
                  RVL_KIND(Spline, PSpline),
                  RVL_KIND(CSG, PCSG),
                  RVL_KIND(CustomReference, PCustomReference),
                  RVL_KIND(BlobComponent, PBlobComponent),
                  RVL_KIND(Rainbow, PRainbow),
                  RVL_KIND(SkySphere, PSkySphere),
                  RVL_KIND(Fog, PFog),
                  RVL_KIND(Camera, PCamera)};
#undef RVL_KIND
  for (const auto &Kind : Children) {
    SCOPED_TRACE(Kind.Name);
    // Asked about index 4, the base answers with index -1, so a refusal does not echo a position
    // that a caller might use.
    const InsertResult Answer = Kind.Ask();
    EXPECT_EQ(Answer.Result, irNotAccepted);
    EXPECT_EQ(Answer.Index, -1);
    EXPECT_EQ(ExceptionMessage(Kind.Do), "unknown rhs object");
  }
// Special properties have no position, so these calls take no index and the question returns a
// bare Insert_Result.
#define RVL_PROPERTY(Name, Type)                                                                   \
  {                                                                                                \
#Name, [&] { return I.CanInsert##Name(Any(reinterpret_cast<Type *>(Blank))); },                 \
   [&] { I.Insert##Name(Any(reinterpret_cast<Type *>(Blank))); }  \
  }
  const struct {
    const char *Name;
    std::function<Insert_Result()> Ask;
    Insert Do;
  } Properties[] = {RVL_PROPERTY(Ik, PIk),
                    RVL_PROPERTY(LightPhotons, PLightPhotons),
                    RVL_PROPERTY(ShapePhotons, PShapePhotons),
                    RVL_PROPERTY(PhotonMap, PPhotonMap),
                    RVL_PROPERTY(GlobalSettings, PGlobalSettings),
                    RVL_PROPERTY(Radiosity, PRadiosity),
                    RVL_PROPERTY(RenderSettings, PRenderSettings)};
#undef RVL_PROPERTY
  for (const auto &Kind : Properties) {
    SCOPED_TRACE(Kind.Name);
    EXPECT_EQ(Kind.Ask(), irNotAccepted);
    // The message says "property" where the children above get "object", which tells the two
    // families of defaults apart.
    EXPECT_EQ(ExceptionMessage(Kind.Do), "unknown rhs property");
  }
}

TEST(ObjectInterfaceTest, VerbsAndDefaults) {
  TestModel Object("Object");
  PObject::PInterface &I = Object.Interface();
  PObjectVerbs Verbs;
  I.LoadVerbs(Verbs);
  std::vector<std::string> Captions;
  for (const PVerb &Verb : Verbs.PropertyVerbs)
    Captions.push_back(Verb.Name);
  TestDoubles::InstallTestFactories();
  // Cleared first, so the captions compared below come only from the load that follows the
  // installation of the test factories.
  Verbs.Clear();
  I.LoadVerbs(Verbs);
  Captions.clear();
  for (const PVerb &Verb : Verbs.PropertyVerbs)
    Captions.push_back(Verb.Name);
  // A separator leads, the plug-in verbs follow, and the comment verb closes the list.
  EXPECT_EQ(Captions, (std::vector<std::string>{"-", "A", "B", "comments"}));
  // This id says only that A is a plug-in property. Which plug-in is meant has to be asked through
  // the identifier, as the next check does for B.
  EXPECT_EQ(Verbs.GetPropertyId("A"), 0x50300000u);
  EXPECT_EQ(Verbs.GetObjectPropertyPluginIdentifier("B"), "test_B_plugin");
  // A separator has no property behind it and answers with the all-ones id.
  EXPECT_EQ(Verbs.GetPropertyId("-"), 0xFFFFFFFFu);
  EXPECT_EQ(Verbs.GetPropertyId("comments"), 0x30490000u);
  EXPECT_TRUE(I.GetVerbStatus("comments"));
  EXPECT_TRUE(I.GetVerbStatus("A"));
  // An unknown verb throws instead of answering false, so false can only mean that a known verb is
  // not available now.
  EXPECT_EQ(ExceptionMessage([&] { I.GetVerbStatus("photons"); }), "unknown verb: photons");
  // "comments" names a property to insert, not an action, so Execute() refuses it even though its
  // status is true.
  EXPECT_EQ(ExceptionMessage([&] { I.Execute("comments"); }), "unknown action: comments");
  EXPECT_EQ(I.ItemKind(), itObject);
  EXPECT_EQ(I.Object(), &Object);
  EXPECT_FALSE(I.Expanded());
  I.SetExpanded(true);
  EXPECT_TRUE(I.Expanded());
  EXPECT_EQ(I.AttributeSpace(), 0);
  EXPECT_EQ(I.TextureAxisTransform(), nullptr);
  EXPECT_EQ(I.Target(), nullptr);
  EXPECT_TRUE(I.Evaluated());
  PModelColor Color(0.5f);
  // On false the argument keeps its value, here the 0.5 it was built with.
  EXPECT_FALSE(I.GetAttributeColor(Color));
  EXPECT_EQ(Color.Red(), 0.5f);
  std::vector<PObjectProperty *> Properties;
  I.GetProperties(Properties);
  EXPECT_TRUE(Properties.empty());
  std::set<const PPluginInfo *> Plugins;
  I.GetPluginInfo(Plugins);
  EXPECT_TRUE(Plugins.empty());
}

TEST(ObjectTest, ObjectPartOfTheChunkIsEmptyWithoutCommentOrPluginProperty) {
  // A model's body begins with its name when the object part is empty.
  TestModel Object("Obj");
  // Eight bytes are four for the length, three for "Obj" and one for the closing zero. The length
  // of 3 leaves that zero out. Finding the name at offset 0 proves that nothing was written before
  // it.
  EXPECT_EQ(SaveBody(Object).substr(0, 8), AnimationTest::Le<std::uint32_t>(3) + "Obj" + '\0');
  EXPECT_EQ(Object.Comment(), nullptr);
  EXPECT_EQ(Object.PropertyPlugins(), nullptr);
}

TEST(ObjectTest, MeshColorIsTheModelsOwnWithoutLayer) {
  TestModel Parent("Parent"), Child("Child");
  // Asks for the layer's colour although no layer is set, so the lookup has to fall back to the
  // child itself.
  Child.SetUseLayerColor(true);
  Child.ModelColor().SetRed(0.25f);
  // Compares addresses: the result is a reference to the child's own colour, not a copy and not
  // the parent's.
  EXPECT_EQ(&Parent.GetMeshColor(&Child), &Child.ModelColor());
  EXPECT_TRUE(FailsCheck([&] { Parent.GetMeshColor(nullptr); }, "Requester != NULL", "RVLObject"));
}

TEST(ObjectTest, OneCommentPerObject) {
  TestModel Object("Object");
  PObject::PInterface &I = Object.Interface();
  // On the heap, because the object will delete it. Other can live on the stack because it is
  // refused every time.
  auto *Comment = new PComment(TestDoubles::PropertyInfo());
  PComment Other(TestDoubles::PropertyInfo());
  EXPECT_EQ(I.CanInsertComment(*Comment), irOk);
  Comment->Interface().InsertTo(I);
  EXPECT_EQ(Object.Comment(), Comment);
  EXPECT_EQ(Comment->Parent(), &Object);
  // The verb is only available while the object has no comment.
  EXPECT_FALSE(I.GetVerbStatus("comments"));
  // The comment already in place is still answered with irOk; only a different one finds the slot
  // occupied.
  EXPECT_EQ(I.CanInsertComment(*Comment), irOk);
  I.InsertComment(*Comment); // its own comment: nothing changes
  EXPECT_EQ(I.CanInsertComment(Other), irOccupied);
  EXPECT_EQ(ExceptionMessage([&] { I.InsertComment(Other); }), "property overwrite attempt");
  std::vector<PObjectProperty *> Properties;
  I.GetProperties(Properties);
  EXPECT_EQ(Properties, std::vector<PObjectProperty *>{Comment});

  // Removing hands the comment back; setting it again registers it again.
  Object.RemoveProperty(Comment);
  EXPECT_EQ(Object.Comment(), nullptr);
  EXPECT_EQ(Comment->Parent(), nullptr);
  EXPECT_TRUE(I.GetVerbStatus("comments"));
  // Set again so that the object owns the comment once more and deletes it at the end of the test.
  Object.SetComment(Comment);
  Comment->Strings() = {"a note"};
  // A copy gets a clone; the object deletes its comment.
  TestModel Copy(Object);
  // Asserted, because the checks below dereference the copy's comment.
  ASSERT_NE(Copy.Comment(), nullptr);
  EXPECT_NE(Copy.Comment(), Comment);
  EXPECT_EQ(Copy.Comment()->Strings(), std::vector<std::string>{"a note"});
}

TEST(ObjectTest, PluginPropertiesAreFiledByCaption) {
  TestDoubles::InstallTestFactories();
  using TestDoubles::PluginInfo;
  using TestDoubles::TestPluginProperty;
  TestModel Object("Object");
  auto *Beta = new TestPluginProperty(PluginInfo("beta"), 1);
  auto *Alpha = new TestPluginProperty(PluginInfo("alpha"), 2);
  auto *Gamma = new TestPluginProperty(PluginInfo("gamma"), 3);
  auto *Beta2 = new TestPluginProperty(PluginInfo("beta"), 4);
  for (TestPluginProperty *P : {Beta, Alpha, Gamma, Beta2})
    Object.InsertPropertyPlugin(P);
  // Inserted as beta, alpha, gamma, beta and listed by caption. The two with the same caption keep
  // the order in which they came, so Beta (1) stands before Beta2 (4).
  EXPECT_EQ(*Object.PropertyPlugins(), (std::list<PObjectProperty *>{Alpha, Beta, Beta2, Gamma}));
  // Plug-in properties are in the general property set as well as in the sorted list. The object
  // itself accepts two of one plug-in; the limit of one is kept by the interface.
  EXPECT_EQ(Object.Properties()->size(), 4u);
  EXPECT_FALSE(Object.Interface().GetVerbStatus("alpha"));

  // The interface takes one property per plug-in.
  TestModel Other("Other");
  PObject::PInterface &I = Other.Interface();
  // Loose is refused below and stays on the stack; First is accepted and belongs to Other from
  // then on.
  TestPluginProperty Loose(PluginInfo("beta"));
  auto *First = new TestPluginProperty(PluginInfo("beta"));
  EXPECT_EQ(First->Interface().CanInsertTo(I), irOk);
  First->Interface().InsertTo(I);
  EXPECT_EQ(I.CanInsertPropertyPlugin(*First), irOk);
  I.InsertPropertyPlugin(*First); // already there
  EXPECT_EQ(I.CanInsertPropertyPlugin(Loose), irOccupied);
  EXPECT_EQ(ExceptionMessage([&] { I.InsertPropertyPlugin(Loose); }),
            "plugin property overwrite attempt");
  EXPECT_EQ(Other.PropertyPlugins()->size(), 1u);
  std::set<const PPluginInfo *> Plugins;
  I.GetPluginInfo(Plugins);
  // Plug-ins are compared by the address of their record, so repeated calls of PluginInfo("beta")
  // have to yield the same one.
  EXPECT_EQ(Plugins, std::set<const PPluginInfo *>{PluginInfo("beta").PluginInfo()});
  // A comment carries no plug-in record, so it cannot be filed by plug-in; interface and object
  // each check this for themselves.
  PComment NotPlugin(TestDoubles::PropertyInfo());
  EXPECT_TRUE(FailsCheck([&] { I.CanInsertPropertyPlugin(NotPlugin); },
                         "rhs.Interface().Info().PluginInfo() != NULL", "RVLObject"));
  EXPECT_TRUE(FailsCheck([&] { Other.InsertPropertyPlugin(&NotPlugin); },
                         "rhs->Interface().Info().PluginInfo() != NULL", "RVLObject"));
}

// The object part: the comment chunk, then the plug-in property chunks in caption order; read
// back by version.
TEST(ObjectTest, CommentAndPluginPropertiesInTheChunk) {
  TestDoubles::InstallTestFactories();
  using TestDoubles::PluginInfo;
  using TestDoubles::TestPluginProperty;
  TestModel Object("Obj");
  auto *Comment = new PComment(TestDoubles::PropertyInfo());
  Comment->Strings() = {"hi"};
  Object.SetComment(Comment);
  // Inserted as B, A, missing, so that the caption order A, B, missing in the chunk cannot come
  // from the insertion order.
  Object.InsertPropertyPlugin(new TestPluginProperty(PluginInfo("B"), 7));
  Object.InsertPropertyPlugin(new TestPluginProperty(PluginInfo("A"), 6));
  Object.InsertPropertyPlugin(new TestPluginProperty(PluginInfo("missing"), 5));
  const std::string Body = SaveBody(Object);
  // Front, second and back of the list are A, B and missing. In the middle term, ++ steps to the
  // second node, the inner * gives the pointer and the outer * the property.
  const std::string Expected = AnimationTest::SaveChunk(*Comment) +
                               AnimationTest::SaveChunk(*Object.PropertyPlugins()->front()) +
                               AnimationTest::SaveChunk(**++Object.PropertyPlugins()->begin()) +
                               AnimationTest::SaveChunk(*Object.PropertyPlugins()->back());
  EXPECT_EQ(Body.substr(0, Expected.size()), Expected);
  // The model's own part starts directly behind the object part, again with the length-prefixed
  // name.
  EXPECT_EQ(Body.substr(Expected.size(), 8), AnimationTest::Le<std::uint32_t>(3) + "Obj" + '\0');

  const std::string Chunk = AnimationTest::SaveChunk(Object);
  // The versions 10211 and 10210 sit on either side of the change: from the first both parts are
  // read, while at the second the same chunk no longer loads.
  struct Case {
    unsigned int Version;
    bool Comment;
    std::vector<int> Values; // of the plug-in properties read
  } Cases[] = {{10300, true, {6, 7}}, {10211, true, {6, 7}}, {10210, true, {}}, {10192, true, {}}};
  for (const Case &c : Cases) {
    SCOPED_TRACE(c.Version);
    TestModel Loaded("Loaded");
    // The chunk has the current layout, so a reader told to expect an older one takes the extra
    // parts for something else and has to fail instead of returning wrong data.
    if (c.Version <= 10210) {
      // Older files hold neither part; the reader must not look for them.
      EXPECT_NE(
          AnimationTest::FailureText([&] { AnimationTest::LoadChunk(Chunk, Loaded, c.Version); }),
          "");
      continue;
    }
    AnimationTest::LoadChunk(Chunk, Loaded, c.Version);
    // Asserted, because the next line dereferences the comment.
    ASSERT_EQ(Loaded.Comment() != nullptr, c.Comment);
    EXPECT_EQ(Loaded.Comment()->Strings(), std::vector<std::string>{"hi"});
    std::vector<int> Values;
    // The list is null, not empty, when no plug-in property was read; Values then stays empty.
    if (Loaded.PropertyPlugins() != nullptr)
      for (PObjectProperty *P : *Loaded.PropertyPlugins())
        Values.push_back(static_cast<TestPluginProperty *>(P)->Value);
    EXPECT_EQ(Values, c.Values); // the property of the missing plug-in is skipped
    EXPECT_EQ(Loaded.Name(), "Obj");
  }
  // A model without comment and plug-in properties has an empty object part, so its chunk also
  // suits the older layout and loads at 10191.
  TestModel Old("Old");
  AnimationTest::LoadChunk(AnimationTest::SaveChunk(TestModel("Plain")), Old, 10191);
  EXPECT_EQ(Old.Comment(), nullptr);
  EXPECT_EQ(Old.Name(), "Plain");
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
