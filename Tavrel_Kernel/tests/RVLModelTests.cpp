/*
 * Exercises what models have in common: names registered with a scene, the scene's index, parents,
 * references, deletion verdicts, export, cloning, layers and the model part of the chunk. Test
 * doubles take the place of concrete models and scenes. A model on the stack is declared after the
 * scene or parent it joins, so it is destroyed first and can still leave them. Refused operations
 * are checked twice, for the message and for the state left behind.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using AnimationTest::ExceptionMessage;
using AnimationTest::FailsCheck;
using AnimationTest::Le;
using AnimationTest::LeBool;
using AnimationTest::SaveBody;
using AnimationTest::SaveChunk;
using TestDoubles::IndexedModel;
using TestDoubles::IndexingScene;
using TestDoubles::TestItem;
using TestDoubles::TestModel;
using TestDoubles::TestScene;

// The names taken in a scene, as a sorted set, so that comparisons do not depend on the order in
// which models entered.
std::set<std::string> Names(const PScene &Scene) { return Scene.IdentifiersList().Identifiers(); }

TEST(ModelTest, NewModelDefaults) {
  TestModel Model("M");
  TestModel::Interface_ Blank(Model);
  PModel &Fresh = Model;
  // The test double renames its models; a new model is named "autonamed" by the base.
  EXPECT_EQ(Fresh.PModel::Name(), "M");
  struct Unnamed : TestModel {
    Unnamed() : TestModel("autonamed") {}
  } New;
  EXPECT_EQ(New.Name(), "autonamed");
  EXPECT_TRUE(New.VisibleInEditor());
  EXPECT_TRUE(New.VisibleInRender());
  EXPECT_FALSE(New.UseLayerColor());
  EXPECT_FALSE(New.ForceDeclaration());
  EXPECT_FALSE(New.ForceExport());
  EXPECT_EQ(New.ModelColor().Red(), 0.75f);
  EXPECT_EQ(New.ModelColor().Green(), 0.75f);
  EXPECT_EQ(New.ModelColor().Blue(), 0.75f);
  EXPECT_EQ(New.ModelColor().TransparencyLevel(), 0);
  EXPECT_EQ(New.Scene(), nullptr);
  EXPECT_EQ(New.Parent(), nullptr);
  EXPECT_EQ(New.Layer(), nullptr);
  EXPECT_FALSE(New.Updating());
  // Updating() holds only between the two calls.
  New.BeginUpdate();
  EXPECT_TRUE(New.Updating());
  New.EndUpdate();
  EXPECT_FALSE(New.Updating());
  EXPECT_EQ(New.Interface().Caption(), "autonamed");
  EXPECT_FALSE(New.Interface().Locked());
  EXPECT_TRUE(New.Interface().CanClone());
}

// A refused name throws and leaves both the model and the scene's set of names as they were.
// Validity is checked on every renaming, a clash only against the model's own scene.
TEST(ModelTest, NamesMustBeValidAndFreeInTheScene) {
  TestScene Scene;
  TestModel A("A"), B("B");
  A.SetScene(&Scene);
  B.SetScene(&Scene);
  EXPECT_EQ(Names(Scene), (std::set<std::string>{"A", "B"}));
  // In turn: empty, a leading digit, a keyword of the scene language, a space, and a letter
  // outside ASCII.
  for (const char *Bad : {"", "1st", "sphere", "a b", "Ä"}) {
    SCOPED_TRACE(Bad);
    EXPECT_EQ(ExceptionMessage([&] { A.SetName(Bad); }), std::string("invalid identifier: ") + Bad);
    EXPECT_EQ(A.Name(), "A");
  }
  EXPECT_EQ(ExceptionMessage([&] { A.SetName("B"); }), "identifier conflict: B");
  EXPECT_EQ(A.Name(), "A");
  A.SetName("A"); // its own name is no conflict
  // The caption is the name seen through the interface, so setting it also swaps the identifier
  // held by the scene: "A" is given up and "Renamed" is taken.
  A.Interface().SetCaption("Renamed");
  EXPECT_EQ(A.Interface().Caption(), "Renamed");
  EXPECT_EQ(Names(Scene), (std::set<std::string>{"Renamed", "B"}));
  // Outside a scene names may repeat.
  TestModel Twin("B");
  // The clash appears on entering the scene, and the refused model stays outside.
  EXPECT_EQ(ExceptionMessage([&] { Twin.SetScene(&Scene); }), "identifier conflict: B");
  EXPECT_EQ(Twin.Scene(), nullptr);
}

// Membership can be changed from either side: adding to the scene's index sets the model's scene,
// and SetScene adds the model to the index. The index and the set of names must agree after each
// step.
TEST(ModelTest, SceneIdentifiersAndIndexChangeTogether) {
  IndexingScene First, Second;
  IndexedModel Light("Light"), Other("Other");
  First.Models.Add(&Light);
  First.Models.Add(&Other);
  EXPECT_EQ(Light.Scene(), &First);
  ASSERT_EQ(First.Models.Count(), 2);
  EXPECT_EQ(First.Models[0], &Light);
  EXPECT_EQ(First.Models["Other"], &Other);
  // Lookup by name is case-sensitive and answers null for an unknown name, whereas a position past
  // the end throws.
  EXPECT_EQ(First.Models["other"], nullptr);
  EXPECT_EQ(ExceptionMessage([&] { First.Models[2]; }), "index out of bounds");

  // Leaving and entering again moves the model to the end of its index.
  Light.SetScene(nullptr);
  EXPECT_EQ(Names(First), std::set<std::string>{"Other"});
  Light.SetScene(&First);
  EXPECT_EQ(First.Models[1], &Light);

  // Adding a model of another scene moves it; removing it by hand takes it out of the scene.
  Second.Models.Add(&Light);
  EXPECT_EQ(Light.Scene(), &Second);
  EXPECT_EQ(First.Models.Count(), 1);
  EXPECT_EQ(Names(Second), std::set<std::string>{"Light"});
  First.Models.Remove(&Light); // not listed there: nothing happens
  EXPECT_EQ(Light.Scene(), &Second);
  Second.Models.Remove(&Light);
  EXPECT_EQ(Light.Scene(), nullptr);
  EXPECT_EQ(Second.Models.Count(), 0);
  EXPECT_TRUE(Names(Second).empty());
  // Both calls must accept null without an exception.
  Second.Models.Add(nullptr);
  Second.Models.Remove(nullptr);
}

// Moving into a scene that uses the model's name must not strand the model outside every scene
// with its old name given up.
TEST(ModelTest, MovingIntoASceneThatUsesTheNameChangesNothing) {
  IndexingScene First, Second;
  IndexedModel Light("Light"), Taken("Light");
  Light.SetScene(&First);
  Taken.SetScene(&Second);
  // The name has to be checked against Second before First is left. Otherwise the exception would
  // leave Light in neither scene.
  EXPECT_EQ(ExceptionMessage([&] { Light.SetScene(&Second); }), "identifier conflict: Light");
  EXPECT_EQ(Light.Scene(), &First);
  EXPECT_EQ(Names(First), std::set<std::string>{"Light"});
  ASSERT_EQ(First.Models.Count(), 1);
  EXPECT_EQ(First.Models[0], &Light);
  ASSERT_EQ(Second.Models.Count(), 1);
  EXPECT_EQ(Second.Models[0], &Taken);
  // The name stays taken in the first scene.
  IndexedModel Intruder("Light");
  EXPECT_EQ(ExceptionMessage([&] { Intruder.SetScene(&First); }), "identifier conflict: Light");
}

// A model deleted while it is in a scene gives its name back and leaves no entry behind.
TEST(ModelTest, ModelDestroyedInASceneLeavesItsRegistries) {
  IndexingScene Scene;
  // On the heap, so that it can be deleted while the scene is still alive.
  auto *Doomed = new IndexedModel("Doomed");
  IndexedModel Stays("Stays");
  Doomed->SetScene(&Scene);
  Stays.SetScene(&Scene);
  delete Doomed;
  EXPECT_EQ(Names(Scene), std::set<std::string>{"Stays"});
  ASSERT_EQ(Scene.Models.Count(), 1);
  EXPECT_EQ(Scene.Models[0], &Stays);
  // The name can be used again at once, and the lookup finds the new model, not a pointer to the
  // deleted one.
  IndexedModel Successor("Doomed");
  Successor.SetScene(&Scene);
  EXPECT_EQ(Scene.Models["Doomed"], &Successor);
}

TEST(ModelTest, SceneDeletesItsTopLevelModels) {
  auto Scene = std::make_unique<TestScene>();
  auto *Top = new TestModel("Top");
  // The model must come from the heap, because as a child of the scene it is deleted by the scene
  // at the reset below.
  Scene->AddChild(Top);
  Top->SetScene(Scene.get());
  EXPECT_EQ(Top->Parent(), Scene.get());
  EXPECT_EQ(Scene->Children(0), Top);
  EXPECT_TRUE(Top->HasAsParent(Scene.get()));
  // A scene answers drScene when asked whether it can be deleted. The temporary set lives until
  // the end of the full expression, long enough for the call.
  EXPECT_EQ(Scene->Interface().CanDelete(*std::make_unique<std::set<PItem *>>(), nullptr), drScene);
  Scene.reset(); // ASan reports the model if the scene leaks it
}

// Outside a scene a model is not exported. Inside one it is exported when it is visible in render,
// when export is forced, or when an exported item refers to it.
TEST(ModelTest, ExportDecision) {
  TestScene Scene;
  TestModel Model("Model");
  TestItem Observer("Observer");
  EXPECT_FALSE(Model.MustBeExported(0)); // in no scene
  Model.SetScene(&Scene);
  EXPECT_TRUE(Model.MustBeExported(0));
  Model.SetVisibleInRender(false);
  EXPECT_FALSE(Model.MustBeExported(0));
  Model.SetForceExport(true);
  EXPECT_TRUE(Model.MustBeExported(0));
  Model.SetForceExport(false);
  // A hidden model that an exported item uses is written too.
  TestModel User("User");
  User.SetScene(&Scene);
  User.Refer(&Model);
  EXPECT_TRUE(Model.MustBeExported(0));
  // With its user hidden as well, nothing that is exported needs Model any more.
  User.SetVisibleInRender(false);
  EXPECT_FALSE(Model.MustBeExported(0));
  Observer.Refer(&Model);
  EXPECT_FALSE(Model.MustBeExported(0)); // plain items are never exported on their own
}

// Both containment and references count as dependencies. Here Parent contains Child and Dependent
// refers to Parent.
TEST(ModelTest, ReferencesThatWouldCloseACycleAreRefused) {
  TestModel Parent("Parent"), Child("Child", &Parent), Other("Other"), Dependent("Dependent");
  Dependent.Refer(&Parent);
  EXPECT_FALSE(Child.OkToReferTo(&Child));
  EXPECT_FALSE(Child.OkToReferTo(&Parent));
  // Child would refer to Dependent, which refers to Parent, which contains Child: a loop.
  EXPECT_FALSE(Child.OkToReferTo(&Dependent));
  EXPECT_TRUE(Child.OkToReferTo(&Other));
  EXPECT_TRUE(Child.HasAsParent(&Parent));
  EXPECT_FALSE(Parent.HasAsParent(&Child));
  // A model counts as referenced by itself, in line with the refusal of a reference to itself
  // above.
  EXPECT_TRUE(Child.IsReferencedBy(&Child));
  EXPECT_TRUE(Parent.IsReferencedBy(&Dependent));
  EXPECT_FALSE(Other.IsReferencedBy(&Dependent));
  EXPECT_TRUE(FailsCheck([&] { Child.OkToReferTo(static_cast<PModel *>(nullptr)); }, "rhs != NULL",
                         "RVLModel"));
}

// The second argument of CanDelete is the top of the subtree to be deleted. Observers inside that
// subtree go with it and do not block; observers outside it do. The containment chain is Root,
// Member, Deep.
TEST(ModelTest, DeletionVerdicts) {
  TestScene Scene;
  TestModel Root("Root"), Member("Member", &Root), Deep("Deep", &Member), Outside("Outside");
  for (TestModel *Model : {&Root, &Member, &Deep, &Outside})
    Model->SetScene(&Scene);
  std::set<PItem *> Record;
  EXPECT_EQ(Root.Interface().CanDelete(Record, &Root), drOk);

  // A reference inside the deleted subtree does not stop the deletion.
  Member.Refer(&Deep);
  // Member lies under Root, so the verdict is drOk, yet it is still recorded as an observer of
  // Deep.
  EXPECT_EQ(Deep.Interface().CanDelete(Record, &Root), drOk);
  EXPECT_EQ(Record, std::set<PItem *>{&Member});
  Record.clear();
  // Root has no observers of its own, so the record stays empty.
  EXPECT_EQ(Root.Interface().CanDelete(Record, &Root), drOk);
  EXPECT_TRUE(Record.empty());

  // One from outside does; the record then names the observers.
  Outside.Refer(&Deep);
  // With Deep as the top of the deletion, Member is outside the subtree too. Both observers are
  // recorded.
  EXPECT_EQ(Deep.Interface().CanDelete(Record, &Deep), drReferenced);
  EXPECT_EQ(Record, (std::set<PItem *>{&Member, &Outside}));
  Record.clear();
  // Root is not referenced itself, but Deep below it is, by Outside. That gives a verdict of its
  // own and leaves the record empty.
  EXPECT_EQ(Root.Interface().CanDelete(Record, &Root), drChildReferenced);
  EXPECT_TRUE(Record.empty());
  // The record must be empty on entry, which is why it is cleared between the calls.
  Record.insert(&Root);
  EXPECT_TRUE(FailsCheck([&] { Root.Interface().CanDelete(Record, &Root); },
                         "DependencyRecord.empty()", "RVLModel"));

  // Observers outside every scene do not count.
  Record.clear();
  Outside.SetScene(nullptr);
  EXPECT_EQ(Root.Interface().CanDelete(Record, &Root), drOk);
}

TEST(ModelTest, ClonesHaveNoSceneParentOrObservers) {
  TestScene Scene;
  TestModel Parent("Parent"), Model("Model", &Parent), User("User");
  Model.SetScene(&Scene);
  Model.SetForceDeclaration(true);
  Model.ModelColor().SetGreen(0.5f);
  User.Refer(&Model);
  // The caller owns the clone. It may keep the name "Model" because it is in no scene, and User
  // goes on referring to the original alone.
  std::unique_ptr<PObject> Copy(Model.Interface().CloneSpecial());
  auto &Clone = static_cast<TestModel &>(*Copy);
  EXPECT_EQ(Clone.Name(), "Model");
  EXPECT_EQ(Clone.Scene(), nullptr);
  EXPECT_EQ(Clone.Parent(), nullptr);
  EXPECT_TRUE(Clone.IsObserversRecordEmpty());
  EXPECT_TRUE(Clone.ForceDeclaration());
  EXPECT_EQ(Clone.ModelColor().Green(), 0.5f);
}

TEST(ModelTest, DetachingHandsTheModelToTheCaller) {
  TestModel Parent("Parent"), Child("Child", &Parent);
  // Once detached, the child is no longer listed by its parent, so the parent will not delete it.
  Child.Interface().DetachFromParent();
  EXPECT_EQ(Child.Parent(), nullptr);
  EXPECT_EQ(Parent.ChildCount(), 0);
  Child.Interface().DetachFromParent(); // nothing left to detach from
}

TEST(ModelTest, MatricesArePassedToTheParentUpToRelative) {
  TestModel Top("Top"), Middle("Middle", &Top), Leaf("Leaf", &Middle);
  Matrix4D M(1.0);
  // These models have no transformation of their own, so the identity matrix must come back
  // unchanged, whether the walk ends at Middle or, with null, goes past Top.
  Leaf.LoadModelViewMatrix(&Middle, M, 0);
  Leaf.LoadModelViewMatrix(nullptr, M, 0);
  bool Inverted = false;
  Leaf.LoadOpenGLModelViewMatrix(nullptr, Inverted, 0);
  EXPECT_FALSE(Inverted);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(M[r][c], r == c ? 1.0 : 0.0);
}

TEST(ModelTest, ModelPartOfTheChunk) {
  TestModel Model("Sphere1");
  Model.ModelColor() = PModelColor(0.25f, 0.5f, 1.0f, 2);
  Model.SetVisibleInEditor(false);
  Model.SetUseLayerColor(true);
  Model.SetForceExport(true);
  // The length 7 counts the letters of the name but not the NUL after it. Of the five flags, the
  // two false ones are editor visibility and forced declaration, the latter left at its default.
  const std::string Body = Le<std::uint32_t>(7) + "Sphere1" + '\0' +               // name
                           Le<std::uint32_t>(0xE0045000) + Le<std::uint32_t>(18) + // colour
                           Le<float>(0.25f) + Le<float>(0.5f) + Le<float>(1.0f) +
                           AnimationTest::LeByte(2) + Le<std::uint32_t>(0xFFFFFFFF) +
                           LeBool(false) + LeBool(true) + LeBool(true) + LeBool(false) +
                           LeBool(true) + Le<std::int32_t>(-1); // no layer
  EXPECT_EQ(SaveBody(Model), Body);

  TestScene Scene;
  // Holder already has the name about to be loaded, but it is in no scene and so does not block
  // it.
  TestModel Loaded("Loaded"), Holder("Sphere1");
  Loaded.SetScene(&Scene);
  AnimationTest::LoadChunk(SaveChunk(Model), Loaded, 10300);
  EXPECT_EQ(SaveBody(Loaded), Body);
  // Loading renames the model through the scene: "Loaded" is given up and "Sphere1" is taken.
  EXPECT_EQ(Names(Scene), std::set<std::string>{"Sphere1"});
  EXPECT_EQ(Loaded.Layer(), nullptr);

  // The name read must be free in the model's scene.
  TestModel Second("Second");
  Second.SetScene(&Scene);
  EXPECT_EQ(AnimationTest::ExceptionMessage(
                [&] { AnimationTest::LoadChunk(SaveChunk(Model), Second, 10300); }),
            "identifier conflict: Sphere1");
}

TEST(ModelVectorTest, IndexesAndDoesNotDelete) {
  PModelVector<PModel> Vector;
  // The models are on the stack, so a vector that deleted its entries would crash here.
  TestModel A("A"), B("B");
  Vector.Add(&A);
  Vector.Insert(0, &B);
  EXPECT_EQ(Vector[0], &B);
  EXPECT_EQ(Vector[1], &A);
  EXPECT_EQ(ExceptionMessage([&] { Vector[2]; }), "index out of bounds");
  EXPECT_EQ(ExceptionMessage([&] { Vector[-1]; }), "index out of bounds");
  Vector.Remove(&A);
  Vector.Remove(&B);
  EXPECT_EQ(Vector.Count(), 0);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// A layer's settings are combined with the model's own. Hiding or locking the layer affects the
// model although its own flags are untouched.
TEST(ModelTest, LayerHidesLocksAndColours) {
  TestScene Scene;
  TestModel Model("Model");
  Model.SetScene(&Scene);
  PLayer *Second = Scene.LayersManager()[1];
  Model.SetLayer(Second);
  EXPECT_EQ(Model.Layer(), Second);
  EXPECT_TRUE(Model.IsVisibleInEditor());
  Second->SetVisibleInEditor(false);
  EXPECT_FALSE(Model.IsVisibleInEditor());
  EXPECT_TRUE(Model.IsVisibleInRender());
  Second->SetVisibleInRender(false);
  EXPECT_FALSE(Model.IsVisibleInRender());
  EXPECT_FALSE(Model.MustBeExported(0));
  EXPECT_FALSE(Model.Interface().Locked());
  Second->SetLocked(true);
  EXPECT_TRUE(Model.Interface().Locked());
  // Addresses are compared because GetMeshColor must return a reference to the stored colour,
  // either the model's or the layer's.
  EXPECT_EQ(&Scene.GetMeshColor(&Model), &Model.ModelColor());
  Model.SetUseLayerColor(true);
  EXPECT_EQ(&Scene.GetMeshColor(&Model), &Second->Color);

  // The chunk names the layer by its position in the scene's layers.
  const std::string Chunk = SaveChunk(Model);
  // The last four bytes are the end mark, and the four before them hold the layer position, here
  // 1.
  EXPECT_EQ(Chunk.substr(Chunk.size() - 8, 4), Le<std::int32_t>(1));
  TestModel Loaded("Loaded"), Loose("Loose");
  Loaded.SetScene(&Scene);
  Loaded.SetLayer(Scene.LayersManager()[0]);
  // The chunk still holds the name "Model". Renaming the original frees that name, so Loaded can
  // take it in the same scene.
  Model.SetName("Renamed");
  AnimationTest::LoadChunk(Chunk, Loaded, 10300);
  // Loaded started on layer 0, so the layer must have come from the chunk.
  EXPECT_EQ(Loaded.Layer(), Second);
  // Outside a scene no layer is read.
  AnimationTest::LoadChunk(Chunk, Loose, 10300);
  EXPECT_EQ(Loose.Layer(), nullptr);
  Model.SetLayer(nullptr);
  EXPECT_EQ(Model.Layer(), nullptr);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
