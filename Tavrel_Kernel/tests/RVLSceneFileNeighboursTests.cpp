// What a scene's save and open make of the files beside the scene when several users share it: a
// save of another user's scene leaves what it kept readable by the scene's owner, the open of a
// scene that a stopped save left incomplete offers the owner and the saver the version that save
// left, naming whose it is, and a file that a user who may not write the scene put there counts
// for nothing, whatever its name and time.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include "Tavrel_Kernel/Tavrel_Session/RVLCompleteVersion.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using SceneFileTest::FileBytes;
using SceneFileTest::FileContents;
using SceneFileTest::PutAcl;
using SceneFileTest::ReadsComplete;
using SceneFileTest::RunAs;
using SceneFileTest::TemporaryFolder;

// A owns the scenes; B is in their group by the system's group database, which is what tells the
// kernel who may write a file (the user nobody and the group nogroup, which every system has); C
// is outside it.
constexpr uid_t UserA = 4141;
constexpr uid_t UserB = 65534;
constexpr gid_t SceneGroup = 65534;
constexpr uid_t UserC = 4444;

gid_t GroupOf(uid_t User) { return User == UserB ? SceneGroup : static_cast<gid_t>(User); }

// What Work, run as User, returns; "" where it could not run as that user.
std::string AsUser(uid_t User, const std::function<std::string()> &Work) {
  int Pipe[2];
  if (::pipe(Pipe) != 0)
    return std::string();
  const int Status = RunAs(User, GroupOf(User), {}, [&] {
    const std::string Told = Work();
    return ::write(Pipe[1], Told.data(), Told.size()) == static_cast<ssize_t>(Told.size()) ? 0 : 1;
  });
  ::close(Pipe[1]);
  std::string Told;
  char Bytes[4096];
  for (ssize_t Length; (Length = ::read(Pipe[0], Bytes, sizeof Bytes)) > 0;)
    Told.append(Bytes, static_cast<std::size_t>(Length));
  ::close(Pipe[0]);
  return Status == 0 ? Told : std::string();
}

// The complete version that an open of File by User names beside it, and the question that offers
// it, as "<name without folders>|<question>"; "" where none is named.
std::string OfferedTo(uid_t User, const std::string &File) {
  return AsUser(User, [&] {
    PSceneFileRefusal Refusal;
    if (OpenSceneFile(File, PSceneFileReadOptions(), Refusal) != nullptr ||
        Refusal.Previous.empty())
      return std::string();
    return Refusal.Previous.substr(Refusal.Previous.rfind('/') + 1) + "|" +
           RVLCompleteVersionQuestion(File, Refusal.Previous);
  });
}

struct TNeighbourCase {
  const char *Name;
  mode_t FolderMode;
  mode_t Mode;     // of A's scene, in the scene group
  const char *Acl; // set on the scene where not null
  uid_t Saver;     // whose save of the scene is killed while it writes it in place
  bool Backup;     // of that save
  // A complete scene of C's, dated a day ahead, that C puts beside the scene before (""
  // for none).
  const char *Planted;
  // The note of A's save with a backup afterwards: a complete backup of a user the scene trusts
  // stays, and anything else goes for the incomplete scene.
  const char *Note;
};

