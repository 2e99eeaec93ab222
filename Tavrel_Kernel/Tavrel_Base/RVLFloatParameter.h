#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"

#include <cstdint>
#include <string>

namespace RVL {

// A double-valued parameter: the way the whole program reads and writes geometry and settings at
// a frame. Values never raise errors: Validate clamps them, to [-1e7, 1e7] here and to tighter
// bounds in derived classes. Keys and values read from files are stored as they are and clamped
// each time they are read through Value.
class TAVREL3D_KERNEL_API PFloatParameter : public PParameter {
public:
  class TAVREL3D_KERNEL_API PInterface : public PParameter::PInterface {
  public:
    PInterface(PFloatParameter &owner, const std::string caption, Parameter_Kind kind);
    PInterface(PFloatParameter &owner, const PInterface &other);
    ~PInterface() override;

    // Throws "bad track - mismatched caption" for another caption and "track overwrite" when the
    // parameter has a track; otherwise the parameter takes the track over.
    void InsertFloatTrack(const std::string &caption, PFloatTrack &track) override;
    // irCaptionMismatch, else irOccupied, else irOk; the track is not examined.
    Insert_Result CanInsertFloatTrack(const std::string &caption, PFloatTrack &track) override;
    PParameter &Owner() override;
    std::uint32_t TrackId() const override;

  private:
    PFloatParameter &FOwner;
  };

  PFloatParameter(const std::string &caption, Parameter_Kind kind);
  PFloatParameter(const std::string &caption, double value, Parameter_Kind kind);
  // A deep copy: the copy gets a clone of the source's track.
  PFloatParameter(const PFloatParameter &rhs);
  // Detaches and deletes the track.
  ~PFloatParameter() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PFloatTrack *Track() const override { return FTrack; }
  PInterface &Interface() override { return FInterface; }
  // Maps a candidate value to the value the parameter may hold.
  virtual double Validate(double value, int frame) const;

  // With a frame of 0 or more and a track that has keys, the validated curve value; otherwise the
  // validated plain value. The frame -1 always reads the plain value.
  double Value(int frame) const;
  // With a frame of 0 or more and a track that has a sequence, sets or makes the key at the frame
  // (unvalidated); otherwise the plain value becomes Validate(value, frame).
  void SetValue(double value, int frame);

  // Attaches a track, registering the new one before releasing the old one, which is not
  // deleted: whoever detaches a track takes it over.
  void SetTrack(PFloatTrack *track);
  void RegisterTrack(PFloatTrack *rhs);
  void UnregisterTrack(PFloatTrack *rhs);

private:
  double FValue;
  PFloatTrack *FTrack;
  PInterface FInterface;
};

} // namespace RVL
