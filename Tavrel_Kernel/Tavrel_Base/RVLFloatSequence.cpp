#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLLittleEndian.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

namespace RVL {

namespace {

// Refusals whose line numbers are part of the texts the program shows and the tests pin.
[[noreturn]] void FloatSequenceRefuse(int line, const char *message) {
  throw PException(UnitName(__FILE__).c_str(), line, message);
}

// The fraction of the way from frame a to frame b at which f lies, a < f < b. The differences are
// taken wide so that frames far apart cannot overflow.
double Fraction(int f, int a, int b) {
  return static_cast<double>(static_cast<long long>(f) - a) /
         static_cast<double>(static_cast<long long>(b) - a);
}

// The uniform Catmull-Rom segment from p1 to p2, shaped by p0 before it and p3 after it.
double CatmullRom(double p0, double p1, double p2, double p3, double t) {
  return p1 + 0.5 * t * (p2 - p0) + 0.5 * t * t * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) +
         0.5 * t * t * t * (3.0 * p1 - p0 - 3.0 * p2 + p3);
}

template <class T> [[gnu::noinline]] void GrowTo(std::vector<T> &vector, std::size_t count) {
  vector.reserve(std::max(count, 2 * vector.capacity()));
}

// Room for at least `count` elements, growing geometrically so that adding one at a time stays
// linear overall. Mostly the room is there: the check stays inline, the growing does not.
template <class T> void Grow(std::vector<T> &vector, std::size_t count) {
  if (vector.capacity() < count)
    GrowTo(vector, count);
}

} // namespace

// Interface ------------------------------------------------------------------------------------

PFloatSequence::PInterface::PInterface(PFloatSequence &owner) : PTemplateSequenceInterface(owner) {}

PFloatSequence::PInterface::PInterface(const PInterface &rhs, PFloatSequence &owner)
    : PTemplateSequenceInterface(rhs, owner) {}

PFloatSequence::PInterface::~PInterface() {}

void PFloatSequence::PInterface::InsertTo(PTrack::PInterface &track) {
  track.InsertFloatSequence(SequenceOwner());
}

Insert_Result PFloatSequence::PInterface::CanInsertTo(PTrack::PInterface &track) {
  return track.CanInsertFloatSequence(SequenceOwner());
}

void PFloatSequence::PInterface::InsertFloatKey(int frame, PFloatKey &key) { TakeKey(frame, key); }

InsertResult PFloatSequence::PInterface::CanInsertFloatKey(int frame, PFloatKey &) {
  return CanTakeKey(frame);
}

// Sequence -------------------------------------------------------------------------------------

PFloatSequence::PFloatSequence() : FInterface(*this), FHint(0), FIndexValid(false) {}

PFloatSequence::PFloatSequence(const PFloatSequence &rhs)
    : PSequence(rhs), FInterface(rhs.FInterface, *this), FHint(0), FIndexValid(false) {
  for (const auto &entry : rhs.FKeys) {
    std::unique_ptr<PFloatKey> key(entry.second->Clone());
    InsertKey(key.get(), entry.first);
    key.release();
  }
}

PFloatSequence::~PFloatSequence() noexcept(false) {
  // From the last key down: each removal is then constant time.
  while (!FKeys.empty()) {
    PFloatKey *key = FKeys.back().second;
    RemoveKey(key);
    RVL_CHECK_AT(key->Parent() == nullptr, "Key->Parent() == NULL", 45);
    delete key;
  }
}

std::uint32_t PFloatSequence::Identifier() const { return idFloatSequence; }

