#include "Tavrel_Modeller/RVLApplication.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <QMetaObject>

#include <cstdio>
#include <exception>

namespace RVL {

TRVLApplication::TRVLApplication(int &argc, char **argv) : QApplication(argc, argv) {}

TRVLApplication::~TRVLApplication() = default;

bool TRVLApplication::notify(QObject *Receiver, QEvent *Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (const std::exception &Error) {
    ReportFailure(Error.what());
  } catch (const char *Text) {
    // The math library throws its singular-matrix text as a pointer.
    ReportFailure(Text != nullptr ? Text : "");
  } catch (...) {
    ReportFailure("An unknown error has occurred");
  }
  return false;
}

void TRVLApplication::ReportFailure(const std::string &Text) {
  std::fprintf(stderr, "Tavrel3D: %s\n", Text.c_str());
  if (!FPending.insert(Text).second)
    return;
  // Not inside the failed event: a paint or a mouse handler is no place for a modal box.
  QMetaObject::invokeMethod(
      this,
      [this, Text] {
        ShowMessageBox(Text, "Tavrel3D", TRVLPromptIcon::Error);
        FPending.erase(Text);
      },
      Qt::QueuedConnection);
}

} // namespace RVL
