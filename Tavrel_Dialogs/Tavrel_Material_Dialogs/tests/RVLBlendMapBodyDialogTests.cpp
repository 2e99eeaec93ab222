/*
 * Runs the blend map body dialogs for density, normal, pigment and texture against a test host and
 * checks what a user's edit does to the body, the controls, the undo list and the change notices.
 * Tables of field cases drive one shared routine that prepares the body, commits through a
 * control, then undoes and redoes. Other tests cover what such a table can't express: file
 * pickers, pigment references, enabled states, hint pictures, thresholds, detaching and re-entrant
 * edits. Setup writes go straight to the body, so a Reload has to follow them before the controls
 * are read. Notices are drained before a step whose notices are counted.
 */
#include "RVLBlendMapBodyDialogTestSupport.h"

#include "RVLPatternPictures.h"

#include "Tavrel3D_Controls/RVLComboBoxHintWindow.h"
#include "Tavrel3D_Controls/RVLImageList.h"

#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace RVL {
namespace BlendMapBodyDialogTests {

using namespace BlendMapBodyTest;

// What a case needs set in the body before the form loads it.
enum TBlendSetup : unsigned {
  // The values are single bits so that one case can ask for several switches: bsMagnet | bsJulia
  // is 3 and turns on both.
  bsNone = 0,
  bsJulia = 1,
  bsMagnet = 2,
  bsHiLoSlope = 4,
  bsAltitude = 8,
  bsHiLoAltitude = 16,
  bsFacets = 32,
  bsCoords = 64
};

// How the value gets in: text typed into an edit, a click on a check box, or an index picked in a
// combo box.
enum class TBlendAction { Type, Click, Pick };

// One row of the field tables: the control to operate, how, and what the body and the control must
// hold afterwards. It carries no old value, because the routine reads that from the body before
// the edit.
struct TBlendFieldCase {
  const char *Control;
  TBlendAction Action;
  const char *Typed; // the text typed, or the index picked
  // A negative kind stands for the normal's Facets, which has no density number.
  int Kind;          // the pattern kind, density numbering
  unsigned Setup;
  int Field;
  // Compared as a variant, so the type counts as well as the number: std::uint8_t(2) and the int 2
  // are different values here. A new row must use the type in which the field is read back.
  TBlendMapFieldValue Stored;
  const char *ShownAfter; // what the control shows after the commit and after a redo
};

// Short names for kinds that recur in the tables. They are density numbers, so they must pass
// through MemberKind before they reach another member's pattern.
const PDensityPattern::Pattern_Type Crackle = PDensityPattern::ptCrackle,
                                    Fractal = PDensityPattern::ptFractal,
                                    Slope = PDensityPattern::ptSlope,
                                    Image = PDensityPattern::ptImage;

const TBlendFieldCase BlendFieldCases[] = {
    {"RVLComboBox_Pattern", TBlendAction::Pick, "6", PDensityPattern::ptAgate, bsNone, bfPattern,
     std::uint8_t(6), "Crackle"},
    {"RVLSpinEdit_AgateTurb", TBlendAction::Type, "0.75", PDensityPattern::ptAgate, bsNone,
     bfAgateTurb, 0.75f, "0.75"},
    {"RVLSpinEdit_NumberOfArms", TBlendAction::Type, "2.9", PDensityPattern::ptSpiral1, bsNone,
     bfNumberOfArms, 2, "2.9"},
    {"RVLEdit_GradientY", TBlendAction::Type, "2", PDensityPattern::ptGradient, bsNone, bfGradientY,
     2.0f, "2.0"},
    {"RVLEdit_Control0", TBlendAction::Type, "0.25", PDensityPattern::ptQuilted, bsNone, bfControl0,
     0.25f, "0.25"},
    {"RVLEdit_Control1", TBlendAction::Type, "0.5", PDensityPattern::ptQuilted, bsNone, bfControl1,
     0.5f, "0.5"},
    {"RVLEdit_FormZ", TBlendAction::Type, "0.5", Crackle, bsNone, bfFormZ, 0.5f, "0.5"},
    {"RVLEdit_Metric", TBlendAction::Type, "3", Crackle, bsNone, bfMetric, 3.0f, "3.0"},
    {"RVLEdit_Offset", TBlendAction::Type, "0.5", Crackle, bsNone, bfOffset, 0.5f, "0.5"},
    {"CheckBox_Solid", TBlendAction::Click, "", Crackle, bsNone, bfSolid, true, "on"},
    {"ComboBox_Fractal", TBlendAction::Pick, "1", Fractal, bsNone, bfFractalType, std::uint8_t(1),
     "Julia"},
    {"CheckBox_Magnet", TBlendAction::Click, "", Fractal, bsNone, bfMagnet, true, "on"},
    {"ComboBox_MagnetType", TBlendAction::Pick, "2", Fractal, bsMagnet, bfMagnetType, 2, "2"},
    {"RVLSpinEdit_Interior", TBlendAction::Type, "3.5", Fractal, bsNone, bfInterior, 4, "3.5"},
    {"RVLSpinEdit_Exterior", TBlendAction::Type, "2.4", Fractal, bsNone, bfExterior, 2, "2.4"},
    {"RVLEdit_InteriorFactor", TBlendAction::Type, "0.5", Fractal, bsNone, bfInteriorFactor, 0.5f,
     "0.5"},
    {"RVLEdit_ExteriorFactor", TBlendAction::Type, "0.25", Fractal, bsNone, bfExteriorFactor, 0.25f,
     "0.25"},
    {"RVLSpinEdit_Iterations", TBlendAction::Type, "2.9", Fractal, bsNone, bfIterations, 2, "2.9"},
    {"RVLSpinEdit_Exponent", TBlendAction::Type, "2.5", Fractal, bsNone, bfExponent, 3, "2.5"},
    {"RVLEdit_JuliaComplex_Im", TBlendAction::Type, "0.5", Fractal, bsJulia, bfJuliaImg, 0.5f,
     "0.5"},
    {"RVLEdit_JuliaComplex_Re", TBlendAction::Type, "-0.25", Fractal, bsJulia, bfJuliaRe, -0.25f,
     "-0.25"},
    {"ComboBox_DensityInterpolation", TBlendAction::Pick, "2", PDensityPattern::ptDensityFile,
     bsNone, bfDensityInterpolation, std::uint8_t(2), "TriCubic"},
    {"ComboBox_ImageInterpolation", TBlendAction::Pick, "2", Image, bsNone, bfImageInterpolation,
     std::uint8_t(2), "Normalized"},
    {"ComboBox_MapType", TBlendAction::Pick, "1", Image, bsNone, bfMapType, std::uint8_t(1),
     "Spherical"},
    {"CheckBox_UseAlpha", TBlendAction::Click, "", Image, bsNone, bfUseAlpha, true, "on"},
    {"CheckBox_Once", TBlendAction::Click, "", Image, bsNone, bfOnce, true, "on"},
    {"RVLEdit_DirectionX", TBlendAction::Type, "2", Slope, bsNone, bfDirectionX, 2.0f, "2.0"},
    {"CheckBox_HiLoSlope", TBlendAction::Click, "", Slope, bsNone, bfUseHiLoSlope, true, "on"},
    {"CheckBox_Altitude", TBlendAction::Click, "", Slope, bsNone, bfUseAltitude, true, "on"},
    {"CheckBox_HiLoAltitude", TBlendAction::Click, "", Slope, bsNone, bfUseHiLoAltitude, true,
     "on"},
    {"RVLEdit_AltitudeY", TBlendAction::Type, "3", Slope, bsAltitude, bfAltitudeY, 3.0f, "3.0"},
    {"RVLEdit_LoSlope", TBlendAction::Type, "0.2", Slope, bsHiLoSlope, bfLoSlope, 0.2f, "0.2"},
    {"RVLEdit_HiSlope", TBlendAction::Type, "0.8", Slope, bsHiLoSlope, bfHiSlope, 0.8f, "0.8"},
    {"RVLEdit_LoAltitude", TBlendAction::Type, "-1", Slope, bsHiLoAltitude, bfLoAltitude, -1.0f,
     "-1.0"},
    {"RVLEdit_HiAltitude", TBlendAction::Type, "4", Slope, bsHiLoAltitude, bfHiAltitude, 4.0f,
     "4.0"},
};

// The normal's own fields; Kind -1 stands for its "Facets".
const TBlendFieldCase NormalFieldCases[] = {
    {"RVLEdit_BumpDepth", TBlendAction::Type, "0.5", PDensityPattern::ptAgate, bsNone, bfBumpDepth,
     0.5f, "0.5"},
    {"CheckBox_Coord", TBlendAction::Click, "", -1, bsNone, bfUseCoords, true, "on"},
    {"RVLEdit_Coord", TBlendAction::Type, "0.3", -1, bsCoords, bfCoords, 0.3f, "0.3"},
    {"RVLEdit_SizeFactor", TBlendAction::Type, "0.2", -1, bsNone, bfSize, 0.2f, "0.2"},
};

// Puts the body into the state a case needs, through the pattern's setters and not through the
// form, so no command is pushed. Each switch is written whether its bit is set or clear: the test
// of enabled controls sends many cases through one fixture, and a switch left on would leak into
// the next case.
template <class M> void PrepareBlendCase(TBlendFixture<M> &Fx, const TBlendFieldCase &Case) {
  auto &P = Fx.Body->Pattern();
  using TKind = typename std::remove_reference_t<decltype(P)>::Pattern_Type;
  // A negative kind becomes 10, which means Facets in the normal's numbering alone, so such a case
  // may be run on the normal only. Other kinds are translated from density numbering to the
  // member's own.
  P.SetPattern(static_cast<TKind>(Case.Kind < 0 ? 10 : MemberKind(Case.Kind, M::Normal)));
  P.SetFractalType(Case.Setup & bsJulia ? PCustomPattern::ftJulia : PCustomPattern::ftMandel);
  P.SetMagnet((Case.Setup & bsMagnet) != 0);
  P.SetUseHiLoSlope((Case.Setup & bsHiLoSlope) != 0);
  P.SetUseAltitude((Case.Setup & bsAltitude) != 0);
  P.SetUseHiLoAltitude((Case.Setup & bsHiLoAltitude) != 0);
  // Has to be a compile-time test, because the call is only instantiated for the normal's pattern
  // type.
  if constexpr (M::Normal)
    P.SetUseCoords((Case.Setup & bsCoords) != 0);
  // The setters above bypass the form, so without this the controls would still show the previous
  // state.
  Fx.Dialog.Reload();
}

// Takes one case through commit, undo and redo on a fixture of its own, so the counts start from
// zero. The body is read through ReadBlendMapField and the control through Shown, which catches a
// form that updates one but not the other.
template <class M> void RunBlendFieldCase(const TBlendFieldCase &Case) {
  SCOPED_TRACE(std::string(M::Name) + " " + Case.Control);
  TBlendFixture<M> Fx;
  PrepareBlendCase(Fx, Case);
  // A case whose setup forgets the switch its control depends on stops here, not later with a
  // misleading value mismatch.
  ASSERT_TRUE(Fx.Control(Case.Control)->isEnabled());
  const TBlendMapFieldValue Before = ReadBlendMapField(*Fx.Body, Case.Field);
  const QString BeforeText = Fx.Shown(Case.Control);
  // Drops notices left from the setup, so that the count after the commit belongs to the edit
  // alone.
  Fx.Host.TakeNotices();
  switch (Case.Action) {
  case TBlendAction::Type:
    Fx.Type(Case.Control, Case.Typed);
    break;
  case TBlendAction::Click:
    Fx.Click(Case.Control);
    break;
  case TBlendAction::Pick:
    // For a pick the text column holds the item index, so "6" selects item 6.
    Fx.Pick(Case.Control, std::atoi(Case.Typed));
    break;
  }
  TBlendMapFieldValue Stored = Case.Stored;
  // The table gives the new pattern kind in density numbering, while the body stores the member's
  // own, so the expectation is translated for this field.
  if (Case.Field == bfPattern)
    Stored = std::uint8_t(MemberKind(6, M::Normal));
  EXPECT_EQ(ReadBlendMapField(*Fx.Body, Case.Field), Stored);
  EXPECT_EQ(Fx.Shown(Case.Control), Case.ShownAfter);
  // Stops the case when nothing was recorded, since the lines below read the last command.
  ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Fx.Host.NextUndo(), "Edit blend map normal body");
  auto *Command = Fx.Host.Undo.template Last<typename M::Form::TRVLCommand>();
  ASSERT_NE(Command, nullptr);
  // The code depends on the member, as the normal has fields the others lack; comparing with a
  // fixed number would fail for one group or the other.
  EXPECT_EQ(Command->FieldCode, BlendMapCodeOfField(Case.Field, M::Normal));
  // The old value is kept in the field's own kind.
  EXPECT_EQ(Command->SavedValue, Before);
  // One commit must announce itself exactly once.
  EXPECT_EQ(Fx.Host.TakeNotices().size(), 1u);
  Fx.Host.Undo.Undo(1);
  // Both the body and the control must go back, which shows that the undo also refreshes the form.
  EXPECT_EQ(ReadBlendMapField(*Fx.Body, Case.Field), Before);
  EXPECT_EQ(Fx.Shown(Case.Control), BeforeText);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  Fx.Host.Undo.Redo(1);
  EXPECT_EQ(ReadBlendMapField(*Fx.Body, Case.Field), Stored);
  // A reload shows the stored value, not what was typed.
  if (Case.Action != TBlendAction::Type || std::string(Case.Typed).find('.') == std::string::npos ||
      std::holds_alternative<float>(Stored)) {
    // For "2.9" stored as the int 2 the condition is false, because the redo shows the stored
    // number and ShownAfter holds the typed text. For "0.75" stored as a float both agree, so the
    // text is checked again.
    EXPECT_EQ(Fx.Shown(Case.Control), Case.ShownAfter);
  }
  // The redo must move the command back to the undo side and not push a second one.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Fx.Host.Undo.RedoCount(), 0);
}

