/*
 * Tests the ordered list of layers that a scene keeps. The manager starts with three layers, looks
 * them up by index or name, and keeps a map of positions that must be right after each change to
 * the list. Ownership moves with Add and Remove: a removed layer lives on with its models, while
 * Clear deletes what is still listed. Saved models store the position of their layer, so the last
 * case follows what happens to that number as the list changes.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayersManager.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using namespace AnimationTest;
using TestDoubles::TestModel;

// As with a single layer, the size includes the end mark and leaves out the id and the size field.
std::string LayersManagerChunk(std::uint32_t id, const std::string &body) {
  return Le<std::uint32_t>(id) + Le<std::uint32_t>(static_cast<std::uint32_t>(body.size() + 4)) +
         body + Le<std::uint32_t>(0xFFFFFFFF);
}

TEST(LayersManagerTest, ThreeDefaultLayers) {
  PLayersManager manager;
  EXPECT_EQ(manager.Identifier(), 0x70690000u);
  ASSERT_EQ(manager.Count(), 3);
  const char *names[] = {"Layer1", "Layer2", "Layer3"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    PLayer *layer = manager[i];
    EXPECT_EQ(layer->Name(), names[i]);
    // Each layer has the one channel that matches its index at full strength, so the three are
    // red, green and blue.
    EXPECT_EQ(layer->Color.Red(), i == 0 ? 1.0f : 0.0f);
    EXPECT_EQ(layer->Color.Green(), i == 1 ? 1.0f : 0.0f);
    EXPECT_EQ(layer->Color.Blue(), i == 2 ? 1.0f : 0.0f);
    EXPECT_EQ(layer->Color.TransparencyLevel(), 0);
    EXPECT_FALSE(layer->Locked());
    EXPECT_TRUE(layer->VisibleInEditor());
    EXPECT_TRUE(layer->VisibleInRender());
    EXPECT_EQ(manager.IndexOf(layer), i);
  }
  // These are the nearest indices outside the valid range 0 to 2.
  for (int bad : {-1, 3}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ExceptionMessage([&] { manager[bad]; }), "index out of bounds");
    EXPECT_NE(FailureText([&] { manager[bad]; }).find("File: RVLLayersManager. "),
              std::string::npos);
  }
}

TEST(LayersManagerTest, PositionsFollowEveryChange) {
  PLayersManager manager;
  PLayer *first = manager[0];
  PLayer *second = manager[1];
  PLayer stranger;
  // Asking for the position of an unknown layer gives -1, while removing one throws.
  EXPECT_EQ(manager.IndexOf(&stranger), -1);
  // The map was filled when the manager was built, and LoadMap accepts only an empty one, so it
  // cannot be used as a refresh.
  EXPECT_TRUE(FailsCheck([&] { manager.LoadMap(); }, "FLayersMap.empty()", "RVLLayersManager"));

  // Removed layers keep their models; added back they go to the end.
  TestModel model("m");
  model.SetLayer(first);
  // The layers behind the removed one move up, so the map must be corrected too: the second layer
  // goes from position 1 to 0.
  manager.Remove(first);
  EXPECT_EQ(manager.IndexOf(first), -1);
  EXPECT_EQ(manager.IndexOf(second), 0);
  EXPECT_EQ(model.Layer(), first);
  EXPECT_EQ(ExceptionMessage([&] { manager.Remove(first); }), "layer not found");
  EXPECT_NE(FailureText([&] { manager.Remove(first); }).find("File: RVLLayersManager. "),
            std::string::npos);
  EXPECT_EQ(manager.Count(), 2);
  // Adding also hands the layer back to the manager, so the later Clear deletes it and nothing
  // else has to.
  manager.Add(first);
  EXPECT_EQ(manager.IndexOf(first), 2);
  EXPECT_EQ(manager.IndexOf(second), 0);
  EXPECT_TRUE(FailsCheck([&] { manager.Add(nullptr); }, "rhs != NULL", "RVLLayersManager"));

  // Clearing deletes the layers and takes the models off them.
  manager.Clear();
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_EQ(model.Layer(), nullptr);
  // The pointer is dangling by now and serves as a key to look up, nothing more.
  EXPECT_EQ(manager.IndexOf(second), -1);
}

TEST(LayersManagerTest, LookupByName) {
  PLayersManager manager;
  // The new layer lands at index 3 with the name of the one at index 1. The lookup returns the
  // first match, and the manager takes charge of deleting the twin.
  PLayer *twin = new PLayer;
  twin->SetName("Layer2");
  manager.Add(twin);
  EXPECT_EQ(manager["Layer2"], manager[1]);
  // Names must match whole and with case, and a miss gives null instead of an exception.
  EXPECT_EQ(manager["layer2"], nullptr);
  EXPECT_EQ(manager["Layer"], nullptr);
}

TEST(LayersManagerTest, ChunkBytesAndRoundTrip) {
  PLayersManager manager;
  manager[1]->SetLocked(true);
  manager[2]->SetVisibleInEditor(false);
  manager[0]->Color.SetTransparencyLevel(3);
  const std::string chunk = SaveChunk(manager);
  // The body is the count followed by the complete chunk of each layer, in list order.
  std::string body = Le<std::int32_t>(3);
  for (int i = 0; i < 3; ++i)
    body += SaveChunk(*manager[i]);
  EXPECT_EQ(chunk, LayersManagerChunk(0x70690000, body));

  PLayersManager loaded;
  // A new manager already holds its default layers, and loading insists on an empty list, so Clear
  // has to come first.
  EXPECT_TRUE(
      FailsCheck([&] { LoadChunk(chunk, loaded, 10400); }, "FLayers.empty()", "RVLLayersManager"));
  loaded.Clear();
  LoadChunk(chunk, loaded, 10400);
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(SaveChunk(loaded), chunk);
  EXPECT_TRUE(loaded[1]->Locked());
  EXPECT_FALSE(loaded[2]->VisibleInEditor());
  // Loading must also rebuild the map of positions, not just the list.
  EXPECT_EQ(loaded.IndexOf(loaded[2]), 2);

  // A negative count is taken like zero and leaves the list empty, without an error.
  for (int count : {0, -2}) {
    SCOPED_TRACE(count);
    PLayersManager empty;
    empty.Clear();
    LoadChunk(LayersManagerChunk(0x70690000, Le<std::int32_t>(count)), empty, 10400);
    EXPECT_EQ(empty.Count(), 0);
  }
}

// A damaged count is refused before any layer is made; a count that fits but misses its
// chunks fails at the first missing one.
TEST(LayersManagerTest, DamagedCounts) {
  PLayersManager manager;
  manager.Clear();
  try {
    LoadChunk(LayersManagerChunk(0x70690000, Le<std::int32_t>(0x7FFFFFFF)), manager, 10400);
    ADD_FAILURE() << "no exception";
  } catch (const PFilerException &e) {
    EXPECT_EQ(e.Message, "bad layers count");
  }
  EXPECT_EQ(manager.Count(), 0);

  PLayersManager source;
  // The zero bytes make the body long enough for two layers to pass the test on the count, but
  // they do not form a second layer chunk.
  std::string body = Le<std::int32_t>(2) + SaveChunk(*source[0]) + std::string(48, '\0');
  PLayersManager truncated;
  truncated.Clear();
  EXPECT_THROW(LoadChunk(LayersManagerChunk(0x70690000, body), truncated, 10400), PFilerException);
}

// A model's chunk names its layer by the layer's position in its scene's manager; a layer taken
// out of the list is saved as no layer, and a position beyond the list fails the load.
TEST(LayersManagerTest, ModelsReferToLayersByPosition) {
  TestDoubles::TestScene scene;
  PLayersManager &manager = scene.LayersManager();
  TestModel model("Crate");
  model.SetScene(&scene);
  model.SetLayer(manager[1]);
  // The layer's position is the last four bytes of a model's body.
  const auto position = [&] {
    const std::string body = SaveBody(model);
    return body.substr(body.size() - 4);
  };
  EXPECT_EQ(position(), Le<std::int32_t>(1));
  const std::string onSecond = SaveChunk(model);

  // The model keeps pointing at the removed layer, but with no position in the list it is written
  // as -1. Once added again the layer stands at the end, at index 2.
  PLayer *removed = manager[1];
  manager.Remove(removed);
  EXPECT_EQ(position(), Le<std::int32_t>(-1));
  manager.Add(removed);
  EXPECT_EQ(position(), Le<std::int32_t>(2));

  model.SetScene(nullptr);
  TestModel loaded("Other");
  loaded.SetScene(&scene);
  // The saved position is 1, and after the reordering that slot holds what used to be the third
  // layer. The model is tied to the place in the list, not to the layer it was saved with.
  LoadChunk(onSecond, loaded, 10400);
  EXPECT_EQ(loaded.Layer(), manager[1]);

  manager.Clear();
  EXPECT_EQ(loaded.Layer(), nullptr);
  loaded.SetScene(nullptr);
  TestModel beyond("Third");
  beyond.SetScene(&scene);
  // The list is empty after Clear, so position 1 lies beyond it. The load throws before a layer is
  // assigned.
  EXPECT_EQ(ExceptionMessage([&] { LoadChunk(onSecond, beyond, 10400); }), "index out of bounds");
  EXPECT_EQ(beyond.Layer(), nullptr);
}

} // namespace
} // namespace RVL
