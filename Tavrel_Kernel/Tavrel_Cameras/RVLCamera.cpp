#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModelExportForms.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributesCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace RVL {

namespace {

// Files before this version hold no sky vector.
constexpr std::uint32_t SkySinceVersion = 10121;

// The angle in degrees between the unit vectors A and B, in double precision also where it is
// small or near 180 degrees (where its cosine says little): the view's frame turns by it, and
// the renderer reads the frame's last digits.
double AngleBetween(const Vector3D &A, const Vector3D &B) {
  return std::atan2((A ^ B).Length(), A * B) * (180.0 / M_PI);
}

// The component of V perpendicular to the unit vector Axis.
Vector3D Perpendicular(const Vector3D &V, const Vector3D &Axis) { return V - (V * Axis) * Axis; }

// A lean of the view (shift or shear): finite and within [-1000, 1000].
float KeptLean(float Value) {
  return std::isfinite(Value) ? std::min(std::max(Value, -1000.0f), 1000.0f) : 0.0f;
}

// Largest finite single-precision value: a double beyond it has no float to round to.
constexpr double CameraFloatMax = 3.4028234663852886e38;

// Precise while Field still holds its rounding, else Field itself.
double PreciseOr(double Precise, float Field) {
  return std::fabs(Precise) <= CameraFloatMax && static_cast<float>(Precise) == Field
             ? Precise
             : static_cast<double>(Field);
}

// Whether Precise counts for Field (PreciseOr) and says more than Field.
bool PreciseDiffers(double Precise, float Field) {
  return std::fabs(Precise) <= CameraFloatMax && static_cast<float>(Precise) == Field &&
         Precise != static_cast<double>(Field);
}

// KeptLean at double precision.
double KeptPreciseLean(double Value) {
  return std::isfinite(Value) ? std::min(std::max(Value, -1000.0), 1000.0) : 0.0;
}

// Writes Value so that the renderer reads the same double back: an angle rounded to single
// precision turns the rays far from the centre, and moves edges that fall on a pixel's centre to
// the next pixel.
void ExactNumber(PPovStream &S, double Value) {
  const bool Saved = S.DoublePrecision;
  S.DoublePrecision = true;
  S << Value;
  S.DoublePrecision = Saved;
}

// ExactNumber() for the three components of V, written as the stream writes a vector.
void ExportExactVector(PPovStream &S, const Vector3D &V) {
  const bool Saved = S.DoublePrecision;
  S.DoublePrecision = true;
  S << V;
  S.DoublePrecision = Saved;
}

void CameraVertex(const Vector3D &V) { glVertex3d(V[0], V[1], V[2]); }

void Line(const Vector3D &From, const Vector3D &To) {
  CameraVertex(From);
  CameraVertex(To);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PCamera::PInterface

PCamera::PInterface::PInterface(PCamera &AOwner, const PObjectInterfaceInfo &AInfo)
    : PModel::PInterface(AInfo), FOwner(AOwner) {}

PCamera::PInterface::PInterface(PCamera &AOwner, const PInterface &rhs)
    : PModel::PInterface(rhs), FOwner(AOwner) {}

PCamera::PInterface::~PInterface() {}

PCamera *PCamera::PInterface::Owner() const { return &FOwner; }

void PCamera::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PPointTransform::PParameters &Location = FOwner.FLocation.Translation();
  Parameters.push_back(&FOwner.FHorizontalRange);
  Parameters.push_back(&FOwner.FFovx);
  Parameters.push_back(Location.X());
  Parameters.push_back(Location.Y());
  Parameters.push_back(Location.Z());
  Parameters.push_back(&FOwner.FLookAt.X());
  Parameters.push_back(&FOwner.FLookAt.Y());
  Parameters.push_back(&FOwner.FLookAt.Z());
  Parameters.push_back(&FOwner.FRoll);
  Parameters.push_back(&FOwner.FFocalPoint.X());
  Parameters.push_back(&FOwner.FFocalPoint.Y());
  Parameters.push_back(&FOwner.FFocalPoint.Z());
  PModel::PInterface::GetParameters(Parameters);
}

void PCamera::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertCamera(Index, FOwner);
}

