#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_POVRay_Communicator/RVLRendererJobFolders.h"

#include "Tavrel3D_POVRay_Communicator/tests/RVLLinkFlood.h"
#include "Tavrel3D_POVRay_Communicator/tests/RVLLinkTestSupport.h"
#include "Tavrel3D_Platform/RVLPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sched.h>
#include <string>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace RVL {
namespace {

using Clock = std::chrono::steady_clock;

class LinkTest : public TLinkTest {};

std::int32_t Word(const void *memory, std::size_t offset) {
  std::int32_t value;
  std::memcpy(&value, static_cast<const char *>(memory) + offset, sizeof(value));
  return value;
}

// A monitor whose hand-overs run on its own thread; the test reads what they recorded.
struct TRecordingMonitor {
  explicit TRecordingMonitor(int id = static_cast<int>(getpid())) : Monitor(id, "TAVREL") {
    Monitor.OnConnect = [this](TIPCThread *, bool connecting) {
      std::lock_guard<std::mutex> lock(Mutex);
      Connects.push_back(connecting);
    };
    Monitor.OnDirUpdate = [this](TIPCThread *) { ++DirUpdates; };
    Monitor.OnSignal = [this](TIPCThread *, _TRVLEventData &data) {
      std::lock_guard<std::mutex> lock(Mutex);
      Flags.push_back(data.Flag);
    };
  }
  std::vector<bool> ConnectsSeen() {
    std::lock_guard<std::mutex> lock(Mutex);
    return Connects;
  }
  std::vector<int> FlagsSeen() {
    std::lock_guard<std::mutex> lock(Mutex);
    return Flags;
  }

  TIPCMonitor Monitor;
  std::mutex Mutex;
  std::vector<bool> Connects;
  std::vector<int> Flags;
  std::atomic<int> DirUpdates{0};
};

// The end of a check that nothing more comes: the connected client (a peer) is asked to show
// its window and answers once it has done all it had to before; the monitor's thread takes
// messages and hands them on one after another, so once the answer is recorded, so is all that
// the thread had to tell before it.
void RoundTrip(TRecordingMonitor &recorder) {
  const auto answers = [&recorder] {
    const std::vector<int> flags = recorder.FlagsSeen();
    return std::count(flags.begin(), flags.end(), static_cast<int>(cfShowWindow));
  };
  const auto before = answers();
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return !recorder.Monitor.ClientMessagePending(); },
                                     LinkMilliseconds));
  ASSERT_NE(recorder.Monitor.ClientID(), 0) << "no client is connected";
  recorder.Monitor.SignalClient(cfShowWindow);
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return answers() > before; }, LinkMilliseconds))
      << "the client did not answer";
}

TEST_F(LinkTest, NamedObjectsAreFilesOfTheSpecifiedSizesInAPrivateFolder) {
  const TIPCMonitor monitor(1234, "TAVREL");
  const std::string folder = std::string(getenv("XDG_RUNTIME_DIR")) + "/Tavrel3D";
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const std::vector<std::pair<std::string, off_t>> files = {
      {"TAVREL3D_POV_CLIENT_DIRECTORY", 392},     {"TAVREL3D_POV_MONITOR_EVENT", 3372},
      {"TAVREL3D_POV_CLIENT_EVENT", 3372},        {"TAVREL3D_POV_CONNECT_EVENT", 3372},
      {"TAVREL3D_POV_CONFIRMATION_EVENT", 3372},  {"TAVREL3D_POV_MONITOR_EVENT.Data", 4},
      {"TAVREL3D_POV_CLIENT_EVENT.Data", 4},      {"TAVREL3D_POV_CONNECT_EVENT.Data", 4},
      {"TAVREL3D_POV_CONFIRMATION_EVENT.Data", 4}};
  for (const auto &file : files) {
    SCOPED_TRACE(file.first);
    ASSERT_EQ(stat((folder + "/" + file.first).c_str(), &info), 0);
    EXPECT_EQ(info.st_size, file.second);
  }
}

// A file of a wrong size (cut by a full disk, or left by anything) is never read past its end:
// nobody else maps it, so it is made anew; others map it, so only its size is put right.
TEST_F(LinkTest, FileOfAWrongSizeIsRecreatedNotRefused) {
  const std::string folder = IPCObjectFolder();
  const unsigned damage = IPCDamageCount();
  WriteFile(folder + "/TAVREL3D_POV_BROKEN", "short");
  {
    TSharedMem broken("TAVREL3D_POV_BROKEN", 3372);
    EXPECT_TRUE(broken.Recreated());
    EXPECT_TRUE(broken.Alone());
    EXPECT_EQ(ReadFile(folder + "/TAVREL3D_POV_BROKEN"), std::string(3372, '\0'));
    std::memcpy(broken.Buffer(), "kept", 4);
    // Cut while it is mapped here: the next user puts the size back and keeps what was written.
    ASSERT_EQ(truncate((folder + "/TAVREL3D_POV_BROKEN").c_str(), 2), 0);
    TSharedMem user("TAVREL3D_POV_BROKEN", 3372);
    EXPECT_FALSE(user.Alone());
    EXPECT_TRUE(user.Recreated());
    EXPECT_EQ(std::string(static_cast<const char *>(user.Buffer()), 2), "ke");
    EXPECT_EQ(static_cast<const char *>(broken.Buffer())[3000], 0);
    ASSERT_EQ(truncate((folder + "/TAVREL3D_POV_BROKEN").c_str(), 5000), 0);
    EXPECT_TRUE(broken.RestoreSize());
    EXPECT_FALSE(user.RestoreSize());
  }
  EXPECT_EQ(IPCDamageCount(), damage + 3);
  TSharedMem again("TAVREL3D_POV_BROKEN", 3372);
  EXPECT_FALSE(again.Recreated());
  EXPECT_FALSE(again.Created());
}

// A file of the link made unreadable, removed, or with a folder or another file put in its
// place while two processes map it: the next look of each puts the path right and maps its file
// where the old one was, so that both share one file at the path again, which a process that
// starts later opens too.
TEST_F(LinkTest, FileMovedOrMadeUnreadableIsPutBackUnderTheMappings) {
  const struct {
    const char *What;
    void (*Harm)(const std::string &path);
  } cases[] = {
      {"made unreadable", [](const std::string &path) { ASSERT_EQ(chmod(path.c_str(), 0), 0); }},
      {"removed", [](const std::string &path) { ASSERT_EQ(unlink(path.c_str()), 0); }},
      {"replaced by a folder",
       [](const std::string &path) {
         ASSERT_EQ(unlink(path.c_str()), 0);
         ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
         WriteFile(path + "/inside", "x");
       }},
      {"replaced by another file",
       [](const std::string &path) {
         ASSERT_EQ(unlink(path.c_str()), 0);
         WriteFile(path, "another");
       }},
  };
  const std::string path = IPCObjectFolder() + "/TAVREL3D_POV_MOVED";
  for (const auto &test : cases) {
    SCOPED_TRACE(test.What);
    TSharedMem first("TAVREL3D_POV_MOVED", 3372);
    TSharedMem second("TAVREL3D_POV_MOVED", 3372);
    auto *one = static_cast<volatile char *>(first.Buffer());
    auto *other = static_cast<volatile char *>(second.Buffer());
    one[0] = 'k';
    test.Harm(path);
    ASSERT_FALSE(HasFatalFailure());
    const unsigned damage = IPCDamageCount();
    EXPECT_TRUE(first.RestoreSize());
    second.RestoreSize();
    EXPECT_GT(IPCDamageCount(), damage);
    EXPECT_FALSE(first.RestoreSize());
    EXPECT_FALSE(second.RestoreSize());
    // One file again, under both mappings, at the path.
    one[100] = 'a';
    EXPECT_EQ(other[100], 'a');
    other[200] = 'b';
    EXPECT_EQ(one[200], 'b');
    struct stat info;
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0600, 0600u);
    EXPECT_EQ(info.st_size, 3372);
    TSharedMem later("TAVREL3D_POV_MOVED", 3372);
    EXPECT_FALSE(later.Recreated());
    EXPECT_EQ(static_cast<const char *>(later.Buffer())[200], 'b');
    // What the link held goes with it where the file was made anew.
    if (std::string(test.What) != "replaced by another file") {
      EXPECT_EQ(static_cast<const char *>(later.Buffer())[0], 'k');
    }
  }
}

