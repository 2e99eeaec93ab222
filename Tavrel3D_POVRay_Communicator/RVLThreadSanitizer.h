#pragma once

// What ThreadSanitizer is told of orders that it cannot see itself: the locks of libraries that
// are not built with it. Outside a build with the sanitizer each of these is the plain operation
// alone. Free of Qt: the render link's own files use it too.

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

} // namespace ThreadSanitizer
} // namespace RVL
