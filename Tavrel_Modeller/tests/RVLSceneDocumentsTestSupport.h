#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace DocumentsTest {

// The prompt service of the document tests: records every message box and window as
// "caption|text", answers from a queue (without an answer: OK for notices, No or Cancel for
// questions), and answers file dialogs from a queue of paths (an empty path cancels).
class TDocumentPrompts : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &Prompt) override {
    Log.push_back(Prompt.Caption + "|" + Prompt.Text);
    if (!Answers.empty()) {
      const int Answer = Answers.front();
      Answers.pop_front();
      return Answer;
    }
    switch (Prompt.Buttons) {
    case TRVLPromptButtons::Ok:
      return Prompt.WithCancel ? mrCancel : mrOk;
    case TRVLPromptButtons::YesNo:
      return mrNo;
    default:
      return mrCancel;
    }
  }
  int ShowWindow(const TRVLPrompt &Prompt, QDialog *Window) override {
    if (OnWindow)
      OnWindow(Window);
    return Show(Prompt);
  }
  bool ExecuteFileDialog(TRVLFileDialogRequest &Request) override {
    FileRequests.push_back(Request);
    if (Files.empty())
      return false;
    const std::string File = Files.front();
    Files.pop_front();
    if (File.empty())
      return false;
    Request.FileName = File;
    return true;
  }

  std::vector<std::string> Log;
  std::deque<int> Answers;
  std::deque<std::string> Files;
  std::vector<TRVLFileDialogRequest> FileRequests;
  std::function<void(QDialog *)> OnWindow;
};

} // namespace DocumentsTest
} // namespace RVL
