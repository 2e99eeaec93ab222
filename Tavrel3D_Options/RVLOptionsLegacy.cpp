/*
 * Copies settings from an older, sectioned layout of the store into the current option objects.
 * HasOlderLayout tells whether such sections exist, and Load passes one TLegacyReader through a
 * function for each branch of the options tree. Most reads hand in the present setting as the
 * fallback, so a missing value leaves that setting as it was. Some values change on the way: flags
 * are inverted, numbers are narrowed and out-of-range choices are reported and dropped.
 */
#include "Tavrel3D_Options/RVLOptionsLegacy.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/RVLRecentFilesOptions.h"
#include "Tavrel3D_Options/RVLRegistryIniFile.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerColorsOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerSnapOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerToolsShortcutsOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerViewOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderDefaultOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderIntegrationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSearchOptions.h"
#include "Tavrel_Parser/RVLImporterOptions.h"

#include <cstdint>

namespace RVL {
namespace {

// The sections of the older layout; any one of them present means there is something to import.
const char *const LegacySections[] = {"Colors",
                                      "Work Space",
                                      "Action Buffer",
                                      "General",
                                      "Grid",
                                      "OpenGL",
                                      "Recent Files",
                                      "Tools Shortcut",
                                      "Exporter",
                                      "Copyright",
                                      "Text Editor Preferences",
                                      "Text Editor Recent Files",
                                      "Text Editor Go to Lines History",
                                      "Search Options",
                                      "Text Editor Search List",
                                      "Replace Options",
                                      "Text Editor Replace List",
                                      "Render Output",
                                      "Quick Render",
                                      "Render AA",
                                      "Render Frames",
                                      "POV-Ray",
                                      "Text Editor Search Path",
                                      "Parser Presets",
                                      "Importer",
                                      "Conditional Defines",
                                      "Snap"};

// A note as the older layout kept it: the bytes split into lines at CR, LF or CR LF, each line
// followed by CR LF.
std::string LegacyNoteText(const std::string &bytes) {
  // For example "a\nb" becomes "a\r\nb\r\n", while "a\r\n" stays as it is and empty input stays
  // empty.
  std::string text;
  std::string line;
  // True while line holds text that no line end has closed yet.
  bool pending = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      text += line + "\r\n";
      line.clear();
      pending = false;
      // Skips the LF of a CR LF pair, which would otherwise add an empty line.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
    } else {
      line += c;
      pending = true;
    }
  }
  // Closes a last line that had no line end. Text that already ended with one gets no extra empty
  // line.
  if (pending)
    text += line + "\r\n";
  return text;
}

// Reads typed values by section and name, with the caller's current value as the fallback. Choice
// and Ranged also check the range and report a refused value as "section\name".
class TLegacyReader {
public:
  // The reporter is borrowed and may be null, in which case refused values are dropped without a
  // report. It must outlive the reader.
  explicit TLegacyReader(const TRVLCustomRegistry *reporter) : FReporter(reporter) {}

