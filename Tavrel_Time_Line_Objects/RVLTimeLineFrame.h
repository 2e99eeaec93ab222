#pragma once

namespace RVL {

// A frame number and a distance in frames are different things to the time line's operations:
// each is its own type, made explicitly, so that arguments given in the wrong order do not
// compile.
class TRVLFrame {
public:
  constexpr explicit TRVLFrame(int Value) : FValue(Value) {}
  constexpr int Value() const { return FValue; }

private:
  int FValue;
};

class TRVLFrameOffset {
public:
  constexpr explicit TRVLFrameOffset(int Value) : FValue(Value) {}
  constexpr int Value() const { return FValue; }

private:
  int FValue;
};

} // namespace RVL
