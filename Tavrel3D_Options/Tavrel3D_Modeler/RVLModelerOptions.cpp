/*
 * Assembles the modeler's tree of options and streams the part that belongs to the node itself.
 * The constructor hands thirteen sets to the base class as children and keeps a typed pointer to
 * each, while the two recent lists stay outside the children. Load and Save therefore handle just
 * the flag and those lists.
 */
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel3D_Options/RVLRecentFilesOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerColorsOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerSnapOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerToolsShortcutsOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerViewOptions.h"

namespace RVL {

// The initialisers run in the order in which the header declares the fields, and that order is
// also the order in which the children are added.
TRVLModelerOptions::TRVLModelerOptions()
    : TRVLCustomOptions("Modeler options"),
      FBackup(AddChild(std::make_unique<TRVLModelerBackupOptions>())),
      FActionBuffer(AddChild(std::make_unique<TRVLModelerActionBufferOptions>())),
      FAnimation(AddChild(std::make_unique<TRVLModelerAnimationOptions>())),
      FColors(AddChild(std::make_unique<TRVLModelerColorsOptions>())),
      FGrids(AddChild(std::make_unique<TRVLModelerGridsOptions>())),
      FOpenGL(AddChild(std::make_unique<TRVLModelerOpenGLOptions>())),
      FToolsShortcuts(AddChild(std::make_unique<TRVLModelerToolsShortcutsOptions>())),
      FSnap(AddChild(std::make_unique<TRVLModelerSnapOptions>())),
      FStreaming(AddChild(std::make_unique<TRVLModelerStreamingOptions>())),
      FFrameCount(AddChild(std::make_unique<TRVLModelerFrameCountOptions>())),
      FTimeLine(AddChild(std::make_unique<TRVLModelerTimeLineOptions>())),
      FSelection(AddChild(std::make_unique<TRVLModelerSelectionOptions>())),
      FDialogs(AddChild(std::make_unique<TRVLModelerDialogsOptions>())),
      FRecentFiles(std::make_unique<TRVLRecentFilesOptions>()),
      FRecentLibraries(std::make_unique<TRVLRecentLibrariesOptions>()) {}

// Defaulted here, where the classes of both recent lists are complete, as unique_ptr needs to
// delete them.
TRVLModelerOptions::~TRVLModelerOptions() = default;

void TRVLModelerOptions::Load(TRVLCustomRegistry &registry) {
  // A missing entry counts as visible, the same as in a new set.
  FTimeControlVisible = registry.ReadBool("Time control", true);
  registry >> *FRecentFiles;
  registry >> *FRecentLibraries;
}

void TRVLModelerOptions::Save(TRVLCustomRegistry &registry) const {
  // Entry name and stream order mirror Load; change the two together.
  registry.WriteBool("Time control", FTimeControlVisible);
  registry << *FRecentFiles;
  registry << *FRecentLibraries;
}

} // namespace RVL
