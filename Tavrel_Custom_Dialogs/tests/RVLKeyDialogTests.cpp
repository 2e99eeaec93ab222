// The key and keys dialogs on real keys of an animated parameter: placement, the state after each
// run, the commands' descriptions, a missing undo/redo manager, and edits that fail.

#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace RVL {
namespace {

const PTrackInterfaceInfo &KeyTrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, nullptr, nullptr});
  return Info;
}

// Keeps what it is given and owns it.
class TRecordingManager : public TRVLCustomUndoRedoManager {
public:
  bool GetLocked() const override { return false; }
  // Takes ownership, so the commands outlive the edit and can be inspected once the dialog has
  // closed.
  void PushCommand(TRVLCommand *Command) override { Commands.emplace_back(Command); }
  std::vector<std::unique_ptr<TRVLCommand>> Commands;
};

// Restore() does nothing: the tests look at the fields and the description the command has after
// PushCommand(), not at an undo.
class TKeyCommand : public TRVLCustomKeyDialogForm::TRVLCommand {
public:
  void Restore() override {}
};

class TKeysCommand : public TRVLCustomKeysDialogForm::TRVLCommand {
public:
  void Restore() override {}
};

// A form that the test's script drives once the modal loop runs, and then closes.
template <class Base, class Target> class TScriptedForm : public Base {
public:
  using Base::Base;
  // Runs before the modal loop starts. The zero timer queues the script, which therefore runs once
  // the loop processes events, and accept() then ends the loop; without it the dialog's Edit()
  // would not return by itself. The throw comes first, so a failing edit leaves no timer behind.
  void Edit(Target Keys) override {
    Edited = Keys;
    if (ThrowInEdit)
      throw std::runtime_error("no key today");
    QTimer::singleShot(0, this, [this] {
      if (Script)
        Script(*this);
      this->accept();
    });
  }
  // An optional cannot hold a reference, so the reference is stripped: the key form stores the
  // pointer, the keys form a copy of the vector.
  std::optional<std::remove_reference_t<Target>> Edited;
  std::function<void(TScriptedForm &)> Script;
  bool ThrowInEdit = false;
};

using TKeyForm = TScriptedForm<TRVLCustomKeyDialogForm, PKey *>;
using TKeysForm = TScriptedForm<TRVLCustomKeysDialogForm, std::vector<PKey *> &>;

class TKeyDialog : public TRVLCustomKeyDialog {
public:
  // The switches are copied into the form as it is made, so a change to Script or ThrowInEdit
  // takes effect from the next edit on.
  TRVLCustomKeyDialogForm *CreateDialogForm() override {
    if (ThrowInCreate)
      throw std::runtime_error("no form today");
    auto *Form = new TKeyForm(this);
    Form->resize(200, 100);
    Form->Script = Script;
    Form->ThrowInEdit = ThrowInEdit;
    return Form;
  }
  std::string GetKeyValue(PKey *) override { return "1"; }
  std::function<void(TKeyForm &)> Script;
  bool ThrowInCreate = false;
  bool ThrowInEdit = false;
};

class TKeysDialog : public TRVLCustomKeysDialog {
public:
  TRVLCustomKeysDialogForm *CreateDialogForm() override {
    auto *Form = new TKeysForm(this);
    Form->resize(200, 100);
    Form->Script = Script;
    return Form;
  }
  std::function<void(TKeysForm &)> Script;
};

// A box whose length along x has keys at frames 0 and 10, and a named pigment.
struct TAnimatedBox {
  TAnimatedBox() {
    SceneFileTest::InstallFactories();
    Box.reset(SceneFileTest::CreateModel<PBox>(idBox, "Crate"));
    auto *Track = new PFloatTrack(KeyTrackInfo());
    Box->LengthX().SetTrack(Track);
    // The sequence has to be on the track before the values are set, so that these become keys: 1
    // at frame 0 and 2 at frame 10.
    Track->SetSequence(new PFloatSequence());
    Box->LengthX().SetValue(1, 0);
    Box->LengthX().SetValue(2, 10);
    // The pigment gets no track of its own here; the tests pair it with the box's track, which is
    // why a description can name a length and a pigment together.
    Pigment.reset(TestSupport::CreateOptical<PPigment>(idPigment, "Gold"));
  }
  PTrack *Track() const { return Box->LengthX().Track(); }
  PKey *Key(int Frame) const { return Track()->Sequence()->GetKey(Frame); }

