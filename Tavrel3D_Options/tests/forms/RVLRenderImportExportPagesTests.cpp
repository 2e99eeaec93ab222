/*
 * Drives the option pages for rendering, exporting and importing as a user would and compares what
 * the controls show with what the option sets hold. A test fills a set, hands it to a page with
 * Edit, types or clicks, and then reads the set before or after Commit, which tells the pages that
 * write at once from those that wait. The fixture gives each test a temporary home and a recording
 * prompt service, so browsing, messages and stored settings need neither a user nor the real home
 * folder. Later tests check the rows of list pages, the import of povray.ini, screenshots of the
 * dialog and the spelling of captions.
 */
#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLStringEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLOptionsFrames.h"
#include "Tavrel3D_Options/RVLOptionsManagerForm.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Importer/RVLImporterOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Importer/RVLImporterSearchPathsImport.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerViewOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderOptionsFrames.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <Qsci/qsciscintilla.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace RVL {
namespace {

// Callback for nftw, called once per entry. std::remove deletes files as well as empty
// directories, so one call serves both; its nonzero result on failure stops the walk.
int RemoveRenderPagesTestEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// Answers prompts with OK and file dialogs as told, and keeps what was asked.
class TRenderPagesPrompts : public TRVLPromptService {
public:
  // Records a copy, so a test can still check Text and Caption after the page's call has returned.
  // Answering at once keeps a test from waiting on a modal window.
  int Show(const TRVLPrompt &prompt) override {
    Shown.push_back(prompt);
    return mrOk;
  }
  // The request is stored before FileName is filled in, so Requests shows what the page asked for
  // and not the answer it got.
  bool ExecuteFileDialog(TRVLFileDialogRequest &request) override {
    Requests.push_back(request);
    // An empty Answer plays the user who cancels: the result is false and the request goes back
    // untouched.
    if (Answer.empty())
      return false;
    request.FileName = Answer;
    return true;
  }
  std::vector<TRVLPrompt> Shown;
  std::vector<TRVLFileDialogRequest> Requests;
  std::string Answer;
};

// A temporary home with its own store, and the prompts above.
class PagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
    // string and is copied to Folder afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-pages-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
    // The environment has to be set before a test body creates pages or opens settings, because
    // paths are looked up from these variables. With XDG_DOCUMENTS_DIR removed as well, the
    // documents folder is the one below the temporary HOME, where the povray.ini test puts its
    // file.
    setenv("XDG_CONFIG_HOME", (Folder + "/config").c_str(), 1);
    setenv("HOME", Folder.c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    // SetPromptService hands back the service it replaces; it is kept so that TearDown can put it
    // back.
    FPrevious = SetPromptService(&Prompts);
  }
  void TearDown() override {
    // Prompts is a member of the fixture and dies with it, so the earlier service must be back in
    // place before that happens.
    SetPromptService(FPrevious);
    // FTW_DEPTH reports the contents of a directory before the directory itself, so it is empty by
    // the time std::remove gets it. FTW_PHYS keeps the walk from following symbolic links out of
    // the folder. The walk holds at most 16 directories open.
    nftw(Folder.c_str(), RemoveRenderPagesTestEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  // Creates the folder below the temporary home with its missing parents and returns the full
  // path, without a trailing separator unless the name has one.
  std::string MakeFolder(const std::string &name) {
    const std::string path = Folder + "/" + name;
    // Each prefix that ends before a slash, and finally the whole path, goes to mkdir. For
    // /tmp/t/a/b that is /tmp, /tmp/t, /tmp/t/a and /tmp/t/a/b. Starting at 1 skips the empty
    // prefix before the leading slash. The result of mkdir is ignored, since the upper folders
    // exist already and fail with EEXIST.
    for (std::size_t i = 1; i <= path.size(); ++i)
      if (i == path.size() || path[i] == '/')
        mkdir(path.substr(0, i).c_str(), 0700);
    return path;
  }
  // Sets the text and then validates it, the step that stands in for the user finishing the entry.
  // Whether the option set changes at this point depends on the page: the animation frames are
  // written here, the block indentation waits for Commit.
  static void Type(TRVLCustomEdit *Edit, const char *Text) {
    Edit->setText(QString::fromUtf8(Text));
    Edit->ValidateInput();
  }
  // Runs the action and returns the text of the assertion it raised, or an empty string when it
  // raised none, so that comparing with an expected message also fails if nothing was thrown.
  // Exceptions of other types pass through to the test.
  static std::string Failure(const std::function<void()> &Action) {
    try {
      Action();
    } catch (const EAssertionFailed &Error) {
      return Error.Message();
    }
    return "";
  }

  std::string Folder;
  TRenderPagesPrompts Prompts;

private:
  // Null until SetUp has installed Prompts.
  TRVLPromptService *FPrevious = nullptr;
};

// --- Render

TEST_F(PagesTest, AnimationFramesPullEachOtherAlongAndWriteAtOnce) {
  TRVLRenderAnimationDefaultOptions Set;
  Set.SetFinalFrame(20);
  TRVLRenderAnimationDefaultOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Set);
  EXPECT_EQ(Frame.RVLNumEdit_FinalFrame->Value(), 20);
  // An initial frame of 50 lies past the final frame of 20, so the final frame is pulled up to 50.
  // Further down, a final frame of 10 lies before 50 and pulls the initial frame down to 10. Both
  // sets of checks come before Commit, which shows that set and edits change together at
  // validation.
  Type(Frame.RVLNumEdit_InitialFrame, "50");
  EXPECT_EQ(Set.InitialFrame(), 50);
  EXPECT_EQ(Set.FinalFrame(), 50);
  EXPECT_EQ(Frame.RVLNumEdit_FinalFrame->Value(), 50);
  Type(Frame.RVLNumEdit_FinalFrame, "10");
  EXPECT_EQ(Set.FinalFrame(), 10);
  EXPECT_EQ(Set.InitialFrame(), 10);
  EXPECT_EQ(Frame.RVLNumEdit_InitialFrame->Value(), 10);
  // The edits stop at 9999.
  Type(Frame.RVLNumEdit_FinalFrame, "20000");
  Frame.Commit();
  EXPECT_EQ(Set.FinalFrame(), 9999);
  TRVLRenderOutputDefaultOptions Other;
  // Edit is given a set of the wrong kind. The whole message is compared here, file and line
  // number included, so this text is part of what the page has to keep.
  EXPECT_EQ(Failure([&] { TRVLRenderAnimationDefaultOptionsDialogFrame(nullptr).Edit(&Other); }),
            "Debug Assertion Failed: 'FAnimationOptions != NULL'. File: "
            "RVLRenderAnimationDefaultOptionsDialogFrame. Line: 38");
}

TEST_F(PagesTest, AntiAliasingControlsFollowTheirCheckBoxesAndAreWrittenWhenThePageGoes) {
  // All four combinations are needed because the jitter amount depends on both boxes, while the
  // other controls depend on anti-aliasing alone.
  const struct {
    bool AntiAlias, Jitter;
  } Cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.AntiAlias) + std::to_string(Case.Jitter));
    TRVLRenderAntiAliasDefaultOptions Set;
    Set.SetEnableAntiAlias(Case.AntiAlias);
    Set.SetEnableJitter(Case.Jitter);
    Set.SetSamplingMethod(TRVLRenderAntiAliasDefaultOptions::smAdaptiveRecursive);
    Set.SetDepth(5);
    TRVLRenderAntiAliasDefaultOptionsDialogFrame Frame(nullptr);
    // Before Edit has handed over a set, the dependent control is disabled.
    EXPECT_FALSE(Frame.ComboBox_Sampling->isEnabled());
    Frame.Edit(&Set);
    EXPECT_EQ(Frame.ComboBox_Method->currentIndex(), 1);
    // The sampling list starts at depth 2, so its index is the depth less 2: depth 5 is index 3
    // here, and index 7 chosen below is committed as depth 9.
    EXPECT_EQ(Frame.ComboBox_Sampling->currentIndex(), 3);
    for (QWidget *Control : std::initializer_list<QWidget *>{
             Frame.Label_Method, Frame.ComboBox_Method, Frame.CheckBox_Jitter,
             Frame.Label_Threshold, Frame.RVLNumEdit_Threshold, Frame.Label_Sampling,
             Frame.ComboBox_Sampling})
      EXPECT_EQ(Control->isEnabled(), Case.AntiAlias) << Control->objectName().toStdString();
    EXPECT_EQ(Frame.RVLNumEdit_Jitter->isEnabled(), Case.AntiAlias && Case.Jitter);
    // A click turns the rule over at once; the set hears of it when the page goes.
    Frame.CheckBox_AA->click();
    // The click has reversed the anti-aliasing box, hence the negated expectations. With both
    // flags true, the jitter amount was enabled before the click and is disabled after it,
    // although the jitter box itself is still ticked.
    EXPECT_EQ(Frame.ComboBox_Method->isEnabled(), !Case.AntiAlias);
    EXPECT_EQ(Frame.RVLNumEdit_Jitter->isEnabled(), !Case.AntiAlias && Case.Jitter);
    EXPECT_EQ(Set.EnableAntiAlias(), Case.AntiAlias);
    Type(Frame.RVLNumEdit_Jitter, "-3");
    Frame.ComboBox_Sampling->setCurrentIndex(7);
    Frame.Commit();
    EXPECT_EQ(Set.EnableAntiAlias(), !Case.AntiAlias);
    // The typed -3 is raised to the lower limit of 0 on its way to the set.
    EXPECT_EQ(Set.JitterAmount(), 0.0f);
    EXPECT_EQ(Set.Depth(), 9);
    EXPECT_EQ(Set.SamplingMethod(), TRVLRenderAntiAliasDefaultOptions::smAdaptiveRecursive);
  }
}

