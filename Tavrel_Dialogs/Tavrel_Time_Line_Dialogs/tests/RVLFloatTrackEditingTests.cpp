/*
 * Drives a float track dialog through drags and verbs on the fade distance keys of a light, and
 * checks the keys, the undo buffer, the change notices and the prompts that result. A drag is one
 * StartEditing, then DoOnEditing for mouse points, then one FinishEditing, where true cancels and
 * false commits. DoOnEditing returns the frames moved since the previous call, not since the
 * start, and a cancel returns the frames that lead back. The dialog gets an undo buffer only in
 * tests that set UndoRedoManager; in the others a committed drag cannot be undone. The last test
 * sends dragged keys through a scene file.
 */
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Records what the dialog tells the user.
class TFloatTrackEditPrompts : public TRVLPromptService {
public:
  // Installs itself as the prompt service and keeps the one it replaces. Texts is declared before
  // FFormer, so it is already constructed when the service is switched.
  TFloatTrackEditPrompts() : FFormer(SetPromptService(this)) {}
  // Puts the former service back, so later tests in the same program do not reach a destroyed
  // object.
  ~TFloatTrackEditPrompts() override { SetPromptService(FFormer); }
  // Answers at once with mrOk instead of waiting for a user, so a test that provokes a message
  // runs on and can compare Texts afterwards.
  int Show(const TRVLPrompt &Prompt) override {
    Texts.push_back(Prompt.Text);
    return mrOk;
  }
  std::vector<std::string> Texts;

private:
  // The service found at construction; it is only held here to be reinstalled.
  TRVLPromptService *FFormer;
};

// A command that runs a step when undone or redone: the undo buffer is locked meanwhile.
class TFloatTrackHookCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  explicit TFloatTrackHookCommand(std::function<void()> Step) : FStep(std::move(Step)) {}
  // Runs inside Undo or Redo, which lets a test call the dialog at a moment when pushing a command
  // is refused.
  void Restore() override { FStep(); }

private:
  std::function<void()> FStep;
};

// A light whose fade distance is animated by a float track that names the dialog as its own. The
// row lies at (30, 20), 40 pixels high; with keys between 0 and 2 its extents are 3 and -1, so a
// value v lies at y = 20 + (3 - v) * 10.
class FloatTrackEditing : public ::testing::Test {
protected:
  void SetUp() override {
    // One registry for the whole test program, shared with the other time-line dialog tests.
    SceneFileTest::InstallFactories();
    // The factory receives the address of Dialog, so Dialog has to outlive it; the declaration
    // order of the members sees to that.
    Factory = std::make_unique<PTemplateTrackFactory<PFloatTrack>>(
        PTrackInterfaceInfoInitStruct{100, &Dialog, nullptr, nullptr});
    Owned.reset(dynamic_cast<PLight *>(PFactories::Factories().ModelFactories().Create(idLight)));
    Light = Owned.get();
    Light->SetName("Lamp");
    // Track and Light stay plain pointers for the tests' use; the light itself is held by Owned
    // until a test hands it on.
    Track = Factory->Create();
    Light->FadeDistance().SetTrack(Track);
    // The sequence starts without keys, so each test lays down its own with Key before it starts a
    // drag.
    Track->SetSequence(new PFloatSequence());
    Dialog.HelpContext = 200;
    // Counts the notices and checks that each names this light and this track. Tests compare the
    // count to tell which actions raise a notice and which do not.
    Dialog.OnObjectKeyChange = [this](PObject *Object, PTrack *Changed) {
      EXPECT_EQ(Object, Light);
      EXPECT_EQ(Changed, Track);
      ++Notices;
    };
  }
  // Every test must end its drag, by commit or cancel, or it fails here.
  void TearDown() override { EXPECT_FALSE(Dialog.IsEditing()); }

