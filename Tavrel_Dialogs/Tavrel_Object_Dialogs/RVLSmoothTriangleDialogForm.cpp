/*
 * Lets the corners and normals of a smooth triangle be typed, with one index running through the
 * form, its undo commands and the shape. AddCornerRow gives the fields their index, Parameter and
 * NewFloatCommand receive it as Code, and the command keeps it as ParameterIndex. Form and command
 * both resolve it through SmoothTriangleCoordinate, so a field and its undo reach the same
 * coordinate.
 */
#include "RVLSmoothTriangleDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

PFloatParameter &SmoothTriangleCoordinate(PSmoothTriangle &T, int Index) {
  PVectorParameter *const Corners[3] = {&T.V0(), &T.V1(), &T.V2()};
  PVectorParameter *const Normals[3] = {&T.N0(), &T.N1(), &T.N2()};
  // Corners take 0 to 8 and normals 9 to 17, three to a point: 13 is 9 + 3 + 1, the y of N1.
  return CornerCoordinate(Corners, Normals, Index);
}

} // namespace

TRVLSmoothTriangleDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    PSmoothTriangle *ASmoothTriangle)
    : TRVLShapeFloatParameterCommand<PSmoothTriangle>(ASmoothTriangle, "ASmoothTriangle != NULL") {}

PFloatParameter &TRVLSmoothTriangleDialogForm::TRVLFloatParameterCommand::Parameter() {
  return SmoothTriangleCoordinate(*EditedShape(), ParameterIndex);
}

TRVLSmoothTriangleDialogForm::TRVLSmoothTriangleDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCornerFieldsForm(Dialog) {
  setObjectName(QStringLiteral("RVLSmoothTriangleDialogForm"));
  static const char *const V0[3] = {"V0.x", "V0.y", "V0.z"};
  static const char *const N0[3] = {"N0.x", "N0.y", "N0.z"};
  static const char *const V1[3] = {"V1.x", "V1.y", "V1.z"};
  static const char *const N1[3] = {"N1.x", "N1.y", "N1.z"};
  static const char *const V2[3] = {"V2.x", "V2.y", "v2.z"};
  static const char *const N2[3] = {"N2.x", "N2.y", "N2.z"};
  // Each corner's row, then its normal's: the tab order follows.
  AddCornerRow("V0", V0, 0, 18);
  // The third argument is the index of the row's x, so it does not rise with the position: N0
  // starts at 9 while V1 below it starts at 3.
  AddCornerRow("N0", N0, 9, 65);
  AddCornerRow("V1", V1, 3, 112);
  AddCornerRow("N1", N1, 12, 159);
  AddCornerRow("V2", V2, 6, 206);
  AddCornerRow("N2", N2, 15, 253);
  resize(232, 301);
}

TRVLSmoothTriangleDialogForm::~TRVLSmoothTriangleDialogForm() = default;

void TRVLSmoothTriangleDialogForm::Edit(PPersistent *ATarget) {
  // A null or an object of another class gives null here and fails the check before the fields are
  // shown.
  FSmoothTriangle = dynamic_cast<PSmoothTriangle *>(ATarget);
  RVL_CHECK_TEXT(FSmoothTriangle != nullptr, "FSmoothTriangle != NULL");
  ShowFields();
}

void TRVLSmoothTriangleDialogForm::Reload() {
  RVL_CHECK_TEXT(FSmoothTriangle != nullptr, "FSmoothTriangle!=NULL");
  ShowFields();
}

void TRVLSmoothTriangleDialogForm::ReloadParameters() { Reload(); }

PObject *TRVLSmoothTriangleDialogForm::Target() const { return FSmoothTriangle; }

PModel *TRVLSmoothTriangleDialogForm::Shape() const { return FSmoothTriangle; }

PFloatParameter &TRVLSmoothTriangleDialogForm::Parameter(int Code) {
  return SmoothTriangleCoordinate(*FSmoothTriangle, Code);
}

TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *
TRVLSmoothTriangleDialogForm::NewFloatCommand(int Code) {
  auto *Made = new TRVLFloatParameterCommand(FSmoothTriangle);
  // Left at its default 0, the command would act on V0.x whatever field was edited.
  Made->ParameterIndex = static_cast<signed char>(Code);
  return Made;
}

} // namespace RVL
