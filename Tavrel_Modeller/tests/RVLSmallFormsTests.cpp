// The small shared forms: the rename dialog's OK rule, the order of a pick's hits, where the
// object selection window goes, the exception window's memo lines and the document record.

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Modeller/Form_ObjectSelection.h"
#include "Tavrel_Modeller/Form_Rename.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLHitRecord.h"
#include "Tavrel_Shared_Units/Form_Exception.h"
#include "Tavrel_Shared_Units/Form_FileCorrupted.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Types names into the rename dialog and checks its OK button, first row by row with and without a
// scene, then the reason shown for a refusal, and last the label and the help button.
TEST(SmallForms, RenameEnablesOkForTheOldNameOrAFreeIdentifier) {
  TestDoubles::TestScene Scene;
  Scene.IdentifiersList().InsertIdentifier("Taken");
  // The item's own name is in the scene's list too, so accepting it shows that the old name is
  // exempt from the check for used names.
  Scene.IdentifiersList().InsertIdentifier("Box1");
  struct Case {
    std::string Text;
    bool WithScene, WithoutScene;
  };
  // The two flags differ just for \"Taken\": without a scene there is no list of used names, while
  // the keyword and spelling rules still hold. The last two rows sit on both sides of the limit of
  // 255 characters.
  const std::vector<Case> Cases = {
      {"Box1", true, true}, // the old name, though the scene uses it
      {"BOX1", true, true}, // another case is a new name, and free
      {"box1", true, true},
      {"Taken", false, true}, // used by another item of the scene
      {"Fresh_2", true, true},
      {"sphere", false, false}, // a POV-Ray keyword
      {"2Box", false, false},
      {"", false, false},
      {"a b", false, false},
      {std::string(255, 'x'), true, true},
      {std::string(256, 'x'), false, false},
  };
  for (const Case &Row : Cases) {
    // Cut to 12 characters to keep the long names out of the failure output; both of those rows
    // therefore show the same trace.
    SCOPED_TRACE(Row.Text.substr(0, 12));
    for (PScene *Target : {static_cast<PScene *>(&Scene), static_cast<PScene *>(nullptr)}) {
      TForm_Rename Form(nullptr);
      Form.Scene = Target;
      Form.SetItemName("Box1");
      EXPECT_TRUE(Form.BitBtn1->isEnabled());
      EXPECT_EQ("Box1", Form.Edit_ItemName->text().toStdString());
      Form.Edit_ItemName->setText(QString::fromStdString(Row.Text));
      EXPECT_EQ(Target != nullptr ? Row.WithScene : Row.WithoutScene, Form.BitBtn1->isEnabled());
      // The text comes back as typed even when OK is disabled, so a caller can't take it as a
      // valid name without looking at the button.
      EXPECT_EQ(Row.Text, Form.GetItemName());
    }
  }
  // A disabled OK says why, on the button and on the name; an enabled one says nothing.
  const struct {
    const char *Text;
    const char *Why;
  } Reasons[] = {
      {"sphere", "\"sphere\" is a keyword of the scene language"},
      {"Taken", "\"Taken\" is already the name of another item"},
      {"", "A name cannot be empty"},
      {"2Box", "\"2Box\" is not a name: it must begin with a letter or \"_\" and hold only "
               "letters, digits and \"_\", at most 255 of them"},
      {"Fresh", ""},
  };
  for (const auto &Row : Reasons) {
    SCOPED_TRACE(Row.Text);
    TForm_Rename Form(nullptr);
    Form.Scene = &Scene;
    Form.SetItemName("Box1");
    Form.Edit_ItemName->setText(QString::fromLatin1(Row.Text));
    // An empty reason stands for an accepted name, so the table needs no flag of its own:
    // \"Fresh\" expects an enabled OK and two empty tool tips.
    EXPECT_EQ(Form.BitBtn1->isEnabled(), *Row.Why == '\0');
    EXPECT_EQ(Form.BitBtn1->toolTip().toStdString(), Row.Why);
    EXPECT_EQ(Form.Edit_ItemName->toolTip().toStdString(), Row.Why);
  }
  TForm_Rename Form(nullptr);
  EXPECT_EQ("New Name:", Form.Label1->text().toStdString());
  std::vector<int> Help;
  Form.OnHelpContext = [&Help](int Context) { Help.push_back(Context); };
  // click() runs the connected handlers before it returns, so Help is already filled on the next
  // line.
  Form.BitBtn3->click();
  EXPECT_EQ(std::vector<int>{13000}, Help);
}

