#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"

class QLabel;
class QPushButton;

namespace RVL {

class PFloatKey;
class TRVLEdit;

// The window of the float key dialog: one value field and the buttons OK, Cancel and Help. OK
// (or Enter in the field) writes the typed value into the key and records the change as one
// command; a change of at most one thousandth writes nothing and records nothing.
class TAVREL3D_CONTROLS_API TRVLFloatKeyDialogForm : public TRVLCustomKeyDialogForm {
  Q_OBJECT

public:
  // Swaps the key's value with the stored one on each run; the first run is the undo, as the
  // form writes the new value itself before it hands the command on.
  class TAVREL3D_CONTROLS_API TRVLCommand : public TRVLCustomKeyDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PFloatKey *AKey);
    ~TRVLCommand() override;
    void Restore() override;

    double StoredValue;
    PFloatKey *Key; // not owned
  };

  explicit TRVLFloatKeyDialogForm(TRVLCustomKeyDialog *Dialog);
  ~TRVLFloatKeyDialogForm() override;

  // Loads the key; fails "Key != NULL" for anything but a float key.
  void Edit(PKey *AKey) override;

  void FormClose();
  // F1 (112) is taken (Key becomes 0) and runs Help.
  void FormKeyDown(int &Key);
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void RVLEdit_ValueChanged();

  void reject() override;
  void done(int Result) override;

  QLabel *Label1;
  TRVLEdit *RVLEdit_Value;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;

  PFloatKey *Key = nullptr;
  TRVLCommand *Command = nullptr;
};

} // namespace RVL
