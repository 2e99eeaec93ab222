#pragma once

// The program's one way to ask the user something or tell the user something. Every message
// box and standard question goes through the installed prompt service: the program installs
// one built on Qt's message boxes, tests install a scripted double that answers and records.
// Help contexts travel with each call; a negative one means none.

#include <string>
#include <vector>

class QDialog;

// The service and the prompts are exported from their own shared library, so that the whole
// process shares the one service installed.
#define TAVREL3D_PROMPTS_API __attribute__((visibility("default")))

namespace RVL {

// Modal results, numbered as the program's dialogs number them (Yes is 6).
enum TRVLModalResult {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10
};

enum class TRVLPromptButtons { Ok, YesNo, YesNoCancel, YesNoAllCancel };
// What a message box tells: a notice (Information), a question, a request that was refused or
// found nothing to do because of what the user gave (Warning), or work that failed and was not
// done (Error).
enum class TRVLPromptIcon { Information, Question, Warning, Error };

// One message box or question as the caller asks for it.
struct TRVLPrompt {
  std::string Text;
  std::string Caption;
  TRVLPromptIcon Icon = TRVLPromptIcon::Information;
  TRVLPromptButtons Buttons = TRVLPromptButtons::Ok;
  int HelpContext = -1; // a Help button is shown for 0 and more
  // With the OK button only: a Cancel button beside it (the answer is then OK or Cancel).
  bool WithCancel = false;
};

// A common open or save dialog as the caller asks for it. The filter is written
// "description|patterns|description|patterns", patterns separated by ';'. On confirmation the
// service stores the chosen full path in FileName.
struct TRVLFileDialogRequest {
  // Folder: the folder browser; InitialDir is where it starts, FileName takes the folder.
  enum class TKind { Open, Save, Folder };
  TKind Kind = TKind::Open;
  std::string Filter;
  std::string DefaultExt; // without the dot; appended to a name typed without extension
  std::string FileName;
  std::string InitialDir;
  bool PathMustExist = false;
  bool FileMustExist = false;
  bool OverwritePrompt = false;
  // The filter shown first (from 1); on confirmation the service stores the chosen one.
  int FilterIndex = 1;
  // An open dialog that lets the user pick several files: on confirmation the service stores
  // them all in FileNames, the first also in FileName.
  bool MultiSelect = false;
  std::vector<std::string> FileNames;
  // The window's own dialog, when it keeps one; the service may use it or a dialog of its own.
  QDialog *Dialog = nullptr;
};

// The common colour dialog as the caller asks for it: it starts from Rgb (0xRRGGBB) and, when
// confirmed, the service stores the chosen colour there.
struct TRVLColorDialogRequest {
  unsigned Rgb = 0;
  // The window's own dialog, when it keeps one; the service may use it or a dialog of its own.
  QDialog *Dialog = nullptr;
};

class TAVREL3D_PROMPTS_API TRVLPromptService {
public:
  virtual ~TRVLPromptService();
  // Shows the prompt modally and returns its modal result.
  virtual int Show(const TRVLPrompt &prompt) = 0;
  // Shows a window of the program modally (an exception report, a list to confirm): Prompt says
  // what it shows, as caption, text (its lines) and buttons. Services that show no windows
  // answer through Show, which is what this does unless a service overrides it.
  virtual int ShowWindow(const TRVLPrompt &prompt, QDialog *window);
  // Runs an open or save dialog; true when confirmed, with the path in request.FileName. This
  // base answers as a cancelled dialog.
  virtual bool ExecuteFileDialog(TRVLFileDialogRequest &request);
  // Runs the colour dialog; true when confirmed, with the colour in request.Rgb. This base
  // answers as a cancelled dialog.
  virtual bool ExecuteColorDialog(TRVLColorDialogRequest &request);
};

// Installs the service (not owned; nullptr removes it) and returns the one it replaces.
TAVREL3D_PROMPTS_API TRVLPromptService *SetPromptService(TRVLPromptService *service);
TAVREL3D_PROMPTS_API TRVLPromptService *PromptService();

// The standard questions, captioned "Tavrel3D" with the question icon. Without a service
// installed nobody can answer: questions then return No (Cancel where offered), notices OK.
TAVREL3D_PROMPTS_API int PromptOk(const std::string &text, int helpContext);
TAVREL3D_PROMPTS_API int PromptYesNoQuestion(const std::string &text, int helpContext);
TAVREL3D_PROMPTS_API int PromptSave(const std::string &text, int helpContext);
TAVREL3D_PROMPTS_API int PromptSaveAll(const std::string &text, int helpContext);

// A window of the program shown modally through the service (without one: the prompt's default
// answer, OK or Cancel).
TAVREL3D_PROMPTS_API int ShowModalWindow(const TRVLPrompt &prompt, QDialog *window);
// An open or save dialog through the service; false without one. A request that names no folder
// (no InitialDir, no absolute FileName) starts where the user last chose a file in this process,
// while that folder exists, else in the user's documents folder (XDG_DOCUMENTS_DIR of
// user-dirs.dirs or of the environment, else the home folder).
TAVREL3D_PROMPTS_API bool ExecuteFileDialog(TRVLFileDialogRequest &request);
// A colour dialog through the service; false without one.
TAVREL3D_PROMPTS_API bool ExecuteColorDialog(TRVLColorDialogRequest &request);

// A message box owned by the application window with one OK button: the information icon
// unless the message reports a failure (Warning or Error).
TAVREL3D_PROMPTS_API int ShowMessageBox(const std::string &text, const std::string &caption,
                                        TRVLPromptIcon icon = TRVLPromptIcon::Information);
// The same with the question icon and the buttons Yes and No (No without a service).
TAVREL3D_PROMPTS_API int ShowQuestionBox(const std::string &text, const std::string &caption);

} // namespace RVL