TEST(SmallForms, HitsOrderByUnsignedDepthNearestFirst) {
  // A MinDepth of -1 reads as 0xFFFFFFFF when unsigned, so a record nobody filled in counts as the
  // farthest depth there is.
  PHitRecord Default;
  EXPECT_EQ(-1, Default.HitName);
  EXPECT_EQ(-1, Default.MinDepth);
  EXPECT_EQ(-1, Default.Reserved);
  // Depths on both sides of the middle of the range: the far ones are negative as ints.
  const std::vector<std::uint32_t> Depths = {0xF0000000u, 0x10u, 0x80000001u, 0x7FFFFFFFu, 0u};
  // Sorts by the record's own ordering. A multiset keeps hits of equal depth, where a set would
  // drop all but one.
  std::multiset<PHitRecord> Hits;
  for (std::size_t I = 0; I < Depths.size(); ++I) {
    PHitRecord Hit;
    // The name is the depth's position in the list above, so the names read back tell the sorted
    // order.
    Hit.HitName = static_cast<std::int32_t>(I);
    Hit.MinDepth = static_cast<std::int32_t>(Depths[I]);
    const PHitRecord Copy(Hit);
    Hits.insert(Copy);
  }
  std::vector<int> Names;
  for (const PHitRecord &Hit : Hits)
    Names.push_back(Hit.HitName);
  // Unsigned, the order is 0, 0x10, 0x7FFFFFFF, 0x80000001, 0xF0000000, at positions 4, 1, 3, 2,
  // 0. A signed comparison would put the two negative depths first and give 2, 0, 4, 1, 3.
  EXPECT_EQ((std::vector<int>{4, 1, 3, 2, 0}), Names);
}

TEST(SmallForms, FormsCentreOnThePointAndStayOnTheScreen) {
  const QSize Screen(1024, 768);
  const QSize Form(300, 101);
  struct Case {
    int X, Y;
    QSize ScreenSize;
    QPoint Expected;
  };
  // The corner is the point less half the form, then bounded. For (1023, 767) that is (873, 717),
  // pulled back to (1024 - 300, 768 - 101) = (724, 667). Each axis takes one bound at most: on the
  // 200 wide screen x = 10 gives -140, raised to 0, and x = 190 gives 40, lowered to 200 - 300 =
  // -100 and not raised again.
  const std::vector<Case> Cases = {
      {500, 400, Screen, {350, 350}},  // 101 / 2 rounds toward zero
      {0, 0, Screen, {0, 0}},          // top-left corner
      {1023, 767, Screen, {724, 667}}, // right and bottom edges touch the screen's
      {-50, -50, Screen, {0, 0}},
      {1023, 767, QSize(), {873, 717}}, // no screen known: no right or bottom bound
      // A form wider than the screen: the left bound holds on the left, the right bound on
      // the right, where it goes negative.
      {10, 10, QSize(200, 80), {0, 0}},
      {190, 70, QSize(200, 80), {-100, -21}},
  };
  for (const Case &Row : Cases) {
    SCOPED_TRACE(std::to_string(Row.X) + "," + std::to_string(Row.Y));
    EXPECT_EQ(Row.Expected, CenterFormAtPoint(Form, Row.ScreenSize, Row.X, Row.Y));
  }
}

