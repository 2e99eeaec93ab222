/*
 * Pushes edit commands through the object, optical and object property dialogs and checks who ends
 * up owning them, then checks that dialog events reach their handlers with the right arguments. A
 * test command swaps a stored number with a "scene" variable, so one function both undoes and
 * redoes, and it reports through its Dialog pointer. Live-command counters show whether a command
 * was deleted or kept by the undo manager. Commands refer to variables of the test, so those must
 * still exist when the commands are destroyed.
 */
#include "RVLDialogsTestSupport.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLFinish.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalInterfaceInfo.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace DialogsTest;

// A command of any of the three families that swaps one number of the "scene" and reports
// through the dialog that pushed it, as concrete commands do.
template <class Base> class TSwapCommand : public Base {
public:
  // Old is the value from before the edit. The caller has already written the new value into
  // Scene, so construction changes nothing there.
  TSwapCommand(double &Scene, double Old, int &Alive, std::function<void(TSwapCommand &)> Notify)
      : FScene(Scene), FStored(Old), FAlive(Alive), FNotify(std::move(Notify)) {
    ++FAlive;
  }
  ~TSwapCommand() override { --FAlive; }
  void Restore() override {
    // Swapping keeps the replaced value for the next call. With Scene 2 and FStored 1, the first
    // call leaves 1 and 2, the second 2 and 1 again.
    std::swap(FScene, FStored);
    // Base is a template parameter, so its member is found only through this->. With no dialog the
    // number is still swapped, but nobody is told.
    if (this->Dialog != nullptr)
      FNotify(*this);
  }

private:
  double &FScene;
  // Whichever of the two values is not in the scene at the moment.
  double FStored;
  int &FAlive;
  std::function<void(TSwapCommand &)> FNotify;
};

class TOpticalDialog : public TRVLCustomOpticalDialog {
public:
  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
};

class TPropertyDialog : public TRVLCustomObjectPropertyPopupDialog {
public:
  TRVLCustomPopupDialogForm *CreateDialogForm() override { return nullptr; }
};

class TPropertyForm : public TRVLCustomObjectPropertyPopupDialogForm {
public:
  using TRVLCustomObjectPropertyPopupDialogForm::TRVLCustomObjectPropertyPopupDialogForm;
  // Empty because the tests only push through this form and never edit a property in it.
  void Edit(PPersistent *) override {}
};

// Runs each controller against each manager state. Without a manager the edit stays and the
// command is deleted. A locked manager makes the command restore itself before it is deleted, so
// Scene goes from 1 to 2 and back to 1 with one event. A free manager keeps the command alive and
// unrestored.
TEST(PushPathTest, CommandsAreDeletedRestoredOrRecordedAsTheManagerStands) {
  enum Manager_State { msNone, msLocked, msFree };
  struct Case {
    const char *Name;
    Manager_State State;
    double Scene;     // after the edit and the push
    std::size_t Held; // commands recorded
    int Alive;        // commands still existing
    int Events;       // change events (only a restoring command raises one)
  };
  const std::vector<Case> Cases = {
      {"no manager", msNone, 2, 0, 0, 0},
      {"locked", msLocked, 1, 0, 0, 1},
      {"free", msFree, 2, 1, 1, 0},
  };
  // The three controllers with their form-side push, each given the same edit.
  struct Family {
    const char *Name;
    std::function<void(TTestUndoRedo *, double &, int &, int &)> Edit;
  };
  TLog Log;
  const std::vector<Family> Families = {
      {"object",
       [&Log](TTestUndoRedo *Manager, double &Scene, int &Alive, int &Events) {
         TTestDialog Dialog("Dialog_Object", Log);
         Dialog.UndoRedoManager = Manager;
         Dialog.OnChange = [&Events](TRVLCustomDialog *, PObject *, ChangeTypes, bool) {
           ++Events;
         };
         Dialog.SetExpanded(true);
         PFloatParameter Target("T", PParameter::PInterface::pkShape);
         Dialog.SetEditionTarget(&Target);
         using TCommand = TSwapCommand<TRVLCustomObjectDialogForm::TRVLCommand>;
         Scene = 2; // applied, then pushed
         // The push takes over the command: nothing here deletes it, and Alive tells what became
         // of it.
         Dialog.Form()->PushCommand(new TCommand(
             Scene, 1, Alive, [](TCommand &C) { C.Dialog->NotifyChange(nullptr, {}, true); }));
         // Target is declared after Dialog and so is destroyed first; the dialog has to let go of
         // it before that. The released form lives on until the pending deletes are flushed.
         Dialog.SetEditionTarget(nullptr);
         FlushDeletes();
       }},
      {"optical",
       [](TTestUndoRedo *Manager, double &Scene, int &Alive, int &Events) {
         TOpticalDialog Dialog;
         Dialog.UndoRedoManager = Manager;
         Dialog.OnChange = [&Events](TRVLCustomDialog *, POptical *, ChangeTypes, bool) {
           ++Events;
         };
         using TCommand = TSwapCommand<TRVLCustomOpticalDialogForm::TRVLCommand>;
         Scene = 2;
         // Pushed on the dialog itself, as this family is tested without a form.
         Dialog.PushCommand(new TCommand(
             Scene, 1, Alive, [](TCommand &C) { C.Dialog->NotifyChange(nullptr, {}, true); }));
       }},
      {"object property",
       [](TTestUndoRedo *Manager, double &Scene, int &Alive, int &Events) {
         TPropertyDialog Dialog;
         Dialog.UndoRedoManager = Manager;
         Dialog.OnChange = [&Events](PObjectProperty *, bool) { ++Events; };
         // Declared after Dialog, so the form is destroyed while its dialog still exists.
         TPropertyForm Form(nullptr, &Dialog);
         using TCommand = TSwapCommand<TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand>;
         Scene = 2;
         Form.PushCommand(new TCommand(Scene, 1, Alive,
                                       [](TCommand &C) { C.Dialog->NotifyChange(nullptr, true); }));
       }},
  };
  for (const Family &F : Families)
    for (const Case &C : Cases) {
      SCOPED_TRACE(std::string(F.Name) + ", " + C.Name);
      TTestUndoRedo Manager;
      Manager.Locked = C.State == msLocked;
      double Scene = 1;
      int Alive = 0, Events = 0;
      F.Edit(C.State == msNone ? nullptr : &Manager, Scene, Alive, Events);
      EXPECT_EQ(Scene, C.Scene);
      EXPECT_EQ(Manager.Held.size(), C.Held);
      EXPECT_EQ(Alive, C.Alive);
      EXPECT_EQ(Events, C.Events);
      // Each held command decrements Alive when destroyed. Alive is declared after Manager and
      // would be gone before the manager's own destructor ran, so the commands must be released
      // here.
      Manager.Held.clear();
      EXPECT_EQ(Alive, 0);
    }
}

