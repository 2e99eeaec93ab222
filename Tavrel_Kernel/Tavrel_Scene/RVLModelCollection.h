#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace RVL {

class PScene;

// What every per-kind index of a scene's models can do without knowing the kind: drop a model
// that is being destroyed while it still belongs to the scene.
class TAVREL3D_KERNEL_API PCustomModelCollection {
public:
  virtual ~PCustomModelCollection();
  // Unlists Model, without asking it anything, and answers whether this index listed it.
  virtual bool Forget(const PModel *Model) = 0;
  // The places of the index read, written or moved so far: its work, which grows with the number
  // of models that came and went, whatever their order. Tests hold it against that number.
  virtual std::size_t Steps() const = 0;
};

// The scene keeps the list of its indexes, so that a model destroyed in it leaves all of them.
TAVREL3D_KERNEL_API void RegisterModelCollection(PScene &Scene, PCustomModelCollection *Collection);
TAVREL3D_KERNEL_API void UnregisterModelCollection(PScene &Scene,
                                                   PCustomModelCollection *Collection);

// The scene's index of the models of one kind, T, at any depth of its tree, in the order in
// which they entered the scene. It owns no model and is never saved: it mirrors exactly the
// models of its kind whose scene is its scene, kept in step by the models' SetScene
// (MoveModelBetweenScenes). Add and Remove called with a model whose scene does not match the
// request ask the model to change its scene instead, so both ends always agree.
//
// Every model leaves in constant time, in whatever order many of them go: the failed import of
// a union of half a million boxes, the undo of a paste or the teardown of a scene let go of
// them one by one. A model keeps its place number, so it is found without a search, and its
// place is only emptied. Places emptied at either end are given back at once, without a word
// to the models; places emptied between models are closed up, in one pass that tells each
// model its new place, when a reader asks for a position or when they make half of the list.
template <class T> class PModelCollection : public PCustomModelCollection {
public:
  explicit PModelCollection(PScene &AScene) : FScene(AScene) {
    RegisterModelCollection(FScene, this);
  }
  PModelCollection(const PModelCollection &) = delete;
  PModelCollection &operator=(const PModelCollection &) = delete;
  // Touches no model: those of a scene being destroyed are gone already.
  ~PModelCollection() override { UnregisterModelCollection(FScene, this); }

  // Lists rhs when it already belongs to the scene (once: a model listed already stays where it
  // is); else moves it into the scene, which lists it. Null is ignored.
  void Add(T *rhs) {
    if (rhs == nullptr)
      return;
    if (rhs->Scene() != &FScene) {
      rhs->SetScene(&FScene);
      return;
    }
    if (Lists(rhs))
      return;
    // Place numbers only grow while the list is not closed up; they must stay ints.
    if (FBase + FModels.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
      CloseUp();
    FModels.push_back(rhs);
    rhs->FIndexPlace = static_cast<int>(FBase + FModels.size() - 1);
    ++FSteps;
  }

  // Takes rhs out of the scene when it belongs to it (which unlists it); else unlists it when
  // listed. Null is ignored.
  void Remove(T *rhs) {
    if (rhs == nullptr)
      return;
    if (rhs->Scene() == &FScene) {
      rhs->SetScene(nullptr);
      return;
    }
    Forget(rhs);
  }

  // Throws PException "index out of bounds" outside 0 .. Count() - 1.
  T *operator[](int Index) const {
    if (Index < 0 || Index >= Count())
      RVL_THROW("index out of bounds");
    // Empty places before the first model shift no position.
    if (FEmpty != FHead)
      CloseUp();
    return FModels[FHead + static_cast<std::size_t>(Index)];
  }

  // The first model named Name exactly; null when none.
  T *operator[](const std::string &Name) const {
    for (T *Model : FModels)
      if (Model != nullptr && Model->Name() == Name)
        return Model;
    return nullptr;
  }

  int Count() const { return static_cast<int>(FModels.size() - FEmpty); }

  bool Forget(const PModel *Model) override {
    ++FSteps;
    if (!Lists(Model))
      return false;
    const std::size_t At = static_cast<std::size_t>(Model->FIndexPlace) - FBase;
    FModels[At]->FIndexPlace = -1;
    FModels[At] = nullptr;
    ++FEmpty;
    while (!FModels.empty() && FModels.back() == nullptr) {
      FModels.pop_back();
      --FEmpty;
      ++FSteps;
    }
    if (FModels.empty()) {
      FHead = 0;
      FBase = 0;
      return true;
    }
    while (FModels[FHead] == nullptr) {
      ++FHead;
      ++FSteps;
    }
    if (FHead > FModels.size() / 2)
      DropHead();
    else if (FEmpty - FHead > FModels.size() / 2)
      CloseUp();
    return true;
  }

  std::size_t Steps() const override { return FSteps; }

private:
  bool Lists(const PModel *Model) const {
    const int Place = Model->FIndexPlace;
    if (Place < 0 || static_cast<std::size_t>(Place) < FBase)
      return false;
    const std::size_t At = static_cast<std::size_t>(Place) - FBase;
    return At < FModels.size() && static_cast<const PModel *>(FModels[At]) == Model;
  }

  // Gives back the empty places before the first model; the place numbers stay.
  void DropHead() const {
    FSteps += FModels.size();
    FModels.erase(FModels.begin(), FModels.begin() + static_cast<std::ptrdiff_t>(FHead));
    FBase += FHead;
    FEmpty -= FHead;
    FHead = 0;
  }

  // Moves the models together over every empty place, in their order, in one pass, and numbers
  // their places from 0 again.
  void CloseUp() const {
    std::size_t To = 0;
    for (T *Model : FModels) {
      ++FSteps;
      if (Model == nullptr)
        continue;
      Model->FIndexPlace = static_cast<int>(To);
      FModels[To++] = Model;
    }
    FModels.resize(To);
    FEmpty = 0;
    FHead = 0;
    FBase = 0;
  }

  PScene &FScene;
  // In the order of entry; a null place is one whose model has left. FModels[i] has the place
  // number FBase + i; the first FHead places are empty, and FEmpty places in all. The last place
  // is never empty.
  mutable std::vector<T *> FModels;
  mutable std::size_t FBase = 0;
  mutable std::size_t FHead = 0;
  mutable std::size_t FEmpty = 0;
  mutable std::size_t FSteps = 0;
};

// The steps of the SetScene of every model class that a scene indexes in the collection that
// CollectionOf gives: the name is checked free in the new scene first, so a conflict changes
// nothing; then the model leaves its old scene and its index there and joins the new ones.
template <class T, class CollectionGetter>
void MoveModelBetweenScenes(T &Model, PScene *NewScene, CollectionGetter CollectionOf) {
  if (NewScene == Model.Scene())
    return;
  Model.CheckNameFreeIn(NewScene);
  if (PScene *OldScene = Model.Scene()) {
    Model.DoSetScene(nullptr);
    CollectionOf(*OldScene).Remove(&Model);
  }
  Model.DoSetScene(NewScene);
  if (NewScene != nullptr)
    CollectionOf(*NewScene).Add(&Model);
}

} // namespace RVL
