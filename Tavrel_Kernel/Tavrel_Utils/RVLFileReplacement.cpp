#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLFileAccess.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileProtections.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLLinkRule.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLSaveLock.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLSaveTemporaries.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

namespace RVL {
namespace {

int SyncDescriptor(int Descriptor) {
  const PFileReplacement::THooks &Hooks = PFileReplacement::Hooks();
  return Hooks.Sync ? Hooks.Sync(Descriptor) : ::fsync(Descriptor);
}

void ReportStepDone(const char *Step) {
  const PFileReplacement::THooks &Hooks = PFileReplacement::Hooks();
  if (Hooks.AfterStep)
    Hooks.AfterStep(Step);
}

// Closes a descriptor, keeping errno when it was set before.
void CloseQuietly(int Descriptor) {
  const int Saved = errno;
  ::close(Descriptor);
  errno = Saved;
}

// Writes Bytes whole into Descriptor, at its file offset or, where At is not -1, from the offset
// At on (pwrite, which leaves the file offset as it was); false with errno set.
bool WriteAll(int Descriptor, const char *Bytes, std::size_t Size, off_t At = -1) {
  while (Size > 0) {
    const ssize_t Written =
        At < 0 ? ::write(Descriptor, Bytes, Size) : ::pwrite(Descriptor, Bytes, Size, At);
    if (Written < 0 && errno == EINTR)
      continue;
    if (Written <= 0) {
      if (Written == 0)
        errno = EIO;
      return false;
    }
    Bytes += Written;
    Size -= static_cast<std::size_t>(Written);
    if (At >= 0)
      At += Written;
  }
  return true;
}

// The closes of the files that renames replaced. A file whose last name went waits for its last
// close to give its blocks back, which on a file system that discards freed blocks waits for
// the disk (a fifth of the time a plain write of a large file takes here); nothing of the save
// needs it done by then.
// The name leads to the new file and its lock, so no other save waits for the old one but one
// that opened it before the rename, which would find the name moved and start again anyway.
// Every descriptor is closed on a thread of its own, which ends with its close; the descriptor
// leaves the process's table as the close begins, before the blocks go, so a process forked
// while they go holds no copy of it (and one that runs a program drops it: it closes on exec).
// Never destroyed: a thread may still close its file while the program ends.
class TReplacedCloses {
public:
  static TReplacedCloses &Instance() {
    static TReplacedCloses &Made = *new TReplacedCloses;
    return Made;
  }
  // Closes Descriptor on a thread, with Close where set; here where no thread is to be had.
  void Close(int Descriptor, std::function<int(int)> Close) {
    std::unique_lock<std::mutex> Lock(FMutex);
    try {
      std::thread([this, Descriptor, Close = std::move(Close)] {
        CloseQuietly(Close, Descriptor);
        std::lock_guard<std::mutex> Done(FMutex);
        --FRunning;
        FClosed.notify_all();
      }).detach();
      ++FRunning;
    } catch (...) {
      Lock.unlock();
      CloseQuietly(Close, Descriptor);
    }
  }
  void AwaitAll() {
    std::unique_lock<std::mutex> Lock(FMutex);
    FClosed.wait(Lock, [this] { return FRunning == 0; });
  }

private:
  TReplacedCloses() {
    // A child forked meanwhile has none of the threads: it waits for none of the closes.
    (void)::pthread_atfork([] { Instance().FMutex.lock(); }, [] { Instance().FMutex.unlock(); },
                           [] {
                             TReplacedCloses &Closes = Instance();
                             Closes.FRunning = 0;
                             Closes.FMutex.unlock();
                           });
  }
  static void CloseQuietly(const std::function<int(int)> &Close, int Descriptor) {
    if (Close)
      (void)Close(Descriptor);
    else
      ::close(Descriptor);
  }

