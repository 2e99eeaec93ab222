#include "Tavrel_Commands/RVLPasteObjectKeysCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

using namespace KeyCommands;

TRVLPasteObjectKeysCommand::TRVLPasteObjectKeysCommand() = default;

TRVLPasteObjectKeysCommand::~TRVLPasteObjectKeysCommand() {
  if (OwnsKeys)
    for (const auto &Pair : Keys)
      ReleaseKey(Pair.second, __FILE__, __LINE__);
}

void TRVLPasteObjectKeysCommand::Restore() {
  RVL_CHECK_TEXT(Owner != nullptr, "Owner != NULL");
  RVL_CHECK_TEXT(Sequence != nullptr, "Sequence != NULL");
  RVL_CHECK_TEXT(Sequence->Parent() != nullptr, "Sequence->Parent() != NULL");
  RVL_CHECK_TEXT(!Keys.empty(), "!Keys.empty()");
  for (const auto &Pair : Keys) {
    RVL_CHECK_TEXT(Pair.first >= 0, "(*It).first >= 0");
    RVL_CHECK_TEXT(Pair.second != nullptr, "(*It).second != NULL");
    if (OwnsKeys) {
      RVL_CHECK_TEXT(Sequence->HasKey(Pair.first) == false,
                     "Sequence->HasKey( (*It).first ) == false");
      InsertKey(Pair.second, Pair.first, *Sequence);
    } else {
      RVL_CHECK_TEXT(Pair.second == Sequence->GetKey(Pair.first),
                     "(*It).second == Sequence->GetKey( (*It).first )");
      Sequence->RemoveKey(Pair.second);
    }
  }
  OwnsKeys = !OwnsKeys;
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
