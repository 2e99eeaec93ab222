// The host's side of the extension interface, driven in this process with a probe extension and
// a stand-in for povray on PATH.
#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"
#include "Tavrel3D_POVRay_Host/RVLPovRayJob.h"

#include "Tavrel3D_POVRay_Host/tests/RVLHostTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace RVL {
namespace {

class PvengineHostTest : public TPovrayStandInTest {};

// Whoever hears that a render ended (the extension, and through it the modeler) may ask for the
// next one at once: the host's busy flag is down before it tells anybody, or that request would
// be refused as busy.
TEST_F(PvengineHostTest, IsFreeWhenItReportsTheEndOfARender) {
  TRVLPvengineHost host(nullptr, 102);
  host.LoadExtensions({TAVREL_END_PROBE});
  ASSERT_EQ(host.Extensions().size(), 1u);
  WriteFile(Folder() + "/scene.pov", "sphere { 0, 1 pigment { rgb 1 } }\n");
  const struct {
    const char *What;
    const char *Povray;
    bool Stop;
    int Status;
  } cases[] = {{"a failed render", "#!/bin/sh\nexit 3\n", false, 1},
               {"a stopped render", "#!/bin/sh\nexec sleep infinity\n", true, 2}};
  // The probe counts every end it heard in this process, other tests' renders too.
  int heard = ReadEndProbe(TAVREL_END_PROBE).Ends;
  for (const auto &test : cases) {
    SCOPED_TRACE(test.What);
    WritePovray(test.Povray);
    ASSERT_EQ(AskToRender(host, "+W16 +H12", Folder() + "/scene.pov"), 1);
    // A povray that fails at once may have ended before the host is asked: only the one that
    // sleeps is surely still rendering here.
    if (test.Stop) {
      EXPECT_TRUE(host.Rendering());
      EXPECT_EQ(host.Request(prStopRendering, nullptr), 1);
    }
    TEndProbeReport probe;
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] {
          probe = ReadEndProbe(TAVREL_END_PROBE);
          return probe.Ends > heard;
        },
        HostMilliseconds));
    heard = probe.Ends;
    EXPECT_EQ(probe.Status, test.Status);
    EXPECT_EQ(probe.Rendering, 0) << "the host still said it was rendering when it told of the end";
  }
}

// povray starts as many render threads as the machine has processors, whatever this process may
// use: held to fewer, it is told how many, ahead of the settings so that a count they name holds.
TEST_F(PvengineHostTest, PovrayIsToldTheProcessorsItMayUse) {
  cpu_set_t usable;
  CPU_ZERO(&usable);
  ASSERT_EQ(sched_getaffinity(0, sizeof(usable), &usable), 0);
  const int count = CPU_COUNT(&usable);
  if (count < 2)
    GTEST_SKIP() << "this test runs on one processor: it cannot be held to fewer";
  int first = 0;
  while (!CPU_ISSET(first, &usable))
    ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  const bool machineWide = count == sysconf(_SC_NPROCESSORS_ONLN);

  TRVLPvengineHost host(nullptr, 103);
  host.LoadExtensions({TAVREL_END_PROBE});
  ASSERT_EQ(host.Extensions().size(), 1u);
  const std::string scene = Folder() + "/scene.pov";
  WriteFile(scene, "sphere { 0, 1 pigment { rgb 1 } }\n");
  const std::string arguments = Folder() + "/arguments";
  WritePovray("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + arguments + "'\nexit 3\n");
  const struct {
    const char *What;
    const cpu_set_t *Held;
    std::string First;
  } cases[] = {
      {"as the test runs", nullptr,
       machineWide ? "\"" + scene + "\"" : "+WT" + std::to_string(count)},
      {"held to one processor", &one, "+WT1"},
  };
  int heard = ReadEndProbe(TAVREL_END_PROBE).Ends;
  for (const auto &test : cases) {
    SCOPED_TRACE(test.What);
    std::remove(arguments.c_str());
    if (test.Held != nullptr) {
      ASSERT_EQ(sched_setaffinity(0, sizeof(cpu_set_t), test.Held), 0);
    }
    const int answer = AskToRender(host, "+W16 +H12", scene);
    sched_setaffinity(0, sizeof(usable), &usable);
    ASSERT_EQ(answer, 1);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return ReadEndProbe(TAVREL_END_PROBE).Ends > heard; },
                                       HostMilliseconds));
    heard = ReadEndProbe(TAVREL_END_PROBE).Ends;
    const std::string given = ReadFile(arguments);
    EXPECT_EQ(given.substr(0, given.find('\n')), test.First) << given;
    EXPECT_NE(given.find("\"" + scene + "\"\n"), std::string::npos) << given;
  }
}

// The write end of the pipe that the host's end-signal handler writes to, as pvengine's does.
int HostSignalPipe = -1;

void NoteEndSignal(int) {
  const char byte = 1;
  ssize_t written = write(HostSignalPipe, &byte, 1);
  (void)written;
}

// A cancel that comes as povray is being started (the user stops a render the moment it was
// asked for) reaches povray's process before it runs povray: it must never run the host's own
// handler of the signal there, which tells the host to end (pvengine then closed its window,
// left the link and the modeler lost its renderer).
TEST_F(PvengineHostTest, PovrayStoppedAsItStartsNeverRunsTheHostsSignalHandler) {
  WritePovray("#!/bin/sh\nexec sleep infinity\n");
  WriteFile(Folder() + "/scene.pov", "sphere { 0, 1 pigment { rgb 1 } }\n");
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  HostSignalPipe = ends[1];
  struct sigaction action, previous;
  std::memset(&action, 0, sizeof(action));
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGINT, &action, &previous), 0);
  int stopped = 0;
  for (int i = 0; i < 40; ++i) {
    TRVLPovRayJob job;
    bool cancelled = false;
    job.OnEnd = [&cancelled](TRVLRenderEnd end) { cancelled = end == TRVLRenderEnd::Cancelled; };
    ASSERT_TRUE(job.Start(Folder() + "/scene.pov", 16, 12)) << job.ErrorText();
    job.Stop();
    job.Wait();
    stopped += cancelled ? 1 : 0;
  }
  sigaction(SIGINT, &previous, nullptr);
  char byte;
  EXPECT_EQ(read(ends[0], &byte, 1), -1) << "povray's process ran the host's signal handler";
  EXPECT_EQ(stopped, 40);
  close(ends[0]);
  close(ends[1]);
  HostSignalPipe = -1;
}

} // namespace
} // namespace RVL
