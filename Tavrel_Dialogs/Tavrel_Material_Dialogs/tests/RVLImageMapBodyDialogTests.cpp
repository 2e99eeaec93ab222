/*
 * Exercises the image map body dialog, above all its two index lists, filter and transmit, which
 * pair a palette index with an amount and stay sorted by index. Tests fill a list directly, reload
 * the form, act through its fields, buttons and trees, then compare list, rows, focus, undo count
 * and notices. Typing an index looks up an entry and records nothing, while changing the amount
 * edits or inserts the entry at that index. During a spin the change sits in IndexEditionCommand,
 * which is pushed as one command when the spin ends or the form is given another body.
 */
#include "RVLOpticalBodyDialogTestSupport.h"

#include <QFileDialog>
#include <QToolButton>
#include <QTreeView>

#include <gmock/gmock.h>

namespace RVL {
namespace ImageMapBodyTests {

using namespace OpticalBodyTest;
using TImageFx = TBodyFixture<TImageMapMember>;
using TEntries = std::vector<std::pair<int, float>>;

// Writes to the list directly, with no command and no notice, so the dialog must be reloaded
// before its rows show the entries. Entries already in the list stay.
void FillList(PImageMapPigmentBody::PIndexList &List, const TEntries &Entries) {
  for (const auto &Entry : Entries)
    List.SetEntry(Entry.first, Entry.second);
}

// Copies the list in position order, so that comparing two results checks the sorting as well as
// the contents.
TEntries ListOf(const PImageMapPigmentBody::PIndexList &List) {
  TEntries Entries;
  for (int Position = 0; Position < List.Count(); ++Position) {
    const PImageMapPigmentBody::PIndexListEntry Entry = List.GetEntryFromPosition(Position);
    Entries.emplace_back(Entry.Index(), Entry.Amount());
  }
  return Entries;
}

// The row texts of a list tree, "index amount" per row.
std::vector<std::string> RowsOf(QTreeView *Tree) {
  // Reads the text through the tree's model, so the rows are compared as displayed: an index of 2
  // with amount 0.5 gives "2 0.5".
  std::vector<std::string> Rows;
  for (int Row = 0; Row < Tree->model()->rowCount(); ++Row)
    Rows.push_back(Tree->model()->index(Row, 0).data().toString().toStdString() + " " +
                   Tree->model()->index(Row, 1).data().toString().toStdString());
  return Rows;
}

// Gives -1 when no row is current, as with an empty list.
int FocusedRow(QTreeView *Tree) {
  return Tree->currentIndex().isValid() ? Tree->currentIndex().row() : -1;
}

TEST(ImageMapBodyDialog, EachFieldIsOneCommandUndoneAndRedone) {
  using B = PImageMapPigmentBody;
  // FilterAll and TransmitAll expect 0 because the setup at the end switches both on and the click
  // switches them off. The image name is compared inside its reader, which gives 1 on a match.
  RunBodyCases<TImageMapMember, TRVLImageMapPigmentBodyDialogForm::TRVLCommand>(
      "edit texture body",
      {{"CheckBox_Once", "", [](B &Body) { return Body.Once(); }, 1, 0},
       {"ComboBox_Interpolation", "2", [](B &Body) { return Body.InterpolateType(); }, 2, 1},
       {"RVLButtonEdit_ImageFile", "palette.png",
        [](B &Body) { return Body.ImageFileName() == "palette.png" ? 1 : 0; }, 1, 2},
       {"ComboBox_Mapping", "4", [](B &Body) { return Body.MapType(); }, 4, 3},
       {"CheckBox_FilterAll", "", [](B &Body) { return Body.FilterAll(); }, 0, 4},
       {"CheckBox_TransmitAll", "", [](B &Body) { return Body.TransmitAll(); }, 0, 5},
       {"RVLSpinEdit_FilterAll", "0.25", [](B &Body) { return Body.FilterAmount(); }, 0.25, 6},
       // The field keeps its value within 0 to 1.
       {"RVLSpinEdit_TransmitAll", "1.5", [](B &Body) { return Body.TransmitAmount(); }, 1, 7}},
      [](B &Body) {
        // Both amounts enabled, so that they take typing.
        Body.SetFilterAll(true);
        Body.SetTransmitAll(true);
      });
}

TEST(ImageMapBodyDialog, FieldsShowTheBodyAndItsLists) {
  TImageFx Fx;
  Fx.Body->SetImageFileName("tiles.png");
  Fx.Body->SetMapType(PImageMapPigmentBody::mtToroidal);
  Fx.Body->SetFilterAmount(0.5f);
  // Given out of order on purpose: the rows below must come out as 2, 4, 9.
  FillList(Fx.Body->FilterIndexList, {{9, 1.0f}, {2, 0.5f}, {4, 0.25f}});
  Fx.Dialog.Reload();
  auto &F = Fx.F();
  EXPECT_EQ(Fx.Shown("RVLButtonEdit_ImageFile"), "tiles.png");
  EXPECT_EQ(Fx.Shown("ComboBox_Mapping"), "Toroidal");
  // The amount is 0.5, but FilterAll was not switched on, and the field follows the flag and not
  // the amount.
  EXPECT_FALSE(F.RVLSpinEdit_FilterAll->isEnabled());
  EXPECT_THAT(RowsOf(F.VirtualStringTree_Filter), testing::ElementsAre("2 0.5", "4 0.25", "9 1.0"));
  EXPECT_EQ(F.VirtualStringTree_Filter->model()->headerData(1, Qt::Horizontal).toString(),
            "Filter");
  EXPECT_EQ(F.VirtualStringTree_Transmit->model()->headerData(1, Qt::Horizontal).toString(),
            "Transmit");
  // The first row is focused: its entry in the fields, "Delete" and "Clear" offered.
  EXPECT_EQ(FocusedRow(F.VirtualStringTree_Filter), 0);
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_FilterIndex"), "2.0");
  EXPECT_TRUE(F.SpeedButton_FilterDelete->isEnabled());
  EXPECT_TRUE(F.SpeedButton_FilterClear->isEnabled());
  // Insert is for an index that has no entry yet; the field holds 2, which is in the list.
  EXPECT_FALSE(F.SpeedButton_FilterInsert->isEnabled());
  // The empty transmit list offers "Insert" only.
  EXPECT_FALSE(F.SpeedButton_TransmitDelete->isEnabled());
  EXPECT_FALSE(F.SpeedButton_TransmitClear->isEnabled());
  EXPECT_TRUE(F.SpeedButton_TransmitInsert->isEnabled());
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  // Three entries occupy positions 0 to 2, so 3 is the first position the check must reject.
  EXPECT_THAT(FailedCheck([&] { (void)F.ListRowText(true, 3, 0); }),
              testing::HasSubstr("(int)Node->Index < PigmentBody->FilterIndexesList.Count()"));
}

// A typed index is rounded to a whole number and then looked up. 2.5 becomes 3, which is row 1
// with amount 0.3. 2.49 becomes 2, which has no entry: the focus stays on row 0, Insert is offered
// and the amount falls back to 0.0, or to the body's FilterAmount of 0.75 when FilterAll is on.
// With "1" the entry's own 0.1 wins over that 0.75.
TEST(ImageMapBodyDialog, TheTypedIndexIsRoundedAndFindsItsEntry) {
  struct TIndexCase {
    const char *Typed;
    bool FilterAll;
    int Focused;
    bool InsertEnabled;
    const char *Amount;
  };
  // Entries 1 and 3; the focused row starts at 0 (index 1).
  const TIndexCase Cases[] = {{"2.5", false, 1, false, "0.3"},
                              {"2.49", false, 0, true, "0.0"},
                              {"2.49", true, 0, true, "0.75"},
                              {"1", true, 0, false, "0.1"}};
  for (const TIndexCase &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Typed) + (Case.FilterAll ? " all" : ""));
    TImageFx Fx;
    FillList(Fx.Body->FilterIndexList, {{1, 0.1f}, {3, 0.3f}});
    Fx.Body->SetFilterAll(Case.FilterAll);
    Fx.Body->SetFilterAmount(0.75f);
    Fx.Dialog.Reload();
    Fx.Type("RVLSpinEdit_FilterIndex", Case.Typed);
    EXPECT_EQ(FocusedRow(Fx.F().VirtualStringTree_Filter), Case.Focused);
    EXPECT_EQ(Fx.F().SpeedButton_FilterInsert->isEnabled(), Case.InsertEnabled);
    EXPECT_EQ(Fx.Shown("RVLSpinEdit_FilterAmount"), Case.Amount);
    // Looking up an index is navigation, so neither the undo buffer nor the list may change.
    EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
    EXPECT_EQ(ListOf(Fx.Body->FilterIndexList), (TEntries{{1, 0.1f}, {3, 0.3f}}));
  }
}