// The common table applies to every member; the second one names controls and fields that belong
// to the normal.
template <class M> void RunBlendFieldTable() {
  for (const TBlendFieldCase &Case : BlendFieldCases)
    RunBlendFieldCase<M>(Case);
  if constexpr (M::Normal)
    for (const TBlendFieldCase &Case : NormalFieldCases)
      RunBlendFieldCase<M>(Case);
}

// Four instantiations of the same table, so a new row is tested against all four forms at once.
TEST(BlendMapBodyDialog, EveryFieldIsOneCommandUndoneAndRedoneInAllFourMembers) {
  RunBlendFieldTable<TDensityMember>();
  RunBlendFieldTable<TNormalMember>();
  RunBlendFieldTable<TPigmentMember>();
  RunBlendFieldTable<TTextureMember>();
}

// Bump depth takes code 33 in the normal and pushes later fields up by one: bfDirectionX is 33
// elsewhere and 34 there. The valid codes run from 0 to 50 for the normal and from 0 to 46 for the
// others. The loop goes from code to field and back, so two codes mapped to the same field would
// be caught.
TEST(BlendMapBodyDialog, CodesOfTheNormalAreShiftedFromItsBumpDepth) {
  EXPECT_EQ(BlendMapCodeOfField(bfBumpDepth, true), 33);
  EXPECT_EQ(BlendMapCodeOfField(bfDirectionX, true), 34);
  EXPECT_EQ(BlendMapCodeOfField(bfMagnet, true), 47);
  EXPECT_EQ(BlendMapCodeOfField(bfSize, true), 50);
  EXPECT_EQ(BlendMapCodeOfField(bfDirectionX, false), 33);
  EXPECT_EQ(BlendMapCodeOfField(bfBumpDepth, false), -1);
  for (bool Normal : {false, true})
    for (int Code = 0; Code <= (Normal ? 50 : 46); ++Code)
      EXPECT_EQ(BlendMapCodeOfField(BlendMapFieldOfCode(Code, Normal), Normal), Code);
  EXPECT_EQ(BlendMapFieldOfCode(47, false), -1);
  EXPECT_EQ(BlendMapFieldOfCode(51, true), -1);
  // A command with a code that names no field is a programming error; 26 restores nothing.
  TBlendFixture<TNormalMember> Fx;
  // Built directly and never pushed, so Restore can be run with any code without the undo manager
  // taking part.
  TRVLBlendMapNormalBodyDialogForm::TRVLCommand Command(Fx.Body);
  Command.FieldCode = 26;
  Command.Restore();
  Command.FieldCode = 51;
  // Matches the wording of the check itself, so editing that expression in the form's code means
  // editing this text too.
  EXPECT_THAT(FailedCheck([&] { Command.Restore(); }), testing::HasSubstr("false && \"not here\""));
}

