#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace RVL {
namespace TestSupport {

// The program's windows as the start-up leaves them, built once per test process (the kernel's
// factory registry is process-wide and keeps the dialogs it was given): the main window, the two
// companion windows and the start-up steps run on a splash whose texts were recorded.
struct TShell {
  // Every text the splash showed, details indented by two blanks.
  std::vector<QString> SplashTexts;
  // The file dialogs that existed once the start-up was done, in any window.
  int FileDialogsAtStart = -1;
  // The colour and font dialogs that existed then, in any window.
  int ColorAndFontDialogsAtStart = -1;
  // The working folder of the start-up.
  QString StartFolder;
};

TShell &Shell();
// Frees the windows, when they were built, before the application object goes.
void CloseShell();
// Brings the windows, when they were built, back to the state every test starts from, whatever
// the test before left: no popup, none of them active, no control holding the focus, the edit
// commands on the scene's route, the action list live with the tools' hints for no focused
// control, an empty scene of the start-up's frame count at frame 0, no commands and an empty
// clipboard.
void ResetShell();
// Shows Window and makes it the active window, waiting at most 30 s; whether it became active.
// An activation the window system still holds for a window an earlier test showed and hid is
// delivered meanwhile and would take the activation from Window: it is asked for again until it
// holds.
bool ActivateWindow(QWidget *Window);
// Runs ResetShell before each test of the process.
void ResetShellBeforeEachTest();

// Records every message and window shown as "caption|text" and answers OK.
class TOkPrompts : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &Prompt) override {
    Log.push_back(Prompt.Caption + "|" + Prompt.Text);
    return mrOk;
  }
  std::vector<std::string> Log;
};

// Runs Answer on the next modal window to open, once that window's event loop runs; Seen names
// the window's class. Looks every few milliseconds until one opens: the steps before it may run
// the event loop already.
class TModalAnswer {
public:
  explicit TModalAnswer(std::function<void(QDialog &)> Answer) {
    QObject::connect(&FTimer, &QTimer::timeout, [this, Answer] {
      auto *Dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (Dialog == nullptr)
        return;
      FTimer.stop();
      Seen = Dialog->metaObject()->className();
      Answer(*Dialog);
    });
    FTimer.start(5);
  }
  std::string Seen;

private:
  QTimer FTimer;
};

} // namespace TestSupport
} // namespace RVL
