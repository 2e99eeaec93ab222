/*
 * Checks a factory registry from end to end: test doubles stand in for model, optical and property
 * classes, template factories wrap them, and the tests register those factories, create items
 * through the collections and compare the results by address. The helpers at the top build the
 * init records from which each factory makes its interface info, and a created item is expected to
 * refer to that one info and not to a copy. A factory that was registered is left to the registry,
 * while one that is refused stays with the test, which holds it in a unique_ptr. The later tests
 * cover failures, their exact texts, and the order in which factories are listed.
 */
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;

// The three pointers stay null, since the track tests look only at the image index and at the
// identity of the info object.
PTrackInterfaceInfoInitStruct Init(int imageIndex) {
  return PTrackInterfaceInfoInitStruct{imageIndex, nullptr, nullptr, nullptr};
}

// The caption is derived from the default name but differs from it: "Sphere" gives "caption
// Sphere". A factory that mixed up the two fields would be noticed.
PObjectInterfaceInfoInitStruct ObjectInit(int imageIndex, const std::string &defaultName) {
  PObjectInterfaceInfoInitStruct init;
  init.ImageIndex = imageIndex;
  init.DefaultName = defaultName;
  init.Caption = "caption " + defaultName;
  return init;
}

// The scene's record: the standard attributes part and an object part as ObjectInit makes it.
PSceneInterfaceInfoInitStruct SceneInit(int imageIndex) {
  PSceneInterfaceInfoInitStruct init;
  init.Attributes = PAttributesInterfaceInfo::StandardInit();
  // The image index goes into the object part alone, so the factory's Info() can report it only if
  // it hands out that part.
  init.Object = ObjectInit(imageIndex, "scene");
  return init;
}

POpticalInterfaceInfoInitStruct OpticalInit(int imageIndex, const std::string &defaultName) {
  POpticalInterfaceInfoInitStruct init;
  init.ImageIndex = imageIndex;
  init.DefaultName = defaultName;
  return init;
}

// A model class as the factories need it: built from its interface info.
class FactoryModel : public TestDoubles::TestModel {
public:
  // The model starts as "unnamed", so a test that finds "Sphere" afterwards shows that the factory
  // set the name after construction. The info is kept by address, not copied, which lets the tests
  // compare identities.
  explicit FactoryModel(const PObjectInterfaceInfo &AInfo) : TestModel("unnamed"), Info(&AInfo) {}
  // Points to the info passed in, which has to outlive the model.
  const PObjectInterfaceInfo *Info;
};

// An optical class as the factories need it: built from its interface info and named after it.
class FactoryOptical : public PPersistent {
public:
  explicit FactoryOptical(const POpticalInterfaceInfo &AInfo) : Info(&AInfo) {}
  // The same id for each instance, also for those the warp factory makes. This does no harm,
  // because a collection files a factory under the id given to RegisterFactory and does not ask
  // the item.
  std::uint32_t Identifier() const override { return idPigment; }
  void Save(PFiler &) const override {}
  void Load(PFiler &) override {}
  // The template factory calls this with the default name from the info. The check comes before
  // the assignment, so a refused name leaves the old one in place.
  void SetName(const std::string &AName) {
    if (!PPovSDL::PovSDL().IsValidIdentifier(AName.c_str()))
      RVL_THROW("invalid identifier: " + AName);
    Name = AName;
  }
  const POpticalInterfaceInfo *Info;
  std::string Name;
};

class FactoryProperty : public PObjectProperty {
public:
  class Interface_ : public PObjectProperty::PInterface {
  public:
    // Keeps a reference to the owner, so an interface must not outlive its property; here it is a
    // member of it.
    Interface_(const PObjectPropertyInterfaceInfo &AInfo, FactoryProperty &AOwner)
        : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(PObject::PInterface &) override {}
    // Refuses each object, and InsertTo does nothing to match, as these tests create properties
    // without attaching them.
    Insert_Result CanInsertTo(PObject::PInterface &) override { return irNotAccepted; }

