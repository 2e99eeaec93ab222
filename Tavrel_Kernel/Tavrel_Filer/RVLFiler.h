#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLLittleEndian.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLStringHashMap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {

class PModel;
class PObjectPropertyPluginHeader;
class PPersistent;
class PShapePluginHeader;
class Vector3D;

// The scene-file stream: the only way scene files (.rvl) are written and read. A file is an
// 8-byte signature followed by chunks (id, size, body, end marker 0xFFFFFFFF); every persistent
// item is one chunk whose body it writes and reads itself through the value operators below, so
// chunks nest. All words are little-endian with fixed widths whatever the platform: bool, char and
// unsigned char take 2 bytes, long and unsigned long 4, long double the 10-byte x87 format.
//
// One filer serves one file in one direction: attach a stream, write or read, detach it. The filer
// never opens or closes a stream. Writes are buffered: detach the output (or call Flush) before
// closing the file; both check the stream and throw PFilerException when it failed, so a failed
// save is never taken for a finished one.
//
// Structural faults of a file throw PFilerException with the words ChunkRead, ChunkExpected and
// PersistentId; a file that ends early, or a read or skip that would run past the chunk that
// encloses it, throws instead of handing stale values to the loader. Missing streams and null
// arguments are programming errors and fail checks.
class TAVREL3D_KERNEL_API PFiler {
public:
  enum File_Signature : int { fsTavrelSceneDescriptionFile = 1 };

  // What the writer stores and the reader loads beyond the items themselves.
  class TAVREL3D_KERNEL_API POptions {
  public:
    POptions();

    bool SaveThumbnails() const { return FSaveThumbnails; }
    void SetSaveThumbnails(bool rhs) { FSaveThumbnails = rhs; }
    bool SaveEvaluatedCSGMesh() const { return FSaveEvaluatedCSGMesh; }
    void SetSaveEvaluatedCSGMesh(bool rhs) { FSaveEvaluatedCSGMesh = rhs; }
    bool LoadThumbnails() const { return FLoadThumbnails; }
    void SetLoadThumbnails(bool rhs) { FLoadThumbnails = rhs; }
    // Whether a long run of items (PItemRun) may be encoded partly on other threads: only
    // where every item's Save reads the item alone, as the kernel's own items do (no plug-in's).
    bool EncodeItemsBeside() const { return FEncodeItemsBeside; }
    void SetEncodeItemsBeside(bool rhs) { FEncodeItemsBeside = rhs; }

  private:
    bool FSaveThumbnails;
    bool FSaveEvaluatedCSGMesh;
    bool FLoadThumbnails;
    bool FEncodeItemsBeside;
  };

  // Writes a long run of items one after another: the same bytes, progress steps and counts as
  // operator<< of each in turn. With Beside, the items are taken in batches, which threads of the
  // run's own encode into memory while this one encodes others straight to the stream, and each
  // is handed on in its turn: a large scene's items wait mostly for memory, each elsewhere, and
  // several threads wait side by side. What an item's Save throws on another thread is thrown
  // here when its turn comes. The filer's Options decide whether Beside may be asked for
  // (EncodeItemsBeside).
  class TAVREL3D_KERNEL_API PItemRun {
  public:
    PItemRun(PFiler &Filer, bool Beside);
    // Stops the second thread; items not yet written are not.
    ~PItemRun();
    PItemRun(const PItemRun &) = delete;
    PItemRun &operator=(const PItemRun &) = delete;

    void Write(const PPersistent &Item);
    // Writes what is still held: call it once, after the last item.
    void Finish();

  private:
    struct PState;
    std::unique_ptr<PState> FState;
  };

  // The word that closes every chunk; a look-ahead at the end of a body returns it.
  static constexpr std::uint32_t ChunkEndMarker = 0xFFFFFFFF;
  // The longest string a file may hold.
  static constexpr std::uint32_t MaxStringLength = 1024;
  // The deepest nesting of chunks a file may hold; a chunk deeper than that is refused as it is
  // met (PFilerException "too deeply nested opticals"). Models stand side by side in the scene's
  // chunk and name their children, so only opticals nest deeply: a pigment holds its body, the
  // body its map, the map its entries' pigments, and so on. Reading, saving, exporting, copying
  // and destroying an optical tree recurse once or more per level, each level taking well under
  // 2 KB of stack under the sanitizers without optimisation, so 1024 levels stay under a quarter
  // of the 8 MB stack while a crafted file of a hundred thousand levels would overflow it.
  // POptical::MaxNestingDepth keeps every tree the importer builds within this, and
  // POptical::NestingFits every edit that nests opticals.
  static constexpr std::size_t MaxChunkNesting = 1024;
  // Whether a chunk at Level (1: a chunk outside every other, as the session's) is one the reader
  // takes. The reader asks it of every chunk it opens; whatever else decides whether a file could
  // be read again asks it too, so that the two can never disagree.
  static constexpr bool ChunkLevelFits(std::size_t Level) { return Level <= MaxChunkNesting; }

