// Large scenes as a user meets them: the program's own main window on an X server (Xvfb, with
// openbox managing it), its four views drawn by Mesa, driven through the commands a user gives.
// One journey runs once and every case reports one of its figures:
//  - a script of 20,000 spheres, each in a texture of its own, imported by the script editor's
//    Replace Current Scene (its progress window's "Ok" pressed as soon as the run ends) and
//    installed: installing (from "Ok" to the four views painted) takes at most 2 times the import
//    (from the command to the end of the run), and the drawn scene at most 150 MiB;
//  - the scene saved, File > New, and the saved file opened as File > Open opens it: opening (up
//    to the four views painted) takes at most 3 times the kernel's load of the same file (from a
//    heap in the state the program opens it from), and the drawn scene at most 150 MiB;
//  - after File > New, each time, at most 30 MiB;
//  - 100,000 spheres imported and installed as above, at most 600 MiB, and the window never
//    leaves events unanswered for over a second (a window that does looks hung);
//  - each import (20,000 and 100,000 spheres, through the progress window) at most 1.5 times
//    povray's parse of the same file, as povray reports it in its statistics ("Parse Time"), run
//    beside it;
//  - the same textured spheres, 20,000 and 100,000, from three kinds of script: the #while above,
//    written out one statement each, and made by a macro that a #while calls; each imported
//    three times through the progress window, each import followed by povray's parse of the
//    file, the median of the ratios at most 1.5 (the fastest and slowest reported beside it).
//    Each script is walked in a process of its own when its case runs
//    (BM_ScriptImportAgainstPovRay);
//  - closing the scene of 100,000 spheres leaves the window's events unanswered at most 0.3 s:
//    File > New, opening a small scene file over it, and the program's exit (File > Exit, the
//    window closed with the scene).
//  - the scenes users meet: the same spheres (20,000, 100,000 and 500,000) with a `camera` that
//    frames them all, which the Perspective view looks through. Each is installed after its
//    import (at most 2 times the import), opened by File > Open once saved (at most 3 times the
//    kernel's load for 20,000 and 100,000), and opened by a fresh start of the program on the
//    file (this program again, in a process of its own, starting the program's windows as
//    tavrel3d does with the file on its command line); each reports its time until the four
//    views are drawn and leaves the window's events unanswered at most 0.3 s.
//  - large groups whose members cover the view, each one union made by a #while loop: 200,000
//    and 400,000 coincident unit boxes (each covers much of the Perspective view) and a dense
//    grid of 200,000 small boxes that fills it, framed by a camera. Each is installed after its
//    import (at most 2 times the import), saved, selected, copied by Edit > Copy (from the
//    command to the views drawn, at most 1.5 times the kernel's clone of the union), pasted, the
//    pasted copy deleted, the deletion undone and redone, a light made, File > New (at most
//    30 MiB above idle once the closed scene is gone and the clipboard let go; the figure with
//    the clipboard still holding the copy is reported beside it), and the program started on the
//    saved file. Each step leaves the window manager's pings unanswered at most 0.5 s, from its
//    command to the views drawn and still. These scenes are walked only when their cases run
//    (BM_Boxes*), each on first use in a process of its own, whose idle memory they count from.
// Memory is the process's resident memory above the idle program's (the main window shown and
// painted, no scene), read once the views have painted. Times are wall-clock, as a user waits;
// the machine's load average beside them says how shared it was. A view counts as drawn once it
// has shown a frame after the change that completes its picture: where the view tells whether its
// picture is still being drawn, a frame shown with nothing left to draw; else a frame after which
// the window has shown none for half a second.
//
// "Unanswered" is measured in two ways. The window's own timer counts the longest stretch between
// its ticks. The window manager's way, from outside the program: a thread with an X connection of
// its own sends the main window _NET_WM_PING every 20 ms and times each answer, as a window
// manager does before it greys a window as not responding; the longest answer is the figure.
//
// Without TAVREL_BENCH_ON_XVFB in its environment the program runs itself on an X server of its
// own (scripts/run-under-xvfb.sh, with openbox) and hands back its exit status.
#include "bench/RVLBenchSmoke.h"
#include "bench/RVLBenchTarget.h"
#include "bench/RVLShellBenchSupport.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Parser/Form_ParserProgress.h"
#include "Tavrel_Parser/Tavrel3DParser.h"
#include "Tavrel_Text_Editor/Form_TextEditor.h"

#include <xcb/xcb.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

const int DrawnSceneCount = RVLBench::SizeForRun(20000, 200);
const int LargeSceneCount = RVLBench::SizeForRun(100000, 1000);
constexpr double InstallTarget = 2.0;
constexpr double OpenTarget = 3.0;
constexpr double DrawnSceneTargetMiB = 150.0;
constexpr double AfterNewTargetMiB = 30.0;
constexpr double LargeSceneTargetMiB = 600.0;
constexpr double FreezeTargetSeconds = 1.0;
constexpr double ImportTarget = 1.5;
constexpr double ClosingTargetSeconds = 0.3;
constexpr double UnansweredTargetSeconds = 0.3;
// The scenes users meet, framed by their camera.
const int FramedCounts[] = {RVLBench::SizeForRun(20000, 200), RVLBench::SizeForRun(100000, 1000),
                            RVLBench::SizeForRun(500000, 2000)};
// Of these, opening is held to the kernel's load (the largest only reports it).
const int FramedOpenHeldCounts[] = {FramedCounts[0], FramedCounts[1]};
// The kernel's load is the median of this many.
constexpr int KernelLoadRuns = 3;
// How long the views must stay still to count as painted, and how long a change may take at most.
constexpr std::chrono::milliseconds PaintedQuiet(500);
const std::chrono::minutes ChangeDeadline(RVLBench::SizeForRun(10, 2));

double Seconds(Clock::duration Duration) { return std::chrono::duration<double>(Duration).count(); }

// The kernel's load is timed from the heap's state in which the program opens the file: the
// allocator has given back what the last scene freed (File > New returns it, and a fresh process
// has nothing yet), so the load takes its memory from the system page by page, as the opening
// did. On a heap that still held the pages the previous load freed, the load took 0.15 s where
// it took 0.35 s from a returned heap, on a machine whose page faults are dear: that figure is
// reported beside it.
double TimedKernelLoad(const std::string &Saved, bool ReturnedHeap, std::string &Error) {
  if (ReturnedHeap)
    ::malloc_trim(0);
  RVL::PSceneFileRefusal Refusal;
  const Clock::time_point LoadStart = Clock::now();
  std::shared_ptr<RVL::PSession> Read =
      RVL::OpenSceneFile(Saved, RVL::PSceneFileReadOptions(), Refusal);
  const double Took = Seconds(Clock::now() - LoadStart);
  if (Read == nullptr)
    Error = "the kernel refused the saved scene";
  return Took;
}

// The spheres of TexturedSpheresScript (a grid 100 wide, Count / 100 high, at z = 0) with a
// camera in front that frames them all, as a user places one to see the whole scene. The views
// clip at 1000 units by default, so a camera never stands farther than 900 away: a taller grid
// gets a wider angle instead.
std::string FramedSpheresScript(int Count) {
  const double Rows = std::ceil(Count / 100.0);
  const double CentreX = 49.5, CentreY = (Rows - 1) / 2;
  const double HalfWidth = 50 * 1.05, HalfHeight = (Rows / 2 + 0.5) * 1.05;
  // povray's default camera: right 1.33, up 1, so the angle's tangent of the half height is
  // three quarters of the half width's.
  const double HalfWidthTangent = std::max(HalfWidth, HalfHeight * 4.0 / 3.0);
  const double Distance = std::min(900.0, HalfWidthTangent / std::tan(67.38 / 2 * M_PI / 180));
  const double Angle = 2 * std::atan(HalfWidthTangent / Distance) * 180 / M_PI;
  std::ostringstream Camera;
  Camera << "camera { location <" << CentreX << ", " << CentreY << ", " << -Distance
         << "> look_at <" << CentreX << ", " << CentreY << ", 0> angle " << Angle << " }\n";
  return Camera.str() + RVL::Bench::TexturedSpheresScript(Count);
}

// The process's resident memory in MiB.
double ResidentMiB() {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind("VmRSS:", 0) == 0)
      return std::stod(Line.substr(6)) / 1024.0;
  return 0;
}

// The parse time povray 3.7 reports for File (parsed alone: no display, a picture of one pixel
// thrown away), in seconds; negative when povray cannot be run.
double PovRayParseSeconds(const std::string &File) {
  const std::string Command = "povray -D +W1 +H1 '+I" + File + "' +O/dev/null 2>&1";
  FILE *Pipe = ::popen(Command.c_str(), "r");
  if (Pipe == nullptr)
    return -1;
  std::string Output;
  char Block[4096];
  std::size_t Count;
  while ((Count = std::fread(Block, 1, sizeof Block, Pipe)) > 0)
    Output.append(Block, Count);
  if (::pclose(Pipe) != 0)
    return -1;
  const std::string::size_type Parse = Output.find("Parse Time:");
  const std::string::size_type Open =
      Parse != std::string::npos ? Output.find('(', Parse) : std::string::npos;
  return Open != std::string::npos ? std::strtod(Output.c_str() + Open + 1, nullptr) : -1;
}

double LoadAverage() {
  double Load = 0;
  std::ifstream("/proc/loadavg") >> Load;
  return Load;
}

// Whether a view's picture is still out of date or being drawn in steps, for views that tell it
// (DrawingPending); a view that does not draws its whole picture in one frame.
template <typename View, typename = void> struct THasDrawingPending : std::false_type {};
template <typename View>
struct THasDrawingPending<View,
                          std::void_t<decltype(std::declval<const View &>().DrawingPending())>>
    : std::true_type {};
constexpr bool ViewsTellDrawingPending = THasDrawingPending<RVL::TRVLTavrelView>::value;

template <typename View> bool DrawingPending(const View &Shown) {
  if constexpr (THasDrawingPending<View>::value)
    return Shown.DrawingPending();
  else
    return false;
}

// The window manager's ping of one window, from an X connection of its own on a thread of its
// own: _NET_WM_PING sent every 20 ms while watching, each answer timed. The window answers from
// its event loop (Qt sends the message back to the root window), so an answer's delay is how
// long the window left its events unanswered. Pings carry numbers of this watch's own, so that
// the window manager's pings and other watches' answers are told apart.
class TPingWatch {
public:
  // Error tells why no ping can be sent: no X server, or a window that does not take pings.
  TPingWatch(std::uint32_t Window, std::string &Error) : Window(Window) {
    Connection = ::xcb_connect(nullptr, nullptr);
    if (Connection == nullptr || ::xcb_connection_has_error(Connection) != 0) {
      Error = "no connection to the X server for the ping";
      return;
    }
    WmProtocols = Atom("WM_PROTOCOLS");
    NetWmPing = Atom("_NET_WM_PING");
    if (!TakesPing()) {
      Error = "the window does not list _NET_WM_PING in its WM_PROTOCOLS";
      return;
    }
    // The window sends its answer to the root window, for the clients that select the root's
    // structure or its children's (only the window manager may redirect the children; any
    // client may be told). Qt 6.4 answers to those that select the root's own structure.
    const xcb_setup_t *Setup = ::xcb_get_setup(Connection);
    Root = ::xcb_setup_roots_iterator(Setup).data->root;
    const std::uint32_t Mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    ::xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &Mask);
    ::xcb_flush(Connection);
    Pinger = std::thread([this] { Run(); });
  }

  ~TPingWatch() {
    Quit = true;
    if (Pinger.joinable())
      Pinger.join();
    if (Connection != nullptr)
      ::xcb_disconnect(Connection);
  }

  TPingWatch(const TPingWatch &) = delete;
  TPingWatch &operator=(const TPingWatch &) = delete;

  // Starts pinging afresh: the figure counts from here.
  void Start() {
    std::lock_guard<std::mutex> Lock(Guard);
    Pending.clear();
    LongTurns.clear();
    Longest = Clock::duration::zero();
    Answers = 0;
    Sending = true;
  }

  // Stops pinging and waits for the answers still due, Pump handling the window's events
  // meanwhile when it is this process's; an answer still missing after ten seconds counts for
  // its age then. Answers the longest delay in seconds, or a negative figure when no ping was
  // ever answered (the figure would mean nothing).
  double Finish(const std::function<void()> &Pump) {
    Sending = false;
    const Clock::time_point GiveUp = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < GiveUp) {
      {
        std::lock_guard<std::mutex> Lock(Guard);
        if (Pending.empty())
          break;
      }
      if (Pump)
        Pump();
      else
        ::usleep(5000);
    }
    std::lock_guard<std::mutex> Lock(Guard);
    const Clock::time_point Now = Clock::now();
    for (const auto &[Unanswered, Sent] : Pending) {
      Longest = std::max(Longest, Now - Sent);
      if (Now - Sent > LongTurn)
        NoteLongTurn(Sent, Now);
    }
    Pending.clear();
    ReportLongTurns();
    return Answers > 0 ? Seconds(Longest) : -1;
  }

  // An answer later than this is a turn of the window's event loop worth finding.
  static constexpr std::chrono::milliseconds LongTurn{250};

