// How a scene file reaches the disk: through links, with its mode, owner and group, never over a
// read-only file, synced, and with the old or the new file under the name when a save is killed
// between its steps. The program's save goes through the same replacement, with a backup.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include "Tavrel3D_Platform/RVLPlatform.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace RVL {
namespace {

using SceneFileTest::AclOf;
using SceneFileTest::FileBytes;
using SceneFileTest::FileContents;
using SceneFileTest::PutAcl;
using SceneFileTest::ReadsComplete;
using SceneFileTest::RunAs;
using SceneFileTest::TemporaryFolder;

void PutBytes(const std::string &Path, const std::string &Bytes) {
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

struct stat StatOf(const std::string &Path) {
  struct stat Info {};
  ::stat(Path.c_str(), &Info);
  return Info;
}

// The modes of the temporaries of saves in a folder.
std::vector<unsigned> TemporaryModes(const TemporaryFolder &Folder, const std::string &Sub) {
  std::vector<unsigned> Modes;
  for (const std::string &Name : Folder.Files(Sub))
    if (Name.find(".saving") != std::string::npos)
      Modes.push_back(StatOf(Folder / (Sub + "/" + Name)).st_mode & 07777);
  return Modes;
}

// The files a save of File by the process Id left in the folder: "<File>.saving-<Id>-" followed
// by eight random letters and the saver's mark, its start and this boot.
std::vector<std::string> LeftBy(const TemporaryFolder &Folder, const std::string &File, pid_t Id,
                                const std::string &Sub = "") {
  const std::string Prefix = File + ".saving-" + std::to_string(Id) + "-";
  std::vector<std::string> Left;
  for (const std::string &Name : Folder.Files(Sub))
    if (Name.compare(0, Prefix.size(), Prefix) == 0) {
      Platform::PProcessMark Mark;
      EXPECT_TRUE(Name.size() > Prefix.size() + 8 &&
                  Platform::ReadProcessMarkName(Name.substr(Prefix.size() + 8), Mark))
          << Name;
      EXPECT_NE(Mark.Start, 0u) << Name;
      EXPECT_EQ(Platform::BootId().compare(0, Mark.Boot.size(), Mark.Boot), 0) << Name;
      Left.push_back(Name);
    }
  return Left;
}

struct TGroupRow;

class SceneFileSaving : public ::testing::Test {
protected:
  void SetUp() override {
    SceneFileTest::InstallFactories();
    FMask = ::umask(022);
    Old = std::make_unique<PSession>();
    New = std::make_unique<PSession>();
    Old->Scene()->SetFrameCount(20);
    New->Scene()->SetFrameCount(30);
    ASSERT_NE(FileBytes(*Old), FileBytes(*New));
  }
  void TearDown() override {
    PFileReplacement::Hooks() = PFileReplacement::THooks();
    ::umask(FMask);
  }

  // Saves the scene Old as New with a linked and with a copied backup, checking the modes, owner
  // and group the file and its backup are left with.
  void SaveWithBothBackups(const TGroupRow &Case);

  // The scene before and after an edit.
  std::unique_ptr<PSession> Old, New;
  mode_t FMask = 022;
};

// Through a link, the file it names is written and the link stays; a read-only file is refused
// and stays as it was; a private file stays private, and so is its temporary while it is
// written; the owner and group are kept where the system allows (the superuser).
TEST_F(SceneFileSaving, LinksReadOnlyFilesModesAndOwners) {
  struct TCase {
    const char *Name;
    mode_t Mode;
    bool Link;
    bool Nobody; // the file belongs to "nobody" (tried only as the superuser)
    const char *Refusal;
  };
  const TCase Cases[] = {
      {"link", 0644, true, false, nullptr},
      {"read-only", 0444, false, false, "cannot replace read-only file scene.rvl"},
      {"private", 0600, false, false, nullptr},
      {"group-readable, another owner", 0640, false, true, nullptr},
      {"private, behind a link", 0600, true, false, nullptr},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TemporaryFolder Folder;
    std::filesystem::create_directory(Folder / "real");
    const std::string File = Folder / "real/scene.rvl";
    PutBytes(File, FileBytes(*Old));
    ::chmod(File.c_str(), Case.Mode);
    const bool Chowned =
        Case.Nobody && ::geteuid() == 0 && ::chown(File.c_str(), 65534, 65534) == 0;
    const std::string Named = Case.Link ? Folder / "link.rvl" : File;
    if (Case.Link) {
      ASSERT_EQ(::symlink("real/scene.rvl", Named.c_str()), 0);
    }
    std::vector<unsigned> WrittenModes;
    PFileReplacement::Hooks().AfterStep = [&](const std::string &Step) {
      if (Step == "written")
        WrittenModes = TemporaryModes(Folder, "real");
    };
    if (Case.Refusal != nullptr) {
      try {
        SaveSceneFile(Named, *New, PSceneFileWriteOptions());
        ADD_FAILURE() << "a read-only file was replaced";
      } catch (const PFilerException &Error) {
        EXPECT_EQ(Error.Message, Case.Refusal);
      }
      EXPECT_EQ(FileContents(File), FileBytes(*Old));
    } else {
      SaveSceneFile(Named, *New, PSceneFileWriteOptions());
      EXPECT_EQ(FileContents(File), FileBytes(*New));
      EXPECT_EQ(WrittenModes, std::vector<unsigned>{static_cast<unsigned>(Case.Mode)});
    }
    EXPECT_EQ(StatOf(File).st_mode & 07777, Case.Mode);
    if (Chowned) {
      EXPECT_EQ(StatOf(File).st_uid, 65534u);
      EXPECT_EQ(StatOf(File).st_gid, 65534u);
    }
    if (Case.Link) {
      std::error_code Error;
      EXPECT_TRUE(std::filesystem::is_symlink(Named, Error));
      EXPECT_EQ(std::filesystem::read_symlink(Named, Error), "real/scene.rvl");
      EXPECT_EQ(Folder.Files(), (std::vector<std::string>{"link.rvl", "real"}));
    }
    EXPECT_EQ(Folder.Files("real"), std::vector<std::string>{"scene.rvl"});
  }
}

// A save killed after any of its steps leaves the old file or the complete new one under the
// name (the old one also as the backup, once that is made), a temporary as private as the file;
// the next save of the file removes what killed saves of it left, whatever name they gave it,
// also before their process is collected, and leaves a live process's temporary and another
// file's alone.
TEST_F(SceneFileSaving, AKilledSaveLeavesTheOldOrTheNewFileAndTheNextSaveNoTemporary) {
  struct TCase {
    const char *Step;
    bool Backup; // as the program saves, with the backup option
    bool NewUnderName;
  };
  const TCase Cases[] = {
      {"created", false, false}, {"written", false, false}, {"replaced", false, true},
      {"created", true, false},  {"written", true, false},  {"backup", true, false},
      {"replaced", true, true},
  };
  PSession Next;
  Next.Scene()->SetFrameCount(40);
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Step) + (Case.Backup ? ", with a backup" : ""));
    TemporaryFolder Folder;
    const std::string File = Folder / "scene.rvl";
    PutBytes(File, FileBytes(*Old));
    ::chmod(File.c_str(), 0600);
    PutBytes(Folder / "scene.rvl.bak", "older backup");
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      PFileReplacement::Hooks().AfterStep = [&](const std::string &Step) {
        if (Step == Case.Step)
          ::raise(SIGKILL);
      };
      try {
        if (Case.Backup) {
          PFileReplacement Replacement;
          if (Replacement.Begin(File)) {
            Replacement.Stream() << FileBytes(*New);
            Replacement.Commit(true);
          }
        } else {
          SaveSceneFile(File, *New, PSceneFileWriteOptions());
        }
      } catch (...) {
      }
      ::_exit(3);
    }
    // Left uncollected until the next save: a killed process whose parent has not yet collected
    // it writes no more either.
    siginfo_t Ended{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(Child), &Ended, WEXITED | WNOWAIT), 0);
    ASSERT_TRUE(Ended.si_code == CLD_KILLED && Ended.si_status == SIGKILL) << Ended.si_status;

    EXPECT_EQ(FileContents(File), FileBytes(Case.NewUnderName ? *New : *Old));
    const bool Backed = Case.Backup && (Case.NewUnderName || std::string(Case.Step) == "backup");
    EXPECT_EQ(FileContents(Folder / "scene.rvl.bak"), Backed ? FileBytes(*Old) : "older backup");
    if (Case.NewUnderName) {
      EXPECT_EQ(Folder.Files(), (std::vector<std::string>{"scene.rvl", "scene.rvl.bak"}));
    } else {
      // The temporary's name: the process's id, then random letters no one could guess.
      const std::vector<std::string> Left = LeftBy(Folder, "scene.rvl", Child);
      ASSERT_EQ(Left.size(), 1u);
      EXPECT_EQ(Folder.Files(), (std::vector<std::string>{"scene.rvl", "scene.rvl.bak", Left[0]}));
      EXPECT_EQ(StatOf(Folder / Left[0]).st_mode & 07777, 0600u);
    }

    // The name older saves of the kernel gave their temporaries; a temporary of a process that
    // is still there (the first process never ends); one of a save of another file.
    const std::string OlderName = "scene.rvl." + std::to_string(Child) + ".saving";
    const std::string Others = "other.rvl.saving-" + std::to_string(Child);
    PutBytes(Folder / OlderName, "left by an older save");
    PutBytes(Folder / "scene.rvl.saving-1", "being written");
    PutBytes(Folder / Others, "another file's");
    SaveSceneFile(File, Next, PSceneFileWriteOptions());
    ASSERT_EQ(::waitpid(Child, nullptr, 0), Child);
    EXPECT_EQ(FileContents(File), FileBytes(Next));
    EXPECT_EQ(Folder.Files(), (std::vector<std::string>{Others, "scene.rvl", "scene.rvl.bak",
                                                        "scene.rvl.saving-1"}));
  }
}

// The new bytes are on the disk before the name points at them, and the name is once it does:
// the temporary is synced before the rename, its folder after it. A sync that fails fails the
// save, which leaves the file as it was.
TEST_F(SceneFileSaving, TheBytesAreSyncedBeforeTheRenameAndTheFolderAfterIt) {
  TemporaryFolder Folder;
  const std::string File = Folder / "scene.rvl";
  PutBytes(File, FileBytes(*Old));
  char Real[PATH_MAX];
  ASSERT_NE(::realpath((Folder / ".").c_str(), Real), nullptr);
  std::vector<std::string> Synced;
  PFileReplacement::Hooks().Sync = [&](int Descriptor) {
    std::string Name(PATH_MAX, '\0');
    const ssize_t Length =
        ::readlink(("/proc/self/fd/" + std::to_string(Descriptor)).c_str(), &Name[0], Name.size());
    Name.resize(Length > 0 ? static_cast<std::size_t>(Length) : 0);
    const std::string What = Name == Real                                           ? "folder"
                             : Name.find("/scene.rvl.saving-") != std::string::npos ? "temporary"
                                                                                    : Name;
    Synced.push_back(What + (FileContents(File) == FileBytes(*New) ? ", new file" : ", old file"));
    return ::fsync(Descriptor);
  };
  SaveSceneFile(File, *New, PSceneFileWriteOptions());
  EXPECT_EQ(Synced, (std::vector<std::string>{"temporary, old file", "folder, new file"}));

  PFileReplacement::Hooks().Sync = [](int) {
    errno = EIO;
    return -1;
  };
  try {
    SaveSceneFile(File, *Old, PSceneFileWriteOptions());
    ADD_FAILURE() << "a save whose bytes did not reach the disk succeeded";
  } catch (const PFilerException &Error) {
    EXPECT_EQ(Error.Message, "write failure");
  }
  EXPECT_EQ(FileContents(File), FileBytes(*New));
  EXPECT_EQ(Folder.Files(), std::vector<std::string>{"scene.rvl"});
}

// The disk writes while the stream still fills the temporary: writeback of each few MiB written
// starts as it is written, and of the rest once the last byte is, in order and without a gap,
// all before the sync that the rename waits for, which stays. The bytes are the ones streamed.
TEST_F(SceneFileSaving, WritebackOfTheTemporaryStartsAsTheStreamFillsIt) {
  TemporaryFolder Folder;
  const std::string File = Folder / "big.rvl";
  std::vector<std::string> Steps;
  off_t Covered = 0;
  PFileReplacement::Hooks().Writeback = [&](int Descriptor, off_t From, off_t Length) {
    struct stat Info;
    EXPECT_EQ(::fstat(Descriptor, &Info), 0);
    EXPECT_GE(Info.st_size, From + Length);
    EXPECT_EQ(From, Covered);
    Covered = From + Length;
    Steps.push_back("writeback");
    (void)::sync_file_range(Descriptor, From, Length, SYNC_FILE_RANGE_WRITE);
  };
  PFileReplacement::Hooks().Sync = [&](int Descriptor) {
    Steps.push_back("sync");
    return ::fsync(Descriptor);
  };
  std::string Bytes(std::size_t(13) << 20, '\0');
  for (std::size_t I = 0; I < Bytes.size(); ++I)
    Bytes[I] = static_cast<char>(I * 131 % 251);
  PFileReplacement Replacement;
  ASSERT_TRUE(Replacement.Begin(File));
  EXPECT_FALSE(Replacement.WritesInPlace());
  for (std::size_t At = 0; At < Bytes.size(); At += 1000)
    Replacement.Stream().write(
        Bytes.data() + At,
        static_cast<std::streamsize>(std::min<std::size_t>(1000, Bytes.size() - At)));
  ASSERT_TRUE(Replacement.Commit(false));
  EXPECT_EQ(FileContents(File), Bytes);
  // 13 MiB in steps of 2: six ranges as the stream fills the file, the last MiB once it is all
  // written, the sync after them (the folder's sync follows).
  ASSERT_GE(Steps.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(Steps.begin(), Steps.begin() + 8),
            (std::vector<std::string>{"writeback", "writeback", "writeback", "writeback",
                                      "writeback", "writeback", "writeback", "sync"}));
  EXPECT_EQ(Covered, static_cast<off_t>(Bytes.size()));
}

