// The GUI extension loaded the way the renderer host loads it, by a fake host in this process:
// a recording request function plays the host's side, and a monitor of the link in this process
// plays the modeler and records every message the extension sends.
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_POVRay_Communicator/RVLPovGuiExtension.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <ftw.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

// --- The extension, loaded once per process and never unloaded.

struct TExtension {
  TPovGetPointers GetPointers = nullptr;
  TPovSetExtensionMessageBox SetMessageBox = nullptr;
};

const TExtension &Extension() {
  static TExtension extension = [] {
    char buffer[PATH_MAX + 1] = {};
    const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
    std::string path(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    path = path.substr(0, path.find_last_of('/')) + "/libTavrel3DPovComm.so";
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    TExtension loaded;
    if (library != nullptr) {
      loaded.GetPointers =
          reinterpret_cast<TPovGetPointers>(dlsym(library, "PovGuiExtensionGetPointers"));
      loaded.SetMessageBox =
          reinterpret_cast<TPovSetExtensionMessageBox>(dlsym(library, "SetExtensionMessageBox"));
    }
    return loaded;
  }();
  return extension;
}

std::vector<std::string> Boxes;

int RecordBox(void *, const char *text, const char *caption) {
  Boxes.push_back(std::string(caption) + "|" + text);
  return 1;
}

// --- The fake host's request function.

struct TRequest {
  int Code;
  std::string CommandLine;
  std::string SourceFile;
};

struct THostState {
  std::mutex Mutex;
  std::vector<TRequest> Requests;
  HostRenderVars Vars{};
  int StartAnswer = 1;
  // The answer to prGetRenderError.
  std::string Error;
};

THostState Host;

int RecordRequest(int code, void *data) {
  std::lock_guard<std::mutex> lock(Host.Mutex);
  TRequest request{code, "", ""};
  auto *vars = static_cast<HostRenderVars *>(data);
  if (code == prGetRenderVars) {
    if (vars == nullptr || vars->Size != HostRenderVarsSize)
      return 0;
    *vars = Host.Vars;
  } else if (code == prSetRenderVars) {
    if (vars == nullptr || vars->Size != HostRenderVarsSize)
      return 0;
    request.CommandLine = std::string(vars->CommandLine, strnlen(vars->CommandLine, 780));
    request.SourceFile = std::string(vars->SourceFileName,
                                     strnlen(vars->SourceFileName, sizeof(vars->SourceFileName)));
    const std::int32_t rendering = Host.Vars.Rendering;
    Host.Vars = *vars;
    Host.Vars.Rendering = rendering;
  } else if (code == prGetRenderError && data != nullptr) {
    std::snprintf(static_cast<char *>(data), PovRenderErrorSize, "%s", Host.Error.c_str());
  }
  Host.Requests.push_back(request);
  return code == prStartRendering ? Host.StartAnswer : 1;
}

std::vector<int> RequestCodes() {
  std::lock_guard<std::mutex> lock(Host.Mutex);
  std::vector<int> codes;
  for (const TRequest &request : Host.Requests)
    codes.push_back(request.Code);
  return codes;
}

// --- The modeler's side: a monitor in this process that records what arrives.

struct TMessage {
  int Flag, X, Y, Width, Height, AreaWidth, AreaHeight, Status;
  std::vector<std::uint8_t> Pixels;
  // The name field, which carries a reason with a failure.
  std::string Text;
  // When the monitor took it.
  std::chrono::steady_clock::time_point Taken{};
};

class TRecordingMonitor : public TIPCMonitor {
public:
  TRecordingMonitor() : TIPCMonitor(static_cast<int>(getpid()), "TAVREL") {
    OnSignal = [this](TIPCThread *, _TRVLEventData &data) {
      TMessage message{data.Flag,
                       data.X,
                       data.Y,
                       data.Width,
                       data.Height,
                       data.AreaWidth,
                       data.AreaHeight,
                       data.Status,
                       {},
                       IPCReadText(data.FileName, IPCMaxFileName)};
      int count = 0;
      if (data.Flag == cfPixel || data.Flag == cfRectangle)
        count = 1;
      else if (data.Flag == cfRow)
        count = data.Width;
      else if (data.Flag == cfBlock)
        count = data.AreaWidth * data.AreaHeight;
      count = count < 0 ? 0 : (count > IPCMaxPixels ? IPCMaxPixels : count);
      message.Pixels.assign(data.Pixels, data.Pixels + 3 * count);
      message.Taken = std::chrono::steady_clock::now();
      {
        std::unique_lock<std::mutex> lock(FMutex);
        FMessages.push_back(message);
        if (FHoldNext) {
          FHoldNext = false;
          FHolding = true;
          FReleased.wait(lock, [this] { return !FHolding; });
        }
      }
      if (data.Flag >= cfPixel && data.Flag <= cfRectangle)
        SignalClientConfirmation();
    };
  }
  ~TRecordingMonitor() override {
    Release();
    DeActivate();
  }

  // The monitor's thread stays in the next message it takes, unconfirmed, until Release: what
  // the renderer sends meanwhile waits in the channel, as behind a modeler slow to run.
  void HoldNext() {
    std::lock_guard<std::mutex> lock(FMutex);
    FHoldNext = true;
  }
  bool Holding() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FHolding;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(FMutex);
    FHoldNext = FHolding = false;
    FReleased.notify_all();
  }
  // True while a sender holds the channel's senders' lock, which it takes before it waits for
  // the message before to be taken: it has done all it does before that wait.
  bool SenderWaits() {
    if (!FMonitorEvent->LockSending(0))
      return true;
    FMonitorEvent->UnlockSending();
    return false;
  }

  std::vector<TMessage> Messages() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FMessages;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(FMutex);
    FMessages.clear();
  }
  // A request whose file name fills its field with no terminator, as a hostile process of the
  // user could write it.
  void SignalUnterminated(int width, int height) {
    _TRVLEventData &data = FClientEvent->Data();
    data.Flag = cfRender;
    data.Width = width;
    data.Height = height;
    std::memset(data.FileName, 'a', sizeof(data.FileName));
    FClientEvent->SignalID(MonitorSignal, ClientID());
  }

