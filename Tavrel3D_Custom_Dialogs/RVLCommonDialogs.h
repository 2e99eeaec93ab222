#pragma once

// The shared windows that the main window lends to managers and dialogs, named without pulling
// in Qt: the managers stay free of it and only pass the pointers on.
class QColorDialog;
class QFontDialog;
class QFileDialog;

namespace RVL {
class TRVLImageList;
} // namespace RVL
