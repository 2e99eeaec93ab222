/*
 * Runs the window that scales and shifts the values of several float keys as one undo step. Edit
 * collects the keys and records their values in a command; OK writes the new values first and then
 * pushes that command, whose first Restore is therefore the undo. The form owns Command until OK
 * hands it over, and clears the pointer before done, because done ends in FormClose, which deletes
 * whatever Command still holds. Cancel, Esc and the close box drop the command and leave the keys
 * untouched.
 */
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeysDialogForm.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLKeyFormSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <cstddef>
#include <exception>

namespace RVL {

TRVLFloatKeysDialogForm::TRVLCommand::TRVLCommand(std::vector<PFloatKey *> &Keys) : FKeys(Keys) {
  for (PFloatKey *Key : FKeys)
    FOldKeysValues.push_back(Key->Value());
}

TRVLFloatKeysDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLFloatKeysDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Object != nullptr || Optical != nullptr, "Object != NULL || Optical != NULL");
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  RVL_CHECK_TEXT(Controller != nullptr, "Dialog != NULL");
  RVL_CHECK_TEXT(FKeys.size() == FOldKeysValues.size(), "FKeys.size() == FOldKeysValues.size()");
  for (std::size_t I = 0; I < FKeys.size(); ++I) {
    // Storing the replaced value turns the next run into the opposite step: a key at 5 with 2
    // stored goes back to 2 and keeps 5 for the redo.
    const double Current = FKeys[I]->Value();
    FKeys[I]->SetValue(FOldKeysValues[I]);
    FOldKeysValues[I] = Current;
  }
  if (Object != nullptr)
    Controller->NotifyChange(Object, Track);
  else
    Controller->NotifyChange(Optical, Track);
}

TRVLFloatKeysDialogForm::TRVLFloatKeysDialogForm(TRVLCustomKeysDialog *Dialog)
    : TRVLCustomKeysDialogForm(Dialog) {
  setObjectName(QStringLiteral("RVLFloatKeysDialogForm"));
  setWindowTitle(QStringLiteral("Float Keys"));
  SetFixedDialogFrame(*this, 262, 122);
  // The fields start clear of their captions' text.
  Label2 = PlaceDialogLabel(this, "Label2", "Factor:", 13, 20);
  RVLEdit_Factor =
      PlaceDialogEdit(this, "RVLEdit_Factor", 64, 16, 85, -10000000.0, 10000000.0, "0.0#####");
  // Factor 1 and offset 0 keep every value, so OK on untouched fields changes nothing.
  RVLEdit_Factor->SetValue(1.0);
  Label1 = PlaceDialogLabel(this, "Label1", "Offset:", 15, 51);
  RVLEdit_Offset =
      PlaceDialogEdit(this, "RVLEdit_Offset", 64, 47, 85, -10000000.0, 10000000.0, "0.0#####");
  RVLEdit_Offset->SetValue(0.0);
  BitBtn1 = PlaceDialogButton(this, "BitBtn1", "OK", 17, 89);
  BitBtn2 = PlaceDialogButton(this, "BitBtn2", "Cancel", 98, 89);
  BitBtn3 = PlaceDialogButton(this, "BitBtn3", "&Help", 179, 89);
  QWidget::setTabOrder(RVLEdit_Factor, RVLEdit_Offset);
  QWidget::setTabOrder(RVLEdit_Offset, BitBtn1);
  QWidget::setTabOrder(BitBtn1, BitBtn2);
  QWidget::setTabOrder(BitBtn2, BitBtn3);
  // Text typed but not yet committed counts, as leaving its field would commit it.
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    RunDialogHandler([this] {
      // A click with no command pending is ignored here, as BitBtn1Click would fail its check; a
      // field that fails validation stops OK and the window stays open.
      if (Command != nullptr && RVLEdit_Factor->ValidateInput() && RVLEdit_Offset->ValidateInput())
        BitBtn1Click();
    });
  });
  connect(BitBtn2, &QPushButton::clicked, this,
          [this] { RunDialogHandler([this] { BitBtn2Click(); }); });
  connect(BitBtn3, &QPushButton::clicked, this,
          [this] { RunDialogHandler([this] { BitBtn3Click(); }); });
  PreviewDialogKeys(*this, [this](int &KeyCode) { FormKeyDown(KeyCode); });
}