// Cut to nothing while mapped, a file has no page left to access: the access faults (SIGBUS).
// The link's handler grows the file back, so the access reads the file's zeros; when the file
// cannot grow (here: a file size limit), zero pages stand in until the file has its size again,
// and then the file is mapped there again. Each fault is reported once by RestoreSize.
TEST_F(LinkTest, AccessToAFileCutToNothingUnderTheMappingGoesOn) {
  const std::string path = IPCObjectFolder() + "/TAVREL3D_POV_CUT";
  TSharedMem mapped("TAVREL3D_POV_CUT", 3372);
  TSharedMem other("TAVREL3D_POV_CUT", 3372);
  volatile std::uint8_t *bytes = static_cast<std::uint8_t *>(mapped.Buffer());
  const unsigned damage = IPCDamageCount();

  bytes[100] = 7;
  ASSERT_EQ(truncate(path.c_str(), 0), 0);
  EXPECT_EQ(bytes[100], 0);
  EXPECT_EQ(ReadFile(path), std::string(3372, '\0'));
  EXPECT_EQ(IPCDamageCount(), damage + 1);
  EXPECT_TRUE(mapped.RestoreSize());
  EXPECT_FALSE(mapped.RestoreSize());
  bytes[100] = 8;
  EXPECT_EQ(static_cast<const std::uint8_t *>(other.Buffer())[100], 8);

  // A file that cannot grow: the access goes on over zero pages of its own.
  struct rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const struct rlimit none = {0, limit.rlim_max};
  void (*const oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(truncate(path.c_str(), 0), 0);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  EXPECT_EQ(bytes[100], 0);
  bytes[100] = 9;
  EXPECT_EQ(bytes[100], 9);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(IPCDamageCount(), damage + 2);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0);
  // The file grows back and is mapped there again: what is written reaches the other mapping.
  EXPECT_TRUE(mapped.RestoreSize());
  EXPECT_EQ(ReadFile(path), std::string(3372, '\0'));
  bytes[100] = 10;
  EXPECT_EQ(static_cast<const std::uint8_t *>(other.Buffer())[100], 10);
  EXPECT_FALSE(mapped.RestoreSize());
}

// The handler takes only faults inside the link's mappings: any other bus error still ends the
// process, as it did before the handler was installed.
TEST_F(LinkTest, BusErrorsOutsideTheLinkStillEndTheProcess) {
  TSharedMem mapped("TAVREL3D_POV_CUT", 3372);
  const std::string path = Folder() + "/other";
  WriteFile(path, std::string(4096, 'x'));
  const int handle = open(path.c_str(), O_RDWR);
  ASSERT_GE(handle, 0);
  void *view = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, handle, 0);
  ASSERT_NE(view, MAP_FAILED);
  ASSERT_EQ(ftruncate(handle, 0), 0);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        volatile const char *byte = static_cast<const char *>(view);
        std::fprintf(stderr, "read %d\n", byte[10]);
      },
      "");
  munmap(view, 4096);
  close(handle);
}

// Whatever the lock's file holds, the lock works; a holder that is stopped makes a bounded
// wait fail, and its death frees the lock.
TEST_F(LinkTest, DirectoryMutexSurvivesAScribbledFileAndAStoppedHolder) {
  const std::string path = IPCObjectFolder() + "/TAVREL3D_POV_DIRECTORY_MUTEX";
  TClientDirectory directory(6);
  const int self = static_cast<int>(getpid());
  for (const std::string &bytes : {std::string(44, '\xFF'), std::string(44, '\x01'),
                                   std::string("\x7f\x00\x00\x00", 4) + std::string(12, '\0') +
                                       std::string("\x90\x00\x00\x00", 4) + std::string(24, '\x41'),
                                   std::string(), std::string(4096, '\x80')}) {
    SCOPED_TRACE(bytes.size());
    WriteFile(path, bytes);
    EXPECT_EQ(directory.AddClient(self, "x"), 0);
    EXPECT_TRUE(directory.RemoveClient(self));
  }
  TMutex mutex("TAVREL3D_POV_DIRECTORY_MUTEX");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Stops only once it holds the lock, however long a loaded machine takes to give it.
    TMutex held("TAVREL3D_POV_DIRECTORY_MUTEX");
    if (!held.Get(LinkMilliseconds))
      _exit(1);
    raise(SIGSTOP);
    _exit(0);
  }
  int status;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the child did not get the lock";
  auto start = Clock::now();
  // Bounded: the stopped holder never lets go.
  EXPECT_FALSE(mutex.Get(300));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(LinkMilliseconds));
  EXPECT_EQ(directory.AddClient(self, "x"), -1);
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  // Freed by the holder's death, not by a wait running out: the link's own waits for the lock
  // give up after two seconds.
  start = Clock::now();
  EXPECT_TRUE(mutex.Get(LinkMilliseconds));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_TRUE(mutex.Release());
  EXPECT_FALSE(mutex.Release());
}

// A scribbled event word wakes the waiter on the record it took last: that is no message.
TEST_F(LinkTest, RecordRepeatedByAScribbledWordIsNotTakenTwice) {
  TIPCEvent sender(nullptr, "TEST_CHANNEL", false);
  TIPCEvent receiver(nullptr, "TEST_CHANNEL", false);
  TSharedMem word("TEST_CHANNEL.Data", 4);
  const unsigned damage = IPCDamageCount();
  sender.SignalID(ClientSignal, 42);
  ASSERT_TRUE(receiver.Wait(0));
  EXPECT_TRUE(receiver.TakeFresh());
  *static_cast<std::uint32_t *>(word.Buffer()) = 0xDEADBEEF;
  ASSERT_TRUE(receiver.Wait(0));
  EXPECT_FALSE(receiver.TakeFresh());
  EXPECT_EQ(IPCDamageCount(), damage + 1);
  // The same message sent again is a new one; so is one of a peer that numbers nothing.
  sender.SignalID(ClientSignal, 42);
  ASSERT_TRUE(receiver.Wait(0));
  EXPECT_TRUE(receiver.TakeFresh());
  receiver.Record()->Padding[0] = 0;
  for (int i = 0; i < 2; ++i) {
    *static_cast<std::uint32_t *>(word.Buffer()) = 1;
    ASSERT_TRUE(receiver.Wait(0));
    EXPECT_TRUE(receiver.TakeFresh());
  }
}

// A sender writes its next message as soon as the signal of its last one is consumed, which
// may come before the waiter has read the record: the waiter keeps the message whose signal it
// consumed, and then takes the next one once, as a new message (no damage, nothing lost).
TEST_F(LinkTest, AMessageWrittenRightAfterTheLastWasConsumedLosesNeither) {
  TIPCEvent sender(nullptr, "TEST_CHANNEL", false);
  TIPCEvent receiver(nullptr, "TEST_CHANNEL", false);
  const unsigned damage = IPCDamageCount();
  sender.Data().Flag = cfRectangle;
  sender.SignalID(ClientSignal, 42);
  ASSERT_TRUE(receiver.Wait(0));
  ASSERT_FALSE(sender.Signalled());
  sender.Data().Flag = cfFinished;
  sender.SignalID(ClientSignal, 42);
  EXPECT_TRUE(receiver.TakeFresh());
  EXPECT_EQ(receiver.Taken().Data.Flag, cfRectangle);
  ASSERT_TRUE(receiver.Wait(0));
  EXPECT_TRUE(receiver.TakeFresh());
  EXPECT_EQ(receiver.Taken().Data.Flag, cfFinished);
  EXPECT_EQ(IPCDamageCount(), damage);
}

