#pragma once

// Small object properties and indexed models for the tests of objects, models and object
// properties.

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectPropertyFactory.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"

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

namespace RVL {
namespace TestDoubles {

// A property made by a plug-in whose caption is Caption; its body is its plug-in header and a
// number.
class TestPluginProperty : public PObjectProperty {
public:
  class Interface_ : public PObjectProperty::PInterface {
  public:
    Interface_(TestPluginProperty &AOwner, const PObjectPropertyPluginInterfaceInfo &AInfo)
        : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(PObject::PInterface &Parent) override { Parent.InsertPropertyPlugin(FOwner); }
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override {
      return Parent.CanInsertPropertyPlugin(FOwner);
    }

  private:
    TestPluginProperty &FOwner;
  };

  explicit TestPluginProperty(const PObjectPropertyPluginInterfaceInfo &AInfo, int AValue = 0)
      : Value(AValue), FInfo(AInfo), FInterface(*this, AInfo) {}
  TestPluginProperty(const TestPluginProperty &rhs)
      : PObjectProperty(rhs), Value(rhs.Value), FInfo(rhs.FInfo), FInterface(*this, rhs.FInfo) {}

  std::uint32_t Identifier() const override { return 0x50300000; }
  PInterface &Interface() override { return FInterface; }
  PObjectProperty *Clone() const override { return new TestPluginProperty(*this); }
  void Save(PFiler &filer) const override {
    PObjectPropertyPluginHeader Header;
    Header.SetPluginIdentifier(FInfo.PluginInfo()->PluginIdentifier());
    Header.SetVersion(FInfo.PluginInfo()->Version());
    filer << Header << Value;
  }
  void Load(PFiler &filer) override {
    PObjectPropertyPluginHeader Header;
    filer >> Header >> Value;
  }

  int Value;

private:
  const PObjectPropertyPluginInterfaceInfo &FInfo;
  Interface_ FInterface;
};

inline PObjectPropertyPluginInterfaceInfoInitStruct PluginInit(const std::string &Caption) {
  PObjectPropertyPluginInterfaceInfoInitStruct Init;
  Init.PObjectPropertyInterfaceInfoInitStruct::Caption = "plug-in property";
  Init.Caption = Caption;
  Init.PluginIdentifier = "test_" + Caption + "_plugin";
  Init.Version = 3;
  return Init;
}

// The interface info of the test plug-in captioned Caption.
inline const PObjectPropertyPluginInterfaceInfo &PluginInfo(const std::string &Caption) {
  static std::map<std::string, std::unique_ptr<PObjectPropertyPluginInterfaceInfo>> Infos;
  auto &Info = Infos[Caption];
  if (Info == nullptr)
    Info = std::make_unique<PObjectPropertyPluginInterfaceInfo>(PluginInit(Caption));
  return *Info;
}

class TestPluginFactory : public PObjectPropertyPluginFactory {
public:
  explicit TestPluginFactory(const std::string &Caption)
      : PObjectPropertyPluginFactory(PluginInit(Caption)) {}
  PObjectProperty *Create() const override { return new TestPluginProperty(Info()); }
};

// Installs the plug-ins "A" and "B" and the comment factory in the process's registry once, as
// the program does at start-up.
inline void InstallTestFactories() {
  static const bool Installed = [] {
    auto &Plugins = PFactories::Factories().ObjectPropertyPluginFactories();
    for (const char *Caption : {"A", "B"})
      Plugins.RegisterFactory(std::string("test_") + Caption + "_plugin",
                              new TestPluginFactory(Caption));
    auto &Properties = PFactories::Factories().ObjectPropertyFactories();
    auto *Comments = new PTemplateObjectPropertyFactory<PComment>(
        PObjectPropertyInterfaceInfoInitStruct{5, "comment", nullptr});
    try {
      Properties.RegisterFactory(0x30490000, Comments);
    } catch (const PException &) {
      delete Comments; // another test installed it
    }
    return true;
  }();
  (void)Installed;
}

} // namespace TestDoubles
} // namespace RVL
