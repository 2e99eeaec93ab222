// Feeds arbitrary client directories, lock files and data messages to the modeler's end of the
// render link. The other end of the link is another process and is not trusted: whatever the
// shared records hold, the directory readers and the communicator's message handling read and
// write only inside the records and the preview image, the lock is still taken and released, the
// directory's repair leaves only sound records, and every request still ends.
//
// Input: 392 bytes of directory, 4 bytes choosing the preview image and the request's size, 48
// bytes written over the directory's lock file, then records of one operation byte (0 as is,
// 1 cancel first, 2 abandon first, 3 request first) followed by 3364 bytes of message data; a
// short tail is padded with zeros.
#include "Tavrel3D_POVRay_Communicator/Tavrel3DPovCommunicator.h"

#include <QCoreApplication>
#include <QImage>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

struct TLink {
  std::unique_ptr<QCoreApplication> Application;
  std::unique_ptr<TRVLTavrelPovCommunicator> Communicator;
  std::unique_ptr<TIPCClient> Client;
  std::unique_ptr<TSharedMem> Directory;
  // Held while the input's directory is checked: the monitor's watch and the client (which
  // registers again when its record is gone) change the directory under this lock only.
  std::unique_ptr<TMutex> Lock;
  int ClientID = 0;
};

TLink *Link = nullptr;
std::string Folder;

int RemoveEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// The link's files go with the run; the threads still holding them mapped are ended by the exit.
void RemoveFolder() { nftw(Folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

[[noreturn]] void Fail(const char *what) {
  std::fprintf(stderr, "link fuzzer: %s\n", what);
  std::abort();
}

// A sane directory again: this process as the monitor, one client.
void RestoreDirectory() {
  TClientDirectoryRecord record;
  std::memset(&record, 0, sizeof(record));
  record.MonitorID = static_cast<int>(getpid());
  record.Count = 1;
  record.Clients[0].ID = Link->ClientID;
  std::strcpy(record.Clients[0].Name, "POVTavrelCommunication fuzz");
  std::memcpy(Link->Directory->Buffer(), &record, sizeof(record));
}

void Request(QImage &image, int width, int height) {
  TRenderRequestInfo info;
  info.Width = width;
  info.Height = height;
  info.FileName = "/tmp/fuzz.ini";
  info.Bitmap = &image;
  info.OnFinished = [](TRVLTavrelPovCommunicator *) {};
  info.OnFailed = [](TRVLTavrelPovCommunicator *, int) {};
  info.OnPixels = [](TRVLTavrelPovCommunicator *) {};
  Link->Communicator->RequestRender(info);
}

// Ends whatever the input left running, so the next input starts idle.
void Settle() {
  _TRVLEventData finished;
  std::memset(&finished, 0, sizeof(finished));
  finished.Flag = cfFinished;
  for (int i = 0; i < 4 && Link->Communicator->RenderingByRequest(); ++i) {
    Link->Communicator->AbandonRenderJob();
    Link->Communicator->DoOnSignal(Link->Communicator->Monitor(), finished);
  }
  // A cancelled render may still be awaited: its end comes now.
  Link->Communicator->DoOnSignal(Link->Communicator->Monitor(), finished);
  Link->Communicator->AbandonRenderJob();
  Link->Communicator->DoOnSignal(Link->Communicator->Monitor(), finished);
  if (Link->Communicator->RenderingByRequest())
    Fail("a request never ended");
}

} // namespace
} // namespace RVL

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  using namespace RVL;
  // A private link: a modeler of the user running the fuzzer is never disturbed.
  Folder = (std::filesystem::temp_directory_path() / "tavrel-link-fuzz-XXXXXX").string();
  if (mkdtemp(Folder.data()) == nullptr)
    Fail("no temporary folder");
  std::atexit(RemoveFolder);
  setenv("XDG_RUNTIME_DIR", Folder.c_str(), 1);
  Link = new TLink;
  Link->Application = std::make_unique<QCoreApplication>(*argc, *argv);
  Link->Lock = std::make_unique<TMutex>("TAVREL3D_POV_DIRECTORY_MUTEX");
  Link->Directory = std::make_unique<TSharedMem>(
      "TAVREL3D_POV_CLIENT_DIRECTORY", static_cast<std::uint32_t>(sizeof(TClientDirectoryRecord)));
  Link->Communicator = std::make_unique<TRVLTavrelPovCommunicator>();
  Link->Communicator->StartMonitor();
  // The client runs in this process under the id of a process that lives as long as we do.
  Link->ClientID = static_cast<int>(getppid());
  Link->Client = std::make_unique<TIPCClient>(Link->ClientID, "POVTavrelCommunication fuzz");
  Link->Client->Activate();
  for (int i = 0; i < 500 && Link->Communicator->GetClientID() != Link->ClientID; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (Link->Communicator->GetClientID() != Link->ClientID)
    Fail("the in-process client did not connect");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace RVL;
  constexpr std::size_t directorySize = sizeof(TClientDirectoryRecord);
  constexpr std::size_t lockSize = 48;
  constexpr std::size_t recordSize = 1 + sizeof(_TRVLEventData);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (bytes.size() < directorySize + 4 + lockSize)
    bytes.resize(directorySize + 4 + lockSize, 0);

  // The lock's file as another process may have left it: the lock must still work.
  const std::string lockPath = std::string(Folder) + "/Tavrel3D/TAVREL3D_POV_DIRECTORY_MUTEX";
  const int lock = open(lockPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (lock < 0 ||
      pwrite(lock, bytes.data() + directorySize + 4, lockSize, 0) != static_cast<ssize_t>(lockSize))
    Fail("cannot write the lock file");
  close(lock);

  // The directory as another process may have left it.
  if (!Link->Lock->Get(5000))
    Fail("the lock was not obtained");
  std::memcpy(Link->Directory->Buffer(), bytes.data(), directorySize);
  TIPCMonitor &monitor = *Link->Communicator->Monitor();
  TClientDirectory &directory = monitor.Directory();
  const int count = directory.GetCount();
  if (count < 0 || count > IPCMaxClients)
    Fail("count out of range");
  for (int i = -1; i <= IPCMaxClients; ++i) {
    try {
      const TClientRec record = directory.GetClientRec(i);
      if (i < 0 || i >= count)
        Fail("record outside the count");
      if (directory.IndexOf(record.ID) > i)
        Fail("IndexOf past the first record");
      if (directory.GetClientName(record.ID).size() >= static_cast<std::size_t>(IPCClientNameSize))
        Fail("name too long");
    } catch (const EIPCException &) {
    }
  }
  std::vector<TIPCClientName> names;
  monitor.GetClientNames(names);
  if (static_cast<int>(names.size()) > count)
    Fail("more names than clients");
  directory.Last();
  monitor.GetClientName();
  Link->Lock->Release();

  // The repair leaves only sound records: the count in range, positive distinct ids, ended
  // names, this modeler as the monitor.
  if (!directory.PurgeDeadClients())
    Fail("the lock was not obtained");
  directory.Repair(static_cast<int>(getpid()));
  if (!Link->Lock->Get(5000))
    Fail("the lock was not obtained");
  const auto *repaired = static_cast<const TClientDirectoryRecord *>(Link->Directory->Buffer());
  if (repaired->Count < 0 || repaired->Count > IPCMaxClients ||
      repaired->MonitorID != static_cast<int>(getpid()))
    Fail("the repair left a damaged header");
  for (int i = 0; i < repaired->Count; ++i) {
    if (repaired->Clients[i].ID <= 0 ||
        std::memchr(repaired->Clients[i].Name, 0, IPCClientNameSize) == nullptr)
      Fail("the repair left a damaged record");
    for (int k = 0; k < i; ++k)
      if (repaired->Clients[k].ID == repaired->Clients[i].ID)
        Fail("the repair left a repeated id");
  }
  RestoreDirectory();
  Link->Lock->Release();
  const std::uint8_t *choice = bytes.data() + directorySize;
  const int imageWidth = 1 + (choice[0] | ((choice[1] & 3) << 8)) % 1100;
  const int imageHeight = 1 + choice[2] % 64;
  const int width = 1 + (choice[3] * 7) % 1100;
  QImage image(imageWidth, imageHeight, QImage::Format_BGR888);
  image.fill(0);
  Request(image, width, imageHeight);

  auto record = std::make_unique<_TRVLEventData>();
  for (std::size_t at = directorySize + 4 + lockSize; at < bytes.size(); at += recordSize) {
    std::memset(record.get(), 0, sizeof(*record));
    const std::size_t available = bytes.size() - at;
    const std::uint8_t operation = bytes[at] % 4;
    if (available > 1)
      std::memcpy(record.get(), bytes.data() + at + 1,
                  available - 1 < sizeof(*record) ? available - 1 : sizeof(*record));
    if (operation == 1)
      Link->Communicator->RequestCancelRendering();
    else if (operation == 2)
      Link->Communicator->AbandonRenderJob();
    else if (operation == 3)
      Request(image, width, imageHeight);
    Link->Communicator->DoOnSignal(&monitor, *record);
  }
  Settle();
  QCoreApplication::processEvents();
  return 0;
}