// Every client writes the monitor channel: two that both found it free wrote the one record at
// once, and one message was lost or the other taken twice (counted as damage). A sender holds
// the channel's senders' lock from its look at the channel to its signal; nobody else gets it
// meanwhile, another thread of the process, another process, nor another opening of the file.
TEST_F(LinkTest, OneSenderAtATimeHoldsAChannelsSendersLock) {
  TIPCEvent first(nullptr, "TEST_CHANNEL", false);
  TIPCEvent second(nullptr, "TEST_CHANNEL", false);
  ASSERT_TRUE(first.LockSending(0));
  EXPECT_FALSE(second.LockSending(0));
  std::atomic<int> otherThread{-1};
  std::thread([&] { otherThread = first.LockSending(0) ? 1 : 0; }).join();
  EXPECT_EQ(otherThread.load(), 0);
  const auto childGets = [] {
    const pid_t child = fork();
    if (child == 0) {
      TIPCEvent own(nullptr, "TEST_CHANNEL", false);
      _exit(own.LockSending(0) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(childGets(), 0);
  first.UnlockSending();
  EXPECT_EQ(childGets(), 1);
  ASSERT_TRUE(second.LockSending(0));
  EXPECT_FALSE(first.LockSending(0));
  second.UnlockSending();
  ASSERT_TRUE(first.LockSending(0));
  first.UnlockSending();
}

// Two renderers send to the monitor at once, five thousand messages each: the connected one its
// data messages, the other the starts a renderer made current tells. They share the one channel
// record, so each sender waits for its turn: every message arrives, whole and in order, once.
// (Senders that did not take turns lost about one message in three hundred here.)
TEST_F(LinkTest, TwoClientsSendingAtOnceGetEveryMessageThroughWholeAndInOrder) {
  constexpr int Count = 5000;
  const std::string go = Folder() + "/go";
  ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
  const std::string flood = std::to_string(Count) + " go=" + go;
  TLinkPeer starter, signaller;
  starter.Start("client log=" + PeerLog("starter") + " flood=starts:" + flood);
  ASSERT_TRUE(starter.WaitForLine("registered"));
  // Registered last, it is the one the monitor connects to.
  signaller.Start("client log=" + PeerLog("signaller") + " flood=signals:" + flood);
  ASSERT_TRUE(signaller.WaitForLine("registered"));
  std::mutex mutex;
  std::vector<int> numbers;
  TRecordingMonitor recorder;
  recorder.Monitor.OnSignalDirect = [&](TIPCThread *, const _TRVLEventData &data) {
    if (data.Flag != cfStatus)
      return false;
    std::lock_guard<std::mutex> lock(mutex);
    numbers.push_back(FloodNumber(data));
    return true;
  };
  recorder.Monitor.Activate();
  // Its answer may come after the handshake's wait on a loaded machine, and be taken up later.
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return recorder.Monitor.ClientID() == signaller.Pid(); },
                                     LinkMilliseconds));
  RoundTrip(recorder);
  const int updates = recorder.DirUpdates.load();
  const unsigned damage = IPCDamageCount();
  // Both wait to open the other end: opened here, they start together.
  std::thread opener([&go] {
    const int handle = open(go.c_str(), O_WRONLY | O_CLOEXEC);
    if (handle >= 0)
      close(handle);
  });
  const bool flooded = starter.WaitForLine("flooded") && signaller.WaitForLine("flooded");
  opener.join();
  ASSERT_TRUE(flooded);
  ASSERT_EQ(signaller.CountLines("flooding") + starter.CountLines("flooding"), 2);
  // Ends once every message was handed on: a lost one makes it wait to its limit.
  const auto arrived = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(numbers.size());
  };
  EXPECT_TRUE(TestSupport::WaitUntil(
      [&] { return arrived() >= Count && recorder.DirUpdates.load() - updates >= Count; },
      LinkMilliseconds))
      << arrived() << " data messages and " << recorder.DirUpdates.load() - updates
      << " starts arrived";
  std::vector<int> expected(Count);
  for (int i = 0; i < Count; ++i)
    expected[i] = i;
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(numbers, expected);
  }
  EXPECT_EQ(IPCDamageCount(), damage);
}

TEST_F(LinkTest, DamagedDirectoryRecordsAreRepairedUnderTheLock) {
  TLinkPeer live;
  live.Start("idle");
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return IPCProcessAlive(live.Pid()); }, LinkMilliseconds));
  const int monitor = static_cast<int>(getpid());
  TClientDirectory directory(6);
  TSharedMem memory("TAVREL3D_POV_CLIENT_DIRECTORY", 392);
  auto *record = static_cast<TClientDirectoryRecord *>(memory.Buffer());
  auto client = [](int id, const char *name) {
    TClientRec rec;
    std::memset(&rec, 0, sizeof(rec));
    rec.ID = id;
    std::strncpy(rec.Name, name, sizeof(rec.Name) - 1);
    return rec;
  };
  TClientRec unterminated = client(live.Pid(), "");
  std::memset(unterminated.Name, 'z', sizeof(unterminated.Name));
  struct TCase {
    const char *What;
    std::int32_t MonitorID, Count;
    std::vector<TClientRec> Clients;
    bool Damaged;
    bool LiveKept; // the live process's record stays
  };
  const std::vector<TCase> cases = {
      {"sound", monitor, 1, {client(live.Pid(), "a")}, false, true},
      {"ended process", monitor, 1, {client(99999999, "a")}, false, false},
      {"count too big", monitor, 9, {client(live.Pid(), "a")}, true, true},
      {"negative count", monitor, -1, {client(live.Pid(), "a")}, true, false},
      {"other monitor", 12345, 1, {client(live.Pid(), "a")}, true, true},
      {"negative id", monitor, 2, {client(-4, "a"), client(live.Pid(), "a")}, true, true},
      {"repeated id", monitor, 2, {client(live.Pid(), "a"), client(live.Pid(), "b")}, true, true},
      {"monitor as client",
       monitor,
       2,
       {client(monitor, "a"), client(live.Pid(), "a")},
       true,
       true},
      {"unterminated name", monitor, 1, {unterminated}, true, false},
  };
  for (const TCase &test : cases) {
    SCOPED_TRACE(test.What);
    std::memset(record, 0xA5, sizeof(*record));
    record->MonitorID = test.MonitorID;
    record->Count = test.Count;
    for (std::size_t i = 0; i < test.Clients.size(); ++i)
      record->Clients[i] = test.Clients[i];
    const unsigned damage = IPCDamageCount();
    EXPECT_EQ(directory.Repair(monitor), test.Damaged);
    EXPECT_EQ(IPCDamageCount(), damage + (test.Damaged ? 1 : 0));
    EXPECT_EQ(record->MonitorID, monitor);
    EXPECT_EQ(directory.GetCount(), test.LiveKept ? 1 : 0);
    if (test.LiveKept) {
      EXPECT_EQ(directory.GetClientRec(0).ID, live.Pid());
    }
    // A damaged record is cleared past its count: nothing of the damage is left to be read.
    if (test.Damaged) {
      EXPECT_EQ(record->Clients[5].ID, 0);
    }
    EXPECT_FALSE(directory.Repair(monitor));
  }
}

