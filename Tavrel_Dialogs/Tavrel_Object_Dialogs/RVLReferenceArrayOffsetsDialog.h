#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Offsets" dialog of a reference array: the per-element translate, rotate, scale, rotation
// of the scaling axes and orbit offsets, each axis with its Global and Ignore Wave flags. The
// open page is kept across the forms that the dialog makes and frees.
class TRVLReferenceArrayOffsetsDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLReferenceArrayOffsetsDialog(QObject *Owner = nullptr);
  ~TRVLReferenceArrayOffsetsDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;

  // The page the next form opens on; the form writes it back when it goes.
  int FActivePageIndex = 0;
};

} // namespace RVL
