#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace RVL {

class PLayer;
class PLayersManager;

// A colour as the layers dialog keeps it: red in the low byte, then green, then blue.
using TColor = std::int32_t;

// An edit of a scene's layer list. The command keeps a snapshot of the whole list (which layers,
// in which order, with name, lock, visibility and colour) and exchanges it with the current list
// on every Restore. A snapshot layer that the list does not hold belongs to the command.
class TRVLEditLayersCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  // Takes the snapshot; "LayersManager != NULL".
  explicit TRVLEditLayersCommand(PLayersManager *LayersManager);
  // Deletes the snapshot layers that the list does not hold. A layer that still has a model in
  // a scene is reported on standard error and left alone.
  ~TRVLEditLayersCommand() override;
  void Restore() override;

  // Channels in [0, 1] as bytes (times 255, truncated), and back as byte / 255.
  static TColor ColorOf(const PLayer &Layer);
  static void SetColor(PLayer &Layer, TColor Color);

  std::function<void(TRVLEditLayersCommand *ACommand)> OnRestore;
  PLayersManager *LayersManager;
  std::vector<PLayer *> Layers;
  std::vector<std::string> Names;
  std::vector<int> LockedFlags;
  std::vector<int> VisibleInEditorFlags;
  std::vector<int> VisibleInRenderFlags;
  std::vector<TColor> Colors;
};

} // namespace RVL