  // What the filer found wrong when a read failed. Other: the failure came from an item's own
  // loader (a factory that knows no class of an id, a value a check refuses).
  enum class TReadFaultKind {
    None,
    EndOfFile,       // the file ends before what it announces
    ChunkSize,       // a chunk's size does not match its body, or it passes its enclosing chunk
    UnexpectedChunk, // a chunk's id is not the one its place calls for (ChunkRead)
    TooDeep,         // chunks nested deeper than MaxChunkNesting
    TooLongString,   // a string longer than MaxStringLength
    Other
  };
  // Where a read that failed stood, kept for the message that tells the user: the kind of fault,
  // the byte of the input at which it was met (counted from where the stream stood when it was
  // attached, so from the start of a file, signature included; for EndOfFile the input's length),
  // the chunk id read last, and the class ids of the items being read, outermost first. Recorded
  // once, at the first failure after the input was attached.
  struct PReadFault {
    TReadFaultKind Kind = TReadFaultKind::None;
    std::uint64_t Offset = 0;
    std::uint32_t ChunkRead = 0;
    std::vector<std::uint32_t> Items;
  };

  PFiler();
  PFiler(const PFiler &) = delete;
  PFiler &operator=(const PFiler &) = delete;
  // Leaves the streams alone; buffered output still pending is flushed, failures ignored.
  ~PFiler();

  // Attach a stream, or detach it with null. Attaching resets the byte count, the model map and
  // the missing plug-in names; the version and options stay. Replacing or detaching an output
  // stream first flushes what is buffered for it (see Flush). The std::ostream and std::istream
  // forms serve any stream (in-memory ones included); OutputStream() and InputStream() give the
  // file streams only.
  void SetOutputStream(std::ofstream *rhs);
  void SetOutputStream(std::ostream *rhs);
  void SetOutputStream(std::nullptr_t);
  void SetInputStream(std::ifstream *rhs);
  void SetInputStream(std::istream *rhs);
  void SetInputStream(std::nullptr_t);
  std::ofstream *OutputStream() const { return FOutStream; }
  std::ifstream *InputStream() const { return FInStream; }

  // Hands every buffered byte to the output stream and flushes it; throws PFilerException
  // "write failure" when the stream has failed at any point since it was attached.
  void Flush();

  std::uint32_t FileVersion() const { return FFileVersion; }
  void SetFileVersion(unsigned int rhs) { FFileVersion = rhs; }
  POptions &Options() { return FOptions; }
  const POptions &Options() const { return FOptions; }
  PProgressReporter &Reporter() { return FReporter; }

  // The number of bytes written or read since the stream was attached, the signature excluded.
  std::uint64_t ByteCount() const { return FByteCount; }
  // The level of the deepest chunk written since the output was attached (1: a chunk outside
  // every other); 0 before the first.
  std::size_t DeepestChunkWritten() const { return FDeepestChunkWritten; }
  // The highest frame that a key of the tracks written since the output was attached stands at
  // (-1: none): each parameter notes its track's as it writes it (NoteKeyedFrame), so that a
  // writer that must hold a count to its keys asks the scene's parameters only where one is past
  // it.
  int HighestKeyWritten() const { return FHighestKeyWritten; }
  void NoteKeyedFrame(int Frame) {
    if (Frame > FHighestKeyWritten)
      FHighestKeyWritten = Frame;
  }
  // Where the next word goes, and a word written at Position since the output was attached
  // rewritten as Value (4 bytes, as operator<<(int) writes it): a count known only once what
  // follows it is written.
  std::uint64_t OutputPosition() const { return FOutBufferStart + FOutLength; }
  void PatchInt(std::uint64_t Position, int Value);
  // Whether PatchInt can rewrite any word written since the output was attached, also one that
  // has gone to the stream already: the stream can seek.
  bool CanPatchWritten() const { return FOut != nullptr && FOutBase >= 0; }
  // The bytes of the innermost chunk being read that lie before its end marker: loaders bound
  // counts read from the file by it before they allocate. Outside every chunk, the largest value.
  std::uint64_t BytesLeftInChunk() const;
  // The fault of the read that failed since the input was attached; Kind None when none did.
  const PReadFault &ReadFault() const { return FReadFault; }
  // Records a failure that a caller met outside the items' chunks (its own check of a record it
  // read) as a fault of kind Other where the input stands, unless a fault is recorded already.
  void NoteFailure();

