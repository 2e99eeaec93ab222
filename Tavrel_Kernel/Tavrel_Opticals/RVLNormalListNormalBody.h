#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalBody.h"

#include <cstdint>
#include <string>

namespace RVL {

// POV-Ray's list patterns brick, checker and hexagon for normals, each cell filled with a whole
// normal owned and registered by the body, followed by the bump depth.
class TAVREL3D_KERNEL_API PNormalListNormalBody : public PNormalBody {
public:
  enum Pattern_Type : std::uint8_t { ptBrick = 0, ptChecker = 1, ptHexagon = 2 };

  class TAVREL3D_KERNEL_API PInterface : public PNormalBody::PInterface {
  public:
    PInterface(PNormalListNormalBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PNormalListNormalBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PNormalListNormalBody *Owner() const override;
    // An entry when the count does not suit the pattern, then each normal's report.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    void InsertNormal(int Index, PNormal &rhs) override;
    // irOk at Index brought into 0 .. NormalCount() while fewer than 3 are held or rhs is one of
    // them (a move); irOccupied on a full list; irNotAllowed when the registration rules refuse.
    InsertResult CanInsertNormal(int Index, PNormal &rhs) override;
    void InsertNormalModifier(int Index, PNormalModifier &rhs) override;
    InsertResult CanInsertNormalModifier(int Index, PNormalModifier &rhs) override;
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    // The normals in order, the normal modifier, the wave modifier.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PNormal *Parent, PAbstractParser &Parser) override;

  private:
    PNormalListNormalBody &FOwner;
  };

  // An empty checker; bricks 8 by 3 by 4.5, mortar 0.5, bump depth 1.
  explicit PNormalListNormalBody(const POpticalInterfaceInfo &AInfo);
  // Clones the modifiers and every normal.
  PNormalListNormalBody(const PNormalListNormalBody &rhs);
  ~PNormalListNormalBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the pattern, five floats, the normal count and the normals, then the normal
  // modifier and the wave modifier when set.
  void Save(PFiler &filer) const override;
  // A stored normal count outside 0 .. 3 throws PFilerException before any normal is made.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The pattern keyword, the normals it uses and the bump depth (without line break), then the
  // modifiers.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PNormalListNormalBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  PNormalModifier *NormalModifier() const override { return FNormalModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;
  void SetNormalModifier(PNormalModifier *rhs) override;

  // Takes a held normal out without deleting it; "bad modifier" for any other.
  virtual void RemoveNormal(PNormal *rhs);
  // Checks "index >= 0 && index <= FNormals.Count() && FNormals.Count() < 3".
  virtual void InsertNormal(int Index, PNormal *rhs);
  // Checks "FNormals.Count() < 3".
  virtual void AddNormal(PNormal *rhs);

  int NormalCount() const { return FNormals.Count(); }
  // "index out of bounds" outside 0 .. NormalCount() - 1.
  PNormal *Normal(int Index) const { return FNormals[Index]; }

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
  float BumpDepth() const { return FBumpDepth; }
  void SetBumpDepth(float rhs) { FBumpDepth = rhs; }

private:
  PWaveModifier *FWaveModifier;
  PNormalModifier *FNormalModifier;
  Pattern_Type FPatternType;
  float FBrickSizeX;
  float FBrickSizeY;
  float FBrickSizeZ;
  float FMortar;
  float FBumpDepth;
  PVector<PNormal> FNormals;
  PInterface FInterface;
};

} // namespace RVL
