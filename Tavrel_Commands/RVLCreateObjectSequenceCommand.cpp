/*
 * Hands the sequence to ReleaseSequence only while Detached, so the flag must be right whenever
 * the history drops the command.
 */
#include "Tavrel_Commands/RVLCreateObjectSequenceCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"

namespace RVL {

using namespace KeyCommands;

TRVLCreateObjectSequenceCommand::TRVLCreateObjectSequenceCommand() = default;

TRVLCreateObjectSequenceCommand::~TRVLCreateObjectSequenceCommand() {
  if (Detached)
    ReleaseSequence(Sequence, __FILE__, __LINE__);
}

void TRVLCreateObjectSequenceCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
