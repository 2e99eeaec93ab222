#pragma once

#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"

#include <string>

namespace RVL {

// The key dialog of float tracks. So far it gives the text of a key's value, as the time line and
// the keys-as-text view show it; its editing form is still the formless one.
class TAVREL3D_CONTROLS_API TRVLFloatKeyDialog : public TRVLFormlessKeyDialog {
  Q_OBJECT

public:
  explicit TRVLFloatKeyDialog(QObject *Owner = nullptr);
  ~TRVLFloatKeyDialog() override;
  // The value with at most three decimals and no trailing zeros, with the decimal separator of
  // the user's locale. Fails the check "Key != NULL" for anything but a float key.
  std::string GetKeyValue(PKey *Key) override;
  // The same text for a value.
  static std::string FormatKeyValue(double Value);
};

} // namespace RVL
