// The transform dialogs' drags on real kernel objects, with the real undo/redo manager and a
// host that records what it hears: translation, rotation, scale and scaling-axis drags, the
// inverse-kinematics drag through the kernel's solver, and the texture axis.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLFloatParameterSteps.h"
#include "RVLPointTransformDialog.h"
#include "RVLSolidTransformDialog.h"
#include "RVLTextureAxisTransformDialog.h"

#include "Tavrel_Math/RVLMatrixDecompositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace RVL {
namespace {

using TransformTest::AnimateParameter;
using TransformTest::SameBits;
using TransformTest::TRecordingHost;

// The animation state of the components a drag edits before it starts.
enum TKeying { kStatic, kKeyedAtFrame, kKeyedElsewhere };

const char *KeyingName(TKeying Keying) {
  return Keying == kStatic ? "static" : Keying == kKeyedAtFrame ? "keyed" : "key-less";
}

// A sphere "Ball" at the top of a scene of 30 frames, edited by a solid transform dialog whose
// host answers frame 10.
class TransformDrag : public ::testing::Test {
protected:
  TransformDrag() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Scene = Session->Scene();
    Scene->SetFrameCount(30);
    Ball =
        SceneFileTest::AddTopLevel(*Scene, SceneFileTest::CreateModel<PSphere>(idSphere, "Ball"));
    Dialog = std::make_unique<TRVLSolidTransformDialog>();
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Host->Frame = 10;
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetEditionTarget(Ball);
  }
  ~TransformDrag() noexcept override {
    Dialog.reset();
    Manager.Clear();
  }

  PSolidTransform &T() { return static_cast<PSolidTransform &>(Ball->Transform()); }

  // A fresh ball in place of the one a case has edited.
  void TearDownBall() {
    Manager.Clear();
    Dialog->SetEditionTarget(nullptr);
    Ball->Interface().DetachFromParent();
    delete Ball;
    Ball =
        SceneFileTest::AddTopLevel(*Scene, SceneFileTest::CreateModel<PSphere>(idSphere, "Ball"));
    Dialog->SetEditionTarget(Ball);
    Host->TrackNames.clear();
  }

  // Puts the triple at (A, B, C) and animates it as Keying says, keys at frames 0 and 20 for a
  // key-less frame 10.
  void Prepare(PTransform::PCustomParameters &Triple, TKeying Keying, double A, double B,
               double C) {
    PFloatParameter *P[3] = {Triple.X(), Triple.Y(), Triple.Z()};
    const double V[3] = {A, B, C};
    const char *Names[3] = {"x", "y", "z"};
    for (int I = 0; I < 3; ++I) {
      if (Keying == kStatic) {
        P[I]->SetValue(V[I], -1);
        continue;
      }
      if (Keying == kKeyedAtFrame)
        AnimateParameter(*P[I], {{0, 0.0}, {10, V[I]}, {20, 2 * V[I]}});
      else
        AnimateParameter(*P[I], {{0, V[I] - 1}, {20, V[I] + 1}}); // V at frame 10
      Host->NameTrack(*P[I], Names[I]);
    }
  }
  static Vector3D Values(PTransform::PCustomParameters &Triple, int Frame) {
    return Vector3D(Triple.X()->Value(Frame), Triple.Y()->Value(Frame), Triple.Z()->Value(Frame));
  }
  static int KeyCount(PTransform::PCustomParameters &Triple) {
    int Count = 0;
    for (PFloatParameter *P : {Triple.X(), Triple.Y(), Triple.Z()})
      if (IsAnimatedParameter(*P))
        Count += P->Track()->Sequence()->Count();
    return Count;
  }

  std::unique_ptr<PSession> Session;
  PScene *Scene = nullptr;
  PSphere *Ball = nullptr;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<TRVLSolidTransformDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
};

