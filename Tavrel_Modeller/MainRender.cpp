// The main window's render commands: the scene's settings and script files written beside the
// scene file (or in the per-user Temp folder) and a render request to the render manager.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Form_RenderPreview.h"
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
  PScriptSanityCheckReport Report;
  Scene()->Interface().LoadScriptReport(Report, true);
  for (const PScriptSanityCheckReportEntry &Entry : Report) {
    if (Entry.IsError && Entry.Item != nullptr &&
        Entry.Item->MustBeExported(Options.InitialFrame())) {
      ShowMessageBox("The scene failed the sanity check.\n"
                     "Use the Scene Sanity Report Tool to find out what is missing.",
                     "Sanity Check", TRVLPromptIcon::Warning);
      return false;
    }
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
    // The settings' font folders and the script's summary both list the scene's outside files.
    PFileDependencyReport Dependencies;
    Scene()->Interface().LoadFileDependencyReport(Dependencies);
    {
      PPovStream S;
      S << TRVLRenderFiles::MarkLine(true);
      WriteScriptHeader(S, true);
      WriteFontLibraryPaths(S, Frame, &Dependencies);
      Options.SetDisplay(true);
      Options.WriteIni(S, Quick);
      S << "Input_File_Name = " << PovName << "\n";
      S << "Output_File_Name = " << Files.OutputName() << "\n";
      S << "Initial_Frame = 0\n";
      S << "Final_Frame = 9999\n";
      S << "Subset_Start_Frame = " << Frame << "\n";
      S << "Subset_End_Frame = " << Frame << "\n";
      S << "Test_Abort = On\n";
      S << "Test_Abort_Count = 100";
      if (!Files.Write(IniName, S.Text()))
        return;
    }
    {
      PPovStream S;
      S << TRVLRenderFiles::MarkLine(false);
      PrepareRenderStream(S);
      S.Frame = Frame;
      WritePovScript(S, Options.Width(), Options.Height(), &Dependencies);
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
    {
      PPovStream S;
      S << TRVLRenderFiles::MarkLine(true);
      WriteScriptHeader(S, true);
      WriteFontLibraryPaths(S, Initial);
      Options.SetDisplay(true);
      Options.WriteIni(S, Quick);
      S << "Input_File_Name = " << PovName << "\n";
      S << "Output_File_Name = " << Files.OutputName() << "\n";
      if (Animation) {
        S << "Initial_Frame = 0\n";
        S << "Final_Frame = 9999\n";
        S << "Subset_Start_Frame = " << Initial << "\n";
        S << "Subset_End_Frame = " << Final << "\n";
      }
      S << "Test_Abort = On\n";
      S << "Test_Abort_Count = 100";
      if (!Files.Write(IniName, S.Text()))
        return;
    }
    const int Width = Options.Width(), Height = Options.Height();
    if (Animation) {
      TForm_ExportProgress Progress(this, Initial, Final, Width, Height, PovName, Folder);
      Progress.OnWritePovScript = [this](PPovStream &S, int W, int H) {
        S << TRVLRenderFiles::MarkLine(false);
        const int Frame = S.Frame;
        PrepareRenderStream(S);
        S.Frame = Frame;
        WritePovScript(S, W, H);
      };
      // Each frame's script is one of the render's files: created anew, or written over only
      // where it is the program's own or the user agreed.
      Progress.OnWriteScriptFile = [&Files](const std::string &Name, const std::string &Text) {
        return Files.Write(Name, Text);
      };
      if (OnExecuteExportProgress)
        OnExecuteExportProgress(Progress);
      else
        Progress.exec();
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
    } else {
      PPovStream S;
      S << TRVLRenderFiles::MarkLine(false);
      PrepareRenderStream(S);
      S.Frame = Initial;
      WritePovScript(S, Width, Height);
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