void PFloatSequence::Save(PFiler &filer) const {
  filer << static_cast<unsigned int>(Count());
  // The keys' fields go to the filer a few keys at a time, the bytes its writes of them one by
  // one would give: the frame, the value, the blend flag as a 2-byte word and the kind, as Load
  // reads them. An animated scene holds hundreds of thousands of keys.
  constexpr std::size_t keySize = 4 + 8 + 2 + 4;
  constexpr std::size_t batch = 16;
  unsigned char bytes[batch * keySize];
  std::size_t filled = 0;
  for (const auto &entry : FKeys) {
    const PFloatKey &key = *entry.second;
    unsigned char *const at = bytes + filled;
    StoreLittle(at, static_cast<std::uint32_t>(entry.first));
    const double value = key.Value();
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    StoreLittle(at + 4, bits);
    StoreLittle(at + 12, static_cast<std::uint16_t>(key.Blend() ? 1 : 0));
    StoreLittle(at + 14, static_cast<std::uint32_t>(static_cast<int>(key.InterpolationKind())));
    filled += keySize;
    if (filled == sizeof bytes) {
      filer.Write(reinterpret_cast<const char *>(bytes), filled);
      filled = 0;
    }
  }
  if (filled > 0)
    filer.Write(reinterpret_cast<const char *>(bytes), filled);
}

void PFloatSequence::Load(PFiler &filer) {
  RVL_CHECK_AT(FKeys.empty(), "FKeys == NULL", 453);
  unsigned int count = 0;
  filer >> count;
  // Every key takes at least its frame and a float: a count that the chunk can hold gets its room
  // at once, for the keys themselves (one block), their entries and their index; one that it
  // cannot is left to fail on reading.
  const bool fits = count <= filer.BytesLeftInChunk() / 8;
  if (fits) {
    FKeys.reserve(count);
    ReserveIndex(count);
  }
  PFloatKey::PBatch keys(fits ? count : 0);
  // A key's fields are read as one block, the words taken from it as the filer takes them: the
  // frame, the value (a float before 10121), then from 10181 on the blend flag (a 2-byte word) and
  // the kind.
  const bool doubleValue = filer.FileVersion() >= 10121;
  const bool blendAndKind = filer.FileVersion() >= 10181;
  const unsigned long keySize = 4 + (doubleValue ? 8 : 4) + (blendAndKind ? 2 + 4 : 0);
  unsigned char bytes[18];
  for (unsigned int i = 0; i < count; ++i) {
    filer.Read(reinterpret_cast<char *>(bytes), keySize);
    const int frame = static_cast<std::int32_t>(LoadLittle<std::uint32_t>(bytes));
    std::unique_ptr<PFloatKey> key(keys.Make());
    const unsigned char *field = bytes + 4;
    if (doubleValue) {
      const std::uint64_t bits = LoadLittle<std::uint64_t>(field);
      double value = 0.0;
      std::memcpy(&value, &bits, sizeof value);
      key->SetValue(value);
      field += 8;
    } else {
      const std::uint32_t bits = LoadLittle<std::uint32_t>(field);
      float value = 0.0f;
      std::memcpy(&value, &bits, sizeof value);
      key->SetValue(value);
      field += 4;
    }
    if (blendAndKind) {
      key->SetBlend((LoadLittle<std::uint16_t>(field) & 0xFF) != 0);
      const int kind = static_cast<std::int32_t>(LoadLittle<std::uint32_t>(field + 2));
      // A kind the enumeration cannot hold is passed as one the check refuses, never narrowed
      // into a valid one.
      key->SetInterpolationKind(kind > PFloatKey::ikFirst && kind < PFloatKey::ikLast
                                    ? static_cast<PFloatKey::Interpolation_Kind>(kind)
                                    : PFloatKey::ikFirst);
    }
    InsertKey(key.get(), frame);
    key.release();
  }
}

void PFloatSequence::DoRemoveKey(PKey *key) {
  RVL_CHECK_AT(!FKeys.empty(), "FKeys != NULL", 57);
  // A key sits at one frame at most; searching from the end makes removing the last key, as the
  // destructor does, constant time.
  for (auto it = FKeys.end(); it != FKeys.begin();) {
    --it;
    if (it->second == key) {
      FKeys.erase(it);
      IndexChanged();
      UnregisterKey(key);
      break;
    }
  }
  if (FKeys.empty()) {
    PKeyMap().swap(FKeys);
    FIndex = PCurveIndex();
  }
}

