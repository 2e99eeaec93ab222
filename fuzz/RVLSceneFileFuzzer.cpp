// Reads arbitrary bytes as a scene file. Whatever the bytes, the reader answers with a session or
// with a refusal: it never crashes, lets no exception out, leaks nothing and does nothing
// undefined. A file that is read is also written again, read back and exported, since a loaded
// scene must be as sound as one built in the program; the export may refuse it only with the
// kernel's exceptions.
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {

[[noreturn]] void Fail(const char *What) {
  std::fprintf(stderr, "scene-file fuzzer: %s\n", What);
  std::abort();
}

std::unique_ptr<PSession> Read(const std::string &Bytes, PSceneFileRefusal &Refusal) {
  std::istringstream In(Bytes, std::ios::binary);
  PSceneFileReadOptions Options;
  // Read on without the missing plug-ins' items, so that what follows their records is reached.
  Options.ConfirmMissingPlugins = [](const std::vector<const PPluginInfo *> &) { return true; };
  std::unique_ptr<PSession> Session = OpenSceneFile(In, "fuzz.rvl", Options, Refusal);
  if ((Session == nullptr) == Refusal.Caption.empty())
    Fail("a session and a refusal together, or neither");
  return Session;
}

std::string Write(const PSession &Session) {
  std::ostringstream Out(std::ios::binary);
  SaveSceneFile(Out, Session, PSceneFileWriteOptions());
  return Out.str();
}

void CheckLoadedSession(const PSession &Session) {
  // Writing what was read may normalise it once (clamped values, dropped items); from then on
  // the file is stable.
  const std::string First = Write(Session);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Again = Read(First, Refusal);
  if (Again == nullptr)
    Fail(("a file written from a loaded scene is refused: " + Refusal.Text).c_str());
  if (Write(*Again) != First)
    Fail("a file written from a loaded scene does not read back to the same file");

  // Some damaged values are kept by the reader and refused only by the export (a fog of an
  // unknown type), which reports them with the kernel's exceptions, as the program shows them.
  PPovStream Script;
  try {
    Session.Scene()->ExportPov(Script);
  } catch (const EAssertionFailed &) {
  } catch (const PException &) {
  } catch (const PFilerException &) {
  }
}

} // namespace
} // namespace RVL

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  RVL::Support::RegisterKernelFactories();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::string Bytes(reinterpret_cast<const char *>(Data), Size);
  RVL::PSceneFileRefusal Refusal;
  std::unique_ptr<RVL::PSession> Session = RVL::Read(Bytes, Refusal);
  if (Session != nullptr)
    RVL::CheckLoadedSession(*Session);
  return 0;
}
