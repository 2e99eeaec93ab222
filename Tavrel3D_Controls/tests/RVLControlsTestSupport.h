#pragma once

#include "Tavrel3D_Controls/RVLMessageBeep.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace RVL {

// Counts the beeps of refused input while it lives.
class TBeepCounter {
public:
  TBeepCounter() {
    SetMessageBeepHook([this] { ++FCount; });
  }
  ~TBeepCounter() { SetMessageBeepHook(nullptr); }
  TBeepCounter(const TBeepCounter &) = delete;
  TBeepCounter &operator=(const TBeepCounter &) = delete;
  int Count() const { return FCount; }

private:
  int FCount = 0;
};

// Whether this run stands under a locale that writes decimals with a comma (the German re-run).
inline bool ExpectDecimalComma() {
  const char *Expect = std::getenv("TAVREL_EXPECT_DECIMAL_COMMA");
  return Expect != nullptr && std::string(Expect) == "1";
}

// Lets queued events run, as the event loop would between user actions: until what was queued
// before, and what that queued in turn, has been handled.
inline void ProcessEvents() { EXPECT_TRUE(TestSupport::HandleQueued()); }

} // namespace RVL

namespace RVL {

// Writes an expression text that a test evaluates into the folder named by
// TAVREL_EXPRESSION_SEED_DIR, when it is set, as a seed for the expression fuzzer. The name comes
// from the text, so parallel runs that keep the same text write the same file.
inline void KeepAsSeed(const std::string &Text) {
  const char *Folder = std::getenv("TAVREL_EXPRESSION_SEED_DIR");
  if (Folder == nullptr || *Folder == '\0')
    return;
  std::ofstream Out(std::string(Folder) + "/" + std::to_string(std::hash<std::string>()(Text)) +
                        ".txt",
                    std::ios::binary);
  Out << Text;
}

} // namespace RVL

namespace RVL {

// Pointer events sent straight to a control, each with the buttons held while it happens (QTest's
// moves carry none), and with no double click made up from two quick presses.
inline void SendMouse(QWidget &Control, QEvent::Type Type, QPoint At, Qt::MouseButton Button,
                      Qt::MouseButtons Held) {
  QMouseEvent Event(Type, QPointF(At), QPointF(Control.mapToGlobal(At)), Button, Held,
                    Qt::NoModifier);
  QApplication::sendEvent(&Control, &Event);
}
inline void Press(QWidget &Control, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
  SendMouse(Control, QEvent::MouseButtonPress, At, Button, Button);
}
inline void Move(QWidget &Control, QPoint At, Qt::MouseButtons Held = Qt::LeftButton) {
  SendMouse(Control, QEvent::MouseMove, At, Qt::NoButton, Held);
}
inline void Release(QWidget &Control, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
  SendMouse(Control, QEvent::MouseButtonRelease, At, Button, Qt::NoButton);
}
inline void Click(QWidget &Control, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
  Press(Control, At, Button);
  Release(Control, At, Button);
}
// The focus goes to a popup: the control never sees the release of a held button.
inline void LoseFocusToPopup(QWidget &Control) {
  QFocusEvent Event(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(&Control, &Event);
}

// A shown and active window to put controls in, so that they can take the focus.
class THostWindow {
public:
  THostWindow() {
    FWindow.resize(400, 200);
    FWindow.show();
    FWindow.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&FWindow, 30000));
  }
  QWidget *operator->() { return &FWindow; }
  QWidget *Widget() { return &FWindow; }

private:
  QWidget FWindow;
};

// Counts the two change events of a control.
struct TChangeCounter {
  int Change = 0;
  int Changed = 0;
  template <class Control> void Watch(Control &Target) {
    Target.OnChange = [this](QObject *) { ++Change; };
    Target.OnChanged = [this](QObject *) { ++Changed; };
  }
  void Reset() { Change = Changed = 0; }
};

} // namespace RVL
