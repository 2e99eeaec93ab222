#pragma once

// Recording doubles of a roll-up dialog, its form, a dialogs manager and an undo/redo manager,
// shared by the tests of the dialog framework.

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace DialogsTest {

inline constexpr auto Shape = PParameter::PInterface::pkShape;

using TLog = std::vector<std::string>;

// Frees the forms released with deleteLater(), as the event loop would.
inline void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A form with a line edit, a panel holding another line edit, a layer label that stays usable on
// a locked item and a button that stays disabled while unlocked, as the model-colour form keeps.
class TTestForm : public TRVLCustomObjectDialogForm {
public:
  TTestForm(TRVLCustomObjectDialog *Dialog, TLog &Log, int Height)
      : TRVLCustomObjectDialogForm(Dialog), FLog(Log) {
    resize(120, Height);
    auto *Edit = new QLineEdit(this);
    Edit->setObjectName("Edit_Value");
    Panel = new QFrame(this);
    Panel->setObjectName("Panel_Inner");
    Nested = new QLineEdit(Panel);
    Nested->setObjectName("Edit_Nested");
    auto *Label = new QLabel("Layer", this);
    Label->setObjectName("Label_Layer");
    auto *Button = new QPushButton("Edit layer", this);
    Button->setObjectName("Button_EditLayer");
    // Below the title strip.
    Edit->setGeometry(4, 18, 80, 18);
    Panel->setGeometry(90, 18, 60, 18);
    Panel->setFrameStyle(QFrame::Box);
    Nested->setGeometry(2, 2, 56, 14);
    Label->setGeometry(4, 38, 40, 16);
    Button->setGeometry(90, 38, 80, 18);
  }
  ~TTestForm() override { FLog.push_back("form freed"); }

  bool DisabledControlIfLocked(QWidget *Control) override {
    ++DisabledQueries;
    return TRVLCustomObjectDialogForm::DisabledControlIfLocked(Control) &&
           Control->objectName() != "Label_Layer";
  }
  bool EnabledControlIfUnlocked(QWidget *Control) override {
    return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control) &&
           Control->objectName() != "Button_EditLayer";
  }
  void Edit(PPersistent *Target) override {
    FLog.push_back("edit " + Name(Target));
    if (OnEdit)
      OnEdit(Target);
  }
  void Reload() override { FLog.push_back("reload"); }
  void DoOnChangeNotification(ChangeTypes Types) override {
    FLog.push_back(std::string("change") + (Types.Contains(ctFlags) ? " flags" : "") +
                   (Types.Contains(ctReferences) ? " references" : ""));
  }
  void ReloadParameters() override { FLog.push_back("reload parameters"); }

  static std::string Name(PPersistent *Target) {
    auto *Parameter = dynamic_cast<PFloatParameter *>(Target);
    return Parameter != nullptr ? Parameter->Interface().Caption() : std::string("?");
  }

  QFrame *Panel;
  QLineEdit *Nested;
  int DisabledQueries = 0;
  std::function<void(PPersistent *)> OnEdit;

private:
  TLog &FLog;
};

// An object dialog whose form is a TTestForm of a given height, or none.
class TTestDialog : public TRVLCustomObjectDialog {
public:
  TTestDialog(const QString &Name, TLog &Log, int FormHeight = 30)
      : FLog(Log), FFormHeight(FormHeight) {
    setObjectName(Name);
    Caption = Name;
  }

  TRVLCustomDialogForm *CreateDialogForm() override {
    FLog.push_back("create " + objectName().toStdString());
    if (!CreatesForm)
      return nullptr;
    auto *Form = new TTestForm(this, FLog, FFormHeight);
    if (OnFormCreated)
      OnFormCreated(Form);
    return Form;
  }
  void DoOnEditionTargetChanging() override { FLog.push_back("changing"); }
  TTestForm *Form() const { return static_cast<TTestForm *>(DialogForm()); }

  bool CreatesForm = true;
  std::function<void(TTestForm *)> OnFormCreated;

private:
  TLog &FLog;
  int FFormHeight;
};

// A dialogs manager that records what it is asked and only shows and hides the forms.
class TRecordingDialogsManager : public TRVLCustomDialogsManager {
public:
  explicit TRecordingDialogsManager(TLog &Log) : FLog(Log) {}
  ~TRecordingDialogsManager() override {
    for (TRVLCustomDialog *Dialog : std::vector<TRVLCustomDialog *>(FDialogs))
      Dialog->SetDialogsManager(nullptr);
  }
  void AddCustomDialog(TRVLCustomDialog *Dialog) override {
    if (Dialog->DialogsManager() == this)
      FDialogs.push_back(Dialog);
    else
      Dialog->SetDialogsManager(this);
  }
  void RemoveCustomDialog(TRVLCustomDialog *Dialog) override {
    if (Dialog->DialogsManager() == this)
      return Dialog->SetDialogsManager(nullptr);
    FDialogs.erase(std::remove(FDialogs.begin(), FDialogs.end(), Dialog), FDialogs.end());
  }
  void ShowDialogForm(TRVLCustomDialogForm *Form) override {
    FLog.push_back("show");
    // Inside the manager, which no test shows: the window is never shown.
    Form->setParent(this);
    Form->show();
  }
  void HideDialogForm(TRVLCustomDialogForm *Form) override {
    FLog.push_back("hide");
    Form->hide();
  }
  void DialogFormHeightChangeNotification(TRVLCustomDialogForm *) override {}

private:
  TLog &FLog;
  std::vector<TRVLCustomDialog *> FDialogs;
};

// An undo/redo manager that keeps what it is given and can be locked.
class TTestUndoRedo : public TRVLCustomUndoRedoManager {
public:
  bool GetLocked() const override { return Locked; }
  void PushCommand(TRVLCommand *Command) override { Held.emplace_back(Command); }
  // Undoes the last command as the real manager does: locked while it runs.
  void Undo() {
    Locked = true;
    Held.back()->Restore();
    Locked = false;
  }
  bool Locked = false;
  std::vector<std::unique_ptr<TRVLCommand>> Held;
};

} // namespace DialogsTest
} // namespace RVL
