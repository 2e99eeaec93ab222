// The track function dialog on an animated box: the keys it generates and replaces, its clamping
// setters, its error list and line marking, its command's ownership through apply, undo, redo and
// discard, and the settings it remembers, also across two processes.

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Options/RVLRegistryIniFile.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackFunctionDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/tests/RVLTimeLineDialogsTestSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSplitter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace RVL {
namespace {

using TimeLineDialogsTest::TAnimatedBox;
using TimeLineDialogsTest::TRecordingPrompts;
using TimeLineDialogsTest::WhenModal;
using TFunctionForm = TRVLFloatTrackFunctionDialogForm;

// The map iterates in ascending order, so the frames come out sorted and compare directly with the
// literal lists, whatever order the keys were made in.
std::vector<int> FunctionFrames(const std::map<int, double> &Values) {
  std::vector<int> Frames;
  for (const auto &Entry : Values)
    Frames.push_back(Entry.first);
  return Frames;
}

// Types into a number field and commits it as Enter does.
void TypeFunctionField(TRVLEdit *Field, const char *Text) {
  // Setting the text from code sends no key press, so the commit is called explicitly; the
  // clamping checks read the field and the form's value after this call.
  Field->setText(QString::fromLatin1(Text));
  Field->ValidateInput();
}

class FloatTrackFunction : public ::testing::Test {
protected:
  // Wires the dialog as a host program would: an undo buffer, a help context that HelpAndChecks
  // expects back, and a notice handler that counts how often the dialog reports changed keys.
  FloatTrackFunction() {
    Dialog.UndoRedoManager = &Manager;
    Dialog.HelpContext = 200;
    Dialog.OnObjectKeyChange = [this](PObject *Object, PTrack *) {
      EXPECT_NE(nullptr, Object);
      ++Notices;
    };
  }
  // A form bound to the box's track, reading its settings under Key (none when empty).
  std::unique_ptr<TFunctionForm> Open(TAnimatedBox &Box, const std::string &Key = std::string()) {
    // The registry key is set before Execute, so the remembered settings are loaded first and then
    // fitted to this box's scene length. Execute gets -1 and an empty set because it asserts that
    // no key is focused or selected. It does not run a modal loop, so a test can drive the
    // returned form step by step.
    auto Form = std::make_unique<TFunctionForm>(&Dialog);
    Form->SetApplicationRegistryTopKey(Key);
    std::set<int> None;
    Form->Execute(Box.Box, Box.Track(), -1, None);
    return Form;
  }

  // Declared before Dialog, which keeps a plain pointer to it: members are destroyed in reverse
  // order, so the buffer outlives the dialog.
  TRVLUndoRedoManager Manager;
  TRVLFloatTrackDialog Dialog;
  int Notices = 0;
};

TEST_F(FloatTrackFunction, DefaultsFillAnEmptyTrackAsOneUndoableStep) {
  TAnimatedBox Box({});
  Dialog.ApplicationRegistryTopKey = "Software\\Tavrel3D\\Defaults";
  // Queued before ExecuteOn because that call blocks in the modal loop; the zero-delay timer fires
  // inside it. A failed ASSERT returns from this lambda alone, and WhenModal then closes the
  // window, so the test cannot hang here.
  WhenModal([](QWidget *Modal) {
    auto *Form = dynamic_cast<TFunctionForm *>(Modal);
    ASSERT_NE(nullptr, Form);
    EXPECT_EQ("exp(-frame_number/50)*cos(pi*frame_number/2)", Form->SynEdit1->text().toStdString());
    EXPECT_EQ("Catmull-Rom", Form->ComboBox_Interpolation->currentText().toStdString());
    Form->BitBtn1->click();
  });
  std::set<int> None;
  TFunctionForm::ExecuteOn(&Dialog, Box.Box, Box.Track(), -1, None);
  const std::map<int, double> Values = Box.Values();
  // Twenty keys over 0..100 leave 19 steps of 100/19, about 5.263, and each position is cut to a
  // whole frame: step 3 is 15.79 and gives 15, step 4 is 21.05 and gives 21. The last step lands
  // exactly on 100.
  EXPECT_EQ((std::vector<int>{0,  5,  10, 15, 21, 26, 31, 36, 42, 47,
                              52, 57, 63, 68, 73, 78, 84, 89, 94, 100}),
            FunctionFrames(Values));
  for (const auto &[Frame, Value] : Values) {
    SCOPED_TRACE(Frame);
    // Recomputes the default expression with floating division. Frame 26 gives exp(-0.52) * cos(13
    // pi), about -0.5945; whole-number division of 26 by 50 would miss that. The tolerance is
    // needed at odd frames, where the cosine is a rounding residue near zero.
    EXPECT_NEAR(std::exp(-Frame / 50.0) * std::cos(M_PI * Frame / 2.0), Value, 1e-12);
    EXPECT_EQ(PFloatKey::ikCatmullRom, Box.Key(Frame)->InterpolationKind());
  }
  EXPECT_DOUBLE_EQ(1.0, Values.at(0));
  EXPECT_NEAR(0.1353, Values.at(100), 1e-4);
  // An assertion that stops the test, since the description of entry 0 is read next. All twenty
  // keys must form a single command.
  ASSERT_EQ(1, Manager.UndoCount());
  EXPECT_EQ("Undo Edit Keys for " + Box.Caption() + " track of object Crate",
            Manager.GetDescription(0));
  // One notice for the whole batch, not one for each of the twenty keys; it is counted before Undo
  // and Redo run.
  EXPECT_EQ(1, Notices);
  Manager.Undo(1);
  EXPECT_TRUE(Box.Values().empty());
  Manager.Redo(1);
  // Redo must bring back the same values exactly, so the maps are compared without a tolerance.
  EXPECT_EQ(Values, Box.Values());
  Manager.Undo(1);
  // The undone command is discarded with the keys it then owns.
  Manager.Clear();
  EXPECT_TRUE(Box.Values().empty());
}

TEST_F(FloatTrackFunction, ReplacesEveryKeyOfTheRangeAndOnlyThose) {
  TAnimatedBox Box({{3, 7.0}, {50, -2.0}, {150, 4.0}}, 201);
  // The box makes its keys linear, so this one is given another kind; after Undo that shows
  // whether each key got its own kind back.
  Box.Key(50)->SetInterpolationKind(PFloatKey::ikClamp);
  auto Form = Open(Box);
  EXPECT_EQ(0, Form->FirstFrame());
  // The scene has 201 frames, yet the last frame starts at 100. The key at 150 therefore lies
  // outside the range.
  EXPECT_EQ(100, Form->LastFrame());
  Form->SynEdit1->setText(QStringLiteral("frame_number * 2"));
  Form->ComboBox_Interpolation->setCurrentIndex(2);
  // The handler is called directly, with no modal loop to end, so acceptance is read from the
  // form's result.
  Form->BitBtn1Click();
  EXPECT_EQ(QDialog::Accepted, Form->result());
  const std::map<int, double> Values = Box.Values();
  EXPECT_EQ(0, Values.count(3));
  EXPECT_EQ(0, Values.count(50));
  EXPECT_EQ(4.0, Values.at(150));
  // Twenty generated keys plus the untouched one at 150. Keys 3 and 50 are gone although no new
  // key falls on those frames, so the whole range is emptied rather than just overwritten where
  // frames coincide.
  EXPECT_EQ(21, static_cast<int>(Values.size()));
  EXPECT_EQ(200.0, Values.at(100));
  EXPECT_EQ(PFloatKey::ikLinear, Box.Key(100)->InterpolationKind());
  // Undo has to take out the twenty new keys and put the replaced ones back with their values and
  // interpolation kinds.
  Manager.Undo(1);
  EXPECT_EQ((std::map<int, double>{{3, 7.0}, {50, -2.0}, {150, 4.0}}), Box.Values());
  EXPECT_EQ(PFloatKey::ikClamp, Box.Key(50)->InterpolationKind());
  EXPECT_EQ(PFloatKey::ikLinear, Box.Key(3)->InterpolationKind());
}

TEST_F(FloatTrackFunction, AGeneratedTrackSurvivesSavingAndReading) {
  TAnimatedBox Box({{150, 4.0}}, 201);
  auto Form = Open(Box);
  // Five keys fall on 0, 25, 50, 75 and 100; with the box's own key at 150 the track holds six.
  // Frame 50 gets about -0.368, so a negative value also passes through the file.
  TypeFunctionField(Form->RVLEdit_KeyCount, "5");
  Form->ComboBox_Interpolation->setCurrentIndex(1);
  Form->BitBtn1Click();
  const std::map<int, double> Values = Box.Values();
  ASSERT_EQ(6, static_cast<int>(Values.size()));
  PSceneFileRefusal Refusal;
  // Writes the session to bytes and reads them into a second session, so everything checked below
  // comes from the file form and not from the original objects.
  const std::unique_ptr<PSession> Read =
      SceneFileTest::Read(SceneFileTest::FileBytes(*Box.Session), Refusal);
  ASSERT_NE(nullptr, Read);
  auto *Crate = dynamic_cast<PBox *>(Read->Scene()->Children(0));
  ASSERT_NE(nullptr, Crate);
  PTrack *Track = Crate->LengthX().Track();
  ASSERT_NE(nullptr, Track);
  std::vector<int> Frames;
  Track->Sequence()->GetKeys(Frames);
  EXPECT_EQ(FunctionFrames(Values), Frames);
  for (int Frame : Frames) {
    auto *Key = dynamic_cast<PFloatKey *>(Track->Sequence()->GetKey(Frame));
    ASSERT_NE(nullptr, Key);
    // Exact equality: a value rounded on its way through the file would fail here.
    EXPECT_EQ(Values.at(Frame), Key->Value());
    // Index 1 gave the generated keys the clamp kind, while the key at 150 kept the box's linear
    // kind, so both kinds have to survive in one track.
    EXPECT_EQ(Frame == 150 ? PFloatKey::ikLinear : PFloatKey::ikClamp, Key->InterpolationKind());
  }
}

TEST_F(FloatTrackFunction, SpreadsTheKeysOverTheRange) {
  struct TCase {
    const char *First, *Last, *Count;
    std::vector<int> Frames;
  };
  // Two keys are just the ends. Four keys over 10..20 step by 10/3, so 13.33 and 16.67 are cut to
  // 13 and 16. Five keys over 5..9 fill every frame without a duplicate.
  const TCase Cases[] = {
      {"0", "100", "2", {0, 100}},
      {"10", "20", "4", {10, 13, 16, 20}},
      {"5", "9", "5", {5, 6, 7, 8, 9}},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(std::string(Case.First) + ".." + Case.Last);
    TAnimatedBox Box({});
    auto Form = Open(Box);
    TypeFunctionField(Form->RVLEdit_FirstFrame, Case.First);
    TypeFunctionField(Form->RVLEdit_LastFrame, Case.Last);
    // Typed after both frames, because the range limits how many keys fit: 5..9 has room for five.
    TypeFunctionField(Form->RVLEdit_KeyCount, Case.Count);
    Form->ComboBox_Interpolation->setCurrentIndex(1);
    Form->BitBtn1Click();
    EXPECT_EQ(Case.Frames, FunctionFrames(Box.Values()));
    // The last key is checked because it sits on the end of the range and must get the chosen kind
    // like the others.
    EXPECT_EQ(PFloatKey::ikClamp, Box.Key(Case.Frames.back())->InterpolationKind());
  }
}

TEST_F(FloatTrackFunction, FieldsAndSettersClamp) {
  struct TCase {
    int SceneFrames;
    const char *Field; // typed: F first, L last, K key count, I interpolation kind
    const char *Typed;
    int First, Last, Count, Kind;
  };
  // Each row changes one setting and lists all four results, because one clamp can move another.
  // Typing 100 as the first frame gives 99, since it must stay below the last frame 100, and the
  // key count then drops from 20 to 2, the frames in 99..100. The last frame stops at 9999 even in
  // a scene of 20000 frames.
  const TCase Cases[] = {
      {5, "L", "500", 0, 9, 10, 1}, // a scene of 5 frames counts as 10
      {20000, "L", "20000", 0, 9999, 20, 1}, {101, "L", "500", 0, 100, 20, 1},
      {101, "K", "1", 0, 100, 2, 1},         {101, "K", "1000", 0, 100, 101, 1},
      {101, "F", "-4", 0, 100, 20, 1},       {101, "F", "100", 99, 100, 2, 1},
      {101, "F", "12.9", 12, 100, 20, 1},    {101, "I", "0", 0, 100, 20, 1},
      {101, "I", "9", 0, 100, 20, 3},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Field) + " " + Case.Typed + " in " +
                 std::to_string(Case.SceneFrames));
    TAnimatedBox Box({}, Case.SceneFrames);
    auto Form = Open(Box);
    switch (Case.Field[0]) {
    case 'F':
      TypeFunctionField(Form->RVLEdit_FirstFrame, Case.Typed);
      break;
    case 'L':
      TypeFunctionField(Form->RVLEdit_LastFrame, Case.Typed);
      break;
    case 'K':
      TypeFunctionField(Form->RVLEdit_KeyCount, Case.Typed);
      break;
    default:
      // The kind has no number field to type into, so values outside 1..3 are handed to the setter
      // itself: 0 becomes 1 and 9 becomes 3.
      Form->SetInterpolationKind(std::atoi(Case.Typed));
    }
    EXPECT_EQ(Case.First, Form->FirstFrame());
    EXPECT_EQ(Case.Last, Form->LastFrame());
    EXPECT_EQ(Case.Count, Form->KeyCount());
    EXPECT_EQ(Case.Kind, Form->InterpolationKind());
    // Kinds count from 1 and combo box entries from 0.
    EXPECT_EQ(Case.Kind - 1, Form->ComboBox_Interpolation->currentIndex());
    // The fields must show the clamped numbers too, not what was typed, or the user would see
    // settings other than those OK uses.
    EXPECT_EQ(std::to_string(Case.First), Form->RVLEdit_FirstFrame->text().toStdString());
    EXPECT_EQ(std::to_string(Case.Last), Form->RVLEdit_LastFrame->text().toStdString());
    EXPECT_EQ(std::to_string(Case.Count), Form->RVLEdit_KeyCount->text().toStdString());
  }
  // A last frame not above the first becomes the first + 1.
  TAnimatedBox Box({});
  auto Form = Open(Box);
  TypeFunctionField(Form->RVLEdit_FirstFrame, "40");
  TypeFunctionField(Form->RVLEdit_LastFrame, "30");
  EXPECT_EQ(41, Form->LastFrame());
  // The range 40..41 holds two frames, so the default count of 20 shrinks to 2.
  EXPECT_EQ(2, Form->KeyCount());
}

