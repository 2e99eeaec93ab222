// The renderer host: plays POV-Ray for Windows' side of the GUI-extension interface on Linux and
// renders with Debian's povray. It records its home folder as POV-Ray's "Home" in the settings
// store, loads the extensions that pvengine.ini lists and runs until its window is closed, it
// is told to end (SIGTERM, SIGINT) or the program that started it has ended.
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_POVRay_Communicator/RVLRendererJobFolders.h"
#include "Tavrel3D_Options/RVLUserFolders.h"
#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"
#include "Tavrel3D_POVRay_Host/RVLPvengineWindow.h"
#include "Tavrel3D_Controls/RVLWindowPlacement.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = {-1, -1};

void OnEndSignal(int) {
  const char byte = 1;
  ssize_t written = write(SignalPipe[1], &byte, 1);
  (void)written;
}

} // namespace

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  // The interface version reported to the extensions: 102, or 101 when asked for.
  int version = 102;
  if (const char *asked = std::getenv("TAVREL_PVENGINE_INTERFACE"); asked != nullptr)
    version = std::atoi(asked) == 101 ? 101 : 102;

  // The temporary folders of hosts that were killed mid-render go first.
  RVL::RendererJobFolders::RemoveLeftovers();
  const std::string home = RVL::TRVLPvengineHost::HomeFolder();
  RVL::TRVLSettingsStore::WriteString("\\SOFTWARE\\POV-RAY\\v3.6\\Windows", "Home", home);

  RVL::TRVLPvengineWindow window(version);
  // The end closes the window (which stops the render and lets the extensions go) and leaves
  // every event loop, a dialog's included.
  const auto end = [&window] {
    window.close();
    QCoreApplication::exit(0);
  };
  // A host the program started ends with it: the program's end closes the lifeline.
  if (const char *lifeline = std::getenv(RVL::PvengineLifelineVariable); lifeline != nullptr) {
    const int watched = std::atoi(lifeline);
    struct stat info;
    if (watched > 2 && fstat(watched, &info) == 0 && S_ISFIFO(info.st_mode)) {
      fcntl(watched, F_SETFD, FD_CLOEXEC);
      auto *notifier = new QSocketNotifier(watched, QSocketNotifier::Read, &window);
      // Nothing is ever written to it: it becomes readable when it closes.
      QObject::connect(notifier, &QSocketNotifier::activated, &window, [notifier, end] {
        notifier->setEnabled(false);
        end();
      });
    }
    unsetenv(RVL::PvengineLifelineVariable);
  }
  // The end signals go through a pipe to the GUI thread.
  if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    auto *notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [end] {
      char byte;
      while (read(SignalPipe[0], &byte, 1) > 0) {
      }
      end();
    });
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  // The window opens where it was last closed, or the first time in the middle of the screen;
  // a place on a screen that is gone comes back onto one.
  const char *placement = "\\SOFTWARE\\POV-RAY\\v3.6\\Windows\\Placement";
  QRect saved;
  if (RVL::TRVLSettingsStore::KeyExists(placement)) {
    RVL::TRVLRegistry registry;
    registry.OpenKey(placement);
    saved = QRect(registry.ReadInt("Left", 0), registry.ReadInt("Top", 0),
                  registry.ReadInt("Width", -1), registry.ReadInt("Height", -1));
  }
  RVL::PlaceWindow(&window, saved, nullptr);
  QObject::connect(&application, &QCoreApplication::aboutToQuit, &window, [&window, placement] {
    const QRect place = window.geometry();
    RVL::TRVLRegistry registry;
    registry.OpenKey(placement);
    registry.WriteInt("Left", place.x());
    registry.WriteInt("Top", place.y());
    registry.WriteInt("Width", place.width());
    registry.WriteInt("Height", place.height());
  });
  window.show();
  window.LoadExtensions();
  application.setQuitOnLastWindowClosed(true);
  const int result = application.exec();
  window.Shutdown();
  return result;
}