TEST_F(PagesTest, OutputHeightFollowsTheWidthUnderPreserveAndShowsBlankWithoutARatio) {
  TRVLRenderOutputDefaultOptions Set;
  Set.SetHeight(100);
  TRVLRenderOutputDefaultOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Set);
  EXPECT_FALSE(Frame.RVLNumEdit_Height->isEnabled());
  // Under the preserve strategy the stored height of 100 is passed over and the shown one is
  // worked out from the width. The ratio is 4:3, as the next step shows: a width of 640 gives 640
  // * 3 / 4 = 480.
  EXPECT_EQ(Frame.RVLNumEdit_Height->text(), QStringLiteral("240"));
  Type(Frame.RVLNumEdit_Width, "640");
  EXPECT_EQ(Frame.RVLNumEdit_Height->text(), QStringLiteral("480"));
  // The strategy is written at the click; the height edit then shows the stored height.
  Frame.RadioButton_AllowDeformation->click();
  EXPECT_EQ(Set.DeformingStrategy(), TRVLRenderOutputDefaultOptions::dsAllowDeformation);
  EXPECT_TRUE(Frame.RVLNumEdit_Height->isEnabled());
  // The 480 worked out above has not been committed, so the set still holds 100 and that is what
  // appears.
  EXPECT_EQ(Frame.RVLNumEdit_Height->text(), QStringLiteral("100"));
  Frame.RadioButton_PreserveAspectRatio->click();
  Frame.Commit();
  // Switching back to preserve makes the height follow the width again, and Commit writes the
  // derived 480 over the stored 100.
  EXPECT_EQ(Set.Width(), 640u);
  EXPECT_EQ(Set.Height(), 480u);
  // No usable ratio: blank and disabled.
  Set.SetCameraAspectRatio(-1.0f);
  TRVLRenderOutputDefaultOptionsDialogFrame Blank(nullptr);
  Blank.Edit(&Set);
  EXPECT_FALSE(Blank.RVLNumEdit_Height->isEnabled());
  // A ratio of -1 gives nothing to derive a height from, so the edit is undetermined instead of
  // showing a number that would look like a real setting.
  EXPECT_TRUE(Blank.RVLNumEdit_Height->Undetermined());
  EXPECT_TRUE(Blank.RVLNumEdit_Height->text().isEmpty());
  Blank.RadioButton_AdustAspectRatio->click();
  EXPECT_FALSE(Blank.RVLNumEdit_Height->Undetermined());
  // The adjust strategy does not need the camera's ratio, so the stored height can be shown again;
  // it is the 480 committed through the first frame.
  EXPECT_EQ(Blank.RVLNumEdit_Height->text(), QStringLiteral("480"));
  // Without saving there is no file type and no alpha channel to choose.
  Blank.CheckBox_Save->click();
  EXPECT_FALSE(Blank.ComboBox_FileType->isEnabled());
  EXPECT_FALSE(Blank.CheckBox_AlphaChannel->isEnabled());
  // The click on the save box changes the enabled state of the controls at once, but the set keeps
  // its value because this frame is not committed.
  EXPECT_TRUE(Set.SaveImage());
}

