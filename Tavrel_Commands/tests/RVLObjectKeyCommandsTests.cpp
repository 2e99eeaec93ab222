/*
 * Checks undo, redo and dropping of the commands that create, delete and move keys, sequences and
 * tracks of animated camera roll angles. Delete and move commands restore the scene themselves and
 * call OnRestore merely as a notification, while create commands leave the insertion and removal
 * to that handler. When a parameter loses its animation, its own value takes over the animated one
 * and the former value waits in a backup key, which undo puts back. Static counters in the item
 * classes show what was deleted along with a command, which depends on whether the item was out of
 * the scene.
 */
#include "RVLCommandsTestSupport.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Commands/RVLCreateObjectKeyCommand.h"
#include "Tavrel_Commands/RVLCreateObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLCreateObjectTrackCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectKeyCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectTrackCommand.h"
#include "Tavrel_Commands/RVLMoveObjectKeyCommand.h"
#include "Tavrel_Commands/RVLMoveObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLMoveObjectTrackCommand.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace CommandsTest;

// Tracks and sequences that count their destruction, next to the counted keys.
class TCountedTrack : public PFloatTrack {
public:
  TCountedTrack() : PFloatTrack(TrackInfo()) {}
  ~TCountedTrack() noexcept(false) override { ++Dead; }
  // Inline static, so the counter can be defined inside the class. It belongs to the whole test
  // program, and the fixture has to reset it.
  static inline int Dead = 0;
};

class TCountedSequence : public PFloatSequence {
public:
  ~TCountedSequence() noexcept(false) override { ++Dead; }
  static inline int Dead = 0;
};

// The roll angles of two cameras in a scene; the first is animated, with own value 3.
class ObjectKeyCommandsTest : public testing::Test {
protected:
  // Both cameras are created in the initializer list, which works because Scene is declared before
  // them and so already exists.
  ObjectKeyCommandsTest() : A(AddCamera(Scene, "Camera_A")), B(AddCamera(Scene, "Camera_B")) {
    TCountedKey::Dead = TCountedTrack::Dead = TCountedSequence::Dead = 0;
    // Frame -1 addresses the parameter's own value. The values 3 and -5 differ from the key values
    // used in the tests, so a check can tell an own value from an animated one.
    A->RollAngle().SetValue(3, -1);
    B->RollAngle().SetValue(-5, -1);
    Track = Animate(A->RollAngle());
    Sequence = static_cast<PFloatSequence *>(Track->Sequence());
  }
  // Puts a new counted track on the parameter and, unless told otherwise, an empty sequence into
  // it. Pass false where a sequence is to be inserted later, since a track that has one refuses
  // another.
  static TCountedTrack *Animate(PFloatParameter &P, bool WithSequence = true) {
    auto *NewTrack = new TCountedTrack();
    P.SetTrack(NewTrack);
    if (WithSequence)
      NewTrack->SetSequence(new TCountedSequence());
    return NewTrack;
  }
  // Adds keys to those already in the sequence. For example, {{0, 1}, {10, 11}} puts value 1 at
  // frame 0 and value 11 at frame 10.
  static void Keys(PSequence *To, const std::map<int, double> &Values) {
    for (const auto &[Frame, Value] : Values)
      static_cast<PFloatSequence *>(To)->InsertKey(new TCountedKey(Value), Frame);
  }
  // Reads the sequence back in the form that Keys takes, so that a test can compare frames and
  // values in one step. The map sorts by frame, so the order in which GetKeys reports them does
  // not matter.
  static std::map<int, double> Values(PSequence *Of) {
    std::vector<int> Frames;
    Of->GetKeys(Frames);
    std::map<int, double> Result;
    for (const int Frame : Frames)
      Result[Frame] = static_cast<PFloatKey *>(Of->GetKey(Frame))->Value();
    return Result;
  }
  // The parameter's own value, the one it shows when not animated.
  static double Own(PFloatParameter &P) { return P.Value(-1); }
  // The time line's backup of the parameter's own value.
  static PKey *Backup(PFloatParameter &P) { return new TCountedKey(Own(P)); }

  std::unique_ptr<PScene> OwnedScene = std::make_unique<PScene>(SceneInfo());
  PScene &Scene = *OwnedScene;
  PCamera *A;
  PCamera *B;
  TCountedTrack *Track;
  PFloatSequence *Sequence;
  // Declared after the scene and therefore destroyed before it, so commands still held at the end
  // of a test are dropped while their objects exist.
  TRVLUndoRedoManager Manager;
  int Handled = 0;
};

