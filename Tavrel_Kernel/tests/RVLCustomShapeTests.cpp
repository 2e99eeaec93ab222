/*
 * Exercises the part that a custom shape adds to a model: an optional photon settings property.
 * The tests attach, detach, clone, save and export it through a test shape whose script body is a
 * union. A shape and its photons point at each other, so both sides are checked after a change.
 * Photons or comments that live on the stack or in a smart pointer are detached before they go out
 * of scope. The last tests cover the object count and the product of parent and child transforms.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomShape.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLCustomShapeTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapePhotons.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
using TestDoubles::RegisterShapePhotonsFactory;
using TestDoubles::ShapePhotonsInfo;
using TestDoubles::TestCustomShape;
using TestDoubles::TestModel;

// The block is indented by one level because it is expected inside the braces of a union.
const std::string Photons = "  photons {\n"
                            "    reflection on\n"
                            "    refraction on\n"
                            "    collect on\n"
                            "  }\n";

TEST(CustomShapeTest, PhotonsVerbAndInsertion) {
  TestCustomShape shape("G");
  PCustomShape::PInterface &face = shape.Interface();
  EXPECT_EQ(shape.Photons(), nullptr);
  PObjectVerbs verbs;
  face.LoadVerbs(verbs);
  // Stops the test here if the list is empty, since front() and back() on an empty vector are
  // undefined.
  ASSERT_FALSE(verbs.PropertyVerbs.empty());
  EXPECT_EQ(verbs.PropertyVerbs.front().Name, "photons");
  EXPECT_EQ(verbs.GetPropertyId("photons"), 0x30400000u);
  EXPECT_EQ(verbs.PropertyVerbs.back().Name, "comments");
  // The verb is enabled while the slot is free and goes off once photons are attached.
  EXPECT_TRUE(face.GetVerbStatus("photons"));

  PShapePhotons first(ShapePhotonsInfo());
  PShapePhotons second(ShapePhotonsInfo());
  EXPECT_EQ(face.CanInsertShapePhotons(first), irOk);
  first.Interface().InsertTo(face);
  EXPECT_EQ(shape.Photons(), &first);
  EXPECT_EQ(first.Parent(), &shape);
  EXPECT_FALSE(face.GetVerbStatus("photons"));
  EXPECT_EQ(face.CanInsertShapePhotons(second), irOccupied);

  PComment comment(TestDoubles::PropertyInfo());
  shape.SetComment(&comment);
  std::vector<PObjectProperty *> properties;
  face.GetProperties(properties);
  // Photons are listed before the comment, although pointer order in memory could be either way.
  EXPECT_EQ(properties, (std::vector<PObjectProperty *>{&first, &comment}));

  // Calling the insertion directly, without heeding the irOccupied answer above, must throw and
  // leave both the held and the refused settings as they were.
  EXPECT_EQ(FailureText([&] { face.InsertShapePhotons(second); }),
            ExceptionText("property overwrite attempt", "RVLCustomShape", 236));
  EXPECT_EQ(shape.Photons(), &first);
  EXPECT_EQ(second.Parent(), nullptr);

  // Settings of another shape are refused before anything changes.
  TestCustomShape other("H");
  EXPECT_EQ(ExceptionMessage([&] { other.SetPhotons(&first); }),
            "registration failed - owned subject");
  EXPECT_EQ(other.Photons(), nullptr);
  EXPECT_EQ(first.Parent(), &shape);

  // The comment and the photons were declared after the shape and are therefore destroyed before
  // it. Clearing both pointers first keeps the shape from holding dead objects.
  shape.SetComment(nullptr);
  shape.SetPhotons(nullptr);
}

TEST(CustomShapeTest, DetachingAndRemovingPhotonsDeletesNothing) {
  TestCustomShape shape("G");
  auto photons = std::make_unique<PShapePhotons>(ShapePhotonsInfo());
  shape.SetPhotons(photons.get());
  // Setting the same photons again must be accepted, although they already have a parent; the
  // refusal of owned settings applies to those of another shape.
  shape.SetPhotons(photons.get());
  EXPECT_EQ(shape.Photons(), photons.get());
  shape.SetPhotons(nullptr);
  EXPECT_EQ(shape.Photons(), nullptr);
  EXPECT_EQ(photons->Parent(), nullptr);

  // Through the property's own detachment, as the program removes a property.
  shape.SetPhotons(photons.get());
  // Detaching from the property's side must clear the shape's pointer too, or the shape would
  // still refer to settings that the smart pointer is about to delete.
  photons->Interface().DetachFromParent();
  EXPECT_EQ(shape.Photons(), nullptr);
  EXPECT_EQ(photons->Parent(), nullptr);
  EXPECT_TRUE(shape.Interface().GetVerbStatus("photons"));
}

TEST(CustomShapeTest, CopyClonesThePhotons) {
  TestCustomShape shape("G");
  shape.SetPhotons(new PShapePhotons(ShapePhotonsInfo()));
  shape.Photons()->SetTarget(true);
  {
    // The clone is destroyed at the end of this block, before the original is checked again. If
    // both shared one photons object, the original would be left with a deleted one.
    std::unique_ptr<PModel> copy(shape.Clone());
    auto &clone = static_cast<TestCustomShape &>(*copy);
    ASSERT_NE(clone.Photons(), nullptr);
    EXPECT_NE(clone.Photons(), shape.Photons());
    EXPECT_EQ(clone.Photons()->Parent(), &clone);
    EXPECT_TRUE(clone.Photons()->Target());
  }
  ASSERT_NE(shape.Photons(), nullptr);
  EXPECT_EQ(shape.Photons()->Parent(), &shape);
  EXPECT_TRUE(shape.Photons()->Target());

  TestCustomShape plain("P");
  std::unique_ptr<PModel> copy(plain.Clone());
  EXPECT_EQ(static_cast<TestCustomShape &>(*copy).Photons(), nullptr);
}

TEST(CustomShapeTest, ChunkHoldsThePhotonsAfterTheModel) {
  // Loading has to create the photons from the class id in the chunk, so their factory must be
  // registered before the first load.
  RegisterShapePhotonsFactory();
  TestCustomShape shape("G");
  const std::string modelOnly = SaveBody(shape);
  TestModel model("G");
  // Without photons the body is byte for byte that of a plain model with the same name: no count
  // or marker shows that they are absent.
  EXPECT_EQ(modelOnly, SaveBody(model));

  TestCustomShape loadedPlain("X");
  LoadChunk(SaveChunk(shape), loadedPlain, 10400);
  EXPECT_EQ(loadedPlain.Name(), "G");
  EXPECT_EQ(loadedPlain.Photons(), nullptr);

  auto *photons = new PShapePhotons(ShapePhotonsInfo());
  // The target, spacing and collect settings are changed so that the checks after loading can tell
  // stored values from those of a new object.
  photons->SetTarget(true);
  photons->SetSpacingMultiplier(0.5f);
  photons->SetCollect(false);
  shape.SetPhotons(photons);
  const std::string body = SaveBody(shape);
  EXPECT_EQ(body, modelOnly + SaveChunk(*static_cast<PObjectProperty *>(photons)));
  EXPECT_EQ(body.substr(modelOnly.size(), 4), Le<std::uint32_t>(0x30400000));

  // Read into a shape that has settings already: they are replaced.
  TestCustomShape loaded("Y");
  loaded.SetPhotons(new PShapePhotons(ShapePhotonsInfo()));
  LoadChunk(SaveChunk(shape), loaded, 10400);
  ASSERT_NE(loaded.Photons(), nullptr);
  EXPECT_EQ(loaded.Photons()->Parent(), &loaded);
  EXPECT_TRUE(loaded.Photons()->Target());
  EXPECT_FALSE(loaded.Photons()->Collect());
  EXPECT_FLOAT_EQ(loaded.Photons()->SpacingMultiplier(), 0.5f);
  // Saving again must give the same body; a second photons chunk left from the earlier settings
  // would make it longer.
  EXPECT_EQ(SaveBody(loaded), body);
}

// Switching off the brace comments leaves bare braces, so the expected texts need no object names
// beside them.
std::string CustomShapeScript(const PCustomShape &shape, bool declaring = false) {
  PPovStream stream;
  stream.Declaring = declaring;
  stream.SetCommentOpeningBrace(false);
  stream.SetCommentClosingBrace(false);
  shape.ExportPov(stream);
  return stream.Text();
}

TEST(CustomShapeTest, ThreeScriptForms) {
  TestCustomShape shape("G");
  PComment comment(TestDoubles::PropertyInfo());
  comment.Strings() = {" a group"};
  shape.SetComment(&comment);
  shape.SetPhotons(new PShapePhotons(ShapePhotonsInfo()));

  EXPECT_EQ(CustomShapeScript(shape), "// a group\nunion {\n" + Photons + "}\n");
  EXPECT_EQ(CustomShapeScript(shape, true),
            "// a group\n#declare G =\nunion {\n" + Photons + "}\n");

  // Referred to by another item, or forced: only the reference line.
  TestModel user("User");
  // One reference from another item is enough to turn the inline union into a reference line;
  // taking it back restores the full text.
  user.Refer(&shape);
  EXPECT_EQ(CustomShapeScript(shape), "object{ G }\n");
  // Declaring takes precedence: even while the shape is referred to, this pass writes the
  // definition that the reference line needs.
  EXPECT_EQ(CustomShapeScript(shape, true),
            "// a group\n#declare G =\nunion {\n" + Photons + "}\n");
  user.Unrefer(&shape);
  EXPECT_EQ(CustomShapeScript(shape), "// a group\nunion {\n" + Photons + "}\n");
  shape.SetForceDeclaration(true);
  EXPECT_EQ(CustomShapeScript(shape), "object{ G }\n");

  PPovStream indented;
  indented.IndentLevel = 1;
  shape.ExportPov(indented);
  EXPECT_EQ(indented.Text(), "  object{ G }\n");

  // The comment is a local declared after the shape and dies first, so it is detached here.
  shape.SetComment(nullptr);
}

TEST(CustomShapeTest, BodyWithoutPhotonsIsEmpty) {
  TestCustomShape shape("G");
  PPovStream stream;
  // The qualified name bypasses the virtual call and runs the base class's body alone, without the
  // union that the test shape writes.
  shape.PCustomShape::DoExportPov(stream);
  EXPECT_EQ(stream.Text(), "");
  EXPECT_EQ(CustomShapeScript(shape), "union {\n}\n");
}

TEST(CustomShapeTest, CountsItselfAsOneObject) {
  TestCustomShape shape("G");
  unsigned int lights = 2;
  unsigned int objects = 5;
  // The counters are added to, not reset: objects go from 5 to 6 and lights stay at 2.
  shape.Interface().CountSceneElements(lights, objects, -1);
  EXPECT_EQ(lights, 2u);
  EXPECT_EQ(objects, 6u);
}

TEST(CustomShapeTest, OwnTransformFollowsTheParents) {
  TestCustomShape parent("Parent");
  TestCustomShape shape("G");
  parent.RegisterChild(&shape);
  parent.Transform().Translation().Z()->SetValue(5.0, -1);
  parent.Transform().Rotation().Y()->SetValue(90.0, -1);
  shape.Transform().Translation().X()->SetValue(2.0, -1);
  shape.Transform().Scaling().Y()->SetValue(3.0, -1);

  Matrix4D parentOwn(1.0);
  parent.Transform().LoadMatrix(parentOwn, -1);
  Matrix4D own(1.0);
  shape.Transform().LoadMatrix(own, -1);
  // The parent's matrix stands on the left, so a point goes through the shape's own transform
  // first and the parent's after it. Swapping the factors would give another matrix here, because
  // the parent's rotation and the child's offset do not commute.
  const Matrix4D expected = parentOwn * own;
  Matrix4D world(1.0);
  // A null ancestor takes in the parents' transforms, while naming the shape itself, as in the
  // second call, yields its own transform alone.
  shape.LoadModelViewMatrix(nullptr, world, -1);
  Matrix4D relative(1.0);
  shape.LoadModelViewMatrix(&shape, relative, -1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      EXPECT_NEAR(world[r][c], expected[r][c], 1e-12);
      EXPECT_NEAR(relative[r][c], own[r][c], 1e-12);
    }
  EXPECT_NEAR(world[0][3], 0.0, 1e-12);
  // The child's offset of 2 along x is turned by the parent's 90 degrees about y into -2 along z;
  // the parent's translation of 5 then gives 5 - 2 = 3, and x ends at 0.
  EXPECT_NEAR(world[2][3], 3.0, 1e-12);
  // The shape is declared after its parent and destroyed before it, so it is unregistered while
  // both still exist.
  parent.UnregisterChild(&shape);
}

} // namespace
} // namespace RVL
