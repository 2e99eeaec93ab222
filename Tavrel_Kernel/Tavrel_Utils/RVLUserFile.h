#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <limits>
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
  TooLarge,   // larger than the reader may hold (ReadUserFile)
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
// "it is not a regular file", "it is too large", the system's words for Error, ...
TAVREL3D_KERNEL_API std::string UserFileFaultText(TUserFileFault Fault, int Error);

// What holds the name, looked at without following a link, when it is no regular file: "a
// link", "a named pipe", "a socket", "a device" or "a folder"; empty for a regular file and for a
// name that holds nothing (or cannot be looked at).
TAVREL3D_KERNEL_API std::string UserFileSpecialKind(const std::string &FileName);

// What PutUserFile may do to a regular file under the name.
enum class TUserFilePut {
  New,     // the name must still be free: a file that appeared there meanwhile stays (EEXIST)
  Replace, // a regular file under the name is replaced: its name, never its bytes
};

// Puts a file under FileName that Fill writes into the descriptor it is given (false, errno set:
// the write failed). The bytes go into a temporary file made anew beside the name (O_EXCL |
// O_NOFOLLOW, what the umask leaves of 0666), which is then renamed to the name in one step;
// so nothing is ever written through a link, into a named pipe, socket or device, or into a
// file another user made, and nothing opened can block. A name that a link, a named pipe, a
// socket, a device or a folder holds is refused: Kind names it (UserFileSpecialKind). The file
// is not synced: what is put this way is made again from its source. False, with Kind or the
// system's error number (Error), when it was not put; no temporary is left then.
TAVREL3D_KERNEL_API bool PutUserFile(const std::string &FileName, TUserFilePut Put,
                                     const std::function<bool(int Descriptor)> &Fill,
                                     std::string &Kind, int &Error);

// The most a settings or list file a user names (the settings store, an .ini, the desktop's list
// of folders) is read whole: far more than any such file holds, far less than a machine has.
constexpr std::int64_t UserSettingsFileLimit = std::int64_t(64) * 1024 * 1024;

// How ReadUserFile reads a file: what it may hold and what it does between its steps.
struct PUserFileReading {
  // A file larger than this many bytes when it is opened is refused unread (TooLarge).
  std::int64_t Limit = std::numeric_limits<std::int64_t>::max();
  // The bytes read at a time; between two steps OnStep is called.
  std::size_t Step = std::size_t(1) << 20;
  // Told the bytes read so far and the size the file had when opened; it may throw (a cancel),
  // which leaves ReadUserFile with the file closed.
  std::function<void(std::int64_t Done, std::int64_t Size)> OnStep;
};

// Reads a file a user named whole, opened as OpenUserFileForReading opens it, in steps: at most
// the size the file had when it was opened, so that a file that keeps growing (a log being
// written, a file another program fills) ends there instead of when memory does, and a file
// larger than How.Limit is refused before anything is read or held. Size is the size the file
// had when opened (0 when it could not be opened); what shrank meanwhile is read to its end.
TAVREL3D_KERNEL_API TUserFileFault ReadUserFile(const std::string &FileName, std::string &Text,
                                                std::int64_t &Size, int &Error,
                                                const PUserFileReading &How = {});

// ReadUserFile for a settings or list file (the settings store, an .ini, the desktop's list of
// folders): whole, within UserSettingsFileLimit.
TAVREL3D_KERNEL_API TUserFileFault ReadUserSettingsFile(const std::string &FileName,
                                                        std::string &Text, int &Error);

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