// While the stream fills a large temporary, what the writeback wrote is put on the disk itself
// (out of any cache of its own) on another thread, so that the sync before the rename waits for
// the rest alone; a flush that fails fails the save as the sync would, and the file stays.
TEST_F(SceneFileSaving, WhatTheWritebackWroteReachesTheDiskWhileTheStreamGoesOn) {
  TemporaryFolder Folder;
  const std::string File = Folder / "big.rvl";
  PutBytes(File, "old");
  std::string Bytes(std::size_t(13) << 20, '\0');
  for (std::size_t I = 0; I < Bytes.size(); ++I)
    Bytes[I] = static_cast<char>(I * 131 % 251);
  const std::thread::id Saver = std::this_thread::get_id();
  for (const bool Fails : {false, true}) {
    SCOPED_TRACE(Fails ? "a flush fails" : "the flushes succeed");
    const std::string Before = FileContents(File);
    std::mutex Mutex;
    std::vector<std::string> Steps;
    off_t WrittenBack = 0;
    std::promise<void> First;
    bool Told = false;
    PFileReplacement::Hooks().Writeback = [&](int Descriptor, off_t From, off_t Length) {
      std::lock_guard<std::mutex> Lock(Mutex);
      WrittenBack = From + Length;
      (void)::sync_file_range(Descriptor, From, Length, SYNC_FILE_RANGE_WRITE);
    };
    PFileReplacement::Hooks().Flush = [&](int Descriptor) {
      std::lock_guard<std::mutex> Lock(Mutex);
      EXPECT_NE(std::this_thread::get_id(), Saver);
      EXPECT_GT(WrittenBack, 0);
      Steps.push_back("flush");
      if (!Told) {
        Told = true;
        First.set_value();
      }
      if (Fails) {
        errno = EIO;
        return -1;
      }
      return ::fdatasync(Descriptor);
    };
    PFileReplacement::Hooks().Sync = [&](int Descriptor) {
      std::lock_guard<std::mutex> Lock(Mutex);
      Steps.push_back("sync");
      return ::fsync(Descriptor);
    };
    std::future<void> Flushed = First.get_future();
    PFileReplacement Replacement;
    ASSERT_TRUE(Replacement.Begin(File));
    for (std::size_t At = 0; At < Bytes.size(); At += 1000) {
      Replacement.Stream().write(
          Bytes.data() + At,
          static_cast<std::streamsize>(std::min<std::size_t>(1000, Bytes.size() - At)));
      // Past 8 MiB streamed the first megabytes are written and their writeback started:
      // the first flush comes while the stream is still filling the file.
      if (At == 8000000) {
        ASSERT_EQ(Flushed.wait_for(std::chrono::seconds(60)), std::future_status::ready);
      }
    }
    if (Fails) {
      EXPECT_FALSE(Replacement.Commit(false));
      EXPECT_EQ(Replacement.Failure(), PFileReplacement::TFailure::Write);
      EXPECT_EQ(Replacement.ErrorNumber(), EIO);
      EXPECT_EQ(FileContents(File), Before);
      EXPECT_EQ(Folder.Files(), std::vector<std::string>{"big.rvl"});
    } else {
      ASSERT_TRUE(Replacement.Commit(false));
      EXPECT_EQ(FileContents(File), Bytes);
      // Every flush came before the sync that the rename waits for.
      ASSERT_FALSE(Steps.empty());
      const auto Sync = std::find(Steps.begin(), Steps.end(), "sync");
      EXPECT_NE(Sync, Steps.begin());
      EXPECT_EQ(std::find(Sync, Steps.end(), "flush"), Steps.end());
    }
    PFileReplacement::Hooks() = PFileReplacement::THooks();
  }
}

// Kills at random moments while a scene large enough for the temporary's writer thread (past its
// first 64 KiB, blocks of a megabyte) streams into its temporary, with and without a backup: the
// old file keeps its bytes and opens, or the new one is whole under the name; the next save
// removes what the killed one left and writes the new scene whole.
TEST_F(SceneFileSaving, KillsWhileALargeSceneStreamsKeepTheOldFileAndLeaveNoTemporary) {
  PSession Large;
  Support::AddAnimatedLightsAndCameras(*Large.Scene(), 2000);
  const std::string NewBytes = FileBytes(Large);
  const std::string OldBytes = FileBytes(*Old);
  ASSERT_GT(NewBytes.size(), std::size_t(3) << 20) << "the scene must pass several blocks";
  std::mt19937 Random(311);
  // Saves Large over File in a child; with Window > 0, kills it at a random moment within that
  // many microseconds after its temporary is made. The microseconds from then until it is
  // written, and the child's id.
  auto Save = [&](const std::string &File, bool Backup, int Window, pid_t &Child) {
    int Pipe[2];
    EXPECT_EQ(::pipe(Pipe), 0);
    Child = ::fork();
    if (Child == 0) {
      ::close(Pipe[0]);
      PFileReplacement::Hooks().AfterStep = [&](const std::string &Step) {
        if ((Step == "created" || Step == "written") && ::write(Pipe[1], Step.data(), 1) != 1)
          ::_exit(4);
      };
      PSceneFileWriteOptions Options;
      Options.CreateBackup = Backup;
      PSceneFileRefusal Refusal;
      ::_exit(SaveSceneFile(File, Large, Options, Refusal) ? 0 : 3);
    }
    ::close(Pipe[1]);
    char Byte = 0;
    const bool Created = ::read(Pipe[0], &Byte, 1) == 1 && Byte == 'c';
    const auto Start = std::chrono::steady_clock::now();
    if (Created && Window > 0) {
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, Window)(Random)));
      ::kill(Child, SIGKILL);
    } else if (Created) {
      EXPECT_TRUE(::read(Pipe[0], &Byte, 1) == 1 && Byte == 'w');
    }
    const auto Written = std::chrono::steady_clock::now();
    ::close(Pipe[0]);
    int Status = 0;
    EXPECT_EQ(::waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(Created);
    if (Window == 0) {
      EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    }
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(Written - Start).count());
  };
  // Kills that left a temporary the thread had written to, but not to its end.
  int Landed = 0;
  for (const bool Backup : {false, true}) {
    int Window = 0;
    pid_t Child = 0;
    {
      TemporaryFolder Folder;
      const std::string File = Folder / "scene.rvl";
      PutBytes(File, OldBytes);
      Window = Save(File, Backup, 0, Child) + 1;
      ASSERT_EQ(FileContents(File), NewBytes);
    }
    for (int Run = 0; Run < 4; ++Run) {
      SCOPED_TRACE(std::string(Backup ? "with a backup" : "without a backup") + ", run " +
                   std::to_string(Run));
      TemporaryFolder Folder;
      const std::string File = Folder / "scene.rvl";
      PutBytes(File, OldBytes);
      Save(File, Backup, Window, Child);
      const std::string Kept = FileContents(File);
      EXPECT_TRUE(Kept == OldBytes || Kept == NewBytes) << Kept.size() << " bytes";
      PSceneFileRefusal Refusal;
      EXPECT_NE(OpenSceneFile(File, PSceneFileReadOptions(), Refusal), nullptr);
      for (const std::string &Left : LeftBy(Folder, "scene.rvl", Child)) {
        const off_t Size = StatOf(Folder / Left).st_size;
        if (Size > 65536 && Size < static_cast<off_t>(NewBytes.size()))
          ++Landed;
      }
      PSceneFileWriteOptions Options;
      Options.CreateBackup = Backup;
      PSceneFileRefusal Again;
      ASSERT_TRUE(SaveSceneFile(File, Large, Options, Again));
      EXPECT_EQ(FileContents(File), NewBytes);
      for (const std::string &Name : Folder.Files())
        EXPECT_EQ(Name.find(".saving"), std::string::npos) << Name;
    }
  }
  if (Landed == 0)
    GTEST_SKIP() << "no kill fell while the writer thread filled the temporary";
}

// The number of threads of this process.
std::size_t ThreadCount() {
  std::size_t Count = 0;
  for (const auto &Entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)Entry;
    ++Count;
  }
  return Count;
}

// A save stopped by an exception while the writer thread of its temporary writes (as a save the
// user cancels from its progress is): the save fails with the exception's words, the file keeps
// its bytes, the temporary goes and so does the thread; on both paths (a file with a second name
// is written in place).
TEST_F(SceneFileSaving, AnExceptionWhileALargeSceneStreamsEndsTheThreadAndKeepsTheFile) {
  PSession Large;
  Support::AddAnimatedLightsAndCameras(*Large.Scene(), 2000);
  for (const bool SecondName : {false, true}) {
    SCOPED_TRACE(SecondName ? "in place" : "renamed");
    TemporaryFolder Folder;
    const std::string File = Folder / "scene.rvl";
    PutBytes(File, FileBytes(*Old));
    if (SecondName) {
      ASSERT_EQ(::link(File.c_str(), (Folder / "second.rvl").c_str()), 0);
    }
    const std::vector<std::string> Before = Folder.Files();
    const std::size_t Threads = ThreadCount();
    bool Stopped = false;
    PSceneFileWriteOptions Options;
    Options.OnProgress = [&](PProgressReporter &) {
      for (const std::string &Name : Folder.Files())
        if (Name.find(".saving") != std::string::npos && StatOf(Folder / Name).st_size > 65536 &&
            ThreadCount() > Threads) {
          Stopped = true;
          throw std::runtime_error("stopped by the user");
        }
    };
    PSceneFileRefusal Refusal;
    EXPECT_FALSE(SaveSceneFile(File, Large, Options, Refusal));
    if (!Stopped)
      GTEST_SKIP() << "the progress was never told while the writer thread wrote";
    EXPECT_NE(Refusal.Text.find("stopped by the user"), std::string::npos) << Refusal.Text;
    EXPECT_EQ(FileContents(File), FileBytes(*Old));
    EXPECT_EQ(Folder.Files(), Before);
    EXPECT_EQ(ThreadCount(), Threads);
  }
}

// Where a save's write fails: past the largest file the process may write (Limit, 0 for none) or
// on a file system of Full bytes (0 for the folder's own), after Pieces of a thousand bytes were
// streamed, and, with Seek, a seek back to patch the head and one to the end.
struct TFailedWrite {
  const char *Where;
  rlim_t Limit;
  std::size_t Full;
  std::size_t Pieces;
  bool Seek;
  int Error;
};

// Saves as Case says over a file of "old bytes", made on a small file system where Case.Full
// asks: the save fails with Case.Error, the file stays as it was and the temporary goes. False,
// with the reason in Missed, where no small file system could be made.
bool ExpectTheFailedWriteKeepsTheFile(const TFailedWrite &Case, std::string &Missed) {
  SCOPED_TRACE(Case.Where);
  TemporaryFolder Folder;
  std::string Sub;
  // The small file system goes before its folder.
  struct TUnmount {
    std::string Path;
    ~TUnmount() {
      if (!Path.empty())
        ::umount2(Path.c_str(), MNT_DETACH);
    }
  } Mounted;
  if (Case.Full != 0) {
    Sub = "small";
    EXPECT_EQ(::mkdir((Folder / Sub).c_str(), 0700), 0);
    const std::string Size = "size=" + std::to_string(Case.Full);
    if (::mount("none", (Folder / Sub).c_str(), "tmpfs", 0, Size.c_str()) != 0) {
      Missed += std::string(" ") + Case.Where + " (" + std::strerror(errno) + ")";
      return false;
    }
    Mounted.Path = Folder / Sub;
  }
  const std::string File = Folder / (Sub.empty() ? "big.rvl" : Sub + "/big.rvl");
  PutBytes(File, "old bytes");
  struct rlimit Was;
  EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &Was), 0);
  struct sigaction Ignore = {}, WasSignal = {};
  Ignore.sa_handler = SIG_IGN;
  EXPECT_EQ(::sigaction(SIGXFSZ, &Ignore, &WasSignal), 0);
  struct rlimit Limit = Was;
  if (Case.Limit != 0)
    Limit.rlim_cur = Case.Limit;
  EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &Limit), 0);
  bool Committed = true;
  PFileReplacement::TFailure Failure = PFileReplacement::TFailure::None;
  int Error = 0;
  {
    PFileReplacement Replacement;
    if (Replacement.Begin(File)) {
      const std::string Piece(1000, 'x');
      for (std::size_t I = 0; I < Case.Pieces; ++I)
        Replacement.Stream().write(Piece.data(), static_cast<std::streamsize>(Piece.size()));
      if (Case.Seek) {
        Replacement.Stream().seekp(0);
        Replacement.Stream() << "head";
        Replacement.Stream().seekp(0, std::ios_base::end);
      }
      Committed = Replacement.Commit(false);
    }
    Failure = Replacement.Failure();
    Error = Replacement.ErrorNumber();
  }
  ::setrlimit(RLIMIT_FSIZE, &Was);
  ::sigaction(SIGXFSZ, &WasSignal, nullptr);
  EXPECT_FALSE(Committed);
  EXPECT_EQ(Failure, PFileReplacement::TFailure::Write);
  EXPECT_EQ(Error, Case.Error) << std::strerror(Error);
  EXPECT_EQ(FileContents(File), "old bytes");
  EXPECT_EQ(Folder.Files(Sub), std::vector<std::string>{"big.rvl"});
  return true;
}

// A write that fails part way, past the largest file the process may write, fails the save: the
// file stays as it was, the temporary goes, and the system's error number is the reason. In the
// only buffer of a small file (written by the stream itself), in the first buffer or a block of
// the writer thread while the stream fills the next, in the last block (written as the save
// ends), in the block a seek for a patched size waits for.
TEST_F(SceneFileSaving, AWriteThatFailsPartWayFailsTheSaveAndKeepsTheFile) {
  const TFailedWrite Cases[] = {
      {"mid-stream", rlim_t(5) << 20, 0, 13 * 1024, false, EFBIG},
      {"in the only buffer", 32768, 0, 40, false, EFBIG},
      {"in the first buffer", 32768, 0, 13 * 1024, false, EFBIG},
      {"in the last block", 13000000, 0, 13 * 1024, false, EFBIG},
      {"in the block a seek waits for", 2200000, 0, 2500, true, EFBIG},
  };
  struct rlimit Was;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Was), 0);
  if (Was.rlim_cur != RLIM_INFINITY && Was.rlim_cur <= (rlim_t(14) << 20))
    GTEST_SKIP() << "the process may not write files of 14 MiB here";
  std::string Missed;
  for (const TFailedWrite &Case : Cases)
    EXPECT_TRUE(ExpectTheFailedWriteKeepsTheFile(Case, Missed));
}

// A full file system fails the save the same way, with its own error number: a small one only the
// superuser can make.
TEST_F(SceneFileSaving, AFullFileSystemFailsTheSaveAndKeepsTheFile) {
  const TFailedWrite Cases[] = {
      {"mid-stream", 0, std::size_t(3) << 20, 13 * 1024, false, ENOSPC},
      {"in the block a seek waits for", 0, 2250000, 2500, true, ENOSPC},
  };
  std::string Missed;
  for (const TFailedWrite &Case : Cases)
    if (!ExpectTheFailedWriteKeepsTheFile(Case, Missed))
      GTEST_SKIP() << "no small file system could be made:" << Missed;
}

// Backups become second names of the old file where Links holds; otherwise the system refuses
// links, as some file systems do, and the backup is a copy.
void AllowLinks(bool Links) {
  PFileReplacement::Hooks().Link = [Links](const char *Existing, const char *NewName) {
    if (Links)
      return ::link(Existing, NewName);
    errno = EPERM;
    return -1;
  };
}

// The backup is a second name of the old file; where the file system has no links, a copy of it
// with its mode.
TEST_F(SceneFileSaving, TheBackupIsALinkOrWhereLinksAreImpossibleACopy) {
  for (const bool Links : {true, false}) {
    SCOPED_TRACE(Links ? "links" : "no links");
    TemporaryFolder Folder;
    const std::string File = Folder / "scene.rvl";
    PutBytes(File, "old");
    ::chmod(File.c_str(), 0640);
    PutBytes(Folder / "scene.rvl.bak", "older");
    const ino_t OldFile = StatOf(File).st_ino;
    AllowLinks(Links);
    PFileReplacement Replacement;
    ASSERT_TRUE(Replacement.Begin(File));
    Replacement.Stream() << "new";
    ASSERT_TRUE(Replacement.Commit(true)) << static_cast<int>(Replacement.Failure());
    EXPECT_EQ(FileContents(File), "new");
    EXPECT_EQ(FileContents(Folder / "scene.rvl.bak"), "old");
    EXPECT_EQ(StatOf(Folder / "scene.rvl.bak").st_mode & 07777, 0640u);
    EXPECT_EQ(StatOf(Folder / "scene.rvl.bak").st_ino == OldFile, Links);
    EXPECT_EQ(Folder.Files(), (std::vector<std::string>{"scene.rvl", "scene.rvl.bak"}));
  }
}

