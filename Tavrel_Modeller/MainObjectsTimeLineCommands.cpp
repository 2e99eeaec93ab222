// The main window's share of the objects time line's menus, tool bars and commands: what the
// window hands over to this one (the material editor, help, About, Options, Layers, the scene
// sanity report, selecting in the scene tree) and what its rename, find, reference lists, keys as
// text, default interpolation and header use of this window.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Form_Referencing.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QTreeView>

namespace RVL {

void TForm_Main::WireObjectsTimeLineCommands(TForm_ObjectsTimeLine *TimeLine) {
  TimeLine->OnGetOptionsManager = [this] { return &OptionsManager(); };
  TimeLine->OnRenameObject = [this](PObject *AObject, const std::string &NewName) {
    RenameObject(AObject, NewName);
  };
  TimeLine->OnSetFrameOnEdition = [this](int Frame) { SetFrameOnEdition(Frame); };
  TimeLine->OnOpticalSelectionRequest = [this](POpticalAttribute *Attribute) {
    OpticalSelectionRequest(Attribute);
  };
  TimeLine->OnShowReferencesWindow = [this](TRVLItemsListForm &Form, std::set<PItem *> &Items,
                                            PItem *Item) {
    ShowReferencesWindow(Form, Items, Item);
  };
  TimeLine->OnHelpCommand = [this](int Command, int Data) {
    return DialogHelpCommand(Command, Data);
  };
  TimeLine->OnShowMaterialEditor = [this] { ShowMaterialEditor(); };
  TimeLine->OnAbout = [this] { Action_AboutExecute(nullptr); };
  TimeLine->OnOptions = [this] { MenuItem_OptionsClick(); };
  TimeLine->OnLayersDialog = [this] { EditLayers(nullptr); };
  TimeLine->OnSceneSanityReport = [this] { MenuItem_MainMenu_SceneSanityClick(); };
  TimeLine->OnModelerSelect = [this](PObject *AObject) {
    show();
    raise();
    activateWindow();
    // An object that is not in the scene tree (the scene's own row aside) has nothing to focus.
    if (AObject != nullptr && FindItemNode(VirtualDrawTree_Main, AObject).isValid())
      SelectItemNode(AObject);
  };
}

int TForm_Main::DialogHelpCommand(int Command, int Data) {
  LastHelpCommand = {Command, Data};
  return 0;
}

} // namespace RVL
