/*
 * Frees the object through ReleaseOwnedObject while Detached, which starts out true, so a command
 * dropped before any Restore already owns what was deleted.
 */
#include "Tavrel_Commands/RVLDeleteObjectCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"

namespace RVL {

TRVLDeleteObjectCommand::TRVLDeleteObjectCommand() = default;

TRVLDeleteObjectCommand::~TRVLDeleteObjectCommand() {
  if (Detached && Object != nullptr)
    ReleaseOwnedObject(Object, Object->Parent() == nullptr, "Object->Parent() == NULL", __FILE__,
                       __LINE__);
}

void TRVLDeleteObjectCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
