#include "Tavrel_Commands/RVLMoveObjectCommand.h"

namespace RVL {

TRVLMoveObjectCommand::TRVLMoveObjectCommand() = default;

TRVLMoveObjectCommand::~TRVLMoveObjectCommand() = default;

void TRVLMoveObjectCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
