// Two processes on one display (scripts/run-under-xvfb.sh): content of ours that this process
// puts on the system clipboard is read by another process, which writes it back byte for byte;
// damaged content changes nothing there.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLClipboardData.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

void Offer(const std::string &Bytes) {
  auto *Data = new QMimeData;
  Data->setData(QString::fromLatin1(ClipboardMimeType),
                QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  Data->setText(QStringLiteral("test"));
  QGuiApplication::clipboard()->setMimeData(Data);
}

// Runs the peer while serving the clipboard, until it printed a line or ended; the line.
QString RunPeer(QProcess &Peer) {
  Peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Peer.start(QStringLiteral(TAVREL_CLIPBOARD_PEER), {});
  EXPECT_TRUE(Peer.waitForStarted(30000));
  TestSupport::WaitUntil(
      [&Peer] { return Peer.canReadLine() || Peer.state() == QProcess::NotRunning; }, 60000);
  return QString::fromUtf8(Peer.readLine()).trimmed();
}

// True when the peer has ended. A peer that printed its line and ended while RunPeer served the
// clipboard is already finished, and QProcess::waitForFinished answers false for such a process.
bool PeerEnded(QProcess &Peer) {
  return Peer.state() == QProcess::NotRunning || Peer.waitForFinished(60000);
}

TEST(ClipboardExchange, AnotherProcessReadsTheContentAndWritesItBackByteForByte) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  TestSupport::Shell();
  PObjectClipboard Source;
  PModel *Ball = PFactories::Factories().ModelFactories().Create(idSphere);
  Ball->SetName("Ball");
  Source.SetObject(Ball);
  Source.Special = true;
  const std::string Bytes = WriteClipboardData(Source);
  ASSERT_FALSE(Bytes.empty());
  Offer(Bytes);
  QProcess Peer;
  ASSERT_EQ(QStringLiteral("echoed"), RunPeer(Peer));
  QClipboard &System = *QGuiApplication::clipboard();
  TestSupport::WaitUntil([&System] { return !System.ownsClipboard(); },
                         TestSupport::GenerousMilliseconds);
  const QMimeData *Data = System.mimeData();
  ASSERT_NE(nullptr, Data);
  EXPECT_EQ(QStringLiteral("peer"), Data->text());
  const QByteArray Back = Data->data(QString::fromLatin1(ClipboardMimeType));
  EXPECT_EQ(Bytes, std::string(Back.constData(), static_cast<std::size_t>(Back.size())));
  // Taking the clipboard back lets the peer end.
  Offer(Bytes);
  EXPECT_TRUE(PeerEnded(Peer));
  EXPECT_EQ(0, Peer.exitCode());
}

// The main window's copy goes on the system clipboard as an offer whose bytes are written when
// another process reads them; those bytes coming back from that process are the window's own
// content, which its clipboard keeps as it is (the copy, with its references into the scene).
TEST(ClipboardExchange, TheWindowsCopyIsWrittenWhenReadAndKeptWhenItComesBack) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  TestSupport::Shell();
  TForm_Main &Main = *Form_Main;
  PModel *Ball = PFactories::Factories().ModelFactories().Create(idSphere);
  Ball->SetName("WindowBall");
  Main.Clipboard.SetObject(Ball);
  Main.UpdateSelectionActions();
  const unsigned long Changes = Main.Clipboard.Changes();
  const std::string Bytes = WriteClipboardData(Main.Clipboard);
  ASSERT_FALSE(Bytes.empty());
  QClipboard &System = *QGuiApplication::clipboard();
  QCoreApplication::processEvents();
  ASSERT_TRUE(System.ownsClipboard());
  // Connected after the window's own handler, this one hears a change after the window did.
  int Heard = 0;
  const QMetaObject::Connection Hearing =
      QObject::connect(&System, &QClipboard::dataChanged, [&Heard] { ++Heard; });
  QProcess Peer;
  ASSERT_EQ(QStringLiteral("echoed"), RunPeer(Peer));
  TestSupport::WaitUntil([&] { return Heard > 0 && !System.ownsClipboard(); },
                         TestSupport::GenerousMilliseconds);
  QObject::disconnect(Hearing);
  ASSERT_GT(Heard, 0);
  const QMimeData *Data = System.mimeData();
  ASSERT_NE(nullptr, Data);
  EXPECT_EQ(QStringLiteral("peer"), Data->text());
  const QByteArray Back = Data->data(QString::fromLatin1(ClipboardMimeType));
  EXPECT_EQ(Bytes, std::string(Back.constData(), static_cast<std::size_t>(Back.size())));
  EXPECT_EQ(Ball, Main.Clipboard.Object);
  EXPECT_EQ(Changes, Main.Clipboard.Changes());
  // Taking the clipboard back lets the peer end.
  Offer(Bytes);
  EXPECT_TRUE(PeerEnded(Peer));
  EXPECT_EQ(0, Peer.exitCode());
  Main.Clipboard.Clear();
}

TEST(ClipboardExchange, DamagedContentChangesNothingInTheOtherProcess) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  TestSupport::Shell();
  PObjectClipboard Source;
  Source.SetObject(PFactories::Factories().ModelFactories().Create(idSphere));
  std::string Bytes = WriteClipboardData(Source);
  ASSERT_GT(Bytes.size(), 40u);
  Offer(Bytes.substr(0, Bytes.size() - 9));
  QProcess Peer;
  EXPECT_EQ(QStringLiteral("kept PeerBall"), RunPeer(Peer));
  EXPECT_TRUE(PeerEnded(Peer));
  EXPECT_EQ(2, Peer.exitCode());
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
