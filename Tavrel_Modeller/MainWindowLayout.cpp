// The main window's own size, place and inner proportions, and the places of the companion
// windows, kept in the settings store beside the options.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLWindowPlacement.h"
#include "Tavrel3D_Options/RVLRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMargins>
#include <QScrollArea>
#include <QSplitter>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <string>
#include <utility>

namespace RVL {

namespace {

// The splitters whose positions a later start restores: the edit column against the views, the
// scene tree against the dialogs panel, the views against the time line.
const char *const LayoutSplitters[] = {"Splitter_EditTab", "Panel_Edit_Select", "Panel2"};

std::string WindowsKey() { return "\\" + TForm_Main::ApplicationRegistryTopKey() + "\\Windows"; }

std::string SizesText(const QList<int> &Sizes) {
  QStringList Parts;
  for (int Size : Sizes)
    Parts << QString::number(Size);
  return Parts.join(',').toStdString();
}

// The sizes of a stored text; empty when it does not give Count sizes that are not negative.
QList<int> SizesOf(const std::string &Text, int Count) {
  QList<int> Sizes;
  for (const QString &Part : QString::fromStdString(Text).split(',')) {
    bool Ok = false;
    const int Size = Part.toInt(&Ok);
    if (!Ok || Size < 0)
      return {};
    Sizes << Size;
  }
  return Sizes.size() == Count ? Sizes : QList<int>();
}

// The panes get their stored sizes, except those of a fixed size (the dialogs' caption bar, as
// high as its rows of captions), which keep theirs; the pane that takes a splitter's growth (the
// greatest stretch factor: the dialogs panel, not the scene tree) takes what is left over.
void RestoreSizes(QSplitter &Splitter, QList<int> Sizes) {
  const QList<int> Now = Splitter.sizes();
  int Total = 0;
  for (int Size : Now)
    Total += Size;
  const bool Vertical = Splitter.orientation() == Qt::Vertical;
  int Growing = Sizes.size() - 1;
  int Stretch = -1;
  for (int I = 0; I < Sizes.size(); ++I) {
    const QWidget *Pane = Splitter.widget(I);
    const int Least = Vertical ? Pane->minimumHeight() : Pane->minimumWidth();
    const int Most = Vertical ? Pane->maximumHeight() : Pane->maximumWidth();
    if (Least == Most) {
      Sizes[I] = Least;
      continue;
    }
    const int Factor =
        Vertical ? Pane->sizePolicy().verticalStretch() : Pane->sizePolicy().horizontalStretch();
    if (Factor > Stretch) {
      Stretch = Factor;
      Growing = I;
    }
  }
  int Used = 0;
  for (int I = 0; I < Sizes.size(); ++I)
    if (I != Growing)
      Used += Sizes[I];
  if (Total > 0)
    Sizes[Growing] = std::max(0, Total - Used);
  Splitter.setSizes(Sizes);
}

// Stored sizes that a splitter takes again after each of its resizes until the window has settled:
// the window's showing and maximizing resize the splitter after the sizes were set, and a
// splitter shares such a change out by its panes' stretch factors (the scene tree, with none,
// would keep the height it had in the small window before the first show). A splitter whose panes
// are not all made yet (the edit column's last pane comes with the scene tree's wiring) takes the
// sizes once it has as many as were stored. The settling ends when the user moves a handle, or a
// moment after the window was first shown; a later restore replaces it.
class TSettlingSizes : public QObject {
public:
  TSettlingSizes(QSplitter *Splitter, std::string Text, QWidget *Window)
      : QObject(Splitter), FSplitter(Splitter), FText(std::move(Text)) {
    const QObjectList Children = Splitter->children();
    for (QObject *Child : Children)
      if (Child != this && Child->objectName() == QLatin1String(Name))
        delete Child;
    setObjectName(QLatin1String(Name));
    Splitter->installEventFilter(this);
    Window->installEventFilter(this);
    QObject::connect(Splitter, &QSplitter::splitterMoved, this, &QObject::deleteLater);
    Apply();
  }

  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Watched == FSplitter &&
        (Event->type() == QEvent::Resize || Event->type() == QEvent::ChildAdded)) {
      // After the splitter has shared out the change itself.
      QTimer::singleShot(0, this, [this] { Apply(); });
    } else if (Watched != FSplitter && Event->type() == QEvent::Show && !FEnding) {
      FEnding = true;
      QTimer::singleShot(SettleMs, this, &QObject::deleteLater);
    }
    return false;
  }

private:
  static constexpr const char *Name = "TavrelSettlingSizes";
  // Long enough for a window manager's maximizing of the shown window.
  static constexpr int SettleMs = 1500;

  void Apply() {
    const QList<int> Sizes = SizesOf(FText, FSplitter->count());
    if (!Sizes.isEmpty())
      RestoreSizes(*FSplitter, Sizes);
  }

  QSplitter *FSplitter;
  std::string FText;
  bool FEnding = false;
};

// Keeps the main window's whole frame, title bar included, on the screen's work area whenever it
// is shown or goes back from maximized (or minimized, or full screen) to its own size: its place
// is kept as its own area, without the frame the window manager adds around it, so a window as
// large as the work area (the first start's place, the one it goes back to when un-maximized)
// or stored at the screen's top would get a title bar above the screen, where it cannot be
// dragged. The frame is known only once the window manager has put it around the window, shortly
// after: it is looked for a number of times, and the place corrected while the window settles.
// Without a frame nothing is changed; the offscreen platform's frame of two pixels counts too.
class TMainFrameKeeper : public QObject {
public:
  explicit TMainFrameKeeper(QWidget *Window) : QObject(Window), FWindow(Window) {
    Window->installEventFilter(this);
    FTimer.setInterval(LookMs);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Look(); });
  }

  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Watched == FWindow &&
        (Event->type() == QEvent::Show || Event->type() == QEvent::WindowStateChange)) {
      FLooks = 0;
      FTimer.start();
    }
    return false;
  }