  std::unique_ptr<PBox> Box;
  std::unique_ptr<PPigment> Pigment;
};

// Returns the message of a failed check. If no check fails, the text lacks the condition, find()
// gives npos and the caller's EXPECT_NE fails. Exceptions of other types pass through.
std::string CheckText(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return Error.what();
  }
  return "";
}

TEST(KeyDialogPlacement, ClampsToZeroThenMovesOntoTheMonitor) {
  const QSize Size(200, 100);
  const QRect Left(0, 0, 1920, 1080), Right(1920, 0, 1280, 1024);
  // With a 200 by 100 form, (1800, 1000) on the left monitor ends at x = 1920 - 200 = 1720 and y =
  // 1080 - 100 = 980; on the right one the limit for x is 1920 + 1280 - 200 = 3000. On the 100 by
  // 50 monitor the right edge would ask for x = 100 - 200 = -100, and the left edge wins with 0.
  // Without a monitor only the clamp to zero applies.
  const struct {
    QPoint P;
    std::optional<QRect> Monitor;
    QPoint Placed;
  } Cases[] = {
      {{100, 200}, Left, {100, 200}},
      {{-50, -20}, Left, {0, 0}},
      {{-50, 500}, std::nullopt, {0, 500}},
      {{1800, 1000}, Left, {1720, 980}},  // right and bottom edges onto the monitor's
      {{3100, 1000}, Right, {3000, 924}}, // on the second monitor
      {{2000, 50}, Right, {2000, 50}},
      {{10, 10}, Right, {1920, 10}}, // left of the nearest monitor: onto its left edge
      {{5000, 5000}, std::nullopt, {5000, 5000}},
      {{0, 0}, QRect(0, 0, 100, 50), {0, 0}}, // larger than the monitor: its top-left corner
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.P.x() << "," << Case.P.y());
    EXPECT_EQ(PlaceKeyDialogForm(Case.P, Size, Case.Monitor), Case.Placed);
  }
}

TEST(KeyDialog, EditsRunModallyAndLeaveNoStateBehind) {
  TAnimatedBox F;
  TRecordingManager Manager;
  TKeyDialog Dialog;
  Dialog.UndoRedoManager = &Manager;
  std::vector<std::string> Seen;
  // Called from within Dialog.Edit() while the form is open, so the state checked here is that of
  // the running edit.
  Dialog.Script = [&](TKeyForm &Form) {
    Seen.push_back(Form.isModal() && Form.parent() == nullptr ? "modal" : "?");
    EXPECT_EQ(Dialog.DialogForm(), &Form);
    EXPECT_EQ(Dialog.EditionTarget(), *Form.Edited);
    EXPECT_EQ(Dialog.Track(), F.Track());
    EXPECT_GE(Form.pos().x(), 0);
    EXPECT_GE(Form.pos().y(), 0);
    Form.PushCommand(new TKeyCommand);
    Form.NotifyChange();
  };
  std::vector<std::string> Events;
  Dialog.OnObjectKeyChange = [&](PObject *Object, PTrack *Track) {
    Events.push_back("object " + Object->Interface().Caption() + (Track == F.Track() ? "" : "?"));
  };
  Dialog.OnOpticalKeyChange = [&](POptical *Optical, PTrack *) {
    Events.push_back("optical " + Optical->Interface().Caption());
  };
  Dialog.Edit(F.Box.get(), F.Track(), F.Key(10), QPoint(-40, 30));
  // Two optical edits in a row: each clears what it set.
  Dialog.Edit(F.Pigment.get(), F.Track(), F.Key(0), QPoint(10, 10));
  // The third edit runs no script and pushes no command, so Seen, Commands and Events all stay at
  // two entries.
  Dialog.Script = nullptr;
  Dialog.Edit(F.Pigment.get(), F.Track(), F.Key(10), QPoint(10, 10));
  EXPECT_EQ(Seen, (std::vector<std::string>{"modal", "modal"}));
  // Nothing of the finished edits may remain, as a leftover object would trip the check for a
  // running edit when the next one starts.
  EXPECT_EQ(Dialog.Object(), nullptr);
  EXPECT_EQ(Dialog.Optical(), nullptr);
  EXPECT_EQ(Dialog.Track(), nullptr);
  EXPECT_EQ(Dialog.EditionTarget(), nullptr);
  EXPECT_EQ(Dialog.DialogForm(), nullptr);

  const std::string Parameter = F.Box->LengthX().Interface().Caption();
  ASSERT_EQ(Manager.Commands.size(), 2u);
  EXPECT_EQ(Manager.Commands[0]->Description(),
            "Edit key for track " + Parameter + " for object " + F.Box->Interface().Caption());
  EXPECT_EQ(Manager.Commands[1]->Description(), "Edit key for track " + Parameter +
                                                    " for attribute " +
                                                    F.Pigment->Interface().Caption());
  auto *First = static_cast<TKeyCommand *>(Manager.Commands[0].get());
  EXPECT_EQ(First->Controller, &Dialog);
  EXPECT_EQ(First->Object, F.Box.get());
  EXPECT_EQ(First->Optical, nullptr);
  EXPECT_EQ(First->Track, F.Track());
  EXPECT_EQ(Events, (std::vector<std::string>{"object " + F.Box->Interface().Caption(),
                                              "optical " + F.Pigment->Interface().Caption()}));
  // The commands notify after the dialog has closed.
  Dialog.NotifyChange(F.Box.get(), F.Track());
  // Two events come from the edits and one from this call, which names its object and so needs no
  // running edit.
  EXPECT_EQ(Events.size(), 3u);
  // The cast picks the object overload; a bare nullptr would fit the optical one too.
  EXPECT_NE(CheckText([&] {
              Dialog.NotifyChange(static_cast<PObject *>(nullptr), F.Track());
            }).find("'Object != NULL'"),
            std::string::npos);
  // The call without arguments relies on the object or optical of the running edit, and none is
  // running.
  EXPECT_NE(CheckText([&] { Dialog.NotifyChange(); }).find("FObject != NULL || FOptical != NULL"),
            std::string::npos);
}

