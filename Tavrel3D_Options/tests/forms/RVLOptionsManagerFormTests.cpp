/*
 * Drives the options dialog over a real options tree and checks what reaches the tree, the
 * settings store and the prompts. Each fixture test gets a temporary home, pages attached to the
 * tree and a prompt service that records instead of asking. The tests open the form on a node,
 * change controls on the page shown, and close it by OK, Cancel or Reset. Store writes are counted
 * through a running counter, so they are compared with a value taken earlier in the same test. Two
 * further tests use pages and factories without the form, and main() creates the QApplication that
 * the widgets need.
 */
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLOptionsFrames.h"
#include "Tavrel3D_Options/RVLOptionsManagerForm.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptionsFrames.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace RVL {
namespace {

// A non-zero result ends the nftw() walk, so the first entry that can't be removed leaves the rest
// in place.
int RemoveFormsTestEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// Answers every prompt with OK and keeps its text.
class TRecordedPrompts : public TRVLPromptService {
public:
  // The form is answered at once, so a message never blocks a test; the recorded text is then
  // compared.
  int Show(const TRVLPrompt &prompt) override {
    Texts.push_back(prompt.Text);
    return mrOk;
  }
  std::vector<std::string> Texts;
};

// A tree with its pages, an empty store of its own and recorded prompts.
class OptionsFormTest : public ::testing::Test {
protected:
  // The environment points at the temporary folder before a test body touches the store, which
  // keeps the tests off the real user's settings. The pages are attached here because a node
  // without a factory has only a caption to show.
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavrel-optionsform-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FFolder = pattern;
    setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
    setenv("HOME", FFolder.c_str(), 1);
    RVLAttachOptionsFrames(Options);
    FPrevious = SetPromptService(&Prompts);
  }
  // The former service goes back first, since Prompts is a member and is destroyed soon after this
  // call.
  void TearDown() override {
    SetPromptService(FPrevious);
    nftw(FFolder.c_str(), RemoveFormsTestEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  // ASSERT macros can't be used in a function that returns a value, so a wrong page is only
  // recorded here. Callers check the pointer again with ASSERT_NE before they use it.
  template <class Frame> Frame *Page(TRVLOptionsManagerForm &Form) {
    auto *Result = dynamic_cast<Frame *>(Form.Frame());
    EXPECT_NE(Result, nullptr);
    return Result;
  }
  // Reads through a registry object of its own, so the value comes from the store and not from the
  // options tree. Callers pass a default that differs from the number they expect, so a missing
  // value can't pass for a stored one.
  static int StoredInt(const std::string &key, const std::string &name, int defaultValue) {
    TRVLRegistry Registry;
    Registry.OpenKey("\\Software\\Tavrel3D\\v1.0\\Tavrel3D options\\" + key);
    return Registry.ReadInt(name, defaultValue);
  }

  TRVLOptionsManager Options;
  TRecordedPrompts Prompts;
  std::string FFolder;

private:
  TRVLPromptService *FPrevious = nullptr;
};

TEST_F(OptionsFormTest, TreeShowsTheNodesPagesCaptionsAndHelpContexts) {
  TRVLOptionsManagerForm Form(nullptr, Options, Options.ModelerOptions());
  Form.show();
  EXPECT_EQ(Form.windowTitle(), "Tavrel3D Options");
  // The initial node is focused and shows the caption page.
  EXPECT_EQ(Form.FocusedOption(), Options.ModelerOptions());
  // Modeler options is a container, so no frame exists and the caption label stands in its place.
  EXPECT_EQ(Form.Frame(), nullptr);
  EXPECT_TRUE(Form.Label_Caption->isVisible());
  EXPECT_EQ(Form.Label_Caption->text(), "Modeler options");
  EXPECT_EQ(Form.Label_Please->text(), "Please select an option on the left");

  QAbstractItemModel *Model = Form.VirtualStringTree_Options->model();
  ASSERT_EQ(Model->rowCount(QModelIndex()), 5);
  // Row 2 of the root is the modeler node. The rows are addressed by position, so adding or
  // reordering nodes in the tree means changing these indexes and counts.
  const QModelIndex Modeler = Model->index(2, 0, QModelIndex());
  EXPECT_EQ(Model->data(Modeler).toString(), "Modeler options");
  EXPECT_TRUE(Model->data(Modeler, Qt::FontRole).value<QFont>().bold());
  EXPECT_TRUE(Form.VirtualStringTree_Options->isExpanded(Modeler));
  ASSERT_EQ(Model->rowCount(Modeler), 13);
  EXPECT_EQ(Model->data(Model->index(0, 0, Modeler)).toString(), "Action buffer");
  EXPECT_EQ(Model->data(Model->index(7, 0, Modeler)).toString(), "OpenGL\u00AE");
  EXPECT_EQ(Model->data(Model->index(12, 0, Modeler)).toString(), "Tools shortcuts");
  EXPECT_FALSE(Model->data(Model->index(0, 0, Modeler), Qt::FontRole).value<QFont>().bold());
  const QModelIndex Render = Model->index(3, 0, QModelIndex());
  const QModelIndex Defaults = Model->index(1, 0, Render);
  EXPECT_EQ(Model->data(Defaults).toString(), "Render default options");
  // The modeler node starts expanded, while this container one level down starts collapsed.
  EXPECT_FALSE(Form.VirtualStringTree_Options->isExpanded(Defaults));

  struct TCase {
    TRVLCustomOptions *Node;
    bool HasPage;
    int Help;
  };
  TRVLModelerOptions &M = *Options.ModelerOptions();
  // Sibling pages can share one help context, and a container has one too: the render default
  // options show a caption but answer 11200 like the quick render page below them.
  const TCase Cases[] = {
      {M.ActionBufferOptions(), true, 2100},
      {M.AnimationOptions(), true, 2100},
      {M.DialogsOptions(), true, 2100},
      {M.TimeLineOptions(), true, 2100},
      {M.BackupOptions(), true, 2100},
      {Options.ExporterOptions()->CommentsOptions(), true, 7600},
      {Options.RenderOptions()->DefaultOptions()->QuickRenderDefaultOptions(), true, 11200},
      {Options.ImporterOptions()->WarningsOptions(), true, 11700},
      {Options.RenderOptions()->DefaultOptions(), false, 11200}, // a container: its caption
      {Options.TextEditorOptions()->GeneralOptions(), true, 1900},
      {Options.TextEditorOptions()->SyntaxHighlightingOptions(), true, 1900},
  };
  std::vector<int> Helps;
  // Replaces the form's help action, so a click on the help button leaves a number instead of
  // opening help.
  Form.OnHelp = [&Helps](int Context) { Helps.push_back(Context); };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Node->Name());
    Form.FocusOption(Case.Node);
    EXPECT_EQ(Form.FocusedOption(), Case.Node);
    EXPECT_EQ(Form.Frame() != nullptr, Case.HasPage);
    EXPECT_EQ(Form.Label_Caption->isVisible(), !Case.HasPage);
    if (Case.HasPage) {
      EXPECT_EQ(Form.Frame()->parentWidget(), Form.Panel_Dialogs);
    } else {
      EXPECT_EQ(Form.Label_Caption->text().toStdString(), Case.Node->Name());
    }
    // Emptied before the click, so the comparison also proves that one click asks for help exactly
    // once.
    Helps.clear();
    Form.BitBtn1->click();
    EXPECT_EQ(Helps, std::vector<int>{Case.Help});
  }
  // Focusing the node already focused keeps its page.
  Form.FocusOption(M.AnimationOptions());
  TRVLCustomOptionsDialogFrame *Shown = Form.Frame();
  Form.FocusOption(M.AnimationOptions());
  // The same pointer means the page was not rebuilt, so edits it still holds survive a second
  // focus on its node.
  EXPECT_EQ(Form.Frame(), Shown);
  // With no current node the help button still works and passes -1.
  Form.VirtualStringTree_Options->setCurrentIndex(QModelIndex());
  Helps.clear();
  Form.BitBtn1->click();
  EXPECT_EQ(Helps, std::vector<int>{-1});
  Form.reject();
}