TEST_F(PagesTest, QuickRenderLabelsLightUpToTheQualityChosen) {
  TRVLQuickRenderDefaultOptions Set;
  TRVLQuickRenderDefaultOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Set);
  EXPECT_EQ(Frame.TrackBar_Quality->value(), 5);
  // Label_Quality is used with indexes 1 to 7, matching the quality levels. The trailing blank
  // belongs to the expected text.
  EXPECT_EQ(Frame.Label_Quality[7]->text(), QStringLiteral("Compute media and radiosity "));
  for (int Quality = 1; Quality <= 7; ++Quality) {
    SCOPED_TRACE(Quality);
    // The slider runs opposite to the quality: value = 8 - quality. Its starting value of 5 means
    // quality 3, and quality 7 is slider position 1. Labels up to and including the chosen level
    // are enabled.
    Frame.TrackBar_Quality->setValue(8 - Quality);
    for (int Level = 1; Level <= 7; ++Level)
      EXPECT_EQ(Frame.Label_Quality[Level]->isEnabled(), Level <= Quality) << Level;
  }
  EXPECT_EQ(Frame.Label_Quality[1]->text(),
            QStringLiteral("Show quick colors and ambient lighting"));
  Frame.CheckBox_QuickRenderAntiAlias->click();
  // The box says the opposite of the stored flag: ticking it is meant to clear DoNotUseAntiAlias,
  // and that happens at Commit, not at the click.
  EXPECT_TRUE(Set.DoNotUseAntiAlias());
  Frame.Commit();
  // The loop left the slider at 1, which Commit writes as 8 - 1 = 7.
  EXPECT_EQ(Set.Quality(), 7);
  EXPECT_FALSE(Set.DoNotUseAntiAlias());
  EXPECT_TRUE(Set.DoNotSaveImage());
}

TEST_F(PagesTest, IntegrationBrowsesFromTheTypedFolderAndWritesTheDelayInItsRange) {
  TRVLMemoryRegistry Store;
  // The key has to be open before values are written to the store, and the names must match the
  // ones Load reads.
  ASSERT_TRUE(Store.OpenKey("POV-Ray integration"));
  Store.WriteInt("Max startup delay", 0);
  Store.WriteString("pvengine path", "/opt/povray/bin/pvengine");
  TRVLRenderIntegrationOptions Set;
  Set.Load(Store);
  TRVLRenderIntegrationOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Set);
  // The stored delay of 0 lies below the edit's minimum of 1. The edit shows 1 while the set keeps
  // 0, since filling the page must not change the options; the 1 reaches the set at Commit.
  EXPECT_EQ(Frame.RVLNumEdit_StartupDelay->Value(), 1);
  EXPECT_EQ(Set.MaxStartupDelay(), 0);
  Frame.RVLButtonEdit_PvengineButtonClick();
  ASSERT_EQ(Prompts.Requests.size(), 1u);
  // The start folder is the directory part of the path in the edit, and the full path is offered
  // as the file name.
  EXPECT_EQ(Prompts.Requests[0].InitialDir, "/opt/povray/bin");
  EXPECT_EQ(Prompts.Requests[0].FileName, "/opt/povray/bin/pvengine");
  // The filter shows our renderer host, which has no extension.
  EXPECT_NE(Prompts.Requests[0].Filter.find("|pvengine"), std::string::npos);
  // Answer is still empty, so this first dialog counts as cancelled and the path stays as it was.
  EXPECT_EQ(Frame.RVLButtonEdit_Pvengine->text(), QStringLiteral("/opt/povray/bin/pvengine"));
  Prompts.Answer = "/usr/local/bin/pvengine";
  Frame.RVLButtonEdit_PvengineButtonClick();
  // A chosen file goes into the edit; the set keeps the old path until Commit.
  EXPECT_EQ(Set.PvenginePath(), "/opt/povray/bin/pvengine");
  Frame.Commit();
  EXPECT_EQ(Set.PvenginePath(), "/usr/local/bin/pvengine");
  EXPECT_EQ(Set.MaxStartupDelay(), 1);
}

// --- Exporter

