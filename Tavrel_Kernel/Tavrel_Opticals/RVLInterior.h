#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMedia.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"

#include <cstdint>

namespace RVL {

// POV-Ray's "interior { ... }" block: the index of refraction, caustics, dispersion and fading of
// an object's inside, and the ordered media that fill it. An interior lives in a material or by
// name in the scene's interior collection. It owns its media; a media that leaves goes back to the
// caller undeleted.
class TAVREL3D_KERNEL_API PInterior : public POpticalAttribute {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttribute::PInterface {
  public:
    PInterface(PInterior &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PInterior &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // Every media's report in order; the flag is not used.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    // "media" is always enabled.
    bool GetVerbStatus(const std::string &Verb) const override;
    // The parent's InsertInterior / CanInsertInterior.
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;
    void InsertMedia(int Index, PMedia &rhs) override;
    // irNotAllowed when the media may not come here, else irOk at Index brought into 0 .. count.
    InsertResult CanInsertMedia(int Index, PMedia &rhs) override;
    // The media, in order.
    POptical *Children(int Index) const override;
    int ChildCount() const override;

  private:
    PInterior &FOwner;
  };

  explicit PInterior(const POpticalInterfaceInfo &AInfo);
  // Copies the values and clones every media.
  PInterior(const PInterior &rhs);
  ~PInterior() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // The values are stored as read, without the setters' clamps. A stored media count that differs
  // from the media chunks found fails "FMediaLayers.Count() == c".
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PInterior *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  // Takes a held media out without deleting it; "bad modifier" for any other.
  virtual void RemoveMedia(PMedia *rhs);
  // Checks "index >= 0 && index <= FMediaLayers.Count()".
  virtual void InsertMedia(int Index, PMedia *rhs);
  virtual void AddMedia(PMedia *rhs);

  int MediaCount() const { return FMediaLayers.Count(); }
  // "index out of bounds" outside 0 .. MediaCount() - 1.
  PMedia *Media(int Index) const { return FMediaLayers[Index]; }

  float Ior() const { return FIor; }
  // Ior, caustics, fade power and fade distance: below 0 (or not a number) stores 0.
  void SetIor(float rhs);
  float Caustics() const { return FCaustics; }
  void SetCaustics(float rhs);
  float FadePower() const { return FFadePower; }
  void SetFadePower(float rhs);
  float FadeDistance() const { return FFadeDistance; }
  void SetFadeDistance(float rhs);
  float Dispersion() const { return FDispersion; }
  // Clamped to 0.001 .. 1000; not a number stores 0.001.
  void SetDispersion(float rhs);
  // The stored float, truncated toward zero; a value read from a file that no int holds gives the
  // nearest bound of the setter's range.
  int DispersionSamples() const;
  // Clamped to 2 .. 150.
  void SetDispersionSamples(int rhs);

private:
  float FIor;
  float FCaustics;
  float FFadePower;
  float FFadeDistance;
  float FDispersion;
  // A whole number kept as a float, as the file and the script hold it.
  float FDispersionSamples;
  PVector<PMedia> FMediaLayers;
  PInterface FInterface;

public:
  // Written as rgb only; filter and transmit are kept in the file.
  PColor FadeColor;
};

} // namespace RVL
