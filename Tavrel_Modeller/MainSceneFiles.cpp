// The main window's side of the scene file: writing the session, reading a file into a new
// session with its checks and reports, the views stored with the scene, and the progress bar.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLStatusBar.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Commands/RVLMergeSceneCommand.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Session/RVLCompleteVersion.h"
#include "Tavrel_Kernel/Tavrel_Session/RVLSceneFileFault.h"
#include "Tavrel_Material_Editor/RVLMaterialDragDrop.h"
#include "Tavrel_Modeller/MainFileProgress.h"
#include "Tavrel_Modeller/MainLargeEdits.h"
#include "Tavrel_Modeller/RVLFileOperation.h"
#include "Tavrel_Modeller/RVLSceneTreeDrop.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneFrameCountDialog.h"
#include "Tavrel_Shared_Units/Form_Exception.h"
#include "Tavrel_Shared_Units/Form_FileCorrupted.h"
#include "Tavrel_Shared_Units/Form_MissingPlugins.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRegion>
#include <QSize>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace RVL {
namespace {

// An import's installation: the session swapped in, the scene tree, the objects time line, the
// material editor, the views.
constexpr int ImportInstallSteps = 4;

// The view's values as a view port stores them, and back.
std::uint8_t ShadeModelOfView(const TRVLTavrelView &View) {
  RVL_CHECK_TEXT(View.FShadeModel <= 2, "false");
  return static_cast<std::uint8_t>(View.FShadeModel + 1);
}

} // namespace

bool TForm_Main::SaveScene(const std::string &Path) {
  RVL_CHECK_TEXT(FSession != nullptr, "FSession != NULL");
  const TRVLModelerOptions &Modeler = *FOptionsManager.ModelerOptions();
  const bool Workspace = Modeler.StreamingOptions()->LoadWorkspace();
  FSession->SetSaveViewPorts(Workspace);
  if (Workspace)
    StoreViewPortsInSession();
  PSceneFileWriteOptions Options;
  Options.CreateBackup = Modeler.BackupOptions()->CreateBackup();
  Options.SaveThumbnails = Modeler.StreamingOptions()->SaveThumbnails();
  // The document's own file is to be the one it was opened or last saved as.
  if (!File.AutoNamed && Path == File.FileName)
    Options.Expected = File.Identity;
  PSceneFileRefusal Refusal;
  bool Saved = false;
  for (;;) {
    {
      // The scene is written as it is: the views draw nothing meanwhile, and no edit can reach
      // it. They show the same scene afterwards.
      TViewsSuspension Suspended(*this, TViewsSuspensionKind::ReadsScene);
      TFileOperationProgress Progress(*this);
      Options.OnProgress = Progress.Reporter();
      Options.OnWaiting = Progress.Waiting();
      const PSession &Written = *FSession;
      TRVLFileOperation Operation;
      Operation.Run([&] { Saved = SaveSceneFile(Path, Written, Options, Refusal); },
                    [&Progress] { Progress.Show(); });
    }
    if (Saved || !Refusal.Changed)
      break;
    // Another program or user saved it meanwhile: theirs goes only when the user says so.
    if (ShowQuestionBox(FileNamePartOf(Path) + " was changed on disk since you opened it. " +
                            "Replace it?",
                        "File Changed") != mrYes)
      return false;
    Options.Expected = PFileIdentity();
  }
  if (!Saved) {
    // The document stays as it was: still modified, under its old name.
    ShowMessageBox(Refusal.Text, Refusal.Caption, TRVLPromptIcon::Error);
    return false;
  }
  File.AutoNamed = false;
  File.FileName = Path;
  File.Identity = Refusal.Identity;
  File.Modified = false;
  File.ForcedModified = false;
  UndoRedoManager.ResetModified();
  UndoRedoManagerModifiedChange();
  SetCaption();
  // Saved, but its backup is not where it always is, or there is none: the user is told.
  if (!Refusal.Notice.empty())
    RVLStatusBar_Main->showMessage(QString::fromStdString(Refusal.Notice));
  return true;
}

