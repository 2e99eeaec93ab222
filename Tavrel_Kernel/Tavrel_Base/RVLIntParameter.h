#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"

#include <cstdint>
#include <string>

namespace RVL {

// An int-valued parameter, the twin of the float parameter: the animated value is the sequence's
// curve truncated toward zero; Validate keeps every value.
class TAVREL3D_KERNEL_API PIntParameter : public PParameter {
public:
  class TAVREL3D_KERNEL_API PInterface : public PParameter::PInterface {
  public:
    PInterface(PIntParameter &owner, const std::string caption, Parameter_Kind kind);
    PInterface(PIntParameter &owner, const PInterface &other);
    ~PInterface() override;

    // Throws "bad track - Caption mismatched" for another caption and "track overwrite" when the
    // parameter has a track; otherwise the parameter takes the track over.
    void InsertIntTrack(const std::string &caption, PIntTrack &track) override;
    Insert_Result CanInsertIntTrack(const std::string &caption, PIntTrack &track) override;
    PParameter &Owner() override;
    std::uint32_t TrackId() const override;

  private:
    PIntParameter &FOwner;
  };

  PIntParameter(const std::string &caption, Parameter_Kind kind);
  PIntParameter(const std::string &caption, int value, Parameter_Kind kind);
  PIntParameter(const PIntParameter &rhs);
  ~PIntParameter() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PIntTrack *Track() const override { return FTrack; }
  PInterface &Interface() override { return FInterface; }
  virtual int Validate(int value, int frame) const;

  int Value(int frame) const;
  void SetValue(int value, int frame);

  void SetTrack(PIntTrack *track);
  void RegisterTrack(PIntTrack *rhs);
  void UnregisterTrack(PIntTrack *rhs);

private:
  int FValue;
  PIntTrack *FTrack;
  PInterface FInterface;
};

} // namespace RVL
