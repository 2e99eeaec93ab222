#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>
#include <string>

namespace RVL {

class PTrack;
class PFloatTrack;
class PIntTrack;
class PBooleanTrack;

// One animatable value of a scene item (a radius, a camera angle, one component of a vector or a
// colour). A parameter holds a plain value and may own one track that animates it; the frame -1
// always addresses the plain value. Its interface object carries the caption under which the
// program shows and finds it, and the kind that tells the program what a change disturbs.
class TAVREL3D_KERNEL_API PParameter : public PPersistent {
public:
  // The program's view of a parameter. Tracks attach themselves by double dispatch: a track's
  // interface calls the insertion operation of its own kind, and every kind a parameter does not
  // take is refused here, in the base.
  class TAVREL3D_KERNEL_API PInterface {
  public:
    enum Parameter_Kind : std::int8_t {
      pkRenderControl = 0, // only the rendered script uses the value
      pkTexture = 1,       // texture-axis transforms
      pkColor = 2,         // colour components
      pkShape = 3,         // the object's own shape and settings
      pkGeometric = 4      // placement transforms
    };

    // Fails the check "AKind >= pkRenderControl && AKind <= pkGeometric" for a kind out of range.
    PInterface(const std::string caption, Parameter_Kind kind);
    PInterface(const PInterface &rhs);
    PInterface &operator=(const PInterface &) = delete;
    virtual ~PInterface();

    virtual void SetCaption(const std::string &caption);
    // The refusals of every track kind: "mismatched parameter track" and irNotAccepted.
    virtual void InsertFloatTrack(const std::string &caption, PFloatTrack &track);
    virtual Insert_Result CanInsertFloatTrack(const std::string &caption, PFloatTrack &track);
    virtual void InsertIntTrack(const std::string &caption, PIntTrack &track);
    virtual Insert_Result CanInsertIntTrack(const std::string &caption, PIntTrack &track);
    virtual void InsertBooleanTrack(const std::string &caption, PBooleanTrack &track);
    virtual Insert_Result CanInsertBooleanTrack(const std::string &caption, PBooleanTrack &track);
    // The parameter this interface belongs to.
    virtual PParameter &Owner() = 0;
    // The class id of the track kind that can animate the parameter.
    virtual std::uint32_t TrackId() const = 0;

    // Captions are compared exactly: case-sensitive, whole string.
    const std::string &Caption() const { return FCaption; }
    Parameter_Kind ParameterKind() const { return FKind; }
    // The frame of the last key of the parameter's track, or -1 when it has no track, no
    // sequence or no key.
    int HighestFrame();

  private:
    Parameter_Kind FKind;
    std::string FCaption;
  };

  using Parameter_Kind = PInterface::Parameter_Kind;

  PParameter() = default;
  PParameter(const PParameter &rhs) = default;
  PParameter &operator=(const PParameter &) = delete;
  ~PParameter() noexcept(false) override;

  // The track that animates the parameter, or null.
  virtual PTrack *Track() const = 0;
  virtual PInterface &Interface() = 0;
};

} // namespace RVL