TEST_F(FloatTrackFunction, ListsErrorsAndMarksTheirLine) {
  // Shared by all cases, so each failed OK must leave the key at 20 untouched for the next one.
  TAnimatedBox Box({{20, 1.0}});
  struct TCase {
    const char *Text;
    const char *Message;
    int Marked;
  };
  // The second text puts the division on its second line to tell the reported line from a fixed 1.
  // The third fails from frame 0 on, where the root of -50 is asked for.
  const TCase Cases[] = {
      {"1/0", "float division by zero", 1},
      {"1 +\n(1/0)", "float division by zero", 2},
      {"sqrt(frame_number-50)", "'sqrt()' parameter out of range", 1},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    auto Form = Open(Box);
    // Shown without a modal loop, so that visibility after the failed OK means something and the
    // splitter has real sizes.
    Form->show();
    Form->SynEdit1->setText(QString::fromLatin1(Case.Text));
    Form->BitBtn1Click();
    EXPECT_TRUE(Form->isVisible()) << "the window stays open";
    // One entry, although the same error would occur at many of the twenty frames.
    ASSERT_EQ(1, Form->ListBox1->count());
    EXPECT_EQ(Case.Message, Form->ListBox1->item(0)->text().toStdString());
    // The error pane must have opened far enough to be read. A missing second pane would count as
    // 0 and fail as well.
    EXPECT_GE(Form->Splitter1->sizes().value(1), 30);
    EXPECT_EQ((std::map<int, double>{{20, 1.0}}), Box.Values());
    EXPECT_EQ(0, Manager.UndoCount());
    // Listing an error marks nothing yet; the double click does, and 0 stands for no marked line.
    EXPECT_EQ(0, Form->MarkedLine());
    Form->ListBox1DblClick();
    EXPECT_EQ(Case.Marked, Form->MarkedLine());
    // Marked lines count from 1 and the editor's lines from 0. The result is a bit mask, so any
    // set bit means a marker is present.
    EXPECT_NE(0u, Form->SynEdit1->markersAtLine(Case.Marked - 1));
    bool Special = false;
    QColor Background;
    Form->SynEdit1SpecialLineColors(Case.Marked, Special, Background);
    EXPECT_TRUE(Special);
    EXPECT_EQ(QColor(255, 255, 0), Background);
    // The next edit takes the colour away; a second double click brings it back.
    Form->SynEdit1->insertAt(QStringLiteral(" "), 0, 0);
    EXPECT_EQ(0, Form->MarkedLine());
    EXPECT_EQ(0u, Form->SynEdit1->markersAtLine(Case.Marked - 1));
    Form->ListBox1DblClick();
    EXPECT_EQ(Case.Marked, Form->MarkedLine());
    // Cancel after the failed OK: the keys made by it go with the form.
    Form->BitBtn2->click();
    EXPECT_EQ(mrCancel, Form->result());
  }
  EXPECT_EQ((std::map<int, double>{{20, 1.0}}), Box.Values());
}

