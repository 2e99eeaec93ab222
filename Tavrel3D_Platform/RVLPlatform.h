#pragma once

// What every layer, the kernel's included, asks of the operating system beyond the standard
// library: the processors a process may run on, where its program lies, whether another process
// still lives, the machine's free memory and the heap's. Each answer comes from one place, so the callers read alike and a port has one file to
// change. No Qt and no X here: what the X server is asked is in RVLPlatformX.h, a library of its
// own, so that the libraries that draw no window link no X library.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace RVL {
namespace Platform {

// The processors the calling thread may run on (its affinity); 0 when the system does not say.
int UsableProcessors();
// The processors the machine has online; 0 when the system does not say.
int MachineProcessors();

// The full path of the running program's file; empty when the system does not say.
std::string ExecutablePath();

// Whether a process of that id exists and is not a zombie (one that has ended but whose parent
// has not collected it, and that will never answer again). A process of another user counts.
bool ProcessAlive(int Pid);

// The memory the machine has available now: MemAvailable of /proc/meminfo, else the free pages;
// 0 when neither can be read.
std::int64_t AvailableMemory();

// The size of a page of memory, in bytes.
std::size_t PageSize();

// Gives the heap's freed memory back to the system, so that a process that let go of a large
// scene holds no more than an idle one.
void ReturnFreedMemory();
// Has every thread of the process allocate from the one heap that ReturnFreedMemory empties
// entirely, so that a scene read on another thread goes back to the system too once it is
// deleted. It takes effect only before a second thread has allocated: the program's first call.
void ShareOneHeapAcrossThreads();
// Has the heap serve blocks up to MapAbove bytes itself (larger ones are mappings of their own)
// and keep up to TrimAbove bytes of freed memory at its top before it gives them back. Setting
// either ends the allocator's own moving of both, so both are set.
void SetHeapThresholds(std::size_t MapAbove, std::size_t TrimAbove);

} // namespace Platform
} // namespace RVL
