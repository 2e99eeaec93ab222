// The float track dialog's paint of one time-line row showing 1 000 frames of a 100 000-frame
// track (a key every 50 frames, every kind of interpolation): curve, extent labels and keys.
// Beside it, QPainter::drawPolyline of the same 1 001 curve points on the same bitmap. Target: the
// dialog's paint within 3 times the polyline's time (figure "x drawPolyline", also the counter
// "x_polyline"). The labels need the extents of the whole curve, which the
// sequence finds by walking all its keys: with a key every 10 frames that walk brings the paint
// to about 3 times the polyline.
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int FloatTrackBenchFrames = 100000;
constexpr int FloatTrackBenchVisible = 1000;
constexpr int FloatTrackBenchKeyStep = 50;
// The row starts far left of the bitmap: the visible frames lie in the middle of the track.
constexpr int FloatTrackBenchLeft = -7 * 50000;

struct TFloatTrackBench {
  TFloatTrackBench() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int Argc = 1;
    static char Name[] = "RVLFloatTrackDrawBench";
    static char *Argv[] = {Name, nullptr};
    Application = std::make_unique<QApplication>(Argc, Argv);
    Track = std::make_unique<RVL::PFloatTrack>(Info);
    auto *Sequence = new RVL::PFloatSequence();
    Track->SetSequence(Sequence);
    for (int Frame = 0; Frame < FloatTrackBenchFrames; Frame += FloatTrackBenchKeyStep) {
      auto *Key = new RVL::PFloatKey();
      Key->SetValue(100.0 * std::sin(Frame * 0.001) + (Frame % 70) * 0.1);
      Key->SetInterpolationKind(static_cast<RVL::PFloatKey::Interpolation_Kind>(
          1 + (Frame / FloatTrackBenchKeyStep) % 3));
      Sequence->InsertKey(Key, Frame);
    }
    for (int f = 50000; f <= 50000 + FloatTrackBenchVisible; ++f)
      Points.emplace_back(FloatTrackBenchLeft + 7 * f + 3,
                          static_cast<int>(36 - Sequence->GetValue(f) * 0.3));
  }

  std::unique_ptr<QApplication> Application;
  RVL::PTrackInterfaceInfo Info{RVL::PTrackInterfaceInfoInitStruct{0, nullptr, nullptr, nullptr}};
  std::unique_ptr<RVL::PFloatTrack> Track;
  std::vector<QPoint> Points;
  RVL::TRVLFloatTrackDialog Dialog;
};

TFloatTrackBench &Bench() {
  static TFloatTrackBench Made;
  return Made;
}

QImage FloatTrackBenchBitmap() {
  QImage Image(7 * FloatTrackBenchVisible, 73, QImage::Format_RGB32);
  Image.fill(Qt::white);
  return Image;
}

double MeanSecondsOfPolyline(int Runs) {
  QImage Image = FloatTrackBenchBitmap();
  QPainter Painter(&Image);
  const std::vector<QPoint> &Points = Bench().Points;
  const Clock::time_point Start = Clock::now();
  for (int I = 0; I < Runs; ++I)
    Painter.drawPolyline(Points.data(), static_cast<int>(Points.size()));
  return std::chrono::duration<double>(Clock::now() - Start).count() / Runs;
}

void BM_FloatTrackDraw(benchmark::State &State) {
  TFloatTrackBench &B = Bench();
  QImage Image = FloatTrackBenchBitmap();
  QPainter Painter(&Image);
  std::set<int> Selected{50050, 50500};
  QRect Row(FloatTrackBenchLeft, 0, 7 * FloatTrackBenchFrames, 73);
  double Seconds = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    B.Dialog.Draw(&Painter, Row, B.Track.get(), FloatTrackBenchFrames, true, &Selected);
    Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
  }
  const int Runs = static_cast<int>(State.iterations());
  const double Ratio = (Seconds / Runs) / MeanSecondsOfPolyline(Runs < 3 ? 3 : Runs);
  State.counters["x_polyline"] = Ratio;
  RVLBench::ReportTarget(State, "x drawPolyline", Ratio, 3.0);
}
BENCHMARK(BM_FloatTrackDraw)->Unit(benchmark::kMicrosecond);

void BM_FloatTrackPolyline(benchmark::State &State) {
  QImage Image = FloatTrackBenchBitmap();
  QPainter Painter(&Image);
  const std::vector<QPoint> &Points = Bench().Points;
  for (auto _ : State)
    Painter.drawPolyline(Points.data(), static_cast<int>(Points.size()));
}
BENCHMARK(BM_FloatTrackPolyline)->Unit(benchmark::kMicrosecond);

} // namespace