TEST_F(FloatTrackFunction, AnErrorBeyondTheLastLineMarksTheLastLine) {
  TAnimatedBox Box({});
  auto Form = Open(Box);
  Form->SynEdit1->setText(QStringLiteral("1\n"));
  Form->MyEvaluatorError(7, "late");
  Form->ListBox1DblClick();
  EXPECT_EQ(Form->SynEdit1->lines(), Form->MarkedLine());
}

TEST_F(FloatTrackFunction, AnOkAfterAnErrorStartsAfresh) {
  TAnimatedBox Box({{10, 3.0}});
  auto Form = Open(Box);
  // With three keys on 0, 50 and 100, frame 0 evaluates to -0.02 and frame 50 divides by zero, so
  // the failure comes after a key value was already computed.
  Form->SynEdit1->setText(QStringLiteral("1/(frame_number-50)"));
  TypeFunctionField(Form->RVLEdit_KeyCount, "3");
  Form->BitBtn1Click();
  EXPECT_EQ(0, Form->ErrorLine());
  Form->SynEdit1->setText(QStringLiteral("frame_number"));
  Form->BitBtn1Click();
  // Back to -1, the value for no error, where the failed run had left 0.
  EXPECT_EQ(-1, Form->ErrorLine());
  EXPECT_EQ(0, Form->ListBox1->count());
  // Only the second run's keys are present; the old key at 10 is replaced and nothing of the
  // failed run remains.
  EXPECT_EQ((std::map<int, double>{{0, 0.0}, {50, 50.0}, {100, 100.0}}), Box.Values());
  // Once the command has been pushed, the form no longer holds it.
  EXPECT_EQ(nullptr, Form->Command());
}

