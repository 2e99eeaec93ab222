/*
 * Deletes a detached optical only when its Interface() reports no parent; one that still has a
 * parent is reported, and Restore merely forwards to the handler.
 */
#include "Tavrel_Commands/RVLCreateOpticalCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"

namespace RVL {

TRVLCreateOpticalCommand::TRVLCreateOpticalCommand() = default;

TRVLCreateOpticalCommand::~TRVLCreateOpticalCommand() {
  if (Detached && Child != nullptr)
    ReleaseOwned(Child, Child->Interface().Parent() == nullptr,
                 "Child->Interface().Parent() == NULL", __FILE__, __LINE__);
}

void TRVLCreateOpticalCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