TEST_F(OptionsFormTest, FillingWritesNothingAndCancelUndoesEditsAndResets) {
  TRVLModelerOptions &M = *Options.ModelerOptions();
  // These values differ from the ones Reset gives, so the checks at the end can tell a restore of
  // the earlier state from a fall back to defaults.
  M.AnimationOptions()->SetFramesPerSecond(12);
  M.AnimationOptions()->SetAnimationMode(TRVLModelerAnimationOptions::amCyclic);
  M.ActionBufferOptions()->SetBufferSize(100);
  M.DialogsOptions()->SetRememberStateBetweenSessions(true);
  // Taken after the setters, so whatever they may have written is not counted against the dialog.
  const unsigned long Writes = TRVLSettingsStore::FileWrites();
  {
    // The block destroys the form and its page before the final checks, so a write made while they
    // are torn down would be noticed too.
    TRVLOptionsManagerForm Form(nullptr, Options, M.AnimationOptions());
    Form.show();
    auto *Animation = Page<TRVLModelerAnimationOptionsDialogFrame>(Form);
    ASSERT_NE(Animation, nullptr);
    // Filling the page wrote nothing back, and nothing reached the store.
    EXPECT_EQ(Animation->RVLSpinEdit_FramesPerSecond->GetValue(), 12);
    // The combo index follows the mode's order here: 1 is amCyclic and 2 is amPingPong.
    EXPECT_EQ(Animation->ComboBox_AnimationMode->currentIndex(), 1);
    // The mode is written at each change.
    Animation->ComboBox_AnimationMode->setCurrentIndex(2);
    EXPECT_EQ(M.AnimationOptions()->AnimationMode(), TRVLModelerAnimationOptions::amPingPong);
    Animation->RVLSpinEdit_FramesPerSecond->SetValue(30);
    EXPECT_EQ(M.AnimationOptions()->FramesPerSecond(), 30u);
    // Leaving the animation page keeps the 30 already written to its set, and Cancel still has to
    // undo it after two page changes.
    Form.FocusOption(M.ActionBufferOptions());
    auto *Buffer = Page<TRVLModelerActionBufferOptionsDialogFrame>(Form);
    ASSERT_NE(Buffer, nullptr);
    EXPECT_EQ(Buffer->RVLNumEdit_Count->Value(), 100);
    Form.FocusOption(M.DialogsOptions());
    Form.MenuItem_ResetClick();
    EXPECT_FALSE(M.DialogsOptions()->RememberStateBetweenSessions());
    // Edits, a page change and a Reset have changed the tree in memory, yet the store's counter
    // has not moved.
    EXPECT_EQ(TRVLSettingsStore::FileWrites(), Writes);
    Form.BitBtn2->click();
    EXPECT_EQ(Form.result(), QDialog::Rejected);
  }
  // The frame rate went from 12 to 30 and comes back as 12. The dialogs flag went from true to
  // false by Reset and comes back as true.
  EXPECT_EQ(M.AnimationOptions()->FramesPerSecond(), 12u);
  EXPECT_EQ(M.AnimationOptions()->AnimationMode(), TRVLModelerAnimationOptions::amCyclic);
  EXPECT_TRUE(M.DialogsOptions()->RememberStateBetweenSessions());
  EXPECT_EQ(M.ActionBufferOptions()->BufferSize(), 100u);
  EXPECT_EQ(TRVLSettingsStore::FileWrites(), Writes);
  // The counter alone would miss a key made some other way, so the absence of the options key is
  // checked as well.
  EXPECT_FALSE(TRVLSettingsStore::KeyExists("Software\\Tavrel3D\\v1.0\\Tavrel3D options"));
}