TEST_F(PagesTest, ExporterCheckBoxesWriteAtOnceAndFillingWritesNothing) {
  TRVLExporterOptions Exporter;
  // One row per page: the set to edit, a function that makes the page, the object name of one
  // check box and a function that reads the matching flag afresh each time it is called.
  struct TCase {
    TRVLCustomOptions *Set;
    std::function<TRVLCustomOptionsDialogFrame *()> Make;
    const char *Box;
    std::function<bool()> Value;
  };
  // Makes sure that at least this row starts with a ticked box, so the click is also checked in
  // the direction from true to false.
  Exporter.SpellingOptions()->SetUseBritishSpelling(true);
  const std::vector<TCase> Cases = {
      {Exporter.CommentsOptions(),
       [] { return new TRVLExporterCommentsOptionsDialogFrame(nullptr); },
       "CheckBox_CommentOpeningBrace",
       [&] { return Exporter.CommentsOptions()->CommentOpeningBrace(); }},
      {Exporter.ContentsOptions(),
       [] { return new TRVLExporterContentsOptionsDialogFrame(nullptr); }, "CheckBox_ExternalFiles",
       [&] { return Exporter.ContentsOptions()->IncludeExternalFilesSumary(); }},
      {Exporter.FileNameDecorationOptions(),
       [] { return new TRVLExporterFileNameDecorationOptionsDialogFrame(nullptr); },
       "CheckBox_AppendDecoration",
       [&] { return Exporter.FileNameDecorationOptions()->DecorateFileName(); }},
      {Exporter.SanityCheckOptions(),
       [] { return new TRVLExporterSanityCheckOptionsDialogFrame(nullptr); },
       "CheckBox_RunSanityTest", [&] { return Exporter.SanityCheckOptions()->RunSanityCheck(); }},
      {Exporter.SpellingOptions(),
       [] { return new TRVLExporterSpellingOptionsDialogFrame(nullptr); },
       "CheckBox_UseBritishSpelling",
       [&] { return Exporter.SpellingOptions()->UseBritishSpelling(); }},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Box);
    std::unique_ptr<TRVLCustomOptionsDialogFrame> Frame(Case.Make());
    const bool Before = Case.Value();
    // Filling the box may raise its change signal. The check after this call fails if that signal
    // is taken for a user's click and written back.
    Frame->Edit(Case.Set);
    EXPECT_EQ(Case.Value(), Before);
    // The box is looked up by its object name, so renaming the control breaks the row. The
    // assertion below stops the test before a null pointer is used.
    auto *Box = Frame->findChild<QCheckBox *>(QString::fromLatin1(Case.Box));
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->isChecked(), Before);
    Box->click();
    EXPECT_EQ(Case.Value(), !Before);
  }
  // rfind with position 0 can match at the start of the text alone, so a result of 0 means the
  // message begins this way. The file and line that follow are left out of the comparison.
  EXPECT_EQ(Failure([&] {
              TRVLExporterCommentsOptionsDialogFrame(nullptr).Edit(Exporter.SpellingOptions());
            }).rfind("Debug Assertion Failed: 'FCommentsOptions != NULL'", 0),
            0u);
}

TEST_F(PagesTest, ExporterIndentNotesAndIdentifierAreWrittenAsTheyShould) {
  TRVLExporterOptions Exporter;
  TRVLExporterFileLayoutOptionsDialogFrame Layout(nullptr);
  Layout.Edit(Exporter.FileLayoutOptions());
  EXPECT_EQ(Layout.RVLNumEdit_BlockIndentation->Value(), 2);
  // 40 is above the limit for the indentation. The set keeps 2 after the validation and receives
  // the limit, 16, at Commit.
  Type(Layout.RVLNumEdit_BlockIndentation, "40");
  EXPECT_EQ(Exporter.FileLayoutOptions()->BlockIndent(), 2u);
  Layout.Commit();
  EXPECT_EQ(Exporter.FileLayoutOptions()->BlockIndent(), 16u);
  EXPECT_EQ(Failure([&] {
              TRVLExporterFileLayoutOptionsDialogFrame(nullptr).Edit(Exporter.NotesOptions());
            }).rfind("Debug Assertion Failed: 'ExporterFileLayoutOptions != NULL'", 0),
            0u);

  TRVLExporterNotesOptionsDialogFrame Notes(nullptr);
  Notes.Edit(Exporter.NotesOptions());
  EXPECT_EQ(Notes.SynEdit_PovNotes->text().toStdString(),
            Exporter.NotesOptions()->PovCopyrightNote());
  EXPECT_EQ(Notes.tsyst->tabText(1), QStringLiteral(".inc"));
  // The note contains a line break, which has to come through the editor and Commit unchanged.
  Notes.SynEdit_PovNotes->setText(QStringLiteral("pov\nnote"));
  Notes.SynEdit_IniNotes->setText(QStringLiteral("ini"));
  Notes.Commit();
  EXPECT_EQ(Exporter.NotesOptions()->PovCopyrightNote(), "pov\nnote");
  EXPECT_EQ(Exporter.NotesOptions()->IniCopyrightNote(), "ini");

  TRVLExporterTemporaryIdentifiersOptionsDialogFrame Identifier(nullptr);
  Identifier.Edit(Exporter.TemporaryIdentifiersOptions());
  // Three reasons for refusal: a leading digit, a word of the scene language and a blank inside
  // the name. After each one the set still holds its default identifier.
  for (const char *Refused : {"9abc", "sphere", "a b"}) {
    SCOPED_TRACE(Refused);
    Type(Identifier.RVLStringEdit_TemporaryIdentifier, Refused);
    EXPECT_EQ(Exporter.TemporaryIdentifiersOptions()->GeneralTemporaryIdentifier(),
              "TAVREL3D_TEMPORARY_IDENTIFIER");
  }
  Type(Identifier.RVLStringEdit_TemporaryIdentifier, "_Mine");
  // A valid name is written at validation, without Commit, so the unchanged default in the loop
  // above is due to the refusal and not to a pending write.
  EXPECT_EQ(Exporter.TemporaryIdentifiersOptions()->GeneralTemporaryIdentifier(), "_Mine");
}

// --- Importer

