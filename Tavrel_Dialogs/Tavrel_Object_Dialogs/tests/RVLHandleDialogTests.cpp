// The handles of the shape dialogs: their table, selection, and drags on plain, animated and
// keyed parameters, with undo, redo and the ends of a drag that never moved.

#include "RVLObjectDialogsTestSupport.h"

#include "Tavrel3D_Managers/RVLSnapper.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBoxDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLConeDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCylinderDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCylindricalBlobComponentDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDiscDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLHeightFieldDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPlaneDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSphereDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSphericalBlobComponentDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSuperEllipsoidDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTorusDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

// Runs Call and expects the check with the quoted condition Text.
void ExpectHandleCheck(const std::function<void()> &Call, const std::string &Text) {
  // Only exceptions derived from std::exception are caught here, so a failed check has to surface
  // as one. Call runs exactly once, and whatever it changed before throwing stays in place for the
  // lines after it.
  try {
    Call();
    ADD_FAILURE() << "no check failed, expected " << Text;
  } catch (const std::exception &Error) {
    // The single quotes are part of the search, so the message must hold the whole condition. A
    // longer condition that merely contains Text does not match, and spelling and case count:
    // "Index" and "index" are different checks.
    EXPECT_NE(std::string(Error.what()).find("'" + Text + "'"), std::string::npos) << Error.what();
  }
}

// One dialog class by its registered name. The number of captions doubles as the expected number
// of handles, so a dialog with unnamed handles still lists one empty string for each.
struct THandleTableRow {
  const char *Name;
  std::vector<std::string> Captions;
  // Whether a caption asked beyond the handles fails "false" (else it is empty).
  bool StrictNames;
};

TEST(HandleDialogs, CaptionsSelectionAndItsChecks) {
  const std::vector<THandleTableRow> Rows = {
      {"RVLBoxDialog_Modeller",
       {"box x length control point", "box y length control point", "box z length control point"},
       true},
      {"RVLConeDialog_Modeller",
       {"cone top radius control point", "cone height control point",
        "cone base radius control point"},
       true},
      {"RVLCylinderDialog_Modeller",
       {"cylinder radius control point", "cylinder height control point"},
       true},
      {"RVLCylindricalBlobComponentDialog_Modeller",
       {"cylinder radius control point", "cylinder height control point"},
       true},
      {"RVLDiscDialog_Modeller", {"disc radius control point", "disc hole control point"}, true},
      {"RVLHeightFieldDialog_Modeller", {"", "", "", ""}, false},
      {"RVLPlaneDialog_Modeller", {"", ""}, false},
      {"RVLSphereDialog_Modeller", {""}, false},
      {"RVLSphericalBlobComponentDialog_Modeller", {""}, false},
      {"RVLSuperEllipsoidDialog_Modeller", {"North-South Exponent", "East-West Exponent"}, true},
      {"RVLTextDialog_Modeller", {""}, false},
      {"RVLTorusDialog_Modeller",
       {"torus major radius control point", "torus minor radius control point"},
       true},
  };
  for (const THandleTableRow &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    // The factory hands over a raw pointer and the unique_ptr takes ownership, so each row's
    // dialog is gone before the next one is made.
    std::unique_ptr<TRVLCustomObjectDialog> Made(NewShapeHandleDialog(Row.Name, nullptr));
    auto *Dialog = dynamic_cast<TRVLCustomInnerTransformDialog *>(Made.get());
    ASSERT_NE(Dialog, nullptr);
    const int Count = static_cast<int>(Row.Captions.size());
    EXPECT_EQ(Dialog->GetInnerControlsCount(), Count);
    EXPECT_FALSE(Dialog->GetMultiSelect());
    for (int I = 0; I < Count; ++I) {
      EXPECT_EQ(Dialog->GetInnerObjectName(I), Row.Captions[I]);
      EXPECT_EQ(Dialog->GetInnerObjectImageIndex(I), -1);
    }
    // Count is the first index past the last handle. Dialogs that name their handles reject it,
    // while those with unnamed handles answer it like any other index.
    if (Row.StrictNames)
      ExpectHandleCheck([&] { Dialog->GetInnerObjectName(Count); }, "false");
    else
      EXPECT_EQ(Dialog->GetInnerObjectName(Count), "");
    // At most one selected handle; a new selection replaces the old one.
    EXPECT_EQ(Dialog->GetSelectionCount(), 0);
    // With several handles this moves the selection from the first to the last. With a single
    // handle it selects index 0 twice, which must still count as one.
    Dialog->Select(0);
    Dialog->Select(Count - 1);
    EXPECT_EQ(Dialog->GetSelectionCount(), 1);
    for (int I = 0; I < Count; ++I)
      EXPECT_EQ(Dialog->GetSelected(I), I == Count - 1);
    // A rejected index must leave the selection alone: the Deselect(Count - 1) further down passes
    // only if the last handle is still selected.
    ExpectHandleCheck([&] { Dialog->Select(Count); }, "Index > -1 && Index < InnerControlsCount");
    ExpectHandleCheck([&] { Dialog->GetSelected(-1); }, "index > -1 && index < InnerControlsCount");
    // Deselecting needs the index of the selected handle. With one handle, index 0 is the selected
    // one and the call would succeed, so the check can only be provoked with two or more.
    if (Count > 1)
      ExpectHandleCheck([&] { Dialog->Deselect(0); },
                        "FInnerObjectIndex != -1 && FInnerObjectIndex == Index");
    Dialog->Deselect(Count - 1);
    EXPECT_EQ(Dialog->GetSelectionCount(), 0);
    // The main window's instance keeps the shape's title.
    EXPECT_FALSE(Made->Caption.isEmpty());
  }
  // A name the factory has no handle dialog for gives null instead of a failed check, so callers
  // have to test the result.
  EXPECT_EQ(NewShapeHandleDialog("RVLShapeDialog_Modeller", nullptr), nullptr);
}

