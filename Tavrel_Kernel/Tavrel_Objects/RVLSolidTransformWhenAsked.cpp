#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransformWhenAsked.h"

#include "Tavrel_Math/RVLMatrix4D.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace RVL {

namespace {

// Whether V is Wanted to the bit (so that a -0 is kept whole).
bool KeptMatrixValueIs(double V, double Wanted) { return std::memcmp(&V, &Wanted, sizeof V) == 0; }

// The matrix kept: its count of values, then the 3 of the translation when m is one, else its
// 16, row by row.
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
  std::unique_ptr<double[]> Kept(new double[17]);
  Kept[0] = 16;
  for (int i = 0; i < 4; ++i)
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
  for (int i = 0; i < 4; ++i)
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

std::unique_ptr<PSolidTransform> PSolidTransformWhenAsked::MadeForCall(PMaker New) const {
  std::unique_ptr<PSolidTransform> Transform = New();
  if (FMatrix != nullptr)
    Transform->SetMatrix(KeptMatrix(FMatrix.get()), -1);
  return Transform;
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