InsertResult PCamera::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertCamera(Index, FOwner);
}

PTransform *PCamera::PInterface::Transform() { return &FOwner.Transform(); }

bool PCamera::PInterface::IsCamera() const { return true; }

bool PCamera::PInterface::UseVisibleInRenderFlag() const { return false; }

// ---------------------------------------------------------------------------------------------
// PCamera

PCamera::PCamera(const PObjectInterfaceInfo &Info)
    : FNormal(nullptr), FUseFocalBlur(false), FAspectRatio(4.0f / 3.0f),
      FFovx("fovx", 179.0, 1.0, 67.38, PParameter::PInterface::pkShape),
      FHorizontalRange("horizontal_range", 0.001, 2.5, PParameter::PInterface::pkShape),
      FSamples(1), FConfidence(0.9f), FVariance(0.0078125f),
      FFocalPoint("focal_point", 0.0, 0.0, 0.0, PParameter::PInterface::pkShape), FAperture(0.0f),
      FCameraType(ctPerspective), FCylindricalCameraType(ctVertical),
      FPreviewCameraType(ptPerspective), FLocation("", PParameter::PInterface::pkGeometric),
      FUp(0.0, 1.0, 0.0), FRight(0.0, 0.0, 1.0), FSight(1.0, 0.0, 0.0),
      FLookAt("look_at", 0.0, 0.0, 0.0, PParameter::PInterface::pkShape),
      FRoll("roll", PParameter::PInterface::pkShape), FSkyX(0.0f), FSkyY(1.0f), FSkyZ(0.0f),
      FShiftRight(0.0f), FShiftUp(0.0f), FShear(0.0f), FPreciseAspectRatio(4.0f / 3.0f),
      FPreciseShiftRight(0.0), FPreciseShiftUp(0.0), FPreciseShear(0.0), FInterface(*this, Info) {
  FLocation.Translation().X()->SetValue(5.0, -1);
  FLocation.Translation().Y()->SetValue(5.0, -1);
  FLocation.Translation().Z()->SetValue(5.0, -1);
  SetVisibleInRender(false);
}

PCamera::PCamera(const PCamera &rhs)
    : PModel(rhs), FNormal(nullptr), FUseFocalBlur(rhs.FUseFocalBlur),
      FAspectRatio(rhs.FAspectRatio), FFovx(rhs.FFovx), FHorizontalRange(rhs.FHorizontalRange),
      FSamples(rhs.FSamples), FConfidence(rhs.FConfidence), FVariance(rhs.FVariance),
      FFocalPoint(rhs.FFocalPoint), FAperture(rhs.FAperture), FCameraType(rhs.FCameraType),
      FCylindricalCameraType(rhs.FCylindricalCameraType),
      FPreviewCameraType(rhs.FPreviewCameraType), FLocation(rhs.FLocation), FUp(rhs.FUp),
      FRight(rhs.FRight), FSight(rhs.FSight), FLookAt(rhs.FLookAt), FRoll(rhs.FRoll),
      FSkyX(rhs.FSkyX), FSkyY(rhs.FSkyY), FSkyZ(rhs.FSkyZ), FShiftRight(rhs.FShiftRight),
      FShiftUp(rhs.FShiftUp), FShear(rhs.FShear), FPreciseAspectRatio(rhs.FPreciseAspectRatio),
      FPreciseShiftRight(rhs.FPreciseShiftRight), FPreciseShiftUp(rhs.FPreciseShiftUp),
      FPreciseShear(rhs.FPreciseShear), FInterface(*this, rhs.FInterface) {
  SetNormal(rhs.Normal());
  SetVisibleInRender(false);
}