  // Sets the value through the light's parameter, which leaves a key on that frame, and then gives
  // this key its kind. The order matters: KeyAt has no key to return before the value is set.
  void Key(int Frame, double Value, PFloatKey::Interpolation_Kind Kind = PFloatKey::ikLinear) {
    Light->FadeDistance().SetValue(Value, Frame);
    KeyAt(Frame)->SetInterpolationKind(Kind);
  }
  // Callers pass a frame that holds a float key and use the result without a null check; the cast
  // gives null for a key of another class.
  PFloatKey *KeyAt(int Frame) const {
    return dynamic_cast<PFloatKey *>(Track->Sequence()->GetKey(Frame));
  }
  // Returns a copy of the frames and values, so a caller may remove or move keys while it walks
  // the result.
  std::map<int, double> Keys() const {
    std::vector<int> Frames;
    Track->Sequence()->GetKeys(Frames);
    std::map<int, double> Result;
    for (const int Frame : Frames)
      Result[Frame] = KeyAt(Frame)->Value();
    return Result;
  }
  // The inverse of the painted scale for extents 3 and -1: At(10, 2.5) is x = 30 + 70 = 100 and y
  // = 20 + 5 = 25. Rounding keeps a product such as 7.9999 from losing a pixel. It does not fit
  // keys whose extents differ.
  QPoint At(int Frame, double Value) const {
    return QPoint(Row.x() + 7 * Frame, Row.y() + static_cast<int>(std::lround((3 - Value) * 10)));
  }
  std::string Caption() const { return Light->FadeDistance().Interface().Caption(); }

  // Members are destroyed in reverse order: prompts and undo buffer first, then the light, then
  // the factory, and the dialog last. Moving Dialog below Factory or Owned would destroy it while
  // they may still refer to it.
  TRVLFloatTrackDialog Dialog;
  std::unique_ptr<PTemplateTrackFactory<PFloatTrack>> Factory;
  std::unique_ptr<PLight> Owned;
  PLight *Light = nullptr;
  PFloatTrack *Track = nullptr;
  TRVLUndoRedoManager Undo;
  TFloatTrackEditPrompts Prompts;
  // 700 pixels at 7 per frame show 100 frames, more than the 20 or 30 the drags allow. The limit
  // on the right therefore comes from the frame count passed to StartEditing, not from the row's
  // edge.
  const QRect Row{30, 20, 700, 40};
  int Notices = 0;
};

// Equal sizes plus the presence of each expected frame prove that the frame sets are the same. A
// failed ASSERT leaves only this helper, so the calling test carries on.
void FloatTrackExpectKeys(const std::map<int, double> &Expected,
                          const std::map<int, double> &Actual) {
  ASSERT_EQ(Expected.size(), Actual.size());
  for (const auto &[Frame, Value] : Expected) {
    SCOPED_TRACE(Frame);
    ASSERT_EQ(1u, Actual.count(Frame));
    // Dragged values come from pixel arithmetic and added offsets, hence the tolerance.
    EXPECT_NEAR(Value, Actual.at(Frame), 1e-9);
  }
}

TEST_F(FloatTrackEditing, DragsFollowTheMouseAsFarAsTheKeysMayGo) {
  struct TMove {
    QPoint Point;
    // The step made by this one move. In the third case the first move wants 3 frames but frame 8
    // is taken, so it gives 2 (frame 7); the second reaches frame 9 and gives 2 again.
    int Shift;
  };
  struct TCase {
    const char *Name;
    std::map<int, double> Before;
    std::set<int> Selected;
    // The key under the mouse. It takes the mouse's frame and height, and the other selected keys
    // get the same frame shift and value offset: in the vertical case the pressed key goes from 2
    // to 2.5, so the other goes from 0 to 0.5.
    int Pressed;
    std::vector<TMove> Moves;
    std::map<int, double> After;
  };
  // With 20 frames the last is 19, so the point far to the right moves the key from 5 to 19, a
  // shift of 14. In the limit case both keys end at exactly 20000000 although they began 2 apart,
  // so the limit holds for each key by itself.
  const std::vector<TCase> Cases{
      // -8, -7 and -6 would put the key of frame 5 before frame 0.
      {"block stops at frame 0",
       {{5, 0}, {10, 2}},
       {5, 10},
       10,
       {{At(2, 2), -5}},
       {{0, 0}, {5, 2}}},
      {"jumps over a key that stays",
       {{5, 0}, {8, 2}},
       {5},
       5,
       {{At(10, 0), 5}},
       {{8, 2}, {10, 0}}},
      {"stops before a key that stays, then passes it",
       {{5, 0}, {8, 2}},
       {5},
       5,
       {{At(8, 0), 2}, {At(9, 0), 2}},
       {{8, 2}, {9, 0}}},
      {"left of the row", {{5, 0}, {10, 2}}, {5}, 5, {{QPoint(-500, 50), -5}}, {{0, 0}, {10, 2}}},
      {"right of the last frame",
       {{5, 0}, {10, 2}},
       {5},
       5,
       {{QPoint(5000, 50), 14}},
       {{10, 2}, {19, 0}}},
      {"vertical only: one offset for all",
       {{5, 0}, {10, 2}},
       {5, 10},
       10,
       {{At(10, 2.5), 0}},
       {{5, 0.5}, {10, 2.5}}},
      // Values follow the latest height, never accumulate.
      {"values from the latest height",
       {{5, 0}, {10, 2}},
       {10},
       10,
       {{At(11, 2.5), 1}, {At(12, 1), 1}},
       {{5, 0}, {12, 1}}},
      {"values stop at the kernel's limit",
       {{5, 0}, {10, 2}},
       {5, 10},
       10,
       {{QPoint(100, -1000000000), 0}},
       {{5, 20000000}, {10, 20000000}}},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    for (const auto &Entry : Keys()) {
      // The pointer is taken before the removal, and the key is deleted at the end of the pass,
      // when the sequence no longer holds it.
      std::unique_ptr<PKey> Gone(KeyAt(Entry.first));
      Track->Sequence()->RemoveKeyFromFrame(Entry.first);
    }
    for (const auto &[Frame, Value] : Case.Before)
      Key(Frame, Value);
    // StartEditing wants a pointer to a set it could change, while the case is const. The copy
    // lives until the drag is finished.
    std::set<int> Selected = Case.Selected;
    Dialog.StartEditing(Light, Track, Case.Pressed, &Selected, 20);
    ASSERT_TRUE(Dialog.IsEditing(Track));
    for (const TMove &Move : Case.Moves)
      EXPECT_EQ(Move.Shift, Dialog.DoOnEditing(Move.Point, Row));
    FloatTrackExpectKeys(Case.After, Keys());
    // A commit returns 0, since the keys stay where the last move left them.
    EXPECT_EQ(0, Dialog.FinishEditing(false));
    EXPECT_FALSE(Dialog.IsEditing());
  }
  EXPECT_EQ(0, Notices) << "a drag itself raises no notice";
}

