// The report windows' rebuild of a 20 000-entry file dependency report, then a sort by each of
// the four columns through the window's header. Beside it, the same rows built into plain
// vectors and sorted by each column with std::stable_sort over row indexes. Target: the window's
// time within 1.5 times the plain one (figure "x stable_sort", also the counter "x_stable_sort").
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Shared_Units/Form_SceneReports.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int ReportBenchEntries = 20000;
constexpr int ReportBenchModels = 500;

// Members are destroyed in reverse order: the form goes before the report and models it shows, the
// models before the scene they were given, and the application last, since Qt widgets must not
// outlive it.
struct TReportBench {
  TReportBench() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/tavrel-report-bench", 1);
    // QApplication keeps references to the count and the argument array, so both are static.
    static int Argc = 1;
    static char Name[] = "RVLReportRowsBench";
    static char *Argv[] = {Name, nullptr};
    Application = std::make_unique<QApplication>(Argc, Argv);
    // Set after the QApplication, whose constructor on Unix takes the locale from the environment
    // and could bring in a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    for (int I = 0; I < ReportBenchModels; ++I) {
      // 7919 and 500 share no factor, so each number from 0 to 499 comes up once, out of order:
      // Model0, Model419, Model338.
      Models.push_back(std::make_unique<RVL::TestDoubles::TestModel>(
          "Model" + std::to_string((I * 7919) % ReportBenchModels)));
      Models.back()->SetScene(&Scene);
    }
    for (int I = 0; I < ReportBenchEntries; ++I) {
      RVL::PFileDependencyReportEntry Entry;
      Entry.Item = Models[static_cast<std::size_t>(I % ReportBenchModels)].get();
      // Entry 4 gets item 4 and model 1; for a few, such as 0 and 750, both are the same object.
      Entry.Model = Models[static_cast<std::size_t>((I / 3) % ReportBenchModels)].get();
      // The largest product, 19999 * 104729 = 2094475271, just fits a 32-bit int; more than 20506
      // entries would overflow it. The 4099 names each come up four or five times, so this column
      // has ties.
      Entry.FileName = "maps/texture" + std::to_string((I * 104729) % 4099) + ".png";
      Entry.FileKind = I % 3 == 0 ? "image file" : (I % 3 == 1 ? "font file" : "data file");
      Report.Add(Entry);
    }
    Form = std::make_unique<RVL::TForm_FileDependencies>(nullptr);
    Form->OnLoadReport = [this](RVL::PFileDependencyReport &Into) { Into = Report; };
  }

  std::unique_ptr<QApplication> Application;
  RVL::TestDoubles::TestScene Scene;
  std::vector<std::unique_ptr<RVL::TestDoubles::TestModel>> Models;
  RVL::PFileDependencyReport Report;
  std::unique_ptr<RVL::TForm_FileDependencies> Form;
};

TReportBench &Bench() {
  static TReportBench Made;
  return Made;
}

double WindowSeconds() {
  // Fetched before the clock starts, so that the first call's setup is not timed.
  TReportBench &B = Bench();
  const auto Start = Clock::now();
  B.Form->RebuildTree();
  for (int Column = 1; Column < 4; ++Column)
    B.Form->VirtualStringTree1HeaderClick(Column);
  B.Form->VirtualStringTree1HeaderClick(0);
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

double PlainSeconds() {
  TReportBench &B = Bench();
  const auto Start = Clock::now();
  std::vector<std::string> Columns[4];
  for (const RVL::PFileDependencyReportEntry &Entry : B.Report) {
    Columns[0].push_back(Entry.Item->Interface().Caption());
    // The model's cell stays empty when the entry's model is its item.
    Columns[1].push_back(Entry.Model != Entry.Item ? Entry.Model->Interface().Caption()
                                                   : std::string());
    Columns[2].push_back(Entry.FileName);
    Columns[3].push_back(Entry.FileKind);
  }
  std::vector<std::size_t> Order(Columns[0].size());
  // Five sorts stand against the window's rebuild and four header clicks.
  for (int Column : {0, 1, 2, 3, 0}) {
    // Starting again from report order keeps ties in that order, not in the previous column's.
    std::iota(Order.begin(), Order.end(), 0);
    const std::vector<std::string> &Texts = Columns[Column];
    std::stable_sort(Order.begin(), Order.end(),
                     [&Texts](std::size_t A, std::size_t B) { return Texts[A] < Texts[B]; });
  }
  benchmark::DoNotOptimize(Order.data());
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

void BM_ReportRebuildAndSorts(benchmark::State &State) {
  double Window = 0;
  double Plain = 0;
  for (auto _ : State) {
    const double Seconds = WindowSeconds();
    Window += Seconds;
    Plain += PlainSeconds();
    // Only the window's time counts as the iteration's; the plain run enters just the ratio.
    State.SetIterationTime(Seconds);
  }
  State.counters["rows"] = static_cast<double>(Bench().Form->RowCount());
  State.counters["x_stable_sort"] = Plain > 0 ? Window / Plain : 0;
  RVLBench::ReportTarget(State, "x stable_sort", Plain > 0 ? Window / Plain : 0, 1.5);
}
BENCHMARK(BM_ReportRebuildAndSorts)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