// File names take a different path from the table's fields: the old text is kept in SavedText, and
// the form's change handler pushes without comparing, whereas the picker button pushes only when
// the name differs.
TEST(BlendMapBodyDialog, FileNamesPushEveryCommitAndThePickersOnlyAChange) {
  TBlendFixture<TDensityMember> Fx;
  Fx.Body->Pattern().SetPattern(PDensityPattern::ptImage);
  Fx.Dialog.Reload();
  // The typed path need not exist, as the name is stored as given.
  Fx.Type("RVLButtonEdit_ImageFile", "/tmp/stone.png");
  EXPECT_EQ(Fx.Body->Pattern().ImageFileName(), "/tmp/stone.png");
  auto *Command = Fx.Host.Undo.Last<TRVLBlendMapDensityBodyDialogForm::TRVLCommand>();
  ASSERT_NE(Command, nullptr);
  EXPECT_EQ(Command->FieldCode, 28);
  EXPECT_EQ(Command->SavedText, "");
  // The handler does not compare: the same name committed again is a command too.
  Fx.F().RVLButtonEdit_ImageFileChanged(Fx.F().RVLButtonEdit_ImageFile);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 2);
  // Two commands hold the same new name, so both must be undone to get back to the empty name.
  Fx.Host.Undo.Undo(2);
  EXPECT_EQ(Fx.Body->Pattern().ImageFileName(), "");
  EXPECT_EQ(Fx.Shown("RVLButtonEdit_ImageFile"), "");
  // One redo is enough to bring the name back, because the second command repeated it.
  Fx.Host.Undo.Redo(1);
  EXPECT_EQ(Fx.Shown("RVLButtonEdit_ImageFile"), "/tmp/stone.png");

  // The density file control is enabled for this kind only, so the body is switched before typing.
  Fx.Body->Pattern().SetPattern(PDensityPattern::ptDensityFile);
  Fx.Dialog.Reload();
  Fx.Type("RVLButtonEdit_DensityFile", "cloud.df3");
  EXPECT_EQ(Fx.Body->Pattern().DensityFileName(), "cloud.df3");
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLBlendMapDensityBodyDialogForm::TRVLCommand>()->FieldCode, 24);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Body->Pattern().DensityFileName(), "");
  EXPECT_EQ(Fx.Shown("RVLButtonEdit_DensityFile"), "");
}

// Answers the file dialog with a name, or as cancelled, and records the request.
class TBlendFilePrompts : public TRVLPromptService {
public:
  // Installs itself on construction and keeps the service it replaced, which the destructor puts
  // back. Instances must therefore end in reverse order of creation. FPrevious is declared last,
  // so the answer and the request list are already built when the service is installed.
  TBlendFilePrompts() : FPrevious(SetPromptService(this)) {}
  ~TBlendFilePrompts() override { SetPromptService(FPrevious); }
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteFileDialog(TRVLFileDialogRequest &Request) override {
    // Copied before the answer is written, so a recorded request holds the file name that the form
    // proposed, not the one returned.
    Requests.push_back(Request);
    // A cancelled dialog leaves the request as it came in.
    if (!Confirm)
      return false;
    Request.FileName = Answer;
    return true;
  }
  bool Confirm = true;
  std::string Answer;
  std::vector<TRVLFileDialogRequest> Requests;

private:
  TRVLPromptService *FPrevious;
};

