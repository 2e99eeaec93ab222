#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"

#include "Tavrel3D_POVRay_Communicator/RVLRendererJobFolders.h"

#include "Tavrel3D_POVRay_Communicator/tests/RVLLinkTestSupport.h"

#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <memory>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace RVL {
namespace {

using Clock = std::chrono::steady_clock;

// What one request's requester was told.
struct TOutcome {
  int Finished = 0;
  std::vector<int> Failed;
  int Pixels = 0;
  int Status = 0;
  int Ends() const { return Finished + static_cast<int>(Failed.size()); }
};

class CommunicatorTest : public TLinkTest {
protected:
  void SetUp() override {
    TLinkTest::SetUp();
    Communicator = std::make_unique<TRVLTavrelPovCommunicator>();
    Communicator->StartMonitor();
    // The renderer's answers to a show-window request end the round trips (RoundTrip); the
    // modeler itself ignores them. Set before any renderer can send anything.
    TIPCMonitor *monitor = Communicator->Monitor();
    monitor->OnSignal = [this, handler = monitor->OnSignal](TIPCThread *sender,
                                                            _TRVLEventData &data) {
      if (data.Flag == cfShowWindow)
        ++Answers;
      else
        handler(sender, data);
    };
  }
  void TearDown() override {
    Communicator.reset();
    TLinkTest::TearDown();
  }

  TRenderRequestInfo Request(TOutcome &outcome, QImage *bitmap = nullptr, int width = 16,
                             int height = 16) {
    TRenderRequestInfo info;
    info.Width = width;
    info.Height = height;
    info.FileName = Folder() + "/scene.ini";
    info.Bitmap = bitmap;
    info.OnFinished = [&outcome](TRVLTavrelPovCommunicator *) { ++outcome.Finished; };
    info.OnFailed = [&outcome](TRVLTavrelPovCommunicator *, int code) {
      outcome.Failed.push_back(code);
    };
    info.OnPixels = [&outcome](TRVLTavrelPovCommunicator *) { ++outcome.Pixels; };
    info.OnStatus = [&outcome](TRVLTavrelPovCommunicator *) { ++outcome.Status; };
    return info;
  }

  // Starts a client peer and waits until the monitor is connected to it.
  void StartClient(TLinkPeer &peer, const std::string &name, const std::string &jobs) {
    peer.Start("client log=" + PeerLog(name) + " jobs=" + jobs);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Communicator->GetClientID() == peer.Pid(); },
                                       LinkMilliseconds));
  }

  // The end of a check that nothing more comes: the connected renderer is asked to show its
  // window, which it answers once everything it had to do before is done, and the link hands
  // its messages to the GUI thread in order: once the answer is here, so is all the renderer
  // sent before, and every request sent before it has reached the renderer. Asked again while
  // no answer comes and nothing waits in the channel (a message lost to damaged link files).
  void RoundTrip() {
    const int before = Answers;
    QElapsedTimer asked;
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
          if (Answers > before)
            return true;
          if ((!asked.isValid() || asked.elapsed() > 1000) &&
              !Communicator->Monitor()->ClientMessagePending()) {
            EXPECT_TRUE(Communicator->RequestShowWindow()) << "no renderer is connected";
            asked.start();
          }
          return false;
        },
        LinkMilliseconds))
        << "the renderer did not answer";
  }

  // One render asked for: it must end finished, without a message, rendered by the renderer,
  // which took exactly this one request.
  void ExpectOneRenderBy(TLinkPeer &renderer) {
    TOutcome outcome;
    ASSERT_TRUE(Communicator->RequestRender(Request(outcome)));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return outcome.Ends() > 0; }, LinkMilliseconds));
    RoundTrip();
    EXPECT_EQ(outcome.Finished, 1);
    EXPECT_TRUE(outcome.Failed.empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(renderer.CountLines("request"), 1);
  }

  std::vector<std::pair<std::string, std::string>> Boxes() const {
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const TRVLPrompt &prompt : Prompts.Shown)
      boxes.emplace_back(prompt.Text, prompt.Caption);
    return boxes;
  }

  std::unique_ptr<TRVLTavrelPovCommunicator> Communicator;
  // The renderer's answers to show-window requests (on the GUI thread).
  int Answers = 0;
};

using TBoxes = std::vector<std::pair<std::string, std::string>>;

TEST_F(CommunicatorTest, RequestsThatCannotBeAcceptedChangeNothing) {
  TOutcome outcome;
  EXPECT_FALSE(Communicator->RequestRender(Request(outcome)));
  TLinkPeer client;
  StartClient(client, "client", "finish0");
  QImage rgb32(64, 64, QImage::Format_RGB32);
  QImage small(8, 8, QImage::Format_BGR888);
  QImage wide(1100, 100, QImage::Format_BGR888);
  struct TCase {
    const char *What;
    QImage *Bitmap;
    int Width, Height;
    std::string FileName;
  };
  const std::string file = Folder() + "/scene.ini";
  const std::vector<TCase> cases = {
      {"empty file name", nullptr, 16, 16, ""}, {"1025 wide", &wide, 1025, 100, file},
      {"7 wide", &wide, 7, 100, file},          {"7 high", &wide, 100, 7, file},
      {"32-bit bitmap", &rgb32, 16, 16, file},  {"larger than its bitmap", &small, 16, 16, file},
      {"no width", nullptr, 0, 16, file},       {"no height", nullptr, 16, 0, file},
  };
  for (const TCase &test : cases) {
    SCOPED_TRACE(test.What);
    TRenderRequestInfo info = Request(outcome, test.Bitmap, test.Width, test.Height);
    info.FileName = test.FileName;
    EXPECT_FALSE(Communicator->RequestRender(info));
    EXPECT_FALSE(Communicator->RenderingByRequest());
  }
  EXPECT_TRUE(Prompts.Shown.empty());
  // A name the link cannot carry whole is refused with a message, not cut.
  TRenderRequestInfo info = Request(outcome);
  info.FileName = "/" + std::string(259, 'n');
  EXPECT_FALSE(Communicator->RequestRender(info));
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_EQ(Prompts.Shown[0].Caption, "Render Error");
  EXPECT_EQ(Prompts.Shown[0].Text,
            "The path of the render settings file is too long for POV-Ray:\n" + info.FileName);
  RoundTrip();
  EXPECT_EQ(client.CountLines("request"), 0);
  EXPECT_EQ(outcome.Ends(), 0);
}

