#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

#include <cstdint>
#include <string>

namespace RVL {

class PBooleanParameter;

// The boolean kind of parameter, for the code that the parameter kinds share.
struct TAVREL3D_KERNEL_API PBooleanParameterTypes {
  using Parameter = PBooleanParameter;
  using Track = PBooleanTrack;
  using Value = bool;
  static constexpr std::uint32_t ParameterId = idBooleanParameter;
  static constexpr std::uint32_t TrackId = idBooleanTrack;
  static constexpr const char *Unit = "RVLBooleanParameter";
  static constexpr const char *CaptionMismatch = "bad track - mismatched caption";
  static constexpr const char *TrackCast = "dynamic_cast<PBooleanTrack *>(Track) != NULL";
};

extern template class PTemplateParameterInterface<PBooleanParameterTypes>;
extern template class PTemplateParameter<PBooleanParameterTypes>;

// The program's view of a boolean parameter, its PBooleanParameter::PInterface: a base of the
// parameter.
class TAVREL3D_KERNEL_API PBooleanParameterInterface
    : public PTemplateParameterInterface<PBooleanParameterTypes> {
public:
  PBooleanParameterInterface(PCaption caption, Parameter_Kind kind);
  PBooleanParameterInterface(const PBooleanParameterInterface &other);
  ~PBooleanParameterInterface() override;

  // Throws "bad track - mismatched caption" for another caption and "track overwrite" when the
  // parameter has a track; otherwise the parameter takes the track over.
  void InsertBooleanTrack(const std::string &caption, PBooleanTrack &track) override;
  // irCaptionMismatch, else irOccupied, else irOk; the track is not examined.
  Insert_Result CanInsertBooleanTrack(const std::string &caption, PBooleanTrack &track) override;
};

// A boolean parameter, the twin of the float parameter: the animated value is true where the
// sequence's curve is not zero; Validate keeps every value.
class TAVREL3D_KERNEL_API PBooleanParameter : public PTemplateParameter<PBooleanParameterTypes>,
                                              private PBooleanParameterInterface {
public:
  using Parameter_Kind = PParameter::Parameter_Kind;

  // An interface that a derived parameter keeps apart from itself and answers with in place of
  // its own (from its Interface()), as a parameter that refuses some tracks does; it holds its
  // parameter.
  class TAVREL3D_KERNEL_API PInterface : public PBooleanParameterInterface {
  public:
    PInterface(PBooleanParameter &owner, PCaption caption, Parameter_Kind kind);
    PInterface(PBooleanParameter &owner, const PInterface &other);
    ~PInterface() override;

    PParameter &Owner() override;

  private:
    PBooleanParameter &FOwner;
  };

  PBooleanParameter(PCaption caption, Parameter_Kind kind);
  PBooleanParameter(PCaption caption, bool value, Parameter_Kind kind);
  // A deep copy: the copy gets a clone of the source's track.
  PBooleanParameter(const PBooleanParameter &rhs);
  // Detaches and deletes the track.
  ~PBooleanParameter() noexcept(false) override;

  PBooleanParameterInterface &Interface() override { return *this; }

  // With a frame of 0 or more and a track that has keys, the validated curve value; otherwise the
  // plain value. The frame -1 always reads the plain value.
  bool Value(int frame) const;

private:
  // The interface reaches its parameter through this base.
  friend class PTemplateParameterInterface<PBooleanParameterTypes>;
};

} // namespace RVL