TEST(SmallForms, ObjectSelectionAsksItsImageIndexesPerEntry) {
  TForm_ObjectSelection Form(nullptr);
  EXPECT_EQ("Object Selection", Form.windowTitle().toStdString());
  EXPECT_EQ("Object:", Form.Label1->text().toStdString());
  EXPECT_EQ(120, Form.RVLComboBox_Objects->HintWidth());
  EXPECT_EQ(48, Form.RVLComboBox_Objects->HintHeight());
  TRVLImageList Images;
  // Eight null icons make the indexes 0 to 7 valid, so 7 below is the last one.
  Images.Images = QList<QIcon>(8, QIcon());
  Form.ApplyImages(&Images);
  // None of these equals its row number, so a combo box that answered with the row instead of the
  // entry's image would fail.
  for (int Image : {7, 2, 5}) {
    // FImageIndexes and FHitNames run parallel to the combo box's rows: each entry adds one
    // element to all three, in the same order.
    Form.FImageIndexes.push_back(Image);
    Form.FHitNames.push_back(Image * 10);
    Form.RVLComboBox_Objects->addItem(QString::number(Image));
  }
  for (int I = 0; I < 3; ++I)
    EXPECT_EQ(Form.FImageIndexes[static_cast<std::size_t>(I)],
              Form.RVLComboBox_Objects->ImageIndexOf(I));
}

TEST(SmallForms, ExceptionWindowsDescribeTheirException) {
  // The folder part of the path must not reach the window, which shows the bare file name.
  const PException Kernel("/src/Tavrel_Kernel/RVLLayersManager.cpp", 42, "layer not found");
  // The two ids come out as eight upper-case hex digits, so 0xABC reads 00000ABC. The 0 between
  // them has no line in the expected text.
  const PFilerException Filer("Tavrel_Filer/RVLFiler.cpp", 7, "bad chunk", 0x30070001u, 0u, 0xABCu);
  struct Case {
    // Wrapping the call lets one table hold exceptions of different types, each passed to Describe
    // as its own type. The lambdas refer to the two objects above, which outlive the table.
    std::function<void(TForm_Exception &)> Describe;
    std::string Caption;
    std::vector<std::string> Lines;
  };
  const std::vector<Case> Cases = {
      {[&](TForm_Exception &W) { W.Describe(Kernel); },
       "PException",
       {"File: RVLLayersManager.cpp", "Line: 42", "Description: layer not found"}},
      {[&](TForm_Exception &W) { W.Describe(Filer); },
       "PFilerException",
       {"File: RVLFiler.cpp", "Line: 7", "Description: bad chunk", "ChunkRead: 30070001",
        "PPersistent Id: 00000ABC"}},
  };
  for (const Case &Row : Cases) {
    SCOPED_TRACE(Row.Caption);
    TForm_Exception Window(nullptr);
    Row.Describe(Window);
    EXPECT_EQ(Row.Caption, Window.windowTitle().toStdString());
    EXPECT_EQ(Row.Lines, Window.Lines());
    EXPECT_EQ("Please consider reporting the problem so we can work on its solution. ",
              Window.Label3->text().toStdString());
    EXPECT_EQ("See Tavrel3D accompanying documentation for instruction on how to report bugs. ",
              Window.Label4->text().toStdString());
  }
  TForm_FileCorrupted Corrupted(nullptr);
  EXPECT_EQ("File Corrupted", Corrupted.windowTitle().toStdString());
  EXPECT_EQ("Tavrel3D has encountered problems reading the file.",
            Corrupted.Label1->text().toStdString());
  EXPECT_EQ(" The operation will be aborted. ", Corrupted.Label2->text().toStdString());
  EXPECT_EQ("&Help", Corrupted.BitBtn2->text().toStdString());
}

// The record has a file name from the start, so an empty name can't mark a new document; AutoNamed
// is the field that does.
TEST(SmallForms, DocumentRecordStartsUntitledAndUnmodified) {
  const TRVLFile File;
  EXPECT_EQ("untitled.rvl", File.FileName);
  EXPECT_TRUE(File.AutoNamed);
  EXPECT_FALSE(File.Modified || File.ForcedModified);
}

} // namespace
} // namespace RVL
