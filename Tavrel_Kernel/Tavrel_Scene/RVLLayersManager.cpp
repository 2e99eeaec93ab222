/*
 * Owns the scene's layers as raw pointers in a vector and translates between layer and position.
 * Add, Remove, Clear and Load each empty the position cache, and IndexOf refills it through
 * LoadMap when it finds it empty. Any new method that changes the vector must empty the cache too.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayersManager.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

namespace {

// The smallest layer chunk: id, size, an empty name, three bools, the colour chunk (id, size,
// three floats, the level) and the end marker.
constexpr std::uint64_t MinimumLayerChunkSize = 4 + 4 + 4 + 3 * 2 + (4 + 4 + 3 * 4 + 2 + 4) + 4;

// The unique_ptr frees the layer if setting its name throws; after release the caller must pass it
// to an owner, here Add.
PLayer *NewLayer(const char *Name, float Red, float Green, float Blue) {
  std::unique_ptr<PLayer> Layer(new PLayer);
  Layer->SetName(Name);
  Layer->Color.SetRed(Red);
  Layer->Color.SetGreen(Green);
  Layer->Color.SetBlue(Blue);
  return Layer.release();
}

} // namespace

PLayersManager::PLayersManager() {
  Add(NewLayer("Layer1", 1.0f, 0.0f, 0.0f));
  Add(NewLayer("Layer2", 0.0f, 1.0f, 0.0f));
  Add(NewLayer("Layer3", 0.0f, 0.0f, 1.0f));
}

PLayersManager::~PLayersManager() noexcept(false) { Clear(); }

std::uint32_t PLayersManager::Identifier() const { return idLayersManager; }

void PLayersManager::Save(PFiler &filer) const {
  filer << static_cast<int>(FLayers.size());
  for (const PLayer *Layer : FLayers)
    filer << *Layer;
}

void PLayersManager::Load(PFiler &filer) {
  int Count = 0;
  filer >> Count;
  RVL_CHECK_TEXT(FLayers.empty(), "FLayers.empty()");
  // The product is formed in 64 bits, so a huge count cannot wrap round and pass. The minimum is
  // 48 bytes: with 100 left, 2 layers (96) pass and 3 (144) are refused. A count of zero or less
  // makes no layers.
  if (Count > 0 &&
      static_cast<std::uint64_t>(Count) * MinimumLayerChunkSize > filer.BytesLeftInChunk())
    RVL_THROW_FILER("bad layers count", static_cast<std::uint32_t>(Count),
                    static_cast<std::uint32_t>(filer.BytesLeftInChunk() / MinimumLayerChunkSize),
                    idLayersManager);
  for (int i = 0; i < Count; ++i)
    FLayers.push_back(new PLayer);
  FLayersMap.clear();
  // Every layer is already in the list here, so if reading one throws, Clear can still delete them
  // all.
  for (PLayer *Layer : FLayers)
    filer >> *Layer;
}

PLayer *PLayersManager::operator[](int Index) const {
  if (Index < 0 || Index >= Count())
    RVL_THROW("index out of bounds");
  return FLayers[static_cast<std::size_t>(Index)];
}

PLayer *PLayersManager::operator[](const std::string &Name) const {
  for (PLayer *Layer : FLayers)
    if (Layer->Name() == Name)
      return Layer;
  return nullptr;
}

void PLayersManager::Clear() {
  // Taken out of the member first, so that nothing reaches a deleted layer through the list.
  std::vector<PLayer *> Layers;
  Layers.swap(FLayers);
  FLayersMap.clear();
  for (PLayer *Layer : Layers)
    delete Layer;
}

void PLayersManager::Add(PLayer *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  FLayers.push_back(rhs);
  // The old positions still hold, but a filled cache is taken as complete: left in place, it would
  // make IndexOf answer -1 for the new layer.
  FLayersMap.clear();
}

void PLayersManager::Remove(PLayer *rhs) {
  const auto It = std::find(FLayers.begin(), FLayers.end(), rhs);
  if (It == FLayers.end())
    RVL_THROW("layer not found");
  FLayers.erase(It);
  // Later layers have moved down by one, so their cached positions are wrong as well.
  FLayersMap.clear();
}

int PLayersManager::IndexOf(PLayer *rhs) {
  // An empty cache means not built yet. With no layers it stays empty, and the rebuild costs
  // nothing.
  if (FLayersMap.empty())
    LoadMap();
  const auto It = FLayersMap.find(rhs);
  return It == FLayersMap.end() ? -1 : It->second;
}

void PLayersManager::LoadMap() {
  RVL_CHECK_TEXT(FLayersMap.empty(), "FLayersMap.empty()");
  for (std::size_t i = 0; i < FLayers.size(); ++i)
    FLayersMap[FLayers[i]] = static_cast<int>(i);
}

} // namespace RVL
