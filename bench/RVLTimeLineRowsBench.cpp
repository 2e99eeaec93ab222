// The time line's repaint of 100 float tracks of 1 000 keys each into 1200 x 400 pixels: the
// rows' bands, buttons and the glyphs of the keys that show. Beside it, a bare QPainter loop that
// draws only the visible glyphs at their places. Target: the rows' repaint within 2 times the
// loop's time (figure "x bare glyphs", also the counter "x_glyphs").
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int TimeLineBenchTracks = 100;
constexpr int TimeLineBenchKeys = 1000;
// At 18 pixels a row the 100 tracks need 1800 pixels, so only the first 23 rows reach into these
// 400.
const QRect TimeLineBenchArea(0, 0, 1200, 400);

// Members are destroyed from last to first, so the parameters go before Info, which their tracks
// were built with, and the application goes last.
struct TTimeLineBench {
  TTimeLineBench() {
    // Must come before the QApplication, which picks its platform when constructed; offscreen
    // needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps referring to argc and argv for its whole life, hence the statics.
    static int Argc = 1;
    static char Name[] = "RVLTimeLineRowsBench";
    static char *Argv[] = {Name, nullptr};
    Application = std::make_unique<QApplication>(Argc, Argv);
    for (int T = 0; T < TimeLineBenchTracks; ++T) {
      Parameters.push_back(std::make_unique<RVL::PFloatParameter>(
          "track " + std::to_string(T), RVL::PParameter::PInterface::pkShape));
      auto *Track = new RVL::PFloatTrack(Info);
      Parameters.back()->SetTrack(Track);
      auto *Sequence = new RVL::PFloatSequence();
      Track->SetSequence(Sequence);
      for (int K = 0; K < TimeLineBenchKeys; ++K) {
        auto *Key = new RVL::PFloatKey();
        // Values run from 0 to 6 and repeat, so neighbouring keys differ. Key K sits at frame K,
        // one key on each frame from 0 to 999.
        Key->SetValue(K % 7);
        Sequence->InsertKey(Key, K);
      }
      Tracks.push_back(Track);
    }
    Rows.FRulerFrameCount = TimeLineBenchKeys;
  }

  std::unique_ptr<QApplication> Application;
  RVL::PTrackInterfaceInfo Info{RVL::PTrackInterfaceInfoInitStruct{0, nullptr, nullptr, nullptr}};
  std::vector<std::unique_ptr<RVL::PFloatParameter>> Parameters;
  std::vector<RVL::PTrack *> Tracks;
  RVL::TRVLTimeLineRows Rows;
};

TTimeLineBench &Bench() {
  static TTimeLineBench Made;
  return Made;
}

void PaintRows(QImage &Image) {
  QPainter Painter(&Image);
  Painter.setClipRect(TimeLineBenchArea);
  TTimeLineBench &B = Bench();
  // The rectangle has the full height of all tracks, far more than the image; the clip set above
  // limits the drawing to the visible part.
  B.Rows.PaintTrackSequences(Painter, QRect(0, 0, 1200, B.Rows.NodeHeight(B.Tracks)), nullptr, -1,
                             -1, B.Tracks, 0);
}

// The glyphs that show, each where the rows put it.
void PaintVisibleGlyphs(QImage &Image) {
  QPainter Painter(&Image);
  const QImage &Glyph = RVL::TRVLTimeLineRows::KeyGlyph(false);
  const RVL::TRVLTimeLineRows &Rows = Bench().Rows;
  for (int T = 0; T * 18 < TimeLineBenchArea.height(); ++T)
    for (int K = 0; K < TimeLineBenchKeys; ++K) {
      // Seven pixels a frame, less two: key 10 lands at FFrameZeroX + 68. X only grows with K, so
      // the first key past the right edge ends the row.
      const int X = Rows.FFrameZeroX + 7 * K - 2;
      if (X >= TimeLineBenchArea.width())
        break;
      // The glyph sits two pixels below its row's top: row 3 draws at 56.
      Painter.drawImage(QPoint(X, T * 18 + 2), Glyph);
    }
}

// The image is made before the clock starts, so only the painting counts.
double MeanSecondsOfVisibleGlyphs(int Runs) {
  QImage Image(TimeLineBenchArea.size(), QImage::Format_RGB32);
  const Clock::time_point Start = Clock::now();
  for (int I = 0; I < Runs; ++I)
    PaintVisibleGlyphs(Image);
  return std::chrono::duration<double>(Clock::now() - Start).count() / Runs;
}

void BM_TimeLineRowsRepaint(benchmark::State &State) {
  QImage Image(TimeLineBenchArea.size(), QImage::Format_RGB32);
  double Seconds = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    PaintRows(Image);
    Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
  }
  const int Runs = static_cast<int>(State.iterations());
  // The glyph loop runs right after the repaints, three times or more, and both sides are means:
  // 300 against 200 microseconds gives 1.5.
  const double Ratio = (Seconds / Runs) / MeanSecondsOfVisibleGlyphs(Runs < 3 ? 3 : Runs);
  State.counters["x_glyphs"] = Ratio;
  RVLBench::ReportTarget(State, "x bare glyphs", Ratio, 2.0);
}
BENCHMARK(BM_TimeLineRowsRepaint)->Unit(benchmark::kMicrosecond);

// Times the ratio's denominator on its own, giving its absolute cost.
void BM_TimeLineVisibleGlyphs(benchmark::State &State) {
  QImage Image(TimeLineBenchArea.size(), QImage::Format_RGB32);
  for (auto _ : State)
    PaintVisibleGlyphs(Image);
}
BENCHMARK(BM_TimeLineVisibleGlyphs)->Unit(benchmark::kMicrosecond);

} // namespace
