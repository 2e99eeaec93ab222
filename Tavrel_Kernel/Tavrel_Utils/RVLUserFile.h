#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace RVL {

// Why a file a user named cannot be read.
enum class TUserFileFault {
  None,
  Missing,    // nothing under the name (a folder on the way missing, a name too long)
  Folder,     // a folder
  NotRegular, // a named pipe, a socket, a device: never opened for reading
  Unreadable, // the system refuses to open it (Error says why)
};

// Opens a file a user named for reading, never waiting on it: the name is opened without
// blocking, so a named pipe without a writer or a device that waits for a line cannot hold the
// caller; what fstat then says is not a regular file is refused and closed before any read. A
// regular file's descriptor is returned blocking again and close-on-exec; -1 with the fault and
// the system's error number (0 where the system gave none) otherwise. Every reader of a file
// that a user (or a file a user chose) names goes through it, so that none of them blocks.
TAVREL3D_KERNEL_API int OpenUserFileForReading(const std::string &FileName, TUserFileFault &Fault,
                                               int &Error);

// The plain words for a fault, for a message that names the file itself: "it is a folder",
// "it is not a regular file", the system's words for Error, ...
TAVREL3D_KERNEL_API std::string UserFileFaultText(TUserFileFault Fault, int Error);

// A buffered, seekable input stream over a file opened as OpenUserFileForReading opens it.
// Without a file (see Fault) the stream is bad from the start.
class TAVREL3D_KERNEL_API PUserFileStream : public std::istream {
public:
  explicit PUserFileStream(const std::string &FileName);
  ~PUserFileStream() override;
  PUserFileStream(const PUserFileStream &) = delete;
  PUserFileStream &operator=(const PUserFileStream &) = delete;

  bool IsOpen() const { return FBuffer != nullptr; }
  TUserFileFault Fault() const { return FFault; }
  int Error() const { return FError; }

private:
  std::unique_ptr<std::streambuf> FBuffer;
  TUserFileFault FFault = TUserFileFault::None;
  int FError = 0;
};

} // namespace RVL
