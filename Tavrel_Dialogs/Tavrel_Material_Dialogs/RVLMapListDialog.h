#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

#include <functional>

namespace RVL {

class POptical;

// What the controllers of the four map list dialogs (pigment, normal, density and texture maps)
// add to an optical dialog: the request to the host to re-sort the map's children in its own
// tree whenever the dialog has re-ordered the map.
class TRVLMapListDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLMapListDialog(QObject *Owner = nullptr);
  ~TRVLMapListDialog() override;

  // Raises OnSortChildrenRequest when it is assigned.
  void SortChildrenRequest(POptical *Requester);

  std::function<void(POptical *Requester)> OnSortChildrenRequest;
};

} // namespace RVL