  int Integer(const char *section, const char *name, int current) const {
    return FIni.ReadInteger(section, name, current);
  }
  bool Flag(const char *section, const char *name, bool current) const {
    return FIni.ReadBool(section, name, current);
  }
  double Number(const char *section, const char *name, double current) const {
    return FIni.ReadFloat(section, name, current);
  }
  std::string Text(const char *section, const char *name, const std::string &current) const {
    return FIni.ReadString(section, name, current);
  }
  // Takes no current value, unlike the other reads: the caller assigns whatever ReadSection
  // returns for the section.
  std::vector<std::string> List(const char *section) const { return FIni.ReadSection(section); }
  // Colours are stored as text in the section "Colors". The setter arrives as a member pointer, so
  // one function serves all five colours.
  void Colour(const char *name, TColor current, void (TRVLModelerColorsOptions::*set)(TColor),
              TRVLModelerColorsOptions &colours) const {
    TColor colour = current;
    // The present colour, turned into text, is the fallback, so a missing entry converts back to
    // it. Text that StringToColor refuses leaves the setter uncalled.
    if (StringToColor(FIni.ReadString("Colors", name, ColorToString(current)), colour))
      (colours.*set)(colour);
  }
  // Passes the note to set just when the value exists and its bytes can be read; otherwise the
  // current note remains untouched.
  template <class Set> void Note(const char *section, const char *name, const Set &set) const {
    std::string bytes;
    if (FIni.ValueExists(section, name) && FIni.ReadBinary(section, name, bytes))
      set(LegacyNoteText(bytes));
  }
  // A stored choice in its signed byte, or the current one when the setter would refuse it.
  int Choice(const char *section, const char *name, int current, int lowest, int highest) const {
    const int stored = FIni.ReadInteger(section, name, current);
    // Keeps the low byte and reads it as signed before the range check: a stored 257 counts as 1
    // and a stored 255 as -1.
    const int value =
        static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<unsigned int>(stored)));
    if (value >= lowest && value <= highest)
      return value;
    if (FReporter != nullptr)
      FReporter->RejectValue(std::string(section) + "\\" + name);
    return current;
  }
  // A stored number within its range, or the current one.
  int Ranged(const char *section, const char *name, int current, int lowest, int highest) const {
    // Here the whole number is checked, without the reduction to a byte that Choice makes, so 257
    // stays 257 and fails a range of 1 to 7.
    const int value = FIni.ReadInteger(section, name, current);
    if (value >= lowest && value <= highest)
      return value;
    if (FReporter != nullptr)
      FReporter->RejectValue(std::string(section) + "\\" + name);
    return current;
  }

private:
  // One store object serves all reads of an import.
  TRVLRegistryIniFile FIni;
  const TRVLCustomRegistry *FReporter;
};

// Imports the fourteen tool keys from one string with a character per tool. It is all or nothing:
// the whole string is checked before the first setter runs, so a bad string leaves the present
// keys in place.
void LoadLegacyShortcuts(const TLegacyReader &in, TRVLModelerToolsShortcutsOptions &keys) {
  std::string text = in.Text("Tools Shortcut", "Shortcuts", "");
  // A missing value arrives as the empty string and ends here as well.
  if (text.size() != 14)
    return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char &c = text[i];
    // Lower case is folded in place, so the repeat check below compares capitals with capitals.
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    // Accepts a blank or a letter, and each character once. find returns the first position of c,
    // so it differs from i when c came earlier: in "AB" followed by "a", the third character is
    // folded to "A" and found at 0.
    if (!(c == ' ' || (c >= 'A' && c <= 'Z')) || text.find(c) != i)
      return;
  }
  // The order is the format: position 0 of the string is the key of SetZoomDynamic and position 13
  // that of SetIk. Reordering the setters would give keys to the wrong tools.
  void (TRVLModelerToolsShortcutsOptions::*const setters[14])(char) = {
      &TRVLModelerToolsShortcutsOptions::SetZoomDynamic,
      &TRVLModelerToolsShortcutsOptions::SetZoomTarget,
      &TRVLModelerToolsShortcutsOptions::SetPan,
      &TRVLModelerToolsShortcutsOptions::SetDolly,
      &TRVLModelerToolsShortcutsOptions::SetRoll,
      &TRVLModelerToolsShortcutsOptions::SetOrbit,
      &TRVLModelerToolsShortcutsOptions::SetCameraRotate,
      &TRVLModelerToolsShortcutsOptions::SetToggle,
      &TRVLModelerToolsShortcutsOptions::SetControlPoint,
      &TRVLModelerToolsShortcutsOptions::SetTranslate,
      &TRVLModelerToolsShortcutsOptions::SetRotate,
      &TRVLModelerToolsShortcutsOptions::SetScale,
      &TRVLModelerToolsShortcutsOptions::SetRotateScaleAxis,
      &TRVLModelerToolsShortcutsOptions::SetIk};
  for (std::size_t i = 0; i < 14; ++i)
    (keys.*setters[i])(text[i]);
}

