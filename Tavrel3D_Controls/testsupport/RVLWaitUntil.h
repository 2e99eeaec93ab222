#pragma once

// Waiting in a test for what the event loop brings: a window's first paint, a peer's message, a
// call queued to the GUI thread. Qt Core only, so that the tests of every Qt library can wait
// alike.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <memory>

namespace RVL {
namespace TestSupport {

// How long a test waits at most for what it needs: only a guard against a hang, which a machine
// loaded to several times its cores never reaches. Every wait ends as soon as what it waits for
// has happened.
constexpr int GenerousMilliseconds = 120000;

// Handles events until Done holds or Milliseconds have passed; whether Done held. Events are
// handled before each look at Done, so that what they deliver is seen at once; between rounds the
// thread sleeps a little, leaving the processor to what it waits for (the X server, a peer
// process, the renderer, another thread).
template <typename Predicate>
bool WaitUntil(Predicate &&Done, int Milliseconds = GenerousMilliseconds) {
  QElapsedTimer Timer;
  Timer.start();
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (Done())
      return true;
    if (Timer.elapsed() >= Milliseconds)
      return false;
    QThread::msleep(5);
  }
}

// Handles events for Milliseconds. Not an end of a check that nothing more comes (a loaded machine
// outlasts any time): HandleQueued and the round trips of RVLXRoundTrip.h are.
inline void ProcessEventsFor(int Milliseconds) {
  WaitUntil([] { return false; }, Milliseconds);
}

// Handles events until everything queued to the event loop before the call has been handled, and
// what that queued in turn, Rounds deep: the end of a check that nothing follows, which a wait
// of a fixed time only guesses at. False when the loop did not get there within Milliseconds.
inline bool HandleQueued(int Rounds = 2, int Milliseconds = GenerousMilliseconds) {
  for (int Round = 0; Round < Rounds; ++Round) {
    const auto Reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [Reached] { *Reached = true; }, Qt::QueuedConnection);
    if (!WaitUntil([Reached] { return *Reached; }, Milliseconds))
      return false;
  }
  return true;
}

} // namespace TestSupport
} // namespace RVL
