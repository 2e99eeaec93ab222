#pragma once

// Small object properties and indexed models for the tests of objects, models and object
// properties.

#include "Tavrel_Kernel/tests/RVLItemTestDoubles.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace TestDoubles {

inline const PObjectPropertyInterfaceInfo &PropertyInfo() {
  static const PObjectPropertyInterfaceInfo Info(PObjectPropertyInterfaceInfoInitStruct{7, "ik"});
  return Info;
}

// A property that may refer to one model, as a property's setter does.
class TestProperty : public PObjectProperty {
public:
  class Interface_ : public PObjectProperty::PInterface {
  public:
    explicit Interface_(TestProperty &AOwner)
        : PObjectProperty::PInterface(PropertyInfo()), FOwner(AOwner) {}
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(PObject::PInterface &) override {}
    Insert_Result CanInsertTo(PObject::PInterface &) override { return irNotAccepted; }

  private:
    TestProperty &FOwner;
  };

  TestProperty() : FInterface(*this) {}
  TestProperty(const TestProperty &rhs) : PObjectProperty(rhs), FInterface(*this) {}
  ~TestProperty() noexcept(false) override { Refer(nullptr); }

  std::uint32_t Identifier() const override { return 0x30410000; }
  PInterface &Interface() override { return FInterface; }
  PObjectProperty *Clone() const override { return new TestProperty(*this); }

  void Refer(PModel *Model) {
    if (FTarget != nullptr)
      UnregisterSubject(FTarget);
    FTarget = nullptr;
    if (Model != nullptr) {
      RegisterSubject(Model);
      FTarget = Model;
    }
  }
  void DoRemoveSubject(PItem *Subject) override {
    if (Subject == FTarget)
      Refer(nullptr);
  }

private:
  Interface_ FInterface;
  PModel *FTarget = nullptr;
};

// A model that its scene indexes in a collection of its kind, as lights or cameras are. The
// tests bind one collection to each scene they use.
class IndexedModel : public TestModel {
public:
  using Collection = PModelCollection<IndexedModel>;

  explicit IndexedModel(std::string AName) : TestModel(std::move(AName)) {}
  void SetScene(PScene *AScene) override {
    MoveModelBetweenScenes(*this, AScene,
                           [](PScene &Scene) -> Collection & { return *Collections().at(&Scene); });
  }

  static std::map<PScene *, Collection *> &Collections() {
    static std::map<PScene *, Collection *> Map;
    return Map;
  }
};

// A scene with an index of indexed models.
class IndexingScene : public TestScene {
public:
  IndexingScene() : Models(*this) { IndexedModel::Collections()[this] = &Models; }
  ~IndexingScene() noexcept(false) override { IndexedModel::Collections().erase(this); }

  IndexedModel::Collection Models;
};

} // namespace TestDoubles
} // namespace RVL