TEST_F(FloatTrackFunction, ARefusedPushLeavesTheTrackAndKeepsTheCommand) {
  TAnimatedBox Box({{10, 3.0}});
  TRecordingPrompts Prompts;
  // A command whose Restore runs a callback, which lets the test act while the buffer is in the
  // middle of an undo and refuses new commands.
  class TOpenDuringUndo : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    explicit TOpenDuringUndo(std::function<void()> Run) : FRun(std::move(Run)) {}
    void Restore() override { FRun(); }
    std::function<void()> FRun;
  };
  Manager.PushCommand(new TOpenDuringUndo([&] {
    auto Form = Open(Box);
    Form->BitBtn1Click();
    // The refused command stays with the form, not applied, so the track still has its original
    // key.
    EXPECT_NE(nullptr, Form->Command());
    EXPECT_FALSE(Form->Command()->Applied);
    EXPECT_EQ((std::map<int, double>{{10, 3.0}}), Box.Values());
  }));
  // Starts the callback above. Prompts is already installed by then, so the refusal is recorded
  // instead of shown.
  Manager.Undo(1);
  EXPECT_EQ((std::vector<std::string>{"Cannot push commands on a locked buffer"}), Prompts.Texts);
  EXPECT_EQ((std::map<int, double>{{10, 3.0}}), Box.Values());
}

