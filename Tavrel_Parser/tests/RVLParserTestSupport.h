#pragma once

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/Tavrel3DParser.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace ParserTest {

// An open file of the script editor.
class FakeTextFile : public RVLTextFile {
public:
  FakeTextFile(std::string AName, std::string AText)
      : Name(std::move(AName)), Text(std::move(AText)) {}
  std::string FileName() const override { return Name; }
  std::string EditorText() const override { return Text; }
  std::string Name;
  std::string Text;
};

// The editor's open files.
class FakeEditorFiles : public RVLTextEditorManager {
public:
  void Set(const std::string &Name, const std::string &Text) {
    for (auto &File : Files)
      if (File->Name == Name) {
        File->Text = Text;
        return;
      }
    Files.emplace_back(new FakeTextFile(Name, Text));
  }
  int Count() const override { return static_cast<int>(Files.size()); }
  RVLTextFile *File(int Index) const override {
    return Index >= 0 && Index < Count() ? Files[static_cast<std::size_t>(Index)].get() : nullptr;
  }
  std::vector<std::unique_ptr<FakeTextFile>> Files;
};

struct Message {
  int Line;
  std::string Text;
  std::string File; // "<none>" for a null file
};

inline std::string FileText(const char *File) { return File != nullptr ? File : "<none>"; }

// Adds a script to the seed corpus of the scene-language fuzzer when the test run asks for one.
inline void SaveSeed(const std::string &Text) {
  const char *Folder = std::getenv("TAVREL_SCRIPT_SEED_DIR");
  // Longer texts would only be cut by the fuzzer's length limit.
  if (Folder == nullptr || *Folder == '\0' || Text.size() > 16384)
    return;
  std::ofstream(std::string(Folder) + "/seed-" + std::to_string(std::hash<std::string>()(Text)),
                std::ios::binary)
      << Text;
}

// A parser with recording callbacks, an editor and a scene.
class ParserFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Support::RegisterKernelFactories();
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    MakeParser();
  }

  void MakeParser() {
    Parser.reset(NewParser ? NewParser(&Options) : new PPovParser(&Options));
    // A report at every check, so that the reports come at fixed token counts; and the least
    // memory budget, whatever the machine has, which the tests of the budget fill.
    Parser->ProgressInterval = {};
    Parser->FMemoryBudget.SetByteLimit(PPovMemoryBudget::MaxBytes);
    Parser->OnError = [this](int Line, const char *Text, const char *File) {
      Errors.push_back({Line, Text, FileText(File)});
    };
    Parser->OnWarning = [this](int Line, const char *Text, const char *File) {
      Warnings.push_back({Line, Text, FileText(File)});
    };
    Parser->OnDebug = [this](int Line, const char *Text, const char *File) {
      Debugs.push_back({Line, Text, FileText(File)});
    };
    Parser->OnProgress = [this](int Line, int LinesRead, int Reserved, const char *File,
                                bool &Cancel) {
      Progress.push_back(
          {Line, std::to_string(LinesRead) + "/" + std::to_string(Reserved), FileText(File)});
      if (WhileProgress)
        WhileProgress();
      Cancel = CancelAtProgress > 0 && static_cast<int>(Progress.size()) >= CancelAtProgress;
    };
    Parser->OnCancel = [this] { ++Cancels; };
  }

  // Runs an import of Text, open in the editor under Name.
  void Import(const std::string &Text, const std::string &Name = "/scenes/scene.pov") {
    SaveSeed(Text);
    Editor.Set(Name, Text);
    Parser->Parse(Scene.get(), Name.c_str(), &Editor);
  }

  // Starts reading Text through the token stream, without a run.
  void Open(const std::string &Text, const std::string &Name = "/scenes/scene.pov") {
    SaveSeed(Text);
    Editor.Set(Name, Text);
    Parser->Reset();
    Parser->FEditorFiles = &Editor;
    Parser->IncludeFile(Name);
  }

  // The message of the parser exception that Action raises, or "<none>".
  template <class F> std::string ErrorOf(F Action) {
    try {
      Action();
    } catch (PParserException &E) {
      return E.Message;
    }
    return "<none>";
  }

  int Token() const { return Parser->FTokenizer.FToken; }
  std::string Text() const { return Parser->FTokenizer.FText; }

  // Makes the parser under test when set (a parser with builder doubles).
  std::function<PPovParser *(TRVLImporterOptions *)> NewParser;
  TRVLImporterOptions Options;
  FakeEditorFiles Editor;
  std::unique_ptr<PScene> Scene;
  std::unique_ptr<PPovParser> Parser;
  std::vector<Message> Errors;
  std::vector<Message> Warnings;
  std::vector<Message> Debugs;
  std::vector<Message> Progress;
  std::function<void()> WhileProgress;
  int CancelAtProgress = 0;
  int Cancels = 0;
};

} // namespace ParserTest
} // namespace RVL
