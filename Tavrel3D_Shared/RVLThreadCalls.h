#pragma once

// Calls that one thread hands to another through Qt's event queue (the link's and the file
// operations' threads to the GUI thread): everything the handing thread did before the hand-over
// is seen by the call, and for a blocking call, everything the call did is seen by the handing
// thread once it returns.
//
// Qt's queue gives that order through locks of its own. ThreadSanitizer does not see them (Qt is
// not built with it): the storage that the call's template code builds in the handing thread and
// reads and frees in the other would otherwise look unguarded, and so would all that the call
// reads of what the handing thread made. Under the sanitizer these helpers tell it the order
// they rely on, and nothing else: a race on anything that is not handed over still reports.

#include "Tavrel3D_Shared/RVLThreadSanitizer.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace RVL {

namespace ThreadCallsDetail {

using ThreadSanitizer::Acquire;
using ThreadSanitizer::Release;

// The call as Qt keeps it. Qt builds its storage around this object inside invokeMethod, with
// nothing of ours running after it: its base part first, then this object, moved in. So the
// release at the end of the move covers all that the handing thread wrote, Qt's storage
// included. The other thread acquires before it runs the call. Either thread may free the
// storage, whichever lets go of it last (the handing thread, when the call ran before
// invokeMethod returned to it; the other, when the call is dropped unrun, its context gone):
// the call releases once it has run, and the destructor acquires.
template <typename TCall> class THandedCall {
public:
  THandedCall(TCall Call, const void *Back) : FCall(std::move(Call)), FBack(Back) {}
  THandedCall(THandedCall &&Other) : FCall(std::move(Other.FCall)), FBack(Other.FBack) {
    Release(this);
  }
  THandedCall(const THandedCall &) = delete;
  THandedCall &operator=(const THandedCall &) = delete;
  THandedCall &operator=(THandedCall &&) = delete;
  ~THandedCall() { Acquire(this); }

  void operator()() {
    Acquire(this);
    FCall();
    // Read before the release: nothing of this object is touched after it.
    const void *const Back = FBack;
    Release(this);
    if (Back != nullptr)
      Release(Back);
  }

private:
  TCall FCall;
  // Where a blocking call's caller acquires what the call did; none for a queued call.
  const void *FBack;
};

} // namespace ThreadCallsDetail

// Runs Call on the thread of Context between its events, as a queued invokeMethod does: later,
// in the order queued, and never when Context is destroyed first.
template <typename TCall> void QueueCall(QObject *Context, TCall Call) {
  QMetaObject::invokeMethod(Context,
                            ThreadCallsDetail::THandedCall<TCall>(std::move(Call), nullptr),
                            Qt::QueuedConnection);
}

// Runs Call on the thread of Context and returns once it has run (a blocking queued call: never
// from Context's own thread).
template <typename TCall> void BlockingCall(QObject *Context, TCall Call) {
  const char Back = 0;
  QMetaObject::invokeMethod(Context, ThreadCallsDetail::THandedCall<TCall>(std::move(Call), &Back),
                            Qt::BlockingQueuedConnection);
  ThreadCallsDetail::Acquire(&Back);
}

} // namespace RVL
