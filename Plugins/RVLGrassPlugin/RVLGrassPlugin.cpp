// The grass plug-in library's entry points: it reports the plug-in interface it was built
// against and registers its glyphs, its two dialogs and the grass patch's factory with the
// program.
#include "Plugins/RVLGrassPlugin/RVLGrassBladeDialog.h"
#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"
#include "Plugins/RVLGrassPlugin/RVLGrassPatchDialog.h"
#include "Tavrel3D_Shared/RVLProductInfo.h"
#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"

#include <memory>

#define RVL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

using namespace RVL;

namespace {

// The factory handed to the program also holds the patch's two dialogs, so that they go
// together, while the program still runs and before the library could be unloaded.
class PGrassEditingFactory final : public PGrassPluginFactory {
public:
  PGrassEditingFactory(const PShapePluginInterfaceInfoInitStruct &Init,
                       std::unique_ptr<TRVLGrassPatchDialog> PatchDialog,
                       std::unique_ptr<TRVLGrassBladeDialog> BladeDialog)
      : PGrassPluginFactory(Init), FPatchDialog(std::move(PatchDialog)),
        FBladeDialog(std::move(BladeDialog)) {}
  ~PGrassEditingFactory() noexcept override = default;

private:
  std::unique_ptr<TRVLGrassPatchDialog> FPatchDialog;
  std::unique_ptr<TRVLGrassBladeDialog> FBladeDialog;
};

// Gives a dialog of the plug-in the host's managers, common dialogs, pictures and events, read
// one by one from the program's transform dialog, so that it reports to the same handlers of the
// main window as the program's own dialogs. The snapping events go only to a dialog with handles.
void CopyHostDialogMembers(TRVLAbstractPluginInitializer &Initializer, TRVLCustomObjectDialog &To,
                           TRVLSnapRequests *Snapping) {
  const auto Host = [&Initializer] { return Initializer.GetTransformDialog(); };
  if (Host() == nullptr)
    return;
  To.UndoRedoManager = Host()->UndoRedoManager;
  To.ColorDialog = Host()->ColorDialog;
  To.OpenDialog = Host()->OpenDialog;
  To.SaveDialog = Host()->SaveDialog;
  To.OpenPictureDialog = Host()->OpenPictureDialog;
  To.SavePictureDialog = Host()->SavePictureDialog;
  To.FontDialog = Host()->FontDialog;
  To.ImageList = Host()->ImageList;
  To.OnGetFrameOnEdition = Host()->OnGetFrameOnEdition;
  To.OnGetTextureAxisVisibility = Host()->OnGetTextureAxisVisibility;
  To.SetDialogsManager(Host()->DialogsManager());
  To.OnGetLocked = Host()->OnGetLocked;
  To.OnKeyCountChange = Host()->OnKeyCountChange;
  To.OnKeyChange = Host()->OnKeyChange;
  To.OnChange = Host()->OnChange;
  To.OnRequestParameterPopupMenu = Host()->OnRequestParameterPopupMenu;
  To.OnRequestObjectSelection = Host()->OnRequestObjectSelection;
  To.OnRequestOpticalSelection = Host()->OnRequestOpticalSelection;
  if (Snapping != nullptr) {
    Snapping->OnRequestSnap = Host()->OnRequestSnap;
    Snapping->OnRequestSnapQuantize = Host()->OnRequestSnapQuantize;
  }
  To.OnGetRememberLastSessionState = Host()->OnGetRememberLastSessionState;
  To.OnGetApplicationRegistryTopKey = Host()->OnGetApplicationRegistryTopKey;
}

} // namespace

RVL_PLUGIN_EXPORT void LoadPluginInterfaceVersionInfo(TRVLPluginInterfaceVersionInfo *VersionInfo) {
  VersionInfo->SetMajor(1);
  VersionInfo->SetMinor(0);
  VersionInfo->SetRelease(4);
}

RVL_PLUGIN_EXPORT void InitPlugin(TRVLAbstractPluginInitializer *Initializer) {
  // Failed glyphs are used as they come: the patch then simply shows none.
  const int PluginGlyph =
      Initializer->RegisterPluginGlyph("PLUGIN_GLYPH_IMAGE", "PLUGIN_GLYPH_MASK");
  const int ObjectGlyph =
      Initializer->RegisterObjectGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK");

  auto PatchDialog = std::make_unique<TRVLGrassPatchDialog>();
  PatchDialog->setObjectName(QStringLiteral("tavrelhub_grass_plugin_grass_patch_dialog"));
  PatchDialog->Caption = QStringLiteral("Grass Patch Dialog");
  CopyHostDialogMembers(*Initializer, *PatchDialog, PatchDialog.get());
  auto BladeDialog = std::make_unique<TRVLGrassBladeDialog>();
  BladeDialog->setObjectName(QStringLiteral("tavrelhub_grass_plugin_grass_blade_dialog"));
  BladeDialog->Caption = QStringLiteral("Grass Blade Dialog");
  CopyHostDialogMembers(*Initializer, *BladeDialog, nullptr);

  PShapePluginInterfaceInfoInitStruct Init;
  Init.Name = "GrassPatch plugin";
  Init.Caption = "tube";
  Init.Author = "The Tavrel3D developers";
  Init.WebPage = RVLProductWebAddress;
  Init.EmailAdress = "plugins@tavrel3d.org";
  Init.Description = "grass patch - a plugin for creating grass patches";
  Init.PluginGlyphImageIndex = PluginGlyph;
  Init.ImageIndex = ObjectGlyph;
  Init.PluginIdentifier = GrassPluginIdentifier;
  Init.Version = GrassPluginVersion;
  Init.OldestCompatibleVersion = GrassPluginOldestCompatibleVersion;
  Init.DefaultName = "GrassPatch";
  Init.PObjectInterfaceInfoInitStruct::Caption = "grass patch";
  // The seven dialogs in their order: colour, layer and flags; transform; the patch and blade
  // dialogs; texture; texture axis; modifiers. The patch dialog is the inner transform: its
  // handles in the views drag the patch's lengths.
  Init.DialogCount = 7;
  Init.Dialogs[0] = Initializer->GetColorLayerAndFlagsDialog();
  Init.Dialogs[1] = Initializer->GetTransformDialog();
  Init.Dialogs[2] = PatchDialog.get();
  Init.Dialogs[3] = BladeDialog.get();
  Init.Dialogs[4] = Initializer->GetTextureDialog();
  Init.Dialogs[5] = Initializer->GetTextureAxisDialog();
  Init.Dialogs[6] = Initializer->GetModifiersDialog();
  Init.TransformDialog = Initializer->GetTransformDialog();
  Init.InnerTransformDialog = PatchDialog.get();
  Init.TextureAxisTransformDialog = Initializer->GetTextureAxisDialog();
  auto *Factory = new PGrassEditingFactory(Init, std::move(PatchDialog), std::move(BladeDialog));
  // A refused factory stays ours.
  if (!Initializer->RegisterShapePluginFactory(Factory))
    delete Factory;
}