// Each button must use its own dialog and filter: the image button the picture dialog, the density
// button the plain one. A pick counts as an edit only if it is confirmed and the name differs from
// the stored one.
TEST(BlendMapBodyDialog, ThePickersAskForAnExistingFileOfTheirKind) {
  TBlendFixture<TPigmentMember> Fx;
  TBlendFilePrompts Prompts;
  Fx.Body->Pattern().SetPattern(PPigmentPattern::ptImage);
  Fx.Dialog.Reload();
  // Without the common dialogs a click does nothing.
  Fx.F().RVLButtonEdit_ImageFileButtonClick(nullptr);
  // Called directly with a null sender, so the handlers must manage without one.
  Fx.F().RVLButtonEdit_DensityFileButtonClick(nullptr);
  EXPECT_TRUE(Prompts.Requests.empty());
  QFileDialog Open, Picture;
  Fx.Dialog.OpenDialog = &Open;
  Fx.Dialog.OpenPictureDialog = &Picture;
  Prompts.Answer = "/data/rock.png";
  // Goes through the real button, which also proves that it is connected to the handler.
  Fx.F().RVLButtonEdit_ImageFile->Button()->click();
  ASSERT_EQ(Prompts.Requests.size(), 1u);
  EXPECT_EQ(Prompts.Requests[0].Dialog, &Picture);
  EXPECT_TRUE(Prompts.Requests[0].FileMustExist);
  EXPECT_TRUE(Prompts.Requests[0].PathMustExist);
  EXPECT_EQ(Prompts.Requests[0].Filter, TRVLCustomDialog::GetSupportedImagesFilter().toStdString());
  EXPECT_EQ(Fx.Body->Pattern().ImageFileName(), "/data/rock.png");
  EXPECT_EQ(Fx.Shown("RVLButtonEdit_ImageFile"), "/data/rock.png");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  // The same name again, and a cancelled pick, change nothing.
  Fx.F().RVLButtonEdit_ImageFile->Button()->click();
  Prompts.Confirm = false;
  Prompts.Answer = "/data/other.png";
  Fx.F().RVLButtonEdit_ImageFile->Button()->click();
  // All three clicks reached the dialog, although only the first led to a command.
  EXPECT_EQ(Prompts.Requests.size(), 3u);
  // The third request opens on the name already in the body.
  EXPECT_EQ(Prompts.Requests[2].FileName, "/data/rock.png");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Fx.Body->Pattern().ImageFileName(), "/data/rock.png");

  Fx.Body->Pattern().SetPattern(PPigmentPattern::ptDensityFile);
  Fx.Dialog.Reload();
  Prompts.Confirm = true;
  Prompts.Answer = "/data/smoke.df3";
  Fx.F().RVLButtonEdit_DensityFile->Button()->click();
  ASSERT_EQ(Prompts.Requests.size(), 4u);
  EXPECT_EQ(Prompts.Requests[3].Dialog, &Open);
  EXPECT_EQ(Prompts.Requests[3].Filter, "POV-Ray density files (*.df3)|*.df3");
  EXPECT_EQ(Fx.Body->Pattern().DensityFileName(), "/data/smoke.df3");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 2);
  // The two dialogs are declared after the fixture and destroyed before it, so the pointers are
  // cleared first.
  Fx.Dialog.OpenDialog = nullptr;
  Fx.Dialog.OpenPictureDialog = nullptr;
}

// Walks the pigment combo of one member through picking, clearing, renaming, undo and redo. The
// reference is held as a pointer while the list is built from names, so a rename may move the item
// but must not lose the selection.
template <class M> void RunPigmentReference() {
  SCOPED_TRACE(M::Name);
  TBlendFixture<M> Fx;
  auto &P = Fx.Body->Pattern();
  using TKind = typename std::remove_reference_t<decltype(P)>::Pattern_Type;
  // Takes the constant from the member's own enumeration, so no translation of the kind is needed.
  P.SetPattern(TKind::ptPigmentPattern);
  Fx.Dialog.Reload();
  // Sorted by name whatever the scene's order, "<<none>>" chosen.
  QComboBox *Combo = Fx.F().RVLComboBox_Pigment;
  QStringList Items;
  for (int I = 0; I < Combo->count(); ++I)
    Items << Combo->itemText(I);
  EXPECT_EQ(Items, QStringList({"<<none>>", "Amber", "Moss", "Zinc"}));
  EXPECT_EQ(Combo->currentIndex(), 0);
  // "<<none>>" with none referenced pushes nothing.
  Fx.Pick("RVLComboBox_Pigment", 2);
  Fx.Pick("RVLComboBox_Pigment", 0);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 2);
  Fx.Host.Undo.Undo(2);
  Fx.Pick("RVLComboBox_Pigment", 0);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  Fx.Pick("RVLComboBox_Pigment", 1);
  EXPECT_EQ(Fx.Body->Pigment(), Fx.Amber);
  auto *Command = Fx.Host.Undo.template Last<typename M::Form::TRVLCommand>();
  ASSERT_NE(Command, nullptr);
  EXPECT_EQ(Command->FieldCode, 27);
  // The cast picks the pigment pointer alternative of the variant; the old value is a null pointer
  // of that type, not an absent value.
  EXPECT_EQ(Command->SavedValue, TBlendMapFieldValue(static_cast<PPigment *>(nullptr)));
  // The same pigment again pushes nothing.
  Fx.F().RVLComboBox_PigmentChanged(Combo);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  // It is found again by its name after a rename.
  Fx.Amber->SetName("Zest");
  Fx.F().DoOnChangeNotification(ChangeTypes());
  EXPECT_EQ(Combo->currentText(), "Zest");
  EXPECT_EQ(Combo->itemText(2), "Zest");
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Body->Pigment(), nullptr);
  EXPECT_EQ(Combo->currentText(), "<<none>>");
  Fx.Host.Undo.Redo(1);
  // The redo restores the pointer, so it still finds the pigment under its new name.
  EXPECT_EQ(Fx.Body->Pigment(), Fx.Amber);
  EXPECT_EQ(Combo->currentText(), "Zest");
}

TEST(BlendMapBodyDialog, ThePigmentReferenceIsChosenByNameFromASortedList) {
  RunPigmentReference<TDensityMember>();
  RunPigmentReference<TNormalMember>();
  RunPigmentReference<TPigmentMember>();
  RunPigmentReference<TTextureMember>();
}

