#include "Tavrel_Modeller/RVLSceneFileSaving.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Shared_Units/RVLSafeFileWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

namespace RVL {
namespace {

namespace fs = std::filesystem;

// The system's words for an error number, or Fallback without one.
std::string SavingErrorText(int Error, const std::string &Fallback) {
  if (Error == 0)
    return Fallback;
  return std::strerror(Error);
}

void WriteSceneFileTo(std::ofstream &Out, const PSession &Session,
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
  const std::string Temporary = Path + ".saving-" + std::to_string(::getpid());
  errno = 0;
  std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
  if (!Out.is_open()) {
    Reason = SavingErrorText(errno, "The file cannot be created");
    return false;
  }
  std::error_code Ignored;
  try {
    WriteSceneFileTo(Out, Session, Options);
    errno = 0;
    Out.close();
    if (Out.fail())
      throw std::runtime_error("The file cannot be written");
  } catch (const std::exception &Error) {
    Reason = SavingErrorText(errno, Error.what());
    Out.close();
    fs::remove(Temporary, Ignored);
    return false;
  } catch (...) {
    Reason = SavingErrorText(errno, "The file cannot be written");
    Out.close();
    fs::remove(Temporary, Ignored);
    return false;
  }

  // The new file is complete: only now does the previous one step aside.
  std::error_code Error;
  const fs::file_status Previous = fs::status(Path, Error);
  const bool Exists = fs::exists(Previous);
  if (Exists)
    fs::permissions(Temporary, Previous.permissions(), Ignored);
  std::string Backup;
  if (Exists && Options.CreateBackup) {
    Backup = RVLBackupFileName(Path);
    fs::rename(Path, Backup, Error);
    if (Error) {
      Reason = Error.message();
      fs::remove(Temporary, Ignored);
      return false;
    }
  }
  fs::rename(Temporary, Path, Error);
  if (Error) {
    Reason = Error.message();
    if (!Backup.empty())
      fs::rename(Backup, Path, Ignored);
    fs::remove(Temporary, Ignored);
    return false;
  }
  return true;
}

} // namespace RVL
