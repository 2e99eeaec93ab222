#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensity.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"

#include <cstdint>
#include <string>

namespace RVL {

class PScattering;

// POV-Ray's "media { ... }" block: the sampling settings, absorption and emission, an optional
// scattering, the densities that shape the media and the transforms applied to them. A media lives
// in an interior, among the scene's media or by name in the scene's media collection. It owns its
// scattering, densities and transforms; a part that leaves goes back to the caller undeleted.
class TAVREL3D_KERNEL_API PMedia : public POpticalAttribute {
public:
  // POV-Ray's method number is the value plus one.
  enum Sampling_Method : std::uint8_t { smType1 = 0, smType2 = 1, smType3 = 2 };

  class TAVREL3D_KERNEL_API PInterface : public POpticalAttribute::PInterface {
  public:
    PInterface(PMedia &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PMedia &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // Every density's report in order; the flag is not used.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    // "density" and "transform" always; "scattering" while the media has none.
    bool GetVerbStatus(const std::string &Verb) const override;
    // The parent's InsertMedia / CanInsertMedia.
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;
    void InsertPatternTransform(int Index, PPatternTransform &rhs) override;
    // irOk at Index brought into the range of the transforms' positions.
    InsertResult CanInsertPatternTransform(int Index, PPatternTransform &rhs) override;
    // A different scattering held: PException "modifier overwrite attempt".
    void InsertScattering(int Index, PScattering &rhs) override;
    InsertResult CanInsertScattering(int Index, PScattering &rhs) override;
    void InsertDensity(int Index, PDensity &rhs) override;
    // irNotAllowed when the density may not come here, else irOk among the densities.
    InsertResult CanInsertDensity(int Index, PDensity &rhs) override;
    // The scattering when there is one, the densities, then the transforms.
    POptical *Children(int Index) const override;
    int ChildCount() const override;

  private:
    // 1 when there is a scattering: the position of the first density.
    int DensitiesOffset() const;

    PMedia &FOwner;
  };

  explicit PMedia(const POpticalInterfaceInfo &AInfo);
  // A deep copy: the scattering, densities and transforms are cloned.
  PMedia(const PMedia &rhs);
  ~PMedia() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // The values read go through their setters, so a maximum below the minimum is raised to it.
  // Stored counts that differ from the chunks found fail "FDensityLayers.Count() == c" and
  // "FTransforms.Count() == c".
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PMedia *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  // Takes a held density out without deleting it; "bad modifier" for any other.
  virtual void RemoveDensity(PDensity *rhs);
  // Checks "index >= 0 && index <= FDensityLayers.Count()".
  virtual void InsertDensity(int Index, PDensity *rhs);
  virtual void AddDensity(PDensity *rhs);
  // Takes a held transform out without deleting it; "bad modifier" for any other.
  virtual void RemovePatternTransform(PPatternTransform *rhs);
  // Checks "index >= 0 && index <= FTransforms.Count()".
  virtual void InsertPatternTransform(int Index, PPatternTransform *rhs);
  virtual void AddPatternTransform(PPatternTransform *rhs);

  PScattering *Scattering() const { return FScattering; }
  // The old scattering is let go, not deleted.
  void SetScattering(PScattering *rhs);
  int DensityCount() const { return FDensityLayers.Count(); }
  PDensity *Density(int Index) const { return FDensityLayers[Index]; }
  int PatternTransformCount() const { return FTransforms.Count(); }
  PPatternTransform *PatternTransform(int Index) const { return FTransforms[Index]; }

  Sampling_Method SamplingMethod() const { return FSamplingMethod; }
  // Checks "rhs >= smType1 && rhs <= smType3".
  void SetSamplingMethod(Sampling_Method rhs);
  int Intervals() const { return FIntervals; }
  // Clamped to 1 .. 10000.
  void SetIntervals(int rhs);
  int SamplesMin() const { return FSamplesMin; }
  // Clamped to 1 .. 100000; the maximum is raised to it when below.
  void SetSamplesMin(int rhs);
  int SamplesMax() const { return FSamplesMax; }
  // Clamped to 0 .. 100000, then raised to the minimum when below it.
  void SetSamplesMax(int rhs);
  int AaLevel() const { return FAaLevel; }
  // Clamped to 1 .. 9.
  void SetAaLevel(int rhs);
  float Confidence() const { return FConfidence; }
  // The four floats are clamped to 0 .. 1; not a number stores 0.
  void SetConfidence(float rhs);
  float Variance() const { return FVariance; }
  void SetVariance(float rhs);
  float Ratio() const { return FRatio; }
  void SetRatio(float rhs);
  float AaThreshold() const { return FAaThreshold; }
  void SetAaThreshold(float rhs);
  // How far the samples of methods 1 and 2 stray; 0 for none. Clamped to 0 .. 10000; not a
  // number stores 0.
  float Jitter() const { return FJitter; }
  void SetJitter(float rhs);

private:
  PScattering *FScattering;
  PVector<PDensity> FDensityLayers;
  PVector<PPatternTransform> FTransforms;
  Sampling_Method FSamplingMethod;
  int FIntervals;
  int FSamplesMin;
  int FSamplesMax;
  int FAaLevel;
  float FConfidence;
  float FVariance;
  float FRatio;
  float FAaThreshold;
  float FJitter;
  PInterface FInterface;

public:
  // Written as rgb only; filter and transmit are kept in the file.
  PColor Absorption;
  PColor Emission;
};

} // namespace RVL