// Starts Live, a peer left running, and ends another one, whose id and start go to Gone and
// GoneStart: records naming a live process and a dead one.
void StartOnePeerAndEndAnother(TLinkPeer &Live, int &Gone, std::uint64_t &GoneStart) {
  Live.Start("idle");
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return IPCProcessAlive(Live.Pid()); }, LinkMilliseconds));
  TLinkPeer Ended;
  Ended.Start("idle");
  Gone = Ended.Pid();
  GoneStart = Platform::ProcessMark(Gone).Start;
  Ended.Kill();
  ASSERT_FALSE(IPCProcessAlive(Gone));
}

// A client's record names its process by id, which another process may be given once the client
// ended without leaving (ids wrap at 32768 here): a dead renderer would then count as alive and
// keep its place for good. The record keeps the process's start in the free bytes after its name
// (byte 52 of the name on, little-endian). A record of a live process of another start is
// dropped by the purge, the repair and a registration, and counts as no live client; one whose
// process started then is kept; one of an older end, whose bytes there are clear, and one whose
// name leaves no room, are judged by the id as before; one of no process is dropped.
TEST_F(LinkTest, AClientRecordWhoseIdAnotherProcessWasGivenIsDropped) {
  TLinkPeer live;
  int gone = 0;
  std::uint64_t goneStart = 0;
  ASSERT_NO_FATAL_FAILURE(StartOnePeerAndEndAnother(live, gone, goneStart));
  const std::uint64_t start = Platform::ProcessMark(live.Pid()).Start;
  ASSERT_NE(start, 0u) << "the peer's start cannot be read";
  const int monitor = static_cast<int>(getpid());
  TClientDirectory directory(6);
  TSharedMem memory("TAVREL3D_POV_CLIENT_DIRECTORY", 392);
  auto *record = static_cast<TClientDirectoryRecord *>(memory.Buffer());
  const auto client = [](int id, const std::string &name, std::uint64_t kept) {
    TClientRec rec;
    std::memset(&rec, 0, sizeof(rec));
    rec.ID = id;
    std::memcpy(rec.Name, name.data(), std::min<std::size_t>(name.size(), sizeof(rec.Name) - 1));
    for (int i = 0; kept != 0 && i < 8; ++i)
      rec.Name[IPCClientStartAt + i] = static_cast<char>(kept >> (8 * i) & 0xFF);
    return rec;
  };
  const std::string name = "POVTavrelCommunication " + std::to_string(live.Pid());
  // Its bytes where a start would lie are letters, which are no start.
  const std::string longName(58, 'n');
  const struct {
    const char *What;
    TClientRec Client;
    bool Kept;
  } cases[] = {
      {"a live process of another start", client(live.Pid(), name, start + 7), false},
      {"a live process of an earlier start", client(live.Pid(), name, start - 1), false},
      {"the live client", client(live.Pid(), name, start), true},
      {"an older end's record of a live process", client(live.Pid(), name, 0), true},
      {"a name that leaves no room", client(live.Pid(), longName, 0), true},
      {"no process", client(gone, name, goneStart), false},
      {"an older end's record of no process", client(gone, name, 0), false},
  };
  const struct {
    const char *What;
    std::function<void()> Judge;
  } judges[] = {
      {"the repair", [&] { directory.Repair(monitor); }},
      {"the purge", [&] { ASSERT_TRUE(directory.PurgeDeadClients()); }},
      {"a registration",
       [&] {
         const int index = directory.AddClient(monitor, "the monitor's");
         ASSERT_GE(index, 0);
         ASSERT_EQ(index, directory.GetCount() - 1);
         directory.RemoveClient(monitor);
       }},
  };
  for (const auto &judge : judges) {
    for (const auto &test : cases) {
      SCOPED_TRACE(std::string(judge.What) + ", " + test.What);
      std::memset(record, 0, sizeof(*record));
      record->MonitorID = monitor;
      record->Count = 1;
      record->Clients[0] = test.Client;
      EXPECT_EQ(directory.ClientAlive(test.Client.ID), test.Kept);
      judge.Judge();
      EXPECT_EQ(directory.GetCount(), test.Kept ? 1 : 0);
      EXPECT_EQ(directory.IndexOf(test.Client.ID), test.Kept ? 0 : -1);
    }
  }
  // A registration keeps the start of the process registered after its name, the name as it was.
  std::memset(record, 0xA5, sizeof(*record));
  record->MonitorID = monitor;
  record->Count = 0;
  ASSERT_EQ(directory.AddClient(live.Pid(), name), 0);
  const TClientRec &made = record->Clients[0];
  EXPECT_EQ(IPCReadText(made.Name, IPCClientNameSize), name);
  std::uint64_t kept = 0;
  for (int i = 7; i >= 0; --i)
    kept = kept << 8 | static_cast<unsigned char>(made.Name[IPCClientStartAt + i]);
  EXPECT_EQ(kept, start);
  EXPECT_EQ(directory.GetClientName(live.Pid()), name);
  EXPECT_TRUE(directory.ClientAlive(live.Pid()));
  EXPECT_FALSE(directory.Repair(monitor));
  EXPECT_EQ(directory.GetCount(), 1);
}

