#include "Tavrel_Commands/RVLMoveOpticalCommand.h"

namespace RVL {

TRVLMoveOpticalCommand::TRVLMoveOpticalCommand() = default;

TRVLMoveOpticalCommand::~TRVLMoveOpticalCommand() = default;

void TRVLMoveOpticalCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
