#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"

#include <cstdint>
#include <string>

namespace RVL {

// The program's dialog classes for tracks and keys; the kernel only stores and returns pointers to
// them.
class TRVLCustomTrackDialog;
class TRVLCustomKeyDialog;
class TRVLCustomKeysDialog;

class PSequence;
class PFloatSequence;
class PIntSequence;
class PBooleanSequence;

// What the program hands over when it registers a track kind: the glyph of the kind and the
// dialogs that edit its tracks, single keys and several keys (each may be null).
struct TAVREL3D_KERNEL_API PTrackInterfaceInfoInitStruct {
  int ImageIndex;
  TRVLCustomTrackDialog *TrackDialog;
  TRVLCustomKeyDialog *KeyDialog;
  TRVLCustomKeysDialog *KeysDialog;
};

// The record of one track kind, owned by the kind's factory and shared by all its tracks.
class TAVREL3D_KERNEL_API PTrackInterfaceInfo : public PInterfaceInfo {
public:
  explicit PTrackInterfaceInfo(const PTrackInterfaceInfoInitStruct &init);
  PTrackInterfaceInfo(const PTrackInterfaceInfo &) = delete;
  PTrackInterfaceInfo &operator=(const PTrackInterfaceInfo &) = delete;
  ~PTrackInterfaceInfo() override;

  TRVLCustomTrackDialog *Dialog() const { return FTrackDialog; }
  TRVLCustomKeyDialog *KeyDialog() const { return FKeyDialog; }
  TRVLCustomKeysDialog *KeysDialog() const { return FKeysDialog; }
  // The glyph of the kind in the program's image list; the track factories answer their
  // GetImageIndex with it.
  int ImageIndex() const { return FImageIndex; }

private:
  TRVLCustomTrackDialog *FTrackDialog;
  TRVLCustomKeyDialog *FKeyDialog;
  TRVLCustomKeysDialog *FKeysDialog;
  int FImageIndex;
};

// What animates one parameter: attached to at most one parameter, which owns it, and owning at
// most one sequence of keys. A track without sequence, or whose sequence has no key, is empty and
// its parameter reads its plain value.
class TAVREL3D_KERNEL_API PTrack : public PPersistent {
public:
  // The program's view of a track: attaching it to a parameter and a sequence to it by double
  // dispatch, and moving values between the parameter and the keys. A track kind accepts only the
  // sequence kind of its own; the other kinds are refused here, in the base.
  class TAVREL3D_KERNEL_API PInterface {
  public:
    explicit PInterface(const PTrackInterfaceInfo &info);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    virtual ~PInterface();

    virtual Insert_Result CanInsertTo(const std::string &caption,
                                      PParameter::PInterface &parameter) = 0;
    virtual void InsertTo(const std::string &caption, PParameter::PInterface &parameter) = 0;
    // Refused with "unknown sequence" and irNotAccepted unless the track kind takes the sequence.
    virtual void InsertFloatSequence(PFloatSequence &sequence);
    virtual Insert_Result CanInsertFloatSequence(PFloatSequence &sequence);
    virtual void InsertIntSequence(PIntSequence &sequence);
    virtual Insert_Result CanInsertIntSequence(PIntSequence &sequence);
    virtual void InsertBooleanSequence(PBooleanSequence &sequence);
    virtual Insert_Result CanInsertBooleanSequence(PBooleanSequence &sequence);
    virtual PTrack &Owner() const = 0;
    // The animated parameter, or null.
    virtual PParameter *Parent() const = 0;
    virtual std::uint32_t SequenceIdentifier() const = 0;
    // Puts the first key, holding the parameter's plain value, at the frame into the track's new,
    // empty sequence.
    virtual void InitSequence(int frame) = 0;
    // A new, empty sequence of the track's kind; the caller owns it.
    virtual PSequence *CreateSequence() const = 0;
    // Detaches the track from its parameter, if any; the caller then owns the track.
    virtual void DetachFromParent() = 0;
    // Stores the parameter's plain value into the existing key at the frame.
    virtual void CopyParamValueToKey(int frame) = 0;
    // Makes the parameter's value at the frame its plain value.
    virtual void CopyInterpolatedValueToParam(int frame) = 0;

