#pragma once

// What both ends of the render link lay out alike in the shared files: the kinds and flags of
// the channels' messages, the limits of the records, the records byte for byte, and the link's
// failures. Free of Qt.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace RVL {

// The channel kind byte: the link's own handshakes.
enum TRVLEventKind : std::uint8_t {
  MonitorConnect = 0,
  MonitorDisconnect = 1,
  MonitorSignal = 2,
  MonitorConfirmation = 3,
  MonitorExit = 4,
  ClientStart = 5,
  ClientStop = 6,
  ClientConnect = 7,
  ClientDisconnect = 8,
  ClientSwitch = 9,
  ClientSignal = 10,
  ClientExit = 11
};

// The message flag byte: render requests and data messages.
enum TClientFlag : std::uint8_t {
  cfStartFailed0 = 0,
  cfRender = 1,
  cfRenderPreview = 2,
  cfCancel = 3,
  cfAbandon = 4,
  cfDisabled = 5,
  cfBusy = 6,
  cfStartFailed7 = 7,
  cfStatus = 8,
  cfStartFailed9 = 9,
  cfPixel = 10,
  cfRow = 11,
  cfBlock = 12,
  cfRectangle = 13,
  cfFinished = 14,
  cfConnected = 15,
  // Monitor to client: bring the renderer's window to the front (the user asked for POV-Ray
  // while it runs).
  cfShowWindow = 16
};

constexpr int IPCMaxFileName = 260;   // bytes of FileName, the terminating zero included
constexpr int IPCMaxPixels = 1024;    // pixels one message carries
constexpr int IPCMaxClients = 6;      // records of the directory
constexpr int IPCClientNameSize = 60; // bytes of a client name, the terminating zero included

// The data part of a channel record, byte for byte as both ends lay it out.
struct _TRVLEventData {
  char FileName[IPCMaxFileName];
  std::int32_t Width;
  std::int32_t Height;
  std::int32_t AreaWidth;
  std::int32_t AreaHeight;
  std::int32_t X;
  std::int32_t Y;
  std::uint8_t Pixels[3 * IPCMaxPixels];
  std::int32_t Status;
  std::uint8_t Flag; // a TClientFlag; kept as a byte since the peer may write any value
  std::uint8_t Padding[3];
};
static_assert(sizeof(_TRVLEventData) == 3364, "record layout");
static_assert(offsetof(_TRVLEventData, Width) == 260, "record layout");
static_assert(offsetof(_TRVLEventData, Pixels) == 284, "record layout");
static_assert(offsetof(_TRVLEventData, Status) == 3356, "record layout");
static_assert(offsetof(_TRVLEventData, Flag) == 3360, "record layout");

// How a render ended, as the renderer host tells its extensions (the parameter of the render-end
// event) and the link's record carries it (Status of a finished message).
enum class TRVLRenderEnd : std::int32_t { Finished = 0, Failed = 1, Cancelled = 2 };

// The whole mapping of one channel.
struct TIPCEventRecord {
  std::int32_t ID;
  std::uint8_t Kind; // a TRVLEventKind
  std::uint8_t Padding[3];
  _TRVLEventData Data;
};
static_assert(sizeof(TIPCEventRecord) == 3372, "record layout");
static_assert(offsetof(TIPCEventRecord, Data) == 8, "record layout");

// One 64-byte record of the client directory.
struct TClientRec {
  std::int32_t ID;
  char Name[IPCClientNameSize];
};
static_assert(sizeof(TClientRec) == 64, "record layout");

// The start of the client's process (Platform::PProcessMark), which tells it from a later
// process given its id, lies in the last 8 bytes of Name, little-endian, where the name ends
// before them (at most 51 bytes): space that the layout leaves free. Every end clears a record
// before it writes its name and moves records whole, so a record written by an end that keeps no
// start reads as 0 there: not kept, judged by the id alone. The extension's names are about 30
// bytes.
constexpr int IPCClientStartAt = IPCClientNameSize - 8;
std::uint64_t IPCClientStart(const TClientRec &record);
// Keeps the start in the record whose name is written; false (nothing written) where the name
// leaves no room.
bool IPCSetClientStart(TClientRec &record, std::uint64_t start);

// The client directory mapping: 8 bytes of header and six records.
struct TClientDirectoryRecord {
  std::int32_t MonitorID;
  std::int32_t Count;
  TClientRec Clients[IPCMaxClients];
};
static_assert(sizeof(TClientDirectoryRecord) == 392, "record layout");

// The link's failures (the platform's general exception at the other end of the link).
class EIPCException : public std::runtime_error {
public:
  explicit EIPCException(const std::string &message) : std::runtime_error(message) {}
};

// A named object that cannot be made: the constructor gives up without a message of its own.
class EIPCAbort : public EIPCException {
public:
  explicit EIPCAbort(const std::string &message) : EIPCException(message) {}
};

// Cuts text to at most maxBytes bytes without splitting a UTF-8 sequence.
std::string IPCCutText(const std::string &text, std::size_t maxBytes);

// Reads a zero-terminated text of at most size - 1 bytes from a shared field.
std::string IPCReadText(const char *field, std::size_t size);

} // namespace RVL
