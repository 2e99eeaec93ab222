/*
 * Follows one plug-in record from the init struct through a factory into the property it creates,
 * then tests the collection that files such factories by identifier. A minimal property and
 * factory serve as the plug-in. The second test registers two factories, reads them back through
 * the collection and through the registry that holds it, and then provokes the refusals. Those
 * come last, so the closing checks can show that they left the collection unchanged.
 */
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;

class ScriptProperty : public PObjectProperty {
public:
  class Interface_ : public PObjectProperty::PInterface {
  public:
    Interface_(const PObjectPropertyInterfaceInfo &AInfo, ScriptProperty &AOwner)
        : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(PObject::PInterface &) override {}
    Insert_Result CanInsertTo(PObject::PInterface &) override { return irNotAccepted; }

  private:
    ScriptProperty &FOwner;
  };

  explicit ScriptProperty(const PObjectPropertyInterfaceInfo &AInfo) : FInterface(AInfo, *this) {}
  std::uint32_t Identifier() const override { return idObjectPropertyPluginItem; }
  PInterface &Interface() override { return FInterface; }
  // Builds a new property from the info: a member-wise copy of FInterface would keep FOwner bound
  // to the source property.
  PObjectProperty *Clone() const override { return new ScriptProperty(FInterface.Info()); }

private:
  Interface_ FInterface;
};

class ScriptFactory : public PObjectPropertyPluginFactory {
public:
  using PObjectPropertyPluginFactory::PObjectPropertyPluginFactory;
  // Info() is the plug-in factory's own record here, not the base's, so the property can be traced
  // to its plug-in.
  PObjectProperty *Create() const override { return new ScriptProperty(Info()); }
};

PObjectPropertyPluginInterfaceInfoInitStruct Init(const std::string &identifier, int imageIndex) {
  PObjectPropertyPluginInterfaceInfoInitStruct init;
  init.ImageIndex = imageIndex;
  // The struct's own Caption hides the inherited one, so the base field needs the qualified name.
  // This text ends up in info.Caption, the unqualified one in PluginInfo()->Caption().
  init.PObjectPropertyInterfaceInfoInitStruct::Caption = "raw script";
  init.Caption = "Raw script";
  init.PluginIdentifier = identifier;
  init.Version = 5;
  init.OldestCompatibleVersion = 5;
  return init;
}

TEST(ObjectPropertyPluginFactoryCollectionTest, InfoCarriesThePluginRecord) {
  ScriptFactory factory(Init("tavrelhub_raw_script_plugin", 4));
  const PObjectPropertyPluginInterfaceInfo &info = factory.Info();
  EXPECT_EQ(info.ImageIndex, 4);
  EXPECT_EQ(info.Caption, "raw script");
  ASSERT_NE(info.PluginInfo(), nullptr);
  EXPECT_EQ(info.PluginInfo()->Caption(), "Raw script");
  EXPECT_EQ(info.PluginInfo()->PluginIdentifier(), "tavrelhub_raw_script_plugin");
  EXPECT_EQ(info.PluginInfo()->PluginType(), 0x50300000u);
  // The base keeps its own info, built from the same record.
  EXPECT_EQ(factory.PObjectPropertyFactory::Info().Caption, "raw script");
  EXPECT_EQ(factory.PObjectPropertyFactory::Info().PluginInfo(), nullptr);
  std::unique_ptr<PObjectProperty> made(factory.Create());
  // Compares addresses: factory and property share one plug-in record.
  EXPECT_EQ(made->Interface().Info().PluginInfo(), info.PluginInfo());
}

TEST(ObjectPropertyPluginFactoryCollectionTest, RegistryOfPluginFactories) {
  PFactories registry;
  PObjectPropertyPluginFactoryCollection &collection = registry.ObjectPropertyPluginFactories();
  // Handed over as raw pointers that the test does not delete, unlike the refused factory below,
  // which its unique_ptr keeps.
  auto *script = new ScriptFactory(Init("tavrelhub_raw_script_plugin", 4));
  auto *other = new ScriptFactory(Init("a_plugin", 6));
  collection.RegisterFactory("tavrelhub_raw_script_plugin", script);
  collection.RegisterFactory("a_plugin", other);
  EXPECT_EQ(collection.Count(), 2);
  // Any stored version is accepted once the plug-in is installed.
  EXPECT_TRUE(collection.IsFactoryInstalled("tavrelhub_raw_script_plugin", 1, 1));
  EXPECT_TRUE(collection.IsFactoryInstalled("tavrelhub_raw_script_plugin", 9999, 9999));
  EXPECT_FALSE(collection.IsFactoryInstalled("missing", 5, 5));
  EXPECT_EQ(collection.GetImageIndex("a_plugin"), 6);
  // The cast picks the overload for numeric ids. It answers -1 when nothing matches, while an
  // unknown identifier string throws.
  EXPECT_EQ(collection.GetImageIndex(std::uint32_t(0x50300000)), -1);
  std::unique_ptr<PObjectProperty> made(collection.Create("tavrelhub_raw_script_plugin"));
  // The property refers to the factory's info object itself, so it must not outlive the factory;
  // made is declared after registry and goes first.
  EXPECT_EQ(&made->Interface().Info(), &script->Info());

  std::vector<PObjectPropertyPluginFactory *> typed;
  collection.LoadFactories(typed);
  // Ordered by identifier, not by registration: "a_plugin" comes first although it was registered
  // second.
  EXPECT_EQ(typed, (std::vector<PObjectPropertyPluginFactory *>{other, script}));
  std::vector<PFactory *> all;
  registry.LoadFactories(all);
  EXPECT_EQ(all, (std::vector<PFactory *>{other, script}));

  const std::string unit = "RVLObjectPropertyPluginFactoryCollection";
  // Same identifier as an installed factory but image index 7, so the final check for 6 proves
  // that the first one stayed.
  auto refused = std::make_unique<ScriptFactory>(Init("a_plugin", 7));
  EXPECT_EQ(FailureText([&] { collection.RegisterFactory("a_plugin", refused.get()); }),
            ExceptionText("registration failure - already registered factory", unit, 27));
  EXPECT_EQ(FailureText([&] { collection.Create("missing"); }),
            ExceptionText("creation failure - no such factory", unit, 51));
  EXPECT_EQ(FailureText([&] { collection.GetInfo("missing"); }),
            ExceptionText("no such factory", unit, 61));
  EXPECT_EQ(FailureText([&] { collection.GetImageIndex("missing"); }),
            ExceptionText("no such factory", unit, 71));
  EXPECT_TRUE(
      FailsCheck([&] { collection.RegisterFactory("null", nullptr); }, "factory != NULL", unit));
  EXPECT_EQ(collection.GetImageIndex("a_plugin"), 6);
  EXPECT_EQ(collection.Count(), 2);
}

} // namespace
} // namespace RVL