void TForm_Main::ShowKernelException(const PException &Error) {
  TForm_Exception Window(this);
  Window.Describe(Error);
  Window.ShowModal();
}

void TForm_Main::ShowFilerException(const PFilerException &Error) {
  TForm_Exception Window(this);
  Window.Describe(Error);
  Window.ShowModal();
}

bool TForm_Main::SkipMissingPlugins(const std::vector<const PPluginInfo *> &Missing) {
  TForm_MissingPlugins Window(this);
  Window.SetPlugins(Missing);
  return Window.ShowModal() == mrOk;
}

bool TForm_Main::ReadSceneFile(const std::string &Path, bool Strip,
                               std::unique_ptr<PSession> &Loaded) {
  PSceneFileReadOptions Options;
  Options.LoadThumbnails =
      FOptionsManager.ModelerOptions()->StreamingOptions()->LoadThumbnails() && !Strip;
  // Asked on the reading thread: the window asks the user.
  Options.ConfirmMissingPlugins = [this](const std::vector<const PPluginInfo *> &Missing) {
    bool Skip = false;
    TRVLFileOperation::OnWindowThread(this, [&] { Skip = SkipMissingPlugins(Missing); });
    return Skip;
  };
  PSceneFileRefusal Refusal;
  {
    TFileOperationProgress Progress(*this);
    Options.OnProgress = Progress.Reporter();
    TRVLFileOperation Operation;
    FReadHighestKeyedFrame = -1;
    int Highest = -1;
    Operation.Run(
        [&] {
          Loaded = RVL::OpenSceneFile(Path, Options, Refusal);
          if (Loaded != nullptr && !Strip)
            Highest = Loaded->Scene()->HighestKeyedFrame();
        },
        [&Progress] { Progress.Show(); });
    FReadHighestKeyedFrame = Highest;
  }
  if (Loaded == nullptr) {
    ShowSceneFileRefusal(this, Refusal);
    // A save stopped while it wrote the file left its last complete version beside it: offered
    // in its place (naming its owner where it is another user's).
    if (!Refusal.Previous.empty() &&
        ShowQuestionBox(RVLCompleteVersionQuestion(Path, Refusal.Previous),
                        RVLCompleteVersionCaption) == mrYes) {
      if (!ReadSceneFile(Refusal.Previous, Strip, Loaded))
        return false;
      FReadCompleteVersion = true;
      return true;
    }
    return false;
  }
  if (Strip)
    StripLoadedScene(*Loaded->Scene());
  return true;
}

bool TForm_Main::LoadScene(const std::string &Path, bool Strip, const std::function<void()> &Read) {
  // The views draw once, the new scene in its restored layout, when the whole file is in.
  TViewsSuspension Suspended(*this);
  try {
    // The file is read into a session of its own: the current scene goes only once the whole
    // file was read, so a refused or damaged file changes nothing.
    std::unique_ptr<PSession> Loaded;
    FReadCompleteVersion = false;
    if (!ReadSceneFile(Path, Strip, Loaded))
      return false;
    const bool Offered = std::exchange(FReadCompleteVersion, false);
    if (Read)
      Read();
    ReplaceSession(Loaded.release());
    {
      struct TKnown {
        int &Known;
        ~TKnown() { Known = -1; }
      } Known{FKnownHighestKeyedFrame};
      FKnownHighestKeyedFrame = std::exchange(FReadHighestKeyedFrame, -1);
      FRenderManager->SetFrameCount(Scene()->FrameCount());
    }
    RefreshAfterFileOperation();
    // The complete version read in the file's place is not what the file holds: the document is
    // modified, so that Save puts that version back under the file's name.
    if (Offered)
      SetModified();
    return true;
  } catch (...) {
    throw std::runtime_error("Unexpected error opening " + Path);
  }
}