TEST_F(PagesTest, ImporterFlagPagesWriteAtOnceOrWhenThePageGoes) {
  TRVLImporterOptions Importer;
  TRVLImporterModelColorOptionsDialogFrame Color(nullptr);
  Color.Edit(Importer.ModelColorOptions());
  EXPECT_TRUE(Color.RadioButton_Texture->isChecked());
  Color.RadioButton_Default->click();
  EXPECT_TRUE(Importer.ModelColorOptions()->UseDefault());
  TRVLImporterFileNameOptionsDialogFrame Name(nullptr);
  Name.Edit(Importer.FileNameOptions());
  Name.CheckBox_OriginalFileName->click();
  EXPECT_FALSE(Importer.FileNameOptions()->UseOriginalFileName());
  TRVLImporterDeclarationsOptionsDialogFrame Declarations(nullptr);
  Declarations.Edit(Importer.DeclarationsOptions());
  Declarations.CheckBox_Objects->click();
  Declarations.CheckBox_Textures->click();
  // The declarations page holds its clicks back: the set still says false here and turns true at
  // Commit. The colour and file name pages above changed their sets at the click.
  EXPECT_FALSE(Importer.DeclarationsOptions()->ImportObjectDeclarations());
  Declarations.Commit();
  EXPECT_TRUE(Importer.DeclarationsOptions()->ImportObjectDeclarations());
  EXPECT_FALSE(Importer.DeclarationsOptions()->ImportNonUsedTextures());
  EXPECT_EQ(Failure([&] {
              // The frame already edits a valid set here, so the check is made on each Edit and
              // not just the first.
              Name.Edit(Importer.ModelColorOptions());
            }).rfind("Debug Assertion Failed: 'FFileNameOptions != NULL'", 0),
            0u);

  TRVLImporterPovRayPresetsOptions &Presets = *Importer.PovRayPresetsOptions();
  TRVLMemoryRegistry Store;
  ASSERT_TRUE(Store.OpenKey("POV-Ray presets"));
  Store.WriteInt("Image width", 4);
  Store.WriteFloat("Clock", 0.125);
  Presets.Load(Store);
  TRVLImporterPovRayPresetsOptionsDialogFrame Page(nullptr);
  Page.Edit(&Presets);
  // The width of 4 from the store is shown as it is. Commit raises it to the minimum of 8, and the
  // typed height of 20000 is lowered to 16384.
  EXPECT_EQ(Page.RVLNumEdit_ImageWidth->Value(), 4);
  Type(Page.RVLNumEdit_ImageHeight, "20000");
  Type(Page.RVLNumEdit_FrameNumber, "12");
  Page.Commit();
  EXPECT_EQ(Presets.ImageWidth(), 8u);
  EXPECT_EQ(Presets.ImageHeight(), 16384u);
  EXPECT_EQ(Presets.FrameNumber(), 12u);
  // 0.125 is a power of two and exact in both double and float, so the value can be compared with
  // == after passing through the store and the page.
  EXPECT_EQ(Presets.Clock(), 0.125f);
}

// An image size committed unchanged (a stored one the setters would clamp included) stays the
// render settings' to give; one the user changed is theirs from then on.
TEST_F(PagesTest, PresetsImageSizeTheUserChangedIsMarkedAsTheirs) {
  TRVLImporterPovRayPresetsOptions Presets;
  TRVLMemoryRegistry Store;
  ASSERT_TRUE(Store.OpenKey("POV-Ray presets"));
  Store.WriteInt("Image width", 4);
  Presets.Load(Store);
  TRVLImporterPovRayPresetsOptionsDialogFrame Page(nullptr);
  Page.Edit(&Presets);
  Type(Page.RVLNumEdit_FrameNumber, "12");
  Page.Commit();
  // Committing turns the stored width of 4 into 8, but that change comes from the limit and not
  // from the user, so the mark must stay off.
  EXPECT_FALSE(Presets.ImageSizeSetByUser());
  const struct {
    TRVLNumEdit *Edit;
    const char *Typed;
  } Cases[] = {{Page.RVLNumEdit_ImageWidth, "320"}, {Page.RVLNumEdit_ImageHeight, "200"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    // Clearing the mark and calling Edit again gives each case a fresh start, so that width and
    // height are each shown to set the mark on their own.
    Presets.SetImageSizeSetByUser(false);
    Page.Edit(&Presets);
    Type(Case.Edit, Case.Typed);
    Page.Commit();
    EXPECT_TRUE(Presets.ImageSizeSetByUser());
  }
  // The second pass changed the height alone, so the width of 320 from the first pass must still
  // be there.
  EXPECT_EQ(Presets.ImageWidth(), 320u);
  EXPECT_EQ(Presets.ImageHeight(), 200u);
}

TEST_F(PagesTest, WarningsPageEnablesTheSelectionOnlyForSelected) {
  TRVLImporterWarningsOptions Set;
  Set.SetParserWarnings(TRVLImporterWarningsOptions::pwSelected);
  TRVLImporterWarningsOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Set);
  EXPECT_TRUE(Frame.RadioButton_Selected->isChecked());
  EXPECT_TRUE(Frame.BitBtn_SelectWarnings->isEnabled());
  // The page starts on Selected, so None comes first: each click then really changes the choice,
  // and the select button is seen going off, on and off again.
  const struct {
    QRadioButton *Button;
    TRVLImporterWarningsOptions::Parser_Warnings Mode;
  } Cases[] = {{Frame.RadioButton_None, TRVLImporterWarningsOptions::pwNone},
               {Frame.RadioButton_Selected, TRVLImporterWarningsOptions::pwSelected},
               {Frame.RadioButton_All, TRVLImporterWarningsOptions::pwAll}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(static_cast<int>(Case.Mode));
    Case.Button->click();
    EXPECT_EQ(Set.ParserWarnings(), Case.Mode);
    EXPECT_EQ(Frame.BitBtn_SelectWarnings->isEnabled(),
              Case.Mode == TRVLImporterWarningsOptions::pwSelected);
  }
  // The form goes through the prompt service, which shows windows modally.
  Frame.RadioButton_Selected->click();
  Frame.BitBtn_SelectWarningsClick();
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_EQ(Prompts.Shown[0].Caption, "Parser Warnings");
}

