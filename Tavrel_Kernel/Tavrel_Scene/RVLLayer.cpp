/*
 * Stores a layer's name, switches and colour in a chunk and tracks the models that name it. The
 * set of models is not saved and does not own them: they enter and leave through RegisterModel and
 * UnregisterModel, and the destructor detaches those that remain.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PLayer::PLayer() : FLocked(false), FVisibleInEditor(true), FVisibleInRender(true), Color(0.0f) {}

PLayer::PLayer(const PLayer &rhs)
    : PPersistent(rhs), FLocked(false), FVisibleInEditor(true), FVisibleInRender(true),
      Color(0.0f) {
  RVL_UNREACHABLE();
}

PLayer::~PLayer() noexcept(false) {
  while (!FModels.empty()) {
    // The first model is fetched anew each round, because SetLayer is expected to unregister it
    // and so invalidate any iterator kept across the call.
    PModel *Model = *FModels.begin();
    Model->SetLayer(nullptr);
    // A model that did not unregister itself would keep this loop going for ever.
    FModels.erase(Model);
  }
}

std::uint32_t PLayer::Identifier() const { return idLayer; }

void PLayer::Save(PFiler &filer) const {
  filer << FName;
  filer << FVisibleInEditor << FVisibleInRender << FLocked;
  filer << Color;
}

void PLayer::Load(PFiler &filer) {
  filer >> FName;
  filer >> FVisibleInEditor >> FVisibleInRender >> FLocked;
  filer >> Color;
}

void PLayer::RegisterModel(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  // A set would ignore a second insertion silently; the check makes it show.
  RVL_CHECK_TEXT(FModels.find(rhs) == FModels.end(), "FModels.find( rhs ) == FModels.end()");
  FModels.insert(rhs);
}

void PLayer::UnregisterModel(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  const auto It = FModels.find(rhs);
  RVL_CHECK_TEXT(It != FModels.end(), "It != FModels.end()");
  FModels.erase(It);
}

bool PLayer::HasAnyModelInScene() const {
  for (const PModel *Model : FModels)
    if (Model->Scene() != nullptr)
      return true;
  return false;
}

} // namespace RVL