private:
  std::mutex FMutex;
  std::condition_variable FReleased;
  bool FHoldNext = false, FHolding = false;
  std::vector<TMessage> FMessages;
};

// How long the extension may take at most to answer the host or the monitor: a limit that only a
// hung extension reaches, however loaded the machine.
constexpr int ExtensionMilliseconds = 60000;

int RemoveEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// Each test: its own HOME and XDG folders (its own link and settings store), a fresh host state
// and the recording message box.
class ExtensionTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-ext-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FFolder = pattern;
    for (const char *sub : {"/home", "/runtime", "/config", "/data"})
      mkdir((FFolder + sub).c_str(), 0700);
    setenv("HOME", (FFolder + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (FFolder + "/runtime").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (FFolder + "/data").c_str(), 1);
    ASSERT_NE(Extension().GetPointers, nullptr) << dlerror();
    ASSERT_NE(Extension().SetMessageBox, nullptr);
    Extension().SetMessageBox(RecordBox);
    Boxes.clear();
    std::lock_guard<std::mutex> lock(Host.Mutex);
    Host.Requests.clear();
    Host.Vars = HostRenderVars{};
    Host.Vars.Size = HostRenderVarsSize;
    std::strcpy(Host.Vars.CommandLine, "+W640 +H480");
    std::strcpy(Host.Vars.SourceFileName, "/home/user/own.pov");
    Host.Vars.ExtensionsMayRender = 1;
    Host.StartAnswer = 1;
  }

  void TearDown() override {
    if (FLoaded) {
      FBlock.ExtensionDestroy(&FRecord);
      delete FMonitor;
      FMonitor = nullptr;
    }
    if (!FFolder.empty())
      nftw(FFolder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  }

  // Loads the extension as the host does, answering the given interface version.
  void Load(int version = 102, bool withMonitor = true) {
    if (withMonitor) {
      FMonitor = new TRecordingMonitor();
      FMonitor->Activate();
    }
    std::memset(&FBlock, 0, sizeof(FBlock));
    ASSERT_EQ(Extension().GetPointers(sizeof(TPovPointerBlock), &FBlock), 1);
    std::memset(&FInit, 0, sizeof(FInit));
    FInit.Version = version;
    FInit.FirstMenuId = 7000;
    FInit.Request = RecordRequest;
    ASSERT_EQ(FBlock.ExtensionInit(FBlock.Instance, sizeof(TPovInitStruct), &FInit), 1);
    FRecord = TPovHostRecord{FBlock.Instance, FInit.Menu, FInit.FirstMenuId};
    FLoaded = true;
    if (withMonitor) {
      ASSERT_TRUE(
          TestSupport::WaitUntil([this] { return FMonitor->State() == 2; }, ExtensionMilliseconds));
    }
  }

  // Sends a request as the modeler does and waits until the host has been asked to start.
  void Request(TClientFlag flag, int width, int height, std::size_t requests) {
    FMonitor->SignalClient(flag, width, height, "/scenes/one.ini");
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return RequestCodes().size() >= requests; },
                                       ExtensionMilliseconds));
  }

  std::vector<TMessage> WaitMessages(std::size_t count) {
    TestSupport::WaitUntil([&] { return FMonitor->Messages().size() >= count; },
                           ExtensionMilliseconds);
    return FMonitor->Messages();
  }

  // All that the extension sent before now, and nothing more can follow: ends on a status
  // message, which the extension sends after them through the same channel, one message at a
  // time, and which the monitor takes after them. The status is left recorded too.
  std::vector<TMessage> MessagesBeforeARoundTrip() {
    EXPECT_EQ(FBlock.ExtensionEvent(&FRecord, peStatusMessage, 0), 1);
    std::vector<TMessage> messages;
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] {
          messages = FMonitor->Messages();
          return !messages.empty() && messages.back().Flag == cfStatus;
        },
        ExtensionMilliseconds))
        << "the status sent last did not come";
    if (!messages.empty())
      messages.pop_back();
    return messages;
  }

  TPovPointerBlock FBlock{};
  TPovInitStruct FInit{};
  TPovHostRecord FRecord{};
  TRecordingMonitor *FMonitor = nullptr;
  bool FLoaded = false;
  std::string FFolder;
};

