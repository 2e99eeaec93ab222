/*
 * Loads plug-in libraries at start-up and offers what they registered: a menu of creatable shapes,
 * lists of loaded and used plug-ins, and undoable creation of plug-in objects. Loading leaves its
 * results in the kernel's global factory collections, and the menu, the lists and the creation
 * read them from there, so LoadPlugins has to run first. A menu action leads to a plug-in
 * identifier, which CreatePluginObject turns into a named object in the scene plus a command.
 * RestoreObjectCommand later moves that object out of the scene and back.
 */
#include "Tavrel_Modeller/RVLPluginLoading.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Commands/RVLCreateObjectCommand.h"
#include "Tavrel_Commands/RVLMergeSceneCommand.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/Form_InspectPlugins.h"
#include "Tavrel_Modeller/RVLPluginInitializer.h"
#include "Tavrel_Modeller/RVLSceneTreeDrop.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <dlfcn.h>

#include <algorithm>
#include <memory>

namespace RVL {

namespace {

// The plug-in files of the folder in byte order of name: ordinary files that are not hidden, with
// the extension ".so" exactly (the file system tells names apart by case).
std::vector<std::string> PluginFiles(const QString &Folder) {
  std::vector<std::string> Files;
  const QFileInfoList Entries =
      QDir(Folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::CaseSensitive);
  for (const QFileInfo &Entry : Entries)
    if (Entry.fileName().endsWith(QStringLiteral(".so"), Qt::CaseSensitive) && !Entry.isHidden())
      Files.push_back(Entry.absoluteFilePath().toStdString());
  // The paths share one folder, so this orders by file name, and "B.so" comes before "a.so". The
  // order matters beyond display: when two plug-ins use the same identifier, the initializer
  // accepts the first and refuses the second.
  std::sort(Files.begin(), Files.end());
  return Files;
}

// Loads one library and runs its InitPlugin when it qualifies; false when the library is
// refused (and unloaded).
bool LoadPlugin(const std::string &File, TRVLPluginInitializer &Initializer,
                TRVLPluginInterfaceVersionInfo &Version, const TRVLPluginLoadingSplash &Splash) {
  // RTLD_NOW resolves the library's undefined functions at once, so a missing one makes the load
  // fail here and not in the middle of a later call. RTLD_LOCAL keeps its symbols from resolving
  // references of libraries loaded afterwards.
  void *Library = dlopen(File.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (Library == nullptr)
    return false;

  auto LoadVersion = reinterpret_cast<TLoadPluginInterfaceVersionInfo>(
      dlsym(Library, "LoadPluginInterfaceVersionInfo"));
  if (LoadVersion == nullptr) {
    dlclose(Library);
    return false;
  }
  // One record serves every library: what a previous one wrote must not count for this one.
  Version.SetMajor(0);
  Version.SetMinor(0);
  Version.SetRelease(0);
  try {
    LoadVersion(&Version);
  } catch (...) {
    // A library that cannot even tell its version is refused like any incompatible one.
    dlclose(Library);
    return false;
  }
  // All three numbers must match exactly: 1.0.5 is refused just like 1.1.4. A library that writes
  // nothing leaves 0.0.0 and is refused too.
  if (Version.Major != PluginInterfaceMajor || Version.Minor != PluginInterfaceMinor ||
      Version.Release != PluginInterfaceRelease) {
    dlclose(Library);
    return false;
  }

  // Set before InitPlugin runs, because the glyphs it registers are looked up through this handle.
  Initializer.SetDLLInstance(Library);
  try {
    auto Init = reinterpret_cast<TInitPlugin>(dlsym(Library, "InitPlugin"));
    if (Init == nullptr) {
      dlclose(Library);
      return false;
    }
    if (Splash.SetDetail)
      Splash.SetDetail("Loading " + TRVLPluginInitializer::LoadLibraryString(Library, 0));
    Init(&Initializer);
  } catch (...) {
    // The plug-in's failure is its own: the library stays loaded like any other whose
    // InitPlugin ran, since it may have registered a factory before it failed.
  }
  return true;
}

// The plug-in information of a factory, which every plug-in factory has.
template <class Factory> const PPluginInfo *PluginInfoOf(const Factory *AFactory) {
  const PPluginInfo *Info = AFactory->Info().PluginInfo();
  RVL_CHECK_TEXT(Info != nullptr, "Info != NULL");
  return Info;
}

// Infos may be a vector or a set, as only empty() is used here and the rest is left to the window.
// The window is modal, and the unique_ptr frees it when exec returns or throws.
template <class Infos>
void ShowPluginList(QWidget *Owner, const Infos &List, const std::string &Caption,
                    const std::string &EmptyText, TRVLImageList *PluginImages) {
  if (List.empty()) {
    ShowMessageBox(EmptyText, Caption);
    return;
  }
  std::unique_ptr<TForm_InspectPlugins> Form(new TForm_InspectPlugins(Owner, List, PluginImages));
  Form->setWindowTitle(QString::fromStdString(Caption));
  Form->exec();
}

} // namespace

void LoadPlugins(const std::string &ProgramFolder, TRVLPluginInitializer &Initializer,
                 const TRVLPluginLoadingSplash &Splash) {
  const QString Folder = QDir(QString::fromStdString(ProgramFolder)).filePath("plugins");
  if (!QFileInfo(Folder).isDir())
    return;

  TRVLPluginInterfaceVersionInfo Version;
  if (Splash.ShowDetail)
    Splash.ShowDetail(true);
  // The result is ignored on purpose of the loop's rule: a refused library does not keep the
  // following ones from loading.
  for (const std::string &File : PluginFiles(Folder))
    LoadPlugin(File, Initializer, Version, Splash);
  // The initializer serves the plug-ins only while they load.
  Initializer.SetDLLInstance(nullptr);
  if (Splash.ShowDetail)
    Splash.ShowDetail(false);
}

void BuildPluginsMenu(QMenu *Menu, TRVLImageList *Images, std::map<QAction *, std::string> &Items,
                      const std::function<void(QAction *Sender)> &OnClick) {
  RVL_CHECK_TEXT(Menu != nullptr, "Menu != NULL");
  std::vector<PShapePluginFactory *> Factories;
  PFactories::Factories().ShapePluginFactories().LoadFactories(Factories);
  if (Factories.empty())
    return;

  // actions() returns a list of its own, so its last entry can still be used for the deletion
  // after the menu has dropped the action.
  const QList<QAction *> Placeholder = Menu->actions();
  if (!Placeholder.isEmpty()) {
    Menu->removeAction(Placeholder.back());
    delete Placeholder.back();
  }
  for (PShapePluginFactory *Factory : Factories) {
    const PShapePluginInterfaceInfo &Info = Factory->Info();
    const PPluginInfo *Plugin = Info.PluginInfo();
    // A factory without information is skipped here, whereas CollectLoadedPlugins treats it as a
    // failed check.
    if (Plugin == nullptr)
      continue;
    auto *Item = new QAction(QString::fromStdString(Plugin->Name()), Menu);
    // The index comes from the plug-in and may be out of range, for example the -1 of a failed
    // glyph registration; such an item shows text only.
    if (Images != nullptr && Info.ImageIndex >= 0 && Info.ImageIndex < Images->Count())
      Item->setIcon(Images->Images[Info.ImageIndex]);
    Menu->addAction(Item);
    // OnClick is copied into the handler, so the caller's function object need not outlive this
    // call. With the action as context, the connection ends when the action is deleted.
    QObject::connect(Item, &QAction::triggered, Item, [Item, OnClick] {
      if (OnClick)
        OnClick(Item);
    });
    // The key is the bare action pointer, so an entry is meaningful only as long as its action
    // exists.
    Items[Item] = Plugin->PluginIdentifier();
  }
}

std::string PluginMenuItemIdentifier(const std::map<QAction *, std::string> &Items,
                                     const QObject *Sender) {
  // Compares addresses only and never dereferences Sender, so a sender of any other class simply
  // finds no match.
  for (const auto &Entry : Items)
    if (Entry.first == Sender)
      return Entry.second;
  return std::string();
}

// Appends to Infos without clearing it, so the caller passes an empty vector to get just the
// loaded plug-ins.
void CollectLoadedPlugins(std::vector<const PPluginInfo *> &Infos) {
  std::vector<PShapePluginFactory *> Shapes;
  PFactories::Factories().ShapePluginFactories().LoadFactories(Shapes);
  for (const PShapePluginFactory *Factory : Shapes)
    Infos.push_back(PluginInfoOf(Factory));
  std::vector<PObjectPropertyPluginFactory *> Properties;
  PFactories::Factories().ObjectPropertyPluginFactories().LoadFactories(Properties);
  for (const PObjectPropertyPluginFactory *Factory : Properties)
    Infos.push_back(PluginInfoOf(Factory));
}

void CollectPluginsInUse(PScene *Scene, std::set<const PPluginInfo *> &Infos) {
  if (Scene != nullptr)
    Scene->Interface().GetPluginInfo(Infos);
}

void ShowLoadedPlugins(QWidget *Owner, TRVLImageList *PluginImages) {
  std::vector<const PPluginInfo *> Infos;
  CollectLoadedPlugins(Infos);
  ShowPluginList(Owner, Infos, "Loaded Plugins", "No plugin Loaded", PluginImages);
}

void ShowPluginsInUse(QWidget *Owner, PScene *Scene, TRVLImageList *PluginImages) {
  // A set lists a plug-in once however many objects need it; its order is that of the pointers,
  // not of the names.
  std::set<const PPluginInfo *> Infos;
  CollectPluginsInUse(Scene, Infos);
  ShowPluginList(Owner, Infos, "Plugins in Use", "No plugin in use", PluginImages);
}

void MakeUniqueNames(PObject *AObject, PScene *Scene, bool UseClassName, bool ForceNumber,
                     bool Trim, bool TrimOnlyIfUsed) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
  PObject::PInterface &Interface = AObject->Interface();
  // The children get the same options as the parent, so an option such as UseClassName renames the
  // whole subtree.
  for (int i = 0; i < Interface.ChildCount(); ++i)
    MakeUniqueNames(Interface.Children(i), Scene, UseClassName, ForceNumber, Trim, TrimOnlyIfUsed);

