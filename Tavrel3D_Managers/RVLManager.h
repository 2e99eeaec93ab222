#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomManager.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>
#include <string>
#include <vector>

namespace RVL {

class TRVLAnimationManager;
class TRVLOptionsManager;
class TRVLTavrelPovCommunicator;

// The program's manager: pushes commands, passes frame changes on, and is the gateway to
// POV-Ray. When no POV-Ray with the GUI extension is registered on the render link it finds
// the renderer host, makes sure POV-Ray's pvengine.ini loads the extension (asking first),
// starts the host and waits for the extension to register. When a renderer registered on the
// link ends, it removes what hosts that ended mid-render left behind (their temporary folders and
// povray's state files).
class TRVLManager : public TRVLCustomManager {
public:
  TRVLManager(TRVLOptionsManager &options, TRVLTavrelPovCommunicator &communicator);
  ~TRVLManager() override;

  int GetMaxFrameCount() const override;
  TRVLOptionsManager &OptionsManager() override;
  void NotifyFrameOnEditionChange(int frame) override;
  void NotifyFrameCountChange(int count) override;
  bool RequestRender(const TRenderRequestInfo &info) override;
  void RequestCancelRender() override;
  bool LaunchRenderer(bool wait) override;
  // What the "POV-Ray" tool button asks for: with a renderer running, its window comes to the
  // front (a host this manager started that has not joined the link yet comes up on its own);
  // otherwise LaunchRenderer(false). Never a second host for the one running.
  void ShowOrLaunchRenderer();
  std::string GetFullyQualifiedUserDataFolder(const std::string &subFolder) override;

  // Carries the command out by its Restore, then hands it to the undo/redo manager (which takes
  // it). PushCommand hands over a command already carried out.
  void RestoreAndPushCommand(TRVLCustomUndoRedoManager::TRVLCommand *command);
  void PushCommand(TRVLCustomUndoRedoManager::TRVLCommand *command);

  // True when pvengine.ini (PvengineIniFile(): the renderer host reads the same file) loads the
  // extension. A missing file is made with an empty GUIExtensions section, so that a new
  // account goes on to the question. The file is edited line by line (every other line stays
  // as it was) through a temporary file renamed over it. A file or folder that cannot be made,
  // read or written is told with its full path and the reason, and is false.
  bool SetPvengineIni();
  void TavrelPovCommunicatorDirectoryUpdate(TRVLTavrelPovCommunicator *Sender);

  // The folder of the running program; the extension and this build's renderer host lie there.
  static std::string ProgramFolder();

  TRVLAnimationManager *AnimationManager = nullptr;
  std::function<void(int frame)> OnFrameOnEditionChange;
  std::function<void(int count)> OnFrameCountChange;
  // Brings the application's window to the front (the started renderer took the focus).
  std::function<void()> OnActivateApplication;

protected:
  // The start-up wait's pause between two looks at the client count.
  virtual void Pause(int milliseconds);
  // Starts the renderer host detached, with no arguments; false when it could not be started.
  // The host ends when this manager or its process ends (however it ends): it watches the read
  // end of a pipe, named by PvengineLifelineVariable in its environment, whose write end only
  // this manager holds. A host that was already running is not tied to the program.
  virtual bool StartRendererHost(const std::string &path);

private:
  // True while a host this manager started still runs (it holds its lifeline's read end).
  bool StartedHostRuns();
  // How long a host is waited for to enter the link's directory, in seconds.
  int StartupWaitSeconds();

  TRVLOptionsManager &FOptions;
  TRVLTavrelPovCommunicator *FCommunicator;
  // The write ends of the lifelines of the hosts this manager started.
  std::vector<int> FHostLifelines;
};

} // namespace RVL