std::unique_ptr<PSession> TForm_Main::NewImportSession() {
  std::string Template;
  if (FindNewSceneTemplate(Template)) {
    std::unique_ptr<PSession> Read;
    try {
      if (!ReadSceneFile(Template, true, Read))
        return nullptr;
    } catch (...) {
      throw std::runtime_error("Unexpected error opening " + Template);
    }
    return Read;
  }
  // As a new document's: the scene's name and the frame count of the options.
  auto Empty = std::make_unique<PSession>();
  Empty->Scene()->SetName("Scene");
  Empty->Scene()->SetFrameCount(
      FOptionsManager.ModelerOptions()->FrameCountOptions()->FrameCount());
  return Empty;
}

bool TForm_Main::InstallImportedSession(std::unique_ptr<PSession> Imported) {
  RVL_CHECK_TEXT(Imported != nullptr, "Imported != NULL");
  TViewsSuspension Suspended(*this);
  // A scene of many objects takes its time in the trees and the material editor: each step is
  // shown, the windows paint between the steps, and Cancel puts the document back.
  QWidget *Owner = QApplication::activeModalWidget();
  QProgressDialog Progress(QStringLiteral("Installing the imported scene..."),
                           QStringLiteral("Cancel"), 0, ImportInstallSteps,
                           Owner != nullptr ? Owner : this);
  Progress.setObjectName(QStringLiteral("ProgressDialog_ImportInstall"));
  Progress.setWindowTitle(QStringLiteral("Tavrel3D"));
  Progress.setWindowModality(Qt::ApplicationModal);
  Progress.setMinimumDuration(0);
  Progress.setAutoClose(false);
  Progress.setAutoReset(false);
  int Done = 0;
  // The window is modal: handling the pending events between the steps paints the windows and
  // takes Cancel's click, and no other window's input.
  auto Continue = [&Progress, &Done] {
    Progress.setValue(++Done);
    QCoreApplication::processEvents();
    return !Progress.wasCanceled();
  };
  Progress.setValue(0);
  Progress.show();
  QCoreApplication::processEvents();
  if (Progress.wasCanceled())
    return false;

  const int PreviousFrame = Scene()->Frame();
  PViewPort PreviousPorts[PSession::ViewPortCount];
  StoreViewPorts(PreviousPorts);
  DetachWindowsFromScene();
  std::unique_ptr<PSession> Previous(FSession);
  FSession = Imported.release();
  Scene()->Interface().SetExpanded(true);
  // The views start over as for a new document.
  RenderCamera = nullptr;
  TavrelViewer->ResetViewsCamerasAndProjections();
  TavrelViewer->ResetViewsBoundariesAndLabels();
  FRenderManager->SetFrameCount(Scene()->FrameCount());
  if (!Continue() || !RefreshAfterSessionChange(Continue)) {
    // The document's own session comes back untouched, its undo history still its own.
    DetachWindowsFromScene();
    std::unique_ptr<PSession> Discarded(FSession);
    FSession = Previous.release();
    FRenderManager->SetFrameCount(Scene()->FrameCount());
    RefreshAfterSessionChange();
    FRenderManager->SetFrameOnEdition(PreviousFrame);
    RestoreViewPorts(PreviousPorts);
    try {
      ReleaseSession(std::move(Discarded));
    } catch (...) {
      // What the import made is of no further use; a failure tearing it down changes nothing.
    }
    return false;
  }
  File = TRVLFile();
  SetCaption();
  // The history's commands hold objects of the previous scene: they go before it.
  UndoRedoManager.Clear();
  ReleaseSession(std::move(Previous));
  UndoRedoManager.ResetModified();
  UndoRedoManagerModifiedChange();
  if (!RVLAnimationManager.Playing())
    TavrelViewer->InvalidateViews(nullptr);
  return true;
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
  // A large scene's tree and material editor take their time (a scene of 500,000 objects, some
  // tenths of a second each): each is made in a turn of the window's events of its own, so that
  // the window answers between them, its input dropped meanwhile as during the read. The window
  // paints once they are made, with the views' first picture: each paint between them composed
  // the whole window anew (some 20-50 ms with Mesa's software renderer).
  if (Scene()->ChildCount() + Scene()->Attributes.Count() >= LargeEditModels) {
    TRVLFileOperation InputHeld;
    struct TPaintsHeld {
      QWidget &Window;
      const bool Painting = Window.updatesEnabled();
      ~TPaintsHeld() { Window.setUpdatesEnabled(Painting); }
    } PaintsHeld{*this};
    setUpdatesEnabled(false);
    RefreshAfterSessionChange([] {
      QCoreApplication::processEvents();
      return true;
    });
  } else {
    RefreshAfterSessionChange();
  }
  UndoRedoManager.Clear();
  UndoRedoManager.ResetModified();
  // A mark set on the scene that went (an imported one is unsaved) is not the read scene's: the
  // status bar, Save and the question at closing would otherwise disagree.
  File.ForcedModified = false;
  UndoRedoManagerModifiedChange();
  if (!RVLAnimationManager.Playing())
    TavrelViewer->InvalidateViews(nullptr);
}

