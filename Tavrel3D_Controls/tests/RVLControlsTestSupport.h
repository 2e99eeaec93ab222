#pragma once

#include "Tavrel3D_Controls/RVLMessageBeep.h"

#include <QCoreApplication>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace RVL {

// Counts the beeps of refused input while it lives.
class TBeepCounter {
public:
  TBeepCounter() {
    SetMessageBeepHook([this] { ++FCount; });
  }
  ~TBeepCounter() { SetMessageBeepHook(nullptr); }
  TBeepCounter(const TBeepCounter &) = delete;
  TBeepCounter &operator=(const TBeepCounter &) = delete;
  int Count() const { return FCount; }

private:
  int FCount = 0;
};

// Whether this run stands under a locale that writes decimals with a comma (the German re-run).
inline bool ExpectDecimalComma() {
  const char *Expect = std::getenv("TAVREL_EXPECT_DECIMAL_COMMA");
  return Expect != nullptr && std::string(Expect) == "1";
}

// Lets queued events run, as the event loop would between user actions.
inline void ProcessEvents() {
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents();
}

} // namespace RVL

namespace RVL {

// Writes an expression text that a test evaluates into the folder named by
// TAVREL_EXPRESSION_SEED_DIR, when it is set, as a seed for the expression fuzzer. The name comes
// from the text, so parallel runs that keep the same text write the same file.
inline void KeepAsSeed(const std::string &Text) {
  const char *Folder = std::getenv("TAVREL_EXPRESSION_SEED_DIR");
  if (Folder == nullptr || *Folder == '\0')
    return;
  std::ofstream Out(std::string(Folder) + "/" + std::to_string(std::hash<std::string>()(Text)) +
                        ".txt",
                    std::ios::binary);
  Out << Text;
}

} // namespace RVL
