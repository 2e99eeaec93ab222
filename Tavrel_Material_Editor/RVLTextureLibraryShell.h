#pragma once

#include <functional>
#include <string>
#include <vector>

namespace RVL {

class PPluginInfo;
class PScene;
class TRVLAddFromTextureLibraryCommand;
class TRVLCustomUndoRedoManager;
class TRVLImageList;
class TRVLOptionsManager;

// What the texture library borrows from the main window: its question about the plug-ins a file
// needs and this program lacks (the library reads scene files as the main window opens them), the
// current scene, the history and the completion that carries copied items into the scene, and the
// options (recent libraries, exporter settings, script viewer). Unset, the question lets a file be
// read without the missing plug-ins' items; an unset display shows nothing.
struct TRVLTextureLibraryShell {
  std::function<bool(const std::vector<const PPluginInfo *> &Missing)> ConfirmMissingPlugins;
  // Reads a library file as File > Open reads a scene: Work (which does not throw) on a thread of
  // its own while the windows go on answering and painting, every input given meanwhile dropped,
  // Tick on the window's thread a few times a second until it ends. Unset, Work runs at once.
  std::function<void(const std::function<void()> &Work, const std::function<void()> &Tick)>
      RunFileOperation;
  std::function<PScene *()> Scene;
  std::function<void(TRVLAddFromTextureLibraryCommand *Sender)> OnAddFromTextureLibrary;
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
  TRVLOptionsManager *OptionsManager = nullptr;
  // The tool buttons' glyphs; may be unset.
  TRVLImageList *Images = nullptr;
};

} // namespace RVL
