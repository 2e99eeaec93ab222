#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace RVL {

class PModel;
class PObject;
class PPluginInfo;
class PScene;
class TRVLCreateObjectCommand;
class TRVLCustomUndoRedoManager;
class TRVLImageList;
class TRVLPluginInitializer;

// The plug-ins' part of the main window, written as operations that take what they need, so the
// main window's handlers only pass its members on.

// What the loader shows on the splash window: the detail line appears and disappears through
// ShowDetail, and SetDetail changes its text and repaints the splash at once. Either may be
// unset.
struct TRVLPluginLoadingSplash {
  std::function<void(bool Visible)> ShowDetail;
  std::function<void(const std::string &Text)> SetDetail;
};

// The only plug-in interface version the program accepts: 1.0.4.
constexpr int PluginInterfaceMajor = 1;
constexpr int PluginInterfaceMinor = 0;
constexpr int PluginInterfaceRelease = 4;

// Loads the plug-ins of ProgramFolder + "plugins": every ordinary, not hidden file whose name
// ends in ".so" (in lower case), in byte order of name. A library is kept loaded for the rest of
// the process once its InitPlugin ran, whatever it registered and whether it threw; every other
// library is unloaded again: one that dlopen refuses, that lacks LoadPluginInterfaceVersionInfo
// or InitPlugin, or that reports another version than 1.0.4. Before each InitPlugin the
// initializer is given the library and the splash shows "Loading " + the library's display name
// (string 0 of its string table). No failure of a plug-in is reported or stops the loading.
// Without the folder nothing happens, not even on the splash.
void LoadPlugins(const std::string &ProgramFolder, TRVLPluginInitializer &Initializer,
                 const TRVLPluginLoadingSplash &Splash);

// Fills Create > Plugins. Without shape plug-in factories the menu keeps its one placeholder
// ("(Empty)"). Otherwise its last action (the placeholder) is deleted, so whoever holds that
// action must forget it, and one action per factory with plug-in information is appended, in
// the registry's order: text the plug-in's name, icon the class's glyph in Images, triggered
// calling OnClick with the action. Items receives action -> plug-in identifier.
void BuildPluginsMenu(QMenu *Menu, TRVLImageList *Images, std::map<QAction *, std::string> &Items,
                      const std::function<void(QAction *Sender)> &OnClick);
// The plug-in identifier recorded for the menu action; empty for any other sender.
std::string PluginMenuItemIdentifier(const std::map<QAction *, std::string> &Items,
                                     const QObject *Sender);

// The plug-in information of every shape plug-in factory, then of every object-property plug-in
// factory, in the registry's order. A factory without one fails the check "Info != NULL".
void CollectLoadedPlugins(std::vector<const PPluginInfo *> &Infos);
// The plug-ins that the items of the scene need; nothing without a scene.
void CollectPluginsInUse(PScene *Scene, std::set<const PPluginInfo *> &Infos);

// View > Loaded Plugins and View > Plugins in Use: the message box "No plugin Loaded" ("No plugin
// in use") when the list is empty, else the plug-in list window, captioned "Loaded Plugins"
// ("Plugins in Use"), shown modally and freed. PluginImages holds the plug-ins' glyphs.
void ShowLoadedPlugins(QWidget *Owner, TRVLImageList *PluginImages);
void ShowPluginsInUse(QWidget *Owner, PScene *Scene, TRVLImageList *PluginImages);

// Names the object's subtree, children first, and puts it into Scene. Each object's name starts
// from its class's default name (UseClassName) or from its caption; Trim removes trailing digits
// first (with TrimOnlyIfUsed only from a name in use, and then a free name keeps its digits and
// gets a number only when it has none); ForceNumber always appends a number. Fails "AObject !=
// NULL"; an invalid base throws the kernel's "Invalid Identifier: ".
void MakeUniqueNames(PObject *AObject, PScene *Scene, bool UseClassName, bool ForceNumber,
                     bool Trim, bool TrimOnlyIfUsed);

// The kernel's part of undoing or redoing a creation: a detached object is named again (a
// number is appended only when its name was taken meanwhile) and goes back to Index under
// Parent; an object in the scene leaves the scene and its parent. Detached is toggled. Fails
// "ACommand != NULL". The window's own work (tree nodes, previews) comes after a put-back and
// before a take-out.
void RestoreObjectCommand(TRVLCreateObjectCommand *ACommand, PScene *Scene);

// Creates an object of the shape plug-in registered under Identifier as the last child of
// Target, in Scene: it takes the default model colour (red in the low byte), a fresh name from
// its class's default name and a number, and is recorded as a "Create Object " command handed to
// UndoRedoManager (none: not recorded), whose completion handler is OnRestore (unset:
// RestoreObjectCommand alone). Returns the new object, or null when no factory is registered
// under Identifier, Target is null or Target refuses the object (which is then deleted).
PModel *CreatePluginObject(const std::string &Identifier, PObject *Target, PScene *Scene,
                           TRVLCustomUndoRedoManager *UndoRedoManager,
                           std::uint32_t DefaultModelColor,
                           std::function<void(TRVLCreateObjectCommand *ACommand)> OnRestore = {});

} // namespace RVL