  const PIdentifiersList &Identifiers = Scene->IdentifiersList();
  std::string Name = UseClassName ? Interface.Info().DefaultName : Interface.Caption();
  // For the caption "Ball12", plain Trim gives "Ball". With TrimOnlyIfUsed, a taken "Ball12" also
  // becomes "Ball", while a free one stays as it is and ForceNumber is switched off, because
  // trimming would change it. A free "Ball" has no digits, so ForceNumber keeps its value and may
  // still add a number.
  if (Trim) {
    if (!TrimOnlyIfUsed)
      Name = TrimTrailingDigits(Name);
    else if (Identifiers.IsIdentifierInUse(Name))
      Name = TrimTrailingDigits(Name);
    else
      ForceNumber = ForceNumber && TrimTrailingDigits(Name) == Name;
  }
  // The caption is set before the scene, so the object enters the scene under its final name.
  Interface.SetCaption(Identifiers.MakeUniqueValidIdentifier(Name, ForceNumber));
  Interface.SetScene(Scene);
}

void RestoreObjectCommand(TRVLCreateObjectCommand *ACommand, PScene *Scene) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  PObject *Object = ACommand->Object;
  // Detached tells which way to go, so one function serves undo and redo, and each completed call
  // reverses the one before.
  if (ACommand->Detached) {
    // When nesting is refused, the object stays out and Detached stays true, so the command still
    // describes the real state.
    if (!NestingAllowsEdit(*ACommand->Parent, *Object))
      return;
    // The kernel's parents refuse a model whose name is taken in their scene, so the subtree is
    // named (and enters the scene) before it goes back.
    MakeUniqueNames(Object, Scene, false, false, false, false);
    Object->Interface().InsertTo(ACommand->Index, ACommand->Parent->Interface());
    ACommand->Detached = false;
  } else {
    // Leaves the scene first and the parent second, the reverse of the put-back above, which
    // enters the scene before the parent.
    TRVLMergeSceneCommand::DetachFromScene(Object);
    Object->Interface().DetachFromParent();
    ACommand->Detached = true;
  }
}

