/*
 * Lets the user type a triangle's nine corner coordinates, each field tied to one parameter by a
 * code from 0 to 8. The constructor lays out three rows of fields and registers them with the base
 * form. Edit then sets the triangle, after which Parameter finds the coordinate behind a code and
 * NewFloatCommand builds the command for it. Form and command both go through CornerCoordinate, so
 * a code means the same coordinate in either.
 */
#include "RVLTriangleDialogForm.h"

#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PFloatParameter &CornerCoordinate(PVectorParameter *const Corners[3],
                                  PVectorParameter *const Normals[3], int Index) {
  // Without normals the limit must stay 9, since a higher index would dereference the null
  // Normals.
  const int Limit = Normals != nullptr ? 18 : 9;
  if (Index < 0 || Index >= Limit)
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // Nine is a multiple of three, so the remainder gives the axis for corners and normals alike.
  // Index 5 gives 5 / 3 = 1 and 5 % 3 = 2, which is V1.z; index 13 gives (13 - 9) / 3 = 1 and 13 %
  // 3 = 1, which is N1.y.
  PVectorParameter &Vector = Index < 9 ? *Corners[Index / 3] : *Normals[(Index - 9) / 3];
  switch (Index % 3) {
  case 0:
    return Vector.X();
  case 1:
    return Vector.Y();
  default:
    return Vector.Z();
  }
}

// ---------------------------------------------------------------------------------------------
// The rows of corner fields

TRVLCornerFieldsForm::TRVLCornerFieldsForm(TRVLCustomObjectDialog *Dialog)
    : TRVLFloatFieldsForm(Dialog) {}

TRVLCornerFieldsForm::~TRVLCornerFieldsForm() = default;

void TRVLCornerFieldsForm::AddCornerRow(const char *Prefix, const char *const Captions[3],
                                        int FirstCode, int Top) {
  static const char *const Axes[3] = {"X", "Y", "Z"};
  static const QColor Colours[3] = {Qt::red, QColor(RVLAxisYGreen), Qt::blue};
  const int Width = 72;
  for (int I = 0; I < 3; ++I) {
    // The columns start at 8, 80 and 152, and each field is 66 wide, leaving a gap of 6.
    const int Left = 8 + I * Width;
    const std::string LabelName = std::string("RVLParameterLabel_") + Prefix + Axes[I];
    const std::string FieldName = std::string("RVLEdit_") + Prefix + Axes[I];
    TRVLParameterLabel *Label =
        NewShapeFormParameterLabel(this, LabelName.c_str(), Captions[I], Left, Top, Width - 6);
    TRVLEdit *Field = NewShapeFormEdit(this, FieldName.c_str(), Left, Top + 16, -10000000, 10000000,
                                       "0.0#####", Colours[I]);
    Field->resize(Width - 6, Field->height());
    AddField(FirstCode + I, Field, Label);
    // The shared handler, followed by the evaluation of what depends on the shape.
    Field->OnChanged = [this](QObject *Sender) { RVLSpinEdit_VerticeChanged(Sender); };
    Fields.push_back(Field);
    Labels.push_back(Label);
  }
}

// The field's change is handled first, so that an evaluation made afterwards starts from the new
// value.
void TRVLCornerFieldsForm::RVLSpinEdit_VerticeChanged(QObject *Sender) {
  FloatFieldChanged(Sender);
  if (PModel *Edited = Shape())
    Edited->Interface().UnevaluateParentAndObservers();
}

// ---------------------------------------------------------------------------------------------
// The triangle's form

TRVLTriangleDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PTriangle *ATriangle)
    : TRVLShapeFloatParameterCommand<PTriangle>(ATriangle, "ATriangle != NULL") {}

PFloatParameter &TRVLTriangleDialogForm::TRVLFloatParameterCommand::Parameter() {
  PTriangle *T = EditedShape();
  // The array is local, but the reference returned is to a corner's coordinate and does not depend
  // on it.
  PVectorParameter *const Corners[3] = {&T->V0(), &T->V1(), &T->V2()};
  return CornerCoordinate(Corners, nullptr, ParameterIndex);
}

TRVLTriangleDialogForm::TRVLTriangleDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCornerFieldsForm(Dialog) {
  setObjectName(QStringLiteral("RVLTriangleDialogForm"));
  static const char *const V0[3] = {"V0.x", "V0.y", "V0.z"};
  static const char *const V1[3] = {"V1.x", "V1.y", "V1.z"};
  static const char *const V2[3] = {"V2.x", "V2.y", "v2.z"};
  // The first codes step by three to match the division by three in CornerCoordinate.
  AddCornerRow("V0", V0, 0, 20);
  AddCornerRow("V1", V1, 3, 67);
  AddCornerRow("V2", V2, 6, 114);
  resize(232, 165);
}

TRVLTriangleDialogForm::~TRVLTriangleDialogForm() = default;

void TRVLTriangleDialogForm::Edit(PPersistent *ATarget) {
  // The cast gives null for a null target as well as for another class, so one check covers both.
  FTriangle = dynamic_cast<PTriangle *>(ATarget);
  RVL_CHECK_TEXT(FTriangle != nullptr, "FTriangle != NULL");
  ShowFields();
}

void TRVLTriangleDialogForm::Reload() {
  RVL_CHECK_TEXT(FTriangle != nullptr, "FTriangle!=NULL");
  ShowFields();
}

void TRVLTriangleDialogForm::ReloadParameters() { Reload(); }

PObject *TRVLTriangleDialogForm::Target() const { return FTriangle; }

PModel *TRVLTriangleDialogForm::Shape() const { return FTriangle; }

PFloatParameter &TRVLTriangleDialogForm::Parameter(int Code) {
  PVectorParameter *const Corners[3] = {&FTriangle->V0(), &FTriangle->V1(), &FTriangle->V2()};
  return CornerCoordinate(Corners, nullptr, Code);
}

TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *
TRVLTriangleDialogForm::NewFloatCommand(int Code) {
  auto *Made = new TRVLFloatParameterCommand(FTriangle);
  Made->ParameterIndex = static_cast<signed char>(Code);
  return Made;
}

} // namespace RVL
