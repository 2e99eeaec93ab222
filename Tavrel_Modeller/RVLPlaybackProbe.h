#pragma once

#include <QString>

#include <functional>
#include <string>

namespace RVL {

class TForm_Main;

// Test builds only: drives the time line and playback of a shown main window whose scene's first
// object is animated, and logs what happened. It saves a picture of the time-line panel with the
// first track's graph expanded to Picture (when given), plays until the views changed several
// times while a 0 ms timer kept firing, stops and checks that the views show the frame on edition
// again, then plays again and closes the window while playing.
void RunPlaybackProbe(TForm_Main &Main, const std::function<void(const std::string &)> &Log,
                      const QString &Picture);

} // namespace RVL