// One drag without snapping: a handle of a new shape moved by (DX, DY, DZ).
struct TDragRow {
  const char *Title;
  // Rows hold factories instead of objects, so that every drag gets a new dialog and a new shape
  // and no row sees what another left behind.
  std::function<TRVLHandleDialog *()> NewDialog;
  std::function<PModel *(TShapeScene &)> NewShape;
  int Handle;
  float DX, DY, DZ;
  // Reduces the result to one number. A row that must watch two values packs them together, such
  // as x + 10 * y for the box.
  std::function<double(PModel *)> Read;
  double Expected;
};

// T has to be named by the caller, because it cannot be deduced from a lambda passed as a
// std::function. Set is captured by value, so the returned function stays usable after this call
// and can serve several rows.
template <class T> std::function<PModel *(TShapeScene &)> MakeShape(std::function<void(T &)> Set) {
  return [Set](TShapeScene &Scene) -> PModel * {
    T *Shape = Scene.Add<T>("Shape1");
    Set(*Shape);
    return Shape;
  };
}

// A blob component in a blob of the scene.
template <class T>
std::function<PModel *(TShapeScene &)> MakeComponent(std::function<void(T &)> Set) {
  return [Set](TShapeScene &Scene) -> PModel * {
    // The blob is created while the arguments are evaluated, so the parent exists before the
    // component is added to it.
    T *Shape = Scene.Add<T>("Shape1", Scene.Add<PBlob>("Blob1"));
    Set(*Shape);
    return Shape;
  };
}

// The returned function gives out an owning raw pointer, and whoever calls it must take charge of
// the dialog.
template <class T> std::function<TRVLHandleDialog *()> MakeDialog() {
  return [] { return new T(); };
}

// The cast is unchecked: T must be the type that the same row's NewShape builds, or the read is
// undefined behaviour.
template <class T> std::function<double(PModel *)> Read(std::function<double(T &)> Get) {
  return [Get](PModel *Shape) { return Get(static_cast<T &>(*Shape)); };
}

