#pragma once

#include <functional>

class QObject;

namespace RVL {

// An event of the program's controls that only names its sender: OnChange, OnChanged, a button's
// click.
using TNotifyEvent = std::function<void(QObject *Sender)>;

} // namespace RVL
