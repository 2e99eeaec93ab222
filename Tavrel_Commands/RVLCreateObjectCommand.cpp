/*
 * Frees a detached object through ReleaseOwnedObject, so an installed release can take over its
 * whole tree; Restore without a handler changes nothing.
 */
#include "Tavrel_Commands/RVLCreateObjectCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"

namespace RVL {

TRVLCreateObjectCommand::TRVLCreateObjectCommand() = default;

TRVLCreateObjectCommand::~TRVLCreateObjectCommand() {
  // Null is tested first because the call's arguments already read Object->Parent().
  if (Detached && Object != nullptr)
    ReleaseOwnedObject(Object, Object->Parent() == nullptr, "Object->Parent() == NULL", __FILE__,
                       __LINE__);
}

void TRVLCreateObjectCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