TEST(HandleDialogs, DragsSetTheValueFromTheStartAndTheMembersRules) {
  // Frame -1 sets the plain, unanimated value, which the rows then read back at frame 0. The
  // starting values matter to the expected numbers: the x handle moved by 0.5 gives 2 + 2 * 0.5 =
  // 3.
  const auto Box = MakeShape<PBox>([](PBox &B) {
    B.LengthX().SetValue(2, -1);
    B.LengthY().SetValue(2, -1);
  });
  const auto Cone = MakeShape<PCone>([](PCone &C) {
    C.TopRadius().SetValue(0.5, -1);
    C.BaseRadius().SetValue(1, -1);
    C.Height().SetValue(2, -1);
  });
  // The radii limit each other. Pulling the rim by -0.9 would give 0.1, inside the hole of 0.5, so
  // it stops just above 0.5. Pushing the hole by 2 would give 2.5, so it stops just below the rim
  // at 1.
  const auto Disc = MakeShape<PDisc>([](PDisc &D) {
    D.Radius().SetValue(1, -1);
    D.HoleRadius().SetValue(0.5, -1);
  });
  // Moving the major radius by 0.25 gives 1 and must leave the minor one at 0.25, which the row
  // reads as 10 * 1 + 0.25 = 10.25.
  const auto Torus = MakeShape<PTorus>([](PTorus &T) {
    T.MajorRadius().SetValue(0.75, -1);
    T.MinorRadius().SetValue(0.25, -1);
  });
  const auto Super = MakeShape<PSuperEllipsoid>([](PSuperEllipsoid &S) {
    S.NorthSouthExponent().SetValue(1, -1);
    S.EastWestExponent().SetValue(1, -1);
  });
  const auto NS =
      Read<PSuperEllipsoid>([](PSuperEllipsoid &S) { return S.NorthSouthExponent().Value(0); });
  const auto EW =
      Read<PSuperEllipsoid>([](PSuperEllipsoid &S) { return S.EastWestExponent().Value(0); });
  // The square root of one half, so a point at (H, H) lies at distance 1 from the origin. The
  // expected exponent is 1 - 2 * log2(distance): 1 at rest, and about 1.77 after moving one
  // coordinate by -1, at distance 0.765. Moving both by H gives distance 2 and a result of -1,
  // which is held at 0.001. A move of -2 carries the handle past the origin, where the exponent is
  // 10 whatever the distance.
  const double H = 0.7071067811865476;
  const std::vector<TDragRow> Rows = {
      {"box x by twice dx", MakeDialog<TRVLBoxDialog>(), Box, 0, 0.5f, 3, 3,
       Read<PBox>([](PBox &B) { return B.LengthX().Value(0); }), 3},
      {"box y keeps x", MakeDialog<TRVLBoxDialog>(), Box, 1, 0.5f, 0.25f, 3,
       Read<PBox>([](PBox &B) { return B.LengthX().Value(0) + 10 * B.LengthY().Value(0); }),
       2 + 25},
      {"cone top radius ignores dy", MakeDialog<TRVLConeDialog>(), Cone, 0, 0, 1, 0,
       Read<PCone>([](PCone &C) { return C.TopRadius().Value(0); }), 0.5},
      {"cone height by twice dy", MakeDialog<TRVLConeDialog>(), Cone, 1, 0, 0.25f, 0,
       Read<PCone>([](PCone &C) { return C.Height().Value(0); }), 2.5},
      {"cone base radius by dx", MakeDialog<TRVLConeDialog>(), Cone, 2, 0.25f, 0, 0,
       Read<PCone>([](PCone &C) { return C.BaseRadius().Value(0); }), 1.25},
      {"cylinder height", MakeDialog<TRVLCylinderDialog>(),
       MakeShape<PCylinder>([](PCylinder &C) { C.Height().SetValue(1, -1); }), 1, 0, 0.5f, 0,
       Read<PCylinder>([](PCylinder &C) { return C.Height().Value(0); }), 2},
      {"cylindrical component radius", MakeDialog<TRVLCylindricalBlobComponentDialog>(),
       MakeComponent<PCylindricalBlobComponent>(
           [](PCylindricalBlobComponent &C) { C.Radius().SetValue(1, -1); }),
       0, -0.25f, 0, 0, Read<PCylindricalBlobComponent>([](PCylindricalBlobComponent &C) {
         return C.Radius().Value(0);
       }),
       0.75},
      {"disc radius into the hole", MakeDialog<TRVLDiscDialog>(), Disc, 0, -0.9f, 0, 0,
       Read<PDisc>([](PDisc &D) { return D.Radius().Value(0); }), 0.500001},
      {"disc hole past the rim", MakeDialog<TRVLDiscDialog>(), Disc, 1, 2, 0, 0,
       Read<PDisc>([](PDisc &D) { return D.HoleRadius().Value(0); }), 0.999999},
      {"height field from any corner", MakeDialog<TRVLHeightFieldDialog>(),
       MakeShape<PHeightField>([](PHeightField &F) { F.WaterLevel().SetValue(0.25, -1); }), 3, 5,
       0.5f, 5, Read<PHeightField>([](PHeightField &F) { return F.WaterLevel().Value(0); }), 0.75},
      {"plane keeps at least 1", MakeDialog<TRVLPlaneDialog>(), MakeShape<PPlane>([](PPlane &) {}),
       0, -50, 0, 0, Read<PPlane>([](PPlane &P) { return P.XExtents(); }), 1},
      {"plane z by dz", MakeDialog<TRVLPlaneDialog>(),
       MakeShape<PPlane>([](PPlane &P) { P.SetZExtents(2); }), 1, 9, 9, 1.5f,
       Read<PPlane>([](PPlane &P) { return P.ZExtents(); }), 3.5},
      {"sphere by dx only", MakeDialog<TRVLSphereDialog>(),
       MakeShape<PSphere>([](PSphere &S) { S.Radius().SetValue(1, -1); }), 0, 0.5f, 3, -2,
       Read<PSphere>([](PSphere &S) { return S.Radius().Value(0); }), 1.5},
      {"spherical component radius", MakeDialog<TRVLSphericalBlobComponentDialog>(),
       MakeComponent<PSphericalBlobComponent>(
           [](PSphericalBlobComponent &S) { S.Radius().SetValue(1, -1); }),
       0, 0.5f, 0, 0, Read<PSphericalBlobComponent>([](PSphericalBlobComponent &S) {
         return S.Radius().Value(0);
       }),
       1.5},
      {"torus major keeps the tube", MakeDialog<TRVLTorusDialog>(), Torus, 0, 0.25f, 1, 1,
       Read<PTorus>(
           [](PTorus &T) { return T.MajorRadius().Value(0) * 10 + T.MinorRadius().Value(0); }),
       10.25},
      {"torus minor", MakeDialog<TRVLTorusDialog>(), Torus, 1, 0.25f, 0, 0,
       Read<PTorus>([](PTorus &T) { return T.MinorRadius().Value(0); }), 0.5},
      {"superellipsoid still", MakeDialog<TRVLSuperEllipsoidDialog>(), Super, 0, 0, 0, 0, NS, 1},
      {"superellipsoid east-west to distance 2", MakeDialog<TRVLSuperEllipsoidDialog>(), Super, 1,
       static_cast<float>(H), 5, static_cast<float>(H), EW, 0.001},
      {"superellipsoid north-south inward", MakeDialog<TRVLSuperEllipsoidDialog>(), Super, 0, 0, -1,
       0, NS, 1.0 - 2.0 * std::log2(std::sqrt(H * H + (H - 1) * (H - 1)))},
      {"superellipsoid past the origin", MakeDialog<TRVLSuperEllipsoidDialog>(), Super, 0, 0, -2, 0,
       NS, 10},
  };
  for (const TDragRow &Row : Rows) {
    SCOPED_TRACE(Row.Title);
    TShapeScene Scene;
    PModel *Shape = Row.NewShape(Scene);
    std::unique_ptr<TRVLHandleDialog> Dialog(Row.NewDialog());
    THost Host(*Dialog);
    // The target is set before the handle is selected, since a change of target drops the
    // selection.
    Dialog->SetEditionTarget(Shape);
    Dialog->Select(Row.Handle);
    Dialog->DoOnStartMouseEdition(0);
    // An earlier move does not add up: each starts from the value the drag began with.
    Dialog->DoOnMouseEdition(7, 7, 7, 0);
    // For the first row the earlier move took the length to 2 + 2 * 7 = 16. This one must bring it
    // to 3, not to 17.
    Dialog->DoOnMouseEdition(Row.DX, Row.DY, Row.DZ, 0);
    Dialog->DoOnFinishMouseEdition();
    EXPECT_NEAR(Row.Read(Shape), Row.Expected, 1e-4);
    // Two moves make one undo step. That also holds for rows that end on their starting value,
    // such as the cone's top radius moved only in y: what counts is that a move came, not that the
    // value differs.
    EXPECT_EQ(Host.Undos(), std::vector<std::string>{"Edit Object Shape1"});
  }
}

