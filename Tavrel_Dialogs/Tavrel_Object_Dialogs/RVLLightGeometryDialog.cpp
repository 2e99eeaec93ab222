/*
 * Places, draws and drags the ten handles of a light in the 3D view: 0 to 3 set the radius angle,
 * 4 to 7 the falloff angle, 8 the point_at and 9 the location. The free functions turn the light's
 * vectors into a cone frame, and placing, drawing and dragging share them so that a handle moves
 * from where it is seen. A drag begins in StartDrag and continues in MoveDrag. Handles 8 and 9
 * take the vector path there, while the cone handles go through the base class, with
 * NewDragCommand, DragParameter and DraggedValue supplying the parts particular to a light.
 */
#include "RVLLightGeometryDialog.h"

#include "RVLLightGeometryDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

constexpr double LightGeometryPi = 3.14159265358979323846;

Vector3D LightVectorAt(const PVectorParameter &V, int Frame) {
  return Vector3D(V.X().Value(Frame), V.Y().Value(Frame), V.Z().Value(Frame));
}

// How the cone is turned: its axis, the local z, toward the point_at point. Angle 0 leaves it
// as it is (a point_at on the location, or straight along +z); a light pointing along -z turns
// by 180° about x, where the cross product gives no axis.
struct TLightConeTurn {
  double Angle = 0;
  Vector3D Axis = Vector3D(0, 0, 1);
};

// D runs from the location to the point_at and is taken by value because it is normalized here.
// For D = (2, 0, 0) the dot product is 0, so the angle is 90 and the axis is +y, which carries +z
// onto +x.
TLightConeTurn LightConeTurn(Vector3D D) {
  TLightConeTurn Turn;
  if (D.Length() <= 0.001)
    return Turn;
  D.Normalize();
  // Rounding can push the dot product of unit vectors just past 1, where acos would return NaN.
  const double T = std::clamp(D * Vector3D(0, 0, 1), -1.0, 1.0);
  const double Theta = std::acos(T) * 180.0 / LightGeometryPi;
  if (Theta <= 0.001)
    return Turn;
  Vector3D W = Vector3D(0, 0, 1) ^ D;
  if (W.Length() > 0.00001) {
    Turn.Angle = Theta;
    Turn.Axis = W.Normalize();
  } else if (Theta > 90) {
    Turn.Angle = 180;
    Turn.Axis = Vector3D(1, 0, 0);
  }
  return Turn;
}

Matrix4D LightConeMatrix(const TLightConeTurn &Turn) {
  Matrix4D M(1.0);
  if (Turn.Angle != 0)
    M.LoadRotation(Turn.Angle, Turn.Axis);
  return M;
}

// At least 1, so the cone handles don't collapse onto the location when the point_at is on or near
// it: a distance of 0.2 still gives 1.
double LightConeLength(const Vector3D &D) { return std::max(D.Length(), 1.0); }

// Azimuth of cone handle Index in radians, in single precision as the handles are placed.
float LightHandleAzimuth(int Index) {
  // Handles 0 to 3 sit at 0, 90, 180 and 270 degrees, handles 4 to 7 at 45, 135, 225 and 315. The
  // offset keeps the two rings apart even when radius and falloff are equal.
  const float Pi = static_cast<float>(LightGeometryPi);
  return Index < 4 ? static_cast<float>(5 * Index) * Pi / 10.0f
                   : (static_cast<float>(5 * (Index - 4)) + 2.5f) * Pi / 10.0f;
}

// A cone handle in the turned frame whose z axis is the cone's: on the sphere of radius Length.
Vector3D LightConePoint(double AngleDegrees, float Azimuth, double Length) {
  // The angle is measured from the axis, not across the whole cone: 30 degrees at length 10 and
  // azimuth 0 gives about (5, 0, 8.66).
  const float R = static_cast<float>(AngleDegrees * LightGeometryPi / 180.0);
  const float L = static_cast<float>(Length);
  return Vector3D(std::cos(Azimuth) * std::sin(R) * L, std::sin(Azimuth) * std::sin(R) * L,
                  std::cos(R) * L);
}

