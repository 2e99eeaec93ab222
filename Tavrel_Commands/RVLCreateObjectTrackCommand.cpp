/*
 * Restore touches neither the track nor Detached itself; the destructor relies on the flag as the
 * handler last left it.
 */
#include "Tavrel_Commands/RVLCreateObjectTrackCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"

namespace RVL {

using namespace KeyCommands;

TRVLCreateObjectTrackCommand::TRVLCreateObjectTrackCommand() = default;

TRVLCreateObjectTrackCommand::~TRVLCreateObjectTrackCommand() {
  if (Detached)
    ReleaseTrack(Track, __FILE__, __LINE__);
}

void TRVLCreateObjectTrackCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
