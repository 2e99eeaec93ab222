/*
 * Registers small tube factories under text identifiers and checks lookup, creation, listing and
 * refusal in the plug-in factory collection. Each factory is built from a record filled by Init,
 * whose details come back through Info. A stored item names its own version and the oldest reader
 * it accepts, and IsFactoryInstalled weighs these against the versions of the registered factory.
 * Registration has to come before lookup, since an unknown identifier raises an exception in
 * Create, GetInfo and GetImageIndex.
 */
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;

// Create hands out a new model that the caller has to delete.
class TubeFactory : public PShapePluginFactory {
public:
  using PShapePluginFactory::PShapePluginFactory;
  PModel *Create() const override { return new TestDoubles::TestModel("Tube"); }
};

PShapePluginInterfaceInfoInitStruct Init(const std::string &identifier, unsigned version,
                                         unsigned oldest, int imageIndex = 9) {
  PShapePluginInterfaceInfoInitStruct init;
  init.ImageIndex = imageIndex;
  init.DefaultName = "Tube";
  // The structure has two captions. The qualified name reaches the one for the model kind,
  // \"tube\", while plain Caption below sets the one for the plug-in, \"Tubes\".
  init.PObjectInterfaceInfoInitStruct::Caption = "tube";
  init.Name = "Tube plug-in";
  init.Caption = "Tubes";
  init.Author = "Author";
  init.WebPage = "http://example.org";
  init.EmailAdress = "tube@example.org";
  init.Description = "Bent tubes";
  init.PluginIdentifier = identifier;
  init.Copyright = "(c)";
  init.License = "free";
  init.Version = version;
  init.OldestCompatibleVersion = oldest;
  init.PluginGlyphImageIndex = 33;
  return init;
}

TEST(ShapePluginFactoryCollectionTest, InfoCarriesThePluginRecord) {
  TubeFactory factory(Init("tavrelhub_tube_plugin", 1001, 1000));
  const PShapePluginInterfaceInfo &info = factory.Info();
  EXPECT_EQ(info.ImageIndex, 9);
  EXPECT_EQ(info.DefaultName, "Tube");
  EXPECT_EQ(info.Caption, "tube");
  const PPluginInfo *plugin = info.PluginInfo();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->Name(), "Tube plug-in");
  EXPECT_EQ(plugin->Caption(), "Tubes");
  EXPECT_EQ(plugin->Author(), "Author");
  EXPECT_EQ(plugin->WebPage(), "http://example.org");
  EXPECT_EQ(plugin->EmailAdress(), "tube@example.org");
  EXPECT_EQ(plugin->Description(), "Bent tubes");
  EXPECT_EQ(plugin->PluginIdentifier(), "tavrelhub_tube_plugin");
  EXPECT_EQ(plugin->Copyright(), "(c)");
  EXPECT_EQ(plugin->License(), "free");
  EXPECT_EQ(plugin->Version(), 1001u);
  EXPECT_EQ(plugin->OldestCompatibleVersion(), 1000u);
  EXPECT_EQ(plugin->PluginGlyphImageIndex(), 33);
  EXPECT_EQ(plugin->PluginType(), 0x50100000u);
  const PShapePluginInterfaceInfo copy(info);
  // Copying the info duplicates the plug-in record, so the copy does not depend on the lifetime of
  // the original.
  EXPECT_NE(copy.PluginInfo(), plugin);
  EXPECT_EQ(copy.PluginInfo()->Caption(), "Tubes");
}

// Two conditions must hold: the installed version is at least the oldest reader the item accepts,
// and the item is not older than the oldest version the installed plug-in still reads. Installed
// 999 fails the first, as 999 is below 1000. Installed 1001 with oldest 1002 fails the second, as
// the item is only 1001. Equality passes on both sides.
TEST(ShapePluginFactoryCollectionTest, StoredVersionsMustBeReadable) {
  struct Case {
    unsigned InstalledVersion, InstalledOldest;
    bool Accepted;
  };
  // A stored item of version 1001 that needs readers of at least 1000.
  const std::vector<Case> cases = {
      {1001, 1000, true}, {1001, 1002, false}, {999, 900, false},
      {1000, 1000, true}, {1001, 1001, true},  {2000, 1001, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.InstalledVersion << " " << c.InstalledOldest);
    PShapePluginFactoryCollection collection;
    collection.RegisterFactory(
        "tavrelhub_tube_plugin",
        new TubeFactory(Init("tavrelhub_tube_plugin", c.InstalledVersion, c.InstalledOldest)));
    EXPECT_EQ(collection.IsFactoryInstalled("tavrelhub_tube_plugin", 1001, 1000), c.Accepted);
    EXPECT_FALSE(collection.IsFactoryInstalled("tavrelhub_grass_plugin", 1001, 1000));
  }
}