TEST_F(ExtensionTest, PointerBlockAndInitSizesAndVersions) {
  TPovPointerBlock block;
  for (int size : {static_cast<int>(sizeof(block)) - 1, static_cast<int>(sizeof(block)) + 1}) {
    SCOPED_TRACE(size);
    std::memset(&block, 0, sizeof(block));
    Boxes.clear();
    EXPECT_EQ(Extension().GetPointers(size, &block), 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "POV-Tavrel3D Communication|PointerBlock has invalid size ! (Probable "
                        "version error)\n\nDo not contact the POV-Team about this error. Contact "
                        "the author of this extension - \n\n\tThe Tavrel3D developers "
                        "https://tavrel3d.org/contact");
  }
  std::memset(&block, 0, sizeof(block));
  block.Reserved9[0] = &block;
  ASSERT_EQ(Extension().GetPointers(sizeof(block), &block), 1);
  EXPECT_EQ(block.Signature, PovPointerBlockSignature);
  EXPECT_EQ(block.Reserved9[0], &block) << "slots the extension does not use stay as passed";
  ASSERT_NE(block.Instance, nullptr);
  EXPECT_EQ(block.Instance->Enabled, 1);
  EXPECT_EQ(block.Instance->Communicator, nullptr);
  for (auto entry : {reinterpret_cast<void *>(block.ExtensionInit),
                     reinterpret_cast<void *>(block.ExtensionDestroy),
                     reinterpret_cast<void *>(block.ExtensionMenuSelect),
                     reinterpret_cast<void *>(block.ExtensionMenuTip),
                     reinterpret_cast<void *>(block.ExtensionEvent),
                     reinterpret_cast<void *>(block.ExtensionDisplayPixel),
                     reinterpret_cast<void *>(block.ExtensionDisplayRect),
                     reinterpret_cast<void *>(block.ExtensionCleanup),
                     reinterpret_cast<void *>(block.ExtensionDisplayBlock)})
    EXPECT_NE(entry, nullptr);

  TPovInitStruct init;
  for (int size : {static_cast<int>(sizeof(init)) - 1, static_cast<int>(sizeof(init)) + 1}) {
    Boxes.clear();
    std::memset(&init, 0, sizeof(init));
    init.Version = 102;
    EXPECT_EQ(block.ExtensionInit(block.Instance, size, &init), 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("POV-Tavrel3D Communication|InitStruct has invalid size ! "
                             "(Probable version error)\n\n",
                             0),
              0u);
  }
  TRVLPovTavrelCommunicator *bridge = nullptr;
  const struct {
    int Version;
    int Answer;
  } versions[] = {{99, 0}, {200, 0}, {100, 102}, {101, 101}, {102, 102}, {199, 102}};
  for (const auto &row : versions) {
    SCOPED_TRACE(row.Version);
    Boxes.clear();
    std::memset(&init, 0, sizeof(init));
    init.Version = row.Version;
    init.FirstMenuId = 100;
    init.Request = RecordRequest;
    const int result = block.ExtensionInit(block.Instance, sizeof(init), &init);
    if (row.Answer == 0) {
      EXPECT_EQ(result, 0);
      ASSERT_EQ(Boxes.size(), 1u);
      EXPECT_EQ(Boxes[0].rfind("POV-Tavrel3D Communication|Version error - this GUI extension "
                               "cannot be used with your version of POV-Ray for Windows\n\n",
                               0),
                0u);
      continue;
    }
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(init.ImplementedVersion, row.Answer);
    EXPECT_EQ(block.Instance->Version, row.Version);
    EXPECT_STREQ(init.Name, "POV-Tavrel3D Communication");
    EXPECT_EQ(std::strlen(init.Certification), 353u);
    ASSERT_NE(block.Instance->Communicator, nullptr);
    if (bridge != nullptr) {
      EXPECT_EQ(block.Instance->Communicator, bridge) << "a second init keeps the bridge";
    }
    bridge = block.Instance->Communicator;
    delete static_cast<QMenu *>(init.Menu);
  }
  // This process is a client now: a second copy is refused without a message.
  TPovPointerBlock second;
  std::memset(&second, 0, sizeof(second));
  Boxes.clear();
  EXPECT_EQ(Extension().GetPointers(sizeof(second), &second), 0);
  EXPECT_TRUE(Boxes.empty());
  TPovHostRecord record{block.Instance, nullptr, 100};
  block.ExtensionCleanup(&record);
  EXPECT_EQ(block.Instance->Communicator, nullptr);
  block.ExtensionDestroy(&record);
  // The bridge left the link with Cleanup: a new copy may run.
  ASSERT_EQ(Extension().GetPointers(sizeof(second), &second), 1);
  TPovHostRecord none{second.Instance, nullptr, 0};
  second.ExtensionDestroy(&none);
}

