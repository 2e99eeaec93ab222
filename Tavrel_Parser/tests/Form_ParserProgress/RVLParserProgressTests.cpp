#include "Tavrel_Parser/Form_ParserProgress.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/Tavrel3DParser.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace RVL {
namespace {

class OneFile : public RVLTextEditorManager, public RVLTextFile {
public:
  int Count() const override { return 1; }
  RVLTextFile *File(int Index) const override {
    return Index == 0 ? const_cast<OneFile *>(this) : nullptr;
  }
  std::string FileName() const override { return Name; }
  std::string EditorText() const override { return Text; }
  std::string Name = "/scenes/scene.pov";
  std::string Text;
};

struct Message {
  int Line;
  std::string Text;
  std::string File;
};

class ProgressWindow : public ::testing::Test {
protected:
  void SetUp() override {
    Support::RegisterKernelFactories();
    MakeForm();
  }
  // A window of its own for one run, on a fresh scene.
  void MakeForm() {
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Parser.reset(new PPovParser(&Options));
    Form.reset(new TForm_ParserProgress);
    Form->FParser = Parser.get();
    Form->FScene = Scene.get();
    Form->FileName = Editor.Name;
    Form->EditorFiles = &Editor;
    Form->OnError = [this](int Line, const char *Text, const char *File) {
      Errors.push_back({Line, Text, File});
    };
    Form->OnWarning = [this](int Line, const char *Text, const char *File) {
      Warnings.push_back({Line, Text, File});
    };
  }
  // Shows the window modally; Ok is pressed once the run has ended, unless the window closed.
  // A cancelled run closes the window itself through a queued call, which a busy machine may
  // deliver after this timer's next tick: Ok is never pressed on it.
  TForm_ParserProgress::Modal_Result Run(const std::string &Text) {
    Editor.Text = Text;
    QTimer Closer;
    QObject::connect(&Closer, &QTimer::timeout, [this] {
      if (Form->BitBtn1->text() == "Ok" && Form->Label_ParsingFile->text() != "Canceled")
        Form->BitBtn1->click();
    });
    Closer.start(10);
    return Form->ShowModal();
  }
  QString Label(const char *Name) const {
    auto *L = Form->findChild<QLabel *>(Name);
    return L != nullptr ? L->text() : QStringLiteral("<missing>");
  }

  TRVLImporterOptions Options;
  std::unique_ptr<PScene> Scene;
  std::unique_ptr<PPovParser> Parser;
  std::unique_ptr<TForm_ParserProgress> Form;
  OneFile Editor;
  std::vector<Message> Errors;
  std::vector<Message> Warnings;
};

TEST_F(ProgressWindow, StartsWithTheFormsCaptions) {
  EXPECT_EQ(Form->windowTitle(), "Progress");
  const std::vector<std::pair<const char *, const char *>> Captions = {
      {"Label_ParsingFile", "Parsing File:"},
      {"Label_File", "Label_File"},
      {"Label7", "Current Line:"},
      {"Label_CurrentLine", "0"},
      {"Label2", "Total Lines:"},
      {"Label_TotalLines", "0"},
      {"Label9", "Total Tokens:"},
      {"Label_TotalTokens", "0"},
      {"Label3", "Errors:"},
      {"Label_Errors", "0"},
      {"Label4", "Warnings:"},
      {"Label_Warnings", "0"},
      {"Label6", "Hints:"},
      {"Label_Hints", "0"},
      {"Label8", "Elapsed Time:"},
      {"Label_Time", "00:00:00"}};
  for (const auto &Caption : Captions)
    EXPECT_EQ(Label(Caption.first), Caption.second) << Caption.first;
  EXPECT_EQ(Form->findChild<QPushButton *>("BitBtn1")->text(), "Cancel");
  for (const char *Bevel : {"Bevel_File", "Bevel1", "Bevel2", "Bevel3", "Bevel4", "Bevel6",
                            "Bevel7", "Bevel8", "Bevel9"})
    EXPECT_NE(Form->findChild<QFrame *>(Bevel), nullptr) << Bevel;
  EXPECT_FALSE(Form->HasErrors());
}

TEST_F(ProgressWindow, WarningsAlone) {
  int Runs = 0;
  Form->OnDebug = [&](int, const char *, const char *) { ++Runs; };
  EXPECT_EQ(Run("background { rgb <1, 0> }\nbackground { rgb <1, 0> }"),
            TForm_ParserProgress::mrOk);
  EXPECT_EQ(Form->windowTitle(), "Done - There Are Warnings");
  EXPECT_EQ(Label("Label_ParsingFile"), "Done");
  EXPECT_EQ(Label("Label_Warnings"), "2");
  EXPECT_EQ(Label("Label_Errors"), "0");
  EXPECT_EQ(Label("Label_Hints"), "0");
  // Done: the run ended at its last line, not at 0.
  EXPECT_EQ(Label("Label_CurrentLine"), "1");
  EXPECT_EQ(Label("Label_TotalLines"), "1");
  EXPECT_NE(Label("Label_TotalTokens"), "0");
  ASSERT_EQ(Warnings.size(), 2u);
  EXPECT_EQ(Warnings[1].Line, 1);
  EXPECT_EQ(Warnings[1].Text, "suspicious expression after rgb");
  EXPECT_EQ(Warnings[1].File, Editor.Name);
  EXPECT_FALSE(Form->HasErrors());
  // The callbacks are removed after the run.
  EXPECT_FALSE(static_cast<bool>(Parser->OnProgress));
  EXPECT_FALSE(static_cast<bool>(Parser->OnWarning));
  // Activating the window again does not import again.
  Form->FormActivate(Form.get());
  Form->show();
  QApplication::setActiveWindow(Form.get());
  QCoreApplication::processEvents();
  EXPECT_EQ(Warnings.size(), 2u);
  EXPECT_EQ(Runs, 0);
}

TEST_F(ProgressWindow, AnError) {
  Run("\n}");
  EXPECT_EQ(Form->windowTitle(), "There Are Errors");
  EXPECT_EQ(Label("Label_ParsingFile"), "Error");
  EXPECT_TRUE(Form->Label_ParsingFile->font().bold());
  EXPECT_TRUE(Form->Label_File->isHidden());
  EXPECT_EQ(Label("Label_Errors"), "1");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Line, 1);
  EXPECT_EQ(Errors[0].Text, "directive or object expected, but '}' found instead");
  EXPECT_TRUE(Form->HasErrors());
}