private:
  xcb_atom_t Atom(const char *Name) {
    xcb_intern_atom_reply_t *Reply = ::xcb_intern_atom_reply(
        Connection,
        ::xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name),
        nullptr);
    const xcb_atom_t Made = Reply != nullptr ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(Reply);
    return Made;
  }

  bool TakesPing() {
    xcb_get_property_reply_t *Reply = ::xcb_get_property_reply(
        Connection, ::xcb_get_property(Connection, 0, Window, WmProtocols, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    bool Found = false;
    if (Reply != nullptr && Reply->format == 32) {
      const auto *Atoms = static_cast<const xcb_atom_t *>(::xcb_get_property_value(Reply));
      const int Count = ::xcb_get_property_value_length(Reply) / 4;
      Found = std::find(Atoms, Atoms + Count, NetWmPing) != Atoms + Count;
    }
    std::free(Reply);
    return Found;
  }

  // Pings sent while one turn held the window answer together: they make one stretch.
  void NoteLongTurn(Clock::time_point Sent, Clock::time_point Answered) {
    if (!LongTurns.empty() && Sent <= LongTurns.back().second) {
      LongTurns.back().second = std::max(LongTurns.back().second, Answered);
      return;
    }
    LongTurns.emplace_back(Sent, Answered);
  }

  // Each stretch over LongTurn on standard error, on the steady clock every process shares (as
  // `perf record -k CLOCK_MONOTONIC` stamps its samples), so that the samples of the window's
  // thread taken meanwhile tell what held it.
  void ReportLongTurns() {
    for (const auto &[From, To] : LongTurns)
      std::fprintf(stderr, "long turn of window %u: %.6f to %.6f s (%.3f s)\n", Window,
                   Seconds(From.time_since_epoch()), Seconds(To.time_since_epoch()),
                   Seconds(To - From));
    LongTurns.clear();
  }

  void Send() {
    xcb_client_message_event_t Ping{};
    Ping.response_type = XCB_CLIENT_MESSAGE;
    Ping.format = 32;
    Ping.window = Window;
    Ping.type = WmProtocols;
    Ping.data.data32[0] = NetWmPing;
    Ping.data.data32[1] = ++Number;
    Ping.data.data32[2] = Window;
    {
      std::lock_guard<std::mutex> Lock(Guard);
      Pending[Number] = Clock::now();
    }
    ::xcb_send_event(Connection, 0, Window, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char *>(&Ping));
    ::xcb_flush(Connection);
  }

  void Run() {
    constexpr std::chrono::milliseconds Every(20);
    Clock::time_point Next = Clock::now();
    pollfd Readable{::xcb_get_file_descriptor(Connection), POLLIN, 0};
    while (!Quit && ::xcb_connection_has_error(Connection) == 0) {
      if (Sending && Clock::now() >= Next) {
        Send();
        Next = Clock::now() + Every;
      }
      const auto Wait = std::chrono::duration_cast<std::chrono::milliseconds>(Next - Clock::now());
      ::poll(&Readable, 1,
             Sending ? static_cast<int>(std::clamp<long long>(Wait.count(), 1, 20)) : 20);
      while (xcb_generic_event_t *Event = ::xcb_poll_for_event(Connection)) {
        if ((Event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
          const auto *Answer = reinterpret_cast<const xcb_client_message_event_t *>(Event);
          if (Answer->type == WmProtocols && Answer->data.data32[0] == NetWmPing &&
              Answer->data.data32[2] == Window) {
            const Clock::time_point Now = Clock::now();
            std::lock_guard<std::mutex> Lock(Guard);
            const auto Sent = Pending.find(Answer->data.data32[1]);
            if (Sent != Pending.end()) {
              Longest = std::max(Longest, Now - Sent->second);
              if (Now - Sent->second > LongTurn)
                NoteLongTurn(Sent->second, Now);
              Pending.erase(Sent);
              ++Answers;
            }
          }
        }
        std::free(Event);
      }
    }
  }

  const std::uint32_t Window;
  xcb_connection_t *Connection = nullptr;
  xcb_window_t Root = 0;
  xcb_atom_t WmProtocols = XCB_ATOM_NONE;
  xcb_atom_t NetWmPing = XCB_ATOM_NONE;
  std::thread Pinger;
  std::atomic<bool> Quit{false};
  std::atomic<bool> Sending{false};
  // Only the pinging thread numbers pings; from high up, clear of the window manager's own.
  std::uint32_t Number = 0x40000000;
  std::mutex Guard;
  std::map<std::uint32_t, Clock::time_point> Pending;
  Clock::duration Longest = Clock::duration::zero();
  int Answers = 0;
  std::vector<std::pair<Clock::time_point, Clock::time_point>> LongTurns;
};

// Handles the events this process's windows were sent, for a ping's answer.
void PumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }

// When each of the main window's views last showed a frame, and the longest time the window left
// its events unanswered while a change was watched.
class TViewWatch {
public:
  // Counts only the frames shown while Showing holds, when given: a frame of the scene a change
  // has not yet brought is not its picture.
  explicit TViewWatch(RVL::TForm_Main &Main, std::function<bool()> Showing = {})
      : Showing(std::move(Showing)) {
    for (RVL::TRVLTavrelView *View : Main.findChildren<RVL::TRVLTavrelView *>()) {
      const std::size_t Index = Swaps.size();
      Views.push_back(View);
      Swaps.push_back(Clock::time_point());
      Complete.push_back(false);
      QObject::connect(View, &QOpenGLWidget::frameSwapped, View, [this, Index, View] {
        if (this->Showing && !this->Showing())
          return;
        Swaps[Index] = Clock::now();
        Complete[Index] = !DrawingPending(*View);
      });
    }
    QObject::connect(&Ticker, &QTimer::timeout, &Ticker, [this] {
      const Clock::time_point Now = Clock::now();
      LongestGap = std::max(LongestGap, Now - LastTick);
      LastTick = Now;
    });
  }

  std::size_t ViewCount() const { return Swaps.size(); }

  // Starts watching a change: the longest unanswered stretch counts from here.
  Clock::time_point Start() {
    LastTick = Clock::now();
    LongestGap = Clock::duration::zero();
    Ticker.start(10);
    return LastTick;
  }

  // Handles events until every view has shown a frame after Since that completes its picture
  // (with nothing left to draw where views tell it, else none shown for a while after it);
  // answers when the last such frame was shown, or nothing by the deadline.
  bool WaitPainted(Clock::time_point Since, Clock::time_point &Painted) {
    const Clock::time_point Deadline = Clock::now() + ChangeDeadline;
    while (Clock::now() < Deadline) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      const Clock::time_point Now = Clock::now();
      Clock::time_point Last = Since;
      bool All = !Swaps.empty();
      for (std::size_t Index = 0; Index < Swaps.size(); ++Index) {
        All = All && Swaps[Index] > Since;
        if (ViewsTellDrawingPending)
          All = All && Complete[Index] && !DrawingPending(*Views[Index]);
        Last = std::max(Last, Swaps[Index]);
      }
      if (All && (ViewsTellDrawingPending || Now - Last >= PaintedQuiet)) {
        Painted = Last;
        Ticker.stop();
        return true;
      }
      ::usleep(2000);
    }
    Ticker.stop();
    return false;
  }

  // Handles events until no view has anything left to draw, Busy (when given) no longer holds
  // and no view has shown a frame for a while, after a command that ended at Ended and may or may
  // not change the picture; Settled is the later of Ended and the last frame shown since Since.
  // Answers false when that did not come by the deadline.
  bool WaitSettled(Clock::time_point Since, Clock::time_point Ended, Clock::time_point &Settled,
                   const std::function<bool()> &Busy = nullptr) {
    const Clock::time_point Deadline = Clock::now() + ChangeDeadline;
    while (Clock::now() < Deadline) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      const Clock::time_point Now = Clock::now();
      if (Busy && Busy())
        Ended = Now;
      Clock::time_point Last = Ended;
      bool Pending = false;
      for (std::size_t Index = 0; Index < Swaps.size(); ++Index) {
        Pending = Pending || DrawingPending(*Views[Index]);
        if (Swaps[Index] > Since)
          Last = std::max(Last, Swaps[Index]);
      }
      if (!Pending && Now - Last >= PaintedQuiet) {
        Settled = Last;
        Ticker.stop();
        return true;
      }
      ::usleep(2000);
    }
    Ticker.stop();
    return false;
  }

  double LongestUnansweredSeconds() const { return Seconds(LongestGap); }

  // The views that showed no frame after Since, as the error of a change that never painted.
  std::string Unpainted(Clock::time_point Since) const {
    std::ostringstream Out;
    Out << "no frame from";
    for (std::size_t Index = 0; Index < Views.size(); ++Index)
      if (Swaps[Index] <= Since)
        Out << ' ' << Views[Index]->objectName().toStdString() << " ("
            << (Views[Index]->isVisible() ? "shown " : "hidden ") << Views[Index]->width() << 'x'
            << Views[Index]->height() << ')';
    const QWidget *Window = Views.empty() ? nullptr : Views.front()->window();
    if (Window != nullptr)
      Out << "; window " << (Window->isMinimized() ? "minimized" : "not minimized") << ", "
          << (Window->isActiveWindow() ? "active" : "not active");
    return Out.str();
  }

private:
  std::function<bool()> Showing;
  std::vector<const RVL::TRVLTavrelView *> Views;
  std::vector<Clock::time_point> Swaps;
  // Whether the view's last frame was shown with nothing left to draw.
  std::vector<bool> Complete;
  QTimer Ticker;
  Clock::time_point LastTick;
  Clock::duration LongestGap = Clock::duration::zero();
};

// Handles events until Window is the active window, and then for as long as a view must stay
// still to count as painted. A user gives a command in a window already shown: its mapping by the
// window manager, its first paint and the repaint of the main window it deactivated are over by
// then, and are no part of the command's time.
bool WaitActiveAndPainted(QWidget &Window) {
  const Clock::time_point Deadline = Clock::now() + std::chrono::seconds(10);
  while (!Window.isActiveWindow() && Clock::now() < Deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ::usleep(2000);
  }
  const Clock::time_point Settled = Clock::now() + PaintedQuiet;
  while (Clock::now() < Settled) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ::usleep(2000);
  }
  return Window.isActiveWindow();
}

// The user's answers: "No" to saving the scene before File > New replaces it, and the script
// editor's window shown without waiting; any other prompt is kept, as the journey's error.
class TBenchPrompts : public RVL::TRVLPromptService {
public:
  int Show(const RVL::TRVLPrompt &Prompt) override {
    if (Prompt.Buttons == RVL::TRVLPromptButtons::YesNoCancel &&
        Prompt.Text.rfind("Save changes", 0) == 0)
      return RVL::mrNo;
    if (Unexpected.empty())
      Unexpected = "the program asked \"" + Prompt.Caption + ": " + Prompt.Text + "\"";
    return RVL::mrCancel;
  }
  int ShowWindow(const RVL::TRVLPrompt &, QDialog *) override { return RVL::mrOk; }

  std::string Unexpected;
};

// Whether the scene has a render camera and the Perspective view's eye stands where it stands and
// looks where it looks, as the view shows the scene through the scene's camera.
bool LooksThroughSceneCamera(RVL::TForm_Main &Main) {
  RVL::PScene *Scene = Main.Scene();
  RVL::PCamera *Camera = Scene != nullptr ? Scene->RenderCamera() : nullptr;
  if (Camera == nullptr)
    return false;
  const int Frame = Scene->Frame();
  const RVL::TRVLCamera &Eye = Main.TavrelViewer->PerspectiveView->Camera();
  RVL::PPointTransform::PParameters &Location = Camera->Transform().Translation();
  const double Expected[2][3] = {
      {Location.X()->Value(Frame), Location.Y()->Value(Frame), Location.Z()->Value(Frame)},
      {Camera->LookAt().X().Value(Frame), Camera->LookAt().Y().Value(Frame),
       Camera->LookAt().Z().Value(Frame)}};
  for (int Axis = 0; Axis < 3; ++Axis)
    if (std::abs(Eye.FPosition[Axis] - Expected[0][Axis]) > 1e-3 ||
        std::abs(Eye.FLookAt[Axis] - Expected[1][Axis]) > 1e-3)
      return false;
  return true;
}

// The path of this program.
std::string SelfPath() {
  char Self[PATH_MAX];
  const ssize_t Length = ::readlink("/proc/self/exe", Self, sizeof Self - 1);
  if (Length <= 0)
    return std::string();
  Self[Length] = '\0';
  return Self;
}

// A pipe whose ends close at exec and lie above the descriptors a started program is handed
// (3 and 4): a child's descriptors are set up by dup2 from them, which a pipe that took 3 or 4
// itself would undo.
bool HandOverPipe(int Ends[2]) {
  int Made[2];
  if (::pipe2(Made, O_CLOEXEC) != 0)
    return false;
  for (int End = 0; End < 2; ++End) {
    Ends[End] = ::fcntl(Made[End], F_DUPFD_CLOEXEC, 10);
    ::close(Made[End]);
  }
  if (Ends[0] >= 0 && Ends[1] >= 0)
    return true;
  for (int End = 0; End < 2; ++End)
    if (Ends[End] >= 0)
      ::close(Ends[End]);
  return false;
}

