/*
 * Reduces a file's status to a few numbers, so that one comparison can show a save that a name now
 * leads to another or a changed file.
 */
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileIdentity.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLLinkRule.h"

#include <sys/stat.h>

#include <string>

namespace RVL {

// Two default identities compare equal, so Begin tests Known before it compares.
bool PFileIdentity::operator==(const PFileIdentity &Other) const {
  return Known == Other.Known && Device == Other.Device && Inode == Other.Inode &&
         Size == Other.Size && ModifiedNs == Other.ModifiedNs;
}

PFileIdentity PFileIdentity::Of(const struct stat &Status) {
  PFileIdentity Identity;
  Identity.Known = true;
  Identity.Device = static_cast<unsigned long long>(Status.st_dev);
  Identity.Inode = static_cast<unsigned long long>(Status.st_ino);
  Identity.Size = static_cast<long long>(Status.st_size);
  // Seconds and nanoseconds join in one count: 2 s and 5 ns give 2000000005.
  Identity.ModifiedNs = static_cast<long long>(Status.st_mtim.tv_sec) * 1000000000LL +
                        static_cast<long long>(Status.st_mtim.tv_nsec);
  return Identity;
}

PFileIdentity RVLFileIdentity(const std::string &FileName) {
  std::string File;
  struct stat Info;
  // File is passed to stat only once the links were followed successfully.
  if (!FileSaving::FollowLinks(FileName, File) || ::stat(File.c_str(), &Info) != 0)
    return PFileIdentity();
  return PFileIdentity::Of(Info);
}

} // namespace RVL