// Imports the same five settings for six kinds of snapping, building each value name from the kind
// and a suffix, such as "Translate_Grid".
void LoadLegacySnap(const TLegacyReader &in, TRVLModelerSnapOptions &snap) {
  struct TKind {
    const char *Name;
    // A reference into the snap options, so the setters in the loop change the options themselves
    // and nothing needs copying back.
    TRVLModelerSnapOptions::TRVLSnapperData &Data;
  };
  const TKind kinds[] = {{"MultiVectorControlPoints", snap.MultiVectorControlPoints()},
                         {"SingleVectorControlPoint", snap.SingleVectorControlPoint()},
                         {"ScalarControlPoint", snap.ScalarControlPoint()},
                         {"Translate", snap.Translate()},
                         {"Scale", snap.Scale()},
                         {"Rotate", snap.Rotate()}};
  for (const TKind &kind : kinds) {
    const std::string name = kind.Name;
    TRVLModelerSnapOptions::TRVLSnapperData &data = kind.Data;
    data.SetQuantize(in.Flag("Snap", (name + "_Quantize").c_str(), data.Quantize()));
    data.SetSnap(in.Flag("Snap", (name + "_Snap").c_str(), data.Snap()));
    data.SetGridSize(in.Number("Snap", (name + "_Grid").c_str(), data.GridSize()));
    data.SetRadius(in.Number("Snap", (name + "_Radius").c_str(), data.Radius()));
    // The older name for the step is "Quantum", so Rotate takes its step from "Rotate_Quantum".
    data.SetStep(in.Number("Snap", (name + "_Quantum").c_str(), data.Step()));
  }
}

// Fills the modeler's options from several older sections, since the older layout did not group
// them as the option classes do. Snap settings are not handled here; Load reads them separately.
void LoadLegacyModeler(const TLegacyReader &in, TRVLModelerOptions &m) {
  TRVLModelerColorsOptions &colours = *m.ColorsOptions();
  in.Colour("Background", colours.BackgroundColor(), &TRVLModelerColorsOptions::SetBackgroundColor,
            colours);
  in.Colour("GridMajorLines", colours.GridMajorLinesColor(),
            &TRVLModelerColorsOptions::SetGridMajorLinesColor, colours);
  in.Colour("GridMinorLines", colours.GridMinorLinesColor(),
            &TRVLModelerColorsOptions::SetGridMinorLinesColor, colours);
  in.Colour("PolygonOverlay", colours.PolygonOverlayColor(),
            &TRVLModelerColorsOptions::SetPolygonOverlayColor, colours);
  in.Colour("DefaultModelColor", colours.DefaultModelColor(),
            &TRVLModelerColorsOptions::SetDefaultModelColor, colours);
  // Falls back to true and not to the present setting, so an older store without this value turns
  // the time control on. The dialogs' state option below does the same.
  m.SetTimeControlVisible(in.Flag("Work Space", "Time Line", true));
  TRVLModelerActionBufferOptions &buffer = *m.ActionBufferOptions();
  // The size goes through int because the reader handles signed integers, and is cast back for the
  // setter.
  buffer.SetBufferSize(static_cast<unsigned int>(
      in.Integer("Action Buffer", "Limit", static_cast<int>(buffer.BufferSize()))));
  m.BackupOptions()->SetCreateBackup(
      in.Flag("General", "Create Backup Files", m.BackupOptions()->CreateBackup()));
  TRVLModelerGridsOptions &grid = *m.GridsOptions();
  // The reader works in double and the option in float; widening a float and narrowing it again
  // gives the same number, so a missing value changes nothing.
  grid.SetMajorLinesSpacing(
      static_cast<float>(in.Number("Grid", "MajorLinesSpacing", grid.MajorLinesSpacing())));
  grid.SetMajorLinesCount(static_cast<unsigned int>(
      in.Integer("Grid", "MajorLinesCount", static_cast<int>(grid.MajorLinesCount()))));
  grid.SetMajorLinesDivisions(static_cast<unsigned int>(
      in.Integer("Grid", "MajorLinesDivision", static_cast<int>(grid.MajorLinesDivisions()))));
  TRVLModelerAnimationOptions &animation = *m.AnimationOptions();
  animation.SetAnimationMode(static_cast<TRVLModelerAnimationOptions::TRVLAnimationMode>(
      static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<unsigned int>(
          in.Integer("General", "Default Interpolation", animation.AnimationMode()))))));
  // Several modeler settings come from the section "General", which also holds one of the
  // exporter's.
  m.FrameCountOptions()->SetFrameCount(
      in.Integer("General", "Frame Count For New Scenes", m.FrameCountOptions()->FrameCount()));
  m.SelectionOptions()->SetSelectNewlyCreatedObjects(
      in.Flag("General", "Select Newly Created Objects",
              m.SelectionOptions()->SelectNewlyCreatedObjects()));
  m.DialogsOptions()->SetRememberStateBetweenSessions(
      in.Flag("Work Space", "Remember Last Session Dialogs State", true));
  TRVLModelerStreamingOptions &streaming = *m.StreamingOptions();
  streaming.SetLoadThumbnails(in.Flag("General", "Load Thumbnails", streaming.LoadThumbnails()));
  streaming.SetSaveThumbnails(in.Flag("General", "Save Thumbnails", streaming.SaveThumbnails()));
  streaming.SetSaveWorkspace(in.Flag("General", "Save Workspace", streaming.SaveWorkspace()));
  streaming.SetLoadWorkspace(in.Flag("General", "Load Workspace", streaming.LoadWorkspace()));
  streaming.SetSaveEvaluatedCSGs(in.Flag("General", "Save CSG", streaming.SaveEvaluatedCSGs()));
  TRVLModelerOpenGLOptions &gl = *m.OpenGLOptions();
  gl.SetFar(in.Number("OpenGL", "Far Cliping Plane", gl.Far()));
  gl.SetNear(in.Number("OpenGL", "Near Cliping Plane", gl.Near()));
  // Replaces the recent files with the list read from the store.
  m.RecentFilesOptions()->Assign(in.List("Recent Files"));
  LoadLegacyShortcuts(in, *m.ToolsShortcutsOptions());
}