// One drag of every kind, free and constrained, on static, keyed and key-less animated triples:
// each step is start + whole displacement, one undo entry per drag; undo and redo come back bit
// for bit with the same key objects; the command is destroyed undone or done (the sanitizer
// sees a leak or a double free).
TEST_F(TransformDrag, EveryDragKindIsOneUndoableCommandOnEveryKindOfComponent) {
  // The angles that a world rotation about X by Angle gives from Start (only the X start counts
  // when the drag keeps to X).
  auto Turned = [](const Vector3D &Start, bool OnlyX, double Angle) {
    Matrix4D R(1.0);
    R.LoadRotation(Angle, 1, 0, 0);
    const Vector3D From = OnlyX ? Vector3D(Start[0], 0, 0) : Start;
    const Matrix3D M(R * EulerRotationMatrix(From));
    const Vector3D E = ExtractEulerAngles(Start, M);
    return OnlyX ? Vector3D(E[0], Start[1], Start[2]) : E;
  };
  struct TKind {
    const char *Name;
    MouseEditionMode Mode;
    MouseEditionConstraint Single;
    std::function<PTransform::PCustomParameters &(PSolidTransform &)> Triple;
    std::function<void(TRVLSolidTransformDialog &, double)> Step;
    std::function<Vector3D(const Vector3D &, bool)> Expect;
    const char *Description;
  };
  const TKind Kinds[] = {
      {"translate", memTranslation, mecY,
       [](PSolidTransform &S) -> PTransform::PCustomParameters & { return S.Translation(); },
       [](TRVLSolidTransformDialog &D, double K) { D.DoOnMouseTranslation(K, 2 * K, 3 * K); },
       [](const Vector3D &B, bool Single) {
         return Single ? Vector3D(B[0], B[1] + 1, B[2])
                       : Vector3D(B[0] + 0.5, B[1] + 1, B[2] + 1.5);
       },
       "translate object Ball"},
      {"scale", memScale, mecY,
       [](PSolidTransform &S) -> PTransform::PCustomParameters & { return S.Scaling(); },
       [](TRVLSolidTransformDialog &D, double K) { D.DoOnMouseScale(K, 2 * K, 3 * K); },
       [](const Vector3D &B, bool Single) {
         return Single ? Vector3D(B[0], B[1] + 1, B[2])
                       : Vector3D(B[0] + 0.5, B[1] + 1, B[2] + 1.5);
       },
       "scale object Ball"},
      {"rotate", memRotation, mecX,
       [](PSolidTransform &S) -> PTransform::PCustomParameters & { return S.Rotation(); },
       [](TRVLSolidTransformDialog &D, double K) {
         Matrix4D R(1.0);
         R.LoadRotation(40 * K, 1, 0, 0);
         D.DoOnMouseRotation(R);
       },
       [&Turned](const Vector3D &B, bool Single) { return Turned(B, Single, 20); },
       "rotate object Ball"},
      {"scale axis", memRotateScaleAxis, mecX,
       [](PSolidTransform &S) -> PTransform::PCustomParameters & { return S.RotateAxis(); },
       [](TRVLSolidTransformDialog &D, double K) {
         Matrix4D R(1.0);
         R.LoadRotation(40 * K, 1, 0, 0);
         D.DoOnMouseRotateScaleAxis(R);
       },
       [&Turned](const Vector3D &B, bool Single) { return Turned(B, Single, 20); },
       "edit scale axis of object Ball"},
  };
  for (const TKind &Kind : Kinds)
    for (const MouseEditionConstraint Constraint : {mecNone, Kind.Single})
      for (const TKeying Keying : {kStatic, kKeyedAtFrame, kKeyedElsewhere})
        for (const bool DestroyUndone : {false, true}) {
          const bool Single = Constraint != mecNone;
          const int Moving = Single ? Kind.Single - mecX : -1;
          SCOPED_TRACE(std::string(Kind.Name) + " " + KeyingName(Keying) +
                       (Single ? " along one axis" : " free") +
                       (DestroyUndone ? " destroyed undone" : " destroyed done"));
          TearDownBall();
          PTransform::PCustomParameters &Triple = Kind.Triple(T());
          Prepare(Triple, Keying, 1.5, 2.5, 3.5);
          const Vector3D Before = Values(Triple, 10);
          const int KeysBefore = KeyCount(Triple);
          Host->Log.clear();
          Dialog->DoOnStartMouseEdition(Kind.Mode, Constraint, 10);
          Kind.Step(*Dialog, 0.25);
          Kind.Step(*Dialog, 0.5); // from the start, not from the previous step
          Dialog->DoOnFinishMouseEdition();
          const Vector3D After = Values(Triple, 10);
          const Vector3D Expected = Kind.Expect(Before, Single);
          for (int I = 0; I < 3; ++I) {
            if (Single && I != Moving) {
              EXPECT_TRUE(SameBits(After[I], Before[I])) << I;
            } else {
              EXPECT_NEAR(After[I], Expected[I], 1e-9) << I;
            }
          }
          const bool NewKeys = Keying == kKeyedElsewhere;
          EXPECT_EQ(KeyCount(Triple), KeysBefore + (NewKeys ? (Single ? 1 : 3) : 0));
          ASSERT_EQ(Manager.UndoCount(), 1);
          EXPECT_EQ(Manager.GetDescription(0), std::string("Undo ") + Kind.Description);
          // Notifications in order: the change, then the keys once as new, then as changed.
          std::vector<std::string> Heard;
          for (int Step = 0; Step < 2; ++Step) {
            Heard.push_back("change Ball redraw");
            if (Keying == kStatic)
              continue;
            const std::string Moved = NewKeys && Step == 0 ? "keycount Ball " : "key Ball ";
            if (!Single) {
              Heard.push_back(Moved + "null");
              continue;
            }
            // Per component: the dragged one's key, the others' animated keys.
            for (int I = 0; I < 3; ++I)
              Heard.push_back((I == Moving ? Moved : std::string("key Ball ")) + "xyz"[I]);
          }
          EXPECT_EQ(Host->Log, Heard);
          PFloatParameter &Keyed = Moving == 0 ? *Triple.X() : *Triple.Y();
          PKey *Created = NewKeys ? Keyed.Track()->Sequence()->GetKey(10) : nullptr;

          Manager.Undo(1);
          const Vector3D Undone = Values(Triple, 10);
          for (int I = 0; I < 3; ++I)
            EXPECT_TRUE(SameBits(Undone[I], Before[I])) << I << " " << Undone[I];
          EXPECT_EQ(KeyCount(Triple), KeysBefore);
          Manager.Redo(1);
          const Vector3D Redone = Values(Triple, 10);
          for (int I = 0; I < 3; ++I)
            EXPECT_TRUE(SameBits(Redone[I], After[I])) << I;
          if (Created != nullptr) {
            EXPECT_EQ(Keyed.Track()->Sequence()->GetKey(10), Created);
          }
          if (DestroyUndone)
            Manager.Undo(1);
          Manager.Clear();
        }
}

