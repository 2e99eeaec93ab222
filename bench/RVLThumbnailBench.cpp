// The thumbnail compressor against libpng on the same pixels: three previews rendered by povray
// from the material editor's own studio files (240 by 180, B,G,R), each encoded and decoded by
// both. Targets: decoding within 1 times libpng's decoding of the same picture, timed side by
// side (figure "x libpng decode"), buffers at most 1.05 times its PNGs' size (figure "x PNG
// bytes"; the counters "bytes" and "png_bytes" give both sizes).

#include "bench/RVLBenchTarget.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorPigmentBody.h"
#include "Tavrel_Material_Editor/RVLMaterialPreviewOptions.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace RVL;

// Rows follow one another without padding, so row Y starts at byte Y * Width * 3. At 240 by 180
// that is 720 bytes a row and 129600 in all.
struct TThumbnailBenchPicture {
  int Width = 0;
  int Height = 0;
  // Rows of B, G, R from the top.
  std::vector<std::uint8_t> Pixels;
};

// The read state that libpng hands back to ThumbnailPngRead. Data is borrowed and must outlive the
// decode; At counts the bytes already consumed.
struct TThumbnailPngReader {
  const std::vector<std::uint8_t> *Data;
  std::size_t At;
};

void ThumbnailPngRead(png_structp Png, png_bytep Out, png_size_t Count) {
  auto *Reader = static_cast<TThumbnailPngReader *>(png_get_io_ptr(Png));
  // png_error does not return: it jumps to the setjmp in DecodePng, so the copy below never runs
  // past the end. Empty data, as from a file that could not be opened, fails here at the first
  // read.
  if (Reader->At + Count > Reader->Data->size())
    png_error(Png, "short");
  std::memcpy(Out, Reader->Data->data() + Reader->At, Count);
  Reader->At += Count;
}

// Appends to the vector that EncodePng registered, so the PNG grows in memory in the order libpng
// emits it.
void ThumbnailPngWrite(png_structp Png, png_bytep In, png_size_t Count) {
  auto *Out = static_cast<std::vector<std::uint8_t> *>(png_get_io_ptr(Png));
  Out->insert(Out->end(), In, In + Count);
}

// There is nothing to flush for a vector. The empty function is still needed, because given null
// libpng may install its own flush, which treats the io pointer as a FILE.
void ThumbnailPngFlush(png_structp) {}

