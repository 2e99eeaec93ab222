#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentBody.h"

#include <cstdint>
#include <string>

namespace RVL {

// POV-Ray's list patterns brick, checker and hexagon filled with plain colours. The brick size
// and mortar matter to the brick alone, and all three colours stay stored whatever the pattern,
// so that switching the pattern loses nothing.
class TAVREL3D_KERNEL_API PColorListPigmentBody : public PPigmentBody {
public:
  enum Pattern_Type : std::uint8_t { ptBrick = 0, ptChecker = 1, ptHexagon = 2 };

  class TAVREL3D_KERNEL_API PInterface : public PPigmentBody::PInterface {
  public:
    PInterface(PColorListPigmentBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PColorListPigmentBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PColorListPigmentBody *Owner() const override;
    // "wave modifier", enabled while the body has none.
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    // The wave modifier, when there is one.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PPigment *Parent, PAbstractParser &Parser) override;
    // The first colour, whatever the pattern; always true.
    bool GetColor(PModelColor &Color) override;

  private:
    PColorListPigmentBody &FOwner;
  };

  // A checker of red and green (and blue for the hexagon); bricks 8 by 3 by 4.5, mortar 0.5.
  explicit PColorListPigmentBody(const POpticalInterfaceInfo &AInfo);
  PColorListPigmentBody(const PColorListPigmentBody &rhs);
  ~PColorListPigmentBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the pattern, the brick sizes and mortar, the three colours as nested chunks, then
  // the wave modifier when set.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The pattern keyword and its colour lines (a pattern outside the enumeration writes none),
  // then the wave modifier.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PColorListPigmentBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;

  Pattern_Type PatternType() const { return FPatternType; }
  // Stores any value; one outside the enumeration writes no pattern.
  void SetPatternType(Pattern_Type rhs) { FPatternType = rhs; }
  float BrickSizeX() const { return FBrickSizeX; }
  float BrickSizeY() const { return FBrickSizeY; }
  float BrickSizeZ() const { return FBrickSizeZ; }
  float Mortar() const { return FMortar; }
  // Each stores 0.001 for anything smaller, and for a value that is not a number.
  void SetBrickSizeX(float rhs);
  void SetBrickSizeY(float rhs);
  void SetBrickSizeZ(float rhs);
  void SetMortar(float rhs);

private:
  PWaveModifier *FWaveModifier;
  Pattern_Type FPatternType;
  float FBrickSizeX;
  float FBrickSizeY;
  float FBrickSizeZ;
  float FMortar;
  PInterface FInterface;

public:
  PColor Color1;
  PColor Color2;
  PColor Color3;
};

} // namespace RVL
