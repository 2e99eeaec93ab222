#include "RVLDensityMapDialog.h"
#include "RVLDensityMapDialogForm.h"
#include "RVLNormalMapDialog.h"
#include "RVLNormalMapDialogForm.h"
#include "RVLPigmentMapDialog.h"
#include "RVLPigmentMapDialogForm.h"
#include "RVLTextureMapDialog.h"
#include "RVLTextureMapDialogForm.h"

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace RVL {
namespace MapListDialogTests {

using namespace MaterialDialogsTest;

// A pigment map of three named entries at 0.2, 0.5 and 0.8 shown by its dialog.
struct TPigmentMapFixture {
  THost Host;
  TRVLPigmentMapDialog Dialog;
  std::unique_ptr<PPigmentMap> Map = NewOptical<PPigmentMap>(idPigmentMap, "Blend");
  std::unique_ptr<PPigmentMap> Other = NewOptical<PPigmentMap>(idPigmentMap, "Other");
  PPigment *A, *B, *C;
  TPigmentMapFixture() {
    A = Add("A", 0.2f);
    B = Add("B", 0.5f);
    C = Add("C", 0.8f);
    Dialog.setObjectName("RVLPigmentMapDialog");
    Host.Bind(Dialog);
    Dialog.SetEditionTarget(Map.get());
    F().show();
  }
  PPigment *Add(const char *Name, float Position) {
    PPigment *P = TestSupport::CreateOptical<PPigment>(idPigment, Name);
    Map->AddPigment(P);
    Map->SetPosition(Position, P);
    return P;
  }
  TRVLPigmentMapDialogForm &F() {
    return *static_cast<TRVLPigmentMapDialogForm *>(Dialog.DialogForm());
  }
  QTreeView *View() { return F().VirtualStringTree_Entries; }
  // The list as "position name" lines, in row order.
  std::vector<std::string> Rows() {
    std::vector<std::string> Result;
    QAbstractItemModel *Model = View()->model();
    for (int i = 0; i < Model->rowCount(); ++i)
      Result.push_back(Model->index(i, 0).data().toString().toStdString() + " " +
                       Model->index(i, 1).data().toString().toStdString());
    return Result;
  }
  std::string Focused() {
    const QModelIndex Current = View()->currentIndex();
    return Current.isValid()
               ? View()->model()->index(Current.row(), 1).data().toString().toStdString()
               : std::string("none");
  }
  void Focus(int Row) { View()->setCurrentIndex(View()->model()->index(Row, 0)); }
  // Types Text into the position cell of the focused row and accepts it.
  void TypeCell(const char *Text) {
    const QModelIndex Cell = View()->model()->index(View()->currentIndex().row(), 0);
    View()->edit(Cell);
    auto *Editor = View()->findChild<QLineEdit *>();
    ASSERT_NE(Editor, nullptr);
    Editor->setText(Text);
    QTest::keyClick(Editor, Qt::Key_Return);
    // The list commits the editor's text through a queued call.
    QCoreApplication::processEvents();
  }
  int SortRequests() const { return static_cast<int>(Host.SortRequests.size()); }
};

TEST(MapListDialog, TheListFollowsTheMapsOrder) {
  TPigmentMapFixture Fx;
  EXPECT_EQ(Fx.Rows(), (std::vector<std::string>{"0.2 A", "0.5 B", "0.8 C"}));
  EXPECT_EQ(Fx.View()->model()->headerData(0, Qt::Horizontal).toString(), "Position");
  EXPECT_EQ(Fx.View()->model()->headerData(1, Qt::Horizontal).toString(), "Pigment");
  EXPECT_EQ(Fx.Focused(), "A");
  EXPECT_EQ(Fx.F().RVLFaderSpinEdit_Position->GetValue(), 0.2);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  EXPECT_EQ(Fx.SortRequests(), 0);
  // Only the position column is edited in place; the header sorts nothing.
  EXPECT_TRUE(Fx.View()->model()->flags(Fx.View()->model()->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(Fx.View()->model()->flags(Fx.View()->model()->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(Fx.View()->isSortingEnabled());
  // An unsorted map (as a file may hold it) is sorted on loading, with one request.
  Fx.Dialog.SetEditionTarget(Fx.Other.get());
  Fx.Map->SetPosition(0.125f, Fx.C);
  Fx.Dialog.SetEditionTarget(Fx.Map.get());
  EXPECT_EQ(Fx.Rows(), (std::vector<std::string>{"0.125 C", "0.2 A", "0.5 B"}));
  EXPECT_EQ(Fx.Host.SortRequests, std::vector<std::string>{"Blend"});
}

TEST(MapListDialog, TypedCells) {
  struct TCase {
    const char *Typed;
    std::vector<std::string> Rows;
    int Commands, SortRequests;
  } Cases[] = {
      {"0.1", {"0.1 B", "0.2 A", "0.8 C"}, 1, 1},
      {"0.25", {"0.2 A", "0.25 B", "0.8 C"}, 1, 0},
      {"1.5", {"0.2 A", "0.8 C", "1.0 B"}, 1, 1},
      {"2/8", {"0.2 A", "0.5 B", "0.8 C"}, 0, 0},
      {"no number", {"0.2 A", "0.5 B", "0.8 C"}, 0, 0},
      {"0.5009", {"0.2 A", "0.5 B", "0.8 C"}, 0, 0},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    TPigmentMapFixture Fx;
    Fx.Focus(1);
    Fx.TypeCell(Case.Typed);
    EXPECT_EQ(Fx.Rows(), Case.Rows);
    EXPECT_EQ(Fx.Focused(), "B");
    EXPECT_EQ(Fx.Host.Undo.UndoCount(), Case.Commands);
    EXPECT_EQ(Fx.SortRequests(), Case.SortRequests);
    if (Case.Commands == 0)
      continue;
    EXPECT_EQ(Fx.Host.NextUndo(), "Edit PigmentMap");
    EXPECT_FLOAT_EQ(static_cast<float>(Fx.F().RVLFaderSpinEdit_Position->GetValue()),
                    Fx.Map->GetPosition(Fx.B));
    // Undo while shown: the old position, the list rebuilt in order, the first row focused.
    Fx.Host.Undo.Undo(1);
    EXPECT_EQ(Fx.Rows(), (std::vector<std::string>{"0.2 A", "0.5 B", "0.8 C"}));
    EXPECT_EQ(Fx.Focused(), "A");
  }
}

TEST(MapListDialog, TheFaderMovesTheEntryLiveAndCommitsOnce) {
  TPigmentMapFixture Fx;
  Fx.Focus(0);
  // Within its neighbours only the row changes.
  Fx.F().RVLFaderSpinEdit_Position->SetValue(0.3);
  EXPECT_EQ(Fx.Rows(), (std::vector<std::string>{"0.3 A", "0.5 B", "0.8 C"}));
  EXPECT_EQ(Fx.SortRequests(), 0);
  // Past a neighbour the row moves with its entry and keeps the focus.
  Fx.F().RVLFaderSpinEdit_Position->SetValue(0.6);
  Fx.F().RVLFaderSpinEdit_Position->SetValue(0.9);
  EXPECT_EQ(Fx.Rows(), (std::vector<std::string>{"0.5 B", "0.8 C", "0.9 A"}));
  EXPECT_EQ(Fx.Focused(), "A");
  EXPECT_EQ(Fx.SortRequests(), 2);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  Fx.F().RVLFaderSpinEdit_PositionChanged(Fx.F().RVLFaderSpinEdit_Position);
  ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLMapListDialogForm::TRVLCommand>()->Value, 0.2f);
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{"Blend redraw"});
  Fx.Host.Undo.Undo(1);
  EXPECT_FLOAT_EQ(Fx.Map->GetPosition(Fx.A), 0.2f);
  EXPECT_EQ(Fx.Rows(), (std::vector<std::string>{"0.2 A", "0.5 B", "0.8 C"}));
  EXPECT_EQ(Fx.Focused(), "A");
}

TEST(MapListDialog, UndoWhileAnotherOpticalIsShownKeepsTheMapAscending) {
  TPigmentMapFixture Fx;
  Fx.Focus(0);
  Fx.TypeCell("0.9");
  const int Requests = Fx.SortRequests();
  Fx.Dialog.SetEditionTarget(Fx.Other.get());
  const std::vector<std::string> OtherRows = Fx.Rows();
  Fx.Host.Undo.Undo(1);
  // The map is in order at once, the host is asked to follow, and the shown list is untouched.
  EXPECT_TRUE(Fx.Map->Sorted());
  EXPECT_EQ(Fx.Map->Pigment(0), Fx.A);
  EXPECT_EQ(Fx.SortRequests(), Requests + 1);
  EXPECT_EQ(Fx.Rows(), OtherRows);
  PPovStream Script;
  Fx.Map->ExportPov(Script);
  EXPECT_THAT(Script.Text(),
              testing::ContainsRegex("\\[0\\.200,(.|\n)*\\[0\\.500,(.|\n)*\\[0\\.800,"));
  Fx.Host.Undo.Redo(1);
  EXPECT_EQ(Fx.Map->Pigment(2), Fx.A);
  EXPECT_EQ(Fx.SortRequests(), Requests + 2);
}

TEST(MapListDialog, ChangeNoticesAndAnEmptyMap) {
  TPigmentMapFixture Fx;
  Fx.Focus(2);
  // The same number of entries: the rows are read again and the focus stays.
  Fx.Map->SetPosition(0.85f, Fx.C);
  Fx.Dialog.DoOnChangeNotification(ChangeTypes());
  EXPECT_EQ(Fx.Rows(), (std::vector<std::string>{"0.2 A", "0.5 B", "0.85 C"}));
  EXPECT_EQ(Fx.Focused(), "C");
  // Another number: the list is rebuilt with its first row focused.
  Fx.Add("D", 0.9f);
  Fx.Dialog.DoOnChangeNotification(ChangeTypes());
  EXPECT_EQ(Fx.Rows().size(), 4u);
  EXPECT_EQ(Fx.Focused(), "A");
  // An empty map: no rows, the fader disabled, a commit impossible.
  auto Empty = NewOptical<PPigmentMap>(idPigmentMap, "Empty");
  Fx.Dialog.SetEditionTarget(Empty.get());
  EXPECT_TRUE(Fx.Rows().empty());
  EXPECT_FALSE(Fx.F().RVLFaderSpinEdit_Position->Enabled());
  EXPECT_EQ(Fx.F().WorkingPigment(), nullptr);
  Empty->AddPigment(TestSupport::CreateOptical<PPigment>(idPigment, "E"));
  Fx.Dialog.DoOnChangeNotification(ChangeTypes());
  EXPECT_EQ(Fx.Focused(), "E");
  EXPECT_TRUE(Fx.F().RVLFaderSpinEdit_Position->Enabled());
  Fx.Dialog.SetEditionTarget(Fx.Map.get());
}

// The four dialogs are one family: their names, texts and checks follow the kind.
template <class Dialog, class Map> void ExpectFamilyMember(std::uint32_t MapId, const char *Kind) {
  SCOPED_TRACE(Kind);
  THost Host;
  Dialog D;
  D.setObjectName(QString("RVL%1MapDialog").arg(Kind));
  Host.Bind(D);
  std::unique_ptr<Map> M = NewOptical<Map>(MapId, "M");
  D.SetEditionTarget(M.get());
  auto *Form = dynamic_cast<TRVLMapListDialogForm *>(D.DialogForm());
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Form->VirtualStringTree_Entries->model()->headerData(1, Qt::Horizontal).toString(),
            Kind);
  const std::string Failure = FailedCheck([&] { Form->Edit(nullptr); });
  EXPECT_THAT(Failure, testing::HasSubstr(std::string(Kind) + "Map != NULL"));
  EXPECT_THAT(Failure, testing::HasSubstr(std::string("RVL") + Kind + "MapDialogForm"));
  TRVLMapListDialogForm::TRVLCommand Command(M.get(), Kind);
  EXPECT_EQ(Command.Description(), std::string("Edit ") + Kind + "Map");
}

TEST(MapListDialog, TheFourMembers) {
  ExpectFamilyMember<TRVLPigmentMapDialog, PPigmentMap>(idPigmentMap, "Pigment");
  ExpectFamilyMember<TRVLNormalMapDialog, PNormalMap>(idNormalMap, "Normal");
  ExpectFamilyMember<TRVLDensityMapDialog, PDensityMap>(idDensityMap, "Density");
  ExpectFamilyMember<TRVLTextureMapDialog, PTextureMap>(idTextureMap, "Texture");
}

} // namespace MapListDialogTests
} // namespace RVL
