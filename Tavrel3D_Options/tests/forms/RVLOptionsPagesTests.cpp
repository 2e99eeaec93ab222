/*
 * Exercises the option pages, the highlighters they edit and the editor that uses the options.
 * Most tests create a page, fill it from its set with Edit(), work its controls and then look at
 * the set, because some controls write at once and others wait for Commit() or a row change. One
 * walk over the tree does this for the page of every node that has a factory and compares the
 * settings file byte by byte. The syntax page differs in that it changes the shared highlighters
 * directly, so open editors see its edits before the dialog closes. The fixture holds the tree,
 * two highlighters, scripted prompts and a temporary home.
 */
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLStringEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLOptionsColorBox.h"
#include "Tavrel3D_Options/RVLOptionsFrames.h"
#include "Tavrel3D_Options/RVLOptionsManagerForm.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerViewOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorAssign.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptionsFrames.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "highlighters/RVLPovScanner.h"
#include "highlighters/RVLSynEdit.h"
#include "highlighters/SynHighlighterIni.h"
#include "highlighters/SynHighlighterPov.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ftw.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Works on files and on directories already emptied, so the walks that call it need FTW_DEPTH.
int RemovePagesTestEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// Answers prompts with OK and the colour dialog with a chosen colour, or as cancelled.
class TPagesPrompts : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &prompt) override {
    Texts.push_back(prompt.Text);
    return mrOk;
  }
  // The request carries the colour both ways: it comes in as the current one and goes out as the
  // chosen one. On cancel it is left as it came, and the question is recorded in either case.
  bool ExecuteColorDialog(TRVLColorDialogRequest &request) override {
    Asked.push_back(request.Rgb);
    if (!Confirm)
      return false;
    request.Rgb = Answer;
    return true;
  }
  std::vector<std::string> Texts;
  // These values and Answer have red in the high byte, the reverse of the order the option sets
  // use.
  std::vector<unsigned> Asked;
  bool Confirm = true;
  unsigned Answer = 0;
};