  private:
    FactoryProperty &FOwner;
  };

  // Hands out *this before construction has ended. That works because the interface only stores
  // the reference and does not use the owner yet.
  explicit FactoryProperty(const PObjectPropertyInterfaceInfo &AInfo) : FInterface(AInfo, *this) {}
  std::uint32_t Identifier() const override { return idComment; }
  PInterface &Interface() override { return FInterface; }
  // Built from the info instead of copied member by member: a copied interface would still refer
  // to the original as its owner. The clone shares the factory's info.
  PObjectProperty *Clone() const override { return new FactoryProperty(FInterface.Info()); }

private:
  Interface_ FInterface;
};

class FactoryOpticalProperty : public PPersistent {
public:
  // Declares no SetName, so the property factory template has to get by with construction from the
  // info.
  explicit FactoryOpticalProperty(const POpticalPropertyInterfaceInfo &AInfo) : Info(&AInfo) {}
  std::uint32_t Identifier() const override { return idUVMapping; }
  void Save(PFiler &) const override {}
  void Load(PFiler &) override {}
  const POpticalPropertyInterfaceInfo *Info;
};

TEST(FactoriesTest, TrackFactoriesCreateTracksBoundToTheirInfo) {
  PFactories registry;
  auto *floats = new PTemplateTrackFactory<PFloatTrack>(Init(100));
  // The raw pointer stays usable after registration, because the collection keeps this very
  // object; the address comparison two lines on relies on it.
  registry.TrackFactories().RegisterFactory(0xB0000000, floats);
  EXPECT_EQ(registry.TrackFactories().GetImageIndex(0xB0000000), 100);
  EXPECT_EQ(&registry.TrackFactories().GetInfo(0xB0000000), &floats->Info());

  // Create hands over a raw pointer that the caller owns, hence the unique_ptr.
  std::unique_ptr<PTrack> first(registry.TrackFactories().Create(0xB0000000));
  std::unique_ptr<PTrack> second(registry.TrackFactories().Create(0xB0000000));
  ASSERT_NE(dynamic_cast<PFloatTrack *>(first.get()), nullptr);
  // A new track is not part of a sequence and has no parent until something inserts it.
  EXPECT_EQ(first->Sequence(), nullptr);
  EXPECT_EQ(first->Interface().Parent(), nullptr);
  EXPECT_EQ(&first->Interface().Info(), &floats->Info());
  // Two tracks from one factory share a single info object.
  EXPECT_EQ(&second->Interface().Info(), &first->Interface().Info());
}

TEST(FactoriesTest, ModelFactoriesNameTheirModels) {
  PFactories registry;
  auto *spheres = new PTemplateFactory<FactoryModel, PModelFactory>(ObjectInit(12, "Sphere"));
  registry.ModelFactories().RegisterFactory(idSphere, spheres);
  EXPECT_EQ(registry.ModelFactories().GetImageIndex(idSphere), 12);
  EXPECT_EQ(&registry.ModelFactories().GetInfo(idSphere), &spheres->Info());
  EXPECT_EQ(registry.ModelFactories().GetInfo(idSphere).Caption, "caption Sphere");

  std::unique_ptr<PModel> first(registry.ModelFactories().Create(idSphere));
  std::unique_ptr<PModel> second(registry.ModelFactories().Create(idSphere));
  // The name comes from the factory's default name, as the double itself starts out as "unnamed".
  // Both models get "Sphere"; the factory does not make names unique.
  EXPECT_EQ(first->Name(), "Sphere");
  EXPECT_EQ(first->Scene(), nullptr);
  ASSERT_NE(dynamic_cast<FactoryModel *>(first.get()), nullptr);
  EXPECT_EQ(static_cast<FactoryModel *>(first.get())->Info, &spheres->Info());
  EXPECT_EQ(static_cast<FactoryModel *>(second.get())->Info, &spheres->Info());

  // A default name that is no identifier: the failure reaches the caller, no model is left.
  registry.ModelFactories().RegisterFactory(
      idBox, new PTemplateFactory<FactoryModel, PModelFactory>(ObjectInit(3, "1box")));
  // The delete would free a model if one came back, so a missing exception fails the comparison
  // without leaking. "1box" is refused because it starts with a digit.
  EXPECT_EQ(ExceptionMessage([&] { delete registry.ModelFactories().Create(idBox); }),
            "invalid identifier: 1box");
}

