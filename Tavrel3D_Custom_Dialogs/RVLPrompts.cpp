#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <atomic>

namespace RVL {
namespace {

std::atomic<TRVLPromptService *> Service{nullptr};

int Ask(TRVLPromptButtons buttons, const std::string &text, int helpContext) {
  TRVLPrompt prompt;
  prompt.Text = text;
  prompt.Caption = "Tavrel3D";
  prompt.Icon = TRVLPromptIcon::Question;
  prompt.Buttons = buttons;
  prompt.HelpContext = helpContext;
  TRVLPromptService *service = Service.load();
  if (service != nullptr)
    return service->Show(prompt);
  switch (buttons) {
  case TRVLPromptButtons::Ok:
    return mrOk;
  case TRVLPromptButtons::YesNo:
    return mrNo;
  case TRVLPromptButtons::YesNoCancel:
  case TRVLPromptButtons::YesNoAllCancel:
    return mrCancel;
  }
  return mrCancel;
}

} // namespace

TRVLPromptService::~TRVLPromptService() = default;

int TRVLPromptService::ShowWindow(const TRVLPrompt &prompt, QDialog *) { return Show(prompt); }

bool TRVLPromptService::ExecuteFileDialog(TRVLFileDialogRequest &) { return false; }

bool TRVLPromptService::ExecuteColorDialog(TRVLColorDialogRequest &) { return false; }

int ShowModalWindow(const TRVLPrompt &prompt, QDialog *window) {
  TRVLPromptService *service = Service.load();
  if (service != nullptr)
    return service->ShowWindow(prompt, window);
  return prompt.Buttons == TRVLPromptButtons::Ok && !prompt.WithCancel ? mrOk : mrCancel;
}

bool ExecuteFileDialog(TRVLFileDialogRequest &request) {
  TRVLPromptService *service = Service.load();
  return service != nullptr && service->ExecuteFileDialog(request);
}

bool ExecuteColorDialog(TRVLColorDialogRequest &request) {
  TRVLPromptService *service = Service.load();
  return service != nullptr && service->ExecuteColorDialog(request);
}

TRVLPromptService *SetPromptService(TRVLPromptService *service) {
  return Service.exchange(service);
}

TRVLPromptService *PromptService() { return Service.load(); }

int PromptOk(const std::string &text, int helpContext) {
  return Ask(TRVLPromptButtons::Ok, text, helpContext);
}

int PromptYesNoQuestion(const std::string &text, int helpContext) {
  return Ask(TRVLPromptButtons::YesNo, text, helpContext);
}

int PromptSave(const std::string &text, int helpContext) {
  return Ask(TRVLPromptButtons::YesNoCancel, text, helpContext);
}

int PromptSaveAll(const std::string &text, int helpContext) {
  return Ask(TRVLPromptButtons::YesNoAllCancel, text, helpContext);
}

int ShowMessageBox(const std::string &text, const std::string &caption, TRVLPromptIcon icon) {
  TRVLPrompt prompt;
  prompt.Text = text;
  prompt.Caption = caption;
  prompt.Icon = icon;
  TRVLPromptService *service = Service.load();
  return service != nullptr ? service->Show(prompt) : mrOk;
}

int ShowQuestionBox(const std::string &text, const std::string &caption) {
  TRVLPrompt prompt;
  prompt.Text = text;
  prompt.Caption = caption;
  prompt.Icon = TRVLPromptIcon::Question;
  prompt.Buttons = TRVLPromptButtons::YesNo;
  TRVLPromptService *service = Service.load();
  return service != nullptr ? service->Show(prompt) : mrNo;
}

} // namespace RVL