TEST_F(CommunicatorTest, PreviewRenderStreamsPixelsAndFinishesOnce) {
  TLinkPeer client;
  StartClient(client, "client", "pixels");
  QImage image(16, 16, QImage::Format_BGR888);
  image.fill(Qt::black);
  TOutcome outcome;
  ASSERT_TRUE(Communicator->RequestRender(Request(outcome, &image, 12, 10)));
  EXPECT_TRUE(Communicator->RenderingByRequest());
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return outcome.Ends() > 0; }, LinkMilliseconds));
  RoundTrip();
  EXPECT_EQ(outcome.Finished, 1);
  EXPECT_TRUE(outcome.Failed.empty());
  // Messages that come before the GUI thread takes the last notification are told with it.
  EXPECT_GE(outcome.Pixels, 1);
  EXPECT_LE(outcome.Pixels, 4);
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_FALSE(Communicator->RenderingByRequest());
  EXPECT_TRUE(Prompts.Shown.empty());
  EXPECT_EQ(client.CountLines("request flag=2 width=12 height=10 file=" + Folder() + "/scene.ini"),
            1);
  EXPECT_EQ(client.CountLines("confirmed"), 4);

  auto at = [&image](int x, int y) {
    const std::uint8_t *p = image.constScanLine(y) + 3 * x;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(1, 1), std::vector<int>({1, 2, 3}));
  // The row: the first 12 pixels (the request's width) of scan line 2.
  for (int x = 0; x < 16; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(at(x, 2), x < 12
                            ? std::vector<int>({3 * x % 251, (3 * x + 1) % 251, (3 * x + 2) % 251})
                            : std::vector<int>({0, 0, 0}));
  }
  // The 3 x 2 block at (2, 3), row after row.
  for (int y = 3; y < 5; ++y)
    for (int x = 2; x < 5; ++x) {
      const int i = 3 * ((y - 3) * 3 + (x - 2));
      EXPECT_EQ(at(x, y), std::vector<int>({100 + i, 101 + i, 102 + i}));
    }
  // The rectangle of 3 by 2 at (5, 7) sets exactly its six pixels.
  int coloured = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (at(x, y) == std::vector<int>({9, 8, 7})) {
        EXPECT_TRUE(x >= 5 && x <= 7 && y >= 7 && y <= 8) << x << "," << y;
        ++coloured;
      }
  EXPECT_EQ(coloured, 6);
}

// The renderer's pixel messages are copied and confirmed while the GUI thread is busy: the
// renderer never waits for it. OnPixels follows once the GUI thread runs again, once for all
// of them: a burst of blocks (a finished frame is hundreds) is one redraw, not one a block.
TEST_F(CommunicatorTest, PixelsArriveWhileTheGuiThreadIsBusy) {
  TLinkPeer client;
  StartClient(client, "client", "pixels");
  RoundTrip(); // the connection's own hand-overs are done
  QImage image(16, 16, QImage::Format_BGR888);
  image.fill(Qt::black);
  TOutcome outcome;
  ASSERT_TRUE(Communicator->RequestRender(Request(outcome, &image, 12, 10)));
  // Busy from the request on: no queued call runs meanwhile.
  const auto deadline = Clock::now() + std::chrono::milliseconds(LinkMilliseconds);
  while (client.CountLines("confirmed") + client.CountLines("unconfirmed") < 4 &&
         Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(client.CountLines("confirmed"), 4);
  EXPECT_EQ(outcome.Pixels, 0);
  std::vector<int> copied;
  Communicator->ReadPixels([&] {
    const std::uint8_t *pixel = image.constScanLine(1) + 3;
    copied = {pixel[0], pixel[1], pixel[2]};
  });
  EXPECT_EQ(copied, std::vector<int>({1, 2, 3}));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return outcome.Ends() > 0; }, LinkMilliseconds));
  EXPECT_EQ(outcome.Finished, 1);
  EXPECT_EQ(outcome.Pixels, 1);
  EXPECT_EQ(outcome.Status, 1);
}

// Hostile pixel records straight into the handler: nothing is read or written outside the
// message and the image, and each message of a running request is confirmed.
TEST_F(CommunicatorTest, PixelCopiesStayInsideTheMessageAndTheImage) {
  TLinkPeer client;
  StartClient(client, "client", "hang");
  TRVLEvent confirmation("TAVREL3D_POV_CONFIRMATION_EVENT", false);
  TOutcome outcome;
  QImage image(1100, 12, QImage::Format_BGR888);

  // Not running: neither copied nor confirmed.
  auto data = std::make_unique<_TRVLEventData>();
  std::memset(data.get(), 0, sizeof(*data));
  data->Flag = cfPixel;
  image.fill(Qt::black);
  std::memset(data->Pixels, 0xAB, sizeof(data->Pixels));
  Communicator->DoOnSignal(Communicator->Monitor(), *data);
  EXPECT_FALSE(confirmation.Wait(0));
  EXPECT_EQ(image.constScanLine(0)[0], 0);

  ASSERT_TRUE(Communicator->RequestRender(Request(outcome, &image, 1024, 12)));
  ASSERT_TRUE(client.WaitForLine("request"));
  struct TCase {
    const char *What;
    std::uint8_t Flag;
    int X, Y, Width, AreaWidth, AreaHeight;
    // The pixels (x, y) expected to change, and the message pixel index each gets.
    std::vector<std::array<int, 3>> Changed;
  };
  std::vector<TCase> cases = {
      {"pixel at the last column", cfPixel, 1099, 4, 0, 0, 0, {{1099, 4, 0}}},
      {"pixel left of the image", cfPixel, -1, 4, 0, 0, 0, {}},
      {"pixel right of the image", cfPixel, 1100, 4, 0, 0, 0, {}},
      {"pixel below the image", cfPixel, 3, 12, 0, 0, 0, {}},
      {"pixel at INT_MIN", cfPixel, INT_MIN, INT_MIN, 0, 0, 0, {}},
      {"row above the image", cfRow, 0, -1, 5, 0, 0, {}},
      {"row of negative width", cfRow, 0, 3, -5, 0, 0, {}},
      {"block of negative width", cfBlock, 0, 0, 0, -3, 2, {}},
      {"block over 1024 pixels", cfBlock, 0, 0, 0, 41, 25, {}},
      {"block whose area overflows 32 bits", cfBlock, 0, 0, 0, INT_MAX, 2, {}},
      {"block outside the image", cfBlock, 1100, 0, 0, 2, 2, {}},
      {"block hanging over the top-left corner", cfBlock, -1, -1, 0, 2, 2, {{0, 0, 3}}},
      {"block hanging over the right edge",
       cfBlock,
       1098,
       10,
       0,
       4,
       1,
       {{1098, 10, 0}, {1099, 10, 1}}},
      {"rectangle at INT_MAX", cfRectangle, INT_MAX, INT_MAX, 0, INT_MAX, INT_MAX, {}},
      {"rectangle of no height", cfRectangle, 0, 0, 0, 5, 0, {}},
      {"rectangle over the bottom edge", cfRectangle, 3, 11, 0, 2, 5, {{3, 11, 0}, {4, 11, 0}}},
  };
  for (const TCase &test : cases) {
    SCOPED_TRACE(test.What);
    image.fill(Qt::black);
    std::memset(data.get(), 0, sizeof(*data));
    for (int i = 0; i < 3 * IPCMaxPixels; ++i)
      data->Pixels[i] = static_cast<std::uint8_t>(1 + i % 250);
    data->Flag = test.Flag;
    data->X = test.X;
    data->Y = test.Y;
    data->Width = test.Width;
    data->AreaWidth = test.AreaWidth;
    data->AreaHeight = test.AreaHeight;
    Communicator->DoOnSignal(Communicator->Monitor(), *data);
    EXPECT_TRUE(confirmation.Wait(0));
    int changed = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.constScanLine(y)[3 * x] != 0)
          ++changed;
    EXPECT_EQ(changed, static_cast<int>(test.Changed.size()));
    for (const auto &pixel : test.Changed)
      EXPECT_EQ(image.constScanLine(pixel[1])[3 * pixel[0]], data->Pixels[3 * pixel[2]])
          << pixel[0] << "," << pixel[1];
  }
  // A row is cut at 1024 pixels, the most one message holds, however wide the image.
  image.fill(Qt::black);
  data->Flag = cfRow;
  data->Y = 5;
  data->Width = 5000;
  Communicator->DoOnSignal(Communicator->Monitor(), *data);
  EXPECT_EQ(std::memcmp(image.constScanLine(5), data->Pixels, 3 * 1024), 0);
  EXPECT_EQ(image.constScanLine(5)[3 * 1024], 0);
  EXPECT_EQ(outcome.Pixels, static_cast<int>(cases.size()) + 1);
}