PCamera::~PCamera() noexcept(false) { SetNormal(nullptr); }

std::uint32_t PCamera::Identifier() const { return idCamera; }

PModel *PCamera::Clone() const { return new PCamera(*this); }

void PCamera::SetScene(PScene *NewScene) {
  if (NewScene == Scene())
    return;
  CheckNameFreeIn(NewScene);
  // A camera that leaves its scene no longer renders it.
  if (Scene() != nullptr && Scene()->RenderCamera() == this)
    Scene()->SetRenderCamera(nullptr);
  MoveModelBetweenScenes(*this, NewScene, [](PScene &Scene) -> PModelCollection<PCamera> & {
    return Scene.Cameras();
  });
}

void PCamera::DoRemoveSubject(PItem *Item) {
  if (Item != nullptr && Item == FNormal)
    SetNormal(nullptr);
  PModel::DoRemoveSubject(Item);
}

void PCamera::SetNormal(POpticalAttribute *rhs) {
  if (rhs == FNormal)
    return;
  if (rhs != nullptr)
    RegisterSubject(rhs);
  if (FNormal != nullptr)
    UnregisterSubject(FNormal);
  FNormal = rhs;
}

void PCamera::SetAspectRatio(float rhs) { FAspectRatio = std::min(std::max(rhs, 0.001f), 1000.0f); }

void PCamera::SetShift(float Right, float Up) {
  FShiftRight = KeptLean(Right);
  FShiftUp = KeptLean(Up);
}

void PCamera::SetShear(float rhs) { FShear = KeptLean(rhs); }

double PCamera::PreciseAspectRatio() const { return PreciseOr(FPreciseAspectRatio, FAspectRatio); }

void PCamera::SetPreciseAspectRatio(double rhs) {
  const double Kept = std::isnan(rhs) ? rhs : std::min(std::max(rhs, 0.001), 1000.0);
  SetAspectRatio(static_cast<float>(Kept));
  FPreciseAspectRatio = Kept;
}

double PCamera::PreciseShiftRight() const { return PreciseOr(FPreciseShiftRight, FShiftRight); }

double PCamera::PreciseShiftUp() const { return PreciseOr(FPreciseShiftUp, FShiftUp); }

void PCamera::SetPreciseShift(double Right, double Up) {
  FPreciseShiftRight = KeptPreciseLean(Right);
  FPreciseShiftUp = KeptPreciseLean(Up);
  SetShift(static_cast<float>(FPreciseShiftRight), static_cast<float>(FPreciseShiftUp));
}

double PCamera::PreciseShear() const { return PreciseOr(FPreciseShear, FShear); }

void PCamera::SetPreciseShear(double rhs) {
  FPreciseShear = KeptPreciseLean(rhs);
  SetShear(static_cast<float>(FPreciseShear));
}

bool PCamera::HoldsPreciseView() const {
  return PreciseDiffers(FPreciseAspectRatio, FAspectRatio) ||
         PreciseDiffers(FPreciseShiftRight, FShiftRight) ||
         PreciseDiffers(FPreciseShiftUp, FShiftUp) || PreciseDiffers(FPreciseShear, FShear);
}

void PCamera::SetSamples(int rhs) { FSamples = rhs < 1 ? 1 : rhs; }

void PCamera::SetConfidence(float rhs) {
  if (rhs < 0.0f)
    FConfidence = 0.0f;
  else if (rhs > 0.999f)
    FConfidence = 0.999f;
  else
    FConfidence = rhs;
}

void PCamera::SetVariance(float rhs) { FVariance = std::min(std::max(rhs, 0.0f), 1.0f); }

void PCamera::SetAperture(float rhs) { FAperture = std::min(std::max(rhs, 0.0f), 100.0f); }