TEST(FactoriesTest, OpticalFactoriesNameTheirOpticals) {
  PFactories registry;
  auto *pigments =
      new PTemplateFactory<FactoryOptical, POpticalAttributeFactory>(OpticalInit(40, "Pigment"));
  // Attribute and modifier factories have different base classes, yet both go into the one optical
  // collection.
  auto *warps = new PTemplateFactory<FactoryOptical, POpticalAttributeModifierFactory>(
      OpticalInit(41, "Warp"));
  registry.OpticalFactories().RegisterFactory(idPigment, pigments);
  registry.OpticalFactories().RegisterFactory(idWarpRepeat, warps);
  EXPECT_EQ(registry.OpticalFactories().GetImageIndex(idPigment), 40);
  EXPECT_EQ(registry.OpticalFactories().GetImageIndex(idWarpRepeat), 41);

  std::unique_ptr<PPersistent> pigment(registry.OpticalFactories().Create(idPigment));
  // The collection returns the common base PPersistent, so the concrete type has to be recovered
  // by a cast.
  auto *made = dynamic_cast<FactoryOptical *>(pigment.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name, "Pigment");
  EXPECT_EQ(made->Info, &pigments->Info());
  // Called on the factory itself, Create already returns the concrete type and needs no cast.
  std::unique_ptr<FactoryOptical> warp(warps->Create());
  EXPECT_EQ(warp->Name, "Warp");
}

TEST(FactoriesTest, PropertyFactoriesNameNothing) {
  PFactories registry;
  // The record gets a caption but no default name, and creation still succeeds, which sets
  // property factories apart from those for models and opticals.
  PObjectPropertyInterfaceInfoInitStruct propertyInit;
  propertyInit.ImageIndex = 21;
  propertyInit.Caption = "comment";
  auto *comments = new PTemplateObjectPropertyFactory<FactoryProperty>(propertyInit);
  registry.ObjectPropertyFactories().RegisterFactory(idComment, comments);
  EXPECT_EQ(registry.ObjectPropertyFactories().GetImageIndex(idComment), 21);
  std::unique_ptr<PObjectProperty> comment(registry.ObjectPropertyFactories().Create(idComment));
  EXPECT_EQ(&comment->Interface().Info(), &comments->Info());
  EXPECT_EQ(comment->Interface().Caption(), "comment");
  EXPECT_EQ(comment->Parent(), nullptr);

  POpticalPropertyInterfaceInfoInitStruct opticalInit;
  opticalInit.ImageIndex = 22;
  auto *mappings = new PTemplateOpticalPropertyFactory<FactoryOpticalProperty>(opticalInit);
  registry.OpticalPropertyFactories().RegisterFactory(idUVMapping, mappings);
  EXPECT_EQ(registry.OpticalPropertyFactories().GetImageIndex(idUVMapping), 22);
  std::unique_ptr<PPersistent> mapping(registry.OpticalPropertyFactories().Create(idUVMapping));
  EXPECT_EQ(static_cast<FactoryOpticalProperty *>(mapping.get())->Info, &mappings->Info());
}