void LoadLegacyExporter(const TLegacyReader &in, TRVLExporterOptions &e) {
  TRVLExporterCommentsOptions &comments = *e.CommentsOptions();
  comments.SetCommentClosingBrace(
      in.Flag("Exporter", "Include End Object Comment", comments.CommentClosingBrace()));
  TRVLExporterFileLayoutOptions &layout = *e.FileLayoutOptions();
  layout.SetBlockIndent(static_cast<unsigned int>(
      in.Integer("Exporter", "Block Indent", static_cast<int>(layout.BlockIndent()))));
  TRVLExporterContentsOptions &contents = *e.ContentsOptions();
  contents.SetIncludeSceneSumary(
      in.Flag("Exporter", "Scene Summary", contents.IncludeSceneSumary()));
  contents.SetIncludeExternalFilesSumary(
      in.Flag("Exporter", "External Files Summary", contents.IncludeExternalFilesSumary()));
  e.SanityCheckOptions()->SetRunSanityCheck(
      in.Flag("Exporter", "Run Sanity Check", e.SanityCheckOptions()->RunSanityCheck()));
  e.SpellingOptions()->SetUseBritishSpelling(
      in.Flag("Exporter", "British Spelling", e.SpellingOptions()->UseBritishSpelling()));
  TRVLExporterTemporaryIdentifiersOptions &identifiers = *e.TemporaryIdentifiersOptions();
  identifiers.SetGeneralTemporaryIdentifier(
      in.Text("Exporter", "Temporary Identifier", identifiers.GeneralTemporaryIdentifier()));
  TRVLExporterNotesOptions &notes = *e.NotesOptions();
  // The notes are stored as bytes and go through Note, which rebuilds their line ends before the
  // lambda hands them to the setter.
  in.Note("Copyright", "Copyright Note",
          [&notes](const std::string &text) { notes.SetPovCopyrightNote(text); });
  in.Note("Copyright", "Ini File Copyright Note",
          [&notes](const std::string &text) { notes.SetIniCopyrightNote(text); });
  // Read from "General", not "Exporter", so looking it up beside the other exporter values would
  // miss it.
  e.FileNameDecorationOptions()->SetDecorateFileName(
      in.Flag("General", "Flag Generated POV File Name",
              e.FileNameDecorationOptions()->DecorateFileName()));
}

