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
               {"a stopped render", "#!/bin/sh\nexec sleep 30\n", true, 2}};
  int heard = 0;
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
        10000));
    heard = probe.Ends;
    EXPECT_EQ(probe.Status, test.Status);
    EXPECT_EQ(probe.Rendering, 0) << "the host still said it was rendering when it told of the end";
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
  WritePovray("#!/bin/sh\nexec sleep 30\n");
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
