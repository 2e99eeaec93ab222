#pragma once

// What ThreadSanitizer is told of orders that it cannot see itself: the locks of libraries that
// are not built with it, and the one lock call of the C library that its version here does not
// intercept. Outside a build with the sanitizer each of these is the plain operation alone.
// Free of Qt: the render link's own files use it too.

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RVL_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define RVL_THREAD_SANITIZER 1
#endif
#ifdef RVL_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace RVL {
namespace ThreadSanitizer {

// What this thread did before Release(Address) is seen by a thread after its Acquire(Address)
// that comes later: the two ends of a hand-over whose own synchronisation is not seen.
inline void Release(const void *Address) {
#ifdef RVL_THREAD_SANITIZER
  __tsan_release(const_cast<void *>(Address));
#else
  (void)Address;
#endif
}

inline void Acquire(const void *Address) {
#ifdef RVL_THREAD_SANITIZER
  __tsan_acquire(const_cast<void *>(Address));
#else
  (void)Address;
#endif
}

// Mutex.try_lock_until(Deadline) for a std::timed_mutex: on the steady clock it locks through
// the C library's pthread_mutex_clocklock, which the sanitizer (clang 14's) does not intercept;
// it would then see every unlock of a mutex it never saw locked, and nothing the mutex guards
// as guarded. It is told of the lock here; the unlock it sees itself.
template <typename TMutex, typename TTime> bool TryLockUntil(TMutex &Mutex, const TTime &Deadline) {
#ifdef RVL_THREAD_SANITIZER
  __tsan_mutex_pre_lock(&Mutex, __tsan_mutex_try_lock);
  const bool Locked = Mutex.try_lock_until(Deadline);
  __tsan_mutex_post_lock(&Mutex,
                         __tsan_mutex_try_lock | (Locked ? 0 : __tsan_mutex_try_lock_failed), 0);
  return Locked;
#else
  return Mutex.try_lock_until(Deadline);
#endif
}

} // namespace ThreadSanitizer
} // namespace RVL
