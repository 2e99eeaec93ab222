// Arbitrary bytes through the script editor's line scanners: the first byte picks the scanner,
// the next four the state the first line starts in; the rest is cut into lines at each line feed,
// and every eighth line starts from a state taken from its own first bytes instead of the one the
// line before ended in. The tokens of each line must tile it, and each call must advance or end
// the line.
#include "highlighters/RVLPovScanner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

template <class TScanner>
void FuzzScanLines(TScanner &Scanner, const char *Data, std::size_t Size, std::uint32_t State) {
  std::size_t Start = 0;
  int Line = 0;
  while (Start <= Size) {
    const void *Feed = std::memchr(Data + Start, '\n', Size - Start);
    const std::size_t End =
        Feed != nullptr ? static_cast<std::size_t>(static_cast<const char *>(Feed) - Data) : Size;
    const std::size_t Length = End - Start;
    if (++Line % 8 == 0 && Length >= 4)
      std::memcpy(&State, Data + Start, 4);
    Scanner.SetRange(State);
    Scanner.SetLine(Data + Start, Length);
    std::size_t Expected = 0;
    std::size_t Calls = 0;
    while (!Scanner.GetEol()) {
      const std::size_t Position = static_cast<std::size_t>(Scanner.GetTokenPos());
      const std::size_t Run = static_cast<std::size_t>(Scanner.GetRunPos());
      if (Position != Expected || Run <= Position || Run > Length || ++Calls > Length)
        std::abort();
      Expected = Run;
      Scanner.Next();
    }
    // The end of the line: only a NUL stops a scan short.
    if (Expected != Length && std::memchr(Data + Start, 0, Length) == nullptr)
      std::abort();
    State = Scanner.GetRange();
    if (Feed == nullptr)
      break;
    Start = End + 1;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Bytes, std::size_t Size) {
  if (Size < 5)
    return 0;
  std::uint32_t State;
  std::memcpy(&State, Bytes + 1, 4);
  const char *Data = reinterpret_cast<const char *>(Bytes + 5);
  switch (Bytes[0] % 3) {
  case 0: {
    RVL::TRVLPovScanner Scanner;
    FuzzScanLines(Scanner, Data, Size - 5, State);
    break;
  }
  case 1: {
    RVL::TRVLPovNumExpressionScanner Scanner;
    FuzzScanLines(Scanner, Data, Size - 5, State);
    break;
  }
  default: {
    RVL::TRVLIniScanner Scanner;
    FuzzScanLines(Scanner, Data, Size - 5, State);
    break;
  }
  }
  return 0;
}
