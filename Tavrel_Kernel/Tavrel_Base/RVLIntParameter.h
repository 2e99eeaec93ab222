#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

#include <cstdint>
#include <string>

namespace RVL {

class PIntParameter;

// The int kind of parameter, for the code that the parameter kinds share.
struct TAVREL3D_KERNEL_API PIntParameterTypes {
  using Parameter = PIntParameter;
  using Track = PIntTrack;
  using Value = int;
  static constexpr std::uint32_t ParameterId = idIntParameter;
  static constexpr std::uint32_t TrackId = idIntTrack;
  static constexpr const char *Unit = "RVLIntParameter";
  static constexpr const char *CaptionMismatch = "bad track - Caption mismatched";
  static constexpr const char *TrackCast = "dynamic_cast<PIntTrack *>(Track) != NULL";
};

extern template class PTemplateParameterInterface<PIntParameterTypes>;
extern template class PTemplateParameter<PIntParameterTypes>;

// The program's view of a int parameter, its PIntParameter::PInterface: a base of the parameter.
class TAVREL3D_KERNEL_API PIntParameterInterface
    : public PTemplateParameterInterface<PIntParameterTypes> {
public:
  PIntParameterInterface(PCaption caption, Parameter_Kind kind);
  PIntParameterInterface(const PIntParameterInterface &other);
  ~PIntParameterInterface() override;

  // Throws "bad track - Caption mismatched" for another caption and "track overwrite" when the
  // parameter has a track; otherwise the parameter takes the track over.
  void InsertIntTrack(const std::string &caption, PIntTrack &track) override;
  // irCaptionMismatch, else irOccupied, else irOk; the track is not examined.
  Insert_Result CanInsertIntTrack(const std::string &caption, PIntTrack &track) override;
};

// An int-valued parameter, the twin of the float parameter: the animated value is the sequence's
// curve truncated toward zero; Validate keeps every value.
class TAVREL3D_KERNEL_API PIntParameter : public PTemplateParameter<PIntParameterTypes>,
                                          private PIntParameterInterface {
public:
  using Parameter_Kind = PParameter::Parameter_Kind;

  // An interface that a derived parameter keeps apart from itself and answers with in place of
  // its own (from its Interface()), as a parameter that refuses some tracks does; it holds its
  // parameter.
  class TAVREL3D_KERNEL_API PInterface : public PIntParameterInterface {
  public:
    PInterface(PIntParameter &owner, PCaption caption, Parameter_Kind kind);
    PInterface(PIntParameter &owner, const PInterface &other);
    ~PInterface() override;

    PParameter &Owner() override;

  private:
    PIntParameter &FOwner;
  };

  PIntParameter(PCaption caption, Parameter_Kind kind);
  PIntParameter(PCaption caption, int value, Parameter_Kind kind);
  // A deep copy: the copy gets a clone of the source's track.
  PIntParameter(const PIntParameter &rhs);
  // Detaches and deletes the track.
  ~PIntParameter() noexcept(false) override;

  PIntParameterInterface &Interface() override { return *this; }

  // With a frame of 0 or more and a track that has keys, the validated curve value; otherwise the
  // plain value. The frame -1 always reads the plain value.
  int Value(int frame) const;

private:
  // The interface reaches its parameter through this base.
  friend class PTemplateParameterInterface<PIntParameterTypes>;
};

} // namespace RVL
