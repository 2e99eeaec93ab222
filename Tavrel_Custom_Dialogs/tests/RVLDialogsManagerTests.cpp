/*
 * Checks how the dialogs manager lays out caption bars, turns mouse input into expansion, stacks
 * the forms of expanded dialogs in a parent widget and copes with different orders of destruction.
 * Make creates dialogs and registers them, UpdateDialogs puts a list of them in use for a target,
 * and CaptionRectangles, Tops and the two heights show the outcome. Text is measured by a fixed
 * rule instead of the font, so every expected edge can be worked out by hand.
 */
#include "RVLDialogsTestSupport.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace DialogsTest;
using DialogsTest::Shape;

// Bars measured 10 pixels per character, so that their widths are known.
int TenPerCharacter(const QString &Text) { return 10 * static_cast<int>(Text.size()); }

// The right and bottom edges are exclusive: 37, 0, 63, 15 becomes a rectangle 26 wide and 15 high.
// QRect::right() would answer 62 for it, so the edges are turned into sizes here.
std::vector<QRect> Bars(const std::vector<std::array<int, 4>> &Edges) {
  std::vector<QRect> Rectangles;
  for (const auto &E : Edges) // left, top, right, bottom
    Rectangles.emplace_back(E[0], E[1], E[2] - E[0], E[3] - E[1]);
  return Rectangles;
}

class DialogsManagerTest : public ::testing::Test {
protected:
  // The measuring rule and the width of 100 are set before any dialog is in use, because both
  // decide where the bars wrap. Parent starts with no height, so the height found later comes from
  // the stacked forms.
  void SetUp() override {
    Manager = std::make_unique<TRVLDialogsManager>();
    Manager->TextWidth = TenPerCharacter;
    Manager->resize(100, 1);
    Parent = std::make_unique<QWidget>();
    Parent->resize(100, 0);
    Manager->SetDialogsParent(Parent.get());
  }
  // Dialogs go before the manager and the manager before the parent of the forms; the flush comes
  // last, while Log still exists for the forms that write to it as they are freed.
  void TearDown() override {
    Dialogs.clear();
    Manager.reset();
    Parent.reset();
    FlushDeletes();
  }

  // Dialogs captioned with the given texts, registered with the manager.
  std::vector<TRVLCustomDialog *> Make(const std::vector<QString> &Captions,
                                       const std::vector<int> &Heights = {}) {
    std::vector<TRVLCustomDialog *> Made;
    for (std::size_t i = 0; i < Captions.size(); ++i) {
      // Dialogs without an entry in Heights get forms 30 pixels high.
      auto Dialog =
          std::make_unique<TTestDialog>(Captions[i], Log, i < Heights.size() ? Heights[i] : 30);
      Dialog->Caption = Captions[i];
      Dialog->SetDialogsManager(Manager.get());
      // Dialogs keeps the ownership, so the returned pointers are good only until it is cleared or
      // the element is erased.
      Made.push_back(Dialog.get());
      Dialogs.push_back(std::move(Dialog));
    }
    return Made;
  }

  // Gives -1 for a dialog without a visible form, which cannot be confused with a form at the top,
  // at 0.
  std::vector<int> Tops(const std::vector<TRVLCustomDialog *> &InUse) const {
    std::vector<int> Result;
    for (TRVLCustomDialog *Dialog : InUse)
      Result.push_back(Dialog->DialogForm() != nullptr && Dialog->DialogForm()->Visible()
                           ? Dialog->DialogForm()->y()
                           : -1);
    return Result;
  }

  TLog Log;
  std::unique_ptr<QWidget> Parent;
  std::unique_ptr<TRVLDialogsManager> Manager;
  std::vector<std::unique_ptr<TRVLCustomDialog>> Dialogs;
  std::unique_ptr<PFloatParameter> Target = std::make_unique<PFloatParameter>("T", Shape);
};

