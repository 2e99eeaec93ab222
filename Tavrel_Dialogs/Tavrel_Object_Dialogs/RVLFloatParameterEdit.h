#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include <string>

namespace RVL {

class PFloatParameter;
class PKey;
class PModel;
class PObject;
class PTrack;
class TRVLCustomObjectDialog;

// The steps that every edit of an animatable float parameter shares, whether it comes from a
// field of a form or from a handle dragged in the views.

// Writes NewValue to Parameter at Frame after reading the value it replaces into OldValue; when
// the parameter is animated without a key at Frame, the write creates one, which goes into Key
// (Key is left alone otherwise). Returns whether a key was created. The one recording step of
// every keyed edit: a form's field, a drag's coordinate, a transform's triple.
TAVREL3D_CONTROLS_API bool RecordKeyedValue(PFloatParameter &Parameter, double NewValue, int Frame,
                                            double &OldValue, PKey *&Key);

// Writes NewValue to Parameter at Frame and records in Command the frame, the value it replaces
// and the key that the write created (an animated parameter without a key at Frame gets one).
// Returns whether a key was created; callers note it before pushing, since a push may free the
// command.
TAVREL3D_CONTROLS_API bool
RecordFloatParameterEdit(PFloatParameter &Parameter,
                         TRVLCustomDialogForm::TRVLFloatParameterCommand &Command, double NewValue,
                         int Frame);

// What the notices of a float edit need, noted before its command is pushed (a push may free
// the command or take the edit back): the parameter's track, whether the edit created or removed
// a key, and whether the parameter is animated (its track has a sequence).
struct TRVLFloatEditNotes {
  PTrack *Track = nullptr;
  bool KeyCountChanged = false;
  bool Animated = false;
};

TAVREL3D_CONTROLS_API TRVLFloatEditNotes NoteFloatParameterEdit(PFloatParameter &Parameter,
                                                                bool KeyCountChanged);

// The notices after a float edit, in this order: NotifyChange(Object, [], RedrawNeeded), then
// NotifyKeyCountChange when the edit created or removed a key, else NotifyKeyChange when the
// parameter is animated. Nothing without a dialog.
TAVREL3D_CONTROLS_API void NotifyFloatParameterEdit(TRVLCustomObjectDialog *Dialog, PObject *Object,
                                                    const TRVLFloatEditNotes &Notes,
                                                    bool RedrawNeeded = true);

// The edit step of a form's field: records the value at the frame on edition, pushes the command
// and notifies (asking for a redraw as RedrawNeeded says).
TAVREL3D_CONTROLS_API void
EditFloatParameter(TRVLCustomObjectDialogForm &Form, PObject *Object, PFloatParameter &Parameter,
                   TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *Command, double NewValue,
                   bool RedrawNeeded = true);

// The notices of a pushed float command's undo or redo once the value or key is back: a redraw
// (when RedrawNeeded),
// the key notice, and a reload of the dialog when it still edits the object. Nothing without a
// dialog.
TAVREL3D_CONTROLS_API void NotifyFloatParameterRestore(TRVLCustomObjectDialog *Dialog,
                                                       PObject *Object, PFloatParameter &Parameter,
                                                       bool HasKey, bool RedrawNeeded = true);

// What undo and redo of a float edit do after the value or key is back: the shape's parent and
// observers are evaluated anew, and a pushed command notifies and reloads its dialog when the
// dialog still edits the shape.
TAVREL3D_CONTROLS_API void FinishFloatParameterRestore(TRVLCustomObjectDialog *Dialog,
                                                       PModel *Shape, PFloatParameter &Parameter,
                                                       bool HasKey, bool RedrawNeeded = true);

// What undo and redo of a shape form's plain command do once the value is back: a pushed command
// notifies its dialog (RedrawNeeded as given) and reloads it when it still edits the shape.
TAVREL3D_CONTROLS_API void FinishShapeCommandRestore(TRVLCustomObjectDialog *Dialog, PModel *Shape,
                                                     bool RedrawNeeded);

// The undo text of the shape dialogs' commands.
TAVREL3D_CONTROLS_API std::string EditObjectCaption(const PModel &Shape);

// Exchanges a command's saved value with the shape's current one: the shape gets Saved, Saved
// keeps what the shape had. Shared by the flag, count, name and extent commands.
template <class T, class Getter, class Setter>
void SwapSavedValue(T &Saved, Getter Get, Setter Set) {
  T Current = Get();
  Set(Saved);
  Saved = Current;
}

// The float-parameter command of a shape form: the shape it edits, checked at construction, and
// the family's Restore. A form's nested command derives from it and tells the parameter.
template <class Shape>
class TRVLShapeFloatParameterCommand
    : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
public:
  TRVLShapeFloatParameterCommand(Shape *AShape, const char *Check)
      : TRVLCustomObjectDialogForm::TRVLFloatParameterCommand(CheckedCaption(AShape, Check)),
        FShape(AShape) {}

  Shape *EditedShape() const { return FShape; }
  // The parameter that the command's kind names; fails for a kind the class does not define.
  virtual PFloatParameter &Parameter() = 0;

  void Restore() override {
    PFloatParameter &P = Parameter();
    DoRestore(P);
    FinishFloatParameterRestore(Dialog, FShape, P, Key != nullptr);
  }

private:
  static std::string CheckedCaption(Shape *AShape, const char *Check);
  Shape *FShape;
};

// Fails the check Check for a null shape.
TAVREL3D_CONTROLS_API void CheckShapeGiven(const void *AShape, const char *Check);

template <class Shape>
std::string TRVLShapeFloatParameterCommand<Shape>::CheckedCaption(Shape *AShape,
                                                                  const char *Check) {
  CheckShapeGiven(AShape, Check);
  return EditObjectCaption(*AShape);
}

} // namespace RVL