TEST_F(ObjectKeyCommandsTest, DeletingTheOnlyKeyKeepsItsValueAndUndoGivesTheOldOneBack) {
  Keys(Sequence, {{10, 8}});
  // The time line's delete: backup, animated value of the key's frame, key out.
  auto *Command = new TRVLDeleteObjectKeyCommand();
  EXPECT_TRUE(Command->Detached);
  Command->Owner = A;
  Command->Sequence = Sequence;
  Command->Frame = 10;
  Command->Key = Sequence->GetKey(10);
  // Must come before the next step, which overwrites the own value: the backup holds 3, and the
  // parameter then takes 8 from the key at frame 10.
  Command->BackupKey = Backup(A->RollAngle());
  Track->Interface().CopyInterpolatedValueToParam(10);
  // The key goes last, because without it the sequence has no animated value left to copy.
  Sequence->RemoveKey(Command->Key);
  Command->OnRestore = [&](TRVLDeleteObjectKeyCommand *) { ++Handled; };
  Manager.PushCommand(Command);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 8);

  Manager.Undo(1);
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{10, 8}}));
  // The undo inserts the key again and puts the backed-up 3 back as own value; the redo takes 8
  // once more.
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 3);
  EXPECT_FALSE(Command->Detached);
  Manager.Redo(1);
  EXPECT_TRUE(Sequence->IsEmpty());
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 8);
  // One call for the undo and one for the redo; pushing the command does not count.
  EXPECT_EQ(Handled, 2);
  // Dropped done: the key and the backup go.
  Manager.Clear();
  // The key with value 8 and the backup with value 3. Both belong to the command at this point,
  // since the sequence is empty.
  EXPECT_EQ(TCountedKey::Dead, 2);
}

TEST_F(ObjectKeyCommandsTest, DeletingOneOfSeveralKeysOnlyMovesTheKey) {
  Keys(Sequence, {{0, 1}, {5, 2}, {9, 4}});
  auto *Command = new TRVLDeleteObjectKeyCommand();
  Command->Owner = A;
  Command->Sequence = Sequence;
  Command->Frame = 5;
  Command->Key = Sequence->GetKey(5);
  // Two keys remain, so the parameter stays animated. No backup is set and the own value stays 3
  // throughout.
  Sequence->RemoveKey(Command->Key);
  Manager.PushCommand(Command);
  Manager.Undo(1);
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{0, 1}, {5, 2}, {9, 4}}));
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 3);
  Manager.Redo(1);
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{0, 1}, {9, 4}}));
  // Moves the command to the redo list, where the push below discards it. The pushed command has
  // no key or sequence and serves only this purpose.
  Manager.Undo(1);
  // Dropped undone (by a new push): the key stays in the sequence.
  Manager.PushCommand(new TRVLDeleteObjectKeyCommand());
  EXPECT_EQ(TCountedKey::Dead, 0);
  EXPECT_EQ(Sequence->Count(), 3);
}

TEST_F(ObjectKeyCommandsTest, DeletingATrackKeepsTheValueOfTheFrameAndUndoReattachesIt) {
  Keys(Sequence, {{0, 1}, {10, 11}});
  // Taken from the parameter instead of written as a number, so the test does not depend on how
  // values between the keys are interpolated.
  const double Animated = A->RollAngle().Value(5);
  auto *Command = new TRVLDeleteObjectTrackCommand();
  Command->Object = A;
  Command->Track = Track;
  // The command holds no pointer to the parameter. Undo has to find it again from the object and
  // this caption.
  Command->ParameterCaption = A->RollAngle().Interface().Caption();
  Command->Frame = 5;
  Command->BackupKey = Backup(A->RollAngle());
  // Copies the value while the track is still attached; after the detach the track has no
  // parameter to write to.
  Track->Interface().CopyInterpolatedValueToParam(5);
  Track->Interface().DetachFromParent();
  Manager.PushCommand(Command);
  EXPECT_EQ(A->RollAngle().Track(), nullptr);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), Animated);

  Manager.Undo(1);
  EXPECT_EQ(A->RollAngle().Track(), Track);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 3);
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{0, 1}, {10, 11}}));
  Manager.Redo(1);
  EXPECT_EQ(A->RollAngle().Track(), nullptr);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), Animated);
  // Dropped done: the track with its sequence, its two keys and the backup go.
  Manager.Clear();
  EXPECT_EQ(TCountedTrack::Dead, 1);
  EXPECT_EQ(TCountedSequence::Dead, 1);
  // Two keys went with the sequence, and the backup came from the command.
  EXPECT_EQ(TCountedKey::Dead, 3);
}

