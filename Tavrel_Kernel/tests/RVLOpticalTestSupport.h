#pragma once

// What the tests of the pattern modifiers, pigments and normals share: the script and the chunk
// bytes of an item, and the little-endian pieces from which expected chunks are built.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace OpticalTest {

// What the item writes into a fresh script stream.
inline std::string Script(const PItem &Item) {
  PPovStream S;
  Item.ExportPov(S);
  return S.Text();
}

// The item as one chunk, as the filer writes it.
inline std::string Chunk(const PPersistent &Item) {
  std::ostringstream Out(std::ios::binary);
  {
    PFiler Filer;
    Filer.SetOutputStream(&Out);
    Filer << Item;
    Filer.SetOutputStream(nullptr);
  }
  return Out.str();
}

// Reads one chunk into the item as a file of the current version would hold it; whatever the
// read throws goes to the caller.
inline void Load(PPersistent &Item, const std::string &Bytes) {
  std::istringstream In(Bytes, std::ios::binary);
  PFiler Filer;
  Filer.SetFileVersion(PVersionInfo::ThisVersion);
  Filer.SetInputStream(&In);
  try {
    Filer >> Item;
  } catch (...) {
    Filer.SetInputStream(nullptr);
    throw;
  }
  Filer.SetInputStream(nullptr);
}

// The same little-endian bytes as the animation tests write, so that both can be used at once.
using AnimationTest::Le;
inline std::string Int(int Value) { return Le<std::int32_t>(Value); }
inline std::string Float(float Value) { return Le<float>(Value); }
inline std::string Bool(bool Value) { return std::string(1, Value ? '\1' : '\0') + '\0'; }
inline std::string Vector(double X, double Y, double Z) {
  return Le<double>(X) + Le<double>(Y) + Le<double>(Z);
}
// A string as the filer writes it: the count, the bytes and a pad byte after an odd count.
inline std::string Text(const std::string &Value) {
  return Le<std::uint32_t>(static_cast<std::uint32_t>(Value.size())) + Value +
         (Value.size() % 2 != 0 ? std::string(1, '\0') : std::string());
}
// A whole chunk around Body.
inline std::string Framed(std::uint32_t Id, const std::string &Body) {
  return Le<std::uint32_t>(Id) + Le<std::uint32_t>(static_cast<std::uint32_t>(Body.size() + 4)) +
         Body + std::string("\xFF\xFF\xFF\xFF", 4);
}
inline std::string ColorChunk(float R, float G, float B, float F, float T) {
  return Framed(idColor, Float(R) + Float(G) + Float(B) + Float(F) + Float(T));
}

// The text of what F throws, or "<nothing thrown>".
inline std::string ThrownText(const std::function<void()> &F) {
  try {
    F();
  } catch (const std::exception &e) {
    return e.what();
  }
  return "<nothing thrown>";
}

inline bool Mentions(const std::string &Text, const std::string &Part) {
  return Text.find(Part) != std::string::npos;
}

template <class T> T *Make(std::uint32_t Id, const std::string &Name = std::string()) {
  return TestSupport::CreateOptical<T>(Id, Name);
}

} // namespace OpticalTest
} // namespace RVL

namespace RVL {
namespace OpticalTest {

// The importer's side of body parsing, recorded: each operation notes its name and its two
// arguments and answers Answer (the importer answers the attribute it was given), so that a test
// sees the answer come back unchanged.
class RecordingParser : public PAbstractParser {
public:
  struct Call {
    std::string Operation;
    const void *Parent;
    const void *Body;
  };
  std::vector<Call> Calls;
  POpticalAttribute *Answer = nullptr;

#define RVL_RECORD(Operation, Attribute, BodyClass)                                                \
  POpticalAttribute *Operation(Attribute *Parent, BodyClass *Body) override {                      \
    Calls.push_back({#Operation, Parent, Body});                                                   \
    return Answer;                                                                                 \
  }
  RVL_RECORD(ParseSolidColorPigmentBody, PPigment, PSolidColorPigmentBody)
  RVL_RECORD(ParseColorListPigmentBody, PPigment, PColorListPigmentBody)
  RVL_RECORD(ParsePigmentListPigmentBody, PPigment, PPigmentListPigmentBody)
  RVL_RECORD(ParseBlendMapPigmentBody, PPigment, PBlendMapPigmentBody)
  RVL_RECORD(ParseImageMapPigmentBody, PPigment, PImageMapPigmentBody)
  RVL_RECORD(ParseNormalListNormalBody, PNormal, PNormalListNormalBody)
  RVL_RECORD(ParseBlendMapNormalBody, PNormal, PBlendMapNormalBody)
  RVL_RECORD(ParseBumpMapNormalBody, PNormal, PBumpMapNormalBody)
  RVL_RECORD(ParsePlainTextureBody, PNonPatternedTexture, PPlainTextureBody)
  RVL_RECORD(ParseLayeredTextureBody, PNonPatternedTexture, PLayeredTextureBody)
  RVL_RECORD(ParseTextureListTextureBody, PPatternedTexture, PTextureListTextureBody)
  RVL_RECORD(ParseBlendMapTextureBody, PPatternedTexture, PBlendMapTextureBody)
  RVL_RECORD(ParseMaterialMapTextureBody, PMaterialMapTexture, PMaterialMapTextureBody)
  RVL_RECORD(ParseDensityListDensityBody, PDensity, PDensityListDensityBody)
  RVL_RECORD(ParseBlendMapDensityBody, PDensity, PBlendMapDensityBody)
  RVL_RECORD(ParseSolidColorDensityBody, PDensity, PSolidColorDensityBody)
#undef RVL_RECORD
};

// A normal body as the blend-map body's factory makes it, set to plain bumps of depth 0.5.
inline PNormalBody *NewBody() {
  auto *Body = Make<PBlendMapNormalBody>(idBlendMapNormalBody, "B");
  Body->Pattern().SetPattern(PNormalPattern::ptBumps);
  Body->Pattern().SetBumpDepth(0.5f);
  return Body;
}

} // namespace OpticalTest
} // namespace RVL