PFloatSequence::PKeyMap::const_iterator PFloatSequence::LowerBound(int frame) const {
  const PKeyMap &keys = FKeys;
  const std::size_t count = keys.size();
  // Frames are mostly asked for in order (playback, the curve display): the entry found last
  // time, or the one after it, usually answers without a search.
  const std::size_t hint = FHint.load(std::memory_order_relaxed);
  for (std::size_t i = hint; i < count && i <= hint + 1; ++i) {
    if (keys[i].first >= frame && (i == 0 || keys[i - 1].first < frame)) {
      if (i != hint)
        FHint.store(i, std::memory_order_relaxed);
      return keys.cbegin() + static_cast<PKeyMap::difference_type>(i);
    }
  }
  const auto it =
      std::lower_bound(keys.cbegin(), keys.cend(), frame,
                       [](const PKeyMap::value_type &entry, int f) { return entry.first < f; });
  FHint.store(static_cast<std::size_t>(it - keys.cbegin()), std::memory_order_relaxed);
  return it;
}

PFloatSequence::PKeyMap::const_iterator PFloatSequence::Find(int frame) const {
  const auto it = LowerBound(frame);
  return it != FKeys.cend() && it->first == frame ? it : FKeys.cend();
}

PFloatSequence *PFloatSequence::Clone() const { return new PFloatSequence(*this); }

int PFloatSequence::Count() const { return static_cast<int>(FKeys.size()); }

bool PFloatSequence::IsEmpty() const { return FKeys.empty(); }

bool PFloatSequence::HasKey(int frame) const {
  return !FKeys.empty() && Find(frame) != FKeys.cend();
}

void PFloatSequence::RemoveKeyFromFrame(int frame) {
  RVL_CHECK_AT(!FKeys.empty(), "FKeys != NULL", 81);
  const auto it = Find(frame);
  RVL_CHECK_AT(it != FKeys.cend(), "It != FKeys->end()", 84);
  PFloatKey *key = it->second;
  FKeys.erase(it);
  IndexChanged();
  UnregisterKey(key);
  if (FKeys.empty()) {
    PKeyMap().swap(FKeys);
    FIndex = PCurveIndex();
  }
}

void PFloatSequence::GetKeys(std::vector<int> &frames) const {
  if (FKeys.empty())
    return;
  for (const auto &entry : FKeys)
    frames.push_back(entry.first);
}

void PFloatSequence::GetKeys(std::vector<int> &frames, int first, int last) const {
  // Reversed bounds name no frame; walking from first's position to last's would run off the map.
  if (FKeys.empty() || first > last)
    return;
  for (auto it = LowerBound(first); it != FKeys.cend() && it->first <= last; ++it)
    frames.push_back(it->first);
}

PKey *PFloatSequence::GetKey(int frame) const {
  if (FKeys.empty())
    return nullptr;
  const auto it = Find(frame);
  return it == FKeys.cend() ? nullptr : it->second;
}

int PFloatSequence::HighestFrame() const {
  if (FKeys.empty())
    return -1;
  RVL_CHECK_AT(FKeys.empty() == false, "FKeys->empty() == false", 289);
  return FKeys.back().first;
}

int PFloatSequence::LowestFrame() const {
  if (FKeys.empty())
    return -1;
  RVL_CHECK_AT(FKeys.empty() == false, "FKeys->empty() == false", 303);
  return FKeys.front().first;
}

void PFloatSequence::InsertKey(PFloatKey *key, int frame) {
  // Keys mostly come in frame order (from a file, while recording): a frame past the last key's
  // cannot be taken, and its key goes to the end without a search.
  const bool append = FKeys.empty() || FKeys.back().first < frame;
  if (!append && Find(frame) != FKeys.cend())
    FloatSequenceRefuse(104, "key overwrite");
  // Every allocation comes before the key is registered, so that running out of memory leaves the
  // key free and the sequence as it was.
  Grow(FKeys, FKeys.size() + 1);
  ReserveIndex(FKeys.size() + 1);
  RegisterKey(key);
  if (append)
    FKeys.push_back(PKeyMap::value_type(frame, key));
  else
    FKeys.insert(LowerBound(frame), PKeyMap::value_type(frame, key));
  IndexChanged();
}