// The start of the program on a file, in a process of its own: this program again, told by its
// environment to run the program's start on File (RunProgramStart) and to report on descriptor 3
// its main window ("window <id>") and the moment its four views were drawn ("drawn <steady clock
// nanoseconds>", the clock every process shares) or what went wrong ("error <text>"). It goes on
// handling events until descriptor 4 closes, so that the pings still due are answered as the
// program would answer them, and then ends. Took is from the process's start to the views
// drawn, Unanswered the window manager's ping's longest answer from the window's appearance to
// then. ThroughCamera: the Perspective view must look through the file's camera once drawn.
bool StartProgramOn(const std::string &File, double &Took, double &Unanswered, std::string &Error,
                    bool ThroughCamera = true) {
  int Report[2], Hold[2];
  if (!HandOverPipe(Report)) {
    Error = "no pipe";
    return false;
  }
  if (!HandOverPipe(Hold)) {
    ::close(Report[0]);
    ::close(Report[1]);
    Error = "no pipe";
    return false;
  }
  posix_spawn_file_actions_t Actions;
  ::posix_spawn_file_actions_init(&Actions);
  ::posix_spawn_file_actions_adddup2(&Actions, Report[1], 3);
  ::posix_spawn_file_actions_adddup2(&Actions, Hold[0], 4);
  const std::string Self = SelfPath();
  char *Arguments[] = {const_cast<char *>(Self.c_str()), nullptr};
  ::setenv("TAVREL_BENCH_START_FILE", File.c_str(), 1);
  if (!ThroughCamera)
    ::setenv("TAVREL_BENCH_START_ANY_EYE", "1", 1);
  const Clock::time_point Started = Clock::now();
  pid_t Child = 0;
  const int Spawned = ::posix_spawn(&Child, Self.c_str(), &Actions, nullptr, Arguments, environ);
  ::unsetenv("TAVREL_BENCH_START_FILE");
  ::unsetenv("TAVREL_BENCH_START_ANY_EYE");
  ::posix_spawn_file_actions_destroy(&Actions);
  ::close(Report[1]);
  ::close(Hold[0]);
  if (Spawned != 0) {
    ::close(Report[0]);
    ::close(Hold[1]);
    Error = "the program could not be started";
    return false;
  }
  std::unique_ptr<TPingWatch> Ping;
  std::string Lines;
  bool Drawn = false;
  const Clock::time_point Deadline = Clock::now() + ChangeDeadline;
  while (!Drawn && Error.empty() && Clock::now() < Deadline) {
    pollfd Readable{Report[0], POLLIN, 0};
    if (::poll(&Readable, 1, 20) > 0) {
      char Block[256];
      const ssize_t Count = ::read(Report[0], Block, sizeof Block);
      if (Count <= 0) {
        Error = "the program ended before its views were drawn";
        break;
      }
      Lines.append(Block, static_cast<std::size_t>(Count));
    }
    // This process's own window stays answered meanwhile.
    QCoreApplication::processEvents();
    for (std::string::size_type End; (End = Lines.find('\n')) != std::string::npos;) {
      const std::string Line = Lines.substr(0, End);
      Lines.erase(0, End + 1);
      if (Line.rfind("window ", 0) == 0) {
        Ping = std::make_unique<TPingWatch>(
            static_cast<std::uint32_t>(std::strtoul(Line.c_str() + 7, nullptr, 10)), Error);
        if (Error.empty())
          Ping->Start();
      } else if (Line.rfind("drawn ", 0) == 0 && Ping != nullptr) {
        const Clock::time_point At(
            std::chrono::nanoseconds(std::strtoll(Line.c_str() + 6, nullptr, 10)));
        Took = Seconds(At - Started);
        Unanswered = Ping->Finish({});
        if (Unanswered < 0)
          Error = "its main window answered no ping";
        Drawn = true;
      } else if (Line.rfind("error ", 0) == 0) {
        Error = Line.substr(6);
      }
    }
  }
  if (!Drawn && Error.empty())
    Error = "its views were not drawn in time";
  Ping.reset();
  // The program ends as it does, its scene released, before the next step.
  ::close(Hold[1]);
  if (!Drawn)
    ::kill(Child, SIGTERM);
  ::close(Report[0]);
  int Status = 0;
  if (::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
    if (Error.empty())
      Error = "the program ended with status " + std::to_string(Status);
  }
  return Error.empty();
}

// The program's start on File as tavrel3d starts with a file named on its command line (the main
// window opens it at its first activation), reported to descriptor 3 for StartProgramOn; the
// process's exit status. TAVREL_BENCH_START_ANY_EYE: the file has no camera to look through.
int RunProgramStart(const char *File) {
  FILE *Report = ::fdopen(3, "w");
  if (Report == nullptr)
    return 1;
  std::string Error;
  {
    static char Name[] = "tavrel3d";
    RVL::Bench::TShellBenchStart Start = RVL::Bench::StartShellForBench(Name, "xcb");
    TBenchPrompts Prompts;
    RVL::SetPromptService(&Prompts);
    RVL::TForm_Main &Main = *RVL::Form_Main;
    Main.CommandLine.push_back(File);
    {
      // The file opens inside the window's first activation; the views' frames before it show
      // the empty scene.
      TViewWatch Watch(
          Main, [&Main] { return Main.Scene() != nullptr && Main.Scene()->ChildCount() > 0; });
      const Clock::time_point Since = Watch.Start();
      Main.show();
      std::fprintf(Report, "window %llu\n", static_cast<unsigned long long>(Main.winId()));
      std::fflush(Report);
      Clock::time_point Drawn;
      if (!Watch.WaitPainted(Since, Drawn))
        Error = "its views were never drawn: " + Watch.Unpainted(Since);
      else if (std::getenv("TAVREL_BENCH_START_ANY_EYE") == nullptr &&
               !LooksThroughSceneCamera(Main))
        Error = "its Perspective view does not look through the scene's camera";
      else if (!Prompts.Unexpected.empty())
        Error = Prompts.Unexpected;
      if (Error.empty()) {
        std::fprintf(Report, "drawn %lld\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                Drawn.time_since_epoch())
                                                .count()));
        std::fflush(Report);
        // The window answers as the program does until the measuring side lets go.
        pollfd Released{4, POLLIN, 0};
        while (::poll(&Released, 1, 10) == 0)
          QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      }
    }
    // The windows go before the application, as the program ends them.
    delete RVL::Form_Main;
    delete RVL::Form_ObjectsTimeLine;
    RVL::Form_ObjectsTimeLine = nullptr;
    delete RVL::Form_MaterialEditor;
    RVL::Form_MaterialEditor = nullptr;
    RVL::SetPromptService(nullptr);
    Start.Application.reset();
  }
  if (!Error.empty())
    std::fprintf(Report, "error %s\n", Error.c_str());
  std::fclose(Report);
  return Error.empty() ? 0 : 1;
}

// One import through the script editor's Replace Current Scene.
struct TImportFigures {
  double ImportSeconds = 0;
  double InstallSeconds = 0;
  double LongestUnansweredSeconds = 0;
  double MiB = 0;
  double AfterNewMiB = 0;
  double NewSeconds = 0;
  double NewUnansweredSeconds = 0;
  double PovRayParseSeconds = 0;
  // The window manager's ping's longest answer, from the command to the views drawn.
  double PingUnansweredSeconds = 0;
};

// A scene framed by its camera: installed after its import, opened by File > Open and by a start
// of the program on its file; each up to the four views drawn.
struct TFramedFigures {
  TImportFigures Install;
  double OpenSeconds = 0;
  double OpenUnansweredSeconds = 0;
  double KernelLoadSeconds = 0;
  double StartSeconds = 0;
  double StartUnansweredSeconds = 0;
};

// What every walk of the window keeps: Error says what went wrong, if anything did; memory counts
// above the idle program's, the load average is read at the walk's end.
struct TWalk {
  std::string Error;
  double IdleMiB = 0;
  double Load = 0;
};

// Every figure of the journey.
struct TJourney : TWalk {
  TImportFigures Drawn;
  TImportFigures Large;
  double OpenSeconds = 0;
  double KernelLoadSeconds = 0;
  double KernelWarmLoadSeconds = 0;
  double OpenedMiB = 0;
  double AfterOpenNewMiB = 0;
  double AfterOpenNewSeconds = 0;
  // The scene of 100,000 spheres closed by opening a small file over it, and by the exit.
  double OpenOverUnansweredSeconds = 0;
  double ExitSeconds = 0;
  std::map<int, TFramedFigures> Framed;
};

// The large groups whose members cover the view: one union of boxes, all of them the same unit
// box (each covers much of the Perspective view, which looks at the origin), or a dense grid of
// small ones framed by a camera so that they fill the Perspective view.
enum TBoxesKind { bkCoincident = 0, bkGrid = 1 };

struct TBoxesScene {
  TBoxesKind Kind;
  int Count;
};
const TBoxesScene BoxesScenes[] = {{bkCoincident, RVLBench::SizeForRun(200000, 200)},
                                   {bkCoincident, RVLBench::SizeForRun(400000, 400)},
                                   {bkGrid, RVLBench::SizeForRun(200000, 200)}};

// The steps a user takes with such a group, in the journey's order: the import installed, the
// union selected, Copy, Paste (a second group as large before it), Delete of the pasted copy and
// its Undo and Redo, a new light, File > New, and the program started on the saved union.
enum TBoxesStep {
  bsInstall,
  bsSelect,
  bsCopy,
  bsPaste,
  bsDelete,
  bsUndo,
  bsRedo,
  bsLight,
  bsNew,
  bsStart,
  bsStepCount
};
const char *const BoxesStepNames[bsStepCount] = {
    "install", "select", "copy", "paste", "delete", "undo", "redo", "new_light", "new", "start"};
constexpr double BoxesAnswerSeconds = 0.5;
constexpr double BoxesCopyTarget = 1.5;

// The figures of one scene of boxes. Each step's time runs from its command to the views drawn
// and still (the closed scene released, for File > New; for the start, from the process's start);
// its unanswered figure is the window manager's ping's longest answer meanwhile.
struct TBoxesFigures : TWalk {
  TImportFigures Install;
  double StepSeconds[bsStepCount] = {};
  // Of that, the command's own call, before the views' drawing after it.
  double CommandSeconds[bsStepCount] = {};
  double Unanswered[bsStepCount] = {};
  // The kernel's own clone of the union (the median of three).
  double CloneSeconds = 0;
  double AfterNewMiB = 0;
  // The same with the clipboard still holding the copied union.
  double AfterNewClipboardMiB = 0;
};

// The script of a scene of boxes: one union of Count boxes made by a #while loop, as a user
// writes one.
std::string BoxesScript(TBoxesKind Kind, int Count) {
  std::ostringstream Out;
  // The grid's columns and rows stand as the view's sides, 4 to 3; each box 0.08 on a 0.1 pitch.
  const int Columns = static_cast<int>(std::ceil(std::sqrt(Count * 4.0 / 3.0)));
  if (Kind == bkGrid) {
    const int Rows = (Count + Columns - 1) / Columns;
    const double Width = Columns * 0.1, Height = Rows * 0.1;
    const double HalfWidthTangent = std::max(Width / 2, Height / 2 * 4.0 / 3.0);
    const double Distance = HalfWidthTangent / std::tan(67.38 / 2 * M_PI / 180);
    Out << "camera { location <" << Width / 2 << ", " << Height / 2 << ", " << -Distance
        << "> look_at <" << Width / 2 << ", " << Height / 2 << ", 0> }\n";
  }
  Out << "#declare I = 0;\nunion {\n  #while (I < " << Count << ")\n";
  if (Kind == bkCoincident)
    Out << "    box { 0, 1 }\n";
  else
    Out << "    #declare X = mod(I, " << Columns << ") * 0.1;\n"
        << "    #declare Y = div(I, " << Columns << ") * 0.1;\n"
        << "    box { <X, Y, 0>, <X + 0.08, Y + 0.08, 0.08> }\n";
  Out << "    #declare I = I + 1;\n  #end\n}\n";
  return Out.str();
}

std::string BoxesSceneName(const TBoxesScene &Scene) {
  return (Scene.Kind == bkCoincident ? "coincident" : "grid") + std::to_string(Scene.Count);
}

// The scripts of spheres whose imports through the window are held to povray's parse: the same
// textured spheres made by a #while, written out one statement each, and made by a macro that a
// #while calls.
enum TScriptKind { skWhile = 0, skLiteral = 1, skMacro = 2 };
const char *const ScriptKindNames[] = {"while", "literal", "macro"};

struct TScriptImport {
  TScriptKind Kind;
  int Count;
};
const TScriptImport ScriptImports[] = {{skWhile, DrawnSceneCount},   {skWhile, LargeSceneCount},
                                       {skLiteral, DrawnSceneCount}, {skLiteral, LargeSceneCount},
                                       {skMacro, DrawnSceneCount},   {skMacro, LargeSceneCount}};

std::string ScriptImportName(const TScriptImport &Script) {
  return ScriptKindNames[Script.Kind] + std::to_string(Script.Count);
}

std::string SpheresScriptOf(const TScriptImport &Script) {
  switch (Script.Kind) {
  case skLiteral:
    return RVL::Bench::LiteralSpheresScript(Script.Count);
  case skMacro:
    return RVL::Bench::MacroSpheresScript(Script.Count);
  case skWhile:
    break;
  }
  return RVL::Bench::TexturedSpheresScript(Script.Count);
}

// Each script is imported this many times, each import followed by povray's parse of the same
// file, so that both meet the machine in the same state.
constexpr int ScriptImportFullRuns = 3;
const int ScriptImportRuns = RVLBench::SizeForRun(ScriptImportFullRuns, 1);

// The runs of one script: the import through the progress window and povray's parse, in turn.
struct TScriptImportFigures : TWalk {
  double ImportSeconds[ScriptImportFullRuns] = {};
  double PovRaySeconds[ScriptImportFullRuns] = {};
};

class TJourneyRun {
public:
  TJourneyRun() {
    static char Name[] = "RVLMainWindowScenesBench";
    RVL::Bench::TShellBenchStart Start = RVL::Bench::StartShellForBench(Name, "xcb");
    Home = std::move(Start.Home);
    Application = std::move(Start.Application);
    RVL::SetPromptService(&Prompts);
  }

  ~TJourneyRun() {
    // The windows go before the application, as the program ends them.
    Ping.reset();
    Watch.reset();
    delete RVL::Form_Main;
    delete RVL::Form_ObjectsTimeLine;
    RVL::Form_ObjectsTimeLine = nullptr;
    delete RVL::Form_MaterialEditor;
    RVL::Form_MaterialEditor = nullptr;
    RVL::SetPromptService(nullptr);
    Application.reset();
  }

  void Run(TJourney &Figures) {
    if (Show(Figures))
      Walk(Figures);
    if (Figures.Error.empty() && !Prompts.Unexpected.empty())
      Figures.Error = Prompts.Unexpected;
  }

  void RunBoxes(const TBoxesScene &Scene, TBoxesFigures &Figures) {
    if (Show(Figures))
      WalkBoxes(Scene, Figures);
    if (Figures.Error.empty() && !Prompts.Unexpected.empty())
      Figures.Error = Prompts.Unexpected;
    if (Figures.Error.empty())
      Figures.Load = LoadAverage();
  }

