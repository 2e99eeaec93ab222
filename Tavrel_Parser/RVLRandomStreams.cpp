/*
 * Keeps numbered pseudo-random streams, each with its own state, so draws from one never shift the
 * sequence of another; a number stays valid until the streams are cleared.
 */
#include "Tavrel_Parser/RVLRandomStreams.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <cstdint>

namespace RVL {

#define RVL_RANDOM_CHECK(condition, text)                                                          \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLRandomStreams", __LINE__);                                        \
  } while (0)

double PRandomStreams::PRandomStream::Next() {
  // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. Seed 0 steps to 12345 and
  // so yields about 0.00000287.
  FState = static_cast<unsigned>(static_cast<std::uint32_t>(FState) * 1812433253u + 12345u);
  // Dividing by 2^32 - 1 makes 1.0 itself a possible result.
  static const long double Scale = 1.0L / 4294967295.0L;
  return static_cast<double>(static_cast<long double>(FState) * Scale);
}

int PRandomStreams::AddStream(int seed) {
  FStreams.emplace_back(static_cast<unsigned>(seed));
  return StreamCount() - 1;
}

double PRandomStreams::Random(int StreamIndex) {
  RVL_RANDOM_CHECK(StreamIndex >= 0, "StreamIndex >= 0");
  RVL_RANDOM_CHECK(StreamIndex < StreamCount(), "StreamIndex < StreamCount()");
  return FStreams[static_cast<std::size_t>(StreamIndex)].Next();
}

} // namespace RVL
