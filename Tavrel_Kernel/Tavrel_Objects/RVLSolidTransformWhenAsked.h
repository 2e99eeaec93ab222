#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"

#include <functional>
#include <memory>

namespace RVL {

class Matrix4D;

// A solid transform that is made only when it is first asked for, or until then the matrix to
// make it from. An import gives every transformed texture axis and pattern a transform that
// nothing looks at until the scene is saved, written or edited; a matrix takes a fraction of the
// parameters' memory, and the transform it is decomposed into is the same whenever that happens.
// The matrix of a translation alone, the most common, is kept as its 3 values, any other affine
// one as the 12 of its first three rows, any other as its 16.
//
// The owner says how its transform is made (name prefix and parameter kind) by the maker it
// passes in, so the holder costs no more than its two pointers. Empty, it reads as a transform
// just made.
class TAVREL3D_KERNEL_API PSolidTransformWhenAsked {
public:
  using PMaker = std::unique_ptr<PSolidTransform> (*)();

  PSolidTransformWhenAsked();
  PSolidTransformWhenAsked(const PSolidTransformWhenAsked &rhs);
  PSolidTransformWhenAsked &operator=(const PSolidTransformWhenAsked &) = delete;
  ~PSolidTransformWhenAsked();

  // Whether it holds neither a transform nor a matrix.
  bool IsEmpty() const { return FTransform == nullptr && FMatrix == nullptr; }
  // The transform made by New, with the held matrix decomposed into it, on the first call.
  PSolidTransform &Made(PMaker New) const;
  // The transform to read a file into: made by New if need be, a held matrix dropped unused.
  PSolidTransform &MadeWithoutMatrix(PMaker New);
  // Calls Use with the transform, which it only reads; while it is not made, with one that New
  // makes (and the held matrix is decomposed into) for the call alone, so that saving and
  // writing the scene leave it unmade.
  template <class F> void With(PMaker New, F Use) const {
    if (FTransform != nullptr) {
      Use(static_cast<const PSolidTransform &>(*FTransform));
      return;
    }
    WithMadeForCall(New, [&Use](const PSolidTransform &Made) { Use(Made); });
  }
  // Sets the transform to m as PSolidTransform::SetMatrix at frame -1 does, keeping m alone
  // while it is empty. One that holds a transform or a matrix already takes m at once, so the
  // result never depends on when it is decomposed. The caller makes sure that m decomposes into
  // finite values: a failing decomposition throws where the transform is asked for.
  void SetMatrixWhenAsked(const Matrix4D &m, PMaker New);
  // Empties it: it reads as a transform just made again.
  void Clear();

private:
  std::unique_ptr<PSolidTransform> MadeForCall(PMaker New) const;
  // With's call while the transform is not made. A translation, the most common, is set into a
  // transform kept for New on the thread and handed to Use, so that saving a scene of many
  // makes and destroys none.
  void WithMadeForCall(PMaker New, const std::function<void(const PSolidTransform &)> &Use) const;

  // Null until made; while null, FMatrix, when set, is the matrix to decompose: its count of
  // values (3, 12 or 16) followed by them.
  mutable std::unique_ptr<PSolidTransform> FTransform;
  mutable std::unique_ptr<double[]> FMatrix;
};

} // namespace RVL
