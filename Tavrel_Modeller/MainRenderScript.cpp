// The main window's writers of the renderer's files: the comment header, the external-files
// summary, the camera of the working view, the script of one frame and of a range of frames,
// the rendering options taken from the scene, and where the files go.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterAssign.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderDefaultOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderOptions.h"
#include "Tavrel3D_Shared/RVLProductInfo.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInstalledFonts.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLText.h"
#include "Tavrel_Modeller/RVLRenderingOptions.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace RVL {

namespace {

// Builds the text of the renderer's files in a PPovStream and works out the options, names and
// folder they are made with. WritePovScript chains the header, the optional summaries and the
// scene with its camera into one frame's script, while WriteFramesScript makes the short script
// that picks such a script by frame number. Saving the text is left to the callers, who also set
// S.Frame beforehand, because it decides which objects' outside files are listed. A dependency
// report and a camera shot can be passed in; without them the writers walk the scene or read the
// working view themselves.
const char *const RenderScriptVersion = RVLProductVersion;
const char *const RenderScriptStars =
    "// ****************************************************************************";

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again; turning a newline into a newline and "// " would otherwise never end. What
// must not be empty, since an empty text matches everywhere and the loop would not stop.
void ReplaceAllRenderScript(std::string &Text, const std::string &What, const std::string &With) {
  for (std::size_t At = Text.find(What); At != std::string::npos;
       At = Text.find(What, At + With.size()))
    Text.replace(At, What.size(), With);
}

// Blanks and control characters at both ends go.
std::string TrimRenderScriptNote(const std::string &Text) {
  // The casts keep bytes of 128 and up, as in UTF-8 letters, from counting as negative where char
  // is signed and being trimmed as blanks. A text of blanks alone ends with First equal to Last
  // and gives an empty string.
  std::size_t First = 0, Last = Text.size();
  while (First < Last && static_cast<unsigned char>(Text[First]) <= ' ')
    ++First;
  while (Last > First && static_cast<unsigned char>(Text[Last - 1]) <= ' ')
    --Last;
  return Text.substr(First, Last - First);
}

// The user's time format without a time zone, which a header has no use for.
QString RenderScriptTime(const QLocale &Locale) {
  QString Format = Locale.timeFormat(QLocale::LongFormat);
  // Taking out the zone letter can leave a blank at the end, which trimmed() removes below:
  // "HH:mm:ss t" becomes "HH:mm:ss".
  Format.remove(QLatin1Char('t'));
  return Locale.toString(QTime::currentTime(), Format.trimmed());
}

// The report the caller loaded, or Own filled by a walk of the scene: every model is touched, so
// the writers of one command share one report.
const PFileDependencyReport &RenderDependencies(PScene &Scene,
                                                const PFileDependencyReport *Dependencies,
                                                PFileDependencyReport &Own) {
  if (Dependencies != nullptr)
    return *Dependencies;
  // The result then refers to Own, so the caller must keep Own alive as long as it uses the
  // report.
  Scene.Interface().LoadFileDependencyReport(Own);
  return Own;
}

// Puts the render camera's aspect ratio back however the scene's export ends.
class TRenderCameraAspectGuard {
public:
  // Remembers the ratio on construction, so the guard has to be made before the ratio is changed.
  TRenderCameraAspectGuard(PCamera &Camera) : FCamera(Camera), FAspectRatio(Camera.AspectRatio()) {}
  // A copy would write the old ratio back a second time, at the end of its own life.
  TRenderCameraAspectGuard(const TRenderCameraAspectGuard &) = delete;
  TRenderCameraAspectGuard &operator=(const TRenderCameraAspectGuard &) = delete;
  ~TRenderCameraAspectGuard() { FCamera.SetAspectRatio(FAspectRatio); }

private:
  // Held by reference: the camera must outlive the guard.
  PCamera &FCamera;
  float FAspectRatio;
};

} // namespace