TEST_F(ObjectKeyCommandsTest, DeletingASequenceKeepsTheValueAndUndoPutsItBack) {
  Keys(Sequence, {{2, 6}, {4, 8}});
  // Frame 3 lies between the keys at 2 and 4, so the value kept is an interpolated one and not
  // that of a key.
  const double Animated = A->RollAngle().Value(3);
  auto *Command = new TRVLDeleteObjectSequenceCommand();
  Command->Object = A;
  Command->Track = Track;
  Command->Sequence = Sequence;
  Command->Frame = 3;
  Command->BackupKey = Backup(A->RollAngle());
  Track->Interface().CopyInterpolatedValueToParam(3);
  // Only the sequence leaves; the track stays on the parameter without one, which is what allows
  // the undo to put it back.
  Sequence->Interface()->DetachFromParent();
  Manager.PushCommand(Command);
  EXPECT_EQ(Track->Sequence(), nullptr);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), Animated);
  Manager.Undo(1);
  EXPECT_EQ(Track->Sequence(), Sequence);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 3);
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{2, 6}, {4, 8}}));
  Manager.Redo(1);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), Animated);
  Manager.Undo(1);
  // Dropped undone: only the backup goes.
  Manager.Clear();
  // After the undo the track holds the sequence again, so the command owns nothing but the backup
  // key.
  EXPECT_EQ(TCountedSequence::Dead, 0);
  EXPECT_EQ(TCountedKey::Dead, 1);
}

// The time line's move of a key, with a backup when it leaves its sequence empty.
TRVLMoveObjectKeyCommand *MoveKey(PObject *From, PSequence *Old, int OldFrame, PObject *To,
                                  PSequence *New, int NewFrame) {
  auto *Command = new TRVLMoveObjectKeyCommand();
  Command->OldOwner = From;
  Command->NewOwner = To;
  Command->OldParent = Old;
  Command->NewParent = New;
  Command->OldFrame = OldFrame;
  Command->NewFrame = NewFrame;
  Command->Key = Old->GetKey(OldFrame);
  // Only a key that leaves for another sequence and was the last one ends the animation of the old
  // parameter. A move within the sequence, or one that leaves other keys behind, needs no backup.
  if (Old != New && Old->Count() == 1) {
    // Goes from the sequence to its track and on to the track's parameter. The sequence must
    // therefore be in a track on a float parameter when its last key is moved.
    auto &Parameter = static_cast<PFloatParameter &>(*Old->Parent()->Interface().Parent());
    // The own value is read before the copy below replaces it. Frame 0 will do for the copy,
    // because a single key gives the same value at each frame: a key with 9 at frame 4 yields 9.
    Command->BackupKey = new TCountedKey(Parameter.Value(-1));
    Old->Parent()->Interface().CopyInterpolatedValueToParam(0);
  }
  // Removed from the old sequence before it is inserted, also when both are the same sequence. The
  // key object itself is moved, so its value comes along.
  Old->RemoveKey(Command->Key);
  Command->Key->Interface()->InsertTo(NewFrame, *New->Interface());
  return Command;
}

TEST_F(ObjectKeyCommandsTest, MovingTheOnlyKeyAwayKeepsItsValueOnTheOldParameter) {
  Keys(Sequence, {{4, 9}});
  PFloatSequence *Other = static_cast<PFloatSequence *>(Animate(B->RollAngle())->Sequence());
  // Frame 4 on the first camera becomes frame 7 on the second. The own value of the first goes
  // from 3 to 9, and 3 is kept in the backup.
  TRVLMoveObjectKeyCommand *Command = MoveKey(A, Sequence, 4, B, Other, 7);
  EXPECT_FALSE(Command->Undone);
  Manager.PushCommand(Command);
  EXPECT_TRUE(Sequence->IsEmpty());
  EXPECT_EQ(A->RollAngle().Track(), Track) << "the old track stays";
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 9);
  Manager.Undo(1);
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{4, 9}}));
  EXPECT_TRUE(Other->IsEmpty());
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 3);
  // The flag tells the next Restore which way to go: it is false while the key is at its new place
  // and true after the undo.
  EXPECT_TRUE(Command->Undone);
  Manager.Redo(1);
  EXPECT_EQ(Values(Other), (std::map<int, double>{{7, 9}}));
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 9);
  Manager.Clear();
  EXPECT_EQ(TCountedKey::Dead, 1) << "only the backup goes";
}

