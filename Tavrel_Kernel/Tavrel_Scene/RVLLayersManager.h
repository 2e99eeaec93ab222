#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace RVL {

class PLayer;

// The scene's ordered list of layers, which it owns. A model's chunk refers to its layer by the
// layer's position here, so the manager keeps a cache from layer to position, emptied by every
// change of the list and rebuilt on the next lookup.
class TAVREL3D_KERNEL_API PLayersManager : public PPersistent {
public:
  // Three layers: "Layer1" red, "Layer2" green, "Layer3" blue.
  PLayersManager();
  PLayersManager(const PLayersManager &) = delete;
  PLayersManager &operator=(const PLayersManager &) = delete;
  ~PLayersManager() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The number of layers, then each layer's chunk in order.
  void Save(PFiler &filer) const override;
  // Reads into an empty list only (check "FLayers.empty()"): the scene clears it first. A count
  // the chunk cannot hold throws PFilerException "bad layers count" before any layer is made.
  void Load(PFiler &filer) override;
  // Throws PException "index out of bounds" outside 0 .. Count() - 1.
  virtual PLayer *operator[](int Index) const;
  // The first layer of exactly that name (case-sensitive), or null.
  virtual PLayer *operator[](const std::string &Name) const;

  // Deletes every layer, in order; their models are left without a layer.
  void Clear();
  // Appends rhs, which the manager owns from then on; a null layer fails the check "rhs != NULL".
  void Add(PLayer *rhs);
  // Takes rhs out of the list without deleting it: the caller owns it, and its models stay on
  // it. Throws PException "layer not found", changing nothing, when rhs is not in the list.
  void Remove(PLayer *rhs);
  // rhs's position, or -1.
  int IndexOf(PLayer *rhs);
  // Fills the cache; fails the check "FLayersMap.empty()" when it is filled already.
  void LoadMap();
  int Count() const { return static_cast<int>(FLayers.size()); }

private:
  std::map<PLayer *, int> FLayersMap;
  std::vector<PLayer *> FLayers;
};

} // namespace RVL
