#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
// Every writer of keywords needs the keyword operator beside the stream's own: without it,
// stream << kwSphere would pick the integer output and write a number.
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <ios>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
// construction), rounded as printf's %f writes them, unless that text would not read back as the
// number (to single precision at least): then the shortest text that does ("1e-05",
// "0.33333334"); all in the classic "C" locale whatever the program's global locale (decimal
// point '.', no grouping); integers in decimal; bool as the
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
  unsigned int Precision(unsigned int Value) {
    const std::streamsize Previous = FPrecision;
    FPrecision = static_cast<std::streamsize>(Value);
    return static_cast<unsigned int>(Previous);
  }
  // Sets the minimum width of the next single output only (then reset to 0); the output is
  // padded on its right with spaces.
  PPovStream &FieldWidth(unsigned char Width) {
    FWidth = Width;
    UpdateRoom();
    return *this;
  }
  // Writes BlockIndent() * IndentLevel spaces, or nothing when either is 0 (or IndentLevel is
  // negative). Indentation is never written automatically after a newline.
  PPovStream &Indent() {
    if (FBlockIndent != 0 && IndentLevel > 0) {
      const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(FBlockIndent) * IndentLevel;
      if (Count <= static_cast<std::ptrdiff_t>(sizeof IndentSpaces - 1) && Count <= FRoom)
        Advance(IndentSpaces, static_cast<std::size_t>(Count));
      else
        IndentSlow(Count);
    }
    return *this;
  }

  // A memory stream's text so far, as a pointer valid until the stream is destroyed; null for a
  // file stream. The stream does not terminate the text: write a zero character first.
  const char *Str();
  // A memory stream's text so far (everything written, a zero character included if one was);
  // empty for a file stream.
  std::string Text() const;

  // Flushes and closes a file stream (later outputs are dropped); nothing for a memory stream,
  // which goes on taking text after it. Close() is also done by the destructor, which cannot
  // report: call it to learn the outcome.
  void Close();
  // True while nothing has failed: the file was opened, every output was accepted and, after
  // Close(), the data was flushed and the file closed without error. A write error may show
  // only when the buffer is flushed, so a file stream's caller checks Good() after Close().
  bool Good() const;
  // Whether this stream writes to memory (true) or to a file (false).
  bool IsMemory() const { return FFile == nullptr; }

  // Part of the stream's interface, though nothing calls them yet; both return the empty string.
  std::string ToString(double Value);
  std::string ToString(int Value);

  // The outputs of single characters and texts are inline: a script is written a token at a
  // time, most tokens are literals whose length the compiler knows, and a call per token would
  // cost more than the copy.
  PPovStream &operator<<(const bool &Value) {
    const char Digit = Value ? '1' : '0';
    Append(&Digit, 1);
    return *this;
  }
  PPovStream &operator<<(const char &Value) {
    Append(&Value, 1);
    return *this;
  }
  PPovStream &operator<<(const unsigned char &Value) {
    const char Text = static_cast<char>(Value);
    Append(&Text, 1);
    return *this;
  }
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
  // A null text writes nothing rather than failing the stream.
  PPovStream &operator<<(const char *Value) {
    const char *Text = Value != nullptr ? Value : "";
    Append(Text, std::strlen(Text));
    return *this;
  }
  PPovStream &operator<<(const unsigned char *Value) {
    return *this << reinterpret_cast<const char *>(Value);
  }
  PPovStream &operator<<(const std::string &Value) {
    Append(Value.data(), Value.size());
    return *this;
  }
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
  // During the export of a scene under a default texture whose pigment or normal is moved,
  // warped or turbulent: the identifier of a copy of the renderer's own default pigment or
  // normal, written first in every pigment or normal block. The renderer starts such a block
  // from the default's pattern, transformations included, and the block written holds them
  // already; started from the copy, they apply once. Empty otherwise.
  std::string DefaultPigmentStart;
  std::string DefaultNormalStart;
  // Tells the plug-in properties of an object whether they write their text for before (false)
  // or after (true) the object.
  bool AfterItem;
  // While true, a number is written so that the renderer reads the double itself back, with
  // every digit it needs where the usual text would keep only single precision; a number that
  // is a single-precision value keeps the usual text, which is the one meant. Set for their own
  // part, and restored, by the writers of values the renderer magnifies: a pattern moved deep into
  // a fractal, a camera's view. False after Init().
  bool DoublePrecision;