TEST_F(CommunicatorTest, EveryEndOfARequestHasItsTextCaptionAndCode) {
  struct TCase {
    const char *Job;
    TBoxes Boxes;
    int Finished;
    std::vector<int> Failed;
  };
  const std::string error = "POV-Ray Has Encountered an Error";
  const std::string notStarted = error + "\n\nPOV-Ray could not start the render.";
  const std::vector<TCase> cases = {
      {"finish0", {}, 1, {}},
      {"finish1", {{error, "Render Error"}}, 0, {1}},
      {"finish2",
       {{"Render Canceled By User Outside Tavrel3D", "Render Canceled By User"}},
       0,
       {2}},
      {"finish5", {}, 0, {}},
      {"busy", {{"POV-Ray is Busy Rendering.", "POV-Ray is Busy"}}, 0, {3}},
      {"disabled", {{"The Tavrel-POV Communication is Disabled.", "Extension Disabled"}}, 0, {0}},
      {"fail0", {{notStarted, "Render Error"}}, 0, {1}},
      {"fail7", {{notStarted, "Render Error"}}, 0, {1}},
      {"fail9", {{notStarted, "Render Error"}}, 0, {1}},
  };
  TLinkPeer client;
  std::string jobs;
  for (const TCase &test : cases)
    jobs += std::string(jobs.empty() ? "" : ",") + test.Job;
  StartClient(client, "client", jobs);
  for (const TCase &test : cases) {
    SCOPED_TRACE(test.Job);
    Prompts.Shown.clear();
    TOutcome outcome;
    ASSERT_TRUE(Communicator->RequestRender(Request(outcome)));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Communicator->RenderingByRequest(); },
                                       LinkMilliseconds));
    RoundTrip();
    EXPECT_EQ(Boxes(), test.Boxes);
    EXPECT_EQ(outcome.Finished, test.Finished);
    EXPECT_EQ(outcome.Failed, test.Failed);
    // A failed render shows the error icon, a refused one warns, a cancel is a notice.
    const std::map<std::string, TRVLPromptIcon> icons = {
        {"Render Error", TRVLPromptIcon::Error},
        {"Render Canceled By User", TRVLPromptIcon::Information},
        {"POV-Ray is Busy", TRVLPromptIcon::Warning},
        {"Extension Disabled", TRVLPromptIcon::Warning}};
    for (const TRVLPrompt &prompt : Prompts.Shown) {
      EXPECT_EQ(prompt.Buttons, TRVLPromptButtons::Ok);
      EXPECT_EQ(prompt.Icon, icons.at(prompt.Caption)) << prompt.Caption;
    }
  }
}

TEST_F(CommunicatorTest, BusyClientHandsTheRequestToTheOther) {
  TLinkPeer first, second;
  StartClient(first, "first", "busy,busy");
  second.Start("client log=" + PeerLog("second") + " jobs=finish0,busy");
  ASSERT_TRUE(second.WaitForLine("registered"));
  RoundTrip(); // the link has handled the second's registration
  EXPECT_EQ(Communicator->GetClientID(), first.Pid());
  TOutcome outcome;
  ASSERT_TRUE(Communicator->RequestRender(Request(outcome)));
  // A second request meanwhile is refused as busy; the first goes on.
  TOutcome other;
  EXPECT_FALSE(Communicator->RequestRender(Request(other)));
  EXPECT_EQ(Boxes(),
            TBoxes({{"POV-Ray is busy rendering by Tavrel3D request", "POV-Ray is Busy"}}));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return outcome.Ends() > 0; }, LinkMilliseconds));
  EXPECT_EQ(outcome.Finished, 1);
  EXPECT_EQ(second.CountLines("request"), 1);
  EXPECT_EQ(first.CountLines("request"), 1);
  EXPECT_EQ(Communicator->GetClientID(), second.Pid());
  // The refusal's box alone.
  EXPECT_EQ(Boxes(),
            TBoxes({{"POV-Ray is busy rendering by Tavrel3D request", "POV-Ray is Busy"}}));

  // Both refuse: the request ends with the last refusal's message and code.
  Prompts.Shown.clear();
  TOutcome refused;
  ASSERT_TRUE(Communicator->RequestRender(Request(refused)));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return refused.Ends() > 0; }, LinkMilliseconds));
  RoundTrip();
  EXPECT_EQ(refused.Failed, std::vector<int>({3}));
  EXPECT_EQ(Boxes(), TBoxes({{"POV-Ray is Busy Rendering.", "POV-Ray is Busy"}}));
  EXPECT_EQ(first.CountLines("request"), 2);
  EXPECT_EQ(second.CountLines("request"), 2);
  EXPECT_EQ(other.Ends(), 0);
}

TEST_F(CommunicatorTest, CancelEndsAtOnceAndTheLateEndDoesNotEndTheNextRequest) {
  TLinkPeer client;
  StartClient(client, "client", "cancellable,finish0");
  TOutcome cancelled;
  ASSERT_TRUE(Communicator->RequestRender(Request(cancelled)));
  ASSERT_TRUE(client.WaitForLine("request"));
  Communicator->RequestCancelRendering();
  EXPECT_EQ(cancelled.Failed, std::vector<int>({2}));
  EXPECT_FALSE(Communicator->RenderingByRequest());
  // Asked for at once: held until the cancelled render has reported its end (status 2).
  TOutcome next;
  ASSERT_TRUE(Communicator->RequestRender(Request(next)));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return next.Ends() > 0; }, LinkMilliseconds));
  RoundTrip();
  EXPECT_EQ(next.Finished, 1);
  EXPECT_TRUE(next.Failed.empty());
  EXPECT_EQ(cancelled.Failed, std::vector<int>({2}));
  EXPECT_EQ(cancelled.Finished, 0);
  EXPECT_TRUE(Prompts.Shown.empty());
  EXPECT_EQ(client.CountLines("cancel"), 1);
  EXPECT_EQ(client.CountLines("request"), 2);
}