  // The script's imports, each followed by povray's parse of its file and File > New.
  void RunScriptImports(const TScriptImport &Import, TScriptImportFigures &Figures) {
    if (Show(Figures))
      WalkScriptImports(Import, Figures);
    if (Figures.Error.empty() && !Prompts.Unexpected.empty())
      Figures.Error = Prompts.Unexpected;
    if (Figures.Error.empty())
      Figures.Load = LoadAverage();
  }

private:
  void WalkScriptImports(const TScriptImport &Import, TScriptImportFigures &Figures) {
    const std::string Name = ScriptImportName(Import);
    const std::string Script = Home->path().toStdString() + "/" + Name + ".pov";
    std::ofstream(Script) << SpheresScriptOf(Import);
    for (int Run = 0; Run < ScriptImportRuns; ++Run) {
      std::fprintf(stderr, "script %s: import %d\n", Name.c_str(), Run + 1);
      TImportFigures Result;
      if (!ImportScript(Script, "the script " + Name, Import.Count, false, Result, Figures))
        return;
      Figures.ImportSeconds[Run] = Result.ImportSeconds;
      Figures.PovRaySeconds[Run] = PovRayParseSeconds(Script);
      if (Figures.PovRaySeconds[Run] <= 0)
        return Fail(Figures, "povray did not parse " + Script);
      double MiB = 0, Took = 0;
      if (!New(MiB, Took, Figures))
        return;
    }
  }

  // The main window shown, once, as the program shows it (its first activation opens the
  // new-scene template), and watched from then on; Figures gets the idle program's memory.
  bool Show(TWalk &Figures) {
    if (!ShownError.empty()) {
      Fail(Figures, ShownError);
      return false;
    }
    if (Ping == nullptr) {
      RVL::TForm_Main &Main = *RVL::Form_Main;
      Watch = std::make_unique<TViewWatch>(Main);
      Clock::time_point Painted;
      const Clock::time_point Since = Watch->Start();
      if (Watch->ViewCount() != 4)
        ShownError = "the main window has " + std::to_string(Watch->ViewCount()) + " views, not 4";
      else {
        Main.show();
        if (!Watch->WaitPainted(Since, Painted))
          ShownError = "the shown main window was never painted: " + Watch->Unpainted(Since);
      }
      if (ShownError.empty()) {
        IdleMiB = ResidentMiB();
        Ping = std::make_unique<TPingWatch>(static_cast<std::uint32_t>(Main.winId()), ShownError);
      }
      if (!ShownError.empty()) {
        Ping.reset();
        Fail(Figures, ShownError);
        return false;
      }
    }
    Figures.IdleMiB = IdleMiB;
    return true;
  }

  void Walk(TJourney &Figures) {
    RVL::TForm_Main &Main = *RVL::Form_Main;
    Clock::time_point Painted, Since;

    // TAVREL_BENCH_FRAMED_ONLY walks only the framed scenes, for a profile of them.
    if (std::getenv("TAVREL_BENCH_FRAMED_ONLY") != nullptr) {
      if (WalkFramed(Figures))
        Figures.Load = LoadAverage();
      return;
    }
    const std::string Saved = Home->path().toStdString() + "/spheres.rvl";
    const std::string Small = Home->path().toStdString() + "/small.rvl";
    if (!Import(DrawnSceneCount, Figures.Drawn, Figures))
      return;
    if (!Main.SaveScene(Saved))
      return Fail(Figures, "the imported scene was not saved");
    if (!New(Figures.Drawn.AfterNewMiB, Figures.Drawn.NewSeconds, Figures))
      return;
    if (!Main.SaveScene(Small))
      return Fail(Figures, "the new scene was not saved");

    Since = Watch->Start();
    if (!Main.LoadScene(Saved, false))
      return Fail(Figures, "the saved scene was not opened");
    if (!Watch->WaitPainted(Since, Painted))
      return Fail(Figures, "opening the scene was never painted: " + Watch->Unpainted(Since));
    Figures.OpenSeconds = Seconds(Painted - Since);
    Figures.OpenedMiB = ResidentMiB() - Figures.IdleMiB;
    if (!New(Figures.AfterOpenNewMiB, Figures.AfterOpenNewSeconds, Figures))
      return;
    // From a returned heap first; the last of those leaves its freed pages for the warm ones.
    for (const bool ReturnedHeap : {true, false}) {
      std::vector<double> Loads;
      for (int Run = 0; Run < KernelLoadRuns; ++Run) {
        std::string Error;
        Loads.push_back(TimedKernelLoad(Saved, ReturnedHeap, Error));
        if (!Error.empty())
          return Fail(Figures, Error);
      }
      (ReturnedHeap ? Figures.KernelLoadSeconds : Figures.KernelWarmLoadSeconds) =
          RVLBench::Median(Loads);
    }

    const std::string LargeSaved = Home->path().toStdString() + "/large.rvl";
    if (!Import(LargeSceneCount, Figures.Large, Figures))
      return;
    if (!Main.SaveScene(LargeSaved))
      return Fail(Figures, "the large imported scene was not saved");
    if (!New(Figures.Large.AfterNewMiB, Figures.Large.NewSeconds, Figures))
      return;
    Figures.Large.NewUnansweredSeconds = Watch->LongestUnansweredSeconds();
    // The large scene again, and the small file opened over it.
    if (!Open(LargeSaved, Figures) || !Open(Small, Figures))
      return;
    Figures.OpenOverUnansweredSeconds = Watch->LongestUnansweredSeconds();
    if (!WalkFramed(Figures))
      return;
    // The large scene again, and the program's exit: the window closes with it.
    if (!Open(LargeSaved, Figures))
      return;
    auto *Exit = Main.findChild<QAction *>("MenuItem_MainMenu_Exit");
    if (Exit == nullptr)
      return Fail(Figures, "the main window has no File > Exit");
    const Clock::time_point ExitStart = Clock::now();
    Exit->trigger();
    QCoreApplication::processEvents();
    Figures.ExitSeconds = Seconds(Clock::now() - ExitStart);
    if (Main.isVisible())
      return Fail(Figures, "File > Exit left the main window open");
    Figures.Load = LoadAverage();
  }

  // File > Open of File, up to the views painted; Took, when given, gets how long that was.
  // AtStart runs once the watch has begun, before the open.
  bool Open(const std::string &File, TWalk &Figures, double *Took = nullptr,
            const std::function<void()> &AtStart = nullptr) {
    const Clock::time_point Since = Watch->Start();
    if (AtStart)
      AtStart();
    if (!RVL::Form_Main->LoadScene(File, false)) {
      Fail(Figures, "the scene " + File + " was not opened");
      return false;
    }
    Clock::time_point Painted;
    if (!Watch->WaitPainted(Since, Painted)) {
      Fail(Figures, "opening " + File + " was never painted: " + Watch->Unpainted(Since));
      return false;
    }
    if (Took != nullptr)
      *Took = Seconds(Painted - Since);
    return true;
  }

  void Fail(TWalk &Figures, const std::string &Error) { Figures.Error = Error; }

  // File > New, as the menu gives it: the memory above idle once the views have painted, and the
  // time up to then.
  bool New(double &Resident, double &Took, TWalk &Figures) {
    const Clock::time_point Since = Watch->Start();
    RVL::Form_Main->MenuItem_MainMenu_NewClick();
    Clock::time_point Painted;
    if (!Watch->WaitPainted(Since, Painted)) {
      Fail(Figures, "File > New was never painted: " + Watch->Unpainted(Since));
      return false;
    }
    // The closed scene goes between the window's events: its memory is counted once it went.
    const Clock::time_point GiveUp = Clock::now() + ChangeDeadline;
    while (RVL::Form_Main->ReleasingSessions() && Clock::now() < GiveUp)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (RVL::Form_Main->ReleasingSessions()) {
      Fail(Figures, "the closed scene was still being deleted long after File > New");
      return false;
    }
    Resident = ResidentMiB() - Figures.IdleMiB;
    Took = Seconds(Painted - Since);
    return true;
  }

  // Count spheres imported by the script editor (ImportScript); Framed puts a camera that frames
  // them all in front of them.
  bool Import(int Count, TImportFigures &Result, TWalk &Figures, bool Framed = false) {
    const std::string Script = Home->path().toStdString() + (Framed ? "/framed" : "/spheres") +
                               std::to_string(Count) + ".pov";
    std::ofstream(Script) << (Framed ? FramedSpheresScript(Count)
                                     : RVL::Bench::TexturedSpheresScript(Count));
    // The camera is a child of the scene beside the spheres.
    if (!ImportScript(Script, std::to_string(Count) + " spheres", Framed ? Count + 1 : Count,
                      Framed, Result, Figures))
      return false;
    if (!Framed)
      Result.PovRayParseSeconds = PovRayParseSeconds(Script);
    return true;
  }

  // The script imported by the script editor, whose window is shown with the script's file and
  // closed again once the views have painted the installed scene of Children top-level models
  // (What names them in errors); ThroughCamera: the Perspective view must then look through the
  // scene's camera.
  bool ImportScript(const std::string &Script, const std::string &What, int Children,
                    bool ThroughCamera, TImportFigures &Result, TWalk &Figures) {
    RVL::TForm_Main &Main = *RVL::Form_Main;
    std::string Error;
    Main.OnTextEditorShow = [&](RVL::TForm_TextEditor &Editor) {
      Editor.show();
      QCoreApplication::processEvents();
      if (Editor.TextEditorManager.Count() != 1) {
        Error = "the script editor did not open " + Script;
        return;
      }
      if (!WaitActiveAndPainted(Editor)) {
        Error = "the script editor's window never became the active window";
        return;
      }
      // The progress window's "Ok", pressed once the run ended.
      Clock::time_point Ran;
      QTimer Ok;
      QObject::connect(&Ok, &QTimer::timeout, &Editor, [&Editor, &Ran] {
        for (TForm_ParserProgress *Progress : Editor.findChildren<TForm_ParserProgress *>())
          if (Progress->isVisible() && Progress->HasRun()) {
            if (Ran == Clock::time_point())
              Ran = Clock::now();
            Progress->accept();
          }
      });
      Ok.start(10);
      const Clock::time_point Since = Watch->Start();
      Ping->Start();
      Editor.ReplaceCurrentScene();
      Ok.stop();
      Clock::time_point Painted;
      if (Ran == Clock::time_point() || Main.Scene()->ChildCount() != Children)
        Error = "the import of " + What + " did not run to its end";
      else if (!Watch->WaitPainted(Ran, Painted))
        Error = "the import of " + What + " was never painted: " + Watch->Unpainted(Ran);
      else if (ThroughCamera && !LooksThroughSceneCamera(Main))
        Error = "after the import of " + What +
                " the Perspective view does not look through the scene's camera";
      else {
        Result.ImportSeconds = Seconds(Ran - Since);
        Result.InstallSeconds = Seconds(Painted - Ran);
        Result.LongestUnansweredSeconds = Watch->LongestUnansweredSeconds();
        Result.PingUnansweredSeconds = Ping->Finish(PumpEvents);
        if (Result.PingUnansweredSeconds < 0)
          Error = "the main window answered no ping during the import of " + What;
      }
      Editor.hide();
    };
    Main.ShowTextEditor(Script);
    Main.OnTextEditorShow = nullptr;
    QCoreApplication::processEvents();
    if (!Error.empty()) {
      Fail(Figures, Error);
      return false;
    }
    Result.MiB = ResidentMiB() - Figures.IdleMiB;
    return true;
  }

  // The scenes framed by their camera, each installed, opened by File > Open and by a start of
  // the program; the scene is left empty.
  bool WalkFramed(TJourney &Figures) {
    RVL::TForm_Main &Main = *RVL::Form_Main;
    for (const int Count : FramedCounts) {
      TFramedFigures &Framed = Figures.Framed[Count];
      double MiB = 0, Took = 0;
      std::fprintf(stderr, "framed %d: import and install\n", Count);
      if (!Import(Count, Framed.Install, Figures, true))
        return false;
      const std::string Saved =
          Home->path().toStdString() + "/framed" + std::to_string(Count) + ".rvl";
      if (!Main.SaveScene(Saved)) {
        Fail(Figures, "the framed scene of " + std::to_string(Count) + " spheres was not saved");
        return false;
      }
      if (!New(MiB, Took, Figures))
        return false;

      std::fprintf(stderr, "framed %d: File > Open\n", Count);
      if (!Open(Saved, Figures, &Framed.OpenSeconds, [this] { Ping->Start(); }))
        return false;
      Framed.OpenUnansweredSeconds = Ping->Finish(PumpEvents);
      if (!LooksThroughSceneCamera(Main)) {
        Fail(Figures, "after opening " + Saved +
                          " the Perspective view does not look through the scene's camera");
        return false;
      }
      if (!New(MiB, Took, Figures))
        return false;

      // The largest scene's load is long and held to no target: once is enough.
      const bool Held = std::find(std::begin(FramedOpenHeldCounts), std::end(FramedOpenHeldCounts),
                                  Count) != std::end(FramedOpenHeldCounts);
      std::vector<double> Loads;
      for (int Run = 0; Run < (Held ? KernelLoadRuns : 1); ++Run) {
        std::string Error;
        Loads.push_back(TimedKernelLoad(Saved, true, Error));
        if (!Error.empty()) {
          Fail(Figures, Error);
          return false;
        }
      }
      Framed.KernelLoadSeconds = RVLBench::Median(Loads);

      std::string Error;
      std::fprintf(stderr, "framed %d: start on the file\n", Count);
      if (!StartProgramOn(Saved, Framed.StartSeconds, Framed.StartUnansweredSeconds, Error)) {
        Fail(Figures, "the program started on " + Saved + ": " + Error);
        return false;
      }
    }
    return true;
  }