// The options tree with its pages and the editor's highlighters, a store of its own in a
// temporary home and scripted prompts.
class OptionsPagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavrel-optionspages-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FFolder = pattern;
    setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
    setenv("HOME", FFolder.c_str(), 1);
    // The highlighters are registered and handed to the syntax set before the pages are attached,
    // so the syntax page finds them in each test. Pov and Ini are kept as plain pointers for
    // direct access.
    Highlighters.SetPovHighlighter(Pov = new TSynPovSyn);
    Highlighters.InsertHighlighter(Ini = new TSynIniSyn);
    Options.TextEditorOptions()->SyntaxHighlightingOptions()->SetHighlighters(&Highlighters);
    RVLAttachOptionsFrames(Options);
    FPrevious = SetPromptService(&Prompts);
  }
  void TearDown() override {
    // Done before Prompts is destroyed along with the fixture, so the service never points at a
    // dead object.
    SetPromptService(FPrevious);
    nftw(FFolder.c_str(), RemovePagesTestEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  // The whole tree as the settings file holds it.
  std::string TreeBytes() {
    {
      // The batched registry gathers the whole tree and Commit() puts it into the file. The block
      // closes it before the file is opened for reading.
      TRVLRegistry Registry(TRVLRegistry::Batched);
      Registry << Options;
      EXPECT_TRUE(Registry.Commit());
    }
    // Read as raw bytes, so a change in any stored value shows up as a different string.
    std::ifstream File(TRVLSettingsStore::FilePath(), std::ios::binary);
    std::ostringstream Bytes;
    Bytes << File.rdbuf();
    return Bytes.str();
  }
  TRVLModelerOptions &Modeler() { return *Options.ModelerOptions(); }

  // Declared before Options and therefore destroyed after it, since the syntax set inside the tree
  // holds its address.
  TRVLTextEditorHighlighters Highlighters;
  TSynPovSyn *Pov = nullptr;
  TSynIniSyn *Ini = nullptr;
  TRVLOptionsManager Options;
  TPagesPrompts Prompts;
  std::string FFolder;

private:
  TRVLPromptService *FPrevious = nullptr;
};

// Walks depth first, a parent before its children. A node without a factory is left out, but its
// children are still visited, so pages below plain containers are found.
void CollectPagedNodes(TRVLCustomOptions &Node, std::vector<TRVLCustomOptions *> &Nodes) {
  if (Node.Factory() != nullptr)
    Nodes.push_back(&Node);
  for (int I = 0; I < Node.ChildCount(); ++I)
    CollectPagedNodes(*Node.Child(I), Nodes);
}

// Every page refuses a set of another class with its own check, and showing a set and then
// writing the page back changes nothing: the controls hold exactly what the set holds.
TEST_F(OptionsPagesTest, EveryPageChecksItsSetAndWritesBackWhatItShows) {
  // Values away from the defaults, within what the pages show.
  Modeler().ColorsOptions()->SetBackgroundColor(0x0000FF);
  // The three bytes differ, so a page that swapped red and blue on the way back would be caught.
  Modeler().ColorsOptions()->SetDefaultModelColor(0x123456);
  Modeler().SnapOptions()->SetEnabled(false);
  Modeler().SnapOptions()->MultiVectorControlPoints().SetGridSize(2.5);
  Modeler().SnapOptions()->MultiVectorControlPoints().SetQuantize(false);
  // Q is a free key. A key that another tool uses would be refused by the set and leave the
  // default in place.
  Modeler().ToolsShortcutsOptions()->SetPan('Q');
  Modeler().BackupOptions()->SetCreateBackup(false);
  Modeler().FrameCountOptions()->SetFrameCount(250);
  Modeler().GridsOptions()->SetMajorLinesSpacing(0.25f);
  Modeler().GridsOptions()->SetMajorLinesDivisions(4);
  Modeler().OpenGLOptions()->SetNear(0.5);
  Modeler().OpenGLOptions()->SetFar(5000);
  Modeler().SelectionOptions()->SetAutoSelectNodes(false);
  Modeler().StreamingOptions()->SetSaveEvaluatedCSGs(false);
  Modeler().StreamingOptions()->SetLoadWorkspace(false);
  TRVLTextEditorOptions &Editor = *Options.TextEditorOptions();
  Editor.BackupOptions()->SetCreateBackup(false);
  Editor.GeneralOptions()->SetShowScrollHint(false);
  Editor.GeneralOptions()->SetFloatingScrollHint(true);
  Editor.GeneralOptions()->SetMultiLineTabs(true);
  // Strike-out is combined with bold on purpose: a page that rebuilt the style from its check
  // boxes alone might drop it.
  Pov->KeyAttri()->SetStyle(fsBold | fsStrikeOut);

  // Maps a node's name to the condition its page must report for a wrong set. Nodes whose names
  // are not listed skip that check but still go through the fill and write-back below. The OpenGL
  // name ends in the two UTF-8 bytes of the registered sign, as the node's name does.
  const std::map<std::string, std::string> Conditions = {
      {"Colors", "FColorsOptions != NULL"},
      {"Snap", "FSnapOptions != NULL"},
      {"Tools shortcuts", "FShortcutsOptions != NULL"},
      {"Backup", "FBackupOptions != NULL"},
      {"Frame count", "FFrameCountOptions != NULL"},
      {"Grid", "FGridsOptions != NULL"},
      {"OpenGL\xC2\xAE", "FOpenGLOptions != NULL"},
      {"Selection", "FSelectionOptions != NULL"},
      {"Streaming", "FStreamingOptions != NULL"},
      {"General", "FGeneralOptions != NULL"},
      {"Syntax highlighting", "FOptions != NULL"}};
  std::vector<TRVLCustomOptions *> Nodes;
  CollectPagedNodes(Options, Nodes);
  std::size_t Checked = 0;
  for (TRVLCustomOptions *Node : Nodes) {
    SCOPED_TRACE(Node->Name());
    // Taken anew for each node, so a difference points to the page under test.
    const std::string Before = TreeBytes();
    std::unique_ptr<TRVLCustomOptionsDialogFrame> Frame(Node->Factory()->Create());
    const auto Condition = Conditions.find(Node->Name());
    if (Condition != Conditions.end()) {
      ++Checked;
      // A class that none of the listed pages edits.
      TRVLRecentFilesOptions Other;
      try {
        Frame->Edit(&Other);
        ADD_FAILURE() << "a set of another class was taken";
      } catch (const EAssertionFailed &Failure) {
        // The quotes around the condition make the match cover the whole expression and not the
        // tail of a longer one.
        EXPECT_NE(Failure.Message().find("'" + Condition->second + "'"), std::string::npos)
            << Failure.Message();
      }
      // The refused Edit() may have left the first frame half set up, so the real fill starts with
      // a new one.
      Frame.reset(Node->Factory()->Create());
    }
    Frame->Edit(Node);
    // Filling sets the controls from code, which can fire the same change signals as a user. This
    // catches a handler that writes during the fill.
    EXPECT_EQ(TreeBytes(), Before) << "filling the page wrote into the tree";
    Frame->Commit();
    // Here the values have gone from the set to the controls and back. Rounding, clamping or a
    // field left unfilled would change the bytes.
    EXPECT_EQ(TreeBytes(), Before) << "the page wrote back other values than it showed";
  }
  // The map has eleven names but twelve pages are checked, because one name occurs twice: the
  // modeler and the text editor both have backup options.
  EXPECT_EQ(Checked, 12u) << "every page of these sets is attached";
  EXPECT_EQ(Pov->KeyAttri()->Style(), fsBold | fsStrikeOut);
}

// The view, file and selection pages: the frame count goes in at once, the others when the page
// goes, through the sets' limits; hidden groups still carry their values.
TEST_F(OptionsPagesTest, ViewPagesWriteAtOnceOrOnCommitThroughTheSetsLimits) {
  TRVLModelerFrameCountOptionsDialogFrame Count(nullptr);
  Count.Edit(Modeler().FrameCountOptions());
  Count.RVLNumEdit_Count->setText(QStringLiteral("20000"));
  // Confirms the typed text. The 20000 is cut to the limit of 10000 and is in the set without a
  // Commit().
  Count.RVLNumEdit_Count->ValidateInput();
  EXPECT_EQ(Modeler().FrameCountOptions()->FrameCount(), 10000);

  TRVLModelerOpenGLOptionsDialogFrame OpenGL(nullptr);
  // Vendor and version are shown in labels, so the page only displays what the set was given
  // before Edit().
  Modeler().OpenGLOptions()->SetVendor("Mesa");
  Modeler().OpenGLOptions()->SetGLUVersion("1.3");
  OpenGL.Edit(Modeler().OpenGLOptions());
  EXPECT_EQ(OpenGL.Label_VendorName->text(), QStringLiteral("Mesa"));
  EXPECT_EQ(OpenGL.Label_GLUVersionName->text(), QStringLiteral("1.3"));
  // The field takes 50; the set keeps at least 100.
  OpenGL.RVLNumEdit_Far->setText(QStringLiteral("50"));
  OpenGL.RVLNumEdit_Far->ValidateInput();
  // Still the old value: the confirmed 50 waits in the field. Commit() then hands it to the set,
  // which raises it to 100.
  EXPECT_EQ(Modeler().OpenGLOptions()->Far(), 1000.0);
  OpenGL.Commit();
  EXPECT_EQ(Modeler().OpenGLOptions()->Far(), 100.0);

  TRVLModelerGridsOptionsDialogFrame Grid(nullptr);
  Grid.Edit(Modeler().GridsOptions());
  Grid.RVLNumEdit_MajorsLineSpacing->setText(QStringLiteral("0.25"));
  Grid.RVLNumEdit_MajorsLineSpacing->ValidateInput();
  Grid.RVLNumEdit_MajorLineDivision->setText(QStringLiteral("0"));
  Grid.RVLNumEdit_MajorLineDivision->ValidateInput();
  // Both grid numbers wait for Commit() as well. The spacing changes from 10 to 0.25 there, and
  // the 0 divisions come out as 1.
  EXPECT_EQ(Modeler().GridsOptions()->MajorLinesSpacing(), 10.0f);
  Grid.Commit();
  EXPECT_EQ(Modeler().GridsOptions()->MajorLinesSpacing(), 0.25f);
  EXPECT_EQ(Modeler().GridsOptions()->MajorLinesDivisions(), 1u);

  TRVLModelerStreamingOptionsDialogFrame Streaming(nullptr);
  // A child of a page that was never shown is not visible in any case. Showing the page first
  // makes the check below prove that the group itself is hidden.
  Streaming.show();
  Streaming.Edit(Modeler().StreamingOptions());
  EXPECT_FALSE(Streaming.GroupBox_CSG->isVisible());
  Streaming.CheckBox_SaveCSG->setChecked(false);
  Streaming.CheckBox_LoadThumbnails->setChecked(false);
  Streaming.Commit();
  EXPECT_FALSE(Modeler().StreamingOptions()->SaveEvaluatedCSGs());
  EXPECT_FALSE(Modeler().StreamingOptions()->LoadThumbnails());
  // This box was not touched, so its value must come back unchanged beside the two that were
  // cleared.
  EXPECT_TRUE(Modeler().StreamingOptions()->SaveThumbnails());

  TRVLModelerSelectionOptionsDialogFrame Selection(nullptr);
  // Shown for the same reason as the streaming page, before the visibility of the group is read.
  Selection.show();
  Selection.Edit(Modeler().SelectionOptions());
  EXPECT_FALSE(Selection.GroupBox_AutoSelect->isVisible());
  Selection.CheckBox_AutoSelectNodes->setChecked(false);
  Selection.Commit();
  EXPECT_FALSE(Modeler().SelectionOptions()->AutoSelectNodes());
}

// Switching rows writes the numbers shown into the row left behind; Reset Defaults leaves every
// tool at its reset values; the rotate-scale-axis tool has no row.
TEST_F(OptionsPagesTest, SnapRowSwitchesWriteTheRowLeftAndResetRestoresEveryTool) {
  TRVLModelerSnapOptions &Snap = *Modeler().SnapOptions();
  // This tool has no row to edit it by, so the 3 can only go away if Reset covers the tools that
  // are not listed.
  Snap.RotateScaleAxis().SetGridSize(3);
  TRVLModelerSnapOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Snap);
  ASSERT_EQ(Frame.ListBox_Tools->count(), 6);
  // Row 0 is the multi vector tool, whose snap is off by default.
  EXPECT_EQ(Frame.ShownData(), &Snap.MultiVectorControlPoints());
  EXPECT_FALSE(Frame.CheckBox_Snap->isChecked());
  // Numbers set in the fields without a confirmed change reach the data when the row is left.
  Frame.RVLNumEdit_GridSize->SetValue(2.5);
  Frame.RVLNumEdit_Radius->SetValue(0.75);
  // The set still has 0.1, because SetValue() only changes the field and raises no confirmed
  // change.
  EXPECT_EQ(Snap.MultiVectorControlPoints().GridSize(), 0.1);
  // Row 2 is the scale tool. The switch first writes 2.5 and 0.75 into the row being left and then
  // fills the fields from the new one, which is why the grid size shows 0.1 again. The reverse
  // order would put the old numbers into the new tool.
  Frame.ListBox_Tools->setCurrentRow(2);
  EXPECT_EQ(Frame.ShownData(), &Snap.Scale());
  EXPECT_EQ(Snap.MultiVectorControlPoints().GridSize(), 2.5);
  EXPECT_EQ(Snap.MultiVectorControlPoints().Radius(), 0.75);
  EXPECT_EQ(Frame.RVLNumEdit_GridSize->Value(), 0.1);
  EXPECT_TRUE(Frame.CheckBox_Snap->isChecked());

  // A confirmed change goes in at once, within the field's range.
  Frame.RVLNumEdit_Step->setText(QStringLiteral("50"));
  Frame.RVLNumEdit_Step->ValidateInput();
  // The confirmed 50 is above the field's maximum and arrives as 10.
  EXPECT_EQ(Snap.Scale().Step(), 10.0);
  Frame.CheckBox_Quantize->click();
  EXPECT_FALSE(Snap.Scale().Quantize());
  // The step has a meaning only while quantizing, so its field and label are greyed together.
  EXPECT_FALSE(Frame.RVLNumEdit_Step->isEnabled());
  EXPECT_FALSE(Frame.Label_Step->isEnabled());
  Frame.CheckBox_Snap->click();
  EXPECT_FALSE(Snap.Scale().Snap());

  // The switch goes in when the page goes.
  Frame.CheckBox_Enabled->setChecked(false);
  EXPECT_TRUE(Snap.Enabled());

  // An unconfirmed 7 is left in the scale row's field. Reset must drop it: if it were written when
  // the row changes afterwards, the scale tool would end with 7 and not 0.1.
  Frame.RVLNumEdit_GridSize->SetValue(7);
  Frame.SpeedButton_Reset->click();
  for (const TRVLModelerSnapOptions::TRVLSnapperData *Data :
       {&Snap.Translate(), &Snap.Scale(), &Snap.MultiVectorControlPoints(),
        &Snap.RotateScaleAxis()}) {
    EXPECT_EQ(Data->GridSize(), 0.1);
    EXPECT_EQ(Data->Step(), 0.001);
    EXPECT_TRUE(Data->Quantize());
  }
  // Reset values are not the same for every tool: snap ends off for this one and on for scale.
  EXPECT_FALSE(Snap.MultiVectorControlPoints().Snap());
  EXPECT_TRUE(Snap.Scale().Snap());
  // Reset also returns the list to its first row and ticks the main switch again.
  EXPECT_EQ(Frame.ListBox_Tools->currentRow(), 0);
  EXPECT_TRUE(Frame.CheckBox_Enabled->isChecked());
  Frame.CheckBox_Enabled->setChecked(false);
  Frame.Commit();
  EXPECT_FALSE(Snap.Enabled());
}

