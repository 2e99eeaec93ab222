/*
 * Tests a scene layer: its default state, its saved bytes, and its link with the models placed on
 * it. The expected bytes are assembled by two helpers, one for the body and one for the chunk
 * around it, then compared with what the layer writes. Models join and leave through SetLayer and
 * SetScene, and the layer's own record has to follow them until it is deleted.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using namespace AnimationTest;
using TestDoubles::TestModel;
using TestDoubles::TestScene;

// A name of odd length is followed by one zero byte to keep the data even. "Walls" takes 4 bytes
// for its length, 5 for the text and 1 of padding, 10 in all. The switches follow in the order
// editor, render, locked.
std::string LayerBody(const std::string &name, bool editor, bool render, bool locked,
                      const PModelColor &color) {
  return Le<std::uint32_t>(static_cast<std::uint32_t>(name.size())) + name +
         (name.size() % 2 ? std::string(1, '\0') : "") + LeBool(editor) + LeBool(render) +
         LeBool(locked) + SaveChunk(color);
}

// The size counts the body and the four bytes of the end mark, but not the id or the size field
// itself.
std::string LayerChunk(std::uint32_t id, const std::string &body) {
  return Le<std::uint32_t>(id) + Le<std::uint32_t>(static_cast<std::uint32_t>(body.size() + 4)) +
         body + Le<std::uint32_t>(0xFFFFFFFF);
}

TEST(LayerTest, DefaultsAndSwitches) {
  PLayer layer;
  EXPECT_EQ(layer.Identifier(), 0x70680000u);
  EXPECT_FALSE(layer.Locked());
  EXPECT_TRUE(layer.VisibleInEditor());
  EXPECT_TRUE(layer.VisibleInRender());
  EXPECT_EQ(layer.Name(), "");
  EXPECT_EQ(layer.Color.Red(), 0.0f);
  EXPECT_EQ(layer.Color.Green(), 0.0f);
  EXPECT_EQ(layer.Color.Blue(), 0.0f);
  EXPECT_EQ(layer.Color.TransparencyLevel(), 0);
  // The copy constructor consists of a check that cannot pass, so a layer has to be handled by
  // pointer or reference.
  EXPECT_TRUE(FailsCheck([&] { PLayer copy(layer); }, "false", "RVLLayer"));
}

TEST(LayerTest, ChunkBytesAndRoundTrip) {
  PLayer layer;
  layer.SetName("Walls");
  layer.SetLocked(true);
  layer.SetVisibleInRender(false);
  layer.Color = PModelColor(0.25f, 0.5f, 1.0f, 1);
  const std::string chunk = SaveChunk(layer);
  EXPECT_EQ(chunk, LayerChunk(0x70680000, LayerBody("Walls", true, false, true, layer.Color)));

  PLayer loaded;
  LoadChunk(chunk, loaded, 10400);
  EXPECT_EQ(loaded.Name(), "Walls");
  EXPECT_TRUE(loaded.Locked());
  EXPECT_TRUE(loaded.VisibleInEditor());
  EXPECT_FALSE(loaded.VisibleInRender());
  EXPECT_EQ(SaveChunk(loaded), chunk);

  // Files before 10141 store the colour with the plain colour's id.
  const std::string oldColor =
      MakeChunk(0xE0040000, [](PFiler &f) { f << 0.0f << 1.0f << 0.0f << 0.0f << 0.0f; });
  PLayer old;
  // The old colour chunk goes in as raw bytes, without a length in front, just where the newer
  // colour chunk would stand. Version 10140 is the last one that uses this form.
  LoadChunk(MakeChunk(0x70680000,
                      [&](PFiler &f) {
                        f << std::string("Old") << false << true << false;
                        const std::string c = oldColor;
                        f.Write(c.data(), static_cast<unsigned long>(c.size()));
                      }),
            old, 10140);
  EXPECT_EQ(old.Name(), "Old");
  EXPECT_FALSE(old.VisibleInEditor());
  EXPECT_EQ(old.Color.Green(), 1.0f);
}

TEST(LayerTest, RegistrationFollowsTheModel) {
  TestScene scene;
  auto layer = std::make_unique<PLayer>();
  TestModel a("a"), b("b");
  // Being on a layer is not enough: the answer stays false until one of its models belongs to a
  // scene.
  a.SetLayer(layer.get());
  b.SetLayer(layer.get());
  EXPECT_FALSE(layer->HasAnyModelInScene());
  a.SetScene(&scene);
  EXPECT_TRUE(layer->HasAnyModelInScene());

  EXPECT_TRUE(FailsCheck([&] { layer->RegisterModel(nullptr); }, "rhs != NULL", "RVLLayer"));
  // SetLayer has already registered the model, so a second registration would be a duplicate and
  // fails.
  EXPECT_TRUE(FailsCheck([&] { layer->RegisterModel(&a); }, "FModels.find( rhs ) == FModels.end()",
                         "RVLLayer"));
  EXPECT_TRUE(FailsCheck([&] { layer->UnregisterModel(nullptr); }, "rhs != NULL", "RVLLayer"));
  TestModel stranger("c");
  EXPECT_TRUE(
      FailsCheck([&] { layer->UnregisterModel(&stranger); }, "It != FModels.end()", "RVLLayer"));

  a.SetScene(nullptr);
  // Leaving the scene does not take the model off the layer, so both models still point at it when
  // it is deleted next.
  EXPECT_FALSE(layer->HasAnyModelInScene());

  // Deleting the layer leaves its models without one.
  layer.reset();
  EXPECT_EQ(a.Layer(), nullptr);
  EXPECT_EQ(b.Layer(), nullptr);
}

} // namespace
} // namespace RVL