TEST_F(FloatTrackFunction, WithoutABufferTheKeysAreMadeAndTheCommandLetGo) {
  TAnimatedBox Box({{10, 3.0}});
  Dialog.UndoRedoManager = nullptr;
  auto Form = Open(Box);
  TypeFunctionField(Form->RVLEdit_KeyCount, "2");
  Form->SynEdit1->setText(QStringLiteral("5"));
  Form->BitBtn1Click();
  // A constant and two keys put 5 on both ends, and the old key at 10 is still removed: the edit
  // works without any undo buffer.
  EXPECT_EQ((std::map<int, double>{{0, 5.0}, {100, 5.0}}), Box.Values());
  EXPECT_EQ(nullptr, Form->Command());
  // The change notice does not depend on the undo buffer either.
  EXPECT_EQ(1, Notices);
}

TEST_F(FloatTrackFunction, HelpAndChecks) {
  TAnimatedBox Box({{10, 3.0}});
  std::vector<int> Contexts;
  Dialog.OnHelpContextCommand = [&](const std::string &File, int Context) {
    EXPECT_EQ("", File);
    Contexts.push_back(Context);
  };
  auto Form = Open(Box);
  Form->BitBtn3->click();
  EXPECT_EQ((std::vector<int>{200}), Contexts);
  std::set<int> Selected{10};
  TFunctionForm Other(&Dialog);
  // Each pair breaks one precondition and keeps the other, so the assertion text shows which check
  // refused the call.
  for (auto [Focused, Keys, Text] : {std::tuple{-1, Selected, "SelectedKeys.empty()"},
                                     std::tuple{10, std::set<int>(), "FocusedKey == -1"}}) {
    try {
      Other.Execute(Box.Box, Box.Track(), Focused, Keys);
      // Reached only if Execute accepted the forbidden arguments.
      ADD_FAILURE() << Text;
    } catch (const EAssertionFailed &Error) {
      EXPECT_NE(std::string::npos, std::string(Error.what()).find(Text));
    }
  }
}