// Which keys the combo offers to each row, and what choosing a key does.
TEST_F(OptionsPagesTest, ShortcutComboOffersOnlyFreeKeysAndTheRowsOwn) {
  TRVLModelerToolsShortcutsOptions &Keys = *Modeler().ToolsShortcutsOptions();
  TRVLModelerToolsShortcutsOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Keys);
  // Entry 0 is the space and entries 1 to 26 are A to Z, so a letter's entry is its code minus 64.
  // D is 68 and gives entry 4.
  ASSERT_EQ(Frame.RVLComboBox_Shortcuts->count(), 27);
  EXPECT_EQ(Frame.RVLComboBox_Shortcuts->itemText(0), QStringLiteral("Space"));
  EXPECT_EQ(Frame.RVLComboBox_Shortcuts->itemText(26), QStringLiteral("Z"));
  // "Camera Dolly" is row 0: its key D is shown.
  EXPECT_EQ(Frame.RVLComboBox_Shortcuts->ItemIndex(), 'D' - 64);

  struct TCase {
    int Row;
    const char *Caption;
    const char *Enabled; // the entries that can be chosen, the space written as '_'
  };
  const TCase Cases[] = {{2, "Camera Pan", "FGHJKMNOPQUVXY"},
                         {12, "Toogle Object/Texture Axis Mainipulator", "_FGHJKMNOQUVXY"},
                         {8, "Inverse Kinematics Manipulator", "FGHIJKMNOQUVXY"}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Caption);
    Frame.ListBox_Tools->setCurrentRow(C.Row);
    EXPECT_EQ(Frame.ListBox_Tools->currentItem()->text(), QString::fromUtf8(C.Caption));
    std::string Enabled;
    // Builds the list from the entries' enabled state, in entry order, so it compares directly
    // with the table.
    for (int Entry = 0; Entry < 27; ++Entry)
      if (Frame.RVLComboBox_Shortcuts->IsItemEnabled(Entry))
        Enabled += Entry == 0 ? '_' : static_cast<char>(64 + Entry);
    EXPECT_EQ(Enabled, C.Enabled);
  }

  // Choices on the pan row: a free key is taken, a taken key is refused by the combo and the set.
  struct TChoice {
    char Key;
    char Stored;
  };
  // The choices build on one another. Q is free and is taken, Z belongs to another tool and the
  // space to row 12, so Q stays. P can be chosen again because the move to Q released it.
  const TChoice Choices[] = {{'Q', 'Q'}, {'Z', 'Q'}, {' ', 'Q'}, {'P', 'P'}};
  Frame.ListBox_Tools->setCurrentRow(2);
  for (const TChoice &C : Choices) {
    SCOPED_TRACE(std::string(1, C.Key));
    // The space has code 32, so the letter formula doesn't fit it and it is mapped to entry 0.
    const int Entry = C.Key == ' ' ? 0 : C.Key - 64;
    Frame.RVLComboBox_Shortcuts->setCurrentIndex(Entry);
    // A user's choice emits activated(), but setCurrentIndex() does not, so the handler is called
    // directly.
    Frame.RVLComboBox_ShortcutsChanged();
    EXPECT_EQ(Keys.Pan(), C.Stored);
  }
  // Changed in the set and not on the page, so the P below has to come from the button.
  Keys.SetPan('K');
  Frame.SpeedButton_Defaults->click();
  EXPECT_EQ(Keys.Pan(), 'P');
}

