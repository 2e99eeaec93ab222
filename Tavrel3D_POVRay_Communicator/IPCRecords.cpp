/*
 * Cuts and reads text for fixed-size fields, and packs a process start into a name's last bytes,
 * behind its terminating zero.
 */
#include "Tavrel3D_POVRay_Communicator/IPCRecords.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace RVL {

std::string IPCCutText(const std::string &text, std::size_t maxBytes) {
  if (text.size() <= maxBytes)
    return text;
  // text[end] is the first byte dropped: with a two-byte character at 58 and 59, a limit of 59
  // cuts at 58.
  std::size_t end = maxBytes;
  // Step back over continuation bytes so that no sequence is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

std::string IPCReadText(const char *field, std::size_t size) {
  std::size_t length = 0;
  while (length + 1 < size && field[length] != '\0')
    ++length;
  return std::string(field, length);
}

std::uint64_t IPCClientStart(const TClientRec &record) {
  if (std::memchr(record.Name, 0, IPCClientStartAt) == nullptr)
    return 0;
  std::uint64_t start = 0;
  // Without the cast, a byte from 0x80 up could sign-extend over those already shifted in.
  for (int i = IPCClientNameSize - 1; i >= IPCClientStartAt; --i)
    start = start << 8 | static_cast<unsigned char>(record.Name[i]);
  return start;
}

bool IPCSetClientStart(TClientRec &record, std::uint64_t start) {
  // A 51-byte name still passes, its zero at index 51.
  if (std::memchr(record.Name, 0, IPCClientStartAt) == nullptr)
    return false;
  for (int i = IPCClientStartAt; i < IPCClientNameSize; ++i, start >>= 8)
    record.Name[i] = static_cast<char>(start & 0xFF);
  return true;
}

} // namespace RVL
