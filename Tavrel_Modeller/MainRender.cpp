// The main window's render commands: the scene's settings and script files written beside the
// scene file (or in the per-user Temp folder) and a render request to the render manager.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Form_RenderPreview.h"
#include "Tavrel_Modeller/MainLargeEdits.h"
#include "Tavrel_Modeller/RVLRenderFiles.h"
#include "Tavrel_Modeller/RVLRenderingOptions.h"
#include "Tavrel_Shared_Units/Form_ExportProgress.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <QWidget>

#include <exception>
#include <string>

namespace RVL {

namespace {

std::string RenderBaseName(const std::string &ScriptName) {
  const std::size_t Dot = ScriptName.rfind('.');
  return Dot == std::string::npos ? ScriptName : ScriptName.substr(0, Dot);
}

// The pictures povray writes for these settings: none when the output file is off.
char RenderPictureType(const RVLRenderingOptions &Options, bool Quick) {
  return Options.OutputToFile(Quick) ? RVLRenderingOptions::FileTypeLetter(Options.OutputFileType())
                                     : 0;
}

// The lines that end a render's settings: its two files, the frames povray numbers its pictures
// by (Start to End of a range that the script's clock runs over; none for a picture of its own
// name) and the test for a stop.
void WriteRequestLines(PPovStream &S, const std::string &PovName, const std::string &OutputName,
                       bool Numbered, int Start, int End) {
  S << "Input_File_Name = " << PovName << "\n";
  S << "Output_File_Name = " << OutputName << "\n";
  if (Numbered) {
    S << "Initial_Frame = 0\n";
    S << "Final_Frame = 9999\n";
    S << "Subset_Start_Frame = " << Start << "\n";
    S << "Subset_End_Frame = " << End << "\n";
  }
  S << "Test_Abort = On\n";
  S << "Test_Abort_Count = 100";
}

} // namespace

void TForm_Main::CreateRenderComponents() {
  for (const char *Name : {"Action_RenderCurrentFrame", "Action_QuickRenderCurrentFrame"}) {
    QAction *Command = Action(Name);
    Command->setEnabled(true);
    connect(Command, &QAction::triggered, this,
            [this, Command] { Action_RenderCurrentFrameExecute(Command); });
  }
  for (const char *Name : {"Action_RenderSelectedFrames", "Action_QuickRenderSelectedFrames"}) {
    QAction *Command = Action(Name);
    Command->setEnabled(true);
    connect(Command, &QAction::triggered, this,
            [this, Command] { Action_RenderSelectedFramesExecute(Command); });
  }
  QAction *Window = Action("Action_RenderWindow");
  Window->setEnabled(true);
  connect(Window, &QAction::triggered, this,
          [this, Window] { Action_RenderWindowExecute(Window); });

  if (QToolButton *Pov = ToolButton("ToolButton_POV")) {
    Pov->setEnabled(true);
    Pov->setToolTip(QStringLiteral("POV-Ray"));
    Pov->setStatusTip(QStringLiteral("Launch POV-Ray\u2122"));
    connect(Pov, &QToolButton::clicked, this, [this, Pov] { ToolButton_POVClick(Pov); });
  }
  if (QToolButton *Sanity = ToolButton("ToolButton_SanityReport")) {
    Sanity->setEnabled(true);
    connect(Sanity, &QToolButton::clicked, this, [this] { MenuItem_MainMenu_SceneSanityClick(); });
  }
  if (auto *Item = findChild<QAction *>(QStringLiteral("MenuItem_MainMenu_SceneSanity"))) {
    Item->setEnabled(true);
    connect(Item, &QAction::triggered, this, [this] { MenuItem_MainMenu_SceneSanityClick(); });
  }
  if (auto *Item = findChild<QAction *>(QStringLiteral("MenuItem_MainMenu_ExternalFiles"))) {
    Item->setEnabled(true);
    connect(Item, &QAction::triggered, this, [this] { MenuItem_MainMenu_ExternalFilesClick(); });
  }
}

void TForm_Main::ClearFocus() {
  if (QWidget *Focused = QApplication::focusWidget())
    Focused->clearFocus();
}

bool TForm_Main::PrepareRender(RVLRenderingOptions &Options) {
  if (Scene() == nullptr)
    return false;
  UpdateSceneFileFolder();
  FillRenderingOptions(Options);
  if (!FOptionsManager.ExporterOptions()->SanityCheckOptions()->RunSanityCheck())
    return true;
  // The check walks every model: a large scene's runs as a file is read.
  bool Failed = false;
  RunEditWork(*this, IsLargeScene(*Scene()), [this, &Options, &Failed] {
    PScriptSanityCheckReport Report;
    Scene()->Interface().LoadScriptReport(Report, true);
    for (const PScriptSanityCheckReportEntry &Entry : Report)
      Failed = Failed || (Entry.IsError && Entry.Item != nullptr &&
                          Entry.Item->MustBeExported(Options.InitialFrame()));
  });
  if (Failed) {
    ShowMessageBox("The scene failed the sanity check.\n"
                   "Use the Scene Sanity Report Tool to find out what is missing.",
                   "Sanity Check", TRVLPromptIcon::Warning);
    return false;
  }
  return true;
}

bool TForm_Main::SendRenderRequest(const RVLRenderingOptions &Options, const std::string &IniPath) {
  TRenderRequestInfo Info;
  Info.Width = Options.Width();
  Info.Height = Options.Height();
  Info.FileName = IniPath;
  if (OnRenderRequest)
    return OnRenderRequest(Info);
  return FRenderManager->RequestRender(Info);
}

void TForm_Main::Action_RenderCurrentFrameExecute(QObject *Sender) {
  const bool Quick = Sender == Action("Action_QuickRenderCurrentFrame");
  ClearFocus();
  // A render of ours runs: it is refused before its files are written, since writing over the
  // script that povray is still reading would break the running render.
  if (RVLTavrelPovCommunicator->RefuseAsBusy())
    return;
  try {
    RVLRenderingOptions Options;
    if (!PrepareRender(Options))
      return;
    std::string Folder, PovName, IniName;
    RenderFileNames(Folder, PovName, IniName);
    const int Frame = FRenderManager->GetFrameOnEdition();
    // The settings give povray the frame: it numbers the picture by it.
    TRVLRenderFiles Files(Folder, RenderBaseName(PovName));
    Files.SetPictures("", true, Frame, Frame, RenderPictureType(Options, Quick));
    if (!Files.Claim())
      return;
    PovName = Files.PovName();
    IniName = Files.IniName();
    // Both files are made and written, as a file is, off the window's thread for a large scene:
    // the script and the report of the outside files walk every model. What the working view
    // shows is read here.
    const TModelerCameraShot Camera = ModelerCameraShot();
    std::string Failed;
    RunEditWork(*this, IsLargeScene(*Scene()), [&] {
      // The settings' font folders and the script's summary both list the scene's outside
      // files.
      PFileDependencyReport Dependencies;
      Scene()->Interface().LoadFileDependencyReport(Dependencies);
      {
        PPovStream S;
        S << TRVLRenderFiles::MarkLine(true);
        WriteScriptHeader(S, true);
        WriteFontLibraryPaths(S, Frame, &Dependencies);
        Options.SetDisplay(true);
        Options.WriteIni(S, Quick);
        WriteRequestLines(S, PovName, Files.OutputName(), true, Frame, Frame);
        if (!Files.WriteQuietly(IniName, S.Text())) {
          Failed = IniName;
          return;
        }
      }
      PPovStream S;
      S << TRVLRenderFiles::MarkLine(false);
      PrepareRenderStream(S);
      S.Frame = Frame;
      WritePovScript(S, Options.Width(), Options.Height(), &Dependencies, &Camera);
      if (!Files.WriteQuietly(PovName, S.Text()))
        Failed = PovName;
    });
    if (!Failed.empty()) {
      Files.TellWriteFailed(Failed);
      return;
    }
    SendRenderRequest(Options, Folder + IniName);
  } catch (const PException &Error) {
    ShowKernelException(Error);
  } catch (const std::exception &Error) {
    ShowMessageBox(Error.what(), "Tavrel3D", TRVLPromptIcon::Error);
  }
}

void TForm_Main::Action_RenderSelectedFramesExecute(QObject *Sender) {
  const bool Quick = Sender == Action("Action_QuickRenderSelectedFrames");
  ClearFocus();
  if (RVLTavrelPovCommunicator->RefuseAsBusy())
    return;
  try {
    RVLRenderingOptions Options;
    if (!PrepareRender(Options))
      return;
    std::string Folder, PovName, IniName;
    RenderFileNames(Folder, PovName, IniName);
    const int Initial = Options.InitialFrame();
    const int Final = Options.FinalFrame();
    const bool Animation = Initial < Final;
    TRVLRenderFiles Files(Folder, RenderBaseName(PovName));
    // A range's pictures carry their frames' numbers, as does a saved scene's single frame.
    const std::string Suffix = Animation || FileAutoNamed() ? "" : std::to_string(Initial);
    Files.SetPictures(Suffix, Animation, Initial, Final, RenderPictureType(Options, Quick));
    if (Animation)
      Files.SetFrameScripts(Initial, Final);
    if (!Files.Claim())
      return;
    PovName = Files.PovName();
    IniName = Files.IniName();
    const std::string BaseName = Files.Base();
    const int Width = Options.Width(), Height = Options.Height();
    // The settings, and a single frame's script, are made and written as for Render Current
    // Frame: off the window's thread for a large scene.
    const TModelerCameraShot Camera = ModelerCameraShot();
    std::string Failed;
    RunEditWork(*this, IsLargeScene(*Scene()), [&] {
      {
        PPovStream S;
        S << TRVLRenderFiles::MarkLine(true);
        WriteScriptHeader(S, true);
        WriteFontLibraryPaths(S, Initial);
        Options.SetDisplay(true);
        Options.WriteIni(S, Quick);
        WriteRequestLines(S, PovName, Files.OutputName(), Animation, Initial, Final);
        if (!Files.WriteQuietly(IniName, S.Text())) {
          Failed = IniName;
          return;
        }
      }
      if (Animation)
        return;
      PPovStream S;
      S << TRVLRenderFiles::MarkLine(false);
      PrepareRenderStream(S);
      S.Frame = Initial;
      WritePovScript(S, Width, Height, nullptr, &Camera);
      if (!Files.WriteQuietly(PovName, S.Text()))
        Failed = PovName;
    });
    if (!Failed.empty()) {
      Files.TellWriteFailed(Failed);
      return;
    }
    if (Animation) {
      TForm_ExportProgress Progress(this, Initial, Final, Width, Height, PovName, Folder);
      Progress.OnWritePovScript = [this, &Camera](PPovStream &S, int W, int H) {
        S << TRVLRenderFiles::MarkLine(false);
        const int Frame = S.Frame;
        PrepareRenderStream(S);
        S.Frame = Frame;
        WritePovScript(S, W, H, nullptr, &Camera);
      };
      // Each frame's script is one of the render's files: created anew, or written over only
      // where it is the program's own or the user agreed. A large scene's frames are made and
      // written off the window's thread, one file operation each, the export window's Stop
      // taking effect after the frame in progress; the user is told of a failed write here.
      const bool Large = IsLargeScene(*Scene());
      std::string FrameFailed;
      Progress.OnWriteScriptFile = [&Files, &FrameFailed, Large](const std::string &Name,
                                                                 const std::string &Text) {
        if (!Large)
          return Files.Write(Name, Text);
        const bool Written = Files.WriteQuietly(Name, Text);
        if (!Written)
          FrameFailed = Name;
        return Written;
      };
      if (Large)
        Progress.OnRunFrame = [this, &Progress](const std::function<void()> &Work) {
          RunLargeEdit(*this, Work, &Progress);
        };
      if (OnExecuteExportProgress)
        OnExecuteExportProgress(Progress);
      else
        Progress.exec();
      if (!FrameFailed.empty())
        Files.TellWriteFailed(FrameFailed);
      if (Progress.FError)
        std::rethrow_exception(Progress.FError);
      if (!Progress.FCompleted) {
        if (!Progress.FFailedFile.empty() && !Progress.FFailureTold)
          ShowMessageBox("The file \"" + Progress.FFailedFile + "\" could not be written.",
                         "File Write Error", TRVLPromptIcon::Error);
        return;
      }
      PPovStream S;
      S << TRVLRenderFiles::MarkLine(false);
      PrepareRenderStream(S);
      WriteFramesScript(S, BaseName);
      if (!Files.Write(PovName, S.Text()))
        return;
    }
    SendRenderRequest(Options, Folder + IniName);
  } catch (const PException &Error) {
    ShowKernelException(Error);
  } catch (const std::exception &Error) {
    ShowMessageBox(Error.what(), "Tavrel3D", TRVLPromptIcon::Error);
  }
}

void TForm_Main::Action_RenderWindowExecute(QObject *) {
  if (Scene() == nullptr)
    return;
  RVLRenderingOptions Options;
  FillRenderingOptions(Options);
  // The render window takes at most 1024 by 768; a larger image does nothing.
  if (Options.Width() > 1024 || Options.Height() > 768)
    return;
  ClearFocus();
  UpdateSceneFileFolder();
  TForm_RenderPreview Form(this, FRenderManager);
  Form.SetRenderingOptions(Options);
  Form.FDecorateFileNames =
      FOptionsManager.ExporterOptions()->FileNameDecorationOptions()->DecorateFileName();
  try {
    // The picture starts as the working view at the range's first frame.
    const int Frame = Scene()->Frame();
    Scene()->SetFrame(Options.InitialFrame());
    try {
      Form.DrawPreview();
    } catch (...) {
      Scene()->SetFrame(Frame);
      throw;
    }
    Scene()->SetFrame(Frame);
  } catch (const PException &Error) {
    ShowKernelException(Error);
  } catch (const std::exception &Error) {
    ShowMessageBox(Error.what(), "Tavrel3D", TRVLPromptIcon::Error);
  }
  TRVLPrompt Prompt;
  Prompt.Caption = "Render";
  ShowModalWindow(Prompt, &Form);
}

// A running POV-Ray comes to the front rather than a second one starting over it.
void TForm_Main::ToolButton_POVClick(QObject *) { FRenderManager->ShowOrLaunchRenderer(); }

} // namespace RVL
