// The raw-script plug-in library's entry points: it reports the plug-in interface it was built
// against and registers its glyphs, its property's editor and its property's factory with the
// program.
#include "Plugins/RVLRawScriptPlugin/RVLRawScript.h"
#include "Plugins/RVLRawScriptPlugin/RVLRawScriptDialog.h"
#include "Tavrel3D_Shared/RVLProductInfo.h"
#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"

#include <memory>

#define RVL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

using namespace RVL;

namespace {

// The factory handed to the program also holds the property's editor, so that the two go
// together, while the program still runs and before the library could be unloaded.
class PRawScriptEditingFactory final : public PRawScriptPluginFactory {
public:
  PRawScriptEditingFactory(const PObjectPropertyPluginInterfaceInfoInitStruct &Init,
                           std::unique_ptr<TRVLRawScriptDialog> Dialog)
      : PRawScriptPluginFactory(Init), FDialog(std::move(Dialog)) {}
  ~PRawScriptEditingFactory() noexcept override = default;

private:
  std::unique_ptr<TRVLRawScriptDialog> FDialog;
};

} // namespace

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

  // The editor's name keys the section where the form's place is remembered.
  auto Dialog = std::make_unique<TRVLRawScriptDialog>();
  Dialog->setObjectName(QString::fromLatin1(RawScriptPluginIdentifier));
  if (TRVLCustomTransformDialog *Host = Initializer->GetTransformDialog()) {
    Dialog->UndoRedoManager = Host->UndoRedoManager;
    Dialog->ColorDialog = Host->ColorDialog;
    Dialog->OpenDialog = Host->OpenDialog;
    Dialog->SaveDialog = Host->SaveDialog;
    Dialog->OpenPictureDialog = Host->OpenPictureDialog;
    Dialog->SavePictureDialog = Host->SavePictureDialog;
    Dialog->FontDialog = Host->FontDialog;
    Dialog->ImageList = Host->ImageList;
    Dialog->OnGetRememberLastSessionState = Host->OnGetRememberLastSessionState;
    Dialog->OnGetApplicationRegistryTopKey = Host->OnGetApplicationRegistryTopKey;
  }

  PObjectPropertyPluginInterfaceInfoInitStruct Init;
  Init.ImageIndex = PropertyGlyph;
  Init.PopupDialog = Dialog.get();
  Init.PObjectPropertyInterfaceInfoInitStruct::Caption = "raw script";
  Init.Name = "raw script plugin";
  Init.Caption = "raw script";
  Init.Author = "The Tavrel3D developers";
  Init.WebPage = RVLProductWebAddress;
  Init.EmailAdress = "plugins@tavrel3d.org";
  Init.Description = "raw script inserter plugin";
  Init.PluginIdentifier = RawScriptPluginIdentifier;
  Init.Version = RawScriptPluginVersion;
  Init.OldestCompatibleVersion = RawScriptPluginOldestCompatibleVersion;
  Init.PluginGlyphImageIndex = PluginGlyph;
  auto *Factory = new PRawScriptEditingFactory(Init, std::move(Dialog));
  // A refused factory stays ours.
  if (!Initializer->RegisterObjectPropertyPluginFactory(Factory))
    delete Factory;
}
