// How a scene file reaches the disk: through links, with its mode, owner and group, never over a
// read-only file, synced, and with the old or the new file under the name when a save is killed
// between its steps. The program's save goes through the same replacement, with a backup.

#include "RVLSceneFileTestSupport.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"
#include "fuzz/RVLSceneFileSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using SceneFileTest::FileBytes;
using SceneFileTest::FileContents;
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
    const bool Chowned = Case.Nobody && ::geteuid() == 0 && ::chown(File.c_str(), 65534, 65534) == 0;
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
// and leaves a live process's temporary and another file's alone.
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
    PutBytes(Folder / "scene.bak", "older backup");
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
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL) << Status;

    EXPECT_EQ(FileContents(File), FileBytes(Case.NewUnderName ? *New : *Old));
    const bool Backed = Case.Backup && (Case.NewUnderName || std::string(Case.Step) == "backup");
    EXPECT_EQ(FileContents(Folder / "scene.bak"), Backed ? FileBytes(*Old) : "older backup");
    const std::string Left = "scene.rvl.saving-" + std::to_string(Child);
    if (Case.NewUnderName) {
      EXPECT_EQ(Folder.Files(), (std::vector<std::string>{"scene.bak", "scene.rvl"}));
    } else {
      EXPECT_EQ(Folder.Files(), (std::vector<std::string>{"scene.bak", "scene.rvl", Left}));
      EXPECT_EQ(StatOf(Folder / Left).st_mode & 07777, 0600u);
    }

    // The name older saves of the kernel gave their temporaries; a temporary of a process that
    // is still there (the first process never ends); one of a save of another file.
    const std::string OlderName = "scene.rvl." + std::to_string(Child) + ".saving";
    const std::string Others = "other.rvl.saving-" + std::to_string(Child);
    PutBytes(Folder / OlderName, "left by an older save");
    PutBytes(Folder / "scene.rvl.saving-1", "being written");
    PutBytes(Folder / Others, "another file's");
    SaveSceneFile(File, Next, PSceneFileWriteOptions());
    EXPECT_EQ(FileContents(File), FileBytes(Next));
    EXPECT_EQ(Folder.Files(), (std::vector<std::string>{Others, "scene.bak", "scene.rvl",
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
    const ssize_t Length = ::readlink(("/proc/self/fd/" + std::to_string(Descriptor)).c_str(),
                                      &Name[0], Name.size());
    Name.resize(Length > 0 ? static_cast<std::size_t>(Length) : 0);
    const std::string What = Name == Real ? "folder"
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

// The backup is a second name of the old file; where the file system has no links, a copy of it
// with its mode.
TEST_F(SceneFileSaving, TheBackupIsALinkOrWhereLinksAreImpossibleACopy) {
  for (const bool Links : {true, false}) {
    SCOPED_TRACE(Links ? "links" : "no links");
    TemporaryFolder Folder;
    const std::string File = Folder / "scene.rvl";
    PutBytes(File, "old");
    ::chmod(File.c_str(), 0640);
    PutBytes(Folder / "scene.bak", "older");
    const ino_t OldFile = StatOf(File).st_ino;
    PFileReplacement::Hooks().Link = [Links](const char *Existing, const char *NewName) {
      if (Links)
        return ::link(Existing, NewName);
      errno = EPERM;
      return -1;
    };
    PFileReplacement Replacement;
    ASSERT_TRUE(Replacement.Begin(File));
    Replacement.Stream() << "new";
    ASSERT_TRUE(Replacement.Commit(true)) << static_cast<int>(Replacement.Failure());
    EXPECT_EQ(FileContents(File), "new");
    EXPECT_EQ(FileContents(Folder / "scene.bak"), "old");
    EXPECT_EQ(StatOf(Folder / "scene.bak").st_mode & 07777, 0640u);
    EXPECT_EQ(StatOf(Folder / "scene.bak").st_ino == OldFile, Links);
    EXPECT_EQ(Folder.Files(), (std::vector<std::string>{"scene.bak", "scene.rvl"}));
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

} // namespace
} // namespace RVL