// A save by another user (B in the scene's group, or C through the scene's ACL) killed while it
// writes A's scene in place, with backups on and off. What it left beside the scene (the backup,
// the copy of the previous content, the new content) is readable by A; an open by A and one by
// the saver offer a version it left, naming the saver to A. What C, who may not write the scene,
// put beside it is never offered, and never kept as the scene's backup.
TEST(SceneFileNeighbours, TheOwnerAndTheSaverAreOfferedWhatTheSaveLeftAndNothingPlanted) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give files to other users and become them";
  if (::getpwuid(UserB) == nullptr || ::getpwuid(UserB)->pw_gid != SceneGroup)
    GTEST_SKIP() << "the system has no user nobody in the group nogroup";
  SceneFileTest::InstallFactories();
  PSession Old, New, Planted;
  Old.Scene()->SetFrameCount(20);
  New.Scene()->SetFrameCount(30);
  Planted.Scene()->SetFrameCount(40);
  const TNeighbourCase Cases[] = {
      {"B's save without a backup", 01777, 0664, nullptr, UserB, false, "", ""},
      {"B's save with a backup, C planted x.rvl.bak-3", 01777, 0664, nullptr, UserB, true,
       "x.rvl.bak-3", "x.rvl was incomplete: its backup x.rvl.bak keeps the last complete version"},
      {"B's save without a backup, C planted x.rvl.bak", 02777, 0664, nullptr, UserB, false,
       "x.rvl.bak", ""},
      {"C's save through the scene's ACL, with a backup", 01777, 0600,
       "u::rw-,u:4444:rw-,g::---,m::rw-,o::---", UserC, true, "",
       "x.rvl was incomplete: its backup x.rvl.bak keeps the last complete version"},
      {"C's save through the scene's ACL, without one", 01777, 0600,
       "u::rw-,u:4444:rw-,g::---,m::rw-,o::---", UserC, false, "", ""},
  };
  for (const TNeighbourCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TemporaryFolder Folder;
    ASSERT_EQ(::chmod((Folder / ".").c_str(), 0755), 0);
    const std::string Shared = Folder / "shared";
    ASSERT_EQ(::mkdir(Shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(Shared.c_str(), Case.FolderMode), 0);
    const std::string File = Shared + "/x.rvl";
    std::ofstream(File, std::ios::binary) << FileBytes(Old);
    ASSERT_EQ(::chown(File.c_str(), UserA, SceneGroup), 0);
    ASSERT_EQ(::chmod(File.c_str(), Case.Mode), 0);
    if (Case.Acl != nullptr) {
      const int Error = PutAcl(File, ACL_TYPE_ACCESS, Case.Acl);
      if (Error != 0)
        GTEST_SKIP() << "the test folder's file system takes no ACLs: " << std::strerror(Error);
    }
    if (*Case.Planted != '\0') {
      const std::string Plant = Shared + "/" + Case.Planted;
      std::ofstream(Plant, std::ios::binary) << FileBytes(Planted);
      ASSERT_EQ(::chown(Plant.c_str(), UserC, UserC), 0);
      ASSERT_EQ(::chmod(Plant.c_str(), 0644), 0);
      const struct timespec Times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 86400, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, Plant.c_str(), Times, 0), 0);
    }
    // Killed once the file's head is cleared: the scene is incomplete from then on.
    const int Killed = RunAs(Case.Saver, GroupOf(Case.Saver), {}, [&] {
      PFileReplacement::Hooks().AfterStep = [](const std::string &Step) {
        if (Step == "overwriting")
          ::raise(SIGKILL);
      };
      PSceneFileWriteOptions Options;
      Options.CreateBackup = Case.Backup;
      PSceneFileRefusal Refusal;
      return SaveSceneFile(File, New, Options, Refusal) ? 0 : 1;
    });
    ASSERT_EQ(Killed, -1) << "the save was not killed while it wrote the scene";
    ASSERT_FALSE(ReadsComplete(File));

    // Every file the save left holds a version, and A reads it.
    std::vector<std::string> Left;
    for (const std::string &Name : Folder.Files("shared")) {
      struct stat Info {};
      ASSERT_EQ(::lstat((Shared + "/" + Name).c_str(), &Info), 0);
      if (Info.st_uid == Case.Saver)
        Left.push_back(Name);
    }
    EXPECT_EQ(Left.size(), 2u);
    for (const std::string &Name : Left) {
      SCOPED_TRACE(Name);
      const std::string Bytes = FileContents(Shared + "/" + Name);
      EXPECT_TRUE(Bytes == FileBytes(Old) || Bytes == FileBytes(New));
      EXPECT_TRUE(AsUser(UserA, [&] { return FileContents(Shared + "/" + Name); }) == Bytes);
    }

    // A is offered a version the saver left, and told whose it is; so is the saver, who is not.
    const std::string SaverName = ::getpwuid(Case.Saver) != nullptr
                                      ? ::getpwuid(Case.Saver)->pw_name
                                      : std::to_string(Case.Saver);
    for (const uid_t Opener : {UserA, Case.Saver}) {
      SCOPED_TRACE(Opener == UserA ? "opened by A" : "opened by the saver");
      const std::string Offer = OfferedTo(Opener, File);
      const std::string Name = Offer.substr(0, Offer.find('|'));
      EXPECT_NE(std::find(Left.begin(), Left.end(), Name), Left.end()) << Offer;
      const std::string Whose = Opener == Case.Saver ? "" : " (a file of user " + SaverName + ")";
      EXPECT_EQ(Offer, Name +
                           "|The file x.rvl is incomplete or damaged. Its last complete version "
                           "is " +
                           Name + Whose + ", beside it.\nOpen " + Name + "?");
    }

    // A's save with a backup keeps a complete backup the saver made, never C's.
    const std::string Note = AsUser(UserA, [&] {
      PSceneFileWriteOptions Options;
      Options.CreateBackup = true;
      PSceneFileRefusal Refusal;
      return SaveSceneFile(File, New, Options, Refusal) ? Refusal.Notice + "|saved" : Refusal.Text;
    });
    EXPECT_EQ(Note, std::string(Case.Note) + "|saved");
    EXPECT_TRUE(ReadsComplete(File));
  }
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
