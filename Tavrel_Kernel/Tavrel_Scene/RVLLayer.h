#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"

#include <cstdint>
#include <set>
#include <string>

namespace RVL {

class PModel;

// A named group of models with a display colour and three switches: locked (its models cannot
// be edited), visible in the editor and visible in the render. A model names at most one layer;
// the model alone keeps its registration here in step (PModel::SetLayer), so deleting a layer
// leaves each of its models with no layer.
//
// Layers are created by their manager, never through the factories: the layer's class id is
// also the key of another class's factory.
class TAVREL3D_KERNEL_API PLayer : public PPersistent {
public:
  // Unlocked, visible, unnamed, black.
  PLayer();
  // Layers cannot be copied: fails the check "false".
  PLayer(const PLayer &rhs);
  PLayer &operator=(const PLayer &) = delete;
  // Takes every registered model off the layer first.
  ~PLayer() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // Name, visible in the editor, visible in the render, locked, then the colour chunk.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;

  std::string Name() const { return FName; }
  void SetName(const std::string &Value) { FName = Value; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value) { FLocked = Value; }
  bool VisibleInEditor() const { return FVisibleInEditor; }
  void SetVisibleInEditor(bool Value) { FVisibleInEditor = Value; }
  bool VisibleInRender() const { return FVisibleInRender; }
  void SetVisibleInRender(bool Value) { FVisibleInRender = Value; }

  // Called by PModel::SetLayer only. A null model fails the check "rhs != NULL"; registering a
  // model twice fails "FModels.find( rhs ) == FModels.end()", unregistering one that is not
  // registered "It != FModels.end()".
  void RegisterModel(PModel *rhs);
  void UnregisterModel(PModel *rhs);
  // Whether one of the layer's models belongs to a scene.
  bool HasAnyModelInScene() const;

private:
  bool FLocked;
  bool FVisibleInEditor;
  bool FVisibleInRender;
  std::string FName;
  std::set<PModel *> FModels; // not owned

public:
  // Read and written directly by the program and by the models drawn in their layer's colour.
  PModelColor Color;
};

} // namespace RVL