// What a watched save found wrong: each file of the folder, at each step of the save, that a group
// other than Group may read or write, or that others may use more than Mode lets them.
std::vector<std::string> OpenBeyond(const TemporaryFolder &Folder, gid_t Group, mode_t Mode,
                                    const std::string &Step) {
  std::vector<std::string> Found;
  for (const std::string &Name : Folder.Files()) {
    const struct stat Info = StatOf(Folder / Name);
    if ((Info.st_gid != Group && (Info.st_mode & S_IRWXG) != 0) ||
        (Info.st_mode & S_IRWXO & ~Mode) != 0)
      Found.push_back(Step + ": " + Name);
  }
  return Found;
}

// Saves Bytes over File with a backup (linked or, without links, copied), watching every file of
// the folder after every step.
std::vector<std::string> SaveWatched(const TemporaryFolder &Folder, const std::string &File,
                                     const std::string &Bytes, bool Links) {
  const struct stat Original = StatOf(File);
  std::vector<std::string> Found;
  PFileReplacement::Hooks().AfterStep = [&](const std::string &Step) {
    for (const std::string &Open : OpenBeyond(Folder, Original.st_gid, Original.st_mode, Step))
      Found.push_back(Open);
  };
  AllowLinks(Links);
  PFileReplacement Replacement;
  if (!Replacement.Begin(File) || !(Replacement.Stream() << Bytes) || !Replacement.Commit(true))
    Found.push_back("failed: " + std::to_string(static_cast<int>(Replacement.Failure())));
  return Found;
}

// A scene file of the mode given, saved by this user or, outside the file's group, by the user
// nobody; with its backup linked and copied.
struct TGroupRow {
  const char *Name;
  mode_t Mode;
  // Saved by the user nobody, outside the file's group: only the superuser can set that up.
  bool ByNobody;
  mode_t Saved;
};

void SceneFileSaving::SaveWithBothBackups(const TGroupRow &Case) {
  const bool Root = ::geteuid() == 0;
  for (const bool Links : {true, false}) {
    SCOPED_TRACE(std::string(Case.Name) + (Links ? ", backup linked" : ", backup copied"));
    TemporaryFolder Folder;
    ::chmod((Folder / ".").c_str(), 0777);
    const std::string File = Folder / "scene.rvl";
    PutBytes(File, FileBytes(*Old));
    ::chmod(File.c_str(), Case.Mode);
    if (Root && !Case.ByNobody) {
      ASSERT_EQ(::chown(File.c_str(), 65534, 65534), 0);
    }
    const struct stat Original = StatOf(File);
    if (Case.ByNobody) {
      const pid_t Child = ::fork();
      ASSERT_GE(Child, 0);
      if (Child == 0) {
        const bool Dropped =
            ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(!Dropped ? 2 : SaveWatched(Folder, File, FileBytes(*New), Links).empty() ? 0 : 1);
      }
      int Status = 0;
      ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
      EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    } else {
      EXPECT_EQ(SaveWatched(Folder, File, FileBytes(*New), Links), std::vector<std::string>());
    }
    EXPECT_EQ(FileContents(File), FileBytes(*New));
    EXPECT_EQ(StatOf(File).st_mode & 07777, Case.Saved);
    EXPECT_EQ(StatOf(File).st_gid, Original.st_gid);
    EXPECT_EQ(StatOf(File).st_uid, Original.st_uid);
    const std::string Backup = Folder / "scene.rvl.bak";
    EXPECT_EQ(FileContents(Backup), FileBytes(*Old));
    // Written in place, the file keeps its group; its backup is then a copy of this user's,
    // without the group's permissions.
    EXPECT_EQ(StatOf(Backup).st_mode & 07777, Case.ByNobody ? 0606u
                                              : Links       ? Case.Mode
                                                            : Case.Saved);
    EXPECT_EQ(Folder.Files(), (std::vector<std::string>{"scene.rvl", "scene.rvl.bak"}));
  }
}

// No group but the file's own ever reads a scene being saved: the temporary and the backup copied
// where links are impossible are made private and opened to others only once they are in the
// file's group.
TEST_F(SceneFileSaving, NoGroupButTheFilesOwnReadsTheSceneWhileItIsSaved) {
  SaveWithBothBackups({"group-readable, of another owner and group", 0640, false, 0640});
}

// Where the group cannot be kept (a user outside it saves a file that all may write), the new
// file and the copied backup go without the group's permissions.
TEST_F(SceneFileSaving, SavedFromOutsideItsGroupTheFileGoesWithoutTheGroupsPermissions) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give a file to a group and have another user save it";
  SaveWithBothBackups({"open to all, saved from outside its group", 0666, true, 0666});
}

// Names up to the system's limit save, with and without a backup: the temporary takes a shorter
// name of its own beside the file, and a backup name that would pass the limit is cut (on a whole
// character) and marked with a hash of the scene's name, so that it begins as the scene's and is
// that scene's alone. What a killed save of such a name left goes at its next save.
TEST_F(SceneFileSaving, NamesUpToTheSystemsLimitSaveWithAndWithoutABackup) {
  std::string Accented = "a";
  while (Accented.size() < NAME_MAX)
    Accented += "\xc3\xa9";
  const std::string Names[] = {
      std::string(242 - 4, 'n') + ".rvl",
      std::string(NAME_MAX - 4, 'n') + ".rvl",
      std::string(NAME_MAX, 'n'),
      Accented,
  };
  for (const std::string &Name : Names) {
    for (const bool Backup : {false, true}) {
      SCOPED_TRACE(std::to_string(Name.size()) + " bytes, " + Name.substr(Name.size() - 4) +
                   (Backup ? ", with a backup" : ""));
      TemporaryFolder Folder;
      const std::string File = Folder / Name;
      PutBytes(File, FileBytes(*Old));
      ASSERT_EQ(FileContents(File), FileBytes(*Old));
      const std::string BackupFile = RVLBackupFileName(File);
      const std::string BackupName = BackupFile.substr(BackupFile.rfind('/') + 1);
      EXPECT_LE(BackupName.size(), static_cast<std::size_t>(NAME_MAX));
      const std::size_t Stem = std::min(Name.rfind('.'), Name.size());
      EXPECT_EQ(BackupName.compare(0, 200, Name, 0, 200), 0) << BackupName;
      EXPECT_EQ(BackupName.substr(BackupName.size() - 4), ".bak");
      if (Stem + 4 > NAME_MAX) {
        // The cut name: the scene's first bytes up to a whole character, then its hash.
        const std::size_t Tilde = BackupName.rfind('~');
        ASSERT_NE(Tilde, std::string::npos);
        EXPECT_EQ(BackupName.compare(0, Tilde, Name, 0, Tilde), 0);
        EXPECT_NE(static_cast<unsigned char>(Name[Tilde]) & 0xC0u, 0x80u);
        std::string Other = Name;
        Other[Stem - 1] = Other[Stem - 1] == 'x' ? 'y' : 'x';
        EXPECT_NE(RVLBackupFileName(Folder / Other), BackupFile);
      }

      // A save killed once its temporary is written.
      const pid_t Child = ::fork();
      ASSERT_GE(Child, 0);
      if (Child == 0) {
        PFileReplacement::Hooks().AfterStep = [](const std::string &Step) {
          if (Step == "written")
            ::raise(SIGKILL);
        };
        PFileReplacement Replacement;
        if (Replacement.Begin(File)) {
          Replacement.Stream() << FileBytes(*New);
          Replacement.Commit(Backup);
        }
        ::_exit(3);
      }
      int Status = 0;
      ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
      EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL) << Status;
      EXPECT_EQ(Folder.Files().size(), 2u);

      if (Backup) {
        PFileReplacement Replacement;
        ASSERT_TRUE(Replacement.Begin(File)) << Replacement.ErrorNumber();
        Replacement.Stream() << FileBytes(*New);
        ASSERT_TRUE(Replacement.Commit(true)) << Replacement.ErrorNumber();
        EXPECT_EQ(FileContents(BackupFile), FileBytes(*Old));
        std::vector<std::string> Expected{Name, BackupName};
        std::sort(Expected.begin(), Expected.end());
        EXPECT_EQ(Folder.Files(), Expected);
      } else {
        SaveSceneFile(File, *New, PSceneFileWriteOptions());
        EXPECT_EQ(Folder.Files(), std::vector<std::string>{Name});
      }
      EXPECT_EQ(FileContents(File), FileBytes(*New));
    }
  }
}

// A file named as backups are has a backup of another name: the old content under it, the new
// under the file's own name, with the backup linked or copied. Other names keep their backups.
TEST_F(SceneFileSaving, AFileNamedAsBackupsAreIsNeverItsOwnBackup) {
  const std::string Long = std::string(NAME_MAX - 4, 'n') + ".bak";
  struct TCase {
    std::string Name;
    std::string Backup; // "" for a name cut to the system's limit
  };
  const TCase Cases[] = {
      {"s.bak", "s.bak.bak"},         {"s.BAK", "s.BAK.bak"},
      {"s.Bak", "s.Bak.bak"},         {"s.rvl", "s.rvl.bak"},
      {"s.bak.rvl", "s.bak.rvl.bak"}, {"s", "s.bak"},
      {"s.baker", "s.baker.bak"},     {Long, ""},
  };
  for (const TCase &Case : Cases) {
    for (const bool Links : {true, false}) {
      SCOPED_TRACE(Case.Name.substr(0, 12) + (Links ? ", backup linked" : ", backup copied"));
      TemporaryFolder Folder;
      const std::string File = Folder / Case.Name;
      const std::string Backup = RVLBackupFileName(File);
      const std::string BackupName = Backup.substr(Backup.rfind('/') + 1);
      if (!Case.Backup.empty()) {
        EXPECT_EQ(BackupName, Case.Backup);
      } else {
        EXPECT_NE(BackupName, Case.Name);
        EXPECT_LE(BackupName.size(), static_cast<std::size_t>(NAME_MAX));
        EXPECT_EQ(BackupName.substr(BackupName.size() - 4), ".bak");
      }
      PutBytes(File, "old content");
      AllowLinks(Links);
      PFileReplacement Replacement;
      ASSERT_TRUE(Replacement.Begin(File)) << Replacement.ErrorNumber();
      Replacement.Stream() << "new content";
      ASSERT_TRUE(Replacement.Commit(true)) << static_cast<int>(Replacement.Failure());
      EXPECT_EQ(FileContents(File), "new content");
      EXPECT_EQ(FileContents(Backup), "old content");
      std::vector<std::string> Expected{Case.Name, BackupName};
      std::sort(Expected.begin(), Expected.end());
      EXPECT_EQ(Folder.Files(), Expected);
    }
  }
}

// A scene larger than what the writer holds back reaches the file whole: the chunk sizes it
// patches after their bytes went out are written in place in the temporary.
TEST_F(SceneFileSaving, AScenePastTheWritersBuffersIsSavedWhole) {
  TemporaryFolder Folder;
  PSession Large;
  Support::AddNestedGroups(*Large.Scene(), PScene::MaxNestingDepth);
  const std::string Bytes = FileBytes(Large);
  ASSERT_GT(Bytes.size(), 65536u);
  const std::string File = Folder / "large.rvl";
  SaveSceneFile(File, Large, PSceneFileWriteOptions());
  EXPECT_TRUE(FileContents(File) == Bytes);
}

// ---- ACLs and extended attributes ----------------------------------------------------------
// Run as an ordinary user in an entry of their own, since the test folder's file system may hold
// neither.

// Why Folder's file system cannot hold an extended ACL on a file; "" where it can.
std::string WhyNoAclsIn(const TemporaryFolder &Folder) {
  const std::string Probe = Folder / "acl-probe";
  PutBytes(Probe, "");
  const int Error = PutAcl(Probe, ACL_TYPE_ACCESS, "u::rw-,u:1002:r--,g::---,m::r--,o::---");
  ::unlink(Probe.c_str());
  return Error == 0 ? "" : std::strerror(Error);
}

// A file's ACL and its folder's default ACL before a save, and the ACL the saved file must have:
// The two ways of replacing a scene file that must keep its protections alike: the kernel's
// save, and a replacement whose backup is copied because links are impossible.
enum class TSaveWay { KernelSave, CopiedBackup };
const TSaveWay SaveWays[] = {TSaveWay::KernelSave, TSaveWay::CopiedBackup};

const char *NameOf(TSaveWay Way) {
  return Way == TSaveWay::KernelSave ? "the kernel's save" : "a replacement with a copied backup";
}

// Saves Session over File the given way; "" once saved, else what failed.
std::string SaveOver(const std::string &File, const PSession &Session, TSaveWay Way) {
  if (Way == TSaveWay::KernelSave) {
    SaveSceneFile(File, Session, PSceneFileWriteOptions());
    return "";
  }
  AllowLinks(false);
  PFileReplacement Replacement;
  if (!Replacement.Begin(File))
    return "the replacement did not begin: " +
           std::string(std::strerror(Replacement.ErrorNumber()));
  Replacement.Stream() << FileBytes(Session);
  if (!Replacement.Commit(true))
    return "the replacement did not commit: " +
           std::string(std::strerror(Replacement.ErrorNumber()));
  return "";
}

// always the file's own.
struct TAclRow {
  const char *Name;
  mode_t Mode;
  const char *FileAcl;   // nullptr: the file has none but its mode
  const char *FolderAcl; // the folder's default ACL; nullptr: none
  const char *Expected;  // the file's ACL before and after the save
};

const TAclRow AclRows[] = {
    {"private, shared with one user", 0600, "u::rw-,u:1002:rw-,g::---,m::rw-,o::---", nullptr,
     "u::rw-,u:1002:rw-,g::---,m::rw-,o::---"},
    {"a deny entry for one user", 0644, "u::rw-,u:1003:---,g::r--,m::r--,o::r--", nullptr,
     "u::rw-,u:1003:---,g::r--,m::r--,o::r--"},
    {"a named group", 0600, "u::rw-,g::---,g:1005:r--,m::r--,o::---", nullptr,
     "u::rw-,g::---,g:1005:r--,m::r--,o::---"},
    {"no ACL, in a folder whose default grants another user read", 0644, nullptr,
     "u::rwx,u:1002:r--,g::r-x,m::r-x,o::r-x", "u::rw-,g::r--,o::r--"},
    {"an ACL, in a folder with another default", 0640, "u::rw-,u:1002:rw-,g::r--,m::rw-,o::---",
     "u::rwx,u:1004:rwx,g::---,m::rwx,o::---", "u::rw-,u:1002:rw-,g::r--,m::rw-,o::---"},
    {"no ACL, no default", 0640, nullptr, nullptr, "u::rw-,g::r--,o::---"},
};

void PrintTo(const TAclRow &Row, std::ostream *Out) { *Out << Row.Name; }

class SceneFileKeepsItsAcl : public SceneFileSaving,
                             public ::testing::WithParamInterface<TAclRow> {};