void PCamera::SetCameraType(Camera_Type rhs) {
  RVL_CHECK_AT(rhs >= ctPerspective, "rhs >= ctPerspective", 911);
  RVL_CHECK_AT(rhs <= ctCylindrical, "rhs <= ctCylindrical", 912);
  FCameraType = rhs > ctOrthogonal ? ctOrthogonal : rhs;
}

void PCamera::SetCylindricalCameraType(Cylindrical_Camera_Type rhs) {
  RVL_CHECK_AT(rhs >= ctVertical, "rhs >= ctVertical", 924);
  RVL_CHECK_AT(rhs <= ctHorizontalFixedViewPoint, "rhs <= ctHorizontalFixedViewPoint", 925);
  FCylindricalCameraType = rhs;
}

void PCamera::SetPreviewCameraType(Preview_Camera_Type rhs) {
  RVL_CHECK_AT(rhs >= static_cast<int>(ctPerspective), "rhs >= ctPerspective", 936);
  RVL_CHECK_AT(rhs <= static_cast<int>(ctOrthogonal), "rhs <= ctOrthogonal", 937);
  FPreviewCameraType = rhs;
}

bool PCamera::IsPreviewPerspective() const {
  if (FCameraType == ctPerspective)
    return true;
  if (FCameraType == ctOrthogonal)
    return false;
  return FPreviewCameraType == ptPerspective;
}

void PCamera::SetSkyComponent(float &Component, float Value, float Other1, float Other2) {
  Value = std::min(std::max(Value, -1000.0f), 1000.0f);
  if (std::fabs(Value) < 0.001f && std::fabs(Other1) < 0.001f && std::fabs(Other2) < 0.001f)
    Value = Value >= 0.0f ? 0.001f : -0.001f;
  Component = Value;
}

void PCamera::SetSkyX(float rhs) { SetSkyComponent(FSkyX, rhs, FSkyY, FSkyZ); }
void PCamera::SetSkyY(float rhs) { SetSkyComponent(FSkyY, rhs, FSkyX, FSkyZ); }
void PCamera::SetSkyZ(float rhs) { SetSkyComponent(FSkyZ, rhs, FSkyX, FSkyY); }

Vector3D PCamera::Direction(int Frame) const {
  const Vector3D Target(FLookAt.X().Value(Frame), FLookAt.Y().Value(Frame),
                        FLookAt.Z().Value(Frame));
  return Target - FLocation.Translation().Values(Frame);
}

void PCamera::Yaw(double Angle) const {
  FSight.Rotate(Angle, FUp);
  FRight.Rotate(Angle, FUp);
}

void PCamera::Pitch(double Angle) const {
  FUp.Rotate(Angle, FRight);
  FSight.Rotate(Angle, FRight);
}

void PCamera::Roll(double Angle) const {
  FUp.Rotate(Angle, FSight);
  FRight.Rotate(Angle, FSight);
}

void PCamera::Update(int Frame) const {
  Vector3D D = Direction(Frame);
  if (D.SqrLength() > 0.0001)
    D.Normalize();
  FUp = Vector3D(0.0, 1.0, 0.0);
  FRight = Vector3D(0.0, 0.0, 1.0);
  FSight = Vector3D(1.0, 0.0, 0.0);
  Vector3D Sky(FSkyX, FSkyY, FSkyZ);
  Sky.Normalize();

  // Turn up onto the sky vector: first about sight, then about right.
  Vector3D P = Perpendicular(Sky, FSight);
  if (P.SqrLength() > 1e-6) {
    P.Normalize();
    const double a = AngleBetween(FUp, P);
    Roll(P * FRight > 0.0 ? a : -a);
  }
  P = Perpendicular(Sky, FRight);
  if (P.SqrLength() > 1e-6) {
    P.Normalize();
    const double a = AngleBetween(FUp, P);
    Pitch(P * FSight > 0.0 ? -a : a);
  }

  // Then aim sight along D, about up and about right.
  Vector3D T = Perpendicular(D, FUp);
  if (T.SqrLength() > 0.0001) {
    T.Normalize();
    const double a = AngleBetween(FSight, T);
    Yaw(D * FRight > 0.0 ? -a : a);
  }
  T = Perpendicular(D, FRight);
  if (T.SqrLength() > 0.0001) {
    T.Normalize();
    const double a = AngleBetween(FSight, T);
    Pitch(D * FUp > 0.0 ? a : -a);
  }

  Roll(FRoll.Value(Frame));
}