TEST_F(OptionsFormTest, OkWritesTheWholeTreeAtOnceInOneReplacement) {
  TRVLModelerOptions &M = *Options.ModelerOptions();
  TRVLOptionsManagerForm Form(nullptr, Options, M.ActionBufferOptions());
  Form.show();
  auto *Buffer = Page<TRVLModelerActionBufferOptionsDialogFrame>(Form);
  ASSERT_NE(Buffer, nullptr);
  // A typed 1000 stores the set's limit.
  Buffer->RVLNumEdit_Count->setText(QStringLiteral("1000"));
  // setText() alone does not commit the number. ValidateInput() stands in for the user confirming
  // the field.
  Buffer->RVLNumEdit_Count->ValidateInput();
  EXPECT_EQ(M.ActionBufferOptions()->BufferSize(), 256u);
  Form.FocusOption(M.TimeLineOptions());
  auto *TimeLine = Page<TRVLModelerTimeLineOptionsDialogFrame>(Form);
  ASSERT_NE(TimeLine, nullptr);
  TimeLine->ComboBox_Interpolation->setCurrentIndex(1);
  // Written only when the page goes, here when the dialog closes.
  EXPECT_EQ(M.TimeLineOptions()->DefaultInterpolation(), TRVLModelerTimeLineOptions::ikCatmullRom);
  // Read just before OK, so the count covers the closing only.
  const unsigned long Writes = TRVLSettingsStore::FileWrites();
  Form.BitBtn3->click();
  EXPECT_EQ(Form.result(), QDialog::Accepted);
  // Two pages were edited, but the counter rises by one: the closing writes the tree as a single
  // change and not page by page.
  EXPECT_EQ(TRVLSettingsStore::FileWrites(), Writes + 1);
  EXPECT_EQ(M.TimeLineOptions()->DefaultInterpolation(), TRVLModelerTimeLineOptions::ikLinear);
  EXPECT_EQ(StoredInt("Modeler options\\Action buffer", "Buffer size", 0), 256);
  // ikLinear is stored as its index 1. The page still held this choice when OK was clicked, so it
  // must be handed to the set before the tree is written.
  EXPECT_EQ(StoredInt("Modeler options\\Time line", "Default interpolation", 0), 1);
  EXPECT_TRUE(Form.SaveError().empty());
  EXPECT_TRUE(Prompts.Texts.empty());
}