bool LightShowsCone(const PLight &Light) {
  return Light.LightType() == PLight::ltSpotlight || Light.LightType() == PLight::ltCylinder;
}

} // namespace

TRVLLightGeometryDialog::TRVLPointAt_Location_Command::TRVLPointAt_Location_Command(
    PLight &ALight, PVectorParameter &AParameter)
    : TRVLVectorCommand(AParameter), Light(&ALight) {}

TRVLLightGeometryDialog::TRVLPointAt_Location_Command::~TRVLPointAt_Location_Command() = default;

TRVLLightGeometryDialog::TRVLLightGeometryDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLLightGeometryDialog::~TRVLLightGeometryDialog() = default;

TRVLCustomDialogForm *TRVLLightGeometryDialog::CreateDialogForm() {
  return new TRVLLightGeometryDialogForm(this);
}

PModel *TRVLLightGeometryDialog::CheckedShape() {
  auto *MyLight = dynamic_cast<PLight *>(EditionTarget());
  RVL_CHECK_TEXT(MyLight != nullptr, "MyLight != NULL");
  return MyLight;
}

// Shape must be a PLight, as the cast is unchecked. The result has to agree with the transforms in
// DrawInnerObjectControls: turn the local point first, then add the location.
Vector3D TRVLLightGeometryDialog::HandlePosition(PModel &Shape, int Index, int Frame) {
  auto &Light = static_cast<PLight &>(Shape);
  const Vector3D L = LightVectorAt(Light.Position(), Frame);
  const Vector3D P = LightVectorAt(Light.PointAt(), Frame);
  if (Index == 8)
    return P;
  if (Index == 9)
    return L;
  const double Angle = (Index < 4 ? Light.Radius() : Light.Falloff()).Value(Frame);
  const Vector3D Local = LightConePoint(Angle, LightHandleAzimuth(Index), LightConeLength(P - L));
  const Vector4D Turned = LightConeMatrix(LightConeTurn(P - L)) * Vector4D(Local);
  return L + Vector3D(Turned[0], Turned[1], Turned[2]);
}

void TRVLLightGeometryDialog::DrawInnerObjectControls(int Frame) {
  auto &Light = static_cast<PLight &>(*CheckedShape());
  PScene *Scene = Light.Scene();
  RVL_CHECK_TEXT(Scene != nullptr, "MyScene != NULL");
  bool Inverted = false;
  Light.LoadOpenGLModelViewMatrix(Scene, Inverted, Frame);
  const Vector3D P = LightVectorAt(Light.PointAt(), Frame);
  const Vector3D L = LightVectorAt(Light.Position(), Frame);
  auto Handle = [this](int Name, const Vector3D &At) {
    // The handle's index doubles as its OpenGL selection name, and the same index decides the
    // highlight.
    glPushName(static_cast<GLuint>(Name));
    DrawPrettyPoint(static_cast<float>(At[0]), static_cast<float>(At[1]), static_cast<float>(At[2]),
                    FInnerObjectIndex == Name, false);
    glPopName();
  };
  if (LightShowsCone(Light) || Light.Parallel())
    Handle(8, P);
  Handle(9, L);
  if (!LightShowsCone(Light))
    return;
  const double Length = LightConeLength(P - L);
  // Handles 8 and 9 are drawn before this because their coordinates aren't relative to the cone.
  // OpenGL applies the later rotation to the points first, then this translation.
  glTranslated(L[0], L[1], L[2]);
  const TLightConeTurn Turn = LightConeTurn(P - L);
  if (Turn.Angle != 0)
    glRotated(Turn.Angle, Turn.Axis[0], Turn.Axis[1], Turn.Axis[2]);
  // A locked light keeps its location and point_at handles but offers no cone to drag.
  if (Light.Interface().Locked())
    return;
  for (int I = 0; I < 8; ++I)
    Handle(I, LightConePoint((I < 4 ? Light.Radius() : Light.Falloff()).Value(Frame),
                             LightHandleAzimuth(I), Length));
}

