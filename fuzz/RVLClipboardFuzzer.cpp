// Reads arbitrary bytes as the system clipboard's content of another instance. Whatever the
// bytes, the reader fills the object clipboard or refuses them without changing it: it never
// crashes, lets no exception out and leaks nothing. Content that was read is written again and
// reads back to the same bytes.
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Modeller/RVLClipboardData.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace RVL {
namespace {

[[noreturn]] void Fail(const char *What) {
  std::fprintf(stderr, "clipboard fuzzer: %s\n", What);
  std::abort();
}

// The material editor's clipboard takes the same bytes by its own reader.
void CheckOpticalInput(const std::string &Bytes) {
  POpticalClipboard Clipboard;
  std::string Error;
  if (!ReadOpticalClipboardData(Bytes, Clipboard, Error)) {
    if (Error.empty() || Clipboard.Optical != nullptr || Clipboard.Property != nullptr)
      Fail("an optical refusal without a reason, or with content");
    return;
  }
  const std::string First = WriteOpticalClipboardData(Clipboard);
  if (First.empty())
    return;
  POpticalClipboard Again;
  if (!ReadOpticalClipboardData(First, Again, Error) || WriteOpticalClipboardData(Again) != First)
    Fail("optical content written from a read clipboard does not read back to the same bytes");
}

void CheckOneInput(const std::string &Bytes) {
  PObjectClipboard Clipboard;
  Clipboard.SetObject(PFactories::Factories().ModelFactories().Create(idSphere));
  const PObject *Held = Clipboard.Object;
  const unsigned long Changes = Clipboard.Changes();
  std::string Error;
  if (!ReadClipboardData(Bytes, Clipboard, Error)) {
    if (Error.empty())
      Fail("a refusal without a reason");
    if (Clipboard.Object != Held || Clipboard.Changes() != Changes)
      Fail("a refusal changed the clipboard");
    return;
  }
  const std::string First = WriteClipboardData(Clipboard);
  if (First.empty())
    return;
  PObjectClipboard Again;
  if (!ReadClipboardData(First, Again, Error))
    Fail(("content written from a read clipboard is refused: " + Error).c_str());
  if (WriteClipboardData(Again) != First)
    Fail("content written from a read clipboard does not read back to the same bytes");
}

} // namespace
} // namespace RVL

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  RVL::Support::RegisterKernelFactories();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::string Bytes(reinterpret_cast<const char *>(Data), Size);
  RVL::CheckOneInput(Bytes);
  RVL::CheckOpticalInput(Bytes);
  return 0;
}
