#pragma once

#include <functional>

class QImage;
class QObject;

namespace RVL {

class POptical;

// A request to render previews, filled on the stack by the dialog that asks and passed by
// reference to the material editor's thumbnail renderer, which copies what it needs before it
// returns. An unset callback is skipped.
struct PRenderRequestInfo {
  // False: render Optical itself; true: every not rendered element of the collection Optical,
  // in increasing index.
  bool RenderAll = false;
  POptical *Optical = nullptr;
  // All thumbnails are done.
  std::function<void(QObject *Sender)> OnConclusionNotification;
  // A render failed or was cancelled; the renderer stops.
  std::function<void(QObject *Sender, int Code)> OnFailureNotification;
  // New pixels have arrived in Bitmap.
  std::function<void(QObject *Sender)> OnRenderProgress;
  // Before and after each thumbnail, with the element's index in the collection (-1 for a single
  // optical); setting Cancel stops the renderer.
  std::function<void(QObject *Sender, int Index, bool &Cancel)> OnBeforeRenderThumbnail;
  std::function<void(QObject *Sender, int Index, bool &Cancel)> OnAfterRenderThumbnail;
  // The target picture (Format_BGR888): the renderer renders at its size and writes its pixels in
  // place, never reallocating it, and only on the GUI thread (the render link's thread writes a
  // picture of the renderer's own), so that the requester may paint it whenever it repaints. It
  // keeps its size and format while the request runs.
  QImage *Bitmap = nullptr;
};

} // namespace RVL