TEST_F(TransformDrag, AClickWithoutAMoveLeavesNothingBehind) {
  for (const MouseEditionMode Mode : {memTranslation, memRotation, memScale, memRotateScaleAxis})
    for (const TKeying Keying : {kStatic, kKeyedElsewhere}) {
      SCOPED_TRACE(std::to_string(Mode) + " " + KeyingName(Keying));
      TearDownBall();
      PTransform::PCustomParameters *Triples[4] = {&T().Translation(), &T().Rotation(),
                                                   &T().Scaling(), &T().RotateAxis()};
      Vector3D Before[4];
      for (int I = 0; I < 4; ++I) {
        Prepare(*Triples[I], Keying, 0.1, 0.2, 0.3);
        Before[I] = Values(*Triples[I], 10);
      }
      Host->Log.clear();
      Dialog->DoOnStartMouseEdition(Mode, mecNone, 10);
      Dialog->DoOnFinishMouseEdition();
      EXPECT_EQ(Manager.UndoCount(), 0);
      for (int I = 0; I < 4; ++I) {
        const Vector3D V = Values(*Triples[I], 10);
        for (int J = 0; J < 3; ++J)
          EXPECT_TRUE(SameBits(V[J], Before[I][J])) << I << J;
        EXPECT_EQ(KeyCount(*Triples[I]), Keying == kStatic ? 0 : 6);
      }
    }
}

