/*
 * Ties the property's lifetime to Detached: while false, destroying the command leaves it
 * untouched.
 */
#include "Tavrel_Commands/RVLCreateOpticalPropertyCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalProperty.h"

namespace RVL {

TRVLCreateOpticalPropertyCommand::TRVLCreateOpticalPropertyCommand() = default;

TRVLCreateOpticalPropertyCommand::~TRVLCreateOpticalPropertyCommand() {
  // A null Property must stop here, since its Parent() is read to build the call.
  if (Detached && Property != nullptr)
    ReleaseOwned(Property, Property->Parent() == nullptr, "Property->Parent() == NULL", __FILE__,
                 __LINE__);
}

void TRVLCreateOpticalPropertyCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