TEST(ImageMapBodyDialog, OneSpinOfAnAmountIsOneCommand) {
  struct TSpinCase {
    bool Filter;
    int Index;
    // The values the amount passes through during one spin; the last one is what must remain in
    // the list.
    std::initializer_list<double> Steps;
    TEntries After;
  };
  const TSpinCase Cases[] = {
      // A new index: one entry inserted, at its sorted place.
      {true, 5, {0.1, 0.2, 0.4}, {{2, 0.2f}, {5, 0.4f}, {8, 0.8f}}},
      // An existing entry: its amount changed.
      {false, 2, {0.3, 0.6}, {{2, 0.6f}, {8, 0.8f}}},
  };
  for (const TSpinCase &Case : Cases) {
    SCOPED_TRACE(Case.Index);
    TImageFx Fx;
    auto &F = Fx.F();
    auto &List = Case.Filter ? Fx.Body->FilterIndexList : Fx.Body->TransmitIndexList;
    // Entries 2 and 8 leave room between them, so index 5 has to be inserted in the middle, while
    // index 2 hits an existing entry.
    FillList(List, {{2, 0.2f}, {8, 0.8f}});
    Fx.Dialog.Reload();
    const TEntries Before = ListOf(List);
    // Comes before the spin, because the amount fields act on whatever index is in the index
    // field.
    Fx.Type(Case.Filter ? "RVLSpinEdit_FilterIndex" : "RVLSpinEdit_TransmitIndex",
            std::to_string(Case.Index).c_str());
    Fx.Spin(Case.Filter ? F.RVLSpinEdit_FilterAmount : F.RVLSpinEdit_TransmitAmount, Case.Steps);
    EXPECT_EQ(ListOf(List), Case.After);
    // Three steps in the first case and two in the second, but one command either way, and below
    // one notice.
    ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
    EXPECT_EQ(Fx.Host.NextUndo(), "edit texture body");
    // The pending command has been handed over at the end of the spin; one left here would be
    // taken up by the next change.
    EXPECT_EQ(F.IndexEditionCommand, nullptr);
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
    QTreeView *Tree = Case.Filter ? F.VirtualStringTree_Filter : F.VirtualStringTree_Transmit;
    EXPECT_EQ(Tree->model()->rowCount(), List.Count());
    // The edited entry takes the focus: index 5 in 2, 5, 8 is row 1, and index 2 is row 0.
    EXPECT_EQ(FocusedRow(Tree), List.GetPositionFromIndex(Case.Index));
    Fx.Host.Undo.Undo(1);
    EXPECT_EQ(ListOf(List), Before);
    EXPECT_EQ(Tree->model()->rowCount(), List.Count());
    // Undo is announced as every other body change.
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
    Fx.Host.Undo.Redo(1);
    EXPECT_EQ(ListOf(List), Case.After);
  }
}

