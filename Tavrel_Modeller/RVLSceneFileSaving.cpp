/*
 * Saves a session by streaming it through a PFiler into a PFileReplacement, which is committed
 * only when the writing ended without an exception. Whatever goes wrong on the way ends as false
 * with a text in Reason, preferring the system's words over a fixed one. No exception thrown while
 * writing leaves SaveSceneFileSafely.
 */
#include "Tavrel_Modeller/RVLSceneFileSaving.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <vector>

namespace RVL {
namespace {

// The system's words for an error number, or Fallback without one.
std::string SavingErrorText(int Error, const std::string &Fallback) {
  if (Error == 0)
    return Fallback;
  return std::strerror(Error);
}

void WriteSceneFileTo(std::ostream &Out, const PSession &Session,
                      const TRVLSceneFileSaveOptions &Options) {
  PFiler Filer;
  Filer.Options().SetSaveThumbnails(Options.SaveThumbnails);
  Filer.Options().SetSaveEvaluatedCSGMesh(false);
  Filer.Reporter().OnProgress = Options.OnProgress;
  Filer.SetOutputStream(&Out);
  Filer.SignFile(PFiler::fsTavrelSceneDescriptionFile);
  Filer << PVersionInfo();
  std::set<const PPluginInfo *> Used;
  Session.Scene()->Interface().GetPluginInfo(Used);
  std::vector<const PPluginInfo *> Plugins(Used.begin(), Used.end());
  // The set is ordered by pointer, which can differ from run to run, so its order must not reach
  // the file.
  std::stable_sort(Plugins.begin(), Plugins.end(), [](const PPluginInfo *A, const PPluginInfo *B) {
    return A->PluginIdentifier() < B->PluginIdentifier();
  });
  for (const PPluginInfo *Plugin : Plugins)
    Filer << *Plugin;
  Filer << Session;
  // Detaching flushes, and throws when any write failed.
  Filer.SetOutputStream(nullptr);
}

} // namespace

bool SaveSceneFileSafely(const std::string &Path, const PSession &Session,
                         const TRVLSceneFileSaveOptions &Options, std::string &Reason) {
  Reason.clear();
  // Declared outside the try block so that the handlers can still ask it for the error number.
  PFileReplacement Replacement;
  if (Replacement.Begin(Path)) {
    try {
      WriteSceneFileTo(Replacement.Stream(), Session, Options);
    } catch (const std::exception &Error) {
      Reason = SavingErrorText(Replacement.ErrorNumber(), Error.what());
      return false;
    } catch (...) {
      Reason = SavingErrorText(Replacement.ErrorNumber(), "The file cannot be written");
      return false;
    }
    // A refused commit falls through to the switch below, just as a failed Begin does.
    if (Replacement.Commit(Options.CreateBackup))
      return true;
  }
  // Only NotRegular ignores the error number; the other cases use their fixed text just when that
  // number is 0.
  switch (Replacement.Failure()) {
  case PFileReplacement::TFailure::NotRegular:
    Reason = "It is not a regular file";
    return false;
  case PFileReplacement::TFailure::ReadOnly:
    Reason = SavingErrorText(Replacement.ErrorNumber(), "The file is read-only");
    return false;
  case PFileReplacement::TFailure::None:
  case PFileReplacement::TFailure::Create:
  case PFileReplacement::TFailure::Write:
  case PFileReplacement::TFailure::Backup:
  case PFileReplacement::TFailure::Replace:
    break;
  }
  Reason = SavingErrorText(Replacement.ErrorNumber(), "The file cannot be written");
  return false;
}

} // namespace RVL
