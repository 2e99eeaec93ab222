#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <map>
#include <string>

class QWidget;

namespace RVL {

// Where a window of Size goes among the screens' work areas. A Saved rectangle (valid) keeps its
// place and size on the work area it overlaps most; one that overlaps none comes back onto the
// nearest. Without one the window is centred over Owner (when valid; else over the first work
// area). Either way the result lies wholly inside one work area, no larger than it, and below
// Avoid (the main window's menu bar) where it would cover it, shortened when it has to be.
TAVREL3D_CONTROLS_API QRect PlaceWindowRect(const QSize &Size, const QRect &Saved,
                                            const QRect &Owner, const QList<QRect> &WorkAreas,
                                            const QRect &Avoid = QRect());

// The work areas of the screens there are, the primary one first.
TAVREL3D_CONTROLS_API QList<QRect> ScreenWorkAreas();

// Places Window by PlaceWindowRect, over Owner's frame (or the primary screen, when null), clear
// of Owner's menu bar. Saved is the window's own area, as geometry() gives it; the place is
// chosen for the whole frame, title bar included, which the window manager adds around it: the
// window's own frame when it has one, else one like Owner's.
TAVREL3D_CONTROLS_API void PlaceWindow(QWidget *Window, const QRect &Saved, const QWidget *Owner);

// Once the window manager has framed Window: the frame moved onto the work area it overlaps
// most, no larger than it, and clear of Owner's menu bar (the frame foreseen before the window
// was shown may have been smaller than the one it got).
TAVREL3D_CONTROLS_API void KeepFrameClear(QWidget *Window, const QWidget *Owner);

// Puts a modal Window above the window it is opened from (the active one): a window manager
// stacks a dialog over the window it belongs to, and one that belongs to no window, or to
// another, may open under a window that stays on top and never be seen. While a window that
// stays on top is shown, the modal window stays on top as well, whichever window opened it; the
// answer is then the window it was opened from, which should take the keys back once it closes
// (null when the window manager hands them back by itself).
TAVREL3D_CONTROLS_API QWidget *StackOverOpener(QWidget *Window);

// Shows Window, which the user asked for, in front of the program's other windows and with the
// keys, also when it was hidden or minimized. A window manager need not give a window it maps
// the keys (openbox declines when its rules on stealing the focus say so, or when it is set not
// to focus new windows), and then stacks it under the window that has them; asked for by the
// program, the window comes forward all the same.
TAVREL3D_CONTROLS_API void ShowInFront(QWidget *Window);

// Gives every companion window of the program (a top-level window other than the main one:
// tool windows, editors, modeless dialogs) its place when it is first shown: the place its name
// had when it was last hidden, else centred over the main window, never at the screen's corner
// over the main window's menu bar. A window the program placed itself before showing it, menus,
// tool tips and windows without a name keep their own place. The places are read and written
// through the hooks, by the window's object name. Every modal window shown goes above the window
// it was opened from (StackOverOpener), and the keys go back to that window when it closes. The
// window is placed at the size it shows with, and its place is corrected once, when the window
// manager has framed it (its first move or change of state); a window the user then drags keeps
// where the user puts it. Install one on the application.
class TAVREL3D_CONTROLS_API TRVLWindowPlacer : public QObject {
public:
  explicit TRVLWindowPlacer(QObject *Owner = nullptr);
  ~TRVLWindowPlacer() override;

  // The window the others are centred over (null: the primary screen).
  std::function<QWidget *()> OnGetMainWindow;
  // The stored rectangle of a window's name; an invalid one when there is none.
  std::function<QRect(const std::string &Name)> OnReadPlace;
  std::function<void(const std::string &Name, const QRect &Place)> OnWritePlace;

  // Stores the places of the companion windows that are shown now (at the end of a session).
  void SavePlaces();
  // Whether Window's place may still be corrected: placed here, and not yet framed by the window
  // manager. A move made meanwhile may be corrected; one made afterwards (a user's drag) stays.
  bool Correcting(const QWidget *Window) const;
  // Whether a move of Window that puts its title bar or a border off the screens is still undone:
  // for a short while after its place was corrected.
  bool Guarding(const QWidget *Window) const;

  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  // What the placer knows of one window it has seen shown.
  struct TWindowState {
    // Taken on at its first show: placed here (its place is stored), or it had placed itself.
    bool TakenOn = false;
    bool PlacedHere = false;
    // Placed here and not yet framed by the window manager; its frame is looked for again
    // shortly (FrameLookPending) and has been looked for FrameLooks times.
    bool AwaitingFrame = false;
    bool FrameLookPending = false;
    int FrameLooks = 0;
    // Placed a moment ago: a move that puts its title bar off the screens is undone.
    bool GuardingTitleBar = false;
    // A modal window shown over a window that stays on top: the window it was opened from,
    // which takes the keys back when it closes.
    QPointer<QWidget> Opener;
  };

  // The window's record, made (and forgotten with the window) when it is first asked for.
  TWindowState &StateOf(QWidget *Window);
  // The window's record, or null when it has none.
  TWindowState *FoundState(const QWidget *Window);
  bool Manages(const QWidget *Window) const;
  void Save(QWidget *Window);
  // Corrects the place of a window placed here once, when the window manager has framed it.
  void Framed(QWidget *Window);
  // Looks for Window's frame again shortly, a bounded number of times.
  void LookLater(QWidget *Window);
  // Undoes a move of a window placed a moment ago that put its title bar off the screens.
  void Guard(QWidget *Window);

  std::map<const QWidget *, TWindowState> FWindows;
  static constexpr int FrameLookMs = 20;
  static constexpr int MostFrameLooks = 250;
  static constexpr int GuardMs = 3000;
};

} // namespace RVL
