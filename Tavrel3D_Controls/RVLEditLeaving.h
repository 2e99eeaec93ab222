#pragma once

// What a number box does when the focus leaves it; shared by the boxes, private to this library.

#include "Tavrel3D_Controls/RVLMessageBeep.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace RVL {

// Deactivating the window or opening a popup menu is no leaving of the box: the event only goes
// on (PassOn hands it to QLineEdit). Otherwise Commit takes or refuses the text before the event
// goes on; a taken text fires the box's OnExit, a refused one beeps, and since the focus is still
// moving to the next control, the box takes it back once that is done.
template <typename TBox, typename TCommit, typename TPassOn>
void LeaveBox(TBox &Box, QFocusEvent *Event, const TCommit &Commit, const TPassOn &PassOn) {
  if (Event->reason() == Qt::ActiveWindowFocusReason || Event->reason() == Qt::PopupFocusReason) {
    PassOn();
    return;
  }
  const bool Taken = Commit();
  PassOn();
  if (Taken) {
    if (Box.OnExit)
      Box.OnExit(&Box);
    return;
  }
  MessageBeep();
  QLineEdit *Edit = &Box;
  const auto CanFocus = [Edit] {
    return Edit->isEnabled() && Edit->isVisible() && Edit->focusPolicy() != Qt::NoFocus;
  };
  if (CanFocus())
    QTimer::singleShot(0, Edit, [Edit, CanFocus] {
      if (CanFocus())
        Edit->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace RVL
