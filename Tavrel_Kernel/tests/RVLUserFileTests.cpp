// The kernel's door for files a user names: what is not a regular file is refused at once, in
// plain words, never waited on.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"
#include "Tavrel_Kernel/testsupport/RVLStuckOpenWatchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace RVL {
namespace {

using SceneFileTest::FileBytes;
using SceneFileTest::TemporaryFolder;

class UserFileDoor : public ::testing::Test {
protected:
  void SetUp() override {
    SceneFileTest::InstallFactories();
    TestDoubles::InstallTestFactories();
  }
};

// Every kind of name a user may give, through each reader of the door: OpenSceneFile (which
// File > Open, Merge, the command line and the texture library call), IsSignedSceneFile and the
// door's own stream.
TEST_F(UserFileDoor, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  TemporaryFolder Folder;
  const std::string Fifo = Folder / "lib.rvl";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0) << std::strerror(errno);
  const std::string Socket = Folder / "socket.rvl";
  const int Listener = TestSupport::SocketBoundAt(Socket);
  ASSERT_GE(Listener, 0) << std::strerror(errno);
  std::filesystem::create_directory(Folder / "folder.rvl");
  const std::string Scene = Folder / "scene.rvl";
  {
    PSession Session;
    SaveSceneFile(Scene, Session, PSceneFileWriteOptions());
  }

  const struct {
    const char *Label;
    std::string Path;
    std::string Text; // empty: the file is read
    std::string Caption;
    TUserFileFault Fault;
  } Cases[] = {
      {"a named pipe without a writer", Fifo, "Cannot open file lib.rvl. It is not a regular file",
       "Not a File", TUserFileFault::NotRegular},
      {"a socket", Socket, "Cannot open file socket.rvl. It is not a regular file", "Not a File",
       TUserFileFault::NotRegular},
      {"a device", "/dev/null", "Cannot open file null. It is not a regular file", "Not a File",
       TUserFileFault::NotRegular},
      {"a folder", Folder / "folder.rvl", Folder / "folder.rvl is a folder, not a scene file",
       "Not a File", TUserFileFault::Folder},
      {"nothing", Folder / "gone.rvl", "Cannot locate file gone.rvl", "File Not Found",
       TUserFileFault::Missing},
      {"a scene file", Scene, "", "", TUserFileFault::None},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    TestSupport::PStuckOpenWatchdog Watchdog(Case.Path);
    PSceneFileRefusal Refusal;
    std::unique_ptr<PSession> Loaded = OpenSceneFile(Case.Path, PSceneFileReadOptions(), Refusal);
    const bool Signed = IsSignedSceneFile(Case.Path);
    PUserFileStream Stream(Case.Path);
    const TUserFileFault Fault = Stream.Fault();
    ASSERT_FALSE(Watchdog.Stop()) << "the open waited on " << Case.Path;
    EXPECT_EQ(Stream.IsOpen(), Case.Fault == TUserFileFault::None);
    EXPECT_EQ(static_cast<bool>(Stream), Case.Fault == TUserFileFault::None);
    EXPECT_EQ(Refusal.Text, Case.Text);
    EXPECT_EQ(Refusal.Caption, Case.Caption);
    EXPECT_EQ(Loaded != nullptr, Case.Text.empty());
    EXPECT_EQ(Signed, Case.Text.empty());
    EXPECT_EQ(Fault, Case.Fault);
  }
  ::close(Listener);
}