void PFloatSequence::SetKey(double value, int frame) {
  if (!FKeys.empty()) {
    const auto it = Find(frame);
    if (it != FKeys.cend()) {
      it->second->SetValue(value);
      return;
    }
  }
  std::unique_ptr<PFloatKey> key(new PFloatKey());
  key->SetValue(value);
  InsertKey(key.get(), frame);
  key.release();
}

void PFloatSequence::KeyChanged(const PFloatKey &key) {
  // A key is mostly edited right after it was looked up by its frame, which left the search hint
  // on it: its point is then brought up to date in place.
  const std::size_t i = FHint.load(std::memory_order_relaxed);
  if (FIndexValid.load(std::memory_order_relaxed) && i < FKeys.size() && FKeys[i].second == &key) {
    FIndex.Points[i].Value = key.Value();
    FIndex.Points[i].Kind = key.InterpolationKind();
  } else {
    IndexChanged();
  }
}

void PFloatSequence::ReserveIndex(std::size_t count) {
  Grow(FIndex.Points, count + PCurveIndex::ScanWidth);
  if (count > PCurveIndex::ScanWidth) {
    Grow(FIndex.Offsets, count + 1);
    Grow(FIndex.Bases, count + 1);
  }
}

void PFloatSequence::RebuildIndex() const {
  const PKeyMap &keys = FKeys;
  const std::size_t count = keys.size();
  // Within the room taken when the keys came in: no allocation.
  FIndex.Points.resize(count + PCurveIndex::ScanWidth);
  FIndex.Count = count;
  for (std::size_t i = 0; i < count; ++i) {
    const PFloatKey &key = *keys[i].second;
    FIndex.Points[i] = PCurvePoint{key.Value(), keys[i].first, key.InterpolationKind()};
  }
  // Past the last key no point counts as before the asked frame.
  std::fill(FIndex.Points.begin() + static_cast<std::ptrdiff_t>(count), FIndex.Points.end(),
            PCurvePoint{0.0, std::numeric_limits<int>::max(), PFloatKey::ikClamp});
  // A few points are counted from the second; only more need the table.
  if (count <= PCurveIndex::ScanWidth) {
    FIndex.Offsets.clear();
    FIndex.Bases.clear();
    FIndex.Shift = 0;
    FIndex.GroupShift = 0;
    FIndex.Crowded = false;
    return;
  }
  const long long first = keys.front().first;
  const unsigned long long range = static_cast<unsigned long long>(keys.back().first - first);
  unsigned int shift = 0;
  while ((range >> shift) >= count)
    ++shift;
  const std::size_t bucketCount = static_cast<std::size_t>(range >> shift) + 1;
  // The bucket of each point, for every run length at once: the longest run of points within
  // one group of 2^g buckets decides whether a byte reaches across that group.
  std::size_t longest[PCurveIndex::MaxGroupShift + 1] = {};
  std::size_t run[PCurveIndex::MaxGroupShift + 1] = {};
  std::size_t previousBucket = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t bucket = static_cast<std::size_t>(
        static_cast<unsigned long long>(FIndex.Points[i].Frame - first) >> shift);
    for (unsigned int g = 0; g <= PCurveIndex::MaxGroupShift; ++g) {
      run[g] = i > 0 && (bucket >> g) == (previousBucket >> g) ? run[g] + 1 : 1;
      longest[g] = std::max(longest[g], run[g]);
    }
    previousBucket = bucket;
  }
  unsigned int groupShift = PCurveIndex::MaxGroupShift;
  while (groupShift > 0 && longest[groupShift] > std::numeric_limits<std::uint8_t>::max())
    --groupShift;
  FIndex.Shift = shift;
  FIndex.GroupShift = groupShift;
  FIndex.Offsets.resize(bucketCount + 1);
  FIndex.Bases.resize((bucketCount >> groupShift) + 1);
  std::size_t point = 0;
  std::size_t bucketStart = 0;
  bool crowded = false;
  for (std::size_t bucket = 0; bucket <= bucketCount; ++bucket) {
    if (bucket < bucketCount) {
      const long long start = first + static_cast<long long>(bucket << shift);
      while (point < count && FIndex.Points[point].Frame < start)
        ++point;
    } else {
      point = count;
    }
    crowded = crowded || point - bucketStart > PCurveIndex::ScanWidth;
    bucketStart = point;
    if ((bucket & ((std::size_t(1) << groupShift) - 1)) == 0)
      FIndex.Bases[bucket >> groupShift] = static_cast<std::uint32_t>(point);
    FIndex.Offsets[bucket] = static_cast<std::uint8_t>(point - FIndex.Bases[bucket >> groupShift]);
  }
  FIndex.Crowded = crowded;
}

