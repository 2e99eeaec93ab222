#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace RVL {

class PFloatParameter;

// The float kind of parameter, for the code that the parameter kinds share.
struct TAVREL3D_KERNEL_API PFloatParameterTypes {
  using Parameter = PFloatParameter;
  using Track = PFloatTrack;
  using Value = double;
  static constexpr std::uint32_t ParameterId = idFloatParameter;
  static constexpr std::uint32_t TrackId = idFloatTrack;
  static constexpr const char *Unit = "RVLFloatParameter";
  static constexpr const char *CaptionMismatch = "bad track - mismatched caption";
  static constexpr const char *TrackCast = "dynamic_cast<PFloatTrack *>(Track) != NULL";
};

extern template class PTemplateParameterInterface<PFloatParameterTypes>;
extern template class PTemplateParameter<PFloatParameterTypes>;

// The program's view of a float parameter, its PFloatParameter::PInterface: a base of the
// parameter.
class TAVREL3D_KERNEL_API PFloatParameterInterface
    : public PTemplateParameterInterface<PFloatParameterTypes> {
public:
  PFloatParameterInterface(PCaption caption, Parameter_Kind kind);
  PFloatParameterInterface(const PFloatParameterInterface &other);
  ~PFloatParameterInterface() override;

  // Throws "bad track - mismatched caption" for another caption and "track overwrite" when the
  // parameter has a track; otherwise the parameter takes the track over.
  void InsertFloatTrack(const std::string &caption, PFloatTrack &track) override;
  // irCaptionMismatch, else irOccupied, else irOk; the track is not examined.
  Insert_Result CanInsertFloatTrack(const std::string &caption, PFloatTrack &track) override;
};

// A double-valued parameter: the way the whole program reads and writes geometry and settings at
// a frame. Values never raise errors: Validate clamps them, to [-1e7, 1e7] here and to tighter
// bounds in derived classes. Keys and values read from files are stored as they are and clamped
// each time they are read through Value.
class TAVREL3D_KERNEL_API PFloatParameter : public PTemplateParameter<PFloatParameterTypes>,
                                            private PFloatParameterInterface {
public:
  using Parameter_Kind = PParameter::Parameter_Kind;

  // An interface that a derived parameter keeps apart from itself and answers with in place of
  // its own (from its Interface()), as a parameter that refuses some tracks does; it holds its
  // parameter.
  class TAVREL3D_KERNEL_API PInterface : public PFloatParameterInterface {
  public:
    PInterface(PFloatParameter &owner, PCaption caption, Parameter_Kind kind);
    PInterface(PFloatParameter &owner, const PInterface &other);
    ~PInterface() override;

    PParameter &Owner() override;

  private:
    PFloatParameter &FOwner;
  };

  PFloatParameter(PCaption caption, Parameter_Kind kind);
  PFloatParameter(PCaption caption, double value, Parameter_Kind kind);
  // A deep copy: the copy gets a clone of the source's track.
  PFloatParameter(const PFloatParameter &rhs);
  // Detaches and deletes the track.
  ~PFloatParameter() noexcept(false) override;

  // Reads values of files older than 10121 as float.
  void Load(PFiler &filer) override;
  PFloatParameterInterface &Interface() override { return *this; }
  // Maps a candidate value to the value the parameter may hold.
  double Validate(double value, int frame) const override;

  // With a frame of 0 or more and a track that has keys, the validated curve value; otherwise the
  // validated plain value. The frame -1 always reads the plain value.
  double Value(int frame) const;

  // Writes each parameter's chunk in turn, the bytes filer << each gives; those without a track
  // are each one value, and a run of them goes in one piece (PFiler::WriteValueChunks).
  static void SaveEach(PFiler &filer, std::initializer_list<const PFloatParameter *> parameters);

private:
  // The interface reaches its parameter through this base.
  friend class PTemplateParameterInterface<PFloatParameterTypes>;
};

} // namespace RVL