// Named colours show as their entries, any other as the custom entry; "Custom..." asks through
// the prompt service and keeps the previous colour when the dialog is cancelled.
TEST_F(OptionsPagesTest, ColorsPageShowsNamedAndCustomColours) {
  TRVLModelerColorsOptions &Colors = *Modeler().ColorsOptions();
  // Option colours keep red in the low byte, so 0x0000FF is red.
  Colors.SetBackgroundColor(0x0000FF);
  TRVLModelerColorsOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Colors);
  EXPECT_EQ(Frame.ColorBox_Background->currentText(), QStringLiteral("Red"));
  EXPECT_EQ(Frame.ColorBox_DefaultModelColor->currentText(), QStringLiteral("Silver"));
  EXPECT_EQ(Frame.ColorBox_PolygonOverlay->currentIndex(), 0) << "0x00C08080 is no named colour";
  // The custom entry carries the exact colour, so an unnamed one is not lost or moved to the
  // nearest name.
  EXPECT_EQ(Frame.ColorBox_PolygonOverlay->Selected(), 0x00C08080);

  Prompts.Answer = 0x102030; // red 0x10, green 0x20, blue 0x30
  // Entry 0 is the custom one. Emitting activated() plays the user's choice, which is what opens
  // the colour dialog.
  emit Frame.ColorBox_Background->activated(0);
  // The red 0x0000FF is passed to the dialog as 0xFF0000, and its answer 0x102030 comes back as
  // 0x302010: the bytes are swapped in both directions.
  EXPECT_EQ(Prompts.Asked, std::vector<unsigned>{0xFF0000});
  EXPECT_EQ(Frame.ColorBox_Background->Selected(), 0x302010);
  Prompts.Confirm = false;
  emit Frame.ColorBox_MajorGridLines->activated(0);
  // Choosing the custom entry and cancelling must not leave an empty or black colour behind.
  EXPECT_EQ(Frame.ColorBox_MajorGridLines->Selected(), 0x008C8C8C);
  // Nothing reaches the set before the page goes.
  EXPECT_EQ(Colors.BackgroundColor(), 0x0000FF);
  Frame.Commit();
  EXPECT_EQ(Colors.BackgroundColor(), 0x302010);
  EXPECT_EQ(Colors.GridMajorLinesColor(), 0x008C8C8C);
}