TEST(FactoriesTest, SceneFactory) {
  PFactories registry;
  // Asking before a registration throws; callers do not get a null pointer to test for.
  EXPECT_EQ(FailureText([&] { registry.SceneFactory(); }),
            ExceptionText("no scene factory registered", "RVLFactories", 70));
  auto *scenes = new PSceneFactory(SceneInit(5));
  registry.RegisterSceneFactory(scenes);
  EXPECT_EQ(registry.SceneFactory(), scenes);
  // Held by the test, because a refused registration leaves ownership with the caller. A registry
  // that kept or deleted the factory would cause a double delete here.
  auto refused = std::make_unique<PSceneFactory>(SceneInit(6));
  EXPECT_EQ(
      FailureText([&] { registry.RegisterSceneFactory(refused.get()); }),
      ExceptionText("registration failure - Scene factory alread registered", "RVLFactories", 82));
  EXPECT_EQ(registry.SceneFactory(), scenes);
  // A scene factory is registered by now, and still the null check is what fails, so it comes
  // before the check for a second registration.
  EXPECT_TRUE(FailsCheck([&] { registry.RegisterSceneFactory(nullptr); }, "factory != NULL",
                         "RVLFactories"));

  std::unique_ptr<PScene> scene(registry.SceneFactory()->Create());
  EXPECT_EQ(&scene->Interface().Info(), &scenes->Info());
  // The factory's general Info() is the object part of the scene record itself, not a copy, so
  // both views stay in step.
  EXPECT_EQ(&scenes->Info(), &scenes->SceneInfo().ObjectInfo);
  EXPECT_EQ(scenes->Info().ImageIndex, 5);
  EXPECT_EQ(scene->Attributes.Interface().Caption(), "Attributes");
  EXPECT_EQ(&scene->Attributes.Interface().Info(), &scenes->SceneInfo().AttributesInfo);
}

TEST(FactoriesTest, FailuresLeaveTheCollectionUnchanged) {
  PFactories registry;
  auto &tracks = registry.TrackFactories();
  tracks.RegisterFactory(0xB0010000, new PTemplateTrackFactory<PIntTrack>(Init(7)));
  // A different track type and image index from the registered factory, so that a replacement
  // would show.
  auto refused = std::make_unique<PTemplateTrackFactory<PBooleanTrack>>(Init(8));
  EXPECT_EQ(FailureText([&] { tracks.RegisterFactory(0xB0010000, refused.get()); }),
            ExceptionText("registration failure - already registered factory",
                          "RVLTemplateFactoryCollection", 31));
  // Still 7 and not 8: the first registration wins.
  EXPECT_EQ(tracks.GetImageIndex(0xB0010000), 7);
  // Creation has its own message, while GetInfo and GetImageIndex share another one.
  EXPECT_EQ(
      FailureText([&] { tracks.Create(0xB0000000); }),
      ExceptionText("creation failure - no such factory", "RVLTemplateFactoryCollection", 43));
  EXPECT_EQ(FailureText([&] { tracks.GetInfo(0xB0000000); }),
            ExceptionText("no such factory", "RVLTemplateFactoryCollection", 69));
  EXPECT_EQ(FailureText([&] { tracks.GetImageIndex(0xB0000000); }),
            ExceptionText("no such factory", "RVLTemplateFactoryCollection", 79));

  // Each collection checks its own ids only.
  registry.ModelFactories().RegisterFactory(
      idSphere, new PTemplateFactory<FactoryModel, PModelFactory>(ObjectInit(1, "Sphere")));
  auto twice =
      std::make_unique<PTemplateFactory<FactoryModel, PModelFactory>>(ObjectInit(2, "Sphere"));
  EXPECT_EQ(
      ExceptionMessage([&] { registry.ModelFactories().RegisterFactory(idSphere, twice.get()); }),
      "registration failure - already registered factory");
  PObjectPropertyInterfaceInfoInitStruct propertyInit;
  // The same id that the model collection holds is accepted here, and the optical collection below
  // still does not know it.
  registry.ObjectPropertyFactories().RegisterFactory(
      idSphere, new PTemplateObjectPropertyFactory<FactoryProperty>(propertyInit));
  EXPECT_EQ(ExceptionMessage([&] { registry.OpticalFactories().Create(idSphere); }),
            "creation failure - no such factory");
  EXPECT_TRUE(FailsCheck([&] { registry.ModelFactories().RegisterFactory(idBox, nullptr); },
                         "factory != NULL", "RVLTemplateFactoryCollection"));
}