// A pigment must not sample itself, directly or through others. The edited pigment, "Owner", is
// missing from the list altogether, while one that leads back to it is listed but can't be chosen.
TEST(BlendMapBodyDialog, ThePigmentFormLeavesItsOwnPigmentOutAndGreysACycle) {
  TBlendFixture<TPigmentMember> Fx;
  // "Loop" samples the pigment that owns the edited body.
  auto *LoopBody = TestSupport::CreateOptical<PBlendMapPigmentBody>(idBlendMapPigmentBody);
  auto *Loop = TestSupport::CreateOptical<PPigment>(idPigment, "Loop");
  Loop->SetPigmentBody(LoopBody);
  Fx.Scene.Attributes.Pigments.Add(Loop);
  LoopBody->Pattern().SetPattern(PPigmentPattern::ptPigmentPattern);
  // Closes half of the cycle: Loop samples Owner, so letting Owner's body choose Loop would
  // complete it.
  LoopBody->SetPigment(Fx.Scene.Attributes.Pigments["Owner"]);
  Fx.Body->Pattern().SetPattern(PPigmentPattern::ptPigmentPattern);
  Fx.Dialog.Reload();
  TRVLComboBox *Combo = Fx.F().RVLComboBox_Pigment;
  QStringList Items;
  for (int I = 0; I < Combo->count(); ++I)
    Items << Combo->itemText(I);
  EXPECT_EQ(Items, QStringList({"<<none>>", "Amber", "Loop", "Moss", "Zinc"}));
  EXPECT_FALSE(Combo->IsItemEnabled(2));
  EXPECT_TRUE(Combo->IsItemEnabled(1));
  EXPECT_TRUE(Combo->IsItemEnabled(0));
  // Picking a greyed item must change neither the reference nor the undo list.
  Fx.Pick("RVLComboBox_Pigment", 2);
  EXPECT_EQ(Fx.Body->Pigment(), nullptr);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  // Glyphs: none for "<<none>>", the registered one for the pigments.
  EXPECT_EQ(Combo->ImageIndexOf(0), -1);
  EXPECT_EQ(Combo->ImageIndexOf(1), Fx.Amber->Interface().Info().ImageIndex);
  int Glyph = 0;
  // Index 9 lies beyond the five items of the list, so the range check has to stop it.
  EXPECT_THAT(FailedCheck([&] { Fx.F().RVLComboBox_PigmentGetImageIndex(Combo, 9, Glyph); }),
              testing::HasSubstr("Index < FPigmentsVector.Count()"));
}

// Built by hand because the fixture would supply a scene. With no scene there are no pigments to
// list, and the form must still load.
TEST(BlendMapBodyDialog, AScenelessBodyListsOnlyNone) {
  // Comes before the body is created, which the fixture would otherwise have taken care of.
  TestSupport::RegisterOpticalFactories();
  THost Host;
  TRVLBlendMapDensityBodyDialog Dialog;
  Dialog.setObjectName("RVLBlendMapDensityBodyDialog");
  Host.Bind(Dialog);
  auto Body = NewOptical<PBlendMapDensityBody>(idBlendMapDensityBody, "");
  Dialog.SetEditionTarget(Body.get());
  auto *Form = static_cast<TRVLBlendMapDensityBodyDialogForm *>(Dialog.DialogForm());
  EXPECT_EQ(Form->RVLComboBox_Pigment->count(), 1);
  EXPECT_EQ(Form->RVLComboBox_Pigment->currentText(), "<<none>>");
  EXPECT_FALSE(Form->RVLComboBox_Pigment->isEnabled());
  EXPECT_EQ(Form->height(), 860);
  EXPECT_THAT(FailedCheck([&] { Form->Edit(nullptr); }), testing::HasSubstr("DensityBody != NULL"));
  EXPECT_THAT(FailedCheck([&] { Form->Reload(); }), testing::HasSubstr("DensityBody != NULL"));
  // The body is declared after the dialog and is destroyed first, so the dialog has to let go of
  // it here.
  Dialog.SetEditionTarget(nullptr);
}

// Which controls each kind enables, in the density numbering, all switches off.
struct TEnabledCase {
  // Density numbering with -1 for Facets, as in the field cases.
  int Kind;
  unsigned Setup;
  // The order of names doesn't matter, since both sides are sorted before they are compared.
  std::vector<std::string> On;
};

