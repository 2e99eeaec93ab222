#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace RVL {

class PScene;

// What every per-kind index of a scene's models can do without knowing the kind: drop a model
// that is being destroyed while it still belongs to the scene.
class TAVREL3D_KERNEL_API PCustomModelCollection {
public:
  virtual ~PCustomModelCollection();
  // Unlists Model, without asking it anything.
  virtual void Forget(const PModel *Model) = 0;
  // Unlists every one of Models at once, in one pass over the index.
  virtual void ForgetAll(const std::unordered_set<const PModel *> &Models) = 0;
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
template <class T> class PModelCollection : public PCustomModelCollection {
public:
  explicit PModelCollection(PScene &AScene) : FScene(AScene) {
    RegisterModelCollection(FScene, this);
  }
  PModelCollection(const PModelCollection &) = delete;
  PModelCollection &operator=(const PModelCollection &) = delete;
  ~PModelCollection() override { UnregisterModelCollection(FScene, this); }

  // Lists rhs when it already belongs to the scene; else moves it into the scene, which lists
  // it. Null is ignored.
  void Add(T *rhs) {
    if (rhs == nullptr)
      return;
    if (rhs->Scene() != &FScene) {
      rhs->SetScene(&FScene);
      return;
    }
    FModels.push_back(rhs);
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
    for (auto It = FModels.begin(); It != FModels.end(); ++It)
      if (*It == rhs) {
        FModels.erase(It);
        return;
      }
  }

  // Throws PException "index out of bounds" outside 0 .. Count() - 1.
  T *operator[](int Index) const {
    if (Index < 0 || Index >= Count())
      RVL_THROW("index out of bounds");
    return FModels[Index];
  }

  // The first model named Name exactly; null when none.
  T *operator[](const std::string &Name) const {
    for (T *Model : FModels)
      if (Model->Name() == Name)
        return Model;
    return nullptr;
  }

  int Count() const { return static_cast<int>(FModels.size()); }

  void Forget(const PModel *Model) override {
    for (auto It = FModels.begin(); It != FModels.end(); ++It)
      if (static_cast<const PModel *>(*It) == Model) {
        FModels.erase(It);
        return;
      }
  }

  void ForgetAll(const std::unordered_set<const PModel *> &Models) override {
    FModels.erase(std::remove_if(FModels.begin(), FModels.end(),
                                 [&Models](const T *Model) {
                                   return Models.count(static_cast<const PModel *>(Model)) != 0;
                                 }),
                  FModels.end());
  }

private:
  PScene &FScene;
  std::vector<T *> FModels;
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
