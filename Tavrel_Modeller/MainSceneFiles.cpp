// The main window's side of the scene file: writing the session, reading a file into a new
// session with its checks and reports, the views stored with the scene, and the progress bar.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Commands/RVLMergeSceneCommand.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Modeller/RVLSceneFileSaving.h"
#include "Tavrel_Modeller/RVLSceneFrameCountDialog.h"
#include "Tavrel_Shared_Units/Form_Exception.h"
#include "Tavrel_Shared_Units/Form_FileCorrupted.h"
#include "Tavrel_Shared_Units/Form_MissingPlugins.h"

#include <QProgressBar>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace RVL {
namespace {

// Files of this version or older may hold a frame count that does not exceed their highest
// keyed frame; the reader repairs it.
constexpr unsigned int LastVersionWithoutFrameCountRule = 10382;
// Files of this version or older name no plug-in type in their records.
constexpr unsigned int LastVersionWithUntypedPlugins = 10210;

std::string FileNamePartOf(const std::string &Path) {
  const std::string::size_type Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string HexWord(std::uint32_t Value) {
  char Text[9];
  std::snprintf(Text, sizeof Text, "%08X", static_cast<unsigned>(Value));
  return Text;
}

// The progress bar of the status bar while a file is written or read: shown at 0 of 100 with
// the reporter's callback installed, hidden and uninstalled however the operation ends.
class TFileOperationProgress {
public:
  TFileOperationProgress(TForm_Main &Main, PProgressReporter &Reporter)
      : FMain(Main), FReporter(Reporter) {
    QProgressBar *Bar = Main.ProgressBar_FileOperations;
    Bar->setRange(0, 100);
    Bar->setValue(0);
    Bar->show();
    Bar->repaint();
    FReporter.OnProgress = [&Main](PProgressReporter &R) { Main.FileProgress(R); };
  }
  ~TFileOperationProgress() {
    FMain.ProgressBar_FileOperations->hide();
    FReporter.OnProgress = nullptr;
  }
  TFileOperationProgress(const TFileOperationProgress &) = delete;
  TFileOperationProgress &operator=(const TFileOperationProgress &) = delete;

private:
  TForm_Main &FMain;
  PProgressReporter &FReporter;
};

// Deletes what was read of a refused file; a failure while tearing it down has been reported
// already in the failure that got us here.
void DiscardReadSession(std::unique_ptr<PSession> &Session) {
  PSession *Partial = Session.release();
  try {
    delete Partial;
  } catch (...) {
  }
}

// The view's values as a view port stores them, and back.
std::uint8_t ShadeModelOfView(const TRVLTavrelView &View) {
  RVL_CHECK_TEXT(View.FShadeModel <= 2, "false");
  return static_cast<std::uint8_t>(View.FShadeModel + 1);
}

} // namespace

void TForm_Main::FileProgress(PProgressReporter &Reporter) {
  const int Count = Reporter.Count() > 0 ? Reporter.Count() : 1;
  const double Position = static_cast<double>(Reporter.Done()) * 100.0 / Count;
  ProgressBar_FileOperations->setValue(static_cast<int>(Position));
}

bool TForm_Main::SaveScene(const std::string &Path) {
  RVL_CHECK_TEXT(FSession != nullptr, "FSession != NULL");
  const TRVLModelerOptions &Modeler = *FOptionsManager.ModelerOptions();
  const bool Workspace = Modeler.StreamingOptions()->LoadWorkspace();
  FSession->SetSaveViewPorts(Workspace);
  if (Workspace)
    StoreViewPortsInSession();
  TRVLSceneFileSaveOptions Options;
  Options.CreateBackup = Modeler.BackupOptions()->CreateBackup();
  Options.SaveThumbnails = Modeler.StreamingOptions()->SaveThumbnails();
  std::string Reason;
  bool Saved;
  {
    PProgressReporter Reporter;
    TFileOperationProgress Progress(*this, Reporter);
    Options.OnProgress = [&Reporter](PProgressReporter &R) {
      Reporter.SetCount(R.Count());
      Reporter.SetDone(R.Done());
      Reporter.NotifyProgress();
    };
    Saved = SaveSceneFileSafely(Path, *FSession, Options, Reason);
  }
  if (!Saved) {
    // The document stays as it was: still modified, under its old name.
    ShowMessageBox("Cannot save file " + FileNamePartOf(Path) + ". " + Reason, "File Not Saved");
    return false;
  }
  File.AutoNamed = false;
  File.FileName = Path;
  File.Modified = false;
  File.ForcedModified = false;
  UndoRedoManager.ResetModified();
  UndoRedoManagerModifiedChange();
  SetCaption();
  return true;
}

bool TForm_Main::CheckSceneSignature(PFiler &Filer, const std::string &Path) {
  if (Filer.GetFileSignature())
    return true;
  ShowMessageBox("Cannot open file " + FileNamePartOf(Path) + ". It is not a Tavrel3D file",
                 "Invalid File Signature");
  return false;
}

bool TForm_Main::CheckSceneVersion(PFiler &Filer, const std::string &Path) {
  if (Filer.LookAheadNextChunkId() != idVersionInfo)
    return true;
  PVersionInfo Version;
  Filer >> Version;
  if (Version.LoadedCompatibleVersion() > Version.CompatibleVersion()) {
    ShowMessageBox("The file " + FileNamePartOf(Path) + " was generated by Tavrel3D Version " +
                       PVersionInfo::Description(Version.LoadedVersion()) + ".\n" +
                       "To load this file you'll need Tavrel3D Version " +
                       PVersionInfo::Description(Version.LoadedCompatibleVersion()) +
                       " or newer.",
                   "File Version incompatibility");
    return false;
  }
  Filer.SetFileVersion(Version.LoadedVersion());
  return true;
}

bool TForm_Main::CheckRequiredPlugins(PFiler &Filer) {
  if (Filer.LookAheadNextChunkId() != idPluginInfo)
    return true;
  std::vector<std::unique_ptr<PPluginInfo>> Missing;
  PFactories &Registry = PFactories::Factories();
  while (Filer.LookAheadNextChunkId() == idPluginInfo) {
    auto Record = std::make_unique<PPluginInfo>();
    Filer >> *Record;
    bool Shape = true;
    if (Filer.FileVersion() > LastVersionWithUntypedPlugins) {
      if (Record->PluginType() == idObjectPropertyPluginItem)
        Shape = false;
      else if (Record->PluginType() != idShapePluginItem)
        // The file is damaged: the reader reports it as such.
        FailCheck("false && \"unknow plugin type\"", __FILE__, __LINE__);
    }
    const bool Installed =
        Shape ? Registry.ShapePluginFactories().IsFactoryInstalled(
                    Record->PluginIdentifier(), Record->Version(),
                    Record->OldestCompatibleVersion())
              : Registry.ObjectPropertyPluginFactories().IsFactoryInstalled(
                    Record->PluginIdentifier(), Record->Version(),
                    Record->OldestCompatibleVersion());
    if (!Installed)
      Missing.push_back(std::move(Record));
  }
  if (Missing.empty())
    return true;
  std::vector<const PPluginInfo *> List;
  for (const auto &Record : Missing)
    List.push_back(Record.get());
  TForm_MissingPlugins Window(List, this);
  return Window.ShowModal() == mrOk;
}

void TForm_Main::ShowKernelException(const PException &Error) {
  TForm_Exception Window(this);
  Window.SetCaption("PException");
  Window.AddLine("File: " + FileNamePartOf(Error.File));
  Window.AddLine("Line: " + std::to_string(Error.Line));
  Window.AddLine("Description: " + Error.Message);
  Window.ShowModal();
}

void TForm_Main::ShowFilerException(const PFilerException &Error) {
  TForm_Exception Window(this);
  Window.SetCaption("PFilerException");
  Window.AddLine("File: " + FileNamePartOf(Error.File));
  Window.AddLine("Line: " + std::to_string(Error.Line));
  Window.AddLine("Description: " + Error.Message);
  Window.AddLine("ChunkRead: " + HexWord(Error.ChunkRead));
  Window.AddLine("PPersistent Id: " + HexWord(Error.PersistentId));
  Window.ShowModal();
}

bool TForm_Main::LoadScene(const std::string &Path, bool Strip) {
  try {
    namespace fs = std::filesystem;
    const std::string Name = FileNamePartOf(Path);
    std::error_code Error;
    if (!fs::is_regular_file(Path, Error)) {
      ShowMessageBox("Cannot locate file " + Name, "File Not Found");
      return false;
    }
    std::ifstream In(Path, std::ios::binary);
    if (!In.is_open()) {
      ShowMessageBox("Cannot open file " + Name + ". Access denied", "Access Denied");
      return false;
    }
    // The file is read into a session of its own: the current scene goes only once the whole
    // file was read, so a refused or damaged file changes nothing.
    std::unique_ptr<PSession> Loaded;
    bool Read = false;
    {
      PFiler Filer;
      Filer.SetInputStream(&In);
      try {
        if (CheckSceneSignature(Filer, Path) && CheckSceneVersion(Filer, Path) &&
            CheckRequiredPlugins(Filer)) {
          Filer.Options().SetLoadThumbnails(
              FOptionsManager.ModelerOptions()->StreamingOptions()->LoadThumbnails() && !Strip);
          TFileOperationProgress Progress(*this, Filer.Reporter());
          Loaded = std::make_unique<PSession>();
          Filer >> *Loaded;
          PScene *ReadScene = Loaded->Scene();
          const int Highest = TRVLSceneFrameCountDialog::GetSceneHighestFrame(ReadScene);
          if (Filer.FileVersion() > LastVersionWithoutFrameCountRule) {
            RVL_CHECK_TEXT(ReadScene->FrameCount() > Highest,
                           "FSession->Scene()->FrameCount() > "
                           "RVLSceneFrameCountDialog_Modeller->GetSceneHighestFrame( "
                           "FSession->Scene() )");
          } else if (Highest >= ReadScene->FrameCount()) {
            ReadScene->SetFrameCount(Highest + 1);
          }
        }
        Read = Loaded != nullptr;
      } catch (const PFilerException &Failure) {
        ShowFilerException(Failure);
      } catch (const PException &Failure) {
        ShowKernelException(Failure);
      } catch (...) {
        TForm_FileCorrupted Window(this);
        Window.ShowModal();
      }
      Filer.SetInputStream(nullptr);
    }
    if (!Read) {
      DiscardReadSession(Loaded);
      return false;
    }
    FViewsSuspended = true;
    ReplaceSession(Loaded.release());
    FRenderManager->SetFrameCount(Scene()->FrameCount());
    if (Strip)
      StripLoadedScene();
    RefreshAfterFileOperation();
    return true;
  } catch (...) {
    FViewsSuspended = false;
    throw std::runtime_error("Unexpected error opening " + Path);
  }
}

void TForm_Main::ReplaceSession(PSession *Loaded) {
  std::unique_ptr<PSession> Incoming(Loaded);
  // The windows let go of the current scene as for a new one; the empty session made there
  // then gives way to the one that was read.
  CloseScene();
  std::unique_ptr<PSession> Empty(FSession);
  FSession = Incoming.release();
  Scene()->Interface().SetExpanded(true);
}

void TForm_Main::RefreshAfterFileOperation() {
  RefreshAfterSessionChange();
  UndoRedoManager.Clear();
  UndoRedoManager.ResetModified();
  UndoRedoManagerModifiedChange();
  FViewsSuspended = false;
  if (!RVLAnimationManager.Playing())
    TavrelViewer->InvalidateViews(nullptr);
}

void TForm_Main::StoreViewPortsInSession() {
  RVL_CHECK_TEXT(FSession != nullptr, "FSession != NULL");
  for (int I = 0; I < PSession::ViewPortCount; ++I) {
    TRVLTavrelView *View = TavrelViewer->GetViews(I);
    PViewPort &Port = FSession->ViewPort(I);
    Port.SetCaption(View->GetLabel());
    Port.SetHideWorldAxes(View->FHideWorldAxes);
    Port.SetWorldAxesSize(View->WorldAxesSize());
    const TRVLCamera &Camera = View->Camera();
    Port.SetEyeX(Camera.FPosition[0]);
    Port.SetEyeY(Camera.FPosition[1]);
    Port.SetEyeZ(Camera.FPosition[2]);
    Port.SetSkyX(Camera.FSky[0]);
    Port.SetSkyY(Camera.FSky[1]);
    Port.SetSkyZ(Camera.FSky[2]);
    Port.SetLookAtX(Camera.FLookAt[0]);
    Port.SetLookAtY(Camera.FLookAt[1]);
    Port.SetLookAtZ(Camera.FLookAt[2]);
    Port.SetRollAngle(Camera.FRollAngle);
    TRVLProjection &Projection = View->Projection();
    RVL_CHECK_TEXT(Projection.ProjectionMode() <= pmOrthogonal, "false");
    Port.SetProjectionMode(static_cast<PViewPort::Projection_Mode>(Projection.ProjectionMode()));
    RVL_CHECK_TEXT(View->FGridPlane <= gpXZ, "false");
    Port.SetGridPlane(static_cast<PViewPort::Grid_Plane>(View->FGridPlane));
    Port.SetShadeModel(static_cast<PViewPort::Shade_Model>(ShadeModelOfView(*View)));
    Port.SetFovY(Projection.Fovy());
    Port.SetRadius(Projection.Radius());
    const TRect Bounds = View->GetNonMaximizedBoundsRect();
    Port.SetLeft(Bounds.Left);
    Port.SetTop(Bounds.Top);
    Port.SetRight(Bounds.Right);
    Port.SetBottom(Bounds.Bottom);
    Port.SetMaximized(View->Maximized());
  }
}

void TForm_Main::RestoreViewPortsFromSession() {
  RVL_CHECK_TEXT(FSession != nullptr, "FSession != NULL");
  RVL_CHECK_TEXT(FSession->LoadedViewPorts() == true, "FSession->LoadedViewPorts() == true");
  TRect Bounds[PSession::ViewPortCount];
  int Maximized = -1;
  for (int I = 0; I < PSession::ViewPortCount; ++I) {
    TRVLTavrelView *View = TavrelViewer->GetViews(I);
    const PViewPort &Port = FSession->ViewPort(I);
    View->SetLabel(Port.Caption());
    View->FHideWorldAxes = Port.HideWorldAxes();
    View->SetWorldAxesSize(Port.WorldAxesSize());
    TRVLCamera &Camera = View->Camera();
    Camera.SetPosition(Vector3D(Port.EyeX(), Port.EyeY(), Port.EyeZ()));
    Camera.SetSky(Vector3D(Port.SkyX(), Port.SkyY(), Port.SkyZ()));
    Camera.SetLookAt(Vector3D(Port.LookAtX(), Port.LookAtY(), Port.LookAtZ()));
    Camera.SetRollAngle(static_cast<float>(Port.RollAngle()));
    switch (Port.ProjectionMode()) {
    case PViewPort::pmPerspective:
      View->Projection().SetProjectionMode(pmPerspective);
      break;
    case PViewPort::pmOrthogonal:
      View->Projection().SetProjectionMode(pmOrthogonal);
      break;
    default:
      RVL_CHECK_TEXT(false, "false");
    }
    if (Port.GridPlane() != PViewPort::gpDefault) {
      RVL_CHECK_TEXT(Port.GridPlane() <= PViewPort::gpZX, "false");
      View->FGridPlane = static_cast<TRVLGridPlane>(Port.GridPlane());
    }
    RVL_CHECK_TEXT(Port.ShadeModel() >= PViewPort::smSmooth &&
                       Port.ShadeModel() <= PViewPort::smWireframe,
                   "false");
    View->FShadeModel = static_cast<std::uint8_t>(Port.ShadeModel() - 1);
    View->Projection().SetFovy(static_cast<float>(Port.FovY()));
    View->Projection().SetRadius(static_cast<float>(Port.Radius()));
    Bounds[I].Left = Port.Left();
    Bounds[I].Top = Port.Top();
    Bounds[I].Right = Port.Right();
    Bounds[I].Bottom = Port.Bottom();
    if (Port.Maximized())
      Maximized = I;
  }
  TavrelViewer->SetWorkspace(Bounds[0], Bounds[1], Bounds[2], Bounds[3], Maximized);
}

void TForm_Main::StripLoadedScene() {
  RVL_CHECK_TEXT(Scene() != nullptr, "Scene != NULL");
  PScene *Current = Scene();
  std::unique_ptr<PPhotonMap> PhotonMap(Current->PhotonMap());
  Current->SetPhotonMap(nullptr);
  std::unique_ptr<PRadiosity> Radiosity(Current->Radiosity());
  Current->SetRadiosity(nullptr);
  std::unique_ptr<PGlobalSettings> GlobalSettings(Current->GlobalSettings());
  Current->SetGlobalSettings(nullptr);
  Current->SetRenderCamera(nullptr);
  while (Current->ChildCount() > 0) {
    std::unique_ptr<PModel> Temp(Current->Children(0));
    Temp->Interface().DetachFromParent();
    RVL_CHECK_TEXT(Temp->Parent() == nullptr, "temp->Parent() == NULL");
    TRVLMergeSceneCommand::DetachFromScene(Temp.get());
    RVL_CHECK_TEXT(Temp->Interface().Scene() == nullptr, "temp->Interface().Scene() == NULL");
  }
  while (Current->MediaCount() != 0)
    Current->RemoveMedia(0);
  Current->SetDefaultTexture(nullptr);
  while (Current->Attributes.Count() != 0) {
    std::unique_ptr<POpticalAttribute> Temp(Current->Attributes[0]);
    Temp->Interface().DetachFromParent();
    RVL_CHECK_TEXT(Temp->Parent() == nullptr, "temp->Parent() == NULL");
  }
}

} // namespace RVL