TEST_F(ExtensionTest, MenuTipsAndTheEnabledSwitch) {
  Load(102, false);
  auto *menu = static_cast<QMenu *>(FInit.Menu);
  ASSERT_NE(menu, nullptr);
  const QList<QAction *> actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), "&Enabled");
  EXPECT_EQ(actions[0]->data().toInt(), 7000);
  EXPECT_TRUE(actions[0]->isChecked()) << "no stored value means enabled";
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2]->text(), "&About Tavrel3D");
  EXPECT_EQ(actions[2]->data().toInt(), 7001);
  EXPECT_STREQ(FBlock.ExtensionMenuTip(&FRecord, 0),
               "Enables/Disables the POV-Tavrel3D Communication");
  EXPECT_STREQ(FBlock.ExtensionMenuTip(&FRecord, 1), "About the POV-Tavrel3D Communication");
  EXPECT_STREQ(FBlock.ExtensionMenuTip(&FRecord, 2), "");

  const auto stored = [] {
    TRVLRegistry registry;
    registry.OpenKey("Tavrel3D POV Communication");
    const bool value = registry.ReadBool("Enabled", true);
    const bool exists = registry.ValueExists("Enabled");
    registry.CloseKey();
    return std::make_pair(exists, value);
  };
  EXPECT_EQ(FBlock.ExtensionMenuSelect(&FRecord, 0), 0);
  EXPECT_FALSE(actions[0]->isChecked());
  EXPECT_EQ(FBlock.Instance->Enabled, 0);
  EXPECT_EQ(stored(), std::make_pair(true, false));
  EXPECT_EQ(FBlock.ExtensionMenuSelect(&FRecord, 0), 0);
  EXPECT_TRUE(actions[0]->isChecked());
  EXPECT_EQ(stored(), std::make_pair(true, true));
  EXPECT_EQ(FBlock.ExtensionMenuSelect(&FRecord, 2), 1);
  EXPECT_EQ(FBlock.Instance->Enabled, 1);

  // The About box, read while it is shown.
  const auto about = [&] {
    std::vector<std::string> seen;
    QTimer::singleShot(0, [&] {
      QWidget *box = QApplication::activeModalWidget();
      if (box == nullptr)
        return;
      seen.push_back(box->windowTitle().toStdString());
      for (const char *name : {"Label_Running", "Label_NotRunning", "Label4"}) {
        QLabel *label = box->findChild<QLabel *>(name);
        seen.push_back(label == nullptr ? "-"
                                        : (label->isVisibleTo(box) ? "shown " : "hidden ") +
                                              label->text().toStdString());
      }
      box->close();
    });
    EXPECT_EQ(FBlock.ExtensionMenuSelect(&FRecord, 1), 0);
    return seen;
  };
  EXPECT_EQ(about(), (std::vector<std::string>{"About Tavrel3D", "hidden (Tavrel3D Is Running)",
                                               "shown (Tavrel3D Is Not Running)",
                                               "shown Version: 1.0.5.2 "}));
  TRecordingMonitor monitor;
  monitor.Activate();
  EXPECT_EQ(about()[1], "shown (Tavrel3D Is Running)");
  FBlock.ExtensionCleanup(&FRecord);
  EXPECT_EQ(about(),
            (std::vector<std::string>{"About Tavrel3D", "hidden (Tavrel3D Is Running)",
                                      "shown no client communicator!", "shown Version: 1.0.5.2 "}));
}