// ---- remembered settings

const char *const FunctionSettingsKey = "Software\\Tavrel3D\\FunctionSettings";
// Lines that repeat and an order that is not alphabetical: both survive.
const char *const FunctionSettingsText = "frame_number\n+ 2 *\nframe_number\n// done";

TEST_F(FloatTrackFunction, RemembersTheExpressionAndSettingsOnlyAfterASuccessfulOk) {
  TAnimatedBox Box({}, 1001);
  const std::string Key = "Software\\Tavrel3D\\FunctionOnce";
  {
    auto Form = Open(Box, Key);
    TypeFunctionField(Form->RVLEdit_LastFrame, "700");
    Form->SynEdit1->setText(QStringLiteral("1/0"));
    Form->BitBtn1Click();
    Form->BitBtn2->click();
  }
  // The failed OK and the Cancel after it must not have created even the section.
  EXPECT_FALSE(TRVLRegistryIniFile(Key).SectionExists("Float Function Dialog"));
  {
    auto Form = Open(Box, Key);
    // The last frame goes first: with it still at 100, typing 150 as the first frame would be
    // clamped to 99.
    TypeFunctionField(Form->RVLEdit_LastFrame, "700");
    TypeFunctionField(Form->RVLEdit_FirstFrame, "150");
    TypeFunctionField(Form->RVLEdit_KeyCount, "6");
    Form->SetInterpolationKind(TFunctionForm::fiLinear);
    Form->SynEdit1->setText(QString::fromLatin1(FunctionSettingsText));
    Form->BitBtn1Click();
  }
  const TRVLRegistryIniFile Ini(Key);
  // The default of -1 lies outside the valid settings, so a missing entry cannot pass for a stored
  // one.
  EXPECT_EQ(150, Ini.ReadInteger("Float Function Dialog", "First Frame", -1));
  EXPECT_EQ(700, Ini.ReadInteger("Float Function Dialog", "Last Frame", -1));
  EXPECT_EQ(6, Ini.ReadInteger("Float Function Dialog", "Key Count", -1));
  EXPECT_EQ(3, Ini.ReadInteger("Float Function Dialog", "Interpolation", -1));
  // Lines are stored from Line0, so Line2 is the third line, which repeats the first and must not
  // be dropped as a duplicate.
  EXPECT_EQ("frame_number", Ini.ReadString("Float Function", "Line2", ""));
  // Read back before the scene's length is known: first and last frame capped at 99 and 100.
  TAnimatedBox Short({}, 101);
  // Execute is not called, so no scene length is known. The stored 150 and 700 become 99 and 100,
  // and the count of 6 falls to the 2 frames left.
  TFunctionForm Form(&Dialog);
  Form.SetApplicationRegistryTopKey(Key);
  EXPECT_EQ(FunctionSettingsText, Form.SynEdit1->text().toStdString());
  EXPECT_EQ(99, Form.FirstFrame());
  EXPECT_EQ(100, Form.LastFrame());
  EXPECT_EQ(2, Form.KeyCount());
  EXPECT_EQ(TFunctionForm::fiLinear, Form.InterpolationKind());
  // A shorter expression written later leaves no line of the longer one behind.
  {
    auto Again = Open(Short, Key);
    Again->SynEdit1->setText(QStringLiteral("7"));
    Again->BitBtn1Click();
  }
  TFunctionForm Later(&Dialog);
  Later.SetApplicationRegistryTopKey(Key);
  // The stored expression had four lines; any leftover one would be appended to this text.
  EXPECT_EQ("7", Later.SynEdit1->text().toStdString());
}