  // One step of a scene of boxes: Command given as the user gives it, then events handled until
  // the views are drawn and still (and Busy no longer holds); the step's time and its longest
  // ping answer go to Figures.
  bool BoxesStep(TBoxesFigures &Figures, TBoxesStep Step, const std::function<void()> &Command,
                 const std::function<bool()> &Busy = nullptr) {
    std::fprintf(stderr, "boxes: %s\n", BoxesStepNames[Step]);
    const Clock::time_point Since = Watch->Start();
    Ping->Start();
    Command();
    const Clock::time_point Ended = Clock::now();
    Figures.CommandSeconds[Step] = Seconds(Ended - Since);
    Clock::time_point Settled;
    if (!Watch->WaitSettled(Since, Ended, Settled, Busy)) {
      Ping->Finish(PumpEvents);
      Fail(Figures,
           std::string("the views were still drawing long after the step ") + BoxesStepNames[Step]);
      return false;
    }
    Figures.StepSeconds[Step] = Seconds(Settled - Since);
    Figures.Unanswered[Step] = Ping->Finish(PumpEvents);
    if (Figures.Unanswered[Step] < 0) {
      Fail(Figures,
           std::string("the main window answered no ping in the step ") + BoxesStepNames[Step]);
      return false;
    }
    return true;
  }

  // Events handled until the views are drawn and still, outside any step's figures.
  bool Settle(TWalk &Figures) {
    Clock::time_point Settled;
    const Clock::time_point Since = Watch->Start();
    if (!Watch->WaitSettled(Since, Since, Settled)) {
      Fail(Figures, "the views were still drawing long after a selection");
      return false;
    }
    return true;
  }

  // The union of boxes imported and installed, saved, selected, copied (against the kernel's
  // clone), pasted, the pasted copy deleted, undone and redone, a light made, File > New, and the
  // program started on the saved file; the scene is left empty.
  void WalkBoxes(const TBoxesScene &Scene, TBoxesFigures &Figures) {
    RVL::TForm_Main &Main = *RVL::Form_Main;
    const std::string Name = BoxesSceneName(Scene);
    const std::string Script = Home->path().toStdString() + "/" + Name + ".pov";
    const std::string Saved = Home->path().toStdString() + "/" + Name + ".rvl";
    std::ofstream(Script) << BoxesScript(Scene.Kind, Scene.Count);
    const bool Framed = Scene.Kind == bkGrid;
    std::fprintf(stderr, "boxes %s: install\n", Name.c_str());
    if (!ImportScript(Script, "the union of " + Name, Framed ? 2 : 1, Framed, Figures.Install,
                      Figures))
      return;
    Figures.StepSeconds[bsInstall] = Figures.Install.InstallSeconds;
    Figures.Unanswered[bsInstall] = Figures.Install.PingUnansweredSeconds;
    // The union is the last model of the scene, after the camera.
    RVL::PModel *Union = Main.Scene()->Children(Main.Scene()->ChildCount() - 1);
    if (Union->Interface().ChildCount() != Scene.Count)
      return Fail(Figures, "the import of " + Name + " made no union of its boxes");
    if (!Main.SaveScene(Saved))
      return Fail(Figures, "the union of " + Name + " was not saved");
    if (!BoxesStep(Figures, bsSelect, [&] { Main.SelectItemNode(Union); }))
      return;
    if (!BoxesStep(Figures, bsCopy, [&] { Main.Action_CopyExecute(nullptr); }))
      return;
    std::vector<double> Clones;
    for (int Run = 0; Run < 3; ++Run) {
      // Each clone meets memory as Copy's own did: pages the program has to take from the
      // system, not the ones the clone before it just freed (that reuse made a clone a third
      // faster than the same work inside Copy).
      ::malloc_trim(0);
      const Clock::time_point Start = Clock::now();
      std::unique_ptr<RVL::PObject> Clone(Union->Interface().Clone());
      Clones.push_back(Seconds(Clock::now() - Start));
    }
    Figures.CloneSeconds = RVLBench::Median(Clones);
    // The clones' memory goes back, as the program's own releases give it back.
    ::malloc_trim(0);
    if (!BoxesStep(Figures, bsPaste, [&] { Main.Action_PasteExecute(nullptr); }))
      return;
    // The pasted copy stands before the union it was pasted at.
    RVL::PModel *Pasted = Main.Scene()->Children(Main.Scene()->ChildCount() - 2);
    if (Pasted == Union || Pasted->Interface().ChildCount() != Scene.Count)
      return Fail(Figures, "Paste of " + Name + " made no copy before the union");
    Main.SelectItemNode(Pasted);
    if (!Settle(Figures))
      return;
    if (!BoxesStep(Figures, bsDelete, [&] { Main.Action_DeleteExecute(nullptr); }) ||
        !BoxesStep(Figures, bsUndo, [&] { Main.Action_UndoExecute(nullptr); }) ||
        !BoxesStep(Figures, bsRedo, [&] { Main.Action_RedoExecute(nullptr); }) ||
        !BoxesStep(Figures, bsLight, [&] { Main.CreateObject(RVL::idLight, Main.Scene()); }))
      return;
    // As after a save: File > New asks nothing; the closed scene goes between the window's events.
    Main.UndoRedoManager.ResetModified();
    if (!BoxesStep(
            Figures, bsNew, [&] { Main.MenuItem_MainMenu_NewClick(); },
            [&] { return Main.ReleasingSessions(); }))
      return;
    // What the clipboard holds is the user's until replaced; memory after New counts without it.
    Figures.AfterNewClipboardMiB = ResidentMiB() - Figures.IdleMiB;
    Main.Clipboard.Clear();
    QCoreApplication::processEvents();
    Figures.AfterNewMiB = ResidentMiB() - Figures.IdleMiB;
    std::fprintf(stderr, "boxes %s: start on the file\n", Name.c_str());
    std::string Error;
    if (!StartProgramOn(Saved, Figures.StepSeconds[bsStart], Figures.Unanswered[bsStart], Error,
                        Framed))
      return Fail(Figures, "the program started on " + Saved + ": " + Error);
  }

  std::unique_ptr<QTemporaryDir> Home;
  std::unique_ptr<QApplication> Application;
  std::unique_ptr<TViewWatch> Watch;
  std::unique_ptr<TPingWatch> Ping;
  TBenchPrompts Prompts;
  double IdleMiB = 0;
  std::string ShownError;
};

// Held by a plain pointer, never by an object that the exit handlers destroy: when the X server
// goes, Qt's X connection (or Xlib) ends the process with exit(1) in the middle of the window's
// events, and the handlers run after Qt's own globals are gone, so windows destroyed there reach
// them. Left as they are then, the windows go with the process, as the program's do.
TJourneyRun *JourneyWindows = nullptr;

// The program's windows, made on first use; the journey and the scenes of boxes share them.
TJourneyRun &Windows() {
  if (JourneyWindows == nullptr)
    JourneyWindows = new TJourneyRun;
  return *JourneyWindows;
}

// The windows and then the application, before the program returns.
void EndWindows() {
  delete JourneyWindows;
  JourneyWindows = nullptr;
}

// The journey, run once on first use.
const TJourney &Journey() {
  static TJourney Figures = [] {
    TJourney Made;
    Windows().Run(Made);
    return Made;
  }();
  return Figures;
}

// The figures of a scene of boxes by name, as a walk in a process of its own reports them.
std::vector<std::pair<std::string, double *>> BoxesFields(TBoxesFigures &Figures) {
  std::vector<std::pair<std::string, double *>> Fields = {
      {"idle_MiB", &Figures.IdleMiB},
      {"load", &Figures.Load},
      {"import_s", &Figures.Install.ImportSeconds},
      {"install_s", &Figures.Install.InstallSeconds},
      {"install_MiB", &Figures.Install.MiB},
      {"clone_s", &Figures.CloneSeconds},
      {"after_new_MiB", &Figures.AfterNewMiB},
      {"after_new_clipboard_MiB", &Figures.AfterNewClipboardMiB}};
  for (int Step = 0; Step < bsStepCount; ++Step) {
    Fields.emplace_back(std::string("step_") + BoxesStepNames[Step] + "_s",
                        &Figures.StepSeconds[Step]);
    Fields.emplace_back(std::string("command_") + BoxesStepNames[Step] + "_s",
                        &Figures.CommandSeconds[Step]);
    Fields.emplace_back(std::string("unanswered_") + BoxesStepNames[Step] + "_s",
                        &Figures.Unanswered[Step]);
  }
  return Fields;
}

// The report of a walk in a process of its own: descriptor 3, taken before the walk, whose
// windows may open descriptors of their own.
FILE *OpenWalkReport() { return ::fdopen(3, "w"); }

// The figures of the walk written to its report (a line "name value" each, or "error <text>");
// the process's exit status.
int ReportWalk(FILE *Report, const std::string &Error,
               const std::vector<std::pair<std::string, double *>> &Fields) {
  if (Report == nullptr)
    return 1;
  if (!Error.empty())
    std::fprintf(Report, "error %s\n", Error.c_str());
  for (const auto &[Name, Value] : Fields)
    std::fprintf(Report, "%s %.9g\n", Name.c_str(), *Value);
  std::fclose(Report);
  return 0;
}

// This program again, in a process of its own with Variable set to Index, whose walk reports its
// figures as ReportWalk writes them; each one read into its field. Answers the walk's error, or
// why it gave no figures (What names it), or nothing.
std::string WalkInOwnProcess(const char *Variable, std::size_t Index, const std::string &What,
                             const std::vector<std::pair<std::string, double *>> &FieldList) {
  int Report[2];
  // Both ends above 10 and closed at exec: in a process with few descriptors open a plain pipe's
  // ends would be 3 and 4, and the copy onto 3 would replace the reading end.
  if (!HandOverPipe(Report))
    return "no pipe";
  posix_spawn_file_actions_t Actions;
  ::posix_spawn_file_actions_init(&Actions);
  ::posix_spawn_file_actions_adddup2(&Actions, Report[1], 3);
  const std::string Self = SelfPath();
  char *Arguments[] = {const_cast<char *>(Self.c_str()), nullptr};
  ::setenv(Variable, std::to_string(Index).c_str(), 1);
  pid_t Child = 0;
  const int Spawned = ::posix_spawn(&Child, Self.c_str(), &Actions, nullptr, Arguments, environ);
  ::unsetenv(Variable);
  ::posix_spawn_file_actions_destroy(&Actions);
  ::close(Report[1]);
  if (Spawned != 0) {
    ::close(Report[0]);
    return What + " could not be started";
  }
  std::string Lines;
  char Block[4096];
  for (ssize_t Count; (Count = ::read(Report[0], Block, sizeof Block)) != 0;)
    if (Count > 0)
      Lines.append(Block, static_cast<std::size_t>(Count));
    else if (errno != EINTR)
      break;
  ::close(Report[0]);
  int Status = 0;
  const bool Ended =
      ::waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
  std::map<std::string, double *> Fields;
  for (const auto &[Name, Value] : FieldList)
    Fields[Name] = Value;
  std::istringstream In(Lines);
  std::size_t Read = 0;
  std::string Error;
  for (std::string Line; std::getline(In, Line);) {
    const std::string::size_type Space = Line.find(' ');
    const std::string Name = Line.substr(0, Space);
    if (Name == "error" && Space != std::string::npos) {
      Error = Line.substr(Space + 1);
    } else if (const auto Field = Fields.find(Name);
               Field != Fields.end() && Space != std::string::npos) {
      *Field->second = std::strtod(Line.c_str() + Space + 1, nullptr);
      ++Read;
    }
  }
  if (Error.empty() && (!Ended || Read != Fields.size()))
    Error = What + " ended with status " + std::to_string(Status) + " before its figures";
  return Error;
}

// The walk of the scene of boxes BoxesScenes[Index] in this process, its figures reported as
// ReportWalk writes them; the process's exit status.
int RunBoxesWalk(std::size_t Index) {
  FILE *Report = OpenWalkReport();
  if (Report == nullptr || Index >= std::size(BoxesScenes))
    return 1;
  TBoxesFigures Figures;
  Windows().RunBoxes(BoxesScenes[Index], Figures);
  EndWindows();
  return ReportWalk(Report, Figures.Error, BoxesFields(Figures));
}

// The scene of boxes BoxesScenes[Index], walked once on first use in a process of its own (this
// program again, as RunBoxesWalk): its memory counts from an idle program's of its own, whatever
// the journey left in this one, and the journey's File > Exit closes no window it needs. A run
// that selects only some scenes walks only those.
const TBoxesFigures &Boxes(std::size_t Index) {
  static std::map<std::size_t, TBoxesFigures> Walked;
  const auto Found = Walked.find(Index);
  if (Found != Walked.end())
    return Found->second;
  TBoxesFigures &Made = Walked[Index];
  Made.Error =
      WalkInOwnProcess("TAVREL_BENCH_BOXES_SCENE", Index,
                       "the walk of " + BoxesSceneName(BoxesScenes[Index]), BoxesFields(Made));
  return Made;
}

// The scripts of spheres imported against povray's parse, ScriptImports[Index]: the figures of
// each run by name, as a walk in a process of its own reports them.
std::vector<std::pair<std::string, double *>> ScriptImportFields(TScriptImportFigures &Figures) {
  std::vector<std::pair<std::string, double *>> Fields = {{"idle_MiB", &Figures.IdleMiB},
                                                          {"load_average", &Figures.Load}};
  for (int Run = 0; Run < ScriptImportRuns; ++Run) {
    Fields.emplace_back("import_s_" + std::to_string(Run), &Figures.ImportSeconds[Run]);
    Fields.emplace_back("povray_parse_s_" + std::to_string(Run), &Figures.PovRaySeconds[Run]);
  }
  return Fields;
}

int RunScriptImportWalk(std::size_t Index) {
  FILE *Report = OpenWalkReport();
  if (Report == nullptr || Index >= std::size(ScriptImports))
    return 1;
  TScriptImportFigures Figures;
  Windows().RunScriptImports(ScriptImports[Index], Figures);
  EndWindows();
  return ReportWalk(Report, Figures.Error, ScriptImportFields(Figures));
}

