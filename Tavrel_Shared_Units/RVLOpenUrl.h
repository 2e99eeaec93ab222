#pragma once

#include <QString>

#include <functional>

namespace RVL {

// Hands an address (a web page, "mailto:" and an address) to the desktop, which opens it in the
// user's browser or mail program. Tests replace the desktop through the hook; while it is set,
// nothing reaches the desktop.
void RVLOpenUrl(const QString &Address);
std::function<void(const QString &Address)> &RVLOpenUrlHook();

} // namespace RVL