// The general options onto an editor of ours: the six flags, nothing else.
TEST_F(OptionsPagesTest, AssignSetsTheGeneralFlagsAndKeepsTheEditorsOtherSettings) {
  // These three settings are not among the options assigned below. They are given recognizable
  // values first so that a disturbed one is noticed.
  TRVLSynEdit Editor;
  Editor.setAutoIndent(true);
  Editor.setTabWidth(3);
  Editor.SendScintilla(QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
                       static_cast<unsigned long>(QsciScintillaBase::SCVS_RECTANGULARSELECTION));
  // This local set hides the fixture's tree of the same name for the rest of the test.
  TRVLTextEditorGeneralOptions Options;
  // The second pass uses the same editor, so it proves that the flags are cleared again and not
  // only set.
  for (bool On : {true, false}) {
    SCOPED_TRACE(On);
    Options.SetShowLineNumbers(On);
    Options.SetCursorBeyondEOL(On);
    Options.SetScrollBeyondEOF(On);
    Options.SetTabCharacter(On);
    Options.SetSmartTabs(On);
    Options.SetShowScrollHint(On);
    Options.SetFloatingScrollHint(On);
    RVLAssign(Options, &Editor);
    EXPECT_EQ(Editor.marginLineNumbers(0), On);
    // The margin needs a width as well as the number flag, since line numbers in a margin of width
    // 0 can't be seen.
    EXPECT_EQ(Editor.marginWidth(0) > 0, On);
    // The cursor option owns one bit of this mask. The rectangular selection bit set at the start
    // has to survive both passes, so the mask can't simply be overwritten.
    EXPECT_EQ(Editor.SendScintilla(QsciScintillaBase::SCI_GETVIRTUALSPACEOPTIONS),
              QsciScintillaBase::SCVS_RECTANGULARSELECTION |
                  (On ? QsciScintillaBase::SCVS_USERACCESSIBLE : 0));
    // Scintilla's flag has the opposite sense: 1 stops scrolling at the last line, so scrolling
    // beyond the end is 0.
    EXPECT_EQ(Editor.SendScintilla(QsciScintillaBase::SCI_GETENDATLASTLINE), On ? 0 : 1);
    EXPECT_EQ(Editor.indentationsUseTabs(), On);
    // These three are passed on as Qt properties of the editor, the same ones through which the
    // next test drives it.
    EXPECT_EQ(Editor.property("SmartTabs").toBool(), On);
    EXPECT_EQ(Editor.property("ShowScrollHint").toBool(), On);
    EXPECT_EQ(Editor.property("FloatingScrollHint").toBool(), On);
    EXPECT_TRUE(Editor.autoIndent());
    EXPECT_EQ(Editor.tabWidth(), 3);
  }
  try {
    RVLAssign(Options, nullptr);
    ADD_FAILURE();
  } catch (const EAssertionFailed &Failure) {
    EXPECT_NE(Failure.Message().find("'Destination != NULL'"), std::string::npos);
  }
}

