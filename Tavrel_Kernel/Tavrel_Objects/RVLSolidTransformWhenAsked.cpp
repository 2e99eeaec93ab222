#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransformWhenAsked.h"

#include "Tavrel_Math/RVLMatrix4D.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace RVL {

namespace {

// Whether V is Wanted to the bit (so that a -0 is kept whole).
bool KeptMatrixValueIs(double V, double Wanted) { return std::memcmp(&V, &Wanted, sizeof V) == 0; }

// The matrix kept: its count of values, then the 3 of the translation when m is one, else the
// 12 of its first three rows when its last is that of the identity (every affine matrix), else
// its 16, row by row.
std::unique_ptr<double[]> KeepMatrix(const Matrix4D &m) {
  bool Translation = true;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      Translation = Translation && KeptMatrixValueIs(m[i][j], i == j ? 1.0 : 0.0);
  Translation = Translation && KeptMatrixValueIs(m[3][3], 1.0);
  if (Translation) {
    std::unique_ptr<double[]> Kept(new double[4]{3, m[0][3], m[1][3], m[2][3]});
    return Kept;
  }
  bool Affine = true;
  for (int j = 0; j < 4; ++j)
    Affine = Affine && KeptMatrixValueIs(m[3][j], j == 3 ? 1.0 : 0.0);
  const int Rows = Affine ? 3 : 4;
  std::unique_ptr<double[]> Kept(new double[1 + 4 * Rows]);
  Kept[0] = 4 * Rows;
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < 4; ++j)
      Kept[1 + 4 * i + j] = m[i][j];
  return Kept;
}

Matrix4D KeptMatrix(const double *Kept) {
  Matrix4D M(1.0);
  if (Kept[0] == 3) {
    for (int i = 0; i < 3; ++i)
      M[i][3] = Kept[1 + i];
    return M;
  }
  const int Rows = static_cast<int>(Kept[0]) / 4;
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < 4; ++j)
      M[i][j] = Kept[1 + 4 * i + j];
  return M;
}

std::unique_ptr<double[]> CopyOfKeptMatrix(const double *Kept) {
  const std::size_t Count = 1 + static_cast<std::size_t>(Kept[0]);
  std::unique_ptr<double[]> Copy(new double[Count]);
  std::copy(Kept, Kept + Count, Copy.get());
  return Copy;
}

} // namespace

PSolidTransformWhenAsked::PSolidTransformWhenAsked() = default;

PSolidTransformWhenAsked::PSolidTransformWhenAsked(const PSolidTransformWhenAsked &rhs)
    : FTransform(rhs.FTransform != nullptr ? new PSolidTransform(*rhs.FTransform) : nullptr),
      FMatrix(rhs.FMatrix != nullptr ? CopyOfKeptMatrix(rhs.FMatrix.get()) : nullptr) {}

PSolidTransformWhenAsked::~PSolidTransformWhenAsked() = default;

PSolidTransform &PSolidTransformWhenAsked::Made(PMaker New) const {
  if (FTransform == nullptr) {
    FTransform = MadeForCall(New);
    FMatrix.reset();
  }
  return *FTransform;
}

PSolidTransform &PSolidTransformWhenAsked::MadeWithoutMatrix(PMaker New) {
  FMatrix.reset();
  return Made(New);
}

namespace {

// What New makes, given the identity matrix as SetMatrix gives it. A translation's matrix sets
// the rest of a transform just made exactly so, whatever it moves by: SetMatrix sets the
// translation from the last column alone and the rest from the 3 x 3 part and the values just
// made. Kept for each maker, per thread, so that the decomposition runs once.
const PSolidTransform &MadeUnturned(PSolidTransformWhenAsked::PMaker New) {
  thread_local std::vector<
      std::pair<PSolidTransformWhenAsked::PMaker, std::unique_ptr<PSolidTransform>>>
      Made;
  for (const auto &[Maker, Transform] : Made)
    if (Maker == New)
      return *Transform;
  std::unique_ptr<PSolidTransform> Transform = New();
  Transform->SetMatrix(Matrix4D(1.0), -1);
  Made.emplace_back(New, std::move(Transform));
  return *Made.back().second;
}

} // namespace

std::unique_ptr<PSolidTransform> PSolidTransformWhenAsked::MadeForCall(PMaker New) const {
  // Most kept matrices are translations (every imported shape moved and textured): those are
  // copied from the one decomposed already and moved.
  if (FMatrix != nullptr && FMatrix[0] == 3) {
    auto Transform = std::make_unique<PSolidTransform>(MadeUnturned(New));
    Transform->Translation().X()->SetValue(FMatrix[1], -1);
    Transform->Translation().Y()->SetValue(FMatrix[2], -1);
    Transform->Translation().Z()->SetValue(FMatrix[3], -1);
    return Transform;
  }
  std::unique_ptr<PSolidTransform> Transform = New();
  if (FMatrix != nullptr)
    Transform->SetMatrix(KeptMatrix(FMatrix.get()), -1);
  return Transform;
}

namespace {

// A transform made by a maker, as MadeUnturned gives it, lent to one call at a time.
struct PLentTransform {
  PSolidTransformWhenAsked::PMaker Maker;
  std::unique_ptr<PSolidTransform> Transform;
  bool Lent = false;
};

PLentTransform &LentFor(PSolidTransformWhenAsked::PMaker New, const PSolidTransform &Unturned) {
  thread_local std::vector<std::unique_ptr<PLentTransform>> Kept;
  for (const std::unique_ptr<PLentTransform> &Each : Kept)
    if (Each->Maker == New)
      return *Each;
  Kept.push_back(std::make_unique<PLentTransform>());
  Kept.back()->Maker = New;
  Kept.back()->Transform = std::make_unique<PSolidTransform>(Unturned);
  return *Kept.back();
}

} // namespace

void PSolidTransformWhenAsked::WithMadeForCall(
    PMaker New, const std::function<void(const PSolidTransform &)> &Use) const {
  if (FMatrix != nullptr && FMatrix[0] == 3) {
    // The kept transform differs from one MadeForCall makes in its translation alone, which is
    // set for each call; Use only reads it. A call made from within Use makes its own.
    PLentTransform &Kept = LentFor(New, MadeUnturned(New));
    if (!Kept.Lent) {
      PSolidTransform &Transform = *Kept.Transform;
      Transform.Translation().X()->SetValue(FMatrix[1], -1);
      Transform.Translation().Y()->SetValue(FMatrix[2], -1);
      Transform.Translation().Z()->SetValue(FMatrix[3], -1);
      struct PReturn {
        bool &Lent;
        ~PReturn() { Lent = false; }
      } Returned{Kept.Lent};
      Kept.Lent = true;
      Use(Transform);
      return;
    }
  }
  const std::unique_ptr<PSolidTransform> Made(MadeForCall(New));
  Use(*Made);
}

void PSolidTransformWhenAsked::SetMatrixWhenAsked(const Matrix4D &m, PMaker New) {
  if (!IsEmpty()) {
    Made(New).SetMatrix(m, -1);
    return;
  }
  FMatrix = KeepMatrix(m);
}

void PSolidTransformWhenAsked::Clear() {
  FTransform.reset();
  FMatrix.reset();
}

} // namespace RVL