  std::mutex FMutex;
  std::condition_variable FClosed;
  int FRunning = 0;
};

} // namespace

// A stream buffer that writes into a file descriptor and keeps the error number of the first
// write that failed; after it, every write fails. Outside the file's anonymous namespace because
// the replacement's state, which has external linkage, holds one.
//
// A regular file larger than the first buffer is written by a thread of the buffer's own, one
// block at a time, while the stream fills the other block: the system's copy of the bytes into
// the file's pages, and its making of those pages, then no longer add to the time spent making
// the bytes. A flush, a seek, the error number and every new descriptor wait for the block in
// flight, so that what is asked sees the file as written so far.
class TReplacementBuffer : public std::streambuf {
public:
  TReplacementBuffer() { setp(FBytes, FBytes + sizeof FBytes); }
  TReplacementBuffer(const TReplacementBuffer &) = delete;
  TReplacementBuffer &operator=(const TReplacementBuffer &) = delete;
  ~TReplacementBuffer() override { StopWriter(); }
  void Attach(int Descriptor) {
    // The thread writes to the descriptor it was started for, which may be closed next.
    StopWriter();
    setp(FBytes, FBytes + sizeof FBytes);
    FDescriptor = Descriptor;
    struct stat Info;
    FWriteback = Descriptor >= 0 && ::fstat(Descriptor, &Info) == 0 && S_ISREG(Info.st_mode);
    FWritebackFrom = 0;
    FSinceWriteback = 0;
  }
  // Starts the writeback of what was written since the last one began, once every byte is in the
  // file: the disk writes the last megabytes while a flush under way beside finishes, rather
  // than when the sync before the rename asks for them. No flush is asked for it: that sync
  // follows.
  void StartLastWriteback() {
    if (Error() == 0 && FWriteback)
      StartWriteback(false);
  }
  int Error() {
    if (FWriter == nullptr)
      return FError;
    std::unique_lock<std::mutex> Lock(FWriter->Mutex);
    FWriter->Changed.wait(Lock, [this] { return FWriter->Bytes == nullptr; });
    return FError != 0 ? FError : FWriter->FlushError;
  }

protected:
  int_type overflow(int_type Char) override {
    if (!Drain(false))
      return traits_type::eof();
    if (!traits_type::eq_int_type(Char, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(Char);
      pbump(1);
    }
    return traits_type::not_eof(Char);
  }
  int sync() override { return Drain(true) ? 0 : -1; }
  // The scene writer patches chunk sizes it wrote before: what is buffered goes first, then the
  // file's own position moves.
  pos_type seekoff(off_type Offset, std::ios_base::seekdir Direction,
                   std::ios_base::openmode Which) override {
    if ((Which & std::ios_base::out) == 0 || !Drain(true))
      return pos_type(off_type(-1));
    const int Whence = Direction == std::ios_base::beg   ? SEEK_SET
                       : Direction == std::ios_base::cur ? SEEK_CUR
                                                         : SEEK_END;
    const off_t At = ::lseek(FDescriptor, static_cast<off_t>(Offset), Whence);
    return At < 0 ? pos_type(off_type(-1)) : pos_type(static_cast<off_type>(At));
  }
  pos_type seekpos(pos_type Position, std::ios_base::openmode Which) override {
    return seekoff(off_type(Position), std::ios_base::beg, Which);
  }

private:
  // The thread, the block it writes (null when it has none) and the word to stop. Beside it a
  // second thread puts on the disk itself what the writeback wrote so far (FlushAsked, the file's
  // length when it was asked; Flushed, when it last started; FlushError, the error number of the
  // first that failed), one after another, as long as the stream fills the file: a disk that
  // keeps what it is given in a cache of its own writes it out only when told, and the sync
  // before the rename then waits for what came since the last one alone.
  struct TWriter {
    std::mutex Mutex;
    std::condition_variable Changed;
    const char *Bytes = nullptr;
    std::size_t Size = 0;
    bool Stop = false;
    std::thread Thread;
    std::condition_variable FlushChanged;
    off_t FlushAsked = 0;
    off_t Flushed = 0;
    int FlushError = 0;
    std::thread Flusher;
  };

  // Hands what is buffered on; with Settle, returns only once it is written.
  bool Drain(bool Settle) {
    const std::size_t Size = static_cast<std::size_t>(pptr() - pbase());
    if (FWriter == nullptr && !Settle && FWriteback && FError == 0 && StartWriter()) {
      // The first buffer filled: it is the thread's first block.
    }
    if (FWriter == nullptr) {
      if (FError == 0 && FDescriptor >= 0 && !WriteAll(FDescriptor, pbase(), Size))
        FError = errno;
      setp(FBytes, FBytes + sizeof FBytes);
      NoteWritten(Size);
      return FError == 0 && FDescriptor >= 0;
    }
    TWriter &Writer = *FWriter;
    std::unique_lock<std::mutex> Lock(Writer.Mutex);
    // One block at a time: the one the stream filled before is written by now.
    Writer.Changed.wait(Lock, [&Writer] { return Writer.Bytes == nullptr; });
    char *Next = pbase() == FBlocks.get() ? FBlocks.get() + BlockSize : FBlocks.get();
    if (FError == 0 && Size > 0) {
      Writer.Bytes = pbase();
      Writer.Size = Size;
      Writer.Changed.notify_all();
    }
    setp(Next, Next + BlockSize);
    if (Settle)
      Writer.Changed.wait(Lock, [&Writer] { return Writer.Bytes == nullptr; });
    return FError == 0;
  }
  // Starts the thread and makes its blocks; false, and nothing started, when either fails.
  bool StartWriter() {
    try {
      // Left unset: every byte is written before the thread reads it.
      FBlocks.reset(new char[2 * BlockSize]);
      auto Writer = std::make_unique<TWriter>();
      Writer->Thread = std::thread([this, Made = Writer.get()] { WriteBlocks(*Made); });
      try {
        Writer->Flusher = std::thread([this, Made = Writer.get()] { FlushWritten(*Made); });
      } catch (...) {
        // The writer goes on alone: the sync before the rename flushes everything then.
      }
      FWriter = std::move(Writer);
      return true;
    } catch (...) {
      FBlocks.reset();
      return false;
    }
  }
  void FlushWritten(TWriter &Writer) {
    const PFileReplacement::THooks &Seams = PFileReplacement::Hooks();
    std::unique_lock<std::mutex> Lock(Writer.Mutex);
    for (;;) {
      Writer.FlushChanged.wait(
          Lock, [&Writer] { return Writer.FlushAsked > Writer.Flushed || Writer.Stop; });
      if (Writer.Stop)
        return;
      Writer.Flushed = Writer.FlushAsked;
      Lock.unlock();
      // An error a sync reports is reported once: it is kept for Commit, whose own sync may
      // not see it again.
      const int Result = Seams.Flush ? Seams.Flush(FDescriptor) : ::fdatasync(FDescriptor);
      const int Error = Result != 0 ? errno : 0;
      Lock.lock();
      if (Error != 0 && Writer.FlushError == 0)
        Writer.FlushError = Error;
    }
  }
  void WriteBlocks(TWriter &Writer) {
    std::unique_lock<std::mutex> Lock(Writer.Mutex);
    for (;;) {
      Writer.Changed.wait(Lock, [&Writer] { return Writer.Bytes != nullptr || Writer.Stop; });
      if (Writer.Bytes == nullptr)
        return;
      const char *Bytes = Writer.Bytes;
      const std::size_t Size = Writer.Size;
      Lock.unlock();
      int Failed = 0;
      if (!WriteAll(FDescriptor, Bytes, Size))
        Failed = errno;
      else
        NoteWritten(Size);
      Lock.lock();
      if (Failed != 0 && FError == 0)
        FError = Failed;
      Writer.Bytes = nullptr;
      Writer.Changed.notify_all();
    }
  }
  // Waits for the block in flight and ends the thread.
  void StopWriter() {
    if (FWriter == nullptr)
      return;
    {
      std::unique_lock<std::mutex> Lock(FWriter->Mutex);
      FWriter->Changed.wait(Lock, [this] { return FWriter->Bytes == nullptr; });
      FWriter->Stop = true;
      FWriter->Changed.notify_all();
      FWriter->FlushChanged.notify_all();
    }
    FWriter->Thread.join();
    // A flush under way is waited for.
    if (FWriter->Flusher.joinable())
      FWriter->Flusher.join();
    if (FError == 0)
      FError = FWriter->FlushError;
    FWriter.reset();
    FBlocks.reset();
  }
  void NoteWritten(std::size_t Size) {
    FSinceWriteback += Size;
    if (FError == 0 && FWriteback && FSinceWriteback >= WritebackStep)
      StartWriteback(true);
  }
  // Starts the writeback of what was written since the last start, up to the file's position,
  // without waiting for it: the disk writes while the scene is still serialised, and the sync
  // before the rename finds little left. Sizes patched behind that position stay dirty until
  // that sync. Advisory: a range that fails to start is written by the sync all the same. With
  // AskFlush, the thread beside puts the range on the disk itself next.
  void StartWriteback(bool AskFlush) {
    FSinceWriteback = 0;
    const off_t At = ::lseek(FDescriptor, 0, SEEK_CUR);
    if (At <= FWritebackFrom)
      return;
    const PFileReplacement::THooks &Seams = PFileReplacement::Hooks();
    if (Seams.Writeback)
      Seams.Writeback(FDescriptor, FWritebackFrom, At - FWritebackFrom);
    else
      (void)::sync_file_range(FDescriptor, FWritebackFrom, At - FWritebackFrom,
                              SYNC_FILE_RANGE_WRITE);
    FWritebackFrom = At;
    if (AskFlush && FWriter != nullptr) {
      std::lock_guard<std::mutex> Lock(FWriter->Mutex);
      FWriter->FlushAsked = At;
      FWriter->FlushChanged.notify_all();
    }
  }

  // How much the stream writes between two starts of writeback.
  static constexpr std::size_t WritebackStep = std::size_t(2) << 20;
  // The thread's blocks, as large as a plain copy's.
  static constexpr std::size_t BlockSize = std::size_t(1) << 20;
  char FBytes[65536];
  int FDescriptor = -1;
  // Written by the thread, while there is one, under its mutex.
  int FError = 0;
  // Only a regular file has ranges to write back, and a thread of its own.
  bool FWriteback = false;
  off_t FWritebackFrom = 0;
  std::size_t FSinceWriteback = 0;
  std::unique_ptr<TWriter> FWriter;
  std::unique_ptr<char[]> FBlocks;
};

namespace {

// A write by a user without the privilege to keep them clears a file's set-user-ID and
// set-group-ID bits, so they are given back once the bytes are written. Mode is what the file
// had before.
bool KeepSetIdBits(int Descriptor, mode_t Mode) {
  struct stat Info;
  if (::fstat(Descriptor, &Info) != 0)
    return false;
  if ((Info.st_mode & 07777) == (Mode & 07777))
    return true;
  return ::fchmod(Descriptor, Mode & 07777) == 0;
}

// Whether this user could remove again a second name of a file of the given owner made in
// Folder: in a sticky folder only the file's owner, the folder's and the superuser can.
bool LinkRemovable(const std::string &Folder, uid_t Owner) {
  struct stat Info;
  if (::stat(Folder.empty() ? "." : Folder.c_str(), &Info) != 0)
    return false;
  const uid_t Me = ::geteuid();
  return (Info.st_mode & S_ISVTX) == 0 || Me == 0 || Me == Owner || Me == Info.st_uid;
}

// The first bytes of a file written in place, which are cleared before and written after all
// others: a signature there is missing at every moment the file holds neither content whole.
// One sector, which the disk writes whole.
constexpr off_t HeadBytes = 512;

// Writes Size bytes of From at Offset over To at the same offset. False with errno set.
bool CopyRange(int From, int To, off_t Offset, off_t Size) {
  char Bytes[65536];
  while (Size > 0) {
    const ssize_t Read =
        ::pread(From, Bytes, static_cast<std::size_t>(std::min<off_t>(Size, sizeof Bytes)), Offset);
    if (Read < 0 && errno == EINTR)
      continue;
    if (Read <= 0) {
      if (Read == 0)
        errno = EIO;
      return false;
    }
    if (!WriteAll(To, Bytes, static_cast<std::size_t>(Read), Offset))
      return false;
    Offset += Read;
    Size -= Read;
  }
  return true;
}

// Writes the whole of the file open as From over the file open as To and cuts To to that length,
// synced. The first HeadBytes of To are cleared (and synced) first and written last, so that
// between the two To lacks its head. False with errno set. Step, when given, is told once the
// head is cleared: from then on To holds neither its old content nor the new one.
bool OverwriteWith(int From, int To, const char *Step) {
  struct stat Source, Target;
  if (::fstat(From, &Source) != 0 || ::fstat(To, &Target) != 0)
    return false;
  const off_t Size = Source.st_size;
  const off_t Head = std::min(Size, HeadBytes);
  const off_t Cleared = std::min(Target.st_size, HeadBytes);
  if (Cleared > 0) {
    static const char Zeros[HeadBytes] = {};
    if (::pwrite(To, Zeros, static_cast<std::size_t>(Cleared), 0) != Cleared)
      return false;
    if (SyncDescriptor(To) != 0)
      return false;
  }
  if (Step != nullptr)
    ReportStepDone(Step);
  if (!CopyRange(From, To, Head, Size - Head) || ::ftruncate(To, Size) != 0 ||
      SyncDescriptor(To) != 0)
    return false;
  return CopyRange(From, To, 0, Head) && SyncDescriptor(To) == 0;
}

// Puts the names in the folder of File on the disk, so that a rename or a new name lasts.
void SyncFolderOf(const std::string &File) {
  const std::string Folder = FileSaving::FolderOf(File);
  const int Descriptor =
      ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Descriptor >= 0) {
    (void)SyncDescriptor(Descriptor);
    ::close(Descriptor);
  }
}

// Copies the file From into a new temporary of From, named in To, with From's protections
// (TakeProtections), synced to disk. False with errno set; nothing of the copy is left then.
bool CopyFile(const std::string &From, std::string &To) {
  const int Source = ::open(From.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Source < 0)
    return false;
  struct stat Info;
  const int Copy = ::fstat(Source, &Info) == 0
                       ? FileSaving::CreateTemporary(From, O_WRONLY, FileSaving::PrivateMode, To)
                       : -1;
  if (Copy < 0) {
    CloseQuietly(Source);
    return false;
  }
  ReportStepDone("opened");
  bool Done = FileSaving::TakeProtections(From, Source, Info, To, Copy);
  struct stat Protected;
  Done = Done && ::fstat(Copy, &Protected) == 0;
  char Bytes[65536];
  while (Done) {
    const ssize_t Read = ::read(Source, Bytes, sizeof Bytes);
    if (Read < 0 && errno == EINTR)
      continue;
    if (Read <= 0) {
      Done = Read == 0;
      break;
    }
    Done = WriteAll(Copy, Bytes, static_cast<std::size_t>(Read));
  }
  Done = Done && KeepSetIdBits(Copy, Protected.st_mode) && SyncDescriptor(Copy) == 0;
  CloseQuietly(Source);
  if (::close(Copy) != 0)
    Done = false;
  if (!Done) {
    const int Saved = errno;
    ::unlink(To.c_str());
    FileSaving::ReleaseTemporaryName(To);
    To.clear();
    errno = Saved;
  }
  return Done;
}

} // namespace

std::string RVLBackupFileName(const std::string &FileName) {
  // The whole name, extension and all, is kept: "scene.rvl" and "scene.pov" have backups of
  // their own, and neither is ever "scene.bak", a name the user may have given another file.
  return FileSaving::NameWithExtension(FileName, ".bak");
}

bool RVLIsCompleteScriptFile(int Descriptor) {
  char Head[HeadBytes];
  ssize_t Read;
  do
    Read = ::pread(Descriptor, Head, sizeof Head, 0);
  while (Read < 0 && errno == EINTR);
  if (Read < 0)
    return false;
  return Read == 0 || std::any_of(Head, Head + Read, [](char Byte) { return Byte != '\0'; });
}

struct PFileReplacement::TState {
  TState() : Out(&Buffer) {}

