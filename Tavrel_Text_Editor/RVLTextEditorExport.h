#pragma once

#include <string>

namespace RVL {

class TSynCustomHighlighter;

// A whole script as a document in which every token has its highlighter's colours and font
// style: HTML (title "Untitled", Courier New, no page background) or RTF. The text is taken as
// UTF-8 when Utf8, else one character per byte; line ends of any kind end a line.
std::string RVLExportHtml(TSynCustomHighlighter &Highlighter, const std::string &Text, bool Utf8);
std::string RVLExportRtf(TSynCustomHighlighter &Highlighter, const std::string &Text, bool Utf8);

} // namespace RVL
