#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <string>

struct stat;

namespace RVL {

// Which file a name led to and which version of it: what a save remembers of the file the user
// opened or last saved, to know that the name still holds it. Known is false for no file.
struct TAVREL3D_KERNEL_API PFileIdentity {
  bool Known = false;
  unsigned long long Device = 0;
  unsigned long long Inode = 0;
  long long Size = 0;
  // The time of its last change of content, in nanoseconds.
  long long ModifiedNs = 0;
  bool operator==(const PFileIdentity &Other) const;
  bool operator!=(const PFileIdentity &Other) const { return !(*this == Other); }

  // The identity of the file of that status (stat, fstat).
  static PFileIdentity Of(const struct stat &Status);
};

// The identity of the file FileName leads to now (links followed as a save follows them);
// unknown where there is none.
TAVREL3D_KERNEL_API PFileIdentity RVLFileIdentity(const std::string &FileName);

} // namespace RVL