TEST(PushPathTest, AnUndoneCommandNotifiesThroughTheDialogThatPushedIt) {
  // The command that the manager destroys last counts itself in these: they outlive it.
  double Scene = 2;
  int Alive = 0;
  TLog Log;
  TTestUndoRedo Manager;
  TTestDialog Dialog("Dialog_Object", Log);
  Dialog.UndoRedoManager = &Manager;
  std::vector<bool> Redraws;
  Dialog.OnChange = [&Redraws](TRVLCustomDialog *Sender, PObject *, ChangeTypes Types,
                               bool Redraw) {
    EXPECT_TRUE(Types.Empty());
    EXPECT_NE(Sender, nullptr);
    Redraws.push_back(Redraw);
  };
  using TCommand = TSwapCommand<TRVLCustomObjectDialogForm::TRVLCommand>;
  Dialog.PushCommand(new TCommand(Scene, 1, Alive,
                                  [](TCommand &C) { C.Dialog->NotifyChange(nullptr, {}, true); }));
  EXPECT_TRUE(Redraws.empty()); // pushing raises nothing
  // The same command is restored twice: Scene goes from 2 to 1 and back to 2, with one
  // notification each time.
  Manager.Undo();
  Manager.Undo();
  EXPECT_EQ(Scene, 2);
  EXPECT_EQ(Redraws, std::vector<bool>({true, true}));
}

