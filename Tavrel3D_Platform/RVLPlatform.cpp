#include "Tavrel3D_Platform/RVLPlatform.h"

#include <malloc.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace RVL {
namespace Platform {

int UsableProcessors() {
  cpu_set_t Usable;
  CPU_ZERO(&Usable);
  if (sched_getaffinity(0, sizeof(Usable), &Usable) != 0)
    return 0;
  return CPU_COUNT(&Usable);
}

int MachineProcessors() {
  const long Online = sysconf(_SC_NPROCESSORS_ONLN);
  return Online > 0 && Online <= INT_MAX ? static_cast<int>(Online) : 0;
}

std::string ExecutablePath() {
  std::array<char, PATH_MAX + 1> Buffer{};
  const ssize_t Length = readlink("/proc/self/exe", Buffer.data(), PATH_MAX);
  return Length > 0 ? std::string(Buffer.data(), static_cast<std::size_t>(Length)) : std::string();
}

bool ProcessAlive(int Pid) {
  if (Pid <= 0)
    return false;
  if (kill(Pid, 0) != 0 && errno != EPERM)
    return false;
  // A zombie still answers kill() but will never answer anything again.
  std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
  std::string Line;
  if (!std::getline(Stat, Line))
    return true;
  // The state follows the command name, which may itself hold ") ".
  const std::size_t Close = Line.rfind(')');
  if (Close == std::string::npos || Close + 2 >= Line.size())
    return true;
  return Line[Close + 2] != 'Z' && Line[Close + 2] != 'X';
}

std::int64_t AvailableMemory() {
  std::ifstream MemInfo("/proc/meminfo");
  std::string Key;
  std::int64_t KiB = 0;
  std::string Unit;
  while (MemInfo >> Key >> KiB) {
    std::getline(MemInfo, Unit);
    if (Key == "MemAvailable:")
      return KiB * 1024;
  }
  const long Pages = sysconf(_SC_AVPHYS_PAGES);
  const long PageSize = sysconf(_SC_PAGESIZE);
  return Pages > 0 && PageSize > 0 ? std::int64_t(Pages) * PageSize : 0;
}

std::size_t PageSize() {
  const long Size = sysconf(_SC_PAGESIZE);
  return Size > 0 ? static_cast<std::size_t>(Size) : 4096;
}

void ReturnFreedMemory() { malloc_trim(0); }

// glibc gives threads heaps of their own (arenas, up to eight per core), each in a mapping of up
// to 64 MB. malloc_trim gives back the free top of the main heap, but of another heap only the
// free blocks between those in use: another heap gives back its top itself as it frees, and only
// above the trim threshold, which the views set far above 64 MB to keep the renderer's frames. A
// scene read on the file thread thus kept up to 64 MB resident for good after it was deleted.
// With one heap for all threads everything freed is given back, and where a block lies no longer
// depends on which thread asked first; the threads take turns at the heap's lock, which cost
// nothing measurable in opening a scene or in Mesa's drawing. A thread keeps the heap it was once
// given, so the limit is set before any thread starts.
void ShareOneHeapAcrossThreads() { mallopt(M_ARENA_MAX, 1); }

void SetHeapThresholds(std::size_t MapAbove, std::size_t TrimAbove) {
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(std::min<std::size_t>(MapAbove, INT_MAX)));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(TrimAbove, INT_MAX)));
}

} // namespace Platform
} // namespace RVL