// The hit test and the drag must round columns to the same frame; otherwise a press near the edge
// of a key would shift it without any sideways movement.
TEST_F(FloatTrackEditing, AKeyPressedAnywhereTheHitTestGrabsItStaysOnItsFrame) {
  Key(5, 0);
  Key(10, 2);
  // The key of frame 10 spans the columns 101 to 105; the hit test grabs it from 97 to 103.
  for (const int X : {97, 98, 99, 103}) {
    SCOPED_TRACE(X);
    ASSERT_EQ(10, Dialog.GetKeyOnPoint(Track, Row, QPoint(X, 31), 20));
    std::set<int> Selected{10};
    Dialog.StartEditing(Light, Track, 10, &Selected, 20);
    // A purely vertical move keeps the frame.
    EXPECT_EQ(0, Dialog.DoOnEditing(QPoint(X, 25), Row));
    FloatTrackExpectKeys({{5, 0}, {10, 2.5}}, Keys());
    // Cancelling resets the value to 2, so the next column starts from the same keys and row 31
    // hits again. The frame never changed, so the way back is 0.
    EXPECT_EQ(0, Dialog.FinishEditing(true));
  }
  FloatTrackExpectKeys({{5, 0}, {10, 2}}, Keys());
  // Past half a frame the key moves.
  std::set<int> Selected{10};
  // Frame 10 lies at column 100. Column 103 is 3/7 of a frame away and rounds to 0, 104 is 4/7 and
  // rounds to 1, and 96 rounds to -1, which is -2 from the place before. The cancel then returns
  // 1, from -1 back to 0.
  Dialog.StartEditing(Light, Track, 10, &Selected, 20);
  EXPECT_EQ(0, Dialog.DoOnEditing(QPoint(103, 30), Row));
  EXPECT_EQ(1, Dialog.DoOnEditing(QPoint(104, 30), Row));
  EXPECT_EQ(-2, Dialog.DoOnEditing(QPoint(96, 30), Row));
  EXPECT_EQ(1, Dialog.FinishEditing(true));
}

TEST_F(FloatTrackEditing, GrabbingAboveTheKeyOffsetsTheValueAtOnce) {
  Key(5, 0);
  Key(10, 2);
  // The key's value lies at y 30; the hit test takes it up to y 28.
  ASSERT_EQ(10, Dialog.GetKeyOnPoint(Track, Row, QPoint(100, 28), 20));
  std::set<int> Selected{10};
  Dialog.StartEditing(Light, Track, 10, &Selected, 20);
  // Row 28 reads as 3 - 8 / 10 = 2.2. The distance between the grabbed point and the key's centre
  // is not subtracted, so the key takes the mouse's own height.
  EXPECT_EQ(2, Dialog.DoOnEditing(QPoint(100 + 14, 28), Row));
  FloatTrackExpectKeys({{5, 0}, {12, 2.2}}, Keys());
  Dialog.FinishEditing(false);
}

