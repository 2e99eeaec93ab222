#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLCaption.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace RVL {

class PTrack;
class PFloatTrack;
class PIntTrack;
class PBooleanTrack;
template <class Types> class PTemplateParameter;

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
    PInterface(PCaption caption, Parameter_Kind kind);
    PInterface(const PInterface &rhs);
    PInterface &operator=(const PInterface &) = delete;
    // As its parameter's, of which it is a base.
    virtual ~PInterface() noexcept(false);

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
    const std::string &Caption() const {
      return *reinterpret_cast<const std::string *>(FCaptionAndKind & ~KindBits);
    }
    Parameter_Kind ParameterKind() const {
      return static_cast<Parameter_Kind>(FCaptionAndKind & KindBits);
    }
    // The frame of the last key of the parameter's track, or -1 when it has no track, no
    // sequence or no key.
    int HighestFrame();

  private:
    // The kind lives in the low bits of the caption's address, which a kept text's alignment
    // leaves zero: with its vptr, this word is the whole interface, carried by every parameter
    // of the scene.
    static constexpr std::uintptr_t KindBits = 7;
    static_assert(alignof(std::string) > KindBits, "a kept text leaves room for the kind");

    void Keep(const std::string &caption, Parameter_Kind kind) {
      FCaptionAndKind =
          reinterpret_cast<std::uintptr_t>(&caption) | static_cast<std::uintptr_t>(kind);
    }

    // A kept text, shared with every parameter of the same caption, and the kind.
    std::uintptr_t FCaptionAndKind;
  };

  using Parameter_Kind = PInterface::Parameter_Kind;

  PParameter() = default;
  PParameter(const PParameter &rhs) = default;
  PParameter &operator=(const PParameter &) = delete;
  ~PParameter() noexcept(false) override;

  // The track that animates the parameter, or null.
  virtual PTrack *Track() const = 0;
  virtual PInterface &Interface() = 0;

  // How many parameters of the process hold a track now. A parameter takes and lets go of its
  // track through PTemplateParameter::SetTrack alone, which keeps the count: while it is 0, a
  // walk over any scene's parameters finds no key, and a save need not make that walk.
  static std::size_t HoldingTrack();

protected:
  // Called by SetTrack as a parameter takes its first track (true) or lets its track go.
  static void NoteHoldingTrack(bool Holding);
};

// The check of code that several kinds share (parameters, tracks, sequences): its text names the
// unit of the kind whose behaviour the code implements, as that kind's own code would.
inline void CheckInUnit(const char *unit, int line, bool condition, const char *text) {
  if (!condition)
    FailCheck(text, unit, line);
}

// The float, int and boolean parameters differ in their value type and in how they read their
// value at a frame; the rest is one piece of code. `Types` names the kind: Parameter (the class
// deriving from the template), Track, Value, the class ids ParameterId and TrackId, Unit, the
// unit that the kind's error texts name, CaptionMismatch, its text for a track of another caption,
// and TrackCast, the text of its check that a loaded track has its kind. The code is instantiated
// once, in the kernel, for the three kinds.

// The part of a parameter's interface that does not name its kind; each kind adds the
// double-dispatch operations that carry its name. A parameter's own interface is a base of the
// parameter, so that it reaches its owner without holding a reference to it: a parameter is as
// small as it can be, and a scene holds tens of them per object. An interface that a derived
// parameter keeps apart from itself (the kind's PInterface) holds its parameter instead.
template <class Types>
class TAVREL3D_KERNEL_API PTemplateParameterInterface : public PParameter::PInterface {
public:
  using PParameterClass = typename Types::Parameter;

  PTemplateParameterInterface(PCaption caption, Parameter_Kind kind);
  PTemplateParameterInterface(const PTemplateParameterInterface &other);
  ~PTemplateParameterInterface() override;

  // The parameter of which this interface is the base.
  PParameter &Owner() override;
  std::uint32_t TrackId() const override;

protected:
  // irCaptionMismatch, else irOccupied, else irOk; the track is not examined.
  Insert_Result CanTakeTrack(const std::string &caption);
  // Throws CaptionMismatch for another caption and "track overwrite" when the parameter has a
  // track; otherwise the parameter takes the track over.
  void TakeTrack(const std::string &caption, typename Types::Track &track);

private:
  PParameterClass &Parameter() { return static_cast<PParameterClass &>(Owner()); }
};

// A parameter of one kind: a plain value and at most one track of its kind, which it owns.
template <class Types> class TAVREL3D_KERNEL_API PTemplateParameter : public PParameter {
public:
  using PTrackClass = typename Types::Track;
  using PValue = typename Types::Value;

  // Detaches and deletes the track.
  ~PTemplateParameter() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Reads the plain value as stored, then the track if one follows.
  void Load(PFiler &filer) override;
  PTrackClass *Track() const override { return FTrack; }
  // The plain value as stored and saved, before Validate.
  PValue StoredValue() const { return FValue; }
  // Maps a candidate value to the value the parameter may hold; here every value is kept.
  virtual PValue Validate(PValue value, int frame) const;

  // With a frame of 0 or more and a track that has a sequence, sets or makes the key at the frame
  // (unvalidated); otherwise the plain value becomes Validate(value, frame).
  void SetValue(PValue value, int frame);

  // Attaches a track, registering the new one before releasing the old one, which is not
  // deleted: whoever detaches a track takes it over.
  void SetTrack(PTrackClass *track);
  void RegisterTrack(PTrackClass *rhs);
  void UnregisterTrack(PTrackClass *rhs);

protected:
  // The plain value is the value type's zero; a value passed to a kind's constructor is set by
  // that constructor, so that the kind's own Validate applies.
  PTemplateParameter();
  // A deep copy: the copy gets a clone of the source's track.
  PTemplateParameter(const PTemplateParameter &rhs);

  // The part of Load after the plain value.
  void LoadTrack(PFiler &filer);

  PValue FValue;

private:
  PTrackClass *FTrack;
};

} // namespace RVL
