// The inverse-kinematics property on its own and in the groups that carry it, and the solver
// that turns a chain of such groups toward a target.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using AnimationTest::FailsCheck;
using AnimationTest::Le;
using AnimationTest::LeBool;
using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

// Installing the factories here lets a test create a model with no setup of its own. The caller
// owns the returned pointer until a unique_ptr or a parent group takes it.
template <class T> T *IkMake(std::uint32_t Id, const std::string &Name) {
  SceneFileTest::InstallFactories();
  return CreateModel<T>(Id, Name);
}

// The property starts out unbound: its target transform is null until a group takes it. A test
// that hands it to a group must release the unique_ptr, as the group then owns it.
std::unique_ptr<PIk> NewIk() {
  SceneFileTest::InstallFactories();
  return std::unique_ptr<PIk>(SceneFileTest::CreateProperty<PIk>(idIk));
}

// The cast is unchecked, so the shape must be one whose transform is a PPointTransform. Values set
// at frame -1 on parameters without a track also hold at the frames the solver tests read, such as
// 0.
void Place(PCustomShape &Shape, double X, double Y, double Z) {
  auto &T = static_cast<PPointTransform &>(Shape.Transform());
  T.Translation().X()->SetValue(X, -1);
  T.Translation().Y()->SetValue(Y, -1);
  T.Translation().Z()->SetValue(Z, -1);
}

// Starts from the identity and lets the object load its whole chain of transforms for the frame.
// The point (0, 0, 0, 1) sent through M is its fourth column, so the position is read from there.
Vector3D WorldOrigin(const PObject &Object, int Frame) {
  Matrix4D M(1.0);
  Object.LoadModelViewMatrix(nullptr, M, Frame);
  return Vector3D(M[0][3], M[1][3], M[2][3]);
}

TEST(Ik, SettersKeepTheLimitsOrderedAndTheDampingInRange) {
  auto Ik = NewIk();
  EXPECT_EQ(Ik->MaxX(), 360.0);
  EXPECT_EQ(Ik->MinZ(), -360.0);
  EXPECT_FALSE(Ik->ConstrainedY() || Ik->LockedZ());
  EXPECT_EQ(Ik->DampingX(), 0.0);
  EXPECT_EQ(Ik->TargetTransform(), nullptr);
  // The maximum cannot pass below the minimum: -400 against a minimum of -360 is held at -360.
  Ik->SetMaxX(-400);
  EXPECT_EQ(Ik->MaxX(), -360.0);
  // The maximum has to go back up first. With it still at -360, the next call would hold the
  // minimum at -360 and not at the expected 360.
  Ik->SetMaxX(360);
  Ik->SetMinX(500);
  EXPECT_EQ(Ik->MinX(), 360.0);
  // Equal limits are allowed, which pins the axis to one value.
  Ik->SetMinY(10);
  Ik->SetMaxY(10);
  EXPECT_EQ(Ik->MaxY(), 10.0);
  const struct { double In, Out; } Damping[] = {{-0.2, 0.0}, {1.7, 1.0}, {0.25, 0.25}};
  for (const auto &Case : Damping) {
    SCOPED_TRACE(Case.In);
    Ik->SetDampingY(Case.In);
    EXPECT_EQ(Ik->DampingY(), Case.Out);
  }
}

