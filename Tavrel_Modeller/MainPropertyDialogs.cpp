// The main window's property roll-ups of lights and light groups, made under the names the
// classes register.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLightGroupDialog.h"

#include <cstring>

namespace RVL {

namespace {

struct TPropertyDialogRow {
  const char *Name;
  const char *Caption;
  TRVLCustomObjectDialog *(*Make)(QObject *Owner);
};

const TPropertyDialogRow PropertyDialogRows[] = {
    {"RVLLightGroupDialog_Modeller", "Light Group",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLLightGroupDialog(Owner); }},
};

} // namespace

TRVLCustomObjectDialog *TForm_Main::CreatePropertyDialog(const char *Name) {
  for (const TPropertyDialogRow &Row : PropertyDialogRows)
    if (std::strcmp(Name, Row.Name) == 0) {
      TRVLCustomObjectDialog *Dialog = Row.Make(this);
      Dialog->Caption = QString::fromLatin1(Row.Caption);
      return Dialog;
    }
  return nullptr;
}

} // namespace RVL