TEST_F(ExtensionTest, StartFailuresAreMappedAndTheHostsVariablesComeBack) {
  Load();
  struct {
    const char *Name;
    bool Enabled;
    int Busy, MayRender, StartAnswer;
    std::vector<int> Codes;
    int Kind;
    const char *Text; // the reason that goes with the refusal
  } rows[] = {
      {"disabled", false, 0, 1, 1, {1}, cfDisabled, ""},
      {"host says no renders", true, 0, 0, 1, {1}, cfDisabled, ""},
      {"busy", true, 1, 1, 1, {1}, cfBusy, ""},
      // The host's reason for the refusal is asked for and goes along.
      {"start refused with 4", true, 0, 1, 4, {1, 2, 3, 2, 5}, cfStartFailed7, "no povray"},
      // No earlier reason goes with the next refusal.
      {"start refused with 3", true, 0, 1, 3, {1, 2, 3, 2}, cfBusy, ""},
      {"start refused with 9", true, 0, 1, 9, {1, 2, 3, 2}, cfStartFailed0, ""},
  };
  Host.Error = "no povray";
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    {
      std::lock_guard<std::mutex> lock(Host.Mutex);
      Host.Requests.clear();
      Host.Vars.Rendering = row.Busy;
      Host.Vars.ExtensionsMayRender = row.MayRender;
      Host.StartAnswer = row.StartAnswer;
    }
    FBlock.Instance->Enabled = row.Enabled ? 1 : 0;
    FMonitor->Clear();
    Request(cfRender, 320, 240, row.Codes.size());
    const std::vector<TMessage> messages = WaitMessages(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Flag, row.Kind);
    EXPECT_EQ(messages[0].Text, row.Text);
    EXPECT_EQ(RequestCodes(), row.Codes);
    std::lock_guard<std::mutex> lock(Host.Mutex);
    EXPECT_STREQ(Host.Vars.CommandLine, "+W640 +H480") << "the host's own settings are back";
    EXPECT_STREQ(Host.Vars.SourceFileName, "/home/user/own.pov");
  }
}