// Smart tabs move to the next word start of the line above; otherwise Tab is QScintilla's own.
// The scroll hint names the top line, or the top and bottom lines when it floats.
TEST_F(OptionsPagesTest, EditorHonoursSmartTabsAndTheScrollHintFormat) {
  struct TCase {
    bool Smart;
    const char *Text;
    int Line, Column;
    const char *After;
  };
  const TCase Cases[] = {
      {true, "sphere { <0, 0, 0>, 1 }\n\n", 2, 0, "       "},
      {true, "sphere { <0, 0, 0>, 1 }\n\n", 2, 9, "    "},
      {true, "box\n\n", 2, 0, "\t"}, // no word starts after the caret: a plain tab
      {false, "sphere { <0, 0, 0>, 1 }\n\n", 2, 0, "\t"}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Text);
    TRVLSynEdit Editor;
    // With tabs allowed, a plain Tab inserts a tab character, which can't be mistaken for the
    // spaces of a smart tab.
    Editor.setIndentationsUseTabs(true);
    Editor.setProperty("SmartTabs", C.Smart);
    Editor.setText(QString::fromLatin1(C.Text));
    // The caret can't stand beyond the end of an empty line here, so the line is filled with
    // blanks up to the wanted column.
    if (C.Column > 0)
      Editor.insertAt(QString(C.Column, QLatin1Char(' ')), C.Line, 0);
    Editor.setCursorPosition(C.Line, C.Column);
    QKeyEvent Tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(&Editor, &Tab);
    QString Line = Editor.text(C.Line);
    // Cuts the prepared blanks away, leaving what the key itself inserted.
    Line.remove(0, C.Column);
    EXPECT_EQ(Line.toStdString(), C.After);
  }
  TRVLSynEdit Editor;
  Editor.resize(300, 200);
  QString Text;
  for (int I = 0; I < 100; ++I)
    Text += QStringLiteral("line\n");
  Editor.setText(Text);
  Editor.setFirstVisibleLine(9);
  // The editor counts lines from 0 and the hint from 1, so 9 is shown as 10.
  EXPECT_EQ(Editor.ScrollHintText(), QStringLiteral("Top Line: 10"));
  Editor.setProperty("FloatingScrollHint", true);
  // The bottom line's number depends on the font's height, so only the text before it is compared.
  EXPECT_TRUE(Editor.ScrollHintText().startsWith(QStringLiteral("Top Line: 10\nBottom Line: ")));
}

TEST(OptionsPagesFilter, FilterTextsSplitTrimAndBuild) {
  using TFrame = TRVLTextEditorSyntaxHighlightingOptionsDialogFrame;
  struct TCase {
    const char *Filter;
    const char *Extensions;
    const char *Name;
  };
  // The last bar splits the text, so a|b|*.x gives the name a|b. Without a bar the whole text
  // serves as both parts. The name ends at the opening bracket, and trailing semicolons are
  // dropped from the extensions only. A text with nothing but semicolons or blanks is returned as
  // it is.
  const TCase Cases[] = {{"POV-Ray files(*.pov,*.inc)|*.pov;*.inc", "*.pov;*.inc", "POV-Ray files"},
                         {"  INI files (*.ini) | *.ini;;  \n", "*.ini", "INI files"},
                         {"*.txt;", "*.txt", "*.txt;"},
                         {"Scenes(*.pov)", "Scenes(*.pov)", "Scenes"},
                         {"a|b|*.x", "*.x", "a|b"},
                         {";;;", ";;;", ";;;"},
                         {" \t", " \t", " \t"}, // nothing but blanks: nothing is trimmed
                         {"", "", ""}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Filter);
    EXPECT_EQ(TFrame::GetFilterExtensions(C.Filter), C.Extensions);
    EXPECT_EQ(TFrame::GetFilterName(C.Filter), C.Name);
  }
  // The built text has the layout of the INI row above, so both getters can take it apart again.
  EXPECT_EQ(TFrame::BuildFilter("POV-Ray files", "*.pov"), "POV-Ray files (*.pov) | *.pov");
  std::string Blank = " \r\n";
  // Trim() works in place. With no character to keep it leaves the string alone instead of
  // emptying it.
  TFrame::Trim(Blank);
  EXPECT_EQ(Blank, " \r\n") << "a text of blanks only stays";
}

