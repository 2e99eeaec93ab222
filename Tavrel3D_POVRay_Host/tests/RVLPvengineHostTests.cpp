// The host's side of the extension interface, driven in this process with a probe extension and
// a stand-in for povray on PATH.
#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"

#include "Tavrel3D_POVRay_Communicator/tests/RVLLinkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace RVL {
namespace {

class PvengineHostTest : public TLinkTest {
protected:
  void SetUp() override {
    TLinkTest::SetUp();
    const char *path = std::getenv("PATH");
    FPath = path != nullptr ? path : "/usr/bin:/bin";
    ASSERT_EQ(mkdir((Folder() + "/bin").c_str(), 0700), 0);
    setenv("PATH", (Folder() + "/bin:" + FPath).c_str(), 1);
    setenv("TMPDIR", Folder().c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", FPath.c_str(), 1);
    unsetenv("TMPDIR");
    TLinkTest::TearDown();
  }

  std::string FPath;
};

// Whoever hears that a render ended (the extension, and through it the modeler) may ask for the
// next one at once: the host's busy flag is down before it tells anybody, or that request would
// be refused as busy.
TEST_F(PvengineHostTest, IsFreeWhenItReportsTheEndOfARender) {
  TRVLPvengineHost host(nullptr, 102);
  host.LoadExtensions({TAVREL_END_PROBE});
  ASSERT_EQ(host.Extensions().size(), 1u);
  void *probe = dlopen(TAVREL_END_PROBE, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(probe, nullptr);
  using TRead = void (*)(int *ends, int *status, int *rendering);
  const auto read = reinterpret_cast<TRead>(dlsym(probe, "RVLEndProbeRead"));
  ASSERT_NE(read, nullptr);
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
    WriteFile(Folder() + "/bin/povray", test.Povray);
    ASSERT_EQ(chmod((Folder() + "/bin/povray").c_str(), 0700), 0);
    auto vars = std::make_unique<HostRenderVars>();
    std::memset(vars.get(), 0, sizeof(HostRenderVars));
    vars->Size = HostRenderVarsSize;
    std::snprintf(vars->CommandLine, sizeof(vars->CommandLine), "+W16 +H12");
    std::snprintf(vars->SourceFileName, sizeof(vars->SourceFileName), "%s",
                  (Folder() + "/scene.pov").c_str());
    ASSERT_EQ(host.Request(prSetRenderVars, vars.get()), 1);
    ASSERT_EQ(host.Request(prStartRendering, nullptr), 1);
    EXPECT_TRUE(host.Rendering());
    if (test.Stop) {
      EXPECT_EQ(host.Request(prStopRendering, nullptr), 1);
    }
    int ends = 0, status = -1, rendering = -1;
    EXPECT_TRUE(PumpUntil(
        [&] {
          read(&ends, &status, &rendering);
          return ends > heard;
        },
        10000));
    heard = ends;
    EXPECT_EQ(status, test.Status);
    EXPECT_EQ(rendering, 0) << "the host still said it was rendering when it told of the end";
  }
  dlclose(probe);
}

} // namespace
} // namespace RVL