TEST(ImageMapBodyDialog, InsertPutsTheEntryInOrderAsOneStep) {
  TImageFx Fx;
  auto &F = Fx.F();
  FillList(Fx.Body->TransmitIndexList, {{1, 0.1f}, {9, 0.9f}});
  Fx.Dialog.Reload();
  Fx.Type("RVLSpinEdit_TransmitIndex", "4");
  // Set without the change handling. An ordinary change of the amount would insert the entry by
  // itself, as in the spin test, and leave the button nothing to do.
  SetSpinQuietly(F.RVLSpinEdit_TransmitAmount, 0.35);
  F.SpeedButton_TransmitInsert->click();
  EXPECT_EQ(ListOf(Fx.Body->TransmitIndexList), (TEntries{{1, 0.1f}, {4, 0.35f}, {9, 0.9f}}));
  EXPECT_THAT(RowsOf(F.VirtualStringTree_Transmit),
              testing::ElementsAre("1 0.1", "4 0.35", "9 0.9"));
  EXPECT_EQ(FocusedRow(F.VirtualStringTree_Transmit), 1);
  // Index 4 now has an entry, so a second insertion at it is not offered.
  EXPECT_FALSE(F.SpeedButton_TransmitInsert->isEnabled());
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(ListOf(Fx.Body->TransmitIndexList), (TEntries{{1, 0.1f}, {9, 0.9f}}));
}