// Compares the complete set of enabled controls, so one that is wrongly left on fails just as one
// that is wrongly off. Some switches swap controls instead of adding them: the magnet enables its
// type and disables the exponent, and the coordinates switch enables RVLEdit_Coord and disables
// the size factor.
TEST(BlendMapBodyDialog, TheEnabledControlsFollowTheKindAndTheSwitches) {
  const std::vector<TEnabledCase> Cases = {
      {PDensityPattern::ptAgate, bsNone, {"RVLSpinEdit_AgateTurb"}},
      {PDensityPattern::ptSpiral1, bsNone, {"RVLSpinEdit_NumberOfArms"}},
      {PDensityPattern::ptSpiral2, bsNone, {"RVLSpinEdit_NumberOfArms"}},
      {PDensityPattern::ptGradient,
       bsNone,
       {"RVLEdit_GradientX", "RVLEdit_GradientY", "RVLEdit_GradientZ"}},
      {PDensityPattern::ptQuilted, bsNone, {"RVLEdit_Control0", "RVLEdit_Control1"}},
      {Crackle,
       bsNone,
       {"RVLEdit_FormX", "RVLEdit_FormY", "RVLEdit_FormZ", "RVLEdit_Metric", "RVLEdit_Offset",
        "CheckBox_Solid"}},
      {Fractal,
       bsNone,
       {"ComboBox_Fractal", "CheckBox_Magnet", "RVLSpinEdit_Exterior", "RVLEdit_ExteriorFactor",
        "RVLSpinEdit_Interior", "RVLEdit_InteriorFactor", "RVLSpinEdit_Iterations",
        "RVLSpinEdit_Exponent"}},
      {Fractal,
       bsMagnet | bsJulia,
       {"ComboBox_Fractal", "CheckBox_Magnet", "RVLSpinEdit_Exterior", "RVLEdit_ExteriorFactor",
        "RVLSpinEdit_Interior", "RVLEdit_InteriorFactor", "RVLSpinEdit_Iterations",
        "ComboBox_MagnetType", "RVLEdit_JuliaComplex_Re", "RVLEdit_JuliaComplex_Im"}},
      {PDensityPattern::ptDensityFile,
       bsNone,
       {"RVLButtonEdit_DensityFile", "ComboBox_DensityInterpolation"}},
      {PDensityPattern::ptPigmentPattern, bsNone, {"RVLComboBox_Pigment"}},
      {Image,
       bsNone,
       {"RVLButtonEdit_ImageFile", "ComboBox_ImageInterpolation", "CheckBox_Once",
        "ComboBox_MapType", "CheckBox_UseAlpha"}},
      {Slope,
       bsNone,
       {"RVLEdit_DirectionX", "RVLEdit_DirectionY", "RVLEdit_DirectionZ", "CheckBox_HiLoSlope",
        "CheckBox_Altitude", "CheckBox_HiLoAltitude"}},
      {Slope,
       bsHiLoSlope,
       {"RVLEdit_DirectionX", "RVLEdit_DirectionY", "RVLEdit_DirectionZ", "CheckBox_HiLoSlope",
        "CheckBox_Altitude", "CheckBox_HiLoAltitude", "RVLEdit_LoSlope", "RVLEdit_HiSlope"}},
      {Slope,
       bsAltitude,
       {"RVLEdit_DirectionX", "RVLEdit_DirectionY", "RVLEdit_DirectionZ", "CheckBox_HiLoSlope",
        "CheckBox_Altitude", "CheckBox_HiLoAltitude", "RVLEdit_AltitudeX", "RVLEdit_AltitudeY",
        "RVLEdit_AltitudeZ"}},
      {Slope,
       bsHiLoAltitude,
       {"RVLEdit_DirectionX", "RVLEdit_DirectionY", "RVLEdit_DirectionZ", "CheckBox_HiLoSlope",
        "CheckBox_Altitude", "CheckBox_HiLoAltitude", "RVLEdit_LoAltitude", "RVLEdit_HiAltitude"}},
      {-1, bsNone, {"CheckBox_Coord", "RVLEdit_SizeFactor"}},
      {-1, bsCoords, {"CheckBox_Coord", "RVLEdit_Coord"}},
  };
  // Both fixtures are reused for all rows, which also checks that changing from one kind to the
  // next leaves no control enabled from before.
  TBlendFixture<TNormalMember> Normal;
  TBlendFixture<TDensityMember> Density;
  // Every kind of the normal form; those without a row enable none of the switched controls.
  for (int Kind = 0; Kind <= 30; ++Kind) {
    // The normal has Facets at 10 and later kinds one higher than the density. Kind 9 stays 9, 10
    // becomes -1, 11 becomes 10 and 30 becomes 29.
    const int DensityKind = Kind == 10 ? -1 : Kind > 10 ? Kind - 1 : Kind;
    std::vector<const TEnabledCase *> Rows;
    // A kind may have several rows, one for each setup; Slope has four.
    for (const TEnabledCase &Case : Cases)
      if (Case.Kind == DensityKind)
        Rows.push_back(&Case);
    // Stands in for a kind without a row and expects an empty set. It lives as long as the loop
    // body, because Rows keeps its address.
    const TEnabledCase None{DensityKind, bsNone, {}};
    if (Rows.empty())
      Rows.push_back(&None);
    for (const TEnabledCase *Row : Rows) {
      SCOPED_TRACE("kind " + std::to_string(Kind) + " setup " + std::to_string(Row->Setup));
      // Only the kind and the setup are read by PrepareBlendCase; the other members are fillers.
      TBlendFieldCase Setup{"", TBlendAction::Click, "", DensityKind, Row->Setup, 0, 0, ""};
      PrepareBlendCase(Normal, Setup);
      std::vector<std::string> Seen;
      for (const std::string &Name : BlendMapSwitchedControls(true))
        if (Normal.Control(Name.c_str())->isEnabled())
          Seen.push_back(Name);
      std::vector<std::string> Expected = Row->On;
      std::sort(Expected.begin(), Expected.end());
      std::sort(Seen.begin(), Seen.end());
      EXPECT_EQ(Seen, Expected);
      // The pattern combo and the bump depth stay enabled; labels follow their fields.
      EXPECT_TRUE(Normal.F().RVLComboBox_Pattern->isEnabled());
      EXPECT_TRUE(Normal.F().RVLEdit_BumpDepth->isEnabled());
      EXPECT_EQ(Normal.F().Label_Exponent->isEnabled(),
                Normal.F().RVLSpinEdit_Exponent->isEnabled());
      EXPECT_EQ(Normal.F().Label_SizeFactor->isEnabled(),
                Normal.F().RVLEdit_SizeFactor->isEnabled());
      EXPECT_EQ(Normal.F().RVLButtonEdit_ImageFile->ButtonEnabled(),
                Normal.F().RVLButtonEdit_ImageFile->isEnabled());
      // Facets does not exist in the density, so that kind is left out. For the rest the same
      // expected names hold in both forms.
      if (DensityKind >= 0) {
        PrepareBlendCase(Density, Setup);
        for (const std::string &Name : BlendMapSwitchedControls(false))
          EXPECT_EQ(Density.Control(Name.c_str())->isEnabled(),
                    std::find(Expected.begin(), Expected.end(), Name) != Expected.end())
              << Name;
      }
    }
  }
  // A switch changed through the form runs the rules at once.
  TBlendFieldCase Fractals{"", TBlendAction::Click, "", Fractal, bsNone, 0, 0, ""};
  PrepareBlendCase(Density, Fractals);
  Density.Click("CheckBox_Magnet");
  EXPECT_TRUE(Density.F().ComboBox_MagnetType->isEnabled());
  EXPECT_FALSE(Density.F().RVLSpinEdit_Exponent->isEnabled());
  Density.Pick("ComboBox_Fractal", 1);
  EXPECT_TRUE(Density.F().RVLEdit_JuliaComplex_Im->isEnabled());
  // Undo reloads: the switches and what they enable come back.
  Density.Host.Undo.Undo(2);
  EXPECT_FALSE(Density.F().CheckBox_Magnet->isChecked());
  EXPECT_TRUE(Density.F().RVLSpinEdit_Exponent->isEnabled());
  EXPECT_FALSE(Density.F().RVLEdit_JuliaComplex_Im->isEnabled());
}

// Item 1 of the pattern list can't be chosen while the body has a colour map, or a slope map for
// the normal. The texture form has no such rule. The test also pins a few captions, counts and
// heights in which the forms differ.
TEST(BlendMapBodyDialog, AverageIsGreyWhileTheMapForbidsItButNeverOnTheTextureForm) {
  TestSupport::RegisterOpticalFactories();
  {
    TBlendFixture<TDensityMember> Fx;
    EXPECT_TRUE(Fx.F().RVLComboBox_Pattern->IsItemEnabled(1));
    Fx.Body->SetColorMap(TestSupport::CreateOptical<PColorMap>(idColorMap));
    // No reload comes between setting the map and this check, so the item's state is asked for
    // when needed and not stored at load time.
    EXPECT_FALSE(Fx.F().RVLComboBox_Pattern->IsItemEnabled(1));
    EXPECT_TRUE(Fx.F().RVLComboBox_Pattern->IsItemEnabled(2));
    Fx.Pick("RVLComboBox_Pattern", 1);
    // The refused pick must also leave the selection where it was.
    EXPECT_EQ(Fx.F().RVLComboBox_Pattern->currentIndex(), 0);
    EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  }
  {
    TBlendFixture<TPigmentMember> Fx;
    Fx.Body->SetColorMap(TestSupport::CreateOptical<PColorMap>(idColorMap));
    EXPECT_FALSE(Fx.F().RVLComboBox_Pattern->IsItemEnabled(1));
  }
  {
    TBlendFixture<TNormalMember> Fx;
    Fx.Body->SetSlopeMap(TestSupport::CreateOptical<PSlopeMap>(idSlopeMap));
    EXPECT_FALSE(Fx.F().RVLComboBox_Pattern->IsItemEnabled(1));
    EXPECT_EQ(Fx.F().RVLComboBox_Pattern->count(), 31);
    EXPECT_EQ(Fx.F().RVLComboBox_Pattern->itemText(10), "Facets");
    EXPECT_EQ(Fx.F().height(), 920);
  }
  {
    TBlendFixture<TTextureMember> Fx;
    // With no callback set, the combo has nothing to grey an item by.
    EXPECT_FALSE(Fx.F().RVLComboBox_Pattern->OnGetEnabledItem);
    EXPECT_TRUE(Fx.F().RVLComboBox_Pattern->IsItemEnabled(1));
    // Captions are compared letter for letter, including the trailing blank of "Wood ", and the
    // texture form has its own wording and its own lowest iteration count, 1 against 0 in the
    // density form.
    EXPECT_EQ(Fx.F().CheckBox_HiLoSlope->text(), "Low/Hight Slope:");
    EXPECT_EQ(Fx.F().RVLComboBox_Pattern->itemText(28), "Wood ");
    EXPECT_EQ(Fx.F().RVLSpinEdit_Iterations->GetMin(), 1);
  }
  TBlendFixture<TDensityMember> Density;
  EXPECT_EQ(Density.F().RVLSpinEdit_Iterations->GetMin(), 0);
  EXPECT_EQ(Density.F().CheckBox_HiLoSlope->text(), "Low/High Slope:");
}

