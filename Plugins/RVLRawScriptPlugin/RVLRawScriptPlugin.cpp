// The raw-script plug-in library's entry points: it reports the plug-in interface it was built
// against and registers its glyphs and its property's factory with the program.
#include "Plugins/RVLRawScriptPlugin/RVLRawScript.h"
#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"

#define RVL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

using namespace RVL;

RVL_PLUGIN_EXPORT void LoadPluginInterfaceVersionInfo(TRVLPluginInterfaceVersionInfo *VersionInfo) {
  VersionInfo->SetMajor(1);
  VersionInfo->SetMinor(0);
  VersionInfo->SetRelease(4);
}

RVL_PLUGIN_EXPORT void InitPlugin(TRVLAbstractPluginInitializer *Initializer) {
  // Failed glyphs are used as they come: the property then simply shows none.
  const int PluginGlyph =
      Initializer->RegisterPluginGlyph("PLUGIN_GLYPH_IMAGE", "PLUGIN_GLYPH_MASK");
  const int PropertyGlyph =
      Initializer->RegisterObjectPropertyGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK");

  PObjectPropertyPluginInterfaceInfoInitStruct Init;
  Init.ImageIndex = PropertyGlyph;
  Init.PObjectPropertyInterfaceInfoInitStruct::Caption = "raw script";
  Init.Name = "raw script plugin";
  Init.Caption = "raw script";
  Init.Author = "The Tavrel3D developers";
  Init.WebPage = "https://tavrel3d.org";
  Init.EmailAdress = "plugins@tavrel3d.org";
  Init.Description = "raw script inserter plugin";
  Init.PluginIdentifier = RawScriptPluginIdentifier;
  Init.Version = RawScriptPluginVersion;
  Init.OldestCompatibleVersion = RawScriptPluginOldestCompatibleVersion;
  Init.PluginGlyphImageIndex = PluginGlyph;
  auto *Factory = new PRawScriptPluginFactory(Init);
  // A refused factory stays ours.
  if (!Initializer->RegisterObjectPropertyPluginFactory(Factory))
    delete Factory;
}
