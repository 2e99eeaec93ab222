// The main window's object clipboard on the system clipboard: what the clipboard takes goes there
// as scene-file bytes under our own MIME type, and such bytes put there by another instance of
// the program are read into this one's clipboard.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel_Modeller/RVLClipboardData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

namespace RVL {

void TForm_Main::ConnectSystemClipboard() {
  if (QClipboard *System = QGuiApplication::clipboard())
    // Another instance's content is read into objects of the kernel's factories, and the
    // selection's actions are updated: it waits while a file operation has the scenes.
    connect(System, &QClipboard::dataChanged, this, [this] {
      TRVLSceneOwner::Run(
          this, [this] { SystemClipboardChanged(); }, &FPublishedClipboard);
    });
}

void TForm_Main::PublishClipboard() {
  const TClipboardState State{Clipboard.Changes(), Clipboard.Special, Clipboard.TrackCaption};
  if (State == FPublishedClipboardState)
    return;
  FPublishedClipboardState = State;
  const std::string Bytes = WriteClipboardData(Clipboard);
  if (Bytes.empty())
    return;
  FPublishedClipboard = Bytes;
  auto *Data = new QMimeData;
  Data->setData(QString::fromLatin1(ClipboardMimeType),
                QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  QGuiApplication::clipboard()->setMimeData(Data);
}

void TForm_Main::SystemClipboardChanged() {
  const QMimeData *Data = QGuiApplication::clipboard()->mimeData();
  const QString Type = QString::fromLatin1(ClipboardMimeType);
  if (Data == nullptr || !Data->hasFormat(Type))
    return;
  const QByteArray Held = Data->data(Type);
  const std::string Bytes(Held.constData(), static_cast<std::size_t>(Held.size()));
  // Our own content coming back is nothing new.
  if (Bytes == FPublishedClipboard)
    return;
  std::string Error;
  if (!ReadClipboardData(Bytes, Clipboard, Error)) {
    Message_Label->setText(QStringLiteral("Clipboard not read: ") + QString::fromStdString(Error));
    return;
  }
  FPublishedClipboard = Bytes;
  FPublishedClipboardState = {Clipboard.Changes(), Clipboard.Special, Clipboard.TrackCaption};
  UpdateSelectionActions();
}

} // namespace RVL