// Checks the step from item index to picture index, first by calling the draw handler on a canvas
// and then through the open list. There are 36 pictures for the normal's 31 items, so the two
// indexes drift apart further down the list.
TEST(BlendMapBodyDialog, ThePatternHintDrawsThePictureOfTheItem) {
  TBlendFixture<TNormalMember> Fx;
  TRVLImageList Pictures(QSize(PatternPictureWidth, PatternPictureHeight));
  LoadPatternPictures(Pictures);
  ASSERT_EQ(Pictures.Count(), 36);
  // Positions 14 and 21 are black.
  for (int Blank : {14, 21}) {
    const QImage Black = Pictures.Images[Blank].pixmap(120, 48).toImage();
    EXPECT_EQ(Black.size(), QSize(120, 48));
    EXPECT_EQ(Black.pixelColor(60, 24), QColor(Qt::black));
  }
  // Paints the hint for one item on a white canvas, so a handler that draws nothing leaves white
  // pixels behind and fails the comparison. Show is passed through for the caller to examine.
  const auto Drawn = [&](int Index, bool &Show) {
    QImage Canvas(120, 48, QImage::Format_RGB888);
    Canvas.fill(Qt::white);
    QPainter Painter(&Canvas);
    Fx.F().RVLComboBox_PatternDrawHint(nullptr, &Painter, Index, Show);
    // The painter has to finish before the canvas is returned.
    Painter.end();
    return Canvas;
  };
  // Starts as true, so that false afterwards can only come from the handler.
  bool Show = true;
  Drawn(5, Show);
  EXPECT_FALSE(Show) << "no pattern image list, no hint";
  Fx.Dialog.PatternImageList = &Pictures;
  // The normal's items: "Bumps" 4 -> 5, "Cells" 5 -> 6, "Facets" 10 -> 12, "Wrinkles" 30 -> 35.
  for (const auto &[Item, Picture] : {std::pair{4, 5}, {5, 6}, {10, 12}, {11, 13}, {30, 35}}) {
    SCOPED_TRACE(Item);
    const QImage Canvas = Drawn(Item, Show);
    EXPECT_TRUE(Show);
    const QImage Expected = Pictures.Images[Picture].pixmap(120, 48).toImage();
    int Differing = 0;
    for (int Y = 0; Y < 48; ++Y)
      for (int X = 0; X < 120; ++X)
        Differing += Canvas.pixelColor(X, Y).rgb() != Expected.pixelColor(X, Y).rgb();
    EXPECT_EQ(Differing, 0) << Canvas.pixelColor(60, 24).name().toStdString() << " "
                            << Expected.pixelColor(60, 24).name().toStdString();
  }
  // The items end at 30, so this one is past the end. Show is still true from the last drawing and
  // must be reset.
  Drawn(31, Show);
  EXPECT_FALSE(Show);
  // Through the open list: the hint window shows the highlighted item's picture.
  TRVLComboBox *Combo = Fx.F().RVLComboBox_Pattern;
  Fx.F().show();
  Combo->showPopup();
  // Sends the signal that moving over item 6 would send; its picture is number 8.
  emit Combo->highlighted(6);
  ASSERT_NE(Combo->HintWindow(), nullptr);
  EXPECT_TRUE(Combo->HintWindow()->isVisible());
  {
    const QImage Grabbed = Combo->HintWindow()->grab().toImage();
    const QImage Expected = Pictures.Images[8].pixmap(120, 48).toImage();
    // The picture starts one pixel in from the window's corner, so its point (60, 24) is found at
    // (61, 25).
    EXPECT_EQ(Grabbed.pixelColor(61, 25), Expected.pixelColor(60, 24));
  }
  Combo->hidePopup();
  // The image list is destroyed before the fixture, so the dialog must not keep its address.
  Fx.Dialog.PatternImageList = nullptr;
}

// Covers the threshold of 0.001 that separates an edit from a retyped value, and its meeting with
// the pattern's own correction. The comparison that counts is between the old value and what the
// pattern finally kept, not what was typed.
TEST(BlendMapBodyDialog, AVectorComponentWithinAThousandthIsNoEditAndLeavesTheBodyAsItWas) {
  TBlendFixture<TDensityMember> Fx;
  auto &P = Fx.Body->Pattern();
  P.SetPattern(PDensityPattern::ptGradient);
  // X is set first, so the vector is not zero while the other two are cleared.
  P.SetGradientX(1);
  P.SetGradientY(0);
  P.SetGradientZ(0);
  Fx.Dialog.Reload();
  Fx.Host.TakeNotices();
  // The same value, and one 0.0005 away: no command, no notice, the body exactly as before.
  for (const char *Typed : {"1", "1.0005", "0.9995"}) {
    SCOPED_TRACE(Typed);
    Fx.Type("RVLEdit_GradientX", Typed);
    EXPECT_EQ(P.GradientX(), 1.0f);
    EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
    EXPECT_TRUE(Fx.Host.TakeNotices().empty());
    // The text goes back to the stored value as well, so "1.0005" does not stay in the control.
    EXPECT_EQ(Fx.Shown("RVLEdit_GradientX"), "1.0");
  }
  // The pattern keeps the vector off zero: 0 typed is kept as 0.001 and shown so; undo gives 1.
  Fx.Type("RVLEdit_GradientX", "0");
  EXPECT_FLOAT_EQ(P.GradientX(), 0.001f);
  EXPECT_EQ(Fx.Shown("RVLEdit_GradientX"), "0.001");
  // The pattern kept 0.001, which is 0.999 away from 1 and so counts as an edit.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(P.GradientX(), 1.0f);
  EXPECT_EQ(Fx.Shown("RVLEdit_GradientX"), "1.0");
  // 0.002 away is an edit.
  Fx.Type("RVLEdit_GradientX", "1.002");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  Fx.Host.Undo.Undo(1);
  // A change that the pattern turns into one within the threshold does not stay in the body:
  // 0.0015 typed down to 0.0005 is kept as 0.001, which is no edit, so 0.0015 comes back.
  P.SetGradientX(0.0015f);
  Fx.Dialog.Reload();
  Fx.Host.TakeNotices();
  Fx.Type("RVLEdit_GradientX", "0.0005");
  // The distance from 0.0015 to the kept 0.001 is 0.0005, below the threshold, and so the old
  // value is written back exactly.
  EXPECT_EQ(P.GradientX(), 0.0015f);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  EXPECT_TRUE(Fx.Host.TakeNotices().empty());
}