// libpng's PNG of the picture, B,G,R rows written as the thumbnail keeps them, level 6.
std::vector<std::uint8_t> EncodePng(const TThumbnailBenchPicture &Picture) {
  std::vector<std::uint8_t> Out;
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop Info = png_create_info_struct(Png);
  // Errors raised by the libpng calls below land here a second time with a nonzero value; the
  // caller then gets an empty vector.
  if (setjmp(png_jmpbuf(Png)) != 0) {
    png_destroy_write_struct(&Png, &Info);
    return {};
  }
  png_set_write_fn(Png, &Out, ThumbnailPngWrite, ThumbnailPngFlush);
  png_set_IHDR(Png, Info, static_cast<png_uint_32>(Picture.Width),
               static_cast<png_uint_32>(Picture.Height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(Png, 6);
  // PNG stores R,G,B, so libpng swaps the channels of each row as it writes. DecodePng asks for
  // the same swap, and the two cancel out.
  png_set_bgr(Png);
  png_write_info(Png, Info);
  for (int Y = 0; Y < Picture.Height; ++Y)
    png_write_row(Png, const_cast<png_bytep>(Picture.Pixels.data() +
                                             static_cast<std::size_t>(Y) * Picture.Width * 3));
  png_write_end(Png, nullptr);
  png_destroy_write_struct(&Png, &Info);
  return Out;
}

// Serves both to load povray's output and as the timed libpng side. Picture's pixel vector is
// resized in place, so repeated decodes of one size reuse its memory. On false, Picture may be
// partly filled and must not be used.
bool DecodePng(const std::vector<std::uint8_t> &Data, TThumbnailBenchPicture &Picture) {
  png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop Info = png_create_info_struct(Png);
  if (setjmp(png_jmpbuf(Png)) != 0) {
    png_destroy_read_struct(&Png, &Info, nullptr);
    return false;
  }
  TThumbnailPngReader Reader{&Data, 0};
  png_set_read_fn(Png, &Reader, ThumbnailPngRead);
  png_read_info(Png, Info);
  // These requests reduce 16-bit, alpha and palette images to 8-bit colour triples. They must
  // precede png_read_update_info. Grey images are not expanded.
  png_set_strip_16(Png);
  png_set_strip_alpha(Png);
  png_set_palette_to_rgb(Png);
  png_set_bgr(Png);
  // Applies the requested conversions to Info, so that the row size read below is that of the
  // converted rows. For a 16-bit RGB file 240 wide it gives 720 bytes, not the 1440 stored.
  png_read_update_info(Png, Info);
  Picture.Width = static_cast<int>(png_get_image_width(Png, Info));
  Picture.Height = static_cast<int>(png_get_image_height(Png, Info));
  const std::size_t Row = png_get_rowbytes(Png, Info);
  Picture.Pixels.resize(Row * static_cast<std::size_t>(Picture.Height));
  for (int Y = 0; Y < Picture.Height; ++Y)
    png_read_row(Png, Picture.Pixels.data() + Row * static_cast<std::size_t>(Y), nullptr);
  png_read_end(Png, nullptr);
  png_destroy_read_struct(&Png, &Info, nullptr);
  // Accepts only three bytes a pixel: an 8-bit grey picture 240 wide has rows of 240 bytes, not
  // 720, and is refused.
  return Row == static_cast<std::size_t>(Picture.Width) * 3;
}

// Answers an empty vector when the file cannot be opened, which DecodePng then reports as a
// failure.
std::vector<std::uint8_t> ReadThumbnailBenchFile(const std::string &Path) {
  std::vector<std::uint8_t> Bytes;
  if (FILE *In = std::fopen(Path.c_str(), "rb")) {
    std::uint8_t Block[65536];
    std::size_t Count;
    while ((Count = std::fread(Block, 1, sizeof Block, In)) > 0)
      Bytes.insert(Bytes.end(), Block, Block + Count);
    std::fclose(In);
  }
  return Bytes;
}

// The three previews: a red texture on the stone with floor and wall, on the sphere with the
// axis, and on the torus alone, rendered once per run.
const std::vector<TThumbnailBenchPicture> &Previews() {
  // The static runs this once, at the first call, and keeps the result, including an empty or
  // short list. HavePreview makes that call before the timed loops, so rendering is not measured.
  static const std::vector<TThumbnailBenchPicture> Made = [] {
    std::vector<TThumbnailBenchPicture> Pictures;
    std::string Folder =
        (std::filesystem::temp_directory_path() / "tavrel-thumbnail-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside Folder itself, so Folder names the real directory from here
    // on.
    if (mkdtemp(Folder.data()) == nullptr)
      return Pictures;
    RVL::Support::RegisterKernelFactories();
    PSession Session;
    // The texture is put together from the inside out: colour body into pigment, pigment into
    // texture body, body into texture. All three scenes use this one texture.
    auto *Pigment =
        dynamic_cast<PPigment *>(PFactories::Factories().OpticalFactories().Create(idPigment));
    auto *Solid = dynamic_cast<PSolidColorPigmentBody *>(
        PFactories::Factories().OpticalFactories().Create(idSolidColorPigmentBody));
    Solid->Color.SetRed(0.9f);
    Solid->Color.SetGreen(0.2f);
    Solid->Color.SetBlue(0.1f);
    Pigment->SetPigmentBody(Solid);
    auto *Body = dynamic_cast<PPlainTextureBody *>(
        PFactories::Factories().OpticalFactories().Create(idPlainTextureBody));
    Body->SetPigment(Pigment);
    auto *Texture = dynamic_cast<PNonPatternedTexture *>(
        PFactories::Factories().OpticalFactories().Create(idNonPatternedTexture));
    Texture->SetTextureBody(Body);
    Session.Scene()->Attributes.Textures.Add(Texture);
    struct TStudio {
      PreviewObject Object;
      bool Ground, Wall, Axis;
    };
    // The order gives the benchmark arguments their meaning: 0 is the stone, 1 the sphere, 2 the
    // torus.
    const TStudio Studios[] = {
        {poStone, true, true, false}, {poSphere, true, true, true}, {poTorus, false, false, false}};
    int Index = 0;
    for (const TStudio &Studio : Studios) {
      RVLMaterialPreviewOptions Options;
      Options.SetObject(Studio.Object);
      Options.SetShowGround(Studio.Ground);
      Options.SetShowWall(Studio.Wall);
      Options.SetShowAxis(Studio.Axis);
      const std::string Base = std::string(Folder) + "/preview" + std::to_string(Index++);
      {
        // The inner braces destroy the stream before povray is started on the file it wrote.
        PPovStream S(Base + ".pov");
        Options.WritePreviewScene(Texture, S, "temp");
      }
      // +FN asks for PNG, which DecodePng reads; -A turns antialiasing off and -D the display
      // window, so no screen is needed.
      const std::string Command =
          "povray +I" + Base + ".pov +O" + Base + ".png +FN +W240 +H180 -A -D > /dev/null 2>&1";
      TThumbnailBenchPicture Picture;
      // A picture that fails to render or decode is left out. The list is then shorter than three
      // and HavePreview skips the benchmarks, so a shifted index is never used.
      if (std::system(Command.c_str()) == 0 &&
          DecodePng(ReadThumbnailBenchFile(Base + ".png"), Picture))
        Pictures.push_back(std::move(Picture));
    }
    // The pictures are decoded in memory; the scenes and files rendered for them are not kept.
    std::error_code Ignored;
    // With an error code passed in, a folder that cannot be removed raises no exception and the
    // pictures are still returned.
    std::filesystem::remove_all(Folder, Ignored);
    return Pictures;
  }();
  return Made;
}

// The sizes of both encodings; the ratio against its target where Ours is set.
void ReportSizes(benchmark::State &State, const TThumbnailBenchPicture &Picture,
                 bool Ours = false) {
  // Both encodings are made afresh here, after the callers' timed loops, so they add nothing to
  // the measured time. As an example, 21000 bytes against a PNG of 20000 gives 1.05, just on the
  // target.
  const double Bytes =
      static_cast<double>(PThumbnailCompressor::Compress(Picture.Pixels.data(), Picture.Width,
                                                         Picture.Height, Picture.Width * 3)
                              .size());
  const double PngBytes = static_cast<double>(EncodePng(Picture).size());
  State.counters["bytes"] = Bytes;
  State.counters["png_bytes"] = PngBytes;
  if (Ours)
    RVLBench::ReportTarget(State, "x PNG bytes", Bytes / PngBytes, 1.05);
}

// Each benchmark calls this first and returns on false, because it then indexes Previews() with 0
// to 2.
bool HavePreview(benchmark::State &State) {
  if (Previews().size() == 3)
    return true;
  State.SkipWithError("povray could not render the previews");
  return false;
}

void BM_ThumbnailEncode(benchmark::State &State) {
  if (!HavePreview(State))
    return;
  const TThumbnailBenchPicture &Picture = Previews()[static_cast<std::size_t>(State.range(0))];
  for (auto _ : State)
    benchmark::DoNotOptimize(PThumbnailCompressor::Compress(Picture.Pixels.data(), Picture.Width,
                                                            Picture.Height, Picture.Width * 3));
  ReportSizes(State, Picture, true);
}

void BM_PngEncode(benchmark::State &State) {
  if (!HavePreview(State))
    return;
  const TThumbnailBenchPicture &Picture = Previews()[static_cast<std::size_t>(State.range(0))];
  for (auto _ : State)
    benchmark::DoNotOptimize(EncodePng(Picture));
  ReportSizes(State, Picture);
}

void BM_ThumbnailDecode(benchmark::State &State) {
  if (!HavePreview(State))
    return;
  const TThumbnailBenchPicture &Picture = Previews()[static_cast<std::size_t>(State.range(0))];
  const std::vector<std::uint8_t> Buffer = PThumbnailCompressor::Compress(
      Picture.Pixels.data(), Picture.Width, Picture.Height, Picture.Width * 3);
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
  using Clock = std::chrono::steady_clock;
  // Timed by hand besides the library's own clock, because the ratio below needs the seconds as a
  // number.
  double Seconds = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    const bool Decoded =
        PThumbnailCompressor::Decompress(Buffer.data(), Buffer.size(), Width, Height, Pixels);
    benchmark::DoNotOptimize(Decoded);
    Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
  }
  // Compares the last decode with the source byte for byte, so a fast but wrong decode is not
  // reported as a success. The check stays outside the timed loop.
  if (Pixels != Picture.Pixels)
    State.SkipWithError("the thumbnail did not decode to its picture");
  ReportSizes(State, Picture);
  // libpng decodes the same picture as many times, at least three.
  const std::vector<std::uint8_t> Png = EncodePng(Picture);
  TThumbnailBenchPicture PngDecoded;
  const int Runs = static_cast<int>(State.iterations());
  // A single iteration would give one noisy libpng sample, so at least three are taken. The sum is
  // divided by PngRuns, not Runs, to keep it a mean for one decode.
  const int PngRuns = Runs < 3 ? 3 : Runs;
  const Clock::time_point Start = Clock::now();
  for (int I = 0; I < PngRuns; ++I)
    benchmark::DoNotOptimize(DecodePng(Png, PngDecoded));
  const double PngSeconds = std::chrono::duration<double>(Clock::now() - Start).count() / PngRuns;
  // Mean against mean: 0.3 ms for the thumbnail and 0.4 ms for libpng give 0.75, within the target
  // of 1.
  RVLBench::ReportTarget(State, "x libpng decode", (Seconds / Runs) / PngSeconds, 1.0);
}

void BM_PngDecode(benchmark::State &State) {
  if (!HavePreview(State))
    return;
  const TThumbnailBenchPicture &Picture = Previews()[static_cast<std::size_t>(State.range(0))];
  const std::vector<std::uint8_t> Png = EncodePng(Picture);
  TThumbnailBenchPicture Decoded;
  for (auto _ : State)
    benchmark::DoNotOptimize(DecodePng(Png, Decoded));
  // Also confirms that the channel swaps of EncodePng and DecodePng undo each other.
  if (Decoded.Pixels != Picture.Pixels)
    State.SkipWithError("the PNG did not decode to its picture");
  ReportSizes(State, Picture);
}

// DenseRange includes both ends, so 0, 1 and 2 match the three previews. Adding a preview means
// changing these ranges and the count in HavePreview.
BENCHMARK(BM_ThumbnailEncode)->DenseRange(0, 2);
BENCHMARK(BM_PngEncode)->DenseRange(0, 2);
BENCHMARK(BM_ThumbnailDecode)->DenseRange(0, 2);
BENCHMARK(BM_PngDecode)->DenseRange(0, 2);

} // namespace
