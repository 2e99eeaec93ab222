#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

namespace RVL {
namespace {

std::atomic<TRVLPromptService *> Service{nullptr};

// The folder of the file (or the folder) the user last chose in a file dialog of this session.
std::string LastFolder;

bool IsFolder(const std::string &path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFolder() {
  const char *home = std::getenv("HOME");
  return home != nullptr && home[0] == '/' ? home : std::string();
}

// The user's documents folder as the desktop names it: XDG_DOCUMENTS_DIR of user-dirs.dirs in the
// configuration folder, else of the environment ("$HOME" at its start stands for the home
// folder); the home folder when neither names a folder that exists.
std::string DocumentsFolder() {
  const std::string home = HomeFolder();
  const char *config = std::getenv("XDG_CONFIG_HOME");
  const std::string dirs =
      (config != nullptr && config[0] == '/' ? std::string(config) : home + "/.config") +
      "/user-dirs.dirs";
  const std::string key = "XDG_DOCUMENTS_DIR=";
  std::string named;
  // Through the kernel's door: a named pipe or a device under the name never holds a dialog.
  std::string text;
  int error = 0;
  ReadUserSettingsFile(dirs, text, error);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
      continue;
    named = line.substr(start + key.size());
    named.erase(named.find_last_not_of(" \t\r") + 1);
    if (named.size() >= 2 && named.front() == '"' && named.back() == '"')
      named = named.substr(1, named.size() - 2);
  }
  if (named.empty())
    if (const char *documents = std::getenv("XDG_DOCUMENTS_DIR"))
      named = documents;
  if (named.compare(0, 5, "$HOME") == 0)
    named = home + named.substr(5);
  return named.size() > 1 && named[0] == '/' && IsFolder(named) ? named : home;
}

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
  if (service == nullptr)
    return false;
  // A dialog told of no folder would start in the process's working folder, which means nothing
  // to the user: it starts where the user last chose a file, else in the documents folder.
  if (request.InitialDir.empty() && (request.FileName.empty() || request.FileName[0] != '/'))
    request.InitialDir = IsFolder(LastFolder) ? LastFolder : DocumentsFolder();
  if (!service->ExecuteFileDialog(request))
    return false;
  const std::string &chosen = request.FileName;
  if (request.Kind == TRVLFileDialogRequest::TKind::Folder)
    LastFolder = chosen;
  else if (chosen.rfind('/') != std::string::npos)
    LastFolder = chosen.rfind('/') == 0 ? "/" : chosen.substr(0, chosen.rfind('/'));
  return true;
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
