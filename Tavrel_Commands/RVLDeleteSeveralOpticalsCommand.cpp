/*
 * Collects removed opticals so that a single undo covers them. AddEntry checks and stores one
 * child with its place, Restore hands over to OnRestore, and the destructor frees the children
 * when Deleted is set.
 */
#include "Tavrel_Commands/RVLDeleteSeveralOpticalsCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLDeleteSeveralOpticalsCommand::TRVLDeleteSeveralOpticalsCommand() = default;

TRVLDeleteSeveralOpticalsCommand::~TRVLDeleteSeveralOpticalsCommand() {
  // Deleted starts false, so filling Entries alone does not make the command own the children; the
  // flag has to be set once they are out.
  if (!Deleted)
    return;
  for (const Entry &MyEntry : Entries)
    ReleaseOwned(MyEntry.Child,
                 MyEntry.Child != nullptr && MyEntry.Child->Interface().Parent() == nullptr,
                 "(*It).Child && (*It).Child->Interface().Parent() == NULL", __FILE__, __LINE__);
}

void TRVLDeleteSeveralOpticalsCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

void TRVLDeleteSeveralOpticalsCommand::AddEntry(POptical *Child, POptical *Parent, int Index,
                                                float EntryPosition) {
  RVL_CHECK_TEXT(Child != nullptr, "Child != NULL");
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK(Index >= 0);
  Entries.push_back(Entry{Child, Parent, Index, EntryPosition});
}

} // namespace RVL
