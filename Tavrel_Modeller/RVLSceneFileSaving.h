#pragma once

#include <functional>
#include <string>

namespace RVL {

class PProgressReporter;
class PSession;

// How the program writes a scene file.
struct TRVLSceneFileSaveOptions {
  // Keep the previous file under the backup name (RVLBackupFileName).
  bool CreateBackup = true;
  bool SaveThumbnails = true;
  // Told as the writing goes on; may be unset.
  std::function<void(PProgressReporter &Reporter)> OnProgress;
};

// Writes the session as a whole scene file: the signature, the version record, the records of
// the plug-ins that the scene uses (ordered by identifier, so the same scene gives the same
// bytes) and the session. The file is replaced as PFileReplacement does it: written beside the
// target under a temporary name with the target's mode, every write, the sync and the close
// checked; only then does the previous file get a second name as the backup and the new one
// take its name in one step, so a file is under the name at every moment. A symbolic link stays
// and the file it names is written. Returns false with the reason (the system's text where it
// gives one; "The file is read-only" for a file without write permission) when anything failed;
// the previous file and its backup are then as they were, and no temporary file is left.
bool SaveSceneFileSafely(const std::string &Path, const PSession &Session,
                         const TRVLSceneFileSaveOptions &Options, std::string &Reason);

} // namespace RVL