TEST(KeyDialog, WithoutAManagerTheCommandIsFreedAndTheWindowStillNotified) {
  TAnimatedBox F;
  TKeyDialog Dialog;
  int Notified = 0;
  Dialog.OnObjectKeyChange = [&](PObject *, PTrack *) { ++Notified; };
  Dialog.Script = [](TKeyForm &Form) {
    // Freed at once: a leak here fails under the leak checker.
    Form.PushCommand(new TKeyCommand);
    // Notification does not depend on the undo/redo manager, which is left unset here.
    Form.NotifyChange();
  };
  Dialog.Edit(F.Box.get(), F.Track(), F.Key(0), QPoint(0, 0));
  EXPECT_EQ(Notified, 1);
  // A form without a controller frees the command itself.
  TKeyForm Orphan(nullptr);
  Orphan.PushCommand(new TKeyCommand);
  Orphan.NotifyChange();
}

// An edit that fails while the form is made or loaded, or on a check after the key is stored,
// leaves the dialog ready for the next edit. (The modal loop itself passes no exception on: Qt
// does not carry exceptions through its event loop.)
TEST(KeyDialog, AFailedEditClearsItsStateSoTheNextEditWorks) {
  TAnimatedBox F;
  // 0 throws while the form is made, 1 while it loads the key, and 2 passes a null track that a
  // check refuses.
  for (int Failure : {0, 1, 2}) {
    SCOPED_TRACE(Failure);
    TKeyDialog Dialog;
    Dialog.ThrowInCreate = Failure == 0;
    Dialog.ThrowInEdit = Failure == 1;
    if (Failure == 2) {
      EXPECT_NE(CheckText([&] {
                  Dialog.Edit(F.Box.get(), nullptr, F.Key(0), QPoint());
                }).find("'Track != NULL'"),
                std::string::npos);
    } else {
      EXPECT_THROW(Dialog.Edit(F.Box.get(), F.Track(), F.Key(0), QPoint()), std::runtime_error);
    }
    EXPECT_EQ(Dialog.Object(), nullptr);
    EXPECT_EQ(Dialog.Track(), nullptr);
    EXPECT_EQ(Dialog.EditionTarget(), nullptr);
    EXPECT_EQ(Dialog.DialogForm(), nullptr);
    Dialog.ThrowInCreate = Dialog.ThrowInEdit = false;
    bool Ran = false;
    Dialog.Script = [&Ran](TKeyForm &) { Ran = true; };
    Dialog.Edit(F.Pigment.get(), F.Track(), F.Key(10), QPoint());
    // Ran is set only from inside the modal loop, so it shows that the second edit really opened
    // its form.
    EXPECT_TRUE(Ran);
    EXPECT_EQ(Dialog.Optical(), nullptr);
  }
}