// Reads the choices that searching and replacing have in common. It is a template because the two
// sets need just the same getters and setters, with no common base class required.
template <class Choices>
void LoadLegacySearchChoices(const TLegacyReader &in, const char *section, Choices &choices) {
  choices.SetMatchCase(in.Flag(section, "Case Sensitive", choices.MatchCase()));
  choices.SetWholeWordsOnly(in.Flag(section, "Whole Words Only", choices.WholeWordsOnly()));
  choices.SetBackwards(in.Flag(section, "Backwards", choices.Backwards()));
  // The older flag has the opposite sense, so both the fallback and the result are inverted.
  // "Entire Scope" stored as true gives FromCursor false; if it is missing, the two inversions
  // cancel and FromCursor keeps its value.
  choices.SetFromCursor(!in.Flag(section, "Entire Scope", !choices.FromCursor()));
}

// Fills the text editor's options: the general flags and the backup flag from one section, the
// histories and the search and replace sets from their own.
void LoadLegacyTextEditor(const TLegacyReader &in, TRVLTextEditorOptions &t) {
  const char *const section = "Text Editor Preferences";
  TRVLTextEditorGeneralOptions &g = *t.GeneralOptions();
  g.SetShowLineNumbers(in.Flag(section, "Show Line Number", g.ShowLineNumbers()));
  g.SetCursorBeyondEOL(in.Flag(section, "Cursor Beyond EOL", g.CursorBeyondEOL()));
  g.SetScrollBeyondEOF(in.Flag(section, "Scroll Beyond EOF", g.ScrollBeyondEOF()));
  g.SetTabCharacter(in.Flag(section, "Tab Character", g.TabCharacter()));
  g.SetSmartTabs(in.Flag(section, "Smart Tabs", g.SmartTabs()));
  g.SetShowScrollHint(in.Flag(section, "Show Scroll Hint", g.ShowScrollHint()));
  g.SetFloatingScrollHint(in.Flag(section, "Floating Scroll Hint", g.FloatingScrollHint()));
  g.SetMultiLineTabs(in.Flag(section, "Multiline Tabs", g.MultiLineTabs()));
  // The same value name also occurs in "General" for the modeler; the section keeps the two apart.
  t.BackupOptions()->SetCreateBackup(
      in.Flag(section, "Create Backup Files", t.BackupOptions()->CreateBackup()));
  t.RecentFilesOptions()->Assign(in.List("Text Editor Recent Files"));
  t.GoToLineOptions()->AssignLines(in.List("Text Editor Go to Lines History"));
  TRVLTextEditorSearchOptions &search = *t.SearchOptions();
  LoadLegacySearchChoices(in, "Search Options", search);
  // Read for searching alone, so it stays outside the shared template.
  search.SetRegularExpressions(
      in.Flag("Search Options", "Regular Expressions", search.RegularExpressions()));
  search.AssignSearchList(in.List("Text Editor Search List"));
  TRVLTextEditorReplaceOptions &replace = *t.ReplaceOptions();
  LoadLegacySearchChoices(in, "Replace Options", replace);
  replace.AssignReplaceList(in.List("Text Editor Replace List"));
  // The older layout has one list of searched texts, so the search and replace sets both receive
  // it.
  replace.AssignSearchList(in.List("Text Editor Search List"));
}

