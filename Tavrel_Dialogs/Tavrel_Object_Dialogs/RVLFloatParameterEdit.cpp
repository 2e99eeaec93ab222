#include "RVLFloatParameterEdit.h"

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

PSequence *FloatEditSequenceOf(PFloatParameter &Parameter) {
  PTrack *Track = Parameter.Track();
  return Track != nullptr ? Track->Sequence() : nullptr;
}

} // namespace

bool RecordKeyedValue(PFloatParameter &Parameter, double NewValue, int Frame, double &OldValue,
                      PKey *&Key) {
  PSequence *Sequence = FloatEditSequenceOf(Parameter);
  const bool Creates = Sequence != nullptr && !Sequence->HasKey(Frame);
  OldValue = Parameter.Value(Frame);
  Parameter.SetValue(NewValue, Frame);
  if (Creates)
    Key = Sequence->GetKey(Frame);
  return Creates;
}

bool RecordFloatParameterEdit(PFloatParameter &Parameter,
                              TRVLCustomDialogForm::TRVLFloatParameterCommand &Command,
                              double NewValue, int Frame) {
  Command.Frame = Frame;
  RecordKeyedValue(Parameter, NewValue, Frame, Command.Value, Command.Key);
  return Command.Key != nullptr;
}

TRVLFloatEditNotes NoteFloatParameterEdit(PFloatParameter &Parameter, bool KeyCountChanged) {
  TRVLFloatEditNotes Notes;
  Notes.Track = Parameter.Track();
  Notes.KeyCountChanged = KeyCountChanged;
  Notes.Animated = FloatEditSequenceOf(Parameter) != nullptr;
  return Notes;
}

void NotifyFloatParameterEdit(TRVLCustomObjectDialog *Dialog, PObject *Object,
                              const TRVLFloatEditNotes &Notes, bool RedrawNeeded) {
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Object, ChangeTypes(), RedrawNeeded);
  if (Notes.KeyCountChanged)
    Dialog->NotifyKeyCountChange(Object, Notes.Track);
  else if (Notes.Animated)
    Dialog->NotifyKeyChange(Object, Notes.Track);
}

void EditFloatParameter(TRVLCustomObjectDialogForm &Form, PObject *Object,
                        PFloatParameter &Parameter,
                        TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *Command,
                        double NewValue, bool RedrawNeeded) {
  const bool Created =
      RecordFloatParameterEdit(Parameter, *Command, NewValue, Form.GetFrameOnEdition());
  const TRVLFloatEditNotes Notes = NoteFloatParameterEdit(Parameter, Created);
  Form.PushCommand(Command);
  NotifyFloatParameterEdit(Form.Dialog(), Object, Notes, RedrawNeeded);
}

void NotifyFloatParameterRestore(TRVLCustomObjectDialog *Dialog, PObject *Object,
                                 PFloatParameter &Parameter, bool HasKey, bool RedrawNeeded) {
  if (Dialog == nullptr)
    return;
  NotifyFloatParameterEdit(Dialog, Object, NoteFloatParameterEdit(Parameter, HasKey), RedrawNeeded);
  if (Dialog->EditionTarget() == Object)
    Dialog->Reload();
}

void FinishFloatParameterRestore(TRVLCustomObjectDialog *Dialog, PModel *Shape,
                                 PFloatParameter &Parameter, bool HasKey, bool RedrawNeeded) {
  Shape->Interface().UnevaluateParentAndObservers();
  NotifyFloatParameterRestore(Dialog, Shape, Parameter, HasKey, RedrawNeeded);
}

void FinishShapeCommandRestore(TRVLCustomObjectDialog *Dialog, PModel *Shape, bool RedrawNeeded) {
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Shape, ChangeTypes(), RedrawNeeded);
  if (Dialog->EditionTarget() == Shape)
    Dialog->Reload();
}

std::string EditObjectCaption(const PModel &Shape) { return "Edit Object " + Shape.Name(); }

void CheckShapeGiven(const void *AShape, const char *Check) {
  RVL_CHECK_TEXT(AShape != nullptr, Check);
}

} // namespace RVL
