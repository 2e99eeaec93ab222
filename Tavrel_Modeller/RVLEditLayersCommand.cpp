/*
 * Undoes and redoes edits of a scene's layer list by exchanging a stored snapshot with the live
 * list. The constructor records the list as it stands, and each Restore records the current state,
 * rebuilds the list from the stored one and keeps the former, so one method serves both
 * directions. The layer objects are shared between snapshot and list, not copied, which is why
 * their names, flags and colours are stored beside the pointers. The destructor deals with the
 * layers that ended up outside the list.
 */
#include "Tavrel_Modeller/RVLEditLayersCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayersManager.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

// The snapshot of a list, in the six parallel vectors of the command.
struct TSnapshot {
  std::vector<PLayer *> Layers;
  std::vector<std::string> Names;
  std::vector<int> LockedFlags;
  std::vector<int> VisibleInEditorFlags;
  std::vector<int> VisibleInRenderFlags;
  std::vector<TColor> Colors;

  // One pass fills the six vectors together, so index i means the same layer in each of them.
  explicit TSnapshot(const PLayersManager &Manager) {
    for (int i = 0; i < Manager.Count(); ++i) {
      PLayer *Layer = Manager[i];
      Layers.push_back(Layer);
      Names.push_back(Layer->Name());
      LockedFlags.push_back(Layer->Locked() ? 1 : 0);
      VisibleInEditorFlags.push_back(Layer->VisibleInEditor() ? 1 : 0);
      VisibleInRenderFlags.push_back(Layer->VisibleInRender() ? 1 : 0);
      Colors.push_back(TRVLEditLayersCommand::ColorOf(*Layer));
    }
  }
};

// The fraction is cut off, so 0.5 gives 127. The mask keeps a channel above 1 out of its
// neighbour's bits: 1.5 gives 382, stored as 126.
int Byte(float Channel) { return static_cast<int>(Channel * 255) & 0xFF; }

} // namespace

TRVLEditLayersCommand::TRVLEditLayersCommand(PLayersManager *ALayersManager)
    : LayersManager(ALayersManager) {
  // Tested before the snapshot, which dereferences the manager.
  if (LayersManager == nullptr)
    FailCheck("LayersManager != NULL", __FILE__, __LINE__);
  TSnapshot Snapshot(*LayersManager);
  Layers = std::move(Snapshot.Layers);
  Names = std::move(Snapshot.Names);
  LockedFlags = std::move(Snapshot.LockedFlags);
  VisibleInEditorFlags = std::move(Snapshot.VisibleInEditorFlags);
  VisibleInRenderFlags = std::move(Snapshot.VisibleInRenderFlags);
  Colors = std::move(Snapshot.Colors);
  SetDescription("Edit Scene Layers");
}

TRVLEditLayersCommand::~TRVLEditLayersCommand() {
  for (PLayer *Layer : Layers) {
    // A layer in the list belongs to the manager, so the manager must still exist when the command
    // is destroyed.
    if (LayersManager->IndexOf(Layer) >= 0)
      continue;
    ReleaseOwned(Layer, !Layer->HasAnyModelInScene(), "MyLayer->HasAnyModelInScene() == false",
                 __FILE__, __LINE__);
  }
}

TColor TRVLEditLayersCommand::ColorOf(const PLayer &Layer) {
  // Red 1, green 0.5 and blue 0 give 255 | 127 << 8, which is 0x7FFF.
  return static_cast<TColor>(Byte(Layer.Color.Red()) | (Byte(Layer.Color.Green()) << 8) |
                             (Byte(Layer.Color.Blue()) << 16));
}

void TRVLEditLayersCommand::SetColor(PLayer &Layer, TColor Color) {
  // Our colours are plain RGB values: the system-colour step of the conversion has nothing to do.
  const double Scale = 1.0 / 255;
  Layer.Color.SetRed(static_cast<float>((Color & 0xFF) * Scale));
  Layer.Color.SetGreen(static_cast<float>(((Color >> 8) & 0xFF) * Scale));
  Layer.Color.SetBlue(static_cast<float>(((Color >> 16) & 0xFF) * Scale));
}

void TRVLEditLayersCommand::Restore() {
  // Taken first, because the loop below overwrites the attributes of layers that may be in both
  // states.
  TSnapshot Current(*LayersManager);
  // The list is emptied completely and refilled in snapshot order, which also restores the order
  // of layers that were merely moved.
  while (LayersManager->Count() > 0)
    LayersManager->Remove((*LayersManager)[LayersManager->Count() - 1]);
  for (std::size_t i = 0; i < Layers.size(); ++i) {
    PLayer *Layer = Layers[i];
    Layer->SetName(Names[i]);
    Layer->SetLocked(LockedFlags[i] != 0);
    Layer->SetVisibleInEditor(VisibleInEditorFlags[i] != 0);
    Layer->SetVisibleInRender(VisibleInRenderFlags[i] != 0);
    SetColor(*Layer, Colors[i]);
    LayersManager->Add(Layer);
  }
  Layers = std::move(Current.Layers);
  Names = std::move(Current.Names);
  LockedFlags = std::move(Current.LockedFlags);
  VisibleInEditorFlags = std::move(Current.VisibleInEditorFlags);
  VisibleInRenderFlags = std::move(Current.VisibleInRenderFlags);
  Colors = std::move(Current.Colors);
  // Called last, when the list is rebuilt and the command already holds the state for the opposite
  // step.
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
