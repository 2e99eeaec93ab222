#pragma once

#include <cstddef>
#include <cstring>

namespace RVL {

// Little-endian words whatever the host's byte order, as scene files hold them. On a
// little-endian host the file's byte order is the memory's: a word is one copy.
template <typename U> inline void StoreLittle(unsigned char *out, U value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(out, &value, sizeof(U));
#else
  for (std::size_t i = 0; i < sizeof(U); ++i)
    out[i] = static_cast<unsigned char>(value >> (8 * i));
#endif
}

template <typename U> inline U LoadLittle(const unsigned char *in) {
  U value = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(&value, in, sizeof(U));
#else
  for (std::size_t i = 0; i < sizeof(U); ++i)
    value = static_cast<U>(value | (static_cast<U>(in[i]) << (8 * i)));
#endif
  return value;
}

} // namespace RVL
