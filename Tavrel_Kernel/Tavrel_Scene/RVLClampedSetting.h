#pragma once

// The range rule that every settings object applies in its setters: a value below the lower
// bound is stored as the lower bound, one above the upper bound as the upper bound. Settings
// never refuse a value, so a dialog or a script can hand them anything.

namespace RVL {

inline int ClampedSetting(int Value, int Lower, int Upper) {
  if (Value < Lower)
    return Lower;
  return Value > Upper ? Upper : Value;
}

// Every value that is not at least Lower, NaN included, becomes Lower.
inline float ClampedSetting(float Value, float Lower, float Upper) {
  if (!(Value >= Lower))
    return Lower;
  return Value > Upper ? Upper : Value;
}

} // namespace RVL
