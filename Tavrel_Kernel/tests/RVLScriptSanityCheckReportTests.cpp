/*
 * Feeds small trees of test models to the sanity check report and reads back the entries it
 * collects, then exercises the file dependency report in a shorter way.
 * ReportUntexturedParentIfNeeded takes a shape, considers its parents and adds an entry for at
 * most one model, which the report remembers so that further shapes under it add nothing. The
 * model passed in must belong to a scene before that call. Both reports are also copied and
 * cleared, to show that a copy keeps its own entries.
 */
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace RVL {
namespace {

using namespace TestDoubles;
using ::testing::StartsWith;

// A missing texture is a warning, not an error, and involves no attribute. Model and Item must
// both point at the reported model, which may be a parent of the shape that was passed in.
void ExpectUntexturedEntry(const PScriptSanityCheckReportEntry &Entry, PModel *Model) {
  EXPECT_EQ(Entry.Attribute, nullptr);
  EXPECT_EQ(Entry.Model, Model);
  EXPECT_EQ(Entry.Item, static_cast<PItem *>(Model));
  EXPECT_EQ(Entry.Message, "No texture given");
  EXPECT_FALSE(Entry.IsError);
}

TEST(PScriptSanityCheckReport, UntexturedGroupIsReportedOnceForAllItsShapes) {
  TestScene Scene;
  TestModel Group("Group");
  TestModel A("A", &Group), B("B", &Group), C("C", &Group);
  for (TestModel *Model : {&Group, &A, &B, &C})
    Model->SetScene(&Scene);
  PScriptSanityCheckReport Report;
  for (TestModel *Shape : {&A, &B, &C})
    Report.ReportUntexturedParentIfNeeded(Shape);
  // A, B and C all lead to Group, so the second and third calls find it already reported.
  ASSERT_EQ(Report.Count(), 1);
  ExpectUntexturedEntry(*Report.begin(), &Group);
}

// A texture on the shape or on a parent silences the report, even when a model further out has
// none. Otherwise the outermost model that takes a texture is named: with Outer and Inner both
// able but bare the answer is 1, with Outer unable it is 2. A shape that takes no texture itself
// reports nothing, whatever its parents could take.
TEST(PScriptSanityCheckReport, TheOutermostModelThatTakesATextureIsReported) {
  struct Case {
    const char *Name;
    bool OuterTakes, OuterHas, InnerTakes, InnerHas, ShapeTakes, ShapeHas;
    int Expected; // 0 none, 1 outer, 2 inner, 3 shape
  } Cases[] = {
      {"shape alone in the scene", false, false, false, false, true, false, 3},
      {"textured grandparent", true, true, true, false, true, false, 0},
      {"textured parent", true, false, true, true, true, false, 0},
      {"untextured ancestors", true, false, true, false, true, false, 1},
      {"outer takes no texture", false, false, true, false, true, false, 2},
      {"shape has a texture", true, false, true, false, true, true, 0},
      {"shape takes no texture", true, false, true, false, false, false, 0},
  };
  for (const Case &c : Cases) {
    SCOPED_TRACE(c.Name);
    TestScene Scene;
    TestModel Outer("Outer"), Inner("Inner", &Outer), Shape("Shape", &Inner);
    for (TestModel *Model : {&Outer, &Inner, &Shape})
      Model->SetScene(&Scene);
    // Expected indexes this array, so its order must match the codes in Case. Slot 0 is only a
    // filler, because 0 is handled before the lookup.
    TestModel *Reported[] = {nullptr, &Outer, &Inner, &Shape};
    Outer.TakesTexture = c.OuterTakes;
    Outer.Textured = c.OuterHas;
    Inner.TakesTexture = c.InnerTakes;
    Inner.Textured = c.InnerHas;
    Shape.TakesTexture = c.ShapeTakes;
    Shape.Textured = c.ShapeHas;
    PScriptSanityCheckReport Report;
    Report.ReportUntexturedParentIfNeeded(&Shape);
    if (c.Expected == 0) {
      EXPECT_EQ(Report.Count(), 0);
    } else {
      // ASSERT leaves the test on a wrong count, so Entries()[0] is not read from an empty report.
      ASSERT_EQ(Report.Count(), 1);
      ExpectUntexturedEntry(Report.Entries()[0], Reported[c.Expected]);
    }
  }
}

TEST(PScriptSanityCheckReport, ClearForgetsTheReportedModelsAndCopiesKeepThem) {
  TestScene Scene;
  TestModel Shape("Shape");
  Shape.SetScene(&Scene);
  PScriptSanityCheckReport Report;
  Report.ReportUntexturedParentIfNeeded(&Shape);
  Report.ReportUntexturedParentIfNeeded(&Shape);
  EXPECT_EQ(Report.Count(), 1);

  PScriptSanityCheckReport Copy(Report);
  ASSERT_EQ(Copy.Count(), 1);
  ExpectUntexturedEntry(Copy.Entries()[0], &Shape);
  // The copy takes over the memory of reported models along with the entries. With the entries
  // alone, this call would raise the count to 2.
  Copy.ReportUntexturedParentIfNeeded(&Shape);
  EXPECT_EQ(Copy.Count(), 1);

  Report.Clear();
  EXPECT_EQ(Report.Count(), 0);
  // Clear must drop that memory too, otherwise the shape would stay silenced and the count would
  // remain 0.
  Report.ReportUntexturedParentIfNeeded(&Shape);
  EXPECT_EQ(Report.Count(), 1);
}

TEST(PScriptSanityCheckReport, EntriesKeepTheOrderTheyWereAddedIn) {
  TestScene Scene;
  TestModel Shape("Shape");
  Shape.SetScene(&Scene);
  TestItem Item("Item");
  PScriptSanityCheckReportEntry Blank;
  EXPECT_EQ(Blank.Attribute, nullptr);
  EXPECT_EQ(Blank.Model, nullptr);
  EXPECT_EQ(Blank.Item, nullptr);
  EXPECT_EQ(Blank.Message, "");
  EXPECT_FALSE(Blank.IsError);

  PScriptSanityCheckReport Report;
  PScriptSanityCheckReportEntry Error;
  Error.Item = &Item;
  Error.Message = "no reference target set";
  Error.IsError = true;
  Report.Add(Error);
  // Entries made by the texture check line up behind those passed to Add, in the order of the
  // calls.
  Report.ReportUntexturedParentIfNeeded(&Shape);
  std::vector<std::string> Messages;
  for (const PScriptSanityCheckReportEntry &Entry : Report)
    Messages.push_back(Entry.Message);
  EXPECT_EQ(Messages, (std::vector<std::string>{"no reference target set", "No texture given"}));
  EXPECT_TRUE(Report.Entries()[0].IsError);
}

TEST(PScriptSanityCheckReport, ModelMustBeGivenAndInAScene) {
  TestModel Loose("Loose");
  PScriptSanityCheckReport Report;
  // Only the start of the failure text is compared: the broken condition and the unit it belongs
  // to.
  EXPECT_THAT(FailedCheckText([&] { Report.ReportUntexturedParentIfNeeded(nullptr); }),
              StartsWith(CheckPrefix("AModel != NULL", "RVLScriptSanityCheckReport")));
  EXPECT_THAT(FailedCheckText([&] { Report.ReportUntexturedParentIfNeeded(&Loose); }),
              StartsWith(CheckPrefix("AModel->Scene() != NULL", "RVLScriptSanityCheckReport")));
  EXPECT_EQ(Report.Count(), 0);
}

TEST(PFileDependencyReport, ListsTheFilesInOrder) {
  TestModel HeightField("HeightField");
  TestAttribute Pigment("Pigment");
  PFileDependencyReport Report;
  PFileDependencyReportEntry Image;
  Image.Model = &HeightField;
  Image.Item = &HeightField;
  Image.FileName = "mountains.png";
  Image.FileKind = "image file";
  Report.Add(Image);
  PFileDependencyReportEntry Density;
  Density.Attribute = &Pigment;
  Density.Item = &Pigment;
  Density.FileName = "smoke.df3";
  Density.FileKind = "density data file";
  Report.Add(Density);

  const PFileDependencyReport Copy(Report);
  // Clearing the original before reading the copy shows that the two do not share their entries.
  Report.Clear();
  EXPECT_EQ(Report.Count(), 0);
  ASSERT_EQ(Copy.Count(), 2);
  EXPECT_EQ(Copy.Entries()[0].FileName, "mountains.png");
  EXPECT_EQ(Copy.Entries()[0].Model, &HeightField);
  EXPECT_EQ(Copy.Entries()[1].FileKind, "density data file");
  EXPECT_EQ(Copy.Entries()[1].Attribute, &Pigment);
  // Model was not set on the density entry, so its null default must survive both Add and the
  // copy.
  EXPECT_EQ(Copy.Entries()[1].Model, nullptr);
}

} // namespace
} // namespace RVL
