#include "Tavrel_Modeller/RVLFileOperation.h"

#include "Tavrel3D_Shared/RVLThreadCalls.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <thread>
#include <utility>

namespace RVL {

namespace {

bool IsInput(QEvent::Type Type) {
  switch (Type) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::NonClientAreaMouseButtonPress:
  case QEvent::NonClientAreaMouseButtonRelease:
  case QEvent::NonClientAreaMouseButtonDblClick:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::ShortcutOverride:
  case QEvent::Shortcut:
  case QEvent::Wheel:
  case QEvent::ContextMenu:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TabletPress:
  case QEvent::TabletRelease:
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop:
  case QEvent::Close:
    return true;
  default:
    return false;
  }
}

} // namespace

std::function<void()> TRVLFileOperation::BeforeWork;

TRVLFileOperation::TRVLFileOperation(QWidget *TakesInput)
    : FModalAtStart(QApplication::activeModalWidget()), FTakesInput(TakesInput) {
  qApp->installEventFilter(this);
}

TRVLFileOperation::~TRVLFileOperation() { qApp->removeEventFilter(this); }

bool TRVLFileOperation::eventFilter(QObject *Watched, QEvent *Event) {
  if (!IsInput(Event->type()))
    return false;
  // A window the operation opened (a question it asks) works as any modal window does.
  QWidget *Modal = QApplication::activeModalWidget();
  if (Modal != nullptr && Modal != FModalAtStart) {
    auto *Target = qobject_cast<QWidget *>(Watched);
    if (Target == nullptr || Target->window() == Modal || Modal->isAncestorOf(Target))
      return false;
  }
  if (FTakesInput != nullptr) {
    // Its native window first, then its widgets.
    auto *Target = qobject_cast<QWidget *>(Watched);
    if (Watched == FTakesInput->windowHandle() ||
        (Target != nullptr && Target->window() == FTakesInput))
      return false;
  }
  // A close request of the window system must not close the window whose scene is being read
  // or written; a close the program asks for itself goes through.
  if (Event->type() == QEvent::Close && !Event->spontaneous())
    return false;
  return true;
}

void TRVLFileOperation::Run(const std::function<void()> &Work, const std::function<void()> &Tick) {
  QEventLoop Loop;
  std::atomic<bool> Finished{false};
  const std::function<void()> Before = std::exchange(BeforeWork, nullptr);
  std::thread Worker([&] {
    if (Before)
      Before();
    Work();
    Finished = true;
    QueueCall(&Loop, [&Loop] { Loop.quit(); });
  });
  QTimer Ticker;
  // Once the work has ended, what a tick would show (a progress bar advanced, drawn with the
  // whole window's composition) is replaced as soon as the loop sees the end: such a tick only
  // keeps the window from seeing it.
  QObject::connect(&Ticker, &QTimer::timeout, &Ticker, [&] {
    if (Tick && !Finished)
      Tick();
  });
  Ticker.start(100);
  // An application told to quit meanwhile leaves the loop early: the work still ends first.
  while (!Finished) {
    Loop.exec();
    if (!Finished)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  Worker.join();
  // The loop's quit, when the application's quit came first, must not outlive it.
  QCoreApplication::removePostedEvents(&Loop);
}

void TRVLFileOperation::OnWindowThread(QObject *Window, const std::function<void()> &Call) {
  BlockingCall(Window, Call);
}

} // namespace RVL