TEST_F(PagesTest, WarningsFormListsTextsInByteOrderAndOnlyOkReplacesTheDisabledSet) {
  // The close box is tried apart from Cancel because it takes another way out of the form, and
  // must leave the set alone just the same.
  enum TClose { Ok, Cancel, CloseBox };
  for (TClose How : {Ok, Cancel, CloseBox}) {
    SCOPED_TRACE(How);
    TRVLImporterWarningsOptions Set;
    // 200 is no warning: it does not survive an OK.
    Set.DisabledWarnings() = {pwPolygonNotCoplanar, static_cast<Parser_Warning>(200)};
    TRVLParserWarningsForm Form(nullptr, Set);
    ASSERT_EQ(Form.CheckListBox_Warnings->count(), 38);
    EXPECT_EQ(Form.CheckListBox_Warnings->item(0)->text(),
              QStringLiteral("absolute scale parameter(s) too small - changed to 1.0"));
    EXPECT_EQ(Form.CheckListBox_Warnings->item(37)->text(),
              QStringLiteral("zero length normal in mesh smooth_triangle (corrected)"));
    // std::string compares by byte value, so this checks the order without regard to locale.
    // Strictly less also rules out two rows with the same text.
    for (int Row = 1; Row < 38; ++Row)
      EXPECT_LT(Form.CheckListBox_Warnings->item(Row - 1)->text().toStdString(),
                Form.CheckListBox_Warnings->item(Row)->text().toStdString());
    QListWidgetItem *Coplanar = Form.CheckListBox_Warnings->findItems(
        QStringLiteral("polygon points are not coplanar"), Qt::MatchExactly)[0];
    // A tick means the warning is enabled, so a warning in the disabled set shows without one.
    EXPECT_EQ(Coplanar->checkState(), Qt::Unchecked);
    // Enables the one warning that was disabled and disables the first row instead. An accepted
    // form must therefore leave exactly pwAbsoluteScaleTooSmall in the set, and a rejected one the
    // two original entries.
    Coplanar->setCheckState(Qt::Checked);
    Form.CheckListBox_Warnings->item(0)->setCheckState(Qt::Unchecked);
    // exec does not return until the form closes, so the closing click is queued beforehand and
    // runs from the event loop that exec starts. With the form as context, the call is dropped if
    // the form is gone.
    QTimer::singleShot(0, &Form, [&Form, How] {
      if (How == Ok)
        Form.BitBtn2->click();
      else if (How == Cancel)
        Form.BitBtn1->click();
      else
        Form.close();
    });
    const int Result = Form.exec();
    EXPECT_EQ(Result, How == Ok ? QDialog::Accepted : QDialog::Rejected);
    if (How == Ok) {
      EXPECT_EQ(Set.DisabledWarnings(), std::set<Parser_Warning>{pwAbsoluteScaleTooSmall});
    } else {
      EXPECT_EQ(Set.DisabledWarnings(),
                (std::set<Parser_Warning>{pwPolygonNotCoplanar, static_cast<Parser_Warning>(200)}));
    }
  }
  TRVLImporterWarningsOptions Set;
  TRVLParserWarningsForm Form(nullptr, Set);
  int Help = 0;
  // Help starts at 0, so the check below fails if the button does not reach the handler or passes
  // another context number.
  Form.OnHelp = [&Help](int Context) { Help = Context; };
  Form.BitBtn3->click();
  EXPECT_EQ(Help, 87878);
}

TEST_F(PagesTest, DefineListActionsFollowTheSelectionAndReachTheSetWhenThePageGoes) {
  TRVLImporterConditionalDefinesOptions Set;
  Set.AssignDefines({"ALPHA", "BETA", "GAMMA"});
  TRVLImporterConditionalDefinesOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Set);
  QListWidget *List = Frame.ListBox_Defines;
  ASSERT_EQ(List->count(), 3);
  // Writes the enabled state of the five buttons as digits in the order Add, Replace, Delete, Up,
  // Down, so one comparison covers them all. For example, 00110 means that Delete and Up are
  // available.
  const auto Buttons = [&Frame] {
    std::string State;
    for (QToolButton *Button :
         {Frame.SpeedButton_Add, Frame.SpeedButton_Replace, Frame.SpeedButton_Delete,
          Frame.PngSpeedButton_Up, Frame.PngSpeedButton_Down})
      State += Button->isEnabled() ? '1' : '0';
    return State;
  };
  // Joins the rows into one string with a star after the current one, so order and selection are
  // checked together.
  const auto Rows = [List] {
    std::string Text;
    for (int Row = 0; Row < List->count(); ++Row)
      Text += List->item(Row)->text().toStdString() + (Row == List->currentRow() ? "*," : ",");
    return Text;
  };
  // Add Replace Delete Up Down.
  EXPECT_EQ(Buttons(), "00000");
  Frame.Edit_Define->setText(QStringLiteral("  beta "));
  EXPECT_EQ(Buttons(), "00000"); // listed but for case and blanks
  Frame.Edit_Define->setText(QStringLiteral("DELTA\\"));
  EXPECT_EQ(Buttons(), "10000"); // no row selected: Add only
  Frame.SpeedButton_Add->click();
  EXPECT_EQ(Rows(), "ALPHA,BETA,GAMMA,DELTA*,");
  // The trailing backslash is dropped before the entry is added, and the edit shows the cleaned
  // text. The new row goes to the end and becomes the current one.
  EXPECT_EQ(Frame.Edit_Define->text(), QStringLiteral("DELTA"));
  // The edit now repeats a listed entry, so Add and Replace are off. The current row is the last,
  // so Down is off as well.
  EXPECT_EQ(Buttons(), "00110");
  List->setCurrentRow(1);
  EXPECT_EQ(Frame.Edit_Define->text(), QStringLiteral("BETA"));
  EXPECT_EQ(Buttons(), "00111");
  Frame.Edit_Define->setText(QStringLiteral("EPSILON"));
  EXPECT_EQ(Buttons(), "11111");
  Frame.SpeedButton_Replace->click();
  EXPECT_EQ(Rows(), "ALPHA,EPSILON*,GAMMA,DELTA,");
  Frame.PngSpeedButton_Up->click();
  // The selection moves along with the row, so repeated clicks keep moving the same entry.
  EXPECT_EQ(Rows(), "EPSILON,ALPHA*,GAMMA,DELTA,");
  Frame.PngSpeedButton_Down->click();
  EXPECT_EQ(Rows(), "EPSILON,GAMMA*,ALPHA,DELTA,");
  List->setCurrentRow(0);
  Frame.SpeedButton_Delete->click();
  // After a deletion the row that moves into the gap is selected. When the last row goes, as
  // below, the selection steps back to the new last one.
  EXPECT_EQ(Rows(), "GAMMA*,ALPHA,DELTA,");
  EXPECT_EQ(Frame.Edit_Define->text(), QStringLiteral("GAMMA"));
  List->setCurrentRow(2);
  Frame.SpeedButton_Delete->click();
  EXPECT_EQ(Rows(), "GAMMA,ALPHA*,");
  // Adding, replacing, moving and deleting have so far touched the list alone; the set still has
  // its three original entries.
  EXPECT_EQ(Set.Count(), 3u);
  Frame.Commit();
  EXPECT_EQ(Set.DefinesList(), (std::vector<std::string>{"GAMMA", "ALPHA"}));
  // The only entry deleted: nothing to select, the edit empty.
  TRVLImporterConditionalDefinesOptions One;
  One.Reset();
  TRVLImporterConditionalDefinesOptionsDialogFrame Single(nullptr);
  Single.Edit(&One);
  Single.ListBox_Defines->setCurrentRow(0);
  Single.SpeedButton_Delete->click();
  EXPECT_EQ(Single.ListBox_Defines->count(), 0);
  EXPECT_TRUE(Single.Edit_Define->text().isEmpty());
  EXPECT_FALSE(Single.SpeedButton_Delete->isEnabled());
}