// The kernel's save and a replacement with a backup copied (where links are impossible) both
// give the new file, and the copied backup, the file's own ACL: named entries, deny entries and
// mask as they were, never what the folder's default ACL gives new files.
TEST_P(SceneFileKeepsItsAcl, TheSavedFileAndItsCopiedBackupHaveTheFilesAcl) {
  const TAclRow &Row = GetParam();
  SCOPED_TRACE(Row.Name);
  for (const TSaveWay Way : SaveWays) {
    SCOPED_TRACE(NameOf(Way));
    TemporaryFolder Folder;
    const std::string Why = WhyNoAclsIn(Folder);
    if (!Why.empty())
      GTEST_SKIP() << "the test folder's file system takes no ACLs: " << Why;
    const std::string File = Folder / "scene.rvl";
    PutBytes(File, FileBytes(*Old));
    ASSERT_EQ(::chmod(File.c_str(), Row.Mode), 0);
    if (Row.FileAcl != nullptr) {
      ASSERT_EQ(PutAcl(File, ACL_TYPE_ACCESS, Row.FileAcl), 0);
    }
    if (Row.FolderAcl != nullptr) {
      ASSERT_EQ(PutAcl(Folder / ".", ACL_TYPE_DEFAULT, Row.FolderAcl), 0);
    }
    ASSERT_EQ(AclOf(File), Row.Expected);
    ASSERT_EQ(SaveOver(File, *New, Way), "");
    if (Way == TSaveWay::CopiedBackup) {
      EXPECT_EQ(FileContents(Folder / "scene.rvl.bak"), FileBytes(*Old));
      EXPECT_EQ(AclOf(Folder / "scene.rvl.bak"), Row.Expected);
    }
    EXPECT_EQ(FileContents(File), FileBytes(*New));
    EXPECT_EQ(AclOf(File), Row.Expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SceneFileKeepsItsAcl, ::testing::ValuesIn(AclRows));

class SceneFileAclOutsideItsGroup : public SceneFileSaving {};

// A user outside a file's group (who may write it as one of the others) saves it: the file is
// written in place and keeps its owner, group and whole ACL; the copied backup cannot be in that
// group, so there the owning group's entry goes, and nothing else does: the named user keeps what
// the mask lets it have.
TEST_F(SceneFileAclOutsideItsGroup, OnlyTheOwningGroupsEntryGoes) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give a file to a group its saver is outside of";
  TemporaryFolder Folder;
  const std::string Why = WhyNoAclsIn(Folder);
  if (!Why.empty())
    GTEST_SKIP() << "the test folder's file system takes no ACLs: " << Why;
  ASSERT_EQ(::chmod((Folder / ".").c_str(), 0777), 0);
  const std::string File = Folder / "scene.rvl";
  PutBytes(File, FileBytes(*Old));
  ASSERT_EQ(::chown(File.c_str(), 0, 0), 0);
  ASSERT_EQ(PutAcl(File, ACL_TYPE_ACCESS, "u::rw-,u:1002:rw-,g::rw-,m::rw-,o::rw-"), 0);
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    const bool Dropped =
        ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
    AllowLinks(false);
    PFileReplacement Replacement;
    const bool Saved = Dropped && Replacement.Begin(File) &&
                       (Replacement.Stream() << FileBytes(*New)) && Replacement.Commit(true);
    ::_exit(Saved ? 0 : 1);
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
  EXPECT_EQ(FileContents(File), FileBytes(*New));
  EXPECT_EQ(StatOf(File).st_uid, 0u);
  EXPECT_EQ(StatOf(File).st_gid, 0u);
  EXPECT_EQ(AclOf(File), "u::rw-,u:1002:rw-,g::rw-,m::rw-,o::rw-");
  EXPECT_EQ(StatOf(Folder / "scene.rvl.bak").st_gid, 65534u);
  const std::string Kept = "u::rw-,u:1002:rw-,g::---,m::rw-,o::rw-";
  EXPECT_EQ(FileContents(Folder / "scene.rvl.bak"), FileBytes(*Old));
  EXPECT_EQ(AclOf(Folder / "scene.rvl.bak"), Kept);
}

class SceneFileKeepsItsAttributes : public SceneFileSaving {};

// The file's user attributes stay on it through the kernel's save and on the backup copied where
// links are impossible, values byte for byte.
TEST_F(SceneFileKeepsItsAttributes, UserAttributesStayOnTheSavedFileAndItsCopiedBackup) {
  const std::string Binary("\0\x01tag\xff", 6);
  auto ValueOf = [](const std::string &Path, const char *Name) {
    char Value[256];
    const ssize_t Size = ::getxattr(Path.c_str(), Name, Value, sizeof Value);
    return Size < 0 ? std::string("no attribute: ") + std::strerror(errno)
                    : std::string(Value, static_cast<std::size_t>(Size));
  };
  for (const TSaveWay Way : SaveWays) {
    SCOPED_TRACE(NameOf(Way));
    TemporaryFolder Folder;
    const std::string File = Folder / "scene.rvl";
    PutBytes(File, FileBytes(*Old));
    if (::setxattr(File.c_str(), "user.tavrel.origin", "library 7", 9, 0) != 0)
      GTEST_SKIP() << "the test folder's file system takes no user attributes: "
                   << std::strerror(errno);
    ASSERT_EQ(::setxattr(File.c_str(), "user.tavrel.tag", Binary.data(), Binary.size(), 0), 0);
    ASSERT_EQ(SaveOver(File, *New, Way), "");
    if (Way == TSaveWay::CopiedBackup) {
      EXPECT_EQ(ValueOf(Folder / "scene.rvl.bak", "user.tavrel.origin"), "library 7");
      EXPECT_EQ(ValueOf(Folder / "scene.rvl.bak", "user.tavrel.tag"), Binary);
    }
    EXPECT_EQ(FileContents(File), FileBytes(*New));
    EXPECT_EQ(ValueOf(File, "user.tavrel.origin"), "library 7");
    EXPECT_EQ(ValueOf(File, "user.tavrel.tag"), Binary);
  }
}

// The program's save refuses a scene that could not be read again: models nested deeper than a
// file may hold, or opticals deeper than its chunks can hold. A scene at either limit is written.
// The file is left as it was, whether the save would rename its temporary over it or write over
// it in place (the file has a second name): where it writes in place, or for models, nothing of
// the scene is written before the refusal (no progress is told), while a renamed save judges
// opticals from its writing itself. A save that fails otherwise is refused as the scene. A
// failed write names the file and says why. Deep models after a thousand others, whose walk is
// shared between two threads, are judged as alone.
TEST(SceneFileDoor, TheSaveRefusesWhatCouldNotBeReadAgainAndWritesTheRest) {
  const int ChunkLimit = static_cast<int>(PFiler::MaxChunkNesting);
  enum class TPath { Renamed, InPlace, NoFolder };
  const struct {
    const char *Name;
    int Models;   // levels of nested groups; 0 for none
    int Opticals; // chunk levels of a nested pigment; 0 for none
    TPath Path;
    bool Written;
    bool Told;  // whether progress was told before a refusal
    int Before; // pairs of a light and a camera ahead of the models
  } Cases[] = {
      {"models at the limit", PScene::MaxNestingDepth, 0, TPath::Renamed, true, true, 0},
      {"models beyond it", PScene::MaxNestingDepth + 1, 0, TPath::Renamed, false, false, 0},
      {"models beyond it, in place", PScene::MaxNestingDepth + 1, 0, TPath::InPlace, false, false,
       0},
      {"models at the limit after many", PScene::MaxNestingDepth, 0, TPath::Renamed, true, true,
       600},
      {"models beyond it after many", PScene::MaxNestingDepth + 1, 0, TPath::Renamed, false, false,
       600},
      {"opticals at the limit", 0, ChunkLimit, TPath::Renamed, true, true, 0},
      {"opticals at the limit, in place", 0, ChunkLimit, TPath::InPlace, true, true, 0},
      {"opticals beyond it", 0, ChunkLimit + 1, TPath::Renamed, false, true, 0},
      {"opticals beyond it, in place", 0, ChunkLimit + 1, TPath::InPlace, false, false, 0},
      {"opticals beyond it, no folder", 0, ChunkLimit + 1, TPath::NoFolder, false, false, 0},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TemporaryFolder Folder;
    PSession Session;
    Support::AddAnimatedLightsAndCameras(*Session.Scene(), Case.Before);
    if (Case.Models > 0)
      Support::AddNestedGroups(*Session.Scene(), Case.Models);
    if (Case.Opticals > 0)
      Support::AddChunkNestedPigment(*Session.Scene(), Case.Opticals, "Deep");
    const std::string File =
        Folder / (Case.Path == TPath::NoFolder ? "missing/deep.rvl" : "deep.rvl");
    std::vector<std::string> Files;
    if (Case.Path != TPath::NoFolder) {
      PutBytes(File, "the previous file");
      Files.push_back("deep.rvl");
    }
    if (Case.Path == TPath::InPlace) {
      ASSERT_EQ(::link(File.c_str(), (Folder / "other.rvl").c_str()), 0) << std::strerror(errno);
      Files.push_back("other.rvl");
    }
    int Told = 0;
    PSceneFileWriteOptions Options;
    Options.OnProgress = [&Told](PProgressReporter &) { ++Told; };
    PSceneFileRefusal Refusal;
    EXPECT_EQ(SaveSceneFile(File, Session, Options, Refusal), Case.Written);
    if (Case.Written) {
      EXPECT_EQ(FileContents(File), FileBytes(Session));
      EXPECT_TRUE(Refusal.Text.empty()) << Refusal.Text;
      if (Case.Path == TPath::InPlace) {
        EXPECT_EQ(FileContents(Folder / "other.rvl"), FileBytes(Session));
      }
      continue;
    }
    EXPECT_EQ(Refusal.Caption, PScene::TooDeeplyNestedCaption);
    EXPECT_EQ(Refusal.Text.rfind(Case.Models > 0 ? PScene::TooDeeplyNestedText()
                                                 : std::string("Pigments, normals, textures"),
                                 0),
              0u)
        << Refusal.Text;
    EXPECT_EQ(Told > 0, Case.Told) << Told;
    if (Case.Path != TPath::NoFolder) {
      EXPECT_EQ(FileContents(File), "the previous file");
    }
    EXPECT_EQ(Folder.Files(), Files);
  }
  TemporaryFolder Folder;
  PSession Session;
  PSceneFileRefusal Refusal;
  EXPECT_FALSE(
      SaveSceneFile(Folder / "missing/new.rvl", Session, PSceneFileWriteOptions(), Refusal));
  EXPECT_EQ(Refusal.Caption, "File Not Saved");
  EXPECT_EQ(Refusal.Text, "Cannot save file new.rvl. No such file or directory");
}

// A backup replaces only an older backup of the same file: never a file the user named as the
// backups of earlier versions were named ("x.bak"), nor the backup of the script written beside
// the scene. What the folder holds after a save of one file with backups on.
TEST(SceneFileBackups, ABackupReplacesOnlyAnOlderBackupOfTheSameFile) {
  using TFiles = std::vector<std::pair<std::string, std::string>>;
  struct TCase {
    const char *Saved;
    TFiles There;   // name and content before the save; Saved is among them where it exists
    TFiles Remains; // every file afterwards, sorted by name
  };
  const TCase Cases[] = {
      {"x.rvl",
       {{"x.bak", "scene saved as x.bak"}, {"x.rvl", "old x"}},
       {{"x.bak", "scene saved as x.bak"}, {"x.rvl", "new"}, {"x.rvl.bak", "old x"}}},
      {"x.bak",
       {{"x.bak", "old"}, {"x.rvl", "x"}, {"x.rvl.bak", "x's backup"}},
       {{"x.bak", "new"}, {"x.bak.bak", "old"}, {"x.rvl", "x"}, {"x.rvl.bak", "x's backup"}}},
      {"scene.rvl",
       {{"scene.rvl", "old scene"}, {"scene.pov", "script"}, {"scene.pov.bak", "older script"}},
       {{"scene.pov", "script"},
        {"scene.pov.bak", "older script"},
        {"scene.rvl", "new"},
        {"scene.rvl.bak", "old scene"}}},
      // The backup a save named once: it stays, and the file's backup is kept beside it.
      {"scene.rvl",
       {{"scene.rvl", "old scene"},
        {"scene.bak", "backup of an older save"},
        {"scene.rvl.bak", "older scene"}},
       {{"scene.bak", "backup of an older save"},
        {"scene.rvl", "new"},
        {"scene.rvl.bak", "old scene"}}},
      {"new.rvl", {{"new.bak", "another file"}}, {{"new.bak", "another file"}, {"new.rvl", "new"}}},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Saved + std::string(" among ") + Case.There.front().first);
    SceneFileTest::TemporaryFolder Folder;
    for (const auto &[Name, Bytes] : Case.There)
      PutBytes(Folder / Name, Bytes);
    PFileReplacement Replacement;
    ASSERT_TRUE(Replacement.Begin(Folder / Case.Saved));
    Replacement.Stream() << "new";
    ASSERT_TRUE(Replacement.Commit(true)) << Replacement.ErrorNumber();
    TFiles Remains;
    for (const std::string &Name : Folder.Files())
      Remains.emplace_back(Name, FileContents(Folder / Name));
    EXPECT_EQ(Remains, Case.Remains);
  }
}

// Saves Bytes over File; 0 once saved, else the error number of the failure (1 without one).
int SaveBytes(const std::string &File, const std::string &Bytes, bool Backup) {
  PFileReplacement Replacement;
  if (Replacement.Begin(File)) {
    Replacement.Stream() << Bytes;
    if (Replacement.Commit(Backup))
      return 0;
  }
  return Replacement.ErrorNumber() != 0 ? Replacement.ErrorNumber() : 1;
}

// The users of the tests below: A owns the scenes, B saves them; both outside each other's groups
// but the team's, which B is in.
constexpr uid_t UserA = 65534;
constexpr gid_t GroupA = 65534;
constexpr uid_t UserB = 4242;
constexpr gid_t GroupB = 4242;
constexpr gid_t Team = 4343;

// A save keeps the file's owner, group, ACL, set-ID bits and other names, also when the one who
// saves is another user: where the rename would change any of them the file is written in place,
// after a copy of the previous content (the backup, or a temporary that goes). The file's owner
// still reads the saved scene.
TEST(SceneFileOfAnotherUser, KeepsItsOwnerGroupAclSetIdBitsAndOtherNames) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give files to other users and become them";
  struct TCase {
    const char *Name;
    mode_t FolderMode;
    gid_t FolderGroup;
    mode_t Mode;
    gid_t Group;
    const char *Acl; // set on the file where not null
    uid_t Saver;     // the user who saves
    gid_t SaverGroup;
    std::vector<gid_t> SaverGroups;
    bool Linked; // the file has a second name
  };
  const TCase Cases[] = {
      {"0660 of the team in a set-group-ID folder",
       02777,
       Team,
       0660,
       Team,
       nullptr,
       UserB,
       GroupB,
       {Team},
       false},
      {"0600 with an entry for its saver",
       0777,
       0,
       0600,
       GroupA,
       "u::rw-,u:4242:rw-,g::---,m::rw-,o::---",
       UserB,
       GroupB,
       {},
       false},
      {"set-user-ID, saved by its owner",
       0777,
       0,
       04755,
       GroupA,
       nullptr,
       UserA,
       GroupA,
       {},
       false},
      {"set-user-ID and set-group-ID, saved by its owner",
       0777,
       0,
       06750,
       GroupA,
       nullptr,
       UserA,
       GroupA,
       {},
       false},
      {"with a second name", 0777, 0, 0644, GroupA, nullptr, UserA, GroupA, {}, true},
      {"with a second name, saved by the team",
       0777,
       0,
       0664,
       Team,
       nullptr,
       UserB,
       GroupB,
       {Team},
       true},
  };
  for (const TCase &Case : Cases) {
    for (const bool Backup : {true, false}) {
      SCOPED_TRACE(std::string(Case.Name) + (Backup ? ", with a backup" : ""));
      SceneFileTest::TemporaryFolder Folder;
      const std::string Shared = Folder / "shared";
      ASSERT_EQ(::mkdir(Shared.c_str(), 0700), 0);
      ASSERT_EQ(::chmod((Folder / ".").c_str(), 0755), 0);
      ASSERT_EQ(::chown(Shared.c_str(), 0, Case.FolderGroup), 0);
      ASSERT_EQ(::chmod(Shared.c_str(), Case.FolderMode), 0);
      const std::string File = Shared + "/scene.rvl";
      PutBytes(File, "old scene");
      ASSERT_EQ(::chown(File.c_str(), UserA, Case.Group), 0);
      ASSERT_EQ(::chmod(File.c_str(), Case.Mode), 0);
      if (Case.Acl != nullptr) {
        const int Error = PutAcl(File, ACL_TYPE_ACCESS, Case.Acl);
        if (Error != 0)
          GTEST_SKIP() << "the test folder's file system takes no ACLs: " << std::strerror(Error);
      }
      const std::string Other = Shared + "/other name.rvl";
      if (Case.Linked) {
        ASSERT_EQ(::link(File.c_str(), Other.c_str()), 0);
      }
      const std::string AclBefore = AclOf(File);
      const struct stat Before = StatOf(File);
      ASSERT_EQ(RunAs(Case.Saver, Case.SaverGroup, Case.SaverGroups,
                      [&] { return SaveBytes(File, "new scene", Backup); }),
                0);
      const struct stat After = StatOf(File);
      EXPECT_EQ(After.st_uid, UserA);
      EXPECT_EQ(After.st_gid, Case.Group);
      EXPECT_EQ(After.st_mode & 07777, Before.st_mode & 07777);
      // Written in place where a rename would have changed the owner or the other names.
      if (Case.Saver != UserA || Case.Linked) {
        EXPECT_EQ(After.st_ino, Before.st_ino);
      }
      EXPECT_EQ(AclOf(File), AclBefore);
      EXPECT_EQ(RunAs(UserA, GroupA, {}, [&] { return FileContents(File) == "new scene" ? 0 : 1; }),
                0);
      if (Case.Linked) {
        EXPECT_EQ(FileContents(Other), "new scene");
      }
      std::vector<std::string> Expected{"scene.rvl"};
      if (Case.Linked)
        Expected.insert(Expected.begin(), "other name.rvl");
      if (Backup) {
        Expected.push_back("scene.rvl.bak");
        EXPECT_EQ(FileContents(Shared + "/scene.rvl.bak"), "old scene");
      }
      EXPECT_EQ(Folder.Files("shared"), Expected);
    }
  }
}

