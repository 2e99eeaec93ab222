#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSearchOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSyntaxHighlightingOptions.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearchDialogForm.h"
#include "highlighters/SynHighlighterPov.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string>

using namespace RVL;

namespace {

// Answers every prompt with the next scripted answer (No when none is left) and records it.
class TInspectPrompts : public TRVLPromptService {
public:
  TInspectPrompts() { FOld = SetPromptService(this); }
  ~TInspectPrompts() override { SetPromptService(FOld); }
  int Show(const TRVLPrompt &Prompt) override {
    Shown.push_back(Prompt);
    if (Answers.empty())
      return Prompt.Buttons == TRVLPromptButtons::Ok ? mrOk : mrNo;
    const int Answer = Answers.front();
    Answers.erase(Answers.begin());
    return Answer;
  }
  std::vector<TRVLPrompt> Shown;
  std::vector<int> Answers;

private:
  TRVLPromptService *FOld;
};

QString ReadInspectFile(const QString &Name) {
  QFile File(Name);
  if (!File.open(QIODevice::ReadOnly))
    return QStringLiteral("<missing>");
  return QString::fromUtf8(File.readAll());
}

} // namespace

TEST(InspectScriptForm, ShowsTheScriptWithThePovRayHighlighter) {
  TRVLOptionsManager Manager;
  TRVLTextEditorHighlighters Set;
  {
    // Without a set, or a set without its POV-Ray member, the text is not highlighted.
    TRVLInspectScriptForm Plain(nullptr, Manager);
    EXPECT_EQ(nullptr, Plain.SynEdit1->lexer());
    Manager.TextEditorOptions()->SyntaxHighlightingOptions()->SetHighlighters(&Set);
    TRVLInspectScriptForm Still(nullptr, Manager);
    EXPECT_EQ(nullptr, Still.SynEdit1->lexer());
  }
  Set.SetPovHighlighter(new TSynPovSyn);
  Manager.TextEditorOptions()->GeneralOptions()->SetShowLineNumbers(true);
  TRVLInspectScriptForm Form(nullptr, Manager);
  EXPECT_EQ(QStringLiteral("Generated Script"), Form.windowTitle());
  EXPECT_EQ(Set.PovHighlighter(), Form.SynEdit1->lexer());
  EXPECT_TRUE(Form.SynEdit1->marginLineNumbers(0));
  EXPECT_FALSE(Form.MenuItem_FindNext->isEnabled());
  EXPECT_EQ(QKeySequence(Qt::Key_F3), Form.MenuItem_FindNext->shortcut());
  Form.SynEdit1->setText("sphere { 0, 1 }\n// done\n");
  Form.SynEdit1->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
  EXPECT_EQ(tkKey, Form.SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0ul));
  EXPECT_EQ(tkComment, Form.SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 17ul));
  // The editor reports the caret when it updates its view.
  Form.show();
  Form.SynEdit1->setCursorPosition(1, 3);
  QApplication::processEvents();
  Form.SynEdit1->repaint();
  QApplication::processEvents();
  EXPECT_EQ(QStringLiteral(" L:2"), Form.StatusText(1));
  EXPECT_EQ(QStringLiteral(" C:4"), Form.StatusText(2));
  EXPECT_TRUE(Form.StatusText(0).isEmpty());
  EXPECT_TRUE(Form.StatusText(3).isEmpty());
}