private:
  // The keyword output writes the table's text with its known length.
  friend PPovStream &operator<<(PPovStream &Stream, Key_Word Key);

  // Text gathers in the stream's own buffer and reaches the file or the memory text in blocks
  // of this size: the standard stream's per-call work would cost several times the formatting.
  static constexpr std::size_t FlushSize = 64 * 1024;
  // The most a number written straight into the buffer can take.
  static constexpr std::ptrdiff_t MaxNumberLength = 24;
  static constexpr char IndentSpaces[] = "                                ";

  // Copies Length bytes, Size <= Length <= 2 * Size, as a first and a last piece of Size bytes
  // that may overlap; both are read before either is written.
  template <std::size_t Size> static void CopyEnds(char *To, const char *From, std::size_t Length) {
    char Head[Size], Tail[Size];
    std::memcpy(Head, From, Size);
    std::memcpy(Tail, From + Length - Size, Size);
    std::memcpy(To, Head, Size);
    std::memcpy(To + Length - Size, Tail, Size);
  }
  // Copies a short text with a few moves instead of a library call; both ranges stay within
  // their Length bytes.
  static void CopyText(char *To, const char *From, std::size_t Length) {
    if (Length > 32) {
      std::memcpy(To, From, Length);
    } else if (Length >= 16) {
      CopyEnds<16>(To, From, Length);
    } else if (Length >= 8) {
      CopyEnds<8>(To, From, Length);
    } else if (Length >= 4) {
      CopyEnds<4>(To, From, Length);
    } else if (Length != 0) {
      const char First = From[0], Middle = From[Length / 2], Last = From[Length - 1];
      To[0] = First;
      To[Length / 2] = Middle;
      To[Length - 1] = Last;
    }
  }
  // Puts Length bytes of Text in the buffer; the caller has checked that they fit.
  void Advance(const char *Text, std::size_t Length) {
    CopyText(FCursor, Text, Length);
    FCursor += Length;
    FRoom -= static_cast<std::ptrdiff_t>(Length);
  }
  // Writes Text, padded on its right to the pending field width, which it resets. The usual
  // case, a text that fits the buffer with no width pending, is a plain copy.
  void Append(const char *Text, std::size_t Length) {
    if (static_cast<std::ptrdiff_t>(Length) <= FRoom)
      Advance(Text, Length);
    else
      AppendSlow(Text, Length);
  }
  // Append() for a pending field width, a full buffer, a text longer than the buffer, or a file
  // that failed or was closed.
  void AppendSlow(const char *Text, std::size_t Length);
  void IndentSlow(std::ptrdiff_t Count);
  template <class Integer> void AppendInteger(Integer Value) {
    if (FRoom >= MaxNumberLength) {
      const std::to_chars_result Result = std::to_chars(FCursor, FCursor + MaxNumberLength, Value);
      FRoom -= Result.ptr - FCursor;
      FCursor = Result.ptr;
      return;
    }
    char Buffer[MaxNumberLength];
    const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    AppendSlow(Buffer, static_cast<std::size_t>(Result.ptr - Buffer));
  }
  // Hands the buffered text to the file or the memory text.
  void FlushBuffer();
  // Recomputes FRoom after a change of the buffer, the field width or the buffering.
  void UpdateRoom() {
    FRoom = FBuffered && FWidth == 0
                ? static_cast<std::ptrdiff_t>(FlushSize) - (FCursor - FBuffer.get())
                : -1;
  }

  // The file of a file stream; null for a memory stream.
  std::unique_ptr<std::ofstream> FFile;
  // A memory stream's text handed over from the buffer so far, in the order written: the full
  // buffers are kept as they are rather than copied into one growing text.
  struct PMemoryBlock {
    std::unique_ptr<char[]> Data;
    std::size_t Size;
  };
  std::vector<PMemoryBlock> FMemoryBlocks;
  unsigned int FBlockIndent;
  bool FCommentClosingBrace;
  bool FCommentOpeningBrace;
  std::string FGeneralTemporaryIdentifier;
  // Copies handed out by Str(); a deque keeps earlier copies in place while it grows.
  std::deque<std::string> FSnapshots;
  // Text not yet handed over: from FBuffer to FCursor. FRoom is the number of bytes that an
  // output may copy straight to FCursor: the free space of the buffer while output is buffered
  // (not once a file failed or was closed) and no field width is pending, else -1, so that even
  // an empty text takes the general way and gets its padding.
  std::unique_ptr<char[]> FBuffer;
  char *FCursor;
  std::ptrdiff_t FRoom;
  bool FBuffered;
  // The width of the next output and the decimals of floating-point numbers.
  std::streamsize FWidth;
  std::streamsize FPrecision;
};

} // namespace RVL
