#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Math/RVLVector4D.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

constexpr double CameraDefaultFovx = 67.38;

PCamera *CreateCameraModel() {
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  PModel *Made = PFactories::Factories().ModelFactories().Create(idCamera);
  PCamera *Result = dynamic_cast<PCamera *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

Vector3D CameraVectorOf(const PVectorParameter &Parameter) {
  return Vector3D(Parameter.X().Value(-1), Parameter.Y().Value(-1), Parameter.Z().Value(-1));
}

void SetCameraVector(PVectorParameter &Parameter, const Vector3D &Value) {
  Parameter.X().SetValue(Value[0], -1);
  Parameter.Y().SetValue(Value[1], -1);
  Parameter.Z().SetValue(Value[2], -1);
}

Vector3D CameraLocationOf(const PCamera &Camera) {
  const PPointTransform::PParameters &T = Camera.Transform().Translation();
  return Vector3D(T.X()->Value(-1), T.Y()->Value(-1), T.Z()->Value(-1));
}

void SetCameraLocation(PCamera &Camera, const Vector3D &Value) {
  PPointTransform::PParameters &T = Camera.Transform().Translation();
  T.X()->SetValue(Value[0], -1);
  T.Y()->SetValue(Value[1], -1);
  T.Z()->SetValue(Value[2], -1);
}

Vector3D CameraMovedPoint(const Matrix4D &M, const Vector3D &P) {
  const Vector4D R = M * Vector4D(P[0], P[1], P[2], 1.0);
  return Vector3D(R[0], R[1], R[2]);
}

Vector3D CameraTurnedDirection(const Matrix4D &M, const Vector3D &D) {
  const Vector4D R = M * Vector4D(D[0], D[1], D[2], 0.0);
  return Vector3D(R[0], R[1], R[2]);
}

bool CameraVectorIsFinite(const Vector3D &V) {
  return std::isfinite(V[0]) && std::isfinite(V[1]) && std::isfinite(V[2]);
}

// Without look_at the renderer casts its rays along direction plus parts of right and up as
// they are: a direction that is not square to right and up gives an oblique view, an up that is
// not square to right a sheared one. The camera then looks square to right and up, its angle
// spans right at the direction's depth, its up is the part of up square to right, and it keeps
// the direction's lean and up's shear. Frame holds direction, up and right; Angle, when not 0,
// the perspective angle that sets the direction's length. False, the camera unchanged, when the
// view is neither oblique nor sheared, or right and up are parallel.
bool LeanOffAxis(PCamera &Camera, const Vector3D (&Frame)[3], double Angle) {
  Vector3D Direction = Frame[0], Up = Frame[1], Right = Frame[2];
  const double RightLength = Right.Length();
  if (Direction.SqrLength() < 1e-18 || Up.SqrLength() < 1e-18 || RightLength < 1e-9)
    return false;
  Right.Normalize();
  const double UpAlongRight = Up * Right;
  Up = Up - Right * UpAlongRight;
  const double UpLength = Up.Length();
  if (UpLength < 1e-9)
    return false;
  Up.Normalize();
  const double Shear = UpAlongRight / UpLength;
  if (Angle > 0.0 && Angle < 180.0) {
    Direction.Normalize();
    Direction = Direction * (0.5 * RightLength / std::tan(Angle / 2.0 / 57.29577951308232));
  }
  Vector3D Axis = Right ^ Up;
  Axis.Normalize();
  double Depth = Direction * Axis;
  if (Depth < 0.0) {
    Axis = Axis * -1.0;
    Depth = -Depth;
  }
  if (Depth < 1e-9)
    return false;
  const double LeanRight = (Direction * Right) / Depth, LeanUp = (Direction * Up) / Depth;
  if (std::fabs(LeanRight) < 1e-6 && std::fabs(LeanUp) < 1e-6 && std::fabs(Shear) < 1e-6)
    return false;
  SetCameraVector(Camera.LookAt(), CameraLocationOf(Camera) + Axis * Depth);
  if (Camera.CameraType() == PCamera::ctPerspective)
    Camera.Fovx().SetValue(2.0 * std::atan(RightLength / (2.0 * Depth)) * 57.29577951308232, -1);
  Camera.SetPreciseAspectRatio(RightLength / UpLength);
  Camera.SetPreciseShift(LeanRight, LeanUp);
  Camera.SetPreciseShear(Shear);
  return true;
}

// The part of Up square to Right: the up the renderer's picture shows (all of Up when Right is
// zero).
Vector3D SquareUp(const Vector3D &Up, const Vector3D &Right) {
  if (Right.SqrLength() < 1e-18)
    return Up;
  return Up - Right * ((Up * Right) / Right.SqrLength());
}

// Whether M's linear part only turns, mirrors and scales evenly, which keeps a view's shape.
bool IsSimilarity(const Matrix4D &M) {
  Vector3D Columns[3];
  for (int c = 0; c < 3; ++c)
    Columns[c] = Vector3D(M[0][c], M[1][c], M[2][c]);
  const double Scale = Columns[0].SqrLength();
  if (!(Scale > 0.0))
    return false;
  const double Tolerance = Scale * 1e-12;
  return std::fabs(Columns[1].SqrLength() - Scale) <= Tolerance &&
         std::fabs(Columns[2].SqrLength() - Scale) <= Tolerance &&
         std::fabs(Columns[0] * Columns[1]) <= Tolerance &&
         std::fabs(Columns[0] * Columns[2]) <= Tolerance &&
         std::fabs(Columns[1] * Columns[2]) <= Tolerance;
}

// The renderer's aim of a perspective camera at its look_at, before its transformations: the
// direction towards the look_at (as long as given, or as the angle sets it against right), right
// square to sky and direction (the right given where they are parallel), up square to both, each
// as long as given, right turned round where the vectors given turn the other way. Frame holds
// direction, up and right as given and takes the aimed ones; false, Frame unchanged, when the
// camera looks at its own location.
bool AimedFrame(const PCamera &Camera, const Vector3D &Sky, double Angle, Vector3D (&Frame)[3]) {
  Vector3D Direction = CameraVectorOf(Camera.LookAt()) - CameraLocationOf(Camera);
  if (Direction.SqrLength() < 1e-12)
    return false;
  const double RightLength = Frame[2].Length();
  const double DirectionLength = Angle > 0.0 && Angle < 180.0
                                     ? 0.5 * RightLength / std::tan(Angle / 2.0 / 57.29577951308232)
                                     : Frame[0].Length();
  const double Handedness = (Frame[1] ^ Frame[0]) * Frame[2];
  Direction.Normalize();
  Vector3D Right = Sky ^ Direction;
  if (Right.SqrLength() < 1e-18)
    Right = Frame[2];
  if (Right.SqrLength() < 1e-18)
    return false;
  Right.Normalize();
  const Vector3D Up = Direction ^ Right;
  Frame[1] = Up * Frame[1].Length();
  Frame[0] = Direction * DirectionLength;
  Frame[2] = Right * (Handedness > 0.0 ? RightLength : -RightLength);
  return true;
}

} // namespace