TEST_F(OptionsFormTest, ResetOnAPageThatWritesWhenItGoesShowsTheDefaultsAndCancelRestores) {
  TRVLModelerTimeLineOptions &TimeLine = *Options.ModelerOptions()->TimeLineOptions();
  // The reset value is true, so false here makes both the Reset and the later Cancel visible.
  TimeLine.SetUseTracksSubmenus(false);
  TRVLOptionsManagerForm Form(nullptr, Options, &TimeLine);
  Form.show();
  auto *Page1 = Page<TRVLModelerTimeLineOptionsDialogFrame>(Form);
  ASSERT_NE(Page1, nullptr);
  EXPECT_FALSE(Page1->CheckBox_UseTracksSubmenus->isChecked());
  Page1->ComboBox_Interpolation->setCurrentIndex(0);
  Form.MenuItem_ResetClick();
  // The page held an edit when Reset came: it was written first, then reset away.
  auto *Page2 = Page<TRVLModelerTimeLineOptionsDialogFrame>(Form);
  ASSERT_NE(Page2, nullptr);
  EXPECT_TRUE(Page2->CheckBox_UseTracksSubmenus->isChecked());
  // The edit chose index 0. Index 2 is ikCatmullRom, the reset value, so the pending edit did not
  // come back after the Reset.
  EXPECT_EQ(Page2->ComboBox_Interpolation->currentIndex(), 2);
  EXPECT_TRUE(TimeLine.UseTracksSubmenus());
  EXPECT_EQ(TimeLine.DefaultInterpolation(), TRVLModelerTimeLineOptions::ikCatmullRom);
  // Reset is offered only for nodes with a page.
  Form.reject();
  // Cancel goes back past the Reset to the state at opening, which is false, and not to the
  // default true.
  EXPECT_FALSE(TimeLine.UseTracksSubmenus());
}

// A page that fails: the failure is shown, the dialog goes on.
class TFailingFrame : public TRVLCustomOptionsDialogFrame {
public:
  explicit TFailingFrame(QWidget *Owner) : TRVLCustomOptionsDialogFrame(Owner) {}

protected:
  // Edit() reaches this override, so the exception is thrown while the form is filling the page,
  // after the frame has been created.
  void DoEdit(TRVLCustomOptions *) override { throw std::runtime_error("page broken"); }
};

TEST_F(OptionsFormTest, NothingAPageThrowsLeavesTheDialog) {
  TRVLModelerBackupOptions &Backup = *Options.ModelerOptions()->BackupOptions();
  // Replaces the factory that SetUp() attached, for this one node only.
  Backup.SetFactory(new TRVLTemplateOptionsDialogFrameFactory<TFailingFrame>);
  TRVLOptionsManagerForm Form(nullptr, Options, nullptr);
  Form.show();
  EXPECT_NO_THROW(Form.FocusOption(&Backup));
  // The exception's own text becomes the prompt, and it is shown once.
  EXPECT_EQ(Prompts.Texts, std::vector<std::string>{"page broken"});
  // Reset runs with the failed node still chosen, where the broken page could throw a second time.
  EXPECT_NO_THROW(Form.MenuItem_ResetClick());
  Form.FocusOption(Options.ModelerOptions()->DialogsOptions());
  // A later node gets its page as usual, so the failure leaves no lasting state in the form.
  EXPECT_NE(Form.Frame(), nullptr);
  Form.reject();
}

TEST_F(OptionsFormTest, AFailedWriteOnOkIsReportedWithTheFile) {
  // Permission bits don't hold back the superuser, so the write below would succeed and nothing
  // would be reported.
  if (geteuid() == 0)
    GTEST_SKIP() << "the superuser writes into any folder";
  const std::string Config = FFolder + "/config/Tavrel3D";
  // Creating a key first makes the settings folder exist, which chmod() needs.
  ASSERT_TRUE(TRVLSettingsStore::CreateKey("Software\\Tavrel3D\\v1.0"));
  // 0500 lets the folder be read and entered but not written, so the store can't put a new file
  // into it.
  ASSERT_EQ(chmod(Config.c_str(), 0500), 0);
  TRVLOptionsManagerForm Form(nullptr, Options, nullptr);
  Form.show();
  Form.accept();
  // Write access returns before any check, since a failed ASSERT leaves the test at once and
  // TearDown() must still be able to delete the folder.
  chmod(Config.c_str(), 0700);
  EXPECT_NE(Form.SaveError().find(Config), std::string::npos) << Form.SaveError();
  ASSERT_EQ(Prompts.Texts.size(), 1u);
  EXPECT_NE(Prompts.Texts[0].find("Permission denied"), std::string::npos) << Prompts.Texts[0];
}