// ---- Shared folders: nobody locks anybody out ------------------------------------------------

// A third user, outside the team and A's group, who may not write the scenes.
constexpr uid_t UserC = 4444;
constexpr gid_t GroupC = 4444;

// One step of a shared folder's story: a user saves (with a backup) or plants files.
struct TSharedStep {
  uid_t User;
  // What the user does: "save <bytes>"; "plant <name>" (a file of the user's, mode 0666, saying
  // "planted"); "link <name>" (a symbolic link to the scene); "plant all backups" (the backup's
  // name and every other name a backup may go under).
  std::string Action;
};

struct TSharedCase {
  const char *Name;
  mode_t FolderMode;
  gid_t FolderGroup;
  const char *File; // the file saved: a scene or a Text Editor's script
  mode_t Mode;      // the file's, A's in the team
  std::vector<TSharedStep> Steps;
  // Afterwards: the file's content, where the backup went and what it holds, and the note of
  // the last save ("" for none).
  const char *Content;
  const char *BackupName; // "" for none
  const char *BackupContent;
  const char *Note;
};

// Nobody can lock anybody out of a shared folder: the owner can always save, and any user who may
// write the file can, whoever made the backup or whatever another user put there. Where the old
// backup cannot be replaced by a rename, it is written in place where its owner may read the file;
// else the backup goes under another free name; else the save goes on without one and says so.
// A file another user planted is never written, followed or removed. Scenes and the Text Editor's
// scripts alike.
TEST(SceneFileSharedFolder, NobodyCanLockAnybodyOut) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give files to other users and become them";
  const std::string Planted = "planted";
  const std::vector<TSharedCase> Cases = {
      {"sticky: B saves A's scene, then A does",
       01777,
       0,
       "x.rvl",
       0666,
       {{UserB, "save B's"}, {UserA, "save A's"}},
       "A's",
       "x.rvl.bak",
       "B's",
       ""},
      {"sticky: A saves, then B does",
       01777,
       0,
       "x.rvl",
       0666,
       {{UserA, "save A's"}, {UserB, "save B's"}},
       "B's",
       "x.rvl.bak",
       "A's",
       ""},
      {"sticky: the Text Editor's script, B then A",
       01777,
       0,
       "x.pov",
       0666,
       {{UserB, "save B's"}, {UserA, "save A's"}},
       "A's",
       "x.pov.bak",
       "B's",
       ""},
      {"sticky: B saves twice, A twice",
       01777,
       0,
       "x.rvl",
       0664,
       {{UserB, "save B1"}, {UserB, "save B2"}, {UserA, "save A1"}, {UserA, "save A2"}},
       "A2",
       "x.rvl.bak",
       "A1",
       ""},
      {"sticky: C planted the backup's name",
       01777,
       0,
       "x.rvl",
       0660,
       {{UserC, "plant x.rvl.bak"}, {UserA, "save A1"}, {UserA, "save A2"}},
       "A2",
       "x.rvl.bak-2",
       "A1",
       "x.rvl.bak cannot be replaced (Operation not permitted): the backup of x.rvl is "
       "x.rvl.bak-2"},
      {"sticky: C planted every backup name",
       01777,
       0,
       "x.rvl",
       0660,
       {{UserC, "plant all backups"}, {UserA, "save A's"}},
       "A's",
       "",
       "",
       "x.rvl was saved without a backup: x.rvl.bak cannot be replaced (Operation not "
       "permitted)"},
      // Names of processes that are gone, which a sweep would remove were they the saver's.
      {"open to all: C planted temporaries' names and links",
       0777,
       0,
       "x.rvl",
       0660,
       {{UserC, "plant x.rvl.saving-4194001"},
        {UserC, "plant x.rvl.saving-4194002-2"},
        {UserC, "plant x.rvl.saving-4194003-abcdefgh"},
        {UserC, "link x.rvl.saving-4194004-abcdefgh"},
        {UserA, "save A1"},
        {UserA, "save A2"}},
       "A2",
       "x.rvl.bak",
       "A1",
       ""},
      {"set-group-ID: B and A in turn",
       02775,
       Team,
       "x.rvl",
       0664,
       {{UserB, "save B1"}, {UserA, "save A1"}, {UserB, "save B2"}},
       "B2",
       "x.rvl.bak",
       "A1",
       ""},
  };
  for (const TSharedCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    SceneFileTest::TemporaryFolder Folder;
    ASSERT_EQ(::chmod((Folder / ".").c_str(), 0755), 0);
    const std::string Shared = Folder / "shared";
    ASSERT_EQ(::mkdir(Shared.c_str(), 0700), 0);
    ASSERT_EQ(::chown(Shared.c_str(), 0, Case.FolderGroup), 0);
    ASSERT_EQ(::chmod(Shared.c_str(), Case.FolderMode), 0);
    const std::string File = Shared + "/" + Case.File;
    PutBytes(File, "A's first");
    ASSERT_EQ(::chown(File.c_str(), UserA, Team), 0);
    ASSERT_EQ(::chmod(File.c_str(), Case.Mode), 0);
    std::vector<std::string> Plants;
    std::string Note;
    for (const TSharedStep &Step : Case.Steps) {
      SCOPED_TRACE(Step.Action + " as " + std::to_string(Step.User));
      // A and B are in the team, C is not.
      const std::vector<gid_t> Groups =
          Step.User == UserC ? std::vector<gid_t>{} : std::vector<gid_t>{Team};
      const gid_t Group = Step.User == UserA ? GroupA : Step.User == UserB ? GroupB : GroupC;
      const std::string Verb = Step.Action.substr(0, Step.Action.find(' '));
      const std::string Object = Step.Action.substr(Verb.size() + 1);
      if (Verb == "save") {
        int Pipe[2];
        ASSERT_EQ(::pipe(Pipe), 0);
        const int Result = RunAs(Step.User, Group, Groups, [&] {
          PFileReplacement Replacement;
          const bool Saved = Replacement.Begin(File) && (Replacement.Stream() << Object) &&
                             Replacement.Commit(true);
          const std::string &Told = Replacement.BackupNote();
          if (::write(Pipe[1], Told.data(), Told.size()) != static_cast<ssize_t>(Told.size()))
            return 98;
          return Saved ? 0 : Replacement.ErrorNumber() != 0 ? Replacement.ErrorNumber() : 1;
        });
        ::close(Pipe[1]);
        char Bytes[512];
        const ssize_t Length = ::read(Pipe[0], Bytes, sizeof Bytes);
        ::close(Pipe[0]);
        Note.assign(Bytes, Length > 0 ? static_cast<std::size_t>(Length) : 0);
        ASSERT_EQ(Result, 0) << (Result > 0 && Result < 98 ? std::strerror(Result) : "");
        continue;
      }
      std::vector<std::string> Names{Object};
      if (Object == "all backups") {
        const std::string Backup = RVLBackupFileName(Case.File);
        Names = {Backup};
        for (int N = 2; N <= 9; ++N)
          Names.push_back(Backup + "-" + std::to_string(N));
      }
      for (const std::string &Name : Names) {
        const std::string Path = Shared + "/" + Name;
        ASSERT_EQ(RunAs(Step.User, Group, Groups,
                        [&] {
                          if (Verb == "link")
                            return ::symlink(Case.File, Path.c_str()) == 0 ? 0 : 1;
                          const int Made = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                          const bool Written = Made >= 0 && ::fchmod(Made, 0666) == 0 &&
                                               ::write(Made, Planted.data(), Planted.size()) ==
                                                   static_cast<ssize_t>(Planted.size());
                          return Made >= 0 && ::close(Made) == 0 && Written ? 0 : 1;
                        }),
                  0);
        Plants.push_back(Name);
      }
    }
    EXPECT_EQ(FileContents(File), Case.Content);
    struct stat Info {};
    ASSERT_EQ(::stat(File.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_uid, UserA);
    EXPECT_EQ(Info.st_gid, Team);
    std::vector<std::string> Expected{Case.File};
    if (*Case.BackupName != '\0') {
      Expected.push_back(Case.BackupName);
      EXPECT_EQ(FileContents(Shared + "/" + Case.BackupName), Case.BackupContent);
    }
    EXPECT_EQ(Note, Case.Note);
    // What another user put there is as it was, and nothing else is left.
    for (const std::string &Name : Plants) {
      const std::string Path = Shared + "/" + Name;
      struct stat Plant {};
      ASSERT_EQ(::lstat(Path.c_str(), &Plant), 0) << Name;
      EXPECT_EQ(Plant.st_uid, UserC) << Name;
      if (S_ISLNK(Plant.st_mode)) {
        std::error_code Error;
        EXPECT_EQ(std::filesystem::read_symlink(Path, Error), Case.File);
      } else {
        EXPECT_EQ(FileContents(Path), Planted) << Name;
      }
      Expected.push_back(Name);
    }
    std::sort(Expected.begin(), Expected.end());
    Expected.erase(std::unique(Expected.begin(), Expected.end()), Expected.end());
    EXPECT_EQ(Folder.Files("shared"), Expected);
  }
}

// Temporaries and copies get names no one can guess; where one is taken all the same, another is
// tried, and the file there is neither opened nor removed. Here the names drawn first are those
// another user put there: a file, and a symbolic link to a file of the saver's.
TEST_F(SceneFileSaving, ATakenTemporaryNameIsPassedOver) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the superuser can become another user, who puts the names there";
  for (const bool Link : {false, true}) {
    for (const bool Backup : {false, true}) {
      SCOPED_TRACE(std::string(Link ? "a link" : "a file") + (Backup ? ", with a backup" : ""));
      TemporaryFolder Folder;
      ASSERT_EQ(::chmod((Folder / ".").c_str(), 0777), 0);
      const std::string File = Folder / "x.rvl";
      PutBytes(File, FileBytes(*Old));
      PutBytes(Folder / "private", "the saver's own");
      // The first three draws give "00000000", then the letters of the following numbers.
      int Draw = 0;
      PFileReplacement::Hooks().Random = [&Draw](unsigned char *Bytes, std::size_t Size) {
        for (std::size_t At = 0; At < Size; ++At)
          Bytes[At] = static_cast<unsigned char>(Draw < 3 ? 0 : Draw + At);
        ++Draw;
      };
      const std::string Taken =
          "x.rvl.saving-" + std::to_string(::getpid()) + "-00000000" +
          Platform::ProcessMarkName(Platform::ProcessMark(static_cast<int>(::getpid())));
      ASSERT_EQ(RunAs(UserC, GroupC, {},
                      [&] {
                        if (Link)
                          return ::symlink("private", (Folder / Taken).c_str());
                        PutBytes(Folder / Taken, "planted");
                        return FileContents(Folder / Taken) == "planted" ? 0 : 1;
                      }),
                0);
      ::link(File.c_str(), (Folder / "second.rvl").c_str()); // written in place: a copy too
      PSceneFileWriteOptions Options;
      Options.CreateBackup = Backup;
      PSceneFileRefusal Refusal;
      ASSERT_TRUE(SaveSceneFile(File, *New, Options, Refusal)) << Refusal.Text;
      EXPECT_GT(Draw, 3);
      EXPECT_EQ(FileContents(File), FileBytes(*New));
      EXPECT_EQ(FileContents(Folder / "private"), "the saver's own");
      if (Link) {
        std::error_code Error;
        EXPECT_EQ(std::filesystem::read_symlink(Folder / Taken, Error), "private");
      } else {
        EXPECT_EQ(FileContents(Folder / Taken), "planted");
      }
      std::vector<std::string> Expected{"private", "second.rvl", "x.rvl", Taken};
      if (Backup)
        Expected.push_back("x.rvl.bak");
      std::sort(Expected.begin(), Expected.end());
      EXPECT_EQ(Folder.Files(), Expected);
    }
  }
}

// A backup that another user's save made carries no set-user-ID or set-group-ID bit: it would be
// a set-ID program of that user. The file itself keeps what the system lets a write by another
// user keep (no set-ID bits: only its owner may give them back).
TEST(SceneFileOfAnotherUser, ABackupItMadeCarriesNoSetIdBit) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give files to other users and become them";
  struct TCase {
    mode_t Mode;
    mode_t FolderMode;
    mode_t Saved;  // the file's mode after B's save
    mode_t Backup; // the backup's
  };
  const TCase Cases[] = {
      {04775, 0777, 0775, 0775},
      {02775, 0777, 0775, 0775},
      {06775, 02777, 0775, 0775},
      {06775, 01777, 0775, 0775},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Mode) + " in a folder of " + std::to_string(Case.FolderMode));
    SceneFileTest::TemporaryFolder Folder;
    ASSERT_EQ(::chown((Folder / ".").c_str(), 0, Team), 0);
    ASSERT_EQ(::chmod((Folder / ".").c_str(), Case.FolderMode), 0);
    const std::string File = Folder / "x.rvl";
    PutBytes(File, "A's");
    ASSERT_EQ(::chown(File.c_str(), UserA, Team), 0);
    ASSERT_EQ(::chmod(File.c_str(), Case.Mode), 0);
    ASSERT_EQ(RunAs(UserB, GroupB, {Team}, [&] { return SaveBytes(File, "B's", true); }), 0);
    EXPECT_EQ(FileContents(File), "B's");
    EXPECT_EQ(StatOf(File).st_mode & 07777, Case.Saved);
    const struct stat Backup = StatOf(Folder / "x.rvl.bak");
    EXPECT_EQ(FileContents(Folder / "x.rvl.bak"), "A's");
    EXPECT_EQ(Backup.st_uid, UserB);
    EXPECT_EQ(Backup.st_mode & 07777, Case.Backup);
  }
}