// Writes the user's note as a comment, with its tags filled in. The note "One", newline, "Two"
// becomes "// One" and "// Two" in a script, and "; One" and ";Two" in the settings.
void TForm_Main::WriteScriptHeader(PPovStream &S, bool ForIni) {
  const TRVLExporterNotesOptions &Notes = *FOptionsManager.ExporterOptions()->NotesOptions();
  std::string Text =
      TrimRenderScriptNote(ForIni ? Notes.IniCopyrightNote() : Notes.PovCopyrightNote());
  const QLocale Locale;
  const std::string Date =
      Locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  const std::string Time = RenderScriptTime(Locale).toStdString();
  ReplaceAllRenderScript(Text, "@DATE", Date);
  ReplaceAllRenderScript(Text, "@TIME", Time);
  ReplaceAllRenderScript(Text, "@VERSION", RenderScriptVersion);
  // Comes after the tags, so that a line break brought in by a replaced value gets its comment
  // mark too. The first line gets its mark when the text is written below.
  ReplaceAllRenderScript(Text, "\n", ForIni ? "\n;" : "\n// ");
  // An empty note leaves no trace, not even the blank line that follows a header.
  if (Text.empty())
    return;
  S << (ForIni ? "; " : "// ") << Text << "\n\n";
}

void TForm_Main::WriteExternalFilesSummary(PPovStream &S,
                                           const PFileDependencyReport *Dependencies) {
  S << RenderScriptStars << "\n";
  PFileDependencyReport Own;
  const PFileDependencyReport &Report = RenderDependencies(*Scene(), Dependencies, Own);
  // The set names a file once however many objects use it, and lists the names in sorted order, so
  // the count below is of distinct files.
  std::set<std::string> Names;
  // Only objects exported at S.Frame count, so the list can differ from frame to frame. An entry
  // without an object cannot be asked and is left out.
  for (const PFileDependencyReportEntry &Entry : Report)
    if (Entry.Item != nullptr && Entry.Item->MustBeExported(S.Frame))
      Names.insert(Entry.FileName);
  if (Names.empty()) {
    S << "// "
      << "Scene needs no external file"
      << "\n";
  } else {
    S << "// "
      << "Scene needs " << static_cast<int>(Names.size()) << " external "
      << (Names.size() == 1 ? "file:" : "files:") << "\n";
    for (const std::string &Name : Names) {
      S << "// ";
      S.Indent() << Name << "\n";
    }
  }
  S << RenderScriptStars << "\n\n";
}

// Copies the view's values, so that a script can be written later, or on another thread, without
// touching the view again. The perspective view must exist.
TForm_Main::TModelerCameraShot TForm_Main::ModelerCameraShot() const {
  TRVLTavrelView &View = *TavrelViewer->PerspectiveView;
  TRVLCamera &Camera = View.Camera();
  TRVLProjection &Projection = View.Projection();
  TModelerCameraShot Shot;
  Shot.Position = Camera.FPosition;
  Shot.Up = Camera.GetUp();
  Shot.Sight = Camera.GetSight();
  Shot.Orthographic = Projection.ProjectionMode() == pmOrthogonal;
  Shot.Radius = Projection.Radius();
  Shot.Fovy = Projection.Fovy();
  Shot.ViewAspect = View.GetAspectRatio();
  return Shot;
}

