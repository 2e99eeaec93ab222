/*
 * Keeps a removed optical together with its former place. Nothing here reads Parent, Index or
 * EntryPosition; they are there for the handler, which must flip Detached whenever it moves the
 * child.
 */
#include "Tavrel_Commands/RVLDeleteOpticalCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"

namespace RVL {

TRVLDeleteOpticalCommand::TRVLDeleteOpticalCommand() = default;

TRVLDeleteOpticalCommand::~TRVLDeleteOpticalCommand() {
  if (Detached && Child != nullptr)
    ReleaseOwned(Child, Child->Interface().Parent() == nullptr,
                 "Child->Interface().Parent() == NULL", __FILE__, __LINE__);
}

void TRVLDeleteOpticalCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
