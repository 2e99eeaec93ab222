#pragma once

#include <functional>
#include <string>

namespace RVL {

class PFiler;
class PScene;
class TRVLAddFromTextureLibraryCommand;
class TRVLCustomUndoRedoManager;
class TRVLImageList;
class TRVLOptionsManager;

// What the texture library borrows from the main window: its scene-file checks (the library reads
// scene files as the main window opens them), the current scene, the
// history and the completion that carries copied items into the scene, and the options (recent
// libraries, exporter settings, script viewer). An unset check refuses nothing; an unset display
// shows nothing.
struct TRVLTextureLibraryShell {
  std::function<bool(PFiler &Filer, const std::string &Path)> CheckSceneSignature;
  std::function<bool(PFiler &Filer, const std::string &Path)> CheckSceneVersion;
  std::function<bool(PFiler &Filer)> CheckRequiredPlugins;
  std::function<PScene *()> Scene;
  std::function<void(TRVLAddFromTextureLibraryCommand *Sender)> OnAddFromTextureLibrary;
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
  TRVLOptionsManager *OptionsManager = nullptr;
  // The tool buttons' glyphs; may be unset.
  TRVLImageList *Images = nullptr;
};

} // namespace RVL
