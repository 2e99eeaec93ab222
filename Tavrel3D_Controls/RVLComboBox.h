#pragma once

#include "Tavrel3D_Controls/RVLCustomComboBox.h"

namespace RVL {

// The combo box that the dialogs place: the custom combo box with its opening and closing
// reported.
class TAVREL3D_CONTROLS_API TRVLComboBox : public TRVLCustomComboBox {
  Q_OBJECT

public:
  explicit TRVLComboBox(QWidget *Parent = nullptr);
  ~TRVLComboBox() override;

  using TRVLCustomComboBox::OnCloseUp;
  using TRVLCustomComboBox::OnDropDown;
};

} // namespace RVL
