// The main window's property roll-ups of lights (with their geometry), cameras, light groups, the
// background, the fog and its colour, the rainbow, the frame count and the handedness, the
// selectors of a camera's normal, a rainbow's colour map, the default texture and the render
// camera, and the layer lists of a sky sphere and of the scene's media, made under
// the names the classes register, with the host events they ask the window for.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBackgroundDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCameraDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLFogColorDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLFogDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLightDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLightGeometryDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLightGroupDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLRainbowDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneFrameCountDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneHandnessDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneLayerDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneSelectorDialogs.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <QAbstractItemView>
#include <QTreeView>

#include <cstring>

namespace RVL {

namespace {

// Turns a registered name into a newly made property dialog for the main window. A constant table
// pairs each name with the caption the dialog shows and a function that constructs the matching
// class. CreatePropertyDialog scans that table, builds the dialog with the window as its owner,
// then gives it the caption, a way to ask for the current frame and the key notices before handing
// it back. A further dialog of this kind needs only its include and a row in the table, as the
// lookup itself names no class.
struct TPropertyDialogRow {
  const char *Name;
  const char *Caption;
  TRVLCustomObjectDialog *(*Make)(QObject *Owner);
};

// The lookup takes the first row whose name matches exactly, case included, so a repeated name
// would make the later row unreachable. The lambdas capture nothing, which lets them convert to
// the plain pointer in Make. Their spelled-out return type matters too: a deduced one would be the
// derived dialog's pointer, and the row would not compile.
const TPropertyDialogRow PropertyDialogRows[] = {
    {"RVLLightDialog_Modeller", "Light Dialog",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLLightDialog(Owner); }},
    {"RVLLightGeometryDialog_Modeller", "Light Source Geometry",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLLightGeometryDialog(Owner); }},
    {"RVLCameraDialog_Modeller", "Camera",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLCameraDialog(Owner); }},
    {"RVLBackgroundDialog_Modeller", "Background",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLBackgroundDialog(Owner); }},
    {"RVLFogColorDialog_Modeller", "Fog Color",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLFogColorDialog(Owner); }},
    {"RVLFogDialog_Modeller", "Fog",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLFogDialog(Owner); }},
    {"RVLRainbowDialog_Modeller", "Rainbow",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLRainbowDialog(Owner); }},
    {"RVLSceneFrameCountDialog_Modeller", "Frame Count",
     [](QObject *Owner) -> TRVLCustomObjectDialog * {
       return new TRVLSceneFrameCountDialog(Owner);
     }},
    {"RVLSceneHandnessDialog_Modeller", "Handedness",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLSceneHandnessDialog(Owner); }},
    {"RVLLightGroupDialog_Modeller", "Light Group",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLLightGroupDialog(Owner); }},
    {"RVLCameraNormalDialog_Modeller", "Camera Perturbation",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLCameraNormalDialog(Owner); }},
    {"RVLRainbowColorMapDialog_Modeller", "Color Map",
     [](QObject *Owner) -> TRVLCustomObjectDialog * {
       return new TRVLRainbowColorMapDialog(Owner);
     }},
    {"RVLDefaultTextureDialog_Modeller", "Default Texture",
     [](QObject *Owner) -> TRVLCustomObjectDialog * {
       return new TRVLDefaultTextureDialog(Owner);
     }},
    {"RVLRenderCameraDialog_Modeller", "Render Camera",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLRenderCameraDialog(Owner); }},
    {"RVLSkySphereDialog_Modeller", "Pigment",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLSkySphereDialog(Owner); }},
    {"RVLSceneMediaDialog_Modeller", "Scene Medias",
     [](QObject *Owner) -> TRVLCustomObjectDialog * { return new TRVLSceneMediaDialog(Owner); }},
};

} // namespace

// Builds a new dialog on each call, even for a name asked for before: "RVLFogDialog_Modeller"
// gives another TRVLFogDialog captioned "Fog". Name must not be null, since strcmp reads it. A
// name without a row gives nullptr, which the caller has to expect.
TRVLCustomObjectDialog *TForm_Main::CreatePropertyDialog(const char *Name) {
  for (const TPropertyDialogRow &Row : PropertyDialogRows)
    if (std::strcmp(Name, Row.Name) == 0) {
      TRVLCustomObjectDialog *Dialog = Row.Make(this);
      Dialog->Caption = QString::fromLatin1(Row.Caption);
      // The scene is looked up when the dialog asks, not when it is made, so the answer follows a
      // scene replaced or closed meanwhile; -1 means there is none. The handler holds the window's
      // pointer and must not run after the window is gone.
      Dialog->OnGetFrameOnEdition = [this](TRVLCustomDialog *, int &Frame) {
        Frame = Scene() == nullptr ? -1 : Scene()->FrameOnEdition();
      };
      ConnectKeyNotices(*Dialog);
      return Dialog;
    }
  return nullptr;
}

} // namespace RVL