TEST(Ik, ChunkHoldsTheFifteenSettingsInOrder) {
  auto Ik = NewIk();
  Ik->SetMinZ(-30);
  Ik->SetMaxZ(45);
  Ik->SetConstrainedY(true);
  Ik->SetDampingX(0.5);
  Ik->SetLockedZ(true);
  const std::string Body = AnimationTest::SaveBody(*Ik);
  // The order is the three maxima, three minima, constrained flags, dampings, then locked flags,
  // each as x, y, z. Nine doubles of 8 bytes and six flags of 2 bytes give 72 + 12 = 84 bytes.
  const std::string Expected = Le(360.0) + Le(360.0) + Le(45.0) + Le(-360.0) + Le(-360.0) +
                               Le(-30.0) + LeBool(false) + LeBool(true) + LeBool(false) + Le(0.5) +
                               Le(0.0) + Le(0.0) + LeBool(false) + LeBool(false) + LeBool(true);
  EXPECT_EQ(Body.size(), 84u);
  EXPECT_EQ(Body, Expected);

  auto Back = NewIk();
  // Saving the reloaded property and comparing the bytes checks all fifteen settings at once.
  AnimationTest::LoadChunk(AnimationTest::SaveChunk(*Ik), *Back, 10480);
  EXPECT_EQ(AnimationTest::SaveBody(*Back), Body);

  // Older files carry no settings; a stored maximum below its minimum is raised to it.
  auto Old = NewIk();
  // 10089 is read as a format without settings, so the empty body loads and the defaults stay.
  // 10090, used below, is read with all fifteen.
  AnimationTest::LoadChunk(AnimationTest::MakeChunk(idIk, [](PFiler &) {}), *Old, 10089);
  EXPECT_EQ(Old->MaxX(), 360.0);
  // Only z is crossed here: maximum -50, minimum -20. Loading keeps the minimum and lifts the
  // maximum to -20.
  const std::string Crossed = AnimationTest::MakeChunk(idIk, [](PFiler &F) {
    F << 360.0 << 360.0 << -50.0 << -360.0 << -360.0 << -20.0;
    F << false << false << false << 0.0 << 0.0 << 0.0 << false << false << false;
  });
  auto Raised = NewIk();
  AnimationTest::LoadChunk(Crossed, *Raised, 10090);
  EXPECT_EQ(Raised->MaxZ(), -20.0);
  EXPECT_EQ(Raised->MinZ(), -20.0);
}

TEST(Ik, IncrementsSkipLockedAxesAndClampConstrainedOnes) {
  std::unique_ptr<PLightGroup> Group(IkMake<PLightGroup>(idLightGroup, "Arm"));
  auto Ik = NewIk();
  Group->SetIk(Ik.get());
  // The unique_ptr lets go only after SetIk has returned, so a throw in SetIk would still free the
  // property. From here the group owns it and Held merely points to it.
  PIk *Held = Ik.release();
  EXPECT_EQ(Held->TargetTransform(), &Group->Transform());
  Held->SetLockedY(true);
  Held->SetConstrainedX(true);
  Held->SetMinX(-30);
  Held->SetMaxX(30);
  // From 25 an increment of 10 would give 35, which the constrained x axis cuts to 30. Locked y
  // ignores its increment, and free z takes the full 10.
  Group->Transform().Rotation().X()->SetValue(25, -1);
  Held->AddRotationIncrements(10, 10, 10, -1);
  EXPECT_EQ(Group->Transform().Rotation().X()->Value(-1), 30.0);
  EXPECT_EQ(Group->Transform().Rotation().Y()->Value(-1), 0.0);
  EXPECT_EQ(Group->Transform().Rotation().Z()->Value(-1), 10.0);
  // Unconstrained axes are not limited at all.
  Held->AddRotationIncrements(0, 0, 400, -1);
  EXPECT_EQ(Group->Transform().Rotation().Z()->Value(-1), 410.0);

  // A clone copies the settings but neither parent nor target transform. Until a group takes it,
  // asking it for a rotation matrix fails the check below.
  std::unique_ptr<PIk> Clone(static_cast<PIk *>(Held->Clone()));
  EXPECT_EQ(Clone->TargetTransform(), nullptr);
  EXPECT_EQ(Clone->Parent(), nullptr);
  EXPECT_TRUE(Clone->LockedY());
  Matrix4D M(1.0);
  EXPECT_TRUE(
      FailsCheck([&] { Clone->LoadZRotationMatrix(M, 0); }, "FTargetTransform != NULL", "RVLIk"));
  // The property is for editing only: exporting the group that holds it leaves no trace of it in
  // the POV text.
  PPovStream S;
  Group->DoExportPov(S);
  EXPECT_EQ(S.Text().find("ik"), std::string::npos);
}

