#pragma once

// Round trips through the X server, and through its window manager, for the tests of windows: the
// end of a check that nothing more is coming, and the moment a window's paint is on the screen,
// where a pause of a fixed time only guesses (and a loaded machine outlasts it). On a platform
// without X (offscreen) each is a round of the program's own queued events.

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace RVL {
namespace TestSupport {

// The program's own connection to the X server; null on another platform.
inline xcb_connection_t *XConnection() {
  auto *X =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return X != nullptr ? X->connection() : nullptr;
}

inline xcb_atom_t XAtom(xcb_connection_t *Connection, const char *Name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Reply(
      xcb_intern_atom_reply(
          Connection,
          xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name),
          nullptr),
      &std::free);
  return Reply != nullptr ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Counts the program's notices of a change of one property of one window, as the program takes
// them: every event the server sent before it has been taken by then.
class TXPropertyWatch : public QAbstractNativeEventFilter {
public:
  TXPropertyWatch(WId Window, xcb_atom_t Property)
      : FWindow(static_cast<xcb_window_t>(Window)), FProperty(Property) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~TXPropertyWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  TXPropertyWatch(const TXPropertyWatch &) = delete;
  TXPropertyWatch &operator=(const TXPropertyWatch &) = delete;
  bool nativeEventFilter(const QByteArray &Type, void *Message, qintptr *) override {
    if (Type != "xcb_generic_event_t")
      return false;
    const auto *Event = static_cast<const xcb_generic_event_t *>(Message);
    if ((Event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
      const auto *Notice = static_cast<const xcb_property_notify_event_t *>(Message);
      if (Notice->window == FWindow && Notice->atom == FProperty)
        ++Seen;
    }
    return false;
  }
  int Seen = 0;

private:
  xcb_window_t FWindow;
  xcb_atom_t FProperty;
};

// Waits until the program has taken every event the X server had for it when called (exposures,
// moves, focus, what another client such as xdotool asked before it ended) and has handled what
// they queued: a property of a window of the test's own is changed, and its notice comes after
// them. False when the program did not get there within Milliseconds.
inline bool XRoundTrip(int Milliseconds = GenerousMilliseconds) {
  xcb_connection_t *Connection = XConnection();
  if (Connection == nullptr)
    return HandleQueued(2, Milliseconds);
  QWindow Probe;
  Probe.create();
  const xcb_atom_t Mark = XAtom(Connection, "_TAVREL_TEST_MARK");
  TXPropertyWatch Watch(Probe.winId(), Mark);
  const std::uint32_t Value = 1;
  xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(Probe.winId()),
                      Mark, XCB_ATOM_CARDINAL, 32, 1, &Value);
  xcb_flush(Connection);
  return WaitUntil([&Watch] { return Watch.Seen > 0; }, Milliseconds) &&
         HandleQueued(2, Milliseconds);
}

// Waits until the window manager has done everything asked of it before the call (the program's
// maps, moves and raises, and what it made of them) and the program has taken what it sent back:
// the window manager is asked to take a state that no window has off Window, a window that it
// manages, which it answers by writing the window's states again. False when that did not happen
// within Milliseconds (or there is no X server).
inline bool WindowManagerRoundTrip(WId Window, int Milliseconds = GenerousMilliseconds) {
  xcb_connection_t *Connection = XConnection();
  if (Connection == nullptr)
    return false;
  const xcb_atom_t States = XAtom(Connection, "_NET_WM_STATE");
  TXPropertyWatch Watch(Window, States);
  xcb_client_message_event_t Message{};
  Message.response_type = XCB_CLIENT_MESSAGE;
  Message.format = 32;
  Message.window = static_cast<xcb_window_t>(Window);
  Message.type = States;
  Message.data.data32[0] = 0; // _NET_WM_STATE_REMOVE
  Message.data.data32[1] = XAtom(Connection, "_TAVREL_TEST_NO_STATE");
  Message.data.data32[3] = 1; // asked by an application
  xcb_send_event(Connection, 0, xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char *>(&Message));
  xcb_flush(Connection);
  return WaitUntil([&Watch] { return Watch.Seen > 0; }, Milliseconds) &&
         HandleQueued(2, Milliseconds);
}

// Waits until the window manager has done everything asked of it for another program's managed
// top-level Window before the call, and has sent that program what it made of it (the program
// may not have taken it yet): as WindowManagerRoundTrip, over a connection of the test's own.
// False when the answer did not come within Milliseconds.
inline bool OtherProgramWindowManagerRoundTrip(std::uint32_t Window,
                                               int Milliseconds = GenerousMilliseconds) {
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> Connection(
      xcb_connect(nullptr, nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(Connection.get()) != 0)
    return false;
  xcb_connection_t *C = Connection.get();
  const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
  const std::uint32_t WindowEvents[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
  xcb_change_window_attributes(C, Window, XCB_CW_EVENT_MASK, WindowEvents);
  const xcb_atom_t States = XAtom(C, "_NET_WM_STATE");
  xcb_client_message_event_t Message{};
  Message.response_type = XCB_CLIENT_MESSAGE;
  Message.format = 32;
  Message.window = Window;
  Message.type = States;
  Message.data.data32[0] = 0; // _NET_WM_STATE_REMOVE
  Message.data.data32[1] = XAtom(C, "_TAVREL_TEST_NO_STATE");
  Message.data.data32[3] = 1;
  xcb_send_event(C, 0, Root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char *>(&Message));
  xcb_flush(C);
  QElapsedTimer Clock;
  Clock.start();
  for (;;) {
    while (xcb_generic_event_t *Event = xcb_poll_for_event(C)) {
      const auto *Notice = reinterpret_cast<const xcb_property_notify_event_t *>(Event);
      const bool Found = (Event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                         Notice->window == Window && Notice->atom == States;
      std::free(Event);
      if (Found)
        return true;
    }
    if (xcb_connection_has_error(C) != 0 || Clock.elapsed() >= Milliseconds)
      return false;
    QThread::msleep(5);
  }
}

// The screen's Area once what the windows were asked to paint is on it: after a round trip, the
// picture is grabbed until two grabs in a row agree (a paint that the toolkit put off to a timer
// lands between them). Null when they did not agree within Milliseconds.
inline QPixmap SettledScreenGrab(const QRect &Area, int Milliseconds = GenerousMilliseconds) {
  QScreen *Screen = QGuiApplication::primaryScreen();
  if (Screen == nullptr || !XRoundTrip(Milliseconds))
    return QPixmap();
  QPixmap Last = Screen->grabWindow(0, Area.x(), Area.y(), Area.width(), Area.height());
  QPixmap Settled;
  WaitUntil(
      [&] {
        if (!XRoundTrip(Milliseconds))
          return true;
        QPixmap Next = Screen->grabWindow(0, Area.x(), Area.y(), Area.width(), Area.height());
        if (Next.toImage() == Last.toImage())
          Settled = Next;
        Last = Next;
        return !Settled.isNull();
      },
      Milliseconds);
  return Settled;
}

} // namespace TestSupport
} // namespace RVL