// A save killed while it writes a file in place leaves the previous content in its copy: the
// backup, or without one the temporary copy, which the next save removes.
TEST(SceneFileInPlace, AKillWhileTheFileIsWrittenLeavesThePreviousContentInItsCopy) {
  for (const bool Backup : {true, false}) {
    SCOPED_TRACE(Backup ? "with a backup" : "without one");
    SceneFileTest::TemporaryFolder Folder;
    const std::string File = Folder / "scene.rvl";
    PutBytes(File, "previous scene");
    ASSERT_EQ(::link(File.c_str(), (Folder / "second.rvl").c_str()), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      PFileReplacement::Hooks().AfterStep = [](const std::string &Step) {
        if (Step == "overwriting")
          ::raise(SIGKILL);
      };
      ::_exit(SaveBytes(File, std::string(100000, 'n'), Backup) == 0 ? 0 : 1);
    }
    // Left uncollected until the next save: a killed process whose parent has not yet collected
    // it writes no more either.
    siginfo_t Ended{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(Child), &Ended, WEXITED | WNOWAIT), 0);
    ASSERT_TRUE(Ended.si_code == CLD_KILLED && Ended.si_status == SIGKILL) << Ended.si_status;
    std::vector<std::string> Copies{"scene.rvl.bak"};
    if (!Backup)
      Copies = LeftBy(Folder, "scene.rvl", Child);
    EXPECT_EQ(std::count_if(Copies.begin(), Copies.end(),
                            [&](const std::string &Name) {
                              return FileContents(Folder / Name) == "previous scene";
                            }),
              1);
    EXPECT_NE(FileContents(File), "previous scene");
    ASSERT_EQ(SaveBytes(File, "next scene", false), 0);
    EXPECT_EQ(FileContents(Folder / "second.rvl"), "next scene");
    std::vector<std::string> Expected{"scene.rvl", "second.rvl"};
    if (Backup)
      Expected.insert(Expected.begin() + 1, "scene.rvl.bak");
    EXPECT_EQ(Folder.Files(), Expected);
  }
}

// A write in place that fails (here the file's sync) puts the previous content back from its
// copy: the file is byte for byte as it was, and the save leaves nothing of its own.
TEST(SceneFileInPlace, AFailedWriteInPlaceLeavesTheFileAsItWas) {
  for (const bool Backup : {true, false}) {
    SCOPED_TRACE(Backup ? "with a backup" : "without one");
    SceneFileTest::TemporaryFolder Folder;
    const std::string File = Folder / "scene.rvl";
    PutBytes(File, "previous scene");
    ASSERT_EQ(::link(File.c_str(), (Folder / "second.rvl").c_str()), 0);
    char Real[PATH_MAX];
    ASSERT_NE(::realpath(File.c_str(), Real), nullptr);
    // Of the file itself: the sync of its cleared head, which fails, and the restored content's
    // three (head cleared, body, head).
    int Syncs = 0;
    PFileReplacement::Hooks().Sync = [&](int Descriptor) {
      std::string Name(PATH_MAX, '\0');
      const ssize_t Length = ::readlink(("/proc/self/fd/" + std::to_string(Descriptor)).c_str(),
                                        &Name[0], Name.size());
      Name.resize(Length > 0 ? static_cast<std::size_t>(Length) : 0);
      if (Name == Real && Syncs++ == 0) {
        errno = EIO;
        return -1;
      }
      return ::fsync(Descriptor);
    };
    const int Error = SaveBytes(File, std::string(100000, 'n'), Backup);
    PFileReplacement::Hooks() = PFileReplacement::THooks();
    EXPECT_EQ(Error, EIO);
    EXPECT_EQ(Syncs, 4);
    EXPECT_EQ(FileContents(File), "previous scene");
    EXPECT_EQ(FileContents(Folder / "second.rvl"), "previous scene");
    std::vector<std::string> Expected{"scene.rvl", "second.rvl"};
    if (Backup)
      Expected.insert(Expected.begin() + 1, "scene.rvl.bak");
    EXPECT_EQ(Folder.Files(), Expected);
  }
}

// ---- Crashes: no save costs the last complete version ---------------------------------------

// A version of a scene file as a save may leave it: complete; with its head cleared, as a save
// stopped while it writes the file in place leaves it; cut short, as such saves once left it; or
// not there at all.
enum class TVersion { Complete, Cleared, Cut, Absent };

const char *NameOf(TVersion Version) {
  switch (Version) {
  case TVersion::Complete:
    return "complete";
  case TVersion::Cleared:
    return "head cleared";
  case TVersion::Cut:
    return "cut short";
  case TVersion::Absent:
    break;
  }
  return "absent";
}

// Puts Bytes at Path as Version leaves them.
void PutVersion(const std::string &Path, std::string Bytes, TVersion Version) {
  if (Version == TVersion::Absent)
    return;
  if (Version == TVersion::Cleared)
    std::fill(Bytes.begin(), Bytes.begin() + std::min<std::size_t>(Bytes.size(), 512), '\0');
  if (Version == TVersion::Cut)
    Bytes.resize(Bytes.size() / 2);
  PutBytes(Path, Bytes);
}

// A process id that no process has: a child's that ended.
pid_t GoneProcessId() {
  const pid_t Child = ::fork();
  if (Child == 0)
    ::_exit(0);
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  return Child;
}

// A child that lives, doing nothing, until the object goes.
struct TIdleChild {
  pid_t Pid = -1;
  int Hold = -1;
  TIdleChild() {
    int Pipe[2];
    if (::pipe(Pipe) != 0)
      return;
    Pid = ::fork();
    if (Pid == 0) {
      ::close(Pipe[1]);
      char Byte;
      while (::read(Pipe[0], &Byte, 1) != 0) {
      }
      ::_exit(0);
    }
    ::close(Pipe[0]);
    Hold = Pipe[1];
  }
  ~TIdleChild() {
    if (Hold >= 0)
      ::close(Hold);
    if (Pid > 0)
      ::waitpid(Pid, nullptr, 0);
  }
};

// A lock file and a stopped save's temporary name their saver by its process id, which another
// process may be given once the saver crashed (ids wrap at 32768 here): a stale lock would then
// refuse every save of the file, and the temporary would never be swept. With the id they keep
// the saver's start and boot. A record of a live process of another start or another boot is
// stale; one of a live process that started then is the saver's; one of an older save, without
// the start, is judged by the id as before; one of no process is stale.
TEST_F(SceneFileSaving, ARecordOfASaverWhoseIdAnotherProcessWasGivenIsStale) {
  TIdleChild Live;
  ASSERT_GT(Live.Pid, 0);
  const Platform::PProcessMark Its = Platform::ProcessMark(Live.Pid);
  ASSERT_NE(Its.Start, 0u) << "the child's start cannot be read";
  if (Its.Boot.empty())
    GTEST_SKIP() << "the system tells no boot id";
  std::string OtherBoot = Its.Boot;
  OtherBoot[0] = OtherBoot[0] == '0' ? '1' : '0';
  const pid_t Gone = GoneProcessId();
  char Host[256] = {};
  ASSERT_EQ(::gethostname(Host, sizeof Host - 1), 0);
  const struct passwd *Me = ::getpwuid(::geteuid());
  const std::string User = Me != nullptr ? Me->pw_name : std::to_string(::geteuid());
  struct TRow {
    const char *What;
    pid_t Pid;
    bool Marked;
    std::uint64_t Start;
    std::string Boot;
    bool Stale;
  };
  const TRow Rows[] = {
      {"a live process of another start", Live.Pid, true, Its.Start + 7, Its.Boot, true},
      {"a live process of another boot", Live.Pid, true, Its.Start, OtherBoot, true},
      {"the live saver", Live.Pid, true, Its.Start, Its.Boot, false},
      {"an older save's record of a live process", Live.Pid, false, 0, "", false},
      {"no process", Gone, true, Its.Start, Its.Boot, true},
      {"an older save's record of no process", Gone, false, 0, "", true},
  };
  for (const bool LockFile : {true, false}) {
    for (const TRow &Row : Rows) {
      SCOPED_TRACE(std::string(LockFile ? "lock file, " : "temporary, ") + Row.What);
      TemporaryFolder Folder;
      const std::string File = Folder / "x.rvl";
      PutBytes(File, FileBytes(*Old));
      Platform::PProcessMark Mark;
      Mark.Pid = Row.Pid;
      Mark.Start = Row.Start;
      Mark.Boot = Row.Boot;
      std::string Left;
      if (LockFile) {
        Left = "x.rvl.lock";
        PutBytes(
            Folder / Left,
            std::to_string(Row.Pid) + " " + std::to_string(::geteuid()) + " " + Host +
                (Row.Marked ? " " + std::to_string(Row.Start) + " " + Row.Boot : std::string()) +
                "\n");
        PFileReplacement::Hooks().Lock = [](int, int, struct flock *) {
          errno = ENOLCK;
          return -1;
        };
        PFileReplacement::Hooks().LockWait = [] { return std::chrono::milliseconds(0); };
      } else {
        Left = "x.rvl.saving-" + std::to_string(Row.Pid) + "-k3v9q0ab" +
               (Row.Marked ? Platform::ProcessMarkName(Mark) : std::string());
        PutBytes(Folder / Left, "cut short");
      }
      PSceneFileRefusal Refusal;
      const bool Saved = SaveSceneFile(File, *New, PSceneFileWriteOptions(), Refusal);
      PFileReplacement::Hooks() = PFileReplacement::THooks();
      if (LockFile) {
        EXPECT_EQ(Saved, Row.Stale) << Refusal.Text;
        EXPECT_EQ(Refusal.Text, Row.Stale
                                    ? ""
                                    : "Cannot save file x.rvl. x.rvl is being saved by " + User +
                                          " (process " + std::to_string(Row.Pid) + ")");
        EXPECT_EQ(FileContents(File), FileBytes(Row.Stale ? *New : *Old));
      } else {
        EXPECT_TRUE(Saved) << Refusal.Text;
      }
      std::vector<std::string> Expected{"x.rvl"};
      if (!Row.Stale)
        Expected.push_back(Left);
      EXPECT_EQ(Folder.Files(), Expected);
    }
  }
}

// The cheap check: a file is complete when it is signed and its records, each closed by its end
// marker, reach exactly its end; the saved scenes of every kind are.
TEST_F(SceneFileSaving, TheCheapCheckTellsCompleteScenesFromIncompleteOnes) {
  PSession Large;
  Support::AddNestedGroups(*Large.Scene(), 8);
  Support::AddAnimatedLightsAndCameras(*Large.Scene(), 3);
  TemporaryFolder Folder;
  const std::string Bytes = FileBytes(Large);
  const struct {
    const char *Name;
    std::string Bytes;
    bool Complete;
  } Cases[] = {
      {"a saved scene", Bytes, true},
      {"an empty scene", FileBytes(*Old), true},
      {"its head cleared", std::string(512, '\0') + Bytes.substr(512), false},
      {"its signature's first byte cleared", std::string(1, '\0') + Bytes.substr(1), false},
      {"cut by one byte", Bytes.substr(0, Bytes.size() - 1), false},
      {"one byte more", Bytes + "x", false},
      {"another's tail", Bytes.substr(0, Bytes.size() - 8) + std::string(8, '\x01'), false},
      {"the signature alone", Bytes.substr(0, 8), false},
      {"empty", "", false},
      {"text", "#include \"colors.inc\"\n", false},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    PutBytes(Folder / "x.rvl", Case.Bytes);
    EXPECT_EQ(ReadsComplete(Folder / "x.rvl"), Case.Complete);
  }
}

// A save never puts a file that does not read as a complete scene over a backup that does: the
// backup then keeps the last complete version, and the status bar says so. Every other pair is
// backed up as before. By a rename and by a write in place alike.
TEST_F(SceneFileSaving, AnIncompleteFileNeverGoesOverACompleteBackup) {
  PSession Older;
  Older.Scene()->SetFrameCount(10);
  const TVersion Files[] = {TVersion::Complete, TVersion::Cleared, TVersion::Cut};
  const TVersion Backups[] = {TVersion::Complete, TVersion::Cleared, TVersion::Absent};
  for (const TVersion FileVersion : Files) {
    for (const TVersion BackupVersion : Backups) {
      for (const bool InPlace : {false, true}) {
        SCOPED_TRACE(std::string("file ") + NameOf(FileVersion) + ", backup " +
                     NameOf(BackupVersion) + (InPlace ? ", written in place" : ""));
        TemporaryFolder Folder;
        const std::string File = Folder / "x.rvl";
        PutVersion(File, FileBytes(*Old), FileVersion);
        const std::string Before = FileContents(File);
        PutVersion(Folder / "x.rvl.bak", FileBytes(Older), BackupVersion);
        const std::string BackupBefore = FileContents(Folder / "x.rvl.bak");
        std::vector<std::string> Expected{"x.rvl", "x.rvl.bak"};
        if (InPlace) {
          ASSERT_EQ(::link(File.c_str(), (Folder / "second.rvl").c_str()), 0);
          Expected.insert(Expected.begin(), "second.rvl");
        }
        PSceneFileWriteOptions Options;
        Options.CreateBackup = true;
        PSceneFileRefusal Refusal;
        ASSERT_TRUE(SaveSceneFile(File, *New, Options, Refusal)) << Refusal.Text;
        EXPECT_EQ(FileContents(File), FileBytes(*New));
        const bool Kept = FileVersion != TVersion::Complete && BackupVersion == TVersion::Complete;
        EXPECT_TRUE(FileContents(Folder / "x.rvl.bak") == (Kept ? BackupBefore : Before));
        EXPECT_EQ(Refusal.Notice,
                  Kept
                      ? "x.rvl was incomplete: its backup x.rvl.bak keeps the last complete version"
                      : "");
        EXPECT_EQ(Folder.Files(), Expected);
      }
    }
  }
}

// The sweep of what stopped saves left keeps a complete one while the file it stands for is not
// complete: it may hold the last complete version. Once the file is complete again, the next
// save removes it. An incomplete one goes at once.
TEST_F(SceneFileSaving, ADeadSavesCompleteCopyStaysWhileTheFileIsIncomplete) {
  const pid_t Gone = GoneProcessId();
  const TVersion Files[] = {TVersion::Complete, TVersion::Cleared, TVersion::Cut};
  const TVersion Copies[] = {TVersion::Complete, TVersion::Cut};
  const std::string Names[] = {"x.rvl.saving-" + std::to_string(Gone) + "-2",
                               "x.rvl.saving-" + std::to_string(Gone) + "-k3v9q0ab"};
  for (const TVersion FileVersion : Files) {
    for (const TVersion CopyVersion : Copies) {
      for (const std::string &Name : Names) {
        SCOPED_TRACE(std::string("file ") + NameOf(FileVersion) + ", copy " + NameOf(CopyVersion) +
                     " named " + Name);
        TemporaryFolder Folder;
        const std::string File = Folder / "x.rvl";
        PutVersion(File, FileBytes(*New), FileVersion);
        PutVersion(Folder / Name, FileBytes(*Old), CopyVersion);
        PSceneFileRefusal Refusal;
        ASSERT_TRUE(SaveSceneFile(File, *New, PSceneFileWriteOptions(), Refusal)) << Refusal.Text;
        const bool Kept = FileVersion != TVersion::Complete && CopyVersion == TVersion::Complete;
        std::vector<std::string> Expected{"x.rvl"};
        if (Kept)
          Expected.push_back(Name);
        EXPECT_EQ(Folder.Files(), Expected);
        ASSERT_TRUE(SaveSceneFile(File, *Old, PSceneFileWriteOptions(), Refusal)) << Refusal.Text;
        EXPECT_EQ(Folder.Files(), std::vector<std::string>{"x.rvl"});
      }
    }
  }
}

