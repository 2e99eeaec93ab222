#include "Tavrel_Commands/RVLMoveOpticalPropertyCommand.h"

namespace RVL {

TRVLMoveOpticalPropertyCommand::TRVLMoveOpticalPropertyCommand() = default;

TRVLMoveOpticalPropertyCommand::~TRVLMoveOpticalPropertyCommand() = default;

void TRVLMoveOpticalPropertyCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