// A renderer host's job folder is named after the host's id, which another process may be given
// once a killed host left the folder: the folder would then never be swept. A note in it keeps
// the host's start and boot. A folder whose note names a live process of another start or boot
// goes; one whose host lives and started then stays; one of an older host, without the note, is
// judged by the id as before; one of no process goes.
TEST_F(LinkTest, AJobFolderWhoseHostsIdAnotherProcessWasGivenIsSwept) {
  TLinkPeer live;
  int gone = 0;
  std::uint64_t goneStart = 0;
  ASSERT_NO_FATAL_FAILURE(StartOnePeerAndEndAnother(live, gone, goneStart));
  const Platform::PProcessMark its = Platform::ProcessMark(live.Pid());
  ASSERT_NE(its.Start, 0u) << "the peer's start cannot be read";
  if (its.Boot.empty())
    GTEST_SKIP() << "the system tells no boot id";
  std::string otherBoot = its.Boot;
  otherBoot[0] = otherBoot[0] == '0' ? '1' : '0';
  const char *const temporary = std::getenv("TMPDIR");
  const std::string wasTemporary = temporary != nullptr ? temporary : "";
  const std::string base = Folder() + "/jobs";
  ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
  setenv("TMPDIR", base.c_str(), 1);
  const std::string start = std::to_string(its.Start);
  const struct {
    const char *What;
    int Host;
    std::string Note; // "<start> <boot>"; empty: none; "made": as the folder was made
    bool Swept;
  } cases[] = {
      {"the live host, as its folder was made", live.Pid(), "made", false},
      {"a live process of another start", live.Pid(),
       std::to_string(its.Start + 7) + " " + its.Boot, true},
      {"a live process of another boot", live.Pid(), start + " " + otherBoot, true},
      {"the live host", live.Pid(), start + " " + its.Boot, false},
      {"the live host, its boot not told", live.Pid(), start + " -", false},
      {"an older host's folder of a live process", live.Pid(), "", false},
      {"no process", gone, "1 " + its.Boot, true},
      {"an older host's folder of no process", gone, "", true},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.What);
    const std::string job = RendererJobFolders::Make(test.Host);
    ASSERT_FALSE(job.empty());
    const std::string note = job + "/host";
    if (test.Note.empty())
      unlink(note.c_str());
    else if (test.Note != "made")
      std::ofstream(note, std::ios::trunc) << test.Note << "\n";
    RendererJobFolders::RemoveLeftovers();
    struct stat info;
    EXPECT_EQ(stat(job.c_str(), &info) != 0, test.Swept);
    RendererJobFolders::Remove(job);
  }
  if (temporary != nullptr)
    setenv("TMPDIR", wasTemporary.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

// Runs the scenario in a process of its own, the first of a new pid namespace with a /proc of
// its own, where the id a new process gets can be chosen (ns_last_pid): a peer that ended can
// then have its id given to another process, as on a machine whose ids wrapped. The scenario's
// exit status; 200 where the namespace could not be made.
int RunInPidNamespace(const std::function<int()> &scenario) {
  const pid_t outer = fork();
  if (outer == 0) {
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      _exit(200);
    const pid_t first = fork();
    if (first == 0) {
      if (mount("proc", "/proc", "proc", 0, nullptr) != 0)
        _exit(200);
      _exit(scenario());
    }
    int status = 0;
    while (waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 201);
  }
  int status = 0;
  while (waitpid(outer, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 202;
}

// What a scenario in the namespace tells: 0, or the bits of what went wrong, or why it could
// not be played.
constexpr int NeverConnected = 30;
constexpr int IdTakenFirst = 31;
constexpr int SameClockTick = 32;

// Ends the peer and starts another under its id: 0, or why that could not be done.
int GiveTheIdToAnother(TLinkPeer &ended, TLinkPeer &other) {
  const pid_t id = ended.Pid();
  const std::uint64_t start = Platform::ProcessMark(id).Start;
  // Starts are told in clock ticks after the boot: the other starts two ticks later at least.
  const auto ticksNow = [] {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
            static_cast<std::uint64_t>(now.tv_nsec)) *
           static_cast<std::uint64_t>(sysconf(_SC_CLK_TCK)) / 1000000000u;
  };
  while (ticksNow() < start + 2)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ended.Kill();
  std::ofstream("/proc/sys/kernel/ns_last_pid") << id - 1;
  other.Start("idle");
  if (other.Pid() != id)
    return IdTakenFirst;
  return Platform::ProcessMark(id).Start == start ? SameClockTick : 0;
}

// Waits for the condition, up to the link's limit of a step.
bool WaitInNamespace(const std::function<bool()> &done) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(LinkMilliseconds);
  while (!done() && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

// A peer of the link that ended, killed without leaving, may have its id given to another
// process: each end then took that process for its peer and stayed connected to nobody. The
// monitor judges its connected client, and a client its connected monitor, by the start of the
// peer that answered the connect. Played where the id can be given again at will (a pid
// namespace: the superuser only); the monitor's case waits for two passes of its watch after
// the id went to the other process, the client's until it lets go.
TEST_F(LinkTest, APeerWhoseIdAnotherProcessWasGivenIsNoLongerTakenForConnected) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only the superuser can make a pid namespace and choose the ids in it";
  const std::string clientLog = PeerLog("client");
  const std::string monitorLog = PeerLog("monitor");
  const struct {
    const char *What;
    std::function<int()> Scenario;
  } cases[] = {
      {"the monitor's connected client",
       [&clientLog] {
         TIPCMonitor monitor(static_cast<int>(getpid()), "TAVREL");
         monitor.Activate();
         TLinkPeer client, other;
         client.Start("client log=" + clientLog);
         if (!WaitInNamespace([&] { return monitor.ClientID() == client.Pid(); }))
           return NeverConnected;
         const int id = client.Pid();
         if (const int why = GiveTheIdToAnother(client, other); why != 0)
           return why;
         const unsigned passes = monitor.WatchPasses();
         WaitInNamespace([&] { return monitor.WatchPasses() >= passes + 2; });
         const int result =
             (monitor.ClientID() == id ? 1 : 0) | (monitor.Directory().IndexOf(id) >= 0 ? 2 : 0);
         monitor.DeActivate();
         return result;
       }},
      {"the client's connected monitor",
       [&monitorLog] {
         const int pid = static_cast<int>(getpid());
         TIPCClient client(pid, "POVTavrelCommunication " + std::to_string(pid));
         client.Activate();
         TLinkPeer monitor, other;
         monitor.Start("monitor log=" + monitorLog);
         if (!WaitInNamespace([&] { return client.State() == 2; }))
           return NeverConnected;
         if (const int why = GiveTheIdToAnother(monitor, other); why != 0)
           return why;
         const int result = WaitInNamespace([&] { return client.State() != 2; }) ? 0 : 1;
         client.DeActivate();
         return result;
       }},
  };
  std::string skipped;
  for (const auto &test : cases) {
    SCOPED_TRACE(test.What);
    const int status = RunInPidNamespace(test.Scenario);
    if (status == 200)
      GTEST_SKIP() << "no pid namespace with a /proc of its own could be made";
    if (status == IdTakenFirst || status == SameClockTick) {
      skipped += std::string(skipped.empty() ? "" : "; ") + test.What + ": " +
                 (status == IdTakenFirst ? "another process took the id first"
                                         : "the other process started in the same clock tick");
      continue;
    }
    ASSERT_NE(status, NeverConnected) << "the peer never connected";
    EXPECT_EQ(status & 1, 0) << "still connected";
    EXPECT_EQ(status & 2, 0) << "the client's record kept";
    EXPECT_LT(status, 4) << "the scenario ended with " << status;
  }
  if (!skipped.empty())
    GTEST_SKIP() << skipped;
}

TEST_F(LinkTest, AutoResetEventWakesOnceAndToleratesAScribbledWord) {
  TRVLEvent event("TEST_EVENT", false);
  EXPECT_FALSE(event.Wait(0));
  event.Signal();
  event.Signal();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
  TSharedMem word("TEST_EVENT.Data", 4);
  *static_cast<std::uint32_t *>(word.Buffer()) = 7;
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
  const auto start = Clock::now();
  EXPECT_FALSE(event.Wait(120));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(110));
}

TEST_F(LinkTest, DirectoryMutexSurvivesTheDeathOfItsHolder) {
  TMutex mutex("TEST_MUTEX");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    mutex.Get(1000);
    _exit(0); // dies holding it
  }
  int status;
  waitpid(child, &status, 0);
  EXPECT_TRUE(mutex.Get(LinkMilliseconds));
  EXPECT_TRUE(mutex.Release());
}

TEST_F(LinkTest, DirectoryKeepsOrderLimitsAndNames) {
  // Live processes supply the ids: records of ended processes are dropped.
  std::vector<std::unique_ptr<TLinkPeer>> peers;
  for (int i = 0; i < 7; ++i) {
    peers.push_back(std::make_unique<TLinkPeer>());
    peers.back()->Start("idle");
  }
  TClientDirectory directory(6);
  EXPECT_EQ(directory.Last(), 0);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(directory.AddClient(peers[i]->Pid(), "Same"), i);
  try {
    directory.AddClient(peers[6]->Pid(), "Seventh");
    FAIL();
  } catch (const EIPCException &error) {
    EXPECT_STREQ(error.what(), "Maximun of 6 clients allowed.");
  }
  EXPECT_TRUE(directory.RemoveClient(peers[0]->Pid()));
  EXPECT_FALSE(directory.RemoveClient(peers[0]->Pid()));
  try {
    directory.AddClient(peers[1]->Pid(), "Again");
    FAIL();
  } catch (const EIPCException &error) {
    EXPECT_STREQ(error.what(), "Duplicate client ID");
  }
  EXPECT_EQ(directory.GetCount(), 5);
  EXPECT_EQ(directory.GetClientRec(0).ID, peers[1]->Pid());
  EXPECT_EQ(directory.GetClientRec(1).ID, peers[2]->Pid());
  EXPECT_EQ(directory.Last(), peers[5]->Pid());
  try {
    directory.GetClientRec(5);
    FAIL();
  } catch (const EIPCException &error) {
    EXPECT_STREQ(error.what(), "Invalid client list index");
  }

  TIPCMonitor monitor(static_cast<int>(getpid()), "TAVREL");
  std::vector<TIPCClientName> names;
  directory.RemoveClient(peers[4]->Pid());
  directory.RemoveClient(peers[5]->Pid());
  monitor.GetClientNames(names);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].Text, "Same");
  EXPECT_EQ(names[1].Text, "Same (2)");
  EXPECT_EQ(names[2].Text, "Same (3)");
  EXPECT_EQ(names[2].ID, peers[3]->Pid());

  // An ended process's record goes at the next registration.
  const int ended = peers[1]->Pid();
  peers[1]->Kill();
  directory.AddClient(peers[6]->Pid(), std::string(58, 'a') + "\xC3\xA9");
  EXPECT_EQ(directory.IndexOf(ended), -1);
  EXPECT_EQ(directory.GetCount(), 3);
  // The name is cut to 59 bytes without splitting its last character.
  EXPECT_EQ(directory.GetClientName(peers[6]->Pid()), std::string(58, 'a'));
}

