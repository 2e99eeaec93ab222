// The grass plug-in library's entry points: it reports the plug-in interface it was built
// against and registers its glyphs and the grass patch's factory with the program.
#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"
#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"

#define RVL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

using namespace RVL;

RVL_PLUGIN_EXPORT void LoadPluginInterfaceVersionInfo(TRVLPluginInterfaceVersionInfo *VersionInfo) {
  VersionInfo->SetMajor(1);
  VersionInfo->SetMinor(0);
  VersionInfo->SetRelease(4);
}

RVL_PLUGIN_EXPORT void InitPlugin(TRVLAbstractPluginInitializer *Initializer) {
  PShapePluginInterfaceInfoInitStruct Init;
  Init.Name = "GrassPatch plugin";
  Init.Caption = "tube";
  Init.Author = "The Tavrel3D developers";
  Init.WebPage = "https://tavrel3d.org";
  Init.EmailAdress = "plugins@tavrel3d.org";
  Init.Description = "grass patch - a plugin for creating grass patches";
  // Failed glyphs are used as they come: the patch then simply shows none.
  Init.PluginGlyphImageIndex =
      Initializer->RegisterPluginGlyph("PLUGIN_GLYPH_IMAGE", "PLUGIN_GLYPH_MASK");
  Init.ImageIndex = Initializer->RegisterObjectGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK");
  Init.PluginIdentifier = GrassPluginIdentifier;
  Init.Version = GrassPluginVersion;
  Init.OldestCompatibleVersion = GrassPluginOldestCompatibleVersion;
  Init.DefaultName = "GrassPatch";
  Init.PObjectInterfaceInfoInitStruct::Caption = "grass patch";
  // The seven dialogs in their order: colour, layer and flags; transform; the patch and blade
  // dialogs; texture; texture axis; modifiers. The grass dialogs are not built yet, so their
  // places stay empty.
  Init.DialogCount = 7;
  Init.Dialogs[0] = Initializer->GetColorLayerAndFlagsDialog();
  Init.Dialogs[1] = Initializer->GetTransformDialog();
  Init.Dialogs[4] = Initializer->GetTextureDialog();
  Init.Dialogs[5] = Initializer->GetTextureAxisDialog();
  Init.Dialogs[6] = Initializer->GetModifiersDialog();
  auto *Factory = new PGrassPluginFactory(Init);
  // A refused factory stays ours.
  if (!Initializer->RegisterShapePluginFactory(Factory))
    delete Factory;
}