TEST_F(PagesTest, SearchPathRowsOfMissingFoldersAreGreyAndGoWithDeleteInvalidPaths) {
  const std::string Kept = MakeFolder("kept");
  const std::string Other = MakeFolder("other");
  const std::string Gone = MakeFolder("gone");
  TRVLImporterSearchPathsOptions Set;
  Set.AssignSearchPaths({Gone, Kept, Folder + "/never"});
  // The folder existed when it was listed and is removed before the page opens, so a path that
  // went missing is tested beside one that was never there.
  rmdir(Gone.c_str());
  TRVLImporterSearchPathsOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Set);
  EXPECT_TRUE(Frame.SpeedButton_DeleteInvalidPaths->isEnabled());
  EXPECT_TRUE(Frame.RowMissing(0));
  EXPECT_FALSE(Frame.RowMissing(1));
  // Add takes existing folders that are not listed yet, less one trailing separator.
  const struct {
    // The first path does not exist, the second equals a listed one once its separator is cut off,
    // and the third exists and is new. The last case stays in the edit for the Add click that
    // follows.
    std::string Typed;
    bool Add;
  } Cases[] = {{Folder + "/never", false}, {Kept + "/", false}, {Other + "/", true}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    Frame.Edit_Path->setText(QString::fromStdString(Case.Typed));
    EXPECT_EQ(Frame.SpeedButton_Add->isEnabled(), Case.Add);
  }
  Frame.SpeedButton_Add->click();
  // Three paths were listed, so the new one is row 3, without the separator that was typed.
  EXPECT_EQ(Frame.ListBox_Paths->item(3)->text().toStdString(), Other);
  Frame.ListBox_Paths->setCurrentRow(0);
  // Rows 0 and 2 go, which leaves Kept and Other. The selected row 0 was one of those removed, so
  // the selection has to settle on the row that takes its place.
  Frame.SpeedButton_DeleteInvalidPathsClick();
  EXPECT_FALSE(Frame.SpeedButton_DeleteInvalidPaths->isEnabled());
  ASSERT_EQ(Frame.ListBox_Paths->count(), 2);
  EXPECT_EQ(Frame.ListBox_Paths->currentRow(), 0);
  Frame.Commit();
  EXPECT_EQ(Set.SearchPathsList(), (std::vector<std::string>{Kept, Other}));

  // The folder browser starts where the edit points, when that folder exists.
  Prompts.Answer = Folder + "/";
  Frame.Edit_Path->setText(QString::fromStdString(Kept));
  Frame.SpeedButton_SearchClick();
  ASSERT_EQ(Prompts.Requests.size(), 1u);
  EXPECT_EQ(Prompts.Requests[0].Kind, TRVLFileDialogRequest::TKind::Folder);
  EXPECT_EQ(Prompts.Requests[0].InitialDir, Kept);
  // The dialog answered with a trailing separator, which is cut off before the path reaches the
  // edit. The folder exists and is not listed, so Add becomes available.
  EXPECT_EQ(Frame.Edit_Path->text().toStdString(), Folder);
  EXPECT_TRUE(Frame.SpeedButton_Add->isEnabled());
}

// A list committed unchanged stays the renderer's to fill; one the user emptied is theirs.
TEST_F(PagesTest, SearchPathsTheUserEmptiedAreMarkedAsTheirs) {
  TRVLImporterSearchPathsOptions Set;
  Set.Add(MakeFolder("include"));
  TRVLImporterSearchPathsOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Set);
  Frame.Commit();
  // The path was added by code and the page committed it unchanged, so nothing marks the list as
  // the user's.
  EXPECT_FALSE(Set.SetByUser());
  Frame.ListBox_Paths->setCurrentRow(0);
  Frame.SpeedButton_Delete->click();
  Frame.Commit();
  EXPECT_EQ(Set.Count(), 0u);
  // The list is now empty by the user's choice. The marks keep that apart from a list that was not
  // set at all, which a count of 0 alone could not do.
  EXPECT_TRUE(Set.SetByUser());
  EXPECT_FALSE(Set.NeverSet());
}

