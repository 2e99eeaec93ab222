#pragma once

// Bodies for the patterned texture and the density while their real kinds are still to come:
// each writes one pattern line of its own and holds the wave modifier that every density body
// has, and each is filed under the id of a real body so that its holder reads it back.
//
// Debt: once the texture-list, blend-map and density bodies register their factories, the tests
// that only go through PPatternedTextureBody and PDensityBody can make those instead.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"
#include "Tavrel_Kernel/tests/RVLTestFactories.h"

#include <cstdint>
#include <string>

namespace RVL {
namespace OpticalTest {

// A patterned texture body that writes Line and, asked for a colour, gives Color when it has one.
template <std::uint32_t Id> class TestPatternedTextureBody : public PPatternedTextureBody {
public:
  class Interface_ : public PPatternedTextureBody::PInterface {
  public:
    Interface_(TestPatternedTextureBody &AOwner, const POpticalInterfaceInfo &AInfo)
        : PPatternedTextureBody::PInterface(AInfo), FOwner(AOwner) {}
    TestPatternedTextureBody *Owner() const override { return &FOwner; }
    void InsertTo(int Index, POptical::PInterface &Target) override {
      Target.InsertPatternedTextureBody(Index, FOwner);
    }
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override {
      return Target.CanInsertPatternedTextureBody(Index, FOwner);
    }
    POpticalAttribute *InvokeParser(PPatternedTexture *Parent, PAbstractParser &Parser) override {
      RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
      RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
      return Parser.ParseBlendMapTextureBody(Parent, nullptr);
    }
    bool GetColor(PModelColor &Color) override {
      if (!FOwner.HasColor)
        return false;
      Color = FOwner.Color;
      return true;
    }

  private:
    TestPatternedTextureBody &FOwner;
  };

  explicit TestPatternedTextureBody(const POpticalInterfaceInfo &AInfo)
      : FInterface(*this, AInfo) {}
  TestPatternedTextureBody(const TestPatternedTextureBody &rhs)
      : PPatternedTextureBody(rhs), Line(rhs.Line), FInterface(*this, rhs.FInterface.Info()) {}

  std::uint32_t Identifier() const override { return Id; }
  Interface_ &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override { S.Indent() << Line << "\n"; }
  TestPatternedTextureBody *Clone() const override { return new TestPatternedTextureBody(*this); }

  std::string Line = "checker";
  bool HasColor = false;
  PColor Color = PColor(0.0f);

private:
  Interface_ FInterface;
};

// A density body that writes Line and keeps a wave modifier.
template <std::uint32_t Id> class TestDensityBody : public PDensityBody {
public:
  class Interface_ : public PDensityBody::PInterface {
  public:
    Interface_(TestDensityBody &AOwner, const POpticalInterfaceInfo &AInfo)
        : PDensityBody::PInterface(AInfo), FOwner(AOwner) {}
    TestDensityBody *Owner() const override { return &FOwner; }
    POpticalAttribute *InvokeParser(PDensity *Parent, PAbstractParser &Parser) override {
      RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
      RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
      return Parser.ParseSolidColorDensityBody(Parent, nullptr);
    }

  private:
    TestDensityBody &FOwner;
  };

  explicit TestDensityBody(const POpticalInterfaceInfo &AInfo) : FInterface(*this, AInfo) {}
  TestDensityBody(const TestDensityBody &rhs)
      : PDensityBody(rhs), Line(rhs.Line), FInterface(*this, rhs.FInterface.Info()) {
    if (rhs.FWave != nullptr)
      SetWaveModifier(rhs.FWave->Clone());
  }
  ~TestDensityBody() noexcept(false) override {
    PWaveModifier *Wave = FWave;
    SetWaveModifier(nullptr);
    delete Wave;
  }

  std::uint32_t Identifier() const override { return Id; }
  void Save(PFiler &filer) const override {
    PDensityBody::Save(filer);
    filer << Line;
  }
  void Load(PFiler &filer) override {
    PDensityBody::Load(filer);
    filer >> Line;
  }
  Interface_ &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override { S.Indent() << Line << "\n"; }
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override {
    if (rhs == FWave)
      SetWaveModifier(nullptr);
    else
      PDensityBody::DoRemoveCustomAttribute(rhs);
  }
  TestDensityBody *Clone() const override { return new TestDensityBody(*this); }
  PWaveModifier *WaveModifier() const override { return FWave; }
  void SetWaveModifier(PWaveModifier *rhs) override { ReplaceCustomAttribute(FWave, rhs); }

  std::string Line = "spherical";

private:
  PWaveModifier *FWave = nullptr;
  Interface_ FInterface;
};

// Registers Body under Id unless a factory is there already.
template <class Body> void RegisterBodyDouble(std::uint32_t Id, const char *DefaultName) {
  TestSupport::RegisterOpticalFactories();
  PFactoryCollection<POpticalFactory> &Factories = PFactories::Factories().OpticalFactories();
  try {
    Factories.GetInfo(Id);
    return;
  } catch (const PException &) {
  }
  POpticalInterfaceInfoInitStruct Init;
  Init.DefaultName = DefaultName;
  Factories.RegisterFactory(Id, new PTemplateFactory<Body, POpticalAttributeModifierFactory>(Init));
}

using BlendMapTextureBodyDouble = TestPatternedTextureBody<idBlendMapTextureBody>;
using SolidDensityBodyDouble = TestDensityBody<idSolidColorDensityBody>;
using BlendMapDensityBodyDouble = TestDensityBody<idBlendMapDensityBody>;

// Patterned texture bodies as the blend-map body's factory makes them.
inline BlendMapTextureBodyDouble *NewPatternedBody(const std::string &Name = "B") {
  RegisterBodyDouble<BlendMapTextureBodyDouble>(idBlendMapTextureBody, "Blend_Map");
  return Make<BlendMapTextureBodyDouble>(idBlendMapTextureBody, Name);
}

// Density bodies as the solid-colour body's factory makes them; the blend-map body's factory is
// registered too, for files that hold that kind.
inline SolidDensityBodyDouble *NewDensityBody(const std::string &Name = "B") {
  RegisterBodyDouble<SolidDensityBodyDouble>(idSolidColorDensityBody, "Solid_Color");
  RegisterBodyDouble<BlendMapDensityBodyDouble>(idBlendMapDensityBody, "Blend_Map");
  return Make<SolidDensityBodyDouble>(idSolidColorDensityBody, Name);
}

} // namespace OpticalTest
} // namespace RVL
