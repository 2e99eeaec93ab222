#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QObject>

#include <string>

namespace RVL {

class TRVLCustomUndoRedoManager;

// The painter and mouse editor of a track's curve in the time line. Only what the program's
// start-up and its shortcut handling need exist so far: a named component that the track
// factories can name, and whether a drag of keys is under way (never, until the painter exists).
class TAVREL3D_CONTROLS_API TRVLCustomTrackDialog : public QObject {
  Q_OBJECT

public:
  explicit TRVLCustomTrackDialog(QObject *Owner = nullptr);
  ~TRVLCustomTrackDialog() override;

  // Whether a mouse drag of keys is under way; while it is, the main window swallows shortcuts.
  virtual bool IsEditing() const;

  std::string ApplicationRegistryTopKey;
  int HelpContext = 0;
  // Lent by the window, not owned.
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
};

} // namespace RVL