// The cancelled render takes longer to stop than the cancel wait allows (a loaded machine): a
// request sent after the wait, held behind the cancel or made after it, finds the renderer
// still busy with that render and goes out again once it has ended, rather than failing. A
// renderer that never ends it fails the request within a bound, saying why.
TEST_F(CommunicatorTest, RequestAfterAnExpiredCancelWaitWaitsForTheStoppingRenderer) {
  using C = TRVLTavrelPovCommunicator;
  const struct {
    const char *What;
    int StopMs;
    bool Held;
  } cases[] = {{"held, slow to stop", C::CancelWaitMs + 3000, true},
               {"made after the wait, slow to stop", C::CancelWaitMs + 3000, false},
               {"held, never stops", 600000, true}};
  int number = 0;
  for (const auto &test : cases) {
    SCOPED_TRACE(test.What);
    Prompts.Shown.clear();
    TLinkPeer client;
    StartClient(client, "stopping" + std::to_string(++number),
                "cancellable,finish0 stop=" + std::to_string(test.StopMs));
    TOutcome cancelled, next;
    ASSERT_TRUE(Communicator->RequestRender(Request(cancelled)));
    ASSERT_TRUE(client.WaitForLine("request"));
    const auto cancelledAt = Clock::now();
    Communicator->RequestCancelRendering();
    EXPECT_EQ(cancelled.Failed, std::vector<int>({2}));
    if (test.Held) {
      ASSERT_TRUE(Communicator->RequestRender(Request(next)));
    } else {
      // Made once the cancel wait has run out.
      ASSERT_TRUE(
          TestSupport::WaitUntil([&] { return !Communicator->CancelPending(); }, LinkMilliseconds));
      ASSERT_TRUE(Communicator->RequestRender(Request(next)));
    }
    const int bound = C::CancelWaitMs + C::StoppingWaitMs + 3000;
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return next.Ends() > 0; }, LinkMilliseconds));
    RoundTrip();
    // The request did reach the renderer while it was still stopping.
    EXPECT_GE(client.CountLines("busy while stopping"), 1);
    if (test.StopMs < bound) {
      EXPECT_EQ(next.Finished, 1);
      EXPECT_TRUE(next.Failed.empty());
      EXPECT_EQ(Boxes(), TBoxes());
      EXPECT_TRUE(client.WaitForLine("stopped"));
    } else {
      EXPECT_EQ(next.Failed, std::vector<int>({3}));
      EXPECT_EQ(Boxes(), TBoxes({{C::StillStoppingText, "POV-Ray is Busy"}}));
      // The cancel wait is a coarse timer, which may fire up to 5% early.
      EXPECT_GE(
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - cancelledAt).count(),
          C::CancelWaitMs * 95 / 100 + C::StoppingWaitMs);
      EXPECT_EQ(client.CountLines("stopped"), 0);
    }
    EXPECT_EQ(cancelled.Failed, std::vector<int>({2}));
    EXPECT_EQ(cancelled.Finished, 0);
    EXPECT_FALSE(Communicator->RenderingByRequest());
    client.Kill();
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return Communicator->ClientCount() == 0; }, LinkMilliseconds));
  }
}

TEST_F(CommunicatorTest, RequestHeldBehindACancelEndsWhenTheClientIsLost) {
  TLinkPeer client;
  StartClient(client, "client", "hang");
  TOutcome cancelled, held;
  ASSERT_TRUE(Communicator->RequestRender(Request(cancelled)));
  ASSERT_TRUE(client.WaitForLine("request"));
  Communicator->RequestCancelRendering();
  ASSERT_TRUE(Communicator->RequestRender(Request(held)));
  RoundTrip();
  EXPECT_EQ(held.Ends(), 0);
  EXPECT_EQ(client.CountLines("request"), 1);
  // The cancelled render's end can no longer come: the held request ends, nobody is left.
  client.Kill();
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return held.Ends() > 0; }, LinkMilliseconds));
  EXPECT_EQ(held.Failed, std::vector<int>({1}));
  EXPECT_EQ(cancelled.Failed, std::vector<int>({2}));
  EXPECT_EQ(Boxes(), TBoxes({{"POV-Ray Has Encountered an Error\n\n"
                              "No POV-Ray is left to render.",
                              "Render Error"}}));
  EXPECT_FALSE(Communicator->RenderingByRequest());
}

TEST_F(CommunicatorTest, AbandonedRequestIsSilentAndBlocksUntilItsEnd) {
  TLinkPeer client;
  StartClient(client, "client", "late,finish0");
  TOutcome abandoned;
  ASSERT_TRUE(Communicator->RequestRender(Request(abandoned)));
  ASSERT_TRUE(client.WaitForLine("request"));
  Communicator->AbandonRenderJob();
  TOutcome refused;
  EXPECT_FALSE(Communicator->RequestRender(Request(refused)));
  EXPECT_EQ(Boxes(),
            TBoxes({{"POV-Ray is busy rendering by Tavrel3D request", "POV-Ray is Busy"}}));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Communicator->RenderingByRequest(); },
                                     LinkMilliseconds));
  EXPECT_EQ(abandoned.Ends(), 0);
  EXPECT_TRUE(client.WaitForLine("abandon"));
  TOutcome next;
  ASSERT_TRUE(Communicator->RequestRender(Request(next)));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return next.Ends() > 0; }, LinkMilliseconds));
  EXPECT_EQ(next.Finished, 1);
  EXPECT_EQ(abandoned.Ends(), 0);
}

TEST_F(CommunicatorTest, ClientLostMidRenderEndsTheRequestOnce) {
  for (const char *job : {"die", "leave"}) {
    SCOPED_TRACE(job);
    Prompts.Shown.clear();
    TLinkPeer client;
    StartClient(client, job, job);
    TOutcome outcome;
    ASSERT_TRUE(Communicator->RequestRender(Request(outcome)));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return outcome.Ends() > 0; }, LinkMilliseconds));
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return Communicator->ClientCount() == 0; }, LinkMilliseconds));
    // What the link had to tell of the lost renderer, it told before it connected the next one.
    TLinkPeer witness;
    StartClient(witness, std::string(job) + "-witness", "hang");
    RoundTrip();
    EXPECT_EQ(outcome.Failed, std::vector<int>({1}));
    EXPECT_EQ(Boxes(), TBoxes({{"POV-Ray Has Encountered an Error\n\n"
                                "The POV-Ray that was rendering ended or left before the "
                                "render did.",
                                "Render Error"}}));
    EXPECT_FALSE(Communicator->RenderingByRequest());
    client.Kill();
    witness.Kill();
    EXPECT_TRUE(
        TestSupport::WaitUntil([&] { return Communicator->ClientCount() == 0; }, LinkMilliseconds));
  }
}