TEST_F(DialogsManagerTest, BarsWrapIntoRowsJustifiedOrNot) {
  struct Case {
    const char *Name;
    std::vector<QString> Captions;
    bool Justify;
    int Margin;
    std::vector<std::array<int, 4>> Edges;
    int Height;
  };
  // A bar is 10 pixels per character plus the margin on both sides, and 15 high: "abc" with margin
  // 3 gives 30 + 6 = 36. Bars and rows are 1 pixel apart, and the panel ends 3 pixels below the
  // last row, so two rows give 15 + 1 + 15 + 3 = 34. The last row keeps its natural width even
  // when justified, as "de" with 26 shows.
  const std::vector<Case> Cases = {
      {"none", {}, true, 3, {}, 1},
      {"one row", {"abc", "de"}, true, 3, {{0, 0, 36, 15}, {37, 0, 63, 15}}, 18},
      // 36 + 1 + 46 + 1 = 84; the third (26) does not fit: the row is justified by
      // (100 - 84) / 2 = 8 per bar and ends at 100.
      {"justified",
       {"abc", "abcd", "de"},
       true,
       3,
       {{0, 0, 44, 15}, {45, 0, 100, 15}, {0, 16, 26, 31}},
       34},
      {"not justified",
       {"abc", "abcd", "de"},
       false,
       3,
       {{0, 0, 36, 15}, {37, 0, 83, 15}, {0, 16, 26, 31}},
       34},
      // Wider than the panel: as wide as the panel, alone in its row (the row before it, of one
      // bar, is justified to the panel's width).
      {"too wide",
       {"a", "abcdefghijklmn", "b"},
       true,
       3,
       {{0, 0, 100, 15}, {0, 16, 100, 31}, {0, 32, 16, 47}},
       50},
      {"too wide, not justified",
       {"a", "abcdefghijklmn", "b"},
       false,
       3,
       {{0, 0, 16, 15}, {0, 16, 100, 31}, {0, 32, 16, 47}},
       50},
      {"no margin", {"ab", "cd"}, true, 0, {{0, 0, 20, 15}, {21, 0, 41, 15}}, 18},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Manager->SetJustify(C.Justify);
    Manager->SetMargin(C.Margin);
    const auto InUse = Make(C.Captions);
    // An empty list may come with a null target; a list with dialogs may not, as
    // ShowingChecksItsPreconditions shows.
    Manager->UpdateDialogs(InUse, InUse.empty() ? nullptr : Target.get());
    EXPECT_EQ(Manager->CaptionRectangles(), Bars(C.Edges));
    EXPECT_EQ(Manager->height(), C.Height);
    // Taken out of use before they are destroyed, so that the next case starts with an empty
    // manager.
    Manager->UpdateDialogs({}, nullptr);
    Dialogs.clear();
  }
  // The margin is clamped to 0 to 20.
  Manager->SetMargin(25);
  EXPECT_EQ(Manager->Margin(), 20);
  Manager->SetMargin(-1);
  EXPECT_EQ(Manager->Margin(), 0);
}

// At a width of 100 the third bar wraps. At 200 all three fit, since 36 + 1 + 46 + 1 + 26 = 110,
// and being the last row they are not stretched; the height drops from 34 to 18.
TEST_F(DialogsManagerTest, AResizeLaysTheBarsOutAgain) {
  const auto InUse = Make({"abc", "abcd", "de"});
  Manager->UpdateDialogs(InUse, Target.get());
  EXPECT_EQ(Manager->height(), 34);
  Manager->show(); // resize events reach shown widgets only
  Manager->resize(200, Manager->height());
  EXPECT_EQ(Manager->CaptionRectangles(),
            Bars({{0, 0, 36, 15}, {37, 0, 83, 15}, {84, 0, 110, 15}}));
  EXPECT_EQ(Manager->height(), 18);
}

