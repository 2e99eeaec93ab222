/*
 * Looks beside a scene or script file for the newest version of it that reads whole, and words the
 * question that offers it. The search first gathers names, from the fixed backup names and from
 * the folder's listing, and then judges each by its owner, completeness and time.
 */
#include "Tavrel_Kernel/Tavrel_Session/RVLCompleteVersion.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLFileAccess.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLLinkRule.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLSaveTemporaries.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

namespace RVL {

std::string RVLCompleteVersionBeside(const std::string &FileName,
                                     const PFileReplacement::TCompleteCheck &Complete) {
  std::string File;
  if (!FileSaving::FollowLinks(FileName, File))
    return std::string();
  const std::string Folder = FileSaving::FolderOf(File);
  std::vector<std::string> Candidates;
  const std::string Backup = RVLBackupFileName(File);
  Candidates.push_back(Backup);
  // The numbered backups run from "-2" to "-9". These are only names so far; whether such a file
  // exists is left to the check below.
  for (int N = 2; N <= 9; ++N)
    Candidates.push_back(Backup + "-" + std::to_string(N));
  if (DIR *Entries = ::opendir(Folder.empty() ? "." : Folder.c_str())) {
    // Folder is a leading part of File that keeps its closing slash: cutting it off leaves the
    // base name, and an entry's name put after it makes a path again.
    const std::string Base = File.substr(Folder.size());
    while (const dirent *Entry = ::readdir(Entries)) {
      Platform::PProcessMark Owner;
      if (FileSaving::IsTemporaryOf(Entry->d_name, Base, Owner))
        Candidates.push_back(Folder + Entry->d_name);
    }
    ::closedir(Entries);
  }
  // Only files of the users the file trusts, never one that another user could have put there
  // to be opened in its place, however new it says it is.
  const FileSaving::TTrustedOwners Trusted(File);
  std::string Newest;
  struct timespec NewestTime {};
  for (const std::string &Candidate : Candidates) {
    struct stat Info;
    // Nanoseconds count only where the seconds are equal. At an exact tie the earlier candidate
    // stays, so the plain backup comes before the others.
    if (FileSaving::TrustedCompletenessOf(Candidate, Complete, Trusted, &Info) ==
            FileSaving::TCompleteness::Complete &&
        (Newest.empty() || Info.st_mtim.tv_sec > NewestTime.tv_sec ||
         (Info.st_mtim.tv_sec == NewestTime.tv_sec && Info.st_mtim.tv_nsec > NewestTime.tv_nsec))) {
      Newest = Candidate;
      NewestTime = Info.st_mtim;
    }
  }
  return Newest;
}

std::string RVLCompleteVersionQuestion(const std::string &FileName, const std::string &Version) {
  const std::string Name = FileSaving::BaseNameOf(Version);
  std::string Whose;
  struct stat Info;
  // Where lstat fails, the question is still asked, without naming an owner.
  if (::lstat(Version.c_str(), &Info) == 0 && Info.st_uid != ::geteuid())
    Whose = " (a file of user " + FileSaving::UserNameOf(Info.st_uid) + ")";
  return "The file " + FileSaving::BaseNameOf(FileName) +
         " is incomplete or damaged. Its last complete version is " + Name + Whose +
         ", beside it.\nOpen " + Name + "?";
}

} // namespace RVL
