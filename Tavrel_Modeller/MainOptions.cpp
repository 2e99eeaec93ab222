#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLMemoryRegistry.h"
#include "Tavrel3D_Options/RVLOptionsFrames.h"
#include "Tavrel3D_Options/RVLOptionsLegacy.h"
#include "Tavrel3D_Options/RVLOptionsManagerForm.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Options/Tavrel3D_Importer/RVLImporterSearchPathsImport.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel_Parser/RVLImporterOptions.h"

#include <string>

namespace RVL {

void TForm_Main::LoadOptions() {
  RVLAttachOptionsFrames(FOptionsManager);
  // One store object for the whole reading: the keys it creates for nodes that had none are
  // written once. Values that cannot be used read as their defaults and are collected.
  TRVLRegistry Registry(TRVLRegistry::Batched);
  if (Registry.KeyExists(FOptionsManager.Name())) {
    Registry >> FOptionsManager;
  } else if (TRVLOptionsLegacy::HasOlderLayout()) {
    TRVLOptionsLegacy::Load(FOptionsManager, &Registry);
  } else {
    // A fresh account: every set takes the defaults its reader gives, as from an empty key.
    TRVLMemoryRegistry Empty;
    Empty >> FOptionsManager;
  }
  // Include files are found from the first import: a search-path list never set takes the
  // renderer's library paths, which the store keeps when the tree is written.
  RVLImporterTakeRendererPaths(*FOptionsManager.ImporterOptions()->SearchPathsOptions());
  // A store that cannot be written is told at exit, when the tree is written.
  Registry.Commit();
  std::string Text;
  const std::string Unusable = TRVLSettingsStore::UnusableFileReason();
  if (!Unusable.empty())
    Text = "The settings file " + TRVLSettingsStore::FilePath() + " cannot be read: " + Unusable +
           ". Tavrel3D starts with its default settings and leaves the file as it is; the "
           "settings changed now are not kept.\n";
  if (TRVLSettingsStore::UnreadableFileKept())
    Text += "The settings file " + TRVLSettingsStore::FilePath() +
            " could not be read whole; it was kept as " + TRVLSettingsStore::UnreadableCopyPath() +
            ".\n";
  if (!Registry.RejectedValues().empty()) {
    Text += "These stored settings could not be used; their defaults are taken and stored when "
            "Tavrel3D closes:";
    for (const std::string &Value : Registry.RejectedValues())
      Text += "\n" + Value;
  }
  if (!Text.empty())
    ShowMessageBox(Text, "Tavrel3D", TRVLPromptIcon::Warning);
}

bool TForm_Main::SaveOptions() {
  // Hundreds of values: one locked write of the settings file for all of them.
  TRVLRegistry Registry(TRVLRegistry::Batched);
  Registry << FOptionsManager;
  if (Registry.Commit())
    return true;
  ShowMessageBox("The options could not be saved: " + Registry.Error(), "Tavrel3D",
                 TRVLPromptIcon::Error);
  return false;
}

void TForm_Main::MenuItem_OptionsClick() {
  {
    TRVLOptionsManagerForm Form(this, FOptionsManager, FOptionsManager.ModelerOptions());
    Form.exec();
  }
  ApplyUserPreferences();
}

} // namespace RVL
