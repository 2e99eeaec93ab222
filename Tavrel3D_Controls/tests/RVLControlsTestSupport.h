#pragma once

#include "Tavrel3D_Controls/RVLMessageBeep.h"

#include <QCoreApplication>

#include <cstdlib>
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
