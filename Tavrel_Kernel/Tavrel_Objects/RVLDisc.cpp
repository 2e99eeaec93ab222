/*
 * Keeps a flat ring's two radii valid and turns them into a preview, a bounding box and a POV-Ray
 * statement. Drawing starts in CreateDisc, which compares the radii at the frame with the cached
 * ones and lets go of both held drawings when they differ; Draw then finds the full or the coarser
 * drawing again, through caches keyed by the radii. Those members are mutable because this happens
 * in const methods. Export and bounding box read the parameters directly and need no earlier call.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLDisc.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLGeometryCache.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLUnitShapes.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

constexpr int DiscSegments = 20;
constexpr double DiscSmallestSize = 0.000001;

// The disc of a radius and a hole radius as drawn: three rings from the hole's to the outer one,
// a fan to the middle ring where the hole is below 0.001 and the strips between the rings (the
// inner one from a hole of 0.000001 up).
PSharedTessellation DiscDrawing(float Radius, float Hole) {
  Vector3D Rings[3 * DiscSegments];
  // The three rings are evenly spaced: radius 1 and hole 0.2 give 0.2, 0.6 and 1.0, while hole 0
  // gives 0, 0.5 and 1.0, the first ring shrunk to the centre.
  const double Step = (Radius - Hole) / 2.0;
  double RingRadius = Hole;
  for (int k = 0; k < 3; ++k) {
    double Angle = 0.0;
    for (int j = 0; j < DiscSegments; ++j) {
      const double s = static_cast<float>(std::sin(Angle));
      const double c = static_cast<float>(std::cos(Angle));
      Rings[DiscSegments * k + j] = Vector3D(RingRadius * s, 0.0, RingRadius * c);
      // A twentieth of a full turn, so the 20 steps go round once.
      Angle += 0.3141592653589793;
    }
    RingRadius += Step;
  }
  const auto Ring = [&Rings](int k, int j) -> const Vector3D & {
    // The remainder makes step 20 reuse point 0 exactly, so the ring closes without a gap from the
    // summed angles.
    return Rings[DiscSegments * k + j % DiscSegments];
  };
  PSharedTessellation Made;
  if (Hole < 0.001f) {
    Made.Begin(GL_TRIANGLE_FAN);
    Made.Normal(0.0, 1.0, 0.0);
    Made.Vertex(0.0, 0.0, 0.0);
    for (int j = 0; j <= DiscSegments; ++j)
      Made.Vertex(Ring(1, j));
    Made.End();
  }
  // With hole 0 the inner strip would have no inner edge, so k starts at 1 and the fan alone fills
  // the middle; with hole 0.2 there is no fan and both strips are drawn. Inner before outer point,
  // with the angle turning from +Z to +X, makes the quads run counterclockwise seen from +Y, as
  // the normal expects.
  for (int k = Hole >= DiscSmallestSize ? 0 : 1; k < 2; ++k) {
    Made.Begin(GL_QUAD_STRIP);
    Made.Normal(0.0, 1.0, 0.0);
    for (int j = 0; j <= DiscSegments; ++j) {
      Made.Vertex(Ring(k, j));
      Made.Vertex(Ring(k + 1, j));
    }
    Made.End();
  }
  Made.Finish();
  return Made;
}

// The disc of Segments segments as a view draws it where it covers a few pixels: a fan to the
// outer ring where the hole is below 0.001, the strip from the hole's ring to the outer one
// otherwise, turned as the full drawing's. A flat disc has no inside to light: one band does.
PSharedTessellation CoarseDiscDrawing(float Radius, float Hole, int Segments) {
  const auto Ring = [Segments](double RingRadius, int j) {
    const double Angle = 2.0 * M_PI * (j % Segments) / Segments;
    return Vector3D(RingRadius * std::sin(Angle), 0.0, RingRadius * std::cos(Angle));
  };
  PSharedTessellation Made;
  // The same limit as in DiscDrawing, so that a hole does not open or close when the view switches
  // between the two drawings.
  const bool Fan = Hole < 0.001f;
  Made.Begin(Fan ? GL_TRIANGLE_FAN : GL_QUAD_STRIP);
  Made.Normal(0.0, 1.0, 0.0);
  if (Fan)
    Made.Vertex(0.0, 0.0, 0.0);
  for (int j = 0; j <= Segments; ++j) {
    if (!Fan)
      Made.Vertex(Ring(Hole, j));
    Made.Vertex(Ring(Radius, j));
  }
  Made.End();
  Made.Finish();
  return Made;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PDisc::PCustomParameter

PDisc::PCustomParameter::PCustomParameter(PDisc &AOwner, const std::string &Name, float Value,
                                          Parameter_Kind Kind)
    : PFloatParameter(Name, Value, Kind), FOwner(AOwner) {}

PDisc::PCustomParameter::PCustomParameter(PDisc &AOwner, const PCustomParameter &rhs)
    : PFloatParameter(rhs), FOwner(AOwner) {}

PDisc::PCustomParameter::~PCustomParameter() noexcept(false) = default;

// The disc's check comes last, so that the upper bound holds for whatever the base check returns.
double PDisc::PCustomParameter::Validate(double Value, int Frame) const {
  if (Value < 0.0)
    Value = 0.0;
  Value = PFloatParameter::Validate(Value, Frame);
  return FOwner.Validate(Value, Frame, this);
}

// ---------------------------------------------------------------------------------------------
// PDisc::PInterface

PDisc::PInterface::PInterface(PDisc &AOwner, const PObjectInterfaceInfo &AInfo)
    : PPatch::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PDisc::PInterface::PInterface(PDisc &AOwner, const PInterface &rhs)
    : PPatch::PInterface(AOwner, rhs), FOwner(AOwner) {}

PDisc::PInterface::~PInterface() = default;

PDisc *PDisc::PInterface::Owner() const { return &FOwner; }

void PDisc::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FRadius);
  Parameters.push_back(&FOwner.FHoleRadius);
}

// ---------------------------------------------------------------------------------------------
// PDisc

PDisc::PDisc(const PObjectInterfaceInfo &Info)
    : FCachedRadius(0.0f), FCachedHoleRadius(0.0f),
      FRadius("radius", DiscSmallestSize, 1.0, Kind::pkShape),
      FHoleRadius(*this, "hole_radius", 0.0f, Kind::pkShape), FBuilt(false), FCoarseSegments(0),
      FInterface(*this, Info) {
  // Runs in the body because it reads both parameters, which must be constructed by then; FBuilt
  // being false makes it take their values.
  CreateDisc(-1);
}

// The hole radius is bound to the new disc, or it would be checked against the radius of rhs.
// Drawings are not copied: the first Draw finds them by the radii.
PDisc::PDisc(const PDisc &rhs)
    : PPatch(rhs), FCachedRadius(0.0f), FCachedHoleRadius(0.0f), FRadius(rhs.FRadius),
      FHoleRadius(*this, rhs.FHoleRadius), FBuilt(false), FCoarseSegments(0),
      FInterface(*this, rhs.FInterface) {
  CreateDisc(-1);
}

PDisc::~PDisc() noexcept(false) = default;

std::uint32_t PDisc::Identifier() const { return idDisc; }

PModel *PDisc::Clone() const { return new PDisc(*this); }

void PDisc::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FRadius << FHoleRadius;
}

void PDisc::Load(PFiler &filer) {
  // No cache is dropped here: the next CreateDisc compares the loaded radii with those in use.
  // Base class and order have to match Save.
  PShape::Load(filer);
  filer >> FRadius >> FHoleRadius;
}

double PDisc::Validate(double Value, int Frame, const PFloatParameter *Which) const {
  if (Which != &FHoleRadius)
    RVL_CHECK_AT(false, "false", 225);
  const double Radius = FRadius.Value(Frame);
  // With radius 1, a hole of 2 or of 0.9999995 becomes 1, and 0.5 stays. The radius is the one at
  // the given frame, so the bound moves with its animation.
  return Radius - Value < DiscSmallestSize ? Radius : Value;
}

void PDisc::CreateDisc(int Frame) const {
  const double Radius = FRadius.Value(Frame);
  const double Hole = FHoleRadius.Value(Frame);
  // The comparison is with the radii in use, not with those last asked for, so small changes add
  // up until they count: from 1, a radius of 1.0000005 keeps the drawing and 1.000002 replaces it.
  if (FBuilt && std::fabs(Radius - FCachedRadius) < DiscSmallestSize &&
      std::fabs(Hole - FCachedHoleRadius) < DiscSmallestSize)
    return;
  FCachedRadius = static_cast<float>(Radius);
  FCachedHoleRadius = static_cast<float>(Hole);
  FBuilt = true;
  FDrawing.reset();
  // FCoarseSegments can keep its old value, since Draw tests FCoarse for null first.
  FCoarse.reset();
}

void PDisc::DoExportPov(PPovStream &S) const {
  const double Radius = FRadius.Value(S.Frame);
  const double Hole = FHoleRadius.Value(S.Frame);
  ShapeSupport::BeginStatement(*this, S, kwDisc);
  const unsigned int Previous = S.Precision(6);
  // Centre, normal, radius, hole: radius 1 and hole 0.25 give 0,y,1,0.25.
  S.Indent() << "0"
             << ","
             << "y"
             << "," << Radius << "," << Hole << "\n";
  S.Precision(Previous);
  ShapeSupport::EndStatement(*this, S);
}

void PDisc::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  CreateDisc(Info.Frame);
  // Comes after CreateDisc, which may have let the drawing go. The full drawing is found even when
  // the disc turns out small, because that branch uses it too.
  if (FDrawing == nullptr) {
    const float Radius = FCachedRadius, Hole = FCachedHoleRadius;
    FDrawing = KindGeometryCache<idDisc, PSharedTessellation, 2>().Find(
        {Radius, Hole}, [Radius, Hole] { return DiscDrawing(Radius, Hole); });
  }
  // Where the disc is small, it is a point or a disc of fewer segments placed under the matrix
  // of Relative, as a cone is.
  const PSharedTessellation &Drawing = *FDrawing;
  const float Outer = FCachedRadius, Hole = FCachedHoleRadius;
  // The greater of the two bounds what is drawn, also where the hole's is the larger.
  const double Radius = std::max(std::abs(Outer), std::abs(Hole));
  if (UnitShapes::DrawSmall(Info, *this, Relative, Radius, Radius, DiscSegments, Matrix4D(),
                            [this, Outer, Hole](int Segments, const Matrix4D &Placed) {
                              // The last coarse disc is held as long as the segment count stays
                              // the same, which saves a search at each draw. The count is part of
                              // the key, so discs of equal radii but different counts do not share
                              // a drawing.
                              if (FCoarse == nullptr || FCoarseSegments != Segments) {
                                FCoarse = KindGeometryCache<idDisc, PSharedTessellation, 3>().Find(
                                    {Outer, Hole, static_cast<float>(Segments)},
                                    [=] { return CoarseDiscDrawing(Outer, Hole, Segments); });
                                FCoarseSegments = Segments;
                              }
                              FCoarse->DrawPlaced(Placed);
                            })) {
    // The coarse disc was placed by the matrix it was handed, so PModel::Draw is skipped on this
    // path.
    Drawing.LeaveCurrentState();
    return;
  }
  PModel::Draw(Info, Relative, Name);
  Drawing.Draw();
}

void PDisc::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  // Rounded to float like the cached radius that is drawn. The hole does not matter here: radius 2
  // gives a box of 4 by 1 by 4.
  const double r = static_cast<float>(FRadius.Value(Frame));
  Box.SetBounds(Vector3D(-r, -0.5, -r), Vector3D(r, 0.5, r));
}

} // namespace RVL