// The imports of the script ScriptImports[Index], walked once on first use in a process of its
// own (this program again, as RunScriptImportWalk), so that a run of these cases alone walks no
// journey.
const TScriptImportFigures &ScriptImportsOf(std::size_t Index) {
  static std::map<std::size_t, TScriptImportFigures> Walked;
  const auto Found = Walked.find(Index);
  if (Found != Walked.end())
    return Found->second;
  TScriptImportFigures &Made = Walked[Index];
  Made.Error = WalkInOwnProcess("TAVREL_BENCH_SCRIPT_IMPORT", Index,
                                "the imports of " + ScriptImportName(ScriptImports[Index]),
                                ScriptImportFields(Made));
  return Made;
}

// Reports one figure of the journey against its target, with the figures it came from.
void Report(benchmark::State &State, const std::string &What, double Target,
            const std::function<double(const TJourney &)> &Figure,
            const std::vector<std::pair<const char *, double TJourney::*>> &Counters = {},
            const TImportFigures TJourney::*Import = nullptr) {
  const TJourney &Figures = Journey();
  for (auto _ : State) {
  }
  if (!Figures.Error.empty()) {
    State.SkipWithError(Figures.Error.c_str());
    return;
  }
  State.counters["idle_MiB"] = Figures.IdleMiB;
  State.counters["load_average"] = Figures.Load;
  for (const auto &[Name, Member] : Counters)
    State.counters[Name] = Figures.*Member;
  if (Import != nullptr) {
    const TImportFigures &Figure = Figures.*Import;
    State.counters["import_s"] = Figure.ImportSeconds;
    State.counters["install_s"] = Figure.InstallSeconds;
    State.counters["longest_unanswered_s"] = Figure.LongestUnansweredSeconds;
    State.counters["MiB_above_idle"] = Figure.MiB;
    State.counters["MiB_above_idle_after_new"] = Figure.AfterNewMiB;
    State.counters["new_s"] = Figure.NewSeconds;
  }
  RVLBench::ReportTarget(State, What, Figure(Figures), Target);
}

void BM_OpenSavedScene(benchmark::State &State) {
  Report(State, "x kernel load, open to views painted", OpenTarget,
         [](const TJourney &Figures) { return Figures.OpenSeconds / Figures.KernelLoadSeconds; },
         {{"open_s", &TJourney::OpenSeconds},
          {"kernel_load_s", &TJourney::KernelLoadSeconds},
          {"kernel_warm_load_s", &TJourney::KernelWarmLoadSeconds},
          {"MiB_above_idle", &TJourney::OpenedMiB}});
}
BENCHMARK(BM_OpenSavedScene)->Iterations(1);

void BM_OpenedSceneMemory(benchmark::State &State) {
  Report(State, "MiB above idle, opened scene drawn", DrawnSceneTargetMiB,
         [](const TJourney &Figures) { return Figures.OpenedMiB; },
         {{"open_s", &TJourney::OpenSeconds}});
}
BENCHMARK(BM_OpenedSceneMemory)->Iterations(1);

void BM_NewAfterOpenMemory(benchmark::State &State) {
  Report(State, "MiB above idle after File > New", AfterNewTargetMiB,
         [](const TJourney &Figures) { return Figures.AfterOpenNewMiB; },
         {{"new_s", &TJourney::AfterOpenNewSeconds}});
}
BENCHMARK(BM_NewAfterOpenMemory)->Iterations(1);

void BM_InstallImport(benchmark::State &State) {
  Report(
      State, "x import, install to views painted", InstallTarget,
      [](const TJourney &Figures) {
        return Figures.Drawn.InstallSeconds / Figures.Drawn.ImportSeconds;
      },
      {}, &TJourney::Drawn);
}
BENCHMARK(BM_InstallImport)->Iterations(1);

void BM_ImportedSceneMemory(benchmark::State &State) {
  Report(
      State, "MiB above idle, imported scene drawn", DrawnSceneTargetMiB,
      [](const TJourney &Figures) { return Figures.Drawn.MiB; }, {}, &TJourney::Drawn);
}
BENCHMARK(BM_ImportedSceneMemory)->Iterations(1);

void BM_NewAfterImportMemory(benchmark::State &State) {
  Report(
      State, "MiB above idle after File > New", AfterNewTargetMiB,
      [](const TJourney &Figures) { return Figures.Drawn.AfterNewMiB; }, {}, &TJourney::Drawn);
}
BENCHMARK(BM_NewAfterImportMemory)->Iterations(1);

void BM_LargeImportMemory(benchmark::State &State) {
  Report(
      State, "MiB above idle, large import drawn", LargeSceneTargetMiB,
      [](const TJourney &Figures) { return Figures.Large.MiB; }, {}, &TJourney::Large);
}
BENCHMARK(BM_LargeImportMemory)->Iterations(1);

void BM_LargeImportUnanswered(benchmark::State &State) {
  Report(
      State, "s longest unanswered, large import", FreezeTargetSeconds,
      [](const TJourney &Figures) { return Figures.Large.LongestUnansweredSeconds; }, {},
      &TJourney::Large);
}
BENCHMARK(BM_LargeImportUnanswered)->Iterations(1);

// An import through the progress window against povray's parse of the same file.
void ReportImportAgainstPovRay(benchmark::State &State, const TImportFigures TJourney::*Import) {
  Report(
      State, "x povray parse, import through the window", ImportTarget,
      [Import](const TJourney &Figures) {
        const TImportFigures &Figure = Figures.*Import;
        return Figure.PovRayParseSeconds > 0 ? Figure.ImportSeconds / Figure.PovRayParseSeconds
                                             : 1e9;
      },
      {}, Import);
  const TImportFigures &Figure = Journey().*Import;
  State.counters["povray_parse_s"] = Figure.PovRayParseSeconds;
}

void BM_ImportAgainstPovRay(benchmark::State &State) {
  ReportImportAgainstPovRay(State, &TJourney::Drawn);
}
BENCHMARK(BM_ImportAgainstPovRay)->Iterations(1);

void BM_LargeImportAgainstPovRay(benchmark::State &State) {
  ReportImportAgainstPovRay(State, &TJourney::Large);
}
BENCHMARK(BM_LargeImportAgainstPovRay)->Iterations(1);

// The cases of the scripts of spheres, one per script: the median of its runs' imports through
// the window over povray's parse of the same run, the fastest and slowest beside it.
void RegisterScriptImportCases() {
  for (std::size_t Index = 0; Index < std::size(ScriptImports); ++Index)
    benchmark::RegisterBenchmark(
        ("BM_ScriptImportAgainstPovRay/" + ScriptImportName(ScriptImports[Index])).c_str(),
        [Index](benchmark::State &State) {
          const TScriptImportFigures &Figures = ScriptImportsOf(Index);
          for (auto _ : State) {
          }
          if (!Figures.Error.empty()) {
            State.SkipWithError(Figures.Error.c_str());
            return;
          }
          std::vector<double> Ratios, Imports, Parses;
          for (int Run = 0; Run < ScriptImportRuns; ++Run) {
            Ratios.push_back(Figures.ImportSeconds[Run] / Figures.PovRaySeconds[Run]);
            Imports.push_back(Figures.ImportSeconds[Run]);
            Parses.push_back(Figures.PovRaySeconds[Run]);
          }
          State.counters["load_average"] = Figures.Load;
          State.counters["import_s"] = RVLBench::Median(Imports);
          State.counters["povray_parse_s"] = RVLBench::Median(Parses);
          State.counters["ratio_min"] = *std::min_element(Ratios.begin(), Ratios.end());
          State.counters["ratio_max"] = *std::max_element(Ratios.begin(), Ratios.end());
          RVLBench::ReportTarget(State, "x povray parse, import through the window",
                                 RVLBench::Median(Ratios), ImportTarget);
        })
        ->Iterations(1);
}

void BM_LargeSceneNewUnanswered(benchmark::State &State) {
  Report(
      State, "s unanswered, File > New after the large import", ClosingTargetSeconds,
      [](const TJourney &Figures) { return Figures.Large.NewUnansweredSeconds; }, {},
      &TJourney::Large);
}
BENCHMARK(BM_LargeSceneNewUnanswered)->Iterations(1);

void BM_OpenOverLargeSceneUnanswered(benchmark::State &State) {
  Report(State, "s unanswered, a small file opened over the large scene", ClosingTargetSeconds,
         [](const TJourney &Figures) { return Figures.OpenOverUnansweredSeconds; });
}
BENCHMARK(BM_OpenOverLargeSceneUnanswered)->Iterations(1);

void BM_ExitWithLargeScene(benchmark::State &State) {
  Report(State, "s unanswered, File > Exit with the large scene", ClosingTargetSeconds,
         [](const TJourney &Figures) { return Figures.ExitSeconds; });
}
BENCHMARK(BM_ExitWithLargeScene)->Iterations(1);

// One figure of the framed scene of State.range(0) spheres against its target, with every figure
// of that scene beside it.
void ReportFramed(benchmark::State &State, const std::string &What, double Target,
                  const std::function<double(const TFramedFigures &)> &Figure) {
  const TJourney &Figures = Journey();
  for (auto _ : State) {
  }
  if (!Figures.Error.empty()) {
    State.SkipWithError(Figures.Error.c_str());
    return;
  }
  const auto Found = Figures.Framed.find(static_cast<int>(State.range(0)));
  if (Found == Figures.Framed.end()) {
    State.SkipWithError("the journey made no figures of this scene");
    return;
  }
  const TFramedFigures &Framed = Found->second;
  State.counters["load_average"] = Figures.Load;
  State.counters["import_s"] = Framed.Install.ImportSeconds;
  State.counters["install_s"] = Framed.Install.InstallSeconds;
  State.counters["install_unanswered_s"] = Framed.Install.PingUnansweredSeconds;
  State.counters["install_timer_gap_s"] = Framed.Install.LongestUnansweredSeconds;
  State.counters["MiB_above_idle"] = Framed.Install.MiB;
  State.counters["open_s"] = Framed.OpenSeconds;
  State.counters["open_unanswered_s"] = Framed.OpenUnansweredSeconds;
  State.counters["kernel_load_s"] = Framed.KernelLoadSeconds;
  State.counters["start_s"] = Framed.StartSeconds;
  State.counters["start_unanswered_s"] = Framed.StartUnansweredSeconds;
  State.counters["start_x_kernel_load"] = Framed.StartSeconds / Framed.KernelLoadSeconds;
  RVLBench::ReportTarget(State, What, Figure(Framed), Target);
}

void FramedSizes(benchmark::internal::Benchmark *Case) {
  for (const int Count : FramedCounts)
    Case->Arg(Count);
  Case->Iterations(1);
}

void FramedOpenHeldSizes(benchmark::internal::Benchmark *Case) {
  for (const int Count : FramedOpenHeldCounts)
    Case->Arg(Count);
  Case->Iterations(1);
}

void BM_FramedInstall(benchmark::State &State) {
  ReportFramed(State, "x import, install to views drawn", InstallTarget,
               [](const TFramedFigures &Framed) {
                 return Framed.Install.InstallSeconds / Framed.Install.ImportSeconds;
               });
}
BENCHMARK(BM_FramedInstall)->Apply(FramedSizes);

void BM_FramedInstallUnanswered(benchmark::State &State) {
  ReportFramed(State, "s longest ping answer, import and install", UnansweredTargetSeconds,
               [](const TFramedFigures &Framed) { return Framed.Install.PingUnansweredSeconds; });
}
BENCHMARK(BM_FramedInstallUnanswered)->Apply(FramedSizes);

void BM_FramedOpen(benchmark::State &State) {
  ReportFramed(
      State, "x kernel load, File > Open to views drawn", OpenTarget,
      [](const TFramedFigures &Framed) { return Framed.OpenSeconds / Framed.KernelLoadSeconds; });
}
BENCHMARK(BM_FramedOpen)->Apply(FramedOpenHeldSizes);

void BM_FramedOpenUnanswered(benchmark::State &State) {
  ReportFramed(State, "s longest ping answer, File > Open", UnansweredTargetSeconds,
               [](const TFramedFigures &Framed) { return Framed.OpenUnansweredSeconds; });
}
BENCHMARK(BM_FramedOpenUnanswered)->Apply(FramedSizes);

void BM_FramedStartUnanswered(benchmark::State &State) {
  ReportFramed(State, "s longest ping answer, program started on the file", UnansweredTargetSeconds,
               [](const TFramedFigures &Framed) { return Framed.StartUnansweredSeconds; });
}
BENCHMARK(BM_FramedStartUnanswered)->Apply(FramedSizes);

// One figure of the scene of boxes BoxesScenes[Index] against its target, with the figures it
// came from.
void ReportBoxes(benchmark::State &State, std::size_t Index, const std::string &What, double Target,
                 const std::function<double(const TBoxesFigures &)> &Figure,
                 const std::vector<std::pair<const char *, double>> &Counters = {}) {
  const TBoxesFigures &Figures = Boxes(Index);
  for (auto _ : State) {
  }
  if (!Figures.Error.empty()) {
    State.SkipWithError(Figures.Error.c_str());
    return;
  }
  State.counters["load_average"] = Figures.Load;
  for (const auto &[Name, Value] : Counters)
    State.counters[Name] = Value;
  RVLBench::ReportTarget(State, What, Figure(Figures), Target);
}

