/*
 * Adds the scale and scaling-axis rows to the line transform form and makes typed values undoable.
 * The constructor pushes the inherited rows down and places its six above them, all wired to one
 * change handler and one mouse handler. Both find the component through SolidFieldIndex, whose
 * numbering SolidFormComponent shares and which the command splits into Axis and ScaleAxis.
 * LoadTransform fills these fields and then the inherited ones; a typed value goes to the
 * parameter along with a command and is read back into its field.
 */
#include "RVLSolidTransformDialogForm.h"

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

PSolidTransform &SolidFormTransform(PObject *Object, const char *Text) {
  PSolidTransform *Transform =
      Object == nullptr ? nullptr
                        : dynamic_cast<PSolidTransform *>(Object->Interface().Transform());
  RVL_CHECK_TEXT(Transform != nullptr, Text);
  return *Transform;
}

// Index 0 .. 2: Scaling X, Y, Z; 3 .. 5: RotateAxis X, Y, Z.
PFloatParameter *SolidFormComponent(PSolidTransform &T, int Index) {
  switch (Index) {
  case 0:
    return T.Scaling().X();
  case 1:
    return T.Scaling().Y();
  case 2:
    return T.Scaling().Z();
  case 3:
    return T.RotateAxis().X();
  case 4:
    return T.RotateAxis().Y();
  case 5:
    return T.RotateAxis().Z();
  default:
    return nullptr;
  }
}

} // namespace

TRVLSolidTransformDialogForm::TRVLCommand::TRVLCommand(PObject *AObject)
    : TRVLPointTransformDialogForm::TRVLCommand(AObject) {}

TRVLSolidTransformDialogForm::TRVLCommand::~TRVLCommand() = default;

PFloatParameter &TRVLSolidTransformDialogForm::TRVLCommand::Parameter() {
  PSolidTransform &T = SolidFormTransform(Object, "Transform != NULL");
  // Puts the index together again from its two parts: Axis 1 with ScaleAxis set gives 4,
  // RotateAxis Y. An Axis outside 0 to 2 yields null and fails the check below, instead of running
  // over into the other group, as 3 would.
  PFloatParameter *P =
      Axis >= 0 && Axis <= 2 ? SolidFormComponent(T, Axis + (ScaleAxis ? 3 : 0)) : nullptr;
  RVL_CHECK_TEXT(P != nullptr, "false && \"not here\"");
  return *P;
}

TRVLSolidTransformDialogForm::TRVLSolidTransformDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLLineTransformDialogForm(Dialog) {
  setObjectName(QStringLiteral("RVLSolidTransformDialogForm"));
  resize(232, 307);
  // Six new rows at 23 apart make 138, the distance by which the inherited rows give way.
  const int Rows = 6 * 23;
  MoveRowDown(ParameterLabel_TranslateX, RVLEdit_TranslateX, Rows);
  MoveRowDown(ParameterLabel_TranslateY, RVLEdit_TranslateY, Rows);
  MoveRowDown(ParameterLabel_TranslateZ, RVLEdit_TranslateZ, Rows);
  MoveRowDown(ParameterLabel_RotateX, RVLEdit_RotateX, Rows);
  MoveRowDown(ParameterLabel_RotateY, RVLEdit_RotateY, Rows);
  MoveRowDown(ParameterLabel_RotateZ, RVLEdit_RotateZ, Rows);
  // RotateX has already moved, so subtracting Rows recovers its former place. The new rows run
  // from Top to Top + 115, and RotateX follows at Top + 138.
  const int Top = RVLEdit_RotateX->y() - Rows;
  auto Changed = static_cast<TChangedHandler>(&TRVLSolidTransformDialogForm::RVLEdit_ScaleXChanged);
  auto MouseUp =
      static_cast<TMouseUpHandler>(&TRVLSolidTransformDialogForm::ParameterLabel_ScaleXMouseUp);
  // The row number here follows the layout from the top and is not the SolidFieldIndex value: the
  // X angle is row 0 but field 3, ScaleX row 3 but field 0.
  MakeTransformRow(ParameterLabel_RotateScaleAxisX, "ParameterLabel_RotateScaleAxisX",
                   "Scale Axis Rot.x:", RVLEdit_RotateScaleAxisX, "RVLEdit_RotateScaleAxisX",
                   Qt::red, 0, Top, MouseUp, Changed);
  MakeTransformRow(ParameterLabel_RotateScaleAxisY, "ParameterLabel_RotateScaleAxisY",
                   "Scale Axis Rot.y:", RVLEdit_RotateScaleAxisY, "RVLEdit_RotateScaleAxisY",
                   RVLAxisYGreen, 1, Top + 23, MouseUp, Changed);
  MakeTransformRow(ParameterLabel_RotateScaleAxisZ, "ParameterLabel_RotateScaleAxisZ",
                   "Scale Axis Rot.z:", RVLEdit_RotateScaleAxisZ, "RVLEdit_RotateScaleAxisZ",
                   Qt::blue, 2, Top + 46, MouseUp, Changed);
  MakeTransformRow(ParameterLabel_ScaleX, "ParameterLabel_ScaleX", "Scale.x:", RVLEdit_ScaleX,
                   "RVLEdit_ScaleX", Qt::red, 3, Top + 69, MouseUp, Changed);
  MakeTransformRow(ParameterLabel_ScaleY, "ParameterLabel_ScaleY", "Scale.y:", RVLEdit_ScaleY,
                   "RVLEdit_ScaleY", RVLAxisYGreen, 4, Top + 92, MouseUp, Changed);
  MakeTransformRow(ParameterLabel_ScaleZ, "ParameterLabel_ScaleZ", "Scale.z:", RVLEdit_ScaleZ,
                   "RVLEdit_ScaleZ", Qt::blue, 5, Top + 115, MouseUp, Changed);
  ApplyTransformTabOrder();
}

