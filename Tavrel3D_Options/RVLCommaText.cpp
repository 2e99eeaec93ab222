/*
 * Converts a list of texts to one comma-separated string and back. CommaText quotes just the
 * entries that need it, and ParseCommaText scans the string once with a single position, skipping
 * blanks between entries.
 */
#include "Tavrel3D_Options/RVLCommaText.h"

namespace RVL {
namespace {

// Blanks and control characters end an unquoted entry and are skipped between entries.
bool IsSpace(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool NeedsQuotes(const std::string &entry) {
  for (char c : entry)
    if (IsSpace(c) || c == ',' || c == '"')
      return true;
  return false;
}

} // namespace

std::string CommaText(const std::vector<std::string> &entries) {
  // Without this case the list {""} would give an empty string, which ParseCommaText reads as a
  // list with no entries.
  if (entries.size() == 1 && entries[0].empty())
    return "\"\"";
  std::string text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0)
      text += ',';
    const std::string &entry = entries[i];
    if (!NeedsQuotes(entry)) {
      text += entry;
      continue;
    }
    text += '"';
    // Doubles inner quotes: a"b is written as "a""b".
    for (char c : entry) {
      if (c == '"')
        text += '"';
      text += c;
    }
    text += '"';
  }
  return text;
}

std::vector<std::string> ParseCommaText(const std::string &text) {
  std::vector<std::string> entries;
  std::size_t at = 0;
  const std::size_t size = text.size();
  while (at < size && IsSpace(text[at]))
    ++at;
  while (at < size) {
    std::string entry;
    if (text[at] == '"') {
      ++at;
      while (at < size) {
        // Two quotes in a row stand for one; a single quote closes the entry. An entry that is
        // never closed runs to the end of the text.
        if (text[at] == '"') {
          if (at + 1 < size && text[at + 1] == '"') {
            entry += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        entry += text[at++];
      }
    } else {
      while (at < size && !IsSpace(text[at]) && text[at] != ',')
        entry += text[at++];
    }
    entries.push_back(entry);
    // No separator is required after a closing quote, so "a"b gives the two entries a and b.
    while (at < size && IsSpace(text[at]))
      ++at;
    if (at < size && text[at] == ',') {
      ++at;
      while (at < size && IsSpace(text[at]))
        ++at;
      // A comma at the very end still separates: one more, empty entry.
      if (at == size)
        entries.emplace_back();
    }
  }
  return entries;
}

} // namespace RVL
