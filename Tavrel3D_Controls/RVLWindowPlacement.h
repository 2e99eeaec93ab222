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
// area). Either way the result lies wholly inside one work area, no larger than it.
TAVREL3D_CONTROLS_API QRect PlaceWindowRect(const QSize &Size, const QRect &Saved,
                                            const QRect &Owner, const QList<QRect> &WorkAreas);

// The work areas of the screens there are, the primary one first.
TAVREL3D_CONTROLS_API QList<QRect> ScreenWorkAreas();

// Places Window by PlaceWindowRect, over Owner's frame (or the primary screen, when null).
TAVREL3D_CONTROLS_API void PlaceWindow(QWidget *Window, const QRect &Saved, const QWidget *Owner);

// Grows Window, not yet shown, so that View shows every row of its list (as far as they are laid
// out: a tree's open branches) and every column whole, its header's caption and its cells, as
// far as the work area of Window's screen leaves room; a window is never made smaller. The
// columns that were too narrow take the width they need. For a window's first size: a size the
// user gave it and that is restored later wins.
TAVREL3D_CONTROLS_API void FitWindowToList(QWidget &Window, QAbstractItemView &View);

// Gives every companion window of the program (a top-level window other than the main one:
// tool windows, editors, modeless dialogs) its place when it is first shown: the place its name
// had when it was last hidden, else centred over the main window, never at the screen's corner
// over the main window's menu bar. A window the program placed itself before showing it, menus,
// tool tips and windows without a name keep their own place. The places are read and written
// through the hooks, by the window's object name. Install one on the application.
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

  // The windows placed here, whose places are stored; those that placed themselves.
  std::set<const QWidget *> FPlaced;
  std::set<const QWidget *> FLeft;
};

} // namespace RVL
