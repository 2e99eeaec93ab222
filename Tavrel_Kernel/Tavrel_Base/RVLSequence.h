#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace RVL {

class PKey;
class PFloatKey;
class PIntKey;
class PBooleanKey;

// The keys of one track, ordered by frame, and the animated value they give at any frame. A
// sequence owns its keys; a key's frame is its place in the sequence. A sequence without keys holds
// no map.
class TAVREL3D_KERNEL_API PSequence : public PPersistent {
public:
  // The program's view of a sequence: attaching it to a track and keys to it by double dispatch.
  // A sequence kind accepts only keys of its own kind; the other kinds are refused here.
  class TAVREL3D_KERNEL_API PInterface {
  public:
    PInterface();
    PInterface(const PInterface &rhs);
    PInterface &operator=(const PInterface &) = delete;
    virtual ~PInterface();

    // Adds a key at the frame that keeps the curve's present value there. Throws "key overwrite"
    // when the frame has a key and "unitialized sequence" when there are no keys.
    virtual void InsertInterpolatedKey(int frame) = 0;
    // Detaches the sequence from its track, if any; the caller then owns the sequence.
    virtual void DetachFromParent();
    virtual void InsertTo(PTrack::PInterface &track) = 0;
    virtual Insert_Result CanInsertTo(PTrack::PInterface &track) = 0;
    // Refused with "unknown key" and (irNotAccepted, -1) unless the sequence takes the key kind.
    virtual void InsertFloatKey(int frame, PFloatKey &key);
    virtual InsertResult CanInsertFloatKey(int frame, PFloatKey &key);
    virtual void InsertIntKey(int frame, PIntKey &key);
    virtual InsertResult CanInsertIntKey(int frame, PIntKey &key);
    virtual void InsertBooleanKey(int frame, PBooleanKey &key);
    virtual InsertResult CanInsertBooleanKey(int frame, PBooleanKey &key);
    virtual PSequence &Owner() const = 0;
    // A new key of the sequence's kind, made by its default constructor; the caller owns it.
    virtual PKey *CreateKey() const = 0;

    // Whether the program shows the sequence expanded; copied with the sequence, never saved.
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool value) { FExpanded = value; }
    // Whether the keys at `frames` can all move by `offset` within the frames 0 .. frameCount - 1
    // without landing on a key that stays. Whether the frames hold keys is not examined.
    bool CanMoveKeys(const std::set<int> &frames, int frameCount, int offset);

  private:
    bool FExpanded;
  };

  PSequence();
  // The copy has no track.
  PSequence(const PSequence &rhs);
  PSequence &operator=(const PSequence &) = delete;
  ~PSequence() noexcept(false) override;

  // The step of RemoveKey that each sequence supplies.
  virtual void DoRemoveKey(PKey *key) = 0;
  virtual PInterface *Interface() = 0;
  // The track that holds the sequence, or null.
  virtual PTrack *Parent() const { return FParent; }
  virtual PSequence *Clone() const = 0;
  virtual int Count() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual bool HasKey(int frame) const = 0;
  // Takes the key at the frame out of the sequence; the caller owns it from then on.
  virtual void RemoveKeyFromFrame(int frame) = 0;
  // Append key frames in ascending order, without clearing the vector: all of them, or those
  // with first <= frame <= last (nothing when first > last).
  virtual void GetKeys(std::vector<int> &frames) const = 0;
  virtual void GetKeys(std::vector<int> &frames, int first, int last) const = 0;
  // The key at the frame, or null.
  virtual PKey *GetKey(int frame) const = 0;
  // The frame of the last (first) key; -1 without keys.
  virtual int HighestFrame() const = 0;
  virtual int LowestFrame() const = 0;
  // The extremes of the curve; false, leaving both values alone, without keys.
  virtual bool GetMaxAndMinValues(double &maximum, double &minimum) const = 0;

  // Takes the key out of the sequence without deleting it; the caller owns it from then on.
  void RemoveKey(PKey *rhs);

protected:
  // The two halves of owning a key: registering fails with "registration failed - owned subject"
  // for a key in a sequence, unregistering with "unregistration failed - not owned subject" for a
  // key of another sequence.
  void RegisterKey(PKey *rhs);
  void UnregisterKey(PKey *rhs);

private:
  friend class PTrack;
  PTrack *FParent;
};

// The sequence kinds share their interface, and the int and boolean kinds also their keeping of
// keys; `Types` names the kind: Sequence (the class deriving from the template), Key, Value, the
// class id SequenceId, Unit, the unit that the kind's error texts name, the lines of the texts
// that differ between the kinds (KeyOverwriteLine, UninitializedLine, LoadLine), CurveValue (a
// key's value on the curve) and InterpolatedValue (the value of a key made from a curve value).
// The code is instantiated once, in the kernel, for the kinds.

// The part of a sequence's interface that does not name its kind; each kind adds the
// double-dispatch operations that carry its name.
template <class Types>
class TAVREL3D_KERNEL_API PTemplateSequenceInterface : public PSequence::PInterface {
public:
  using PSequenceClass = typename Types::Sequence;

  explicit PTemplateSequenceInterface(PSequenceClass &owner);
  PTemplateSequenceInterface(const PTemplateSequenceInterface &rhs, PSequenceClass &owner);
  ~PTemplateSequenceInterface() override;

  // The new key takes InterpolatedValue of the curve's value at the frame.
  void InsertInterpolatedKey(int frame) override;
  PSequence &Owner() const override;
  PKey *CreateKey() const override;

protected:
  // (irOccupied, -1) when the frame has a key, else (irOk, frame); the key is not examined.
  InsertResult CanTakeKey(int frame) const;
  void TakeKey(int frame, typename Types::Key &key);
  PSequenceClass &SequenceOwner() const { return FOwner; }

private:
  PSequenceClass &FOwner;
};

// A sequence whose keys sit in a map by frame and whose curve runs linearly from key to key;
// before the first key it holds the first key's value, after the last key the last one's.
template <class Types> class TAVREL3D_KERNEL_API PTemplateSequence : public PSequence {
public:
  using PKeyClass = typename Types::Key;
  using PValue = typename Types::Value;

  // Removes and deletes every key.
  ~PTemplateSequence() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Reads into a sequence without keys.
  void Load(PFiler &filer) override;
  void DoRemoveKey(PKey *key) override;
  int Count() const override;
  bool IsEmpty() const override;
  bool HasKey(int frame) const override;
  void RemoveKeyFromFrame(int frame) override;
  void GetKeys(std::vector<int> &frames) const override;
  void GetKeys(std::vector<int> &frames, int first, int last) const override;
  PKey *GetKey(int frame) const override;
  int HighestFrame() const override;
  int LowestFrame() const override;

  // Inserts a free key at the frame and owns it. Throws "key overwrite" for a taken frame.
  void InsertKey(PKeyClass *key, int frame);
  // Sets the value of the key at the frame, or adds a key there.
  void SetKey(PValue value, int frame);
  // The curve's value at the frame; the sequence must have keys.
  double GetValue(int frame) const;

protected:
  using PKeyMap = std::map<int, PKeyClass *>;

  PTemplateSequence();
  // Clones every key; the copy has no track.
  PTemplateSequence(const PTemplateSequence &rhs);

  // Null exactly when there is no key.
  std::unique_ptr<PKeyMap> FKeys;
};

} // namespace RVL
