#pragma once

// A signal to a child process that a test started, and to that child alone. QProcess gives the
// id 0 once the child has ended (or before it runs), and kill(0, ...) signals every process of
// the caller's group: the test runner and the other tests it runs among them.

#include <QProcess>

#include <csignal>
#include <sys/types.h>

namespace RVL {
namespace TestSupport {

// True when the signal went to the child; false when it runs no longer (or never ran).
inline bool SignalChild(const QProcess &Process, int Signal) {
  const qint64 Pid = Process.processId();
  return Pid > 0 && ::kill(static_cast<pid_t>(Pid), Signal) == 0;
}

} // namespace TestSupport
} // namespace RVL