TEST(FactoriesTest, ListingRunsInAscendingIdOrder) {
  PFactories registry;
  // Starts with one entry, to show that LoadFactories appends and does not clear the list.
  std::vector<PFactory *> listed = {nullptr};
  registry.LoadFactories(listed);
  EXPECT_EQ(listed.size(), 1u);

  auto *booleans = new PTemplateTrackFactory<PBooleanTrack>(Init(3));
  auto *floats = new PTemplateTrackFactory<PFloatTrack>(Init(1));
  auto *ints = new PTemplateTrackFactory<PIntTrack>(Init(2));
  // Registered in the order 3, 1, 2 of their ids, so a listing in order of registration would not
  // pass.
  registry.TrackFactories().RegisterFactory(0xB0020000, booleans);
  registry.TrackFactories().RegisterFactory(0xB0000000, floats);
  registry.TrackFactories().RegisterFactory(0xB0010000, ints);
  registry.LoadFactories(listed);
  EXPECT_EQ(listed, (std::vector<PFactory *>{nullptr, floats, ints, booleans}));
  std::vector<PTrackFactory *> typed;
  registry.TrackFactories().LoadFactories(typed);
  EXPECT_EQ(typed, (std::vector<PTrackFactory *>{floats, ints, booleans}));

  // Every collection in field order, the scene factory first.
  auto *cameras = new PTemplateFactory<FactoryModel, PModelFactory>(ObjectInit(1, "Camera"));
  auto *spheres = new PTemplateFactory<FactoryModel, PModelFactory>(ObjectInit(1, "Sphere"));
  registry.ModelFactories().RegisterFactory(idCamera, cameras);
  registry.ModelFactories().RegisterFactory(idSphere, spheres);
  std::vector<PFactory *> models;
  registry.LoadFactories(models);
  // The sphere factory comes first although the camera factory was registered before it: idSphere
  // is the lower id.
  EXPECT_EQ(models.front(), spheres);
  auto *pigments =
      new PTemplateFactory<FactoryOptical, POpticalAttributeFactory>(OpticalInit(1, "Pigment"));
  registry.OpticalFactories().RegisterFactory(idPigment, pigments);
  auto *comments =
      new PTemplateObjectPropertyFactory<FactoryProperty>(PObjectPropertyInterfaceInfoInitStruct());
  registry.ObjectPropertyFactories().RegisterFactory(idComment, comments);
  auto *mappings = new PTemplateOpticalPropertyFactory<FactoryOpticalProperty>(
      POpticalPropertyInterfaceInfoInitStruct());
  registry.OpticalPropertyFactories().RegisterFactory(idUVMapping, mappings);
  auto *scenes = new PSceneFactory(SceneInit(5));
  registry.RegisterSceneFactory(scenes);
  std::vector<PFactory *> all;
  registry.LoadFactories(all);
  // The order is scene, models, object properties, tracks, opticals, optical properties, with
  // ascending ids inside each group.
  EXPECT_EQ(all, (std::vector<PFactory *>{scenes, spheres, cameras, comments, floats, ints,
                                          booleans, pigments, mappings}));

  // A copy of the registry starts empty.
  PFactories copy(registry);
  // As the copy lists nothing, no factory comes to belong to two registries.
  std::vector<PFactory *> copied;
  copy.LoadFactories(copied);
  EXPECT_TRUE(copied.empty());
  // The shared registry is one object: two calls give the same address.
  EXPECT_EQ(&PFactories::Factories(), &PFactories::Factories());
}

} // namespace
} // namespace RVL