  void SignFile(File_Signature rhs);
  // Reads 8 bytes; false when they are not the signature or the file is shorter.
  bool GetFileSignature();

  // The words a scene's items write most, a few per field, are put in the buffer here, inline:
  // out of line, the call and its checks took more than the copy itself.
  PFiler &operator<<(bool rhs) { return PutWord(static_cast<std::uint16_t>(rhs ? 1u : 0u)); }
  PFiler &operator<<(char rhs);
  PFiler &operator<<(unsigned char rhs);
  PFiler &operator<<(short rhs);
  PFiler &operator<<(unsigned short rhs) { return PutWord(static_cast<std::uint16_t>(rhs)); }
  PFiler &operator<<(int rhs) { return PutWord(static_cast<std::uint32_t>(rhs)); }
  PFiler &operator<<(unsigned int rhs) { return PutWord(static_cast<std::uint32_t>(rhs)); }
  // Stored in 4 bytes; a value outside the 32-bit range fails a check rather than being cut.
  PFiler &operator<<(long rhs);
  PFiler &operator<<(unsigned long rhs);
  PFiler &operator<<(float rhs) {
    static_assert(sizeof(float) == 4, "float must be IEEE single precision");
    std::uint32_t bits = 0;
    std::memcpy(&bits, &rhs, 4);
    return PutWord(bits);
  }
  PFiler &operator<<(double rhs) {
    static_assert(sizeof(double) == 8, "double must be IEEE double precision");
    std::uint64_t bits = 0;
    std::memcpy(&bits, &rhs, 8);
    return PutWord(bits);
  }
  PFiler &operator<<(long double rhs);
  PFiler &operator<<(const Vector3D &rhs);
  // Throws PFilerException "too long string" above MaxStringLength characters.
  PFiler &operator<<(const std::string &rhs);
  // Without this a literal would silently be written as a bool.
  PFiler &operator<<(const char *rhs) = delete;
  // Writes the item as a chunk: its id, its size and its body, then the end marker.
  PFiler &operator<<(const PPersistent &rhs);
  // Writes the chunk of an item of class Id whose whole body is Value, the same bytes as
  // operator<< of that item: what a float parameter without a track writes. A scene holds
  // twelve of them per transform, most of its file. The second form writes Count such chunks,
  // one after the other.
  void WriteValueChunk(std::uint32_t Id, double Value) { WriteValueChunks(Id, &Value, 1); }
  void WriteValueChunks(std::uint32_t Id, const double *Values, std::size_t Count);

  PFiler &operator>>(bool &rhs);
  PFiler &operator>>(char &rhs);
  PFiler &operator>>(unsigned char &rhs);
  PFiler &operator>>(short &rhs);
  PFiler &operator>>(unsigned short &rhs);
  PFiler &operator>>(int &rhs);
  PFiler &operator>>(unsigned int &rhs);
  PFiler &operator>>(long &rhs);
  PFiler &operator>>(unsigned long &rhs);
  PFiler &operator>>(float &rhs);
  PFiler &operator>>(double &rhs);
  PFiler &operator>>(long double &rhs);
  PFiler &operator>>(Vector3D &rhs);
  PFiler &operator>>(std::string &rhs);
  // Reads a chunk into the item, checking its id, its size and its end marker. A PFilerException
  // leaving the item's Load gets the item's class id as PersistentId.
  PFiler &operator>>(PPersistent &rhs);

  // Raw blocks: Size bytes, then a 0 byte when Size is odd.
  void Write(const char *Buffer, unsigned long Size);
  void Read(char *Buffer, unsigned long Size);
  // Steps over Size bytes and the pad byte of an odd size.
  void SkipBytes(unsigned long Size);

  // Steps over the whole chunk that starts here.
  void SkipChunk();
  // Steps over a chunk's size field after the caller has read its id.
  void SkipDataSizeChunkPart();
  // Moves the input back over the id just read.
  void RewindChunkId();
  // The id of the next chunk, the input left where it was; ChunkEndMarker at the end of a body.
  std::uint32_t LookAheadNextChunkId();
  // The header that opens the plug-in item whose chunk starts here, the input left where it was
  // (include RVLPluginInfo.h to use them). A legacy spelling of the tube plug-in's identifier,
  // respectively of the raw-script plug-in's, is replaced by the current one.
  PShapePluginHeader LookAheadShapePluginHeader();
  PObjectPropertyPluginHeader LookAheadObjectPropertyPluginHeader();

  bool IsModelChunkId(std::uint32_t id) const;
  bool IsAttributeChunkId(std::uint32_t id) const;

