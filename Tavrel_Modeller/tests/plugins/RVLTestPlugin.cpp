// A plug-in library for the loader's tests. One source makes every test plug-in; the definitions
// of each target choose what its entry points do:
//   TEST_PLUGIN_VERSION=major,minor,release  the version reported (none: the export is missing;
//                                            TEST_PLUGIN_SILENT: the export writes nothing)
//   TEST_PLUGIN_NO_INIT                      no InitPlugin export
//   TEST_PLUGIN_IDENTIFIER, TEST_PLUGIN_NAME the shape plug-in it registers
//   TEST_PLUGIN_PROPERTY                     the identifier of an object-property plug-in it
//                                            registers as well
//   TEST_PLUGIN_THROWS                       InitPlugin throws after registering
// Its glyphs and string table are compiled in as the library's own resources.
#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSphere.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"

#include <stdexcept>

#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace RVL;

// The plug-in's shape: a sphere filed as a plug-in item.
class TestShape : public PSphere {
public:
  explicit TestShape(const PObjectInterfaceInfo &Info) : PSphere(Info) {}
  std::uint32_t Identifier() const override { return idShapePluginItem; }
};

class TestShapeFactory : public PShapePluginFactory {
public:
  explicit TestShapeFactory(const PShapePluginInterfaceInfoInitStruct &Init)
      : PShapePluginFactory(Init) {}
  PModel *Create() const override { return new TestShape(Info()); }
};

class TestPropertyFactory : public PObjectPropertyPluginFactory {
public:
  explicit TestPropertyFactory(const PObjectPropertyPluginInterfaceInfoInitStruct &Init)
      : PObjectPropertyPluginFactory(Init) {}
  // The tests never create the property.
  PObjectProperty *Create() const override { return nullptr; }
};

} // namespace

#ifdef TEST_PLUGIN_VERSION
TEST_PLUGIN_EXPORT void LoadPluginInterfaceVersionInfo(TRVLPluginInterfaceVersionInfo *Version) {
#ifndef TEST_PLUGIN_SILENT
  const int Numbers[] = {TEST_PLUGIN_VERSION};
  Version->SetMajor(Numbers[0]);
  Version->SetMinor(Numbers[1]);
  Version->SetRelease(Numbers[2]);
#else
  (void)Version;
#endif
}
#endif

#ifndef TEST_PLUGIN_NO_INIT
TEST_PLUGIN_EXPORT void InitPlugin(TRVLAbstractPluginInitializer *Initializer) {
  PShapePluginInterfaceInfoInitStruct Shape;
  Shape.ImageIndex = Initializer->RegisterObjectGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK");
  Shape.DefaultName = "TestShape";
  Shape.PObjectInterfaceInfoInitStruct::Caption = "Test Shape";
  Shape.Name = TEST_PLUGIN_NAME;
  Shape.Caption = TEST_PLUGIN_NAME;
  Shape.Author = "Tavrel3D tests";
  Shape.EmailAdress = "tests@example.org";
  Shape.WebPage = "https://example.org/plugins";
  Shape.Description = "A sphere made by a test plug-in.";
  Shape.PluginIdentifier = TEST_PLUGIN_IDENTIFIER;
  Shape.Version = 1001;
  Shape.OldestCompatibleVersion = 1000;
  Shape.PluginGlyphImageIndex =
      Initializer->RegisterPluginGlyph("PLUGIN_GLYPH_IMAGE", "PLUGIN_GLYPH_MASK");
  auto *Factory = new TestShapeFactory(Shape);
  if (!Initializer->RegisterShapePluginFactory(Factory))
    delete Factory;

#ifdef TEST_PLUGIN_PROPERTY
  PObjectPropertyPluginInterfaceInfoInitStruct Property;
  Property.ImageIndex =
      Initializer->RegisterObjectPropertyGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK");
  Property.Name = TEST_PLUGIN_NAME " property";
  Property.Author = "Tavrel3D tests";
  Property.PluginIdentifier = TEST_PLUGIN_PROPERTY;
  Property.Version = 1000;
  auto *PropertyFactory = new TestPropertyFactory(Property);
  if (!Initializer->RegisterObjectPropertyPluginFactory(PropertyFactory))
    delete PropertyFactory;
#endif

#ifdef TEST_PLUGIN_THROWS
  throw std::runtime_error("the test plug-in fails on purpose");
#endif
}
#endif