TEST_F(ObjectKeyCommandsTest, MovingAKeyWithinItsSequenceAndIntoATakenFrame) {
  Keys(Sequence, {{3, 1}, {12, 2}});
  TRVLMoveObjectKeyCommand *Command = MoveKey(A, Sequence, 3, A, Sequence, 8);
  // Old and new sequence are the same, so the parameter stays animated and there is nothing to
  // back up.
  EXPECT_EQ(Command->BackupKey, nullptr);
  Manager.PushCommand(Command);
  Manager.Undo(1);
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{3, 1}, {12, 2}}));
  Manager.Redo(1);
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{8, 1}, {12, 2}}));

  // Frame 3 got a key meanwhile: the kernel refuses the undo, and the key stays at frame 8
  // instead of belonging to nobody.
  Keys(Sequence, {{3, 5}});
  EXPECT_EQ(ExceptionMessage([&] { Command->Restore(); }), "key overwrite");
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{3, 5}, {8, 1}, {12, 2}}));
  // The flag is unchanged after the refusal, so it still matches the key's place at frame 8, and
  // the next Restore is again an undo.
  EXPECT_FALSE(Command->Undone);
}

TEST_F(ObjectKeyCommandsTest, MovingATrackToAnotherObjectAndBack) {
  Keys(Sequence, {{0, 1}, {10, 11}});
  const double Animated = A->RollAngle().Value(5);
  auto *Command = new TRVLMoveObjectTrackCommand();
  Command->Track = Track;
  Command->OldOwner = A;
  Command->NewOwner = B;
  Command->Frame = 5;
  Command->BackupKey = Backup(A->RollAngle());
  Track->Interface().CopyInterpolatedValueToParam(5);
  // Both cameras have the same parameter, so the caption read from one also names the target on
  // the other. It is read before the track is detached.
  const std::string Caption = A->RollAngle().Interface().Caption();
  Track->Interface().DetachFromParent();
  Track->Interface().InsertTo(Caption, B->RollAngle().Interface());
  Manager.PushCommand(Command);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), Animated);

  Manager.Undo(1);
  EXPECT_EQ(A->RollAngle().Track(), Track);
  EXPECT_EQ(B->RollAngle().Track(), nullptr);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 3);
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{0, 1}, {10, 11}}));
  Manager.Redo(1);
  EXPECT_EQ(B->RollAngle().Track(), Track);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), Animated);
  // The second camera's own value is untouched, since the track changes what is shown at the
  // frames and not the value stored beneath.
  EXPECT_DOUBLE_EQ(Own(B->RollAngle()), -5);
  Manager.Clear();
  EXPECT_EQ(TCountedTrack::Dead, 0);
  // The track with its two keys stays in the scene on the second camera; the backup is the one key
  // that the command owns.
  EXPECT_EQ(TCountedKey::Dead, 1);
}

// Without a free parameter of the caption on the target the move is refused with the track still
// on its parameter, so that the animation keeps its owner.
TEST_F(ObjectKeyCommandsTest, MovingATrackWithoutAFreeParameterLeavesItInPlace) {
  Keys(Sequence, {{0, 1}});
  // Gives the second camera's roll angle a track of its own, so that it has no room for another.
  Animate(B->RollAngle());
  auto Command = std::make_unique<TRVLMoveObjectTrackCommand>();
  Command->Track = Track;
  // Both owners are the second camera, so the undo and the redo alike look for a free parameter
  // there and find none, while the track stays on the first camera.
  Command->OldOwner = B;
  Command->NewOwner = B;
  Command->Frame = 0;
  const double Own3 = Own(A->RollAngle());
  for (const bool Undone : {false, true}) {
    // Set by hand to try both directions, as neither of them can succeed and flip the flag.
    Command->Undone = Undone;
    EXPECT_TRUE(FailsCheck([&] { Command->Restore(); }, "MyParameter != NULL",
                           "RVLMoveObjectTrackCommand"));
    EXPECT_EQ(A->RollAngle().Track(), Track);
    EXPECT_EQ(Track->Interface().Parent(), &A->RollAngle());
    EXPECT_EQ(Command->Undone, Undone);
    EXPECT_DOUBLE_EQ(Own(A->RollAngle()), Own3);
  }
}