TRVLFloatKeysDialogForm::~TRVLFloatKeysDialogForm() { delete Command; }

void TRVLFloatKeysDialogForm::Edit(std::vector<PKey *> &Keys) {
  std::vector<PFloatKey *> Taken;
  for (PKey *Key : Keys) {
    // All keys are cast before FFloatKeys is touched, so a wrong key fails with the form's list
    // and command unchanged.
    auto *MyKey = dynamic_cast<PFloatKey *>(Key);
    RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
    Taken.push_back(MyKey);
  }
  FFloatKeys.insert(FFloatKeys.end(), Taken.begin(), Taken.end());
  delete Command;
  Command = new TRVLCommand(FFloatKeys);
}

void TRVLFloatKeysDialogForm::BitBtn1Click() {
  RVL_CHECK_TEXT(Command != nullptr, "Command != NULL");
  const double Factor = RVLEdit_Factor->Value();
  const double Offset = RVLEdit_Offset->Value();
  // In whole thousandths cut toward zero, the products formed in extended precision.
  const long double OffsetCount = std::trunc(1000.0L * static_cast<long double>(Offset));
  const long double FactorCount = std::trunc(1000.0L * static_cast<long double>(Factor));
  // An offset of 0.0015 counts as 1 and is ignored, 0.0025 counts as 2 and is applied; a factor of
  // 1.0025 counts as 1002, 2 away from 1000, and is applied.
  const bool Change = std::fabs(OffsetCount) > 1.0L || std::fabs(FactorCount - 1000.0L) > 1.0L;
  TRVLCommand *Pending = Command;
  Command = nullptr;
  if (!Change) {
    delete Pending;
    done(mrOk);
    return;
  }
  // Copied before the push, since a refused push takes Pending and its values with it.
  const std::vector<double> Before = Pending->FOldKeysValues;
  for (PFloatKey *Key : FFloatKeys)
    Key->SetValue(Key->Value() * Factor + Offset);
  try {
    PushCommand(Pending);
  } catch (const std::exception &Error) {
    // The undo buffer refused the command (and it is gone): the keys get their values back.
    for (std::size_t I = 0; I < FFloatKeys.size() && I < Before.size(); ++I)
      FFloatKeys[I]->SetValue(Before[I]);
    done(mrCancel);
    PromptOk(Error.what(), -1);
    return;
  }
  // Sent only once the push has succeeded; a refused change is taken back without it.
  NotifyChange();
  done(mrOk);
}

void TRVLFloatKeysDialogForm::BitBtn2Click() {
  delete Command;
  Command = nullptr;
  done(mrCancel);
}

void TRVLFloatKeysDialogForm::BitBtn3Click() {
  TRVLCustomKeysDialog *Dialog = Controller();
  if (Dialog != nullptr && Dialog->OnHelpContextCommand)
    Dialog->OnHelpContextCommand(std::string(), Dialog->HelpContext);
}

void TRVLFloatKeysDialogForm::FormKeyDown(int &KeyCode) {
  if (KeyCode != 112)
    return;
  KeyCode = 0;
  BitBtn3Click();
}

void TRVLFloatKeysDialogForm::FormClose() {
  delete Command;
  Command = nullptr;
}

void TRVLFloatKeysDialogForm::reject() {
  RunDialogHandler([this] { BitBtn2Click(); });
}

void TRVLFloatKeysDialogForm::done(int Result) {
  TRVLCustomKeysDialogForm::done(Result);
  FormClose();
}

} // namespace RVL