// The stream of the door reads and seeks as a file stream does: a scene read through it is
// written again byte for byte, and the plain words name each fault.
TEST_F(UserFileDoor, TheDoorsStreamReadsAndSeeksARegularFile) {
  TemporaryFolder Folder;
  const std::string Path = Folder / "full.rvl";
  PSession Session;
  SceneFileTest::FillScene(*Session.Scene());
  SaveSceneFile(Path, Session, PSceneFileWriteOptions());
  PUserFileStream In(Path);
  ASSERT_TRUE(In.IsOpen());
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded =
      OpenSceneFile(In, "full.rvl", PSceneFileReadOptions(), Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  EXPECT_EQ(FileBytes(*Loaded), FileBytes(Session));
  In.clear();
  In.seekg(1);
  char Second = 0;
  In.get(Second);
  EXPECT_EQ(Second, 'R');

  EXPECT_EQ(UserFileFaultText(TUserFileFault::Folder, 0), "it is a folder");
  EXPECT_EQ(UserFileFaultText(TUserFileFault::NotRegular, 0), "it is not a regular file");
  EXPECT_EQ(UserFileFaultText(TUserFileFault::Missing, ENOENT), std::strerror(ENOENT));
  EXPECT_EQ(UserFileFaultText(TUserFileFault::Unreadable, EACCES), std::strerror(EACCES));
}

// The watchdog of the tests above lets go every open of its pipe that still waits after its limit,
// not only the first: the door's test opens a pipe three times, and a regression of the door must
// fail it, not hang it at the second open.
TEST(StuckOpenWatchdog, LetsGoEveryOpenThatWaitsPastItsLimit) {
  TemporaryFolder Folder;
  const std::string Fifo = Folder / "pipe";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0) << std::strerror(errno);
  constexpr int Opens = 3;
  std::atomic<int> Ended{0};
  std::promise<void> Done;
  std::future<void> Finished = Done.get_future();
  bool Fired = false;
  {
    TestSupport::PStuckOpenWatchdog Watchdog(Fifo, std::chrono::seconds(1));
    std::thread Reader([&] {
      for (int Open = 0; Open < Opens; ++Open) {
        const int Fd = ::open(Fifo.c_str(), O_RDONLY | O_CLOEXEC);
        char Byte = 0;
        if (Fd >= 0 && ::read(Fd, &Byte, 1) == 0)
          ++Ended;
        if (Fd >= 0)
          ::close(Fd);
      }
      Done.set_value();
    });
    // A limit no loaded machine reaches: the watchdog lets each open go a moment after its own.
    const bool AllEnded = Finished.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(AllEnded) << Ended << " of " << Opens << " opens were let go";
    // Whatever the watchdog left waiting is let go here, so that the test ends.
    while (Finished.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
      const int Writer = ::open(Fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (Writer >= 0)
        ::close(Writer);
    }
    Reader.join();
    Fired = Watchdog.Stop();
  }
  EXPECT_TRUE(Fired);
  EXPECT_EQ(Ended, Opens);
}

// A file is put under a name as a new file renamed to it: onto a free name, or in place of a
// regular file where that may be replaced (its name: another name of the old file keeps the old
// bytes); never through a link, into a named pipe (nothing opens it, so nothing waits), a socket
// or a folder, which are refused by name and left as they were. No temporary stays.
TEST(UserFilePut, ANameIsPutAsANewFileNeverThroughWhatHoldsIt) {
  enum class THeld { Nothing, File, Link, Pipe, Socket, Folder };
  const struct {
    const char *Label;
    THeld Held;
    TUserFilePut Put;
    bool Puts;        // the file is put
    const char *Kind; // the refusal's words
    int Error;
  } Cases[] = {
      {"a free name, new", THeld::Nothing, TUserFilePut::New, true, "", 0},
      {"a free name, replace", THeld::Nothing, TUserFilePut::Replace, true, "", 0},
      {"a regular file, new", THeld::File, TUserFilePut::New, false, "", EEXIST},
      {"a regular file, replace", THeld::File, TUserFilePut::Replace, true, "", 0},
      {"a link", THeld::Link, TUserFilePut::Replace, false, "a link", 0},
      {"a named pipe without a reader", THeld::Pipe, TUserFilePut::Replace, false, "a named pipe",
       0},
      {"a socket", THeld::Socket, TUserFilePut::Replace, false, "a socket", 0},
      {"a folder", THeld::Folder, TUserFilePut::New, false, "a folder", 0},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    TemporaryFolder Folder;
    const std::string Name = Folder / "scene.pov";
    const std::string Target = Folder / "target";
    std::vector<std::string> Before = {"target"};
    { std::ofstream(Target, std::ios::binary) << "the old bytes"; }
    int Listener = -1;
    switch (Case.Held) {
    case THeld::Nothing:
      break;
    case THeld::File:
      ASSERT_EQ(::link(Target.c_str(), Name.c_str()), 0) << std::strerror(errno);
      break;
    case THeld::Link:
      ASSERT_EQ(::symlink(Target.c_str(), Name.c_str()), 0) << std::strerror(errno);
      break;
    case THeld::Pipe:
      ASSERT_EQ(::mkfifo(Name.c_str(), 0600), 0) << std::strerror(errno);
      break;
    case THeld::Socket: {
      Listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      ASSERT_GE(Listener, 0);
      sockaddr_un Address{};
      Address.sun_family = AF_UNIX;
      ASSERT_LT(Name.size(), sizeof Address.sun_path);
      std::strcpy(Address.sun_path, Name.c_str());
      ASSERT_EQ(::bind(Listener, reinterpret_cast<const sockaddr *>(&Address), sizeof Address), 0)
          << std::strerror(errno);
      break;
    }
    case THeld::Folder:
      std::filesystem::create_directory(Name);
      break;
    }
    if (Case.Held != THeld::Nothing)
      Before.insert(Before.begin(), "scene.pov");
    struct stat Held {};
    ::lstat(Name.c_str(), &Held);
    std::string Kind = "unset";
    int Error = -1;
    const bool Put = PutUserFile(
        Name, Case.Put, [](int Descriptor) { return ::write(Descriptor, "new", 3) == 3; }, Kind,
        Error);
    EXPECT_EQ(Put, Case.Puts);
    EXPECT_EQ(Kind, Case.Kind);
    EXPECT_EQ(Error, Case.Error);
    EXPECT_EQ(Folder.Files(), Put ? std::vector<std::string>({"scene.pov", "target"}) : Before);
    // The old file, under its other name or through the link, keeps its bytes.
    EXPECT_EQ(SceneFileTest::FileContents(Target), "the old bytes");
    struct stat After {};
    ASSERT_EQ(::lstat(Name.c_str(), &After), Put || Case.Held != THeld::Nothing ? 0 : -1);
    if (Put) {
      EXPECT_TRUE(S_ISREG(After.st_mode));
      EXPECT_EQ(SceneFileTest::FileContents(Name), "new");
    } else if (Case.Held != THeld::Nothing) {
      EXPECT_EQ(After.st_ino, Held.st_ino);
      EXPECT_EQ(After.st_mode & S_IFMT, Held.st_mode & S_IFMT);
    }
    if (Listener >= 0)
      ::close(Listener);
  }
  // A write that fails leaves the name as it was.
  TemporaryFolder Folder;
  std::string Kind;
  int Error = 0;
  EXPECT_FALSE(PutUserFile(
      Folder / "x.pov", TUserFilePut::New,
      [](int) {
        errno = ENOSPC;
        return false;
      },
      Kind, Error));
  EXPECT_EQ(Error, ENOSPC);
  EXPECT_EQ(Folder.Files(), std::vector<std::string>());
  EXPECT_EQ(UserFileSpecialKind("/dev/null"), "a device");
  EXPECT_EQ(UserFileSpecialKind(Folder / "x.pov"), "");
}

// ReadUserFile reads a file whole in steps, at most to the size it had when opened, and refuses
// one larger than its limit before reading anything; a throw between steps (a cancel) leaves no
// descriptor open.
TEST_F(UserFileDoor, AFileIsReadInStepsToTheSizeItHadWhenOpened) {
  TemporaryFolder Folder;
  const std::string Path = Folder / "grows.inc";
  const std::string Start(10000, 'a');
  {
    std::ofstream Out(Path, std::ios::binary);
    Out << Start;
  }
  // Each step appends to the file, as a program writing it meanwhile would.
  PUserFileReading How;
  How.Step = 4096;
  std::vector<std::int64_t> Steps;
  How.OnStep = [&](std::int64_t Done, std::int64_t Size) {
    Steps.push_back(Done);
    EXPECT_EQ(Size, 10000);
    std::ofstream(Path, std::ios::binary | std::ios::app) << std::string(5000, 'b');
  };
  std::string Text;
  std::int64_t Size = -1;
  int Error = -1;
  EXPECT_EQ(ReadUserFile(Path, Text, Size, Error, How), TUserFileFault::None);
  EXPECT_EQ(Text, Start);
  EXPECT_EQ(Size, 10000);
  EXPECT_EQ(Steps, (std::vector<std::int64_t>{4096, 8192}));

  const std::size_t Open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                         std::filesystem::directory_iterator());
  PUserFileReading Cancelled;
  Cancelled.Step = 1000;
  Cancelled.OnStep = [](std::int64_t, std::int64_t) { throw std::runtime_error("cancelled"); };
  EXPECT_THROW(ReadUserFile(Path, Text, Size, Error, Cancelled), std::runtime_error);
  EXPECT_EQ(std::size_t(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                      std::filesystem::directory_iterator())),
            Open);

  PUserFileReading Small;
  Small.Limit = 9999;
  Text = "kept?";
  EXPECT_EQ(ReadUserFile(Folder / "grows.inc", Text, Size, Error, Small), TUserFileFault::TooLarge);
  EXPECT_EQ(Text, "");
  EXPECT_GE(Size, 10000);
  EXPECT_EQ(UserFileFaultText(TUserFileFault::TooLarge, 0), "it is too large");
  EXPECT_EQ(ReadUserFile(Folder / "gone.inc", Text, Size, Error), TUserFileFault::Missing);
  EXPECT_EQ(Size, 0);
  EXPECT_EQ(Error, ENOENT);
}

} // namespace
} // namespace RVL
