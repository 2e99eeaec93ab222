#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// The factory registry is the process's, as in the program: every kernel test finds in it what the
// program registers at start-up, installed once before the first test, so that a test passes
// alone, in its shard and in any order alike. A test that registers a factory of its own does so
// in a registry of its own.
class TKernelFactories : public ::testing::Environment {
public:
  void SetUp() override {
    SceneFileTest::InstallFactories();
    TestDoubles::InstallTestFactories();
  }
};

[[maybe_unused]] ::testing::Environment *const Installed =
    ::testing::AddGlobalTestEnvironment(new TKernelFactories);

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