TEST_F(ObjectKeyCommandsTest, MovingASequenceBetweenTracks) {
  Keys(Sequence, {{0, 2}, {6, 8}});
  // Created without a sequence, so that it has room for the one being moved.
  TCountedTrack *Target = Animate(B->RollAngle(), false);
  const double Animated = A->RollAngle().Value(3);
  auto *Command = new TRVLMoveObjectSequenceCommand();
  Command->Sequence = Sequence;
  Command->OldParent = Track;
  Command->NewParent = Target;
  Command->OldOwner = A;
  Command->NewOwner = B;
  Command->Frame = 3;
  Command->BackupKey = Backup(A->RollAngle());
  // Comes after the backup and before the detach: the own value must be saved before it is
  // overwritten, and the sequence must still be in the track to give the value at frame 3.
  Track->Interface().CopyInterpolatedValueToParam(3);
  Sequence->Interface()->DetachFromParent();
  Sequence->Interface()->InsertTo(Target->Interface());
  Manager.PushCommand(Command);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), Animated);
  Manager.Undo(1);
  EXPECT_EQ(Track->Sequence(), Sequence);
  EXPECT_EQ(Target->Sequence(), nullptr);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), 3);
  Manager.Redo(1);
  EXPECT_EQ(Target->Sequence(), Sequence);
  EXPECT_DOUBLE_EQ(Own(A->RollAngle()), Animated);

  // The old track got a sequence meanwhile: the undo is refused, the sequence stays in Target.
  Track->SetSequence(new TCountedSequence());
  EXPECT_EQ(ExceptionMessage([&] { Command->Restore(); }), "sequence overwrite");
  // The refusal must come without losing the sequence: had it been detached and left without a
  // track, nobody would own it.
  EXPECT_EQ(Target->Sequence(), Sequence);
  Manager.Clear();
  // Counts both the moved sequence and the one added to the old track; neither belongs to the move
  // command.
  EXPECT_EQ(TCountedSequence::Dead, 0);
}

