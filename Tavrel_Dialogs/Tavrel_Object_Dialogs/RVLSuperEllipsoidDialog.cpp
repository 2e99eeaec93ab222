/*
 * Puts two draggable handles on a superellipsoid, one for each exponent, and turns a drag back
 * into an exponent. A handle lies at equal distances h = SuperEllipsoidBase ^ exponent along the
 * two axes of its plane, and DraggedValue inverts that relation from the dragged point's distance
 * to the origin. The handle index becomes the Kind of the drag command, so captions, positions,
 * commands and drag arithmetic must all keep 0 for north-south and 1 for east-west.
 */
#include "RVLSuperEllipsoidDialog.h"

#include "RVLSuperEllipsoidDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <cmath>

namespace RVL {

namespace {

// sqrt(2) / 2: a handle of exponent e lies on its plane's diagonal at SuperEllipsoidBase ^ e on
// both axes.
const double SuperEllipsoidBase = 0.7071067811865476;

} // namespace

TRVLSuperEllipsoidDialog::TRVLSuperEllipsoidDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLSuperEllipsoidDialog::~TRVLSuperEllipsoidDialog() = default;

TRVLCustomDialogForm *TRVLSuperEllipsoidDialog::CreateDialogForm() {
  return new TRVLSuperEllipsoidDialogForm(this);
}

PModel *TRVLSuperEllipsoidDialog::CheckedShape() {
  auto *MySuperEllipsoid = dynamic_cast<PSuperEllipsoid *>(EditionTarget());
  RVL_CHECK_TEXT(MySuperEllipsoid != nullptr, "MySuperEllipsoid != NULL");
  return MySuperEllipsoid;
}

int TRVLSuperEllipsoidDialog::HandleCount() { return 2; }

std::string TRVLSuperEllipsoidDialog::HandleCaption(int Index) {
  switch (Index) {
  case 0:
    return "North-South Exponent";
  case 1:
    return "East-West Exponent";
  }
  FailCheck("false", __FILE__, __LINE__);
}

void TRVLSuperEllipsoidDialog::DrawOutline(PModel &Shape, int Frame) {
  auto &SuperEllipsoid = static_cast<PSuperEllipsoid &>(Shape);
  const float A = static_cast<float>(
      std::pow(SuperEllipsoidBase, SuperEllipsoid.NorthSouthExponent().Value(Frame)));
  const float B = static_cast<float>(
      std::pow(SuperEllipsoidBase, SuperEllipsoid.EastWestExponent().Value(Frame)));
  // Each pair of vertices is one segment: two segments in the XZ plane meet at the east-west
  // handle (B, 0, B), and two in the XY plane meet at the north-south handle (A, A, 0).
  glBegin(GL_LINES);
  glVertex3f(B, 0, 0);
  glVertex3f(B, 0, B);
  glVertex3f(B, 0, B);
  glVertex3f(0, 0, B);
  glVertex3f(A, 0, 0);
  glVertex3f(A, A, 0);
  glVertex3f(A, A, 0);
  glVertex3f(0, A, 0);
  glEnd();
}

Vector3D TRVLSuperEllipsoidDialog::HandlePosition(PModel &Shape, int Index, int Frame) {
  auto &SuperEllipsoid = static_cast<PSuperEllipsoid &>(Shape);
  if (Index == 0) {
    const double A = std::pow(SuperEllipsoidBase, SuperEllipsoid.NorthSouthExponent().Value(Frame));
    return Vector3D(A, A, 0);
  }
  const double B = std::pow(SuperEllipsoidBase, SuperEllipsoid.EastWestExponent().Value(Frame));
  return Vector3D(B, 0, B);
}

bool TRVLSuperEllipsoidDialog::DragNeedsSelection() { return false; }

TRVLHandleDialog::TFloatCommand *TRVLSuperEllipsoidDialog::NewDragCommand(int Handle) {
  auto *New = new TRVLSuperEllipsoidDialogForm::TRVLFloatParameterCommand(
      dynamic_cast<PSuperEllipsoid *>(EditionTarget()));
  New->Kind = static_cast<std::uint8_t>(Handle);
  return New;
}

PFloatParameter &TRVLSuperEllipsoidDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLSuperEllipsoidDialogForm::TRVLFloatParameterCommand &>(ACommand)
      .Parameter();
}

double TRVLSuperEllipsoidDialog::DraggedValue(TFloatCommand &ACommand, double Start, float DX,
                                              float DY, float DZ) {
  // Rebuilds the handle's coordinate at the start of the drag, to which the drag offsets are
  // added.
  const double H = std::pow(SuperEllipsoidBase, Start);
  double U, W;
  switch (static_cast<TRVLSuperEllipsoidDialogForm::TRVLFloatParameterCommand &>(ACommand).Kind) {
  case 0:
    U = H + DX;
    W = H + DY;
    break;
  case 1:
    U = H + DX;
    W = H + DZ;
    break;
  default:
    NotHere();
  }
  // The exponent whose handle lies at the dragged point's distance; a point at or past the line
  // through the origin across the diagonal asks for the largest exponent.
  double M = U * U + W * W;
  // Squaring loses the signs of U and W, so M takes a sign here: U = W = -0.5 gives M = -0.5,
  // which ends in the 10000000 branch below.
  if (U + W < 0)
    M = -M;
  const double R = M > 0 ? std::sqrt(M) : M;
  // An exponent of 2 puts the handle at 0.5 on both axes, so R is sqrt(0.5) and the formula gives
  // 2 back. The threshold keeps zero and negative R away from the logarithm.
  const double E = R >= 0.000001 ? (-2.0 * std::log(R)) / std::log(2.0) + 1.0 : 10000000.0;
  double V = Start;
  // The snapper is handed the change from Start, not the new exponent itself.
  SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, E - Start);
  return V;
}

} // namespace RVL
