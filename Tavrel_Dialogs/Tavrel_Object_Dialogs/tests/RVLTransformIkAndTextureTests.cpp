// The inverse-kinematics drag through the kernel's solver and its command, and the texture-axis
// drags, on real kernel objects with the real undo/redo manager.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLFloatParameterSteps.h"
#include "RVLSolidTransformDialog.h"
#include "RVLTextureAxisTransformDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace RVL {
namespace {

using TransformTest::AnimateParameter;
using TransformTest::SameBits;
using TransformTest::TRecordingHost;

void PlaceModel(PSolidTransform &T, double X, double Y, double Z) {
  T.Translation().X()->SetValue(X, -1);
  T.Translation().Y()->SetValue(Y, -1);
  T.Translation().Z()->SetValue(Z, -1);
}

Vector3D OriginOf(const PObject &Object, int Frame) {
  Matrix4D M(1.0);
  Object.LoadModelViewMatrix(nullptr, M, Frame);
  return Vector3D(M[0][3], M[1][3], M[2][3]);
}

// A chain in a scene of 30 frames: the group "Shoulder" at (1, 0, 0) turning about Z only, the
// group "Elbow" without IK at (1, 0, 0) of it, the group "Wrist" with IK about Z at the origin of
// the elbow, and the effector "Hand" at (1, 0, 0) of the wrist. The host answers frame 10.
class IkDrag : public ::testing::Test {
protected:
  IkDrag() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    PScene &Scene = *Session->Scene();
    Scene.SetFrameCount(30);
    Shoulder = SceneFileTest::AddTopLevel(
        Scene, SceneFileTest::CreateModel<PLightGroup>(idLightGroup, "Shoulder"));
    Elbow = Child(Shoulder, SceneFileTest::CreateModel<PLightGroup>(idLightGroup, "Elbow"));
    Wrist = Child(Elbow, SceneFileTest::CreateModel<PLightGroup>(idLightGroup, "Wrist"));
    Hand = Child(Wrist, SceneFileTest::CreateModel<PSphere>(idSphere, "Hand"));
    PlaceModel(Shoulder->Transform(), 1, 0, 0);
    PlaceModel(Elbow->Transform(), 1, 0, 0);
    PlaceModel(static_cast<PSolidTransform &>(Hand->Transform()), 1, 0, 0);
    for (PLightGroup *Link : {Shoulder, Wrist}) {
      auto *Ik = SceneFileTest::CreateProperty<PIk>(idIk);
      Ik->SetLockedX(true);
      Ik->SetLockedY(true);
      Link->SetIk(Ik);
    }
    Dialog = std::make_unique<TRVLSolidTransformDialog>();
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Host->Frame = 10;
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetEditionTarget(Hand);
  }
  ~IkDrag() noexcept override {
    Dialog.reset();
    Manager.Clear();
  }
  template <class T> T *Child(PLightGroup *Parent, T *Made) {
    Made->SetScene(Session->Scene());
    Parent->AddChild(Made);
    return Made;
  }
  PFloatParameter &ZOf(PLightGroup *Link) { return *Link->Transform().Rotation().Z(); }

  std::unique_ptr<PSession> Session;
  PLightGroup *Shoulder, *Elbow, *Wrist;
  PSphere *Hand;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<TRVLSolidTransformDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
};

enum TIkKeying { ikStatic, ikKeyedAtFrame, ikKeyedElsewhere };

