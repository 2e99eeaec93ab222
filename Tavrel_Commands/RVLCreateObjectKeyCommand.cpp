/*
 * Leaves the move of the key to the handler and reads Detached at destruction to decide whether
 * ReleaseKey gets it.
 */
#include "Tavrel_Commands/RVLCreateObjectKeyCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"

namespace RVL {

using namespace KeyCommands;

TRVLCreateObjectKeyCommand::TRVLCreateObjectKeyCommand() = default;

TRVLCreateObjectKeyCommand::~TRVLCreateObjectKeyCommand() {
  if (Detached)
    ReleaseKey(Key, __FILE__, __LINE__);
}

void TRVLCreateObjectKeyCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
