#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"

#include <cstdint>
#include <string>

namespace RVL {

// A boolean parameter, the twin of the float parameter: the animated value is true where the
// sequence's curve is not zero; Validate keeps every value.
class TAVREL3D_KERNEL_API PBooleanParameter : public PParameter {
public:
  class TAVREL3D_KERNEL_API PInterface : public PParameter::PInterface {
  public:
    PInterface(PBooleanParameter &owner, const std::string caption, Parameter_Kind kind);
    PInterface(PBooleanParameter &owner, const PInterface &other);
    ~PInterface() override;

    // Throws "bad track - mismatched caption" for another caption and "track overwrite" when the
    // parameter has a track; otherwise the parameter takes the track over.
    void InsertBooleanTrack(const std::string &caption, PBooleanTrack &track) override;
    Insert_Result CanInsertBooleanTrack(const std::string &caption, PBooleanTrack &track) override;
    PParameter &Owner() override;
    std::uint32_t TrackId() const override;

  private:
    PBooleanParameter &FOwner;
  };

  PBooleanParameter(const std::string &caption, Parameter_Kind kind);
  PBooleanParameter(const std::string &caption, bool value, Parameter_Kind kind);
  PBooleanParameter(const PBooleanParameter &rhs);
  ~PBooleanParameter() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PBooleanTrack *Track() const override { return FTrack; }
  PInterface &Interface() override { return FInterface; }
  virtual bool Validate(bool value, int frame) const;

  bool Value(int frame) const;
  void SetValue(bool value, int frame);

  void SetTrack(PBooleanTrack *track);
  void RegisterTrack(PBooleanTrack *rhs);
  void UnregisterTrack(PBooleanTrack *rhs);

private:
  bool FValue;
  PBooleanTrack *FTrack;
  PInterface FInterface;
};

} // namespace RVL
