/*
 * Checks how an object's interface description is built from a plain init struct, and how verbs
 * are looked up by caption. Init fills the struct with made-up dialog pointers, and the
 * description copies as many of them as the count says, after checking that count. The verb test
 * needs no dialogs: it fills the lists by hand, queries them and clears them.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace AnimationTest;

// Distinct fake addresses, for example 0x1030 for n = 3. They are only compared and must never be
// dereferenced.
TRVLCustomDialog *Dialog(int n) { return reinterpret_cast<TRVLCustomDialog *>(0x1000 + 16 * n); }

PObjectInterfaceInfoInitStruct Init(int Count) {
  PObjectInterfaceInfoInitStruct Init;
  Init.ImageIndex = 12;
  Init.DialogCount = Count;
  Init.DefaultName = "HeightField";
  Init.Caption = "Height Field";
  // The whole table is filled whatever the count, so index 3 being refused for a count of 3 comes
  // from the count and not from an empty entry.
  for (int i = 0; i < PObjectInterfaceInfoInitStruct::MaxDialogs; ++i)
    Init.Dialogs[i] = Dialog(i);
  Init.TransformDialog = Dialog(40);
  Init.TextureAxisTransformDialog = Dialog(42);
  return Init;
}

TEST(ObjectInterfaceInfoTest, CopiesTheCountedDialogsAndFields) {
  const PObjectInterfaceInfo Info(Init(3));
  EXPECT_EQ(Info.ImageIndex, 12);
  EXPECT_EQ(Info.DefaultName, "HeightField");
  EXPECT_EQ(Info.Caption, "Height Field");
  EXPECT_EQ(Info.TransformDialog(), Dialog(40));
  EXPECT_EQ(Info.InnerTransformDialog(), nullptr);
  EXPECT_EQ(Info.TextureAxisTransformDialog(), Dialog(42));
  EXPECT_EQ(Info.PluginInfo(), nullptr);
  EXPECT_EQ(Info.PopupDialog(), nullptr);
  ASSERT_EQ(Info.DialogCount(), 3);
  const PObjectInterfaceInfo Copy(Info);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Info.Dialogs(i), Dialog(i));
    EXPECT_EQ(Copy.Dialogs(i), Dialog(i));
  }
  EXPECT_EQ(Copy.DialogCount(), 3);
  EXPECT_EQ(Copy.TransformDialog(), Dialog(40));
  for (int Index : {-1, 3})
    EXPECT_EQ(ExceptionMessage([&] { Info.Dialogs(Index); }), "index out of bounds");
  EXPECT_EQ(PObjectInterfaceInfo(Init(0)).DialogCount(), 0);
  // 32 is the largest count accepted, with 31 as its last index; 33 below is the first one
  // refused.
  EXPECT_EQ(PObjectInterfaceInfo(Init(32)).Dialogs(31), Dialog(31));
}

// The count comes from plug-ins: a count past the table is refused instead of read past it.
TEST(ObjectInterfaceInfoTest, DialogCountOutsideTheTableIsRefused) {
  for (int Count : {-1, 33, 1000}) {
    SCOPED_TRACE(Count);
    EXPECT_EQ(ExceptionMessage([&] { PObjectInterfaceInfo Info(Init(Count)); }),
              "dialog count out of range");
  }
}

TEST(ObjectVerbsTest, LookupsAnswerForTheFirstExactCaption) {
  PObjectVerbs Verbs;
  Verbs.PropertyVerbs = {PVerb("-", 0xFFFFFFFF), PVerb("raw", "tavrelhub_raw_script_plugin", 1),
                         PVerb("raw", "other_plugin", 2), PVerb("comments", 0x30490000)};
  Verbs.ItemVerbs = {PVerb("&Fog", 0x30020000)};
  Verbs.GeneralVerbs = {PVerb("go", 5)};
  // Two verbs share the caption "raw", and the first in the list wins, giving id 1 and its
  // plug-in.
  EXPECT_EQ(Verbs.GetPropertyId("raw"), 1u);
  EXPECT_EQ(Verbs.GetObjectPropertyPluginIdentifier("raw"), "tavrelhub_raw_script_plugin");
  EXPECT_EQ(Verbs.GetObjectPropertyPluginIdentifier("comments"), "");
  EXPECT_EQ(Verbs.GetObjectPropertyPluginIdentifier("none"), "");
  // Case matters, and a caption that isn't found yields 0xFFFFFFFF.
  EXPECT_EQ(Verbs.GetPropertyId("Comments"), 0xFFFFFFFFu);
  EXPECT_EQ(Verbs.GetItemId("&Fog"), 0x30020000u);
  // Each lookup stays in its own list: "comments" is a property verb, so the item lookup misses
  // it.
  EXPECT_EQ(Verbs.GetItemId("comments"), 0xFFFFFFFFu);
  EXPECT_EQ(Verbs.GetGeneralId("go"), 5u);
  Verbs.OtherVerbs = {PVerb("x", 1)};
  Verbs.Clear();
  EXPECT_TRUE(Verbs.PropertyVerbs.empty() && Verbs.ItemVerbs.empty() && Verbs.OtherVerbs.empty() &&
              Verbs.GeneralVerbs.empty());
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