// An error between two progress reports: the window shows the lines and tokens the run read up
// to it, not the counts of the last report (the start of the scene).
TEST_F(ProgressWindow, AnErrorShowsTheCountsAtTheError) {
  Run(std::string(49, '\n') + "sphere { <0, 0, 0>, 1 }\n}");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Label("Label_TotalLines"), "50");
  // sphere { < 0 , 0 , 0 > , 1 } and the stray }
  EXPECT_EQ(Label("Label_TotalTokens"), "13");
  // The line shown is the error's, counted from 1 as povray counts: the stray brace is on line
  // 51, which the importer reports as 50.
  EXPECT_EQ(Errors[0].Line, 50);
  EXPECT_EQ(Label("Label_CurrentLine"), "51");
}

// An error on a known line is shown on the line povray names for it: `povray +Ierr.pov` says of
// the first script "File 'err.pov' line 5: Parse Error: Expected '<', } found instead". The
// report hands the line counted from 0, which the script editor's message shows counted from 1
// ("[Error: <file> Line: 5]"); "Current Line" shows the same.
TEST_F(ProgressWindow, AnErrorIsShownOnTheLinePovrayNames) {
  const struct {
    const char *Label;
    std::string Script;
    int PovrayLine;
  } Cases[] = {
      {"a quartic without coefficients",
       "camera { location <0,0,-5> look_at 0 }\n// two\n// three\n"
       "sphere { 0, 1 pigment { rgb 1 } }\nquartic { }\n",
       5},
      {"a stray brace on the first line", "}\n", 1},
      // povray ends lines at a CR LF and a lone CR as at a LF, in comments too.
      {"a quartic without coefficients, CR LF",
       "camera { location <0,0,-5> look_at 0 }\r\n// two\r\n// three\r\n"
       "sphere { 0, 1 pigment { rgb 1 } }\r\nquartic { }\r\n",
       5},
      {"a quartic without coefficients, lone CR",
       "camera { location <0,0,-5> look_at 0 }\r// two\r// three\r"
       "sphere { 0, 1 pigment { rgb 1 } }\rquartic { }\r",
       5},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    Errors.clear();
    MakeForm();
    Run(Case.Script);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Line + 1, Case.PovrayLine) << Errors[0].Text;
    EXPECT_EQ(Label("Label_CurrentLine"), QString::number(Case.PovrayLine));
    EXPECT_EQ(Label("Label_TotalLines"), QString::number(Case.PovrayLine - 1));
  }
}

// Once the run has ended, the outcome is read and closed from the keyboard, and no empty frame
// of the file's name is left beside it.
TEST_F(ProgressWindow, TheOutcomeClosesWithReturnOrTheKeypadsEnter) {
  struct TCase {
    const char *Name;
    const char *Script;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  };
  const TCase Cases[] = {
      {"done, Return", "background { rgb 1 }", Qt::Key_Return, Qt::NoModifier},
      {"done, keypad Enter", "background { rgb 1 }", Qt::Key_Enter, Qt::KeypadModifier},
      {"an error, Return", "\n}", Qt::Key_Return, Qt::NoModifier},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    MakeForm();
    Editor.Text = Case.Script;
    bool FrameShown = true;
    bool Pressed = false;
    QTimer Keys;
    QObject::connect(&Keys, &QTimer::timeout, [&] {
      if (Pressed || Form->BitBtn1->text() != "Ok" || !Form->isVisible())
        return;
      Pressed = true;
      FrameShown = Form->Bevel_File->isVisible();
      QWidget *Focused =
          QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : Form.get();
      QKeyEvent Press(QEvent::KeyPress, Case.Key, Case.Modifiers);
      QCoreApplication::sendEvent(Focused, &Press);
      // A box the key did not close is closed by the test, as a user would with the mouse, once
      // what the key queued has been handled (two rounds of queued calls).
      QMetaObject::invokeMethod(
          Form.get(),
          [this] {
            QMetaObject::invokeMethod(
                Form.get(),
                [this] {
                  if (Form->isVisible())
                    Form->reject();
                },
                Qt::QueuedConnection);
          },
          Qt::QueuedConnection);
    });
    Keys.start(10);
    EXPECT_EQ(Form->ShowModal(), TForm_ParserProgress::mrOk);
    EXPECT_TRUE(Pressed);
    EXPECT_FALSE(FrameShown);
  }
}