TEST_F(LinkTest, CorruptCountIsClampedEverywhere) {
  TClientDirectory directory(6);
  TSharedMem memory("TAVREL3D_POV_CLIENT_DIRECTORY", 392);
  for (const std::int32_t count : {-5, 7, 1000000, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(count);
    std::memset(memory.Buffer(), 0, 392);
    std::memcpy(static_cast<char *>(memory.Buffer()) + 4, &count, 4);
    EXPECT_EQ(directory.GetCount(), count < 0 ? 0 : 6);
    EXPECT_EQ(directory.IndexOf(12345678), -1);
    EXPECT_EQ(directory.Last(), 0);
    // The records of no process are dropped under the lock and the count put right.
    EXPECT_EQ(directory.AddClient(static_cast<int>(getpid()), "x"), 0);
    EXPECT_EQ(directory.GetCount(), 1);
    EXPECT_TRUE(directory.RemoveClient(static_cast<int>(getpid())));
  }
}

// Without a runtime folder (after su, over ssh, from cron) the link's folder lies in the
// temporary folder, where anyone may take its name first. Nobody can keep the user from starting
// that way: a name taken by another user, by a link or by a file is left alone and another private
// folder of the user is used, recorded in the user's settings folder, so that the other end of the
// link (a peer process here, the renderer host's GUI extension in use) finds the same one. Where
// no folder can be used, the refusal names the folder and its owner.
TEST_F(LinkTest, ALinkFolderTakenInTheTemporaryFolderIsLeftForAnotherPrivateOne) {
  const std::string home = Folder();
  // The temporary folder is the test's own, given back when the test ends.
  struct PRestore {
    const char *Name;
    std::string Value;
    bool Set;
    explicit PRestore(const char *name)
        : Name(name), Value(getenv(name) != nullptr ? getenv(name) : ""),
          Set(getenv(name) != nullptr) {}
    ~PRestore() {
      if (Set)
        setenv(Name, Value.c_str(), 1);
      else
        unsetenv(Name);
    }
  } restoreTemporary("TMPDIR");
  const std::string temporary = home + "/tmp";
  ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
  ASSERT_EQ(chmod(temporary.c_str(), 01777), 0);
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", temporary.c_str(), 1);
  const std::string own = temporary + "/Tavrel3D-" + std::to_string(getuid());
  const std::string record = home + "/config/Tavrel3D/link-folder";
  const std::string me = Platform::UserText(getuid());
  const bool root = geteuid() == 0;
  const uid_t other = 65534;
  enum class TTaken {
    Free,
    OtherUsersFolder,
    LinkToOurFolder,
    OtherUsersFile,
    RecordedIsOthers,
    Unrecordable
  };
  const struct {
    const char *Label;
    TTaken Taken;
    bool NeedsRoot;
    std::string Refusal; // empty: another folder is used
  } Cases[] = {
      {"nothing there", TTaken::Free, false, ""},
      {"another user's folder", TTaken::OtherUsersFolder, true, ""},
      {"a link to a folder of the user", TTaken::LinkToOurFolder, false, ""},
      {"another user's file", TTaken::OtherUsersFile, true, ""},
      {"another user's folder, the record naming another folder of his", TTaken::RecordedIsOthers,
       true, ""},
      {"a file, the settings folder cannot be made", TTaken::Unrecordable, false,
       own + " is a file of " + me + ", not a folder; the folder used instead cannot be recorded " +
           "in " + home + "/unmade/Tavrel3D: Not a directory"},
  };
  std::string skipped;
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    if (Case.NeedsRoot && !root) {
      skipped += std::string(Case.Label) + ": only the superuser can give a file to another user; ";
      continue;
    }
    ASSERT_EQ(std::system(("rm -rf '" + temporary + "'/* '" + record + "'").c_str()), 0);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    std::string others;
    switch (Case.Taken) {
    case TTaken::Free:
      break;
    case TTaken::OtherUsersFolder:
    case TTaken::RecordedIsOthers:
      ASSERT_EQ(mkdir(own.c_str(), 0777), 0);
      ASSERT_EQ(chown(own.c_str(), other, other), 0);
      if (Case.Taken == TTaken::RecordedIsOthers) {
        others = own + "-planted";
        ASSERT_EQ(mkdir(others.c_str(), 0700), 0);
        ASSERT_EQ(chown(others.c_str(), other, other), 0);
        ASSERT_EQ(mkdir((home + "/config/Tavrel3D").c_str(), 0700) == 0 || errno == EEXIST, true);
        ASSERT_EQ(symlink(others.c_str(), record.c_str()), 0);
      }
      break;
    case TTaken::LinkToOurFolder:
      ASSERT_EQ(mkdir((home + "/mine").c_str(), 0700) == 0 || errno == EEXIST, true);
      ASSERT_EQ(symlink((home + "/mine").c_str(), own.c_str()), 0);
      break;
    case TTaken::OtherUsersFile:
    case TTaken::Unrecordable:
      WriteFile(own, "taken");
      if (Case.Taken == TTaken::OtherUsersFile)
        ASSERT_EQ(chown(own.c_str(), other, other), 0);
      else {
        WriteFile(home + "/unmade", "a file");
        setenv("XDG_CONFIG_HOME", (home + "/unmade").c_str(), 1);
      }
      break;
    }
    struct stat taken;
    const bool wasTaken = lstat(own.c_str(), &taken) == 0;
    std::string folder, refusal;
    try {
      folder = IPCObjectFolder();
    } catch (const EIPCAbort &error) {
      refusal = error.what();
    }
    EXPECT_EQ(refusal, Case.Refusal);
    if (!Case.Refusal.empty()) {
      // Nothing made is left behind.
      std::vector<std::string> left;
      if (DIR *listed = opendir(temporary.c_str())) {
        while (const dirent *entry = readdir(listed))
          if (entry->d_name[0] != '.')
            left.push_back(entry->d_name);
        closedir(listed);
      }
      EXPECT_EQ(left, std::vector<std::string>({"Tavrel3D-" + std::to_string(getuid())}));
      continue;
    }
    if (Case.Taken == TTaken::Free) {
      EXPECT_EQ(folder, own);
    } else {
      EXPECT_EQ(folder.compare(0, own.size() + 1, own + "-"), 0) << folder;
      EXPECT_NE(folder, others);
      char target[4096] = {};
      EXPECT_EQ(readlink(record.c_str(), target, sizeof target - 1),
                static_cast<ssize_t>(folder.size()));
      EXPECT_EQ(std::string(target), folder);
      // What was taken is left as it was.
      struct stat now;
      ASSERT_EQ(lstat(own.c_str(), &now), 0);
      EXPECT_TRUE(wasTaken);
      EXPECT_EQ(now.st_ino, taken.st_ino);
      EXPECT_EQ(now.st_uid, taken.st_uid);
      EXPECT_EQ(now.st_mode, taken.st_mode);
    }
    struct stat info;
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(IPCObjectFolder(), folder);
    // The other end, a process of its own, finds the same folder: the link works through it.
    TRecordingMonitor recorder;
    recorder.Monitor.Activate();
    EXPECT_EQ(access((folder + "/TAVREL3D_POV_CLIENT_DIRECTORY").c_str(), F_OK), 0);
    TLinkPeer client;
    client.Start("client log=" + PeerLog("client"));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return recorder.Monitor.ClientID() == client.Pid(); },
                                       LinkMilliseconds));
    client.Kill();
  }
  if (!skipped.empty())
    GTEST_SKIP() << skipped;
}