TEST_F(ExtensionTest, RequestsSetTheCommandLineWithTheSizeLimits) {
  Load();
  const struct {
    TClientFlag Flag;
    int Width, Height;
    const char *CommandLine;
  } rows[] = {{cfRenderPreview, 320, 240, "+W320 +H240 +D"},
              {cfRenderPreview, 4, 3, "+W8 +H3 +D"},
              {cfRenderPreview, 2000, 5000, "+W1024 +H5000 +D"},
              {cfRender, 0, 7, "+W1 +H7 +D"},
              {cfRender, 2000, 0, "+W2000 +H0 +D"}};
  std::size_t ends = 0;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.CommandLine);
    {
      std::lock_guard<std::mutex> lock(Host.Mutex);
      Host.Requests.clear();
    }
    Request(row.Flag, row.Width, row.Height, 4);
    std::lock_guard<std::mutex> lock(Host.Mutex);
    ASSERT_EQ(Host.Requests.size(), 4u);
    EXPECT_EQ(Host.Requests[1].CommandLine, row.CommandLine);
    EXPECT_EQ(Host.Requests[1].SourceFile, "/scenes/one.ini");
    EXPECT_EQ(Host.Requests[3].CommandLine, "+W640 +H480");
    EXPECT_EQ(Host.Requests[3].SourceFile, "/home/user/own.pov");
    // The render started: its end is reported with the host's status. The end is not
    // confirmed, so it is read before the next message can overwrite it.
    EXPECT_EQ(FBlock.ExtensionEvent(&FRecord, peRenderEnded, 0), 1);
    ++ends;
    EXPECT_EQ(WaitMessages(ends).size(), ends);
  }
  EXPECT_EQ(FBlock.ExtensionEvent(&FRecord, peRenderEnded, 0), 0) << "nothing runs now";
  const std::vector<TMessage> messages = WaitMessages(5);
  ASSERT_EQ(messages.size(), 5u);
  for (const TMessage &message : messages)
    EXPECT_EQ(message.Flag, cfFinished);

  // A file name that fills its field without a terminator is cut, never read past.
  {
    std::lock_guard<std::mutex> lock(Host.Mutex);
    Host.Requests.clear();
  }
  FMonitor->SignalUnterminated(16, 12);
  ASSERT_TRUE(
      TestSupport::WaitUntil([] { return RequestCodes().size() >= 4; }, ExtensionMilliseconds));
  std::lock_guard<std::mutex> lock(Host.Mutex);
  EXPECT_EQ(Host.Requests[1].SourceFile, std::string(259, 'a'));
  EXPECT_EQ(Host.Requests[1].CommandLine, "+W16 +H12 +D");
}