// Splits the move into a part away from the axis and a part along it, ignores any motion around
// the axis, and returns the change of angle in degrees. With angle 30 and length 10 the handle is
// at 5 out and 8.66 along; moving it 3.66 outward makes both 8.66, so the angle becomes 45 and the
// result is 15.
double TRVLLightGeometryDialog::GetRadiusIncrement(float Angle, float Azimuth, float MX, float MY,
                                                   float MZ, int Frame) {
  auto &Light = static_cast<PLight &>(*CheckedShape());
  const Vector3D D = LightVectorAt(Light.PointAt(), Frame) - LightVectorAt(Light.Position(), Frame);
  const double Length = LightConeLength(D);
  const double Radians = Angle * LightGeometryPi / 180.0;
  const float R0 = static_cast<float>(std::sin(Radians) * Length);
  const float Z0 = static_cast<float>(std::cos(Radians) * Length);
  const Matrix4D M = LightConeMatrix(LightConeTurn(D));
  const Vector4D A = M * Vector4D(0, 0, 1, 1);
  const Vector4D Q = M * Vector4D(std::cos(Azimuth), std::sin(Azimuth), 0, 1);
  const Vector3D Move(MX, MY, MZ);
  const double Radial = Vector3D(Q[0], Q[1], Q[2]) * Move;
  const double Axial = Vector3D(A[0], A[1], A[2]) * Move;
  // Taking both parts separately, atan2 needs no division and still works when the handle is
  // dragged level with the location or behind it.
  return std::atan2(R0 + Radial, Z0 + Axial) * 180.0 / LightGeometryPi - Angle;
}

TRVLHandleDialog::TFloatCommand *TRVLLightGeometryDialog::NewDragCommand(int Handle) {
  auto *Made = new TRVLLightGeometryDialogForm::TRVLFloatParameterCommand(
      static_cast<PLight *>(CheckedShape()));
  // Same split as in HandlePosition. Only cone handles get here from StartDrag, which deals with 8
  // and 9 itself.
  Made->Code = Handle < 4 ? 0 : 1;
  return Made;
}

PFloatParameter &TRVLLightGeometryDialog::DragParameter(TFloatCommand &ACommand) {
  auto &Cone = static_cast<TRVLLightGeometryDialogForm::TRVLFloatParameterCommand &>(ACommand);
  if (Cone.Code != 0 && Cone.Code != 1)
    NotHere();
  return TRVLLightGeometryDialogForm::TRVLFloatParameterCommand::Parameter(*Cone.Light, Cone.Code);
}

// Each move starts again from the stored angle, so the angle does not drift over many moves; the
// kernel keeps it within 0 to 90.
double TRVLLightGeometryDialog::DraggedValue(TFloatCommand &ACommand, double Start, float DX,
                                             float DY, float DZ) {
  // The azimuth comes from FInnerObjectIndex, so that must still name the dragged handle while the
  // drag lasts.
  const double Increment = GetRadiusIncrement(
      static_cast<float>(Start), LightHandleAzimuth(FInnerObjectIndex), DX, DY, DZ, ACommand.Frame);
  double Value = Start;
  SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, Value, Increment);
  return Value;
}

TRVLCustomUndoRedoManager::TRVLCommand *TRVLLightGeometryDialog::StartDrag(int Handle, int Frame) {
  if (Handle < 8)
    return TRVLHandleDialog::StartDrag(Handle, Frame);
  auto &Light = static_cast<PLight &>(*CheckedShape());
  return StartVectorDrag(
      new TRVLPointAt_Location_Command(Light, Handle == 8 ? Light.PointAt() : Light.Position()),
      Frame, "Edit object " + Light.Interface().Caption());
}

void TRVLLightGeometryDialog::MoveDrag(TRVLCustomUndoRedoManager::TRVLCommand &ACommand, float DX,
                                       float DY, float DZ) {
  // The command's type, not the handle index, picks the path: the cast yields null for a cone
  // command, which then goes to the base class.
  if (auto *Vector = dynamic_cast<TRVLPointAt_Location_Command *>(&ACommand))
    return MoveVectorDrag(*Vector, DX, DY, DZ);
  TRVLHandleDialog::MoveDrag(ACommand, DX, DY, DZ);
}

namespace Rvllightgeometrydialog {
void Register() {}
} // namespace Rvllightgeometrydialog

} // namespace RVL
