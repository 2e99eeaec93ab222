/*
 * Shows and edits the x, y and z translation of one object's point transform at the frame on
 * edition. Loading goes from the edited object through its transform to a field and a state label
 * per component. A typed value travels the other way: the changed handler picks the component from
 * the sending field, and SetTranslationComponent applies it, pushes a command and notifies the
 * host. Restore on that command finds the parameter again through the object and axis, so undo and
 * redo do not need the form. Derived forms reuse the row building, the tab chain and
 * LoadTransform.
 */
#include "RVLPointTransformDialogForm.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QMouseEvent>

#include <algorithm>
#include <map>
#include <vector>

namespace RVL {

namespace {

// Where the rows start below the caption strip, the label column's width and the margins.
const int PointFormFirstRow = 19;
// Rows start at 19, 42 and 65; fields are 20 high, which leaves a gap of 3 between them.
const int PointFormRowStep = 23;
const int PointFormEditLeft = 118;
const int PointFormMargin = 4;

} // namespace

// ---------------------------------------------------------------------------------------------
// The command of a typed value

TRVLPointTransformDialogForm::TRVLCommand::TRVLCommand(PObject *AObject) : Object(AObject) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  SetDescription("Edit Object " + AObject->Interface().Caption());
}

TRVLPointTransformDialogForm::TRVLCommand::~TRVLCommand() = default;

// Looked up afresh on each call instead of being kept as a pointer, so the command depends only on
// Object, its current transform and Axis. Virtual, so that a derived command can select from
// another set of parameters while RestoreComponent stays the same.
PFloatParameter &TRVLPointTransformDialogForm::TRVLCommand::Parameter() {
  auto *Transform = dynamic_cast<PPointTransform *>(Object->Interface().Transform());
  RVL_CHECK_TEXT(Transform != nullptr, "Transform != NULL");
  switch (Axis) {
  case 0:
    return *Transform->Translation().X();
  case 1:
    return *Transform->Translation().Y();
  case 2:
    return *Transform->Translation().Z();
  default:
    break;
  }
  RVL_CHECK_TEXT(false, "false && \"not here\"");
  return *Transform->Translation().X();
}

// One routine serves both undo and redo, because DoRestore leaves the command ready for the
// opposite step. The value is put back and the dependents are unevaluated before anyone is
// notified, so that listeners who read the object get the restored state.
void TRVLPointTransformDialogForm::TRVLCommand::RestoreComponent() {
  PFloatParameter &P = Parameter();
  DoRestore(P);
  Object->Interface().UnevaluateParentAndObservers();
  // Without a dialog the value is still restored; only the notifications and the refresh are left
  // out.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Object, ChangeTypes(), true);
  // A command that holds a key adds or removes it, so the number of keys changes. Otherwise an
  // animated parameter only had a key's value changed, and a parameter without animation needs
  // neither notice.
  if (Key != nullptr)
    Dialog->NotifyKeyCountChange(Object, P.Track());
  else if (IsAnimatedParameter(P))
    Dialog->NotifyKeyChange(Object, P.Track());
  // The user may have selected another object since the edit; the fields are refreshed only while
  // they show this one.
  if (Dialog->EditionTarget() == Object)
    Dialog->Reload();
}

void TRVLPointTransformDialogForm::TRVLCommand::Restore() { RestoreComponent(); }

// ---------------------------------------------------------------------------------------------
// The form

TRVLPointTransformDialogForm::TRVLPointTransformDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  setObjectName(QStringLiteral("RVLPointTransformDialogForm"));
  resize(232, 99);
  using Self = TRVLPointTransformDialogForm;
  // The three rows share one changed handler and one mouse handler, which tell the components
  // apart by comparing the sender with these members.
  MakeTransformRow(ParameterLabel_TranslateX, "ParameterLabel_TranslateX",
                   "Translate.x:", RVLEdit_TranslateX, "RVLEdit_TranslateX", Qt::red, 0,
                   PointFormFirstRow, &Self::ParameterLabel_TranslateXMouseUp,
                   &Self::RVLEdit_TranslateXChanged);
  MakeTransformRow(ParameterLabel_TranslateY, "ParameterLabel_TranslateY",
                   "Translate.y:", RVLEdit_TranslateY, "RVLEdit_TranslateY", RVLAxisYGreen, 1,
                   PointFormFirstRow + PointFormRowStep, &Self::ParameterLabel_TranslateXMouseUp,
                   &Self::RVLEdit_TranslateXChanged);
  MakeTransformRow(ParameterLabel_TranslateZ, "ParameterLabel_TranslateZ",
                   "Translate.z:", RVLEdit_TranslateZ, "RVLEdit_TranslateZ", Qt::blue, 2,
                   PointFormFirstRow + 2 * PointFormRowStep,
                   &Self::ParameterLabel_TranslateXMouseUp, &Self::RVLEdit_TranslateXChanged);
  // Has to follow the last MakeTransformRow, since it chains only the fields registered so far.
  ApplyTransformTabOrder();
}

TRVLPointTransformDialogForm::~TRVLPointTransformDialogForm() = default;

