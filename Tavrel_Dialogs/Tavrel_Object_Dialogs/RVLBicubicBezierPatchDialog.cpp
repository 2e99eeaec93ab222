/*
 * Builds the control net of a bicubic Bezier patch as pairs of point indices and draws it as lines
 * at a given frame. The pairs are the same for each patch; only the positions are read anew.
 */
#include "RVLBicubicBezierPatchDialog.h"

#include "RVLBicubicBezierPatchDialogForm.h"

namespace RVL {

// The 16 points form four rows of four. Each pass links row R / 4 to the next with 4 segments and
// adds 3 along either row: R = 4 gives 4-8, 4-5 and 8-9 among others. That makes 30 pairs, with
// the inner rows listed twice. The list is built at the first call.
const std::vector<std::pair<int, int>> &BicubicBezierPatchNetSegments() {
  static const std::vector<std::pair<int, int>> Segments = [] {
    std::vector<std::pair<int, int>> List;
    for (int R = 0; R <= 8; R += 4) {
      for (int K = 0; K < 4; ++K)
        List.emplace_back(R + K, R + 4 + K);
      for (int K = 0; K < 3; ++K)
        List.emplace_back(R + K, R + K + 1);
      for (int K = 0; K < 3; ++K)
        List.emplace_back(R + 4 + K, R + 5 + K);
    }
    return List;
  }();
  return Segments;
}

void TRVLBicubicBezierPatchPointTraits::DrawNet(PBicubicBezierPatch &Patch, int Frame) {
  glBegin(GL_LINES);
  for (const auto &[From, To] : BicubicBezierPatchNetSegments()) {
    Vector3D A, B;
    TRVLBicubicBezierPatchDialog::VectorParameterToVector(A, *Patch.Points(From), Frame);
    TRVLBicubicBezierPatchDialog::VectorParameterToVector(B, *Patch.Points(To), Frame);
    glVertex3d(A[0], A[1], A[2]);
    glVertex3d(B[0], B[1], B[2]);
  }
  glEnd();
}

TRVLBicubicBezierPatchDialog::TRVLBicubicBezierPatchDialog(QObject *Owner)
    : TRVLKeyedPointsDialog<TRVLBicubicBezierPatchPointTraits>(Owner) {}

TRVLBicubicBezierPatchDialog::~TRVLBicubicBezierPatchDialog() = default;

TRVLCustomDialogForm *TRVLBicubicBezierPatchDialog::CreateDialogForm() {
  return new TRVLBicubicBezierPatchDialogForm(this);
}

void TRVLBicubicBezierPatchDialog::VectorParameterToVector(Vector3D &V, const PVectorParameter &P,
                                                           int Frame) {
  V = Vector3D(P.X().Value(Frame), P.Y().Value(Frame), P.Z().Value(Frame));
}

} // namespace RVL