void TForm_Main::WriteModelerCamera(PPovStream &S, int Width, int Height,
                                    const TModelerCameraShot *Shot) {
  // The view is read only when no shot was passed; a caller working off the window's thread
  // therefore has to pass one.
  const TModelerCameraShot Own = Shot != nullptr ? TModelerCameraShot() : ModelerCameraShot();
  const TModelerCameraShot &Camera = Shot != nullptr ? *Shot : Own;
  // Both sizes are raised to at least 8, which also keeps the ratio from dividing by zero.
  const double W = std::max(Width, 8);
  const double Ratio = W / std::max(Height, 8);
  const bool RightHanded = Scene()->Handness() == PScene::shRightHanded;

  S.Indent() << kwCamera << " {"
             << "  // using modeler camera (no render camera explicitly assigned)"
             << "\n";
  ++S.IndentLevel;
  const bool Orthographic = Camera.Orthographic;
  S.Indent() << (Orthographic ? kwOrthographic : kwPerspective) << "\n";
  const Vector3D Position = Camera.Position;
  S.Indent() << kwLocation << " " << Position << "\n";
  if (Orthographic) {
    // The view shows its radius along its shorter side.
    const double ViewAspect = Camera.ViewAspect;
    // In a view taller than wide the radius spans the width, so the height is larger: radius 10 at
    // aspect 0.5 gives a half height of 20. The test passes over a zero, infinite or undefined
    // aspect and keeps the radius as it is.
    double HalfHeight = Camera.Radius;
    if (std::isfinite(ViewAspect) && ViewAspect > 0 && ViewAspect < 1)
      HalfHeight /= ViewAspect;
    const double Size = 2 * HalfHeight;
    // Size goes to the picture's shorter side and the ratio stretches the other: with Size 40, a
    // ratio of 2 gives Up 40 and Right 80, and a ratio of 0.5 gives Up 80 and Right 40.
    double Up = Size, Right = Size;
    if (Ratio >= 1)
      Right = Ratio * Size;
    else
      Up = Size / Ratio;
    S.Indent() << kwUp << " " << Up << "*" << kwY << "\n";
    // POV-Ray's axes are left-handed; a negative right vector mirrors the picture for a
    // right-handed scene.
    S.Indent() << kwRight << " " << (RightHanded ? "-" : "") << Right << "*" << kwX << "\n";
  } else {
    const double Pi = 3.14159265358979323846;
    // The view's angle is vertical, while POV-Ray's is horizontal, so the half angle's tangent is
    // scaled by the ratio. Dividing by 360 halves the angle and converts degrees in one step. A
    // Fovy of 90 at 4:3 gives about 106.3 degrees.
    const double Angle = 2 * std::atan(std::tan(Camera.Fovy * Pi / 360.0) * Ratio) * 180.0 / Pi;
    S.Indent() << kwUp << " " << kwY << "\n";
    S.Indent() << kwRight << " " << (RightHanded ? "-" : "") << Ratio << "*" << kwX << "\n";
    S.Indent() << kwAngle << " " << Angle << "\n";
  }
  // POV-Ray turns the camera when it reads look_at, using the sky vector it has by then, so sky
  // must be written first.
  S.Indent() << kwSky << " " << Camera.Up << "\n";
  // look_at takes a point, not a direction, hence the sight vector added to the position.
  S.Indent() << kwLookAt << " " << (Position + Camera.Sight) << "\n";
  --S.IndentLevel;
  S.Indent() << "}"
             << "\n\n\n";
}

// Appends to S without clearing it, so a line the caller wrote first stays on top. Dependencies
// and Shot may be null, at the cost of a walk of the scene when the file summary is on, and of a
// read of the view when there is no render camera.
void TForm_Main::WritePovScript(PPovStream &S, int Width, int Height,
                                const PFileDependencyReport *Dependencies,
                                const TModelerCameraShot *Shot) {
  WriteScriptHeader(S, false);
  const int W = std::max(Width, 8);
  const int H = std::max(Height, 8);
  const TRVLExporterOptions &Exporter = *FOptionsManager.ExporterOptions();
  if (Exporter.ContentsOptions()->IncludeExternalFilesSumary())
    WriteExternalFilesSummary(S, Dependencies);
  if (Exporter.ContentsOptions()->IncludeSceneSumary())
    static_cast<PScene::PInterface &>(Scene()->Interface()).ExportSceneInfo(S);
  S.NonTexturized = false;
  S.Declaring = true;
  RVLAssign(Exporter, S);
  // The list belongs to the scene and outlives a single export, so its cache is emptied before
  // each script.
  Scene()->IdentifiersList().ResetPostFixesCache();

  WritePovSceneAndCamera(S, W, H, Shot);
}

