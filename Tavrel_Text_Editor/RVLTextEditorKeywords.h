#pragma once

#include <vector>

namespace RVL {

// The script editor's completion list: POV-Ray's keywords and a few more, in alphabetical order
// without regard to case; three words stand twice.
const std::vector<const char *> &RVLTextEditorKeywords();

} // namespace RVL
