// The plug-in libraries that ship with the program, loaded as the loader loads them: their
// version, their splash name, their glyphs and the factory they hand over.

#include "RVLPluginTestSupport.h"

#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomPopupDialog.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"

#include <dlfcn.h>

#include <memory>

namespace RVL {
namespace {

using namespace PluginTest;

// Lends a real initializer's glyph lists and records the factories instead of registering them,
// so the process's registry stays as the loading tests expect it.
class TRecordingInitializer : public TRVLPluginInitializer {
public:
  // Takes ownership of the factory: the raw pointer goes straight into a unique_ptr, so the
  // plug-in must not delete it afterwards. The answer is true for every factory, duplicates
  // included, as no registry is asked.
  bool RegisterShapePluginFactory(PShapePluginFactory *Factory) override {
    Shapes.emplace_back(Factory);
    return true;
  }
  bool RegisterObjectPropertyPluginFactory(PObjectPropertyPluginFactory *Factory) override {
    Properties.emplace_back(Factory);
    return true;
  }
  // Both lists die with the initializer, which is why the tests keep it in an inner block that
  // ends before dlclose.
  std::vector<std::unique_ptr<PShapePluginFactory>> Shapes;
  std::vector<std::unique_ptr<PObjectPropertyPluginFactory>> Properties;
};

// Follows one library through its life: open it, find its two entry points, read its version, let
// it register into the recorder, inspect what it registered, destroy that, close the library.
TEST(ShippedPlugins, RawScriptPluginRegistersItsGlyphsAndFactory) {
  EnsureApplication();
  const QString File = QStringLiteral(TAVREL_PLUGIN_DIR "/libRVLRawScriptPlugin.so");
  // RTLD_NOW resolves the library's undefined functions here, so a missing one shows up as a null
  // handle with a dlerror text rather than in the middle of a later call. RTLD_LOCAL keeps its
  // symbols out of the lookup of other libraries; both plug-ins export the same entry names.
  void *Library = dlopen(File.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(Library, nullptr) << dlerror();
  // dlsym hands back an untyped address, so the cast must match the exported function's real
  // signature; nothing checks that. A name that is not exported gives null, which the two asserts
  // catch before either pointer is called.
  auto LoadVersion = reinterpret_cast<TLoadPluginInterfaceVersionInfo>(
      dlsym(Library, "LoadPluginInterfaceVersionInfo"));
  auto Init = reinterpret_cast<TInitPlugin>(dlsym(Library, "InitPlugin"));
  ASSERT_NE(LoadVersion, nullptr);
  ASSERT_NE(Init, nullptr);
  TRVLPluginInterfaceVersionInfo Version;
  LoadVersion(&Version);
  // One decimal digit each for Minor and Release: 1, 0 and 4 give 100 + 0 + 4 = 104.
  EXPECT_EQ(Version.Major * 100 + Version.Minor * 10 + Version.Release, 104);
  EXPECT_EQ(TRVLPluginInitializer::LoadLibraryString(Library, 0), "RVLRawScriptPlugin");

  // Declared outside the inner block so that the lists outlive the initializer, which is given
  // their addresses. Both start empty, so the counts and the glyph index 0 below come from this
  // plug-in alone.
  TRVLImageList Small(QSize(16, 16));
  TRVLImageList Large(QSize(48, 48));
  {
    TRecordingInitializer Initializer;
    // The same list serves objects and properties, so a count of 1 below means one small glyph
    // over both kinds together.
    Initializer.SetObjectImages(&Small);
    Initializer.SetObjectPropertyImages(&Small);
    Initializer.SetPluginImages(&Large);
    Initializer.SetDLLInstance(Library);
    Init(&Initializer);
    EXPECT_EQ(Small.Count(), 1);
    EXPECT_EQ(Large.Count(), 1);
    // Fatal, because the next lines index element 0. A failing ASSERT returns from the test and
    // skips dlclose, so the factories are still destroyed while their library is loaded.
    ASSERT_EQ(Initializer.Properties.size(), 1u);
    EXPECT_TRUE(Initializer.Shapes.empty());
    const PObjectPropertyPluginFactory &Factory = *Initializer.Properties[0];
    const PPluginInfo *Info = Factory.Info().PluginInfo();
    ASSERT_NE(Info, nullptr);
    EXPECT_EQ(Info->PluginIdentifier(), "tavrelhub_raw_script_plugin");
    EXPECT_EQ(Info->Name(), "raw script plugin");
    EXPECT_EQ(Info->Caption(), "raw script");
    EXPECT_EQ(Info->Description(), "raw script inserter plugin");
    EXPECT_EQ(Info->Version(), 1000u);
    EXPECT_EQ(Info->OldestCompatibleVersion(), 1000u);
    EXPECT_EQ(Info->PluginGlyphImageIndex(), 0);
    EXPECT_EQ(Info->PluginType(), 0x50300000u);
    EXPECT_EQ(Factory.Info().ImageIndex, 0);
    // The property's editor, named after the plug-in, goes with the factory.
    ASSERT_NE(Factory.Info().PopupDialog(), nullptr);
    EXPECT_EQ(Factory.Info().PopupDialog()->objectName(), "tavrelhub_raw_script_plugin");
    // Create hands the property to the caller. Declared last in the block, it is destroyed first,
    // before its factory and before the library closes.
    std::unique_ptr<PObjectProperty> Property(Factory.Create());
    ASSERT_NE(Property, nullptr);
    EXPECT_EQ(Property->Identifier(), 0x50300000u);
    EXPECT_EQ(Property->Interface().Caption(), "raw script");
    // The factories go before the library that made them.
  }
  // The code of the factories' destructors lies in the library, so closing it before the block
  // above has ended would leave their destruction calling unmapped memory.
  dlclose(Library);
}

// Goes the same way as the raw script test, but this plug-in hands over a shape factory, so the
// recorder's other list must stay empty.
TEST(ShippedPlugins, GrassPluginRegistersItsGlyphsAndFactory) {
  EnsureApplication();
  const QString File = QStringLiteral(TAVREL_PLUGIN_DIR "/libRVLGrassPlugin.so");
  void *Library = dlopen(File.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(Library, nullptr) << dlerror();
  auto LoadVersion = reinterpret_cast<TLoadPluginInterfaceVersionInfo>(
      dlsym(Library, "LoadPluginInterfaceVersionInfo"));
  auto Init = reinterpret_cast<TInitPlugin>(dlsym(Library, "InitPlugin"));
  ASSERT_NE(LoadVersion, nullptr);
  ASSERT_NE(Init, nullptr);
  TRVLPluginInterfaceVersionInfo Version;
  LoadVersion(&Version);
  EXPECT_EQ(Version.Major * 100 + Version.Minor * 10 + Version.Release, 104);
  EXPECT_EQ(TRVLPluginInitializer::LoadLibraryString(Library, 0), "RVLTubePlugin");

  TRVLImageList Small(QSize(16, 16));
  TRVLImageList Large(QSize(48, 48));
  {
    TRecordingInitializer Initializer;
    Initializer.SetObjectImages(&Small);
    Initializer.SetObjectPropertyImages(&Small);
    Initializer.SetPluginImages(&Large);
    Initializer.SetDLLInstance(Library);
    Init(&Initializer);
    EXPECT_EQ(Small.Count(), 1);
    EXPECT_EQ(Large.Count(), 1);
    ASSERT_EQ(Initializer.Shapes.size(), 1u);
    EXPECT_TRUE(Initializer.Properties.empty());
    const PShapePluginFactory &Factory = *Initializer.Shapes[0];
    const PPluginInfo *Info = Factory.Info().PluginInfo();
    ASSERT_NE(Info, nullptr);
    EXPECT_EQ(Info->PluginIdentifier(), "tavrelhub_grass_plugin");
    EXPECT_EQ(Info->Name(), "GrassPatch plugin");
    EXPECT_EQ(Info->Description(), "grass patch - a plugin for creating grass patches");
    EXPECT_EQ(Info->Version(), 1001u);
    // Lower than the version above, so the two numbers are read from separate fields and a mix-up
    // would show here, unlike in the raw script plug-in, where both are 1000.
    EXPECT_EQ(Info->OldestCompatibleVersion(), 1000u);
    EXPECT_EQ(Info->PluginGlyphImageIndex(), 0);
    EXPECT_EQ(Info->PluginType(), 0x50100000u);
    EXPECT_EQ(Factory.Info().ImageIndex, 0);
    EXPECT_EQ(Factory.Info().DefaultName, "GrassPatch");
    // Seven dialogs, the plug-in's own patch and blade dialogs third and fourth; the patch dialog
    // also edits the handles in the views.
    ASSERT_EQ(Factory.Info().DialogCount(), 7);
    // Dialogs counts from 0, so 2 and 3 are the third and fourth; the count asserted above keeps
    // both indexes in range.
    TRVLCustomDialog *PatchDialog = Factory.Info().Dialogs(2);
    TRVLCustomDialog *BladeDialog = Factory.Info().Dialogs(3);
    ASSERT_NE(PatchDialog, nullptr);
    ASSERT_NE(BladeDialog, nullptr);
    EXPECT_EQ(PatchDialog->objectName(), "tavrelhub_grass_plugin_grass_patch_dialog");
    EXPECT_EQ(PatchDialog->Caption, "Grass Patch Dialog");
    EXPECT_EQ(BladeDialog->objectName(), "tavrelhub_grass_plugin_grass_blade_dialog");
    EXPECT_EQ(BladeDialog->Caption, "Grass Blade Dialog");
    // Compares addresses: the dialog must be the same object as the one in the list, not a second
    // one of its kind.
    EXPECT_EQ(Factory.Info().InnerTransformDialog(), PatchDialog);
    std::unique_ptr<PModel> Patch(Factory.Create());
    ASSERT_NE(Patch, nullptr);
    // The created model carries the same number as the factory's PluginType above.
    EXPECT_EQ(Patch->Identifier(), 0x50100000u);
    EXPECT_EQ(Patch->Name(), "GrassPatch");
  }
  dlclose(Library);
}

} // namespace
} // namespace RVL
