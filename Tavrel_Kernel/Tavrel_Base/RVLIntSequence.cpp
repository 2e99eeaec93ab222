#include "Tavrel_Kernel/Tavrel_Base/RVLIntSequence.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <iterator>
#include <memory>

namespace RVL {

namespace {

// Refusals whose line numbers are part of the texts the program shows and the tests pin.
[[noreturn]] void Refuse(int line, const char *message) {
  throw PException(UnitName(__FILE__).c_str(), line, message);
}

double KeyValue(const PIntKey &key) { return key.Value(); }

// The nearest int to a double read as a key value, truncated toward zero; values beyond the int
// range saturate instead of being undefined.
int TruncatedValue(double value) {
  if (!(value == value))
    return 0;
  if (value >= 2147483647.0)
    return 2147483647;
  if (value <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(value);
}

} // namespace

// Interface ------------------------------------------------------------------------------------

PIntSequence::PInterface::PInterface(PIntSequence &owner) : FOwner(owner) {}

PIntSequence::PInterface::PInterface(const PInterface &rhs, PIntSequence &owner)
    : PSequence::PInterface(rhs), FOwner(owner) {}

PIntSequence::PInterface::~PInterface() {}

void PIntSequence::PInterface::InsertInterpolatedKey(int frame) {
  if (FOwner.HasKey(frame))
    Refuse(380, "key overwrite");
  if (FOwner.IsEmpty())
    Refuse(384, "unitialized sequence");
  const float value = static_cast<float>(FOwner.GetValue(frame));
  FOwner.SetKey(TruncatedValue(value), frame);
}

void PIntSequence::PInterface::InsertTo(PTrack::PInterface &track) {
  track.InsertIntSequence(FOwner);
}

Insert_Result PIntSequence::PInterface::CanInsertTo(PTrack::PInterface &track) {
  return track.CanInsertIntSequence(FOwner);
}

void PIntSequence::PInterface::InsertIntKey(int frame, PIntKey &key) {
  FOwner.InsertKey(&key, frame);
}

InsertResult PIntSequence::PInterface::CanInsertIntKey(int frame, PIntKey &) {
  if (FOwner.HasKey(frame))
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, frame);
}

PSequence &PIntSequence::PInterface::Owner() const { return FOwner; }

PKey *PIntSequence::PInterface::CreateKey() const { return new PIntKey(); }

// Sequence -------------------------------------------------------------------------------------

PIntSequence::PIntSequence() : FInterface(*this) {}

PIntSequence::PIntSequence(const PIntSequence &rhs)
    : PSequence(rhs), FInterface(rhs.FInterface, *this) {
  if (rhs.FKeys == nullptr)
    return;
  for (const auto &entry : *rhs.FKeys) {
    std::unique_ptr<PIntKey> key(entry.second->Clone());
    InsertKey(key.get(), entry.first);
    key.release();
  }
}

PIntSequence::~PIntSequence() noexcept(false) {
  while (FKeys != nullptr) {
    PIntKey *key = FKeys->begin()->second;
    RemoveKey(key);
    RVL_CHECK_AT(key->Parent() == nullptr, "Key->Parent() == NULL", 44);
    delete key;
  }
}

std::uint32_t PIntSequence::Identifier() const { return idIntSequence; }

void PIntSequence::Save(PFiler &filer) const {
  filer << static_cast<unsigned int>(Count());
  if (FKeys == nullptr)
    return;
  for (const auto &entry : *FKeys)
    filer << entry.first << entry.second->Value();
}

void PIntSequence::Load(PFiler &filer) {
  RVL_CHECK_AT(FKeys == nullptr, "FKeys == NULL", 332);
  unsigned int count = 0;
  filer >> count;
  for (unsigned int i = 0; i < count; ++i) {
    int frame = 0;
    int value = 0;
    filer >> frame >> value;
    std::unique_ptr<PIntKey> key(new PIntKey());
    key->SetValue(value);
    InsertKey(key.get(), frame);
    key.release();
  }
}

void PIntSequence::DoRemoveKey(PKey *key) {
  RVL_CHECK_AT(FKeys != nullptr, "FKeys != NULL", 56);
  for (auto it = FKeys->begin(); it != FKeys->end(); ++it) {
    if (it->second == key) {
      FKeys->erase(it);
      UnregisterKey(key);
      break;
    }
  }
  if (FKeys->empty())
    FKeys.reset();
}

PIntSequence *PIntSequence::Clone() const { return new PIntSequence(*this); }

int PIntSequence::Count() const { return FKeys == nullptr ? 0 : static_cast<int>(FKeys->size()); }

bool PIntSequence::IsEmpty() const { return FKeys == nullptr || FKeys->empty(); }

bool PIntSequence::HasKey(int frame) const {
  return FKeys != nullptr && FKeys->find(frame) != FKeys->end();
}

void PIntSequence::RemoveKeyFromFrame(int frame) {
  RVL_CHECK_AT(FKeys != nullptr, "FKeys != NULL", 80);
  auto it = FKeys->find(frame);
  RVL_CHECK_AT(it != FKeys->end(), "It != FKeys->end()", 83);
  PIntKey *key = it->second;
  FKeys->erase(it);
  UnregisterKey(key);
  if (FKeys->empty())
    FKeys.reset();
}

void PIntSequence::GetKeys(std::vector<int> &frames) const {
  if (FKeys == nullptr)
    return;
  for (const auto &entry : *FKeys)
    frames.push_back(entry.first);
}

void PIntSequence::GetKeys(std::vector<int> &frames, int first, int last) const {
  // Reversed bounds name no frame; walking from first's position to last's would run off the map.
  if (FKeys == nullptr || first > last)
    return;
  const auto end = FKeys->upper_bound(last);
  for (auto it = FKeys->lower_bound(first); it != end; ++it)
    frames.push_back(it->first);
}

PKey *PIntSequence::GetKey(int frame) const {
  if (FKeys == nullptr)
    return nullptr;
  const auto it = FKeys->find(frame);
  return it == FKeys->end() ? nullptr : it->second;
}

int PIntSequence::HighestFrame() const {
  if (FKeys == nullptr)
    return -1;
  RVL_CHECK_AT(FKeys->empty() == false, "FKeys->empty() == false", 247);
  return FKeys->rbegin()->first;
}

int PIntSequence::LowestFrame() const {
  if (FKeys == nullptr)
    return -1;
  RVL_CHECK_AT(FKeys->empty() == false, "FKeys->empty() == false", 261);
  return FKeys->begin()->first;
}

bool PIntSequence::GetMaxAndMinValues(double &maximum, double &minimum) const {
  if (FKeys == nullptr)
    return false;
  RVL_CHECK_AT(FKeys->empty() == false, "FKeys->empty() == false", 276);
  maximum = minimum = KeyValue(*FKeys->begin()->second);
  for (const auto &entry : *FKeys) {
    const double value = KeyValue(*entry.second);
    if (value > maximum)
      maximum = value;
    if (value < minimum)
      minimum = value;
  }
  return true;
}

void PIntSequence::InsertKey(PIntKey *key, int frame) {
  if (FKeys != nullptr && FKeys->find(frame) != FKeys->end())
    Refuse(103, "key overwrite");
  RegisterKey(key);
  if (FKeys == nullptr)
    FKeys.reset(new PKeyMap());
  (*FKeys)[frame] = key;
}

void PIntSequence::SetKey(int value, int frame) {
  if (FKeys != nullptr) {
    const auto it = FKeys->find(frame);
    if (it != FKeys->end()) {
      it->second->SetValue(value);
      return;
    }
  }
  std::unique_ptr<PIntKey> key(new PIntKey());
  key->SetValue(value);
  InsertKey(key.get(), frame);
  key.release();
}

double PIntSequence::GetValue(int frame) const {
  RVL_CHECK_AT(FKeys != nullptr, "FKeys != NULL", 138);
  RVL_CHECK_AT(FKeys->empty() == false, "FKeys->empty() == false", 139);
  const auto b = FKeys->lower_bound(frame);
  if (b == FKeys->end())
    return KeyValue(*FKeys->rbegin()->second);
  if (b == FKeys->begin() || b->first == frame)
    return KeyValue(*b->second);
  const auto a = std::prev(b);
  const double vA = KeyValue(*a->second);
  const double vB = KeyValue(*b->second);
  // Wide differences: frames far apart cannot overflow.
  return vA + (vB - vA) * static_cast<double>(static_cast<long long>(frame) - a->first) /
                  static_cast<double>(static_cast<long long>(b->first) - a->first);
}

} // namespace RVL
