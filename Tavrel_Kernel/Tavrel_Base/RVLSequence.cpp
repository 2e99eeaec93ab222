/*
 * Holds the keys of an animated value by frame and computes the value at frames between them. The
 * keys lie in a map sorted by frame that is created with the first key and deleted with the last,
 * so a null map means an empty sequence. A key in the map has the sequence as its parent;
 * insertion and removal change map and parent together, and the sequence deletes the keys it still
 * holds when it is destroyed. The interface classes stand in front of this: the base one refuses
 * keys of every kind, and the template passes them to its owner.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <iterator>

namespace RVL {

namespace {

// Refusals whose line numbers are part of the texts the program shows and the tests pin.
[[noreturn]] void Refuse(int line, const char *message) {
  throw PException(UnitName(__FILE__).c_str(), line, message);
}

} // namespace

PSequence::PInterface::PInterface() : FExpanded(false) {}

PSequence::PInterface::PInterface(const PInterface &rhs) : FExpanded(rhs.FExpanded) {}

PSequence::PInterface::~PInterface() {}

void PSequence::PInterface::DetachFromParent() {
  PSequence &sequence = Owner();
  if (sequence.Parent() != nullptr)
    sequence.Parent()->RemoveSequence(&sequence);
}

// Inserting without heeding CanInsertFloatKey(), which answers irNotAccepted and frame -1, ends in
// an exception. The int and boolean pairs below behave the same way.
void PSequence::PInterface::InsertFloatKey(int, PFloatKey &) { Refuse(107, "unknown key"); }

InsertResult PSequence::PInterface::CanInsertFloatKey(int, PFloatKey &) {
  return InsertResult(irNotAccepted, -1);
}

void PSequence::PInterface::InsertIntKey(int, PIntKey &) { Refuse(117, "unknown key"); }

InsertResult PSequence::PInterface::CanInsertIntKey(int, PIntKey &) {
  return InsertResult(irNotAccepted, -1);
}

void PSequence::PInterface::InsertBooleanKey(int, PBooleanKey &) { Refuse(127, "unknown key"); }

InsertResult PSequence::PInterface::CanInsertBooleanKey(int, PBooleanKey &) {
  return InsertResult(irNotAccepted, -1);
}

// Answers whether the keys on the given frames can all shift by offset in one move, without moving
// them. An empty set can always move.
bool PSequence::PInterface::CanMoveKeys(const std::set<int> &frames, int frameCount, int offset) {
  const PSequence &sequence = Owner();
  for (int frame : frames) {
    // Wide arithmetic: an offset near the int limits must not wrap into the valid range.
    const long long target = static_cast<long long>(frame) + offset;
    if (target < 0 || target >= frameCount)
      return false;
    const int g = static_cast<int>(target);
    // An occupied target is fine if its own key moves too: with keys at 2 and 3 and offset 1,
    // frame 3 is vacated by the same move, so only a key at 4 would block it.
    if (sequence.HasKey(g) && frames.count(g) == 0)
      return false;
  }
  return true;
}

PSequence::PSequence() : FParent(nullptr) {}

// The copy starts without a parent, whatever parent rhs has. Copying the keys is left to the
// derived class.
PSequence::PSequence(const PSequence &rhs) : PPersistent(rhs), FParent(nullptr) {}

PSequence::~PSequence() noexcept(false) {}

// Takes the key out without deleting it; from then on it is the caller's. DoRemoveKey() has to
// unregister the key, which the last check confirms.
void PSequence::RemoveKey(PKey *rhs) {
  RVL_CHECK_AT(rhs != nullptr, "rhs != NULL", 29);
  RVL_CHECK_AT(rhs->Parent() == this, "rhs->Parent() == this", 30);
  DoRemoveKey(rhs);
  RVL_CHECK_AT(rhs->Parent() == nullptr, "rhs->Parent() == NULL", 32);
}

// A key has one parent at most. One that is already registered, even with this sequence, is
// refused before anything changes.
void PSequence::RegisterKey(PKey *rhs) {
  RVL_CHECK_AT(rhs != nullptr, "rhs != NULL", 37);
  if (rhs->FParent != nullptr)
    Refuse(44, "registration failed - owned subject");
  rhs->FParent = this;
}

void PSequence::UnregisterKey(PKey *rhs) {
  RVL_CHECK_AT(rhs != nullptr, "rhs != NULL", 50);
  if (rhs->FParent != this)
    Refuse(58, "unregistration failed - not owned subject");
  rhs->FParent = nullptr;
}

// Interface of a sequence kind -----------------------------------------------------------------

template <class Types>
PTemplateSequenceInterface<Types>::PTemplateSequenceInterface(PSequenceClass &owner)
    : FOwner(owner) {}

// Only the base state comes from rhs. The owner is passed in because FOwner is a reference that
// can't be set later, and a copied one would still lead to the sequence of rhs.
template <class Types>
PTemplateSequenceInterface<Types>::PTemplateSequenceInterface(const PTemplateSequenceInterface &rhs,
                                                              PSequenceClass &owner)
    : PSequence::PInterface(rhs), FOwner(owner) {}

template <class Types> PTemplateSequenceInterface<Types>::~PTemplateSequenceInterface() {}

// Adds a key on the curve as it runs now. Both tests come first because SetKey() would silently
// change an existing key and GetValue() needs at least one key to work from.
template <class Types> void PTemplateSequenceInterface<Types>::InsertInterpolatedKey(int frame) {
  if (FOwner.HasKey(frame))
    throw PException(Types::Unit, Types::KeyOverwriteLine, "key overwrite");
  if (FOwner.IsEmpty())
    throw PException(Types::Unit, Types::UninitializedLine, "unitialized sequence");
  FOwner.SetKey(Types::InterpolatedValue(FOwner.GetValue(frame)), frame);
}

template <class Types> PSequence &PTemplateSequenceInterface<Types>::Owner() const {
  return FOwner;
}

// The new key is not yet in the sequence; the caller has to insert or delete it.
template <class Types> PKey *PTemplateSequenceInterface<Types>::CreateKey() const {
  return new typename Types::Key();
}

// Lets a caller ask before TakeKey(): an occupied frame gives irOccupied and -1, a free one irOk
// and the frame itself.
template <class Types> InsertResult PTemplateSequenceInterface<Types>::CanTakeKey(int frame) const {
  if (FOwner.HasKey(frame))
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, frame);
}

template <class Types>
void PTemplateSequenceInterface<Types>::TakeKey(int frame, typename Types::Key &key) {
  FOwner.InsertKey(&key, frame);
}

// Sequence of keys in a map --------------------------------------------------------------------

template <class Types> PTemplateSequence<Types>::PTemplateSequence() {}

template <class Types>
PTemplateSequence<Types>::PTemplateSequence(const PTemplateSequence &rhs) : PSequence(rhs) {
  if (rhs.FKeys == nullptr)
    return;
  for (const auto &entry : *rhs.FKeys) {
    // The pointer owns the clone until InsertKey() has stored it, so a throw there deletes the
    // clone. SetKey() and Load() guard their new keys in the same way.
    std::unique_ptr<PKeyClass> key(entry.second->Clone());
    InsertKey(key.get(), entry.first);
    key.release();
  }
}

// Declared noexcept(false) because RemoveKey() can throw. The loop ends because removing the last
// key resets FKeys, and begin() is valid in each round because a map that exists is never empty.
template <class Types> PTemplateSequence<Types>::~PTemplateSequence() noexcept(false) {
  while (FKeys != nullptr) {
    PKeyClass *key = FKeys->begin()->second;
    RemoveKey(key);
    CheckInUnit(Types::Unit, 44, key->Parent() == nullptr, "Key->Parent() == NULL");
    delete key;
  }
}

template <class Types> std::uint32_t PTemplateSequence<Types>::Identifier() const {
  return Types::SequenceId;
}

// Writes the count, then frame and value of each key in ascending frame order, which is the layout
// Load() reads. An empty sequence writes just the count 0.
template <class Types> void PTemplateSequence<Types>::Save(PFiler &filer) const {
  filer << static_cast<unsigned int>(Count());
  if (FKeys == nullptr)
    return;
  for (const auto &entry : *FKeys)
    filer << entry.first << entry.second->Value();
}

// Works only on an empty sequence. A frame that occurs twice in the data makes InsertKey() throw,
// with the keys read before it already in place.
template <class Types> void PTemplateSequence<Types>::Load(PFiler &filer) {
  CheckInUnit(Types::Unit, Types::LoadLine, FKeys == nullptr, "FKeys == NULL");
  unsigned int count = 0;
  filer >> count;
  for (unsigned int i = 0; i < count; ++i) {
    int frame = 0;
    PValue value = PValue();
    filer >> frame >> value;
    std::unique_ptr<PKeyClass> key(new PKeyClass());
    key->SetValue(value);
    InsertKey(key.get(), frame);
    key.release();
  }
}

template <class Types> void PTemplateSequence<Types>::DoRemoveKey(PKey *key) {
  CheckInUnit(Types::Unit, 56, FKeys != nullptr, "FKeys != NULL");
  // The search goes by pointer through the whole map, since the frame isn't given. The loop must
  // stop after erase(), which invalidates the iterator.
  for (auto it = FKeys->begin(); it != FKeys->end(); ++it) {
    if (it->second == key) {
      FKeys->erase(it);
      UnregisterKey(key);
      break;
    }
  }
  // Dropping the empty map keeps null as the sign of an empty sequence; HighestFrame(),
  // LowestFrame() and GetValue() check that a map they find has keys.
  if (FKeys->empty())
    FKeys.reset();
}

template <class Types> int PTemplateSequence<Types>::Count() const {
  return FKeys == nullptr ? 0 : static_cast<int>(FKeys->size());
}

template <class Types> bool PTemplateSequence<Types>::IsEmpty() const {
  return FKeys == nullptr || FKeys->empty();
}

template <class Types> bool PTemplateSequence<Types>::HasKey(int frame) const {
  return FKeys != nullptr && FKeys->find(frame) != FKeys->end();
}

// The key loses its parent but is not deleted, so a caller that still needs it must fetch it with
// GetKey() first.
template <class Types> void PTemplateSequence<Types>::RemoveKeyFromFrame(int frame) {
  CheckInUnit(Types::Unit, 80, FKeys != nullptr, "FKeys != NULL");
  auto it = FKeys->find(frame);
  CheckInUnit(Types::Unit, 83, it != FKeys->end(), "It != FKeys->end()");
  // Read before erase(), after which the iterator can't be used.
  PKeyClass *key = it->second;
  FKeys->erase(it);
  UnregisterKey(key);
  if (FKeys->empty())
    FKeys.reset();
}

// Appends in ascending order and leaves what the vector already holds.
template <class Types> void PTemplateSequence<Types>::GetKeys(std::vector<int> &frames) const {
  if (FKeys == nullptr)
    return;
  for (const auto &entry : *FKeys)
    frames.push_back(entry.first);
}

template <class Types>
void PTemplateSequence<Types>::GetKeys(std::vector<int> &frames, int first, int last) const {
  // Reversed bounds name no frame; walking from first's position to last's would run off the map.
  if (FKeys == nullptr || first > last)
    return;
  // Both bounds are included: with keys at 0, 10 and 20, the range 5 to 20 gives 10 and 20.
  const auto end = FKeys->upper_bound(last);
  for (auto it = FKeys->lower_bound(first); it != end; ++it)
    frames.push_back(it->first);
}

template <class Types> PKey *PTemplateSequence<Types>::GetKey(int frame) const {
  if (FKeys == nullptr)
    return nullptr;
  const auto it = FKeys->find(frame);
  return it == FKeys->end() ? nullptr : it->second;
}

// An empty sequence gives -1. InsertKey() takes negative frames too, so IsEmpty() is the clear
// test for emptiness.
template <class Types> int PTemplateSequence<Types>::HighestFrame() const {
  if (FKeys == nullptr)
    return -1;
  CheckInUnit(Types::Unit, 247, FKeys->empty() == false, "FKeys->empty() == false");
  return FKeys->rbegin()->first;
}

template <class Types> int PTemplateSequence<Types>::LowestFrame() const {
  if (FKeys == nullptr)
    return -1;
  CheckInUnit(Types::Unit, 261, FKeys->empty() == false, "FKeys->empty() == false");
  return FKeys->begin()->first;
}

// The order matters: an occupied frame or a key with a parent throws before the map is created or
// changed, and the key then still belongs to the caller.
template <class Types> void PTemplateSequence<Types>::InsertKey(PKeyClass *key, int frame) {
  if (FKeys != nullptr && FKeys->find(frame) != FKeys->end())
    throw PException(Types::Unit, 103, "key overwrite");
  RegisterKey(key);
  if (FKeys == nullptr)
    FKeys.reset(new PKeyMap());
  (*FKeys)[frame] = key;
}

template <class Types> void PTemplateSequence<Types>::SetKey(PValue value, int frame) {
  if (FKeys != nullptr) {
    const auto it = FKeys->find(frame);
    if (it != FKeys->end()) {
      // An existing key keeps its identity and only changes its value, so pointers to it stay
      // valid.
      it->second->SetValue(value);
      return;
    }
  }
  std::unique_ptr<PKeyClass> key(new PKeyClass());
  key->SetValue(value);
  InsertKey(key.get(), frame);
  key.release();
}

// Linear between two keys and constant outside them: before the first key its value holds, after
// the last key the last one's. The sequence must not be empty.
template <class Types> double PTemplateSequence<Types>::GetValue(int frame) const {
  CheckInUnit(Types::Unit, 138, FKeys != nullptr, "FKeys != NULL");
  CheckInUnit(Types::Unit, 139, FKeys->empty() == false, "FKeys->empty() == false");
  const auto b = FKeys->lower_bound(frame);
  if (b == FKeys->end())
    return Types::CurveValue(*FKeys->rbegin()->second);
  // lower_bound() gives the first key at or after frame. The test for begin() also guarantees that
  // std::prev() below has a key to step back to.
  if (b == FKeys->begin() || b->first == frame)
    return Types::CurveValue(*b->second);
  const auto a = std::prev(b);
  const double vA = Types::CurveValue(*a->second);
  const double vB = Types::CurveValue(*b->second);
  // Wide differences: frames far apart cannot overflow.
  return vA + (vB - vA) * static_cast<double>(static_cast<long long>(frame) - a->first) /
                  static_cast<double>(static_cast<long long>(b->first) - a->first);
}

// The template bodies are in this source file, so other files can link only to the kinds
// instantiated here. The interface is made for all three kinds, the map sequence for int and
// boolean.
template class PTemplateSequenceInterface<PFloatSequenceTypes>;
template class PTemplateSequenceInterface<PIntSequenceTypes>;
template class PTemplateSequenceInterface<PBooleanSequenceTypes>;
template class PTemplateSequence<PIntSequenceTypes>;
template class PTemplateSequence<PBooleanSequenceTypes>;

} // namespace RVL
