/*
 * Holds a detached optical property until the OnRestore handler attaches it again and clears
 * Detached. With no handler set, Restore changes nothing and the property stays with the command.
 */
#include "Tavrel_Commands/RVLDeleteOpticalPropertyCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalProperty.h"

namespace RVL {

TRVLDeleteOpticalPropertyCommand::TRVLDeleteOpticalPropertyCommand() = default;

TRVLDeleteOpticalPropertyCommand::~TRVLDeleteOpticalPropertyCommand() {
  if (Detached && Property != nullptr)
    ReleaseOwned(Property, Property->Parent() == nullptr, "Property->Parent() == NULL", __FILE__,
                 __LINE__);
}

void TRVLDeleteOpticalPropertyCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
