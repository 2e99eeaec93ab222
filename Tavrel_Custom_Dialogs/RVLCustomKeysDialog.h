#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QObject>

namespace RVL {

class TRVLCustomUndoRedoManager;

// The modal dialog that edits several keys of one track together. Only what the program's
// start-up needs exists so far: a named component that the track factories can name and the
// windows can own.
class TAVREL3D_CONTROLS_API TRVLCustomKeysDialog : public QObject {
  Q_OBJECT

public:
  explicit TRVLCustomKeysDialog(QObject *Owner = nullptr);
  ~TRVLCustomKeysDialog() override;

  int HelpContext = 0;
  // Lent by the window, not owned.
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
};

} // namespace RVL