// Fills the default render settings and the settings for starting the renderer. Stored choices are
// checked against the first and last enumerators before they are cast to the enum.
void LoadLegacyRender(const TLegacyReader &in, TRVLRenderOptions &r) {
  TRVLRenderDefaultOptions &defaults = *r.DefaultOptions();
  TRVLRenderOutputDefaultOptions &output = *defaults.OutputDefaultOptions();
  output.SetWidth(static_cast<unsigned int>(
      in.Integer("Render Output", "Width", static_cast<int>(output.Width()))));
  // The lookup uses the name as spelled here, "Heght"; another spelling would ask the store for a
  // different value.
  output.SetHeight(static_cast<unsigned int>(
      in.Integer("Render Output", "Heght", static_cast<int>(output.Height()))));
  // The bounds are the first and last strategy, so a new enumerator beyond them would be refused
  // until the upper bound is moved.
  output.SetDeformingStrategy(static_cast<TRVLRenderOutputDefaultOptions::Deforming_Strategy>(
      in.Choice("Render Output", "Deformation Strategies", output.DeformingStrategy(),
                TRVLRenderOutputDefaultOptions::dsPreserveAspectRatio,
                TRVLRenderOutputDefaultOptions::dsAllowDeformation)));
  output.SetSaveImage(in.Flag("Render Output", "Save To File", output.SaveImage()));
  // Stored as an integer and not as a flag, and any number other than 0 turns the channel on.
  output.SetOutputAlphaChannel(
      in.Integer("Render Output", "Alpha Channel", output.OutputAlphaChannel() ? 1 : 0) != 0);
  output.SetFileType(static_cast<TRVLRenderOutputDefaultOptions::File_Type>(
      in.Choice("Render Output", "Output File Type", output.FileType(),
                TRVLRenderOutputDefaultOptions::ftBmp, TRVLRenderOutputDefaultOptions::ftPng)));
  TRVLQuickRenderDefaultOptions &quick = *defaults.QuickRenderDefaultOptions();
  // Quality must lie from 1 to 7; a stored 9 is reported and the present quality stays.
  quick.SetQuality(in.Ranged("Quick Render", "Quality", quick.Quality(), 1, 7));
  // The stored flags say "use" and "save" while the options say "do not", so these two lines
  // invert both the fallback and the result: a stored false for "Use AA" sets DoNotUseAntiAlias to
  // true.
  quick.SetDoNotUseAntiAlias(!in.Flag("Quick Render", "Use AA", !quick.DoNotUseAntiAlias()));
  quick.SetDoNotSaveImage(!in.Flag("Quick Render", "Save To File", !quick.DoNotSaveImage()));
  TRVLRenderAntiAliasDefaultOptions &aa = *defaults.AntiAliasDefaultOptions();
  aa.SetEnableAntiAlias(in.Flag("Render AA", "Use AA", aa.EnableAntiAlias()));
  aa.SetEnableJitter(in.Flag("Render AA", "Jitter", aa.EnableJitter()));
  aa.SetSamplingMethod(static_cast<TRVLRenderAntiAliasDefaultOptions::Sampling_Method>(
      in.Choice("Render AA", "Sampling Method", aa.SamplingMethod(),
                TRVLRenderAntiAliasDefaultOptions::smAdaptiveNonRecursive,
                TRVLRenderAntiAliasDefaultOptions::smAdaptiveRecursive)));
  aa.SetJitterAmount(
      static_cast<float>(in.Number("Render AA", "Jitter Amount", aa.JitterAmount())));
  aa.SetThreshold(static_cast<float>(in.Number("Render AA", "Threshold", aa.Threshold())));
  aa.SetDepth(static_cast<unsigned char>(in.Integer("Render AA", "Depth", aa.Depth())));
  TRVLRenderAnimationDefaultOptions &frames = *defaults.AnimationDefaultOptions();
  frames.SetInitialFrame(in.Integer("Render Frames", "Initial Frame", frames.InitialFrame()));
  frames.SetFinalFrame(in.Integer("Render Frames", "Final Frame", frames.FinalFrame()));
  TRVLRenderIntegrationOptions &integration = *r.IntegrationOptions();
  integration.SetPvenginePath(in.Text("POV-Ray", "POV-Ray Executable", integration.PvenginePath()));
  integration.SetMaxStartupDelay(
      in.Integer("POV-Ray", "Maximum Startup Delay", integration.MaxStartupDelay()));
}