// The cases of the scenes of boxes, named after the scene and the step: per scene, the
// longest ping answer of each step, Copy against the kernel's clone, install against the
// import, and the memory after File > New.
void RegisterBoxesCases() {
  for (std::size_t Index = 0; Index < std::size(BoxesScenes); ++Index) {
    const std::string Scene = BoxesSceneName(BoxesScenes[Index]);
    benchmark::RegisterBenchmark(("BM_BoxesInstall/" + Scene).c_str(), [Index](benchmark::State
                                                                                   &State) {
      const TImportFigures &Install = Boxes(Index).Install;
      ReportBoxes(State, Index, "x import, install to views drawn", InstallTarget,
                  [](const TBoxesFigures &Figures) {
                    return Figures.Install.InstallSeconds / Figures.Install.ImportSeconds;
                  },
                  {{"import_s", Install.ImportSeconds},
                   {"install_s", Install.InstallSeconds},
                   {"MiB_above_idle", Install.MiB}});
    })->Iterations(1);
    benchmark::RegisterBenchmark(("BM_BoxesCopy/" + Scene).c_str(), [Index](
                                                                        benchmark::State &State) {
      const TBoxesFigures &Figures = Boxes(Index);
      ReportBoxes(State, Index, "x kernel clone, Copy to views drawn", BoxesCopyTarget,
                  [](const TBoxesFigures &Figures) {
                    return Figures.StepSeconds[bsCopy] / Figures.CloneSeconds;
                  },
                  {{"copy_s", Figures.StepSeconds[bsCopy]},
                   {"copy_command_s", Figures.CommandSeconds[bsCopy]},
                   {"clone_s", Figures.CloneSeconds}});
    })->Iterations(1);
    benchmark::RegisterBenchmark(("BM_BoxesNewMemory/" + Scene).c_str(), [Index](benchmark::State
                                                                                     &State) {
      ReportBoxes(State, Index, "MiB above idle after File > New", AfterNewTargetMiB,
                  [](const TBoxesFigures &Figures) { return Figures.AfterNewMiB; },
                  {{"idle_MiB", Boxes(Index).IdleMiB},
                   {"MiB_above_idle_clipboard_held", Boxes(Index).AfterNewClipboardMiB}});
    })->Iterations(1);
    for (int Step = 0; Step < bsStepCount; ++Step)
      benchmark::RegisterBenchmark(
          ("BM_BoxesUnanswered/" + Scene + "/" + BoxesStepNames[Step]).c_str(),
          [Index, Step](benchmark::State &State) {
            ReportBoxes(State, Index, std::string("s longest ping answer, ") + BoxesStepNames[Step],
                        BoxesAnswerSeconds,
                        [Step](const TBoxesFigures &Figures) { return Figures.Unanswered[Step]; },
                        {{"step_s", Boxes(Index).StepSeconds[Step]},
                         {"command_s", Boxes(Index).CommandSeconds[Step]}});
          })
          ->Iterations(1);
  }
}

// --- The first start in a fresh home, and File > Open in the program so started ---------------
//
// A user's first start: the program in a home that holds nothing, Mesa's shader cache and the
// other caches empty (each repetition has its own home, so no start finds what another left).
// The start counts from the process's start until its main window answers and the program is
// idle: every view drawn, the window manager's ping answered, and the process then quiet for
// half a second (the time is that of its last busy moment). A second start in the same home
// reports beside it what the caches a first start fills are worth. The program so started then
// opens the 20,000 framed spheres by File > Open, up to the four views drawn, held to 3 times the
// kernel's load of the same file; the time until the title names the file is reported beside it.

const int FreshOpenCount = RVLBench::SizeForRun(20000, 200);
constexpr double FirstStartTargetSeconds = 1.0;
constexpr double FreshOpenTarget = 3.0;
// The fresh homes started; each start's and each open's figure is the median over them.
const int FreshStartRuns = RVLBench::SizeForRun(5, 1);
// A process counts as quiet while it uses less than this of a core.
constexpr double QuietShare = 0.05;
constexpr std::chrono::milliseconds QuietFor(500);