TEST_F(LinkTest, HandshakeAndRequestBytes) {
  TRecordingMonitor recorder;
  recorder.Monitor.Activate();
  TLinkPeer client;
  client.Start("client log=" + PeerLog("client"));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return recorder.Monitor.ClientID() == client.Pid(); },
                                     LinkMilliseconds));
  ASSERT_TRUE(client.WaitForLine("connected"));
  EXPECT_EQ(recorder.ConnectsSeen(), std::vector<bool>({true}));

  TSharedMem directory("TAVREL3D_POV_CLIENT_DIRECTORY", 392);
  EXPECT_EQ(Word(directory.Buffer(), 0), getpid());
  EXPECT_EQ(Word(directory.Buffer(), 4), 1);
  EXPECT_EQ(Word(directory.Buffer(), 8), client.Pid());
  const std::string name = "POVTavrelCommunication " + std::to_string(client.Pid());
  EXPECT_EQ(std::string(static_cast<const char *>(directory.Buffer()) + 12), name);

  TSharedMem answer("TAVREL3D_POV_MONITOR_EVENT", 3372);
  const auto *bytes = static_cast<const std::uint8_t *>(answer.Buffer());
  EXPECT_EQ(Word(bytes, 0), client.Pid());
  EXPECT_EQ(bytes[4], ClientConnect);
  EXPECT_EQ(bytes[3368], cfConnected);

  recorder.Monitor.SignalClient(cfRenderPreview, 320, 240, "/scenes/frame 1.ini");
  ASSERT_TRUE(client.WaitForLine("request"));
  EXPECT_EQ(client.Log().back(), "request flag=2 width=320 height=240 file=/scenes/frame 1.ini");
  TSharedMem request("TAVREL3D_POV_CLIENT_EVENT", 3372);
  bytes = static_cast<const std::uint8_t *>(request.Buffer());
  EXPECT_EQ(Word(bytes, 0), client.Pid());
  EXPECT_EQ(bytes[4], MonitorSignal);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes) + 8), "/scenes/frame 1.ini");
  EXPECT_EQ(Word(bytes, 268), 320);
  EXPECT_EQ(Word(bytes, 272), 240);
  EXPECT_EQ(bytes[3368], cfRenderPreview);

  // A name too long for the record is cut, still terminated.
  recorder.Monitor.SignalClient(cfRender, 8, 8, std::string(300, 'n'));
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return client.CountLines("request") == 2; }, LinkMilliseconds));
  EXPECT_EQ(bytes[8 + 259], 0);
  EXPECT_EQ(client.Log().back(), "request flag=1 width=8 height=8 file=" + std::string(259, 'n'));

  // A data message that claims another sender is dropped unconfirmed. The monitor takes the
  // channel's messages one after another: once it has handed on the one sent after, it has
  // dealt with the first.
  TIPCEvent channel(nullptr, "TAVREL3D_POV_MONITOR_EVENT", false);
  channel.Data().Flag = cfStatus;
  channel.SignalData(ClientSignal, client.Pid() + 1);
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return !channel.Signalled(); }, LinkMilliseconds));
  channel.Data().Flag = cfFinished;
  channel.SignalData(ClientSignal, client.Pid());
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return !recorder.FlagsSeen().empty(); }, LinkMilliseconds));
  EXPECT_EQ(recorder.FlagsSeen(), std::vector<int>({cfFinished}));
}

TEST_F(LinkTest, MonitorStartingLaterConnectsToTheLastRegisteredClient) {
  TLinkPeer first, second;
  first.Start("client log=" + PeerLog("first"));
  ASSERT_TRUE(first.WaitForLine("registered"));
  second.Start("client log=" + PeerLog("second"));
  ASSERT_TRUE(second.WaitForLine("registered"));
  TRecordingMonitor recorder;
  recorder.Monitor.Activate();
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return recorder.Monitor.ClientID() == second.Pid(); },
                                     LinkMilliseconds));
  EXPECT_EQ(recorder.Monitor.ClientCount(), 2);

  // Asking for the current client again reports at once, without a handshake.
  recorder.Monitor.SetAsCurrent(1);
  EXPECT_EQ(recorder.ConnectsSeen().back(), true);
  // Switching: the old client is let go, the other one connects.
  recorder.Monitor.SetAsCurrent(0);
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return recorder.Monitor.ClientID() == first.Pid(); },
                                     LinkMilliseconds));
  EXPECT_TRUE(second.WaitForLine("disconnected"));
  EXPECT_EQ(recorder.Monitor.State(), 2);
  // Connected once: the client logs its connect before it can take a request.
  RoundTrip(recorder);
  EXPECT_EQ(first.CountLines("connected"), 1);
}

// A monitor that starts while a renderer is registered but its link thread has not begun yet
// (slow to be scheduled): the renderer's own first start comes after the monitor's connect to it
// and is taken as that renderer's start, never as a message repeated (damage).
TEST_F(LinkTest, AMonitorStartedBeforeARegisteredClientsThreadTakesItsStartAsNoRepeat) {
  TLinkPeer slow;
  slow.Start("client log=" + PeerLog("slow") + " slow=500");
  ASSERT_TRUE(slow.WaitForLine("registered"));
  const unsigned damage = IPCDamageCount();
  TRecordingMonitor recorder;
  recorder.Monitor.Activate();
  ASSERT_TRUE(slow.WaitForLine("connected"));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return recorder.Monitor.ClientID() == slow.Pid(); },
                                     LinkMilliseconds));
  RoundTrip(recorder);
  EXPECT_EQ(IPCDamageCount(), damage);
  EXPECT_EQ(slow.CountLines("connected"), 1);
}

// The clients that are not connected all wait on one channel: a connect reaches the client it is
// meant for at once, however many wait beside it.
TEST_F(LinkTest, ConnectReachesItsClientAmongOthersWaiting) {
  constexpr int Count = IPCMaxClients - 1;
  TLinkPeer peers[Count];
  for (int i = 0; i < Count; ++i) {
    peers[i].Start("client log=" + PeerLog("client" + std::to_string(i)));
    ASSERT_TRUE(peers[i].WaitForLine("registered"));
  }
  TRecordingMonitor recorder;
  recorder.Monitor.Activate();
  // The monitor counts the client its own before its thread tells of the connect: the rounds
  // below count notices from the one that told of this.
  ASSERT_TRUE(TestSupport::WaitUntil(
      [&] {
        return recorder.Monitor.ClientID() == peers[Count - 1].Pid() &&
               recorder.ConnectsSeen() == std::vector<bool>({true});
      },
      LinkMilliseconds));
  RoundTrip(recorder);
  EXPECT_EQ(recorder.ConnectsSeen(), std::vector<bool>({true}));
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < Count; ++i) {
      SCOPED_TRACE("client " + std::to_string(i) + ", round " + std::to_string(round));
      const std::size_t before = recorder.ConnectsSeen().size();
      recorder.Monitor.SetAsCurrent(i);
      ASSERT_TRUE(TestSupport::WaitUntil(
          [&] {
            const std::vector<bool> seen = recorder.ConnectsSeen();
            return recorder.Monitor.ClientID() == peers[i].Pid() && seen.size() > before &&
                   seen.back();
          },
          LinkMilliseconds));
      RoundTrip(recorder);
      // The client before is let go and this one connects: no connect failed on the way.
      const std::vector<bool> seen = recorder.ConnectsSeen();
      EXPECT_EQ(std::vector<bool>(seen.begin() + before, seen.end()),
                std::vector<bool>({false, true}));
    }
}