TEST_F(CommunicatorTest, ClientThatCannotBeConnectedEndsTheRequest) {
  TLinkPeer silent;
  silent.Start("register log=" + PeerLog("silent"));
  ASSERT_TRUE(silent.WaitForLine("registered"));
  TOutcome outcome;
  const auto start = Clock::now();
  ASSERT_TRUE(Communicator->RequestRender(Request(outcome)));
  // Not held for the handshake's time (two seconds).
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
  // Asked twice, the handshake's time each.
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return outcome.Ends() > 0; }, LinkMilliseconds));
  EXPECT_EQ(outcome.Failed, std::vector<int>({1}));
  EXPECT_EQ(Boxes(), TBoxes({{"POV-Ray Has Encountered an Error\n\n"
                              "POV-Ray did not answer the connection.",
                              "Render Error"}}));
  EXPECT_FALSE(Communicator->RenderingByRequest());
}

// A renderer that ended while the GUI thread was busy (as it is while the render manager waits
// for a new one to start) leaves the link's notice that it is no longer connected queued. That
// notice is no answer to the connect the next request asks for: the request goes to the new
// renderer.
TEST_F(CommunicatorTest, NoticeOfAClientLostBeforeARequestDoesNotEndIt) {
  TLinkPeer first;
  StartClient(first, "first", "finish0");
  RoundTrip(); // the connection's own hand-overs are done
  // From here on the GUI thread is busy until the request has been made.
  first.Kill();
  const auto busyUntil = [](const std::function<bool()> &done) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(LinkMilliseconds);
    while (!done() && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  };
  // The link's watch finds the renderer gone and waits for the GUI thread with its notice.
  ASSERT_TRUE(busyUntil([&] { return Communicator->GetClientID() == 0; }));
  ASSERT_TRUE(busyUntil([&] { return Communicator->Monitor()->HandingOver(); }));
  TLinkPeer second;
  second.Start("client log=" + PeerLog("second") + " jobs=finish0");
  ASSERT_TRUE(busyUntil([&] { return second.CountLines("registered") > 0; }));
  ASSERT_EQ(Communicator->ClientCount(), 1);
  ExpectOneRenderBy(second);
  EXPECT_EQ(Communicator->GetClientID(), second.Pid());
}

// The connected renderer ended while the link's thread waited for the busy GUI thread, so the
// link still names it when the next request comes: the request goes to the renderer that lives,
// not to the dead one.
TEST_F(CommunicatorTest, RequestAfterTheConnectedClientDiedUnnoticedGoesToOneThatLives) {
  TLinkPeer first;
  StartClient(first, "first", "finish0");
  RoundTrip(); // the connection's own hand-overs are done
  // From here on the GUI thread is busy until the request has been made. The second renderer's
  // arrival makes the link's thread wait for it (with the news of the directory).
  TLinkPeer second;
  second.Start("client log=" + PeerLog("second") + " jobs=finish0");
  const auto deadline = Clock::now() + std::chrono::milliseconds(LinkMilliseconds);
  const auto waiting = [&] {
    return second.CountLines("registered") > 0 && Communicator->Monitor()->HandingOver();
  };
  while (!waiting() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(second.CountLines("registered"), 1);
  ASSERT_TRUE(Communicator->Monitor()->HandingOver()) << "the link's thread took no news";
  const int dead = first.Pid();
  first.Kill();
  // The link's thread still waits for the GUI thread, so its watch cannot have let go of the dead
  // renderer, however long it had.
  ASSERT_TRUE(Communicator->Monitor()->HandingOver());
  ASSERT_EQ(Communicator->GetClientID(), dead);
  ExpectOneRenderBy(second);
  EXPECT_EQ(Communicator->GetClientID(), second.Pid());
}

// A renderer that registered but answers the connect only after the handshake's time (a machine
// loaded past its cores) still gets the request: it is asked once more, and its late answer is
// taken then.
TEST_F(CommunicatorTest, RendererThatAnswersTheConnectLateStillGetsTheRequest) {
  TLinkPeer slow;
  slow.Start("client log=" + PeerLog("slow") + " jobs=finish0 slow=3000");
  ASSERT_TRUE(slow.WaitForLine("registered"));
  ExpectOneRenderBy(slow);
}

// A renderer taken up by its late answer to the connect and then killed: the modeler hears that
// it ended, which is when the folder and the state file it left are removed.
TEST_F(CommunicatorTest, ARendererThatAnsweredTheConnectLateIsHeardToEnd) {
  std::vector<int> Ended;
  Communicator->OnClientEnded = [&Ended](int ID) { Ended.push_back(ID); };
  TLinkPeer slow;
  slow.Start("client log=" + PeerLog("slow") + " jobs=finish0 slow=3000");
  ASSERT_TRUE(slow.WaitForLine("registered"));
  ExpectOneRenderBy(slow);
  const int Pid = slow.Pid();
  slow.Kill();
  EXPECT_TRUE(TestSupport::WaitUntil([&Ended, Pid] { return Ended == std::vector<int>{Pid}; },
                                     LinkMilliseconds));
}

// A renderer that ends after its connect, before the update telling of the connection reaches
// the modeler (whose thread was busy meanwhile): that update is the one its end can be told at,
// since the renderer was never the one the modeler saw connected, and the update that drops it
// tells of no connected renderer.
TEST_F(CommunicatorTest, ARendererEndedBeforeTheUpdateTellingOfItsConnectionIsHeardToEnd) {
  std::vector<int> Ended;
  Communicator->OnClientEnded = [&Ended](int ID) { Ended.push_back(ID); };
  // The update that tells of no connected renderer any more: no later one tells of this one.
  bool Dropped = false;
  Communicator->OnDirectoryUpdate = [this, &Dropped](TRVLTavrelPovCommunicator *) {
    Dropped = Dropped || Communicator->GetClientID() == 0;
  };
  TLinkPeer brief;
  brief.Start("client log=" + PeerLog("brief") + " jobs=hang");
  // The GUI thread handles nothing meanwhile: the link's thread holds the connection's updates
  // until it does.
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(LinkMilliseconds);
  while (brief.CountLines("connected") == 0 && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(brief.CountLines("connected"), 1) << "the renderer did not connect";
  const int Pid = brief.Pid();
  brief.Kill();
  ASSERT_TRUE(IPCProcessAllThreadsEnded(Pid));
  EXPECT_TRUE(TestSupport::WaitUntil([&] { return !Ended.empty() || Dropped; }, LinkMilliseconds));
  EXPECT_EQ(Ended, std::vector<int>{Pid});
}

// A renderer whose first thread ended is dropped as a zombie, but its other threads, and what
// they started (a host's povray), may still write: it is heard to end, and the sweep takes the
// job folder named for it, only when its last thread has, however long after the update that
// dropped it.
TEST_F(CommunicatorTest, ARendererIsHeardToEndOnlyWhenItsLastThreadHasEnded) {
  std::vector<int> Ended;
  Communicator->OnClientEnded = [&Ended](int ID) { Ended.push_back(ID); };
  TLinkPeer lingering;
  StartClient(lingering, "linger", "linger");
  RoundTrip(); // the connection's own hand-overs are done
  const int Pid = lingering.Pid();
  TOutcome outcome;
  ASSERT_TRUE(Communicator->RequestRender(Request(outcome)));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return outcome.Ends() > 0; }, LinkMilliseconds));
  EXPECT_EQ(outcome.Failed, std::vector<int>({1}));
  ASSERT_TRUE(lingering.WaitForLine("lingering"));
  if (IPCProcessAlive(Pid) || IPCProcessAllThreadsEnded(Pid))
    GTEST_SKIP() << "the renderer was not seen as a zombie with threads still running";
  // Every update the dropped renderer's end could have been told at is done once the next
  // renderer answers.
  TLinkPeer witness;
  StartClient(witness, "linger-witness", "hang");
  RoundTrip();
  EXPECT_EQ(Ended, std::vector<int>());
  const char *Temporary = std::getenv("TMPDIR");
  const std::string WasTemporary = Temporary != nullptr ? Temporary : "";
  setenv("TMPDIR", Folder().c_str(), 1);
  const std::string JobFolder = RendererJobFolders::Make(Pid);
  ASSERT_FALSE(JobFolder.empty());
  struct stat Info;
  RendererJobFolders::RemoveLeftovers();
  EXPECT_EQ(stat(JobFolder.c_str(), &Info), 0) << "swept while the renderer's thread runs";
  lingering.Kill();
  EXPECT_TRUE(TestSupport::WaitUntil([&Ended, Pid] { return Ended == std::vector<int>{Pid}; },
                                     LinkMilliseconds));
  RendererJobFolders::RemoveLeftovers();
  EXPECT_NE(stat(JobFolder.c_str(), &Info), 0) << "left once the renderer has ended";
  if (Temporary != nullptr)
    setenv("TMPDIR", WasTemporary.c_str(), 1);
  else
    unsetenv("TMPDIR");
  witness.Kill();
}