TEST(Ik, OnlyGroupsTakeOneEach) {
  std::unique_ptr<PSphere> Sphere(IkMake<PSphere>(idSphere, "Ball"));
  auto Ik = NewIk();
  // CanInsertTo reports the refusal as a result, while InsertTo throws for the same pair. The
  // occupied case below follows the same pattern.
  EXPECT_EQ(Ik->Interface().CanInsertTo(Sphere->Interface()), irNotAccepted);
  EXPECT_EQ(AnimationTest::ExceptionMessage([&] { Ik->Interface().InsertTo(Sphere->Interface()); }),
            "unknown rhs property");

  std::unique_ptr<PCSG> Csg(IkMake<PCSG>(idCSG, "Cut"));
  std::unique_ptr<PLightGroup> Group(IkMake<PLightGroup>(idLightGroup, "Lit"));
  for (PObject *Holder : {static_cast<PObject *>(Csg.get()), static_cast<PObject *>(Group.get())}) {
    SCOPED_TRACE(Holder->Name());
    auto First = NewIk();
    EXPECT_EQ(First->Interface().CanInsertTo(Holder->Interface()), irOk);
    First->Interface().InsertTo(Holder->Interface());
    PIk *Held = First.release();
    EXPECT_EQ(Holder->Ik(), Held);
    EXPECT_EQ(Held->Parent(), Holder);
    EXPECT_NE(Held->TargetTransform(), nullptr);
    std::vector<PObjectProperty *> Properties;
    Holder->Interface().GetProperties(Properties);
    ASSERT_FALSE(Properties.empty());
    // The group lists its IK property ahead of any other, and the "ik" verb is off while the
    // single place is taken.
    EXPECT_EQ(Properties.front(), Held);
    EXPECT_FALSE(Holder->Interface().GetVerbStatus("ik"));

    auto Second = NewIk();
    EXPECT_EQ(Second->Interface().CanInsertTo(Holder->Interface()), irOccupied);
    EXPECT_EQ(
        AnimationTest::ExceptionMessage([&] { Second->Interface().InsertTo(Holder->Interface()); }),
        "property overwrite attempt");
    EXPECT_EQ(Holder->Ik(), Held);

    // Removal unbinds the property and gives it back to the caller, so a unique_ptr must pick it
    // up at once.
    Holder->RemoveProperty(Held);
    std::unique_ptr<PIk> Removed(Held);
    EXPECT_EQ(Holder->Ik(), nullptr);
    EXPECT_EQ(Removed->TargetTransform(), nullptr);
    EXPECT_EQ(Removed->Parent(), nullptr);
    // Put back because the clone checks after the loop need both groups to hold a property again.
    Holder->Interface().InsertIk(*Removed);
    Removed.release();
  }
  // Clones carry a clone of the property, bound to the clone's own transform.
  std::unique_ptr<PModel> CsgCopy(Csg->Clone());
  ASSERT_NE(CsgCopy->Ik(), nullptr);
  EXPECT_NE(CsgCopy->Ik(), Csg->Ik());
  // If the clone's property still pointed at the source's transform, solving on the copy would
  // turn the original group.
  EXPECT_EQ(CsgCopy->Ik()->TargetTransform(), &static_cast<PCSG &>(*CsgCopy).Transform());
  std::unique_ptr<PModel> GroupCopy(Group->Clone());
  ASSERT_NE(GroupCopy->Ik(), nullptr);
  EXPECT_EQ(GroupCopy->Ik()->TargetTransform(),
            &static_cast<PLightGroup &>(*GroupCopy).Transform());
}

