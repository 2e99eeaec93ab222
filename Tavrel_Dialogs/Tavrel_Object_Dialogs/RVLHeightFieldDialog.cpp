/*
 * Supplies the height field's part of the shared handle drag: four handles at the corners of the
 * unit square, lifted to the water level. The base class draws with the outline and positions
 * given here, and turns a drag into a command, its parameter and a new value. All four handles
 * edit the same water level, so a handle's index decides only where it is drawn.
 */
#include "RVLHeightFieldDialog.h"

#include "RVLHeightFieldDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

namespace {

// The corners of the unit square over which the height field lies, in handle order.
const float HeightFieldCorners[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};

} // namespace

TRVLHeightFieldDialog::TRVLHeightFieldDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLHeightFieldDialog::~TRVLHeightFieldDialog() = default;

TRVLCustomDialogForm *TRVLHeightFieldDialog::CreateDialogForm() {
  return new TRVLHeightFieldDialogForm(this);
}

PModel *TRVLHeightFieldDialog::CheckedShape() {
  auto *MyHeightField = dynamic_cast<PHeightField *>(EditionTarget());
  RVL_CHECK_TEXT(MyHeightField != nullptr, "MyHeightField != NULL");
  return MyHeightField;
}

int TRVLHeightFieldDialog::HandleCount() { return 4; }

std::string TRVLHeightFieldDialog::HandleCaption(int) { return std::string(); }

void TRVLHeightFieldDialog::DrawOutline(PModel &Shape, int Frame) {
  const float W = static_cast<float>(static_cast<PHeightField &>(Shape).WaterLevel().Value(Frame));
  for (float Y : {0.0f, W}) {
    glBegin(GL_LINE_LOOP);
    glVertex3f(0, Y, 0);
    glVertex3f(0, Y, 1);
    glVertex3f(1, Y, 1);
    glVertex3f(1, Y, 0);
    glEnd();
  }
  // One upright edge per corner joins the square at 0 to the one at the water level; at level 0
  // the two coincide.
  glBegin(GL_LINES);
  for (const float *Corner : HeightFieldCorners) {
    glVertex3f(Corner[0], 0, Corner[1]);
    glVertex3f(Corner[0], W, Corner[1]);
  }
  glEnd();
}

// Index must be 0 to 3, as it is not checked here. At a water level of 0.25, handle 1 lies at (0,
// 0.25, 1).
Vector3D TRVLHeightFieldDialog::HandlePosition(PModel &Shape, int Index, int Frame) {
  return Vector3D(HeightFieldCorners[Index][0],
                  static_cast<PHeightField &>(Shape).WaterLevel().Value(Frame),
                  HeightFieldCorners[Index][1]);
}

bool TRVLHeightFieldDialog::DragNeedsSelection() { return false; }

TRVLHandleDialog::TFloatCommand *TRVLHeightFieldDialog::NewDragCommand(int) {
  auto *New = new TRVLHeightFieldDialogForm::TRVLFloatParameterCommand(
      dynamic_cast<PHeightField *>(EditionTarget()));
  New->ParameterIndex = 0;
  return New;
}

// The unchecked cast relies on NewDragCommand, which creates this command class.
PFloatParameter &TRVLHeightFieldDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLHeightFieldDialogForm::TRVLFloatParameterCommand &>(ACommand).Parameter();
}

// Only the vertical displacement reaches the snapper; sideways movement is dropped.
double TRVLHeightFieldDialog::DraggedValue(TFloatCommand &ACommand, double Start, float, float DY,
                                           float) {
  if (static_cast<TRVLHeightFieldDialogForm::TRVLFloatParameterCommand &>(ACommand)
          .ParameterIndex != 0)
    NotHere();
  double V = Start;
  SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, DY);
  return V;
}

} // namespace RVL