TEST(InspectScriptForm, FindReportsMissesAndFindNextRepeatsTheLatestSearch) {
  TInspectPrompts Prompts;
  TRVLOptionsManager Manager;
  TRVLTextEditorSearchOptions &Search = *Manager.TextEditorOptions()->SearchOptions();
  Search.AddSearchString("box");
  TRVLInspectScriptForm Form(nullptr, Manager);
  Form.SynEdit1->setText("box a\nbox b\nbox c");
  // Find Next waits for a Find of this window even with a history.
  EXPECT_FALSE(Form.MenuItem_FindNext->isEnabled());

  // A Find through the form, answered when it shows.
  QTimer::singleShot(0, [] {
    auto *Dialog =
        qobject_cast<TRVLTextEditorSearchDialogForm *>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, Dialog);
    Dialog->findChild<QComboBox *>("ComboBox_SearchFor")->setEditText("box");
    Dialog->findChild<QPushButton *>("BitBtn_Search")->click();
  });
  Form.MenuItem_FindClick();
  EXPECT_TRUE(Form.MenuItem_FindNext->isEnabled());
  EXPECT_EQ(0, Form.SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
  Form.MenuItem_FindNextClick();
  EXPECT_EQ(6, Form.SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
  Form.MenuItem_FindNextClick();
  Form.MenuItem_FindNextClick(); // no wrap-around
  ASSERT_EQ(1u, Prompts.Shown.size());
  EXPECT_EQ("Search string 'box' not found.", Prompts.Shown[0].Text);
  EXPECT_EQ("Information", Prompts.Shown[0].Caption);

  // Selected-only without a selection is refused; the options keep it until Find Next drops it.
  Form.SynEdit1->setCursorPosition(0, 0);
  Form.DoFind("box", ssoSelectedOnly | ssoEntireScope);
  ASSERT_EQ(2u, Prompts.Shown.size());
  EXPECT_EQ("Tried to search selected text but no text is selected", Prompts.Shown[1].Text);
  Form.MenuItem_FindNextClick();
  EXPECT_EQ(0, Form.LastSearchOptions() & (ssoSelectedOnly | ssoEntireScope));
  EXPECT_EQ(0, Form.SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));

  // A bad pattern is a message, not a search.
  Search.SetRegularExpressions(true);
  Form.DoFind("(box", 0);
  ASSERT_EQ(3u, Prompts.Shown.size());
  EXPECT_EQ(0u, Prompts.Shown[2].Text.find("Invalid regular expression '(box'"));
}