void TForm_Main::WritePovSceneAndCamera(PPovStream &S, int Width, int Height,
                                        const TModelerCameraShot *Shot) {
  // Clamped here as well, for a caller that comes directly; for sizes already clamped it changes
  // nothing.
  const int W = std::max(Width, 8);
  const int H = std::max(Height, 8);
  PCamera *Camera = Scene()->RenderCamera();
  // Without a render camera the script still needs one, so the working view's is written after the
  // scene.
  if (Camera == nullptr) {
    Scene()->ExportPov(S);
    WriteModelerCamera(S, W, H, Shot);
    return;
  }
  const TRVLRenderOutputDefaultOptions &Defaults =
      *FOptionsManager.RenderOptions()->DefaultOptions()->OutputDefaultOptions();
  const PRenderSettings *Settings = Scene()->RenderSettings();
  // Either the scene's settings or the program's defaults can ask for the adjustment, and a scene
  // may have no settings at all.
  const bool Adjust =
      (Settings != nullptr &&
       Settings->DeformingStrategy() == PRenderSettings::dsAdjustCameraAspectRatio) ||
      Defaults.DeformingStrategy() == TRVLRenderOutputDefaultOptions::dsAdjustAspectRatio;
  if (!Adjust) {
    Scene()->ExportPov(S);
    return;
  }
  TRenderCameraAspectGuard Guard(*Camera);
  // The camera is the scene's own, so the new ratio may last only for this export; the guard above
  // undoes it even when the export throws. The casts avoid integer division, which would turn 1024
  // by 768 into 1 instead of 1.333.
  Camera->SetAspectRatio(static_cast<float>(W) / static_cast<float>(H));
  Scene()->ExportPov(S);
}

// The script holds no scene itself but includes the one for the frame being rendered. In str, the
// length -4 pads with zeros to four digits and 0 asks for no decimals, so frame 7 becomes "0007".
// BaseName has to be the base under which the frames' scripts were saved.
void TForm_Main::WriteFramesScript(PPovStream &S, const std::string &BaseName) {
  WriteScriptHeader(S, false);
  S << "#" << kwInclude << " " << kwConcat << "( "
    << "\"" << BaseName << "\""
    << ", " << kwStr << "( " << kwFrameNumber << ","
    << " "
    << "-4"
    << ","
    << " "
    << "0"
    << " "
    << ")"
    << " "
    << "\".pov\""
    << " )";
}

