/*
 * Builds each exception's text once, at construction, and hands it out through what(). PException
 * and PFilerException both pass file, line and message through ExceptionText, and their overloads
 * taking a C string first turn a null message into an empty one. Changing the public fields
 * afterwards does not alter the text.
 */
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

namespace RVL {

// The arguments "src/io/A.cpp", 12 and "bad" give "PException: 'bad'. File: A.cpp. Line: 12". A
// name without a separator is used whole.
std::string ExceptionText(const std::string &file, int line, const std::string &message) {
  const std::string::size_type separator = file.find_last_of("/\\:");
  const std::string unit = separator == std::string::npos ? file : file.substr(separator + 1);
  return "PException: '" + message + "'. File: " + unit + ". Line: " + std::to_string(line);
}

PException::PException(const char *file, int line, const char *message)
    : PException(file, line, std::string(message ? message : "")) {}

// FText is declared after File, so File is already set when the text is built from it.
PException::PException(const char *file, int line, const std::string &message)
    : File(file ? file : ""), Message(message), Line(line),
      FText(ExceptionText(File, line, message)) {}

PException::PException(const PException &rhs) = default;

PException::~PException() = default;

// The pointer leads into FText, so it must not be used after this exception object is gone.
const char *PException::what() const noexcept { return FText.c_str(); }

PFilerException::PFilerException(const char *file, int line, const char *message,
                                 std::uint32_t chunkRead, std::uint32_t chunkExpected,
                                 std::uint32_t persistentId)
    : PFilerException(file, line, std::string(message ? message : ""), chunkRead, chunkExpected,
                      persistentId) {}

PFilerException::PFilerException(const char *file, int line, const std::string &message,
                                 std::uint32_t chunkRead, std::uint32_t chunkExpected,
                                 std::uint32_t persistentId)
    : File(file ? file : ""), Message(message), Line(line), ChunkRead(chunkRead),
      ChunkExpected(chunkExpected), PersistentId(persistentId),
      FText(ExceptionText(File, line, message)) {}

PFilerException::PFilerException(const PFilerException &rhs) = default;

PFilerException::~PFilerException() = default;

const char *PFilerException::what() const noexcept { return FText.c_str(); }

// The id fills all three words, so ChunkRead equals ChunkExpected here and the pair shows no
// mismatch.
PNestingTooDeep::PNestingTooDeep(const char *file, int line, const std::string &message,
                                 std::uint32_t persistentId)
    : PFilerException(file, line, message, persistentId, persistentId, persistentId) {}

PNestingTooDeep::PNestingTooDeep(const PNestingTooDeep &rhs) = default;

PNestingTooDeep::~PNestingTooDeep() = default;

} // namespace RVL
