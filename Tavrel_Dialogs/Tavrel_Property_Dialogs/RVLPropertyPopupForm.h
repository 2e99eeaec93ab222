#pragma once

// What the eight property popups share: the way out of the modal run (a rejection restores the
// snapshot taken at Edit, an acceptance pushes it as one command), help by button and F1, the
// buttons row and the builders of the controls every popup uses.

#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"

#include <QString>

#include <memory>
#include <string>

class QCheckBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace RVL {

class PObjectProperty;
class TRVLButtonEdit;
class TRVLEdit;
class TRVLSpinEdit;

// Exchanges a stored value with the property's current one through its getter and setter: a
// second call writes back what the first read.
template <class TProperty, class TValue, class TGetter, class TSetter>
void PopupSwapValue(TProperty &Property, TValue &Stored, TGetter Get, TSetter Set) {
  TValue Current = static_cast<TValue>((Property.*Get)());
  (Property.*Set)(Stored);
  Stored = Current;
}

class TRVLPropertyPopupForm : public TRVLCustomObjectPropertyPopupDialogForm {
  Q_OBJECT

public:
  // The order of the three buttons, left to right.
  enum class TButtons { OkCancelHelp, OkHelpCancel };

  explicit TRVLPropertyPopupForm(TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLPropertyPopupForm() override;

  // Every way out of the modal run (OK, Cancel, Escape, the close box) passes here: FormClose
  // with mrOk for an acceptance, mrCancel else, then the run ends.
  void done(int Result) override;
  virtual void FormClose(int ModalResult) = 0;

  // The Help button and F1: the component's help event with no file and its help context.
  void HelpClick();
  // F1 (112) goes to the help and is consumed (set to 0); other keys pass unchanged.
  void FormKeyDown(int &Key);

  // Whether F1 is caught on its way to any control of the form, or only when the form itself has
  // the focus.
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }

  QPushButton *OkButton() const { return FOk; }
  QPushButton *CancelButton() const { return FCancel; }
  QPushButton *HelpButton() const { return FHelp; }

protected:
  void keyPressEvent(QKeyEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  void showEvent(QShowEvent *Event) override;

  // The three buttons named BitBtn1 to BitBtn3 in the given order, in a row at the bottom right of
  // Parent's layout; none takes Enter, which commits the numeric fields.
  QWidget *MakeButtons(TButtons Order);
  // The rejection of a form that took its snapshot at Edit: the snapshot goes back and is freed.
  // The acceptance: the snapshot gets Prefix and the owner's top-level caption and is pushed.
  void CloseWithSnapshot(int ModalResult, std::unique_ptr<TRVLCommand> &Command,
                         PObjectProperty *Property, const std::string &Prefix);

  TRVLSpinEdit *NewSpinEdit(const char *Name, double Min, double Max, int Decimals);
  TRVLEdit *NewEdit(const char *Name, double Min, double Max, const std::string &Format);
  QCheckBox *NewCheckBox(const char *Name, const QString &Caption);
  TRVLButtonEdit *NewButtonEdit(const char *Name);
  QLabel *NewLabel(const QString &Caption, const char *Name = nullptr);

private:
  QPushButton *FOk = nullptr;
  QPushButton *FCancel = nullptr;
  QPushButton *FHelp = nullptr;
  bool FKeyPreview = true;
};

// A file field's browse button: runs the component's open or save dialog (through the prompt
// service) on the field's text with the filter "All files(*.*)|*.*"; true with the chosen name
// shown in the field. Without a linked dialog nothing runs.
bool BrowsePopupFile(TRVLCustomPopupDialog *Dialog, bool Save, TRVLButtonEdit *Field);

} // namespace RVL