// The time line's handler of the create commands: the item goes in when Detached, out otherwise.
TEST_F(ObjectKeyCommandsTest, CreatedItemsGoWithTheCommandOnlyWhileDetached) {
  // Make creates an item, puts it into the scene and returns its command as done. InScene tells
  // whether the item is at its place, and Dead reads the counter of the item's own class.
  struct TCase {
    const char *Name;
    std::function<TRVLCustomUndoRedoManager::TRVLCommand *()> Make;
    std::function<bool()> InScene;
    std::function<int()> Dead;
  };
  // These pointers live outside the cases because Make sets them and InScene and the clean-up
  // between rounds read them.
  PKey *Key = nullptr;
  PTrack *NewTrack = nullptr;
  PSequence *NewSequence = nullptr;
  const std::vector<TCase> Cases = {
      {"key",
       [&]() -> TRVLCustomUndoRedoManager::TRVLCommand * {
         Key = new TCountedKey(2);
         Key->Interface()->InsertTo(6, *Sequence->Interface());
         auto *Command = new TRVLCreateObjectKeyCommand();
         EXPECT_TRUE(Command->Pasted);
         EXPECT_FALSE(Command->Detached);
         Command->Sequence = Sequence;
         Command->Object = A;
         Command->Key = Key;
         Command->Frame = 6;
         // Captures nothing: the handler works from the fields of the command alone, so the frame
         // and sequence have to be set there.
         Command->OnRestore = [](TRVLCreateObjectKeyCommand *C) {
           if (C->Detached)
             C->Key->Interface()->InsertTo(C->Frame, *C->Sequence->Interface());
           else
             C->Sequence->RemoveKey(C->Key);
           C->Detached = !C->Detached;
         };
         return Command;
       },
       [&] { return Sequence->GetKey(6) == Key; }, [] { return TCountedKey::Dead; }},
      {"track",
       [&]() -> TRVLCustomUndoRedoManager::TRVLCommand * {
         NewTrack = Animate(B->RollAngle());
         auto *Command = new TRVLCreateObjectTrackCommand();
         Command->ParameterCaption = B->RollAngle().Interface().Caption();
         Command->Object = B;
         Command->Track = NewTrack;
         Command->Pasted = false;
         Command->OnRestore = [](TRVLCreateObjectTrackCommand *C) {
           if (C->Detached) {
             std::vector<PParameter *> Parameters;
             C->Object->Interface().GetParameters(Parameters);
             for (PParameter *P : Parameters)
               if (C->Track->Interface().CanInsertTo(C->ParameterCaption, P->Interface()) == irOk) {
                 C->Track->Interface().InsertTo(C->ParameterCaption, P->Interface());
                 break;
               }
           } else {
             C->Track->Interface().DetachFromParent();
           }
           C->Detached = !C->Detached;
         };
         return Command;
       },
       [&] { return B->RollAngle().Track() == NewTrack; }, [] { return TCountedTrack::Dead; }},
      {"sequence",
       [&]() -> TRVLCustomUndoRedoManager::TRVLCommand * {
         NewSequence = new TCountedSequence();
         // The track case ends with its undone round, in which the new track is deleted, so the
         // second camera has no track when the sequence case starts. It gets an empty one here,
         // which the second round uses again.
         if (B->RollAngle().Track() == nullptr)
           Animate(B->RollAngle(), false);
         PTrack *Owner = B->RollAngle().Track();
         NewSequence->Interface()->InsertTo(Owner->Interface());
         auto *Command = new TRVLCreateObjectSequenceCommand();
         Command->Object = B;
         Command->Track = Owner;
         Command->Sequence = NewSequence;
         Command->OnRestore = [](TRVLCreateObjectSequenceCommand *C) {
           if (C->Detached)
             C->Sequence->Interface()->InsertTo(C->Track->Interface());
           else
             C->Sequence->Interface()->DetachFromParent();
           C->Detached = !C->Detached;
         };
         return Command;
       },
       [&] { return B->RollAngle().Track()->Sequence() == NewSequence; },
       [] { return TCountedSequence::Dead; }},
  };
  for (const TCase &Case : Cases)
    for (const bool Undone : {false, true}) {
      SCOPED_TRACE(std::string(Case.Name) + (Undone ? " undone" : " done"));
      // A done round leaves its item in the scene. The three blocks here remove such leftovers, as
      // the next Make needs a free parameter, a track without a sequence or an empty frame 6.
      if (B->RollAngle().Track() != nullptr && std::string(Case.Name) == "track") {
        PTrack *Old = B->RollAngle().Track();
        Old->Interface().DetachFromParent();
        delete Old;
      }
      if (std::string(Case.Name) == "sequence" && B->RollAngle().Track() != nullptr &&
          B->RollAngle().Track()->Sequence() != nullptr) {
        PSequence *Old = B->RollAngle().Track()->Sequence();
        Old->Interface()->DetachFromParent();
        delete Old;
      }
      if (Key != nullptr && Sequence->GetKey(6) == Key) {
        Sequence->RemoveKey(Key);
        delete Key;
      }
      // Read after the clean-up, whose deletes raise the same counters, so the difference below
      // covers only what the command deleted.
      const int Before = Case.Dead();
      Manager.PushCommand(Case.Make());
      Manager.Undo(1);
      EXPECT_FALSE(Case.InScene());
      Manager.Redo(1);
      EXPECT_TRUE(Case.InScene());
      if (Undone)
        Manager.Undo(1);
      Manager.Clear();
      // Dropped as done, the item stays with the scene and the difference is 0; dropped as undone,
      // it goes with its command and the difference is 1.
      EXPECT_EQ(Case.Dead() - Before, Undone ? 1 : 0);
      // Can be asked even after the item was deleted, since these callbacks look at what the scene
      // holds and compare addresses without following the item's pointer.
      EXPECT_EQ(Case.InScene(), !Undone);
    }
}

