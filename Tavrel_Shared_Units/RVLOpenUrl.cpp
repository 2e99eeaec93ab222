/*
 * Sends an address to the hook when one is set and to QDesktopServices otherwise, never to both.
 */
#include "Tavrel_Shared_Units/RVLOpenUrl.h"

#include <QDesktopServices>
#include <QUrl>

namespace RVL {

std::function<void(const QString &Address)> &RVLOpenUrlHook() {
  // Built on the first call, so the hook can be set even while other statics are still being
  // initialised.
  static std::function<void(const QString &)> Hook;
  return Hook;
}

void RVLOpenUrl(const QString &Address) {
  if (RVLOpenUrlHook()) {
    RVLOpenUrlHook()(Address);
    return;
  }
  QDesktopServices::openUrl(QUrl(Address));
}

} // namespace RVL
