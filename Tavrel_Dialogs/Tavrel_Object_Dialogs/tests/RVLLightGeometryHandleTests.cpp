// The light geometry dialog's ten handles, offscreen: where they are, how a cone drag turns a
// displacement into an angle, and drags of cones, location and point_at as single undo steps.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLLightGeometryDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace RVL {
namespace {

using TransformTest::AnimateParameter;
using TransformTest::SameBits;
using TransformTest::TLog;
using TransformTest::TRecordingHost;

void ExpectNear(const Vector3D &A, const Vector3D &B) {
  for (int I = 0; I < 3; ++I)
    EXPECT_NEAR(A[I], B[I], 1e-5) << "component " << I;
}

class LightGeometryHandles : public ::testing::Test {
protected:
  LightGeometryHandles() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Session->Scene()->SetFrameCount(30);
    Spot = SceneFileTest::AddTopLevel(*Session->Scene(),
                                      SceneFileTest::CreateModel<PLight>(idLight, "Spot"));
    Spot->SetLightType(PLight::ltSpotlight);
    Place(Vector3D(0, 0, 0), Vector3D(0, 0, 2));
    Spot->Radius().SetValue(30, -1);
    Spot->Falloff().SetValue(60, -1);
    Dialog = std::make_unique<TRVLLightGeometryDialog>();
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Host->Frame = 10;
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Spot);
  }
  ~LightGeometryHandles() noexcept override {
    Dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
  }
  void Place(const Vector3D &Location, const Vector3D &PointAt) {
    for (int I = 0; I < 3; ++I) {
      PVectorParameter &L = Spot->Position(), &P = Spot->PointAt();
      (I == 0 ? L.X() : I == 1 ? L.Y() : L.Z()).SetValue(Location[I], -1);
      (I == 0 ? P.X() : I == 1 ? P.Y() : P.Z()).SetValue(PointAt[I], -1);
    }
  }
  Vector3D At(int Index) { return Dialog->HandlePosition(*Spot, Index, 10); }
  void Drag(int Handle, const std::vector<Vector3D> &Steps) {
    Dialog->DeselectAll();
    Dialog->Select(Handle);
    Dialog->DoOnStartMouseEdition(10);
    for (const Vector3D &D : Steps)
      Dialog->DoOnMouseEdition(static_cast<float>(D[0]), static_cast<float>(D[1]),
                               static_cast<float>(D[2]), 10);
    Dialog->DoOnFinishMouseEdition();
  }

  std::unique_ptr<PSession> Session;
  PLight *Spot;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<TRVLLightGeometryDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
};

// Cone handles on the sphere through the point_at point (radius at least 1), turned onto the
// light's axis; a light along -z turns by 180° about x.
TEST_F(LightGeometryHandles, PositionsFollowTheCone) {
  const double S30 = std::sin(30 * M_PI / 180), C30 = std::cos(30 * M_PI / 180);
  ExpectNear(At(9), Vector3D(0, 0, 0));
  ExpectNear(At(8), Vector3D(0, 0, 2));
  ExpectNear(At(0), Vector3D(2 * S30, 0, 2 * C30));
  ExpectNear(At(1), Vector3D(0, 2 * S30, 2 * C30));
  const double S60 = std::sin(60 * M_PI / 180), C60 = std::cos(60 * M_PI / 180);
  ExpectNear(At(4), Vector3D(2 * S60 * std::sqrt(0.5), 2 * S60 * std::sqrt(0.5), 2 * C60));
  // Closer than one unit: radius 1.
  Place(Vector3D(1, 1, 1), Vector3D(1, 1, 1.5));
  ExpectNear(At(0), Vector3D(1 + S30, 1, 1 + C30));
  // Equal points: the cone opens along local +z.
  Place(Vector3D(0, 0, 0), Vector3D(0, 0, 0));
  ExpectNear(At(0), Vector3D(S30, 0, C30));
  // Along -z.
  Place(Vector3D(0, 0, 0), Vector3D(0, 0, -3));
  ExpectNear(At(1), Vector3D(0, -3 * S30, -3 * C30));
  // Along +x: the axis turns by 90° about y.
  Place(Vector3D(0, 0, 0), Vector3D(4, 0, 0));
  ExpectNear(At(0), Vector3D(4 * C30, 0, -4 * S30));
  EXPECT_EQ(Dialog->GetInnerControlsCount(), 10);
  EXPECT_EQ(Dialog->GetInnerObjectName(3), "");
  EXPECT_THROW(Dialog->Select(10), std::exception);
  EXPECT_THROW(Dialog->Select(-1), std::exception);
}

