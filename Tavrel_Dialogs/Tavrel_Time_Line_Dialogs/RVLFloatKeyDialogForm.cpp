#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialogForm.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLKeyFormSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <exception>

namespace RVL {
namespace {

// The kernel's bounds of a key value: the field offers all of it, so that OK on an untouched key
// never rewrites it.
constexpr double FloatKeyFormLimit = 20000000.0;

// The value in whole thousandths, cut toward zero.
double FloatKeyFormThousandths(double Value) { return std::trunc(Value * 1000.0); }

} // namespace

TRVLFloatKeyDialogForm::TRVLCommand::TRVLCommand(PFloatKey *AKey)
    : StoredValue(AKey != nullptr ? AKey->Value() : 0.0), Key(AKey) {}

TRVLFloatKeyDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLFloatKeyDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Object != nullptr || Optical != nullptr, "Object != NULL || Optical != NULL");
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  RVL_CHECK_TEXT(Controller != nullptr, "Dialog != NULL");
  RVL_CHECK_TEXT(Key != nullptr, "Key != NULL");
  const double Current = Key->Value();
  Key->SetValue(StoredValue);
  StoredValue = Current;
  if (Object != nullptr)
    Controller->NotifyChange(Object, Track);
  else
    Controller->NotifyChange(Optical, Track);
}

TRVLFloatKeyDialogForm::TRVLFloatKeyDialogForm(TRVLCustomKeyDialog *Dialog)
    : TRVLCustomKeyDialogForm(Dialog) {
  setObjectName(QStringLiteral("RVLFloatKeyDialogForm"));
  setWindowTitle(QStringLiteral("Float Key"));
  SetFixedDialogFrame(*this, 262, 87);
  Label1 = PlaceDialogLabel(this, "Label1", "Value", 13, 20);
  RVLEdit_Value = PlaceDialogEdit(this, "RVLEdit_Value", 49, 16, 85, -FloatKeyFormLimit,
                                  FloatKeyFormLimit, "0.0#####");
  BitBtn1 = PlaceDialogButton(this, "BitBtn1", "OK", 17, 54);
  BitBtn2 = PlaceDialogButton(this, "BitBtn2", "Cancel", 98, 54);
  BitBtn3 = PlaceDialogButton(this, "BitBtn3", "&Help", 179, 54);
  // A click on Cancel or Help leaves the focus in the field: leaving it would commit the typed
  // value, and Cancel must leave the key as it was.
  BitBtn2->setFocusPolicy(Qt::TabFocus);
  BitBtn3->setFocusPolicy(Qt::TabFocus);
  RVLEdit_Value->OnChanged = [this](QObject *) {
    RunDialogHandler([this] { RVLEdit_ValueChanged(); });
  };
  // The typed text is committed first, as leaving the field does; a changed value runs OK
  // through the field's event, and the click then has nothing left to apply.
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    RunDialogHandler([this] {
      if (Command != nullptr && RVLEdit_Value->ValidateInput() && Command != nullptr)
        BitBtn1Click();
    });
  });
  connect(BitBtn2, &QPushButton::clicked, this,
          [this] { RunDialogHandler([this] { BitBtn2Click(); }); });
  connect(BitBtn3, &QPushButton::clicked, this,
          [this] { RunDialogHandler([this] { BitBtn3Click(); }); });
  // F1 reaches the form whichever control has the focus.
  PreviewDialogKeys(*this, [this](int &KeyCode) { FormKeyDown(KeyCode); });
}

TRVLFloatKeyDialogForm::~TRVLFloatKeyDialogForm() { delete Command; }

void TRVLFloatKeyDialogForm::Edit(PKey *AKey) {
  Key = dynamic_cast<PFloatKey *>(AKey);
  RVL_CHECK_TEXT(Key != nullptr, "Key != NULL");
  RVLEdit_Value->SetValue(Key->Value());
  delete Command;
  Command = new TRVLCommand(Key);
}

void TRVLFloatKeyDialogForm::BitBtn1Click() {
  RVL_CHECK_TEXT(Command != nullptr, "Command != NULL");
  const double Before = Command->StoredValue;
  // What the kernel would store: compared before anything is written, so that a change too small
  // to count leaves the key as it was and no edit stays without its undo entry.
  const double After = std::clamp(RVLEdit_Value->Value(), -FloatKeyFormLimit, FloatKeyFormLimit);
  if (std::fabs(FloatKeyFormThousandths(Before) - FloatKeyFormThousandths(After)) <= 1.0) {
    delete Command;
    Command = nullptr;
    done(mrOk);
    return;
  }
  Key->SetValue(After);
  TRVLCommand *Pending = Command;
  Command = nullptr;
  try {
    PushCommand(Pending);
  } catch (const std::exception &Error) {
    // The undo buffer refused the command (and it is gone): the change is taken back.
    Key->SetValue(Before);
    done(mrCancel);
    PromptOk(Error.what(), -1);
    return;
  }
  NotifyChange();
  done(mrOk);
}

void TRVLFloatKeyDialogForm::BitBtn2Click() {
  delete Command;
  Command = nullptr;
  done(mrCancel);
}

void TRVLFloatKeyDialogForm::BitBtn3Click() {
  TRVLCustomKeyDialog *Dialog = Controller();
  if (Dialog != nullptr && Dialog->OnHelpContextCommand)
    Dialog->OnHelpContextCommand(std::string(), Dialog->HelpContext);
}

void TRVLFloatKeyDialogForm::FormKeyDown(int &KeyCode) {
  if (KeyCode != 112)
    return;
  KeyCode = 0;
  BitBtn3Click();
}

void TRVLFloatKeyDialogForm::FormClose() {
  delete Command;
  Command = nullptr;
}

void TRVLFloatKeyDialogForm::RVLEdit_ValueChanged() {
  if (Command != nullptr)
    BitBtn1Click();
}

// Esc and the close box press Cancel.
void TRVLFloatKeyDialogForm::reject() {
  RunDialogHandler([this] { BitBtn2Click(); });
}

void TRVLFloatKeyDialogForm::done(int Result) {
  TRVLCustomKeyDialogForm::done(Result);
  FormClose();
}

} // namespace RVL
