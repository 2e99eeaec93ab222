/*
 * Creates the labels and six edit controls of a classical turbulence at fixed places on a form and
 * hands them back as one TControls. Load, Apply and Swap in the header then work on those controls
 * and on any optical with matching members.
 */
#include "RVLTurbulenceFields.h"

#include "RVLModifierDialogSupport.h"
#include "Tavrel3D_Controls/RVLAxisColors.h"

namespace RVL {
namespace TurbulenceFields {

using namespace ModifierDialogSupport;

TControls Build(QWidget *Form, const std::function<void(QObject *)> &Changed) {
  TControls C;
  RowLabel(Form, "Label1", "Turbulence:", 8, 8);
  C.X = NumberEdit(Form, "RVLEdit_Turbulence_X", -5, 5, 96, 8, Qt::red);
  C.Y = NumberEdit(Form, "RVLEdit_Turbulence_Y", -5, 5, 168, 8, RVLAxisYGreen);
  C.Z = NumberEdit(Form, "RVLEdit_Turbulence_Z", -5, 5, 240, 8, Qt::blue);
  RowLabel(Form, "Label2", "Octaves", 8, 40);
  C.Octaves = SpinEdit(Form, "RVLSpinEdit_Octaves", 1, 10, 0, 96, 40);
  C.Octaves->SetEditWidth(52);
  C.Octaves->SetValue(6);
  RowLabel(Form, "Label3", "Omega:", 200, 40);
  C.Omega = SpinEdit(Form, "RVLSpinEdit_Omega", 0, 5, 3, 288, 40);
  C.Omega->SetEditWidth(52);
  C.Omega->SetValue(1);
  RowLabel(Form, "Label4", "Lambda:", 8, 72);
  C.Lambda = SpinEdit(Form, "RVLSpinEdit_Lambda", 0, 5, 3, 96, 72);
  C.Lambda->SetEditWidth(52);
  C.Lambda->SetValue(2);
  // Attached only after the starting values 6, 1 and 2 are set, so setting them cannot reach the
  // Changed handler.
  for (TRVLEdit *Edit : {C.X, C.Y, C.Z})
    Edit->OnChanged = Changed;
  for (TRVLSpinEdit *Edit : {C.Octaves, C.Omega, C.Lambda})
    Edit->OnChanged = Changed;
  return C;
}

} // namespace TurbulenceFields
} // namespace RVL