TEST_F(CommunicatorTest, HungClientNeverHoldsTheGuiThreadLongerThanTheTimeOuts) {
  TLinkPeer client;
  StartClient(client, "client", "hang");
  TOutcome outcome;
  auto start = Clock::now();
  ASSERT_TRUE(Communicator->RequestRender(Request(outcome)));
  Communicator->RequestCancelRendering();
  // Neither waits for the renderer: not for a handshake's time (two seconds).
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_EQ(outcome.Failed, std::vector<int>({2}));
  // The client is stopped so that it answers nothing at all, not even the disconnect.
  client.Signal(SIGSTOP);
  start = Clock::now();
  Communicator.reset();
  // The link's thread is given its time to end (two seconds), then left to end alone: a wait for
  // the client's answer would never end.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(10000));
  client.Kill();
}

TEST_F(CommunicatorTest, SecondModelerIsRefused) {
  TLinkPeer second;
  second.Start("monitor log=" + PeerLog("second"));
  EXPECT_EQ(second.WaitExit(LinkMilliseconds), 3);
  EXPECT_EQ(second.Log().back(), "refused Tavrel3D is Already Active.");
  TRVLTavrelPovCommunicator another;
  try {
    another.StartMonitor();
    FAIL();
  } catch (const EMonitorActive &error) {
    EXPECT_STREQ(error.what(), "Tavrel3D is Already Active.");
  }
  EXPECT_EQ(another.ClientCount(), 0);
  EXPECT_EQ(another.GetClientID(), 0);
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

const char *const DamagedBox = "The render link's files are damaged; they were recreated.";

// Every file of the link, as another process of the user may damage it.
const std::vector<std::string> &LinkFiles() {
  static const std::vector<std::string> files = {
      "TAVREL3D_POV_CLIENT_DIRECTORY",   "TAVREL3D_POV_DIRECTORY_MUTEX",
      "TAVREL3D_POV_MONITOR_EVENT",      "TAVREL3D_POV_MONITOR_EVENT.Data",
      "TAVREL3D_POV_CLIENT_EVENT",       "TAVREL3D_POV_CLIENT_EVENT.Data",
      "TAVREL3D_POV_CONNECT_EVENT",      "TAVREL3D_POV_CONNECT_EVENT.Data",
      "TAVREL3D_POV_CONFIRMATION_EVENT", "TAVREL3D_POV_CONFIRMATION_EVENT.Data"};
  return files;
}

// What another process of the user does to a file of the link.
enum class THarm {
  Scribble,    // garbage written over it in place (a stray writer)
  CutShort,    // cut to 3 bytes (a full disk): the mapped page still lies in the file
  CutToNothing // cut to 0 bytes: every access to the mapping faults until the file grows again
};

const char *HarmName(THarm harm) {
  switch (harm) {
  case THarm::Scribble:
    return " scribbled";
  case THarm::CutShort:
    return " cut short";
  case THarm::CutToNothing:
    return " cut to nothing";
  }
  return "";
}

void Damage(const std::string &file, THarm harm, unsigned seed) {
  const std::string path = IPCObjectFolder() + "/" + file;
  if (harm != THarm::Scribble) {
    ASSERT_EQ(truncate(path.c_str(), harm == THarm::CutShort ? 3 : 0), 0) << file;
    return;
  }
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0) << file;
  std::string bytes(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 64), '\0');
  for (char &c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  const int handle = open(path.c_str(), O_WRONLY);
  ASSERT_GE(handle, 0) << file;
  EXPECT_EQ(pwrite(handle, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  close(handle);
}

// Each file damaged in turn (between renders, and during one): the modeler lives, each request
// ends once within its time, a box (if any) says what happened, and the next request works.
class DamagedLinkTest : public CommunicatorTest {
protected:
  void Run(THarm harm, const std::vector<bool> &moments) {
    TLinkPeer client;
    client.Start("client log=" + PeerLog("client") + " else=late300");
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Communicator->GetClientID() == client.Pid(); },
                                       LinkMilliseconds));
    unsigned seed = harm == THarm::Scribble ? 1 : 100;
    // How many times the damage was told: by each file's first request or the next one; and
    // how many of the harms this modeler found by itself before the next request (each of
    // which must be told).
    int told = 0;
    int found = 0;
    for (const std::string &file : LinkFiles())
      for (const bool during : moments) {
        SCOPED_TRACE(file + HarmName(harm) + (during ? " during" : " between"));
        Prompts.Shown.clear();
        TOutcome damaged;
        if (!during && harm != THarm::Scribble && file != "TAVREL3D_POV_DIRECTORY_MUTEX") {
          // A file of a wrong size is put right by whichever process's watch comes first, and
          // only that process counts the damage: the renderer is held still until this
          // modeler has found it, or which of the two watches ran first would decide whether
          // the user hears of it at all. (The mutex file's size and bytes are never used.)
          client.Signal(SIGSTOP);
          int status = 0;
          ASSERT_EQ(waitpid(client.Pid(), &status, WUNTRACED), client.Pid());
          const unsigned count = IPCDamageCount();
          Damage(file, harm, ++seed);
          EXPECT_TRUE(
              TestSupport::WaitUntil([&] { return IPCDamageCount() != count; }, LinkMilliseconds))
              << "the modeler's watch did not find the damage";
          ++found;
          client.Signal(SIGCONT);
        } else if (!during) {
          Damage(file, harm, ++seed);
        }
        if (!during) {
          // Through the damaged link, which the watches put right: the renderer runs and is
          // registered again (its record comes back once the damaged directory was cleared).
          RoundTrip();
          ASSERT_TRUE(TestSupport::WaitUntil(
              [&] {
                return Communicator->ClientCount() == 1 &&
                       Communicator->Monitor()->Directory().IndexOf(client.Pid()) == 0;
              },
              LinkMilliseconds));
        }
        const int requests = client.CountLines("request");
        ASSERT_TRUE(Communicator->RequestRender(Request(damaged)));
        if (during) {
          // The renderer took the request and takes its time over it.
          ASSERT_TRUE(TestSupport::WaitUntil(
              [&] { return client.CountLines("request") > requests; }, LinkMilliseconds));
          Damage(file, harm, ++seed);
        }
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return damaged.Ends() > 0; }, LinkMilliseconds));
        RoundTrip();
        EXPECT_EQ(damaged.Ends(), 1);
        ASSERT_LE(Prompts.Shown.size(), 1u) << Prompts.Shown.back().Text;
        if (damaged.Finished == 0) {
          ASSERT_EQ(Prompts.Shown.size(), 1u);
          EXPECT_EQ(Prompts.Shown[0].Text, DamagedBox);
        } else if (!Prompts.Shown.empty()) {
          EXPECT_EQ(Prompts.Shown[0].Text, DamagedBox);
        }
        told += Prompts.Shown.empty() ? 0 : 1;
        // The next request works and says nothing more (or what the damage was, if it was
        // found only now).
        Prompts.Shown.clear();
        TOutcome next;
        ASSERT_TRUE(Communicator->RequestRender(Request(next)));
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return next.Ends() > 0; }, LinkMilliseconds));
        EXPECT_EQ(next.Finished, 1);
        EXPECT_TRUE(Boxes().empty() || (Boxes().size() == 1 && Boxes()[0].first == DamagedBox));
        told += Boxes().empty() ? 0 : 1;
        EXPECT_EQ(Communicator->GetClientID(), client.Pid());
        EXPECT_TRUE(IPCProcessAlive(client.Pid()));
      }
    EXPECT_EQ(Communicator->ClientCount(), 1);
    EXPECT_GT(told, 0);
    EXPECT_GE(told, found);
    client.Kill();
    EXPECT_TRUE(
        TestSupport::WaitUntil([&] { return Communicator->ClientCount() == 0; }, LinkMilliseconds));
  }
};

