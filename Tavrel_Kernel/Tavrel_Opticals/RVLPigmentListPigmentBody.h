#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentBody.h"

#include <cstdint>
#include <string>

namespace RVL {

// POV-Ray's list patterns brick, checker and hexagon filled with two or three whole pigments,
// each owned and registered by the body. The brick size and mortar matter to the brick alone.
class TAVREL3D_KERNEL_API PPigmentListPigmentBody : public PPigmentBody {
public:
  enum Pattern_Type : std::uint8_t { ptBrick = 0, ptChecker = 1, ptHexagon = 2 };

  class TAVREL3D_KERNEL_API PInterface : public PPigmentBody::PInterface {
  public:
    PInterface(PPigmentListPigmentBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PPigmentListPigmentBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PPigmentListPigmentBody *Owner() const override;
    // A warning when the count does not suit the pattern, then each pigment's report.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // "pigment" while fewer than 3 pigments are held, and "wave modifier" while none is held.
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    void InsertPigment(int Index, PPigment &rhs) override;
    // irOk at Index brought into 0 .. PigmentCount() while fewer than 3 are held or rhs is one of
    // them (a move); irOccupied on a full list; irNotAllowed when the registration rules refuse.
    InsertResult CanInsertPigment(int Index, PPigment &rhs) override;
    // The pigments in order, then the wave modifier.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PPigment *Parent, PAbstractParser &Parser) override;
    // The colour of the first pigment that has one.
    bool GetColor(PModelColor &Color) override;

  private:
    PPigmentListPigmentBody &FOwner;
  };

  // An empty checker; bricks 8 by 3 by 4.5, mortar 0.5.
  explicit PPigmentListPigmentBody(const POpticalInterfaceInfo &AInfo);
  // Clones the wave modifier and every pigment.
  PPigmentListPigmentBody(const PPigmentListPigmentBody &rhs);
  ~PPigmentListPigmentBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the pattern, the brick sizes and mortar, the pigment count and the pigments, then
  // the wave modifier when set.
  void Save(PFiler &filer) const override;
  // A stored pigment count outside 0 .. 3 throws PFilerException before any pigment is made.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The pattern keyword and the pigments that the pattern uses, then the wave modifier.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PPigmentListPigmentBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;

  // Takes a held pigment out without deleting it; "bad modifier" for any other.
  virtual void RemovePigment(PPigment *rhs);
  // Checks "index >= 0 && index <= FPigments.Count() && FPigments.Count() < 3".
  virtual void InsertPigment(int Index, PPigment *rhs);
  // Checks "FPigments.Count() < 3".
  virtual void AddPigment(PPigment *rhs);

  int PigmentCount() const { return FPigments.Count(); }
  // "index out of bounds" outside 0 .. PigmentCount() - 1.
  PPigment *Pigment(int Index) const { return FPigments[Index]; }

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
  PVector<PPigment> FPigments;
  PInterface FInterface;
};

} // namespace RVL