double PPovParser::CameraRollFromSky(const PCamera &camera, const Vector3D &sky) {
  const Vector3D R = camera.Right(-1);
  const Vector3D U = camera.Up(-1);
  Vector3D S = sky;
  if (S.SqrLength() > 1e-9)
    S.Normalize();
  else
    S = Vector3D(0.0, 1.0, 0.0);
  const Vector3D P = R * (S * R) + U * (S * U);
  // In double precision, also for the smallest turns: far from the centre the renderer's rays
  // show the roll's last digits.
  double A = M_PI / 2.0;
  if (P.SqrLength() > 1e-6)
    A = std::atan2(std::fabs(S * R), S * U);
  if (R * S < 0.0)
    A = -A;
  return A * (180.0 / M_PI);
}

Vector3D PPovParser::CameraSkyFromRoll(const PCamera &camera) {
  // The inverse of CameraRollFromSky: a roll of a turns the view's up towards its right.
  const double A = camera.RollAngle().Value(-1) / 57.29577951308232;
  return camera.Up(-1) * std::cos(A) + camera.Right(-1) * std::sin(A);
}

bool PPovParser::ParseCameraTransformations(PCamera *camera, Vector3D &sky, Vector3D *frame) {
  RVL_PARSER_CHECK(camera != nullptr, "Camera != NULL");
  GetToken();
  const bool Any = IsTransformationToken();
  UngetToken();
  if (!Any)
    return false;
  Matrix4D M(1.0);
  ParseTransformations(M, false);
  MoveCamera(camera, M, sky, frame);
  return true;
}