TEST_F(DamagedLinkTest, ScribbledFilesBetweenAndDuringRenders) {
  Run(THarm::Scribble, {false, true});
}

// Cut short (a full disk): the mapping never faults and the size is put back.
TEST_F(DamagedLinkTest, CutFilesBetweenRenders) { Run(THarm::CutShort, {false}); }

// Cut to nothing under both processes' mappings: their next access faults (SIGBUS, which ended
// both before), the file grows back and the link goes on.
TEST_F(DamagedLinkTest, FilesCutToNothingUnderTheMappingsBetweenAndDuringRenders) {
  Run(THarm::CutToNothing, {false, true});
}

// A scribbled event word repeats the last request to the renderer: it must not render it again
// (the real request would then find it busy).
TEST_F(CommunicatorTest, ScribbledEventWordDoesNotRepeatARequest) {
  TLinkPeer client;
  StartClient(client, "client", "finish0,finish0");
  TOutcome first;
  ASSERT_TRUE(Communicator->RequestRender(Request(first)));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return first.Ends() > 0; }, LinkMilliseconds));
  for (const char *word : {"TAVREL3D_POV_CLIENT_EVENT.Data", "TAVREL3D_POV_MONITOR_EVENT.Data"}) {
    TSharedMem memory(word, 4);
    *static_cast<std::uint32_t *>(memory.Buffer()) = 0xFFFFFFFFu;
    RoundTrip();
  }
  EXPECT_EQ(client.CountLines("request"), 1);
  TOutcome second;
  ASSERT_TRUE(Communicator->RequestRender(Request(second)));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return second.Ends() > 0; }, LinkMilliseconds));
  EXPECT_EQ(second.Finished, 1);
  EXPECT_EQ(first.Finished, 1);
  EXPECT_EQ(client.CountLines("request"), 2);
  EXPECT_EQ(Boxes(), TBoxes({{DamagedBox, "Render Error"}}));
}

// Garbage that lasts in the directory during a render (written again and again, as a stray
// writer of the user would): the link repairs it at every watch, the user hears of it once for
// each request, and not again between them.
TEST_F(CommunicatorTest, LastingDamageIsToldOnceARequest) {
  TLinkPeer client;
  StartClient(client, "client", "late1500,late1500");
  std::atomic<bool> scribbling{true};
  std::thread scribbler([&scribbling] {
    // The monitor's id made impossible, which leaves the clients' records sound.
    const std::string path = IPCObjectFolder() + "/TAVREL3D_POV_CLIENT_DIRECTORY";
    const std::int32_t impossible = -7;
    while (scribbling) {
      const int handle = open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (handle >= 0) {
        EXPECT_EQ(pwrite(handle, &impossible, sizeof(impossible), 0),
                  static_cast<ssize_t>(sizeof(impossible)));
        close(handle);
      }
      // The stray writer's pace: the damage is there again at every watch of the link.
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  });
  for (int request = 0; request < 2; ++request) {
    SCOPED_TRACE(request);
    Prompts.Shown.clear();
    const unsigned found = IPCDamageCount();
    TOutcome outcome;
    ASSERT_TRUE(Communicator->RequestRender(Request(outcome)));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return outcome.Ends() > 0; }, LinkMilliseconds));
    // The repairs go on after the render's end, untold.
    const unsigned ended = IPCDamageCount();
    EXPECT_TRUE(
        TestSupport::WaitUntil([&] { return IPCDamageCount() - ended >= 2; }, LinkMilliseconds))
        << "the damage did not last past the render";
    RoundTrip();
    EXPECT_EQ(outcome.Finished, 1);
    EXPECT_GE(IPCDamageCount() - found, 4u) << "the damage did not last through the render";
    EXPECT_EQ(Boxes(), TBoxes({{DamagedBox, "Render Error"}}));
  }
  scribbling = false;
  scribbler.join();
  client.Kill();
}