TEST(ObjectDialogEventsTest, EventsPassTheirArgumentsAndFormsWithoutControllerDoNothing) {
  TLog Log, Events;
  TTestDialog Dialog("Dialog_Object", Log);
  PFloatParameter Parameter("radius", PParameter::PInterface::pkShape);
  // Unassigned: nothing happens.
  Dialog.NotifyKeyChange(nullptr, nullptr);
  Dialog.RequestParameterPopupMenu(nullptr, Parameter, QPoint(1, 2));
  Dialog.OnKeyChange = [&Events](PObject *, PTrack *) { Events.push_back("key"); };
  Dialog.OnKeyCountChange = [&Events](PObject *, PTrack *) { Events.push_back("count"); };
  Dialog.OnRequestObjectSelection = [&Events](PObject *) { Events.push_back("object"); };
  Dialog.OnRequestOpticalSelection = [&Events](POptical *) { Events.push_back("optical"); };
  Dialog.OnRequestParameterPopupMenu = [&Events](PObject *, PParameter &P, const QPoint &At) {
    Events.push_back("menu " + P.Interface().Caption() + " " + std::to_string(At.x()) + "," +
                     std::to_string(At.y()));
  };
  Dialog.SetExpanded(true);
  Dialog.SetEditionTarget(&Parameter);
  TTestForm *Form = Dialog.Form();
  Form->NotifyKeyChange(nullptr, nullptr);
  Form->NotifyKeyCountChange(nullptr, nullptr);
  Form->RequestObjectSelection(nullptr);
  Form->RequestOpticalSelection(nullptr);
  Form->RequestParameterPopupMenu(nullptr, Parameter, QPoint(3, 4));
  EXPECT_EQ(Events, TLog({"key", "count", "object", "optical", "menu radius 3,4"}));
  // With a dialog attached, it is the null command that fails the check.
  EXPECT_THROW(Form->PushCommand(static_cast<TRVLCustomObjectDialogForm::TRVLCommand *>(nullptr)),
               EAssertionFailed);
  // Released by its dialog, a form forwards nothing and refuses to push.
  QPointer<TTestForm> Released = Form;
  Dialog.SetEditionTarget(nullptr);
  ASSERT_NE(Released, nullptr);
  Released->RequestObjectSelection(nullptr);
  // Still the five events from before the release.
  EXPECT_EQ(Events.size(), 5u);
  EXPECT_EQ(Released->GetFrameOnEdition(), -1);
  EXPECT_TRUE(Released->GetTextureAxisVisibility());
  EXPECT_EQ(Released->GetSupportedImagesFilter(), QString());
  try {
    // The command is null here too, so the message is compared to show that the missing dialog is
    // what gets reported.
    Released->PushCommand(static_cast<TRVLCustomObjectDialogForm::TRVLCommand *>(nullptr));
    ADD_FAILURE() << "a released form pushed";
  } catch (const EAssertionFailed &Failure) {
    // rfind with position 0 matches only at the start, so whatever follows the quoted condition in
    // the message is ignored.
    EXPECT_EQ(std::string(Failure.what()).rfind("Debug Assertion Failed: 'FDialog != NULL'", 0),
              0u);
  }
  FlushDeletes();
}

const POpticalInterfaceInfo &FinishInfo() {
  // Built on the first call and kept until the program ends, so it outlives every finish made from
  // it.
  static const POpticalInterfaceInfo Info = [] {
    POpticalInterfaceInfoInitStruct Init;
    Init.DefaultName = "Finish";
    Init.Caption = "Finish";
    return POpticalInterfaceInfo(Init);
  }();
  return Info;
}

TEST(OpticalDialogTest, UnevaluateAndNotifyChangeChecksItsOpticalAndNotifies) {
  TOpticalDialog Dialog;
  auto Finish = std::make_unique<PFinish>(FinishInfo());
  std::vector<POptical *> Changed;
  Dialog.OnChange = [&Changed](TRVLCustomDialog *, POptical *Optical, ChangeTypes Types, bool) {
    EXPECT_TRUE(Types.Contains(ctReferences));
    Changed.push_back(Optical);
  };
  Dialog.UnevaluateAndNotifyChange(Finish.get(), {ctReferences}, true);
  EXPECT_EQ(Changed, std::vector<POptical *>({Finish.get()}));
  try {
    Dialog.UnevaluateAndNotifyChange(nullptr, {}, false);
    ADD_FAILURE() << "no check failed";
  } catch (const EAssertionFailed &Failure) {
    EXPECT_EQ(std::string(Failure.what()).rfind("Debug Assertion Failed: 'Optical != NULL'", 0),
              0u);
  }
  // The null optical was refused before OnChange was reached, so the count stays at one.
  EXPECT_EQ(Changed.size(), 1u);
  std::vector<const PRenderRequestInfo *> Requests;
  Dialog.OnRequestRenderOptical = [&Requests, &Dialog](QObject *Sender,
                                                       const PRenderRequestInfo &Info) {
    EXPECT_EQ(Sender, &Dialog);
    Requests.push_back(&Info);
  };
  const auto &Info = *reinterpret_cast<const PRenderRequestInfo *>(&Dialog);
  Dialog.RequestRender(Info);
  // Comparing addresses shows that the handler receives the very object given to RequestRender,
  // not a copy.
  EXPECT_EQ(Requests, std::vector<const PRenderRequestInfo *>({&Info}));
  // An image list that goes is forgotten.
  auto *Patterns = new TRVLImageList();
  Dialog.PatternImageList = Patterns;
  // The test deletes the list while the dialog still refers to it; the dialog's pointer must then
  // read as null.
  delete Patterns;
  EXPECT_EQ(Dialog.PatternImageList, nullptr);
}

} // namespace
} // namespace RVL