TEST(InspectScriptForm, GoToLineCentresTheLine) {
  TRVLOptionsManager Manager;
  TRVLInspectScriptForm Form(nullptr, Manager);
  QString Text;
  for (int Line = 1; Line <= 300; ++Line)
    Text += QStringLiteral("line %1\n").arg(Line);
  Form.SynEdit1->setText(Text);
  Form.resize(694, 296);
  Form.GotoLine(150);
  int Line = 0, Index = 0;
  Form.SynEdit1->getCursorPosition(&Line, &Index);
  EXPECT_EQ(149, Line);
  EXPECT_EQ(0, Index);
  const int Visible =
      static_cast<int>(Form.SynEdit1->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  EXPECT_EQ(149 - Visible / 2, Form.SynEdit1->firstVisibleLine());
}

// Save As appends the filter's extension to a bare name, asks before replacing a file of the
// final name, and writes through a temporary file: a failed write names the file and keeps the
// old one.
TEST(InspectScriptForm, SaveAsAddsExtensionsAsksAndNeverTruncates) {
  TInspectPrompts Prompts;
  TRVLOptionsManager Manager;
  TRVLInspectScriptForm Form(nullptr, Manager);
  Form.SynEdit1->setText("sphere { 0, 1 }\n");
  QTemporaryDir Folder;
  const QString Base = Folder.path() + "/scene";
  struct TCase {
    int Filter;
    const char *Typed;
    const char *Written;
  };
  for (const TCase &Case : {TCase{1, "scene", "scene.pov"}, TCase{2, "scene", "scene.inc"},
                            TCase{3, "scene", "scene.txt"}, TCase{4, "scene", "scene"},
                            TCase{2, "other.pov", "other.pov"}}) {
    SCOPED_TRACE(Case.Written);
    Form.OnExecuteSaveDialog = [&](QString &Name, int &Filter) {
      Name = Folder.path() + "/" + Case.Typed;
      Filter = Case.Filter;
      return true;
    };
    Form.MenuItem_SaveAsClick();
    EXPECT_EQ(QStringLiteral("sphere { 0, 1 }\n"),
              ReadInspectFile(Folder.path() + "/" + Case.Written));
  }
  EXPECT_TRUE(Prompts.Shown.empty());

  // "scene.pov" exists now: the extended name is asked about; No keeps the old file.
  Form.SynEdit1->setText("box { 0, 1 }\n");
  Form.OnExecuteSaveDialog = [&](QString &Name, int &Filter) {
    Name = Base;
    Filter = 1;
    return true;
  };
  Prompts.Answers = {mrNo};
  Form.MenuItem_SaveAsClick();
  ASSERT_EQ(1u, Prompts.Shown.size());
  EXPECT_NE(std::string::npos, Prompts.Shown[0].Text.find("scene.pov already exists"));
  EXPECT_EQ(QStringLiteral("sphere { 0, 1 }\n"), ReadInspectFile(Base + ".pov"));
  Prompts.Answers = {mrYes};
  Form.MenuItem_SaveAsClick();
  EXPECT_EQ(QStringLiteral("box { 0, 1 }\n"), ReadInspectFile(Base + ".pov"));

  // A name that cannot take the file (a folder of that name, or a missing folder): a message
  // names the file, what was there stays and no temporary file is left behind.
  for (const QString &Target : {Folder.path() + "/taken.pov", Folder.path() + "/none/x.pov"}) {
    SCOPED_TRACE(Target.toStdString());
    QDir().mkdir(Folder.path() + "/taken.pov");
    const QStringList Before = QDir(Folder.path()).entryList(QDir::AllEntries | QDir::Hidden);
    EXPECT_FALSE(Form.SaveToFile(Target));
    EXPECT_EQ("The file '" + Target.toStdString() + "' could not be written.",
              Prompts.Shown.back().Text);
    EXPECT_EQ(Before, QDir(Folder.path()).entryList(QDir::AllEntries | QDir::Hidden));
    EXPECT_TRUE(QFileInfo(Folder.path() + "/taken.pov").isDir());
  }
}

// Saving over a file keeps what the file system holds beside its bytes: a user attribute stays.
// In an entry of its own, since the test folder's file system may take no user attributes.
TEST(InspectScriptFormSaving, KeepsTheFilesAttributes) {
  TInspectPrompts Prompts;
  TRVLOptionsManager Manager;
  TRVLInspectScriptForm Form(nullptr, Manager);
  QTemporaryDir Folder;
  const QString Name = Folder.path() + "/scene.pov";
  const std::string Path = Name.toStdString();
  {
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("old\n");
  }
  if (::setxattr(Path.c_str(), "user.tavrel.note", "kept", 4, 0) != 0)
    GTEST_SKIP() << "the test folder's file system takes no user attributes: "
                 << std::strerror(errno);
  Form.SynEdit1->setText("sphere { 0, 1 }\n");
  ASSERT_TRUE(Form.SaveToFile(Name));
  EXPECT_EQ(QStringLiteral("sphere { 0, 1 }\n"), ReadInspectFile(Name));
  char Value[16] = {};
  const ssize_t Size = ::getxattr(Path.c_str(), "user.tavrel.note", Value, sizeof Value);
  EXPECT_EQ("kept", std::string(Value, Size > 0 ? static_cast<std::size_t>(Size) : 0));
  EXPECT_TRUE(Prompts.Shown.empty());
}

// The window is moved inside the work area when it first shows.
TEST(InspectScriptForm, OpensInsideTheWorkArea) {
  TRVLOptionsManager Manager;
  TRVLInspectScriptForm Form(nullptr, Manager);
  Form.move(-500, -400);
  Form.show();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_GE(Form.frameGeometry().left(), 0);
  EXPECT_GE(Form.frameGeometry().top(), 0);
}
