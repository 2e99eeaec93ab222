#include "Tavrel_Commands/RVLMoveObjectPropertyCommand.h"

namespace RVL {

TRVLMoveObjectPropertyCommand::TRVLMoveObjectPropertyCommand() = default;

TRVLMoveObjectPropertyCommand::~TRVLMoveObjectPropertyCommand() = default;

void TRVLMoveObjectPropertyCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
