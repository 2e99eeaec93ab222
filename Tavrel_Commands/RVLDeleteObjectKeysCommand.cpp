/*
 * Moves a set of keys between one sequence and the command, with OwnsKeys telling which side holds
 * them. Each Restore goes the opposite way to the one before, flips the flag and only then calls
 * the handler, which therefore sees the finished state.
 */
#include "Tavrel_Commands/RVLDeleteObjectKeysCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

using namespace KeyCommands;

TRVLDeleteObjectKeysCommand::TRVLDeleteObjectKeysCommand() = default;

TRVLDeleteObjectKeysCommand::~TRVLDeleteObjectKeysCommand() {
  if (OwnsKeys)
    for (const auto &Pair : Keys)
      ReleaseKey(Pair.second, __FILE__, __LINE__);
  // Restore takes the backup key out of the sequence again after using it, so its release does not
  // depend on OwnsKeys.
  ReleaseKey(BackupKey, __FILE__, __LINE__);
}

void TRVLDeleteObjectKeysCommand::Restore() {
  RVL_CHECK_TEXT(Owner != nullptr, "Owner != NULL");
  RVL_CHECK_TEXT(Sequence != nullptr, "Sequence != NULL");
  RVL_CHECK_TEXT(Sequence->Parent() != nullptr, "Sequence->Parent() != NULL");
  RVL_CHECK_TEXT(!Keys.empty(), "!Keys.empty()");
  if (OwnsKeys) {
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(FrameOnEdition >= 0, "FrameOnEdition >= 0");
      RVL_CHECK_TEXT(Sequence->HasKey(FrameOnEdition) == false,
                     "Sequence->HasKey( FrameOnEdition ) == false");
      InsertKey(BackupKey, FrameOnEdition, *Sequence);
      CopyInterpolatedValueToParam(*Sequence, FrameOnEdition);
      // The backup key must leave before the deleted keys return: with FrameOnEdition 10 and a
      // deleted key at 10, the HasKey check below would fail.
      Sequence->RemoveKey(BackupKey);
    }
    for (const auto &Pair : Keys) {
      RVL_CHECK_TEXT(Pair.first >= 0, "(*It).first >= 0");
      RVL_CHECK_TEXT(Pair.second != nullptr, "(*It).second != NULL");
      RVL_CHECK_TEXT(Sequence->HasKey(Pair.first) == false,
                     "Sequence->HasKey( (*It).first ) == false");
      InsertKey(Pair.second, Pair.first, *Sequence);
    }
    OwnsKeys = false;
  } else {
    // The animated value is copied before the loop removes the keys it is interpolated from.
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(Sequence->IsEmpty() == false, "Sequence->IsEmpty( ) == false");
      CopyInterpolatedValueToParam(*Sequence, FrameOnEdition);
    }
    for (const auto &Pair : Keys) {
      RVL_CHECK_TEXT(Pair.first >= 0, "(*It).first >= 0");
      RVL_CHECK_TEXT(Pair.second != nullptr, "(*It).second != NULL");
      RVL_CHECK_TEXT(Pair.second == Sequence->GetKey(Pair.first),
                     "(*It).second == Sequence->GetKey( (*It).first )");
      Sequence->RemoveKey(Pair.second);
    }
    OwnsKeys = true;
  }
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
