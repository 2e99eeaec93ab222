#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanSequence.h"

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

// False counts 0 and true 1 on the curve.
double KeyValue(const PBooleanKey &key) { return key.Value() ? 1.0 : 0.0; }

} // namespace

// Interface ------------------------------------------------------------------------------------

PBooleanSequence::PInterface::PInterface(PBooleanSequence &owner) : FOwner(owner) {}

PBooleanSequence::PInterface::PInterface(const PInterface &rhs, PBooleanSequence &owner)
    : PSequence::PInterface(rhs), FOwner(owner) {}

PBooleanSequence::PInterface::~PInterface() {}

void PBooleanSequence::PInterface::InsertInterpolatedKey(int frame) {
  if (FOwner.HasKey(frame))
    Refuse(355, "key overwrite");
  if (FOwner.IsEmpty())
    Refuse(359, "unitialized sequence");
  const float value = static_cast<float>(FOwner.GetValue(frame));
  FOwner.SetKey(value != 0.0f, frame);
}

void PBooleanSequence::PInterface::InsertTo(PTrack::PInterface &track) {
  track.InsertBooleanSequence(FOwner);
}

Insert_Result PBooleanSequence::PInterface::CanInsertTo(PTrack::PInterface &track) {
  return track.CanInsertBooleanSequence(FOwner);
}

void PBooleanSequence::PInterface::InsertBooleanKey(int frame, PBooleanKey &key) {
  FOwner.InsertKey(&key, frame);
}

InsertResult PBooleanSequence::PInterface::CanInsertBooleanKey(int frame, PBooleanKey &) {
  if (FOwner.HasKey(frame))
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, frame);
}

PSequence &PBooleanSequence::PInterface::Owner() const { return FOwner; }

PKey *PBooleanSequence::PInterface::CreateKey() const { return new PBooleanKey(); }

// Sequence -------------------------------------------------------------------------------------

PBooleanSequence::PBooleanSequence() : FInterface(*this) {}

PBooleanSequence::PBooleanSequence(const PBooleanSequence &rhs)
    : PSequence(rhs), FInterface(rhs.FInterface, *this) {
  if (rhs.FKeys == nullptr)
    return;
  for (const auto &entry : *rhs.FKeys) {
    std::unique_ptr<PBooleanKey> key(entry.second->Clone());
    InsertKey(key.get(), entry.first);
    key.release();
  }
}

PBooleanSequence::~PBooleanSequence() noexcept(false) {
  while (FKeys != nullptr) {
    PBooleanKey *key = FKeys->begin()->second;
    RemoveKey(key);
    RVL_CHECK_AT(key->Parent() == nullptr, "Key->Parent() == NULL", 44);
    delete key;
  }
}

std::uint32_t PBooleanSequence::Identifier() const { return idBooleanSequence; }

void PBooleanSequence::Save(PFiler &filer) const {
  filer << static_cast<unsigned int>(Count());
  if (FKeys == nullptr)
    return;
  for (const auto &entry : *FKeys)
    filer << entry.first << entry.second->Value();
}

void PBooleanSequence::Load(PFiler &filer) {
  RVL_CHECK_AT(FKeys == nullptr, "FKeys == NULL", 309);
  unsigned int count = 0;
  filer >> count;
  for (unsigned int i = 0; i < count; ++i) {
    int frame = 0;
    bool value = false;
    filer >> frame >> value;
    std::unique_ptr<PBooleanKey> key(new PBooleanKey());
    key->SetValue(value);
    InsertKey(key.get(), frame);
    key.release();
  }
}

void PBooleanSequence::DoRemoveKey(PKey *key) {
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

PBooleanSequence *PBooleanSequence::Clone() const { return new PBooleanSequence(*this); }

int PBooleanSequence::Count() const {
  return FKeys == nullptr ? 0 : static_cast<int>(FKeys->size());
}

bool PBooleanSequence::IsEmpty() const { return FKeys == nullptr || FKeys->empty(); }

bool PBooleanSequence::HasKey(int frame) const {
  return FKeys != nullptr && FKeys->find(frame) != FKeys->end();
}

void PBooleanSequence::RemoveKeyFromFrame(int frame) {
  RVL_CHECK_AT(FKeys != nullptr, "FKeys != NULL", 80);
  auto it = FKeys->find(frame);
  RVL_CHECK_AT(it != FKeys->end(), "It != FKeys->end()", 83);
  PBooleanKey *key = it->second;
  FKeys->erase(it);
  UnregisterKey(key);
  if (FKeys->empty())
    FKeys.reset();
}

void PBooleanSequence::GetKeys(std::vector<int> &frames) const {
  if (FKeys == nullptr)
    return;
  for (const auto &entry : *FKeys)
    frames.push_back(entry.first);
}

void PBooleanSequence::GetKeys(std::vector<int> &frames, int first, int last) const {
  // Reversed bounds name no frame; walking from first's position to last's would run off the map.
  if (FKeys == nullptr || first > last)
    return;
  const auto end = FKeys->upper_bound(last);
  for (auto it = FKeys->lower_bound(first); it != end; ++it)
    frames.push_back(it->first);
}

PKey *PBooleanSequence::GetKey(int frame) const {
  if (FKeys == nullptr)
    return nullptr;
  const auto it = FKeys->find(frame);
  return it == FKeys->end() ? nullptr : it->second;
}

int PBooleanSequence::HighestFrame() const {
  if (FKeys == nullptr)
    return -1;
  RVL_CHECK_AT(FKeys->empty() == false, "FKeys->empty() == false", 247);
  return FKeys->rbegin()->first;
}

int PBooleanSequence::LowestFrame() const {
  if (FKeys == nullptr)
    return -1;
  RVL_CHECK_AT(FKeys->empty() == false, "FKeys->empty() == false", 261);
  return FKeys->begin()->first;
}

bool PBooleanSequence::GetMaxAndMinValues(double &maximum, double &minimum) const {
  if (FKeys == nullptr)
    return false;
  RVL_CHECK_AT(FKeys->empty() == false, "FKeys->empty() == false", 276);
  // The curve never leaves [0, 1], and the program scales its display to the whole range.
  maximum = 1.0;
  minimum = 0.0;
  return true;
}

void PBooleanSequence::InsertKey(PBooleanKey *key, int frame) {
  if (FKeys != nullptr && FKeys->find(frame) != FKeys->end())
    Refuse(103, "key overwrite");
  RegisterKey(key);
  if (FKeys == nullptr)
    FKeys.reset(new PKeyMap());
  (*FKeys)[frame] = key;
}

void PBooleanSequence::SetKey(bool value, int frame) {
  if (FKeys != nullptr) {
    const auto it = FKeys->find(frame);
    if (it != FKeys->end()) {
      it->second->SetValue(value);
      return;
    }
  }
  std::unique_ptr<PBooleanKey> key(new PBooleanKey());
  key->SetValue(value);
  InsertKey(key.get(), frame);
  key.release();
}

double PBooleanSequence::GetValue(int frame) const {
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