// A scene that does not read whole (File) and the versions beside it, their ages and owners, and
// the one an open of it names (none: empty).
struct TBeside {
  std::string Name;
  TVersion Version;
  int Age; // seconds
  uid_t Owner;
};
struct TBesideRow {
  const char *Name;
  TVersion File;
  std::vector<TBeside> Beside;
  std::string Named;
};

// A stopped save's copy of x.rvl, by a process that is gone.
std::string StoppedSavesCopy() {
  return "x.rvl.saving-" + std::to_string(GoneProcessId()) + "-k3v9q0ab";
}

void ExpectTheVersionNamed(const TBesideRow &Case, const std::string &OldBytes,
                           const std::string &NewBytes) {
  SCOPED_TRACE(Case.Name);
  TemporaryFolder Folder;
  const std::string File = Folder / "x.rvl";
  PutVersion(File, NewBytes, Case.File);
  for (const TBeside &Beside : Case.Beside) {
    PutVersion(Folder / Beside.Name, OldBytes, Beside.Version);
    const struct timespec Times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - Beside.Age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (Folder / Beside.Name).c_str(), Times, 0), 0);
    if (Beside.Owner != ::geteuid()) {
      ASSERT_EQ(::chown((Folder / Beside.Name).c_str(), Beside.Owner, 0), 0)
          << std::strerror(errno);
    }
  }
  PSceneFileRefusal Refusal;
  const std::unique_ptr<PSession> Read = OpenSceneFile(File, PSceneFileReadOptions(), Refusal);
  EXPECT_EQ(Read == nullptr, Case.File != TVersion::Complete);
  EXPECT_EQ(Refusal.Previous, Case.Named.empty() ? "" : Folder / Case.Named);
  if (!Refusal.Previous.empty()) {
    PSceneFileRefusal Again;
    EXPECT_NE(OpenSceneFile(Refusal.Previous, PSceneFileReadOptions(), Again), nullptr)
        << Again.Text;
  }
}

// Opening a scene that does not read whole names the newest complete version that saves left
// beside it, for the program to offer: its backup, a backup under another name, the copy or the
// new content of a stopped save. Another file's backup or an incomplete one is never named.
TEST_F(SceneFileSaving, OpeningAnIncompleteSceneNamesTheCompleteVersionBesideIt) {
  const std::string Copy = StoppedSavesCopy();
  const uid_t Me = ::geteuid();
  const std::vector<TBesideRow> Cases = {
      {"its backup", TVersion::Cleared, {{"x.rvl.bak", TVersion::Complete, 100, Me}}, "x.rvl.bak"},
      {"cut short, its backup",
       TVersion::Cut,
       {{"x.rvl.bak", TVersion::Complete, 100, Me}},
       "x.rvl.bak"},
      {"an incomplete backup", TVersion::Cleared, {{"x.rvl.bak", TVersion::Cut, 100, Me}}, ""},
      {"nothing beside it", TVersion::Cleared, {}, ""},
      {"a stopped save's copy", TVersion::Cleared, {{Copy, TVersion::Complete, 100, Me}}, Copy},
      {"the newer of a backup and a copy",
       TVersion::Cleared,
       {{"x.rvl.bak", TVersion::Complete, 200, Me}, {Copy, TVersion::Complete, 100, Me}},
       Copy},
      {"the newer of a copy and a backup",
       TVersion::Cleared,
       {{"x.rvl.bak", TVersion::Complete, 100, Me}, {Copy, TVersion::Complete, 200, Me}},
       "x.rvl.bak"},
      {"a backup under another name",
       TVersion::Cut,
       {{"x.rvl.bak-2", TVersion::Complete, 100, Me}},
       "x.rvl.bak-2"},
      {"other files' backups",
       TVersion::Cleared,
       {{"y.rvl.bak", TVersion::Complete, 100, Me}, {"x.bak", TVersion::Complete, 100, Me}},
       ""},
      {"a complete file", TVersion::Complete, {{"x.rvl.bak", TVersion::Complete, 100, Me}}, ""},
  };
  for (const TBesideRow &Case : Cases)
    ExpectTheVersionNamed(Case, FileBytes(*Old), FileBytes(*New));
}

// Nor is a file of another user that looks like a save's copy.
TEST_F(SceneFileSaving, AnotherUsersFileNamedAsASavesCopyIsNeverNamed) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give a file to another user";
  ExpectTheVersionNamed({"a copy of another user's",
                         TVersion::Cleared,
                         {{StoppedSavesCopy(), TVersion::Complete, 100, UserC}},
                         ""},
                        FileBytes(*Old), FileBytes(*New));
}

// Kills at random moments of a save that writes a large scene in place (the file has a second
// name), then a second save (in every other run killed too), then an open: a complete previous
// or new version is found every time, under the file's name or, where that is incomplete, in the
// version that the open names beside it; with backups on and off. After a second save that ran
// to its end, the file is that save's and its backup is complete.
TEST_F(SceneFileSaving, KillsWhileAFileIsWrittenInPlaceNeverCostTheLastCompleteVersion) {
  std::vector<std::string> Versions;
  std::vector<std::unique_ptr<PSession>> Sessions;
  for (int Frames : {20, 30, 40}) {
    Sessions.push_back(std::make_unique<PSession>());
    Sessions.back()->Scene()->SetFrameCount(Frames + 100);
    Support::AddAnimatedLightsAndCameras(*Sessions.back()->Scene(), 30);
    Versions.push_back(FileBytes(*Sessions.back()));
  }
  auto IsVersion = [&Versions](const std::string &Bytes, std::size_t Upto) {
    return std::find(Versions.begin(), Versions.begin() + static_cast<std::ptrdiff_t>(Upto),
                     Bytes) != Versions.begin() + static_cast<std::ptrdiff_t>(Upto);
  };
  // Saves Session over File in a child; with Window > 0, kills it at a random moment of that
  // many microseconds after the file's previous content was kept. The microseconds from then to
  // the end of the file's writing.
  std::mt19937 Random(147);
  auto Save = [&](const std::string &File, const PSession &Session, bool Backup, int Window) {
    int Pipe[2];
    EXPECT_EQ(::pipe(Pipe), 0);
    const pid_t Child = ::fork();
    if (Child == 0) {
      ::close(Pipe[0]);
      PFileReplacement::Hooks().AfterStep = [&](const std::string &Step) {
        if ((Step == "copied" || Step == "replaced") && ::write(Pipe[1], Step.data(), 1) != 1)
          ::_exit(4);
      };
      PSceneFileWriteOptions Options;
      Options.CreateBackup = Backup;
      PSceneFileRefusal Refusal;
      ::_exit(SaveSceneFile(File, Session, Options, Refusal) ? 0 : 3);
    }
    ::close(Pipe[1]);
    char Byte = 0;
    const bool Copied = ::read(Pipe[0], &Byte, 1) == 1 && Byte == 'c';
    const auto Start = std::chrono::steady_clock::now();
    if (Copied && Window > 0) {
      // The random moment of the kill within the write is what the test varies.
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, Window)(Random)));
      ::kill(Child, SIGKILL);
    } else if (Copied) {
      EXPECT_TRUE(::read(Pipe[0], &Byte, 1) == 1 && Byte == 'r');
    }
    const auto Written = std::chrono::steady_clock::now();
    ::close(Pipe[0]);
    int Status = 0;
    EXPECT_EQ(::waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(Copied);
    if (Window == 0) {
      EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    }
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(Written - Start).count());
  };
  // The complete version found under the file's name, or named beside it; "" for none.
  auto Found = [&](const std::string &File, std::size_t Upto) {
    PSceneFileRefusal Refusal;
    if (OpenSceneFile(File, PSceneFileReadOptions(), Refusal) != nullptr)
      return IsVersion(FileContents(File), Upto) ? File : std::string(); // a mixed file
    if (Refusal.Previous.empty() || !IsVersion(FileContents(Refusal.Previous), Upto))
      return std::string();
    PSceneFileRefusal Again;
    return OpenSceneFile(Refusal.Previous, PSceneFileReadOptions(), Again) != nullptr
               ? Refusal.Previous
               : std::string();
  };
  const int Runs = 5;
  // Kills that left the file itself neither the old version nor the new one. The versions have
  // one size: a file of one's head and the other's tail would pass for whole but for its order.
  int Landed = 0;
  int LastWindow = 0;
  for (const bool Backup : {true, false}) {
    // How long a whole write in place takes here: the kills fall within it, or just after.
    int Window = 0;
    {
      TemporaryFolder Folder;
      const std::string File = Folder / "x.rvl";
      PutBytes(File, Versions[0]);
      ASSERT_EQ(::link(File.c_str(), (Folder / "second.rvl").c_str()), 0);
      Window = Save(File, *Sessions[1], Backup, 0) + 1;
      LastWindow = Window;
    }
    for (int Run = 0; Run < Runs; ++Run) {
      SCOPED_TRACE(std::string(Backup ? "backups on" : "backups off") + ", run " +
                   std::to_string(Run));
      TemporaryFolder Folder;
      const std::string File = Folder / "x.rvl";
      PutBytes(File, Versions[0]);
      ASSERT_EQ(::link(File.c_str(), (Folder / "second.rvl").c_str()), 0);
      Save(File, *Sessions[1], Backup, Window);
      if (!IsVersion(FileContents(File), 2))
        ++Landed;
      EXPECT_NE(Found(File, 2), "") << "after the first kill";
      const bool KillAgain = Run % 2 == 1;
      Save(File, *Sessions[2], Backup, KillAgain ? Window : 0);
      EXPECT_NE(Found(File, 3), "") << "after the second save";
      if (!KillAgain) {
        EXPECT_TRUE(FileContents(File) == Versions[2]);
        if (Backup) {
          EXPECT_TRUE(IsVersion(FileContents(Folder / "x.rvl.bak"), 2));
        }
      }
    }
  }
  if (Landed == 0)
    GTEST_SKIP() << "no kill fell while a file was written in place (window " << LastWindow
                 << " us)";
  std::printf("%d of %d first kills left the file incomplete; %zu bytes, %d us window\n", Landed,
              2 * Runs, Versions[0].size(), LastWindow);
}

// ---- One writer at a time, the file the user opened -----------------------------------------

// A save run in a child process that stops once, at its Pause-th step (each step told after and
// each sync: the moments between its writes), until told to go on; it tells its parent through
// a pipe 'P' when it stops, 'W' when it waits for another save of the file, and ends with its
// exit code (0 saved).
struct TPausedSave {
  pid_t Child = -1;
  int Told = -1; // read by the parent
  int Go = -1;   // written by the parent

  TPausedSave(const std::string &File, const PSession &Session, bool Backup, int Pause,
              const std::function<void()> &Prepare = nullptr) {
    int Up[2], Down[2];
    if (::pipe(Up) != 0 || ::pipe(Down) != 0)
      return;
    Child = ::fork();
    if (Child == 0) {
      ::close(Up[0]);
      ::close(Down[1]);
      if (Prepare)
        Prepare();
      int Events = 0;
      auto Event = [&, Pause] {
        if (++Events != Pause)
          return;
        char Byte = 'P';
        if (::write(Up[1], &Byte, 1) != 1 || ::read(Down[0], &Byte, 1) != 1)
          ::_exit(5);
      };
      PFileReplacement::Hooks().AfterStep = [&](const std::string &) { Event(); };
      // Durability is not what is tried here: the syncs are moments alone.
      PFileReplacement::Hooks().Sync = [&](int) {
        Event();
        return 0;
      };
      PSceneFileWriteOptions Options;
      Options.CreateBackup = Backup;
      Options.OnWaiting = [&](const std::string &) {
        const char Byte = 'W';
        if (::write(Up[1], &Byte, 1) != 1)
          ::_exit(6);
      };
      PSceneFileRefusal Refusal;
      const bool Saved = SaveSceneFile(File, Session, Options, Refusal);
      if (!Saved)
        std::fprintf(stderr, "%s\n", Refusal.Text.c_str());
      ::_exit(Saved ? 0 : 3);
    }
    ::close(Up[1]);
    ::close(Down[0]);
    Told = Up[0];
    Go = Down[1];
  }
  // The next thing the child tells: 'P', 'W', or 'D' once it ended.
  char Next() {
    char Byte = 0;
    return ::read(Told, &Byte, 1) == 1 ? Byte : 'D';
  }
  void GoOn() {
    const char Byte = 'G';
    EXPECT_EQ(::write(Go, &Byte, 1), 1);
  }
  // Lets the child run to its end, going on past its stop; its exit code.
  int Finish() {
    for (char Said = Next(); Said != 'D'; Said = Next())
      if (Said == 'P')
        GoOn();
    ::close(Told);
    ::close(Go);
    int Status = 0;
    if (::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status))
      return -1;
    return WEXITSTATUS(Status);
  }
};

// Two saves of one file at once, the second begun while the first stands still at any of its
// moments and the first going on only once the second waits for it (or, were there no lock,
// stands at a moment of its own): one whole version under the name and a whole backup every
// time, on both paths (a file with a second name is written in place), with and without
// backups, and where the file system takes no locks (a lock file beside the file).
TEST_F(SceneFileSaving, TwoSavesOfOneFileAtOnceLeaveOneWholeVersionAndAWholeBackup) {
  std::vector<std::unique_ptr<PSession>> Sessions;
  std::vector<std::string> Versions;
  for (const int Lights : {3, 40, 7}) {
    Sessions.push_back(std::make_unique<PSession>());
    Sessions.back()->Scene()->SetName("Scene" + std::to_string(Lights));
    Sessions.back()->Scene()->SetFrameCount(Lights + 10);
    Support::AddAnimatedLightsAndCameras(*Sessions.back()->Scene(), Lights);
    Versions.push_back(FileBytes(*Sessions.back()));
  }
  // A file of one version's head and another's body must not pass for either.
  ASSERT_NE(Versions[1].substr(0, 512), Versions[2].substr(0, 512));
  const int Rounds = 50;
  for (const bool LockFile : {false, true})
    for (const bool InPlace : {false, true})
      for (const bool Backup : {false, true}) {
        const std::string Config = std::string(InPlace ? "in place" : "renamed") +
                                   (Backup ? ", backups on" : ", backups off") +
                                   (LockFile ? ", lock file" : "");
        int Waited = 0;
        for (int Round = 0; Round < Rounds; ++Round) {
          SCOPED_TRACE(Config + ", round " + std::to_string(Round));
          TemporaryFolder Folder;
          const std::string File = Folder / "x.rvl";
          PutBytes(File, Versions[0]);
          if (InPlace) {
            ASSERT_EQ(::link(File.c_str(), (Folder / "second.rvl").c_str()), 0);
          }
          std::function<void()> NoLocks;
          if (LockFile)
            NoLocks = [] {
              PFileReplacement::Hooks().Lock = [](int, int, struct flock *) {
                errno = ENOLCK;
                return -1;
              };
            };
          TPausedSave First(File, *Sessions[1], Backup, 1 + Round % 10, NoLocks);
          ASSERT_GT(First.Child, 0);
          const char FirstSaid = First.Next();
          TPausedSave Second(File, *Sessions[2], Backup, 1 + (Round / 10 + Round) % 8, NoLocks);
          ASSERT_GT(Second.Child, 0);
          const char SecondSaid = Second.Next();
          if (SecondSaid == 'W')
            ++Waited;
          if (FirstSaid == 'P')
            First.GoOn();
          EXPECT_EQ(First.Finish(), 0);
          if (SecondSaid == 'P')
            Second.GoOn();
          EXPECT_EQ(Second.Finish(), 0);
          const std::string Now = FileContents(File);
          EXPECT_TRUE(Now == Versions[1] || Now == Versions[2])
              << "x.rvl is no whole version: " << Now.size() << " bytes";
          std::vector<std::string> Expected{"x.rvl"};
          if (Backup) {
            const std::string Kept = FileContents(Folder / "x.rvl.bak");
            EXPECT_TRUE(Kept == Versions[0] || Kept == Versions[1] || Kept == Versions[2])
                << "x.rvl.bak is no whole version: " << Kept.size() << " bytes";
            Expected.push_back("x.rvl.bak");
          }
          if (InPlace)
            Expected.insert(Expected.begin(), "second.rvl");
          EXPECT_EQ(Folder.Files(), Expected);
        }
        // The first stood still holding the file in most rounds: the second waited for it.
        EXPECT_GT(Waited, Rounds / 2) << Config;
      }
}

