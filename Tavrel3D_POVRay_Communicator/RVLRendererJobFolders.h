#pragma once

// The renderer host's temporary folders, which both ends of the render link know: the host
// makes one for each render and removes it when the render ends; the modeler, which hears a host
// end, sweeps the folders that a killed host left. A folder is named after the host's process,
// pvengine-<pid>-XXXXXX under the temporary base, so that a sweep knows whose it is; a note in
// it, "host", holds the host's start and boot, which tell it from a later process given its id
// (a host of an older build wrote none). Another note names the state file povray writes beside
// the picture, which goes with the folder.

#include <string>
#include <sys/types.h>

namespace RVL {
namespace RendererJobFolders {

// The folder under which the hosts make theirs: $TMPDIR when it is absolute, else /tmp.
std::string TemporaryBase();

// Makes a new, empty job folder of the host `Host` under TemporaryBase(), readable by its owner
// alone; its path, or empty with errno set when it cannot be made.
std::string Make(pid_t Host);

// Notes in the job folder the state file that povray's render writes (a ".pov-state" file),
// so that a sweep of the folder removes that file too; false when the note cannot be written.
bool NoteStateFile(const std::string &Folder, const std::string &StateFile);

// Removes a job folder: the state file its note names (when it is ours), every file in it,
// then the folder itself.
void Remove(const std::string &Folder);

// Removes the folders left by hosts that were killed: every pvengine-<pid>-* folder of ours
// under TemporaryBase() whose host has ended wholly, every thread of it
// (Platform::ProcessAllThreadsEnded of the id and the note's start and boot), as Remove does.
void RemoveLeftovers();

} // namespace RendererJobFolders
} // namespace RVL
