// The smoke run of a benchmark (bench/smoke.sh, CTest's label bench-smoke) only proves that the
// program runs its case to the end and exits cleanly, in the sanitized test build: a fixture that
// takes minutes there may be made smaller for it. The figures of such a run mean nothing.
#pragma once

#include <cstdlib>

namespace RVLBench {

// Full for a measuring run, Smoke when bench/smoke.sh runs the program.
inline int SizeForRun(int Full, int Smoke) {
  return std::getenv("TAVREL_BENCH_SMOKE") != nullptr ? Smoke : Full;
}

} // namespace RVLBench