void TRVLPointTransformDialogForm::MakeTransformRow(TRVLParameterLabel *&Label,
                                                    const char *LabelName, const char *Caption,
                                                    TRVLEdit *&Edit, const char *EditName,
                                                    const QColor &Color, int TabOrder, int Top,
                                                    TMouseUpHandler OnMouseUp,
                                                    TChangedHandler OnChanged) {
  Label = new TRVLParameterLabel(this);
  Label->setObjectName(QString::fromLatin1(LabelName));
  Label->setText(QString::fromLatin1(Caption));
  // An offset of 2 and a height of 16 centre the label on its 20 high field. The width is 118 - 4
  // - 2 = 112, which ends 2 short of the field.
  Label->setGeometry(PointFormMargin, Top + 2, PointFormEditLeft - PointFormMargin - 2, 16);
  Label->installEventFilter(this);
  // The filter installed above delivers the label's events to eventFilter, which finds the handler
  // in this map by the label's address.
  FLabelHandlers[Label] = OnMouseUp;
  Edit = new TRVLEdit(this);
  Edit->setObjectName(QString::fromLatin1(EditName));
  Edit->SetValue(1, 10000000);
  Edit->SetValue(2, -10000000);
  Edit->SetLimited(true);
  Edit->SetFormatStr("0.0#####");
  QPalette Palette = Edit->palette();
  Palette.setColor(QPalette::Text, Color);
  Edit->setPalette(Palette);
  // Only a record of the row's number: ApplyTransformTabOrder goes by vertical position and not by
  // this property.
  Edit->setProperty("TabOrder", TabOrder);
  // At the initial form width of 232 the field is 232 - 118 - 4 = 110 wide; resizeEvent repeats
  // the same sum for later widths.
  Edit->setGeometry(PointFormEditLeft, Top, width() - PointFormEditLeft - PointFormMargin, 20);
  Edit->OnChanged = [this, OnChanged](QObject *Sender) { (this->*OnChanged)(Sender); };
  FStretched.push_back(Edit);
}

// Sorts a copy, so FStretched keeps its creation order. A form that adds or moves rows has to call
// this again afterwards, because the order is taken from the y positions at the time of the call.
void TRVLPointTransformDialogForm::ApplyTransformTabOrder() {
  std::vector<QWidget *> Ordered(FStretched.begin(), FStretched.end());
  // The rows of a derived form stand above the inherited ones, each block numbered from 0
  // within its own form: the chain runs from the top row down.
  std::stable_sort(Ordered.begin(), Ordered.end(),
                   [](QWidget *A, QWidget *B) { return A->y() < B->y(); });
  for (size_t I = 1; I < Ordered.size(); ++I)
    setTabOrder(Ordered[I - 1], Ordered[I]);
}

// Label and field move by the same amount, which keeps their 2 pixel offset.
void TRVLPointTransformDialogForm::MoveRowDown(QWidget *Label, QWidget *Edit, int By) {
  Label->move(Label->x(), Label->y() + By);
  Edit->move(Edit->x(), Edit->y() + By);
}

void TRVLPointTransformDialogForm::resizeEvent(QResizeEvent *Event) {
  TRVLCustomObjectDialogForm::resizeEvent(Event);
  // The floor of 20 keeps a narrow form from giving a negative width: at a form width of 120 the
  // sum is 120 - 118 - 4 = -2, and the field gets 20.
  for (QWidget *Edit : FStretched)
    Edit->resize(std::max(20, width() - Edit->x() - PointFormMargin), Edit->height());
}

// Turns a mouse release on a registered label into a call of its handler, with the position
// relative to that label. Other events and other watched objects go on to the base class.
bool TRVLPointTransformDialogForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::MouseButtonRelease) {
    auto Found = FLabelHandlers.find(Watched);
    if (Found != FLabelHandlers.end()) {
      auto *Mouse = static_cast<QMouseEvent *>(Event);
      const QPoint At = Mouse->position().toPoint();
      (this->*(Found->second))(Watched, Mouse->button(), Mouse->modifiers(), At.x(), At.y());
      // The release is consumed for every button, although the handler here acts on the right one
      // alone; the label itself does not receive it.
      return true;
    }
  }
  return TRVLCustomObjectDialogForm::eventFilter(Watched, Event);
}

// A missing object and a missing transform end in the same check, so callers need no null test of
// their own. Text lets each caller keep its own failure message.
PTransform &TRVLPointTransformDialogForm::ObjectTransform(const char *Text) const {
  PTransform *Transform = FObject == nullptr ? nullptr : FObject->Interface().Transform();
  RVL_CHECK_TEXT(Transform != nullptr, Text);
  return *Transform;
}

void TRVLPointTransformDialogForm::ShowComponent(PFloatParameter &P, int Frame, TRVLEdit *Edit,
                                                 TRVLParameterLabel *Label) {
  Edit->SetValue(P.Value(Frame));
  Label->SetCheckLabelState(GetParameterState(P, Frame));
}

void TRVLPointTransformDialogForm::ReloadParameters() { Reload(); }