  // Fails with the given step and error number, removing the temporaries.
  bool Fail(TFailure Step, int Error) {
    Failure = Step;
    ErrorNumber = Error;
    Discard();
    return false;
  }
  // Closes and removes the temporary, if there is one, gives its name up, and lets the next
  // save of the file go.
  void Discard() {
    // The buffer's thread lets the descriptor go before it is closed.
    Buffer.Attach(-1);
    if (Descriptor >= 0)
      CloseQuietly(Descriptor);
    Descriptor = -1;
    if (!Temporary.empty()) {
      const int Saved = errno;
      ::unlink(Temporary.c_str());
      errno = Saved;
      FileSaving::ReleaseTemporaryName(Temporary);
      Temporary.clear();
    }
    Unlock();
  }
  // Lets the next save of the file go: the locks go with their descriptors, the lock file made
  // goes where it is still this save's.
  void Unlock() {
    for (int *Held : {&Locked, &TemporaryLock})
      if (*Held >= 0) {
        CloseQuietly(*Held);
        *Held = -1;
      }
    FileSaving::ReleaseLockFile(LockFile, Target);
  }
  // Keeps the old file under its backup name, replacing an older backup only once the new one
  // is complete. The backup is a second name of the old file where that name could be removed
  // again should the save fail (in a sticky folder a link to another user's file could not be),
  // and where the file is not to be written in place (the backup would change with it); a copy
  // otherwise. A file that is not complete never goes over a complete backup (one of a user
  // TTrustedOwners trusts: another's is no version of the file). Where the older
  // backup cannot be replaced, it is written in place or the backup goes under another name
  // (KeepElsewhere), and where neither can be, there is none: the save goes on. BackupName is
  // where the old file went, Note why not under its own name. False with errno set only where
  // no copy of the old file could be made.
  bool MakeBackup(bool CopyOnly) {
    const std::string Backup = RVLBackupFileName(Target);
    const THooks &Seams = Hooks();
    std::string Staged;
    bool Made = false;
    if (!CopyOnly && LinkRemovable(FileSaving::FolderOf(Target), Original.st_uid))
      Made = FileSaving::MakeTemporary(
                 Target,
                 [&](const std::string &Name) {
                   return Seams.Link ? Seams.Link(Target.c_str(), Name.c_str())
                                     : ::link(Target.c_str(), Name.c_str());
                 },
                 Staged) == 0;
    if (!Made && !CopyFile(Target, Staged))
      return false;
    // Judged on what the backup would be, once made: the file as it is now, not as it was.
    if (FileSaving::CompletenessOf(Staged, Complete) == FileSaving::TCompleteness::Incomplete &&
        FileSaving::TrustedCompletenessOf(Backup, Complete, FileSaving::TTrustedOwners(Target)) ==
            FileSaving::TCompleteness::Complete) {
      Note = FileSaving::BaseNameOf(Target) + " was incomplete: its backup " +
             FileSaving::BaseNameOf(Backup) + " keeps the last complete version";
      ::unlink(Staged.c_str());
      FileSaving::ReleaseTemporaryName(Staged);
      return true;
    }
    struct stat StagedInfo;
    const bool Known = ::lstat(Staged.c_str(), &StagedInfo) == 0;
    if (::rename(Staged.c_str(), Backup.c_str()) == 0) {
      BackupName = Backup;
      // A backup that is already the target itself (a save that stopped between its steps)
      // makes the rename do nothing and leave the staged name, which goes then.
      struct stat Left;
      if (Known && ::lstat(Staged.c_str(), &Left) == 0 && Left.st_ino == StagedInfo.st_ino &&
          Left.st_dev == StagedInfo.st_dev)
        ::unlink(Staged.c_str());
    } else {
      const int Error = errno;
      KeepElsewhere(Staged, Backup, Error);
      ::unlink(Staged.c_str());
    }
    FileSaving::ReleaseTemporaryName(Staged);
    return true;
  }