Vector3D PCamera::Up(int Frame) const {
  Update(Frame);
  return FUp;
}

Vector3D PCamera::Right(int Frame) const {
  Update(Frame);
  return FRight;
}

Vector3D PCamera::Sight(int Frame) const {
  Update(Frame);
  return FSight;
}

void PCamera::LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const {
  PModel::LoadModelViewMatrix(Relative, M, Frame);
  FLocation.LoadMatrix(M, Frame);
}

void PCamera::LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const {
  PModel::LoadOpenGLModelViewMatrix(Relative, Inverted, Frame);
  FLocation.LoadTransform(Inverted, Frame);
}

void PCamera::Save(PFiler &filer) const {
  PModel::Save(filer);
  filer << FAspectRatio;
  filer << FFovx << FHorizontalRange << FLocation << FLookAt << FRoll;
  filer << static_cast<int>(FCameraType) << static_cast<int>(FCylindricalCameraType)
        << static_cast<int>(FPreviewCameraType);
  filer << FUseFocalBlur << FSamples << FConfidence << FVariance;
  filer << FFocalPoint;
  filer << FAperture;
  filer << FSkyX << FSkyY << FSkyZ;
  filer << (FNormal != nullptr ? FNormal->Name() : std::string());
  // Last and only when there is one, so that older files and every other camera read and write
  // as before; the shear follows the shift, and the precise values (as doubles: ratio, shift
  // right, shift up, shear) follow both, which are then written even when zero.
  const bool Precise = HoldsPreciseView();
  if (FShiftRight != 0.0f || FShiftUp != 0.0f || FShear != 0.0f || Precise)
    filer << FShiftRight << FShiftUp;
  if (FShear != 0.0f || Precise)
    filer << FShear;
  if (Precise)
    filer << PreciseAspectRatio() << PreciseShiftRight() << PreciseShiftUp() << PreciseShear();
}

