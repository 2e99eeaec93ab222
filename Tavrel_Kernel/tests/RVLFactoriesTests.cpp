#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"

#include "RVLAnimationTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;

PTrackInterfaceInfoInitStruct Init(int imageIndex) {
  return PTrackInterfaceInfoInitStruct{imageIndex, nullptr, nullptr, nullptr};
}

TEST(FactoriesTest, TrackFactoriesCreateTracksBoundToTheirInfo) {
  PFactories registry;
  auto *floats = new PTemplateTrackFactory<PFloatTrack>(Init(100));
  registry.TrackFactories().RegisterFactory(0xB0000000, floats);
  EXPECT_EQ(registry.TrackFactories().GetImageIndex(0xB0000000), 100);
  EXPECT_EQ(&registry.TrackFactories().GetInfo(0xB0000000), &floats->Info());

  std::unique_ptr<PTrack> first(registry.TrackFactories().Create(0xB0000000));
  std::unique_ptr<PTrack> second(registry.TrackFactories().Create(0xB0000000));
  ASSERT_NE(dynamic_cast<PFloatTrack *>(first.get()), nullptr);
  EXPECT_EQ(first->Sequence(), nullptr);
  EXPECT_EQ(first->Interface().Parent(), nullptr);
  EXPECT_EQ(&first->Interface().Info(), &floats->Info());
  EXPECT_EQ(&second->Interface().Info(), &first->Interface().Info());
}

TEST(FactoriesTest, FailuresLeaveTheCollectionUnchanged) {
  PFactories registry;
  auto &tracks = registry.TrackFactories();
  tracks.RegisterFactory(0xB0010000, new PTemplateTrackFactory<PIntTrack>(Init(7)));
  auto refused = std::make_unique<PTemplateTrackFactory<PBooleanTrack>>(Init(8));
  EXPECT_EQ(FailureText([&] { tracks.RegisterFactory(0xB0010000, refused.get()); }),
            ExceptionText("registration failure - already registered factory",
                          "RVLTemplateFactoryCollection", 31));
  EXPECT_EQ(tracks.GetImageIndex(0xB0010000), 7);
  EXPECT_EQ(
      FailureText([&] { tracks.Create(0xB0000000); }),
      ExceptionText("creation failure - no such factory", "RVLTemplateFactoryCollection", 43));
  EXPECT_EQ(FailureText([&] { tracks.GetInfo(0xB0000000); }),
            ExceptionText("no such factory", "RVLTemplateFactoryCollection", 69));
  EXPECT_EQ(FailureText([&] { tracks.GetImageIndex(0xB0000000); }),
            ExceptionText("no such factory", "RVLTemplateFactoryCollection", 79));
}

TEST(FactoriesTest, ListingRunsInAscendingIdOrder) {
  PFactories registry;
  std::vector<PFactory *> listed = {nullptr};
  registry.LoadFactories(listed);
  EXPECT_EQ(listed.size(), 1u);

  auto *booleans = new PTemplateTrackFactory<PBooleanTrack>(Init(3));
  auto *floats = new PTemplateTrackFactory<PFloatTrack>(Init(1));
  auto *ints = new PTemplateTrackFactory<PIntTrack>(Init(2));
  registry.TrackFactories().RegisterFactory(0xB0020000, booleans);
  registry.TrackFactories().RegisterFactory(0xB0000000, floats);
  registry.TrackFactories().RegisterFactory(0xB0010000, ints);
  registry.LoadFactories(listed);
  EXPECT_EQ(listed, (std::vector<PFactory *>{nullptr, floats, ints, booleans}));
  std::vector<PTrackFactory *> typed;
  registry.TrackFactories().LoadFactories(typed);
  EXPECT_EQ(typed, (std::vector<PTrackFactory *>{floats, ints, booleans}));

  // A copy of the registry starts empty.
  PFactories copy(registry);
  std::vector<PFactory *> copied;
  copy.LoadFactories(copied);
  EXPECT_TRUE(copied.empty());
  EXPECT_EQ(&PFactories::Factories(), &PFactories::Factories());
}

} // namespace
} // namespace RVL