// A box whose x length is animated: keys at frames 0 and 10.
class HandleDragKeys : public testing::Test {
protected:
  // Box is made from Scene and Host from Dialog, so this relies on the members being declared in
  // that order. Members are initialised in declaration order, whatever the order written here.
  HandleDragKeys() : Box(Scene.Add<PBox>("Box1")), Host(Dialog) {
    // The length runs from 1 to 3 over ten frames, so it is 2 at frame 5, where there is no key.
    // Handle 0 changes it by twice dx.
    Sequence = Animate(Box->LengthX(), {{0, 1}, {10, 3}});
    Dialog.SetEditionTarget(Box);
    Dialog.Select(0);
  }

  TShapeScene Scene;
  PBox *Box;
  TRVLBoxDialog Dialog;
  THost Host;
  PFloatSequence *Sequence;
};

TEST_F(HandleDragKeys, AKeyCreatedAtTheStartIsUndoneAndTheSameKeyComesBack) {
  Dialog.DoOnStartMouseEdition(5);
  // The pointer is kept to compare object identity after the redo. The key exists from the press
  // on, before any move.
  PKey *Created = Sequence->GetKey(5);
  ASSERT_NE(Created, nullptr);
  // The new key takes the interpolated value, so making it does not alter the animation.
  EXPECT_DOUBLE_EQ(Box->LengthX().Value(5), 2);
  Dialog.DoOnMouseEdition(0.25f, 0, 0, 5);
  Dialog.DoOnMouseEdition(0.5f, 0, 0, 5);
  Dialog.DoOnFinishMouseEdition();
  // Only the last move counts: 2 + 2 * 0.5 = 3. Adding up both moves would give 3.5.
  EXPECT_DOUBLE_EQ(Box->LengthX().Value(5), 3);
  // Nothing is reported at the press. The first move announces the added key through the key
  // count, and the second reports only a changed key.
  EXPECT_EQ(Host.Log,
            (TLog{"change Box1 redraw", "key count Box1", "change Box1 redraw", "key Box1"}));
  EXPECT_EQ(Host.Undos(), std::vector<std::string>{"Edit Object Box1"});
  Host.Log.clear();
  Host.Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(5));
  EXPECT_EQ(Host.Log, (TLog{"change Box1 redraw", "key count Box1"}));
  Host.Manager.Redo(1);
  // Redo puts back the very key object that undo took out, not an equal copy, so a pointer taken
  // before the undo is valid again.
  EXPECT_EQ(Sequence->GetKey(5), Created);
  EXPECT_DOUBLE_EQ(Box->LengthX().Value(5), 3);
}

