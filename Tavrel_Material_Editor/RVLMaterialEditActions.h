#pragma once

#include <set>

namespace RVL {

class POpticalClipboard;
class TRVLOpticalsSelectionInfo;

// The edit actions of the material editor.
enum TOpticalEditAction {
  oeCopy = 0,
  oePaste = 1,
  oeCut = 2,
  oeDelete = 3,
  oeFreeDependenciesAndDelete = 4
};
using TOpticalEditActions = std::set<TOpticalEditAction>;

// Which edit actions the selection allows, given the editor's clipboard. Nothing without a
// selected optical; cut, copy and delete (never paste) with a property selected. An optical that
// items of the scene refer to cannot be cut or deleted, only freed of them and deleted; one whose
// observers all lie outside the scene (held by undone commands) may be deleted. Paste asks the
// kernel: a held property whether it goes onto the optical, a held optical whether it goes beside
// the optical (into its parent at 0) or else into it (at 0).
TOpticalEditActions GetAllowedOpticalEditActions(const TRVLOpticalsSelectionInfo &Selection,
                                                 const POpticalClipboard &Clipboard);

} // namespace RVL
