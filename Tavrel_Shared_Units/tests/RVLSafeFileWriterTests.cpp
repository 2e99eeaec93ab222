#include "Tavrel_Shared_Units/RVLSafeFileWriter.h"

#include "Tavrel_Kernel/testsupport/RVLRunAs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace RVL {
namespace {

class SafeFileWriter : public ::testing::Test {
protected:
  void SetUp() override {
    std::string Template = (std::filesystem::temp_directory_path() / "tavrel-safe-XXXXXX").string();
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    Folder = Template;
  }
  void TearDown() override {
    chmod(Folder.c_str(), 0700);
    std::system(("rm -rf '" + Folder + "'").c_str());
  }
  static std::string Read(const std::string &Path) {
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  static void Write(const std::string &Path, const std::string &Bytes) {
    std::ofstream(Path, std::ios::binary) << Bytes;
  }
  // The folder's entries, sorted, to see that no temporary file stays behind.
  std::string Entries() const {
    std::string Out;
    FILE *Pipe = popen(("ls -A '" + Folder + "'").c_str(), "r");
    char Buffer[256];
    while (fgets(Buffer, sizeof Buffer, Pipe) != nullptr)
      Out += Buffer;
    pclose(Pipe);
    return Out;
  }
  std::string Folder;
};

TEST_F(SafeFileWriter, WritesEveryByteAndKeepsPermissions) {
  std::string Bytes;
  for (int I = 0; I < 256; ++I)
    Bytes += static_cast<char>(I);
  const std::string Path = Folder + "/scene.pov";
  Write(Path, "old");
  chmod(Path.c_str(), 0640);
  std::string Error;
  ASSERT_TRUE(RVLSafeWriteFile(Path, Bytes, false, Error)) << Error;
  EXPECT_EQ(Read(Path), Bytes);
  struct stat Info;
  ASSERT_EQ(stat(Path.c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), "scene.pov\n");
}

TEST_F(SafeFileWriter, BackupTakesTheOldFileAndReplacesAnOlderBackup) {
  const std::string Path = Folder + "/scene.pov";
  Write(Path, "version 2");
  Write(Folder + "/scene.pov.bak", "version 1");
  // A file named as backups of files with the same stem once were stays: the user may have
  // named a file so, or it is the backup of another file.
  Write(Folder + "/scene.bak", "version 1 of scene.inc");
  std::string Error;
  ASSERT_TRUE(RVLSafeWriteFile(Path, "version 3", true, Error)) << Error;
  EXPECT_EQ(Read(Path), "version 3");
  EXPECT_EQ(Read(Folder + "/scene.pov.bak"), "version 2");
  EXPECT_EQ(Read(Folder + "/scene.bak"), "version 1 of scene.inc");
  EXPECT_EQ(Entries(), "scene.bak\nscene.pov\nscene.pov.bak\n");
  // Without the option no backup is touched; a new file gets none.
  ASSERT_TRUE(RVLSafeWriteFile(Path, "version 4", false, Error)) << Error;
  EXPECT_EQ(Read(Folder + "/scene.pov.bak"), "version 2");
  ASSERT_TRUE(RVLSafeWriteFile(Folder + "/new.inc", "x", true, Error)) << Error;
  EXPECT_EQ(Entries(), "new.inc\nscene.bak\nscene.pov\nscene.pov.bak\n");
}

TEST_F(SafeFileWriter, AFailureNamesFileAndReasonAndKeepsOldFileAndBackup) {
  const std::string Path = Folder + "/scene.pov";
  Write(Path, "old");
  Write(Folder + "/scene.pov.bak", "older");
  std::string Error;
  {
    // Files cannot grow past 4 bytes, for the superuser too: the new text cannot be written.
    rlimit Old;
    getrlimit(RLIMIT_FSIZE, &Old);
    void (*OldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit Limit = Old;
    Limit.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &Limit);
    const bool Written = RVLSafeWriteFile(Path, "new text", true, Error);
    setrlimit(RLIMIT_FSIZE, &Old);
    signal(SIGXFSZ, OldHandler);
    EXPECT_FALSE(Written);
  }
  EXPECT_EQ(Error, "Cannot write file " + Path + ": File too large");
  EXPECT_EQ(Read(Path), "old");
  EXPECT_EQ(Read(Folder + "/scene.pov.bak"), "older");
  EXPECT_EQ(Entries(), "scene.pov\nscene.pov.bak\n");
  // A read-only file is refused, to the superuser too, and stays as it was.
  chmod(Path.c_str(), 0444);
  EXPECT_FALSE(RVLSafeWriteFile(Path, "new text", true, Error));
  EXPECT_EQ(Error, "Cannot write file " + Path + ": it is read-only");
  EXPECT_EQ(Read(Path), "old");
  EXPECT_EQ(Entries(), "scene.pov\nscene.pov.bak\n");
  // A folder in the target's place is refused as well.
  mkdir((Folder + "/dir.pov").c_str(), 0700);
  EXPECT_FALSE(RVLSafeWriteFile(Folder + "/dir.pov", "x", false, Error));
  EXPECT_EQ(Error, "Cannot write file " + Folder + "/dir.pov: it is not a regular file");
}

TEST_F(SafeFileWriter, ReadsOnlyRegularFilesWithoutBlocking) {
  const std::string Fifo = Folder + "/pipe.pov";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  mkdir((Folder + "/folder.pov").c_str(), 0700);
  struct Case {
    std::string Path;
    const char *Reason;
  };
  for (const Case &C :
       {Case{Folder + "/missing.pov", "No such file"}, Case{Folder + "/folder.pov", "folder"},
        Case{Fifo, "not a regular file"}, Case{"/dev/zero", "not a regular file"}}) {
    SCOPED_TRACE(C.Path);
    std::string Bytes, Error;
    EXPECT_FALSE(RVLReadRegularFile(C.Path, Bytes, Error));
    EXPECT_NE(Error.find(C.Path), std::string::npos) << Error;
    EXPECT_NE(Error.find(C.Reason), std::string::npos) << Error;
    // The Text Editor's read of a large file's head goes through the same door.
    std::size_t FullSize = 1;
    Error.clear();
    EXPECT_FALSE(RVLReadRegularFileHead(C.Path, 3, Bytes, FullSize, Error));
    EXPECT_NE(Error.find(C.Reason), std::string::npos) << Error;
    EXPECT_EQ(FullSize, 0u);
  }
  Write(Folder + "/a.pov", std::string("a\0b\r\nc", 6));
  std::string Bytes, Error;
  ASSERT_TRUE(RVLReadRegularFile(Folder + "/a.pov", Bytes, Error));
  EXPECT_EQ(Bytes, std::string("a\0b\r\nc", 6));
  for (const std::size_t Max : {std::size_t{3}, std::size_t{6}, std::size_t{100}}) {
    SCOPED_TRACE(Max);
    std::size_t FullSize = 0;
    ASSERT_TRUE(RVLReadRegularFileHead(Folder + "/a.pov", Max, Bytes, FullSize, Error));
    EXPECT_EQ(Bytes, std::string("a\0b\r\nc", 6).substr(0, Max));
    EXPECT_EQ(FullSize, 6u);
  }
}

// A script in a sticky shared folder whose backup name another user took: the owner's save is
// not refused, the backup goes under another name, and the status bar's note says so; with every
// backup name taken, the script is saved without one, and the note says that.
TEST_F(SafeFileWriter, AnotherUsersBackupNeverRefusesTheSave) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give files to other users and become them";
  const struct {
    int Taken; // backup names another user took: the backup's own, then "-2", "-3", ...
    const char *Backup;
    const char *Note;
  } Cases[] = {
      {1, "x.pov.bak-2",
       "x.pov.bak cannot be replaced (Operation not permitted): the backup of x.pov is "
       "x.pov.bak-2"},
      {9, nullptr,
       "x.pov was saved without a backup: x.pov.bak cannot be replaced (Operation not "
       "permitted)"},
  };
  ASSERT_EQ(chmod(Folder.c_str(), 01777), 0);
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Taken);
    const std::string File = Folder + "/x.pov";
    Write(File, "old script");
    ASSERT_EQ(chmod(File.c_str(), 0600), 0);
    ASSERT_EQ(chown(File.c_str(), 65534, 65534), 0);
    for (int N = 1; N <= Case.Taken; ++N) {
      const std::string Name = File + ".bak" + (N == 1 ? "" : "-" + std::to_string(N));
      Write(Name, "another user's");
      ASSERT_EQ(chown(Name.c_str(), 4444, 4444), 0);
      ASSERT_EQ(chmod(Name.c_str(), 0666), 0);
    }
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    const pid_t Child = fork();
    if (Child == 0) {
      std::string Error, Notice;
      const bool Saved = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 &&
                         RVLSafeWriteFile(File, "new script", true, Error, &Notice);
      const bool Told =
          write(Pipe[1], Notice.data(), Notice.size()) == static_cast<ssize_t>(Notice.size());
      _exit(Saved && Told ? 0 : 1);
    }
    close(Pipe[1]);
    char Bytes[512];
    const ssize_t Length = read(Pipe[0], Bytes, sizeof Bytes);
    close(Pipe[0]);
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    EXPECT_EQ(std::string(Bytes, Length > 0 ? static_cast<std::size_t>(Length) : 0), Case.Note);
    EXPECT_EQ(Read(File), "new script");
    if (Case.Backup != nullptr) {
      EXPECT_EQ(Read(Folder + "/" + Case.Backup), "old script");
    }
    EXPECT_EQ(Read(File + ".bak"), "another user's");
    std::system(("rm -f '" + Folder + "'/x.pov*").c_str());
  }
}