TEST_F(DialogsManagerTest, ClicksExpandCollapseAndDragAcrossBars) {
  // Five bars of 26 pixels in one row of a wide panel: bar i spans 27 i .. 27 i + 26.
  Manager->resize(400, 1);
  struct Case {
    const char *Name;
    std::vector<bool> Before;
    int Bar;
    Qt::KeyboardModifiers Modifiers;
    std::vector<bool> After;
  };
  // A plain click leaves just the clicked bar expanded and Ctrl toggles it alone. Shift expands
  // the run between the clicked bar and an expanded one and collapses the rest: with bars 0 and 4
  // expanded, a click on 2 leaves 0 to 2. With nothing expanded, Shift acts like a plain click,
  // and it takes precedence over Ctrl.
  const std::vector<Case> Cases = {
      {"plain", {true, false, true, false, false}, 3, Qt::NoModifier, {0, 0, 0, 1, 0}},
      {"ctrl on", {true, false, false, false, false}, 2, Qt::ControlModifier, {1, 0, 1, 0, 0}},
      {"ctrl off", {true, false, true, false, false}, 2, Qt::ControlModifier, {1, 0, 0, 0, 0}},
      {"shift none", {false, false, false, false, false}, 2, Qt::ShiftModifier, {0, 0, 1, 0, 0}},
      {"shift after", {false, true, false, false, false}, 3, Qt::ShiftModifier, {0, 1, 1, 1, 0}},
      {"shift before", {false, false, false, true, false}, 1, Qt::ShiftModifier, {0, 1, 1, 1, 0}},
      {"shift between", {true, false, false, false, true}, 2, Qt::ShiftModifier, {1, 1, 1, 0, 0}},
      {"shift wins",
       {true, false, false, false, false},
       2,
       Qt::ShiftModifier | Qt::ControlModifier,
       {1, 1, 1, 0, 0}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    const auto InUse = Make({"ab", "cd", "ef", "gh", "ij"});
    // Set before the dialogs come into use, so UpdateDialogs has to keep the expansion it finds.
    for (std::size_t i = 0; i < InUse.size(); ++i)
      InUse[i]->SetExpanded(C.Before[i]);
    Manager->UpdateDialogs(InUse, Target.get());
    // Ten pixels into the bar, at half its height: bar 3 starts at 81 and is hit at 91.
    QTest::mousePress(Manager.get(), Qt::LeftButton, C.Modifiers, QPoint(27 * C.Bar + 10, 7));
    EXPECT_EQ(Manager->PressedIndex(), C.Bar);
    for (std::size_t i = 0; i < InUse.size(); ++i)
      EXPECT_EQ(InUse[i]->Expanded(), C.After[i]) << "bar " << i;
    QTest::mouseRelease(Manager.get(), Qt::LeftButton, C.Modifiers, QPoint(27 * C.Bar + 10, 7));
    // The pressed bar is remembered only between press and release.
    EXPECT_EQ(Manager->PressedIndex(), -1);
    Manager->UpdateDialogs({}, nullptr);
    Dialogs.clear();
  }

  const auto InUse = Make({"ab", "cd", "ef"});
  Manager->UpdateDialogs(InUse, Target.get());
  // On a bar's edge nothing is hit; other buttons change nothing.
  QTest::mousePress(Manager.get(), Qt::LeftButton, Qt::NoModifier, QPoint(27, 7));
  EXPECT_EQ(Manager->PressedIndex(), -1);
  QTest::mouseRelease(Manager.get(), Qt::LeftButton, Qt::NoModifier, QPoint(27, 7));
  QTest::mousePress(Manager.get(), Qt::RightButton, Qt::NoModifier, QPoint(10, 7));
  EXPECT_FALSE(InUse[0]->Expanded());
  QTest::mouseRelease(Manager.get(), Qt::RightButton, Qt::NoModifier, QPoint(10, 7));
  // A drag from the first bar across the others adds them.
  QTest::mousePress(Manager.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 7));
  // Built by hand to carry what a real move during a drag carries: no button as its cause, but the
  // left one held. x = 37 lies in the second bar, 27 to 53, and 64 in the third, 54 to 80.
  QMouseEvent Move(QEvent::MouseMove, QPointF(37, 7), Manager->mapToGlobal(QPointF(37, 7)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Manager.get(), &Move);
  QMouseEvent Further(QEvent::MouseMove, QPointF(64, 7), Manager->mapToGlobal(QPointF(64, 7)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Manager.get(), &Further);
  EXPECT_TRUE(InUse[0]->Expanded());
  EXPECT_TRUE(InUse[1]->Expanded());
  EXPECT_TRUE(InUse[2]->Expanded());
  // Each form has the default height of 30, so they stack at 0, 30 and 60 and fill 90 pixels.
  EXPECT_EQ(Tops(InUse), std::vector<int>({0, 30, 60}));
  EXPECT_EQ(Parent->height(), 90);
}

TEST_F(DialogsManagerTest, FormsStackHideAndFollowAHeightChange) {
  const auto InUse = Make({"a", "b", "c"}, {30, 40, 50});
  for (TRVLCustomDialog *Dialog : InUse)
    Dialog->SetExpanded(true);
  Manager->UpdateDialogs(InUse, Target.get());
  // Each top is the sum of the heights above it: 0, 30 and 30 + 40 = 70, with 120 in all.
  EXPECT_EQ(Tops(InUse), std::vector<int>({0, 30, 70}));
  EXPECT_EQ(Parent->height(), 120);
  EXPECT_EQ(InUse[1]->DialogForm()->parentWidget(), Parent.get());
  // A form keeps its designed width (120) in the narrower panel, which widens and scrolls.
  EXPECT_EQ(InUse[1]->DialogForm()->width(), 120);
  EXPECT_EQ(Parent->minimumWidth(), 120);

  InUse[0]->SetExpanded(false);
  // A collapsed dialog leaves no gap: the others move up by its 30 pixels.
  EXPECT_EQ(Tops(InUse), std::vector<int>({-1, 0, 40}));
  EXPECT_EQ(Parent->height(), 90);

  InUse[0]->SetExpanded(true);
  EXPECT_EQ(Tops(InUse), std::vector<int>({0, 30, 70}));
  EXPECT_EQ(Parent->height(), 120);

  InUse[1]->DialogForm()->resize(100, 10);
  // The form has already resized itself; the manager restacks when told. With the middle form now
  // 10 high, the third moves to 30 + 10 = 40 and the parent shrinks to 90.
  Manager->DialogFormHeightChangeNotification(InUse[1]->DialogForm());
  EXPECT_EQ(Tops(InUse), std::vector<int>({0, 30, 40}));
  EXPECT_EQ(Parent->height(), 90);
  EXPECT_THROW(Manager->DialogFormHeightChangeNotification(nullptr), EAssertionFailed);

  // The same set in another order unbinds nothing and rebinds all to the new target.
  PFloatParameter Other("U", Shape);
  Log.clear();
  Manager->UpdateDialogs({InUse[2], InUse[0], InUse[1]}, &Other);
  // Three pairs and nothing else: no form was hidden, freed or created again, although the order
  // changed.
  EXPECT_EQ(Log, TLog({"changing", "edit U", "changing", "edit U", "changing", "edit U"}));
  for (TRVLCustomDialog *Dialog : InUse)
    EXPECT_EQ(Dialog->EditionTarget(), &Other);

  // Leaving use unbinds and frees the forms; nothing selected leaves a 1-pixel panel.
  Manager->UpdateDialogs({}, nullptr);
  for (TRVLCustomDialog *Dialog : InUse) {
    EXPECT_EQ(Dialog->EditionTarget(), nullptr);
    // The dialogs drop their forms at once, even though the deferred deletion has not run yet.
    EXPECT_EQ(Dialog->DialogForm(), nullptr);
  }
  EXPECT_EQ(Parent->height(), 0);
  EXPECT_EQ(Manager->height(), 1);
}

TEST_F(DialogsManagerTest, ShowingChecksItsPreconditions) {
  const auto InUse = Make({"a"});
  InUse[0]->SetExpanded(true);
  Manager->SetDialogsParent(nullptr);
  // Showing the expanded form needs a parent for it, so the failure comes from within
  // UpdateDialogs.
  try {
    Manager->UpdateDialogs(InUse, Target.get());
    ADD_FAILURE() << "shown without a dialogs parent";
  } catch (const EAssertionFailed &Failure) {
    EXPECT_EQ(std::string(Failure.what()).rfind("Debug Assertion Failed: 'false'", 0), 0u);
  }
  EXPECT_THROW(Manager->ShowDialogForm(nullptr), EAssertionFailed);
  EXPECT_THROW(Manager->HideDialogForm(nullptr), EAssertionFailed);
  EXPECT_THROW(Manager->UpdateDialogs(InUse, nullptr), EAssertionFailed);
}

TEST_F(DialogsManagerTest, AFormUnboundFromItsOwnHandlerIsHiddenAtOnceAndFreedLater) {
  const auto InUse = Make({"a", "b"});
  InUse[0]->SetExpanded(true);
  InUse[1]->SetExpanded(true);
  auto *First = static_cast<TTestDialog *>(InUse[0]);
  Manager->UpdateDialogs(InUse, Target.get());
  // Watches the form itself, since the dialog will have forgotten it by the time it is checked.
  QPointer<TRVLCustomDialogForm> Form = First->DialogForm();
  // The form asks for another selection from inside its own code, as a selection request does.
  First->Form()->OnEdit = [this](PPersistent *) { Manager->UpdateDialogs({}, nullptr); };
  PFloatParameter Other("U", Shape);
  // Binding the first dialog to Other loads its form, which calls OnEdit and so runs a second
  // UpdateDialogs inside this one. The inner call empties the list in use while the outer one is
  // still working through it. Deleting the form at once would destroy the object whose code is
  // still on the stack.
  Manager->UpdateDialogs(InUse, &Other);
  ASSERT_NE(Form, nullptr); // still alive while its handler runs
  EXPECT_TRUE(Form->isHidden());
  EXPECT_EQ(First->DialogForm(), nullptr);
  FlushDeletes();
  EXPECT_EQ(Form, nullptr);
}

// Dialogs, manager and parent refer to one another, so whichever goes first must be forgotten by
// the others.
TEST_F(DialogsManagerTest, EveryDestructionOrderLeavesNothingDangling) {
  for (int Order = 0; Order < 3; ++Order) {
    SCOPED_TRACE(Order);
    // Each pass destroys the objects of the fixture, so they are built anew here; on the first
    // pass this replaces the set made before the test body.
    SetUp();
    const auto InUse = Make({"a", "b", "c"}, {30, 40, 50});
    for (TRVLCustomDialog *Dialog : InUse)
      Dialog->SetExpanded(true);
    Manager->UpdateDialogs(InUse, Target.get());
    if (Order == 0) {
      // The middle dialog goes first: its bar and form leave the pane.
      Dialogs.erase(Dialogs.begin() + 1);
      EXPECT_EQ(Manager->DialogsInUse().size(), 2u);
      EXPECT_EQ(Manager->CaptionRectangles().size(), 2u);
      // InUse[1] points to a destroyed dialog from here on, so only the first and third are used.
      // Their forms of 30 and 50 close the gap, which gives 80.
      EXPECT_EQ(Tops({InUse[0], InUse[2]}), std::vector<int>({0, 30}));
      EXPECT_EQ(Parent->height(), 80);
      Manager->grab(); // paints the remaining bars
      Manager->UpdateDialogs({InUse[0]}, Target.get());
      Dialogs.clear();
      Manager.reset();
    } else if (Order == 1) {
      // The manager goes first: the dialogs forget it and can still be unbound.
      Manager.reset();
      for (TRVLCustomDialog *Dialog : InUse) {
        EXPECT_EQ(Dialog->DialogsManager(), nullptr);
        // With no manager left to hide the form, unbinding has to work without one.
        Dialog->SetEditionTarget(nullptr);
      }
      Dialogs.clear();
    } else {
      // The pane holding the forms goes first, then the dialogs, then the manager.
      Parent.reset();
      // Qt deletes the forms as children of the parent, so the dialogs must now answer null
      // instead of the old address.
      for (TRVLCustomDialog *Dialog : InUse)
        EXPECT_EQ(Dialog->DialogForm(), nullptr);
      Dialogs.clear();
      Manager.reset();
    }
    // Runs the pending deletions while the parent may still exist, before the next pass replaces
    // it.
    FlushDeletes();
    Parent.reset();
  }
}

} // namespace
} // namespace RVL
