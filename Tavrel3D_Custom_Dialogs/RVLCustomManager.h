#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCommonDialogs.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <string>

namespace RVL {

class TRVLCustomSnapper;
class TRVLOptionsManager;
struct TRenderRequestInfo;

// The manager interface that every dialog, editor and form is handed: frames, commands,
// options, renders and the per-user data folder.
class TRVLCustomManager {
public:
  TRVLCustomManager() = default;
  TRVLCustomManager(const TRVLCustomManager &) = delete;
  TRVLCustomManager &operator=(const TRVLCustomManager &) = delete;

  virtual int GetMaxFrameCount() const = 0;
  virtual ~TRVLCustomManager();
  virtual TRVLOptionsManager &OptionsManager() = 0;
  virtual void NotifyFrameOnEditionChange(int frame) = 0;
  virtual void NotifyFrameCountChange(int count) = 0;
  virtual bool RequestRender(const TRenderRequestInfo &info) = 0;
  virtual void RequestCancelRender() = 0;
  virtual bool LaunchRenderer(bool wait) = 0;
  // Throws RVL::PException when the folder cannot be made.
  virtual std::string GetFullyQualifiedUserDataFolder(const std::string &subFolder) = 0;

  int GetFrameCount() const { return FFrameCount; }
  // Clamped to 10 .. GetMaxFrameCount(); a frame on edition beyond the new count is pulled in.
  void SetFrameCount(int count);
  int GetFrameOnEdition() const { return FFrameOnEdition; }
  // Clamped to 0 .. frame count - 1.
  void SetFrameOnEdition(int frame);

  // Carries the command out with its Restore, then hands it to the undo/redo manager, or deletes
  // it when there is none. A null command fails the precondition "ACommand != NULL".
  void RestoreAndPush(TRVLCustomUndoRedoManager::TRVLCommand *command);
  // Hands a command already carried out to the undo/redo manager, or deletes it when there is
  // none (the change then stays applied). A null command fails "ACommand != NULL".
  void Push(TRVLCustomUndoRedoManager::TRVLCommand *command);

  // Set by the owner, not owned.
  TRVLImageList *ImageList = nullptr;
  TRVLColorDialogLink ColorDialog;
  TRVLFontDialogLink FontDialog;
  TRVLFileDialogLink OpenDialog;
  TRVLFileDialogLink SaveDialog;
  TRVLFileDialogLink OpenPictureDialog;
  TRVLFileDialogLink SavePictureDialog;
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
  TRVLCustomSnapper *Snapper = nullptr;

private:
  int FFrameCount = 101;
  int FFrameOnEdition = 0;
};

} // namespace RVL
