#pragma once
// The bytes the program holds on the heap, for tests of what a piece of code keeps: the address
// sanitizer keeps a heap of its own, which glibc's figures do not see.
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RVL_HEAP_OF_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RVL_HEAP_OF_SANITIZER 1
#endif
#ifdef RVL_HEAP_OF_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace RVL {
namespace Testing {

inline std::size_t HeapBytesInUse() {
#ifdef RVL_HEAP_OF_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

} // namespace Testing
} // namespace RVL
