/*
 * Places objects by triples of animatable parameters (translation, rotation, orbit) and turns them
 * into matrices, OpenGL calls, POV-Ray statements and file chunks, or sets them back from a
 * matrix. Each of these outputs has to apply the triples in the same order, so a change to one has
 * to be carried to the others. Point and line transforms start without parameter objects: their
 * values are plain doubles until Made() builds the parameter block and moves them in. Reading
 * methods therefore use the kept doubles, a lent transform or the transform's own parameters, in
 * that order of preference. An orbit transform holds its parameters directly and takes none of
 * these detours.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransformSupport.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLMatrixDecompositions.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

namespace RVL {

namespace TransformSupport {

// Not the opposite of IsNull: a component exactly at the tolerance satisfies both. With a
// tolerance of 0.001, <0.001,0,0> matters here and is null there too, while a vector of NaNs gives
// false in both.
bool Matters(const Vector3D &v, double tolerance) {
  return std::fabs(v[0]) >= tolerance || std::fabs(v[1]) >= tolerance ||
         std::fabs(v[2]) >= tolerance;
}

bool IsNull(const Vector3D &v, double tolerance) {
  return std::fabs(v[0]) <= tolerance && std::fabs(v[1]) <= tolerance &&
         std::fabs(v[2]) <= tolerance;
}

// Starts a statement and hands the stream back; the caller writes the value and has to end the
// line.
PPovStream &Statement(PPovStream &stream, Key_Word keyword) {
  stream.Indent();
  return stream.FieldWidth(10) << keyword;
}

void WriteVector(PPovStream &stream, Key_Word keyword, const Vector3D &v) {
  Statement(stream, keyword) << "<" << v[0] << "," << v[1] << "," << v[2] << ">" << '\n';
}

// A POV-Ray rotate vector turns about x, then y, then z, so the inverse needs separate statements
// in the order z, y, x. For <10,0,30> this writes rotate <0.0,0.0,-30>, then rotate <-10,0.0,0.0>;
// a single <-10,0,-30> would turn about x first and not undo the rotation.
void WriteInverseRotation(PPovStream &stream, const Vector3D &a, double tolerance) {
  if (std::fabs(a[2]) >= tolerance)
    Statement(stream, kwRotate) << "<0.0,0.0," << -a[2] << ">" << '\n';
  if (std::fabs(a[1]) >= tolerance)
    Statement(stream, kwRotate) << "<0.0," << -a[1] << ",0.0>" << '\n';
  if (std::fabs(a[0]) >= tolerance)
    Statement(stream, kwRotate) << "<" << -a[0] << ",0.0,0.0>" << '\n';
}

// Gives m * Rz * Ry * Rx. The matrices act on column vectors, so a point meets the x turn first,
// then y, then z, as with a POV-Ray rotate vector.
void PostMultiplyRotation(Matrix4D &m, const Vector3D &a) {
  m.PostMultiplyRotationZ(a[2]);
  m.PostMultiplyRotationY(a[1]);
  m.PostMultiplyRotationX(a[0]);
}

// Both the signs and the order are reversed: (Rz * Ry * Rx) inverted is Rx(-x) * Ry(-y) * Rz(-z).
// Changing only the signs would be right for a turn about a single axis but not in general.
void PostMultiplyInverseRotation(Matrix4D &m, const Vector3D &a) {
  m.PostMultiplyRotationX(-a[0]);
  m.PostMultiplyRotationY(-a[1]);
  m.PostMultiplyRotationZ(-a[2]);
}

// glRotatef multiplies the current matrix on the right, so the calls follow the order of
// PostMultiplyRotation; if the two differed, the drawn object and the computed matrix would
// disagree. The angles are in degrees.
void GLRotation(const Vector3D &a) {
  glRotatef(static_cast<GLfloat>(a[2]), 0.0f, 0.0f, 1.0f);
  glRotatef(static_cast<GLfloat>(a[1]), 0.0f, 1.0f, 0.0f);
  glRotatef(static_cast<GLfloat>(a[0]), 1.0f, 0.0f, 0.0f);
}

void GLInverseRotation(const Vector3D &a) {
  glRotatef(static_cast<GLfloat>(-a[0]), 1.0f, 0.0f, 0.0f);
  glRotatef(static_cast<GLfloat>(-a[1]), 0.0f, 1.0f, 0.0f);
  glRotatef(static_cast<GLfloat>(-a[2]), 0.0f, 0.0f, 1.0f);
}

void SetValues(PTransform::PCustomParameters &parameters, const Vector3D &v, int frame) {
  parameters.X()->SetValue(v[0], frame);
  parameters.Y()->SetValue(v[1], frame);
  parameters.Z()->SetValue(v[2], frame);
}

// Splits the upper-left block of m into u * diag(w) * transpose(v), with the rotations in u and v
// and the scaling in w. The translation of m plays no part.
void Decompose(const Matrix4D &m, Matrix3D &u, Vector3D &w, Matrix3D &v) {
  const Matrix3D p(m);
  u.LoadIdentity();
  v.LoadIdentity();
  w = Vector3D(0.0, 0.0, 0.0);
  SingularValueDecomposition(p, v, u, w, 50);
  // Make both factors proper; a reflection of m ends up in the signs of w.
  if (v.Det() < 0) {
    // Negating a 3x3 matrix flips the sign of its determinant, and negating both factors leaves
    // their product as it was.
    v = -v;
    u = -u;
  }
  if (u.Det() < 0) {
    // Here v is already proper, so the sign taken out of u has to go into w to keep the product.
    // For m = -1 times the identity the result is u * transpose(v) = identity and w = <-1,-1,-1>.
    u = -u;
    w = -w;
  }
}

// A parameter without a track is written as a bare value chunk, an animated one through its own
// operator. PParameters::Load reads both through the same operator, so the chunk written here has
// to stay in the form that operator reads.
void SaveParameter(PFiler &filer, const PFloatParameter &p) {
  if (p.Track() == nullptr)
    filer.WriteValueChunk(idFloatParameter, p.StoredValue());
  else
    filer << p;
}

} // namespace TransformSupport

using namespace TransformSupport;

namespace {

// The rotation of the polar decomposition of m's upper-left block: scaling and reflection go.
void SetRotationFromMatrix(PTransform::PCustomParameters &rotation, const Matrix4D &m, int frame) {
  Matrix3D u, v;
  Vector3D w;
  Decompose(m, u, w, v);
  Matrix3D vt(v);
  vt.Transpose();
  // Leaving w out of the product is what drops the scaling: for a block that scales by <2,3,4> and
  // does not turn, r is the identity and the angles are those of no rotation.
  const Matrix3D r = u * vt;
  // The angles now held at the frame go into the extraction together with r, so they are read
  // before SetValues overwrites them.
  SetValues(rotation, ExtractEulerAngles(rotation.Values(frame), r), frame);
}

// The translation is the fourth column, m[row][3], which is where PostMultiplyTranslate puts it
// when m starts as the identity.
void SetTranslationFromMatrix(PTransform::PCustomParameters &translation, const Matrix4D &m,
                              int frame) {
  SetValues(translation, Vector3D(m[0][3], m[1][3], m[2][3]), frame);
}

} // namespace

// Triples ------------------------------------------------------------------------------------

Vector3D PTransform::PCustomParameters::Values(int frame) const {
  return Vector3D(X()->Value(frame), Y()->Value(frame), Z()->Value(frame));
}

PTransform::PParameters::PParameters(std::string_view group, PParameter::Parameter_Kind kind)
    : PParameters(CaptionsOf(group, ""), kind) {}

PTransform::PParameters::PParameters(const PCaptions &captions, PParameter::Parameter_Kind kind)
    : FX(captions.X, 0.0, kind), FY(captions.Y, 0.0, kind), FZ(captions.Z, 0.0, kind) {}

namespace {

// The caption prefix + name + axis, built in place.
PCaption AxisCaption(std::string_view prefix, std::string_view name, std::string_view axis) {
  char buffer[96];
  const std::size_t size = prefix.size() + name.size() + axis.size();
  // A caption longer than the buffer is joined on the heap instead; one of exactly 96 characters
  // still fits, as no terminating zero is stored.
  if (size > sizeof buffer)
    return PCaption::Join(std::string(prefix).append(name), axis);
  char *end = buffer;
  for (const std::string_view part : {prefix, name, axis}) {
    // An empty view may have a null data pointer, which memcpy must not be given even for a size
    // of zero.
    if (!part.empty())
      std::memcpy(end, part.data(), part.size());
    end += part.size();
  }
  return PCaption(std::string_view(buffer, size));
}

// Transforms are made by the thousand when a scene is read, nearly all without a prefix: those
// share the captions of their triples, made once.
using PCaptions = PTransform::PParameters::PCaptions;

// A function-local static is made at the first call, so a transform that is itself constructed
// during static initialisation still finds the captions ready.
const PCaptions &TranslateCaptions() {
  static const PCaptions Captions = PTransform::PParameters::CaptionsOf("", "translate");
  return Captions;
}

const PCaptions &RotateCaptions() {
  static const PCaptions Captions = PTransform::PParameters::CaptionsOf("", "rotate");
  return Captions;
}

} // namespace

PTransform::PParameters::PCaptions PTransform::PParameters::CaptionsOf(std::string_view prefix,
                                                                       std::string_view name) {
  return PCaptions{AxisCaption(prefix, name, ".x"), AxisCaption(prefix, name, ".y"),
                   AxisCaption(prefix, name, ".z")};
}

PTransform::PParameters::PParameters(const PParameters &rhs)
    : PCustomParameters(rhs), FX(rhs.FX), FY(rhs.FY), FZ(rhs.FZ) {}

PTransform::PParameters::~PParameters() noexcept(false) {}

// The file holds x, y, z in this order without names, so Load has to read them in the same order.
void PTransform::PParameters::Save(PFiler &filer) const {
  SaveParameter(filer, FX);
  SaveParameter(filer, FY);
  SaveParameter(filer, FZ);
}

void PTransform::PParameters::Load(PFiler &filer) { filer >> FX >> FY >> FZ; }

PTransform::~PTransform() noexcept(false) {}

void PPointTransform::PParameters::GLTransform(int frame) const {
  const Vector3D t = Values(frame);
  glTranslatef(static_cast<GLfloat>(t[0]), static_cast<GLfloat>(t[1]), static_cast<GLfloat>(t[2]));
}

void PPointTransform::PParameters::LoadMatrix(Matrix4D &m, int frame) const {
  LoadMatrixOf(m, Values(frame));
}

// Works on plain values and not on parameters, so that kept doubles and made parameters run
// through the same arithmetic.
void PPointTransform::PParameters::LoadMatrixOf(Matrix4D &m, const Vector3D &t) {
  m.PostMultiplyTranslate(t[0], t[1], t[2]);
}

void PPointTransform::PParameters::LoadInverseMatrix(Matrix4D &m, int frame) const {
  LoadInverseMatrixOf(m, Values(frame));
}

void PPointTransform::PParameters::LoadInverseMatrixOf(Matrix4D &m, const Vector3D &t) {
  m.PostMultiplyTranslate(-t[0], -t[1], -t[2]);
}

// The values are those at the stream's frame. A translation with all components below the
// tolerance writes nothing, which in a script means the same as no movement.
void PPointTransform::PParameters::ExportPov(PPovStream &stream, double tolerance) const {
  const Vector3D t = Values(stream.Frame);
  if (Matters(t, tolerance))
    WriteVector(stream, kwTranslate, t);
}

void PPointTransform::PParameters::ExportPovInverse(PPovStream &stream, double tolerance) const {
  const Vector3D t = Values(stream.Frame);
  if (Matters(t, tolerance))
    WriteVector(stream, kwTranslate, Vector3D(-t[0], -t[1], -t[2]));
}

void PLineTransform::PParameters::GLTransform(int frame) const { GLRotation(Values(frame)); }

void PLineTransform::PParameters::LoadMatrix(Matrix4D &m, int frame) const {
  LoadMatrixOf(m, Values(frame));
}

void PLineTransform::PParameters::LoadMatrixOf(Matrix4D &m, const Vector3D &a) {
  PostMultiplyRotation(m, a);
}

void PLineTransform::PParameters::LoadInverseMatrix(Matrix4D &m, int frame) const {
  LoadInverseMatrixOf(m, Values(frame));
}

void PLineTransform::PParameters::LoadInverseMatrixOf(Matrix4D &m, const Vector3D &a) {
  PostMultiplyInverseRotation(m, a);
}

// One statement is enough in this direction, because POV-Ray applies a rotate vector in the x, y,
// z order of PostMultiplyRotation.
void PLineTransform::PParameters::ExportPov(PPovStream &stream, double tolerance) const {
  const Vector3D a = Values(stream.Frame);
  if (Matters(a, tolerance))
    WriteVector(stream, kwRotate, a);
}

// WriteInverseRotation tests each axis again, so an angle triple of <0,45,0> yields a single
// statement.
void PLineTransform::PParameters::ExportPovInverse(PPovStream &stream, double tolerance) const {
  const Vector3D a = Values(stream.Frame);
  if (Matters(a, tolerance))
    WriteInverseRotation(stream, a, tolerance);
}

void POrbitTransform::PParameters::GLTransform(int frame) const { GLRotation(Values(frame)); }

void POrbitTransform::PParameters::LoadMatrix(Matrix4D &m, int frame) const {
  PostMultiplyRotation(m, Values(frame));
}

void POrbitTransform::PParameters::LoadInverseMatrix(Matrix4D &m, int frame) const {
  PostMultiplyInverseRotation(m, Values(frame));
}

void POrbitTransform::PParameters::ExportPov(PPovStream &stream, float tolerance) const {
  const Vector3D a = Values(stream.Frame);
  if (Matters(a, tolerance))
    WriteVector(stream, kwRotate, a);
}

void POrbitTransform::PParameters::ExportPovInverse(PPovStream &stream, float tolerance) const {
  const Vector3D a = Values(stream.Frame);
  if (Matters(a, tolerance))
    WriteInverseRotation(stream, a, tolerance);
}

// Made parameters ----------------------------------------------------------------------------

namespace {

// The rotation, the rotate-scale axis and the scale.
constexpr int KeptRestCount = 9;

const PCaption &UnprefixedCaption() {
  static const PCaption Caption("");
  return Caption;
}

// Whether the parameter holds no track and the plain value V to the bit (so that -0 is not 0).
bool HoldsPlainly(const PFloatParameter &P, double V) {
  const double Stored = P.StoredValue();
  return P.Track() == nullptr && std::memcmp(&Stored, &V, sizeof V) == 0;
}

// Whether the parameter holds no track and a plain value that it would keep if it were set
// again: a value read from a file may lie beyond the bounds.
bool HoldsKeepable(const PFloatParameter &P) {
  return HoldsPlainly(P, P.Validate(P.StoredValue(), -1));
}

} // namespace

// The level decides which triples exist: a point has the translation, a line adds the rotation,
// and a solid adds the block with the rotate-scale axis and the scale. The comparisons rely on the
// levels being declared in ascending order.
PPointTransform::PMadeParameters::PMadeParameters(std::string_view prefix,
                                                  PParameter::Parameter_Kind kind,
                                                  Transform_Level level)
    : Translation(prefix.empty() ? TranslateCaptions()
                                 : PParameters::CaptionsOf(prefix, "translate"),
                  kind) {
  if (level >= tlLine)
    Rotation.emplace(prefix.empty() ? RotateCaptions() : PParameters::CaptionsOf(prefix, "rotate"),
                     kind);
  if (level >= tlSolid)
    Solid.emplace(prefix, kind);
}

// Point transform ----------------------------------------------------------------------------

PPointTransform::PPointTransform(std::string_view prefix, PParameter::Parameter_Kind kind)
    : PPointTransform(prefix, kind, tlPoint) {}

// Starts with the translation at zero and no array for the rest, which stands for a rotation and
// rotate-scale axis of 0 and a scale of 1. Derived classes pass their own level, so that Made()
// builds the triples they need.
PPointTransform::PPointTransform(std::string_view prefix, PParameter::Parameter_Kind kind,
                                 Transform_Level level)
    : FPrefix(prefix.empty() ? UnprefixedCaption() : PCaption(prefix)), FKind(kind),
      FLevel(level), FKept{0.0, 0.0, 0.0}, FMade(nullptr) {
  // The parameters check the kind as they are made: a kind out of range makes them at once, so
  // that it fails their check here, as it always has.
  if (kind < PParameter::PInterface::pkRenderControl || kind > PParameter::PInterface::pkGeometric)
    Made();
}

// Copies the source in whichever form it is, kept doubles or parameter block, so the two
// transforms share neither afterwards.
PPointTransform::PPointTransform(const PPointTransform &rhs)
    : PTransform(rhs), FPrefix(rhs.FPrefix), FKind(rhs.FKind),
      FLevel(rhs.FLevel), FKept{rhs.FKept[0], rhs.FKept[1], rhs.FKept[2]},
      FKeptRest(rhs.FKeptRest != nullptr ? new double[KeptRestCount] : nullptr),
      FMade(rhs.FMade != nullptr ? new PMadeParameters(*rhs.FMade) : nullptr) {
  if (FKeptRest != nullptr)
    std::copy(rhs.FKeptRest.get(), rhs.FKeptRest.get() + KeptRestCount, FKeptRest.get());
  // Nobody holds a parameter of the copy yet: it keeps plain values alone, as a transform never
  // asked for does.
  if (FMade != nullptr)
    KeepPlainParameters();
}

// FMade is null before the block is deleted, so nothing that runs during the deletion can reach
// the dying parameters through it.
PPointTransform::~PPointTransform() noexcept(false) {
  PMadeParameters *const Parameters = FMade;
  FMade = nullptr;
  delete Parameters;
}

// Turns the kept doubles into parameters on first request, even on a const transform. The
// unique_ptr owns the block until the values are in, so an exception on the way leaves the
// transform in its former state. Afterwards the parameters alone count: FKept is out of date and
// FKeptRest is freed, which is why readers have to check FMade before they use either.
PPointTransform::PMadeParameters &PPointTransform::Made() const {
  if (FMade == nullptr) {
    std::unique_ptr<PMadeParameters> Parameters(new PMadeParameters(FPrefix.Text(), FKind, FLevel));
    PutKept(*Parameters);
    FMade = Parameters.release();
    FKeptRest.reset();
  }
  return *FMade;
}

// Fills a new block from the kept doubles. The rest array holds rotation at 0, rotate-scale axis
// at 3 and scale at 6, so Rest[6] is the x scale; without the array, the second argument of Kept
// is the value of all three components.
void PPointTransform::PutKept(PMadeParameters &Block) const {
  SetValues(Block.Translation, Vector3D(FKept[0], FKept[1], FKept[2]), -1);
  const double *const Rest = FKeptRest.get();
  const auto Kept = [Rest](int At, double Otherwise) {
    return Rest != nullptr ? Vector3D(Rest[At], Rest[At + 1], Rest[At + 2])
                           : Vector3D(Otherwise, Otherwise, Otherwise);
  };
  if (Block.Rotation)
    SetValues(Block.Rotation->Held, Kept(0, 0.0), -1);
  if (Block.Solid) {
    SetValues(Block.Solid->Held.RotateAxis(), Kept(3, 0.0), -1);
    SetValues(Block.Solid->Held.Scaling(), Kept(6, 1.0), -1);
  }
}

// Goes back from parameters to doubles, but only as a whole: one animated value, or one that its
// bounds would alter, keeps the block. FMade must not be null. On success the block is deleted, so
// a reference to one of its parameters must not be held across this call.
void PPointTransform::KeepPlainParameters() {
  const PMadeParameters &Parameters = *FMade;
  // Translation, rotation, rotate-scale axis, scale: null where the kind has none.
  const PTransform::PCustomParameters *Triples[4] = {&Parameters.Translation, nullptr, nullptr,
                                                     nullptr};
  if (Parameters.Rotation)
    Triples[1] = &Parameters.Rotation->Held;
  if (Parameters.Solid) {
    Triples[2] = &Parameters.Solid->Held.RotateAxis();
    Triples[3] = &Parameters.Solid->Held.Scaling();
  }
  const double JustMade[4] = {0.0, 0.0, 0.0, 1.0};
  double Values[4][3];
  bool RestJustMade = true;
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) {
      if (Triples[i] == nullptr) {
        Values[i][k] = JustMade[i];
        continue;
      }
      const PFloatParameter &P = *(k == 0   ? Triples[i]->X()
                                   : k == 1 ? Triples[i]->Y()
                                            : Triples[i]->Z());
      // Nothing has been changed up to here, so leaving early keeps the transform valid with its
      // parameters.
      if (!HoldsKeepable(P))
        return;
      Values[i][k] = P.StoredValue();
      // The translation (i == 0) is left out because FKept stores it in any case; only the other
      // triples decide whether the array is needed. The comparison is by bits, so a rotation of -0
      // needs the array and keeps its sign.
      RestJustMade = RestJustMade && (i == 0 || HoldsPlainly(P, JustMade[i]));
    }
  // The captions cannot have changed: nobody but this call has seen the parameters.
  std::copy(Values[0], Values[0] + 3, FKept);
  // A scale of <2,1,1> without rotation gives the nine values 0,0,0, 0,0,0, 2,1,1. When all are as
  // just made no array is allocated, and its absence says so.
  if (!RestJustMade) {
    FKeptRest.reset(new double[KeptRestCount]);
    for (int i = 1; i < 4; ++i)
      std::copy(Values[i], Values[i] + 3, FKeptRest.get() + 3 * (i - 1));
  }
  PMadeParameters *const Given = FMade;
  FMade = nullptr;
  delete Given;
}

// Gives translation, rotation, rotate-scale axis and scale, three values each, whichever form they
// are held in. Triples that the level lacks read as just made. Returns false at the first track it
// meets, with Values then filled only in part. Unlike KeepPlainParameters, it accepts stored
// values outside the bounds.
bool PPointTransform::PlainValues(double (&Values)[12]) const {
  const double JustMade[4] = {0.0, 0.0, 0.0, 1.0};
  if (FMade == nullptr) {
    std::copy(FKept, FKept + 3, Values);
    // The index i / 3 picks the triple: 3 to 8 give 0 and 9 to 11, the scale, give 1.
    for (int i = 3; i < 12; ++i)
      Values[i] = FKeptRest != nullptr ? FKeptRest[i - 3] : JustMade[i / 3];
    return true;
  }
  const PTransform::PCustomParameters *Triples[4] = {&FMade->Translation, nullptr, nullptr,
                                                     nullptr};
  if (FMade->Rotation)
    Triples[1] = &FMade->Rotation->Held;
  if (FMade->Solid) {
    Triples[2] = &FMade->Solid->Held.RotateAxis();
    Triples[3] = &FMade->Solid->Held.Scaling();
  }
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) {
      if (Triples[i] == nullptr) {
        Values[3 * i + k] = JustMade[i];
        continue;
      }
      const PFloatParameter &P = *(k == 0   ? Triples[i]->X()
                                   : k == 1 ? Triples[i]->Y()
                                            : Triples[i]->Z());
      if (P.Track() != nullptr)
        return false;
      Values[3 * i + k] = P.StoredValue();
    }
  return true;
}

// Compares bits, so 0 and -0 differ, and an animated transform does not match even itself. The
// level has to be compared too, because missing triples read as defaults: a point would otherwise
// equal a line with no rotation. Prefix and kind are not compared.
bool PPointTransform::HoldsPlainlyAs(const PPointTransform &rhs) const {
  double Held[12], Other[12];
  return FLevel == rhs.FLevel && PlainValues(Held) && rhs.PlainValues(Other) &&
         std::memcmp(Held, Other, sizeof Held) == 0;
}

// Asking for the parameters builds them and ends the compact form, also through the const
// overload. Code that only needs the resulting matrix does better to call LoadMatrix.
PPointTransform::PParameters &PPointTransform::Translation() { return Made().Translation; }

const PPointTransform::PParameters &PPointTransform::Translation() const {
  return Made().Translation;
}

void PPointTransform::SetTranslation(const Vector3D &t, int frame) {
  if (ParametersMade()) {
    SetValues(Translation(), t, frame);
    return;
  }
  // Without parameters there is no track: each value is set plainly, as its parameter would.
  const PFloatParameter &Bounds = *Lent<PPointTransform>().Translation().X();
  // The bounds of X serve all three axes, since PParameters makes its three parameters with the
  // same default and kind. The frame goes only into the check; the value kept holds for every
  // frame.
  for (int i = 0; i < 3; ++i)
    FKept[i] = Bounds.Validate(t[i], frame);
}

std::uint32_t PPointTransform::Identifier() const { return idPointTransform; }

bool PPointTransform::SavePlain(PFiler &filer) const {
  // The chunks the parameters write, in their order: translation, rotation, scale, then the
  // rotate-scale axis. Every kept value is one its parameter keeps when set (see HoldsKeepable),
  // so the parameters, were they made, would hold these very values and no track.
  double Values[12];
  // The test comes before anything is written, so after false the caller can still write the
  // parameters one by one.
  if (!PlainValues(Values))
    return false;
  // In memory the axis precedes the scale, in the file the scale comes first: Written[6] is
  // Values[9], the x scale, and Written[9] is Values[6], the x of the axis. The first six entries
  // are in place already, so points and lines just write fewer of them.
  static constexpr int Order[12] = {0, 1, 2, 3, 4, 5, 9, 10, 11, 6, 7, 8};
  const std::size_t Count = FLevel == tlPoint ? 3 : FLevel == tlLine ? 6 : 12;
  double Written[12];
  for (std::size_t i = 0; i < Count; ++i)
    Written[i] = Values[Order[i]];
  filer.WriteValueChunks(idFloatParameter, Written, Count);
  return true;
}

// The slower path is taken when a parameter has a track. Both paths have to write the same
// sequence, because Load does not know which of them was used.
void PPointTransform::Save(PFiler &filer) const {
  if (SavePlain(filer))
    return;
  Translation().Save(filer);
}

// Reads into real parameters, since a file may bring a track that the kept doubles cannot hold.
void PPointTransform::Load(PFiler &filer) {
  WithParametersMade([&] { Translation().Load(filer); });
}

// Takes only the translation from m; any rotation or scaling in it is dropped.
void PPointTransform::SetMatrix(const Matrix4D &m, int frame) {
  WithParametersMade([&] { SetTranslationFromMatrix(Translation(), m, frame); });
}

void PPointTransform::ExportPov(PPovStream &stream) const {
  // The lent transform has to count as having its parameters made, otherwise this call would end
  // up here again without end.
  if (!ParametersMade())
    return Lent<PPointTransform>().ExportPov(stream);
  Translation().ExportPov(stream, Epsilon());
}

void PPointTransform::ExportPovInverse(PPovStream &stream) const {
  if (!ParametersMade())
    return Lent<PPointTransform>().ExportPovInverse(stream);
  Translation().ExportPovInverse(stream, Epsilon());
}

// A translation cannot mirror anything, so the flag stays as the caller set it.
void PPointTransform::LoadTransform(bool &mirrored, int frame) const {
  if (!ParametersMade())
    return Lent<PPointTransform>().LoadTransform(mirrored, frame);
  Translation().GLTransform(frame);
}

// Multiplies m on the right, so what m already holds is kept and acts after this transform. The
// kept values are used directly where possible, which spares building or borrowing parameters.
void PPointTransform::LoadMatrix(Matrix4D &m, int frame) const {
  Vector3D Kept[4];
  if (KeptAsRead(frame, Kept))
    return PParameters::LoadMatrixOf(m, Kept[0]);
  if (!ParametersMade())
    return Lent<PPointTransform>().LoadMatrix(m, frame);
  Translation().LoadMatrix(m, frame);
}

void PPointTransform::LoadInverseMatrix(Matrix4D &m, int frame) const {
  Vector3D Kept[4];
  if (KeptAsRead(frame, Kept))
    return PParameters::LoadInverseMatrixOf(m, Kept[0]);
  if (!ParametersMade())
    return Lent<PPointTransform>().LoadInverseMatrix(m, frame);
  Translation().LoadInverseMatrix(m, frame);
}

// The kept values are untracked and those their parameters keep when set again (see
// HoldsKeepable): read by parameters of their own kind they are themselves, at every frame (a
// parameter without a track reads its value at any frame as with none, and the bounds of the
// transforms' parameters are the same at every frame). The lent transform's parameters are of the
// geometric kind, whose bounds a value kept for another kind may meet differently.
bool PPointTransform::KeptAsRead(int, Vector3D (&values)[4]) const {
  if (FMade != nullptr || FKind != PParameter::PInterface::pkGeometric)
    return false;
  values[0] = Vector3D(FKept[0], FKept[1], FKept[2]);
  const double *const Rest = FKeptRest.get();
  const double JustMade[3] = {0.0, 0.0, 1.0};
  // Kept triple i + 1 starts at Rest[3 * i]: the rotation at 0, the axis at 3, the scale at 6.
  for (int i = 0; i < 3; ++i)
    values[i + 1] = Rest != nullptr ? Vector3D(Rest[3 * i], Rest[3 * i + 1], Rest[3 * i + 2])
                                    : Vector3D(JustMade[i], JustMade[i], JustMade[i]);
  return true;
}

// The answer counts only when told comes back true; a false result with told false means that the
// kept values cannot be used and the caller has to ask the parameters. The level is that of the
// calling method and not FLevel, so the point test looks at the translation alone even in a
// derived transform.
bool PPointTransform::KeptIsIdentity(Transform_Level level, int frame, bool &told) const {
  Vector3D Kept[4];
  told = KeptAsRead(frame, Kept);
  if (!told)
    return false;
  const double Tolerance = Epsilon();
  if (!IsNull(Kept[0], Tolerance))
    return false;
  if (level == tlPoint)
    return true;
  if (!IsNull(Kept[1], Tolerance))
    return false;
  // Scale components are measured against 1, not 0. The rotate-scale axis in Kept[2] has no part
  // in the answer.
  return level == tlLine ||
         (std::fabs(Kept[3][0] - 1.0) <= Tolerance && std::fabs(Kept[3][1] - 1.0) <= Tolerance &&
          std::fabs(Kept[3][2] - 1.0) <= Tolerance);
}

bool PPointTransform::IsIdentity(int frame) const {
  bool Told = false;
  const bool Kept = KeptIsIdentity(tlPoint, frame, Told);
  if (Told)
    return Kept;
  if (!ParametersMade())
    return Lent<PPointTransform>().IsIdentity(frame);
  return IsNull(Translation().Values(frame), Epsilon());
}

// Line transform -----------------------------------------------------------------------------

PLineTransform::PLineTransform(std::string_view prefix, PParameter::Parameter_Kind kind)
    : PLineTransform(prefix, kind, tlLine) {}

// The level must be tlLine or higher, because Rotation() dereferences the optional rotation
// without checking it.
PLineTransform::PLineTransform(std::string_view prefix, PParameter::Parameter_Kind kind,
                               Transform_Level level)
    : PPointTransform(prefix, kind, level) {}

PLineTransform::~PLineTransform() noexcept(false) {}

PLineTransform::PParameters &PLineTransform::Rotation() { return Made().Rotation->Held; }

const PLineTransform::PParameters &PLineTransform::Rotation() const {
  return Made().Rotation->Held;
}

std::uint32_t PLineTransform::Identifier() const { return idLineTransform; }

void PLineTransform::Save(PFiler &filer) const {
  if (SavePlain(filer))
    return;
  // Reached when some parameter is animated. Translation comes before rotation, as in SavePlain
  // and as Load expects.
  Translation().Save(filer);
  Rotation().Save(filer);
}

void PLineTransform::Load(PFiler &filer) {
  WithParametersMade([&] {
    Translation().Load(filer);
    Rotation().Load(filer);
  });
}

// Both parts come from the same m; scaling is lost, since a line transform has nowhere to hold it.
void PLineTransform::SetMatrix(const Matrix4D &m, int frame) {
  WithParametersMade([&] {
    SetTranslationFromMatrix(Translation(), m, frame);
    SetRotationFromMatrix(Rotation(), m, frame);
  });
}

void PLineTransform::ExportPov(PPovStream &stream) const {
  if (!ParametersMade())
    return Lent<PLineTransform>().ExportPov(stream);
  // A script applies its statements from top to bottom, so the rotation has to be written first.
  // The matrix methods name the translation first for the same result.
  Rotation().ExportPov(stream, Epsilon());
  Translation().ExportPov(stream, Epsilon());
}

void PLineTransform::ExportPovInverse(PPovStream &stream) const {
  if (!ParametersMade())
    return Lent<PLineTransform>().ExportPovInverse(stream);
  // Undoes the steps of ExportPov from the last to the first: the translation goes, then the
  // rotation.
  Translation().ExportPovInverse(stream, Epsilon());
  Rotation().ExportPovInverse(stream, Epsilon());
}

void PLineTransform::LoadTransform(bool &mirrored, int frame) const {
  if (!ParametersMade())
    return Lent<PLineTransform>().LoadTransform(mirrored, frame);
  // OpenGL applies the call made last to a vertex first. With a translation of <1,0,0> and a
  // rotation of <0,0,90>, the point (1,0,0) turns to (0,1,0) and then moves to (1,1,0); with the
  // calls exchanged it would end at (0,2,0).
  Translation().GLTransform(frame);
  Rotation().GLTransform(frame);
}

void PLineTransform::LoadMatrix(Matrix4D &m, int frame) const {
  Vector3D Kept[4];
  if (KeptAsRead(frame, Kept)) {
    // Gives m * T * R. PParameters here names the line's rotation triple, so the translation's
    // version has to be qualified.
    PPointTransform::PParameters::LoadMatrixOf(m, Kept[0]);
    return PParameters::LoadMatrixOf(m, Kept[1]);
  }
  if (!ParametersMade())
    return Lent<PLineTransform>().LoadMatrix(m, frame);
  Translation().LoadMatrix(m, frame);
  Rotation().LoadMatrix(m, frame);
}

void PLineTransform::LoadInverseMatrix(Matrix4D &m, int frame) const {
  Vector3D Kept[4];
  if (KeptAsRead(frame, Kept)) {
    // The inverse of T * R is R inverted times T inverted, so the rotation is multiplied in first.
    PParameters::LoadInverseMatrixOf(m, Kept[1]);
    return PPointTransform::PParameters::LoadInverseMatrixOf(m, Kept[0]);
  }
  if (!ParametersMade())
    return Lent<PLineTransform>().LoadInverseMatrix(m, frame);
  Rotation().LoadInverseMatrix(m, frame);
  Translation().LoadInverseMatrix(m, frame);
}

// Compares the angles and not the resulting matrix, so a rotation of <360,0,0> does not count as
// identity although it turns nothing.
bool PLineTransform::IsIdentity(int frame) const {
  bool Told = false;
  const bool Kept = KeptIsIdentity(tlLine, frame, Told);
  if (Told)
    return Kept;
  if (!ParametersMade())
    return Lent<PLineTransform>().IsIdentity(frame);
  // The parameters are known to be made here, so the base method goes straight to the translation
  // and does not consult kept values.
  return PPointTransform::IsIdentity(frame) && IsNull(Rotation().Values(frame), Epsilon());
}

// Orbit transform ----------------------------------------------------------------------------

POrbitTransform::POrbitTransform(std::string_view prefix, PParameter::Parameter_Kind kind)
    : FOrbit(PParameters::CaptionsOf(prefix, "orbit"), kind) {}

POrbitTransform::~POrbitTransform() noexcept(false) {}

std::uint32_t POrbitTransform::Identifier() const { return idOrbitTransform; }

void POrbitTransform::Save(PFiler &filer) const { FOrbit.Save(filer); }

void POrbitTransform::Load(PFiler &filer) { FOrbit.Load(filer); }

// Keeps only the rotation of m; its translation and scaling are ignored.
void POrbitTransform::SetMatrix(const Matrix4D &m, int frame) {
  SetRotationFromMatrix(FOrbit, m, frame);
}

void POrbitTransform::ExportPov(PPovStream &stream) const { FOrbit.ExportPov(stream, Epsilon()); }

void POrbitTransform::ExportPovInverse(PPovStream &stream) const {
  FOrbit.ExportPovInverse(stream, Epsilon());
}

// A pure rotation does not mirror, so the flag is not touched.
void POrbitTransform::LoadTransform(bool &, int frame) const { FOrbit.GLTransform(frame); }

void POrbitTransform::LoadMatrix(Matrix4D &m, int frame) const { FOrbit.LoadMatrix(m, frame); }

void POrbitTransform::LoadInverseMatrix(Matrix4D &m, int frame) const {
  FOrbit.LoadInverseMatrix(m, frame);
}

// Tests the three angles against the tolerance, so full turns count as a rotation here too.
bool POrbitTransform::IsIdentity(int frame) const {
  return IsNull(FOrbit.Values(frame), Epsilon());
}

} // namespace RVL
