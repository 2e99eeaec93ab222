// The header shared with plug-ins, seen from a plug-in built on its own: the version record's
// layout, the entry points found by their plain names and each initializer slot reached by the
// operation of its name.

#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <string>
#include <vector>

namespace RVL {
namespace {

class TNamedDialog : public TRVLCustomDialog {
public:
  explicit TNamedDialog(const char *Name) { setObjectName(Name); }
  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
};

class TNamedTransformDialog : public TRVLCustomTransformDialog {
public:
  TNamedTransformDialog() { setObjectName("transform"); }
  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
};

class TNamedTextureAxisDialog : public TRVLCustomTextureAxisTransformDialog {
public:
  TNamedTextureAxisDialog() { setObjectName("texture-axis"); }
  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
};

// Logs each operation by its name with what it received.
class TRecordingInitializer : public TRVLAbstractPluginInitializer {
public:
  TRVLCustomDialog *GetColorLayerAndFlagsDialog() const override {
    Log.push_back("GetColorLayerAndFlagsDialog");
    return &Colour;
  }
  TRVLCustomDialog *GetModifiersDialog() const override {
    Log.push_back("GetModifiersDialog");
    return &Modifiers;
  }
  TRVLCustomDialog *GetTextureDialog() const override {
    Log.push_back("GetTextureDialog");
    return &Texture;
  }
  TRVLCustomTransformDialog *GetTransformDialog() const override {
    Log.push_back("GetTransformDialog");
    return &Transform;
  }
  TRVLCustomTextureAxisTransformDialog *GetTextureAxisDialog() const override {
    Log.push_back("GetTextureAxisDialog");
    return &TextureAxis;
  }
  bool RegisterShapePluginFactory(PShapePluginFactory *Factory) override {
    Log.push_back(std::string("RegisterShapePluginFactory ") + (Factory ? "?" : "null"));
    return false;
  }
  bool RegisterObjectPropertyPluginFactory(PObjectPropertyPluginFactory *Factory) override {
    Log.push_back(std::string("RegisterObjectPropertyPluginFactory ") + (Factory ? "?" : "null"));
    return false;
  }
  int RegisterObjectPropertyGlyph(const char *Image, const char *Mask) const override {
    Log.push_back(std::string("RegisterObjectPropertyGlyph ") + Image + " / " + Mask);
    return 7;
  }
  int RegisterObjectGlyph(const char *Image, const char *Mask) const override {
    Log.push_back(std::string("RegisterObjectGlyph ") + Image + " / " + Mask);
    return 8;
  }
  int RegisterPluginGlyph(const char *Image, const char *Mask) const override {
    Log.push_back(std::string("RegisterPluginGlyph ") + Image + " / " + Mask);
    return 9;
  }

  mutable std::vector<std::string> Log;
  mutable TNamedDialog Colour{"colour"}, Modifiers{"modifiers"}, Texture{"texture"};
  mutable TNamedTransformDialog Transform;
  mutable TNamedTextureAxisDialog TextureAxis;
};

TEST(PluginHeader, TheVersionRecordIsThreeIntsAndClampsNegatives) {
  EXPECT_EQ(sizeof(TRVLPluginInterfaceVersionInfo), 12u);
  EXPECT_EQ(offsetof(TRVLPluginInterfaceVersionInfo, Major), 0u);
  EXPECT_EQ(offsetof(TRVLPluginInterfaceVersionInfo, Minor), 4u);
  EXPECT_EQ(offsetof(TRVLPluginInterfaceVersionInfo, Release), 8u);
  const TRVLPluginInterfaceVersionInfo Version(-1, 0, 4);
  EXPECT_EQ(Version.Major, 0);
  EXPECT_EQ(Version.Release, 4);
}

TEST(PluginHeader, APluginBuiltOnItsOwnReachesEverySlotByName) {
  void *Library = dlopen(TAVREL_SLOTS_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(Library, nullptr) << dlerror();
  auto LoadVersion = reinterpret_cast<TLoadPluginInterfaceVersionInfo>(
      dlsym(Library, "LoadPluginInterfaceVersionInfo"));
  auto Init = reinterpret_cast<TInitPlugin>(dlsym(Library, "InitPlugin"));
  ASSERT_NE(LoadVersion, nullptr);
  ASSERT_NE(Init, nullptr);
  TRVLPluginInterfaceVersionInfo Version;
  LoadVersion(&Version);
  EXPECT_EQ(Version.Major, 1);
  EXPECT_EQ(Version.Minor, 0);
  EXPECT_EQ(Version.Release, 4);

  auto *Initializer = new TRecordingInitializer;
  Init(Initializer);
  EXPECT_EQ(Initializer->Log,
            (std::vector<std::string>{
                "GetColorLayerAndFlagsDialog", "GetModifiersDialog", "GetTextureDialog",
                "GetTransformDialog", "GetTextureAxisDialog", "RegisterShapePluginFactory null",
                "RegisterObjectPropertyPluginFactory null",
                "RegisterObjectPropertyGlyph colour modifiers texture transform texture-axis / "
                "property",
                "RegisterObjectGlyph object / 7", "RegisterPluginGlyph plugin / 8"}));
  // Through the virtual destructor, as the loader frees it.
  delete static_cast<TRVLAbstractPluginInitializer *>(Initializer);
  // It registered nothing, so it may go.
  dlclose(Library);
}

} // namespace
} // namespace RVL
