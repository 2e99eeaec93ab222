/*
 * Supplies the neutral half of the protocol for handles edited in the views, along with the verb
 * list lookup and the projection of an item's point into window coordinates. The defaults describe
 * a dialog with no handles and no selection, so a concrete dialog overrides just the parts it
 * offers. The selection calls are tied together when the target changes: the count decides whether
 * DeselectAll runs.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLVector4D.h"

#include <QPointF>

namespace RVL {

// The reference points into the vector, so a later PushVerb or Clear can invalidate it.
TRVLVerb &TRVLVerbs::Verb(int Index) {
  RVL_CHECK_TEXT(Index >= 0 && Index < static_cast<int>(FVerbs.size()),
                 "index>=0 && index < (int)FVerbs.size()");
  return FVerbs[Index];
}

QPointF TRVLViewClickInfo::WindowPoint(const Vector3D &P, const Matrix4D &ItemTransform) const {
  const Vector4D Clip = Projection * Camera * ItemTransform * Vector4D(P);
  // A zero W would make the division meaningless, so 1 takes its place and the result stays finite
  // for finite input.
  const double W = Clip[3] != 0.0 ? Clip[3] : 1.0;
  const double X = Clip[0] / W, Y = Clip[1] / W;
  // Maps -1..1 onto the viewport. For one 800 wide and 600 high, X 0.5 gives 0.5 * 400 + 400 = 600
  // and Y -0.5 gives -0.5 * 300 + 300 = 150, counted up from the bottom.
  return QPointF(
      X * (Viewport.Right - Viewport.Left) / 2.0 + (Viewport.Right + Viewport.Left) / 2.0,
      Y * (Viewport.Top - Viewport.Bottom) / 2.0 + (Viewport.Top + Viewport.Bottom) / 2.0);
}

TRVLCustomInnerTransformDialog::TRVLCustomInnerTransformDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}

TRVLCustomInnerTransformDialog::~TRVLCustomInnerTransformDialog() = default;

bool TRVLCustomInnerTransformDialog::GetMultiSelect() { return false; }
int TRVLCustomInnerTransformDialog::GetSelectionCount() { return 0; }
bool TRVLCustomInnerTransformDialog::GetSelected(int) { return false; }
int TRVLCustomInnerTransformDialog::GetInnerControlsCount() { return 0; }
void TRVLCustomInnerTransformDialog::DoOnStartMouseEdition(int) {}
void TRVLCustomInnerTransformDialog::DoOnFinishMouseEdition() {}
void TRVLCustomInnerTransformDialog::DoOnMouseEdition(float, float, float, int) {}
void TRVLCustomInnerTransformDialog::DrawInnerObjectControls(int) {}
void TRVLCustomInnerTransformDialog::Select(int) {}
void TRVLCustomInnerTransformDialog::Deselect(int) { RVL_CHECK_TEXT(false, "false"); }
void TRVLCustomInnerTransformDialog::DeselectAll() {}
void TRVLCustomInnerTransformDialog::AddToSelection(int) {}
void TRVLCustomInnerTransformDialog::RemoveFromSelection(int) {}
void TRVLCustomInnerTransformDialog::ToggleSelection() {}
void TRVLCustomInnerTransformDialog::GetVerbs(TRVLVerbs &) {}

void TRVLCustomInnerTransformDialog::ExecuteMenuClick(std::string &) {
  RVL_CHECK_TEXT(false, "false");
}

void TRVLCustomInnerTransformDialog::ExecuteViewClick(std::string &, TRVLViewClickInfo &) {
  RVL_CHECK_TEXT(false, "false");
}

// Runs while the previous target is still set, so DeselectAll works on the item the selection
// belongs to. Both calls are virtual and reach the concrete dialog's own selection.
void TRVLCustomInnerTransformDialog::DoOnEditionTargetChanging() {
  if (GetSelectionCount() != 0)
    DeselectAll();
  TRVLCustomObjectDialog::DoOnEditionTargetChanging();
}

} // namespace RVL