// Follows the focus through deletions, first down to an empty list, then from the last row and
// from the first row of several.
TEST(ImageMapBodyDialog, DeletingTheOnlyEntryLeavesNoFocusAndUndoBringsItBack) {
  TImageFx Fx;
  auto &F = Fx.F();
  FillList(Fx.Body->FilterIndexList, {{7, 0.5f}});
  Fx.Dialog.Reload();
  F.SpeedButton_FilterDelete->click();
  EXPECT_EQ(Fx.Body->FilterIndexList.Count(), 0);
  EXPECT_EQ(F.VirtualStringTree_Filter->model()->rowCount(), 0);
  EXPECT_EQ(FocusedRow(F.VirtualStringTree_Filter), -1);
  EXPECT_FALSE(F.SpeedButton_FilterDelete->isEnabled());
  EXPECT_FALSE(F.SpeedButton_FilterClear->isEnabled());
  EXPECT_TRUE(F.SpeedButton_FilterInsert->isEnabled());
  // With no row left to show, the index field goes back to zero and does not keep the deleted 7.
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_FilterIndex"), "0.0");
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(ListOf(Fx.Body->FilterIndexList), (TEntries{{7, 0.5f}}));
  EXPECT_EQ(F.VirtualStringTree_Filter->model()->rowCount(), 1);
  EXPECT_TRUE(F.SpeedButton_FilterDelete->isEnabled());

  // Of several, the previous row takes the focus.
  FillList(Fx.Body->FilterIndexList, {{2, 0.2f}, {9, 0.9f}});
  Fx.Dialog.Reload();
  F.VirtualStringTree_Filter->setCurrentIndex(F.VirtualStringTree_Filter->model()->index(2, 0));
  F.SpeedButton_FilterDelete->click();
  EXPECT_EQ(ListOf(Fx.Body->FilterIndexList), (TEntries{{2, 0.2f}, {7, 0.5f}}));
  EXPECT_EQ(FocusedRow(F.VirtualStringTree_Filter), 1);
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_FilterIndex"), "7.0");
  // Of the first row, the next one does.
  F.VirtualStringTree_Filter->setCurrentIndex(F.VirtualStringTree_Filter->model()->index(0, 0));
  F.SpeedButton_FilterDelete->click();
  EXPECT_EQ(ListOf(Fx.Body->FilterIndexList), (TEntries{{7, 0.5f}}));
  EXPECT_EQ(FocusedRow(F.VirtualStringTree_Filter), 0);
  // The focused row number is 0 before and after, yet the entry behind it has changed from 2 to 7,
  // so the fields must be loaded again even though the row did not move.
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_FilterIndex"), "7.0");
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_FilterAmount"), "0.5");
}

