#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
// Every writer of keywords needs the keyword operator beside the stream's own: without it,
// stream << kwSphere would pick the integer output and write a number.
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"

#include <charconv>
#include <deque>
#include <ios>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace RVL {

class PItem;
class PModel;
class Vector3D;

// The writer of all POV-Ray scene-language text: render scripts and settings files (to a file)
// and the script of one item for inspection (to memory). It fixes the conventions that every
// writer shares and holds the export states the writers set and read while they walk the scene;
// it knows nothing of POV-Ray syntax itself.
//
// Text conventions: numbers in fixed notation with the current precision (3 after
// construction), rounded as printf's %f writes them, in the classic "C" locale whatever the
// program's global locale (decimal point '.', no grouping); integers in decimal; bool as the
// digit 1 or 0; left adjustment, so a field width pads on the right; line ends are "\n".
//
// Failures: a file that cannot be created, or a write or close that fails, drops every later
// output without an error, so that a writer never stops half-way. The caller of a file
// stream checks the outcome once, after Close() (or after writing, for a memory stream), with
// Good(): a render script that could not be written must not count as success.
class TAVREL3D_KERNEL_API PPovStream {
public:
  // A stream writing to a growing memory buffer (see Str() and Text()).
  PPovStream();
  // A stream writing to the file FileName, created or truncated. A file that cannot be opened
  // leaves the stream failed: outputs are dropped and Good() answers false.
  explicit PPovStream(const std::string &FileName);
  // Deletes the memory buffer or closes the file.
  ~PPovStream();

  PPovStream(const PPovStream &) = delete;
  PPovStream &operator=(const PPovStream &) = delete;

  // Restores the defaults of every setting and export state, left adjustment, fixed notation and
  // precision 3 on the active stream.
  void Init();

  // Spaces per indentation level, 2 after Init(); a value above 16 is stored as 16.
  unsigned int BlockIndent() const { return FBlockIndent; }
  void SetBlockIndent(unsigned int Value);

  // Whether writers append "  // end <name>" after a block's closing brace (true after Init()).
  bool CommentClosingBrace() const { return FCommentClosingBrace; }
  void SetCommentClosingBrace(bool Value) { FCommentClosingBrace = Value; }
  // Whether writers append "  // <name>" after a block's opening brace when not Declaring
  // (true after Init()).
  bool CommentOpeningBrace() const { return FCommentOpeningBrace; }
  void SetCommentOpeningBrace(bool Value) { FCommentOpeningBrace = Value; }

  // Base word of the temporary identifiers that writers declare ("temp" after Init()).
  std::string GeneralTemporaryIdentifier() const { return FGeneralTemporaryIdentifier; }
  void SetGeneralTemporaryIdentifier(std::string Value);

  // Sets the number of decimals of the floating-point numbers written from now on; returns the
  // previous one, so that a writer can restore it.
  unsigned int Precision(unsigned int Value);
  // Sets the minimum width of the next single output only (then reset to 0); the output is
  // padded on its right with spaces.
  PPovStream &FieldWidth(unsigned char Width);
  // Writes BlockIndent() * IndentLevel spaces, or nothing when either is 0 (or IndentLevel is
  // negative). Indentation is never written automatically after a newline.
  PPovStream &Indent();

  // A memory stream's text so far, as a pointer valid until the stream is destroyed; null for a
  // file stream. The stream does not terminate the text: write a zero character first.
  const char *Str();
  // A memory stream's text so far (everything written, a zero character included if one was);
  // empty for a file stream.
  std::string Text() const;

  // Flushes and closes a file stream (later outputs are dropped); nothing for a memory stream.
  // Close() is also done by the destructor, which cannot report: call it to learn the outcome.
  void Close();
  // True while nothing has failed: the file was opened, every output was accepted and, after
  // Close(), the data was flushed and the file closed without error. A write error may show
  // only when the buffer is flushed, so a file stream's caller checks Good() after Close().
  bool Good() const;
  // Whether this stream writes to memory (true) or to a file (false).
  bool IsMemory() const { return FMemory != nullptr; }

  // Part of the stream's interface, though nothing calls them yet; both return the empty string.
  std::string ToString(double Value);
  std::string ToString(int Value);

  PPovStream &operator<<(const bool &Value);
  PPovStream &operator<<(const char &Value);
  PPovStream &operator<<(const unsigned char &Value);
  PPovStream &operator<<(const short &Value);
  PPovStream &operator<<(const unsigned short &Value);
  PPovStream &operator<<(const int &Value);
  PPovStream &operator<<(const unsigned int &Value);
  PPovStream &operator<<(const long &Value);
  PPovStream &operator<<(const unsigned long &Value);
  PPovStream &operator<<(const float &Value);
  PPovStream &operator<<(const double &Value);
  PPovStream &operator<<(const long double &Value);
  PPovStream &operator<<(const void *Value);
  PPovStream &operator<<(const char *Value);
  PPovStream &operator<<(const unsigned char *Value);
  PPovStream &operator<<(const std::string &Value);
  // "<x,y,z>" with the numbers formatted as doubles and no spaces.
  PPovStream &operator<<(const Vector3D &Value);
  // Whatever the item's virtual ExportPov writes.
  PPovStream &operator<<(const PItem &Value);

  // Export states, read and set directly by the writers and the program. A writer that changes
  // Declaring, InteriorTexture, NonTexturized or AfterItem for its own part restores the previous
  // value when it is done.

  // While true, a shape writes itself without its textures and materials.
  bool NonTexturized;
  // True while named items are written as their declarations; with false, an item that has a
  // declaration writes only a reference to its declared name.
  bool Declaring;
  // True while an interior texture's body is being written.
  bool InteriorTexture;
  // The animation frame whose parameter values are written.
  int Frame;
  // The current block depth: writers increment it after an opening brace and decrement it before
  // the closing brace.
  int IndentLevel;
  // During the export of a whole scene: the shapes that references use with their own textures,
  // each with the identifier of its declaration without textures. Not owned (the scene's export
  // creates and deletes the map); null otherwise.
  std::map<const PModel *, std::string> *TexturedReferenceTargets;
  // Tells the plug-in properties of an object whether they write their text for before (false)
  // or after (true) the object.
  bool AfterItem;

private:
  // Writes Text, padded on its right to the pending field width, which it resets.
  void Append(std::string_view Text);
  template <class Integer> void AppendInteger(Integer Value) {
    char Buffer[24];
    const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    Append(std::string_view(Buffer, static_cast<std::size_t>(Result.ptr - Buffer)));
  }
  // Hands the buffered text to the standard stream.
  void FlushBuffer();

  std::unique_ptr<std::ostringstream> FMemory;
  std::unique_ptr<std::ofstream> FFile;
  std::ostream *FStream;
  unsigned int FBlockIndent;
  bool FCommentClosingBrace;
  bool FCommentOpeningBrace;
  std::string FGeneralTemporaryIdentifier;
  // Copies handed out by Str(); a deque keeps earlier copies in place while it grows.
  std::deque<std::string> FSnapshots;
  // Text not yet handed to the standard stream (FUsed bytes of FBuffer), whether output is
  // buffered at all (not once a file failed or was closed), and the width of the next output.
  std::unique_ptr<char[]> FBuffer;
  std::size_t FUsed;
  bool FBuffered;
  std::streamsize FWidth;
};

} // namespace RVL
