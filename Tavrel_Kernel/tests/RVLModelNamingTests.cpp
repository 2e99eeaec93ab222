#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using AnimationTest::ExceptionMessage;
using TestDoubles::TestModel;
using TestDoubles::TestScene;

// A name holding a NUL is refused as a whole, in a scene or not, and leaves the model and the
// scene's list as they were, so that the model can still leave the scene.
TEST(ModelNamingTest, NameHoldingANulIsInvalidAndChangesNothing) {
  const std::string Names[] = {std::string("B\0", 2), std::string("B\0c", 3),
                               std::string("\0B", 2)};
  TestScene Scene;
  TestModel InScene("A"), Alone("C");
  InScene.SetScene(&Scene);
  for (const std::string &Name : Names) {
    SCOPED_TRACE(Name.size());
    EXPECT_EQ(ExceptionMessage([&] { InScene.SetName(Name); }), "invalid identifier: " + Name);
    EXPECT_EQ(InScene.Name(), "A");
    EXPECT_EQ(Scene.IdentifiersList().Identifiers(), (std::set<std::string>{"A"}));
    EXPECT_EQ(ExceptionMessage([&] { Alone.SetName(Name); }), "invalid identifier: " + Name);
    EXPECT_EQ(Alone.Name(), "C");
  }
  InScene.SetName("B");
  InScene.SetScene(nullptr);
  EXPECT_TRUE(Scene.IdentifiersList().Identifiers().empty());
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
