// The abstract spline model: it moves between scenes and their indexes of splines, which the
// scene's lookup by name and its insertion rules know.

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <string>

namespace RVL {
namespace {

// The least concrete spline: an identity, an interface and a copy.
class TestSpline : public PSpline {
public:
  class Interface_ : public PModel::PInterface {
  public:
    explicit Interface_(TestSpline &AOwner)
        : PModel::PInterface(TestDoubles::ModelInfo()), FOwner(AOwner) {}
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(int, PObject::PInterface &) override {}
    InsertResult CanInsertTo(int, PObject::PInterface &) override {
      return InsertResult(irNotAccepted, -1);
    }
    PTransform *Transform() override { return nullptr; }

  private:
    TestSpline &FOwner;
  };

  explicit TestSpline(const std::string &Name) : FInterface(*this) { SetName(Name); }
  ~TestSpline() noexcept(false) override { SetScene(nullptr); }
  std::uint32_t Identifier() const override { return 0x3FFF0000; }
  PModel::PInterface &Interface() override { return FInterface; }
  PModel *Clone() const override { return new TestSpline(Name()); }

private:
  Interface_ FInterface;
};

TEST(Spline, MovesBetweenScenesAndTheirIndexes) {
  TestDoubles::TestScene First;
  TestDoubles::TestScene Second;
  TestSpline Path("Path");
  Path.SetScene(&First);
  EXPECT_EQ(First.Splines().Count(), 1);
  EXPECT_EQ(First.Model("Path"), &Path);
  Path.SetScene(&First);
  EXPECT_EQ(First.Splines().Count(), 1);
  Path.SetScene(&Second);
  EXPECT_EQ(First.Splines().Count(), 0);
  EXPECT_EQ(First.Model("Path"), nullptr);
  EXPECT_EQ(Second.Splines().Count(), 1);
  EXPECT_EQ(Second.Splines()[0], &Path);
  Second.Splines().Remove(&Path);
  EXPECT_EQ(Path.Scene(), nullptr);
  EXPECT_EQ(Second.Splines().Count(), 0);
  EXPECT_EQ(First.Interface().CanInsertSpline(0, Path).Result, irOk);
}

} // namespace
} // namespace RVL
