// The main window's modal popups of the objects' and the scene's properties, made under the names
// the property classes register, so that "Edit Property" finds them through PopupDialog().

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLCommentDialog.h"
#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLGlobalSettingsDialog.h"
#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLIkDialog.h"
#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLLightPhotonsDialog.h"
#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLPhotonMapDialog.h"
#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLRadiosityDialog.h"
#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLRenderSettingsDialog.h"
#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLShapePhotonsDialog.h"

#include <cstring>

namespace RVL {

namespace {

template <class TDialog> TRVLCustomObjectPropertyPopupDialog *MakeMainPopup(QObject *Owner) {
  return new TDialog(Owner);
}

struct TMainPopupRow {
  const char *Name;
  TRVLCustomObjectPropertyPopupDialog *(*Make)(QObject *Owner);
};

const TMainPopupRow MainPopupRows[] = {
    {"RVLPhotonMapDialog_Modeller", &MakeMainPopup<TRVLPhotonMapDialog>},
    {"RVLGlobalSettingsDialog_Modeller", &MakeMainPopup<TRVLGlobalSettingsDialog>},
    {"RVLRadiosityDialog_Modeller", &MakeMainPopup<TRVLRadiosityDialog>},
    {"RVLShapePhotonsDialog_Modeller", &MakeMainPopup<TRVLShapePhotonsDialog>},
    {"RVLLightPhotonsDialog_Modeller", &MakeMainPopup<TRVLLightPhotonsDialog>},
    {"RVLCommentDialog_Modeller", &MakeMainPopup<TRVLCommentDialog>},
    {"RVLIkDialog_Modeller", &MakeMainPopup<TRVLIkDialog>},
    {"RVLRenderSettingsDialog_Modeller", &MakeMainPopup<TRVLRenderSettingsDialog>},
};

} // namespace

TRVLCustomObjectPropertyPopupDialog *TForm_Main::CreatePopupPropertyDialog(const char *Name) {
  for (const TMainPopupRow &Row : MainPopupRows)
    if (std::strcmp(Name, Row.Name) == 0) {
      TRVLCustomObjectPropertyPopupDialog *Dialog = Row.Make(this);
      // There is no help viewer: the window keeps the last help asked for.
      Dialog->OnHelpContextCommand = [this](const std::string &File, int Context) {
        FLastPopupHelp = {File.empty() ? FHelpFile : File, Context};
      };
      return Dialog;
    }
  return nullptr;
}

} // namespace RVL
