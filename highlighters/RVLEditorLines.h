#pragma once

#include "highlighters/RVLHighlightersExport.h"

#include <QString>

#include <vector>

namespace RVL {

// The lines of an editor's text as a list of lines holds them: none for an empty text, no extra
// line after a final line end, a CR before the LF dropped, and each line's trailing blanks and
// tabs trimmed.
TAVREL3D_HIGHLIGHTERS_API std::vector<QString> EditorTextLines(const QString &Text);

} // namespace RVL