// The CPU time all of a process's threads have used, in seconds.
double ProcessCpuSeconds(pid_t Process) {
  std::ifstream Stat("/proc/" + std::to_string(Process) + "/stat");
  std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
  // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
  const std::string::size_type Close = Text.rfind(')');
  if (Close == std::string::npos)
    return 0;
  std::istringstream Fields(Text.substr(Close + 2));
  std::string Field;
  unsigned long long User = 0, System = 0;
  for (int Index = 0; Index < 13 && Fields >> Field; ++Index) {
    if (Index == 11)
      User = std::stoull(Field);
    else if (Index == 12)
      System = std::stoull(Field);
  }
  return static_cast<double>(User + System) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// One start of the program in Home (this program again, in a process of its own, starting the
// program's windows as tavrel3d does, with no file): how long until it answered and was idle,
// and, with Open given, how long its File > Open of Open took until the views were drawn and
// until the title named the file.
struct TFreshStart {
  double StartSeconds = 0;
  // The processor time the program's threads took until then: what the start cost it, apart from
  // the other work of the machine.
  double StartCpuSeconds = 0;
  double StartUnansweredSeconds = 0;
  double OpenSeconds = 0;
  double TitleSeconds = 0;
};

// The environment of a start in Home: its own home, settings, data and cache folders. Mesa keeps
// its shader cache in the cache folder, which it makes as it does in a user's new home; a cache
// folder named for Mesa alone is not handed on.
std::vector<std::string> FreshEnvironment(const std::string &Home) {
  const std::map<std::string, std::string> Own = {{"HOME", Home},
                                                  {"XDG_CONFIG_HOME", Home + "/.config"},
                                                  {"XDG_DATA_HOME", Home + "/.local/share"},
                                                  {"XDG_CACHE_HOME", Home + "/.cache"}};
  std::vector<std::string> Environment;
  for (char **Variable = environ; *Variable != nullptr; ++Variable) {
    const std::string Entry = *Variable;
    const std::string Name = Entry.substr(0, Entry.find('='));
    if (Own.count(Name) == 0 && Name != "MESA_SHADER_CACHE_DIR")
      Environment.push_back(Entry);
  }
  for (const auto &[Name, Value] : Own)
    Environment.push_back(Name + "=" + Value);
  Environment.push_back("TAVREL_BENCH_FRESH_START=1");
  return Environment;
}

// When a window's title (_NET_WM_NAME, as the window manager shows it) first named a text, seen
// from an X connection of this process's own: the moment the server took the title, which a
// program that sets it but leaves it unsent for a while shows late.
class TTitleWatch {
public:
  explicit TTitleWatch(std::uint32_t Window) : Window(Window) {
    Connection = ::xcb_connect(nullptr, nullptr);
    if (Connection == nullptr || ::xcb_connection_has_error(Connection) != 0)
      return;
    const char Name[] = "_NET_WM_NAME";
    xcb_intern_atom_reply_t *Reply = ::xcb_intern_atom_reply(
        Connection, ::xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr);
    if (Reply != nullptr)
      NetWmName = Reply->atom;
    std::free(Reply);
    const std::uint32_t Mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    ::xcb_change_window_attributes(Connection, Window, XCB_CW_EVENT_MASK, &Mask);
    ::xcb_flush(Connection);
  }
  ~TTitleWatch() {
    if (Connection != nullptr)
      ::xcb_disconnect(Connection);
  }
  TTitleWatch(const TTitleWatch &) = delete;
  TTitleWatch &operator=(const TTitleWatch &) = delete;

  // Takes the title's changes so far; answers when it first named Text since Watch, or nothing.
  Clock::time_point Named(const std::string &Text) {
    if (Connection == nullptr)
      return Clock::time_point();
    while (xcb_generic_event_t *Event = ::xcb_poll_for_event(Connection)) {
      if ((Event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
          reinterpret_cast<const xcb_property_notify_event_t *>(Event)->atom == NetWmName &&
          First == Clock::time_point() && Title().find(Text) != std::string::npos)
        First = Clock::now();
      std::free(Event);
    }
    return First;
  }

private:
  std::string Title() {
    xcb_get_property_reply_t *Reply = ::xcb_get_property_reply(
        Connection,
        ::xcb_get_property(Connection, 0, Window, NetWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    std::string Text;
    if (Reply != nullptr)
      Text.assign(static_cast<const char *>(::xcb_get_property_value(Reply)),
                  static_cast<std::size_t>(::xcb_get_property_value_length(Reply)));
    std::free(Reply);
    return Text;
  }

  const std::uint32_t Window;
  xcb_connection_t *Connection = nullptr;
  xcb_atom_t NetWmName = XCB_ATOM_NONE;
  Clock::time_point First;
};

bool StartFresh(const std::string &Home, const std::string &Open, TFreshStart &Figures,
                std::string &Error) {
  int Report[2], Command[2];
  if (!HandOverPipe(Report))
    return Error = "no pipe", false;
  if (!HandOverPipe(Command)) {
    ::close(Report[0]);
    ::close(Report[1]);
    return Error = "no pipe", false;
  }
  posix_spawn_file_actions_t Actions;
  ::posix_spawn_file_actions_init(&Actions);
  ::posix_spawn_file_actions_adddup2(&Actions, Report[1], 3);
  ::posix_spawn_file_actions_adddup2(&Actions, Command[0], 4);
  const std::string Self = SelfPath();
  char *Arguments[] = {const_cast<char *>(Self.c_str()), nullptr};
  // A user's home is there before the first start; nothing is in it.
  std::error_code Made;
  std::filesystem::create_directories(Home, Made);
  std::vector<std::string> Environment = FreshEnvironment(Home);
  std::vector<char *> EnvironmentPointers;
  for (std::string &Entry : Environment)
    EnvironmentPointers.push_back(Entry.data());
  EnvironmentPointers.push_back(nullptr);
  const Clock::time_point Started = Clock::now();
  pid_t Child = 0;
  const int Spawned =
      ::posix_spawn(&Child, Self.c_str(), &Actions, nullptr, Arguments, EnvironmentPointers.data());
  ::posix_spawn_file_actions_destroy(&Actions);
  ::close(Report[1]);
  ::close(Command[0]);
  if (Spawned != 0) {
    ::close(Report[0]);
    ::close(Command[1]);
    return Error = "the program could not be started", false;
  }
  std::unique_ptr<TPingWatch> Ping;
  std::unique_ptr<TTitleWatch> Title;
  const std::string Named = Open.substr(Open.rfind('/') + 1);
  std::string Lines;
  enum class TStep { Starting, Opening, Done } Step = TStep::Starting;
  Clock::time_point Drawn, LastBusy = Started, OpenSent, Opened, Titled;
  double Cpu = 0;
  Clock::time_point CpuAt = Started;
  const Clock::time_point Deadline = Clock::now() + ChangeDeadline;
  while (Step != TStep::Done && Error.empty() && Clock::now() < Deadline) {
    pollfd Readable{Report[0], POLLIN, 0};
    if (::poll(&Readable, 1, 10) > 0) {
      char Block[256];
      const ssize_t Count = ::read(Report[0], Block, sizeof Block);
      if (Count <= 0) {
        Error = "the program ended before its start was over";
        break;
      }
      Lines.append(Block, static_cast<std::size_t>(Count));
    }
    const Clock::time_point Now = Clock::now();
    const double CpuNow = ProcessCpuSeconds(Child);
    // Busy: more than the quiet share of a core since the last sample that was.
    if (CpuNow - Cpu > QuietShare * Seconds(Now - CpuAt) + 0.005) {
      LastBusy = Now;
      Cpu = CpuNow;
      CpuAt = Now;
    } else if (Now - CpuAt > QuietFor) {
      Cpu = CpuNow;
      CpuAt = Now;
    }
    if (Step == TStep::Opening && Title != nullptr)
      Titled = Title->Named(Named);
    // This process's own windows stay answered meanwhile.
    QCoreApplication::processEvents();
    for (std::string::size_type End; (End = Lines.find('\n')) != std::string::npos;) {
      const std::string Line = Lines.substr(0, End);
      Lines.erase(0, End + 1);
      const auto At = [&Line](std::size_t From) {
        return Clock::time_point(
            std::chrono::nanoseconds(std::strtoll(Line.c_str() + From, nullptr, 10)));
      };
      if (Line.rfind("window ", 0) == 0) {
        Ping = std::make_unique<TPingWatch>(
            static_cast<std::uint32_t>(std::strtoul(Line.c_str() + 7, nullptr, 10)), Error);
        if (Error.empty())
          Ping->Start();
        Title = std::make_unique<TTitleWatch>(
            static_cast<std::uint32_t>(std::strtoul(Line.c_str() + 7, nullptr, 10)));
      } else if (Line.rfind("drawn ", 0) == 0) {
        Drawn = At(6);
      } else if (Line.rfind("opened ", 0) == 0) {
        Opened = At(7);
        Step = TStep::Done;
      } else if (Line.rfind("error ", 0) == 0) {
        Error = Line.substr(6);
      }
    }
    if (Step == TStep::Starting && Drawn != Clock::time_point() && Ping != nullptr &&
        Clock::now() - std::max(LastBusy, Drawn) >= QuietFor) {
      Figures.StartSeconds = Seconds(std::max(LastBusy, Drawn) - Started);
      Figures.StartCpuSeconds = ProcessCpuSeconds(Child);
      Figures.StartUnansweredSeconds = Ping->Finish({});
      if (Figures.StartUnansweredSeconds < 0)
        Error = "its main window answered no ping";
      if (Open.empty()) {
        Step = TStep::Done;
      } else {
        Step = TStep::Opening;
        // Changes of the title before the command are not its answer.
        if (Title != nullptr)
          Title->Named(std::string(1, '\0'));
        const std::string Line = "open " + Open + "\n";
        OpenSent = Clock::now();
        if (::write(Command[1], Line.data(), Line.size()) != static_cast<ssize_t>(Line.size()))
          Error = "the program took no command";
      }
    }
  }
  if (Step != TStep::Done && Error.empty())
    Error = Step == TStep::Starting ? "it was not idle in time" : "its File > Open took too long";
  if (Error.empty() && !Open.empty()) {
    if (Title != nullptr)
      Titled = Title->Named(Named);
    Figures.OpenSeconds = Seconds(Opened - OpenSent);
    Figures.TitleSeconds = Titled != Clock::time_point() ? Seconds(Titled - OpenSent) : -1;
  }
  Ping.reset();
  // The program ends as it does, its scene released, before the next start.
  ::close(Command[1]);
  if (!Error.empty())
    ::kill(Child, SIGTERM);
  ::close(Report[0]);
  int Status = 0;
  if (::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
    if (Error.empty())
      Error = "the program ended with status " + std::to_string(Status);
  }
  return Error.empty();
}

// The program's start with no file, reported to descriptor 3 for StartFresh ("window <id>",
// "drawn <steady clock nanoseconds>"); then, for each "open <file>" line on descriptor 4, File >
// Open of the file as the menu's dialog hands it over, reported as "opened <ns>" once the four
// views are drawn, until descriptor 4 closes. The process's exit status.
int RunFreshStart() {
  FILE *Report = ::fdopen(3, "w");
  if (Report == nullptr)
    return 1;
  std::string Error;
  {
    static char Name[] = "tavrel3d";
    RVL::Bench::TShellBenchStart Start = RVL::Bench::StartShellForBench(Name, "xcb");
    TBenchPrompts Prompts;
    RVL::SetPromptService(&Prompts);
    RVL::TForm_Main &Main = *RVL::Form_Main;
    const auto Stamp = [Report](const char *What, Clock::time_point At) {
      std::fprintf(
          Report, "%s %lld\n", What,
          static_cast<long long>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(At.time_since_epoch()).count()));
      std::fflush(Report);
    };
    {
      TViewWatch Watch(Main);
      const Clock::time_point Since = Watch.Start();
      Main.show();
      std::fprintf(Report, "window %llu\n", static_cast<unsigned long long>(Main.winId()));
      std::fflush(Report);
      Clock::time_point Drawn;
      if (!Watch.WaitPainted(Since, Drawn))
        Error = "its views were never drawn: " + Watch.Unpainted(Since);
      else
        Stamp("drawn", Drawn);
      std::string Commands;
      while (Error.empty()) {
        pollfd Readable{4, POLLIN, 0};
        if (::poll(&Readable, 1, 10) == 0) {
          QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
          continue;
        }
        char Block[4096];
        const ssize_t Count = ::read(4, Block, sizeof Block);
        if (Count <= 0)
          break;
        Commands.append(Block, static_cast<std::size_t>(Count));
        for (std::string::size_type End;
             Error.empty() && (End = Commands.find('\n')) != std::string::npos;) {
          const std::string File = Commands.substr(5, End - 5);
          Commands.erase(0, End + 1);
          const Clock::time_point OpenSince = Watch.Start();
          Clock::time_point Opened;
          Main.OpenSceneFile(File);
          if (Main.windowTitle().toStdString().find(File) == std::string::npos)
            Error = "the scene " + File + " was not opened";
          else if (!Watch.WaitPainted(OpenSince, Opened))
            Error = "opening " + File + " was never painted: " + Watch.Unpainted(OpenSince);
          else if (!LooksThroughSceneCamera(Main))
            Error = "after opening " + File +
                    " the Perspective view does not look through the "
                    "scene's camera";
          if (Error.empty())
            Stamp("opened", Opened);
        }
      }
      if (Error.empty() && !Prompts.Unexpected.empty())
        Error = Prompts.Unexpected;
    }
    // The windows go before the application, as the program ends them.
    delete RVL::Form_Main;
    delete RVL::Form_ObjectsTimeLine;
    RVL::Form_ObjectsTimeLine = nullptr;
    delete RVL::Form_MaterialEditor;
    RVL::Form_MaterialEditor = nullptr;
    RVL::SetPromptService(nullptr);
    Start.Application.reset();
  }
  if (!Error.empty())
    std::fprintf(Report, "error %s\n", Error.c_str());
  std::fclose(Report);
  return Error.empty() ? 0 : 1;
}

// The framed spheres' scene file for the fresh opens, made in a process of its own with the
// program's factories (the script imported and saved as the program saves it), and the kernel's
// load of it there (the median of KernelLoadRuns, from a returned heap), reported to descriptor 3
// as "load <seconds>". The process's exit status.
int RunFramedPreparation(const std::string &Saved) {
  FILE *Report = ::fdopen(3, "w");
  if (Report == nullptr)
    return 1;
  std::string Error;
  double Load = 0;
  {
    static char Name[] = "tavrel3d";
    RVL::Bench::TShellBenchStart Start = RVL::Bench::StartShellForBench(Name);
    const std::string Script = Start.Home->path().toStdString() + "/framed.pov";
    std::ofstream(Script) << FramedSpheresScript(FreshOpenCount);
    RVL::Form_Main->MenuItem_MainMenu_NewClick();
    RVL::TRVLImporterOptions Options;
    RVL::PPovParser Parser(&Options);
    Parser.OnError = [&Error](int Line, const char *Message, const char *) {
      if (Error.empty())
        Error = "the import failed at line " + std::to_string(Line) + ": " + Message;
    };
    Parser.Parse(RVL::Form_Main->Scene(), Script.c_str(), nullptr);
    if (Error.empty() && !RVL::Form_Main->SaveScene(Saved))
      Error = "the framed scene was not saved";
    std::vector<double> Loads;
    for (int Run = 0; Error.empty() && Run < KernelLoadRuns; ++Run)
      Loads.push_back(TimedKernelLoad(Saved, true, Error));
    if (Error.empty())
      Load = RVLBench::Median(Loads);
    delete RVL::Form_Main;
    delete RVL::Form_ObjectsTimeLine;
    RVL::Form_ObjectsTimeLine = nullptr;
    delete RVL::Form_MaterialEditor;
    RVL::Form_MaterialEditor = nullptr;
    Start.Application.reset();
  }
  if (Error.empty())
    std::fprintf(Report, "load %.9f\n", Load);
  else
    std::fprintf(Report, "error %s\n", Error.c_str());
  std::fclose(Report);
  return Error.empty() ? 0 : 1;
}

// Runs RunFramedPreparation in a process of its own for Saved; its kernel load in seconds.
bool PrepareFramed(const std::string &Saved, double &Load, std::string &Error) {
  int Report[2];
  if (!HandOverPipe(Report))
    return Error = "no pipe", false;
  posix_spawn_file_actions_t Actions;
  ::posix_spawn_file_actions_init(&Actions);
  ::posix_spawn_file_actions_adddup2(&Actions, Report[1], 3);
  const std::string Self = SelfPath();
  char *Arguments[] = {const_cast<char *>(Self.c_str()), nullptr};
  ::setenv("TAVREL_BENCH_PREPARE_FRAMED", Saved.c_str(), 1);
  pid_t Child = 0;
  const int Spawned = ::posix_spawn(&Child, Self.c_str(), &Actions, nullptr, Arguments, environ);
  ::unsetenv("TAVREL_BENCH_PREPARE_FRAMED");
  ::posix_spawn_file_actions_destroy(&Actions);
  ::close(Report[1]);
  if (Spawned != 0) {
    ::close(Report[0]);
    return Error = "the preparation could not be started", false;
  }
  std::string Output;
  char Block[4096];
  for (ssize_t Count; (Count = ::read(Report[0], Block, sizeof Block)) > 0;)
    Output.append(Block, static_cast<std::size_t>(Count));
  ::close(Report[0]);
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  if (Output.rfind("load ", 0) == 0) {
    Load = std::strtod(Output.c_str() + 5, nullptr);
    return true;
  }
  Error = Output.rfind("error ", 0) == 0
              ? Output.substr(6, Output.find('\n') - 6)
              : "the preparation ended with status " + std::to_string(Status);
  return false;
}

// The figures of every fresh home: a first and a second start, each opening the framed spheres.
struct TFreshStarts {
  std::string Error;
  std::vector<TFreshStart> First, Second;
  double KernelLoadSeconds = 0;
  double Load = 0;
};

const TFreshStarts &FreshStarts() {
  static const TFreshStarts Figures = [] {
    TFreshStarts Made;
    QTemporaryDir Folder;
    const std::string Saved =
        Folder.path().toStdString() + "/framed" + std::to_string(FreshOpenCount) + ".rvl";
    if (!PrepareFramed(Saved, Made.KernelLoadSeconds, Made.Error))
      return Made;
    for (int Run = 0; Run < FreshStartRuns && Made.Error.empty(); ++Run) {
      const std::string Home = Folder.path().toStdString() + "/home" + std::to_string(Run);
      for (std::vector<TFreshStart> *Starts : {&Made.First, &Made.Second}) {
        std::fprintf(stderr, "fresh home %d: %s start\n", Run,
                     Starts == &Made.First ? "first" : "second");
        TFreshStart Start;
        if (!StartFresh(Home, Saved, Start, Made.Error)) {
          Made.Error = "the start in " + Home + ": " + Made.Error;
          break;
        }
        Starts->push_back(Start);
      }
    }
    Made.Load = LoadAverage();
    return Made;
  }();
  return Figures;
}

double FreshMedian(const std::vector<TFreshStart> &Starts, double TFreshStart::*Figure) {
  std::vector<double> Values;
  for (const TFreshStart &Start : Starts)
    Values.push_back(Start.*Figure);
  return Values.empty() ? 0 : RVLBench::Median(Values);
}

// One figure of the fresh starts against its target, with the others beside it.
void ReportFresh(benchmark::State &State, const std::string &What, double Target,
                 const std::function<double(const TFreshStarts &)> &Figure) {
  const TFreshStarts &Figures = FreshStarts();
  for (auto _ : State) {
  }
  if (!Figures.Error.empty()) {
    State.SkipWithError(Figures.Error.c_str());
    return;
  }
  std::vector<double> Starts;
  for (const TFreshStart &Start : Figures.First)
    Starts.push_back(Start.StartSeconds);
  State.counters["load_average"] = Figures.Load;
  State.counters["first_start_s"] = FreshMedian(Figures.First, &TFreshStart::StartSeconds);
  State.counters["first_start_min_s"] = *std::min_element(Starts.begin(), Starts.end());
  State.counters["first_start_max_s"] = *std::max_element(Starts.begin(), Starts.end());
  State.counters["first_start_unanswered_s"] =
      FreshMedian(Figures.First, &TFreshStart::StartUnansweredSeconds);
  State.counters["first_start_cpu_s"] = FreshMedian(Figures.First, &TFreshStart::StartCpuSeconds);
  State.counters["second_start_cpu_s"] = FreshMedian(Figures.Second, &TFreshStart::StartCpuSeconds);
  State.counters["second_start_s"] = FreshMedian(Figures.Second, &TFreshStart::StartSeconds);
  State.counters["open_s"] = FreshMedian(Figures.First, &TFreshStart::OpenSeconds);
  State.counters["open_title_s"] = FreshMedian(Figures.First, &TFreshStart::TitleSeconds);
  State.counters["second_open_s"] = FreshMedian(Figures.Second, &TFreshStart::OpenSeconds);
  State.counters["kernel_load_s"] = Figures.KernelLoadSeconds;
  RVLBench::ReportTarget(State, What, Figure(Figures), Target);
}

void BM_FirstStart(benchmark::State &State) {
  ReportFresh(State, "s first start in a fresh home, until answered and idle",
              FirstStartTargetSeconds, [](const TFreshStarts &Figures) {
                return FreshMedian(Figures.First, &TFreshStart::StartSeconds);
              });
}
BENCHMARK(BM_FirstStart)->Iterations(1);

void BM_FreshFramedOpen(benchmark::State &State) {
  ReportFresh(State, "x kernel load, File > Open after a first start to views drawn",
              FreshOpenTarget, [](const TFreshStarts &Figures) {
                return FreshMedian(Figures.First, &TFreshStart::OpenSeconds) /
                       Figures.KernelLoadSeconds;
              });
}
BENCHMARK(BM_FreshFramedOpen)->Iterations(1);

// This program again on an X server of its own with openbox; its exit status.
int RunOnOwnXServer(char **Argv) {
  std::string Self = SelfPath();
  if (Self.empty())
    return 1;
  std::vector<char *> Arguments = {const_cast<char *>("bash"),
                                   const_cast<char *>(TAVREL_XVFB_SCRIPT), Self.data()};
  for (char **Argument = Argv + 1; *Argument != nullptr; ++Argument)
    Arguments.push_back(*Argument);
  Arguments.push_back(nullptr);
  ::setenv("TAVREL_BENCH_ON_XVFB", "1", 1);
  ::setenv("TAVREL_XVFB_WM", "openbox", 1);
  // The server's guard stops a hung run, not a long one.
  ::setenv("TAVREL_XVFB_TIMEOUT", "10800", 1);
  pid_t Child = 0;
  if (::posix_spawnp(&Child, "bash", nullptr, nullptr, Arguments.data(), environ) != 0) {
    std::perror("bash");
    return 1;
  }
  int Status = 0;
  if (::waitpid(Child, &Status, 0) != Child)
    return 1;
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

} // namespace

// The windows and then the application go before the program returns: left to the destructors of
// statics, they would be destroyed after Qt's own globals, which their destructors still reach.
int main(int Argc, char **Argv) {
  if (std::getenv("TAVREL_BENCH_ON_XVFB") == nullptr)
    return RunOnOwnXServer(Argv);
  if (const char *File = std::getenv("TAVREL_BENCH_START_FILE"))
    return RunProgramStart(File);
  if (const char *Scene = std::getenv("TAVREL_BENCH_BOXES_SCENE"))
    return RunBoxesWalk(std::strtoul(Scene, nullptr, 10));
  if (const char *Script = std::getenv("TAVREL_BENCH_SCRIPT_IMPORT"))
    return RunScriptImportWalk(std::strtoul(Script, nullptr, 10));
  if (std::getenv("TAVREL_BENCH_FRESH_START") != nullptr)
    return RunFreshStart();
  if (const char *Saved = std::getenv("TAVREL_BENCH_PREPARE_FRAMED"))
    return RunFramedPreparation(Saved);
  benchmark::Initialize(&Argc, Argv);
  if (benchmark::ReportUnrecognizedArguments(Argc, Argv))
    return 1;
  RegisterBoxesCases();
  RegisterScriptImportCases();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  EndWindows();
  return 0;
}
