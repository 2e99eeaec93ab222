/*
 * Keeps a profile of radius and height points and turns it into rings of mesh points and normals
 * around the y axis. Adding, inserting and setting a point push its height away from its
 * neighbours and lift a negative radius to 0; these edits and removals then drop the cached mesh.
 * Drawing, faces and the bounding box rebuild that mesh on demand through EnsureMesh. The first
 * and last points only shape the slopes at the ends, so the surface runs from the second point to
 * the last but one.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLSor.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include <GL/gl.h>

#include <cmath>

namespace RVL {

namespace {

// The least height difference that KeepHeightsApart accepts between a point and the neighbour it
// is compared with.
constexpr double HeightGap = 0.001;

// The slope quotient, 0 where the heights do not part (a profile that the renderer refuses,
// which may still come from a file and must not turn the preview into NaN).
float Quotient(float Numerator, float Denominator) {
  return Denominator != 0.0f ? Numerator / Denominator : 0.0f;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PSor::PInterface

PSor::PInterface::PInterface(PSor &AOwner, const PObjectInterfaceInfo &AInfo)
    : PRevolutionSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PSor::PInterface::PInterface(PSor &AOwner, const PInterface &rhs)
    : PRevolutionSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PSor::PInterface::~PInterface() = default;

PSor *PSor::PInterface::Owner() const { return &FOwner; }

void PSor::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) {
  // Loading takes heights as they stand in the file, so a profile that does not rise can exist and
  // has to be reported here. The base class's checks run either way.
  if (!FOwner.HeightsRise()) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Item = &FOwner;
    Entry.Model = &FOwner;
    Entry.Message = "The heights of the points of a surface of revolution must rise from one point "
                    "to the next.";
    Entry.IsError = true;
    Report.Add(Entry);
  }
  PRevolutionSolid::PInterface::LoadScriptReport(Report, CheckTexture);
}

// ---------------------------------------------------------------------------------------------
// PSor

PSor::PSor(const PObjectInterfaceInfo &Info)
    : FOpen(false), FLoading(false), FInterface(*this, Info) {
  // Ten points on a quarter of the unit circle, in steps of 9 degrees from (1, 0) to about (0.156,
  // 0.988). The smallest rise, about 0.037 at the top, is well above HeightGap, so no height is
  // corrected.
  for (int i = 0; i < 10; ++i)
    AddPoint(
        PXYPoint(std::cos(i * 3.141592653589793 * 0.05), std::sin(i * 3.141592653589793 * 0.05)));
}

// The copy's interface is bound to the copy and not to rhs. FLoading starts false because it
// describes a Load in progress, not the shape.
PSor::PSor(const PSor &rhs)
    : PRevolutionSolid(rhs), FOpen(rhs.FOpen), FLoading(false), FInterface(*this, rhs.FInterface) {}

PSor::~PSor() noexcept(false) = default;

std::uint32_t PSor::Identifier() const { return idSor; }

PModel *PSor::Clone() const { return new PSor(*this); }

void PSor::Save(PFiler &filer) const {
  PRevolutionSolid::Save(filer);
  filer << FOpen;
}

void PSor::Load(PFiler &filer) {
  // The destructor clears the flag even when reading throws; left set, it would switch off the
  // height correction for points added later.
  struct Reading {
    bool &Flag;
    explicit Reading(bool &AFlag) : Flag(AFlag) { Flag = true; }
    ~Reading() { Flag = false; }
  } Guard(FLoading);
  PRevolutionSolid::Load(filer);
  filer >> FOpen;
}

// Moves the height of p to at least HeightGap from a neighbour, the one below taking precedence.
// Between heights 1 and 3, a height of 0.5 becomes 1.001 and 2.9995 becomes 2.999. With `Always`
// the height is rounded to float even if it needed no move; without neighbours p is returned
// untouched.
PRevolutionSolid::PXYPoint PSor::KeepHeightsApart(const PXYPoint &p, const PXYPoint *Prev,
                                                  const PXYPoint *Next, bool Always) const {
  PXYPoint q(p);
  if (Prev == nullptr && Next == nullptr)
    return q;
  const double y = static_cast<float>(p.Y());
  double Corrected = y;
  bool Changed = false;
  if (Prev != nullptr) {
    const double yPrev = static_cast<float>(Prev->Y());
    // Written as a negated comparison so that a NaN height is also replaced.
    if (!(y - yPrev >= HeightGap)) {
      Corrected = yPrev + HeightGap;
      Changed = true;
    }
  }
  if (!Changed && Next != nullptr) {
    const double yNext = static_cast<float>(Next->Y());
    if (!(yNext - y >= HeightGap)) {
      Corrected = yNext - HeightGap;
      Changed = true;
    }
  }
  if (Changed || Always)
    q.SetY(static_cast<float>(Corrected));
  return q;
}

namespace {

PRevolutionSolid::PXYPoint SorNonNegative(PRevolutionSolid::PXYPoint q) {
  if (q.X() < 0.0)
    q.SetX(0.0);
  return q;
}

} // namespace

void PSor::DoSetPoint(int index, const PXYPoint &p) {
  PXYPoint q(p);
  // An index out of range has no neighbours to compare with; it goes on to the base class with
  // only the radius adjusted.
  if (index >= 0 && index < Count()) {
    PXYPoint Prev, Next;
    if (index > 0)
      Prev = Point(index - 1);
    if (index < Count() - 1)
      Next = Point(index + 1);
    q = KeepHeightsApart(p, index > 0 ? &Prev : nullptr, index < Count() - 1 ? &Next : nullptr,
                         true);
  }
  PRevolutionSolid::DoSetPoint(index, SorNonNegative(q));
  InvalidateMesh();
}

void PSor::DoInsertPoint(int index, const PXYPoint &p) {
  PXYPoint q(p);
  if (index >= 0 && index <= Count()) {
    PXYPoint Prev, Next;
    if (index > 0)
      Prev = Point(index - 1);
    // The new point goes in front of the one now at `index`, so that one is its upper neighbour.
    // Inserting at 2 compares with points 1 and 2; inserting at Count() appends and has no upper
    // neighbour.
    if (index < Count())
      Next = Point(index);
    q = KeepHeightsApart(p, index > 0 ? &Prev : nullptr, index < Count() ? &Next : nullptr, false);
  }
  PRevolutionSolid::DoInsertPoint(index, SorNonNegative(q));
  InvalidateMesh();
}

void PSor::DoAddPoint(const PXYPoint &p) {
  PXYPoint q(p);
  // While loading, heights stay as read, but a negative radius is still raised to 0.
  if (!FLoading && Count() > 0) {
    const PXYPoint Prev = Point(Count() - 1);
    q = KeepHeightsApart(p, &Prev, nullptr, false);
  }
  PRevolutionSolid::DoAddPoint(SorNonNegative(q));
  InvalidateMesh();
}

void PSor::DoRemovePoint(int index) {
  // Four points are the least the mesh can be built from, so five may become four but four may not
  // become three. Callers have to check this first.
  if (!(4 < Count()))
    RVL_UNREACHABLE();
  PRevolutionSolid::DoRemovePoint(index);
  InvalidateMesh();
}

// Const because it touches only caches. The recorded drawing is made from the points, so it must
// go with them, and shrinking asks for the memory back as well.
void PSor::InvalidateMesh() const {
  FDrawing.reset();
  FPoints.clear();
  FPoints.shrink_to_fit();
  FNormals.clear();
  FNormals.shrink_to_fit();
}

bool PSor::HeightsRise() const {
  const int n = Count();
  // Compares only points on the surface: with 6 points the pairs 1-2, 2-3 and 3-4. The negated
  // test also rejects NaN.
  for (int i = 1; i + 1 <= n - 2; ++i)
    if (!(Point(i).Y() < Point(i + 1).Y()))
      return false;
  // The first and the last point give the slopes at the ends over two steps: anywhere but at
  // the height of the point two steps away.
  const auto Apart = [this](int i, int j) {
    return std::fabs(Point(i).Y() - Point(j).Y()) >= 1e-10;
  };
  return n < 3 || (Apart(0, 2) && Apart(n - 1, n - 3));
}

// Produces Divisions() + 1 rings for each pair of neighbouring surface points and one closing
// ring: 10 points with 3 divisions give 7 * 4 + 1 = 29 rings of Slices() points. RingCount() has
// to agree with this, as Draw and LoadFaces index the rings by it.
void PSor::BuildMesh() const {
  InvalidateMesh();
  const int c = Count();
  RVL_CHECK(c > 3);
  const int n = c, S = Slices(), D = Divisions();
  std::vector<Vector3D> Points, Normals;
  const auto X = [this](int i) { return static_cast<float>(Point(i).X()); };
  const auto Y = [this](int i) { return static_cast<float>(Point(i).Y()); };
  for (int s = 1; s <= n - 3; ++s) {
    const float dy = Y(s + 1) - Y(s);
    // The squared radius is a cubic in t from 0 to 1, with slope e at the start, f at the end and
    // g as its total change. For the points (1, 0), (2, 1), (3, 2), (4, 3) and s = 1, e = 4, f = 6
    // and g = 5, so a2 = 1 and a3 = 0; at t = 0.5 this gives 6.25, a radius of 2.5.
    const float e = Quotient(2.0f * X(s) * dy * (X(s + 1) - X(s - 1)), Y(s + 1) - Y(s - 1));
    const float f = Quotient(2.0f * X(s + 1) * dy * (X(s + 2) - X(s)), Y(s + 2) - Y(s));
    const float g = X(s + 1) * X(s + 1) - X(s) * X(s);
    const float a2 = 3.0f * g - 2.0f * e - f;
    const float a3 = e + f - 2.0f * g;
    // The end ring of a segment is the start ring of the next, so only the last segment writes its
    // own.
    const int Last = s == n - 3 ? D + 1 : D;
    for (int l = 0; l <= Last; ++l) {
      const float t = static_cast<float>(l) / static_cast<float>(D + 1);
      const float r2 = X(s) * X(s) + e * t + a2 * t * t + a3 * t * t * t;
      const float dr2 = e + 2.0f * a2 * t + 3.0f * a3 * t * t;
      const float h = Y(s) + t * dy;
      // The cubic can dip below 0 between two points; the radius is then 0, where the root would
      // be NaN.
      const double Radius = r2 > 0.0f ? std::sqrt(static_cast<double>(r2)) : 0.0;
      for (int j = 0; j < S; ++j) {
        const double Cos = SliceCos(j, S), Sin = SliceSin(j, S);
        Points.emplace_back(Radius * Cos, h, -Radius * Sin);
        Normals.emplace_back(-Radius * Cos, dr2, Radius * Sin);
      }
    }
  }
  // The caches are filled only once both lists are complete, so an exception on the way leaves
  // them empty and not half built.
  FPoints.swap(Points);
  FNormals.swap(Normals);
}

void PSor::EnsureMesh() const {
  const int c = Count();
  RVL_CHECK(c > 3);
  if (FPoints.empty() || FNormals.empty())
    BuildMesh();
}

// The reference is to the cache itself, so the next point edit empties what it refers to.
const std::vector<Vector3D> &PSor::MeshPoints() const {
  EnsureMesh();
  return FPoints;
}

const std::vector<Vector3D> &PSor::MeshNormals() const {
  EnsureMesh();
  return FNormals;
}

void PSor::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  EnsureMesh();
  if (FDrawing == nullptr) {
    auto Made = std::make_shared<PSideAndCaps>();
    const int S = Slices(), R = RingCount();
    RecordBands(Made->Side, FPoints, FNormals, S, 0, R - 1);
    Made->Side.Finish();
    // The caps lie at the ends of the surface, the second and the last but one point, where the
    // first and the last ring are.
    const struct {
      double Height;
      int Ring;
    } Caps[2] = {{Point(1).Y(), 0}, {Point(Count() - 2).Y(), R - 1}};
    for (const auto &Cap : Caps) {
      Made->Caps.Begin(GL_TRIANGLE_FAN);
      Made->Caps.Normal(0.0, 1.0, 0.0);
      Made->Caps.Vertex(0.0, Cap.Height, 0.0);
      // Running to S inclusive repeats rim point 0 and closes the fan: 8 slices give 9 rim
      // vertices.
      for (int j = 0; j <= S; ++j)
        Made->Caps.Vertex(FPoints[static_cast<std::size_t>(Cap.Ring * S + j % S)]);
      Made->Caps.End();
    }
    Made->Caps.Finish();
    FDrawing = std::move(Made);
  }
  FDrawing->Side.Draw();
  // The caps are recorded even for an open shape, so changing FOpen needs no new recording.
  if (!FOpen)
    FDrawing->Caps.Draw();
}

void PSor::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const ShapeSupport::PMeshPlacement Placement(*this, Frame);
  EnsureMesh();
  const int S = Slices(), R = RingCount();
  AddBandFaces(Faces, Placement, FPoints, FNormals, S, 0, R - 1);
  if (!FOpen) {
    const auto At = [&](int Ring, int Slice) {
      return FPoints[static_cast<std::size_t>(Ring * S + Slice)];
    };
    const Vector3D Down(0.0, -1.0, 0.0), Up(0.0, 1.0, 0.0);
    const Vector3D Bottom(0.0, Point(1).Y(), 0.0), Top(0.0, Point(Count() - 2).Y(), 0.0);
    for (int j = 0; j < S; ++j) {
      // The two caps take the slices in opposite order, so that the winding of each triangle
      // agrees with its normal, Down here and Up below. The modulo joins the last slice to the
      // first.
      const Vector3D V[3] = {Bottom, At(0, (j + 1) % S), At(0, j)};
      const Vector3D N[3] = {Down, Down, Down};
      Placement.AddTriangle(Faces, V, N, Down);
    }
    for (int j = 0; j < S; ++j) {
      const Vector3D V[3] = {Top, At(R - 1, j), At(R - 1, (j + 1) % S)};
      const Vector3D N[3] = {Up, Up, Up};
      Placement.AddTriangle(Faces, V, N, Up);
    }
  }
  Placement.Close(Faces);
}

void PSor::GetUntransformedBoundingBox(PBoundingBox &Box, int) const {
  // Measured on the mesh and not on the profile points, as the curve can bulge beyond them. The
  // frame has no influence.
  EnsureMesh();
  MeasureRings(Box, FPoints);
}

void PSor::DoExportPov(PPovStream &S) const {
  ShapeSupport::BeginStatement(*this, S, kwSor);
  // The statement needs the number of points ahead of them, and it includes the two end points
  // that are not on the surface.
  S.Indent() << Count() << "\n";
  ExportPoints(S, Count());
  // `open` belongs to the shape's own syntax and so has to precede the object modifiers.
  if (FOpen)
    S.Indent() << kwOpen << "\n";
  PRevolutionSolid::DoExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
  S << "\n";
}

} // namespace RVL