void PCamera::Load(PFiler &filer) {
  PModel::Load(filer);
  filer >> FAspectRatio;
  filer >> FFovx >> FHorizontalRange >> FLocation >> FLookAt >> FRoll;
  int i = 0;
  filer >> i;
  RVL_CHECK_AT(i >= ctPerspective && i <= ctCylindrical, "i >= ctPerspective && i <= ctCylindrical",
               152);
  FCameraType = static_cast<Camera_Type>(i);
  filer >> i;
  RVL_CHECK_AT(i >= ctVertical && i <= ctHorizontalFixedViewPoint,
               "i >= ctVertical && i<=ctHorizontalFixedViewPoint", 156);
  FCylindricalCameraType = static_cast<Cylindrical_Camera_Type>(i);
  filer >> i;
  RVL_CHECK_AT(i >= ptPerspective && i <= ptOrthogonal, "i >= ptPerspective && i <= ptOrthogonal",
               160);
  FPreviewCameraType = static_cast<Preview_Camera_Type>(i);
  filer >> FUseFocalBlur >> FSamples >> FConfidence >> FVariance;
  if (FSamples < 1)
    FSamples = 1;
  filer >> FFocalPoint;
  filer >> FAperture;
  if (filer.FileVersion() >= SkySinceVersion) {
    float X = 0.0f, Y = 0.0f, Z = 0.0f;
    filer >> X >> Y >> Z;
    if (std::fabs(X) < 0.001f && std::fabs(Y) < 0.001f && std::fabs(Z) < 0.001f) {
      X = 0.0f;
      Y = 1.0f;
      Z = 0.0f;
    }
    FSkyX = X;
    FSkyY = Y;
    FSkyZ = Z;
  }
  std::string NormalName;
  filer >> NormalName;
  RVL_CHECK_AT(Scene() != nullptr, "Scene() != NULL", 196);
  if (!NormalName.empty()) {
    // The scene's normals are read before its models.
    SetNormal(Scene()->Attributes.Normals[NormalName]);
    RVL_CHECK_AT(FNormal != nullptr, "FNormal != NULL", 200);
  }
  float Right = 0.0f, Up = 0.0f, Shear = 0.0f;
  if (filer.BytesLeftInChunk() > 0)
    filer >> Right >> Up;
  if (filer.BytesLeftInChunk() > 0)
    filer >> Shear;
  SetShift(Right, Up);
  SetShear(Shear);
  // Without precise values the fields are the view; a precise value that does not round to its
  // field is not the field's and is dropped.
  double Precise[4] = {FAspectRatio, FShiftRight, FShiftUp, FShear};
  if (filer.BytesLeftInChunk() > 0)
    filer >> Precise[0] >> Precise[1] >> Precise[2] >> Precise[3];
  FPreciseAspectRatio = PreciseOr(Precise[0], FAspectRatio);
  FPreciseShiftRight = PreciseOr(Precise[1], FShiftRight);
  FPreciseShiftUp = PreciseOr(Precise[2], FShiftUp);
  FPreciseShear = PreciseOr(Precise[3], FShear);
  SetVisibleInRender(false);
}

void PCamera::ExportPov(PPovStream &S) const {
  ExportModelForms(
      *this, S, [&] { DoExportPov(S); },
      [&] {
        S.Indent() << kwCamera << "{ " << Name() << " }"
                   << "\n";
      });
}

void PCamera::DoExportPov(PPovStream &S) const {
  const int f = S.Frame;
  Update(f);
  S.Indent() << kwCamera << " {";
  if (!S.Declaring && S.CommentOpeningBrace())
    S << "  // " << Name();
  S << "\n";
  ++S.IndentLevel;
  if (FCameraType == ctPerspective)
    S.Indent() << kwPerspective << "\n";
  else if (FCameraType == ctOrthogonal)
    S.Indent() << kwOrthographic << "\n";
  const PPointTransform::PParameters &Location = FLocation.Translation();
  S.Indent() << kwLocation << " "
             << "<" << Location.X()->Value(f) << "," << Location.Y()->Value(f) << ","
             << Location.Z()->Value(f) << ">"
             << "\n";
  // POV-Ray is left-handed: a right-handed scene mirrors the image with a negative right.
  const char *RightSign =
      Scene() != nullptr && Scene()->Handness() == PScene::shRightHanded ? "-" : "";
  const bool Oblique = FShiftRight != 0.0f || FShiftUp != 0.0f || FShear != 0.0f;
  if (Oblique) {
    ExportObliqueView(S, RightSign[0] != '\0');
  } else if (FCameraType == ctPerspective) {
    S.Indent() << kwUp << " " << kwY << "\n";
    S.Indent() << kwRight << " " << RightSign;
    ExactNumber(S, PreciseAspectRatio());
    S << "*" << kwX << "\n";
    S.Indent() << kwAngle << " ";
    ExactNumber(S, FFovx.Value(f));
    S << "\n";
  } else if (FCameraType == ctOrthogonal) {
    const double h = FHorizontalRange.Value(f);
    if (HoldsPreciseView()) {
      S.Indent() << kwUp << " ";
      ExactNumber(S, h / PreciseAspectRatio());
      S << "*" << kwY << "\n";
      S.Indent() << kwRight << " " << RightSign;
      ExactNumber(S, h);
      S << "*" << kwX << "\n";
    } else {
      S.Indent() << kwUp << " " << h / FAspectRatio << "*" << kwY << "\n";
      S.Indent() << kwRight << " " << RightSign << h << "*" << kwX << "\n";
    }
  }
  if (!Oblique) {
    // The turn about the line of sight as precisely as the roll holds it: far from the centre
    // the rays of a chaotic pattern show its last digits.
    S.Indent() << kwSky << " ";
    ExportExactVector(S, FUp);
    S << "\n";
    S.Indent() << kwLookAt << " ";
    FLookAt.ExportPov(S);
    S << "\n";
  }
  if (FNormal != nullptr)
    S.Indent() << kwNormal << " "
               << "{" << FNormal->Name() << "}"
               << "\n";
  if (FUseFocalBlur) {
    S.Indent() << kwAperture << " " << FAperture << "\n";
    S.Indent() << kwBlurSamples << " " << FSamples << "\n";
    S.Indent() << kwConfidence << " " << FConfidence << "\n";
    const unsigned int Precision = S.Precision(6);
    S.Indent() << kwVariance << " " << FVariance << "\n";
    S.Precision(Precision);
    S.Indent() << kwFocalPoint << " ";
    FFocalPoint.ExportPov(S);
    S << "\n";
  }
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
}