TEST_F(ExtensionTest, PreviewPixelsBlocksAndRectanglesAtVersion102) {
  Load(102);
  Request(cfRenderPreview, 40, 40, 4);
  std::vector<std::uint8_t> block(4 * 33 * 32);
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<std::uint8_t>(i * 7 % 256);
  FBlock.ExtensionDisplayBlock(&FRecord, 0, 0, 32, 31, block.data()); // 1056 pixels: dropped
  FBlock.ExtensionDisplayBlock(&FRecord, 40, 0, 41, 1, block.data()); // outside: dropped
  FBlock.ExtensionDisplayBlock(&FRecord, 9, 9, 3, 3, block.data());   // corners reversed: dropped
  FBlock.ExtensionDisplayRect(&FRecord, 9, 9, 3, 3, 1, 2, 3, 0);      // likewise
  FBlock.ExtensionDisplayBlock(&FRecord, 8, 0, 39, 31, block.data());
  FBlock.ExtensionDisplayBlock(&FRecord, 38, 38, 45, 45, block.data()); // cut to 2 by 2
  FBlock.ExtensionDisplayPixel(&FRecord, 5, 6, 10, 20, 30, 0);
  FBlock.ExtensionDisplayPixel(&FRecord, 40, 6, 10, 20, 30, 0); // outside: dropped
  FBlock.ExtensionDisplayRect(&FRecord, 2, 3, 4, 4, 1, 2, 3, 0);
  const std::vector<TMessage> messages = WaitMessages(4);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].Flag, cfBlock);
  EXPECT_EQ(messages[0].X, 8);
  EXPECT_EQ(messages[0].AreaWidth, 32);
  EXPECT_EQ(messages[0].AreaHeight, 32);
  EXPECT_EQ(messages[0].Width, 40);
  ASSERT_EQ(messages[0].Pixels.size(), 3u * 1024);
  for (int i = 0; i < 1024; ++i) {
    ASSERT_EQ(messages[0].Pixels[3 * i], block[4 * i + 2]) << i; // blue
    ASSERT_EQ(messages[0].Pixels[3 * i + 1], block[4 * i + 1]);
    ASSERT_EQ(messages[0].Pixels[3 * i + 2], block[4 * i]);
  }
  EXPECT_EQ(messages[1].Flag, cfBlock);
  EXPECT_EQ(messages[1].AreaWidth * 10 + messages[1].AreaHeight, 22);
  // Its rows are read as the host gave them, 8 pixels wide, though only 2 of each are kept.
  ASSERT_EQ(messages[1].Pixels.size(), 3u * 4);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) {
      const std::size_t from = 4 * (8 * row + column), to = 3 * (2 * row + column);
      EXPECT_EQ(messages[1].Pixels[to], block[from + 2]) << row << "," << column;
      EXPECT_EQ(messages[1].Pixels[to + 2], block[from]) << row << "," << column;
    }
  EXPECT_EQ(messages[2].Flag, cfPixel);
  EXPECT_EQ(messages[2].X * 10 + messages[2].Y, 56);
  EXPECT_EQ(messages[2].Pixels, (std::vector<std::uint8_t>{30, 20, 10}));
  EXPECT_EQ(messages[3].Flag, cfRectangle);
  EXPECT_EQ(messages[3].AreaWidth * 10 + messages[3].AreaHeight, 32);
  EXPECT_EQ(messages[3].Pixels, (std::vector<std::uint8_t>{3, 2, 1}));

  // A cancel stops the host and silences the pixels; the end still comes with its status.
  FMonitor->Clear();
  FMonitor->SignalClient(cfCancel);
  ASSERT_TRUE(
      TestSupport::WaitUntil([] { return RequestCodes().size() == 5; }, ExtensionMilliseconds));
  EXPECT_EQ(RequestCodes().back(), prStopRendering);
  FBlock.ExtensionDisplayBlock(&FRecord, 0, 0, 1, 1, block.data());
  FBlock.ExtensionDisplayPixel(&FRecord, 0, 0, 1, 2, 3, 0);
  FBlock.ExtensionDisplayRect(&FRecord, 0, 0, 1, 1, 1, 2, 3, 0);
  EXPECT_EQ(FBlock.ExtensionEvent(&FRecord, peStatusMessage, 0), 1);
  // Neither is confirmed, and each overwrites the last in shared memory: let the first be read.
  WaitMessages(1);
  EXPECT_EQ(FBlock.ExtensionEvent(&FRecord, peRenderEnded, 2), 1);
  const std::vector<TMessage> after = WaitMessages(2);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].Flag, cfStatus);
  EXPECT_EQ(after[1].Flag, cfFinished);
  EXPECT_EQ(after[1].Status, 2);
}

