/*
 * Declares the root node through which code reaches the option sets of the modeler. The
 * constructor creates the sets and the accessors hand out pointers to them, so callers change a
 * set in place and not a copy. Ownership is split: children are passed to the base class and only
 * pointed to from here, while the recent lists are held by this class and must be streamed by its
 * own Load and Save.
 */
#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <memory>

namespace RVL {

// Pointers need only these declarations, which spares users of this header the headers of all the
// sets. Code that calls into a set has to include that set's header itself.
class TRVLModelerActionBufferOptions;
class TRVLModelerAnimationOptions;
class TRVLModelerBackupOptions;
class TRVLModelerColorsOptions;
class TRVLModelerDialogsOptions;
class TRVLModelerFrameCountOptions;
class TRVLModelerGridsOptions;
class TRVLModelerOpenGLOptions;
class TRVLModelerSelectionOptions;
class TRVLModelerSnapOptions;
class TRVLModelerStreamingOptions;
class TRVLModelerTimeLineOptions;
class TRVLModelerToolsShortcutsOptions;
class TRVLRecentFilesOptions;
class TRVLRecentLibrariesOptions;

// "Modeler options": the thirteen sets of the modeling window as children, its two recent lists
// as members streamed by the node itself, and the "Time control" flag. Help context 2100. Reset
// resets the children only: the flag and the recent lists keep their values.
class TRVLModelerOptions : public TRVLCustomOptions {
public:
  TRVLModelerOptions();
  // Declared here and defined in the source file, because the recent lists are incomplete types in
  // this header and unique_ptr could not delete them.
  ~TRVLModelerOptions() override;

  // The flag, then the recent files and the recent libraries in sub-keys of their names.
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  int HelpId() const override { return 2100; }

  // Touches only the flag in memory; it reaches the registry when Save runs.
  bool TimeControlVisible() const { return FTimeControlVisible; }
  void SetTimeControlVisible(bool value) { FTimeControlVisible = value; }

  // Each set has two accessors, so that a constant node gives only constant access to its sets.
  // The returned pointer stays the property of the node and must not be deleted by the caller.
  TRVLModelerBackupOptions *BackupOptions() { return FBackup; }
  const TRVLModelerBackupOptions *BackupOptions() const { return FBackup; }
  TRVLModelerActionBufferOptions *ActionBufferOptions() { return FActionBuffer; }
  const TRVLModelerActionBufferOptions *ActionBufferOptions() const { return FActionBuffer; }
  TRVLModelerAnimationOptions *AnimationOptions() { return FAnimation; }
  const TRVLModelerAnimationOptions *AnimationOptions() const { return FAnimation; }
  TRVLModelerColorsOptions *ColorsOptions() { return FColors; }
  const TRVLModelerColorsOptions *ColorsOptions() const { return FColors; }
  TRVLModelerGridsOptions *GridsOptions() { return FGrids; }
  const TRVLModelerGridsOptions *GridsOptions() const { return FGrids; }
  TRVLModelerOpenGLOptions *OpenGLOptions() { return FOpenGL; }
  const TRVLModelerOpenGLOptions *OpenGLOptions() const { return FOpenGL; }
  TRVLModelerToolsShortcutsOptions *ToolsShortcutsOptions() { return FToolsShortcuts; }
  const TRVLModelerToolsShortcutsOptions *ToolsShortcutsOptions() const { return FToolsShortcuts; }
  TRVLModelerSnapOptions *SnapOptions() { return FSnap; }
  const TRVLModelerSnapOptions *SnapOptions() const { return FSnap; }
  TRVLModelerStreamingOptions *StreamingOptions() { return FStreaming; }
  const TRVLModelerStreamingOptions *StreamingOptions() const { return FStreaming; }
  TRVLModelerFrameCountOptions *FrameCountOptions() { return FFrameCount; }
  const TRVLModelerFrameCountOptions *FrameCountOptions() const { return FFrameCount; }
  TRVLModelerTimeLineOptions *TimeLineOptions() { return FTimeLine; }
  const TRVLModelerTimeLineOptions *TimeLineOptions() const { return FTimeLine; }
  TRVLModelerSelectionOptions *SelectionOptions() { return FSelection; }
  const TRVLModelerSelectionOptions *SelectionOptions() const { return FSelection; }
  TRVLModelerDialogsOptions *DialogsOptions() { return FDialogs; }
  const TRVLModelerDialogsOptions *DialogsOptions() const { return FDialogs; }
  // The recent lists look the same to callers as the children, although here the pointer comes
  // from a unique_ptr member.
  TRVLRecentFilesOptions *RecentFilesOptions() { return FRecentFiles.get(); }
  const TRVLRecentFilesOptions *RecentFilesOptions() const { return FRecentFiles.get(); }
  TRVLRecentLibrariesOptions *RecentLibrariesOptions() { return FRecentLibraries.get(); }
  const TRVLRecentLibrariesOptions *RecentLibrariesOptions() const {
    return FRecentLibraries.get();
  }

private:
  // Matches the default that Load uses for a missing entry.
  bool FTimeControlVisible = true;
  // These thirteen pointers do not own their sets. They have no initial value here, so the
  // constructor must set each one. Moving a field also moves its AddChild call, and with it the
  // place of the child.
  TRVLModelerBackupOptions *FBackup;
  TRVLModelerActionBufferOptions *FActionBuffer;
  TRVLModelerAnimationOptions *FAnimation;
  TRVLModelerColorsOptions *FColors;
  TRVLModelerGridsOptions *FGrids;
  TRVLModelerOpenGLOptions *FOpenGL;
  TRVLModelerToolsShortcutsOptions *FToolsShortcuts;
  TRVLModelerSnapOptions *FSnap;
  TRVLModelerStreamingOptions *FStreaming;
  TRVLModelerFrameCountOptions *FFrameCount;
  TRVLModelerTimeLineOptions *FTimeLine;
  TRVLModelerSelectionOptions *FSelection;
  TRVLModelerDialogsOptions *FDialogs;
  // Owned here and not added as children, so work done on the children does not touch them.
  std::unique_ptr<TRVLRecentFilesOptions> FRecentFiles;
  std::unique_ptr<TRVLRecentLibrariesOptions> FRecentLibraries;
};

} // namespace RVL
