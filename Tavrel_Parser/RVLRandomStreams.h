#pragma once

#include <vector>

namespace RVL {

// The random streams of one parser: seed(n) appends a stream, rand(i) draws from stream i. The
// generator is fixed, so that equal seeds give the same values in every import and imported
// values stay those the renderer draws.
class PRandomStreams {
public:
  class PRandomStream {
  public:
    explicit PRandomStream(unsigned seed) : FState(seed) {}
    PRandomStream(const PRandomStream &) = default;
    ~PRandomStream() = default;
    // Advances the state and returns it scaled to 0..1.
    double Next();

  private:
    unsigned FState;
  };

  PRandomStreams() = default;
  ~PRandomStreams() = default;
  int StreamCount() const { return static_cast<int>(FStreams.size()); }
  void Clear() { FStreams.clear(); }
  // The seed's 32 bits taken as unsigned; returns the new stream's number.
  int AddStream(int seed);
  double Random(int StreamIndex);

private:
  std::vector<PRandomStream> FStreams;
};

} // namespace RVL
