#pragma once

#include <QString>

#include <vector>

namespace RVL {
namespace TestSupport {

// The program's windows as the start-up leaves them, built once per test process (the kernel's
// factory registry is process-wide and keeps the dialogs it was given): the main window, the two
// companion windows and the start-up steps run on a splash whose texts were recorded.
struct TShell {
  // Every text the splash showed, details indented by two blanks.
  std::vector<QString> SplashTexts;
};

TShell &Shell();
// Frees the windows, when they were built, before the application object goes.
void CloseShell();

} // namespace TestSupport
} // namespace RVL
