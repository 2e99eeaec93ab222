#pragma once

#include <string>
#include <vector>

namespace RVL {

// The one-string form in which option sets keep a list of texts (recent files, histories).
// An entry holding a blank, a control character, a comma or a double quote is written in double
// quotes with its inner quotes doubled; a list whose only entry is empty is written as "".
std::string CommaText(const std::vector<std::string> &entries);
// The reverse. Blanks and commas both separate entries; an empty run between two commas and a
// comma at the very end each give an empty entry. Never fails.
std::vector<std::string> ParseCommaText(const std::string &text);

} // namespace RVL
