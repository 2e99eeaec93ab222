/*
 * Renders a range of frames as a chain of single-frame jobs and keeps the window's caption and
 * buttons in step with it. Render writes the settings and script of FCurrentFrame and requests a
 * job; when that ends well, RenderDone has the site post the next frame, and RenderNextFrame moves
 * on and calls Render again. FRendering stays set across the whole range, and FNextFramePending
 * marks the gap between two jobs. FAlive makes notifications that come after the window has let go
 * do nothing. The functions from ResolutionText on use their arguments alone.
 */
#include "Tavrel_Modeller/RVLRenderPreviewControl.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/RVLRenderFiles.h"

#include <algorithm>

namespace RVL {

namespace {

// The unit the window's checks name in their texts.
const char *const RenderPreviewUnit = "Form_RenderPreview";

// Puts the scene's frame back however the preview drawing ends.
class TRenderPreviewFrameGuard {
public:
  // The scene's own frame is read in the initialiser list, before the body changes it.
  TRenderPreviewFrameGuard(PScene &Scene, int Frame) : FScene(Scene), FFrame(Scene.Frame()) {
    FScene.SetFrame(Frame);
  }
  TRenderPreviewFrameGuard(const TRenderPreviewFrameGuard &) = delete;
  TRenderPreviewFrameGuard &operator=(const TRenderPreviewFrameGuard &) = delete;
  ~TRenderPreviewFrameGuard() { FScene.SetFrame(FFrame); }

private:
  PScene &FScene;
  int FFrame;
};

// Cuts at the last dot only: "my.scene.pov" gives "my.scene". It expects a name without folders,
// since a dot in a folder's name would count as well.
std::string RenderPreviewWithoutExtension(const std::string &Name) {
  const std::size_t Dot = Name.rfind('.');
  return Dot == std::string::npos ? Name : Name.substr(0, Dot);
}

} // namespace

TRVLRenderPreviewSite::~TRVLRenderPreviewSite() = default;

// The number FAlive holds is never read; only its lifetime matters, which the render callbacks
// watch through weak pointers.
TRVLRenderPreviewControl::TRVLRenderPreviewControl(TRVLManager *Manager,
                                                   TRVLRenderPreviewSite &Site)
    : FManager(Manager), FSite(Site), FAlive(std::make_shared<int>(0)) {
  if (FManager == nullptr)
    FailPrecondition("FManager", RenderPreviewUnit, 35);
}

TRVLRenderPreviewControl::~TRVLRenderPreviewControl() = default;

// Also rewinds to the first frame, so a range that was stopped halfway is not resumed after the
// options are set.
void TRVLRenderPreviewControl::SetRenderingOptions(const RVLRenderingOptions &Options) {
  FRenderingOptions = Options;
  FCurrentFrame = Options.InitialFrame();
}

// Only errors in items exported at FCurrentFrame count, so one frame of a range can pass and a
// later one fail. Without a scene there is nothing to check and the result is true.
bool TRVLRenderPreviewControl::SanityCheckPasses() {
  PScene *Scene = FSite.Scene();
  if (Scene == nullptr)
    return false;
  PScriptSanityCheckReport Report;
  Scene->Interface().LoadScriptReport(Report, true);
  for (const PScriptSanityCheckReportEntry &Entry : Report) {
    if (Entry.Item == nullptr)
      FailCheck("(*It).Item != NULL", RenderPreviewUnit, 189);
    if (Entry.IsError && Entry.Item->MustBeExported(FCurrentFrame)) {
      ShowMessageBox("The scene failed the sanity check.\n"
                     "Use the Scene Sanity Report Tool to find out what is missing.",
                     "Sanity Check", TRVLPromptIcon::Warning);
      return false;
    }
  }
  return true;
}

// Claims the names first, then writes the settings and after them the script. False means that the
// user declined or that a file could not be written, and the frame must not be rendered.
bool TRVLRenderPreviewControl::WriteFrameFiles(std::string &IniPath) {
  std::string Folder, IniName, PovName;
  const bool AutoNamed = FSite.FileAutoNamed();
  RenderFileNames(AutoNamed, AutoNamed ? std::string() : FSite.FileName(), FDecorateFileNames,
                  AutoNamed ? FManager->GetFullyQualifiedUserDataFolder("Temp") : std::string(),
                  Folder, IniName, PovName);
  // Each frame's picture is named after the frame.
  TRVLRenderFiles Files(Folder,
                        FFreeBase.empty() ? RenderPreviewWithoutExtension(PovName) : FFreeBase);
  // The suffix is the bare frame number and has to agree with the Output_File_Name of
  // WriteIniTail, or the names claimed would not be those of the picture. Type 0 claims no
  // picture.
  Files.SetPictures(std::to_string(FCurrentFrame), false, FCurrentFrame, FCurrentFrame,
                    FRenderingOptions.OutputToFile(FQuickRender)
                        ? RVLRenderingOptions::FileTypeLetter(FRenderingOptions.OutputFileType())
                        : 0);
  if (!Files.Claim())
    return false;
  // Remembers the free name the user accepted, so that the later frames of the range go under it
  // as well, without the same question for each frame.
  if (Files.Base() != RenderPreviewWithoutExtension(PovName))
    FFreeBase = Files.Base();
  IniName = Files.IniName();
  PovName = Files.PovName();
  IniPath = Folder + IniName;
  // A file that could not be written must not be rendered stale or truncated.
  {
    PPovStream S;
    S << TRVLRenderFiles::MarkLine(true);
    FSite.WriteIniHead(S, FCurrentFrame);
    // Works on a copy, so forcing the display on leaves the user's options as they were.
    RVLRenderingOptions Options = FRenderingOptions;
    // The window shows the pixels as they come: the renderer's display is always on.
    Options.SetDisplay(true);
    Options.WriteIni(S, FQuickRender);
    WriteIniTail(S, PovName, FCurrentFrame);
    if (!Files.Write(IniName, S.Text()))
      return false;
  }
  PPovStream S;
  S << TRVLRenderFiles::MarkLine(false);
  S.Frame = FCurrentFrame;
  FSite.WriteScript(S, FSite.ImageWidth(), FSite.ImageHeight());
  return Files.Write(PovName, S.Text());
}

// Starts at FCurrentFrame, which is not always the first frame: after a failure or a stop, the
// button goes on from where the range was left. Quick counts only with FromButton; later frames
// keep the FQuickRender of the first.
void TRVLRenderPreviewControl::Render(bool FromButton, bool Quick) {
  try {
    const bool Check =
        FManager->OptionsManager().ExporterOptions()->SanityCheckOptions()->RunSanityCheck();
    if (Check && !SanityCheckPasses()) {
      // From a button nothing has changed; a later frame of a range ends the range here, or
      // the window would wait for a render that was never asked for.
      if (!FromButton)
        EndAsFailed("Render job failed");
      return;
    }
    if (FromButton) {
      FQuickRender = Quick;
      // A new render tries the scene's own name again.
      FFreeBase.clear();
    }
    const int Initial = FRenderingOptions.InitialFrame();
    const int Final = FRenderingOptions.FinalFrame();
    std::string IniPath;
    if (!WriteFrameFiles(IniPath)) {
      EndAsFailed("Render job failed");
      return;
    }
    FSite.SetCaption(RenderingCaption(FCurrentFrame, Initial, Final));

    TRenderRequestInfo Info;
    Info.Width = FSite.ImageWidth();
    Info.Height = FSite.ImageHeight();
    Info.FileName = IniPath;
    // The callbacks test this copy before they touch the object, because a notification may come
    // when it no longer exists.
    const std::weak_ptr<int> Alive = FAlive;
    Info.OnFinished = [this, Alive](TRVLTavrelPovCommunicator *) {
      if (!Alive.expired())
        RenderDone();
    };
    Info.OnFailed = [this, Alive](TRVLTavrelPovCommunicator *, int Status) {
      if (!Alive.expired())
        RenderFailed(Status);
    };
    Info.OnPixels = [this, Alive](TRVLTavrelPovCommunicator *) {
      if (!Alive.expired())
        RenderPixels();
    };
    // The window has no use for the renderer's status.
    Info.OnStatus = [](TRVLTavrelPovCommunicator *) {};
    Info.Bitmap = FSite.PreviewBitmap();
    // Cleared before the request, so that an earlier Stop does not label this job's failure as the
    // user's cancel.
    FCancelledByUser = false;
    FRendering = FManager->RequestRender(Info);
    if (!FRendering) {
      // Refused at once: no notification will come, so the window is idle again.
      EndAsFailed("Render job failed");
      return;
    }
    FSite.SetButtons(false, true);
  } catch (const std::exception &Error) {
    // The window is made idle before the error is reported.
    EndAsFailed("Render job failed");
    FSite.ReportException(Error);
  }
}

// Leaves FCurrentFrame alone, so the next Render tries the failed frame again. EndRange goes back
// to the first frame instead.
void TRVLRenderPreviewControl::EndAsFailed(const std::string &Caption) {
  FSite.SetCaption(Caption);
  FRendering = false;
  FNextFramePending = false;
  FSite.SetButtons(true, false);
}

void TRVLRenderPreviewControl::EndRange() {
  FSite.SetCaption("Render Job Finished");
  FCurrentFrame = FRenderingOptions.InitialFrame();
  FRendering = false;
  FNextFramePending = false;
  FSite.SetButtons(true, false);
}

// With a range of 1 to 3, the end of frame 3 still comes through here as pending, since 3 is not
// greater than 3; RenderNextFrame then counts to 4 and ends the range.
void TRVLRenderPreviewControl::RenderDone() {
  if (FCurrentFrame > FRenderingOptions.FinalFrame()) {
    EndRange();
    return;
  }
  FNextFramePending = true;
  FSite.PostNextFrame();
  // Keeps Stop working between two frames, since it does nothing while FRendering is false.
  FRendering = true;
  FSite.SetButtons(false, true);
}

void TRVLRenderPreviewControl::RenderNextFrame() {
  // Stopped or closed meanwhile: the range does not go on.
  if (!FNextFramePending)
    return;
  FNextFramePending = false;
  ++FCurrentFrame;
  if (FCurrentFrame > FRenderingOptions.FinalFrame()) {
    EndRange();
    return;
  }
  try {
    if (PScene *Scene = FSite.Scene()) {
      // The guard ends with this block, so the scene is back at its own frame before Render or the
      // handler below runs. The script gets its frame through the stream instead.
      TRenderPreviewFrameGuard Guard(*Scene, FCurrentFrame);
      FSite.DrawPreview();
    }
  } catch (const std::exception &Error) {
    EndAsFailed("Render job failed");
    FSite.ReportException(Error);
    return;
  }
  Render(false, FQuickRender);
}

void TRVLRenderPreviewControl::RenderFailed(int Status) {
  FSite.SetCaption(FailureCaption(Status, FCancelledByUser));
  FRendering = false;
  FNextFramePending = false;
  FSite.SetButtons(true, false);
}

void TRVLRenderPreviewControl::RenderPixels() { FSite.PostRefreshImage(); }

void TRVLRenderPreviewControl::Stop() {
  if (!FRendering)
    return;
  // Set before the cancel is requested, because RenderFailed may run inside that call and reads it
  // for its caption.
  FCancelledByUser = true;
  if (FNextFramePending) {
    // Between two frames nothing runs at the renderer: the finished frame stays finished and
    // the next Render goes on with the one after it.
    FNextFramePending = false;
    // In a range of 1 to 3, stopping after frame 2 leaves 3 as the next one; stopping after frame
    // 3 counts to 4 and wraps to 1.
    ++FCurrentFrame;
    if (FCurrentFrame > FRenderingOptions.FinalFrame())
      FCurrentFrame = FRenderingOptions.InitialFrame();
    FRendering = false;
    FSite.SetButtons(true, false);
  } else {
    FManager->RequestCancelRender();
    // The link answers a running render's cancel with a failure notification at once; without
    // one there was nothing to cancel, and the window must not stay waiting.
    if (FRendering) {
      FRendering = false;
      FSite.SetButtons(true, false);
    }
  }
  // Comes last, so it replaces the caption that RenderFailed may just have set.
  FSite.SetCaption("Render Canceled By User");
}

void TRVLRenderPreviewControl::Abandon() {
  // Between two frames no job is running, so there is none to abandon.
  if (FRendering && !FNextFramePending)
    FSite.AbandonRenderJob();
  FRendering = false;
  FNextFramePending = false;
  // Expires the weak pointers held by the callbacks. FAlive is not made again, so this object
  // cannot follow another render afterwards.
  FAlive.reset();
}

std::string TRVLRenderPreviewControl::ResolutionText(int Width, int Height) {
  return "Image Resolution " + std::to_string(Width) + "x" + std::to_string(Height);
}

std::string TRVLRenderPreviewControl::FrameRangeText(int InitialFrame, int FinalFrame) {
  const int Count = FinalFrame - InitialFrame + 1;
  if (Count > 1)
    return std::to_string(Count) + " Frames selected: start " + std::to_string(InitialFrame) +
           ", end " + std::to_string(FinalFrame);
  // A range whose end lies before its start also lands here and reads as its first frame alone.
  return " 1 Frame selected: start " + std::to_string(InitialFrame) + ", end " +
         std::to_string(InitialFrame);
}

// Empty outside the image; the last valid position is Width - 1, Height - 1.
std::string TRVLRenderPreviewControl::MousePositionText(int X, int Y, int Width, int Height) {
  if (X < 0 || X >= Width || Y < 0 || Y >= Height)
    return std::string();
  return std::to_string(X) + "," + std::to_string(Y);
}

bool TRVLRenderPreviewControl::CanResize(int &NewWidth, int &NewHeight) {
  if (NewWidth < 510)
    NewWidth = 530;
  if (NewHeight < 140)
    NewHeight = 140;
  return true;
}

// A panel of 640 in a client area of 800 starts at 80. A larger panel starts at 0, and scrolling
// moves either one back by ScrollPosition.
int TRVLRenderPreviewControl::CentredPosition(int ClientSize, int PanelSize, int ScrollPosition) {
  const int Start = PanelSize < ClientSize ? static_cast<int>((ClientSize - PanelSize) * 0.5) : 0;
  return Start - ScrollPosition;
}

void TRVLRenderPreviewControl::ButtonPictures(const RVLRenderingOptions &Options,
                                              int &RenderPicture, int &QuickRenderPicture) {
  if (!Options.SaveImage()) {
    RenderPicture = 3;
    QuickRenderPicture = 4;
  } else if (Options.QuickRenderSaveImage()) {
    RenderPicture = 0;
    QuickRenderPicture = 1;
  } else {
    QuickRenderPicture = 4;
  }
}

std::string TRVLRenderPreviewControl::RenderingCaption(int Frame, int InitialFrame,
                                                       int FinalFrame) {
  // Frame 5 of the range 3 to 7 reads "Rendering Frame 5 (3 of 5)". The lower limit of 1 keeps a
  // reversed range from showing a zero or negative count.
  const int Count = std::max(FinalFrame - InitialFrame + 1, 1);
  return "Rendering Frame " + std::to_string(Frame) + " (" +
         std::to_string(Frame - InitialFrame + 1) + " of " + std::to_string(Count) + ")";
}

// Status 2 is taken as a cancel, and the flag tells whether it came from Stop. Any other status is
// a plain failure.
std::string TRVLRenderPreviewControl::FailureCaption(int Status, bool CancelledByUser) {
  if (Status == 2)
    return CancelledByUser ? "Render canceled by user" : "Render canceled by user outside Tavrel3D";
  return "Render job failed";
}

void TRVLRenderPreviewControl::RenderFileNames(bool AutoNamed, const std::string &DocumentFile,
                                               bool Decorate, const std::string &TempFolder,
                                               std::string &Folder, std::string &IniName,
                                               std::string &PovName) {
  if (AutoNamed) {
    // Callers join folder and name directly, so the folder has to end in a slash.
    Folder = TempFolder + "/";
    IniName = "untitled.ini";
    PovName = "untitled.pov";
    return;
  }
  const std::size_t Slash = DocumentFile.rfind('/');
  Folder = Slash == std::string::npos ? std::string() : DocumentFile.substr(0, Slash + 1);
  // The folder is split off before the extension, so a dot in it does no harm: "/a/v1.2/scene"
  // gives "/a/v1.2/" and "scene".
  const std::string Base = RenderPreviewWithoutExtension(
      Slash == std::string::npos ? DocumentFile : DocumentFile.substr(Slash + 1));
  const std::string Tail = Decorate ? "_Tavrel3D_Generated_" : "";
  IniName = Base + Tail + ".ini";
  PovName = Base + Tail + ".pov";
}

// Must be written last, as its final line has no line end. For "scene.pov" and frame 12 the output
// name is "scene12".
void TRVLRenderPreviewControl::WriteIniTail(PPovStream &S, const std::string &PovName, int Frame) {
  S << "Input_File_Name = " << PovName << "\n";
  S << "Output_File_Name = " << RenderPreviewWithoutExtension(PovName) << Frame << "\n";
  S << "Test_Abort = On\n";
  S << "Test_Abort_Count = 100";
}

} // namespace RVL
