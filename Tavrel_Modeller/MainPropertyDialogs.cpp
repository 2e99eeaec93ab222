// The main window's property roll-ups of lights (with their geometry), cameras and light groups, made under the names the
// classes register, with the host events they ask the window for.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCameraDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLightDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLightGeometryDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLightGroupDialog.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <QAbstractItemView>
#include <QTreeView>

#include <cstring>

namespace RVL {

namespace {

struct TPropertyDialogRow {
  const char *Name;
  const char *Caption;
  TRVLCustomObjectDialog *(*Make)(QObject *Owner);
};

const TPropertyDialogRow PropertyDialogRows[] = {
    {"RVLLightDialog_Modeller", "Light Dialog",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLLightDialog(Owner); }},
    {"RVLLightGeometryDialog_Modeller", "Light Source Geometry",
     [](QObject *Owner) -> TRVLCustomObjectDialog * {
       return new TRVLLightGeometryDialog(Owner);
     }},
    {"RVLCameraDialog_Modeller", "Camera",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLCameraDialog(Owner); }},
    {"RVLLightGroupDialog_Modeller", "Light Group",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLLightGroupDialog(Owner); }},
};

} // namespace

TRVLCustomObjectDialog *TForm_Main::CreatePropertyDialog(const char *Name) {
  for (const TPropertyDialogRow &Row : PropertyDialogRows)
    if (std::strcmp(Name, Row.Name) == 0) {
      TRVLCustomObjectDialog *Dialog = Row.Make(this);
      Dialog->Caption = QString::fromLatin1(Row.Caption);
      Dialog->OnGetFrameOnEdition = [this](TRVLCustomDialog *, int &Frame) {
        Frame = Scene() == nullptr ? -1 : Scene()->FrameOnEdition();
      };
      // The time line shows the keys: it is repainted when they change.
      auto RepaintKeys = [this](PObject *, PTrack *) {
        if (VirtualDrawTree_TimeLine != nullptr)
          VirtualDrawTree_TimeLine->viewport()->update();
      };
      Dialog->OnKeyChange = RepaintKeys;
      Dialog->OnKeyCountChange = RepaintKeys;
      return Dialog;
    }
  return nullptr;
}

} // namespace RVL