TEST_F(LinkTest, SecondMonitorRefusedAndStaleMonitorReplaced) {
  {
    TIPCMonitor monitor(static_cast<int>(getpid()), "TAVREL");
    monitor.Activate();
    TLinkPeer second;
    second.Start("monitor log=" + PeerLog("second"));
    EXPECT_EQ(second.WaitExit(LinkMilliseconds), 3);
    EXPECT_EQ(second.Log().back(), "refused Tavrel3D is Already Active.");
    EXPECT_EQ(monitor.Directory().GetMonitorID(), getpid());
    // In this process too: the lock, not the id, decides.
    TIPCMonitor again(77, "TAVREL");
    EXPECT_THROW(again.Activate(), EMonitorActive);
    EXPECT_EQ(again.State(), 0);
  }
  // A modeler that died: its id stays in the directory, and its client still counts itself
  // connected to it.
  TLinkPeer stale, client;
  stale.Start("monitor log=" + PeerLog("stale"));
  ASSERT_TRUE(stale.WaitForLine("active"));
  client.Start("client log=" + PeerLog("client"));
  ASSERT_TRUE(client.WaitForLine("connected"));
  const int staleID = stale.Pid();
  stale.Kill();
  TRecordingMonitor recorder;
  TIPCMonitor &monitor = recorder.Monitor;
  EXPECT_EQ(monitor.Directory().GetMonitorID(), staleID);
  EXPECT_NO_THROW(monitor.Activate());
  EXPECT_EQ(monitor.Directory().GetMonitorID(), getpid());
  // The client lets the dead monitor go and takes the new one's connect.
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return monitor.ClientID() == client.Pid(); }, LinkMilliseconds));
  EXPECT_EQ(recorder.ConnectsSeen().back(), true);
  monitor.DeActivate();
  EXPECT_EQ(monitor.Directory().GetMonitorID(), 0);
}

TEST_F(LinkTest, ClientThatNeverAnswersLeavesTheMonitorUnconnected) {
  TLinkPeer silent;
  silent.Start("register log=" + PeerLog("silent"));
  ASSERT_TRUE(silent.WaitForLine("registered"));
  TRecordingMonitor recorder;
  const auto start = Clock::now();
  recorder.Monitor.Activate();
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return !recorder.ConnectsSeen().empty(); }, LinkMilliseconds));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1900));
  EXPECT_EQ(recorder.ConnectsSeen(), std::vector<bool>({false}));
  EXPECT_EQ(recorder.Monitor.ClientID(), 0);
  // It lives, so it stays registered.
  EXPECT_EQ(recorder.Monitor.ClientCount(), 1);
}

// A client that answers the connect after the monitor stopped waiting counts itself connected
// and listens for requests only: the monitor takes the late answer up, or, connected to another
// client by then, lets the late one go so that it waits for a connect again.
TEST_F(LinkTest, ConnectAnsweredAfterTheHandshakesWaitIsTakenUpOrLetGo) {
  TLinkPeer slow;
  slow.Start("register log=" + PeerLog("slow"));
  ASSERT_TRUE(slow.WaitForLine("registered"));
  TRecordingMonitor recorder;
  recorder.Monitor.Activate();
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return !recorder.ConnectsSeen().empty(); }, LinkMilliseconds));
  ASSERT_EQ(recorder.Monitor.ClientID(), 0);
  TIPCEvent answer(nullptr, "TAVREL3D_POV_MONITOR_EVENT", false);
  answer.Data().Flag = cfConnected;
  answer.SignalID(ClientConnect, slow.Pid());
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return recorder.Monitor.ClientID() == slow.Pid(); },
                                     LinkMilliseconds));
  EXPECT_EQ(recorder.Monitor.State(), 2);
  EXPECT_TRUE(TestSupport::WaitUntil(
      [&] {
        return recorder.ConnectsSeen() == std::vector<bool>({false, true});
      },
      LinkMilliseconds));

  // A second late answer, from another client, while this one is connected.
  TLinkPeer other;
  other.Start("register log=" + PeerLog("other"));
  ASSERT_TRUE(other.WaitForLine("registered"));
  ASSERT_GE(recorder.Monitor.Directory().IndexOf(other.Pid()), 0);
  answer.Data().Flag = cfConnected;
  answer.SignalID(ClientConnect, other.Pid());
  TSharedMem request("TAVREL3D_POV_CLIENT_EVENT", 3372);
  const auto *bytes = static_cast<const std::uint8_t *>(request.Buffer());
  EXPECT_TRUE(TestSupport::WaitUntil(
      [&] { return Word(bytes, 0) == other.Pid() && bytes[4] == MonitorDisconnect; },
      LinkMilliseconds));
  EXPECT_EQ(recorder.Monitor.ClientID(), slow.Pid());
}

// The modeler asks for a client (a render request) just as that client answers the monitor's
// connect: the client's answer is in the channel's record, its wake-up not yet given. The ask
// must not take the answer's place, or the monitor never sees it while the client counts itself
// connected, and no request reaches the client again.
TEST_F(LinkTest, SwitchAskedForWhileAClientAnswersKeepsTheAnswer) {
  TLinkPeer client;
  client.Start("register log=" + PeerLog("client"));
  ASSERT_TRUE(client.WaitForLine("registered"));
  TRecordingMonitor recorder;
  TIPCEvent connect(nullptr, "TAVREL3D_POV_CONNECT_EVENT", false);
  recorder.Monitor.Activate();
  // The test answers for the client.
  ASSERT_TRUE(connect.Wait(LinkMilliseconds));
  ASSERT_EQ(connect.GetID(), client.Pid());
  ASSERT_EQ(connect.GetKind(), MonitorConnect);
  TIPCEvent answer(nullptr, "TAVREL3D_POV_MONITOR_EVENT", false);
  TIPCEventRecord *record = answer.Record();
  record->Data.Flag = cfConnected;
  record->ID = client.Pid();
  record->Kind = ClientConnect;
  record->Padding[0] = 0;
  recorder.Monitor.SetCurrentClient(client.Pid());
  answer.TRVLEvent::Signal();
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return recorder.Monitor.ClientID() == client.Pid(); },
                                     LinkMilliseconds));
  // Told once for the connect, and once more for the ask, which found it connected.
  EXPECT_TRUE(TestSupport::WaitUntil([&] { return recorder.ConnectsSeen().size() == 2; },
                                     LinkMilliseconds));
  EXPECT_EQ(recorder.ConnectsSeen(), std::vector<bool>({true, true}));
}

TEST_F(LinkTest, ConnectedClientKilledIsDroppedAndDeactivationIsBounded) {
  TRecordingMonitor recorder;
  recorder.Monitor.Activate();
  TLinkPeer client;
  client.Start("client log=" + PeerLog("client"));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return recorder.Monitor.ClientID() == client.Pid(); },
                                     LinkMilliseconds));
  client.Kill();
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return recorder.Monitor.ClientID() == 0; }, LinkMilliseconds));
  EXPECT_EQ(recorder.Monitor.ClientCount(), 0);
  EXPECT_EQ(recorder.ConnectsSeen().back(), false);
  EXPECT_GE(recorder.DirUpdates.load(), 2);
  const auto start = Clock::now();
  recorder.Monitor.DeActivate();
  // Bounded: no wait for an answer from the dead client.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(10000));
  EXPECT_EQ(recorder.Monitor.State(), 0);
}

} // namespace
} // namespace RVL
