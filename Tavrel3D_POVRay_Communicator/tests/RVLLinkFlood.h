#pragma once

// The numbered messages of the peer's flood (RVLLinkPeer), shared with the test that reads them:
// every field of the record tells the number, so that a record two senders wrote at once, or one
// written over while it was read, does not pass for a message.

#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"

#include <cstdio>
#include <cstring>

namespace RVL {

inline void FloodMessage(int number, _TRVLEventData &data) {
  std::memset(&data, 0, sizeof(data));
  std::snprintf(data.FileName, sizeof(data.FileName), "flood %d", number);
  data.Width = number;
  data.Height = -number;
  data.AreaWidth = number * 3;
  data.AreaHeight = number * 5;
  data.X = number + 1;
  data.Y = number + 2;
  for (int i = 0; i < 3 * IPCMaxPixels; ++i)
    data.Pixels[i] = static_cast<std::uint8_t>((number * 31 + i) % 251);
  data.Status = number;
  data.Flag = cfStatus;
}

// The number of a flood message, or -1 when the record is not one whole.
inline int FloodNumber(const _TRVLEventData &data) {
  _TRVLEventData expected;
  FloodMessage(data.Width, expected);
  return std::memcmp(&expected, &data, sizeof(data)) == 0 ? data.Width : -1;
}

} // namespace RVL
