#include "RVLLineTransformDialogForm.h"

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

PLineTransform &LineFormTransform(PObject &Object, const char *Text) {
  auto *Transform = dynamic_cast<PLineTransform *>(Object.Interface().Transform());
  RVL_CHECK_TEXT(Transform != nullptr, Text);
  return *Transform;
}

} // namespace

TRVLLineTransformDialogForm::TRVLCommand::TRVLCommand(PObject *AObject)
    : TRVLPointTransformDialogForm::TRVLCommand(AObject) {}

TRVLLineTransformDialogForm::TRVLCommand::~TRVLCommand() = default;

PFloatParameter &TRVLLineTransformDialogForm::TRVLCommand::Parameter() {
  PLineTransform &Transform = LineFormTransform(*Object, "Transform != NULL");
  switch (Axis) {
  case 0:
    return *Transform.Rotation().X();
  case 1:
    return *Transform.Rotation().Y();
  case 2:
    return *Transform.Rotation().Z();
  default:
    break;
  }
  RVL_CHECK_TEXT(false, "false && \"not here\"");
  return *Transform.Rotation().X();
}

TRVLLineTransformDialogForm::TRVLLineTransformDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLPointTransformDialogForm(Dialog) {
  setObjectName(QStringLiteral("RVLLineTransformDialogForm"));
  resize(232, 168);
  const int Rows = 3 * 23;
  MoveRowDown(ParameterLabel_TranslateX, RVLEdit_TranslateX, Rows);
  MoveRowDown(ParameterLabel_TranslateY, RVLEdit_TranslateY, Rows);
  MoveRowDown(ParameterLabel_TranslateZ, RVLEdit_TranslateZ, Rows);
  const int Top = RVLEdit_TranslateX->y() - Rows;
  auto Changed = static_cast<TChangedHandler>(&TRVLLineTransformDialogForm::RVLEdit_RotateXChanged);
  auto MouseUp =
      static_cast<TMouseUpHandler>(&TRVLLineTransformDialogForm::ParameterLabel_RotateXMouseUp);
  MakeTransformRow(ParameterLabel_RotateX, "ParameterLabel_RotateX", "Rotate.x:", RVLEdit_RotateX,
                   "RVLEdit_RotateX", Qt::red, 0, Top, MouseUp, Changed);
  MakeTransformRow(ParameterLabel_RotateY, "ParameterLabel_RotateY", "Rotate.y:", RVLEdit_RotateY,
                   "RVLEdit_RotateY", RVLAxisYGreen, 1, Top + 23, MouseUp, Changed);
  MakeTransformRow(ParameterLabel_RotateZ, "ParameterLabel_RotateZ", "Rotate.z:", RVLEdit_RotateZ,
                   "RVLEdit_RotateZ", Qt::blue, 2, Top + 46, MouseUp, Changed);
  ApplyTransformTabOrder();
}

TRVLLineTransformDialogForm::~TRVLLineTransformDialogForm() = default;

void TRVLLineTransformDialogForm::LoadTransform() {
  const int Frame = GetFrameOnEdition();
  RVL_CHECK_TEXT(FObject != nullptr, "Transform!=NULL");
  PLineTransform &Transform = LineFormTransform(*FObject, "Transform!=NULL");
  ShowComponent(*Transform.Rotation().X(), Frame, RVLEdit_RotateX, ParameterLabel_RotateX);
  ShowComponent(*Transform.Rotation().Y(), Frame, RVLEdit_RotateY, ParameterLabel_RotateY);
  ShowComponent(*Transform.Rotation().Z(), Frame, RVLEdit_RotateZ, ParameterLabel_RotateZ);
  TRVLPointTransformDialogForm::LoadTransform();
}

void TRVLLineTransformDialogForm::RVLEdit_RotateXChanged(QObject *Sender) {
  if (FObject == nullptr)
    return;
  const int Frame = GetFrameOnEdition();
  PLineTransform &Transform = LineFormTransform(*FObject, "Transform != NULL");
  auto *Command = new TRVLCommand(FObject);
  TRVLEdit *Edits[3] = {RVLEdit_RotateX, RVLEdit_RotateY, RVLEdit_RotateZ};
  TRVLParameterLabel *Labels[3] = {ParameterLabel_RotateX, ParameterLabel_RotateY,
                                   ParameterLabel_RotateZ};
  PFloatParameter *Components[3] = {Transform.Rotation().X(), Transform.Rotation().Y(),
                                    Transform.Rotation().Z()};
  int Axis = 0;
  while (Axis < 3 && Edits[Axis] != Sender)
    ++Axis;
  if (Axis == 3) {
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  Command->Axis = static_cast<signed char>(Axis);
  SetTranslationComponent(Components[Axis], Command, Edits[Axis]->Value());
  Labels[Axis]->SetCheckLabelState(GetParameterState(*Components[Axis], Frame));
  FObject->Interface().UnevaluateParentAndObservers();
}

void TRVLLineTransformDialogForm::ParameterLabel_RotateXMouseUp(QObject *Sender,
                                                                Qt::MouseButton Button,
                                                                Qt::KeyboardModifiers, int X,
                                                                int Y) {
  if (Button != Qt::RightButton)
    return;
  auto *Label = qobject_cast<QWidget *>(Sender);
  const QPoint Screen = Label == nullptr ? QPoint(X, Y) : Label->mapToGlobal(QPoint(X, Y));
  RVL_CHECK_TEXT(FObject != nullptr, "Transform!=NULL");
  PLineTransform &Transform = LineFormTransform(*FObject, "Transform!=NULL");
  PFloatParameter *P = nullptr;
  if (Sender == ParameterLabel_RotateX)
    P = Transform.Rotation().X();
  else if (Sender == ParameterLabel_RotateY)
    P = Transform.Rotation().Y();
  else if (Sender == ParameterLabel_RotateZ)
    P = Transform.Rotation().Z();
  RVL_CHECK_TEXT(P != nullptr, "false && \"not here\"");
  RequestParameterPopupMenu(FObject, *P, Screen);
}

} // namespace RVL