// A save that waits longer than its bound is refused, naming the other saver (the user and
// process that hold the file, by the lock or by the lock file); the file stays as it was.
TEST_F(SceneFileSaving, ASaveWaitingPastItsBoundNamesTheOtherSaver) {
  const struct passwd *Me = ::getpwuid(::geteuid());
  const std::string User = Me != nullptr ? Me->pw_name : std::to_string(::geteuid());
  for (const bool LockFile : {false, true}) {
    SCOPED_TRACE(LockFile ? "lock file" : "lock");
    TemporaryFolder Folder;
    const std::string File = Folder / "x.rvl";
    PutBytes(File, FileBytes(*Old));
    if (LockFile)
      PFileReplacement::Hooks().Lock = [](int, int, struct flock *) {
        errno = ENOLCK;
        return -1;
      };
    const std::function<void()> Same = [] {};
    TPausedSave Holder(File, *New, false, 1, Same);
    ASSERT_GT(Holder.Child, 0);
    ASSERT_EQ(Holder.Next(), 'P');
    if (LockFile) {
      const std::vector<std::string> Names = Folder.Files();
      EXPECT_NE(std::find(Names.begin(), Names.end(), "x.rvl.lock"), Names.end());
    }
    PFileReplacement::Hooks().LockWait = [] { return std::chrono::milliseconds(0); };
    PSceneFileRefusal Refusal;
    EXPECT_FALSE(SaveSceneFile(File, *New, PSceneFileWriteOptions(), Refusal));
    EXPECT_EQ(Refusal.Text, "Cannot save file x.rvl. x.rvl is being saved by " + User +
                                " (process " + std::to_string(Holder.Child) + ")");
    EXPECT_EQ(FileContents(File), FileBytes(*Old));
    Holder.GoOn();
    EXPECT_EQ(Holder.Finish(), 0);
    EXPECT_EQ(FileContents(File), FileBytes(*New));
    EXPECT_EQ(Folder.Files(), std::vector<std::string>{"x.rvl"});
    PFileReplacement::Hooks() = PFileReplacement::THooks();
  }
}

// The file a save replaced, left without a name, is closed apart once the save is done: that
// close, which gives its blocks back, is no part of the save. While its blocks still go (the
// close's own work after the descriptor left the table), another process saves the same file
// without waiting (the name leads to the new file and its lock), and this process's next save
// waits for them, as for the room they give back.
TEST_F(SceneFileSaving, TheReplacedFileIsClosedApartAndHoldsNoOtherSave) {
  TemporaryFolder Folder;
  const std::string File = Folder / "scene.rvl";
  PutBytes(File, FileBytes(*Old));
  const std::thread::id Saver = std::this_thread::get_id();
  std::promise<void> Entered, Release;
  std::shared_future<void> Released = Release.get_future().share();
  std::atomic<bool> Freed{false};
  PFileReplacement::Hooks().CloseReplaced = [&](int Descriptor) {
    const bool Apart = std::this_thread::get_id() != Saver;
    EXPECT_TRUE(Apart);
    // The name leads to the new file already.
    EXPECT_EQ(FileContents(File), FileBytes(*New));
    const int Result = ::close(Descriptor);
    Entered.set_value();
    if (Apart)
      Released.wait();
    Freed = true;
    return Result;
  };
  std::future<void> Closing = Entered.get_future();
  SaveSceneFile(File, *New, PSceneFileWriteOptions());
  // Checked while the old file's blocks are held; they go however the checks end.
  auto WhileHeld = [&] {
    ASSERT_EQ(Closing.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the replaced file was not closed apart";
    const pid_t Child = ::fork();
    if (Child == 0) {
      PFileReplacement::Hooks() = PFileReplacement::THooks();
      PFileReplacement::Hooks().LockWait = [] { return std::chrono::milliseconds(0); };
      PSceneFileRefusal Refusal;
      const bool Saved = SaveSceneFile(File, *Old, PSceneFileWriteOptions(), Refusal);
      if (!Saved)
        std::fprintf(stderr, "%s\n", Refusal.Text.c_str());
      ::_exit(Saved ? 0 : 3);
    }
    ASSERT_GT(Child, 0);
    // A child that waited for this process's close would never end: it is ended after a while.
    int Status = 0;
    pid_t Ended = 0;
    for (int Tries = 0; Tries < 6000 && Ended == 0; ++Tries) {
      Ended = ::waitpid(Child, &Status, WNOHANG);
      if (Ended == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (Ended == 0) {
      ::kill(Child, SIGKILL);
      ::waitpid(Child, &Status, 0);
    }
    EXPECT_TRUE(Ended == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
        << "the other save waited or was refused: " << Status;
    EXPECT_EQ(FileContents(File), FileBytes(*Old));
    EXPECT_FALSE(Freed);
  };
  WhileHeld();
  Release.set_value();
  PFileReplacement::AwaitReplacedFilesClosed();
  EXPECT_TRUE(Freed);
  EXPECT_EQ(Folder.Files(), std::vector<std::string>{"scene.rvl"});
}

// A save writes the file the user opened: where the name leads to another file, or the file
// changed since it was opened or last saved, nothing is written and the save says so (the
// program asks then); a file that is gone, or one saved again by this save, is no change.
TEST_F(SceneFileSaving, ASaveOfAFileChangedOnDiskSinceItWasOpenedIsRefusedAsChanged) {
  struct TCase {
    const char *Name;
    std::function<void(const std::string &File)> Meanwhile;
    bool Changed;
  };
  const TCase Cases[] = {
      {"untouched", [](const std::string &) {}, false},
      {"saved by another save",
       [this](const std::string &File) { SaveSceneFile(File, *New, PSceneFileWriteOptions()); },
       true},
      {"written over in place",
       [](const std::string &File) {
         std::fstream Out(File, std::ios::binary | std::ios::in | std::ios::out);
         Out.seekp(20);
         Out << "changed";
       },
       true},
      {"another file renamed over it",
       [](const std::string &File) {
         PutBytes(File + ".other", FileContents(File));
         ASSERT_EQ(::rename((File + ".other").c_str(), File.c_str()), 0);
       },
       true},
      {"removed", [](const std::string &File) { ::unlink(File.c_str()); }, false},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TemporaryFolder Folder;
    const std::string File = Folder / "x.rvl";
    PutBytes(File, FileBytes(*Old));
    PSceneFileWriteOptions Options;
    Options.Expected = RVLFileIdentity(File);
    ASSERT_TRUE(Options.Expected.Known);
    Case.Meanwhile(File);
    const std::string Before = FileContents(File);
    PSession Mine;
    Mine.Scene()->SetFrameCount(77);
    PSceneFileRefusal Refusal;
    EXPECT_EQ(SaveSceneFile(File, Mine, Options, Refusal), !Case.Changed);
    EXPECT_EQ(Refusal.Changed, Case.Changed);
    if (Case.Changed) {
      EXPECT_EQ(Refusal.Text,
                "Cannot save file x.rvl. x.rvl was changed on disk since you opened it");
      EXPECT_EQ(FileContents(File), Before);
      // Refused, the save holds the file no longer: one without the expectation goes at once.
      PFileReplacement::Hooks().LockWait = [] { return std::chrono::milliseconds(0); };
      Options.Expected = PFileIdentity();
      EXPECT_TRUE(SaveSceneFile(File, Mine, Options, Refusal)) << Refusal.Text;
      PFileReplacement::Hooks() = PFileReplacement::THooks();
      EXPECT_EQ(FileContents(File), FileBytes(Mine));
      continue;
    }
    EXPECT_EQ(FileContents(File), FileBytes(Mine));
    // The identity saved is the one the next save expects.
    EXPECT_EQ(Refusal.Identity, RVLFileIdentity(File));
    Options.Expected = Refusal.Identity;
    EXPECT_TRUE(SaveSceneFile(File, *New, Options, Refusal)) << Refusal.Text;
  }
}

// Two accounts open the same scene, each edits and saves: the later save is refused as changed,
// and the other's version stays.
TEST(SceneFileOfAnotherUser, TheLaterOfTwoAccountsSavesIsRefusedAsChanged) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give files to other users and become them";
  SceneFileTest::InstallFactories();
  SceneFileTest::TemporaryFolder Folder;
  ASSERT_EQ(::chmod((Folder / ".").c_str(), 0777), 0);
  const std::string File = Folder / "x.rvl";
  PSession First, B, A;
  B.Scene()->SetFrameCount(31);
  A.Scene()->SetFrameCount(41);
  SaveSceneFile(File, First, PSceneFileWriteOptions());
  ASSERT_EQ(::chown(File.c_str(), UserA, Team), 0);
  ASSERT_EQ(::chmod(File.c_str(), 0664), 0);
  const PFileIdentity Opened = RVLFileIdentity(File);
  auto SaveAs = [&](uid_t User, gid_t Group, const PSession &Session) {
    return RunAs(User, Group, {Team}, [&] {
      PSceneFileWriteOptions Options;
      Options.Expected = Opened;
      PSceneFileRefusal Refusal;
      if (SaveSceneFile(File, Session, Options, Refusal))
        return 0;
      return Refusal.Changed ? 2 : 1;
    });
  };
  EXPECT_EQ(SaveAs(UserB, GroupB, B), 0);
  EXPECT_EQ(SaveAs(UserA, GroupA, A), 2);
  EXPECT_EQ(FileContents(File), FileBytes(B));
}

// The name of a user as the refusals give it.
std::string UserName(uid_t User) {
  const struct passwd *Entry = ::getpwuid(User);
  return Entry != nullptr ? Entry->pw_name : std::to_string(User);
}

// A link is followed only where the kernel's protected_symlinks rule would: the saver's own, the
// folder owner's, or any in a folder neither sticky nor writable by its group or others; another
// is refused by name, and the file it leads to is not written.
TEST(SceneFileSharedFolder, ALinkIsFollowedOnlyWhereTheKernelsRuleWould) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give files to other users and become them";
  SceneFileTest::InstallFactories();
  struct TCase {
    const char *Name;
    mode_t FolderMode;
    uid_t FolderOwner;
    uid_t LinkOwner;
    bool Followed;
  };
  const TCase Cases[] = {
      {"A's own link in a sticky folder", 01777, 0, UserA, true},
      {"B's link in a set-group-ID folder open to the team", 02775, 0, UserB, false},
      {"C's link in a sticky folder (Save As to a planted name)", 01777, 0, UserC, false},
      {"the sticky folder's owner's link", 01777, UserB, UserB, true},
      {"B's link in B's folder", 0755, UserB, UserB, true},
      {"C's link in a folder open to all", 0777, 0, UserC, false},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    SceneFileTest::TemporaryFolder Folder;
    ASSERT_EQ(::chmod((Folder / ".").c_str(), 0755), 0);
    // A's private file, in A's private folder.
    const std::string Private = Folder / "a";
    ASSERT_EQ(::mkdir(Private.c_str(), 0700), 0);
    const std::string Secret = Private + "/secret.rvl";
    PutBytes(Secret, "A's secret");
    ASSERT_EQ(::chown(Secret.c_str(), UserA, GroupA), 0);
    ASSERT_EQ(::chmod(Secret.c_str(), 0600), 0);
    ASSERT_EQ(::chown(Private.c_str(), UserA, GroupA), 0);
    const std::string Shared = Folder / "shared";
    ASSERT_EQ(::mkdir(Shared.c_str(), 0700), 0);
    ASSERT_EQ(::chown(Shared.c_str(), Case.FolderOwner, Team), 0);
    ASSERT_EQ(::chmod(Shared.c_str(), Case.FolderMode), 0);
    const std::string Link = Shared + "/report.rvl";
    ASSERT_EQ(::symlink(Secret.c_str(), Link.c_str()), 0);
    ASSERT_EQ(::lchown(Link.c_str(), Case.LinkOwner, Team), 0);
    PSession Scene;
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    const int Result = RunAs(UserA, GroupA, {Team}, [&] {
      PSceneFileRefusal Refusal;
      const bool Saved = SaveSceneFile(Link, Scene, PSceneFileWriteOptions(), Refusal);
      const ssize_t Length = static_cast<ssize_t>(Refusal.Text.size());
      return ::write(Pipe[1], Refusal.Text.data(), Refusal.Text.size()) == Length && Saved ? 0 : 1;
    });
    ::close(Pipe[1]);
    char Bytes[512];
    const ssize_t Length = ::read(Pipe[0], Bytes, sizeof Bytes);
    ::close(Pipe[0]);
    const std::string Told(Bytes, Length > 0 ? static_cast<std::size_t>(Length) : 0);
    EXPECT_EQ(Result, Case.Followed ? 0 : 1);
    if (Case.Followed) {
      EXPECT_EQ(FileContents(Secret), FileBytes(Scene));
    } else {
      EXPECT_EQ(Told, "Cannot save file report.rvl. report.rvl is a link of " +
                          UserName(Case.LinkOwner) + " to " + Secret);
      EXPECT_EQ(FileContents(Secret), "A's secret");
    }
    EXPECT_EQ(Folder.Files("shared"), std::vector<std::string>{"report.rvl"});
  }
}

// A writable scene in a folder the user cannot write: the refusal names the folder, which is
// what refuses the save.
TEST(SceneFileDoor, ASaveTheFolderRefusesNamesTheFolder) {
  SceneFileTest::InstallFactories();
  SceneFileTest::TemporaryFolder Folder;
  const std::string Dir = Folder / "dir";
  ASSERT_EQ(::mkdir(Dir.c_str(), 0755), 0);
  const std::string File = Dir + "/indir.rvl";
  PSession Scene;
  SaveSceneFile(File, Scene, PSceneFileWriteOptions());
  ASSERT_EQ(::chmod(File.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(Dir.c_str(), 0555), 0);
  ASSERT_EQ(::chmod((Folder / ".").c_str(), 0755), 0);
  const std::string Before = FileContents(File);
  auto Save = [&] {
    PSession Edited;
    Edited.Scene()->SetFrameCount(55);
    PSceneFileRefusal Refusal;
    if (SaveSceneFile(File, Edited, PSceneFileWriteOptions(), Refusal))
      return 0;
    return Refusal.Text == "Cannot save file indir.rvl. The folder " + Dir +
                               " does not let you create files in it (Permission denied)"
               ? 2
               : 1;
  };
  int Result = -1;
  if (::geteuid() != 0) {
    Result = Save();
  } else {
    Result = RunAs(UserA, GroupA, {}, Save);
  }
  ::chmod(Dir.c_str(), 0755);
  if (Result == 99)
    GTEST_SKIP() << "run as the superuser, who may write any folder, and could not become another"
                    " user";
  EXPECT_EQ(Result, 2);
  EXPECT_EQ(FileContents(File), Before);
}

} // namespace
} // namespace RVL
