// The colour map editor's repaint of a map of 255 entries (the most its insert button allows):
// three bands blended per column by our own gradient fill, ticks, marker and curves. Beside it,
// QPainter filling the same bands with QLinearGradient on the same bitmap. Target: the editor's
// repaint within 2 times the painter's time (figure "x QLinearGradient", also the counter
// "x_gradient").
#include "bench/RVLBenchTarget.h"
#include "RVLColorMapDialog.h"
#include "RVLColorMapDialogForm.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int ColorMapBenchEntries = 255;

struct TColorMapBench {
  TColorMapBench() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int Argc = 1;
    static char Name[] = "RVLColorMapBench";
    static char *Argv[] = {Name, nullptr};
    Application = std::make_unique<QApplication>(Argc, Argv);
    std::setlocale(LC_NUMERIC, "C");
    Map = std::make_unique<RVL::PColorMap>(Info);
    for (int i = 0; i < ColorMapBenchEntries; ++i) {
      const float T = static_cast<float>(i) / (ColorMapBenchEntries - 1);
      Map->Entries.Add(RVL::PColorMap::PColorMapEntry(
          T, RVL::PColor(T, 1 - T, (i % 7) / 6.0f, (i % 3) / 2.0f, (i % 5) / 4.0f)));
    }
    Form = std::make_unique<RVL::TRVLColorMapDialogForm>(&Dialog);
    Form->Edit(Map.get());
  }

  std::unique_ptr<QApplication> Application;
  RVL::POpticalInterfaceInfo Info{RVL::POpticalInterfaceInfoInitStruct()};
  std::unique_ptr<RVL::PColorMap> Map;
  RVL::TRVLColorMapDialog Dialog;
  std::unique_ptr<RVL::TRVLColorMapDialogForm> Form;
};

TColorMapBench &Bench() {
  static TColorMapBench Made;
  return Made;
}

// The same three bands through QPainter and QLinearGradient, stops at the entries' positions.
void PaintWithLinearGradients(QImage &Image, const RVL::PColorMap &Map) {
  const int W = Image.width(), H = Image.height();
  QPainter Painter(&Image);
  const auto Band = [&](int Top, int Bottom, const std::function<QColor(const RVL::PColor &)> &Of) {
    QLinearGradient Gradient(0, 0, W, 0);
    for (int i = 0; i < Map.Entries.Count(); ++i) {
      const RVL::PColorMap::PColorMapEntry E = Map.Entries.Entry(i);
      Gradient.setColorAt(E.Position(), Of(E.Color));
    }
    Painter.fillRect(QRect(0, Top, W, Bottom - Top), Gradient);
  };
  Band(5, H - 60,
       [](const RVL::PColor &C) { return QColor::fromRgbF(C.Red(), C.Green(), C.Blue()); });
  Band(H - 50, H - 30,
       [](const RVL::PColor &C) { return QColor::fromRgbF(C.Filter(), C.Filter(), C.Filter()); });
  Band(H - 20, H, [](const RVL::PColor &C) {
    return QColor::fromRgbF(C.Transmit(), C.Transmit(), C.Transmit());
  });
}

double MeanSecondsOfLinearGradients(int Runs) {
  QImage Image(370, 145, QImage::Format_RGB888);
  const Clock::time_point Start = Clock::now();
  for (int I = 0; I < Runs; ++I)
    PaintWithLinearGradients(Image, *Bench().Map);
  return std::chrono::duration<double>(Clock::now() - Start).count() / Runs;
}

void BM_ColorMapRepaintBitmap(benchmark::State &State) {
  RVL::TRVLColorMapDialogForm &Form = *Bench().Form;
  double Seconds = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    Form.RepaintBitmap();
    Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
  }
  const int Runs = static_cast<int>(State.iterations());
  const double Ratio = (Seconds / Runs) / MeanSecondsOfLinearGradients(Runs < 3 ? 3 : Runs);
  State.counters["x_gradient"] = Ratio;
  RVLBench::ReportTarget(State, "x QLinearGradient", Ratio, 2.0);
}
BENCHMARK(BM_ColorMapRepaintBitmap)->Unit(benchmark::kMicrosecond);

void BM_ColorMapLinearGradients(benchmark::State &State) {
  QImage Image(370, 145, QImage::Format_RGB888);
  for (auto _ : State)
    PaintWithLinearGradients(Image, *Bench().Map);
}
BENCHMARK(BM_ColorMapLinearGradients)->Unit(benchmark::kMicrosecond);

} // namespace