void PCamera::ExportObliqueView(PPovStream &S, bool Mirrored) const {
  // The renderer's own frame for this camera's look_at and sky (the frame a look_at gives), with
  // the direction leaning off its axis; without look_at the renderer takes the vectors as they
  // are written.
  const int f = S.Frame;
  Vector3D Sight = Direction(f);
  if (Sight.SqrLength() > 1e-12)
    Sight.Normalize();
  Vector3D Right = FUp ^ Sight;
  if (Right.SqrLength() > 1e-12)
    Right.Normalize();
  Vector3D Up = Sight ^ Right;
  if (Up.SqrLength() > 1e-12)
    Up.Normalize();
  const double Ratio = PreciseAspectRatio();
  double Width = Ratio, Height = 1.0, Length = 1.0;
  if (FCameraType == ctPerspective) {
    // The direction's length that makes the view as wide as its angle.
    Length = 0.5 * Ratio / std::tan(FFovx.Value(f) * M_PI / 360.0);
  } else {
    Width = FHorizontalRange.Value(f);
    Height = Width / Ratio;
  }
  // The lean is along the right as written, which a mirrored view turns round.
  if (Mirrored)
    Right = Right * -1.0;
  const Vector3D Lean = (Sight + Right * PreciseShiftRight() + Up * PreciseShiftUp()) * Length;
  S.Indent() << kwDirection << " ";
  ExportViewVector(S, Lean);
  S << "\n";
  // A sheared up leans towards the right as written.
  S.Indent() << kwUp << " ";
  ExportViewVector(S, (Up + Right * PreciseShear()) * Height);
  S << "\n";
  S.Indent() << kwRight << " ";
  ExportViewVector(S, Right * Width);
  S << "\n";
}

void PCamera::ExportViewVector(PPovStream &S, const Vector3D &V) const {
  if (!HoldsPreciseView())
    S << V;
  else
    ExportExactVector(S, V);
}

