/*
 * Keeps a detached object property for undo and redo. Restore only forwards to the handler, which
 * must also flip Detached, since the destructor goes by that flag in freeing the property.
 */
#include "Tavrel_Commands/RVLDeleteObjectPropertyCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

namespace RVL {

TRVLDeleteObjectPropertyCommand::TRVLDeleteObjectPropertyCommand() = default;

TRVLDeleteObjectPropertyCommand::~TRVLDeleteObjectPropertyCommand() {
  if (Detached && Property != nullptr)
    ReleaseOwned(Property, Property->Parent() == nullptr, "Property->Parent() == NULL", __FILE__,
                 __LINE__);
}

void TRVLDeleteObjectPropertyCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