// Rotation drags: the trackball's rotation is carried into the parent's frame (the translation
// of the parent does not count, its rotation and scale do), the angles stay continuous across
// +-180 and through a full turn, and an X-constrained drag rewrites X alone.
TEST_F(TransformDrag, RotationStepsFollowTheParentsFrameAndStayContinuous) {
  struct TCase {
    const char *Name;
    Vector3D ParentRotation, ParentScale, Start;
    MouseEditionConstraint Constraint;
    double Angle;
    Vector3D Axis;
    Vector3D Expected;
  };
  const TCase Cases[] = {
      {"about X, constrained",
       {0, 0, 0},
       {1, 1, 1},
       {10, 20, 30},
       mecX,
       25,
       {1, 0, 0},
       {35, 20, 30}},
      {"across +180", {0, 0, 0}, {1, 1, 1}, {170, 0, 0}, mecNone, 20, {1, 0, 0}, {190, 0, 0}},
      {"across -180", {0, 0, 0}, {1, 1, 1}, {-170, 0, 0}, mecNone, -20, {1, 0, 0}, {-190, 0, 0}},
      {"parent turned about Z",
       {0, 0, 90},
       {1, 1, 1},
       {0, 0, 0},
       mecNone,
       30,
       {1, 0, 0},
       {0, -30, 0}},
      {"parent scaled along the axis",
       {0, 0, 0},
       {2, 2, 0.5},
       {0, 0, 0},
       mecNone,
       40,
       {0, 0, 1},
       {0, 0, 40}},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TearDownBall();
    auto *Group = SceneFileTest::AddTopLevel(
        *Scene, SceneFileTest::CreateModel<PLightGroup>(idLightGroup, "Arm"));
    Ball->Interface().DetachFromParent();
    Ball->SetScene(Scene);
    Group->AddChild(Ball);
    Group->Transform().Translation().X()->SetValue(5, -1);
    for (int I = 0; I < 3; ++I) {
      PFloatParameter *R[3] = {Group->Transform().Rotation().X(), Group->Transform().Rotation().Y(),
                               Group->Transform().Rotation().Z()};
      PFloatParameter *S[3] = {Group->Transform().Scaling().X(), Group->Transform().Scaling().Y(),
                               Group->Transform().Scaling().Z()};
      R[I]->SetValue(Case.ParentRotation[I], -1);
      S[I]->SetValue(Case.ParentScale[I], -1);
    }
    Prepare(T().Rotation(), kStatic, Case.Start[0], Case.Start[1], Case.Start[2]);
    Dialog->DoOnStartMouseEdition(memRotation, Case.Constraint, 10);
    Matrix4D R(1.0);
    R.LoadRotation(Case.Angle, Case.Axis);
    Dialog->DoOnMouseRotation(R);
    Dialog->DoOnFinishMouseEdition();
    const Vector3D Got = Values(T().Rotation(), 10);
    for (int I = 0; I < 3; ++I)
      EXPECT_NEAR(Got[I], Case.Expected[I], 1e-6) << I;
    EXPECT_EQ(Manager.UndoCount(), 1);
    Manager.Undo(1);
    EXPECT_EQ(Values(T().Rotation(), 10)[0], Case.Start[0]);
    Manager.Clear();
    Ball->Interface().DetachFromParent();
    Group->Interface().DetachFromParent();
    delete Group;
    Ball->SetScene(Scene);
    Scene->AddChild(Ball);
  }

  // A full turn in small steps ends a whole turn on, never jumping back.
  TearDownBall();
  Prepare(T().Rotation(), kStatic, 7, 0, 0);
  Dialog->DoOnStartMouseEdition(memRotation, mecX, 10);
  double Previous = 7;
  for (int Degrees = 10; Degrees <= 360; Degrees += 10) {
    Matrix4D R(1.0);
    R.LoadRotation(Degrees, 1, 0, 0);
    Dialog->DoOnMouseRotation(R);
    const double X = T().Rotation().X()->Value(10);
    EXPECT_NEAR(X - Previous, 10, 1e-6) << Degrees;
    Previous = X;
  }
  Dialog->DoOnFinishMouseEdition();
  EXPECT_NEAR(T().Rotation().X()->Value(10), 367, 1e-6);
}

TEST_F(TransformDrag, RotationAnglesOfAStepAreAPureFunction) {
  // Pre carries a scale: the result is still the nearest rotation, and reproduces it.
  Matrix4D Pre(1.0);
  Pre[0][0] = 2;
  Pre[2][2] = 0.25;
  Matrix4D R(1.0);
  R.LoadRotation(30, 0, 1, 0);
  const Vector3D E =
      rotationStepAngles(R, Pre, EulerRotationMatrix(Vector3D(0, 0, 0)), Vector3D(0, 0, 0));
  for (int I = 0; I < 3; ++I)
    EXPECT_TRUE(std::isfinite(E[I]));
  EXPECT_NEAR(E[0], 0, 1e-6);
  EXPECT_NEAR(E[2], 0, 1e-6);
  EXPECT_GT(E[1], 0);
  // The hint keeps whole turns.
  const Vector3D Turned = rotationStepAngles(
      Matrix4D(1.0), Matrix4D(1.0), EulerRotationMatrix(Vector3D(10, 0, 0)), Vector3D(730, 0, 0));
  EXPECT_NEAR(Turned[0], 730, 1e-6);
}