// The increment of a cone angle for displacements along the handle's radial direction, the axis
// and across its radial plane.
TEST_F(LightGeometryHandles, RadiusIncrementTable) {
  const struct {
    Vector3D Move;
    double Expected;
  } Cases[] = {
      {Vector3D(0, 0, 0), 0.0},
      // Outward along x, the radial direction of azimuth 0: 30° → atan2(1 + 1, 1.732).
      {Vector3D(1, 0, 0), std::atan2(2.0, 2 * std::cos(M_PI / 6)) * 180 / M_PI - 30},
      // Toward the axis.
      {Vector3D(-0.5, 0, 0), std::atan2(0.5, 2 * std::cos(M_PI / 6)) * 180 / M_PI - 30},
      // Along the axis: smaller angle.
      {Vector3D(0, 0, 1), std::atan2(1.0, 2 * std::cos(M_PI / 6) + 1) * 180 / M_PI - 30},
      // Across the radial plane: nothing.
      {Vector3D(0, 5, 0), 0.0},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Expected);
    EXPECT_NEAR(Dialog->GetRadiusIncrement(30, 0, static_cast<float>(Case.Move[0]),
                                           static_cast<float>(Case.Move[1]),
                                           static_cast<float>(Case.Move[2]), 10),
                Case.Expected, 1e-4);
  }
  // Turned with the light: pointing along +x, outward at azimuth 0 is -z.
  Place(Vector3D(0, 0, 0), Vector3D(2, 0, 0));
  EXPECT_GT(Dialog->GetRadiusIncrement(30, 0, 0, 0, -1, 10), 0);
  EXPECT_NEAR(Dialog->GetRadiusIncrement(30, 0, 0, 1, 0, 10), 0, 1e-6);
}

// A radius drag outward widens the cone within 0..90; one step per drag; an animated radius is
// keyed at the frame with a key-count notice on the first move only.
TEST_F(LightGeometryHandles, ConeDragsAreStepsWithinBounds) {
  Drag(0, {Vector3D(0.5, 0, 0), Vector3D(1, 0, 0)});
  EXPECT_GT(Spot->Radius().Value(10), 30.0);
  EXPECT_EQ(Manager.UndoCount(), 1);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Object Spot");
  Manager.Undo(1);
  EXPECT_EQ(Spot->Radius().Value(10), 30.0);
  Drag(4, {Vector3D(0, 0, -100)});
  EXPECT_LE(Spot->Falloff().Value(10), 90.0);
  EXPECT_GT(Spot->Falloff().Value(10), 60.0);

  PFloatSequence *Sequence = AnimateParameter(Spot->Radius(), {{0, 30}, {20, 30}});
  Host->NameTrack(Spot->Radius(), "radius");
  Host->Log.clear();
  Drag(2, {Vector3D(-0.2, 0, 0), Vector3D(-0.4, 0, 0)});
  EXPECT_TRUE(Sequence->HasKey(10));
  EXPECT_EQ(Host->Log, (TLog{"change Spot redraw", "keycount Spot radius", "change Spot redraw",
                             "key Spot radius"}));
  // A click leaves no step and no key.
  Manager.Undo(1);
  const int Steps = Manager.UndoCount();
  Drag(1, {});
  EXPECT_EQ(Manager.UndoCount(), Steps);
  EXPECT_FALSE(Sequence->HasKey(10));
}

// Location and point_at follow the displacement freely, at full width; keys made by the start go
// and come back with undo and redo.
TEST_F(LightGeometryHandles, LocationAndPointAtDrags) {
  Spot->Position().X().SetValue(0.1, -1);
  Drag(9, {});
  EXPECT_TRUE(SameBits(Spot->Position().X().Value(10), 0.1));
  EXPECT_EQ(Manager.UndoCount(), 0);
  Drag(8, {Vector3D(1, 2, 3)});
  EXPECT_EQ(Spot->PointAt().Z().Value(10), 5.0);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit object Spot");

  PFloatSequence *Sequences[3] = {AnimateParameter(Spot->Position().X(), {{0, 0}, {20, 0}}),
                                  AnimateParameter(Spot->Position().Y(), {{0, 0}, {20, 0}}),
                                  AnimateParameter(Spot->Position().Z(), {{0, 0}, {20, 0}})};
  Host->Log.clear();
  Drag(9, {Vector3D(1, 0, 0), Vector3D(2, 0, 0)});
  EXPECT_EQ(Host->Log, (TLog{"change Spot redraw", "keycount Spot null", "change Spot redraw",
                             "key Spot null"}));
  PKey *Made = Sequences[0]->GetKey(10);
  ASSERT_NE(Made, nullptr);
  Manager.Undo(1);
  for (PFloatSequence *S : Sequences)
    EXPECT_FALSE(S->HasKey(10));
  Manager.Redo(1);
  EXPECT_EQ(Sequences[0]->GetKey(10), Made);
  EXPECT_EQ(Spot->Position().X().Value(10), 2.0);
  // A snapper quantizes location moves as a single control point.
  Dialog->OnRequestSnapQuantize = [](TRVLCustomSnapper::PSnapType Type, double &Value,
                                     double Offset) {
    EXPECT_EQ(Type, TRVLCustomSnapper::stSingleVectorControlPoint);
    Value = std::round(Value + Offset);
  };
  Drag(9, {Vector3D(0.6, 0, 0)});
  EXPECT_EQ(Spot->Position().X().Value(10), 3.0);
}

} // namespace
} // namespace RVL