TEST(ShapePluginFactoryCollectionTest, RegistryOfPluginFactories) {
  PFactories registry;
  PShapePluginFactoryCollection &collection = registry.ShapePluginFactories();
  // The factories are handed over as raw pointers and not deleted here; the pointers are kept only
  // for the comparisons below.
  auto *tubes = new TubeFactory(Init("tavrelhub_tube_plugin", 1, 1, 9));
  auto *grass = new TubeFactory(Init("tavrelhub_grass_plugin", 1, 1, 8));
  collection.RegisterFactory("tavrelhub_tube_plugin", tubes);
  collection.RegisterFactory("tavrelhub_grass_plugin", grass);
  EXPECT_EQ(collection.Count(), 2);
  EXPECT_TRUE(collection.IsFactoryInstalled("tavrelhub_tube_plugin"));
  // Identifiers are case-sensitive.
  EXPECT_FALSE(collection.IsFactoryInstalled("Tavrelhub_tube_plugin"));
  EXPECT_EQ(collection.GetImageIndex("tavrelhub_grass_plugin"), 8);
  // The casts select the overload for numeric identifiers. Plug-in factories are known by text
  // only, so it answers -1 instead of raising an exception.
  EXPECT_EQ(collection.GetImageIndex(std::uint32_t(0x50100000)), -1);
  EXPECT_EQ(collection.GetImageIndex(std::uint32_t(0)), -1);
  EXPECT_EQ(&collection.GetInfo("tavrelhub_tube_plugin"), &tubes->Info());
  std::unique_ptr<PModel> made(collection.Create("tavrelhub_tube_plugin"));
  EXPECT_EQ(made->Name(), "Tube");

  std::vector<PShapePluginFactory *> typed;
  collection.LoadFactories(typed);
  // Tubes was registered first but grass is listed first, which matches the alphabetical order of
  // the identifiers and not the order of registration.
  EXPECT_EQ(typed, (std::vector<PShapePluginFactory *>{grass, tubes}));
  std::vector<PFactory *> all = {nullptr};
  registry.LoadFactories(all);
  // LoadFactories appends: the null entry already in the vector stays in front.
  EXPECT_EQ(all, (std::vector<PFactory *>{nullptr, grass, tubes}));

  const std::string unit = "RVLShapePluginFactoryCollection";
  // The test keeps ownership of this factory. A refused registration must not delete it, or it
  // would be freed twice.
  auto refused = std::make_unique<TubeFactory>(Init("tavrelhub_tube_plugin", 2, 2));
  EXPECT_EQ(
      FailureText([&] { collection.RegisterFactory("tavrelhub_tube_plugin", refused.get()); }),
      ExceptionText("registration failure - already registered factory", unit, 27));
  // The refused duplicate must not have replaced the first factory.
  EXPECT_EQ(&collection.GetInfo("tavrelhub_tube_plugin"), &tubes->Info());
  EXPECT_EQ(FailureText([&] { collection.Create("missing"); }),
            ExceptionText("creation failure - no such factory", unit, 51));
  EXPECT_EQ(FailureText([&] { collection.GetInfo("missing"); }),
            ExceptionText("no such factory", unit, 61));
  EXPECT_EQ(FailureText([&] { collection.GetImageIndex("missing"); }),
            ExceptionText("no such factory", unit, 71));
  EXPECT_TRUE(
      FailsCheck([&] { collection.RegisterFactory("null", nullptr); }, "factory != NULL", unit));
  // Neither the duplicate nor the null factory may leave an entry behind.
  EXPECT_EQ(collection.Count(), 2);
}

} // namespace
} // namespace RVL
