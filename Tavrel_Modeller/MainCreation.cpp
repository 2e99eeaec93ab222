// The main window's creation of objects: the Create menu, the items menu's class items and the
// shape plug-ins all end in one operation.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Commands/RVLMergeSceneCommand.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLSceneTreeDrop.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>

#include <array>
#include <cstdint>
#include <memory>

namespace RVL {

namespace {

// One item of the Create menu: name, caption, hint ("tool tip|status text"), class id, and
// whether a separator follows it.
struct TCreateRow {
  // Becomes the action's object name, by which Qt can find it; the user does not see it.
  const char *Name;
  const char *Caption;
  // Split at the first bar by CreateCreateMenu, so the tool tip part must not contain one.
  const char *Hint;
  // Handed to the model factories, which make the object; it must match the class the caption
  // promises.
  std::uint32_t ClassId;
  bool SeparatorAfter;
};

// The menu shows the rows in this order, and SeparatorAfter closes a group. The strings are read
// as Latin-1.
const TCreateRow CreateRows[] = {
    {"MenuItem_MainMenu_LightSource", "Light Source",
     "Light Source|Create a New Light Souce Object", 0x30070000, true},
    {"MenuItem_MainMenu_LightGroup", "LightGroup", "Light Group|Create a New Light Group Object",
     0x30150000, true},
    {"MenuItem_MainMenu_Box", "Box", "Box|Create a New Box Object", 0x30250000, false},
    {"MenuItem_MainMenu_Cone", "Cone", "Cone|Create a New Cone Object", 0x30030000, false},
    {"MenuItem_MainMenu_Cylinder", "Cylinder", "Cylinder|Create a New Cylinder Object", 0x30010000,
     false},
    {"MenuItem_MainMenu_HeightField", "Height Field",
     "Height Field|Create a New Height Field Object", 0x30370000, false},
    {"MenuItem_MainMenu_Lathe", "Lathe", "Lathe|Create a New Lathe Object", 0x30330000, false},
    {"MenuItem_MainMenu_Prism", "Prism", "Prism|Create a New Prism Object", 0x30350000, false},
    {"MenuItem_MainMenu_Sor", "SOR", "SOR|Create a New SOR Object", 0x30340000, false},
    {"MenuItem_MainMenu_Sphere", "Sphere", "Sphere|Create a New Sphere Object", 0x30000000, false},
    {"MenuItem_MainMenu_SphereSweep", "Sphere Sweep",
     "Sphere Sweep|Create a New Sphere Sweep Object", 0x30100000, false},
    {"MenuItem_MainMenu_Sperellipsoid", "Superellipsoid",
     "Superellipsoid|Create a New Superellipsoid Object", 0x30260000, false},
    {"MenuItem_MainMenu_Text", "Text", "Text Object|Create new Text Object", 0x30380000, false},
    {"MenuItem_MainMenu_Torus", "Torus", "Torus|Create a New Torus Object", 0x30020000, true},
    {"MenuItem_MainMenu_Plane", "Plane", "Plane|Create a New Plane Object", 0x30050000, true},
    {"MenuItem_MainMenu_CSG", "CSG", "CSG Object|Create a New CSG Object", 0x30210000, true},
    {"MenuItem_MainMenu_Blob", "Blob", "Blob|Create a New Blob Object", 0x30270000, true},
    {"MenuItem_MainMenu_BicubicBezierPatch", "Bicubic Bezier Patch",
     "Bezier Patch|Create a New Bicubic Bezier Patch Object", 0x30360000, false},
    {"MenuItem_MainMenu_Disc", "Disc", "Disc|Create a New Disc Object", 0x30060000, false},
    {"MenuItemMainMenuPolygon1", "Polygon", "Polygon|Create a New Polygon Object", 0x30440000,
     false},
    {"MenuItem_MainMenu_SmoothTriangle", "Smooth Triangle",
     "Smooth Triangle|Create a New Smooth Triangle Object", 0x30430000, false},
    {"MenuItem_MainMenu_Triangle", "Triangle", "Triangle|Create a New Triangle Object", 0x30420000,
     true},
    {"MenuItem_MainMenu_ObjectReference", "Object Reference",
     "Object Reference|Create a New Object Reference", 0x30460000, false},
    {"MenuItem_MainMenu_ObjectArray", "Object Array", "Object Array|Create a New Object Array",
     0x30470000, true},
};

// Makes the object, inserts it as the target's last child, names it, records it and gives it
// its nodes; refusals are silent.
void CreateMade(TForm_Main &Main, std::unique_ptr<PModel> Object, PObject *Target) {
  // Every refusal returns while the unique_ptr still owns the object, so the object is freed and
  // neither the scene nor the undo list has changed.
  if (Target == nullptr || Object == nullptr)
    return;
  const QModelIndex TargetNode = Main.FindItemNode(Main.VirtualDrawTree_Main, Target);
  PObject::PInterface &Parent = Target->Interface();
  // Asking for index ChildCount() means after the last child. The insertion below uses the index
  // in the answer, R.Index, rather than the one asked for.
  const InsertResult R = Object->Interface().CanInsertTo(Parent.ChildCount(), Parent);
  if (!TargetNode.isValid() || R.Result != irOk || !NestingAllowsEdit(*Target, *Object))
    return;
  // Red is in the lowest byte and blue in the third. For 0x0080FF, red is 255 / 255 = 1.0, green
  // is 128 / 255, about 0.5, and blue is 0.
  const auto Color = static_cast<std::uint32_t>(
      Main.OptionsManager().ModelerOptions()->ColorsOptions()->DefaultModelColor());
  Object->ModelColor().SetRed(static_cast<float>((Color & 0xFF) / 255.0));
  Object->ModelColor().SetGreen(static_cast<float>(((Color >> 8) & 0xFF) / 255.0));
  Object->ModelColor().SetBlue(static_cast<float>(((Color >> 16) & 0xFF) / 255.0));
  // Each view's count of scene changes before this one: a model that ends the scene is drawn
  // over the picture of the rest that the view keeps, as a new light is.
  std::array<std::uint64_t, 4> Generations{};
  // Read before the naming and the insertion, which change the scene. A view that does not exist
  // keeps 0 and is skipped again below.
  for (int I = 0; I < 4; ++I)
    if (const TRVLTavrelView *View = Main.TavrelViewer->GetViews(I))
      Generations[static_cast<std::size_t>(I)] = View->SceneGeneration();
  // Named first: the kernel's parents refuse a model whose name is taken in their scene.
  PModel *Created = Object.get();
  Main.MakeUniqueNames(Created, true, true, true, false);
  // If the parent refuses, the names already entered in the scene are taken out again. The
  // unique_ptr still owns the object at that point and frees it as the exception passes on.
  try {
    Created->Interface().InsertTo(R.Index, Parent);
  } catch (...) {
    Main.DetachFromScene(Created);
    throw;
  }
  // The parent holds the object from here on. Released before InsertTo, it would leak on an
  // exception; not released at all, it would be deleted while still in the scene.
  Object.release();
  // This has to follow InsertTo, as the command reads the parent from the object.
  Main.PushCreateObjectCommand(Created, R.Index, false);
  Main.InsertChildNode(Target, R.Index);
  Main.TavrelViewer->SetCustomToolEditionMode(false);
  Main.UnevaluateParent(Created);
  Main.BroadcastObjectChange(nullptr, Created, ChangeTypes{ctReferences}, true);
  // Applies just to a model that is the scene's own last child: with four children before, R.Index
  // is 4 and the count is now 5. One placed inside another object, or before a sibling, gets the
  // broadcast alone.
  if (Target == Main.Scene() && R.Index + 1 == Parent.ChildCount())
    for (int I = 0; I < 4; ++I)
      if (TRVLTavrelView *View = Main.TavrelViewer->GetViews(I))
        View->SceneAppended(Generations[static_cast<std::size_t>(I)], R.Index);
  if (Main.OptionsManager().ModelerOptions()->SelectionOptions()->SelectNewlyCreatedObjects()) {
    // The node is looked up now because it did not exist until InsertChildNode ran.
    const QModelIndex Node = Main.FindItemNode(Main.VirtualDrawTree_Main, Created);
    Main.VirtualDrawTree_Main->scrollTo(Node);
    Main.VirtualDrawTree_Main->setCurrentIndex(Node);
  }
}

} // namespace

// Builds one action per row, each leading to CreateObject with the row's class id.
void TForm_Main::CreateCreateMenu(QMenu *CreateMenu) {
  for (const TCreateRow &Row : CreateRows) {
    QAction *Item = CreateMenu->addAction(QString::fromLatin1(Row.Caption));
    Item->setObjectName(QString::fromLatin1(Row.Name));
    const QString Hint = QString::fromLatin1(Row.Hint);
    // "Box|Create a New Box Object" gives the tool tip "Box" and the status text "Create a New Box
    // Object".
    Item->setToolTip(Hint.section(QLatin1Char('|'), 0, 0));
    Item->setStatusTip(Hint.section(QLatin1Char('|'), 1));
    const std::uint32_t ClassId = Row.ClassId;
    // The class id is copied into the closure, but Scene() is called at each click, so the object
    // goes to the scene that is current then and not to the one present when the menu was built.
    connect(Item, &QAction::triggered, this, [this, ClassId] { CreateObject(ClassId, Scene()); });
    if (Row.SeparatorAfter)
      CreateMenu->addSeparator();
  }
}

// The new object is owned by the unique_ptr from the start; if the factory gives null, CreateMade
// returns without a change.
void TForm_Main::CreateObject(std::uint32_t ClassId, PObject *Target) {
  std::unique_ptr<PModel> Object(PFactories::Factories().ModelFactories().Create(ClassId));
  CreateMade(*this, std::move(Object), Target);
}

void TForm_Main::CreatePluginObject(const std::string &Identifier, PObject *Target) {
  const PShapePluginFactoryCollection &Factories = PFactories::Factories().ShapePluginFactories();
  // An identifier with no installed factory ends here, before Create is asked for it.
  if (!Factories.IsFactoryInstalled(Identifier))
    return;
  std::unique_ptr<PModel> Object(Factories.Create(Identifier));
  CreateMade(*this, std::move(Object), Target);
}

// Unlike the Create menu, which adds to the scene, this adds to the item that has the focus in the
// main tree; without one, nothing is made.
void TForm_Main::CreateObjectMenuItemClick(QAction *Sender) {
  if (Sender == nullptr)
    return;
  const TNode Focused = VirtualDrawTree_Main->currentIndex();
  PObject *Object = NodeItem(Focused);
  if (Object == nullptr)
    return;
  QString Caption = Sender->text();
  // The caption is the key for the class id, so the mnemonic mark Qt keeps in the text has to go
  // first: "&Box" is looked up as "Box".
  const int Amp = Caption.indexOf(QLatin1Char('&'));
  if (Amp >= 0)
    Caption.remove(Amp, 1);
  CreateObject(Verbs.GetItemId(Caption.toStdString()), Object);
}

} // namespace RVL