TRVLSolidTransformDialogForm::~TRVLSolidTransformDialogForm() = default;

int TRVLSolidTransformDialogForm::SolidFieldIndex(QObject *Sender) const {
  // The order has to stay that of SolidFormComponent, and a label must sit at its field's index,
  // since either can be the sender.
  const QObject *Fields[6] = {RVLEdit_ScaleX,           RVLEdit_ScaleY,
                              RVLEdit_ScaleZ,           RVLEdit_RotateScaleAxisX,
                              RVLEdit_RotateScaleAxisY, RVLEdit_RotateScaleAxisZ};
  const QObject *Labels[6] = {ParameterLabel_ScaleX,           ParameterLabel_ScaleY,
                              ParameterLabel_ScaleZ,           ParameterLabel_RotateScaleAxisX,
                              ParameterLabel_RotateScaleAxisY, ParameterLabel_RotateScaleAxisZ};
  for (int I = 0; I < 6; ++I)
    if (Sender == Fields[I] || Sender == Labels[I])
      return I;
  return -1;
}

void TRVLSolidTransformDialogForm::LoadTransform() {
  const int Frame = GetFrameOnEdition();
  PSolidTransform &T = SolidFormTransform(FObject, "Transform!=NULL");
  TRVLEdit *Fields[6] = {RVLEdit_ScaleX,           RVLEdit_ScaleY,
                         RVLEdit_ScaleZ,           RVLEdit_RotateScaleAxisX,
                         RVLEdit_RotateScaleAxisY, RVLEdit_RotateScaleAxisZ};
  TRVLParameterLabel *Labels[6] = {
      ParameterLabel_ScaleX,           ParameterLabel_ScaleY,
      ParameterLabel_ScaleZ,           ParameterLabel_RotateScaleAxisX,
      ParameterLabel_RotateScaleAxisY, ParameterLabel_RotateScaleAxisZ};
  for (int I = 0; I < 6; ++I)
    ShowComponent(*SolidFormComponent(T, I), Frame, Fields[I], Labels[I]);
  TRVLLineTransformDialogForm::LoadTransform();
}

void TRVLSolidTransformDialogForm::RVLEdit_ScaleXChanged(QObject *Sender) {
  if (FObject == nullptr)
    return;
  const int Frame = GetFrameOnEdition();
  PSolidTransform &T = SolidFormTransform(FObject, "Transform != NULL");
  auto *Command = new TRVLCommand(FObject);
  const int Index = SolidFieldIndex(Sender);
  if (Index < 0) {
    // The command has not been passed on yet, so it is deleted here, before the check fails.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  // Index 5 becomes Axis 2 with ScaleAxis true. Both are set before the command is passed on,
  // because its Parameter depends on them.
  Command->Axis = static_cast<signed char>(Index % 3);
  Command->ScaleAxis = Index >= 3;
  PFloatParameter *P = SolidFormComponent(T, Index);
  auto *Field = static_cast<TRVLEdit *>(Sender);
  SetTranslationComponent(P, Command, Field->Value());
  Field->SetValue(P->Value(Frame));
  TRVLParameterLabel *Labels[6] = {
      ParameterLabel_ScaleX,           ParameterLabel_ScaleY,
      ParameterLabel_ScaleZ,           ParameterLabel_RotateScaleAxisX,
      ParameterLabel_RotateScaleAxisY, ParameterLabel_RotateScaleAxisZ};
  // Setting a value may change the parameter's state at this frame, so the label is refreshed
  // along with the field.
  Labels[Index]->SetCheckLabelState(GetParameterState(*P, Frame));
  FObject->Interface().UnevaluateParentAndObservers();
}

void TRVLSolidTransformDialogForm::ParameterLabel_ScaleXMouseUp(QObject *Sender,
                                                                Qt::MouseButton Button,
                                                                Qt::KeyboardModifiers, int X,
                                                                int Y) {
  if (Button != Qt::RightButton)
    return;
  auto *Label = qobject_cast<QWidget *>(Sender);
  // X and Y are relative to the label, while the menu is placed in screen coordinates; without a
  // widget as sender they are used unchanged.
  const QPoint Screen = Label == nullptr ? QPoint(X, Y) : Label->mapToGlobal(QPoint(X, Y));
  PSolidTransform &T = SolidFormTransform(FObject, "Transform!=NULL");
  const int Index = SolidFieldIndex(Sender);
  // Must come before the dereference, as -1 makes SolidFormComponent return null.
  RVL_CHECK_TEXT(Index >= 0, "false && \"not here\"");
  RequestParameterPopupMenu(FObject, *SolidFormComponent(T, Index), Screen);
}

} // namespace RVL