// Fills the importer's options. The search paths come from a text editor section, the other values
// from "Parser Presets", "Importer" and "Conditional Defines".
void LoadLegacyImporter(const TLegacyReader &in, TRVLImporterOptions &i) {
  i.SearchPathsOptions()->AssignSearchPaths(in.List("Text Editor Search Path"));
  TRVLImporterPovRayPresetsOptions &p = *i.PovRayPresetsOptions();
  const char *const section = "Parser Presets";
  // These two helpers fix the section and wrap the casts: whole passes unsigned values through
  // int, and single passes float values through double.
  const auto whole = [&in, section](const char *name, unsigned int current) {
    return static_cast<unsigned int>(in.Integer(section, name, static_cast<int>(current)));
  };
  const auto single = [&in, section](const char *name, float current) {
    return static_cast<float>(in.Number(section, name, current));
  };
  p.SetClockOn(in.Flag(section, "Clock On", p.ClockOn()));
  p.SetImageWidth(whole("Image Width", p.ImageWidth()));
  p.SetImageHeight(whole("Image Height", p.ImageHeight()));
  p.SetClock(single("Clock", p.Clock()));
  p.SetClockDelta(single("Clock Delta", p.ClockDelta()));
  p.SetFinalClock(single("Final Clock", p.FinalClock()));
  p.SetInitialClock(single("Initial Clock", p.InitialClock()));
  p.SetFrameNumber(whole("Frame Number", p.FrameNumber()));
  p.SetInitialFrame(whole("Initial Frame", p.InitialFrame()));
  p.SetFinalFrame(whole("Final Frame", p.FinalFrame()));
  TRVLImporterModelColorOptions &colour = *i.ModelColorOptions();
  // A stored 0 means the default colour and any other number means it is off. The fallback is
  // encoded the same way, 0 for on and 1 for off, so a missing value keeps the present setting.
  colour.SetUseDefault(in.Integer("Importer", "Model Color", colour.UseDefault() ? 0 : 1) == 0);
  TRVLImporterDeclarationsOptions &declarations = *i.DeclarationsOptions();
  declarations.SetImportNonUsedTextures(
      in.Flag("Importer", "Import Non Used Textures", declarations.ImportNonUsedTextures()));
  declarations.SetImportObjectDeclarations(
      in.Flag("Importer", "Import Object Declarations", declarations.ImportObjectDeclarations()));
  // Assigns the section's list as a whole, as is done for the search paths above.
  i.ConditionalDefinesOptions()->AssignDefines(in.List("Conditional Defines"));
  i.FileNameOptions()->SetUseOriginalFileName(
      in.Flag("Importer", "Use Original File Name", i.FileNameOptions()->UseOriginalFileName()));
}

} // namespace

// Stops at the first section found, so a single leftover section is enough to return true. It asks
// just whether sections exist and does not look at their values.
bool TRVLOptionsLegacy::HasOlderLayout() {
  const TRVLRegistryIniFile ini;
  for (const char *section : LegacySections)
    if (ini.SectionExists(section))
      return true;
  return false;
}

// Does not call HasOlderLayout itself, so the caller decides whether to import. The manager's
// option sets must exist already, as their pointers are dereferenced without a check.
void TRVLOptionsLegacy::Load(TRVLOptionsManager &manager, const TRVLCustomRegistry *reporter) {
  // One reader serves all the functions below, so they share the same store object and the same
  // reporter.
  const TLegacyReader in(reporter);
  LoadLegacyModeler(in, *manager.ModelerOptions());
  LoadLegacyExporter(in, *manager.ExporterOptions());
  LoadLegacyTextEditor(in, *manager.TextEditorOptions());
  LoadLegacyRender(in, *manager.RenderOptions());
  LoadLegacyImporter(in, *manager.ImporterOptions());
  // The snap set belongs to the modeler's options but has its own loader, so it is passed directly
  // here.
  LoadLegacySnap(in, *manager.ModelerOptions()->SnapOptions());
}

} // namespace RVL