void PPovParser::MoveCamera(PCamera *camera, const Matrix4D &m, Vector3D &sky, Vector3D *frame) {
  RVL_PARSER_CHECK(camera != nullptr, "Camera != NULL");
  // The renderer moves the whole view: the look-at and focal points go with the location, and
  // the sky turns with it.
  const Vector3D Location = CameraMovedPoint(m, CameraLocationOf(*camera));
  const Vector3D LookAt = CameraMovedPoint(m, CameraVectorOf(camera->LookAt()));
  const Vector3D Focal = CameraMovedPoint(m, CameraVectorOf(camera->FocalPoint()));
  const Vector3D Sky = CameraTurnedDirection(m, sky);
  Vector3D Frame[3];
  bool Finite = CameraVectorIsFinite(Location) && CameraVectorIsFinite(LookAt) &&
                CameraVectorIsFinite(Focal) && CameraVectorIsFinite(Sky);
  for (int i = 0; frame != nullptr && i < 3; ++i) {
    Frame[i] = CameraTurnedDirection(m, frame[i]);
    Finite = Finite && CameraVectorIsFinite(Frame[i]);
  }
  if (!Finite)
    RaiseError("could not decode the transform - nearly singular matrix?");
  SetCameraLocation(*camera, Location);
  SetCameraVector(camera->LookAt(), LookAt);
  SetCameraVector(camera->FocalPoint(), Focal);
  sky = Sky;
  for (int i = 0; frame != nullptr && i < 3; ++i)
    frame[i] = Frame[i];
}

PCamera *PPovParser::ParseCameraModifiers(PCamera *camera) {
  RVL_PARSER_CHECK(camera != nullptr, "Camera != NULL");
  Vector3D Sky = CameraSkyFromRoll(*camera);
  bool Moved = false;
  while (ParseCameraTransformations(camera, Sky))
    Moved = true;
  if (Moved)
    camera->RollAngle().SetValue(CameraRollFromSky(*camera, Sky), -1);
  return camera;
}

