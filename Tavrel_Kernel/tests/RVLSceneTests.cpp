#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "RVLAnimationTestSupport.h"
#include "RVLItemTestDoubles.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

using AnimationTest::ExceptionMessage;
using AnimationTest::FailsCheck;
using TestDoubles::TestModel;
using TestDoubles::TestScene;

TEST(SceneTest, NewSceneAndItsSettings) {
  TestScene Scene;
  EXPECT_EQ(Scene.Name(), "scene");
  EXPECT_EQ(Scene.Identifier(), 0x30110000u);
  EXPECT_EQ(Scene.Handness(), PScene::shRightHanded);
  EXPECT_EQ(Scene.Parent(), nullptr);
  EXPECT_TRUE(Scene.MustBeExported(0));
  EXPECT_EQ(Scene.LayersManager().Count(), 3);
  EXPECT_EQ(Scene.Lights().Count() + Scene.Cameras().Count() + Scene.Fogs().Count(), 0);
  Scene.SetHandness(PScene::shLeftHanded);
  EXPECT_EQ(Scene.Handness(), PScene::shLeftHanded);
  EXPECT_TRUE(FailsCheck([&] { Scene.SetHandness(static_cast<PScene::Scene_Handness>(2)); },
                         "rhs <= shLeftHanded", "RVLScene"));
  EXPECT_EQ(ExceptionMessage([&] { Scene.SetName("1scene"); }), "invalid identifier: 1scene");
  Scene.SetName("Town");
  EXPECT_EQ(Scene.Interface().Caption(), "Town");
  EXPECT_TRUE(Scene.IdentifiersList().Identifiers().empty());
}

TEST(SceneTest, InterfaceRefusesToBeMovedDeletedOrCloned) {
  TestScene Scene, Other;
  PObject::PInterface &I = Scene.Interface();
  EXPECT_EQ(I.CanInsertTo(0, Other.Interface()).Result, irNotAccepted);
  EXPECT_EQ(ExceptionMessage([&] { I.InsertTo(0, Other.Interface()); }),
            "a scene cannot be parented");
  std::set<PItem *> Record;
  EXPECT_EQ(I.CanDelete(Record, &Scene), drScene);
  EXPECT_FALSE(I.CanClone());
  EXPECT_EQ(I.Scene(), &Scene);
}

TEST(SceneTest, TopLevelModelsInOrder) {
  TestScene Scene;
  auto *A = new TestModel("A");
  auto *B = new TestModel("B");
  Scene.AddChild(A);
  Scene.InsertChild(0, B);
  EXPECT_EQ(Scene.ChildCount(), 2);
  EXPECT_EQ(Scene.Children(0), B);
  EXPECT_EQ(Scene.Interface().Children(1), A);
  TestModel C("C");
  EXPECT_TRUE(FailsCheck([&] { Scene.InsertChild(3, &C); },
                         "index >= 0 && index <= FModels.Count()", "RVLScene"));
  Scene.RemoveChild(B);
  EXPECT_EQ(B->Parent(), nullptr);
  EXPECT_EQ(Scene.ChildCount(), 1);
  delete B;
}

} // namespace
} // namespace RVL