TEST(KeyDialog, ChecksOfAnEditAndOfACommand) {
  TAnimatedBox F;
  TKeyDialog Dialog;
  EXPECT_NE(CheckText([&] {
              Dialog.Edit(F.Box.get(), F.Track(), nullptr, QPoint());
            }).find("'Target != NULL'"),
            std::string::npos);
  EXPECT_NE(CheckText([&] {
              Dialog.Edit(static_cast<POptical *>(nullptr), F.Track(), F.Key(0), QPoint());
            }).find("'FOptical != NULL'"),
            std::string::npos);
  // A nested edit while one runs fails, and leaves the running one intact.
  std::string Nested;
  Dialog.Script = [&](TKeyForm &) {
    // Caught inside the script, because an exception must not travel through Qt's event loop.
    // FObject is still set by the outer edit, and that is what the check refuses.
    Nested = CheckText([&] { Dialog.Edit(F.Box.get(), F.Track(), F.Key(0), QPoint()); });
    EXPECT_EQ(Dialog.Object(), F.Box.get());
  };
  Dialog.Edit(F.Box.get(), F.Track(), F.Key(10), QPoint());
  EXPECT_NE(Nested.find("'FObject == NULL'"), std::string::npos);
  // A command for a track that belongs to no parameter.
  PFloatTrack Loose(KeyTrackInfo());
  std::string Loosed;
  Dialog.Script = [&](TKeyForm &Form) {
    Loosed = CheckText([&] { Form.PushCommand(new TKeyCommand); });
  };
  // The edit itself opens with the loose track; the check fails only in PushCommand(), where the
  // track's parameter is needed.
  Dialog.Edit(F.Box.get(), &Loose, F.Key(10), QPoint());
  EXPECT_NE(Loosed.find("'FTrack->Interface().Parent() != NULL'"), std::string::npos);
}

TEST(KeysDialog, EditsSeveralKeysAndKeepsThemUntilTheNextEdit) {
  TAnimatedBox F;
  TRecordingManager Manager;
  TKeysDialog Dialog;
  Dialog.UndoRedoManager = &Manager;
  std::vector<PKey *> Loaded;
  Dialog.Script = [&](TKeysForm &Form) {
    Loaded = *Form.Edited;
    Form.PushCommand(new TKeysCommand);
  };
  std::vector<PKey *> Keys{F.Key(0), F.Key(10)};
  Dialog.Edit(F.Pigment.get(), F.Track(), Keys, QPoint(5, 5));
  EXPECT_EQ(Loaded, Keys);
  // Unlike the optical, the track and the form, the keys stay after the edit closes.
  EXPECT_EQ(Dialog.Keys(), Keys);
  EXPECT_EQ(Dialog.Optical(), nullptr);
  EXPECT_EQ(Dialog.Track(), nullptr);
  EXPECT_EQ(Dialog.DialogForm(), nullptr);
  ASSERT_EQ(Manager.Commands.size(), 1u);
  EXPECT_EQ(Manager.Commands[0]->Description(),
            "Edit keys for track " + F.Box->LengthX().Interface().Caption() + " for attribute " +
                F.Pigment->Interface().Caption());
  std::vector<PKey *> None;
  EXPECT_NE(
      CheckText([&] { Dialog.Edit(F.Box.get(), F.Track(), None, QPoint()); }).find("'Keys.size()'"),
      std::string::npos);
  // An edit refused for its empty list has to leave no object set either, or the next Edit() would
  // take it for a running one.
  EXPECT_EQ(Dialog.Object(), nullptr);
  Dialog.Script = nullptr;
  // Goes through with the same keys after the refused edit; with no script the form closes at
  // once.
  Dialog.Edit(F.Box.get(), F.Track(), Keys, QPoint());
}

} // namespace
} // namespace RVL