// The solver moves both free links; undo brings every value and key back exactly, redo the
// dragged state with the same key objects, and the command goes in either state.
TEST_F(IkDrag, AChainIsRestoredExactlyAndRedoneWithTheSameKeys) {
  for (const TIkKeying Keying : {ikStatic, ikKeyedAtFrame, ikKeyedElsewhere})
    for (const bool DestroyUndone : {false, true}) {
      SCOPED_TRACE(std::to_string(Keying) + (DestroyUndone ? " undone" : " done"));
      for (PLightGroup *Link : {Shoulder, Wrist}) {
        PFloatParameter &Z = ZOf(Link);
        auto *Old = Z.Track();
        Z.SetTrack(nullptr);
        delete Old;
        Z.SetValue(5, -1);
        if (Keying == ikKeyedAtFrame)
          AnimateParameter(Z, {{0, 0.0}, {10, 5.0}});
        else if (Keying == ikKeyedElsewhere)
          AnimateParameter(Z, {{0, 4.0}, {20, 6.0}});
        Host->NameTrack(Z, Link->Name());
      }
      const double Before[2] = {ZOf(Shoulder).Value(10), ZOf(Wrist).Value(10)};
      Host->Log.clear();
      Dialog->DoOnStartMouseEdition(memIkTargetPositioning, mecNone, 10);
      ASSERT_NE(Dialog->IkCommand, nullptr);
      EXPECT_EQ(Dialog->IkCommand->DofCount, 2);
      const Vector3D Target(1.5, 1.5, 0);
      Dialog->DoOnIkTargetPositioning(Target[0], Target[1], Target[2], Vector3D(0, 0, 1));
      Dialog->DoOnFinishMouseEdition();
      const Vector3D Reached = OriginOf(*Hand, 10);
      EXPECT_NEAR(Reached[0], Target[0], 0.05);
      EXPECT_NEAR(Reached[1], Target[1], 0.05);
      const double Dragged[2] = {ZOf(Shoulder).Value(10), ZOf(Wrist).Value(10)};
      ASSERT_EQ(Manager.UndoCount(), 1);
      EXPECT_EQ(Manager.GetDescription(0), "Undo Ik edit object Hand");
      if (Keying == ikStatic) {
        EXPECT_EQ(Host->Log, TransformTest::TLog{"change Hand redraw"});
      } else {
        // Root first; the keys once per successful step.
        EXPECT_EQ(Host->Log,
                  (TransformTest::TLog{"keycount Wrist Wrist", "keycount Shoulder Shoulder",
                                       "change Hand redraw"}));
      }
      PKey *Created =
          Keying == ikKeyedElsewhere ? ZOf(Wrist).Track()->Sequence()->GetKey(10) : nullptr;
      Manager.Undo(1);
      EXPECT_TRUE(SameBits(ZOf(Shoulder).Value(10), Before[0]));
      EXPECT_TRUE(SameBits(ZOf(Wrist).Value(10), Before[1]));
      if (Keying == ikKeyedElsewhere) {
        EXPECT_FALSE(ZOf(Wrist).Track()->Sequence()->HasKey(10));
      }
      Manager.Redo(1);
      EXPECT_TRUE(SameBits(ZOf(Shoulder).Value(10), Dragged[0]));
      EXPECT_TRUE(SameBits(ZOf(Wrist).Value(10), Dragged[1]));
      if (Created != nullptr) {
        EXPECT_EQ(ZOf(Wrist).Track()->Sequence()->GetKey(10), Created);
      }
      if (DestroyUndone)
        Manager.Undo(1);
      Manager.Clear();
    }
}

// A target the effector already touches: the solver answers success without writing a key, and
// undo and redo must then leave the animated axes alone instead of taking out a key that is not
// there.
TEST_F(IkDrag, AStepThatConvergedAtOnceUndoesWithoutAKey) {
  for (PLightGroup *Link : {Shoulder, Wrist})
    AnimateParameter(ZOf(Link), {{0, 0.0}, {20, 0.0}});
  const Vector3D At = OriginOf(*Hand, 10);
  Dialog->DoOnStartMouseEdition(memIkTargetPositioning, mecNone, 10);
  Dialog->DoOnIkTargetPositioning(At[0], At[1], At[2] + 0.0005, Vector3D(0, 0, 1));
  Dialog->DoOnFinishMouseEdition();
  ASSERT_EQ(Manager.UndoCount(), 1);
  EXPECT_FALSE(ZOf(Wrist).Track()->Sequence()->HasKey(10));
  EXPECT_NO_THROW(Manager.Undo(1));
  EXPECT_NO_THROW(Manager.Redo(1));
  EXPECT_NO_THROW(Manager.Undo(1));
  for (PLightGroup *Link : {Shoulder, Wrist}) {
    EXPECT_EQ(ZOf(Link).Track()->Sequence()->Count(), 2);
    EXPECT_EQ(ZOf(Link).Value(10), 0.0);
  }
}

