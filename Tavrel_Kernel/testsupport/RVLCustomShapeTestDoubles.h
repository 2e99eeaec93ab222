#pragma once

// A small custom shape for the tests of custom shapes and of what builds on them.

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectPropertyFactory.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomShape.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapePhotons.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"

#include <string>

namespace RVL {
namespace TestDoubles {

inline const PObjectPropertyInterfaceInfo &ShapePhotonsInfo() {
  static const PObjectPropertyInterfaceInfo Info(
      PObjectPropertyInterfaceInfoInitStruct{31, "photons", nullptr});
  return Info;
}

// The shape photons factory, as the program registers it at start-up.
inline void RegisterShapePhotonsFactory() {
  static const bool Registered = [] {
    auto *Factory = new PTemplateObjectPropertyFactory<PShapePhotons>(
        PObjectPropertyInterfaceInfoInitStruct{31, "photons", nullptr});
    try {
      PFactories::Factories().ObjectPropertyFactories().RegisterFactory(0x30400000, Factory);
    } catch (const PException &) {
      delete Factory; // another test registered it
    }
    return true;
  }();
  (void)Registered;
}

// A custom shape whose body is "union {", the photons block and "}", with a solid transform;
// it belongs to no scene index.
class TestCustomShape : public PCustomShape {
public:
  class Interface_ : public PCustomShape::PInterface {
  public:
    explicit Interface_(TestCustomShape &AOwner)
        : PCustomShape::PInterface(ModelInfo()), FOwner(AOwner) {}
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(int, PObject::PInterface &) override {}
    InsertResult CanInsertTo(int, PObject::PInterface &) override {
      return InsertResult(irNotAccepted, -1);
    }
    PTransform *Transform() override { return &FOwner.FTransform; }

  private:
    TestCustomShape &FOwner;
  };

  explicit TestCustomShape(const std::string &AName)
      : FTransform("", PParameter::PInterface::pkGeometric), FInterface(*this) {
    SetName(AName);
  }
  TestCustomShape(const TestCustomShape &rhs)
      : PCustomShape(rhs), FTransform(rhs.FTransform), FInterface(*this) {}

  std::uint32_t Identifier() const override { return 0x30150000; }
  Interface_ &Interface() override { return FInterface; }
  PModel *Clone() const override { return new TestCustomShape(*this); }
  void SetScene(PScene *AScene) override { DoSetScene(AScene); }
  PSolidTransform &Transform() override { return FTransform; }
  const PSolidTransform &Transform() const override { return FTransform; }
  void DoExportPov(PPovStream &S) const override {
    S.Indent() << "union {\n";
    ++S.IndentLevel;
    PCustomShape::DoExportPov(S);
    --S.IndentLevel;
    S.Indent() << "}";
  }

private:
  PSolidTransform FTransform;
  Interface_ FInterface;
};

} // namespace TestDoubles
} // namespace RVL