  // Models read so far, by name, so that later chunks can refer to them.
  void PushModel(PModel *rhs);
  // The model recorded under Name; null for a plug-in shape that was skipped.
  PModel *GetModel(const std::string &Name) const;
  void PushMissingShapePluginItem(const std::string &Name);
  bool IsMissingShapePluginItem(const std::string &Name) const;

private:
  // The size of the output buffer and of the input buffer.
  static constexpr std::size_t BufferSize = 64 * 1024;

  // A word of the file (little-endian, as StoreLittle lays it out): into the buffer of the
  // attached stream where it fits there, else out of line (PutWordSlow), which flushes the
  // buffer first or fails the check of a missing stream.
  template <typename U> PFiler &PutWord(U word) {
    if (FOut != nullptr && FOutLength + sizeof(U) <= BufferSize) {
      StoreLittle<U>(reinterpret_cast<unsigned char *>(FOutBuffer.get() + FOutLength), word);
      FOutLength += sizeof(U);
      FByteCount += sizeof(U);
      return *this;
    }
    return PutWordSlow(word);
  }
  PFiler &PutWordSlow(std::uint16_t word);
  PFiler &PutWordSlow(std::uint32_t word);
  PFiler &PutWordSlow(std::uint64_t word);
  void AttachOutput(std::ostream *stream, std::ofstream *fileStream);
  void AttachInput(std::istream *stream, std::ifstream *fileStream);
  void CheckOutput() const;
  void CheckInput() const;

  // Output buffer: bytes from file offset FOutBufferStart (relative to where the stream stood when
  // attached) up to FOutBufferStart + FOutLength.
  void Put(const void *bytes, std::size_t size);
  void PutSlow(const void *bytes, std::size_t size);
  void FlushBuffer();
  // The bytes at the buffer's end that a flush keeps (see PutSlow).
  std::size_t KeptOnFlush() const;
  void PatchWord(std::uint64_t position, std::uint32_t value);
  [[noreturn]] void ThrowWriteFailure();
  // Bytes another filer wrote: whole chunks, the deepest Deepest levels below the one being
  // written, the highest keyed frame HighestKey, with Steps steps of progress.
  void PutWritten(const char *bytes, std::size_t size, std::size_t deepest, int highestKey,
                  int steps);

  // Input buffer: bytes from offset FInBufferStart up to FInBufferStart + FInLength, the next one
  // at FInCursor. Counted reads may not pass FInLimit, the end of the innermost chunk.
  void Get(void *bytes, std::size_t size);
  void GetSlow(void *bytes, std::size_t size);
  bool Fill(std::size_t size);
  void SkipInput(std::uint64_t size);
  void RewindInput(std::size_t size);
  void CheckLimit(std::uint64_t size);
  std::uint32_t GetWord();
  [[noreturn]] void ThrowEndOfFile();
  // The byte of the input at which the next read starts.
  std::uint64_t InputOffset() const { return FInBufferStart + FInCursor; }
  // Keeps the first fault met since the input was attached.
  void NoteFault(TReadFaultKind kind, std::uint64_t offset);

  std::ofstream *FOutStream;
  std::ifstream *FInStream;
  std::uint32_t FCurrentChunkId;
  std::uint64_t FByteCount;
  std::uint32_t FFileVersion;
  // Filled and searched once per model read: a flat table, no node per entry.
  PStringHashMap<PModel *> FModelsMap;
  std::set<std::string> FMissingShapePluginItems;
  POptions FOptions;
  PProgressReporter FReporter;

  std::ostream *FOut;
  std::istream *FIn;

  std::unique_ptr<char[]> FOutBuffer;
  std::size_t FOutLength;
  std::uint64_t FOutBufferStart;
  long long FOutBase; // stream position at attachment; -1 when the stream cannot seek
  bool FOutFailed;
  // The level of the chunk being written (0 outside every chunk) and the deepest one so far.
  std::size_t FChunkWritten;
  std::size_t FDeepestChunkWritten;
  // The output positions of the size fields of the chunks being written, outermost first.
  std::vector<std::uint64_t> FOpenChunkSizes;
  int FHighestKeyWritten;

  std::unique_ptr<char[]> FInBuffer;
  std::size_t FInLength;
  std::size_t FInCursor;
  std::uint64_t FInBufferStart;
  long long FInBase;
  bool FInAtEnd;
  std::uint64_t FInLimit;
  std::vector<std::uint64_t> FChunkLimits;
  std::vector<std::uint32_t> FItemIds; // of the items being read, outermost first
  PReadFault FReadFault;
};

} // namespace RVL