// An object of another type leaves FObject null, and LoadTransform then fails in ObjectTransform.
void TRVLPointTransformDialogForm::Edit(PPersistent *Object) {
  FObject = dynamic_cast<PObject *>(Object);
  LoadTransform();
}

void TRVLPointTransformDialogForm::Reload() {
  RVL_CHECK_TEXT(FObject != nullptr, "FObject!=NULL");
  LoadTransform();
}

// Virtual, so Edit and Reload also fill the rows that a derived form adds. The transform must be a
// PPointTransform or derived from it; any other kind fails the second check.
void TRVLPointTransformDialogForm::LoadTransform() {
  const int Frame = GetFrameOnEdition();
  auto *Transform = dynamic_cast<PPointTransform *>(&ObjectTransform("Transform!=NULL"));
  RVL_CHECK_TEXT(Transform != nullptr, "Transform!=NULL");
  ShowComponent(*Transform->Translation().X(), Frame, RVLEdit_TranslateX,
                ParameterLabel_TranslateX);
  ShowComponent(*Transform->Translation().Y(), Frame, RVLEdit_TranslateY,
                ParameterLabel_TranslateY);
  ShowComponent(*Transform->Translation().Z(), Frame, RVLEdit_TranslateZ,
                ParameterLabel_TranslateZ);
}

// Takes the base command type so that derived forms can pass commands of their own. Command must
// already know which component it belongs to, since it is pushed here and Restore relies on that.
void TRVLPointTransformDialogForm::SetTranslationComponent(PFloatParameter *P,
                                                           TRVLFloatParameterCommand *Command,
                                                           double Value) {
  // Recording comes first because it applies the value and reports whether a key was created,
  // which decides between the two key notices below.
  const bool Created = RecordFloatParameterEdit(*P, *Command, Value, GetFrameOnEdition());
  PushCommand(Command);
  NotifyChange(FObject, ChangeTypes(), true);
  if (Created)
    NotifyKeyCountChange(FObject, P->Track());
  else if (IsAnimatedParameter(*P))
    NotifyKeyChange(FObject, P->Track());
}

void TRVLPointTransformDialogForm::RVLEdit_TranslateXChanged(QObject *Sender) {
  if (FObject == nullptr)
    return;
  const int Frame = GetFrameOnEdition();
  auto *Transform = dynamic_cast<PPointTransform *>(&ObjectTransform("Transform != NULL"));
  RVL_CHECK_TEXT(Transform != nullptr, "Transform != NULL");
  // Created before the sender is known, so that each branch can set Axis together with the field
  // and label it stands for.
  auto *Command = new TRVLCommand(FObject);
  TRVLEdit *Edit = nullptr;
  TRVLParameterLabel *Label = nullptr;
  if (Sender == RVLEdit_TranslateX) {
    Command->Axis = 0;
    Edit = RVLEdit_TranslateX;
    Label = ParameterLabel_TranslateX;
  } else if (Sender == RVLEdit_TranslateY) {
    Command->Axis = 1;
    Edit = RVLEdit_TranslateY;
    Label = ParameterLabel_TranslateY;
  } else if (Sender == RVLEdit_TranslateZ) {
    Command->Axis = 2;
    Edit = RVLEdit_TranslateZ;
    Label = ParameterLabel_TranslateZ;
  } else {
    // Not pushed yet, so the command is still owned here.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  PFloatParameter *P = Command->Axis == 0   ? Transform->Translation().X()
                       : Command->Axis == 1 ? Transform->Translation().Y()
                                            : Transform->Translation().Z();
  SetTranslationComponent(P, Command, Edit->Value());
  // Typing may have created a key at this frame, so the label's state is read again after the
  // edit.
  Label->SetCheckLabelState(GetParameterState(*P, Frame));
  FObject->Interface().UnevaluateParentAndObservers();
}

void TRVLPointTransformDialogForm::ParameterLabel_TranslateXMouseUp(QObject *Sender,
                                                                    Qt::MouseButton Button,
                                                                    Qt::KeyboardModifiers, int X,
                                                                    int Y) {
  if (Button != Qt::RightButton)
    return;
  auto *Label = qobject_cast<QWidget *>(Sender);
  // The position arrives relative to the label, while the menu is placed in screen coordinates.
  const QPoint Screen = Label == nullptr ? QPoint(X, Y) : Label->mapToGlobal(QPoint(X, Y));
  auto *Transform = dynamic_cast<PPointTransform *>(&ObjectTransform("Transform != NULL"));
  RVL_CHECK_TEXT(Transform != nullptr, "Transform != NULL");
  PFloatParameter *P = nullptr;
  if (Sender == ParameterLabel_TranslateX)
    P = Transform->Translation().X();
  else if (Sender == ParameterLabel_TranslateY)
    P = Transform->Translation().Y();
  else if (Sender == ParameterLabel_TranslateZ)
    P = Transform->Translation().Z();
  // A sender other than the three labels leaves P null and stops here, before P is dereferenced.
  RVL_CHECK_TEXT(P != nullptr, "false && \"not here\"");
  RequestParameterPopupMenu(FObject, *P, Screen);
}

} // namespace RVL