  // Where the staged backup could not be renamed over the older backup (Error): writes it over
  // the older backup in place where this user may write that and it lets nobody read the file
  // who may not already (its owner may; it has no other names and no further readers), giving
  // it no set-ID bits; else renames it to the first free name "<backup>-<n>", or over one of
  // this user's own; else there is no backup. Tells why in Note.
  void KeepElsewhere(const std::string &Staged, const std::string &Backup, int Error) {
    const std::string Name = FileSaving::BaseNameOf(Backup);
    const int Old =
        ::open(Backup.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Old >= 0) {
      struct stat Info;
      bool Written = ::fstat(Old, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_nlink == 1 &&
                     ReadersWithin(Old, Info);
      if (Written) {
        const int From = ::open(Staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        Written = From >= 0 && OverwriteWith(From, Old, nullptr);
        if (From >= 0)
          ::close(From);
        if (Written && (Info.st_mode & (S_ISUID | S_ISGID)) != 0 && ::fstat(Old, &Info) == 0 &&
            (Info.st_mode & (S_ISUID | S_ISGID)) != 0)
          (void)::fchmod(Old, Info.st_mode & 01777 & ~static_cast<mode_t>(S_ISGID));
      }
      ::close(Old);
      if (Written) {
        BackupName = Backup;
        return;
      }
    }
    const uid_t Me = ::geteuid();
    for (int N = 2; N <= 9; ++N) {
      const std::string Other = Backup + "-" + std::to_string(N);
      struct stat Info;
      const bool Free = ::lstat(Other.c_str(), &Info) != 0 && errno == ENOENT;
      const bool Mine = !Free && S_ISREG(Info.st_mode) && Info.st_uid == Me && Info.st_nlink == 1;
      if (!Free && !Mine)
        continue;
      if ((Free ? ::renameat2(AT_FDCWD, Staged.c_str(), AT_FDCWD, Other.c_str(), RENAME_NOREPLACE)
                : ::rename(Staged.c_str(), Other.c_str())) == 0) {
        BackupName = Other;
        Note = Name + " cannot be replaced (" + std::strerror(Error) + "): the backup of " +
               FileSaving::BaseNameOf(Target) + " is " + FileSaving::BaseNameOf(Other);
        return;
      }
    }
    Note = FileSaving::BaseNameOf(Target) + " was saved without a backup: " + Name +
           " cannot be replaced (" + std::strerror(Error) + ")";
  }

  // Whether the file open as Descriptor, of status Info, lets nobody read it who may not read
  // the file replaced: its owner may, and its group and others may read it only where they may
  // read the file; its ACL names no one beyond its mode but the file's owner (as a copy another
  // user's save made of the file names him).
  bool ReadersWithin(int Descriptor, const struct stat &Info) const {
    if (!FileSaving::MayAccess(Info.st_uid, Original, nullptr, ACL_READ))
      return false;
    const bool OthersRead = (Original.st_mode & S_IROTH) != 0;
    if ((Info.st_mode & S_IROTH) != 0 && !OthersRead)
      return false;
    if ((Info.st_mode & S_IRGRP) != 0 && !OthersRead &&
        (Info.st_gid != Original.st_gid || (Original.st_mode & S_IRGRP) == 0))
      return false;
    const FileSaving::TAclHolder Acl{acl_get_fd(Descriptor)};
    return Acl.Acl == nullptr || acl_equiv_mode(Acl.Acl, nullptr) == 0 ||
           FileSaving::NamesOnlyTheOwner(Acl.Acl, Original.st_uid);
  }

  // Writes the new content over the file itself, which so keeps its owner, group, ACL and other
  // names. The previous content is first kept in a synced copy, the backup or, without one, a
  // temporary copy removed once the file is written: a save killed while it writes leaves the
  // previous content there. A file that is not complete needs no copy: nothing complete of it
  // would be lost. A write that fails puts the previous content back from that copy.
  bool CommitInPlace(bool Backup) {
    std::string Copy;
    if (Backup) {
      if (!MakeBackup(true))
        return Fail(TFailure::Backup, errno);
      ReportStepDone("backup");
    }
    if (BackupName.empty() && TargetComplete && !CopyFile(Target, Copy))
      return Fail(TFailure::Write, errno);
    const std::string Previous = !BackupName.empty() ? BackupName : Copy;
    // The copy's name is on the disk before a byte of the file changes.
    SyncFolderOf(Target);
    ReportStepDone("copied");
    auto Forget = [&Copy] {
      if (Copy.empty())
        return;
      const int Saved = errno;
      ::unlink(Copy.c_str());
      errno = Saved;
      FileSaving::ReleaseTemporaryName(Copy);
    };
    const int File = ::open(Target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat Info;
    int Error = 0;
    if (File < 0 || ::fstat(File, &Info) != 0)
      Error = errno;
    else if (Info.st_ino != Original.st_ino || Info.st_dev != Original.st_dev)
      Error = ESTALE; // another file took the name meanwhile: it is not written over
    if (Error != 0) {
      if (File >= 0)
        ::close(File);
      Forget();
      return Fail(TFailure::Replace, Error);
    }
    struct stat New;
    // The room the new content needs is claimed before a byte of the file changes, where the
    // file system can: a full disk then leaves the file as it was.
    if (::fstat(Descriptor, &New) != 0 ||
        (New.st_size > 0 && ::fallocate(File, FALLOC_FL_KEEP_SIZE, 0, New.st_size) != 0 &&
         errno != EOPNOTSUPP && errno != ENOSYS)) {
      Error = errno;
      ::close(File);
      Forget();
      return Fail(TFailure::Write, Error);
    }
    if (!OverwriteWith(Descriptor, File, "overwriting")) {
      Error = errno;
      const int Kept =
          Previous.empty() ? -1 : ::open(Previous.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      const bool Restored = Kept >= 0 && OverwriteWith(Kept, File, nullptr);
      if (Kept >= 0)
        ::close(Kept);
      ::close(File);
      // Where the file could not be given its previous content back, the copy keeps it.
      if (Restored)
        Forget();
      else if (!Copy.empty())
        FileSaving::ReleaseTemporaryName(Copy);
      return Fail(TFailure::Write, Error);
    }
    // Only the file's owner may give back set-ID bits that the write cleared.
    (void)KeepSetIdBits(File, Original.st_mode);
    struct stat Written;
    if (::fstat(File, &Written) == 0)
      SavedAs = PFileIdentity::Of(Written);
    ::close(File);
    ReportStepDone("replaced");
    Forget();
    Discard();
    return true;
  }

  TReplacementBuffer Buffer;
  std::ostream Out;
  std::string Target;
  std::string Temporary;
  int Descriptor = -1;
  bool Existed = false;
  // The file as Begin found it, and the mode its temporary was given.
  struct stat Original {};
  mode_t Mode = 0;
  // Whether Commit writes over the file rather than renaming the temporary over it: where the
  // rename would give the file another owner or group or part it from its other names.
  bool InPlace = false;
  // What tells whether a version of the file is complete, and whether the file was when Begin
  // found it (or could not be read).
  TCompleteCheck Complete;
  bool TargetComplete = true;
  // Where the old file went, and why not under its backup name.
  std::string BackupName;
  std::string Note;
  TFailure Failure = TFailure::None;
  int ErrorNumber = 0;
  std::string Detail;
  // The file locked for the save, the temporary's lock kept past its close, the lock file made
  // where the file system takes no locks.
  int Locked = -1;
  int TemporaryLock = -1;
  int LockFile = -1;
  PFileIdentity Expected;
  PFileIdentity SavedAs;
  std::function<void(const std::string &)> Waiting;
};

PFileReplacement::PFileReplacement() : FState(std::make_unique<TState>()) {}

PFileReplacement::~PFileReplacement() { FState->Discard(); }

PFileReplacement::THooks &PFileReplacement::Hooks() {
  static THooks Seams;
  return Seams;
}

void PFileReplacement::SetExpected(const PFileIdentity &Expected) { FState->Expected = Expected; }

void PFileReplacement::SetWaiting(std::function<void(const std::string &)> Waiting) {
  FState->Waiting = std::move(Waiting);
}

bool PFileReplacement::Begin(const std::string &FileName, TCompleteCheck Complete) {
  TState &S = *FState;
  RVL_CHECK_TEXT(S.Temporary.empty(), "Temporary.empty()");
  AwaitReplacedFilesClosed();
  S.Complete = std::move(Complete);
  S.BackupName.clear();
  S.Note.clear();
  S.Detail.clear();
  S.SavedAs = PFileIdentity();
  S.InPlace = false;
  const THooks &Seams = Hooks();
  const auto Deadline = std::chrono::steady_clock::now() +
                        (Seams.LockWait ? Seams.LockWait() : std::chrono::milliseconds(120000));
  std::chrono::milliseconds Pause(1);
  std::string Told;
  struct stat Info;
  // Until the file the name leads to is this save's alone: another save of it may replace it
  // while this one waits, and the name then leads to its new file. Restarts counts the times the
  // name led elsewhere once followed: only a name that keeps changing under the save does so a
  // thousand times.
  int Restarts = 0;
  for (;; ++Restarts) {
    if (Restarts == 1000)
      return S.Fail(TFailure::Create, ELOOP);
    if (!FileSaving::FollowLinks(FileName, S.Target, &S.Detail))
      return S.Fail(errno == EPERM && !S.Detail.empty() ? TFailure::Link : TFailure::Create, errno);
    if (S.Target.size() == FileSaving::FolderOf(S.Target).size())
      return S.Fail(TFailure::Create, ENOENT);
    S.Existed = ::lstat(S.Target.c_str(), &Info) == 0;
    if (!S.Existed) {
      // A link whose text names no file may still lead somewhere: the system follows the links
      // of a process's own descriptors (/dev/stdout to "pipe:[N]") to what they hold.
      struct stat Led;
      if (::stat(FileName.c_str(), &Led) == 0 && !S_ISREG(Led.st_mode))
        return S.Fail(TFailure::NotRegular, 0);
      break;
    }
    // A link put there since it was followed is followed again, by the rule.
    if (S_ISLNK(Info.st_mode))
      continue;
    if (!S_ISREG(Info.st_mode))
      return S.Fail(TFailure::NotRegular, 0);
    if ((Info.st_mode & 0222) == 0)
      return S.Fail(TFailure::ReadOnly, 0);
    if (::access(S.Target.c_str(), W_OK) != 0)
      return S.Fail(TFailure::ReadOnly, errno);
    // Open for writing, which the lock needs; for reading too where this user may read it.
    const int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    S.Locked = ::open(S.Target.c_str(), O_RDWR | Flags);
    if (S.Locked < 0 && errno == EACCES)
      S.Locked = ::open(S.Target.c_str(), O_WRONLY | Flags);
    if (S.Locked < 0) {
      const int Error = errno;
      // Gone, or a link now: the name is followed again.
      if (Error == ENOENT || Error == ELOOP)
        continue;
      return S.Fail(Error == EACCES ? TFailure::ReadOnly : TFailure::Create, Error);
    }
    struct stat Opened;
    if (::fstat(S.Locked, &Opened) != 0)
      return S.Fail(TFailure::Create, errno);
    if (Opened.st_ino != Info.st_ino || Opened.st_dev != Info.st_dev) {
      S.Unlock();
      continue;
    }
    std::string Holder;
    if (FileSaving::TakeSaveLock(S.Locked, S.Target, Info, S.LockFile, Holder)) {
      // Still the file the name leads to: else another save replaced it meanwhile.
      std::string Again;
      struct stat Now;
      if (FileSaving::FollowLinks(FileName, Again) && Again == S.Target &&
          ::lstat(Again.c_str(), &Now) == 0 && Now.st_ino == Info.st_ino &&
          Now.st_dev == Info.st_dev) {
        Info = Opened;
        break;
      }
      S.Unlock();
      continue;
    }
    S.Unlock();
    if (Holder.empty())
      Holder = "another save";
    if (std::chrono::steady_clock::now() >= Deadline) {
      S.Detail = FileSaving::BaseNameOf(FileName) + " is being saved by " + Holder;
      return S.Fail(TFailure::Busy, EAGAIN);
    }
    // Waiting is no restart.
    --Restarts;
    if (Holder != Told && S.Waiting)
      S.Waiting(Holder);
    Told = Holder;
    std::this_thread::sleep_for(Pause);
    Pause = std::min(Pause * 2, std::chrono::milliseconds(20));
  }
  S.Original = Info;
  const std::string Folder = FileSaving::FolderOf(S.Target);
  if (S.Expected.Known && S.Existed && PFileIdentity::Of(Info) != S.Expected) {
    S.Detail = FileSaving::BaseNameOf(FileName) + " was changed on disk since you opened it";
    return S.Fail(TFailure::Changed, 0);
  }

  // A file that cannot be read counts as complete: nothing is kept for it.
  S.TargetComplete = !S.Existed || FileSaving::CompletenessOf(S.Target, S.Complete) !=
                                       FileSaving::TCompleteness::Incomplete;
  FileSaving::SweepStaleTemporaries(Folder, S.Target.substr(Folder.size()), S.TargetComplete,
                                    S.Complete);
  // Created private and opened to the file's group and others only once it is in the file's
  // group, so that the new content is never readable by anyone the file does not let read it,
  // not even for a moment. A new file is made as any other file of this user.
  S.Descriptor = FileSaving::CreateTemporary(
      S.Target, O_RDWR, S.Existed ? FileSaving::PrivateMode : 0666, S.Temporary);
  if (S.Descriptor < 0) {
    const int Error = errno;
    if (Error == EACCES || Error == EPERM) {
      const std::string Named =
          Folder.empty() ? std::string(".") : Folder.substr(0, Folder.size() - 1);
      S.Detail = "The folder " + (Named.empty() ? std::string("/") : Named) +
                 " does not let you create files in it (" + std::strerror(Error) + ")";
    }
    return S.Fail(TFailure::Create, Error);
  }
  // The new file is this save's too once it takes the name, until its last sync.
  (void)FileSaving::TryLock(S.Descriptor);
  ReportStepDone("opened");
  if (S.Existed) {
    // The file's attributes are read through a descriptor where this user may read it; by name
    // otherwise (its ACL can be read so, its user attributes cannot).
    int Original = ::open(S.Target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat Opened;
    if (Original >= 0 && (::fstat(Original, &Opened) != 0 || !S_ISREG(Opened.st_mode))) {
      ::close(Original);
      Original = -1;
    }
    const bool Taken =
        FileSaving::TakeProtections(S.Target, Original, Info, S.Temporary, S.Descriptor);
    if (Original >= 0)
      CloseQuietly(Original);
    if (!Taken)
      return S.Fail(TFailure::Create, errno);
  }
  struct stat Made;
  if (::fstat(S.Descriptor, &Made) != 0)
    return S.Fail(TFailure::Create, errno);
  S.Mode = Made.st_mode;
  S.InPlace =
      S.Existed && (Info.st_nlink > 1 || Made.st_uid != Info.st_uid || Made.st_gid != Info.st_gid);
  S.Buffer.Attach(S.Descriptor);
  S.Out.clear();
  ReportStepDone("created");
  return true;
}

std::ostream &PFileReplacement::Stream() { return FState->Out; }

bool PFileReplacement::WritesInPlace() const { return FState->InPlace; }

bool PFileReplacement::Commit(bool Backup) {
  TState &S = *FState;
  RVL_CHECK_TEXT(S.Descriptor >= 0, "Descriptor >= 0");
  S.Out.flush();
  if (!S.InPlace)
    S.Buffer.StartLastWriteback();
  // The buffer's threads end first: a flush that failed on the way counts too.
  S.Buffer.Attach(-1);
  if (S.Buffer.Error() != 0 || !S.Out)
    return S.Fail(TFailure::Write, S.Buffer.Error() != 0 ? S.Buffer.Error() : EIO);
  if (S.InPlace)
    return S.CommitInPlace(Backup);
  if (!KeepSetIdBits(S.Descriptor, S.Mode))
    return S.Fail(TFailure::Write, errno);
  // The bytes are on the disk before any name points at them.
  if (SyncDescriptor(S.Descriptor) != 0)
    return S.Fail(TFailure::Write, errno);
  const int Descriptor = S.Descriptor;
  S.Descriptor = -1;
  struct stat Written;
  if (::fstat(Descriptor, &Written) == 0)
    S.SavedAs = PFileIdentity::Of(Written);
  // Its lock lasts past the close, until the folder is synced.
  S.TemporaryLock = ::fcntl(Descriptor, F_DUPFD_CLOEXEC, 0);
  if (::close(Descriptor) != 0)
    return S.Fail(TFailure::Write, errno);
  ReportStepDone("written");

  if (Backup && S.Existed) {
    if (!S.MakeBackup(false))
      return S.Fail(TFailure::Backup, errno);
    ReportStepDone("backup");
  }
  if (::rename(S.Temporary.c_str(), S.Target.c_str()) != 0)
    return S.Fail(TFailure::Replace, errno);
  FileSaving::ReleaseTemporaryName(S.Temporary);
  S.Temporary.clear();
  ReportStepDone("replaced");
  // The rename lasts once the folder is on the disk too.
  SyncFolderOf(S.Target);
  // The old file, where the rename took its last name, is given up apart (TReplacedCloses).
  struct stat Replaced;
  if (S.Locked >= 0 && ::fstat(S.Locked, &Replaced) == 0 && Replaced.st_nlink == 0) {
    TReplacedCloses::Instance().Close(S.Locked, Hooks().CloseReplaced);
    S.Locked = -1;
  }
  S.Unlock();
  return true;
}

void PFileReplacement::AwaitReplacedFilesClosed() { TReplacedCloses::Instance().AwaitAll(); }

PFileReplacement::TFailure PFileReplacement::Failure() const { return FState->Failure; }

int PFileReplacement::ErrorNumber() const {
  // A write that failed is known before Commit reports it.
  return FState->ErrorNumber != 0 ? FState->ErrorNumber : FState->Buffer.Error();
}

const std::string &PFileReplacement::Detail() const { return FState->Detail; }

const std::string &PFileReplacement::Target() const { return FState->Target; }

const PFileIdentity &PFileReplacement::Identity() const { return FState->SavedAs; }

const std::string &PFileReplacement::Backup() const { return FState->BackupName; }

const std::string &PFileReplacement::BackupNote() const { return FState->Note; }

} // namespace RVL
