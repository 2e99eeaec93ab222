// The other instance of the clipboard exchange tests: a process of its own on the same display.
// Its object clipboard starts holding a sphere named "PeerBall". It waits for content of ours on
// the system clipboard and reads it into its clipboard: when that works it puts its clipboard's
// bytes back on the system clipboard (marked "peer" as text), prints "echoed" and serves them
// until another program takes the clipboard or thirty seconds pass (exit 0); when the bytes do
// not read it prints "kept " and the name of the object its clipboard still holds (exit 2).
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Modeller/RVLClipboardData.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
  QGuiApplication Application(argc, argv);
  RVL::Support::RegisterKernelFactories();
  RVL::PObjectClipboard Clipboard;
  RVL::PModel *Ball = RVL::PFactories::Factories().ModelFactories().Create(RVL::idSphere);
  Ball->SetName("PeerBall");
  Clipboard.SetObject(Ball);

  QClipboard *System = QGuiApplication::clipboard();
  const QString Type = QString::fromLatin1(RVL::ClipboardMimeType);
  RVL::TestSupport::WaitUntil(
      [&] {
        const QMimeData *Data = System->mimeData();
        return Data != nullptr && Data->hasFormat(Type);
      },
      20000);
  const QMimeData *Data = System->mimeData();
  if (Data == nullptr || !Data->hasFormat(Type)) {
    std::printf("nothing\n");
    return 1;
  }
  const QByteArray Held = Data->data(Type);
  std::string Error;
  if (!RVL::ReadClipboardData(std::string(Held.constData(), static_cast<std::size_t>(Held.size())),
                              Clipboard, Error)) {
    std::printf("kept %s\n", Clipboard.Object == nullptr ? "" : Clipboard.Object->Name().c_str());
    return 2;
  }
  const std::string Bytes = RVL::WriteClipboardData(Clipboard);
  auto *Echo = new QMimeData;
  Echo->setData(Type, QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  Echo->setText(QStringLiteral("peer"));
  System->setMimeData(Echo);
  std::printf("echoed\n");
  std::fflush(stdout);
  RVL::TestSupport::WaitUntil([System] { return !System->ownsClipboard(); },
                              RVL::TestSupport::GenerousMilliseconds);
  return 0;
}
