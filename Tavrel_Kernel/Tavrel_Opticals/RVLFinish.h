#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"

#include <cstdint>
#include <string>

namespace RVL {

class PIridescence;
class PReflection;

// POV-Ray's finish block: how a surface answers to light. A finish stands by name in the scene's
// finish collection or unnamed in a plain texture body, and holds at most one reflection and one
// iridescence, which it owns and writes inside its block.
class TAVREL3D_KERNEL_API PFinish : public POpticalAttribute {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttribute::PInterface {
  public:
    PInterface(PFinish &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PFinish &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // The parent's InsertFinish / CanInsertFinish.
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;
    // The reflection first, then the iridescence, each only when held.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    // The only refusal is an occupied place: irOccupied at -1; otherwise irOk at 0.
    InsertResult CanInsertReflection(int Index, PReflection &rhs) override;
    // A held reflection, even rhs itself, throws PException "modifier overwrite attempt".
    void InsertReflection(int Index, PReflection &rhs) override;
    // irOccupied at -1 when one is held; otherwise irOk after the reflection (1) or at 0.
    InsertResult CanInsertIridescence(int Index, PIridescence &rhs) override;
    // A held iridescence throws PException "modifier overwrite attempt".
    void InsertIridescence(int Index, PIridescence &rhs) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    // "reflection" and "iridescence" while the finish has none of that kind.
    bool GetVerbStatus(const std::string &Verb) const override;

  private:
    PFinish &FOwner;
  };

  explicit PFinish(const POpticalInterfaceInfo &AInfo);
  // Copies the values and the colour, and attaches clones of the reflection and the iridescence.
  PFinish(const PFinish &rhs);
  // Detaches and deletes the reflection, then the iridescence.
  ~PFinish() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Stores the values as the file holds them (no clamping); a reflection and an iridescence are
  // read when their chunks follow, an emission when the chunk ends with one.
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  // Clears the place of the held reflection or iridescence (not deleted).
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PFinish *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  bool ConserveEnergyFlag() const { return FConserveEnergyFlag; }
  void SetConserveEnergyFlag(bool rhs) { FConserveEnergyFlag = rhs; }
  float Diffuse() const { return FDiffuse; }
  void SetDiffuse(float rhs) { FDiffuse = rhs; }
  float Brilliance() const { return FBrilliance; }
  void SetBrilliance(float rhs) { FBrilliance = rhs; }
  float Phong() const { return FPhong; }
  void SetPhong(float rhs) { FPhong = rhs; }
  float PhongSize() const { return FPhongSize; }
  void SetPhongSize(float rhs) { FPhongSize = rhs; }
  float Specular() const { return FSpecular; }
  void SetSpecular(float rhs) { FSpecular = rhs; }
  float Roughness() const { return FRoughness; }
  // Keeps any finite value, as the renderer does; not a number or an infinity stores 0.001.
  void SetRoughness(float rhs);
  float Metallic() const { return FMetallic; }
  void SetMetallic(float rhs) { FMetallic = rhs; }
  float Crand() const { return FCrand; }
  void SetCrand(float rhs) { FCrand = rhs; }
  // The factor of the ambient colour, 1 to 10.
  float Multiplier() const { return FMultiplier; }
  // Below 1 (or not a number) stores 1, above 10 stores 10.
  void SetMultiplier(float rhs);
  PReflection *Reflection() const { return FReflection; }
  // Registers the new reflection first, so that a refusal changes nothing, then lets the old one
  // go without deleting it.
  void SetReflection(PReflection *rhs);
  PIridescence *Iridescence() const { return FIridescence; }
  void SetIridescence(PIridescence *rhs);

private:
  bool FConserveEnergyFlag;
  float FDiffuse;
  float FBrilliance;
  float FPhong;
  float FPhongSize;
  float FSpecular;
  float FRoughness;
  float FMetallic;
  float FCrand;
  float FMultiplier;
  PReflection *FReflection;
  PIridescence *FIridescence;
  PInterface FInterface;

public:
  // Written as rgb only; filter and transmit are kept in the file.
  PColor Ambient;
  // Light the surface gives whatever the scene's ambient light (which scales the ambient colour
  // only): an imported finish's emission. Written as rgb only and only when not black; saved
  // last and only then, so that older files and finishes without one read and write as before.
  PColor Emission;
  // What povray 3.7 still reads in a finish for the interior of the object that wears it: the
  // index of refraction and the caustics, as written (below 0: not given). The importer gives
  // them to that object's interior; the finish neither saves nor exports them, and its copies
  // keep them.
  float InteriorIor = -1.0f;
  float InteriorCaustics = -1.0f;
};

} // namespace RVL