TEST(ImageMapBodyDialog, ClearUndoRedoAndAnEntryAfterIt) {
  TImageFx Fx;
  auto &F = Fx.F();
  const TEntries Entries{{1, 0.1f}, {4, 0.4f}, {9, 0.9f}};
  FillList(Fx.Body->FilterIndexList, Entries);
  Fx.Dialog.Reload();
  // Removes three entries in one command, so a single undo must restore the complete list with its
  // amounts.
  F.SpeedButton_FilterClear->click();
  EXPECT_EQ(Fx.Body->FilterIndexList.Count(), 0);
  EXPECT_EQ(F.VirtualStringTree_Filter->model()->rowCount(), 0);
  EXPECT_FALSE(F.SpeedButton_FilterClear->isEnabled());
  EXPECT_FALSE(F.SpeedButton_FilterDelete->isEnabled());
  EXPECT_TRUE(F.SpeedButton_FilterInsert->isEnabled());
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_FilterAmount"), "0.0");
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(ListOf(Fx.Body->FilterIndexList), Entries);
  EXPECT_THAT(RowsOf(F.VirtualStringTree_Filter), testing::ElementsAre("1 0.1", "4 0.4", "9 0.9"));
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
  Fx.Host.Undo.Redo(1);
  EXPECT_EQ(Fx.Body->FilterIndexList.Count(), 0);
  EXPECT_EQ(F.VirtualStringTree_Filter->model()->rowCount(), 0);
  // The amount field then inserts at the typed index at once.
  Fx.Type("RVLSpinEdit_FilterIndex", "3");
  Fx.Type("RVLSpinEdit_FilterAmount", "0.6");
  EXPECT_EQ(ListOf(Fx.Body->FilterIndexList), (TEntries{{3, 0.6f}}));
  // The clear that was redone and the insertion.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 2);
}

TEST(ImageMapBodyDialog, AnEmptyListReloadedAfterAFullOneOffersInsertOnly) {
  TImageFx Fx;
  auto &F = Fx.F();
  FillList(Fx.Body->FilterIndexList, {{1, 0.1f}});
  FillList(Fx.Body->TransmitIndexList, {{2, 0.2f}});
  Fx.Dialog.Reload();
  // The other body has empty lists, so rows or enabled buttons remaining from the first body would
  // show here.
  Fx.Dialog.SetEditionTarget(Fx.Other);
  for (bool Filter : {true, false}) {
    SCOPED_TRACE(Filter);
    QTreeView *Tree = Filter ? F.VirtualStringTree_Filter : F.VirtualStringTree_Transmit;
    EXPECT_EQ(Tree->model()->rowCount(), 0);
    EXPECT_FALSE((Filter ? F.SpeedButton_FilterDelete : F.SpeedButton_TransmitDelete)->isEnabled());
    EXPECT_FALSE((Filter ? F.SpeedButton_FilterClear : F.SpeedButton_TransmitClear)->isEnabled());
    EXPECT_TRUE((Filter ? F.SpeedButton_FilterInsert : F.SpeedButton_TransmitInsert)->isEnabled());
  }
}

TEST(ImageMapBodyDialog, FilterAllOffDisablesItsFieldAndUndoTurnsItBackOn) {
  TImageFx Fx;
  auto &F = Fx.F();
  Fx.Body->SetFilterAll(true);
  Fx.Body->SetFilterAmount(0.3f);
  Fx.Dialog.Reload();
  // No entry exists at 6, so the amount field shows the amount that applies to all indexes, 0.3,
  // for as long as FilterAll is on.
  Fx.Type("RVLSpinEdit_FilterIndex", "6");
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_FilterAmount"), "0.3");
  F.CheckBox_FilterAll->click();
  EXPECT_FALSE(Fx.Body->FilterAll());
  EXPECT_FALSE(F.RVLSpinEdit_FilterAll->isEnabled());
  // Switching FilterAll off also takes away that fallback, so the field for index 6 drops to zero
  // at once.
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_FilterAmount"), "0.0");
  Fx.Host.Undo.Undo(1);
  EXPECT_TRUE(Fx.Body->FilterAll());
  EXPECT_TRUE(F.CheckBox_FilterAll->isChecked());
  EXPECT_TRUE(F.RVLSpinEdit_FilterAll->isEnabled());
}

TEST(ImageMapBodyDialog, UndoOfAFieldAnnouncesItAndReloadsOnlyTheSameBody) {
  TImageFx Fx;
  auto &F = Fx.F();
  F.CheckBox_Once->click();
  Fx.Host.TakeNotices();
  // Undone while the form shows another body: announced, the form left alone.
  Fx.Other->SetOnce(true);
  Fx.Dialog.SetEditionTarget(Fx.Other);
  Fx.Host.Undo.Undo(1);
  EXPECT_FALSE(Fx.Body->Once());
  EXPECT_TRUE(F.CheckBox_Once->isChecked());
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
  EXPECT_THAT(FailedCheck([] {
                TRVLImageMapPigmentBodyDialogForm::TRVLCommand Orphan(nullptr);
                Orphan.Restore();
              }),
              testing::HasSubstr("PigmentBody != NULL"));
}

