#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSyntaxHighlightingOptions.h"
#include "Tavrel_Text_Editor/Form_TextEditor.h"
#include "highlighters/SynHighlighterIni.h"
#include "highlighters/SynHighlighterPov.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace RVL {
namespace EditorTest {

// Records every message box as "caption|text" and answers from a queue (OK for notices, Cancel
// for questions when it is empty); file dialogs take the next path of a queue ("" cancels) and
// their requests are kept.
class TEditorPrompts : public TRVLPromptService {
public:
  TEditorPrompts() { FOld = SetPromptService(this); }
  ~TEditorPrompts() override { SetPromptService(FOld); }
  int Show(const TRVLPrompt &Prompt) override {
    Log.push_back(Prompt.Caption + "|" + Prompt.Text);
    if (!Answers.empty()) {
      const int Answer = Answers.front();
      Answers.pop_front();
      return Answer;
    }
    return Prompt.Buttons == TRVLPromptButtons::Ok ? mrOk : mrCancel;
  }
  bool ExecuteFileDialog(TRVLFileDialogRequest &Request) override {
    Requests.push_back(Request);
    if (Request.MultiSelect && !Selections.empty()) {
      Request.FileNames = Selections.front();
      Selections.pop_front();
      Request.FileName = Request.FileNames.front();
      return true;
    }
    if (Files.empty())
      return false;
    const std::pair<std::string, int> Next = Files.front();
    Files.pop_front();
    if (Next.first.empty())
      return false;
    Request.FileName = Next.first;
    Request.FilterIndex = Next.second;
    return true;
  }
  std::vector<std::string> Log;
  std::deque<int> Answers;
  std::deque<std::pair<std::string, int>> Files; // name and chosen filter index
  // Several files picked at once, for the dialogs that allow it (before Files).
  std::deque<std::vector<std::string>> Selections;
  std::vector<TRVLFileDialogRequest> Requests;

private:
  TRVLPromptService *FOld;
};

// Files cannot grow beyond Bytes while it lives (whoever runs the test, the superuser too): a
// write past that fails with "File too large".
class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t Bytes) {
    getrlimit(RLIMIT_FSIZE, &FOld);
    FOldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit Limit = FOld;
    Limit.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &Limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    signal(SIGXFSZ, FOldHandler);
  }
  TFileSizeLimit(const TFileSizeLimit &) = delete;
  TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
  rlimit FOld;
  void (*FOldHandler)(int);
};

inline std::string ReadBytes(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

inline void WriteBytes(const std::string &Path, const std::string &Bytes) {
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

// A window over a temporary folder, with the program's highlighters installed.
class EditorFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Highlighters.SetPovHighlighter(new TSynPovSyn);
    Highlighters.InsertHighlighter(new TSynIniSyn);
    Manager.TextEditorOptions()->SyntaxHighlightingOptions()->SetHighlighters(&Highlighters);
    Window = std::make_unique<TForm_TextEditor>(Manager);
    Window->resize(700, 500);
  }
  void TearDown() override { Window.reset(); }
  std::string Path(const std::string &Name) const {
    return QDir(Folder.path()).filePath(QString::fromStdString(Name)).toStdString();
  }
  // Writes a file in the folder and opens it.
  RVLEditorTextFile *Open(const std::string &Name, const std::string &Bytes) {
    WriteBytes(Path(Name), Bytes);
    Window->OpenFile(Path(Name), true);
    return Window->TextEditorManager.FindEditorFile(Path(Name));
  }
  // Lets the shown window paint, which is when the editor reports caret moves.
  void Settle() {
    if (!Window->isVisible())
      Window->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  std::vector<std::string> TabNames() const {
    std::vector<std::string> Names;
    for (int I = 0; I < Window->TextEditorManager.Count(); ++I)
      Names.push_back(Window->TextEditorManager.File(I)->FileName());
    return Names;
  }

  QTemporaryDir Folder;
  TRVLTextEditorHighlighters Highlighters;
  TRVLOptionsManager Manager;
  TEditorPrompts Prompts;
  std::unique_ptr<TForm_TextEditor> Window;
};

} // namespace EditorTest
} // namespace RVL
