/*
 * Turns a row of control spheres and a spline kind into a tube mesh for preview, faces and
 * bounding box, and writes the spheres themselves for the renderer. Edits that affect the shape
 * drop the mesh; EnsureMesh builds it again at its next use, from const methods, into mutable
 * fields. BuildMesh walks the spline segments with a frame X, Y, Z whose Z follows the path, lets
 * UpdateReferenceFrameAndRadius turn that frame in limited steps, and adds rings of points between
 * two rounded caps. Code that reads the mesh arrays directly must call EnsureMesh first.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLSphereSweep.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

// A ring has 12 points, 30 degrees apart. A cap stores five rings, at 0, 15, 30, 45 and 60 degrees
// from its end ring, which makes CapPoints 5 * 12 = 60; the apex is kept separately.
constexpr int SphereSweepSlices = 12;
constexpr int SphereSweepStacks = 6;
constexpr int CapPoints = (SphereSweepStacks - 1) * SphereSweepSlices;
// A control sphere takes four floats of the chunk.
constexpr std::uint64_t SphereBytes = 16;
// More refused steps than this in a row mean the frame cannot follow the spline there.
constexpr int MaxRefusals = 64;

Vector3D Normalized(Vector3D V) { return V.Normalize(); }

// Z must have unit length and is left as it is. Y first loses its part along Z, then X loses its
// parts along Z and Y, so rounding errors from many small rotations do not build up into a skewed
// frame.
void Orthonormalise(Vector3D &X, Vector3D &Y, const Vector3D &Z) {
  Y = Normalized(Y - (Y * Z) * Z);
  X = Normalized(X - (X * Z) * Z);
  X = Normalized(X - (X * Y) * Y);
}

// One control sphere's four values, widened.
struct PSphereValues {
  double V[4];
};

// Position and radius share one array so that the spline formulas can treat all four values alike.
PSphereValues Values(const PSphereSweep::PControlSphere &S) {
  return {{S.X(), S.Y(), S.Z(), S.Radius()}};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PSphereSweep::PControlSphere

void PSphereSweep::PControlSphere::SetRadius(float Value) {
  // A NaN fails the comparison and so becomes 0.001 too, like zero and negative values.
  FRadius = static_cast<double>(Value) > 0.001 ? Value : 0.001f;
}

// ---------------------------------------------------------------------------------------------
// PSphereSweep::PInterface

PSphereSweep::PInterface::PInterface(PSphereSweep &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PSphereSweep::PInterface::PInterface(PSphereSweep &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PSphereSweep::PInterface::~PInterface() = default;

PSphereSweep *PSphereSweep::PInterface::Owner() const { return &FOwner; }

void PSphereSweep::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                bool CheckTexture) {
  // Asking for the count builds the mesh if there is none, because rings are found to be
  // degenerate only while building. The entry is a warning, not an error: the exported spheres do
  // not depend on the preview.
  if (FOwner.DegenerateRingCount() > 0) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Model = &FOwner;
    Entry.Item = &FOwner;
    Entry.Message = "sphere sweep with coincident or reversing spheres: the preview leaves out " +
                    std::to_string(FOwner.DegenerateRingCount()) + " ring(s)";
    Entry.IsError = false;
    Report.Add(Entry);
  }
  PFiniteParametricSolid::PInterface::LoadScriptReport(Report, CheckTexture);
}

// ---------------------------------------------------------------------------------------------
// PSphereSweep

PSphereSweep::PSphereSweep(const PObjectInterfaceInfo &Info)
    : FDeltat(0.0f), FDivisions(4), FTolerance(0.000001), FSplineType(stLinear), FBodyRingCount(0),
      FMeshInvalid(true), FTopCapPoints(nullptr), FTopCapNormals(nullptr),
      FBottomCapPoints(nullptr), FBottomCapNormals(nullptr),
      FDegenerateRings(0), FControlSpheres{PControlSphere(0.0f, -1.0f, 0.0f, 0.5f),
                                           PControlSphere(0.0f, 1.0f, 0.0f, 0.5f)},
      FInterface(*this, Info) {}

// Only the settings and spheres are copied. The cap pointers start as null because each sweep
// deletes its own arrays; sharing them would free them twice. The copy builds its own mesh at
// first use.
PSphereSweep::PSphereSweep(const PSphereSweep &rhs)
    : PFiniteParametricSolid(rhs), FDeltat(0.0f), FDivisions(rhs.FDivisions),
      FTolerance(rhs.FTolerance), FSplineType(rhs.FSplineType), FBodyRingCount(0),
      FMeshInvalid(true), FTopCapPoints(nullptr), FTopCapNormals(nullptr),
      FBottomCapPoints(nullptr), FBottomCapNormals(nullptr), FDegenerateRings(0),
      FControlSpheres(rhs.FControlSpheres), FInterface(*this, rhs.FInterface) {}

PSphereSweep::~PSphereSweep() noexcept(false) { DropMesh(); }

std::uint32_t PSphereSweep::Identifier() const { return idSphereSweep; }

PModel *PSphereSweep::Clone() const { return new PSphereSweep(*this); }

void PSphereSweep::SetTolerance(double Value) {
  // The negated test also catches NaN, which would pass both a plain "less than" and a plain
  // "greater than" comparison.
  if (!(Value >= 0.000001))
    Value = 0.000001;
  else if (Value > 1.0)
    Value = 1.0;
  // The mesh is kept, since the tolerance goes only into the file and the scene text and plays no
  // part in the preview.
  FTolerance = Value;
}

void PSphereSweep::SetDivisions(int Value) {
  // At least one division is needed because BuildMesh divides by this number. A value that clamps
  // to the current one keeps the mesh.
  Value = std::clamp(Value, 1, 32);
  if (Value != FDivisions) {
    FDivisions = Value;
    InvalidateMesh();
  }
}

void PSphereSweep::SetSplineType(Spline_Type Value) {
  RVL_CHECK_TEXT(Value >= stLinear && Value <= stB, "rhs >= stLinear && rhs <= stB");
  // The spheres must already suffice for the new kind: a linear sweep of three spheres cannot
  // become cubic until a fourth is added.
  RVL_CHECK_TEXT(Count() >= MinSphereCount(Value), "false");
  if (Value != FSplineType) {
    FSplineType = Value;
    InvalidateMesh();
  }
}

int PSphereSweep::MinSphereCount() const { return MinSphereCount(FSplineType); }

// A linear segment needs just its two ends. The other two kinds also read one sphere before and
// one after the segment, hence four.
int PSphereSweep::MinSphereCount(Spline_Type Type) const {
  switch (Type) {
  case stLinear:
    return 2;
  case stCubic:
  case stB:
    return 4;
  }
  RVL_CHECK_TEXT(false, "false");
  return 0;
}

PSphereSweep::PControlSphere PSphereSweep::Sphere(int Index) const {
  RVL_CHECK_TEXT(Index >= 0 && Index < Count(), "index >= 0 && index < Count()");
  return FControlSpheres[static_cast<std::size_t>(Index)];
}

void PSphereSweep::RemoveSphere(int Index) {
  RVL_CHECK_TEXT(MinSphereCount() < Count(), "MinSphereCount() < Count()");
  DoRemoveSphere(Index);
}

void PSphereSweep::DoSetSphere(int Index, const PControlSphere &Sphere) {
  RVL_CHECK_TEXT(Index >= 0 && Index < Count(), "index >= 0 && index < Count()");
  FControlSpheres[static_cast<std::size_t>(Index)] = Sphere;
  InvalidateMesh();
}

void PSphereSweep::DoInsertSphere(int Index, const PControlSphere &Sphere) {
  // An index equal to Count() is allowed and appends the sphere.
  if (Index < 0 || Index > Count())
    RVL_THROW("index out of bounds");
  FControlSpheres.insert(FControlSpheres.begin() + Index, Sphere);
  InvalidateMesh();
}

void PSphereSweep::DoAddSphere(const PControlSphere &Sphere) {
  FControlSpheres.push_back(Sphere);
  InvalidateMesh();
}

// The limit follows the current spline kind, so a linear sweep can shrink to two spheres while a
// cubic one stops at four.
void PSphereSweep::DoRemoveSphere(int Index) {
  RVL_CHECK_TEXT(MinSphereCount() < Count(), "false");
  RVL_CHECK_TEXT(Index >= 0 && Index < Count(), "index >= 0 && index < Count()");
  FControlSpheres.erase(FControlSpheres.begin() + Index);
  InvalidateMesh();
}

// Frees the mesh but does not mark it invalid; InvalidateMesh does both. The pointers must go back
// to null, because the cap builders check for that before allocating and a second call must not
// delete the same arrays again.
void PSphereSweep::DropMesh() const {
  FDrawing.reset();
  FPoints.clear();
  FNormals.clear();
  delete[] FTopCapPoints;
  FTopCapPoints = nullptr;
  delete[] FTopCapNormals;
  FTopCapNormals = nullptr;
  delete[] FBottomCapPoints;
  FBottomCapPoints = nullptr;
  delete[] FBottomCapNormals;
  FBottomCapNormals = nullptr;
  FBodyRingCount = 0;
}

void PSphereSweep::InvalidateMesh() const {
  DropMesh();
  FMeshInvalid = true;
}

// Load reads in exactly this order. Each sphere is written as four floats, which is the size
// SphereBytes counts on, and the spline kind comes after the spheres.
void PSphereSweep::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FTolerance << FDivisions << Count();
  for (const PControlSphere &S : FControlSpheres)
    filer << S.X() << S.Y() << S.Z() << S.Radius();
  filer << static_cast<int>(FSplineType);
}

void PSphereSweep::Load(PFiler &filer) {
  // Dropped up front because the fields below are read in place: SetDivisions(FDivisions) compares
  // the field with itself and invalidates only if clamping changes the value.
  InvalidateMesh();
  PShape::Load(filer);
  filer >> FTolerance;
  // Passes the stored value through the setter, so a file cannot bring in a tolerance outside
  // 0.000001 to 1.
  SetTolerance(FTolerance);
  filer >> FDivisions;
  SetDivisions(FDivisions);
  int c = 0;
  filer >> c;
  RVL_CHECK_TEXT(c > 1, "c > 1");
  // The count comes from the file: it must fit in the chunk before any sphere is added.
  if (static_cast<std::uint64_t>(c) * SphereBytes > filer.BytesLeftInChunk())
    RVL_THROW_FILER("sphere sweep count out of range", idSphereSweep, idSphereSweep, idSphereSweep);
  // Spheres that already exist are overwritten, further ones are added, and the loop after this
  // one removes what is left over. SetRadius raises radii that are too small.
  for (int i = 0; i < c; ++i) {
    float x = 0.0f, y = 0.0f, z = 0.0f, r = 0.0f;
    filer >> x >> y >> z >> r;
    PControlSphere S;
    S.SetX(x);
    S.SetY(y);
    S.SetZ(z);
    S.SetRadius(r);
    if (i < Count())
      SetSphere(i, S);
    else
      AddSphere(S);
  }
  while (Count() > c)
    RemoveSphere(c);
  // The kind is applied last because SetSplineType checks it against the number of spheres, which
  // is final only now.
  int Kind = 0;
  filer >> Kind;
  // Numbers outside -128 to 127 become -1 before the cast, and SetSplineType refuses that like
  // other values outside the three kinds.
  SetSplineType(static_cast<Spline_Type>(Kind >= -128 && Kind <= 127 ? Kind : -1));
}

void PSphereSweep::DoExportPov(PPovStream &S) const {
  ShapeSupport::BeginStatement(*this, S, kwSphereSweep);
  switch (FSplineType) {
  case stLinear:
    S.Indent() << kwLinearSpline << "\n";
    break;
  case stCubic:
    S.Indent() << kwCubicSpline << "\n";
    break;
  case stB:
    S.Indent() << kwBSpline << "\n";
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  // Every sphere is written, whatever the kind: the renderer takes any count from the kind's
  // minimum on, also for a b-spline.
  S.Indent() << Count() << ","
             << "\n";
  for (const PControlSphere &Sphere : FControlSpheres) {
    S.Indent() << "<"
               << " " << Sphere.X() << ","
               << " " << Sphere.Y() << ","
               << " " << Sphere.Z() << " "
               << ">"
               << ","
               << " " << Sphere.Radius() << "\n";
  }
  // The precision is set for the tolerance only; the sphere values above use whatever the stream
  // was set to.
  const unsigned int Previous = S.Precision(6);
  S.Indent() << kwTolerance << " " << FTolerance << "\n";
  S.Precision(Previous);
  ShapeSupport::EndStatement(*this, S);
}

// ---------------------------------------------------------------------------------------------
// The preview mesh

void PSphereSweep::SetRadiusPositionAndTangent(int Segment, float t, float &Radius,
                                               Vector3D &Position, Vector3D &Tangent) const {
  // BuildMesh reaches t by adding up float steps, so it can land slightly above 1; clamping keeps
  // the point on its segment.
  const double u = std::clamp(static_cast<double>(t), 0.0, 1.0);
  double Value[4] = {0.0, 0.0, 0.0, 0.0};
  double Derivative[3] = {0.0, 0.0, 0.0};
  const int n = Count();
  switch (FSplineType) {
  case stLinear: {
    RVL_CHECK_TEXT(Segment >= 0, "Segment >= 0");
    RVL_CHECK_TEXT(Segment < n - 1, "Segment < (int) FControlSpheres.size() - 1");
    const PSphereValues A = Values(FControlSpheres[static_cast<std::size_t>(Segment)]);
    const PSphereValues B = Values(FControlSpheres[static_cast<std::size_t>(Segment + 1)]);
    for (int c = 0; c < 4; ++c) {
      // Plain interpolation with a constant derivative. From y = -1 to y = 1 at u = 0.25 this
      // gives -1 + 0.25 * 2 = -0.5 and a derivative of 2.
      Value[c] = A.V[c] + u * (B.V[c] - A.V[c]);
      if (c < 3)
        Derivative[c] = B.V[c] - A.V[c];
    }
    break;
  }
  case stCubic:
  case stB: {
    // The segment runs between spheres Segment and Segment + 1 and also reads the neighbour on
    // each side, so the first and last spheres only shape the curve.
    RVL_CHECK_TEXT(Segment > 0, "Segment > 0");
    RVL_CHECK_TEXT(Segment < n - 2, "Segment < (int)FControlSpheres.size() - 2");
    PSphereValues P[4];
    for (int i = 0; i < 4; ++i)
      P[i] = Values(FControlSpheres[static_cast<std::size_t>(Segment - 1 + i)]);
    for (int c = 0; c < 4; ++c) {
      const double p0 = P[0].V[c], p1 = P[1].V[c], p2 = P[2].V[c], p3 = P[3].V[c];
      double d = 0.0;
      if (FSplineType == stCubic) {
        // Cubic through p1 and p2 whose slopes there are half the distance between the neighbours.
        // For values 0, 1, 2, 3 both slopes are 1 and a2 and a3 vanish, so u = 0.5 gives 1.5.
        const double m1 = (p2 - p0) * 0.5, m2 = (p3 - p1) * 0.5;
        const double a2 = 3.0 * (p2 - p1) - 2.0 * m1 - m2;
        const double a3 = 2.0 * (p1 - p2) + m1 + m2;
        Value[c] = p1 + m1 * u + a2 * u * u + a3 * u * u * u;
        d = m1 + 2.0 * u * a2 + 3.0 * u * u * a3;
      } else {
        // Uniform b-spline, which in general does not pass through the spheres. For values 0, 0,
        // 6, 6 it starts at (0 + 4 * 0 + 6) / 6 = 1, with a derivative of 18 / 6 = 3, where the
        // cubic would start at 0.
        const double a3 = 3.0 * p1 - p0 - 3.0 * p2 + p3;
        const double a2 = 3.0 * p0 - 6.0 * p1 + 3.0 * p2;
        const double a1 = 3.0 * p2 - 3.0 * p0;
        Value[c] = (u * u * u * a3 + u * u * a2 + u * a1 + (p0 + 4.0 * p1 + p2)) / 6.0;
        d = (3.0 * u * u * a3 + 2.0 * u * a2 + a1) / 6.0;
      }
      if (c < 3)
        Derivative[c] = d;
    }
    break;
  }
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  Position = Vector3D(Value[0], Value[1], Value[2]);
  Radius = static_cast<float>(Value[3]);
  const Vector3D D(Derivative[0], Derivative[1], Derivative[2]);
  // With coincident spheres the derivative is close to zero and has no usable direction. Tangent
  // then keeps the value the caller passed in, so callers must initialise it.
  if (D.Length() > 0.001)
    Tangent = D;
  // A cubic can overshoot below zero: radii 10, 0.001, 0.001, 10 give about -1.25 halfway. The
  // absolute value keeps the ring from being turned inside out.
  Radius = std::fabs(Radius);
}

// Moves the frame to parameter t of the segment, turning it by less than 30 degrees for one ring.
// True means the step is done; false means that only part of the way was covered, so the caller
// adds a ring and calls again with the same t. At a joint the position stays and the direction
// turns in portions; elsewhere t is moved back until the turn is small enough. A failed check can
// leave the frame half changed, so the caller must save it first.
bool PSphereSweep::UpdateReferenceFrameAndRadius(bool Joint, int Segment, float t, float &Radius,
                                                 Vector3D &Position, Vector3D &X, Vector3D &Y,
                                                 Vector3D &Z) const {
  Vector3D T = Z;
  bool Result = true;
  bool ChangedDeltaT = false;
  const float Originalt = t;
  if (Joint)
    FDeltat = 0.5f / static_cast<float>(FDivisions);
  bool Converged = false;
  for (int Pass = 0; Pass < 10 && !Converged; ++Pass) {
    SetRadiusPositionAndTangent(Segment, t, Radius, Position, T);
    T.Normalize();
    Z.Normalize();
    const double Cosine = std::clamp(T * Z, -1.0, 1.0);
    // The angle is in degrees. The cosine is clamped before this because rounding can push it just
    // past 1, for which acos returns NaN.
    float Angle = static_cast<float>(std::acos(Cosine) * 57.29577951308232);
    if (Angle < 30.0f) {
      Vector3D Axis = Z ^ T;
      // For unit vectors the length of the cross product is the sine of the angle, so turns below
      // about 5.7 degrees skip the rotation. Orthonormalise alone then tilts X and Y to fit the
      // new Z.
      if (Axis.SqrLength() > 0.01) {
        Axis.Normalize();
        X.Rotate(Angle, Axis);
        Y.Rotate(Angle, Axis);
      }
      Z = T;
      Orthonormalise(X, Y, Z);
      RVL_CHECK_TEXT((X ^ Y) * Z > 0, "(X ^Y)*Z > 0");
      Converged = true;
    } else if (Joint) {
      Vector3D Axis = Z ^ T;
      if (Axis.SqrLength() > 0.00001) {
        // From 50 degrees on, 30 are turned and another call is asked for; from 30 to 50 half is
        // turned and the step counts as done. A bend of 100 degrees goes to 70, then 40, then 20,
        // which makes three rings, and the following step takes up the last 20.
        if (Angle >= 50.0f) {
          Angle = 30.0f;
          Result = false;
        } else {
          Angle = Angle / 2.0f;
        }
        Axis.Normalize();
        X.Rotate(Angle, Axis);
        Y.Rotate(Angle, Axis);
        Z.Rotate(Angle, Axis);
        Z.Normalize();
        Orthonormalise(X, Y, Z);
      } else {
        // The cross product vanishes although the angle is large, so the path reverses and no
        // turning axis can be derived. X serves as the axis for a first tilt of 30 degrees; after
        // it the next call finds a proper one.
        RVL_CHECK_TEXT(Angle > 90.0f, "false");
        Z.Rotate(30.0, X);
        Y.Rotate(30.0, X);
        Z = Normalized(Z - (Z * X) * X);
        Y = Normalized(Y - (Y * Z) * Z);
        Y = Normalized(Y - (Y * X) * X);
        Result = false;
      }
      RVL_CHECK_TEXT((X ^ Y) * Z > 0, "(X ^Y)*Z > 0");
      Converged = true;
    } else {
      // Each pass moves back half as far as the one before, so t stays beyond the last ring. With
      // four divisions and a target of 0.5, the tries are 0.5, 0.375, 0.3125 and so on,
      // approaching 0.25 without reaching it.
      t = t - FDeltat;
      FDeltat = FDeltat / 2.0f;
      Result = false;
      RVL_CHECK_TEXT(t < Originalt, "t < Originalt");
      ChangedDeltaT = true;
    }
  }
  if (Result) {
    FDeltat = 0.5f / static_cast<float>(FDivisions);
    RVL_CHECK_TEXT(ChangedDeltaT == false, "ChangedDeltaT == false");
  } else if (ChangedDeltaT) {
    // Half of the gap between the ring just placed and the target. If 0.375 was reached on the way
    // to 0.5, the next call moves back by 0.0625 first and so stays above 0.375.
    FDeltat = (Originalt - t) / 2.0f;
    RVL_CHECK_TEXT(FDeltat > 0.0, "FDeltat > 0.0");
  }
  // Ten passes without success also return true, so that the caller goes on to its next step
  // instead of repeating this one. The frame has not been turned in that case.
  return Converged ? Result : true;
}

// Ring 0 lies in the plane of X and Y, and the following rings go down against Z in steps of 15
// degrees. Points start at X and advance by 30 degrees just as in a body ring, so column j of the
// cap meets column j of the tube. The arrays must be null on entry, or the old ones would leak.
void PSphereSweep::BuildBottomCap(float Radius, const Vector3D &Position, const Vector3D &X,
                                  const Vector3D &Y, const Vector3D &Z) const {
  RVL_CHECK_TEXT(FBottomCapPoints == nullptr, "FBottomCapPoints == NULL");
  RVL_CHECK_TEXT(FBottomCapNormals == nullptr, "FBottomCapNormals == NULL");
  FBottomCapPoints = new Vector3D[CapPoints];
  FBottomCapNormals = new Vector3D[CapPoints];
  double Phi = 0.0;
  for (int i = 0; i < SphereSweepStacks - 1; ++i) {
    double Lambda = 0.0;
    for (int j = 0; j < SphereSweepSlices; ++j) {
      const Vector3D Normal = std::sin(Phi) * Z + (std::cos(Phi) * std::sin(Lambda)) * Y +
                              (std::cos(Phi) * std::cos(Lambda)) * X;
      FBottomCapNormals[SphereSweepSlices * i + j] = Normal;
      FBottomCapPoints[SphereSweepSlices * i + j] = Position + static_cast<double>(Radius) * Normal;
      Lambda += 2.0 * M_PI / SphereSweepSlices;
    }
    Phi -= (M_PI / 2.0) / SphereSweepStacks;
  }
  FBottomCapApex = Position - static_cast<double>(Radius) * Z;
  FBottomCapApexNormal = -Z;
}

// Mirror image of the bottom cap: Phi grows, so the rings rise along Z from the end of the path,
// again with columns that match the body rings.
void PSphereSweep::BuildTopCap(float Radius, const Vector3D &Position, const Vector3D &X,
                               const Vector3D &Y, const Vector3D &Z) const {
  RVL_CHECK_TEXT(FTopCapPoints == nullptr, "FTopCapPoints == NULL");
  RVL_CHECK_TEXT(FTopCapNormals == nullptr, "FTopCapNormals == NULL");
  FTopCapPoints = new Vector3D[CapPoints];
  FTopCapNormals = new Vector3D[CapPoints];
  double Phi = 0.0;
  for (int i = 0; i < SphereSweepStacks - 1; ++i) {
    double Lambda = 0.0;
    for (int j = 0; j < SphereSweepSlices; ++j) {
      const Vector3D Normal = std::sin(Phi) * Z + (std::cos(Phi) * std::sin(Lambda)) * Y +
                              (std::cos(Phi) * std::cos(Lambda)) * X;
      FTopCapNormals[SphereSweepSlices * i + j] = Normal;
      FTopCapPoints[SphereSweepSlices * i + j] = Position + static_cast<double>(Radius) * Normal;
      Lambda += 2.0 * M_PI / SphereSweepSlices;
    }
    Phi += (M_PI / 2.0) / SphereSweepStacks;
  }
  FTopCapApex = Position + static_cast<double>(Radius) * Z;
  FTopCapApexNormal = Z;
}

// Builds the caps and body rings from the spheres as they are now. A place where the frame cannot
// follow costs one ring and is counted, instead of failing the whole mesh.
void PSphereSweep::BuildMesh() const {
  DropMesh();
  FDegenerateRings = 0;
  Vector3D Z(0.0, 1.0, 0.0);
  const int n = Count();
  // A b-spline runs over every sphere like a cubic spline: the renderer takes any count from
  // four on.
  const int f = FSplineType == stLinear ? 0 : 1;
  // Segments f to E - 2 are walked. Six linear spheres give segments 0 to 4; six cubic ones give 1
  // to 3.
  const int E = FSplineType == stLinear ? n : n - 1;
  const PControlSphere &First = FControlSpheres[static_cast<std::size_t>(f)];
  Vector3D Position(First.X(), First.Y(), First.Z());
  float Radius = First.Radius();
  // Replaces the position and radius taken from the sphere, as a b-spline does not start at its
  // centre. Z keeps the y direction if the spline has no usable slope here.
  SetRadiusPositionAndTangent(f, 0.0f, Radius, Position, Z);
  Z.Normalize();

  // Finds the largest component of Z and clears it in Y, so Y cannot be parallel to Z and the
  // projection below has something left to normalise. For Z = (0, 1, 0), Y becomes (1, 0, 1)
  // scaled to unit length.
  int k = 0;
  if (std::fabs(Z[1]) > std::fabs(Z[0]))
    k = 1;
  if (std::fabs(Z[2]) > std::fabs(Z[k]))
    k = 2;
  Vector3D Y(1.0, 1.0, 1.0);
  Y[k] = 0.0;
  Y.Normalize();
  Y = Normalized(Y - (Y * Z) * Z);
  // Taking Y ^ Z in this order makes the frame right-handed, which the checks on (X ^ Y) * Z
  // require.
  Vector3D X = Normalized(Y ^ Z);
  BuildBottomCap(Radius, Position, X, Y, Z);

  const float dTheta = static_cast<float>(2.0 * M_PI / SphereSweepSlices);
  const float dt = 1.0f / static_cast<float>(FDivisions);
  FDeltat = dt / 2.0f;
  FBodyRingCount = 0;
  // Uses the position, radius and frame as they stand at the call, so it must run after the frame
  // update.
  const auto AppendRing = [&]() {
    float Theta = 0.0f;
    for (int j = 0; j < SphereSweepSlices; ++j) {
      const float c = std::cos(Theta);
      const float s = std::sin(Theta);
      const Vector3D Normal = static_cast<double>(c) * X + static_cast<double>(s) * Y;
      FPoints.push_back(Position + static_cast<double>(Radius) * Normal);
      FNormals.push_back(Normal);
      Theta += dTheta;
    }
    ++FBodyRingCount;
  };
  for (int s = f; s <= E - 2; ++s) {
    bool Joint = s != f;
    // The first segment starts one step in, because the bottom cap's ring already stands at t = 0.
    // Other segments start at 0 and leave t = 1 to their successor; only the last includes it.
    // Three linear spheres in a straight line with four divisions give 3 + 5 = 8 rings.
    float t = s == f ? dt : 0.0f;
    int Step = s == f ? 1 : 0;
    const int Limit = s == E - 2 ? FDivisions + 1 : FDivisions;
    int Refusals = 0;
    while (Step < Limit) {
      const Vector3D SavedX = X, SavedY = Y, SavedZ = Z;
      bool Accepted = false;
      bool Degenerate = false;
      try {
        Accepted = UpdateReferenceFrameAndRadius(Joint, s, t, Radius, Position, X, Y, Z);
      } catch (const EAssertionFailed &) {
        Degenerate = true;
      }
      // Refused steps add rings and repeat the same t, so a limit is needed for the loop to end.
      // The count starts again after each finished step.
      if (!Accepted && !Degenerate && ++Refusals > MaxRefusals)
        Degenerate = true;
      if (Degenerate) {
        // The frame cannot follow the spline here: keep the last good frame, leave this ring
        // out and go on with the next step.
        X = SavedX;
        Y = SavedY;
        Z = SavedZ;
        ++FDegenerateRings;
        Joint = false;
        FDeltat = dt / 2.0f;
        t += dt;
        ++Step;
        Refusals = 0;
        continue;
      }
      if (Accepted) {
        Joint = false;
        FDeltat = dt / 2.0f;
      }
      // Refused steps get a ring as well. These extra rings round off a joint or fill in a sharp
      // curve between two regular steps.
      AppendRing();
      if (Accepted) {
        t += dt;
        ++Step;
        Refusals = 0;
      }
    }
  }
  // Lets the frame settle on the direction at the end of the path before the top cap is built on
  // it. No rings are added here, and if a check fails the last good frame is used.
  for (int Pass = 0; Pass <= MaxRefusals; ++Pass) {
    const Vector3D SavedX = X, SavedY = Y, SavedZ = Z;
    try {
      if (UpdateReferenceFrameAndRadius(false, E - 2, 1.0f, Radius, Position, X, Y, Z))
        break;
    } catch (const EAssertionFailed &) {
      X = SavedX;
      Y = SavedY;
      Z = SavedZ;
      ++FDegenerateRings;
      break;
    }
  }
  BuildTopCap(Radius, Position, X, Y, Z);
  // Set last, so a build that throws leaves the mesh marked invalid and the next use starts over;
  // DropMesh then clears the partial result.
  FMeshInvalid = false;
}

void PSphereSweep::EnsureMesh() const {
  if (FMeshInvalid)
    BuildMesh();
}

// Drawing and LoadFaces compute their indices from FBodyRingCount, so a mismatch with the vectors
// would read past their ends.
void PSphereSweep::CheckMesh() const {
  RVL_CHECK_TEXT(FTopCapPoints != nullptr, "FTopCapPoints != NULL");
  RVL_CHECK_TEXT(FTopCapNormals != nullptr, "FTopCapNormals != NULL");
  RVL_CHECK_TEXT(FBottomCapPoints != nullptr, "FBottomCapPoints != NULL");
  RVL_CHECK_TEXT(FBottomCapNormals != nullptr, "FBottomCapNormals != NULL");
  RVL_CHECK_TEXT(static_cast<int>(FPoints.size()) == FBodyRingCount * SphereSweepSlices,
                 "(int)FPoints.size() == FBodyRingCount*SphereSweepSlices");
  RVL_CHECK_TEXT(static_cast<int>(FNormals.size()) == FBodyRingCount * SphereSweepSlices,
                 "(int)FNormals.size() == FBodyRingCount*SphereSweepSlices");
}

int PSphereSweep::BodyRingCount() const {
  EnsureMesh();
  return FBodyRingCount;
}

// The reference stays bound to the vector in this sweep, but its contents are cleared by the next
// edit that drops the mesh.
const std::vector<Vector3D> &PSphereSweep::BodyPoints() const {
  EnsureMesh();
  return FPoints;
}

const std::vector<Vector3D> &PSphereSweep::BodyNormals() const {
  EnsureMesh();
  return FNormals;
}

// The array belongs to the sweep and is deleted with the mesh, so the pointer must not be kept
// across edits.
const Vector3D *PSphereSweep::BottomCapPoints() const {
  EnsureMesh();
  return FBottomCapPoints;
}

const Vector3D *PSphereSweep::TopCapPoints() const {
  EnsureMesh();
  return FTopCapPoints;
}

Vector3D PSphereSweep::BottomCapApex() const {
  EnsureMesh();
  return FBottomCapApex;
}

Vector3D PSphereSweep::TopCapApex() const {
  EnsureMesh();
  return FTopCapApex;
}

int PSphereSweep::DegenerateRingCount() const {
  EnsureMesh();
  return FDegenerateRings;
}

// ---------------------------------------------------------------------------------------------
// Drawing, faces and box

void PSphereSweep::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  EnsureMesh();
  CheckMesh();
  // Recorded once for each mesh. DropMesh releases it, so an edited sweep does not draw its old
  // shape.
  if (FDrawing == nullptr)
    FDrawing = MakeDrawing();
  FDrawing->Draw();
}

std::shared_ptr<const PSharedTessellation> PSphereSweep::MakeDrawing() const {
  auto Made = std::make_shared<PSharedTessellation>();
  const int K = FBodyRingCount;
  const auto Send = [&Made](const Vector3D &Point, const Vector3D &Normal) {
    // The normal goes first because, as in OpenGL, it applies to the vertices that follow it.
    Made->Normal(Normal);
    Made->Vertex(Point);
  };
  const auto Body = [](int r, int j) { return SphereSweepSlices * r + j % SphereSweepSlices; };
  const auto Cap = [](int i, int j) { return SphereSweepSlices * i + j % SphereSweepSlices; };
  // A band between two rings, given by the arrays and ring starts of its two sides.
  const auto Band = [&](GLenum Mode, const Vector3D *AP, const Vector3D *AN, int A,
                        const Vector3D *BP, const Vector3D *BN, int B) {
    Made->Begin(Mode);
    // Runs one column past the last; the modulo leads back to column 0 and closes the band.
    for (int j = 0; j <= SphereSweepSlices; ++j) {
      Send(AP[A + j % SphereSweepSlices], AN[A + j % SphereSweepSlices]);
      Send(BP[B + j % SphereSweepSlices], BN[B + j % SphereSweepSlices]);
    }
    Made->End();
  };
  const Vector3D *P = FPoints.data();
  const Vector3D *N = FNormals.data();
  // Without body rings there is nothing to connect, and only the caps are drawn. The ring further
  // along Z is passed first in each band, caps included, which keeps the winding the same
  // throughout.
  if (K > 0) {
    Band(GL_TRIANGLE_STRIP, P, N, Body(0, 0), FBottomCapPoints, FBottomCapNormals, Cap(0, 0));
    for (int r = 0; r + 1 < K; ++r)
      Band(GL_TRIANGLE_STRIP, P, N, Body(r + 1, 0), P, N, Body(r, 0));
    Band(GL_TRIANGLE_STRIP, FTopCapPoints, FTopCapNormals, Cap(0, 0), P, N, Body(K - 1, 0));
  }
  for (int i = 0; i < SphereSweepStacks - 2; ++i)
    Band(GL_QUAD_STRIP, FBottomCapPoints, FBottomCapNormals, Cap(i, 0), FBottomCapPoints,
         FBottomCapNormals, Cap(i + 1, 0));
  Made->Begin(GL_TRIANGLE_FAN);
  Send(FBottomCapApex, FBottomCapApexNormal);
  // The bottom fan runs backwards and the top fan forwards, since their apexes point in opposite
  // directions. Each repeats its first rim point to close.
  for (int m = CapPoints - 1; m >= CapPoints - SphereSweepSlices; --m)
    Send(FBottomCapPoints[m], FBottomCapNormals[m]);
  Send(FBottomCapPoints[CapPoints - 1], FBottomCapNormals[CapPoints - 1]);
  Made->End();
  for (int i = 0; i < SphereSweepStacks - 2; ++i)
    Band(GL_QUAD_STRIP, FTopCapPoints, FTopCapNormals, Cap(i + 1, 0), FTopCapPoints, FTopCapNormals,
         Cap(i, 0));
  Made->Begin(GL_TRIANGLE_FAN);
  Send(FTopCapApex, FTopCapApexNormal);
  for (int m = CapPoints - SphereSweepSlices; m < CapPoints; ++m)
    Send(FTopCapPoints[m], FTopCapNormals[m]);
  Send(FTopCapPoints[CapPoints - SphereSweepSlices], FTopCapNormals[CapPoints - SphereSweepSlices]);
  Made->End();
  Made->Finish();
  return Made;
}

// Follows the same bands, caps and winding as MakeDrawing, but adds separate faces. The default
// sweep has four body rings and so five bands of 24 triangles; with 48 quadrangles and 12
// triangles for each cap that makes 144 triangles and 96 quadrangles.
void PSphereSweep::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const ShapeSupport::PMeshPlacement Placement(*this, Frame);
  EnsureMesh();
  CheckMesh();
  const int K = FBodyRingCount;
  const Vector3D *P = FPoints.data();
  const Vector3D *N = FNormals.data();
  const Vector3D *BP = FBottomCapPoints;
  const Vector3D *BN = FBottomCapNormals;
  const Vector3D *TP = FTopCapPoints;
  const Vector3D *TN = FTopCapNormals;
  const auto Triangle = [&](const Vector3D *AP, const Vector3D *AN, int a, const Vector3D *BPt,
                            const Vector3D *BNt, int b, const Vector3D *CP, const Vector3D *CN,
                            int c) {
    const Vector3D V[3] = {AP[a], BPt[b], CP[c]};
    const Vector3D Ns[3] = {AN[a], BNt[b], CN[c]};
    Placement.AddTriangle(Faces, V, Ns);
  };
  // The two triangles of a band cell: (a j, b j, a j'), (a j', b j, b j').
  const auto BandCells = [&](const Vector3D *AP, const Vector3D *AN, int A, const Vector3D *BPt,
                             const Vector3D *BNt, int B) {
    for (int j = 0; j < SphereSweepSlices; ++j) {
      const int j1 = (j + 1) % SphereSweepSlices;
      Triangle(AP, AN, A + j, BPt, BNt, B + j, AP, AN, A + j1);
      Triangle(AP, AN, A + j1, BPt, BNt, B + j, BPt, BNt, B + j1);
    }
  };
  if (K > 0) {
    BandCells(P, N, 0, BP, BN, 0);
    for (int r = 0; r + 1 < K; ++r)
      BandCells(P, N, SphereSweepSlices * (r + 1), P, N, SphereSweepSlices * r);
    BandCells(TP, TN, 0, P, N, SphereSweepSlices * (K - 1));
  }
  const auto Quad = [&](const Vector3D *CP, const Vector3D *CN, const int(&Index)[4]) {
    const Vector3D V[4] = {CP[Index[0]], CP[Index[1]], CP[Index[2]], CP[Index[3]]};
    const Vector3D Ns[4] = {CN[Index[0]], CN[Index[1]], CN[Index[2]], CN[Index[3]]};
    Placement.AddQuadrangle(Faces, V, Ns);
  };
  for (int i = 0; i < SphereSweepStacks - 2; ++i)
    for (int j = 0; j < SphereSweepSlices; ++j) {
      const int j1 = (j + 1) % SphereSweepSlices;
      Quad(BP, BN,
           {SphereSweepSlices * i + j, SphereSweepSlices * (i + 1) + j,
            SphereSweepSlices * (i + 1) + j1, SphereSweepSlices * i + j1});
    }
  for (int m = CapPoints - 1; m >= CapPoints - SphereSweepSlices; --m) {
    // Past the start of the innermost ring the index returns to its end, so the last triangle
    // joins points 48 and 59.
    const int Next = m == CapPoints - SphereSweepSlices ? CapPoints - 1 : m - 1;
    Triangle(&FBottomCapApex, &FBottomCapApexNormal, 0, BP, BN, m, BP, BN, Next);
  }
  for (int i = 0; i < SphereSweepStacks - 2; ++i)
    for (int j = 0; j < SphereSweepSlices; ++j) {
      const int j1 = (j + 1) % SphereSweepSlices;
      Quad(TP, TN,
           {SphereSweepSlices * (i + 1) + j, SphereSweepSlices * i + j, SphereSweepSlices * i + j1,
            SphereSweepSlices * (i + 1) + j1});
    }
  for (int m = CapPoints - SphereSweepSlices; m < CapPoints; ++m) {
    const int Next = m == CapPoints - 1 ? CapPoints - SphereSweepSlices : m + 1;
    Triangle(&FTopCapApex, &FTopCapApexNormal, 0, TP, TN, m, TP, TN, Next);
  }
  Placement.Close(Faces);
}

// The frame is not used because the control spheres hold plain numbers that do not vary over time.
void PSphereSweep::GetUntransformedBoundingBox(PBoundingBox &Box, int) const {
  EnsureMesh();
  Vector3D Seed;
  // Starts from a real mesh point; starting from the origin would stretch the box of a distant
  // sweep all the way to it.
  if (!FPoints.empty())
    Seed = FPoints.front();
  else if (FBottomCapPoints != nullptr)
    Seed = FBottomCapPoints[0];
  else if (FTopCapPoints != nullptr)
    Seed = FTopCapPoints[0];
  else
    return;
  Vector3D Min = Seed, Max = Seed;
  const auto Extend = [&](const Vector3D &P) {
    for (int i = 0; i < 3; ++i) {
      Min[i] = std::min(Min[i], P[i]);
      Max[i] = std::max(Max[i], P[i]);
    }
  };
  for (const Vector3D &P : FPoints)
    Extend(P);
  for (const Vector3D *Cap : {FBottomCapPoints, FTopCapPoints})
    if (Cap != nullptr)
      for (int i = 0; i < CapPoints; ++i)
        Extend(Cap[i]);
  Box.SetBounds(Min, Max);
}

} // namespace RVL
