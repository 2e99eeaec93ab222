/*
 * Stretches or shrinks a group of keys in time. Positions are computed from OldFrames, not from
 * the previous result, so rounding does not add up during a drag. SetPosition asks
 * CanExpandContract before it touches a key, and Restore takes the same path.
 */
#include "Tavrel_Commands/RVLExpandContractObjectKeysCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <vector>

namespace RVL {

TRVLExpandContractObjectKeysCommand::TRVLExpandContractObjectKeysCommand() = default;
TRVLExpandContractObjectKeysCommand::~TRVLExpandContractObjectKeysCommand() = default;

// Scales the distance to the fixed end. For old frames 10, 20 and 30 with the first fixed, p = 50
// sends 20 to 10 * 40 / 20 + 10 = 30; with the last fixed, p = 0 sends it to 15.
int TRVLExpandContractObjectKeysCommand::NewFrame(int f, int p) const {
  RVL_CHECK_TEXT(OldFrames.size() >= 2, "OldFrames.size() >= 2");
  const std::int64_t F = *OldFrames.begin();
  const std::int64_t L = *OldFrames.rbegin();
  // The product in 64 bits: groups spanning tens of thousands of frames overflow 32.
  long double Value;
  if (AnchorFirst)
    Value = static_cast<long double>((f - F) * (p - F)) / static_cast<long double>(L - F) + F;
  else
    Value = L - static_cast<long double>((f - L) * (L - p)) / static_cast<long double>(F - L);
  return static_cast<int>(Value + 0.5L);
}

bool TRVLExpandContractObjectKeysCommand::CanExpandContract(int p) {
  RVL_CHECK_TEXT(Sequence != nullptr, "Sequence != NULL");
  RVL_CHECK_TEXT(!OldFrames.empty(), "!OldFrames.empty()");
  // One key alone would divide zero by zero.
  RVL_CHECK_TEXT(OldFrames.size() >= 2, "OldFrames.size() >= 2");
  if (AnchorFirst ? p < *OldFrames.begin() : p > *OldFrames.rbegin())
    return false;
  // Frames the group holds now are no obstacle, as its keys leave them before the move.
  const std::set<int> &Occupied = NewFrames.empty() ? OldFrames : NewFrames;
  std::set<int> Mapped;
  for (const int f : OldFrames) {
    const int n = NewFrame(f, p);
    if (n < 0)
      return false;
    if (Occupied.count(n) == 0 && Sequence->HasKey(n))
      return false;
    // Strong shrinking rounds neighbours together: with 10 fixed and p = 11, old frames 20 and 30
    // both land on 11.
    if (!Mapped.insert(n).second)
      return false;
  }
  return true;
}

bool TRVLExpandContractObjectKeysCommand::SetPosition(int p) {
  if (!CanExpandContract(p))
    return false;
  Position = p;
  AtOldFrames = false;
  const std::set<int> From = NewFrames.empty() ? OldFrames : NewFrames;
  NewFrames.clear();
  std::vector<PKey *> Keys;
  // Every key comes out before one goes in, since a new frame may still be held by another key of
  // the group.
  for (const int Frame : From) {
    PKey *MyKey = Sequence->GetKey(Frame);
    RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
    Sequence->RemoveKey(MyKey);
    Keys.push_back(MyKey);
  }
  // Both sets ascend and an accepted mapping keeps the order, so the i-th key removed belongs to
  // the i-th old frame.
  std::size_t i = 0;
  for (const int f : OldFrames) {
    const int n = NewFrame(f, p);
    KeyCommands::InsertKey(Keys[i++], n, *Sequence);
    NewFrames.insert(n);
  }
  return true;
}

int TRVLExpandContractObjectKeysCommand::StartPosition() {
  RVL_CHECK_TEXT(!OldFrames.empty(), "!OldFrames.empty()");
  return AnchorFirst ? *OldFrames.rbegin() : *OldFrames.begin();
}

void TRVLExpandContractObjectKeysCommand::Restore() {
  RVL_CHECK_TEXT(Object != nullptr, "Object != NULL");
  const int Target = AtOldFrames ? Position : StartPosition();
  RVL_CHECK_TEXT(CanExpandContract(Target), "CanExpandContract( Position )");
  RVL_CHECK_TEXT(!OldFrames.empty(), "!OldFrames.empty()");
  RVL_CHECK_TEXT(!NewFrames.empty(), "!NewFrames.empty()");
  // SetPosition overwrites both fields; Position has to survive an undo, or redo would not know
  // where to go.
  const int RememberedPosition = Position;
  const bool RememberedAtOldFrames = AtOldFrames;
  SetPosition(Target);
  AtOldFrames = !RememberedAtOldFrames;
  Position = RememberedPosition;
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
