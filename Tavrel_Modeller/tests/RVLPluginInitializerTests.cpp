/*
 * Checks how plug-in factories, dialogs and glyphs are registered through TRVLPluginInitializer,
 * how interface version numbers are stored, and how TForm_InspectPlugins shows plug-in records.
 * Small stub classes stand in for real dialogs and factories, while the glyph tests load built
 * plug-in libraries and read resources through their handles. Glyph registration needs an image
 * list and a library handle set on the initializer first, and its results depend on the order of
 * the calls because the lists grow. The factory registry is shared by the whole process, so what
 * one test registers is still there for the next.
 */
#include "RVLPluginTestSupport.h"

#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/Form_InspectPlugins.h"

#include <QImage>
#include <QLabel>
#include <QTreeView>

#include <dlfcn.h>

namespace RVL {
namespace {

using namespace PluginTest;

TEST(PluginInterfaceVersionInfo, StoresNegativeNumbersAsZero) {
  const TRVLPluginInterfaceVersionInfo Empty;
  EXPECT_EQ(Empty.Major + Empty.Minor + Empty.Release, 0);
  // Only the negative part is replaced: -1, 0, 4 is stored as 0, 0, 4. The setters below must
  // apply the same rule, so SetMinor(-7) leaves 0.
  TRVLPluginInterfaceVersionInfo Version(-1, 0, 4);
  EXPECT_EQ(Version.Major, 0);
  EXPECT_EQ(Version.Release, 4);
  Version.SetMinor(-7);
  Version.SetRelease(5);
  EXPECT_EQ(Version.Minor, 0);
  const TRVLPluginInterfaceVersionInfo Copy = Version;
  EXPECT_EQ(Copy.Release, 5);
}

// Stands for a dialog where only its address matters. It makes no form, so it must not be opened.
class TDialog : public TRVLCustomDialog {
public:
  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
};

// A shape factory whose interface information names no plug-in.
class TAnonymousInfo : public PShapePluginInterfaceInfo {
public:
  using PShapePluginInterfaceInfo::PShapePluginInterfaceInfo;
  const PPluginInfo *PluginInfo() const override { return nullptr; }
};

// Reaches the registration check for a missing plug-in record. The base class gets a usable
// identifier, so the test can ask the registry for it afterwards, but Info() hands out FInfo,
// whose PluginInfo() is null.
class TAnonymousFactory : public PShapePluginFactory {
public:
  // Init is static because it runs here before the base class and FInfo exist. The two identifiers
  // differ: the base gets "test_anonymous_plugin", FInfo gets "x".
  TAnonymousFactory() : PShapePluginFactory(Init("test_anonymous_plugin")), FInfo(Init("x")) {}
  PModel *Create() const override { return nullptr; }
  const PShapePluginInterfaceInfo &Info() const override { return FInfo; }
  static PShapePluginInterfaceInfoInitStruct Init(const std::string &Identifier) {
    PShapePluginInterfaceInfoInitStruct Result;
    Result.PluginIdentifier = Identifier;
    return Result;
  }

private:
  TAnonymousInfo FInfo;
};

// A property factory with a free choice of identifier, so that one class serves both the duplicate
// and the new registration.
class TPropertyFactory : public PObjectPropertyPluginFactory {
public:
  explicit TPropertyFactory(const std::string &Identifier)
      : PObjectPropertyPluginFactory(Init(Identifier)) {}
  PObjectProperty *Create() const override { return nullptr; }
  static PObjectPropertyPluginInterfaceInfoInitStruct Init(const std::string &Identifier) {
    PObjectPropertyPluginInterfaceInfoInitStruct Result;
    Result.Name = "Records property";
    Result.PluginIdentifier = Identifier;
    return Result;
  }
};

TEST(PluginInitializer, LendsTheDialogsItWasGiven) {
  TRVLPluginInitializer Initializer;
  // Until a dialog is set, its getter returns null, so a caller has to check the result.
  EXPECT_EQ(Initializer.GetColorLayerAndFlagsDialog(), nullptr);
  EXPECT_EQ(Initializer.GetTransformDialog(), nullptr);
  EXPECT_EQ(Initializer.GetTextureAxisDialog(), nullptr);
  TDialog Color, Modifiers, Texture;
  Initializer.SetColorLayerAndFlagsDialog(&Color);
  Initializer.SetModifiersDialog(&Modifiers);
  Initializer.SetTextureDialog(&Texture);
  // Reading through the const base class shows that the getters work from there, and comparing
  // addresses shows that the initializer passes on the very objects it was given.
  const TRVLAbstractPluginInitializer &Abstract = Initializer;
  EXPECT_EQ(Abstract.GetColorLayerAndFlagsDialog(), &Color);
  EXPECT_EQ(Abstract.GetModifiersDialog(), &Modifiers);
  EXPECT_EQ(Abstract.GetTextureDialog(), &Texture);
}

TEST(PluginInitializer, RefusesFactoriesItCannotRegister) {
  // The duplicate case below needs "test_property_plugin" to be registered already, and nothing
  // else in this test does that.
  Loading();
  TRVLPluginInitializer Initializer;
  EXPECT_FALSE(Initializer.RegisterShapePluginFactory(nullptr));
  EXPECT_FALSE(Initializer.RegisterObjectPropertyPluginFactory(nullptr));

  TAnonymousFactory Anonymous;
  // The factory is a local object, so the refusal matters beyond the return value: a registry that
  // kept it would hold a dangling pointer after the test.
  EXPECT_FALSE(Initializer.RegisterShapePluginFactory(&Anonymous));
  EXPECT_FALSE(
      PFactories::Factories().ShapePluginFactories().IsFactoryInstalled("test_anonymous_plugin"));

  // A second factory under a registered identifier stays the caller's; the first one stays.
  auto Second = std::make_unique<TPropertyFactory>("test_property_plugin");
  // get() leaves the ownership with the unique_ptr, which frees the refused factory at the end of
  // the test.
  EXPECT_FALSE(Initializer.RegisterObjectPropertyPluginFactory(Second.get()));
  EXPECT_EQ(PFactories::Factories()
                .ObjectPropertyPluginFactories()
                .GetInfo("test_property_plugin")
                .PluginInfo()
                ->Name(),
            "Good Plugin property");

  // The registry is the process's and keeps what it took: a run of the test again in the same
  // process registers under an identifier of its own.
  static int Runs = 0;
  const std::string Identifier = "test_records_plugin" + std::to_string(++Runs);
  // Created with new and not deleted here, because the registry keeps a factory it accepts. On the
  // first run the identifier is "test_records_plugin1", on the second "test_records_plugin2".
  auto *Fresh = new TPropertyFactory(Identifier);
  EXPECT_TRUE(Initializer.RegisterObjectPropertyPluginFactory(Fresh));
  EXPECT_TRUE(
      PFactories::Factories().ObjectPropertyPluginFactories().IsFactoryInstalled(Identifier));
}

TEST(PluginInitializer, AddsGlyphsFromTheLibrarysResources) {
  // Qt can make pixmaps only once a GUI application object exists, so this comes before any glyph
  // work.
  EnsureApplication();
  // The build's own copy of the good plug-in: its resources live under its own library name.
  void *Library = dlopen(BuiltPlugin("libTestPluginA_Good.so").toLocal8Bit().constData(),
                         RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(Library, nullptr);
  EXPECT_EQ(TRVLPluginInitializer::LoadLibraryString(Library, 0), "Good Plugin");
  EXPECT_EQ(TRVLPluginInitializer::LoadLibraryString(Library, 1), "second string");
  EXPECT_EQ(TRVLPluginInitializer::LoadLibraryString(Library, 5), "");

  TRVLImageList Small(QSize(16, 16));
  TRVLImageList Large(QSize(48, 48));
  TRVLPluginInitializer Initializer;
  // No list, or no library: nothing can be added.
  EXPECT_EQ(Initializer.RegisterObjectGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK"), -1);
  Initializer.SetObjectImages(&Small);
  Initializer.SetObjectPropertyImages(&Small);
  Initializer.SetPluginImages(&Large);
  // The lists are set by now, but there is still no library to read the pictures from, so the
  // result stays -1.
  EXPECT_EQ(Initializer.RegisterObjectGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK"), -1);
  Initializer.SetDLLInstance(Library);

  const struct {
    const char *Case;
    // A pointer to member lets one table drive all three registration methods.
    int (TRVLPluginInitializer::*Register)(const char *, const char *) const;
    const char *Image;
    const char *Mask;
    // The index the new glyph gets in its list, or -1 for a refusal. The rows depend on their
    // order: object and property glyphs share Small, so the property glyph takes 0 and the object
    // glyph 1. The plug-in glyph still gets 0 after the refused 16-pixel one, which shows that a
    // refusal adds nothing to Large.
    int Index;
  } Cases[] = {
      {"property glyph", &TRVLPluginInitializer::RegisterObjectPropertyGlyph, "OBJECT_GLYPH_IMAGE",
       "OBJECT_GLYPH_MASK", 0},
      {"object glyph follows in the same list", &TRVLPluginInitializer::RegisterObjectGlyph,
       "OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK", 1},
      {"16-pixel glyph for the 48-pixel list", &TRVLPluginInitializer::RegisterPluginGlyph,
       "OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK", -1},
      {"plug-in glyph", &TRVLPluginInitializer::RegisterPluginGlyph, "PLUGIN_GLYPH_IMAGE",
       "PLUGIN_GLYPH_MASK", 0},
      {"mask of another size", &TRVLPluginInitializer::RegisterObjectGlyph, "OBJECT_GLYPH_IMAGE",
       "SMALL_MASK", -1},
      {"missing image", &TRVLPluginInitializer::RegisterObjectGlyph, "NO_SUCH_IMAGE",
       "OBJECT_GLYPH_MASK", -1},
      {"missing mask", &TRVLPluginInitializer::RegisterObjectGlyph, "OBJECT_GLYPH_IMAGE",
       "NO_SUCH_MASK", -1},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Case);
    // The inner parentheses are required, since a call binds tighter than the .* operator.
    EXPECT_EQ((Initializer.*Case.Register)(Case.Image, Case.Mask), Case.Index);
  }
  // Of the seven rows three succeed, two into Small and one into Large. The counts would also
  // reveal a late refusal that had already added a picture.
  EXPECT_EQ(Small.Count(), 2);
  EXPECT_EQ(Large.Count(), 1);

  // The mask's light corners are transparent, its dark disc shows the image.
  const QImage Glyph = Small.Images[1].pixmap(16, 16).toImage();
  EXPECT_EQ(qAlpha(Glyph.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(Glyph.pixel(8, 8)), 255);
  EXPECT_EQ(qRed(Glyph.pixel(8, 8)), 0xC0);
  dlclose(Library);
}

// Two plug-ins that name their resources alike show their own pictures, and a plug-in without
// resource exports adds no glyph and has no name.
TEST(PluginInitializer, EachLibraryAnswersForItsOwnResources) {
  EnsureApplication();
  // All three libraries stay open together. RTLD_LOCAL keeps the symbols of each out of the lookup
  // for libraries loaded later, so equal export names do not clash.
  void *Good = dlopen(BuiltPlugin("libTestPluginA_Good.so").toLocal8Bit().constData(),
                      RTLD_NOW | RTLD_LOCAL);
  void *Green = dlopen(BuiltPlugin("libTestPluginL_Green.so").toLocal8Bit().constData(),
                       RTLD_NOW | RTLD_LOCAL);
  void *Bare = dlopen(BuiltPlugin("libTestPluginM_Bare.so").toLocal8Bit().constData(),
                      RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(Good, nullptr);
  ASSERT_NE(Green, nullptr);
  ASSERT_NE(Bare, nullptr);
  EXPECT_EQ(TRVLPluginInitializer::LoadLibraryString(Green, 0), "Green Plugin");
  EXPECT_EQ(TRVLPluginInitializer::LoadLibraryString(Bare, 0), "");

  TRVLImageList Small(QSize(16, 16));
  TRVLImageList Large(QSize(48, 48));
  TRVLPluginInitializer Initializer;
  Initializer.SetObjectImages(&Small);
  Initializer.SetObjectPropertyImages(&Small);
  Initializer.SetPluginImages(&Large);
  // The handle set last decides whose resources a name refers to. Green registers first and gets
  // index 0, then Good uses the same names and gets index 1.
  Initializer.SetDLLInstance(Green);
  EXPECT_EQ(Initializer.RegisterObjectGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK"), 0);
  Initializer.SetDLLInstance(Good);
  EXPECT_EQ(Initializer.RegisterObjectGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK"), 1);
  // Good and Green are still open and have the object glyph names, yet the lookup must not fall
  // back to them.
  Initializer.SetDLLInstance(Bare);
  EXPECT_EQ(Initializer.RegisterObjectGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK"), -1);
  EXPECT_EQ(Initializer.RegisterPluginGlyph("PLUGIN_GLYPH_IMAGE", "PLUGIN_GLYPH_MASK"), -1);
  EXPECT_EQ(Small.Count(), 2);
  EXPECT_EQ(Large.Count(), 0);

  const QImage GreenGlyph = Small.Images[0].pixmap(16, 16).toImage();
  const QImage RedGlyph = Small.Images[1].pixmap(16, 16).toImage();
  // Both glyphs were registered under the same names, so different colours at the same pixel prove
  // that each came from its own library. The order matches the indexes: green at 0, red at 1.
  EXPECT_EQ(GreenGlyph.pixel(8, 8), qRgba(0x20, 0xA0, 0x40, 255));
  EXPECT_EQ(RedGlyph.pixel(8, 8), qRgba(0xC0, 0x30, 0x20, 255));
  EXPECT_EQ(qAlpha(GreenGlyph.pixel(0, 0)), 0);
  dlclose(Bare);
  dlclose(Green);
  dlclose(Good);
}

TEST(InspectPlugins, RefusesEmptyListsAndMissingRecords) {
  EnsureApplication();
  const PPluginInfo Info;
  const struct {
    const char *Case;
    // The form is built inside a function object, so that its constructor throws within the try
    // block of the loop and not while the table is filled.
    std::function<void()> Open;
    const char *Message;
  } Cases[] = {
      {"empty vector", [] { TForm_InspectPlugins(nullptr, std::vector<const PPluginInfo *>()); },
       "Debug Assertion Failed: '!Infos.empty()'. File: Form_InspectPlugins. Line: 18"},
      {"null in vector",
       [&] {
         // The valid first entry makes the check pass once before it meets the null, so each entry
         // has to be checked and not just the first.
         TForm_InspectPlugins(nullptr, std::vector<const PPluginInfo *>{&Info, nullptr});
       },
       "Debug Assertion Failed: '(*It) != NULL'. File: Form_InspectPlugins. Line: 23"},
      {"empty set", [] { TForm_InspectPlugins(nullptr, std::set<const PPluginInfo *>()); },
       "Debug Assertion Failed: '!Infos.empty()'. File: Form_InspectPlugins. Line: 34"},
      {"null in set", [] { TForm_InspectPlugins(nullptr, std::set<const PPluginInfo *>{nullptr}); },
       "Debug Assertion Failed: '(*It) != NULL'. File: Form_InspectPlugins. Line: 39"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Case);
    try {
      Case.Open();
      // Reached only when the constructor did not throw. The failure is not fatal, so the
      // remaining rows still run.
      ADD_FAILURE() << "no check failed";
    } catch (const EAssertionFailed &Error) {
      // The whole text is compared, so a change to the condition, form name or line number that a
      // check reports has to be repeated in the table.
      EXPECT_STREQ(Error.what(), Case.Message);
    }
  }
}

TEST(InspectPlugins, ShowsTheFocusedRecord) {
  EnsureApplication();
  // The form receives pointers to these records. They are declared before it and so outlive it.
  PPluginInfo First, Second;
  First.SetName("First");
  First.SetVersion(1001);
  Second.SetName("Second");
  Second.SetVersion(12345);
  Second.SetAuthor("Someone");
  Second.SetEmailAdress("someone@example.org");
  Second.SetWebPage("https://example.org");
  Second.SetDescription("Does things.");
  // Nothing is selected by hand yet, so the labels checked next show that the form focuses its
  // first row by itself.
  TForm_InspectPlugins Form(nullptr, std::vector<const PPluginInfo *>{&First, &Second});
  EXPECT_EQ(Form.Label_Plugin->text(), QStringLiteral("First"));
  EXPECT_EQ(Form.Label_Version->text(), QStringLiteral("1.0.0.1"));
  EXPECT_EQ(Form.Label_Description->text(), QStringLiteral("Description: "));

  QTreeView *Tree = Form.VirtualStringTree_Plugins;
  Tree->setCurrentIndex(Tree->model()->index(1, 0));
  EXPECT_EQ(Form.Label_Plugin->text(), QStringLiteral("Second"));
  EXPECT_EQ(Form.Label_Version->text(), QStringLiteral("2.3.4.5"));
  EXPECT_EQ(Form.Label_Author->text(), QStringLiteral("Someone"));
  EXPECT_EQ(Form.Label_Contact->text(), QStringLiteral("someone@example.org"));
  EXPECT_EQ(Form.Label_WebPage->text(), QStringLiteral("https://example.org"));
  EXPECT_EQ(Form.Label_Description->text(), QStringLiteral("Description: Does things."));
  // The focus never leaves the rows.
  Tree->setCurrentIndex(QModelIndex());
  // Clearing the current index brings back the row that had the focus, here row 1, and not the
  // first row.
  EXPECT_EQ(Tree->currentIndex().row(), 1);
  EXPECT_EQ(Tree->model()->data(Tree->model()->index(0, 0)).toString(), QStringLiteral("First"));
}

} // namespace
} // namespace RVL