    const PTrackInterfaceInfo &Info() const { return FInfo; }
    // The frame of the last key, or -1 without sequence or keys.
    int HighestFrame() const;

  private:
    const PTrackInterfaceInfo &FInfo;
  };

  PTrack() = default;
  PTrack(const PTrack &rhs) = default;
  PTrack &operator=(const PTrack &) = delete;
  ~PTrack() noexcept(false) override;

  // Detaches the sequence when it is the track's own; deletes nothing.
  virtual void DoRemoveSequence(PSequence *sequence) = 0;
  virtual PInterface &Interface() = 0;
  // A deep copy without parent.
  virtual PTrack *Clone() const = 0;
  virtual PSequence *Sequence() const = 0;

  // Detaches the track's own sequence and hands it to the caller.
  void RemoveSequence(PSequence *rhs);
  // True without sequence or when the sequence has no key.
  bool IsEmpty() const;

protected:
  // The two halves of attaching a sequence: registering fails with "registration failed - owned
  // subject" for a sequence that has a track, unregistering with "unregistration failed - not
  // owned subject" for one of another track.
  void RegisterSequence(PSequence *rhs);
  void UnregisterSequence(PSequence *rhs);
};

// The float, int and boolean tracks differ only in the classes they connect, so one piece of code
// serves all three. `Types` names the kind: Track (the class deriving from the template),
// Sequence, Parameter and Key, the class ids TrackId and SequenceId, and Unit, the unit that the
// kind's error texts name. The code is instantiated once, in the kernel, for the three kinds.

// The part of a track's interface that does not name its kind; each kind adds the double-dispatch
// operations that carry its name.
template <class Types>
class TAVREL3D_KERNEL_API PTemplateTrackInterface : public PTrack::PInterface {
public:
  using PTrackClass = typename Types::Track;

  PTemplateTrackInterface(PTrackClass &owner, const PTrackInterfaceInfo &info);
  ~PTemplateTrackInterface() override;

  PTrack &Owner() const override;
  PParameter *Parent() const override;
  std::uint32_t SequenceIdentifier() const override;
  void InitSequence(int frame) override;
  PSequence *CreateSequence() const override;
  void DetachFromParent() override;
  void CopyParamValueToKey(int frame) override;
  void CopyInterpolatedValueToParam(int frame) override;

protected:
  // irOk when the track has no sequence or `sequence` is its own, else irOccupied.
  Insert_Result CanTakeSequence(typename Types::Sequence &sequence) const;
  // Takes the sequence over; its own sequence again changes nothing; any other throws
  // "sequence overwrite".
  void TakeSequence(typename Types::Sequence &sequence);
  PTrackClass &TrackOwner() const { return FOwner; }

private:
  PTrackClass &FOwner;
};

// The track of one kind: it owns at most one sequence of its kind and is owned by at most one
// parameter of its kind. It must be detached from its parameter before it is deleted (the check
// "FParent == NULL"); it deletes its own sequence.
template <class Types> class TAVREL3D_KERNEL_API PTemplateTrack : public PTrack {
public:
  using PSequenceClass = typename Types::Sequence;
  using PParameterClass = typename Types::Parameter;

  ~PTemplateTrack() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  void DoRemoveSequence(PSequence *sequence) override;
  PSequenceClass *Sequence() const override { return FSequence; }

  // Attaches a sequence, registering the new one before releasing the old one, which is not
  // deleted.
  void SetSequence(PSequenceClass *sequence);
  // The animated parameter, or null.
  PParameterClass *Parent() const;

protected:
  PTemplateTrack();
  // No parent, a clone of the source's sequence.
  PTemplateTrack(const PTemplateTrack &rhs);

private:
  // The parameter of the kind attaches and detaches its track.
  template <class> friend class PTemplateParameter;
  // Kept as the base class: the parameter's shared code registers a track while the parameter is
  // still being copied, before it is a PParameterClass; Parent converts once it is one.
  PParameter *FParent;
  PSequenceClass *FSequence;
};

} // namespace RVL
