#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

#include <functional>
#include <set>
#include <string>

class QAbstractItemView;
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
// window's own frame when it had one, else one like Owner's.
TAVREL3D_CONTROLS_API void PlaceWindow(QWidget *Window, const QRect &Saved, const QWidget *Owner);

// Once the window manager has framed Window: the frame moved onto the work area it overlaps
// most, no larger than it, and clear of Owner's menu bar (the frame foreseen before the window
// was shown may have been smaller than the one it got).
TAVREL3D_CONTROLS_API void KeepFrameClear(QWidget *Window, const QWidget *Owner);

// Puts a modal Window above the window it is opened from (the active one): a window manager
// stacks a dialog over the window it belongs to, and one that belongs to no window, or to
// another, may open under a window that stays on top and never be seen. While a window that
// stays on top is shown, the modal window stays on top as well, whichever window opened it.
TAVREL3D_CONTROLS_API void StackOverOpener(QWidget *Window);

// Grows Window, not yet shown, so that View shows every row of its list (as far as they are laid
// out: a tree's open branches) and every column whole, its header's caption and its cells, as
// far as the work area of Window's screen leaves room; a window is never made smaller. The
// columns that were too narrow take the width they need. For a window's first size: a size the
// user gave it and that is restored later wins.
TAVREL3D_CONTROLS_API void FitWindowToList(QWidget &Window, QAbstractItemView &View);

// Grows Window by Extra, as far as the work area of its screen leaves room for it and for the
// frame the window manager adds (its own, once it has one; else a title bar and borders); a
// window is never made smaller.
TAVREL3D_CONTROLS_API void GrowWindow(QWidget &Window, const QSize &Extra);

// Gives every companion window of the program (a top-level window other than the main one:
// tool windows, editors, modeless dialogs) its place when it is first shown: the place its name
// had when it was last hidden, else centred over the main window, never at the screen's corner
// over the main window's menu bar. A window the program placed itself before showing it, menus,
// tool tips and windows without a name keep their own place. The places are read and written
// through the hooks, by the window's object name. Every modal window shown goes above the window
// it was opened from (StackOverOpener). Install one on the application.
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

  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  bool Manages(const QWidget *Window) const;
  void Save(QWidget *Window);
  // Keeps the frame of a window placed here clear once the window manager has put it around.
  void Settle(QWidget *Window);

  static constexpr int SettleIntervalMs = 50;
  static constexpr int SettleTicks = 60;

  // The windows placed here, whose places are stored; those that placed themselves.
  std::set<const QWidget *> FPlaced;
  std::set<const QWidget *> FLeft;
};

} // namespace RVL
