#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace RVL {

class PFloatKey;
class PFloatSequence;

// The float kind of sequence, for the interface code that the sequence kinds share.
struct TAVREL3D_KERNEL_API PFloatSequenceTypes {
  using Sequence = PFloatSequence;
  using Key = PFloatKey;
  static constexpr const char *Unit = "RVLFloatSequence";
  static constexpr int KeyOverwriteLine = 524;
  static constexpr int UninitializedLine = 528;
  // A new key takes the curve's value as it is.
  static double InterpolatedValue(double curve) { return curve; }
};

extern template class PTemplateSequenceInterface<PFloatSequenceTypes>;

// The keys of a float track and the curve through them. Each key's interpolation kind shapes the
// segment up to the next key; before the first key the curve holds the first key's value, after
// the last key the last one's. The value at a frame is read from a compact copy of the keys'
// frames, values and kinds: a table by frame leads to the few keys around the frame, so the cost
// hardly grows with the number of keys and stays logarithmic however the keys bunch together.
class TAVREL3D_KERNEL_API PFloatSequence : public PSequence {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTemplateSequenceInterface<PFloatSequenceTypes> {
  public:
    explicit PInterface(PFloatSequence &owner);
    PInterface(const PInterface &rhs, PFloatSequence &owner);
    ~PInterface() override;

    void InsertTo(PTrack::PInterface &track) override;
    Insert_Result CanInsertTo(PTrack::PInterface &track) override;
    void InsertFloatKey(int frame, PFloatKey &key) override;
    // (irOccupied, -1) when the frame has a key, else (irOk, frame); the key is not examined.
    InsertResult CanInsertFloatKey(int frame, PFloatKey &key) override;
  };

  PFloatSequence();
  // Clones every key; the copy has no track.
  PFloatSequence(const PFloatSequence &rhs);
  // Removes and deletes every key.
  ~PFloatSequence() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Reads into a sequence without keys; keys of files older than 10181 get blend false and the
  // default kind in force.
  void Load(PFiler &filer) override;
  void DoRemoveKey(PKey *key) override;
  PInterface *Interface() override { return &FInterface; }
  PFloatSequence *Clone() const override;
  int Count() const override;
  bool IsEmpty() const override;
  bool HasKey(int frame) const override;
  void RemoveKeyFromFrame(int frame) override;
  void GetKeys(std::vector<int> &frames) const override;
  void GetKeys(std::vector<int> &frames, int first, int last) const override;
  PKey *GetKey(int frame) const override;
  int HighestFrame() const override;
  int LowestFrame() const override;
  // Widens the caller's values to the extremes of every segment, Catmull-Rom overshoots included.
  bool GetMaxAndMinValues(double &maximum, double &minimum) const override;

  // Inserts a free key at the frame and owns it. Throws "key overwrite" for a taken frame and
  // "registration failed - owned subject" for a key of a sequence, before anything changes.
  void InsertKey(PFloatKey *key, int frame);
  // Sets the value of the key at the frame, or adds a key of the default kind there.
  void SetKey(double value, int frame);
  // The curve's value at the frame; the sequence must have keys.
  double GetValue(int frame) const;

private:
  friend class PFloatKey;

  // Keys by ascending frame, in one block; the keys themselves are spread over the heap.
  using PKeyMap = std::vector<std::pair<int, PFloatKey *>>;

  // What the curve needs of one key, copied out of it so that evaluation reads one compact block.
  struct PCurvePoint {
    double Value;
    int Frame;
    std::uint8_t Kind;
  };

  // The curve's points in frame order, and a table by frame into them: the range from the first
  // to the last key's frame is cut into at most one bucket per key, each 2^Shift frames wide, and
  // the first point at or after the start of bucket b is Bases[b >> GroupShift] + Offsets[b]:
  // runs of 2^GroupShift buckets share a base, so that each bucket takes one byte and the table
  // stays in the nearest cache while the points come from further out. GroupShift is the
  // largest (up to 6) whose runs hold at most 255 points; 0 where keys bunch, a base per bucket.
  // Offsets has one entry more than there are buckets, leading to the point count. A curve of a
  // few points, the usual case, has no table and takes no room for one.
  // Points holds Count points and then ScanWidth more past every key: the search counts the
  // points before the asked frame among ScanWidth of them at once, without a branch that depends
  // on where the frame falls, and finds the segment's keys in the lines it read to count.
  struct PCurveIndex {
    static constexpr std::size_t ScanWidth = 4;
    static constexpr unsigned int MaxGroupShift = 6;
    std::vector<PCurvePoint> Points;
    std::size_t Count = 0;
    std::vector<std::uint32_t> Bases;
    std::vector<std::uint8_t> Offsets;
    unsigned int Shift = 0;
    unsigned int GroupShift = 0;
    // Some bucket holds more than ScanWidth points: only then does a search read where the
    // frame's bucket ends.
    bool Crowded = false;
  };

  // The first entry whose frame is `frame` or later (the map must exist).
  PKeyMap::const_iterator LowerBound(int frame) const;
  // The entry of the frame, or the map's end.
  PKeyMap::const_iterator Find(int frame) const;

  // The extremes of the one segment that starts at `position`.
  void GetMaxAndMinOnSegment(PKeyMap::const_iterator position, double &maximum,
                             double &minimum) const;

  // Any change of the keys makes the index stale; it is rebuilt when a value is next asked for.
  void IndexChanged() { FIndexValid.store(false, std::memory_order_release); }
  // A key of the sequence tells that its value or kind changed.
  void KeyChanged(const PFloatKey &key);
  // Room for the index of `count` keys, taken when a key comes in, so that rebuilding the index
  // while reading a value allocates nothing.
  void ReserveIndex(std::size_t count);
  // The index, rebuilt first when a change made it stale (the sequence must have keys).
  const PCurveIndex &CurrentIndex() const;
  void RebuildIndex() const;

  // Empty exactly when there is no key; a sequence that loses its last key gives its room back.
  PKeyMap FKeys;
  PInterface FInterface;
  // Where the last search of the map landed; only a starting guess, checked before use. Atomic so
  // that reading stays safe from any thread.
  mutable std::atomic<std::size_t> FHint;
  // Derived from FKeys and their keys. Readers on several threads may find it stale at once: the
  // mutex lets one of them rebuild it.
  mutable PCurveIndex FIndex;
  mutable std::atomic<bool> FIndexValid;
  mutable std::mutex FIndexMutex;
};

} // namespace RVL