// Takes every value either from the scene's render settings or, when it has none, from the
// program's defaults; the two are not mixed. The height and the frame range are then fitted to the
// camera and the scene. A scene must be open.
void TForm_Main::FillRenderingOptions(RVLRenderingOptions &Options) {
  if (const PRenderSettings *Settings = Scene()->RenderSettings()) {
    Options.SetWidth(Settings->Width());
    Options.SetHeight(Settings->Height());
    Options.SetDeformingStrategy(static_cast<std::uint8_t>(Settings->DeformingStrategy()));
    Options.SetUseAntiAlias(Settings->UseAA());
    Options.SetOutputAlphaChannel(Settings->OutputAlphaChannel());
    Options.SetSamplingMethod(static_cast<std::uint8_t>(Settings->SamplingMethod()));
    Options.SetJitter(Settings->Jitter());
    Options.SetJitterAmount(Settings->JitterAmount());
    Options.SetThreshold(Settings->Threshold());
    Options.SetDepth(Settings->Depth());
    Options.SetInitialFrame(Settings->InitialFrame());
    Options.SetFinalFrame(Settings->FinalFrame());
    Options.SetOutputFileType(Settings->OutputFileType());
    Options.SetSaveImage(Settings->SaveImage());
    Options.SetQuickRenderQuality(Settings->QuickRenderQuality());
    Options.SetQuickRenderAntiAlias(Settings->QuickRenderAntiAlias());
    Options.SetQuickRenderSaveImage(Settings->QuickRenderSaveImage());
  } else {
    const TRVLRenderDefaultOptions &Defaults = *FOptionsManager.RenderOptions()->DefaultOptions();
    const TRVLRenderOutputDefaultOptions &Output = *Defaults.OutputDefaultOptions();
    const TRVLRenderAntiAliasDefaultOptions &AntiAlias = *Defaults.AntiAliasDefaultOptions();
    const TRVLRenderAnimationDefaultOptions &Animation = *Defaults.AnimationDefaultOptions();
    const TRVLQuickRenderDefaultOptions &Quick = *Defaults.QuickRenderDefaultOptions();
    Options.SetWidth(static_cast<int>(Output.Width()));
    Options.SetHeight(static_cast<int>(Output.Height()));
    Options.SetOutputAlphaChannel(Output.OutputAlphaChannel());
    Options.SetDeformingStrategy(static_cast<std::uint8_t>(Output.DeformingStrategy()));
    Options.SetUseAntiAlias(AntiAlias.EnableAntiAlias());
    Options.SetSamplingMethod(static_cast<std::uint8_t>(AntiAlias.SamplingMethod()));
    Options.SetJitter(AntiAlias.EnableJitter());
    Options.SetJitterAmount(AntiAlias.JitterAmount());
    Options.SetThreshold(AntiAlias.Threshold());
    Options.SetDepth(AntiAlias.Depth());
    Options.SetInitialFrame(Animation.InitialFrame());
    Options.SetFinalFrame(Animation.FinalFrame());
    Options.SetOutputFileType(Output.FileType());
    Options.SetSaveImage(Output.SaveImage());
    Options.SetQuickRenderQuality(Quick.Quality());
    // The defaults store these two quick render choices in the negative, so they are inverted.
    Options.SetQuickRenderAntiAlias(!Quick.DoNotUseAntiAlias());
    Options.SetQuickRenderSaveImage(!Quick.DoNotSaveImage());
  }
  // The strategy arrived as a byte cast from one of two other enumerations, so their numbering
  // must agree with this one. A value outside the three cases is caught here.
  switch (Options.DeformingStrategy()) {
  case RVLRenderingOptions::dsPreserveAspectRatio:
  case RVLRenderingOptions::dsAdjustAspectRatio:
  case RVLRenderingOptions::dsAllowDeformation:
    break;
  default:
    RVL_ALL_CASES_HANDLED();
  }
  if (Options.SamplingMethod() != 1 && Options.SamplingMethod() != 2)
    RVL_ALL_CASES_HANDLED();
  PCamera *Camera = Scene()->RenderCamera();
  Options.SetAspectRatio(Camera != nullptr ? Camera->AspectRatio() : 4.0f / 3.0f);
  // The width is kept and the height follows from the ratio, replacing the one set above. Adding
  // 0.5 rounds to the nearest pixel: 1025 at 4:3 is 768.75 and gives 769.
  if (Options.DeformingStrategy() == RVLRenderingOptions::dsPreserveAspectRatio)
    Options.SetHeight(static_cast<int>(Options.Width() / Options.AspectRatio() + 0.5));
  const int FrameCount = Scene()->FrameCount();
  // Frames count from 0, so the last is one below the count. With 30 frames, a range of 10 to 50
  // becomes 10 to 29, and one of 40 to 50 shrinks to the single frame 29.
  if (Options.FinalFrame() >= FrameCount) {
    Options.SetFinalFrame(FrameCount - 1);
    if (Options.InitialFrame() > Options.FinalFrame())
      Options.SetInitialFrame(Options.FinalFrame());
  }
}

