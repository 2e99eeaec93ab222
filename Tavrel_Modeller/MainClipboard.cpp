// The main window's object clipboard on the system clipboard: what the clipboard takes goes there
// as scene-file bytes under our own MIME type, and such bytes put there by another instance of
// the program are read into this one's clipboard.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/RVLClipboardData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <string>

namespace RVL {

void TForm_Main::ConnectSystemClipboard() {
  if (QClipboard *System = QGuiApplication::clipboard())
    // Another instance's content is read into objects of the kernel's factories, and the
    // selection's actions are updated: it waits while a file operation has the scenes.
    connect(System, &QClipboard::dataChanged, this, [this] {
      TRVLSceneOwner::Run(
          this, [this] { SystemClipboardChanged(); }, TRVLSceneOwner::TWhileLent::Hold,
          &FPublishedClipboard);
    });
}

namespace {

// What the window's clipboard holds, offered on the system clipboard without its bytes: they are
// written only when a reader asks for them, from the content as it was published. Writing takes a
// copy of the held item (its references outside its own tree dropped), and a large object's copy
// and bytes would otherwise be made on every copy and kept as long as the content is offered.
class TClipboardPublication : public QMimeData {
public:
  TClipboardPublication(TForm_Main &AMain, unsigned long APublication)
      : FMain(&AMain), FPublication(APublication) {}

  QStringList formats() const override { return {QString::fromLatin1(ClipboardMimeType)}; }
  bool hasFormat(const QString &Type) const override {
    return Type == QString::fromLatin1(ClipboardMimeType);
  }
  bool Of(const TForm_Main &Main) const { return FMain == &Main; }

protected:
  QVariant retrieveData(const QString &Type, QMetaType) const override {
    if (FMain.isNull() || !hasFormat(Type))
      return QVariant();
    const std::string Bytes = FMain->PublishedClipboardBytes(FPublication);
    if (Bytes.empty())
      return QVariant();
    return QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
  }

private:
  // The window may close while the system clipboard still offers its content.
  QPointer<TForm_Main> FMain;
  unsigned long FPublication;
};

} // namespace

void TForm_Main::PublishClipboard() {
  const TClipboardState State{Clipboard.Changes(), Clipboard.Special, Clipboard.TrackCaption};
  if (State == FPublishedClipboardState)
    return;
  FPublishedClipboardState = State;
  // Nothing held, or nothing a file can hold: the system clipboard keeps what it has.
  const bool Held = Clipboard.Object != nullptr || Clipboard.Property != nullptr ||
                    Clipboard.Track != nullptr || Clipboard.Sequence != nullptr ||
                    Clipboard.KeyCount() > 0;
  if (!Held || (Clipboard.Object != nullptr && dynamic_cast<PModel *>(Clipboard.Object) == nullptr))
    return;
  FPublishedClipboard.clear();
  ++FClipboardPublication;
  QGuiApplication::clipboard()->setMimeData(
      new TClipboardPublication(*this, FClipboardPublication));
}

std::string TForm_Main::PublishedClipboardBytes(unsigned long Publication) {
  // While an operation's thread may change the clipboard or what its content refers to, nothing
  // is written; content changed since it was offered is no longer the one offered.
  std::string Bytes;
  TRVLSceneOwner::Run(
      this,
      [&] {
        const TClipboardState State{Clipboard.Changes(), Clipboard.Special, Clipboard.TrackCaption};
        if (Publication != FClipboardPublication || !(State == FPublishedClipboardState))
          return;
        Bytes = WriteClipboardData(Clipboard);
        FWrittenClipboardSize = Bytes.size();
        FWrittenClipboardHash = std::hash<std::string>{}(Bytes);
      },
      TRVLSceneOwner::TWhileLent::Skip);
  return Bytes;
}

void TForm_Main::SystemClipboardChanged() {
  const QMimeData *Data = QGuiApplication::clipboard()->mimeData();
  const QString Type = QString::fromLatin1(ClipboardMimeType);
  if (Data == nullptr || !Data->hasFormat(Type))
    return;
  // Our own offer: the content is the clipboard's already.
  if (const auto *Own = dynamic_cast<const TClipboardPublication *>(Data);
      Own != nullptr && Own->Of(*this))
    return;
  const QByteArray Held = Data->data(Type);
  const std::string Bytes(Held.constData(), static_cast<std::size_t>(Held.size()));
  // Content read before is nothing new, nor is our own coming back.
  if (Bytes == FPublishedClipboard || (Bytes.size() == FWrittenClipboardSize &&
                                       std::hash<std::string>{}(Bytes) == FWrittenClipboardHash))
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
