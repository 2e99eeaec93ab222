#pragma once

#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"

#include <QImage>

namespace RVL {

// The compressor over the program's pictures: a QImage in Format_BGR888 holds its pixels in the
// compressor's B, G, R order, so they pass without a copy.

// Compresses Image (converted to BGR888 first when it is another format) into Thumbnail.
inline bool CopyImageToThumbnailBuffer(const QImage &Image, PThumbnail *Thumbnail) {
  if (Image.isNull())
    return false;
  const QImage Pixels = Image.format() == QImage::Format_BGR888
                            ? Image
                            : Image.convertToFormat(QImage::Format_BGR888);
  return PThumbnailCompressor::ThumbnailCompressor().CopyPixelsToThumbnailBuffer(
      Pixels.constBits(), Pixels.width(), Pixels.height(), Pixels.bytesPerLine(), Thumbnail);
}

// Decodes Thumbnail into Image in place: Image must be a BGR888 picture of the stored size, and
// keeps its pixel memory (a renderer may hold on to it). False leaves Image untouched.
inline bool CopyThumbnailBufferToImage(const PThumbnail *Thumbnail, QImage &Image) {
  if (Image.format() != QImage::Format_BGR888 || Image.isNull())
    return false;
  return PThumbnailCompressor::ThumbnailCompressor().CopyThumbnailBufferToPixels(
      Thumbnail, Image.bits(), Image.width(), Image.height(), Image.bytesPerLine());
}

} // namespace RVL
