#pragma once

#include "Tavrel_Parser/RVLPovTokens.h"

#include <cstdint>
#include <istream>

namespace RVL {

// Turns the characters of one scene-language stream into tokens, one per request: words,
// numbers, string literals and punctuation, with white space and comments skipped and lines
// counted. Words leave it as one of the two raw identifier ids; the parser looks them up.
//
// The parser reads the fields directly: FToken is the parser's current token (lookups overwrite
// it), FLine the current stream's line (whoever switches streams sets it), FTotalLines the lines
// of all streams. The stream is not owned.
class PPovTokenizer {
public:
  PPovTokenizer();
  ~PPovTokenizer();
  PPovTokenizer(const PPovTokenizer &) = delete;
  PPovTokenizer &operator=(const PPovTokenizer &) = delete;

  // The stream read from now on; the caller sets FLine. A stream without a buffer, or one that
  // has already failed, is refused with "unable to read file" when it is read.
  void SetStream(std::istream *Stream) { FStream = Stream; }
  std::istream *Stream() const { return FStream; }

  // Reads one token into FToken, FText and FLength.
  void GetNextToken();
  // The next character that is neither white space nor part of a comment, left unread; NUL at
  // the end of the stream.
  char PeekChar();
  // Passes over text up to the next '#' outside comments and string literals, then reads the
  // word after it as the current token (the end of the file when there is none).
  void SkipToNextDirective();

  char FChar;
  std::istream *FStream;
  std::int32_t FTotalLines;
  std::int32_t FLine;
  char FText[256];
  std::int32_t FLength;
  Pov_Token FToken;

private:
  // The stream's buffer and end-of-file state as the reader running now found them, kept by its
  // reads; found again at each reader, since the stream may change between them.
  std::streambuf *FBuffer = nullptr;
  bool FAtEnd = false;

  // Takes one character into FChar; at the end of the stream nothing changes and the stream's
  // end-of-file state is set. Characters come straight from the stream's buffer: the stream's
  // formatted-input guard costs more than the rest of the reading, and so would finding the
  // buffer and the state through the stream at each character (each reader finds them once, see
  // CheckStream). A stream that fails before its end raises "unable to read file": it would
  // otherwise read as an endless run of nothing.
  void ReadChar() {
    int c;
    try {
      c = FBuffer->sbumpc();
    } catch (...) {
      RaiseReadError();
    }
    if (c == std::char_traits<char>::eof()) {
      FStream->setstate(std::ios::eofbit);
      FAtEnd = true;
      return;
    }
    FChar = static_cast<char>(c);
  }
  bool AtEnd() const { return FAtEnd; }
  // Hands the current character back to the stream, unless the stream is at its end.
  void PutBack() {
    if (!AtEnd() && FBuffer->sungetc() == std::char_traits<char>::eof())
      RaiseReadError();
  }
  void CountLine() {
    ++FLine;
    ++FTotalLines;
  }
  // Counts the line the current character ends, as povray ends lines: at a LF, and at a CR not
  // followed by a LF (a CR LF counts once, at its LF). Anything else counts nothing.
  void CountLineEnd() {
    if (FChar == '\n') {
      CountLine();
      return;
    }
    if (FChar != '\r')
      return;
    int Next;
    try {
      Next = FBuffer->sgetc();
    } catch (...) {
      RaiseReadError();
    }
    if (Next != '\n')
      CountLine();
  }
  void ClearText() {
    FLength = 0;
    FText[0] = '\0';
  }
  void AppendChar(const char *Overflow) {
    if (FLength >= 255)
      RaiseError(Overflow);
    FText[FLength++] = FChar;
  }
  void TerminateText() { FText[FLength] = '\0'; }

  // Checks the stream as every reader does first, and finds its buffer and end-of-file state for
  // the reader.
  void CheckStream();
  // The stream's end-of-file state taken again, after a call of the stream's own.
  void TakeStreamState() { FAtEnd = FStream->eof(); }
  void SkipWhiteSpace();
  void SkipLineComment();
  void SkipBlockComment();
  void ReadIdentifier();
  void ReadNumber();
  void ReadString();
  void ReadPunctuation();
  [[noreturn]] void RaiseError(const char *Message) const;
  [[noreturn]] void RaiseReadError() const;
};

} // namespace RVL