TEST_F(HandleDragKeys, AKeyedFrameReportsKeyChangesOnly) {
  // Frame 10 already has a key with value 3, so the press adds none and the log below holds no key
  // count entry.
  Dialog.DoOnStartMouseEdition(10);
  Dialog.DoOnMouseEdition(0.5f, 0, 0, 10);
  Dialog.DoOnMouseEdition(1, 0, 0, 10);
  Dialog.DoOnFinishMouseEdition();
  EXPECT_DOUBLE_EQ(Box->LengthX().Value(10), 5);
  EXPECT_EQ(Host.Log, (TLog{"change Box1 redraw", "key Box1", "change Box1 redraw", "key Box1"}));
  Host.Manager.Undo(1);
  EXPECT_DOUBLE_EQ(Box->LengthX().Value(10), 3);
  // Undo restores the value but keeps the key, because this drag did not create it.
  EXPECT_TRUE(Sequence->HasKey(10));
}

TEST_F(HandleDragKeys, PressAndReleaseLeavesNothing) {
  Dialog.DoOnStartMouseEdition(5);
  // This shows that the press really made a key. Without it, the check after the release would
  // also pass if nothing had ever been added.
  EXPECT_TRUE(Sequence->HasKey(5));
  Dialog.DoOnFinishMouseEdition();
  EXPECT_FALSE(Sequence->HasKey(5));
  EXPECT_TRUE(Host.Undos().empty());
  EXPECT_TRUE(Host.Log.empty());
  EXPECT_EQ(Dialog.Command, nullptr);
  // A release without a drag does nothing either.
  Dialog.DoOnFinishMouseEdition();
  EXPECT_TRUE(Host.Undos().empty());
}