// A block sent while the monitor has not yet taken the one before (the modeler is slow to run and
// the wait for its confirmation ran out) goes into the channel only once that one was taken: the
// one before keeps its own pixels.
TEST_F(ExtensionTest, ABlockSentBeforeTheLastWasTakenLeavesItsPixelsAlone) {
  using Clock = std::chrono::steady_clock;
  Load(102);
  Request(cfRenderPreview, 40, 40, 4);
  const std::vector<std::uint8_t> first(4 * 32 * 32, 10), second(4 * 32 * 32, 20),
      third(4 * 32 * 32, 30);
  FMonitor->HoldNext();
  FBlock.ExtensionDisplayBlock(&FRecord, 0, 0, 31, 31, first.data());
  ASSERT_TRUE(
      TestSupport::WaitUntil([this] { return FMonitor->Holding(); }, ExtensionMilliseconds));
  // Taken by nobody: it waits in the channel, unconfirmed.
  FBlock.ExtensionDisplayBlock(&FRecord, 0, 0, 31, 31, second.data());
  const Clock::time_point thirdSent = Clock::now();
  std::thread renderer([&] { FBlock.ExtensionDisplayBlock(&FRecord, 0, 0, 31, 31, third.data()); });
  // Once the third sender waits for the channel, a sender that writes the pixels before that
  // wait has written them.
  const bool waited =
      TestSupport::WaitUntil([this] { return FMonitor->SenderWaits(); }, ExtensionMilliseconds);
  FMonitor->Release();
  const std::vector<TMessage> messages = WaitMessages(3);
  renderer.join();
  ASSERT_TRUE(waited) << "the third block's sender never waited for the channel";
  ASSERT_EQ(messages.size(), 3u);
  // A sender waits that long for the channel, then sends all the same.
  if (messages[1].Taken - thirdSent > std::chrono::milliseconds(1900))
    GTEST_SKIP() << "the monitor took the second block only after the sender gave up waiting";
  const std::vector<std::uint8_t> *sent[] = {&first, &second, &third};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(messages[i].Flag, cfBlock);
    EXPECT_EQ(messages[i].Pixels, std::vector<std::uint8_t>(3 * 32 * 32, (*sent[i])[0]));
  }
}

TEST_F(ExtensionTest, Version101SendsCompleteRowsOnly) {
  Load(101);
  EXPECT_EQ(FInit.ImplementedVersion, 101);
  Request(cfRenderPreview, 10, 4, 4);
  std::vector<std::uint8_t> block(4 * 4, 9);
  FBlock.ExtensionDisplayBlock(&FRecord, 0, 0, 1, 1, block.data());
  FBlock.ExtensionDisplayRect(&FRecord, 0, 0, 1, 1, 1, 2, 3, 0);
  for (int x = 0; x < 10; ++x)
    FBlock.ExtensionDisplayPixel(&FRecord, x, 2, x, 2 * x, 3 * x, 0);
  const std::vector<TMessage> messages = MessagesBeforeARoundTrip();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Flag, cfRow);
  EXPECT_EQ(messages[0].X, 9);
  EXPECT_EQ(messages[0].Y, 2);
  ASSERT_EQ(messages[0].Pixels.size(), 30u);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(messages[0].Pixels[3 * x], 3 * x);
    EXPECT_EQ(messages[0].Pixels[3 * x + 1], 2 * x);
    EXPECT_EQ(messages[0].Pixels[3 * x + 2], x);
  }
  // A plain render sends no pixels at all.
  EXPECT_EQ(FBlock.ExtensionEvent(&FRecord, peRenderEnded, 0), 1);
  ASSERT_EQ(WaitMessages(3).size(), 3u);
  FMonitor->Clear();
  {
    std::lock_guard<std::mutex> lock(Host.Mutex);
    Host.Requests.clear();
  }
  Request(cfRender, 10, 4, 4);
  for (int x = 0; x < 10; ++x)
    FBlock.ExtensionDisplayPixel(&FRecord, x, 0, 1, 1, 1, 0);
  EXPECT_TRUE(MessagesBeforeARoundTrip().empty());
}

} // namespace
} // namespace RVL

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