TEST(OptionsFrame, EditChecksItsSetAndFillingWritesNothing) {
  // The page is used alone here, with no form, tree or store, so the checks belong to the frame
  // itself.
  TRVLModelerActionBufferOptionsDialogFrame Frame(nullptr);
  try {
    Frame.Edit(nullptr);
    // Reached when Edit() returns normally. Without it a missing assertion would let the test
    // pass.
    ADD_FAILURE();
  } catch (const EAssertionFailed &Failure) {
    EXPECT_NE(Failure.Message().find("Options != NULL"), std::string::npos);
  }
  TRVLModelerDialogsOptions Other;
  try {
    Frame.Edit(&Other);
    ADD_FAILURE();
  } catch (const EAssertionFailed &Failure) {
    // The general check passes for a non-null set, and the page's own check then refuses the wrong
    // class. The two condition texts tell which of them fired.
    EXPECT_NE(Failure.Message().find("FActionBufferOptions != NULL"), std::string::npos);
  }
  TRVLModelerActionBufferOptions Buffer;
  Buffer.SetBufferSize(40);
  Frame.Edit(&Buffer);
  EXPECT_EQ(Frame.RVLNumEdit_Count->Value(), 40);
  Frame.RVLNumEdit_Count->setText(QStringLiteral("0"));
  Frame.RVLNumEdit_Count->ValidateInput();
  // The set's lower limit is 1, so a confirmed 0 is stored as 1, just as 1000 becomes 256 at the
  // upper end.
  EXPECT_EQ(Buffer.BufferSize(), 1u);
}

// The factory is counted by its holders: new gives it no holder, each SetFactory() adds one, and
// each destroyed node takes one away. The test must therefore not delete it. The destructor adds
// to an int outside the object, which can still be read once the factory is gone.
TEST(OptionsFrame, AFactoryHeldByTwoNodesGoesWithTheSecond) {
  struct TCountedFactory : TRVLTemplateOptionsDialogFrameFactory<TFailingFrame> {
    explicit TCountedFactory(int &Deleted) : FDeleted(Deleted) {}
    ~TCountedFactory() override { ++FDeleted; }
    int &FDeleted;
  };
  int Deleted = 0;
  auto *Factory = new TCountedFactory(Deleted);
  auto First = std::make_unique<TRVLModelerDialogsOptions>();
  auto Second = std::make_unique<TRVLModelerDialogsOptions>();
  First->SetFactory(Factory);
  Second->SetFactory(Factory);
  EXPECT_EQ(Factory->RefCount(), 2);
  First.reset();
  // One holder remains, so the factory must still be alive after the first node has gone.
  EXPECT_EQ(Deleted, 0);
  Second.reset();
  EXPECT_EQ(Deleted, 1);
}

// Under an X server (scripts/run-under-xvfb.sh): the dialog on the animation page, its picture
// saved into the build folder.
class ScreenshotOptionsForm : public OptionsFormTest {};

TEST_F(ScreenshotOptionsForm, ModelerPageUnderXvfb) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  TRVLOptionsManagerForm Form(nullptr, Options, Options.ModelerOptions()->AnimationOptions());
  Form.show();
  // Lets the pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  ASSERT_NE(Form.Frame(), nullptr);
  const char *Directory = std::getenv("TAVREL_SCREENSHOT_DIR");
  // Without the variable the picture goes into the test's temporary folder and is deleted with it
  // in TearDown().
  const QString Folder =
      Directory != nullptr ? QString::fromLocal8Bit(Directory) : QString::fromStdString(FFolder);
  QDir().mkpath(Folder);
  const QImage Picture = Form.grab().toImage();
  // grab() yields device pixels, so a scaled screen would give another size.
  EXPECT_EQ(Picture.size(), QSize(646, 454));
  EXPECT_TRUE(Picture.save(Folder + "/tavrel3d-options-animation-page.png"));
  Form.reject();
}

} // namespace
} // namespace RVL

int main(int argc, char **argv) {
  // Must exist before the first widget and outlive the tests. It takes Qt's own arguments out of
  // argv first, and gtest then takes its own.
  QApplication Application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
