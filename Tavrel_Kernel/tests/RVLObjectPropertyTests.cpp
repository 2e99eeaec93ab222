/*
 * Checks what a property answers through its interface, first alone and then attached to an
 * object. Attached, it takes caption, image index, scene and export answer from its owner; alone,
 * it gives empty, -1, null or false. Properties on the stack are taken off their owner before
 * their test ends. The last test covers the info record and its copy.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using TestDoubles::PropertyInfo;
using TestDoubles::TestModel;
using TestDoubles::TestProperty;
using TestDoubles::TestScene;

TEST(ObjectPropertyTest, WithoutParent) {
  TestProperty Property;
  TestModel Model("Model");
  PObjectProperty::PInterface &I = Property.Interface();
  EXPECT_EQ(Property.Parent(), nullptr);
  EXPECT_FALSE(Property.MustBeExported(0));
  EXPECT_TRUE(Property.OkToReferTo(&Model));
  EXPECT_EQ(I.TopLevelCaption(), "");
  EXPECT_EQ(I.TopLevelImageIndex(), -1);
  EXPECT_EQ(I.Scene(), nullptr);
  EXPECT_EQ(I.Caption(), "ik");
  EXPECT_EQ(I.ImageIndex(), 7);
  EXPECT_EQ(I.ItemKind(), itObject);
  EXPECT_EQ(I.Object(), nullptr);
  EXPECT_EQ(I.Info().PopupDialog(), nullptr);
  I.DetachFromParent(); // nothing to detach from
}

TEST(ObjectPropertyTest, AttachedPropertyAnswersForItsObject) {
  TestScene Scene;
  TestModel Owner("Owner"), Dependent("Dependent");
  Owner.SetScene(&Scene);
  // Dependent refers to Owner, so a property of Owner that referred to Dependent would close a
  // circle.
  Dependent.Refer(&Owner);
  TestProperty Property;
  Owner.RegisterProperty(&Property);
  PObjectProperty::PInterface &I = Property.Interface();
  EXPECT_EQ(I.TopLevelCaption(), "Owner");
  EXPECT_EQ(I.TopLevelImageIndex(), Owner.Interface().ImageIndex());
  EXPECT_EQ(I.Scene(), &Scene);
  EXPECT_TRUE(Property.MustBeExported(0));
  Owner.SetVisibleInRender(false);
  EXPECT_FALSE(Property.MustBeExported(0));
  // The property refers on behalf of its object, which may not refer to what depends on it.
  EXPECT_FALSE(Property.OkToReferTo(&Dependent));

  std::unique_ptr<PObjectProperty> Copy(Property.Clone());
  // The copy starts without a parent although its source is still registered.
  EXPECT_EQ(Copy->Parent(), nullptr);
  Owner.UnregisterProperty(&Property);
}

TEST(ObjectPropertyTest, DetachingHandsThePropertyBack) {
  TestModel Owner("Owner");
  PComment Comment(PropertyInfo());
  Owner.SetComment(&Comment);
  EXPECT_EQ(Comment.Parent(), &Owner);
  // Detaching clears both sides: the comment's parent, and the owner's comment and property set,
  // which returns to null and not to an empty set.
  Comment.Interface().DetachFromParent();
  EXPECT_EQ(Comment.Parent(), nullptr);
  EXPECT_EQ(Owner.Comment(), nullptr);
  EXPECT_EQ(Owner.Properties(), nullptr);
}

TEST(ObjectPropertyTest, InterfaceInfoCopiesItsFields) {
  // The test only carries and compares this address; no dialog exists behind it.
  auto *Popup = reinterpret_cast<TRVLCustomPopupDialog *>(0x40);
  const PObjectPropertyInterfaceInfo Info(
      PObjectPropertyInterfaceInfoInitStruct{3, "global settings", Popup});
  const PObjectPropertyInterfaceInfo Copy(Info);
  for (const PObjectPropertyInterfaceInfo *I : {&Info, &Copy}) {
    EXPECT_EQ(I->ImageIndex, 3);
    EXPECT_EQ(I->Caption, "global settings");
    EXPECT_EQ(I->PopupDialog(), Popup);
    EXPECT_EQ(I->DialogCount(), 0);
    EXPECT_EQ(I->PluginInfo(), nullptr);
  }
}

} // namespace
} // namespace RVL
