/*
 * Holds one beep hook for the whole process, built on first use, which MessageBeep looks up again
 * on each call.
 */
#include "Tavrel3D_Controls/RVLMessageBeep.h"

#include <QApplication>

#include <utility>

namespace RVL {

namespace {

std::function<void()> &BeepHook() {
  static std::function<void()> Hook;
  return Hook;
}

} // namespace

void MessageBeep() {
  if (BeepHook())
    BeepHook()();
  else
    QApplication::beep();
}

void SetMessageBeepHook(std::function<void()> Hook) { BeepHook() = std::move(Hook); }

} // namespace RVL