// Covers the two ways a spin can be cut short: the form is given another body, or the form itself
// goes away.
TEST(ImageMapBodyDialog, APendingSpinIsPushedOnRebindingAndDiesWithItsForm) {
  {
    // Rebound in mid-spin: the entry the spin made is one undo step, and the spin's end records
    // nothing more.
    TImageFx Fx;
    auto &F = Fx.F();
    Fx.Type("RVLSpinEdit_FilterIndex", "4");
    // A change with no end of spin after it. The list already holds the new entry, while its
    // command waits in IndexEditionCommand and is not yet in the undo buffer.
    F.RVLSpinEdit_FilterAmount->SetValue(0.2);
    EXPECT_NE(F.IndexEditionCommand, nullptr);
    EXPECT_EQ(ListOf(Fx.Body->FilterIndexList), (TEntries{{4, 0.2f}}));
    Fx.Host.TakeNotices();
    // The pending command belongs to the old body, so it must be pushed before the form moves on;
    // otherwise the entry could not be undone.
    Fx.Dialog.SetEditionTarget(Fx.Other);
    EXPECT_EQ(F.IndexEditionCommand, nullptr);
    ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
    EXPECT_EQ(Fx.Host.NextUndo(), "edit texture body");
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
    // Calls the end-of-spin handler by hand, after the rebinding. With no command pending it must
    // not record another step.
    F.RVLSpinEdit_FilterAmount->SpinPart()->OnChanged(F.RVLSpinEdit_FilterAmount->SpinPart());
    EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
    Fx.Host.Undo.Undo(1);
    EXPECT_EQ(ListOf(Fx.Body->FilterIndexList), TEntries{});
  }
  {
    // The form goes in mid-spin: the leak check of the test run sees the command freed.
    TImageFx Fx;
    Fx.Type("RVLSpinEdit_TransmitIndex", "4");
    Fx.F().RVLSpinEdit_TransmitAmount->SetValue(0.2);
    EXPECT_NE(Fx.F().IndexEditionCommand, nullptr);
    Fx.Dialog.SetEditionTarget(nullptr);
    // The form is deleted through a posted event, and no event loop runs in the test, so the
    // deletion has to be delivered explicitly before DialogForm is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Fx.Dialog.DialogForm(), nullptr);
  }
}

TEST(ImageMapBodyDialog, ThePickerRecordsOnlyANewName) {
  // Stands in for the prompt service while it exists: the constructor installs it and keeps the
  // service it replaced, the destructor puts that one back. File requests are accepted at once
  // with the name in Answer.
  struct TPickPrompts : TRVLPromptService {
    TPickPrompts() : Previous(SetPromptService(this)) {}
    ~TPickPrompts() override { SetPromptService(Previous); }
    int Show(const TRVLPrompt &) override { return mrOk; }
    bool ExecuteFileDialog(TRVLFileDialogRequest &Request) override {
      Request.FileName = Answer;
      return true;
    }
    std::string Answer;
    TRVLPromptService *Previous;
  } Prompts;
  TImageFx Fx;
  QFileDialog Pictures;
  Fx.Dialog.OpenPictureDialog = &Pictures;
  Fx.Body->SetImageFileName("/data/rock.png");
  Fx.Dialog.Reload();
  Prompts.Answer = "/data/rock.png";
  Fx.F().RVLButtonEdit_ImageFile->Button()->click();
  // Picking the name the body already has must not leave an undo step that changes nothing.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  Prompts.Answer = "/data/sand.png";
  Fx.F().RVLButtonEdit_ImageFile->Button()->click();
  EXPECT_EQ(Fx.Body->ImageFileName(), "/data/sand.png");
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLImageMapPigmentBodyDialogForm::TRVLCommand>()->FieldCode, 2);
  // Pictures is declared after the fixture and so destroyed before it; clearing the pointer keeps
  // the dialog from holding a destroyed object.
  Fx.Dialog.OpenPictureDialog = nullptr;
}

} // namespace ImageMapBodyTests
} // namespace RVL