const PFloatSequence::PCurveIndex &PFloatSequence::CurrentIndex() const {
  if (!FIndexValid.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(FIndexMutex);
    if (!FIndexValid.load(std::memory_order_relaxed)) {
      RebuildIndex();
      FIndexValid.store(true, std::memory_order_release);
    }
  }
  return FIndex;
}

double PFloatSequence::GetValue(int frame) const {
  RVL_CHECK_AT(!FKeys.empty(), "FKeys != NULL", 139);
  RVL_CHECK_AT(FKeys.empty() == false, "FKeys->empty() == false", 140);
  const PCurveIndex &index = CurrentIndex();
  const PCurvePoint *points = index.Points.data();
  const std::size_t last = index.Count - 1;
  if (frame <= points[0].Frame)
    return points[0].Value;
  if (frame >= points[last].Frame)
    return points[last].Value;

  // The first point at or after the frame, b, lies in the frame's bucket or is the first point
  // after it; every point before the bucket lies before the frame. A bucket of a few points (the
  // usual case) is counted whole: its points before the frame, over ScanWidth points from its
  // first, the points past the bucket all after the frame. Without a table there are at most as
  // many points, counted from the second.
  std::size_t first = 1;
  std::size_t b = 0;
  bool counted = true;
  if (!index.Offsets.empty()) {
    const std::size_t bucket = static_cast<std::size_t>(
        static_cast<unsigned long long>(static_cast<long long>(frame) - points[0].Frame) >>
        index.Shift);
    const std::uint32_t *bases = index.Bases.data();
    const std::uint8_t *offsets = index.Offsets.data();
    first = bases[bucket >> index.GroupShift] + offsets[bucket];
    // Where the bucket ends matters only where some bucket holds more points than are counted.
    if (index.Crowded) {
      const std::size_t end = bases[(bucket + 1) >> index.GroupShift] + offsets[bucket + 1];
      if (end - first > PCurveIndex::ScanWidth) {
        b = static_cast<std::size_t>(std::partition_point(points + first, points + end,
                                                          [frame](const PCurvePoint &point) {
                                                            return point.Frame < frame;
                                                          }) -
                                     points);
        counted = false;
      }
    }
  }
  if (counted) {
    const PCurvePoint *scanned = points + first;
    std::size_t before = 0;
    for (std::size_t i = 0; i < PCurveIndex::ScanWidth; ++i)
      before += static_cast<std::size_t>(scanned[i].Frame < frame);
    b = first + before;
  }

  // Strictly between the keys A and B, A's kind alone shapes the segment; at B itself the curve
  // is B's value. Every shape is worked out and the one that holds is picked, so that no branch
  // depends on the frame's place or the key's kind.
  const PCurvePoint &pointA = points[b - 1];
  const PCurvePoint &pointB = points[b];
  const auto kind = static_cast<PFloatKey::Interpolation_Kind>(pointA.Kind);
  const bool atB = pointB.Frame == frame;
  RVL_CHECK_AT(atB || kind == PFloatKey::ikLinear || kind == PFloatKey::ikCatmullRom ||
                   kind == PFloatKey::ikClamp,
               "false", 208);
  const double t = Fraction(frame, pointA.Frame, pointB.Frame);
  const double vA = pointA.Value;
  const double vB = pointB.Value;
  const double p0 = points[b - 1 - (b > 1 ? 1 : 0)].Value;
  const double p3 = points[b + (b < last ? 1 : 0)].Value;
  // The shapes by kind, then B's value: picked by an index worked out arithmetically, which
  // compilers keep free of branches.
  static_assert(PFloatKey::ikLinear == 1 && PFloatKey::ikCatmullRom == 2 && PFloatKey::ikClamp == 3,
                "the shapes are indexed by kind");
  const double shapes[4] = {vA + (vB - vA) * t, CatmullRom(p0, vA, vB, p3, t), vA, vB};
  const std::size_t byKind = static_cast<std::size_t>(kind) - 1;
  return shapes[byKind + static_cast<std::size_t>(atB) * (3 - byKind)];
}