// The renderer is stopped (SIGSTOP) when the user cancels; its end comes after the wait.
TEST_F(CommunicatorTest, CancelOfAStoppedRendererSaysWhatHappenedOnce) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "a request held behind the cancel" : "nothing held");
    Prompts.Shown.clear();
    TLinkPeer client;
    StartClient(client, held ? "held" : "plain", "cancellable,finish0");
    TOutcome cancelled, waiting;
    ASSERT_TRUE(Communicator->RequestRender(Request(cancelled)));
    ASSERT_TRUE(client.WaitForLine("request"));
    client.Signal(SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(client.Pid(), &status, WUNTRACED), client.Pid());
    ASSERT_TRUE(WIFSTOPPED(status));
    Communicator->RequestCancelRendering();
    EXPECT_EQ(cancelled.Failed, std::vector<int>({2}));
    if (held) {
      ASSERT_TRUE(Communicator->RequestRender(Request(waiting)));
    }
    // The cancel wait runs out while the renderer is stopped.
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return !Communicator->CancelPending(); }, LinkMilliseconds));
    client.Signal(SIGCONT);
    ASSERT_TRUE(client.WaitForLine("cancel"));
    RoundTrip(); // the late end (status 2) has arrived
    if (held) {
      EXPECT_EQ(waiting.Failed, std::vector<int>({1}));
      EXPECT_EQ(Boxes(), TBoxes({{TRVLTavrelPovCommunicator::NoAnswerText, "Render Error"}}));
    } else {
      EXPECT_TRUE(Boxes().empty());
    }
    EXPECT_EQ(cancelled.Failed, std::vector<int>({2}));
    EXPECT_EQ(cancelled.Finished, 0);
    EXPECT_FALSE(Communicator->RenderingByRequest());
    TOutcome next;
    ASSERT_TRUE(Communicator->RequestRender(Request(next)));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return next.Ends() > 0; }, LinkMilliseconds));
    RoundTrip();
    EXPECT_EQ(next.Finished, 1);
    EXPECT_EQ(Prompts.Shown.size(), held ? 1u : 0u);
    client.Kill();
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return Communicator->ClientCount() == 0; }, LinkMilliseconds));
  }
}

// Every test's processes are found by the mark in their environment; one caught in the midst of
// its exec (no arguments, no environment yet: a renderer whose spawn has just returned) is read
// again until it shows what it carries, so that a test's end never passes it for gone. A table
// laid out as /proc, whose exec'ing entries get through their exec once the look has seen them.
TEST(ProcessesMarked, AProcessInTheMidstOfItsExecIsReadOnceItHasGotThere) {
  const std::string table = ::testing::TempDir() + "/process-table-" + std::to_string(getpid());
  const std::string mark = std::string("TAVREL_TABLE_MARK=the-test");
  const std::string marked = "HOME=/h" + std::string(1, '\0') + mark + std::string(1, '\0');
  const std::string unmarked = std::string("HOME=/h") + '\0';
  const std::string running = " S 1 1 1 0 -1 4194560 0 0", zombie = " Z 1 1 1 0 -1 4194560 0 0";
  // A kernel thread shows no arguments and no environment, and never gets more.
  const std::string kernel = " I 2 0 0 0 -1 69238880 0 0";
  const struct {
    const char *Pid;
    std::string State, Environment, Arguments;
    // What the environment becomes once the exec is through; "gone" when the process ends in it.
    const char *Later;
    bool Found;
  } Cases[] = {
      {"10", running, marked, std::string("peer") + '\0', nullptr, true},
      {"11", running, "", "", "marked", true},
      {"12", running, "", "", "unmarked", false},
      {"13", running, "", "", "gone", false},
      {"14", zombie, marked, "", nullptr, false},
      {"15", kernel, "", "", nullptr, false},
      {"16", running, unmarked, std::string("other") + '\0', nullptr, false},
      // Another user's process: its environment cannot be read, its arguments can.
      {"17", running, "", std::string("theirs") + '\0', nullptr, false},
  };
  std::filesystem::remove_all(table);
  const auto put = [](const std::string &path, const std::string &text) {
    std::ofstream(path + ".new", std::ios::binary) << text;
    std::filesystem::rename(path + ".new", path);
  };
  for (const auto &Case : Cases) {
    const std::string folder = table + "/" + Case.Pid;
    std::filesystem::create_directories(folder);
    put(folder + "/stat", std::string(Case.Pid) + " (process " + Case.Pid + ")" + Case.State);
    put(folder + "/environ", Case.Environment);
    put(folder + "/cmdline", Case.Arguments);
  }
  std::filesystem::create_directories(table + "/self");
  // Each exec goes through once the look has read its arguments and found none: the look has
  // seen it in the midst of it.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  std::map<int, std::size_t> watched;
  for (std::size_t index = 0; index < std::size(Cases); ++index)
    if (Cases[index].Later != nullptr)
      watched[inotify_add_watch(watch, (table + "/" + Cases[index].Pid + "/cmdline").c_str(),
                                IN_CLOSE_NOWRITE)] = index;
  std::atomic<bool> looked{false};
  std::thread exec([&] {
    while (!looked && !watched.empty()) {
      pollfd wait{watch, POLLIN, 0};
      if (poll(&wait, 1, 10) <= 0)
        continue;
      alignas(inotify_event) char events[4096];
      const ssize_t got = read(watch, events, sizeof(events));
      for (ssize_t at = 0; at < got;) {
        const auto *event = reinterpret_cast<const inotify_event *>(events + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        const auto seen = watched.find(event->wd);
        if (seen == watched.end())
          continue;
        const auto &Case = Cases[seen->second];
        watched.erase(seen);
        const std::string folder = table + "/" + Case.Pid, later = Case.Later;
        if (later == "gone") {
          std::filesystem::remove_all(folder);
          continue;
        }
        put(folder + "/environ", later == "marked" ? marked : unmarked);
        put(folder + "/cmdline", std::string("peer") + '\0');
      }
    }
  });
  const auto found = ProcessesMarkedIn(table, "TAVREL_TABLE_MARK", "the-test");
  looked = true;
  exec.join();
  close(watch);
  std::vector<std::string> pids;
  for (const auto &process : found)
    pids.push_back(std::to_string(process.first) + " " + process.second);
  std::sort(pids.begin(), pids.end());
  std::vector<std::string> expected;
  for (const auto &Case : Cases)
    if (Case.Found)
      expected.push_back(std::string(Case.Pid) + " process " + Case.Pid);
  EXPECT_EQ(pids, expected);
  std::filesystem::remove_all(table);
}

} // namespace
} // namespace RVL