// The page edits the highlighters in place: elements, colours with "none" and "default", styles
// that keep strike-out, extensions, and the preview showing the highlighter's sample.
TEST_F(OptionsPagesTest, SyntaxPageEditsTheHighlightersInPlace) {
  TRVLTextEditorSyntaxHighlightingOptionsDialogFrame Frame(nullptr);
  Frame.Edit(Options.TextEditorOptions()->SyntaxHighlightingOptions());
  ASSERT_EQ(Frame.ComboBox_Highlighter->count(), 2);
  EXPECT_EQ(Frame.ComboBox_Highlighter->currentText(), Pov->GetLanguageName());
  // Taken from the extension part of the highlighter's filter, not from a field of its own.
  EXPECT_EQ(Frame.RVLStringEdit_Extensions->Value(), QStringLiteral("*.pov;*.inc"));
  EXPECT_EQ(Frame.SynEdit1->text(), TSynPovSyn::GetSampleSource());
  // The preview uses the very object that other editors use, so a change made on the page needs no
  // copying to be seen.
  EXPECT_EQ(Frame.SynEdit1->lexer(), Pov);
  ASSERT_EQ(Frame.ComboBox_Elements->count(), Pov->AttrCount());

  Frame.ComboBox_Elements->setCurrentText(QStringLiteral("Reserved Word"));
  ASSERT_EQ(Frame.GetSelectedAttributes(), Pov->KeyAttri());
  Pov->KeyAttri()->SetStyle(fsBold | fsStrikeOut);
  // The style was changed behind the page's back, so the handler is called to fill the boxes from
  // the attribute again.
  Frame.ComboBox_ElementsChange();
  EXPECT_TRUE(Frame.CheckBox_Bold->isChecked());
  Frame.CheckBox_Bold->click();
  // A click changes the bit of its own box. Strike-out is kept while bold goes, and again while
  // italic comes.
  EXPECT_EQ(Pov->KeyAttri()->Style(), fsStrikeOut);
  Frame.CheckBox_Italic->click();
  EXPECT_EQ(Pov->KeyAttri()->Style(), fsStrikeOut | fsItalic);

  // Kept so that a later check can show that working on the reserved words left the comment
  // element alone.
  const std::uint32_t Comment = Pov->CommentAttri()->Foreground();
  Frame.ColorBox_Foreground->setCurrentText(QStringLiteral("None"));
  // setCurrentText() only moves the selection. The signal tells the page that the user picked the
  // entry.
  emit Frame.ColorBox_Foreground->activated(Frame.ColorBox_Foreground->currentIndex());
  EXPECT_EQ(Pov->KeyAttri()->Foreground(), clNone);
  Frame.ColorBox_Background->setCurrentText(QStringLiteral("Default"));
  emit Frame.ColorBox_Background->activated(Frame.ColorBox_Background->currentIndex());
  EXPECT_EQ(Pov->KeyAttri()->Background(), clDefault);
  Frame.ColorBox_Foreground->setCurrentText(QStringLiteral("Window Text"));
  emit Frame.ColorBox_Foreground->activated(Frame.ColorBox_Foreground->currentIndex());
  // The system colour is stored as its own symbolic value and not as the colour it stands for on
  // this screen.
  EXPECT_EQ(Pov->KeyAttri()->Foreground(), 0xFF000008u);
  // Choosing another element shows its colours and leaves the first as it was.
  Frame.ComboBox_Elements->setCurrentText(QStringLiteral("Comment"));
  EXPECT_EQ(Pov->KeyAttri()->Foreground(), 0xFF000008u);
  EXPECT_EQ(Pov->CommentAttri()->Foreground(), Comment);
  // Loading the new element's colours into the boxes must not write them anywhere: both attributes
  // are unchanged and the box follows the comment.
  EXPECT_EQ(static_cast<std::uint32_t>(Frame.ColorBox_Foreground->Selected()), Comment);

  Frame.RVLStringEdit_Extensions->setText(QStringLiteral("  *.pov;*.mcr;; "));
  Frame.RVLStringEdit_Extensions->ValidateInput();
  // Blanks at both ends and the trailing semicolons are trimmed, and the field itself shows the
  // cleaned text.
  EXPECT_EQ(Frame.RVLStringEdit_Extensions->Value(), QStringLiteral("*.pov;*.mcr"));
  // The filter is built anew from its old name and the new extensions, which appear in both
  // halves.
  EXPECT_EQ(Pov->Filter(), QStringLiteral("POV-Ray files (*.pov;*.mcr) | *.pov;*.mcr"));
  // The lookup by extension sees the change at once, with no Commit() in between.
  EXPECT_EQ(Highlighters.SelectHighlighter(".mcr"), Pov);

  // Entry 1 is the INI highlighter. The preview's lexer, its sample and the element list must all
  // change together.
  Frame.ComboBox_Highlighter->setCurrentIndex(1);
  EXPECT_EQ(Frame.SynEdit1->lexer(), Ini);
  EXPECT_EQ(Frame.SynEdit1->text(), Ini->SampleSource());
  EXPECT_EQ(Frame.ComboBox_Elements->count(), Ini->AttrCount());
}