TEST_F(FloatTrackFunction, StoredSettingsAreClamped) {
  const std::string Key = "Software\\Tavrel3D\\FunctionClamped";
  // The values are written before the form opens, because it loads them when it is given the key.
  const TRVLRegistryIniFile Ini(Key);
  Ini.WriteInteger("Float Function Dialog", "First Frame", -50);
  Ini.WriteInteger("Float Function Dialog", "Last Frame", 2000000000);
  Ini.WriteInteger("Float Function Dialog", "Key Count", -7);
  Ini.WriteInteger("Float Function Dialog", "Interpolation", 200);
  Ini.WriteString("Float Function", "Line0", std::string("\x01\xff(", 3));
  TAnimatedBox Box({});
  auto Form = Open(Box, Key);
  EXPECT_EQ(0, Form->FirstFrame());
  EXPECT_EQ(100, Form->LastFrame());
  EXPECT_EQ(2, Form->KeyCount());
  EXPECT_EQ(TFunctionForm::fiLinear, Form->InterpolationKind());
  // Whatever the bytes, OK gives keys or a listed error.
  Form->BitBtn1Click();
  // The stored bytes do not form a valid expression, so this OK ends in the listed error and makes
  // no keys.
  EXPECT_EQ(1, Form->ListBox1->count());
  EXPECT_TRUE(Box.Values().empty());
}

