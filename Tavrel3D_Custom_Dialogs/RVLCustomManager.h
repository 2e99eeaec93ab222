#pragma once

#include <string>

namespace RVL {

class TRVLCustomUndoRedoManager;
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

  // Set by the owner, not owned.
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
  TRVLCustomSnapper *Snapper = nullptr;

private:
  int FFrameCount = 101;
  int FFrameOnEdition = 0;
};

} // namespace RVL