std::string TForm_Main::TemporaryIdentifier() {
  return FOptionsManager.ExporterOptions()
      ->TemporaryIdentifiersOptions()
      ->GeneralTemporaryIdentifier();
}

// Folder ends with a slash so that a file name can be appended directly, or is empty when the
// scene's path has no folder. A scene not yet named by the user gets fixed names in the Temp
// folder, without decoration.
void TForm_Main::RenderFileNames(std::string &Folder, std::string &PovName, std::string &IniName) {
  if (FileAutoNamed()) {
    Folder = FRenderManager->GetFullyQualifiedUserDataFolder("Temp") + "/";
    PovName = "untitled.pov";
    IniName = "untitled.ini";
    return;
  }
  const std::string Path = FileName();
  const std::size_t Slash = Path.rfind('/');
  Folder = Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
  std::string Base = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
  // Searched after the folder is cut off, so a dot in a folder's name does no harm. Only the last
  // extension goes: "room.v2.scn" gives "room.v2".
  const std::size_t Dot = Base.rfind('.');
  if (Dot != std::string::npos)
    Base.erase(Dot);
  const bool Decorate =
      FOptionsManager.ExporterOptions()->FileNameDecorationOptions()->DecorateFileName();
  const std::string Tail = Decorate ? "_Tavrel3D_Generated_" : "";
  PovName = Base + Tail + ".pov";
  IniName = Base + Tail + ".ini";
}

void TForm_Main::WriteFontLibraryPaths(PPovStream &S, int Frame,
                                       const PFileDependencyReport *Dependencies) {
  PFileDependencyReport Own;
  const PFileDependencyReport &Report = RenderDependencies(*Scene(), Dependencies, Own);
  // The script already names each font so that povray alone finds it (the file's own name where
  // povray's library path reaches it, else its full path); the fonts' folders on the renderer's
  // path keep the render independent of a povray.ini changed between writing and rendering.
  std::vector<std::string> Folders;
  // Remembers the folders already taken, while the vector keeps them in the order first met, so
  // each gets a single line.
  std::set<std::string> Written;
  for (const PFileDependencyReportEntry &Entry : Report) {
    // The cast gives null for an entry without an object as well as for one that is not a text, so
    // the test below covers both.
    const auto *Text = dynamic_cast<const PText *>(Entry.Item);
    if (Text == nullptr || !Text->MustBeExported(Frame))
      continue;
    const std::string Font = Text->Font();
    // A font name with a slash is already a path and needs no lookup among the installed fonts.
    if (Font.empty() || Font.find('/') != std::string::npos)
      continue;
    std::string Face, Path;
    if (!InstalledFonts::FindFontFile(Font, Face, Path))
      continue;
    const std::size_t Slash = Path.rfind('/');
    if (Slash == std::string::npos)
      continue;
    const std::string Folder = Path.substr(0, Slash);
    if (Written.insert(Folder).second)
      Folders.push_back(Folder);
  }
  for (const std::string &Folder : Folders)
    S << "Library_Path = \"" << Folder << "\""
      << "\n";
}

// The folder goes to the scene without its final slash, unlike the one from RenderFileNames:
// "models/room.scn" gives "models". It is cleared for an unnamed scene, so that no earlier folder
// lingers.
void TForm_Main::UpdateSceneFileFolder() {
  if (Scene() == nullptr)
    return;
  const std::string Path = FileName();
  const std::size_t Slash = Path.rfind('/');
  Scene()->SetFileFolder(FileAutoNamed() || Slash == std::string::npos ? std::string()
                                                                       : Path.substr(0, Slash));
}

// The render commands set S.Frame after this call, or save it before and put it back.
void TForm_Main::PrepareRenderStream(PPovStream &S) {
  RVLAssign(*FOptionsManager.ExporterOptions(), S);
}

} // namespace RVL