// A save stopped while it writes a script in place (the script has a second name, or it is
// another user's) leaves the script's head cleared: the script reads as incomplete and names the
// complete version beside it. The next save, of whatever the editor shows of it, never puts the
// incomplete script over its complete backup, nor removes the stopped save's complete copies;
// once the script is whole again, the save after backs it up and sweeps them.
TEST_F(SafeFileWriter, AScriptAStoppedSaveLeftIncompleteKeepsItsLastCompleteVersion) {
  const struct {
    const char *Name;
    bool OtherUser; // B (nobody, in the script's group) saves A's script
    bool Backup;
  } Cases[] = {
      {"a script with a second name, with a backup", false, true},
      {"a script with a second name, without one", false, false},
      {"B's save of A's script, with a backup", true, true},
  };
  const std::string Old = std::string(1000, 'o') + "\n" + std::string(1000, 'O') + "\n";
  const std::string New = std::string(1000, 'n') + "\n" + std::string(1000, 'N') + "\n";
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string File = Folder + "/x.pov";
    Write(File, Old);
    if (Case.OtherUser) {
      if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give files to other users and become them";
      ASSERT_EQ(chmod(Folder.c_str(), 01777), 0);
      ASSERT_EQ(chown(File.c_str(), 4141, 65534), 0);
      ASSERT_EQ(chmod(File.c_str(), 0664), 0);
    } else {
      ASSERT_EQ(link(File.c_str(), (Folder + "/second.pov").c_str()), 0);
    }
    // A save by the saver; Killed stops it once the script's head is cleared.
    auto Save = [&](const std::string &Bytes, bool Killed) {
      const int Status = SceneFileTest::RunAs(
          Case.OtherUser ? 65534 : geteuid(), Case.OtherUser ? 65534 : getegid(), {}, [&] {
            if (Killed)
              PFileReplacement::Hooks().AfterStep = [](const std::string &Step) {
                if (Step == "overwriting")
                  raise(SIGKILL);
              };
            std::string Error;
            return RVLSafeWriteFile(File, Bytes, Case.Backup, Error) ? 0 : 1;
          });
      EXPECT_EQ(Status, Killed ? -1 : 0);
    };
    auto Copies = [&] {
      std::vector<std::string> Names;
      std::istringstream Listed(Entries());
      for (std::string Name; std::getline(Listed, Name);)
        if (Name.find(".saving-") != std::string::npos)
          Names.push_back(Name);
      return Names;
    };
    Save(New, true);
    const std::string Left = Read(File);
    ASSERT_EQ(Left.size(), New.size());
    EXPECT_TRUE(Left.substr(0, 512) == std::string(512, '\0'));
    std::string Version;
    EXPECT_FALSE(RVLIsCompleteScript(File, Version));
    EXPECT_TRUE(Read(Version) == Old || Read(Version) == New) << Version;
    const std::vector<std::string> Kept = Copies();
    EXPECT_FALSE(Kept.empty());
    // The editor's text, the NUL bytes' line deleted: no version at all.
    const std::string Edited = Left.substr(Left.find('\n') + 1);
    Save(Edited, false);
    EXPECT_TRUE(Read(File) == Edited);
    EXPECT_TRUE(Read(File + ".bak") == (Case.Backup ? Old : ""));
    EXPECT_EQ(Copies(), Kept);
    EXPECT_TRUE(RVLIsCompleteScript(File, Version));
    Save(Edited + "typed", false);
    EXPECT_TRUE(Read(File) == Edited + "typed");
    EXPECT_TRUE(Read(File + ".bak") == (Case.Backup ? Edited : ""));
    EXPECT_EQ(Copies(), std::vector<std::string>());
    std::system(("rm -f '" + Folder + "'/*.pov*").c_str());
  }
}

TEST(SafeFileWriterNames, BackupNameFollowsTheWholeName) {
  EXPECT_EQ(RVLBackupFileName("/a/scene.pov"), "/a/scene.pov.bak");
  EXPECT_EQ(RVLBackupFileName("/a/scene.rvl"), "/a/scene.rvl.bak");
  EXPECT_EQ(RVLBackupFileName("/a.b/scene"), "/a.b/scene.bak");
  EXPECT_EQ(RVLBackupFileName("/a/.hidden"), "/a/.hidden.bak");
  EXPECT_EQ(RVLBackupFileName("/a/x.tar.gz"), "/a/x.tar.gz.bak");
  EXPECT_EQ(RVLBackupFileName("x.bak"), "x.bak.bak");
}

} // namespace
} // namespace RVL
