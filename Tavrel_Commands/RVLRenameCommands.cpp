#include "Tavrel_Commands/RVLRenameCommands.h"

namespace RVL {

TRVLRenameModelCommand::TRVLRenameModelCommand() = default;
TRVLRenameModelCommand::~TRVLRenameModelCommand() = default;

void TRVLRenameModelCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

TRVLRenameCustomOpticalAttributeCommand::TRVLRenameCustomOpticalAttributeCommand() = default;
TRVLRenameCustomOpticalAttributeCommand::~TRVLRenameCustomOpticalAttributeCommand() = default;

void TRVLRenameCustomOpticalAttributeCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