TEST_F(HandleDragKeys, ADragCutShortEndsAsAReleaseWithoutAMove) {
  PBox *Other = Scene.Add<PBox>("Box2");
  Dialog.DoOnStartMouseEdition(5);
  Dialog.DoOnMouseEdition(1, 0, 0, 5);
  Host.Log.clear();
  // Changing the target in the middle of a drag takes the drag back: the key made at the press
  // goes, and the length returns from 4 to the interpolated 2. No undo step and no notice may come
  // of it, which is why the log is cleared just before.
  Dialog.SetEditionTarget(Other);
  EXPECT_FALSE(Sequence->HasKey(5));
  EXPECT_DOUBLE_EQ(Box->LengthX().Value(5), 2);
  EXPECT_EQ(Dialog.GetSelectionCount(), 0);
  EXPECT_TRUE(Host.Undos().empty());
  EXPECT_TRUE(Host.Log.empty());
  // The next drag starts cleanly.
  Dialog.Select(0);
  Dialog.DoOnStartMouseEdition(0);
  Dialog.DoOnMouseEdition(1, 0, 0, 0);
  Dialog.DoOnFinishMouseEdition();
  // The new box starts with a length of 1, so the result is 1 + 2 * 1 = 3. A leftover start value
  // from the first box would show up here.
  EXPECT_DOUBLE_EQ(Other->LengthX().Value(0), 3);
  // A dialog that dies in a drag takes it back too.
  {
    // This dialog has no host attached, so taking the drag back in its destructor cannot depend on
    // one. Box and its sequence outlive the inner scope and can be inspected afterwards.
    TRVLBoxDialog Short;
    Short.SetEditionTarget(Box);
    Short.Select(0);
    Short.DoOnStartMouseEdition(5);
    Short.DoOnMouseEdition(1, 0, 0, 5);
    EXPECT_TRUE(Sequence->HasKey(5));
  }
  EXPECT_FALSE(Sequence->HasKey(5));
  EXPECT_DOUBLE_EQ(Box->LengthX().Value(5), 2);
}

