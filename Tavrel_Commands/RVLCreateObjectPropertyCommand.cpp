/*
 * Deletes a detached property directly through ReleaseOwned, so the release installed for models
 * plays no part here.
 */
#include "Tavrel_Commands/RVLCreateObjectPropertyCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

namespace RVL {

TRVLCreateObjectPropertyCommand::TRVLCreateObjectPropertyCommand() = default;

TRVLCreateObjectPropertyCommand::~TRVLCreateObjectPropertyCommand() {
  // The null test guards Property->Parent(), which is evaluated before ReleaseOwned is entered.
  if (Detached && Property != nullptr)
    ReleaseOwned(Property, Property->Parent() == nullptr, "Property->Parent() == NULL", __FILE__,
                 __LINE__);
}

void TRVLCreateObjectPropertyCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