TEST_F(ProgressWindow, CancelClosesTheWindow) {
  // The user presses Cancel while the first warning is shown; the run stops at the next progress
  // report.
  Form->OnWarning = [this](int Line, const char *Text, const char *File) {
    Warnings.push_back({Line, Text, File});
    Form->BitBtn1->click();
  };
  std::string Text = "background { rgb <1, 0> }\n";
  for (int i = 0; i < 500; ++i)
    Text += "background { rgb 1 }\n";
  EXPECT_EQ(Run(Text), TForm_ParserProgress::mrCancel);
  EXPECT_EQ(Form->windowTitle(), "There Are Errors");
  EXPECT_EQ(Label("Label_ParsingFile"), "Canceled");
  EXPECT_EQ(Label("Label_Errors"), "0");
  EXPECT_TRUE(Form->HasErrors());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Line, -1);
  EXPECT_EQ(Errors[0].Text, "Parser Canceled by User");
  EXPECT_EQ(Errors[0].File, "");
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(ProgressWindow, ClosingDuringTheRunCancels) {
  Form->OnWarning = [this](int, const char *, const char *) { Form->close(); };
  std::string Text = "background { rgb <1, 0> }\n";
  for (int i = 0; i < 500; ++i)
    Text += "background { rgb 1 }\n";
  EXPECT_EQ(Run(Text), TForm_ParserProgress::mrCancel);
  EXPECT_EQ(Label("Label_ParsingFile"), "Canceled");
  EXPECT_TRUE(Form->HasErrors());
}

TEST_F(ProgressWindow, NothingRunsWithoutParserOrScene) {
  Form->FScene = nullptr;
  Form->FormActivate(Form.get());
  EXPECT_EQ(Label("Label_ParsingFile"), "Parsing File:");
  EXPECT_EQ(Form->BitBtn1->text(), "Cancel");
}

TEST(ProgressWindowText, ElapsedTime) {
  EXPECT_EQ(TForm_ParserProgress::ElapsedTimeText(0), "00:00:00");
  EXPECT_EQ(TForm_ParserProgress::ElapsedTimeText(3725999), "01:02:05");
  EXPECT_EQ(TForm_ParserProgress::ElapsedTimeText(360000000u), "100:00:00");
}

TEST(ProgressWindowText, LongNamesAreShortenedKeepingTheFileName) {
  QFont Font;
  const QString Short = "/a/scene.pov";
  EXPECT_EQ(TForm_ParserProgress::MinimizeName(Short, Font, 210), Short);
  const QString Long = "/home/someone/projects/very/deeply/nested/folders/of/scenes/scene.pov";
  const QString Shortened = TForm_ParserProgress::MinimizeName(Long, Font, 210);
  EXPECT_NE(Shortened, Long);
  EXPECT_TRUE(Shortened.endsWith("/scene.pov"));
  EXPECT_TRUE(Shortened.contains("..."));
  EXPECT_LE(QFontMetrics(Font).horizontalAdvance(Shortened), 210);
  const QString Huge = "/a/" + QString(200, 'x') + ".pov";
  EXPECT_EQ(TForm_ParserProgress::MinimizeName(Huge, Font, 210), QString(200, 'x') + ".pov");
}

TEST_F(ProgressWindow, TheFileLabelShowsTheHintOnlyWhenShortened) {
  Editor.Name = "/home/someone/projects/very/deeply/nested/folders/of/scenes/scene.pov";
  Form->FileName = Editor.Name;
  bool Cancel = false;
  Form->OnParserProgress(3, 4, 0, Editor.Name.c_str(), Cancel);
  EXPECT_NE(Form->Label_File->text(), QString::fromStdString(Editor.Name));
  EXPECT_EQ(Form->Bevel_File->toolTip(), QString::fromStdString(Editor.Name));
  // The importer's line 3 is the fourth.
  EXPECT_EQ(Label("Label_CurrentLine"), "4");
  EXPECT_EQ(Label("Label_TotalLines"), "4");
  Form->OnParserProgress(0, 0, 0, "/a.pov", Cancel);
  EXPECT_EQ(Form->Label_File->text(), "/a.pov");
  EXPECT_EQ(Form->Bevel_File->toolTip(), "");
  Form->OnParserProgress(0, 0, 0, nullptr, Cancel);
  EXPECT_EQ(Form->Label_File->text(), "");
  EXPECT_FALSE(Cancel);
}

} // namespace
} // namespace RVL