TEST(HandleDialogs, StartsWithoutAHandleAndOpenDragsAreChecked) {
  TShapeScene Scene;
  TRVLSphereDialog Sphere;
  Sphere.SetEditionTarget(Scene.Add<PSphere>("Sphere1"));
  // Without a selected handle the sphere dialog fails a check at the press, whereas the torus
  // dialog below ignores the press and leaves Command null.
  ExpectHandleCheck([&] { Sphere.DoOnStartMouseEdition(0); }, "false");
  ExpectHandleCheck([&] { Sphere.DoOnMouseEdition(1, 0, 0, 0); }, "Command != NULL");
  TRVLTorusDialog Torus;
  Torus.SetEditionTarget(Scene.Add<PTorus>("Torus1"));
  Torus.DoOnStartMouseEdition(0);
  EXPECT_EQ(Torus.Command, nullptr);
  Torus.Select(1);
  Torus.DoOnStartMouseEdition(0);
  // A drag must be finished before the next one starts. The failed start leaves the first drag
  // open, so it is still released below.
  ExpectHandleCheck([&] { Torus.DoOnStartMouseEdition(0); }, "Command == NULL");
  Torus.DoOnFinishMouseEdition();
  TRVLBoxDialog Box;
  // A target of the wrong type is accepted, and so is selecting a handle on it. The type is first
  // checked when a drag starts.
  Box.SetEditionTarget(Scene.Add<PCone>("Cone1"));
  Box.Select(0);
  ExpectHandleCheck([&] { Box.DoOnStartMouseEdition(0); }, "ABox != NULL");
}

TEST(HandleDialogs, SnappingGoesThroughTheSnapper) {
  TShapeScene Scene;
  auto *Cylinder = Scene.Add<PCylinder>("Cylinder1");
  Cylinder->Radius().SetValue(1, -1);
  // Declared before the dialog because the callback captures it by reference, so it is destroyed
  // after the dialog that calls it.
  TRVLSnapper Snapper;
  Snapper.SetEnabled(true);
  Snapper.ScalarControlPoint().SetQuantize(true);
  Snapper.ScalarControlPoint().SetStep(0.25);
  Snapper.ScalarControlPoint().SetSnap(false);
  TRVLCylinderDialog Dialog;
  Dialog.OnRequestSnapQuantize = [&](TRVLCustomSnapper::PSnapType Type, double &Value,
                                     double Offset) { Snapper.SnapQuantize(Type, Value, Offset); };
  Dialog.SetEditionTarget(Cylinder);
  Dialog.Select(0);
  Dialog.DoOnStartMouseEdition(0);
  Dialog.DoOnMouseEdition(0.6f, 0, 0, 0);
  // The radius would be 1 + 0.6 = 1.6, and the nearest quarter is 1.5. Since 1.5 is exact in
  // binary, the strict comparison holds although 0.6f is not exact.
  EXPECT_DOUBLE_EQ(Cylinder->Radius().Value(0), 1.5);
  Dialog.DoOnFinishMouseEdition();
}

TEST(HandleDialogs, DragsOfEveryShapeEvaluateTheirParentAnew) {
  // A height field in a CSG object: its drag drops the evaluated result, as the solids' drags
  // do.
  TShapeScene Scene;
  auto *Csg = Scene.Add<PCSG>("Csg1");
  Scene.Add<PBox>("Box1", Csg);
  auto *Field = Scene.Add<PHeightField>("Field1", Csg);
  PProgressReporter Reporter;
  Csg->Evaluate(Reporter, 0);
  // The evaluated state has to be there first, otherwise the last check would pass without the
  // drag having dropped anything.
  ASSERT_TRUE(Csg->Evaluated());
  TRVLHeightFieldDialog Dialog;
  Dialog.SetEditionTarget(Field);
  Dialog.Select(0);
  Dialog.DoOnStartMouseEdition(0);
  // The move is in y, the direction that changes a height field's water level.
  Dialog.DoOnMouseEdition(0, 0.25f, 0, 0);
  Dialog.DoOnFinishMouseEdition();
  EXPECT_FALSE(Csg->Evaluated());
}

} // namespace
} // namespace RVL
