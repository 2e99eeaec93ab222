#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"

#include <vector>

class QLabel;
class QPushButton;

namespace RVL {

class PFloatKey;
class TRVLEdit;

// The window of the float keys dialog: every chosen key's value v becomes v x Factor + Offset
// when OK is pressed, as one command; fields that change values by at most one thousandth change
// nothing.
class TAVREL3D_CONTROLS_API TRVLFloatKeysDialogForm : public TRVLCustomKeysDialogForm {
  Q_OBJECT

public:
  // Swaps the keys' values with the stored ones on each run; the first run is the undo.
  class TAVREL3D_CONTROLS_API TRVLCommand : public TRVLCustomKeysDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(std::vector<PFloatKey *> &Keys);
    ~TRVLCommand() override;
    void Restore() override;

    std::vector<PFloatKey *> FKeys; // not owned
    std::vector<double> FOldKeysValues;
  };

  explicit TRVLFloatKeysDialogForm(TRVLCustomKeysDialog *Dialog);
  ~TRVLFloatKeysDialogForm() override;

  // Takes the keys in the order given; fails "MyKey != NULL" for a key that is not a float key.
  void Edit(std::vector<PKey *> &Keys) override;

  void FormClose();
  // F1 (112) is taken (Key becomes 0) and runs Help.
  void FormKeyDown(int &Key);
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();

  void reject() override;
  void done(int Result) override;

  QLabel *Label1;
  QLabel *Label2;
  TRVLEdit *RVLEdit_Factor;
  TRVLEdit *RVLEdit_Offset;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;

  std::vector<PFloatKey *> FFloatKeys;
  TRVLCommand *Command = nullptr;
};

} // namespace RVL