// When a pigment is removed, the bodies that refer to it must drop the reference in a way that the
// same undo brings back. Detach acts only if the first argument is the referenced pigment and the
// second is the edited body.
TEST(BlendMapBodyDialog, DetachClearsTheReferenceInsideTheRemovalGroup) {
  TBlendFixture<TTextureMember> Fx;
  Fx.Body->Pattern().SetPattern(PTexturePattern::ptPigmentPattern);
  Fx.Body->SetPigment(Fx.Moss);
  Fx.Dialog.Reload();
  EXPECT_EQ(Fx.Shown("RVLComboBox_Pigment"), "Moss");
  Fx.Host.TakeNotices();
  // Neither an unrelated item nor another pigment is touched.
  Fx.Dialog.Detach(Fx.Moss, nullptr);
  Fx.Dialog.Detach(nullptr, Fx.Body);
  Fx.Dialog.Detach(Fx.Zinc, Fx.Body);
  Fx.Dialog.Detach(Fx.Moss, Fx.Zinc);
  EXPECT_EQ(Fx.Body->Pigment(), Fx.Moss);
  // Commands pushed until FinishGrouping become one entry under this name, so the clearing is
  // undone together with the deletion.
  Fx.Host.Undo.StartGrouping("Delete");
  Fx.Dialog.Detach(Fx.Moss, Fx.Body);
  Fx.Host.Undo.FinishGrouping();
  EXPECT_EQ(Fx.Body->Pigment(), nullptr);
  EXPECT_EQ(Fx.Shown("RVLComboBox_Pigment"), "<<none>>");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  // The group's name is offered for undo, not the name of the command inside it.
  EXPECT_EQ(Fx.Host.NextUndo(), "Delete");
  const std::vector<std::string> Notices = Fx.Host.TakeNotices();
  ASSERT_EQ(Notices.size(), 1u);
  EXPECT_THAT(Notices[0], testing::EndsWith(" types redraw"));
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Body->Pigment(), Fx.Moss);
  EXPECT_EQ(Fx.Shown("RVLComboBox_Pigment"), "Moss");
}

// Three situations in which a command and the visible body don't go together: undo after the
// dialog has moved to another body, an edit in the middle of an undo, and an edit without an undo
// manager.
TEST(BlendMapBodyDialog, UndoOfABodyNoLongerShownAndAPushWhileLocked) {
  TBlendFixture<TDensityMember> Fx;
  PBlendMapDensityBody *Other = TDensityMember::Make(Fx.Scene, "Other");
  Fx.Body->Pattern().SetPattern(PDensityPattern::ptCrackle);
  Fx.Dialog.Reload();
  Fx.Type("RVLEdit_Metric", "5");
  // The command keeps the body it was made for, so moving the dialog on must not redirect the
  // later undo.
  Fx.Dialog.SetEditionTarget(Other);
  const QString OtherMetric = Fx.Shown("RVLEdit_Metric");
  Fx.Host.TakeNotices();
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Body->Pattern().Metric(), 2.0f);
  // The change is announced even though the form shows another body.
  EXPECT_EQ(Fx.Host.TakeNotices().size(), 1u);
  EXPECT_EQ(Fx.Dialog.EditionTarget(), Other);
  EXPECT_EQ(Fx.Shown("RVLEdit_Metric"), OtherMetric);

  // An edit made while the manager runs an undo is undone at once and not recorded.
  struct TReentrant : TRVLCustomUndoRedoManager::TRVLCommand {
    // Lets the test run arbitrary code while the manager is inside Undo, which is where pushing is
    // locked.
    std::function<void()> Action;
    void Restore() override { Action(); }
  };
  Other->Pattern().SetPattern(PDensityPattern::ptCrackle);
  Fx.Dialog.Reload();
  auto *Outer = new TReentrant;
  Outer->Action = [&] { Fx.Type("RVLEdit_Offset", "0.75"); };
  Fx.Host.Undo.PushCommand(Outer);
  // Read before the undo, as the typed 0.75 must leave no trace in the body.
  const float Offset = Other->Pattern().Offset();
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Other->Pattern().Offset(), Offset);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  // Pushing the outer command dropped the undone metric edit, so the one entry left to redo is the
  // outer command itself.
  EXPECT_EQ(Fx.Host.Undo.RedoCount(), 1);

  // Without a manager the change stays and is announced.
  Fx.Dialog.UndoRedoManager = nullptr;
  Fx.Host.TakeNotices();
  Fx.Type("RVLEdit_Offset", "0.25");
  EXPECT_EQ(Other->Pattern().Offset(), 0.25f);
  EXPECT_EQ(Fx.Host.TakeNotices().size(), 1u);
}

// Exterior and interior get different values, 5 and 2, so that controls loaded the wrong way round
// would show.
TEST(BlendMapBodyDialog, LoadingShowsEachValueWhereItsCaptionSays) {
  TBlendFixture<TNormalMember> Fx;
  auto &P = Fx.Body->Pattern();
  P.SetPattern(PNormalPattern::ptFractal);
  P.SetExterior(5);
  P.SetInterior(2);
  P.SetBumpDepth(0.25f);
  // An image name is loaded into its control even though the kind is fractal and the control is
  // disabled.
  P.SetImageFileName("/data/x.png");
  Fx.Dialog.Reload();
  EXPECT_EQ(Fx.F().RVLSpinEdit_Exterior->GetValue(), 5);
  EXPECT_EQ(Fx.F().RVLSpinEdit_Interior->GetValue(), 2);
  EXPECT_EQ(Fx.Shown("RVLEdit_BumpDepth"), "0.25");
  EXPECT_EQ(Fx.Shown("RVLButtonEdit_ImageFile"), "/data/x.png");
  EXPECT_EQ(Fx.Shown("RVLComboBox_Pattern"), "Fractal");
  // Filling the controls must not look like user input: no command, no notice, and the loading
  // flag is down again at the end.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  EXPECT_TRUE(Fx.Host.Notices.empty());
  EXPECT_FALSE(Fx.F().Loading);
}

} // namespace BlendMapBodyDialogTests
} // namespace RVL
