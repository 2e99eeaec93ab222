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
// bytes) and the session. The file is written beside the target under a temporary name, every
// write and the close are checked, and only then the previous file becomes the backup (or is
// replaced) and the new one takes its name. Returns false with the reason (the system's text
// where it gives one) when anything failed; the previous file and its backup are then as they
// were, and no temporary file is left.
bool SaveSceneFileSafely(const std::string &Path, const PSession &Session,
                         const TRVLSceneFileSaveOptions &Options, std::string &Reason);

} // namespace RVL