TEST_F(FloatTrackEditing, CancelPutsEveryKeyBackOnTheSameKeyObjects) {
  Key(5, 0, PFloatKey::ikClamp);
  Key(10, 2, PFloatKey::ikClamp);
  Key(15, 1);
  // Taken before the drag, to show later that keys are moved and not replaced. That is how their
  // kinds survive.
  PFloatKey *Five = KeyAt(5);
  PFloatKey *Ten = KeyAt(10);
  std::set<int> Selected{5, 10};
  Dialog.StartEditing(Light, Track, 10, &Selected, 20);
  // The pressed key goes from 10 to 7 and from value 2 to 1, so the key of frame 5 lands on 2 with
  // 0 - 1 = -1. Frame 15 is not selected and stays.
  EXPECT_EQ(-3, Dialog.DoOnEditing(At(7, 1), Row));
  FloatTrackExpectKeys({{2, -1}, {7, 1}, {15, 1}}, Keys());
  // The same keys moved, with their kinds.
  EXPECT_EQ(Five, KeyAt(2));
  EXPECT_EQ(Ten, KeyAt(7));
  EXPECT_EQ(PFloatKey::ikClamp, KeyAt(2)->InterpolationKind());
  EXPECT_EQ(3, Dialog.FinishEditing(true));
  FloatTrackExpectKeys({{5, 0}, {10, 2}, {15, 1}}, Keys());
  EXPECT_EQ(Five, KeyAt(5));
  EXPECT_EQ(Ten, KeyAt(10));
  EXPECT_EQ(0, Undo.UndoCount()) << "a cancel records nothing";
  // The cancel has ended the drag, so neither a second finish nor another move is accepted.
  EXPECT_THROW(Dialog.FinishEditing(true), EAssertionFailed);
  EXPECT_THROW(Dialog.DoOnEditing(At(7, 1), Row), EAssertionFailed);
}

TEST_F(FloatTrackEditing, ACommittedDragIsUndoneAndRedoneAsAWhole) {
  Key(5, 0, PFloatKey::ikClamp);
  Key(10, 2);
  Key(15, 1);
  Dialog.UndoRedoManager = &Undo;
  std::set<int> Selected{5, 10};
  Dialog.StartEditing(Light, Track, 10, &Selected, 20);
  // A shift of 3 puts the block on 8 and 13. The next move asks for 6 in all, 11 and 16, and
  // neither is the occupied frame 15, so the call returns the remaining 3.
  EXPECT_EQ(3, Dialog.DoOnEditing(At(13, 2), Row));
  EXPECT_EQ(3, Dialog.DoOnEditing(At(16, 1.5), Row)) << "jumps over frame 15";
  EXPECT_EQ(0, Dialog.FinishEditing(false));
  const std::map<int, double> Dragged{{11, -0.5}, {15, 1}, {16, 1.5}};
  FloatTrackExpectKeys(Dragged, Keys());
  // Two moves make a single command, since only FinishEditing pushes.
  ASSERT_EQ(1, Undo.UndoCount());
  EXPECT_EQ("Undo Edit Keys for " + Caption() + " track of object " + Light->Interface().Caption(),
            Undo.GetDescription(0));
  // The commit raises no notice, but each Undo and Redo does: the three calls below bring the
  // count to 3.
  EXPECT_EQ(0, Notices);

  Undo.Undo(1);
  FloatTrackExpectKeys({{5, 0}, {10, 2}, {15, 1}}, Keys());
  EXPECT_EQ(PFloatKey::ikClamp, KeyAt(5)->InterpolationKind());
  Undo.Redo(1);
  FloatTrackExpectKeys(Dragged, Keys());
  EXPECT_EQ(PFloatKey::ikClamp, KeyAt(11)->InterpolationKind());
  Undo.Undo(1);
  FloatTrackExpectKeys({{5, 0}, {10, 2}, {15, 1}}, Keys());
  EXPECT_EQ(3, Notices);

  // One key, and a drag that changes nothing, still make a command.
  Selected = {15};
  Dialog.StartEditing(Light, Track, 15, &Selected, 20);
  EXPECT_EQ(0, Dialog.FinishEditing(false));
  // The earlier command was undone, so nothing was left to undo before this push; the count of 1
  // is the new command alone.
  ASSERT_EQ(1, Undo.UndoCount());
  EXPECT_EQ("Undo Edit Key for " + Caption() + " track of object " + Light->Interface().Caption(),
            Undo.GetDescription(0));
}