// Without highlighters the page is disabled and the preview keeps its own sample.
TEST(OptionsPagesSyntax, WithoutHighlightersThePageIsDisabled) {
  // No highlighters are given to this set, so the page has nothing to edit and must cope with a
  // null list.
  TRVLTextEditorSyntaxHighlightingOptions Set;
  TRVLTextEditorSyntaxHighlightingOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Set);
  EXPECT_FALSE(Frame.isEnabled());
  EXPECT_EQ(Frame.ComboBox_Highlighter->count(), 0);
  EXPECT_EQ(Frame.ComboBox_Elements->count(), 0);
  EXPECT_TRUE(Frame.SynEdit1->text().contains(QStringLiteral("sphere")));
}

// A colour changed on the page shows in an open editor at once; OK stores it, Cancel undoes it,
// and the open editor keeps being styled by its highlighter after the preview is gone.
TEST_F(OptionsPagesTest, ReservedWordColourReachesOpenEditorsBeforeOkAndCancelUndoesIt) {
  const std::uint32_t Original = Pov->KeyAttri()->Foreground();
  TRVLSynEdit Open;
  // Attached before the dialog opens. The preview later takes the same lexer, and the last check
  // shows that it is given back to this editor.
  Open.setLexer(Pov);
  Open.setText(QStringLiteral("box"));
  // Asks Scintilla for the colour of the keyword style, so it sees what the open editor paints
  // with and not just the attribute's value.
  const auto KeyColour = [&Open] {
    return static_cast<std::uint32_t>(
        Open.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<unsigned long>(tkKey)));
  };
  // Cancel goes first, so the second pass starts from the original colour again and the store read
  // at the end holds the result of OK.
  for (bool Ok : {false, true}) {
    SCOPED_TRACE(Ok ? "OK" : "Cancel");
    {
      TRVLOptionsManagerForm Form(nullptr, Options,
                                  Options.TextEditorOptions()->SyntaxHighlightingOptions());
      Form.show();
      auto *Page = dynamic_cast<TRVLTextEditorSyntaxHighlightingOptionsDialogFrame *>(Form.Frame());
      ASSERT_NE(Page, nullptr);
      Page->ComboBox_Elements->setCurrentText(QStringLiteral("Reserved Word"));
      Page->ColorBox_Foreground->setCurrentText(QStringLiteral("Lime"));
      emit Page->ColorBox_Foreground->activated(Page->ColorBox_Foreground->currentIndex());
      // Checked while the dialog is still open. Lime is 0x00FF00 in either byte order, so no
      // swapping is needed here.
      EXPECT_EQ(KeyColour(), 0x00FF00u);
      if (Ok)
        Form.BitBtn3->click();
      else
        Form.BitBtn2->click();
    }
    // Past the block the form and its preview are destroyed, so these checks also cover what their
    // destruction does to the lexer.
    EXPECT_EQ(Pov->KeyAttri()->Foreground(), Ok ? 0x00FF00u : Original);
    EXPECT_EQ(KeyColour(), Ok ? 0x00FF00u : Original);
  }
  TRVLRegistry Registry;
  ASSERT_TRUE(Registry.OpenKey("\\Software\\Tavrel3D\\v1.0\\Tavrel3D options\\Text editor "
                               "options\\Syntax highlighting\\POV-Ray\\Reserved Word"));
  // The default 0 differs from lime, so an absent value would fail here.
  EXPECT_EQ(Registry.ReadInt("Foreground", 0), 0x00FF00);
  // The open editor styles new text again once the preview has let the highlighter go.
  EXPECT_EQ(Pov->editor(), &Open);
}

// Under an X server: the syntax-highlighting page with its preview, saved into the build folder.
class ScreenshotOptionsPages : public OptionsPagesTest {};

TEST_F(ScreenshotOptionsPages, SyntaxHighlightingPageUnderXvfb) {
  // Without a display there is nothing worth saving as a picture, so the test is skipped and not
  // failed.
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  const struct {
    TRVLCustomOptions *first;
    const char *second;
  } Shots[] = {{Options.TextEditorOptions()->SyntaxHighlightingOptions(),
                "tavrel3d-options-syntax-highlighting-page.png"},
               {Modeler().SnapOptions(), "tavrel3d-options-snap-page.png"}};
  // Each picture gets a form of its own, opened directly on its node and rejected afterwards, so
  // one page's state can't reach the next.
  for (const auto &Shot : Shots) {
    TRVLOptionsManagerForm Form(nullptr, Options, Shot.first);
    Form.show();
    // The page and its preview are laid out and painted in queued events, which have to run before
    // grab().
    QApplication::processEvents();
    ASSERT_NE(Form.Frame(), nullptr);
    const char *Directory = std::getenv("TAVREL_SCREENSHOT_DIR");
    const QString Folder =
        Directory != nullptr ? QString::fromLocal8Bit(Directory) : QString::fromStdString(FFolder);
    QDir().mkpath(Folder);
    const QImage Picture = Form.grab().toImage();
    // No size is fixed for these pictures. An empty one is the failure looked for, along with one
    // that can't be saved.
    EXPECT_FALSE(Picture.isNull());
    EXPECT_TRUE(Picture.save(Folder + "/" + QString::fromLatin1(Shot.second)));
    Form.reject();
  }
}

} // namespace
} // namespace RVL
