#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"

#include "RVLAnimationTestSupport.h"
#include "RVLObjectTestDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <set>
#include <vector>

namespace RVL {
namespace {

using AnimationTest::ExceptionMessage;
using AnimationTest::FailsCheck;
using AnimationTest::SaveBody;
using TestDoubles::TestModel;
using TestDoubles::TestProperty;

// An object that registers children without keeping them in order, as this base allows.
class LooseParent : public TestModel {
public:
  LooseParent() : TestModel("Loose") {}
  PModel *Children(int Index) const override { return PObject::Children(Index); }
  int ChildCount() const override { return PObject::ChildCount(); }
};

TEST(ObjectTest, PropertyRegistrationChecksOwnershipFirst) {
  TestModel Owner("Owner"), Other("Other");
  TestProperty Property;
  Other.RegisterProperty(&Property);
  Property.Refer(&Owner);
  // Owned elsewhere and referring to the object: the ownership is reported.
  EXPECT_EQ(ExceptionMessage([&] { Owner.RegisterProperty(&Property); }),
            "registration failed - owned subject");
  Other.UnregisterProperty(&Property);
  EXPECT_EQ(Property.Parent(), nullptr);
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
  EXPECT_TRUE(Owner.RefersTo(&Other));
  EXPECT_EQ(ExceptionMessage([&] { Other.UnregisterProperty(&Property); }),
            "unregistration failed - not owned subject");
  // This class does not hold the property: removing it leaves it registered.
  EXPECT_TRUE(FailsCheck([&] { Owner.RemoveProperty(&Property); },
                         "FProperties == NULL || FProperties->count( rhs ) == 0", "RVLObject"));
  EXPECT_TRUE(FailsCheck([&] { Other.RemoveProperty(&Property); },
                         "FProperties != NULL && FProperties->count( rhs ) != 0", "RVLObject"));
  EXPECT_TRUE(FailsCheck([&] { Owner.RegisterProperty(nullptr); }, "rhs != NULL", "RVLObject"));
  Property.Refer(nullptr);
  Owner.UnregisterProperty(&Property);
  EXPECT_EQ(Owner.Properties(), nullptr);
}

TEST(ObjectTest, ChildRegistration) {
  TestModel Parent("Parent"), Other("Other"), Child("Child");
  Other.AddChild(&Child);
  EXPECT_EQ(Child.Parent(), &Other);
  EXPECT_EQ(ExceptionMessage([&] { Parent.RegisterChild(&Child); }),
            "registration failed - owned subject");
  EXPECT_EQ(ExceptionMessage([&] { Parent.UnregisterChild(&Child); }),
            "unregistration failed - not owned subject");
  Other.RemoveChild(&Child);
  EXPECT_EQ(Child.Parent(), nullptr);
  Child.Refer(&Parent);
  EXPECT_EQ(ExceptionMessage([&] { Parent.RegisterChild(&Child); }),
            "registration failed - dependency violation");
  EXPECT_EQ(Parent.ChildCount(), 0);
  Child.Unrefer(&Parent);
  EXPECT_TRUE(FailsCheck([&] { Parent.RemoveChild(&Child); },
                         "FModels != NULL && FModels->count( rhs ) != 0", "RVLObject"));
}

TEST(ObjectTest, UnorderedChildrenAreCountedButNotIndexed) {
  LooseParent Parent;
  TestModel A("A"), B("B"), Grandchild("Grandchild", &A);
  Parent.RegisterChild(&A);
  Parent.RegisterChild(&B);
  EXPECT_EQ(Parent.ChildCount(), 2);
  EXPECT_EQ(ExceptionMessage([&] { Parent.Children(0); }), "index out of bounds");
  EXPECT_EQ(Parent.DescendantCount(), 3);
  EXPECT_EQ(Grandchild.DescendantCount(), 0);
  Parent.UnregisterChild(&A);
  Parent.UnregisterChild(&B);
  EXPECT_EQ(Parent.ChildCount(), 0);
}

TEST(ObjectTest, DependenciesReachPropertiesAndChildren) {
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
  EXPECT_EQ(List, (std::list<PItem *>{&Target, &Far, &Member, &Group}));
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
  auto Any = [](auto *Kind) -> decltype(*Kind) & { return *Kind; };
  using Question = std::function<InsertResult()>;
  using Insert = std::function<void()>;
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
    const InsertResult Answer = Kind.Ask();
    EXPECT_EQ(Answer.Result, irNotAccepted);
    EXPECT_EQ(Answer.Index, -1);
    EXPECT_EQ(ExceptionMessage(Kind.Do), "unknown rhs object");
  }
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
  // No object-property plug-in is installed in the tests.
  EXPECT_EQ(Captions, (std::vector<std::string>{"-", "comments"}));
  EXPECT_EQ(Verbs.GetPropertyId("-"), 0xFFFFFFFFu);
  EXPECT_EQ(Verbs.GetPropertyId("comments"), 0x30490000u);
  EXPECT_TRUE(I.GetVerbStatus("comments"));
  EXPECT_EQ(ExceptionMessage([&] { I.GetVerbStatus("photons"); }), "unknown verb: photons");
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
  EXPECT_EQ(SaveBody(Object).substr(0, 8), AnimationTest::Le<std::uint32_t>(3) + "Obj" + '\0');
  EXPECT_EQ(Object.Comment(), nullptr);
  EXPECT_EQ(Object.PropertyPlugins(), nullptr);
}

TEST(ObjectTest, MeshColorIsTheModelsOwnWithoutLayer) {
  TestModel Parent("Parent"), Child("Child");
  Child.SetUseLayerColor(true);
  Child.ModelColor().SetRed(0.25f);
  EXPECT_EQ(&Parent.GetMeshColor(&Child), &Child.ModelColor());
  EXPECT_TRUE(FailsCheck([&] { Parent.GetMeshColor(nullptr); }, "Requester != NULL", "RVLObject"));
}

} // namespace
} // namespace RVL
