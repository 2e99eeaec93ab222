#include "Tavrel3D_Managers/RVLSceneOwner.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <deque>
#include <utility>

namespace RVL {

namespace {

struct THeldCall {
  QPointer<QObject> Context;
  bool HasContext = false;
  std::function<void()> Work;
  const void *Key = nullptr;
};

std::atomic<int> Loans{0};

// Touched on the window's thread only.
std::deque<THeldCall> &HeldCalls() {
  static std::deque<THeldCall> Calls;
  return Calls;
}

bool OnWindowThread() {
  return QCoreApplication::instance() == nullptr ||
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs what was held, oldest first, while the scenes stay back: a call that lends them again
// (or a later loan) leaves the rest for that loan's end.
void RunHeldCalls() {
  std::deque<THeldCall> &Calls = HeldCalls();
  while (Loans.load() == 0 && !Calls.empty()) {
    THeldCall Call = std::move(Calls.front());
    Calls.pop_front();
    if (Call.HasContext && Call.Context.isNull())
      continue;
    Call.Work();
  }
}

} // namespace

TRVLSceneOwner::TLoan::TLoan() {
  RVL_CHECK_TEXT(OnWindowThread(), "OnWindowThread()");
  ++Loans;
}

TRVLSceneOwner::TLoan::~TLoan() {
  if (--Loans == 0 && !HeldCalls().empty() && QCoreApplication::instance() != nullptr)
    // Between the window's events, as they would have run: not inside the operation's caller,
    // which still finishes what the operation began.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { RunHeldCalls(); }, Qt::QueuedConnection);
}

bool TRVLSceneOwner::Lent() { return Loans.load() > 0; }

bool TRVLSceneOwner::Run(QObject *Context, std::function<void()> Work, TWhileLent WhileLent,
                         const void *Key) {
  RVL_CHECK_TEXT(OnWindowThread(), "OnWindowThread()");
  if (!Lent()) {
    Work();
    return true;
  }
  if (WhileLent == TWhileLent::Skip)
    return false;
  if (WhileLent == TWhileLent::PauseTimer) {
    auto *Timer = qobject_cast<QTimer *>(Context);
    RVL_CHECK_TEXT(Timer != nullptr, "Timer != NULL");
    Timer->stop();
    Work = [Timer] { Timer->start(); };
    Key = Timer;
  }
  std::deque<THeldCall> &Calls = HeldCalls();
  if (Key != nullptr)
    for (const THeldCall &Call : Calls)
      if (Call.Key == Key && Call.HasContext == (Context != nullptr) && Call.Context == Context)
        return false;
  Calls.push_back(THeldCall{QPointer<QObject>(Context), Context != nullptr, std::move(Work), Key});
  return false;
}

int TRVLSceneOwner::HeldCount() { return static_cast<int>(HeldCalls().size()); }

} // namespace RVL
