#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensity.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityBody.h"

#include <cstdint>
#include <string>

namespace RVL {

// POV-Ray's list patterns brick, checker and hexagon laid out with whole densities. The body
// holds at most three densities whatever the pattern, so that switching the pattern loses
// nothing; the pattern writes only as many as it uses. The brick size and mortar matter to the
// brick alone. Densities and the wave modifier are owned and registered with the body.
class TAVREL3D_KERNEL_API PDensityListDensityBody : public PDensityBody {
public:
  enum Pattern_Type : std::uint8_t { ptBrick = 0, ptChecker = 1, ptHexagon = 2 };

  class TAVREL3D_KERNEL_API PInterface : public PDensityBody::PInterface {
  public:
    PInterface(PDensityListDensityBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PDensityListDensityBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PDensityListDensityBody *Owner() const override;
    // "density" while the list holds fewer than 3, "wave modifier" while there is none.
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // irOccupied while another wave modifier is held, else irOk after the densities.
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    void InsertDensity(int Index, PDensity &rhs) override;
    // irNotAllowed when the registration rules refuse rhs; irOk at Index brought into
    // 0 .. DensityCount() while the list holds fewer than 3 or rhs is one of its own (a move);
    // else irOccupied.
    InsertResult CanInsertDensity(int Index, PDensity &rhs) override;
    // The densities in order, then the wave modifier when there is one.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PDensity *Parent, PAbstractParser &Parser) override;
    // The count against the pattern (a third density of a brick or checker only warns), then
    // every density's own report.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

  private:
    PDensityListDensityBody &FOwner;
  };

  // A checker without densities; bricks 8 by 3 by 4.5, mortar 0.5.
  explicit PDensityListDensityBody(const POpticalInterfaceInfo &AInfo);
  // Copies the settings and clones the wave modifier and every density.
  PDensityListDensityBody(const PDensityListDensityBody &rhs);
  ~PDensityListDensityBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // No name: the pattern, the brick sizes and mortar, the density count, the densities, then the
  // wave modifier when set.
  void Save(PFiler &filer) const override;
  // Reads the settings as stored, without the setters' checks; exactly the stored number of
  // densities follows (a fourth fails the check "FDensities.Count() < 3").
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The pattern keyword with the densities it uses (a pattern outside the enumeration writes
  // none), then the wave modifier.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PDensityListDensityBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;

  // Takes a held density out without deleting it; "bad modifier" for any other.
  virtual void RemoveDensity(PDensity *rhs);
  // Checks "index >= 0 && index <= FDensities.Count() && FDensities.Count() < 3".
  virtual void InsertDensity(int Index, PDensity *rhs);
  // Checks "FDensities.Count() < 3".
  virtual void AddDensity(PDensity *rhs);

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

  int DensityCount() const { return FDensities.Count(); }
  // "index out of bounds" outside 0 .. DensityCount() - 1.
  PDensity *Density(int Index) const { return FDensities[Index]; }

private:
  PWaveModifier *FWaveModifier;
  Pattern_Type FPatternType;
  float FBrickSizeX;
  float FBrickSizeY;
  float FBrickSizeZ;
  float FMortar;
  PVector<PDensity> FDensities;
  PInterface FInterface;
};

} // namespace RVL