void PFloatSequence::GetMaxAndMinOnSegment(PKeyMap::const_iterator position, double &maximum,
                                           double &minimum) const {
  RVL_CHECK_AT(!FKeys.empty(), "FKeys != NULL", 315);
  RVL_CHECK_AT(FKeys.empty() == false, "FKeys->empty() == false", 316);
  const double vA = position->second->Value();
  const auto b = std::next(position);
  if (b == FKeys.end()) {
    maximum = minimum = vA;
    return;
  }
  const double vB = b->second->Value();
  switch (position->second->InterpolationKind()) {
  case PFloatKey::ikLinear:
    maximum = std::max(vA, vB);
    minimum = std::min(vA, vB);
    return;
  case PFloatKey::ikClamp:
    maximum = minimum = vA;
    return;
  case PFloatKey::ikCatmullRom: {
    maximum = std::max(vA, vB);
    minimum = std::min(vA, vB);
    const double p0 = position == FKeys.begin() ? vA : std::prev(position)->second->Value();
    const double p1 = vA;
    const double p2 = vB;
    const auto c = std::next(b);
    const double p3 = c == FKeys.end() ? vB : c->second->Value();
    // The derivative k0 + k1 t + k2 t^2 vanishes at the extremes inside the segment.
    const double k0 = 0.5 * (p2 - p0);
    const double k1 = 2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3;
    const double k2 = 1.5 * (p3 - 3.0 * p2 + 3.0 * p1 - p0);
    const double d = k1 * k1 - 4.0 * k2 * k0;
    if (std::fabs(k2) <= 1e-6 || d < 0.0)
      return;
    const double root = std::sqrt(d);
    for (const double t : {(root - k1) / (2.0 * k2), (-root - k1) / (2.0 * k2)}) {
      if (t < 0.0 || t > 1.0)
        continue;
      const double v = CatmullRom(p0, p1, p2, p3, t);
      if (v > maximum)
        maximum = v;
      if (v < minimum)
        minimum = v;
    }
    return;
  }
  case PFloatKey::ikFirst:
  case PFloatKey::ikLast:
    break;
  }
  RVL_CHECK_AT(false, "false", 397);
}

bool PFloatSequence::GetMaxAndMinValues(double &maximum, double &minimum) const {
  if (FKeys.empty())
    return false;
  RVL_CHECK_AT(FKeys.empty() == false, "FKeys->empty() == false", 411);
  for (auto it = FKeys.cbegin(); it != FKeys.cend(); ++it) {
    double segmentMaximum = 0.0;
    double segmentMinimum = 0.0;
    GetMaxAndMinOnSegment(it, segmentMaximum, segmentMinimum);
    if (segmentMaximum > maximum)
      maximum = segmentMaximum;
    if (segmentMinimum < minimum)
      minimum = segmentMinimum;
  }
  return true;
}

} // namespace RVL
