/*
 * Turns a cone's two radii and its height into script text, a preview drawing, mesh faces and a
 * bounding box. The sizes are read per frame; CreateCone copies them into the cached floats, and
 * Draw and LoadFaces call it before they use those. The cached geometry stands with its base at y
 * = 0, so both shift it down by half the height to centre it on the origin. The script and the box
 * read the parameters directly and need no cache.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLCone.h"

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
#include <vector>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

// Serves both as the lower limit of the sizes and as the smallest change that counts as a new
// size.
constexpr double SmallestSize = 0.000001;

using UnitShapes::ConeBands;
using UnitShapes::ConeSegments;

} // namespace

// ---------------------------------------------------------------------------------------------
// PCone::PCustomParameter

PCone::PCustomParameter::PCustomParameter(PCone &AOwner, const std::string &Name, float Value,
                                          Parameter_Kind Kind)
    : PFloatParameter(Name, Value, Kind), FOwner(AOwner) {}

PCone::PCustomParameter::PCustomParameter(PCone &AOwner, const PCustomParameter &rhs)
    : PFloatParameter(rhs), FOwner(AOwner) {}

PCone::PCustomParameter::~PCustomParameter() noexcept(false) = default;

// The cone's rule runs last, so it has the final word over what the base class returns. If the
// base class leaves the value alone, -2 becomes 0 here, and then 0.000001 when the top radius is
// 0.
double PCone::PCustomParameter::Validate(double Value, int Frame) const {
  if (Value < 0.0)
    Value = 0.0;
  Value = PFloatParameter::Validate(Value, Frame);
  return FOwner.Validate(Value, Frame, this);
}

// ---------------------------------------------------------------------------------------------
// PCone::PInterface

PCone::PInterface::PInterface(PCone &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PCone::PInterface::PInterface(PCone &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PCone::PInterface::~PInterface() = default;

PCone *PCone::PInterface::Owner() const { return &FOwner; }

void PCone::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FBaseRadius);
  Parameters.push_back(&FOwner.FTopRadius);
  Parameters.push_back(&FOwner.FHeight);
}

// ---------------------------------------------------------------------------------------------
// PCone

PCone::PCone(const PObjectInterfaceInfo &Info)
    : FTopRadius("top_radius", 0.0, 0.0, Kind::pkShape),
      FBaseRadius(*this, "base_radius", 0.5f, Kind::pkShape),
      FHeight("height", SmallestSize, 1.0, Kind::pkShape), FOpen(false), FCachedTopRadius(0.0f),
      FCachedHeight(0.0f), FCachedBaseRadius(0.0f), FBuilt(false), FCoarseSegments(0),
      FInterface(*this, Info) {}

// The base radius is rebound to the new cone, because its validation asks its owner for the top
// radius. The cache starts empty, so the copy finds its drawing when it is first drawn.
PCone::PCone(const PCone &rhs)
    : PFiniteParametricSolid(rhs), FTopRadius(rhs.FTopRadius), FBaseRadius(*this, rhs.FBaseRadius),
      FHeight(rhs.FHeight), FOpen(rhs.FOpen), FCachedTopRadius(0.0f), FCachedHeight(0.0f),
      FCachedBaseRadius(0.0f), FBuilt(false), FCoarseSegments(0),
      FInterface(*this, rhs.FInterface) {}

PCone::~PCone() noexcept(false) = default;

std::uint32_t PCone::Identifier() const { return idCone; }

PModel *PCone::Clone() const { return new PCone(*this); }

void PCone::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FOpen << FTopRadius << FBaseRadius << FHeight;
}

// There is no version test, so this order and the one in Save can only change together.
void PCone::Load(PFiler &filer) {
  PShape::Load(filer);
  filer >> FOpen >> FTopRadius >> FBaseRadius >> FHeight;
}

double PCone::Validate(double Value, int Frame, const PFloatParameter *Which) const {
  if (Which != &FBaseRadius)
    RVL_CHECK_AT(false, "false", 578);
  if (Value >= SmallestSize)
    return Value;
  // A base radius of 0 is kept while the top radius at this frame is, say, 0.5, which gives a cone
  // standing on its tip. With a top radius of 0 it is raised to 0.000001, so that the two ends do
  // not both vanish.
  return FTopRadius.Value(Frame) >= SmallestSize ? Value : SmallestSize;
}

void PCone::CreateCone(int Frame) const {
  const double Height = FHeight.Value(Frame);
  const double Base = FBaseRadius.Value(Frame);
  const double Top = FTopRadius.Value(Frame);
  // The tolerance absorbs the rounding to float: 0.1 is cached about 0.0000000015 off and still
  // matches. The comparison is with the sizes in use, not the last ones read, so slow drift adds
  // up: three steps of 0.0000004 trigger a change at the third.
  if (FBuilt && std::fabs(Height - FCachedHeight) < SmallestSize &&
      std::fabs(Base - FCachedBaseRadius) < SmallestSize &&
      std::fabs(Top - FCachedTopRadius) < SmallestSize)
    return;
  FCachedHeight = static_cast<float>(Height);
  FCachedBaseRadius = static_cast<float>(Base);
  FCachedTopRadius = static_cast<float>(Top);
  FBuilt = true;
  // Only this cone's shares are released; other cones may still hold the same drawings. The coarse
  // one must go as well, since Draw checks it for its segment count but not for its sizes.
  FDrawing.reset();
  FCoarse.reset();
}

void PCone::DoExportPov(PPovStream &S) const {
  const int f = S.Frame;
  const double h = FHeight.Value(f);
  const double Base = FBaseRadius.Value(f);
  const double Top = FTopRadius.Value(f);
  ShapeSupport::BeginStatement(*this, S, kwCone);
  const unsigned int Previous = S.Precision(7);
  // The ends lie half the height either side of the origin: a height of 2 puts the base at -1 and
  // the top at 1 on y.
  S.Indent() << -h / 2 << "*"
             << "y"
             << ",";
  S.Precision(6);
  S << Base << ",";
  S.Precision(7);
  S << h / 2 << "*"
    << "y"
    << ",";
  S.Precision(6);
  S << Top << "\n";
  if (FOpen)
    S.Indent() << kwOpen << "\n";
  // Restored before the statement is ended, so that whatever EndStatement writes uses the caller's
  // precision.
  S.Precision(Previous);
  ShapeSupport::EndStatement(*this, S);
}

void PCone::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  // Must come first: it refreshes the cached sizes read below and drops drawings that no longer
  // fit them.
  CreateCone(Info.Frame);
  if (FDrawing == nullptr) {
    const float h = FCachedHeight, b = FCachedBaseRadius, t = FCachedTopRadius;
    FDrawing = KindGeometryCache<idCone, PSideAndCaps, 3>().Find(
        {h, b, t}, [h, b, t] { return UnitShapes::ConeDrawing(h, b, t); });
  }
  const float Down = -static_cast<float>(FHeight.Value(Info.Frame)) / 2.0f;
  // Where the cone is small, it is a point or a coarser cone of one band placed under the
  // matrix of Relative, as a small cylinder is.
  Matrix4D Geometry;
  Geometry.LoadTranslate(0.0, Down, 0.0);
  const float h = FCachedHeight, b = FCachedBaseRadius, t = FCachedTopRadius;
  const double Radius = std::max(std::abs(b), std::abs(t));
  const PSideAndCaps &Drawing = *FDrawing;
  const bool Open = FOpen;
  // The hypotenuse is the distance from the cone's centre to the rim of its wider end, so a sphere
  // of that radius encloses it: radius 3 and height 8 give 5.
  if (UnitShapes::DrawSmall(Info, *this, Relative, Radius, std::hypot(Radius, Down),
                            UnitShapes::ConeSegments, Geometry,
                            [this, h, b, t, Open](int Segments, const Matrix4D &Placed) {
                              if (FCoarse == nullptr || FCoarseSegments != Segments) {
                                // The segment count is part of the key, so coarse drawings of one
                                // size but different detail stay apart.
                                FCoarse = KindGeometryCache<idCone, PSideAndCaps, 4>().Find(
                                    {h, b, t, static_cast<float>(Segments)},
                                    [=] { return UnitShapes::ConeDrawing(h, b, t, Segments, 1); });
                                FCoarseSegments = Segments;
                              }
                              FCoarse->Side.DrawPlaced(Placed);
                              if (!Open)
                                FCoarse->Caps.DrawPlaced(Placed);
                            })) {
    (Open ? Drawing.Side : Drawing.Caps).LeaveCurrentState();
    return;
  }
  PModel::Draw(Info, Relative, Name);
  // This multiplies onto the current matrix, so it has to follow PModel::Draw for the shift to
  // happen in the cone's own space.
  glTranslatef(0.0f, Down, 0.0f);
  Drawing.Side.Draw();
  if (!Open)
    Drawing.Caps.Draw();
}

void PCone::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const double h = static_cast<float>(FHeight.Value(Frame));
  const ShapeSupport::PMeshPlacement Placement(*this, Frame, Vector3D(1.0, 1.0, 1.0), -h / 2.0);
  CreateCone(Frame);
  const UnitShapes::PConeGrid Grid =
      UnitShapes::ConeGrid(FCachedHeight, FCachedBaseRadius, FCachedTopRadius);
  // The modulo closes the seam: the segment after the last one is the first again.
  const auto Side = [&Grid](int k, int j) {
    return Grid.SidePoints[ConeSegments * k + j % ConeSegments];
  };
  // The base fan asks for j - 1, which is -1 at j = 0. Adding ConeSegments first keeps the index
  // in range, as the remainder of a negative number is not positive in C++.
  const auto Base = [&Grid](int j) { return Grid.BaseRing[(j + ConeSegments) % ConeSegments]; };
  const auto Top = [&Grid](int j) { return Grid.TopRing[j % ConeSegments]; };
  for (int k = 0; k < ConeBands; ++k)
    for (int j = 0; j < ConeSegments; ++j) {
      const Vector3D V[4] = {Side(k + 1, j), Side(k, j), Side(k, j + 1), Side(k + 1, j + 1)};
      // The slope is the same all the way up, so one normal per segment edge serves every band.
      const Vector3D &n0 = Grid.SideNormals[j], &n1 = Grid.SideNormals[(j + 1) % ConeSegments];
      const Vector3D N[4] = {n0, n0, n1, n1};
      Placement.AddQuadrangle(Faces, V, N, ShapeSupport::PMeshPlacement::fnLongerHalf);
    }
  const Vector3D Down(0.0, -1.0, 0.0), Up(0.0, 1.0, 0.0);
  const Vector3D Downs[4] = {Down, Down, Down, Down}, Ups[4] = {Up, Up, Up, Up};
  const Vector3D Downs3[3] = {Down, Down, Down}, Ups3[3] = {Up, Up, Up};
  // The threshold lies just under SmallestSize, so a radius held at 0.000001 still gets its cap
  // and a radius of 0 gets none.
  if (FCachedBaseRadius > 0.0000009f) {
    // Counting down with Base(j) before Base(j - 1) winds these triangles opposite to those of the
    // top cap, as they face the other way.
    for (int j = ConeSegments - 1; j >= 0; --j) {
      const Vector3D V[3] = {Vector3D(0.0, 0.0, 0.0), Base(j), Base(j - 1)};
      Placement.AddTriangle(Faces, V, Downs3, Down);
    }
    // Joins the cap's own ring to the lowest ring of the side, with the flat normal of the cap
    // instead of the side's.
    for (int j = 0; j < ConeSegments; ++j) {
      const Vector3D V[4] = {Side(0, j), Base(j), Base(j + 1), Side(0, j + 1)};
      Placement.AddQuadrangle(Faces, V, Downs, Down);
    }
  }
  if (FCachedTopRadius > 0.0000009f) {
    const Vector3D Centre(0.0, FCachedHeight, 0.0);
    for (int j = 0; j < ConeSegments; ++j) {
      const Vector3D V[3] = {Centre, Top(j), Top(j + 1)};
      Placement.AddTriangle(Faces, V, Ups3, Up);
    }
    for (int j = 0; j < ConeSegments; ++j) {
      const Vector3D V[4] = {Top(j), Side(ConeBands, j), Side(ConeBands, j + 1), Top(j + 1)};
      Placement.AddQuadrangle(Faces, V, Ups, Up);
    }
  }
  Placement.Close(Faces);
}

// The wider end sets the extent in x and z for the whole height. Radii of 0.5 and 0.2 with a
// height of 2 give a box from (-0.5, -1, -0.5) to (0.5, 1, 0.5).
void PCone::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const double r = std::max(FTopRadius.Value(Frame), FBaseRadius.Value(Frame));
  const double h = FHeight.Value(Frame);
  Box.SetBounds(Vector3D(-r, -h / 2, -r), Vector3D(r, h / 2, r));
}

} // namespace RVL