// No optical animates a parameter yet: an optical's drag is run on the light's track, with the
// optical as the owner that notices and the description name.
TEST_F(FloatTrackEditing, AnOpticalsDragIsUndoneWithTheOpticalsNotices) {
  Key(5, 0);
  Key(10, 2);
  // Finish only stands as the owner in this test; the keys that move still belong to the light's
  // track.
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(idFinish));
  auto *Finish = dynamic_cast<POptical *>(Made.get());
  ASSERT_NE(Finish, nullptr);
  int OpticalNotices = 0;
  Dialog.OnOpticalKeyChange = [&](POptical *Optical, PTrack *Changed) {
    EXPECT_EQ(Optical, Finish);
    EXPECT_EQ(Changed, Track);
    ++OpticalNotices;
  };
  Dialog.UndoRedoManager = &Undo;
  std::set<int> Selected{10};
  Dialog.StartEditing(Finish, Track, 10, &Selected, 20);
  EXPECT_TRUE(Dialog.IsEditing(Track));
  EXPECT_EQ(-2, Dialog.DoOnEditing(At(8, 1), Row));
  EXPECT_EQ(0, Dialog.FinishEditing(false));
  EXPECT_EQ("Undo Edit Key for " + Caption() + " track of object " + Finish->Interface().Caption(),
            Undo.GetDescription(0));
  Undo.Undo(1);
  FloatTrackExpectKeys({{5, 0}, {10, 2}}, Keys());
  Undo.Redo(1);
  FloatTrackExpectKeys({{5, 0}, {8, 1}}, Keys());
  // One notice for the undo and one for the redo, all through the optical's handler; the object's
  // handler stays silent.
  EXPECT_EQ(2, OpticalNotices);
  EXPECT_EQ(0, Notices);
  // Optical tracks carry out no verbs.
  std::set<int> Eight{8};
  // Ignored without an exception, unlike an unknown verb on an object's track, which throws.
  Dialog.ExecuteVerb(Finish, Track, "Interpolation.Clamp", 8, Eight);
  EXPECT_EQ(PFloatKey::ikLinear, KeyAt(8)->InterpolationKind());
}

TEST_F(FloatTrackEditing, WithoutAnUndoBufferTheDragStays) {
  Key(5, 0);
  Key(10, 2);
  std::set<int> Selected{10};
  Dialog.StartEditing(Light, Track, 10, &Selected, 20);
  Dialog.DoOnEditing(At(12, 1), Row);
  EXPECT_EQ(0, Dialog.FinishEditing(false));
  FloatTrackExpectKeys({{5, 0}, {12, 1}}, Keys());
}

