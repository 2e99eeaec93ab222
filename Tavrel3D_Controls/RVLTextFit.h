#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QSize>

class QWidget;

namespace RVL {

// The room a label, check box or radio button needs to show its whole text in its present font;
// an empty size for other widgets, for labels that show a picture or wrap their text, and for
// empty captions.
TAVREL3D_CONTROLS_API QSize TextRoom(const QWidget *Control);

// Whether the control shows less than its whole text (see TextRoom).
TAVREL3D_CONTROLS_API bool TextClipped(const QWidget *Control);

// Forms drawn at fixed pixel positions keep their designed places, but no caption is cut by a
// larger system font: every label, check box and radio button that Form holds outside a layout
// and that is narrower than its text grows, first into the free room beside it (towards its
// field for a label that ends at one, else to its right), and for what is still missing its
// container widens at that place: what lies right of it moves right by as much and what spans the
// place grows with it. Containers widen in their own container the same way, up to Form, whose
// minimum width then keeps the room (and Form's container, placed by hand too, widens with it).
// A caption lower than its text grows about its middle. Running it again changes nothing; Form
// is fitted again by itself when a caption's text or the font changes later.
TAVREL3D_CONTROLS_API void FitControlsToText(QWidget *Form);

} // namespace RVL
