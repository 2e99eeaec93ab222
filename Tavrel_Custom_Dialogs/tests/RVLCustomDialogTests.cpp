/*
 * Pins down the calls a roll-up dialog makes on its form and its manager as its target, expansion
 * and lock change. The test dialog, its form and the recording manager append to one shared log,
 * which a step drains with Take and compares as a whole, so an extra, missing or reordered call
 * fails. Forms are freed by deferred deletion, so a test runs FlushDeletes before it expects a
 * form to be gone. The remaining tests cover the host queries, the images filter and the
 * registration with a manager.
 */
#include "RVLDialogsTestSupport.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace RVL {
namespace {

using namespace DialogsTest;
using DialogsTest::Shape;

// A, B and C serve as edition targets; the tests rely on their identity and on the names that
// appear in the log.
class CustomDialogTest : public ::testing::Test {
protected:
  // The dialogs are locals of the test body and are gone by now, but their forms may still await
  // deletion. Running it here lets the forms write to Log while it exists.
  void TearDown() override { FlushDeletes(); }

  // The log since the last call.
  TLog Take() {
    TLog Taken;
    // The swap empties Log in place, so the references that the dialogs hold to it stay good.
    Taken.swap(Log);
    return Taken;
  }

  TLog Log;
  // Held by pointer: a parameter's destructor may throw, a fixture's may not.
  std::unique_ptr<PFloatParameter> PA = std::make_unique<PFloatParameter>("A", Shape);
  std::unique_ptr<PFloatParameter> PB = std::make_unique<PFloatParameter>("B", Shape);
  std::unique_ptr<PFloatParameter> PC = std::make_unique<PFloatParameter>("C", Shape);
  // Members are initialised in declaration order, so these references must stay below the pointers
  // they dereference.
  PFloatParameter &A = *PA, &B = *PB, &C = *PC;
};

TEST_F(CustomDialogTest, TargetAndExpansionSequencesInAWindowNeverShown) {
  TRecordingDialogsManager Manager(Log);
  TTestDialog Dialog("Dialog_Sphere", Log);
  Dialog.SetDialogsManager(&Manager);
  // Locks B alone and logs each question, so the log also shows when the lock is asked for.
  Dialog.OnGetLocked = [this](TRVLCustomDialog *, PPersistent *Target, bool &Locked) {
    Locked = Target == &B;
    Log.push_back("locked? " + TTestForm::Name(Target));
  };

  Dialog.SetEditionTarget(nullptr); // unbound: nothing
  EXPECT_TRUE(Take().empty());

  Dialog.SetEditionTarget(&A); // collapsed: bound without form
  EXPECT_EQ(Take(), TLog({"changing"}));
  EXPECT_EQ(Dialog.DialogForm(), nullptr);

  Dialog.SetExpanded(true);
  // The form is created, shown and loaded before the lock is asked for, so the lock acts on a form
  // that already has its contents.
  EXPECT_EQ(Take(), TLog({"create Dialog_Sphere", "show", "edit A", "locked? A"}));
  ASSERT_NE(Dialog.Form(), nullptr);
  EXPECT_TRUE(Dialog.Form()->Visible());
  EXPECT_FALSE(Dialog.Form()->isVisible()); // no window was ever shown

  Dialog.SetEditionTarget(&A); // the same item: no change announced, still loaded and locked
  EXPECT_EQ(Take(), TLog({"edit A", "locked? A"}));

  Dialog.SetEditionTarget(&B);
  EXPECT_EQ(Take(), TLog({"changing", "edit B", "locked? B"}));
  EXPECT_TRUE(Dialog.Form()->GetLocked());

  Dialog.SetExpanded(false); // hidden, kept
  EXPECT_EQ(Take(), TLog({"hide"}));
  // A QPointer turns null when its widget is destroyed, which tells a form that was merely dropped
  // from one really freed.
  QPointer<TRVLCustomDialogForm> Kept = Dialog.DialogForm();
  ASSERT_NE(Kept, nullptr);
  EXPECT_FALSE(Kept->Visible());

  Dialog.SetEditionTarget(&C); // rebound while collapsed: the kept form goes
  EXPECT_EQ(Take(), TLog({"changing"}));
  // The dialog lets go of the form at once, while the object lives on until the deferred deletion
  // runs. That is why Kept is tested after the flush.
  EXPECT_EQ(Dialog.DialogForm(), nullptr);
  FlushDeletes();
  EXPECT_EQ(Kept, nullptr);
  EXPECT_EQ(Take(), TLog({"form freed"}));

  Dialog.SetExpanded(true);
  EXPECT_EQ(Take(), TLog({"create Dialog_Sphere", "show", "edit C", "locked? C"}));

  Dialog.DialogForm()->hide(); // hidden already: the manager is not asked again
  Dialog.SetEditionTarget(nullptr);
  FlushDeletes();
  // Unbinding announces no change: neither this log nor the last one has a "changing" for the null
  // target.
  EXPECT_EQ(Take(), TLog({"form freed"}));
  EXPECT_EQ(Dialog.EditionTarget(), nullptr);

  Dialog.SetEditionTarget(&A);
  Dialog.SetEditionTarget(nullptr); // a shown form is hidden through the manager
  FlushDeletes();
  // The dialog is still expanded, so this binding creates the form before it announces the change,
  // unlike the first binding above, which was made collapsed and logged just "changing".
  EXPECT_EQ(Take(), TLog({"create Dialog_Sphere", "changing", "show", "edit A", "locked? A", "hide",
                          "form freed"}));
}

TEST_F(CustomDialogTest, AFormlessDialogStaysUnboundAndChecksGuardTheSequence) {
  TTestDialog Dialog("Dialog_Box", Log);
  Dialog.CreatesForm = false;
  Dialog.SetExpanded(true);
  // Expanded and unbound, the dialog asks for its form first. CreatesForm is false, so none comes
  // and the binding is given up before "changing" is logged; the target stays null.
  Dialog.SetEditionTarget(&A);
  EXPECT_EQ(Dialog.EditionTarget(), nullptr);
  EXPECT_EQ(Take(), TLog({"create Dialog_Box"}));

  // Runs Call and demands an assertion whose message starts with the given condition. rfind with
  // position 0 can match only at the start, so whatever follows the condition in the message is
  // not compared.
  const auto ExpectCheck = [](const std::function<void()> &Call, const std::string &Text) {
    try {
      Call();
      ADD_FAILURE() << "no check failed: " << Text;
    } catch (const EAssertionFailed &Failure) {
      EXPECT_EQ(std::string(Failure.what()).rfind("Debug Assertion Failed: '" + Text + "'", 0), 0u)
          << Failure.what();
    }
  };
  ExpectCheck([&] { Dialog.Reload(); }, "FEditionTarget != NULL");
  // Without a form a change notification does nothing, bound or not.
  Dialog.DoOnChangeNotification({ctFlags});
  Dialog.CreatesForm = true;
  Dialog.SetEditionTarget(&A);
  // The failed attempt left nothing bound, so the same target counts as a change now. There is no
  // "show" without a manager and no "locked?" without a handler.
  EXPECT_EQ(Take(), TLog({"create Dialog_Box", "changing", "edit A"}));
}

TEST_F(CustomDialogTest, NotificationsReachTheFormAndFlagsReapplyTheLock) {
  TTestDialog Dialog("Dialog_Light", Log);
  bool Locked = false;
  // Captured by reference, so the test can flip the answer between two notifications.
  Dialog.OnGetLocked = [&Locked](TRVLCustomDialog *, PPersistent *, bool &L) { L = Locked; };
  Dialog.DoOnChangeNotification({ctFlags}); // no form
  Dialog.ReloadParameters();
  EXPECT_TRUE(Take().empty());

  Dialog.SetExpanded(true);
  Dialog.SetEditionTarget(&A);
  // Discards the entries of creating and loading the form, so that the last comparison starts with
  // the notifications.
  Take();
  Locked = true;
  // The handler already answers true, yet a change of references must not ask it; the lock follows
  // on ctFlags below.
  Dialog.DoOnChangeNotification({ctReferences});
  EXPECT_FALSE(Dialog.Form()->GetLocked());
  Dialog.DoOnChangeNotification({ctFlags});
  EXPECT_TRUE(Dialog.Form()->GetLocked());
  Dialog.ReloadParameters();
  Locked = false;
  // A reload asks for the lock again as well, which is how the form becomes unlocked without a
  // ctFlags notification.
  Dialog.Reload();
  EXPECT_FALSE(Dialog.Form()->GetLocked());
  EXPECT_EQ(Take(), TLog({"change references", "change flags", "reload parameters", "reload"}));
}

// Locking visits the direct children of the form and asks a virtual-style hook for each whether to
// disable it, so a control inside a panel is reached through the panel alone.
TEST_F(CustomDialogTest, LockWalksDirectChildrenWithTheFormsOverrides) {
  TTestDialog Dialog("Dialog_Model", Log);
  Dialog.SetExpanded(true);
  Dialog.SetEditionTarget(&A);
  TTestForm *Form = Dialog.Form();
  auto *Edit = Form->findChild<QWidget *>("Edit_Value");
  auto *Label = Form->findChild<QWidget *>("Label_Layer");
  auto *Button = Form->findChild<QWidget *>("Button_EditLayer");
  auto *Title = Form->TitleStrip();
  ASSERT_NE(Title, nullptr);
  EXPECT_EQ(Title->text(), " Dialog_Model");
  // 15 pixels, or what the caption needs where that is more.
  EXPECT_EQ(Title->height(), std::max(15, Title->sizeHint().height()));
  EXPECT_TRUE(Title->font().bold());

  Form->SetLocked(true);
  EXPECT_FALSE(Edit->isEnabled());
  EXPECT_FALSE(Form->Panel->isEnabled());
  EXPECT_FALSE(Form->Nested->isEnabled());             // through its panel
  // isEnabledTo ignores the state of the panel itself, so true here proves that Nested was never
  // disabled explicitly and comes back with its panel.
  EXPECT_TRUE(Form->Nested->isEnabledTo(Form->Panel)); // itself never visited
  EXPECT_TRUE(Label->isEnabled());                     // the form's override
  EXPECT_FALSE(Title->isEnabled());
  const int Queries = Form->DisabledQueries;
  EXPECT_EQ(Queries, 5); // the strip, the edit, the panel, the label and the button
  Form->SetLocked(true); // locked already: the controls are not touched
  // An unchanged count shows that the second call returned before walking the children.
  EXPECT_EQ(Form->DisabledQueries, Queries);

  Form->SetLocked(false);
  EXPECT_TRUE(Edit->isEnabled());
  EXPECT_TRUE(Form->Nested->isEnabled());
  EXPECT_FALSE(Button->isEnabled()); // kept disabled while unlocked by the override
  EXPECT_THROW(Form->DisabledControlIfLocked(nullptr), EAssertionFailed);
  EXPECT_THROW(Form->EnabledControlIfUnlocked(nullptr), EAssertionFailed);
}

TEST_F(CustomDialogTest, HostQueriesAnswerTheirDefaultsUntilTheHostFillsThem) {
  TTestDialog Dialog("Dialog_Camera", Log);
  // A query starts from a default and passes it to the handler by reference, so an unassigned
  // handler leaves the default, -1 for the frame.
  EXPECT_EQ(Dialog.GetFrameOnEdition(), -1);
  EXPECT_TRUE(Dialog.GetTextureAxisVisibility());
  EXPECT_FALSE(Dialog.GetLocked(&A));
  EXPECT_FALSE(Dialog.GetRememberLastSessionState());
  EXPECT_EQ(Dialog.GetApplicationRegistryTopKey(), "");
  Dialog.OnGetFrameOnEdition = [](TRVLCustomDialog *, int &Frame) { Frame = 12; };
  Dialog.OnGetTextureAxisVisibility = [](TRVLCustomDialog *, bool &Visible) { Visible = false; };
  Dialog.OnGetApplicationRegistryTopKey = [](QObject *, std::string &Key) { Key = "K"; };
  EXPECT_EQ(Dialog.GetFrameOnEdition(), 12);
  EXPECT_FALSE(Dialog.GetTextureAxisVisibility());
  EXPECT_EQ(Dialog.GetApplicationRegistryTopKey(), "K");

  Dialog.SetExpanded(true);
  Dialog.SetEditionTarget(&A);
  // The form gets its answers through its dialog, so the handlers set above reach it without any
  // wiring of its own.
  EXPECT_EQ(Dialog.DialogForm()->GetFrameOnEdition(), 12);
  EXPECT_FALSE(Dialog.DialogForm()->GetTextureAxisVisibility());
  EXPECT_EQ(Dialog.DialogForm()->GetSupportedImagesFilter(),
            TRVLCustomDialog::GetSupportedImagesFilter());
  // A null first argument trips the assertion while the form is being constructed.
  EXPECT_THROW(TTestForm(nullptr, Log, 10), EAssertionFailed);
}

// The filter alternates descriptions and patterns, separated by bars. A new format therefore has
// to appear twice in the leading entry, once in its description and once in its pattern, and again
// as a pair of its own, and this text must change with it.
TEST(CustomDialogFilterTest, TheImagesFilterIsExact) {
  EXPECT_EQ(
      TRVLCustomDialog::GetSupportedImagesFilter().toStdString(),
      "All (*.png;*.gif;*.pgm;*.ppm;*.tif;*.tiff;*.tga;*.dib;*.jpeg;*.jpe;*.jpg;*.jfif;*.bmp)|"
      "*.png;*.gif;*.pgm;*.ppm;*.tif;*.tiff;*.tga;*.dib;*.jpeg;*.jpe;*.jpg;*.jfif;*.bmp|"
      "Portable network graphic images (*.png)|*.png|CompuServe images (*.gif)|*.gif|"
      "Portable gray map images (*.pgm)|*.pgm|Portable pixel map images (*.ppm)|*.ppm|"
      "PC TIF images (*.tif)|*.tif|Macintosh TIFF images (*.tiff)|*.tiff|"
      "Truevision images (*.tga)|*.tga|Device independant Windows bitmaps (*.dib)|*.dib|"
      "JPEG images (*.jpeg)|*.jpeg|JPE images (*.jpe)|*.jpe|JPG images (*.jpg)|*.jpg|"
      "JFIF images (*.jfif)|*.jfif|Windows bitmaps (*.bmp)|*.bmp");
}

// Registration may start at the manager or at the dialog, and each side informs the other. The
// calls must stop once both agree, or this test would never return.
TEST_F(CustomDialogTest, ManagerRegistrationEndsItsRecursionFromEitherSide) {
  TRVLDialogsManager First, Second;
  TTestDialog Dialog("Dialog_Fog", Log);
  First.AddCustomDialog(&Dialog);
  EXPECT_EQ(Dialog.DialogsManager(), &First);
  EXPECT_EQ(First.Dialogs().count(&Dialog), 1u);
  // Moving the dialog takes it out of the first set as well, so it is never registered with two
  // managers.
  Dialog.SetDialogsManager(&Second);
  EXPECT_EQ(First.Dialogs().count(&Dialog), 0u);
  EXPECT_EQ(Second.Dialogs().count(&Dialog), 1u);
  First.RemoveCustomDialog(&Dialog); // of another manager: left alone
  EXPECT_EQ(Dialog.DialogsManager(), &Second);
  Second.RemoveCustomDialog(&Dialog);
  EXPECT_EQ(Dialog.DialogsManager(), nullptr);
  EXPECT_TRUE(Second.Dialogs().empty());
  EXPECT_THROW(First.AddCustomDialog(nullptr), EAssertionFailed);
  EXPECT_THROW(First.RemoveCustomDialog(nullptr), EAssertionFailed);
}

} // namespace
} // namespace RVL