private:
  static constexpr int LookMs = 20;
  // About two seconds: a window manager frames and restores a window within them.
  static constexpr int MostLooks = 100;

  void Look() {
    if (++FLooks >= MostLooks || !FWindow->isVisible())
      FTimer.stop();
    const QWindow *Handle = FWindow->windowHandle();
    const QMargins Frame = Handle != nullptr ? Handle->frameMargins() : QMargins();
    if (Frame.isNull() || Frame.left() < 0 || Frame.top() < 0 || Frame.right() < 0 ||
        Frame.bottom() < 0)
      return;
    // Neither maximized nor minimized: KeepFrameClear leaves those alone.
    KeepFrameClear(FWindow, nullptr);
  }

  QWidget *FWindow;
  QTimer FTimer;
  int FLooks = 0;
};

} // namespace

QRect ReadWindowPlace(const std::string &Name) {
  const std::string Key = WindowsKey() + "\\" + Name;
  if (!TRVLSettingsStore::KeyExists(Key))
    return QRect();
  TRVLRegistry Registry;
  Registry.OpenKey(Key);
  return QRect(Registry.ReadInt("Left", 0), Registry.ReadInt("Top", 0),
               Registry.ReadInt("Width", -1), Registry.ReadInt("Height", -1));
}

void WriteWindowPlace(const std::string &Name, const QRect &Place) {
  TRVLRegistry Registry;
  Registry.OpenKey(WindowsKey() + "\\" + Name);
  Registry.WriteInt("Left", Place.x());
  Registry.WriteInt("Top", Place.y());
  Registry.WriteInt("Width", Place.width());
  Registry.WriteInt("Height", Place.height());
}

void TForm_Main::LoadWindowLayout() {
  const QList<QRect> Areas = ScreenWorkAreas();
  const std::string Key = WindowsKey() + "\\" + objectName().toStdString();
  if (!TRVLSettingsStore::KeyExists(Key)) {
    // The first start fills the work area of the primary screen; the edit column is wide
    // enough for the dialogs, and their panel takes more than half of its height.
    const QRect Area = Areas.isEmpty() ? QRect(0, 0, 1024, 768) : Areas.first();
    setGeometry(Area);
    if (QLayout *Layout = layout())
      Layout->activate();
    auto *Edit = findChild<QSplitter *>(QStringLiteral("Splitter_EditTab"));
    auto *Column = findChild<QSplitter *>(QStringLiteral("Panel_Edit_Select"));
    if (Edit != nullptr && Edit->count() == 2) {
      const int Left = std::max(300, Edit->width() / 5);
      Edit->setSizes({Left, std::max(1, Edit->width() - Left)});
    }
    if (Column != nullptr && Column->count() == 3) {
      const int Bar = Column->widget(1)->height();
      const int Tree = Column->height() * 45 / 100;
      Column->setSizes({Tree, Bar, std::max(1, Column->height() - Tree - Bar)});
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  TRVLRegistry Registry;
  Registry.OpenKey(Key);
  const QRect Stored(Registry.ReadInt("Left", 0), Registry.ReadInt("Top", 0),
                     std::max(320, Registry.ReadInt("Width", 1024)),
                     std::max(240, Registry.ReadInt("Height", 768)));
  setGeometry(PlaceWindowRect(Stored.size(), Stored, QRect(), Areas));
  if (QLayout *Layout = layout())
    Layout->activate();
  for (const char *Name : LayoutSplitters)
    if (auto *Splitter = findChild<QSplitter *>(QString::fromLatin1(Name))) {
      const std::string Text = Registry.ReadString(Name, "");
      if (!Text.empty())
        new TSettlingSizes(Splitter, Text, this);
    }
  if (Registry.ReadBool("Maximized", false))
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm_Main::SaveWindowLayout() {
  if (FWindowPlacer != nullptr)
    FWindowPlacer->SavePlaces();
  TRVLRegistry Registry;
  Registry.OpenKey(WindowsKey() + "\\" + objectName().toStdString());
  // A maximized window keeps the place it goes back to.
  const QRect Place = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  const QRect Kept = Place.isValid() ? Place : geometry();
  Registry.WriteInt("Left", Kept.x());
  Registry.WriteInt("Top", Kept.y());
  Registry.WriteInt("Width", Kept.width());
  Registry.WriteInt("Height", Kept.height());
  Registry.WriteBool("Maximized", isMaximized());
  for (const char *Name : LayoutSplitters)
    if (auto *Splitter = findChild<QSplitter *>(QString::fromLatin1(Name)))
      Registry.WriteString(Name, SizesText(Splitter->sizes()));
}

void TForm_Main::InstallWindowPlacer() {
  new TMainFrameKeeper(this);
  FWindowPlacer = new TRVLWindowPlacer(this);
  FWindowPlacer->OnGetMainWindow = [this]() -> QWidget * { return this; };
  FWindowPlacer->OnReadPlace = ReadWindowPlace;
  FWindowPlacer->OnWritePlace = WriteWindowPlace;
  qApp->installEventFilter(FWindowPlacer);
}

} // namespace RVL