TEST_F(FloatTrackFunction, SettingsWrittenByOneProcessAreReadByAnother) {
  TAnimatedBox Box({}, 1001);
  {
    auto Form = Open(Box, FunctionSettingsKey);
    TypeFunctionField(Form->RVLEdit_FirstFrame, "30");
    TypeFunctionField(Form->RVLEdit_LastFrame, "60");
    TypeFunctionField(Form->RVLEdit_KeyCount, "7");
    Form->SetInterpolationKind(TFunctionForm::fiClamp);
    Form->SynEdit1->setText(QString::fromLatin1(FunctionSettingsText));
    Form->BitBtn1Click();
    // Seven keys over 30..60 are five frames apart. The test stops here if they are missing, since
    // settings are stored only after a successful OK.
    ASSERT_EQ(7, static_cast<int>(Box.Values().size()));
  }
  QProcess Reader;
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  // This process's HOME is already the run's own folder. Without the variable the child's main
  // would make a fresh home and find no settings.
  Environment.insert(QStringLiteral("TAVREL_TIME_LINE_DIALOGS_HOME"), qEnvironmentVariable("HOME"));
  Environment.insert(QStringLiteral("TAVREL_FUNCTION_SETTINGS_READER"), QStringLiteral("1"));
  // Inherited sharding variables could assign the child's single test to another shard, and it
  // would then run nothing.
  Environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  Environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  Reader.setProcessEnvironment(Environment);
  Reader.setProcessChannelMode(QProcess::MergedChannels);
  Reader.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=FloatTrackFunctionSettingsReader.*")});
  ASSERT_TRUE(Reader.waitForFinished(120000));
  const std::string Output = Reader.readAll().toStdString();
  EXPECT_EQ(0, Reader.exitCode()) << Output;
  // An exit code of 0 also comes from a run that matched or executed no test, so the output must
  // show one passed test and no skipped one.
  EXPECT_NE(std::string::npos, Output.find("[  PASSED  ] 1 test")) << Output;
  EXPECT_EQ(std::string::npos, Output.find("SKIPPED")) << Output;
}

// The second process of the test above; skipped when run on its own.
TEST(FloatTrackFunctionSettingsReader, ReadsWhatTheOtherProcessWrote) {
  // The parent sets this variable; a normal run of the whole program lacks the stored settings and
  // skips.
  if (qEnvironmentVariable("TAVREL_FUNCTION_SETTINGS_READER") != QStringLiteral("1"))
    GTEST_SKIP() << "run by SettingsWrittenByOneProcessAreReadByAnother";
  TAnimatedBox Box({}, 1001);
  TRVLFloatTrackDialog Dialog;
  TFunctionForm Form(&Dialog);
  Form.SetApplicationRegistryTopKey(FunctionSettingsKey);
  std::set<int> None;
  // Applies the scene length after the settings were loaded. The range 30..60 fits below the cap
  // of 100 used until then, so it arrives unchanged.
  Form.Execute(Box.Box, Box.Track(), -1, None);
  EXPECT_EQ(FunctionSettingsText, Form.SynEdit1->text().toStdString());
  EXPECT_EQ(30, Form.FirstFrame());
  EXPECT_EQ(60, Form.LastFrame());
  EXPECT_EQ(7, Form.KeyCount());
  EXPECT_EQ(TFunctionForm::fiClamp, Form.InterpolationKind());
  EXPECT_EQ(1, Form.ComboBox_Interpolation->currentIndex());
}

} // namespace
} // namespace RVL
