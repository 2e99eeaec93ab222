// Throughput of the scene-file stream against plain buffered stream writes and reads of the same
// bytes, field by field. Target: the stream within twice the plain time, both timed in one run
// (figure "x plain stream").
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace {

using RVL::PFiler;

// One pass handles this many nodes. By the plain writer's layout a node takes 178 bytes, so a pass
// moves 3,560,000 bytes.
constexpr int ItemCount = 20000;

// A leaf chunk of mixed scalars and a name.
class PLeaf : public RVL::PPersistent {
public:
  std::uint32_t Identifier() const override { return RVL::idFloatSequence; }
  // The field order here is the layout of the chunk. Load, PlainLeaf and PlainReadLeaf repeat it,
  // so a field added or moved here must change in all three.
  void Save(PFiler &filer) const override {
    filer << Count << Value << Scale << Flag << Name << Position << Level;
  }
  void Load(PFiler &filer) override {
    filer >> Count >> Value >> Scale >> Flag >> Name >> Position >> Level;
  }

  int Count = 12345;
  double Value = 3.25;
  float Scale = 0.5f;
  bool Flag = true;
  std::string Name = "Sphere_with_a_name17";
  RVL::Vector3D Position{1.0, -2.0, 3.5};
  short Level = 7;
};

// An item holding two leaves: the shape of the nesting in real scenes.
class PNode : public RVL::PPersistent {
public:
  std::uint32_t Identifier() const override { return RVL::idFloatTrack; }
  // Each leaf goes out as a chunk of its own inside this one, which is why PlainWrite has three
  // sizes to fill in per node.
  void Save(PFiler &filer) const override { filer << Id << First << Second << Closed; }
  void Load(PFiler &filer) override { filer >> Id >> First >> Second >> Closed; }

  unsigned int Id = 42;
  PLeaf First;
  PLeaf Second;
  bool Closed = false;
};

// The same bytes written and read field by field through the standard streams.
void PutWord(std::ostream &out, const void *p, std::size_t n) {
  out.write(static_cast<const char *>(p), static_cast<std::streamsize>(n));
}

// Writes one leaf chunk with a zero where its size belongs and hands that place back in sizeAt;
// the chunk is complete only after the caller passes sizeAt to PatchSize.
void PlainLeaf(std::ostream &out, const PLeaf &leaf, std::streampos &sizeAt) {
  const std::uint32_t id = RVL::idFloatSequence, zero = 0, end = 0xFFFFFFFF;
  PutWord(out, &id, 4);
  sizeAt = out.tellp();
  PutWord(out, &zero, 4);
  PutWord(out, &leaf.Count, 4);
  PutWord(out, &leaf.Value, 8);
  PutWord(out, &leaf.Scale, 4);
  // A flag takes two bytes in the stream, so the bool is widened first; writing it directly would
  // give one byte and shift all that follows.
  const std::uint16_t flag = leaf.Flag;
  PutWord(out, &flag, 2);
  const std::uint32_t length = static_cast<std::uint32_t>(leaf.Name.size());
  PutWord(out, &length, 4);
  PutWord(out, leaf.Name.data(), length);
  // Text is padded to an even length, and the stored length leaves the padding out: the 20
  // characters of the default name need none, 21 would be followed by one zero byte.
  if (length % 2 != 0)
    out.put('\0');
  PutWord(out, static_cast<const double *>(leaf.Position), 24);
  PutWord(out, &leaf.Level, 2);
  PutWord(out, &end, 4);
}

// Fills in a chunk's size once its end is known. The size counts what follows the size field, end
// marker included: a default leaf is 80 bytes long, less 4 for the identifier and 4 for the size
// itself, so 72 is stored.
void PatchSize(std::ostream &out, std::streampos sizeAt) {
  const std::streampos here = out.tellp();
  const std::uint32_t size = static_cast<std::uint32_t>(here - sizeAt - 4);
  out.seekp(sizeAt);
  PutWord(out, &size, 4);
  // Back to the end, or the next write would overwrite the chunk's first field.
  out.seekp(here);
}

void PlainWrite(std::ostream &out, const PNode &node) {
  const std::uint32_t id = RVL::idFloatTrack, zero = 0, end = 0xFFFFFFFF;
  PutWord(out, &id, 4);
  const std::streampos sizeAt = out.tellp();
  PutWord(out, &zero, 4);
  PutWord(out, &node.Id, 4);
  std::streampos leafAt;
  PlainLeaf(out, node.First, leafAt);
  // Must come before the second leaf is written, because that reuses leafAt.
  PatchSize(out, leafAt);
  PlainLeaf(out, node.Second, leafAt);
  PatchSize(out, leafAt);
  const std::uint16_t closed = node.Closed;
  PutWord(out, &closed, 2);
  PutWord(out, &end, 4);
  PatchSize(out, sizeAt);
}

// Reads as many bytes as T has in memory, so T must have the width of the stored field; flags
// therefore go through a 16-bit variable.
template <typename T> void GetWord(std::istream &in, T &value) {
  in.read(reinterpret_cast<char *>(&value), sizeof(T));
}

void PlainReadLeaf(std::istream &in, PLeaf &leaf) {
  std::uint32_t word = 0;
  // The identifier and the size are read only to move past them; nothing is checked against them.
  GetWord(in, word);
  GetWord(in, word);
  GetWord(in, leaf.Count);
  GetWord(in, leaf.Value);
  GetWord(in, leaf.Scale);
  std::uint16_t flag = 0;
  GetWord(in, flag);
  leaf.Flag = flag != 0;
  std::uint32_t length = 0;
  GetWord(in, length);
  // The string must have its full length before the read, which writes straight into its
  // characters.
  leaf.Name.resize(length);
  in.read(&leaf.Name[0], length);
  // Skips the padding byte that PlainLeaf adds after a name of odd length.
  if (length % 2 != 0)
    in.get();
  in.read(reinterpret_cast<char *>(static_cast<double *>(leaf.Position)), 24);
  GetWord(in, leaf.Level);
  GetWord(in, word);
}

void PlainRead(std::istream &in, PNode &node) {
  std::uint32_t word = 0;
  GetWord(in, word);
  GetWord(in, word);
  GetWord(in, node.Id);
  PlainReadLeaf(in, node.First);
  PlainReadLeaf(in, node.Second);
  std::uint16_t closed = 0;
  GetWord(in, closed);
  node.Closed = closed != 0;
  GetWord(in, word);
}

// Input for both read benchmarks and the reference length for BM_PlainWrite. It comes from the
// filer, so the plain reader has to follow the filer's layout.
std::string FilerBytes() {
  std::ostringstream out(std::ios::binary);
  PFiler filer;
  filer.SetOutputStream(&out);
  const PNode node;
  for (int i = 0; i < ItemCount; ++i)
    filer << node;
  filer.SetOutputStream(nullptr);
  return out.str();
}

// One pass of each side; each answers the bytes it wrote or read.
std::size_t FilerWriteOnce(const PNode &node) {
  std::ostringstream out(std::ios::binary);
  PFiler filer;
  filer.SetOutputStream(&out);
  for (int i = 0; i < ItemCount; ++i)
    filer << node;
  filer.SetOutputStream(nullptr);
  benchmark::DoNotOptimize(out);
  return static_cast<std::size_t>(out.tellp());
}

std::size_t PlainWriteOnce(const PNode &node) {
  std::ostringstream out(std::ios::binary);
  for (int i = 0; i < ItemCount; ++i)
    PlainWrite(out, node);
  benchmark::DoNotOptimize(out);
  return static_cast<std::size_t>(out.tellp());
}

// Every item is loaded into the same node, so the pass measures reading without building new
// nodes.
std::size_t FilerReadOnce(const std::string &bytes, PNode &node) {
  std::istringstream in(bytes, std::ios::binary);
  PFiler filer;
  filer.SetInputStream(&in);
  for (int i = 0; i < ItemCount; ++i)
    filer >> node;
  benchmark::DoNotOptimize(node);
  return bytes.size();
}

std::size_t PlainReadOnce(const std::string &bytes, PNode &node) {
  std::istringstream in(bytes, std::ios::binary);
  for (int i = 0; i < ItemCount; ++i)
    PlainRead(in, node);
  benchmark::DoNotOptimize(node);
  return bytes.size();
}

using Clock = std::chrono::steady_clock;

// Times Stream once per iteration, then Plain as many times (at least three), and reports the
// stream's time as a multiple of the plain one's against the target.
template <typename TStream, typename TPlain>
void StreamAgainstPlain(benchmark::State &state, TStream Stream, TPlain Plain) {
  std::size_t bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    bytes = Stream();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  const int runs = static_cast<int>(state.iterations());
  // A slow case may get a single iteration, and one plain pass would be a shaky divisor. With one
  // stream pass of 30 ms and three plain passes of 45 ms together, the plain mean is 15 ms and the
  // figure 2.0, which still meets the target.
  const int plainRuns = runs < 3 ? 3 : runs;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < plainRuns; ++i)
    Plain();
  const double plain = std::chrono::duration<double>(Clock::now() - start).count() / plainRuns;
  RVLBench::ReportTarget(state, "x plain stream", (seconds / runs) / plain, 2.0);
}

void BM_FilerWrite(benchmark::State &state) {
  const PNode node;
  StreamAgainstPlain(
      state, [&node] { return FilerWriteOnce(node); }, [&node] { return PlainWriteOnce(node); });
}
BENCHMARK(BM_FilerWrite)->Unit(benchmark::kMillisecond);

void BM_PlainWrite(benchmark::State &state) {
  const PNode node;
  std::size_t bytes = 0;
  for (auto _ : state)
    bytes = PlainWriteOnce(node);
  // Keeps the comparison fair by checking that both writers produce the same number of bytes for
  // default nodes. It runs after the loop, so its cost is not timed.
  if (bytes != FilerBytes().size())
    state.SkipWithError("the plain writer wrote other bytes");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

void BM_FilerRead(benchmark::State &state) {
  const std::string bytes = FilerBytes();
  PNode node;
  StreamAgainstPlain(
      state, [&] { return FilerReadOnce(bytes, node); },
      [&] { return PlainReadOnce(bytes, node); });
}
BENCHMARK(BM_FilerRead)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State &state) {
  // Made before the loop, so that only reading is timed.
  const std::string bytes = FilerBytes();
  PNode node;
  for (auto _ : state)
    PlainReadOnce(bytes, node);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

} // namespace