void PCamera::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  if (Info.ViewCamera == this)
    return;
  PModel::Draw(Info, Relative, Name);
  if (Info.Lighting)
    glDisable(GL_LIGHTING);
  if (Info.Filled)
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

  const int Frame = Info.Frame;
  Update(Frame);
  const float g = 1.618f;
  const Vector3D w = FRight / (2.0 * g * g);
  const Vector3D l = FSight / 2.0;
  const Vector3D h = FUp / (2.0 * g);

  // The model's colour goes with the vertices, as the views' decorations give theirs: Mesa draws
  // unlit lines of a colour given per primitive with a fragment program of its own, which its
  // software renderer compiles for each view's context when a scene first shows a camera.
  GLfloat Colour[4] = {1, 1, 1, 1};
  glGetFloatv(GL_CURRENT_COLOR, Colour);
  glTranslatef(static_cast<float>(FSight[0] * -0.5), static_cast<float>(FSight[1] * -0.5),
               static_cast<float>(FSight[2] * -0.5));
  glBegin(GL_QUADS);
  glColor3fv(Colour);
  // Back and front.
  CameraVertex(-l + w - h), CameraVertex(-l + w + h), CameraVertex(-l - w + h),
      CameraVertex(-l - w - h);
  CameraVertex(l - w - h), CameraVertex(l - w + h), CameraVertex(l + w + h),
      CameraVertex(l + w - h);
  // Sides.
  CameraVertex(w - l - h), CameraVertex(w + l - h), CameraVertex(w + l + h),
      CameraVertex(w - l + h);
  CameraVertex(-w - l + h), CameraVertex(-w + l + h), CameraVertex(-w + l - h),
      CameraVertex(-w - l - h);
  // Top and bottom.
  CameraVertex(h - l + w), CameraVertex(h + l + w), CameraVertex(h + l - w),
      CameraVertex(h - l - w);
  CameraVertex(-h - l - w), CameraVertex(-h + l - w), CameraVertex(-h + l + w),
      CameraVertex(-h - l + w);
  glEnd();

  // Two film reels on top of the body.
  const Vector3D lr = l / (2.0 * g);
  const Vector3D hr = h / 2.0;
  Vector3D m = h + hr - 0.2 * FSight;
  for (int Reel = 0; Reel < 2; ++Reel) {
    glBegin(GL_LINE_LOOP);
    glColor3fv(Colour);
    for (int i = 0; i < 10; ++i)
      CameraVertex(m + lr * std::cos(i * M_PI * 0.2) + hr * std::sin(i * M_PI * 0.2));
    glEnd();
    m += 0.4 * FSight;
  }
  glTranslatef(static_cast<float>(FSight[0] * 0.5), static_cast<float>(FSight[1] * 0.5),
               static_cast<float>(FSight[2] * 0.5));

  // The viewing volume, out to the look_at distance.
  const Vector3D D = Direction(Frame);
  const float L = static_cast<float>(D.Length());
  const Vector3D F = FSight * L;
  const Vector3D O;
  glBegin(GL_LINES);
  glColor3fv(Colour);
  if (IsPreviewPerspective()) {
    const float a = static_cast<float>(std::tan(FFovx.Value(Frame) * M_PI / 360.0) * L);
    const float b = a / FAspectRatio;
    const Vector3D B = b * FUp;
    const Vector3D A = a * FRight;
    Line(O, D);
    Line(O, F + B + A), Line(O, F - B + A), Line(O, F + B - A), Line(O, F - B - A);
    Line(F + B + A, F - B + A), Line(F - B + A, F - B - A);
    Line(F - B - A, F + B - A), Line(F + B - A, F + B + A);
  } else {
    const float a = static_cast<float>(FHorizontalRange.Value(Frame) * 0.5);
    const float b = a / FAspectRatio;
    const Vector3D B = b * FUp;
    const Vector3D A = a * FRight;
    const Vector3D Near[4] = {B + A, -B + A, B - A, -B - A};
    Line(O, F);
    for (const Vector3D &Corner : Near)
      Line(O, Corner);
    for (const Vector3D &Corner : Near)
      Line(Corner, Corner + F);
    Line(F + B + A, F - B + A), Line(F - B + A, F - B - A);
    Line(F - B - A, F + B - A), Line(F + B - A, F + B + A);
    Line(B + A, B - A), Line(B - A, -B - A), Line(-B - A, -B + A), Line(-B + A, B + A);
  }
  glEnd();

  if (Info.Lighting)
    glEnable(GL_LIGHTING);
  if (Info.Filled)
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

} // namespace RVL