TEST_F(TransformDrag, ScaleGrowsNegativeFactorsOutwardAndTheAxesTurnInTheObjectsFrame) {
  Prepare(T().Scaling(), kStatic, 2, -2, 1);
  Dialog->DoOnStartMouseEdition(memScale, mecNone, 10);
  Dialog->DoOnMouseScale(1, 1, 0);
  Dialog->DoOnFinishMouseEdition();
  EXPECT_EQ(Values(T().Scaling(), 10)[0], 3);
  EXPECT_EQ(Values(T().Scaling(), 10)[1], -3);

  // Object rotated <0, 0, 90>: a world rotation about X is a turn of the axes about -Y of the
  // object's own frame.
  Prepare(T().Rotation(), kStatic, 0, 0, 90);
  Dialog->DoOnStartMouseEdition(memRotateScaleAxis, mecNone, 10);
  Matrix4D R(1.0);
  R.LoadRotation(30, 1, 0, 0);
  Dialog->DoOnMouseRotateScaleAxis(R);
  Dialog->DoOnFinishMouseEdition();
  const Vector3D Axes = Values(T().RotateAxis(), 10);
  EXPECT_NEAR(Axes[0], 0, 1e-6);
  EXPECT_NEAR(Axes[1], -30, 1e-6);
  EXPECT_NEAR(Axes[2], 0, 1e-6);
  Vector3D Angles;
  Dialog->GetScalingAxisRotationAngles(Angles, 10);
  EXPECT_NEAR(Angles[1], -30, 1e-6);

  // Constrained to X, only X turns.
  Dialog->DoOnStartMouseEdition(memRotateScaleAxis, mecX, 10);
  Dialog->DoOnMouseRotateScaleAxis(R);
  Dialog->DoOnFinishMouseEdition();
  EXPECT_NEAR(T().RotateAxis().Y()->Value(10), -30, 1e-6);
  EXPECT_EQ(Manager.UndoCount(), 3);
  EXPECT_EQ(Manager.GetDescription(0), "Undo edit scale axis of object Ball");
}

TEST_F(TransformDrag, SnappingQuantizesTheOffsetFromTheStart) {
  // A rotation grid of 5 degrees from a start of 7: 7, 12, 17, ...
  Dialog->OnRequestSnapQuantize = [](TRVLCustomSnapper::PSnapType Type, double &Value,
                                     double Offset) {
    ASSERT_EQ(Type, TRVLCustomSnapper::stRotate);
    Value += 5 * std::round(Offset / 5);
  };
  Prepare(T().Rotation(), kStatic, 7, 0, 0);
  Dialog->DoOnStartMouseEdition(memRotation, mecX, 10);
  for (const double Angle : {3.0, 6.0, 11.0}) {
    Matrix4D R(1.0);
    R.LoadRotation(Angle, 1, 0, 0);
    Dialog->DoOnMouseRotation(R);
  }
  Dialog->DoOnFinishMouseEdition();
  EXPECT_NEAR(T().Rotation().X()->Value(10), 17, 1e-9);
}

TEST_F(TransformDrag, ChecksGuardTheCallingOrder) {
  Dialog->DoOnStartMouseEdition(memTranslation, mecNone, 10);
  EXPECT_THROW(Dialog->DoOnStartMouseEdition(memTranslation, mecNone, 10), std::exception);
  Dialog->DoOnFinishMouseEdition();
  EXPECT_THROW(Dialog->DoOnMouseTranslation(1, 1, 1), std::exception);
  EXPECT_THROW(Dialog->DoOnMouseRotation(Matrix4D(1.0)), std::exception);
  EXPECT_THROW(Dialog->DoOnMouseScale(1, 1, 1), std::exception);
  // A drag still running when the dialog goes is freed with it.
  Prepare(T().Translation(), kKeyedElsewhere, 1, 2, 3);
  Dialog->DoOnStartMouseEdition(memTranslation, mecNone, 10);
  Dialog->DoOnMouseTranslation(1, 1, 1);
}

} // namespace
} // namespace RVL
