#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
// Users of this header have long reached the other dialog bases through it.
#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"

#include <string>

namespace RVL {

// The key dialog of float tracks: opens a small window in which the user types the value of one
// key, and gives the text of a key's value as the time lines and the keys-as-text view show it.
class TAVREL3D_CONTROLS_API TRVLFloatKeyDialog : public TRVLCustomKeyDialog {
  Q_OBJECT

public:
  explicit TRVLFloatKeyDialog(QObject *Owner = nullptr);
  ~TRVLFloatKeyDialog() override;
  // A new TRVLFloatKeyDialogForm with this dialog as its key dialog.
  TRVLCustomKeyDialogForm *CreateDialogForm() override;
  // The value with at most three decimals and no trailing zeros, with the decimal separator of
  // the user's locale. Fails the check "Key != NULL" for anything but a float key.
  std::string GetKeyValue(PKey *Key) override;
  // The same text for a value.
  static std::string FormatKeyValue(double Value);
};

} // namespace RVL
