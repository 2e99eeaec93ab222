/*
 * Makes the window that edits one float key and turns a key's value into display text; GetKeyValue
 * casts the key and passes its number to FormatKeyValue.
 */
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialog.h"

#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLocale>

#include <cmath>
#include <locale>
#include <sstream>

namespace RVL {

TRVLFloatKeyDialog::TRVLFloatKeyDialog(QObject *Owner) : TRVLCustomKeyDialog(Owner) {}

TRVLFloatKeyDialog::~TRVLFloatKeyDialog() {}

TRVLCustomKeyDialogForm *TRVLFloatKeyDialog::CreateDialogForm() {
  return new TRVLFloatKeyDialogForm(this);
}

std::string TRVLFloatKeyDialog::FormatKeyValue(double Value) {
  std::ostringstream Out;
  Out.imbue(std::locale::classic());
  Out.setf(std::ios::fixed);
  Out.precision(3);
  Out << Value;
  std::string Text = Out.str();
  // The trimming looks for '.', so the text is built in the classic locale and the user's
  // separator goes in last.
  const std::size_t Point = Text.find('.');
  if (Point != std::string::npos) {
    std::size_t End = Text.find_last_not_of('0');
    // "3.000" becomes "3" and "2.500" becomes "2.5": when only zeros follow the point, the point
    // goes too.
    if (End == Point)
      --End;
    Text.erase(End + 1);
  }
  // -0.0004 rounds to "-0.000", which is trimmed to "-0".
  if (Text == "-0")
    Text = "0";
  const QString Separator = QLocale().decimalPoint();
  const std::size_t Dot = Text.find('.');
  if (Dot != std::string::npos)
    Text.replace(Dot, 1, Separator.toStdString());
  return Text;
}

std::string TRVLFloatKeyDialog::GetKeyValue(PKey *Key) {
  auto *Float = dynamic_cast<PFloatKey *>(Key);
  RVL_CHECK_TEXT(Float != nullptr, "Key != NULL");
  return FormatKeyValue(Float->Value());
}

} // namespace RVL
