#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/RVLChangeTypes.h"

#include <QWidget>

class QLabel;

namespace RVL {

class PFloatParameter;
class PKey;
class PParameter;
class PPersistent;
class TRVLCustomDialog;

// One undo or redo of an edit of P at Frame, shared by every command that records a frame, a
// stored value, a created key and whether it owns that key. Without a created key the stored value
// and P's value at Frame are swapped. With one, the key goes out of its sequence when it is there
// (the command owns it from then on) and back in at Frame when it is not; the key carries the
// edited value, so no value is swapped. Fails "P.Track()!= NULL", "P.Track()->Sequence() != NULL"
// or "MyKey == Key" when P no longer matches the edit. The stored value keeps the width of the
// command that calls it: read into that width, widened again when written back.
TAVREL3D_CONTROLS_API void DoRestoreFloatParameter(PFloatParameter &P, int Frame, PKey *Key,
                                                   double &Value, bool &OwnsKey);
TAVREL3D_CONTROLS_API void DoRestoreFloatParameter(PFloatParameter &P, int Frame, PKey *Key,
                                                   float &Value, bool &OwnsKey);

// The form of a roll-up dialog: a frameless child widget that the dialogs manager places inside
// its pane, with a title strip showing the dialog's caption. Concrete forms load a target in Edit,
// reload it in Reload and turn user edits into commands. While the target is locked the form's
// direct children are disabled (a disabled panel disables its contents).
class TAVREL3D_CONTROLS_API TRVLCustomDialogForm : public QWidget {
  Q_OBJECT

public:
  // The command of an edit of a float parameter at a frame, undone and redone by DoRestore. A
  // value edit swaps Value with the parameter's value at Frame; an edit that created a key takes
  // the key out of its sequence and puts it back, owning it while it is out.
  class TAVREL3D_CONTROLS_API TRVLFloatParameterCommand
      : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    explicit TRVLFloatParameterCommand(std::string Description = std::string());
    // Deletes the key while it owns it.
    ~TRVLFloatParameterCommand() override;

    bool OwnsKey = false;
    PKey *Key = nullptr;
    int Frame = -1;
    double Value = 0;

  protected:
    // Fails "P.Track()!= NULL", "P.Track()->Sequence() != NULL" or "MyKey == Key" when the
    // parameter no longer matches a key edit.
    void DoRestore(PFloatParameter &Parameter);
  };

  // Fails the check "FDialog != NULL" for a null dialog.
  explicit TRVLCustomDialogForm(TRVLCustomDialog *Dialog);
  ~TRVLCustomDialogForm() override;

  // The controller; null only once the form has been released by it.
  TRVLCustomDialog *Dialog() const { return FDialog; }
  // Shown unless hidden: a form inside a pane that is not shown yet still counts as visible.
  bool Visible() const { return !isHidden(); }

  // Whether a control is disabled while the target is locked; every control in the base. A null
  // control fails "rhs != NULL".
  virtual bool DisabledControlIfLocked(QWidget *Control);
  // Whether a control is enabled while unlocked; every control in the base.
  virtual bool EnabledControlIfUnlocked(QWidget *Control);
  virtual void DoOnChangeNotification(ChangeTypes Types);
  virtual void ReloadParameters();
  virtual void Edit(PPersistent *Target) = 0;
  virtual void Reload() = 0;

  // tsClear without track or sequence, tsKey with a key at the frame, else tsSequence.
  static TRVLParameterLabelState GetParameterState(PParameter &Parameter, int Frame);

  int GetFrameOnEdition() const;
  bool GetTextureAxisVisibility() const;
  QString GetSupportedImagesFilter() const;

  bool GetLocked() const { return FLocked; }
  void SetLocked(bool Value);

  // The caption strip, or null when the dialog has no caption.
  QLabel *TitleStrip() const { return FTitle; }
  // Forms place their controls at fixed pixels, some from the form's very top, where the strip
  // is: when any control (shown or not) starts less than a small gap below the strip, every
  // control moves down by as much and the form grows by as much, so nothing starts under the
  // strip, whatever height its caption's font gives it. Forms whose controls start lower stay as
  // they are. The width the form has now, as designed and fitted to its captions, becomes its
  // least width: a narrower pane scrolls sideways instead of cutting its right-hand controls.
  // Running it again changes nothing. The dialog runs it on each new form.
  void KeepDesignedLayout();

protected:
  void resizeEvent(QResizeEvent *Event) override;

private:
  friend class TRVLCustomDialog;
  TRVLCustomDialog *FDialog;
  bool FLocked = false;
  QLabel *FTitle = nullptr;
};

} // namespace RVL