// Failed checks abandon the rest of Restore: nothing changes and the handler is not called.
TEST_F(ObjectKeyCommandsTest, ChecksOfRestore) {
  Keys(Sequence, {{1, 1}, {2, 2}});
  auto Delete = std::make_unique<TRVLDeleteObjectKeyCommand>();
  Delete->OnRestore = [&](TRVLDeleteObjectKeyCommand *) { ++Handled; };
  auto Sequences = std::make_unique<TRVLDeleteObjectSequenceCommand>();
  Sequences->OnRestore = [&](TRVLDeleteObjectSequenceCommand *) { ++Handled; };
  struct TCase {
    std::function<void()> Prepare;
    std::function<void()> Call;
    const char *Condition;
    const char *Unit;
  };
  // The cases build on each other: each Prepare sets just enough on the same two commands to pass
  // the earlier checks and reach the next one, so their order must be kept.
  const std::vector<TCase> Cases = {
      {[] {}, [&] { Delete->Restore(); }, "Owner != NULL", "RVLDeleteObjectKeyCommand"},
      {[&] {
         // Frame is left at its negative default, so with the other fields set the frame check is
         // the next to fail.
         Delete->Owner = A;
         Delete->Sequence = Sequence;
         Delete->Key = Sequence->GetKey(1);
       },
       [&] { Delete->Restore(); }, "Frame >= 0", "RVLDeleteObjectKeyCommand"},
      {[&] { Delete->Frame = 1; }, [&] { Delete->Restore(); }, "Sequence->HasKey( Frame ) == false",
       "RVLDeleteObjectKeyCommand"},
      {[&] {
         // Switches to the redo direction, which takes a key out. Frame 2 holds another key than
         // the one from frame 1 stored in the command, so the comparison fails.
         Delete->Detached = false;
         Delete->Frame = 2;
       },
       [&] { Delete->Restore(); }, "Key == Sequence->GetKey( Frame )", "RVLDeleteObjectKeyCommand"},
      {[&] {
         // The command starts as Detached, yet the sequence is still in its track, which
         // contradicts the flag.
         Sequences->Object = A;
         Sequences->Track = Track;
         Sequences->Sequence = Sequence;
       },
       [&] { Sequences->Restore(); }, "Sequence->Parent() == NULL",
       "RVLDeleteObjectSequenceCommand"},
      {[&] {
         // With Detached false the parent check no longer applies. A backup key calls for a frame
         // to take the value from, and none has been set.
         Sequences->Detached = false;
         Sequences->BackupKey = new TCountedKey(0);
       },
       [&] { Sequences->Restore(); }, "Frame >= 0", "RVLDeleteObjectSequenceCommand"},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Condition);
    Case.Prepare();
    EXPECT_TRUE(FailsCheck(Case.Call, Case.Condition, Case.Unit));
  }
  // Both commands end with Detached false, so destroying them leaves the key and the sequence to
  // the scene.
  EXPECT_EQ(Handled, 0);
  EXPECT_EQ(Values(Sequence), (std::map<int, double>{{1, 1}, {2, 2}}));
}

// A command that finds its item still in the scene when it is destroyed reports the failed check
// on standard error and leaves the item alone; the program goes on.
TEST_F(ObjectKeyCommandsTest, DestroyedWithItsItemStillInTheSceneReportsAndLeaks) {
  Keys(Sequence, {{1, 1}});
  auto Delete = std::make_unique<TRVLDeleteObjectKeyCommand>();
  // The key is handed to the command but not removed from its sequence, while the new delete
  // command already counts as Detached.
  Delete->Key = Sequence->GetKey(1);
  auto DeleteTrack = std::make_unique<TRVLDeleteObjectTrackCommand>();
  DeleteTrack->Track = Track;
  auto Create = std::make_unique<TRVLCreateObjectSequenceCommand>();
  Create->Sequence = Sequence;
  // Create commands start with the flag false, so it has to be set for the destructor to look at
  // the sequence's parent.
  Create->Detached = true;
  // The three commands are destroyed under one capture, so each must report without keeping the
  // next from being destroyed.
  const std::string Err = CaptureStderr([&] {
    Delete.reset();
    DeleteTrack.reset();
    Create.reset();
  });
  for (const char *Text :
       {"'Key->Parent() == NULL'. File: RVLDeleteObjectKeyCommand",
        "'Track->Interface().Parent() == NULL'. File: RVLDeleteObjectTrackCommand",
        "'Sequence->Parent() == NULL'. File: RVLCreateObjectSequenceCommand"})
    EXPECT_NE(Err.find(Text), std::string::npos) << Text << "\n" << Err;
  EXPECT_EQ(TCountedKey::Dead, 0);
  // The camera still has its track and the sequence its key, so the failed checks deleted nothing
  // that the scene refers to.
  EXPECT_EQ(A->RollAngle().Track(), Track);
  EXPECT_EQ(Values(Sequence).size(), 1u);
}

} // namespace
} // namespace RVL