void TForm_Main::StoreViewPortsInSession() {
  RVL_CHECK_TEXT(FSession != nullptr, "FSession != NULL");
  PViewPort Ports[PSession::ViewPortCount];
  StoreViewPorts(Ports);
  for (int I = 0; I < PSession::ViewPortCount; ++I)
    FSession->ViewPort(I) = Ports[I];
}

void TForm_Main::StoreViewPorts(PViewPort *Ports) {
  for (int I = 0; I < PSession::ViewPortCount; ++I) {
    TRVLTavrelView *View = TavrelViewer->GetViews(I);
    PViewPort &Port = Ports[I];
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
  PViewPort Ports[PSession::ViewPortCount];
  for (int I = 0; I < PSession::ViewPortCount; ++I)
    Ports[I] = FSession->ViewPort(I);
  RestoreViewPorts(Ports);
}

void TForm_Main::RestoreViewPorts(const PViewPort *Ports) {
  TRect Bounds[PSession::ViewPortCount];
  int Maximized = -1;
  for (int I = 0; I < PSession::ViewPortCount; ++I) {
    TRVLTavrelView *View = TavrelViewer->GetViews(I);
    const PViewPort &Port = Ports[I];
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

void TForm_Main::StripLoadedScene(PScene &Loaded) {
  PScene *Current = &Loaded;
  std::unique_ptr<PPhotonMap> PhotonMap(Current->PhotonMap());
  Current->SetPhotonMap(nullptr);
  std::unique_ptr<PRadiosity> Radiosity(Current->Radiosity());
  Current->SetRadiosity(nullptr);
  std::unique_ptr<PGlobalSettings> GlobalSettings(Current->GlobalSettings());
  Current->SetGlobalSettings(nullptr);
  Current->SetRenderCamera(nullptr);
  // Each from the last, where a removal moves no other.
  while (Current->ChildCount() > 0) {
    std::unique_ptr<PModel> Temp(Current->Children(Current->ChildCount() - 1));
    Temp->Interface().DetachFromParent();
    RVL_CHECK_TEXT(Temp->Parent() == nullptr, "temp->Parent() == NULL");
    TRVLMergeSceneCommand::DetachFromScene(Temp.get());
    RVL_CHECK_TEXT(Temp->Interface().Scene() == nullptr, "temp->Interface().Scene() == NULL");
  }
  while (Current->MediaCount() != 0)
    Current->RemoveMedia(0);
  Current->SetDefaultTexture(nullptr);
  while (Current->Attributes.Count() != 0) {
    std::unique_ptr<POpticalAttribute> Temp(Current->Attributes[Current->Attributes.Count() - 1]);
    Temp->Interface().DetachFromParent();
    RVL_CHECK_TEXT(Temp->Parent() == nullptr, "temp->Parent() == NULL");
  }
}

} // namespace RVL