TEST(Ik, SceneFileBringsBackTheGroupsProperties) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Csg = AddTopLevel(Scene, IkMake<PCSG>(idCSG, "Cut"));
  auto *Group = AddTopLevel(Scene, IkMake<PLightGroup>(idLightGroup, "Lit"));
  auto *Lamp = IkMake<PLight>(idLight, "Lamp");
  Lamp->SetScene(&Scene);
  Group->AddChild(Lamp);
  auto CsgIk = NewIk();
  // Each group gets a different setting that is not the default, so a freshly made or swapped
  // property would not pass the checks after loading.
  CsgIk->SetDampingZ(0.75);
  Csg->SetIk(CsgIk.release());
  auto GroupIk = NewIk();
  GroupIk->SetLockedX(true);
  Group->SetIk(GroupIk.release());
  Group->SetOverrideChildrenColor(true);

  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("ik_groups", Bytes);
  PSceneFileRefusal Refusal;
  auto Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr);
  auto *BackCsg = dynamic_cast<PCSG *>(Loaded->Scene()->Model("Cut"));
  auto *BackGroup = dynamic_cast<PLightGroup *>(Loaded->Scene()->Model("Lit"));
  ASSERT_TRUE(BackCsg != nullptr && BackGroup != nullptr);
  ASSERT_NE(BackCsg->Ik(), nullptr);
  EXPECT_EQ(BackCsg->Ik()->DampingZ(), 0.75);
  // The binding to a transform is not among the fifteen saved settings, so loading has to make it
  // anew, to the loaded group's own transform.
  EXPECT_EQ(BackCsg->Ik()->TargetTransform(), &BackCsg->Transform());
  ASSERT_NE(BackGroup->Ik(), nullptr);
  EXPECT_TRUE(BackGroup->Ik()->LockedX());
  EXPECT_TRUE(BackGroup->OverrideChildrenColor());
  EXPECT_EQ(BackGroup->ChildCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// The solver

// A light group at (1, 0, 0) with IK on Z only, holding a member at (2, 0, 0) of the group, so
// that the member swings on a circle of radius 2 about the group's Z axis.
struct Arm {
  // Locking x and y leaves one degree of freedom. At angle 0 the hand is at (3, 0, 0) in world
  // space, and a turn of z by t degrees takes it to (1 + 2 cos t, 2 sin t, 0).
  Arm() {
    Group.reset(IkMake<PLightGroup>(idLightGroup, "Arm"));
    Place(*Group, 1.0, 0.0, 0.0);
    auto NewOne = NewIk();
    NewOne->SetLockedX(true);
    NewOne->SetLockedY(true);
    Group->SetIk(NewOne.release());
    Hand = IkMake<PSphere>(idSphere, "Hand");
    Place(*Hand, 2.0, 0.0, 0.0);
    Group->AddChild(Hand);
  }
  PIk &Ik() { return *Group->Ik(); }
  PFloatParameter &Z() { return *Group->Transform().Rotation().Z(); }

  std::unique_ptr<PLightGroup> Group;
  // Owned by Group once added as its child, so it is not deleted here.
  PSphere *Hand;
};

TEST(IkEvaluator, SwingsOneAxisOntoATargetOnItsCircle) {
  Arm A;
  const double Angle = 60.0 * M_PI / 180.0;
  // At 60 degrees this is about (2, 1.732, 0), a point the hand can reach exactly, so the z angle
  // has one expected answer.
  const Vector3D Target(1.0 + 2.0 * std::cos(Angle), 2.0 * std::sin(Angle), 0.0);
  auto &Evaluator = PInverseKinematicsEvaluator::Evaluator();
  EXPECT_TRUE(Evaluator.TakeToTarget(A.Hand, Target, Vector3D(0, 0, 1), 0));
  const Vector3D Reached = WorldOrigin(*A.Hand, 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(Reached[i], Target[i], 0.001);
  EXPECT_NEAR(A.Z().Value(0), 60.0, 0.1);
  EXPECT_EQ(A.Group->Transform().Rotation().X()->Value(0), 0.0);
  // The working arrays exist only during a solve. A null JacobianTranspose marks the evaluator as
  // idle, which the next call depends on.
  EXPECT_EQ(Evaluator.JacobianTranspose, nullptr);

  // Already there: true at once and nothing changes.
  const double Before = A.Z().Value(0);
  EXPECT_TRUE(Evaluator.TakeToTarget(A.Hand, Reached, 0));
  EXPECT_EQ(A.Z().Value(0), Before);
}

TEST(IkEvaluator, WithoutAChainNothingChanges) {
  std::unique_ptr<PLightGroup> Plain(IkMake<PLightGroup>(idLightGroup, "Plain"));
  auto *Ball = IkMake<PSphere>(idSphere, "Ball");
  Plain->AddChild(Ball);
  auto &Evaluator = PInverseKinematicsEvaluator::Evaluator();
  EXPECT_FALSE(Evaluator.TakeToTarget(Ball, Vector3D(3, 3, 3), 0));

  // A chain whose only link lies on a locked layer is no chain either.
  Arm A;
  PLayer Layer;
  Layer.SetLocked(true);
  A.Group->SetLayer(&Layer);
  EXPECT_FALSE(Evaluator.TakeToTarget(A.Hand, Vector3D(0, 2, 0), 0));
  EXPECT_EQ(A.Z().Value(0), 0.0);
  // Brings the link back into the chain. It also matters for lifetime: Layer is declared after A
  // and destroyed before it, so the group must not be left pointing to it.
  A.Group->SetLayer(nullptr);
  EXPECT_TRUE(Evaluator.TakeToTarget(A.Hand, Vector3D(1, 2, 0), 0));
}

TEST(IkEvaluator, FullDampingAndAPerpendicularSightLineHoldTheAxis) {
  auto &Evaluator = PInverseKinematicsEvaluator::Evaluator();
  {
    Arm A;
    A.Ik().SetDampingZ(1.0);
    // The target is a quarter turn away, so an undamped axis would move. Damping of 1 takes away
    // the whole step.
    Evaluator.TakeToTarget(A.Hand, Vector3D(1, 2, 0), 0);
    EXPECT_EQ(A.Z().Value(0), 0.0);
  }
  {
    Arm A;
    // The sight line runs along x, at right angles to the z axis the arm turns about, so no turn
    // is made. In the first solver test it runs along z and the arm swings freely.
    Evaluator.TakeToTarget(A.Hand, Vector3D(1, 2, 0), Vector3D(1, 0, 0), 0);
    EXPECT_EQ(A.Z().Value(0), 0.0);
  }
}

TEST(IkEvaluator, ConstrainedAxisNeverLeavesItsLimits) {
  Arm A;
  A.Ik().SetConstrainedZ(true);
  A.Ik().SetMinZ(-20);
  A.Ik().SetMaxZ(20);
  // Reaching the target takes 90 degrees, but the limit is 20. The axis must go right up to the
  // limit, neither past it nor stopping short.
  PInverseKinematicsEvaluator::Evaluator().TakeToTarget(A.Hand, Vector3D(1, 2, 0), 0);
  EXPECT_LE(A.Z().Value(0), 20.0);
  EXPECT_GE(A.Z().Value(0), -20.0);
  EXPECT_NEAR(A.Z().Value(0), 20.0, 1e-9);
}

TEST(IkEvaluator, RestoreRemovesTheKeysTheSolveMadeAndKeepsTheOldOnes) {
  AnimationTest::RegisterTrackFactories();
  Arm A;
  auto *Track = new PFloatTrack(AnimationTest::TrackInfo());
  Track->SetSequence(new PFloatSequence());
  A.Z().SetTrack(Track);
  // Keys at 0 and 20 leave frame 10 interpolated and without a key of its own, while y has no
  // track at all. The restore has to handle both kinds.
  A.Z().SetValue(10.0, 0);
  A.Z().SetValue(30.0, 20);
  auto *Y = A.Group->Transform().Rotation().Y();
  A.Ik().SetLockedY(false);
  Y->SetValue(5.0, -1);

  auto &E = PInverseKinematicsEvaluator::Evaluator();
  // The save and restore steps are called directly here, so the test sets up the arrays itself.
  // With y unlocked there are two degrees of freedom: entry 0 is y and entry 1 is z.
  E.DofCount = 2;
  E.OriginalValues = new double[2];
  E.OriginalKeys = new bool[2];
  E.JacobianTranspose = new double[6]();
  E.DeltaThetas = new double[2]();
  E.ConstrainFactors = new double[2]();
  int Line = 0;
  E.LoadOriginalValues(A.Group.get(), 10, Line);
  EXPECT_EQ(Line, 2);
  EXPECT_FALSE(E.OriginalKeys[1]);
  const double Interpolated = E.OriginalValues[1];
  EXPECT_NEAR(Interpolated, A.Z().Value(10), 1e-12);
  // Adding 7 to z at frame 10 creates a key there, and y goes from 5 to 12. Restoring must delete
  // the key, not just write the old value into it.
  A.Ik().AddRotationIncrements(0, 7, 7, 10);
  EXPECT_TRUE(Track->Sequence()->HasKey(10));
  // Both steps advance Line past the entries they use, so it must go back to 0 before each pass
  // over the same group.
  Line = 0;
  E.ResetOriginalValues(A.Group.get(), 10, Line);
  EXPECT_FALSE(Track->Sequence()->HasKey(10));
  EXPECT_NEAR(A.Z().Value(10), Interpolated, 1e-9);
  EXPECT_EQ(Y->Value(10), 5.0);
  // A key that was there before keeps it, with its old value.
  Line = 0;
  E.LoadOriginalValues(A.Group.get(), 0, Line);
  EXPECT_TRUE(E.OriginalKeys[1]);
  // This overwrites the existing key at frame 0, making 10 into 19. As the key was recorded as
  // present, the restore writes 10 back and leaves it in place.
  A.Ik().AddRotationIncrements(0, 0, 9, 0);
  Line = 0;
  E.ResetOriginalValues(A.Group.get(), 0, Line);
  EXPECT_TRUE(Track->Sequence()->HasKey(0));
  EXPECT_EQ(A.Z().Value(0), 10.0);
  // The evaluator is shared by the tests, so the arrays set by hand must be dropped or the next
  // solve would be refused as nested.
  E.Reset();
}

TEST(IkEvaluator, AFailedCheckLeavesTheEvaluatorUsable) {
  auto &Evaluator = PInverseKinematicsEvaluator::Evaluator();
  Arm A;
  A.Ik().SetTargetTransform(nullptr);
  EXPECT_TRUE(FailsCheck([&] { Evaluator.TakeToTarget(A.Hand, Vector3D(1, 2, 0), 0); },
                         "Link->Ik()->TargetTransform() != NULL", "RVLInverseKinematicsEvaluator"));
  // A failed check must leave the shared evaluator idle, or the solve a few lines below could not
  // start.
  EXPECT_EQ(Evaluator.JacobianTranspose, nullptr);
  EXPECT_EQ(Evaluator.OriginalKeys, nullptr);
  A.Ik().SetTargetTransform(&A.Group->Transform());
  EXPECT_TRUE(Evaluator.TakeToTarget(A.Hand, Vector3D(1, 2, 0), 0));

  // A solve inside a running one is refused and leaves the running one's state alone.
  PInverseKinematicsEvaluator Busy;
  // A non-null JacobianTranspose is what marks a running solve. A local evaluator is used so that
  // the shared one is not left busy.
  Busy.JacobianTranspose = new double[3]();
  EXPECT_TRUE(
      FailsCheck([&] { Busy.TakeToTarget(A.Hand, Vector3D(0, 0, 0), Vector3D(0, 0, 1), 0); },
                 "JacobianTranspose == NULL", "RVLInverseKinematicsEvaluator"));
  EXPECT_NE(Busy.JacobianTranspose, nullptr);
  // A sight line of zero length gives no direction to look along, so it is refused before solving.
  EXPECT_TRUE(FailsCheck([&] { Evaluator.TakeToTarget(A.Hand, Vector3D(), Vector3D(0, 0, 0), 0); },
                         "CameraSightLine.SqrLength() > _EPSILON*_EPSILON",
                         "RVLInverseKinematicsEvaluator"));
  EXPECT_THROW(Evaluator.TakeToTarget(nullptr, Vector3D(), 0), EAssertionFailed);
}

TEST(IkEvaluator, AnglesAndLimits) {
  const struct {
    double In, Out;
  } Angles[] = {
      {3 * M_PI / 2, -M_PI / 2}, {-3 * M_PI / 2, M_PI / 2}, {7.0, 7.0 - 2 * M_PI}, {M_PI, M_PI}};
  // Whole turns are taken off or added until the angle is within half a turn of zero: 270 degrees
  // becomes -90, and 7.0 becomes about 0.717. Exactly pi stays pi and does not flip to -pi.
  for (const auto &Case : Angles) {
    SCOPED_TRACE(Case.In);
    EXPECT_NEAR(PInverseKinematicsEvaluator::SetAngleToMinimalRange(Case.In), Case.Out, 1e-12);
  }
  // The arguments are maximum, minimum, current value and increment. Being outside is not enough:
  // 31 over a maximum of 30 violates only if the step goes further out. A step of -0.2 is let
  // through although 30.8 is still too high, so an axis can find its way back.
  EXPECT_TRUE(PInverseKinematicsEvaluator::ViolatesConstrains(30, -30, 31, 0.2));
  EXPECT_FALSE(PInverseKinematicsEvaluator::ViolatesConstrains(30, -30, 31, -0.2));
  EXPECT_FALSE(PInverseKinematicsEvaluator::ViolatesConstrains(30, -30, 31, 0.0));
  EXPECT_TRUE(PInverseKinematicsEvaluator::ViolatesConstrains(30, -30, -31, -0.2));
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