PModel *CreatePluginObject(const std::string &Identifier, PObject *Target, PScene *Scene,
                           TRVLCustomUndoRedoManager *UndoRedoManager,
                           std::uint32_t DefaultModelColor,
                           std::function<void(TRVLCreateObjectCommand *ACommand)> OnRestore) {
  const PShapePluginFactoryCollection &Factories = PFactories::Factories().ShapePluginFactories();
  if (!Factories.IsFactoryInstalled(Identifier))
    return nullptr;
  // The unique_ptr owns the object until the insertion has succeeded, so each early return and
  // each exception before that deletes it.
  std::unique_ptr<PModel> Object(Factories.Create(Identifier));
  if (Target == nullptr || Object == nullptr)
    return nullptr;

  PObject::PInterface &Parent = Target->Interface();
  // Asks for the place after the last child: with 3 children, index 3. The insertion below uses
  // the index from the answer, not the one asked for.
  const InsertResult Answer = Object->Interface().CanInsertTo(Parent.ChildCount(), Parent);
  if (Answer.Result != irOk || !NestingAllowsEdit(*Target, *Object))
    return nullptr;

  // Each byte maps from 0..255 to 0..1. For 0x0080FF, red is 0xFF and gives 1.0, green is 0x80 and
  // gives about 0.502, and blue is 0.
  Object->ModelColor().SetRed(static_cast<float>((DefaultModelColor & 0xFF) / 255.0));
  Object->ModelColor().SetGreen(static_cast<float>(((DefaultModelColor >> 8) & 0xFF) / 255.0));
  Object->ModelColor().SetBlue(static_cast<float>(((DefaultModelColor >> 16) & 0xFF) / 255.0));
  // Named first: the kernel's parents refuse a model whose name is taken in their scene.
  PModel *Created = Object.get();
  // The flags mean: start from the class's default name, always append a number, and trim trailing
  // digits first, so a default name "Ball1" is numbered from "Ball". A null Scene fails the check
  // in there.
  MakeUniqueNames(Created, Scene, true, true, true, false);
  try {
    Created->Interface().InsertTo(Answer.Index, Parent);
  } catch (...) {
    // Naming has already put the object into the scene, so it is taken out again before the
    // rethrow lets the unique_ptr delete it.
    TRVLMergeSceneCommand::DetachFromScene(Created);
    throw;
  }
  // The object now belongs to the tree under Target, so the local owner gives it up.
  Object.release();

  auto *Command = new TRVLCreateObjectCommand;
  Command->Object = Created;
  // Parent, Index and Detached are what RestoreObjectCommand reads, so they record the place the
  // object really took.
  Command->Parent = Created->Interface().Parent();
  Command->Detached = false;
  Command->Index = Answer.Index;
  Command->SetDescription("Create Object " + Created->Interface().Caption());
  if (OnRestore)
    Command->OnRestore = std::move(OnRestore);
  else
    Command->OnRestore = [Scene](TRVLCreateObjectCommand *ACommand) {
      RestoreObjectCommand(ACommand, Scene);
    };
  // Without a manager only the command is dropped; the object stays in the scene and is still
  // returned.
  if (UndoRedoManager == nullptr) {
    delete Command;
    return Created;
  }
  // Handed over last, when the command is completely filled in.
  UndoRedoManager->PushCommand(Command);
  return Created;
}

} // namespace RVL
