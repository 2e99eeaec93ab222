#pragma once

#include <QApplication>

#include <set>
#include <string>

namespace RVL {

// The program's application object. An exception that an event handler lets through (the
// program's own or a plug-in's: a factory, a drawing, a dialog handler) ends that event only:
// it is reported in a message box once the event is over and the message loop goes on.
class TRVLApplication : public QApplication {
public:
  TRVLApplication(int &argc, char **argv);
  ~TRVLApplication() override;

  bool notify(QObject *Receiver, QEvent *Event) override;

  // Reports the failure after the current event; a text already waiting is not queued again, so
  // a handler that fails on every repaint does not pile up message boxes.
  void ReportFailure(const std::string &Text);

private:
  std::set<std::string> FPending;
};

} // namespace RVL