TEST_F(IkDrag, LockedLinksAndAxesAreLeftOut) {
  // The wrist locked on every axis: the shoulder alone is recorded.
  Wrist->Ik()->SetLockedZ(true);
  Dialog->DoOnStartMouseEdition(memIkTargetPositioning, mecNone, 10);
  ASSERT_NE(Dialog->IkCommand, nullptr);
  EXPECT_EQ(Dialog->IkCommand->DofCount, 1);
  Dialog->DoOnFinishMouseEdition();
  EXPECT_EQ(Dialog->IkCommand, nullptr);
  EXPECT_EQ(Manager.UndoCount(), 0); // no successful step

  // The shoulder on a locked layer too: no free link, no command, nothing happens.
  PLayer Layer;
  Layer.SetLocked(true);
  Shoulder->SetLayer(&Layer);
  Dialog->DoOnStartMouseEdition(memIkTargetPositioning, mecNone, 10);
  EXPECT_EQ(Dialog->IkCommand, nullptr);
  Dialog->DoOnIkTargetPositioning(0, 2, 0, Vector3D(0, 0, 1));
  Dialog->DoOnFinishMouseEdition();
  EXPECT_EQ(ZOf(Shoulder).Value(10), 0.0);
  EXPECT_EQ(Manager.UndoCount(), 0);
  Shoulder->SetLayer(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The texture axis

class TextureAxisDrag : public ::testing::Test {
protected:
  TextureAxisDrag() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Session->Scene()->SetFrameCount(30);
    Ball = SceneFileTest::AddTopLevel(*Session->Scene(),
                                      SceneFileTest::CreateModel<PSphere>(idSphere, "Ball"));
    Dialog = std::make_unique<TRVLTextureAxisTransformDialog>();
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Host->Frame = 10;
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetEditionTarget(Ball);
  }
  ~TextureAxisDrag() noexcept override {
    Dialog.reset();
    Manager.Clear();
  }
  PSolidTransform &Axis() { return *Ball->Interface().TextureAxisTransform(); }
  PSolidTransform &Own() { return static_cast<PSolidTransform &>(Ball->Transform()); }

  std::unique_ptr<PSession> Session;
  PSphere *Ball;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<TRVLTextureAxisTransformDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
};

// Values such as 0.1 stay what they are, bit for bit, through a click, a drag and its undo.
TEST_F(TextureAxisDrag, ValuesKeepEveryBitThroughAClickAndAnUndo) {
  for (const MouseEditionMode Mode : {memTranslation, memRotation, memScale, memRotateScaleAxis}) {
    SCOPED_TRACE(Mode);
    for (PTransform::PCustomParameters *Triple :
         {static_cast<PTransform::PCustomParameters *>(&Axis().Translation()),
          static_cast<PTransform::PCustomParameters *>(&Axis().Rotation()),
          static_cast<PTransform::PCustomParameters *>(&Axis().Scaling()),
          static_cast<PTransform::PCustomParameters *>(&Axis().RotateAxis())})
      for (PFloatParameter *P : {Triple->X(), Triple->Y(), Triple->Z()})
        P->SetValue(0.1, -1);
    Dialog->DoOnStartMouseEdition(Mode, mecX, 10);
    Dialog->DoOnFinishMouseEdition();
    EXPECT_EQ(Manager.UndoCount(), 0);
    EXPECT_TRUE(SameBits(Axis().Translation().X()->Value(10), 0.1));
    EXPECT_TRUE(SameBits(Axis().Rotation().X()->Value(10), 0.1));
    EXPECT_TRUE(SameBits(Axis().Scaling().X()->Value(10), 0.1));
    EXPECT_TRUE(SameBits(Axis().RotateAxis().X()->Value(10), 0.1));
  }
  Dialog->DoOnStartMouseEdition(memTranslation, mecNone, 10);
  Dialog->DoOnMouseTranslation(1, 1, 1);
  Dialog->DoOnFinishMouseEdition();
  Manager.Undo(1);
  EXPECT_TRUE(SameBits(Axis().Translation().Y()->Value(10), 0.1));
}

TEST_F(TextureAxisDrag, DragsMoveTheTextureAxisAloneInItsAttributeSpace) {
  Own().Rotation().Z()->SetValue(90, -1);
  Host->TextureAxisVisible = false;
  // Translation along X: only the axis's Translate.x; the ball stays; no redraw while hidden.
  Dialog->DoOnStartMouseEdition(memTranslation, mecX, 10);
  Dialog->DoOnMouseTranslation(2, 3, 4);
  Dialog->DoOnFinishMouseEdition();
  EXPECT_EQ(Axis().Translation().X()->Value(10), 2);
  EXPECT_EQ(Axis().Translation().Y()->Value(10), 0);
  EXPECT_EQ(Own().Translation().X()->Value(10), 0);
  EXPECT_EQ(Host->Log, TransformTest::TLog{"change Ball"});
  EXPECT_EQ(Manager.GetDescription(0), "Undo translate texture axis of object Ball");

  // A scale of -1 dragged outward by 0.5.
  Axis().Scaling().X()->SetValue(-1, -1);
  Dialog->DoOnStartMouseEdition(memScale, mecX, 10);
  Dialog->DoOnMouseScale(0.5, 0, 0);
  Dialog->DoOnFinishMouseEdition();
  EXPECT_EQ(Axis().Scaling().X()->Value(10), -1.5);

  // A world rotation about X: in a local space it is carried into the ball's frame (turned 90
  // degrees about Z, so about -Y), in a world space it is taken as it is.
  struct TCase {
    PShape::Attribute_Space Space;
    Vector3D Expected;
  };
  for (const TCase &Case :
       {TCase{PShape::asLocal, {0, -30, 0}}, TCase{PShape::asWorld, {30, 0, 0}}}) {
    SCOPED_TRACE(Case.Space);
    Ball->SetAttributeSpace(Case.Space);
    for (PFloatParameter *P : {Axis().Rotation().X(), Axis().Rotation().Y(), Axis().Rotation().Z()})
      P->SetValue(0, -1);
    Dialog->DoOnStartMouseEdition(memRotation, mecNone, 10);
    Matrix4D R(1.0);
    R.LoadRotation(30, 1, 0, 0);
    Dialog->DoOnMouseRotation(R);
    Dialog->DoOnFinishMouseEdition();
    for (int I = 0; I < 3; ++I)
      EXPECT_NEAR((I == 0   ? Axis().Rotation().X()
                   : I == 1 ? Axis().Rotation().Y()
                            : Axis().Rotation().Z())
                      ->Value(10),
                  Case.Expected[I], 1e-6);
  }
  EXPECT_EQ(Own().Rotation().X()->Value(10), 0);

  // The scaling-axis angles asked for are the texture axis's.
  Axis().RotateAxis().Y()->SetValue(12, -1);
  Own().RotateAxis().Y()->SetValue(34, -1);
  Vector3D Angles;
  Dialog->GetScalingAxisRotationAngles(Angles, 10);
  EXPECT_EQ(Angles[1], 12);
}

TEST_F(TextureAxisDrag, AnimatedComponentsGetKeysThatUndoTakesBack) {
  PFloatSequence *Sequence = AnimateParameter(*Axis().Translation().Z(), {{0, 0.0}, {20, 2.0}});
  Host->NameTrack(*Axis().Translation().Z(), "z");
  Dialog->DoOnStartMouseEdition(memTranslation, mecZ, 10);
  Dialog->DoOnMouseTranslation(0, 0, 5);
  Dialog->DoOnMouseTranslation(0, 0, 6);
  Dialog->DoOnFinishMouseEdition();
  EXPECT_EQ(Host->Log, (TransformTest::TLog{"change Ball redraw", "keycount Ball z",
                                            "change Ball redraw", "key Ball z"}));
  PKey *Key = Sequence->GetKey(10);
  ASSERT_NE(Key, nullptr);
  Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(10));
  Manager.Redo(1);
  EXPECT_EQ(Sequence->GetKey(10), Key);
  EXPECT_EQ(Axis().Translation().Z()->Value(10), 7);
  Manager.Undo(1);
  EXPECT_THROW(Dialog->DoOnStartMouseEdition(memIkTargetPositioning, mecNone, 10), std::exception);
}

} // namespace
} // namespace RVL