TEST_F(FloatTrackEditing, WhileDraggingTheRowKeepsTheScaleOfTheStart) {
  Key(5, 0);
  Key(10, 2);
  // Draws onto an image large enough to hold the row at its offset. Draw takes the rectangle by
  // non-const reference, so the const Row is copied first.
  const auto Picture = [this] {
    QImage Image(800, 80, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Canvas(&Image);
    QRect Rect = Row;
    std::set<int> Keys{10};
    Dialog.Draw(&Canvas, Rect, Track, 20, true, &Keys);
    return Image;
  };
  const QImage Before = Picture();
  std::set<int> Selected{10};
  Dialog.StartEditing(Light, Track, 10, &Selected, 20);
  // Value 8, far above the frozen upper extent 3: the key lies above the row.
  Dialog.DoOnEditing(QPoint(100, -30), Row);
  FloatTrackExpectKeys({{5, 0}, {10, 8}}, Keys());
  const QImage During = Picture();
  const QFontMetrics Metrics{QFont()};
  // Compares only the box of the upper label at the row's top left. If the extents followed the
  // dragged key, the label would read 9 instead of 3 and pixels would differ.
  for (int Y = 20; Y < 20 + Metrics.height(); ++Y)
    for (int X = 30; X < 30 + Metrics.horizontalAdvance("3"); ++X)
      ASSERT_EQ(Before.pixelColor(X, Y), During.pixelColor(X, Y)) << X << "," << Y;
  // Value 8 in the frozen scale lies at 20 + (3 - 8) * 10 = -30, so the key can still be hit
  // outside the row.
  EXPECT_EQ(10, Dialog.GetKeyOnPoint(Track, Row, QPoint(100, -29), 20));
  // In the scale of the keys as they stand (9 .. -1) the key would lie at row 25.
  EXPECT_EQ(-1, Dialog.GetKeyOnPoint(Track, Row, QPoint(100, 25), 20));
  Dialog.FinishEditing(true);
  // After the drag the extents are taken from the keys again; with the old values back they are 3
  // and -1, and the key is at row 30.
  EXPECT_EQ(10, Dialog.GetKeyOnPoint(Track, Row, QPoint(100, 31), 20));
}

TEST_F(FloatTrackEditing, StartingChecksItsArgumentsAndAFailedStartLeavesTheDialogIdle) {
  Key(5, 0);
  std::set<int> None;
  std::set<int> Missing{6};
  std::set<int> Five{5};
  EXPECT_THROW(Dialog.StartEditing(Light, Track, 5, nullptr, 20), EAssertionFailed);
  EXPECT_THROW(Dialog.StartEditing(Light, Track, 5, &None, 20), EAssertionFailed);
  // The cast picks the overload for objects; a bare nullptr would fit the one for opticals as
  // well.
  EXPECT_THROW(Dialog.StartEditing(static_cast<PObject *>(nullptr), Track, 5, &Five, 20),
               EAssertionFailed);
  // A selected frame without a key, a pressed frame without a key, no frames at all.
  EXPECT_THROW(Dialog.StartEditing(Light, Track, 5, &Missing, 20), EAssertionFailed);
  // The idle state is checked after each failure, because a start that failed halfway would
  // otherwise block the next one.
  EXPECT_FALSE(Dialog.IsEditing());
  EXPECT_THROW(Dialog.StartEditing(Light, Track, 6, &Five, 20), EAssertionFailed);
  EXPECT_FALSE(Dialog.IsEditing());
  EXPECT_THROW(Dialog.StartEditing(Light, Track, 5, &Five, 0), EAssertionFailed);
  EXPECT_FALSE(Dialog.IsEditing());
  Dialog.StartEditing(Light, Track, 5, &Five, 20);
  // A second start is refused while a drag runs, and the running drag survives it: the cancel
  // below still succeeds.
  EXPECT_THROW(Dialog.StartEditing(Light, Track, 5, &Five, 20), EAssertionFailed);
  Dialog.FinishEditing(true);
}

TEST_F(FloatTrackEditing, ARefusedPushTakesTheChangeBackAndTellsTheUser) {
  Key(5, 0);
  Key(10, 2, PFloatKey::ikClamp);
  Dialog.UndoRedoManager = &Undo;
  // The buffer is locked while it runs a command's Restore.
  Undo.PushCommand(new TFloatTrackHookCommand([this] {
    std::set<int> Selected{10};
    Dialog.StartEditing(Light, Track, 10, &Selected, 20);
    Dialog.DoOnEditing(At(12, 1), Row);
    // The commit cannot push, so the dialog restores the keys itself and shows the refusal as a
    // prompt rather than letting the exception out into the running Undo.
    EXPECT_NO_THROW(Dialog.FinishEditing(false));
    FloatTrackExpectKeys({{5, 0}, {10, 2}}, Keys());
    std::set<int> Both{5, 10};
    // A verb meets the same refusal and also puts the former kind back, which is Clamp on frame
    // 10.
    EXPECT_NO_THROW(Dialog.ExecuteVerb(Light, Track, "Interpolation.Linear", -1, Both));
    EXPECT_EQ(PFloatKey::ikClamp, KeyAt(10)->InterpolationKind());
  }));
  Undo.Undo(1);
  // Only the hook command has moved, from undo to redo; neither the drag nor the verb left a
  // command.
  EXPECT_EQ(0, Undo.UndoCount());
  EXPECT_EQ(1, Undo.RedoCount());
  EXPECT_EQ((std::vector<std::string>{"Cannot push commands on a locked buffer",
                                      "Cannot push commands on a locked buffer"}),
            Prompts.Texts);
  EXPECT_FALSE(Dialog.IsEditing());
}

// ---- verbs

TEST_F(FloatTrackEditing, VerbsOfferTheKindsOfTheSelectedKeysOrTheFunction) {
  Key(5, 0, PFloatKey::ikClamp);
  Key(10, 2, PFloatKey::ikLinear);
  Key(15, 1, PFloatKey::ikCatmullRom);
  struct TCase {
    std::set<int> Selected;
    bool Locked;
    std::vector<std::string> Names;
    // The verb that carries the check mark, or empty for none. Selected keys of different kinds
    // check nothing.
    std::string Checked;
  };
  const std::vector<std::string> Kinds{"Interpolation.Catmull-Rom", "Interpolation.Linear",
                                       "Interpolation.Clamp"};
  for (const TCase &Case : std::vector<TCase>{{{5}, false, Kinds, "Interpolation.Clamp"},
                                              {{15}, false, Kinds, "Interpolation.Catmull-Rom"},
                                              {{5, 10}, false, Kinds, ""},
                                              {{10, 15}, true, Kinds, ""},
                                              {{}, false, {"Function"}, ""},
                                              {{}, true, {"Function"}, ""}}) {
    SCOPED_TRACE(Case.Selected.size());
    SCOPED_TRACE(Case.Locked);
    TRVLTrackVerbs Verbs;
    std::set<int> Selected = Case.Selected;
    Dialog.GetVerbs(Verbs, Track, -1, Selected, Case.Locked);
    ASSERT_EQ(static_cast<int>(Case.Names.size()), Verbs.Count());
    for (int i = 0; i < Verbs.Count(); ++i) {
      const TRVLTrackVerb &Verb = Verbs.Verb(i);
      EXPECT_EQ(Case.Names[i], Verb.Name);
      // A locked track still lists its verbs, but all of them are disabled.
      EXPECT_EQ(!Case.Locked, Verb.Enabled);
      // Interpolation kinds form a radio group, whereas the Function verb, offered when no key is
      // selected, is a plain item.
      EXPECT_EQ(!Case.Selected.empty(), Verb.RadioItem);
      EXPECT_EQ(Verb.Name == Case.Checked, Verb.Checked);
      EXPECT_EQ(-1, Verb.ImageIndex);
    }
  }
  std::set<int> Missing{6};
  TRVLTrackVerbs Verbs;
  EXPECT_THROW(Dialog.GetVerbs(Verbs, Track, -1, Missing, false), EAssertionFailed);
  EXPECT_THROW(Dialog.GetVerbs(Verbs, nullptr, -1, Missing, false), EAssertionFailed);
}

TEST_F(FloatTrackEditing, AnInterpolationVerbSetsOneKindOnEverySelectedKeyUndoably) {
  Key(5, 0, PFloatKey::ikClamp);
  Key(10, 2, PFloatKey::ikCatmullRom);
  Key(15, 1, PFloatKey::ikCatmullRom);
  Dialog.UndoRedoManager = &Undo;
  std::set<int> Selected{5, 10};
  // Every key in Selected changes, not just the one at the frame passed; frame 15 is left out and
  // keeps its kind.
  Dialog.ExecuteVerb(Light, Track, "Interpolation.Linear", 10, Selected);
  EXPECT_EQ(PFloatKey::ikLinear, KeyAt(5)->InterpolationKind());
  EXPECT_EQ(PFloatKey::ikLinear, KeyAt(10)->InterpolationKind());
  EXPECT_EQ(PFloatKey::ikCatmullRom, KeyAt(15)->InterpolationKind());
  EXPECT_EQ("Undo Edit Keys for track " + Caption() + " of object " + Light->Interface().Caption(),
            Undo.GetDescription(0));
  // Unlike a committed drag, a verb raises a notice at once. The undo and redo below add one each,
  // giving 3.
  EXPECT_EQ(1, Notices);
  Undo.Undo(1);
  EXPECT_EQ(PFloatKey::ikClamp, KeyAt(5)->InterpolationKind());
  EXPECT_EQ(PFloatKey::ikCatmullRom, KeyAt(10)->InterpolationKind());
  Undo.Redo(1);
  EXPECT_EQ(PFloatKey::ikLinear, KeyAt(5)->InterpolationKind());
  EXPECT_EQ(3, Notices);

  // The kind the key has already still makes a command; one key reads "Key for".
  std::set<int> One{15};
  Dialog.ExecuteVerb(Light, Track, "Interpolation.Catmull-Rom", 15, One);
  EXPECT_EQ(2, Undo.UndoCount());
  // Index 0 is the newest command. With several keys the text has the word "track" before the
  // caption; with one key it has none.
  EXPECT_EQ("Undo Edit Key for " + Caption() + " of object " + Light->Interface().Caption(),
            Undo.GetDescription(0));
  Dialog.ExecuteVerb(Light, Track, "Interpolation.Clamp", 15, One);
  EXPECT_EQ(PFloatKey::ikClamp, KeyAt(15)->InterpolationKind());

  // Unknown verbs and missing keys change nothing.
  for (const std::string Verb : {"Interpolation.linear", "Clamp", ""}) {
    // Verb names must match exactly: a lower-case kind, a name without its prefix and an empty
    // name are all refused.
    SCOPED_TRACE(Verb);
    EXPECT_THROW(Dialog.ExecuteVerb(Light, Track, Verb, 15, One), EAssertionFailed);
  }
  std::set<int> None;
  EXPECT_THROW(Dialog.ExecuteVerb(Light, Track, "Interpolation.Linear", -1, None),
               EAssertionFailed);
  std::set<int> Missing{5, 6};
  EXPECT_THROW(Dialog.ExecuteVerb(Light, Track, "Interpolation.Linear", 5, Missing),
               EAssertionFailed);
  EXPECT_EQ(PFloatKey::ikLinear, KeyAt(5)->InterpolationKind());
  // The three commands are the first verb and the two on frame 15; the refused calls added none.
  EXPECT_EQ(3, Undo.UndoCount());

  // Without an undo buffer the kind is set and nothing can undo it.
  Dialog.UndoRedoManager = nullptr;
  Dialog.ExecuteVerb(Light, Track, "Interpolation.Clamp", 5, Selected);
  EXPECT_EQ(PFloatKey::ikClamp, KeyAt(10)->InterpolationKind());
  EXPECT_EQ(3, Undo.UndoCount());
}

// ---- a scene after a drag

TEST_F(FloatTrackEditing, ASceneSavedAfterADragReadsBackWithTheDraggedKeys) {
  PSession Session;
  // The light joins the scene before Owned lets go, so it has an owner throughout. From then on it
  // lives only as long as Session, which ends with this test body.
  Light->Interface().InsertTo(0, Session.Scene()->Interface());
  Owned.release(); // the scene's now
  Key(5, 0, PFloatKey::ikClamp);
  Key(10, 2);
  Key(15, 1, PFloatKey::ikCatmullRom);
  Dialog.UndoRedoManager = &Undo;
  std::set<int> Selected{10, 15};
  Dialog.StartEditing(Light, Track, 10, &Selected, 30);
  // Frame 10 moves to 8 and its value from 2 to 1.5, so frame 15 follows to 13 with 1 - 0.5 = 0.5.
  // The unselected frame 5 stays.
  Dialog.DoOnEditing(At(8, 1.5), Row);
  Dialog.FinishEditing(false);
  const std::map<int, double> Dragged{{5, 0}, {8, 1.5}, {13, 0.5}};
  FloatTrackExpectKeys(Dragged, Keys());

  std::stringstream File;
  SaveSceneFile(File, Session, PSceneFileWriteOptions());
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded =
      OpenSceneFile(File, "dragged.rvl", PSceneFileReadOptions(), Refusal);
  // Stops before the null session is used, and prints the reader's reason for refusing the file.
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  ASSERT_EQ(1, Loaded->Scene()->ChildCount());
  auto *Read = dynamic_cast<PLight *>(Loaded->Scene()->Children(0));
  ASSERT_NE(Read, nullptr);
  PTrack *ReadTrack = Read->FadeDistance().Track();
  ASSERT_NE(ReadTrack, nullptr);
  std::vector<int> Frames;
  ReadTrack->Sequence()->GetKeys(Frames);
  // The old frames 10 and 15 must be gone from the file, not merely joined by the new ones.
  EXPECT_EQ((std::vector<int>{5, 8, 13}), Frames);
  for (const int Frame : Frames) {
    SCOPED_TRACE(Frame);
    auto *ReadKey = dynamic_cast<PFloatKey *>(ReadTrack->Sequence()->GetKey(Frame));
    ASSERT_NE(ReadKey, nullptr);
    EXPECT_NEAR(Dragged.at(Frame), ReadKey->Value(), 1e-9);
  }
  // The kind travelled with its key from frame 15 to 13 and then through the file.
  EXPECT_EQ(PFloatKey::ikCatmullRom,
            dynamic_cast<PFloatKey *>(ReadTrack->Sequence()->GetKey(13))->InterpolationKind());
}

} // namespace
} // namespace RVL