TEST_F(PagesTest, SearchPathsImportPovrayIniAndSayWhatTheyFound) {
  const std::string Include = MakeFolder("include");
  const std::string Listed = MakeFolder("listed");
  TRVLImporterSearchPathsOptions Set;
  Set.Add(Listed);
  TRVLImporterSearchPathsOptionsDialogFrame Frame(nullptr);
  Frame.Edit(&Set);
  // No installation, no documents' file and no system file.
  const std::string SystemIni = RVLImporterSystemPovrayIni();
  RVLImporterSystemPovrayIni() = Folder + "/no-system/povray.ini";
  Frame.SpeedButton_ImportClick();
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_EQ(Prompts.Shown[0].Text, "Could not locate the file povray.ini");
  EXPECT_EQ(Prompts.Shown[0].Caption, "File not found");

  // Without an installation, the documents folder's file is read.
  MakeFolder("Documents/POV-Ray/v3.6/ini");
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the import reads it. One of its two paths is already listed, which is why the message
  // below counts one new path.
  std::ofstream(Folder + "/Documents/POV-Ray/v3.6/ini/povray.ini")
      << "Library_Path=\"" << Include << "\"\nLibrary_Path=\"" << Listed << "\"\n";
  Frame.SpeedButton_ImportClick();
  ASSERT_EQ(Prompts.Shown.size(), 2u);
  EXPECT_EQ(Prompts.Shown[1].Text, "1 new path added to search list");
  EXPECT_EQ(Prompts.Shown[1].Caption, "New paths found");
  ASSERT_EQ(Frame.ListBox_Paths->count(), 2);
  // The same file again: both paths are listed by now, so the list must not grow and the message
  // changes.
  Frame.SpeedButton_ImportClick();
  EXPECT_EQ(Prompts.Shown[2].Text, "No new paths found");
  EXPECT_EQ(Prompts.Shown[2].Caption, "No new paths added");

  // An installation's own file comes first: here an empty one, through "Home".
  const std::string Home = MakeFolder("povray");
  MakeFolder("povray/renderer");
  std::ofstream(Home + "/renderer/povray.ini") << "; nothing\n";
  TRVLSettingsStore::WriteString("\\SOFTWARE\\POV-RAY\\v3.6\\Windows", "Home", Home);
  Frame.SpeedButton_ImportClick();
  EXPECT_EQ(Prompts.Shown.back().Text, "No new paths found");

  // With neither, the renderer installed on this system gives its own: Debian's povray's.
  RVLImporterSystemPovrayIni() = SystemIni;
  // Clears the installation's folder and deletes the documents' file, since either would be used
  // before the system's file.
  TRVLSettingsStore::WriteString("\\SOFTWARE\\POV-RAY\\v3.6\\Windows", "Home", "");
  std::remove((Folder + "/Documents/POV-Ray/v3.6/ini/povray.ini").c_str());
  // Whether this file exists depends on the machine. If it cannot be opened, these last checks are
  // passed over and the test does not fail.
  if (std::ifstream(SystemIni)) {
    Frame.SpeedButton_ImportClick();
    EXPECT_NE(Prompts.Shown.back().Text.find("added to search list"), std::string::npos);
    Frame.Commit();
    // IndexOf gives -1 for a path that is not listed.
    EXPECT_NE(Set.IndexOf("/usr/share/povray-3.7/include"), -1);
  }
}

// --- Pages in the dialog, under Xvfb

class ScreenshotPages : public PagesTest {};

TEST_F(ScreenshotPages, RenderExporterAndImporterPagesUnderXvfb) {
  // Building the form needs a display. Without DISPLAY the test is reported as skipped, so a run
  // without an X server does not count as a failure.
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  TRVLOptionsManager Options;
  RVLAttachOptionsFrames(Options);
  const char *Directory = std::getenv("TAVREL_SCREENSHOT_DIR");
  // Without TAVREL_SCREENSHOT_DIR the images go to the temporary home and are deleted with it in
  // TearDown; set the variable to keep them.
  const QString Shots =
      Directory != nullptr ? QString::fromLocal8Bit(Directory) : QString::fromStdString(Folder);
  QDir().mkpath(Shots);
  const struct {
    TRVLCustomOptions *Set;
    const char *File;
  } Pages[] = {
      {Options.RenderOptions()->DefaultOptions()->OutputDefaultOptions(),
       "tavrel3d-options-render-output-page.png"},
      {Options.ExporterOptions()->NotesOptions(), "tavrel3d-options-exporter-notes-page.png"},
      {Options.ImporterOptions()->SearchPathsOptions(),
       "tavrel3d-options-importer-search-paths-page.png"},
  };
  for (const auto &Page : Pages) {
    SCOPED_TRACE(Page.File);
    TRVLOptionsManagerForm Form(nullptr, Options, Page.Set);
    Form.show();
    // Handles the pending show, layout and paint events first, so that the grabbed image holds a
    // laid out page.
    QApplication::processEvents();
    ASSERT_NE(Form.Frame(), nullptr);
    EXPECT_TRUE(Form.grab().toImage().save(Shots + "/" + QString::fromLatin1(Page.File)));
    Form.reject();
  }
}

// What the pages show a user reads without the misspellings it once had; the names under which
// the settings are stored ("Far Cliping Plane" in an old options file) are not the pages' to
// change.
TEST_F(PagesTest, ThePagesCaptionsAreSpeltRight) {
  // Shows names one caption the page must have. Without it, a page with no texts at all would pass
  // the search for misspellings.
  struct TPage {
    const char *Name;
    std::function<QWidget *()> Make;
    const char *Shows;
  };
  const TPage Pages[] = {
      {"OpenGL", [] { return new TRVLModelerOpenGLOptionsDialogFrame(nullptr); },
       "Clipping Planes"},
      {"render output", [] { return new TRVLRenderOutputDefaultOptionsDialogFrame(nullptr); },
       "Save Rendered Image"},
      {"quick render", [] { return new TRVLQuickRenderDefaultOptionsDialogFrame(nullptr); },
       "Show diffuse lighting"},
      {"POV-Ray integration", [] { return new TRVLRenderIntegrationOptionsDialogFrame(nullptr); },
       "pvengine"},
  };
  for (const TPage &Page : Pages) {
    SCOPED_TRACE(Page.Name);
    // Edit is not called, so the texts checked are those the page has from its construction.
    std::unique_ptr<QWidget> Frame(Page.Make());
    QStringList Texts;
    for (QLabel *Label : Frame->findChildren<QLabel *>())
      Texts << Label->text();
    // QAbstractButton covers push buttons, tool buttons, check boxes and radio buttons in one
    // search, and findChildren looks through nested containers too.
    for (QAbstractButton *Button : Frame->findChildren<QAbstractButton *>())
      Texts << Button->text();
    for (QGroupBox *Group : Frame->findChildren<QGroupBox *>())
      Texts << Group->title();
    // On a string list, contains asks for a whole entry equal to the caption. The loop below calls
    // it on single strings, where it finds a misspelling anywhere inside the text.
    EXPECT_TRUE(Texts.contains(QString::fromLatin1(Page.Shows))) << Page.Shows;
    for (const QString &Text : Texts)
      for (const char *Wrong : {"Cliping", "Redered", "lightting", ".exe"})
        EXPECT_FALSE(Text.contains(QLatin1String(Wrong))) << Text.toStdString();
  }
}

} // namespace
} // namespace RVL