PCamera *PPovParser::ParseCamera(bool newItem) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkCamera);
  ExpectOpeningBrace("camera");
  GetToken();
  if (FTokenizer.FToken == tkCameraId) {
    auto *MyData = dynamic_cast<PCameraSymbolData *>(LastParsedSymbolData());
    RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
    RVL_PARSER_CHECK(MyData->Target != nullptr, "MyData->Target != NULL");
    PCamera *Declared = MyData->Target;
    GetToken();
    const bool Bare = FTokenizer.FToken == tkRightCurly;
    if (Bare && !newItem)
      return Declared;
    PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
    PAutoPointer<PCamera> Copy(dynamic_cast<PCamera *>(Declared->Clone()));
    RVL_PARSER_CHECK(Copy.get() != nullptr, "Copy.get() != NULL");
    if (!Bare) {
      UngetToken();
      ParseCameraModifiers(Copy.get());
      ExpectClosingBrace("camera");
    }
    FCameras.insert_or_assign(Copy.get(), CameraHandedness(Declared));
    return Copy.release();
  }
  UngetToken();

  PAutoPointer<PCamera> Camera(CreateCameraModel());
  RVL_PARSER_CHECK(Camera.get() != nullptr, "Camera.get() != NULL");
  Camera->Fovx().SetValue(CameraDefaultFovx, -1);
  // An address freed by an earlier camera may come back: its old flag must not survive.
  FCameras.insert_or_assign(Camera.get(), true);
  bool &LeftHanded = FCameras[Camera.get()];

  GetToken();
  switch (FTokenizer.FToken) {
  case tkPerspective:
    Camera->SetCameraType(PCamera::ctPerspective);
    break;
  case tkOrthographic:
    Camera->SetCameraType(PCamera::ctOrthogonal);
    break;
  case tkFisheye:
  case tkUltraWideAngle:
  case tkOmnimax:
  case tkPanoramic:
  case tkCylinder:
  case tkSpherical:
    RaiseError(std::string("Currently only perspective and orthographic cameras are supported by "
                           "Tavrel3D: '") +
               TokenDisplayName(FTokenizer.FToken) + "'");
  default:
    UngetToken();
    Camera->SetCameraType(PCamera::ctPerspective);
    break;
  }
  const bool Perspective = Camera->CameraType() == PCamera::ctPerspective;

  // Without look_at the renderer looks along direction (z) from the location: the kernel's
  // camera always looks at a point, so the point one direction ahead stands in for it, moved with
  // the location and turned with the transformations until a look_at is given.
  bool LookAtGiven = false;
  SetCameraVector(Camera->LookAt(), CameraLocationOf(*Camera) + Vector3D(0.0, 0.0, 1.0));
  Vector3D Sky(0.0, 1.0, 0.0);
  // The renderer turns its view up towards the sky only when it aims the camera at a look_at;
  // without one, it takes direction, up and right as they are, turned with the camera.
  Vector3D Frame[3] = {Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 1.0, 0.0), Vector3D(1.33, 0.0, 0.0)};
  Vector3D &DirectionVector = Frame[0];
  Vector3D &UpVector = Frame[1];
  Vector3D &RightVector = Frame[2];
  double PerspectiveAngle = 0.0;
  // The location and look_at as the script gives them, before the camera's transformations: an
  // orthographic view without up and right is sized by their distance, the renderer's look_at
  // being <0, 0, 1> until one is given.
  Vector3D GivenLocation(0.0, 0.0, 0.0), GivenLookAt(0.0, 0.0, 1.0);
  bool Roll = false;
  bool AngleGiven = false, VectorsGiven = false;
  double OrthographicAngle = 0.0;
  double RightLength = 1.33, UpLength = 1.0, DirectionLength = 1.0;
  // The renderer moves the camera by its transformations after everything else, look_at
  // included, wherever they stand: they gather here and apply once the statement is read.
  Matrix4D Moves(1.0);
  bool Moved = false;
  for (;;) {
    GetToken();
    if (IsTransformationToken()) {
      UngetToken();
      ParseTransformations(Moves, false);
      Moved = true;
      continue;
    }
    Vector3D V;
    switch (FTokenizer.FToken) {
    case tkLocation:
      ToVector3D(V, ParseExpression(true, true));
      if (!LookAtGiven)
        SetCameraVector(Camera->LookAt(),
                        CameraVectorOf(Camera->LookAt()) - CameraLocationOf(*Camera) + V);
      SetCameraLocation(*Camera, V);
      GivenLocation = V;
      continue;
    case tkLookAt:
      ToVector3D(V, ParseExpression(true, true));
      SetCameraVector(Camera->LookAt(), V);
      GivenLookAt = V;
      LookAtGiven = true;
      continue;
    case tkFocalPoint:
      ToVector3D(V, ParseExpression(true, true));
      SetCameraVector(Camera->FocalPoint(), V);
      continue;
    case tkAperture:
      Camera->SetUseFocalBlur(true);
      Camera->SetAperture(static_cast<float>(ParseExpression(true, true).ToFloat()));
      continue;
    case tkBlurSamples:
      Camera->SetSamples(ParseExpression(true, true).ToInt());
      continue;
    case tkVariance:
      Camera->SetVariance(static_cast<float>(ParseExpression(true, true).ToFloat()));
      continue;
    case tkConfidence:
      Camera->SetConfidence(static_cast<float>(ParseExpression(true, true).ToFloat()));
      continue;
    case tkAngle:
      if (NextTokenStartsExpression()) {
        const double Angle = ParseExpression(true, true).ToFloat();
        // The renderer takes an angle of 0 for none given: its view stays as right and
        // direction make it.
        if (Angle == 0.0)
          continue;
        if (Perspective) {
          Camera->Fovx().SetValue(Angle, -1);
          PerspectiveAngle = Angle;
        } else {
          OrthographicAngle = Angle;
        }
        AngleGiven = true;
      }
      continue;
    case tkRight: {
      ToVector3D(V, ParseExpression(true, true));
      RightLength = V.Length();
      RightVector = V;
      VectorsGiven = true;
      continue;
    }
    case tkUp:
      ToVector3D(V, ParseExpression(true, true));
      UpLength = V.Length();
      UpVector = V;
      VectorsGiven = true;
      continue;
    case tkDirection:
      ToVector3D(V, ParseExpression(true, true));
      if (!LookAtGiven && V.SqrLength() > 0.0)
        SetCameraVector(Camera->LookAt(), CameraLocationOf(*Camera) + V);
      DirectionLength = V.Length();
      DirectionVector = V;
      continue;
    case tkSky:
      ToVector3D(Sky, ParseExpression(true, true));
      Roll = true;
      continue;
    case tkNormal: {
      UngetToken();
      PNormal *Normal = ParseNormal(false);
      if (Normal->Parent() == nullptr) {
        PAutoPointer<PNormal> Held(Normal);
        RaiseUnlessSceneForDeclaration();
        Normal->SetName("NormalCameraPerturbation");
        InsertOpticalAttribute(&Scene->Attributes.Normals, Normal, false);
        Held.release();
      }
      Camera->SetNormal(Normal);
      continue;
    }
    default:
      UngetToken();
      break;
    }
    break;
  }
  ExpectClosingBrace("camera");
  if (Moved) {
    // Transformations that do more than turn, move and scale evenly distort the view the
    // renderer has aimed at the look_at: that view is taken as vectors, as if written without
    // look_at, and distorted with them.
    const bool Distorted = Perspective && LookAtGiven && !IsSimilarity(Moves) &&
                           AimedFrame(*Camera, Sky, PerspectiveAngle, Frame);
    MoveCamera(Camera.get(), Moves, Sky, Frame);
    Roll = true;
    if (Distorted) {
      LookAtGiven = false;
      AngleGiven = false;
      VectorsGiven = true;
      DirectionLength = DirectionVector.Length();
      UpLength = UpVector.Length();
      RightLength = RightVector.Length();
    }
  }

  // Without an angle the renderer derives the field of view from the lengths of right and
  // direction (its defaults 1.33 and 1).
  if (Perspective && !AngleGiven && DirectionLength > 0.0)
    Camera->Fovx().SetValue(
        2.0 * std::atan(RightLength / (2.0 * DirectionLength)) * 57.29577951308232, -1);
  // The shape of the view as the script gives it (the renderer's default right is 1.33).
  if (RightLength > 0.0 && UpLength > 0.0)
    Camera->SetPreciseAspectRatio(RightLength / UpLength);
  if (!Perspective) {
    // The width of the view: the length of right (the renderer's default 1.33), or, with an
    // angle, the width that angle spans at the look-at distance; without right, up or an angle
    // the renderer shows the width a perspective view with right and direction shows there.
    double Width = RightLength;
    const double Distance = (GivenLookAt - GivenLocation).Length();
    if (AngleGiven && OrthographicAngle > 0.0 && OrthographicAngle < 180.0)
      Width = 2.0 * Distance * std::tan(OrthographicAngle / 2.0 / 57.29577951308232);
    else if (!AngleGiven && !VectorsGiven && DirectionLength > 0.0)
      Width = Distance * RightLength / DirectionLength;
    if (Width > 0.00001)
      Camera->HorizontalRange().SetValue(Width, -1);
  }
  // The renderer mirrors the picture when up, direction and right (as given, before a look_at
  // turns them) turn the other way round than its defaults y, z and x: a right or an up turned
  // round, or a direction looking back. A look_at also mirrors it when they do not turn at all
  // (an up along direction, as in the usual camera of z-up scenes: up z, the default direction).
  const double Handedness = (UpVector ^ DirectionVector) * RightVector;
  LeftHanded = LookAtGiven ? Handedness > 0.0 : Handedness >= 0.0;
  if (LookAtGiven) {
    // The renderer's right is the sky (its default y) across the line of sight; where the sky
    // lies along the line of sight, it keeps the right given and turns up square to both.
    Vector3D Sight = CameraVectorOf(Camera->LookAt()) - CameraLocationOf(*Camera);
    if (Sight.SqrLength() > 0.0) {
      Sight.Normalize();
      const Vector3D Across = Sky ^ Sight;
      if (std::fabs(Across[0]) < 1e-10 && std::fabs(Across[1]) < 1e-10 &&
          std::fabs(Across[2]) < 1e-10) {
        Vector3D Right = RightVector;
        if (Right.SqrLength() > 0.0)
          Right.Normalize();
        Sky = Sight ^ Right;
        Roll = true;
      }
    }
    if (Roll)
      Camera->RollAngle().SetValue(CameraRollFromSky(*Camera, Sky), -1);
  } else {
    // Without look_at the picture's up is the given up (its part square to right), however it
    // is turned: upside down, or leaning.
    LeanOffAxis(*Camera, Frame, AngleGiven ? PerspectiveAngle : 0.0);
    Camera->RollAngle().SetValue(CameraRollFromSky(*Camera, SquareUp(UpVector, RightVector)), -1);
  }
  return Camera.release();
}

} // namespace RVL
