/*
 * Drives the object and optical clipboards through their byte form, and the main window's copy,
 * cut, paste, delete, undo and redo through its actions. The format tests fill one clipboard,
 * write it to bytes, read these into a second one and compare the two. The window tests work on
 * Form_Main, so they share its scene, its clipboard, its undo history and the system clipboard;
 * what they put there is cleared before they end. Each test calls Shell() before it touches a
 * factory or the window. The tests of large edits hook TRVLFileOperation::BeforeWork to see from
 * inside the work which thread runs it.
 */
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_Shared/RVLThreadCalls.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/MainLargeEdits.h"
#include "Tavrel_Modeller/RVLFileOperation.h"
#include "Tavrel_Modeller/RVLClipboardData.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace RVL {
namespace {

using TestSupport::Shell;

// A float track with a sequence holding keys at the frames.
PTrack *TrackWithKeys(std::initializer_list<int> Frames) {
  // The sequence has to be in the track before the keys go in by frame. The caller gets the track
  // with no parent and has to hand it on or delete it.
  PTrack *Track = PFactories::Factories().TrackFactories().Create(idFloatTrack);
  PSequence *Sequence = Track->Interface().CreateSequence();
  Sequence->Interface()->InsertTo(Track->Interface());
  for (int Frame : Frames) {
    PKey *Key = Sequence->Interface()->CreateKey();
    Key->Interface()->InsertTo(Frame, *Sequence->Interface());
  }
  return Track;
}

// The clipboard fuzzer starts from the contents written here (test.sh names the folder).
void SaveSeed(const std::string &Bytes, const std::string &Name) {
  // Without the variable nothing is written, so an ordinary run leaves no files behind.
  const char *Folder = std::getenv("TAVREL_CLIPBOARD_SEED_DIR");
  if (Folder == nullptr)
    return;
  // The folder must exist already, as the stream creates only the file. Binary mode keeps the
  // bytes free of line-end translation on platforms that do it.
  std::ofstream Out(std::string(Folder) + "/" + Name + ".clip", std::ios::binary);
  Out << Bytes;
}

// Name labels failures and also becomes the seed's file name, so it must stay usable as one. Fill
// gets an empty clipboard.
struct TContentCase {
  const char *Name;
  std::function<void(PObjectClipboard &)> Fill;
};

std::vector<TContentCase> Contents() {
  return {
      {"object",
       [](PObjectClipboard &C) {
         auto *Sphere = PFactories::Factories().ModelFactories().Create(idSphere);
         Sphere->SetName("Ball");
         C.SetObject(Sphere);
       }},
      {"special object",
       [](PObjectClipboard &C) {
         // Same kind of content as the case above but with Special set, so that the flag is seen
         // to survive the bytes in both states.
         C.SetObject(PFactories::Factories().ModelFactories().Create(idBox));
         C.Special = true;
       }},
      {"property",
       [](PObjectClipboard &C) {
         C.SetProperty(PFactories::Factories().ObjectPropertyFactories().Create(idComment));
       }},
      {"track",
       [](PObjectClipboard &C) {
         C.SetTrack(TrackWithKeys({0, 4}));
         C.TrackCaption = "Radius";
       }},
      {"sequence",
       [](PObjectClipboard &C) {
         PTrack *Track = TrackWithKeys({2, 9});
         PSequence *Sequence = Track->Sequence();
         // The sequence must leave its track before the track is deleted, or it would go with it
         // and the clipboard would get a dangling pointer.
         Sequence->Interface()->DetachFromParent();
         delete Track;
         C.SetSequence(Sequence);
       }},
      {"keys",
       [](PObjectClipboard &C) {
         // Two keys on different frames, 3 and 7, with different flags, so that a mix-up of order
         // or frames shows in the comparison.
         C.AddKey(3, new PFloatKey, false);
         C.AddKey(7, new PFloatKey, true);
       }},
  };
}

// Each kind of content goes into bytes that read back into the same content, written again byte
// for byte.
TEST(MainClipboard, EachContentReadsBackToTheSameBytes) {
  Shell();
  for (const TContentCase &Case : Contents()) {
    SCOPED_TRACE(Case.Name);
    // A new pair of clipboards for each case, so nothing left by one kind of content can make the
    // next one pass.
    PObjectClipboard Source;
    Case.Fill(Source);
    const std::string Bytes = WriteClipboardData(Source);
    // Empty bytes are the writer's answer for a clipboard that holds nothing, as the end of this
    // test checks; here they would mean that the content was not recognised.
    ASSERT_FALSE(Bytes.empty());
    SaveSeed(Bytes, Case.Name);
    PObjectClipboard Target;
    std::string Error;
    ASSERT_TRUE(ReadClipboardData(Bytes, Target, Error)) << Error;
    EXPECT_EQ(Source.Special, Target.Special);
    // Pointers are compared by presence, not by value, since the target holds objects of its own.
    // A kind that turns up in the wrong slot fails two of these lines.
    EXPECT_EQ(Source.Object != nullptr, Target.Object != nullptr);
    EXPECT_EQ(Source.Property != nullptr, Target.Property != nullptr);
    EXPECT_EQ(Source.Track != nullptr, Target.Track != nullptr);
    EXPECT_EQ(Source.Sequence != nullptr, Target.Sequence != nullptr);
    EXPECT_EQ(Source.KeyCount(), Target.KeyCount());
    for (int I = 0; I < Source.KeyCount(); ++I)
      EXPECT_EQ(Source.KeyPairs(I).first, Target.KeyPairs(I).first);
    // The caption is set by the track case alone, so it is looked at only there.
    if (Source.Track != nullptr) {
      EXPECT_EQ("Radius", Target.TrackCaption);
    }
    if (Source.Object != nullptr) {
      EXPECT_EQ(Source.Object->Name(), Target.Object->Name());
    }
    // Writing the target again covers what the lines above do not compare one by one, such as key
    // values and object properties, as far as the writer stores them.
    EXPECT_EQ(Bytes, WriteClipboardData(Target));
  }
  PObjectClipboard Empty;
  EXPECT_TRUE(WriteClipboardData(Empty).empty());
}

// The material editor's clipboard: an optical or an optical property reads back to the same
// bytes; neither reader takes the other clipboard's content.
TEST(MainClipboard, OpticalContentReadsBackAndStaysApart) {
  // The lambdas below hold Registry by reference; it is the shared registry, so it outlives them.
  Shell();
  PFactories &Registry = PFactories::Factories();
  struct TCase {
    const char *Name;
    std::function<void(POpticalClipboard &)> Fill;
  };
  const TCase Cases[] = {
      {"pigment",
       [&](POpticalClipboard &C) {
         // The factory returns a more general type. A failed cast gives null, which the ASSERT
         // after Fill turns into a failure before any bytes are written.
         C.SetOptical(dynamic_cast<POptical *>(Registry.OpticalFactories().Create(idPigment)));
       }},
      {"finish",
       [&](POpticalClipboard &C) {
         C.SetOptical(dynamic_cast<POptical *>(Registry.OpticalFactories().Create(idFinish)));
       }},
      {"uv mapping",
       [&](POpticalClipboard &C) {
         C.SetProperty(dynamic_cast<POpticalProperty *>(
             Registry.OpticalPropertyFactories().Create(idUVMapping)));
       }},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    POpticalClipboard Source;
    Case.Fill(Source);
    ASSERT_TRUE(Source.Optical != nullptr || Source.Property != nullptr);
    const std::string Bytes = WriteOpticalClipboardData(Source);
    ASSERT_FALSE(Bytes.empty());
    // The prefix keeps these seeds apart from the object clipboard's: the first one is saved as
    // "optical pigment.clip".
    SaveSeed(Bytes, std::string("optical ") + Case.Name);
    POpticalClipboard Target;
    std::string Error;
    ASSERT_TRUE(ReadOpticalClipboardData(Bytes, Target, Error)) << Error;
    EXPECT_EQ(Source.Optical != nullptr, Target.Optical != nullptr);
    EXPECT_EQ(Bytes, WriteOpticalClipboardData(Target));
    // The object reader gets valid optical bytes, so a refusal here comes from the kind of content
    // and not from damage.
    PObjectClipboard Objects;
    EXPECT_FALSE(ReadClipboardData(Bytes, Objects, Error));
    EXPECT_EQ(nullptr, Objects.Object);
  }
  // The opposite direction: a comment property from the object clipboard must not turn up as an
  // optical property, though both kinds have a slot named Property.
  PObjectClipboard Objects;
  Objects.SetProperty(Registry.ObjectPropertyFactories().Create(idComment));
  POpticalClipboard Opticals;
  std::string Error;
  EXPECT_FALSE(ReadOpticalClipboardData(WriteClipboardData(Objects), Opticals, Error));
  EXPECT_EQ(nullptr, Opticals.Property);
}

// References leading out of the copied tree are dropped; those inside it follow the copy.
TEST(MainClipboard, OutsideReferencesAreDroppedInsideOnesKept) {
  Shell();
  PFactories &Registry = PFactories::Factories();
  auto Model = [&](std::uint32_t Id, const char *Name) {
    PModel *Made = Registry.ModelFactories().Create(Id);
    Made->SetName(Name);
    return Made;
  };
  // Asks for a place after the last child but inserts at the index answered, which the parent may
  // choose differently. A failed ASSERT leaves only this lambda, which has to return void for the
  // macro to compile.
  auto Insert = [](PModel *Child, PObject &Parent) {
    const InsertResult Answer =
        Child->Interface().CanInsertTo(Parent.ChildCount(), Parent.Interface());
    ASSERT_EQ(irOk, Answer.Result);
    Child->Interface().InsertTo(Answer.Index, Parent.Interface());
  };
  PScene &Scene = *Form_Main->Scene();
  // Outside becomes a sibling of the group, so a copy of the group does not contain it, while
  // Inner goes into the group and is copied along.
  auto *Outside = static_cast<PCustomShape *>(Model(idSphere, "Outside"));
  Insert(Outside, Scene);
  PModel *Group = Model(idCSG, "Group");
  Insert(Group, Scene);
  auto *Inner = static_cast<PCustomShape *>(Model(idSphere, "Inner"));
  Insert(Inner, *Group);
  auto *ToInner = static_cast<PCustomReference *>(Model(idReference, "ToInner"));
  Insert(ToInner, *Group);
  ToInner->SetTarget(Inner);
  auto *ToOutside = static_cast<PCustomReference *>(Model(idReference, "ToOutside"));
  Insert(ToOutside, *Group);
  ToOutside->SetTarget(Outside);

  PObjectClipboard Source;
  // The clone is made while both references still have their targets, so dropping the outer one is
  // left to the steps after this.
  Source.SetObject(Group->Interface().CloneSpecial());
  Source.Special = true;
  const std::string Bytes = WriteClipboardData(Source);
  ASSERT_FALSE(Bytes.empty());
  PObjectClipboard Target;
  std::string Error;
  ASSERT_TRUE(ReadClipboardData(Bytes, Target, Error)) << Error;
  ASSERT_NE(nullptr, Target.Object);
  // Children keep the order of insertion: 0 is Inner, 1 is ToInner, 2 is ToOutside. The count has
  // to be right before the lines below index them.
  ASSERT_EQ(3, Target.Object->ChildCount());
  // The target must be the sphere in the copy that was read. A reference still pointing at the
  // original Inner would fail, as that is another object.
  EXPECT_EQ(Target.Object->Children(0), Target.Object->Children(1)->Interface().Target());
  EXPECT_EQ(nullptr, Target.Object->Children(2)->Interface().Target());
  // The source is untouched.
  EXPECT_EQ(Outside, ToOutside->Target());
  // The copies go first, then the originals they were made from.
  Source.Clear();
  Target.Clear();
  // Both objects are in the window's scene, which later tests use, so they are taken out before
  // they are deleted. Group comes first, so ToOutside is gone before the object it refers to.
  for (PModel *Made : {static_cast<PModel *>(Group), static_cast<PModel *>(Outside)}) {
    Made->Interface().DetachFromParent();
    delete Made;
  }
}

// Content whose objects nest deeper than the kernel can save, export and destroy is refused with
// a message and changes nothing; content at the limit is read.
TEST(MainClipboard, TooDeeplyNestedContentIsRefused) {
  Shell();
  // The limit itself and one level more, so that a check that is off by one fails in one of the
  // two passes.
  for (int Depth : {PScene::MaxNestingDepth, PScene::MaxNestingDepth + 1}) {
    SCOPED_TRACE(Depth);
    // A session with a scene of its own keeps the deep tree out of the window's scene; it is
    // destroyed at the end of each pass.
    PSession Source;
    PObjectClipboard Copied;
    Copied.SetObject(Support::AddNestedGroups(*Source.Scene(), Depth).Interface().Clone());
    const std::string Bytes = WriteClipboardData(Copied);
    ASSERT_FALSE(Bytes.empty());
    SaveSeed(Bytes, "nested " + std::to_string(Depth));
    PObjectClipboard Target;
    // The target holds a sphere beforehand. With an empty target, a refused read that cleared the
    // clipboard would look the same as one that left it alone.
    Target.SetObject(PFactories::Factories().ModelFactories().Create(idSphere));
    const PObject *Held = Target.Object;
    // The counter shows what the pointer cannot, such as content taken in and then put back.
    const unsigned long Changes = Target.Changes();
    std::string Error;
    const bool Read = ReadClipboardData(Bytes, Target, Error);
    // At the limit the read replaces the sphere, so the checks for an unchanged target below do
    // not apply.
    if (Depth == PScene::MaxNestingDepth) {
      EXPECT_TRUE(Read) << Error;
      continue;
    }
    EXPECT_FALSE(Read);
    // The text is compared whole, including the 256, so it has to follow any change of the limit
    // or of the wording.
    EXPECT_EQ(Error, "too deeply nested objects (more than 256 levels)");
    EXPECT_EQ(Held, Target.Object);
    EXPECT_EQ(Changes, Target.Changes());
  }
}

// Damaged bytes (cut short anywhere, or a word changed) change nothing and throw nothing.
TEST(MainClipboard, DamagedBytesChangeNothing) {
  Shell();
  PObjectClipboard Source;
  Source.SetTrack(TrackWithKeys({1, 5, 8}));
  Source.TrackCaption = "Radius";
  const std::string Bytes = WriteClipboardData(Source);
  ASSERT_FALSE(Bytes.empty());
  PObjectClipboard Target;
  Target.SetObject(PFactories::Factories().ModelFactories().Create(idSphere));
  PObject *Held = Target.Object;
  unsigned long Changes = Target.Changes();
  // Captures by reference, so after an accepted read below has given Held and Changes new values,
  // the same lambda checks against those.
  auto ExpectUnchanged = [&] {
    EXPECT_EQ(Held, Target.Object);
    EXPECT_EQ(Changes, Target.Changes());
  };
  // Runs from no bytes at all up to one byte short of the whole. The full length is left out,
  // since that reads successfully.
  for (std::size_t Length = 0; Length < Bytes.size(); ++Length) {
    SCOPED_TRACE(Length);
    std::string Error;
    EXPECT_FALSE(ReadClipboardData(Bytes.substr(0, Length), Target, Error));
    EXPECT_FALSE(Error.empty());
    ExpectUnchanged();
  }
  // Every fourth byte set to 0xFF: reads or refuses, never crashes, and a refusal changes nothing.
  for (std::size_t At = 0; At < Bytes.size(); At += 4) {
    std::string Damaged = Bytes;
    Damaged[At] = static_cast<char>(0xFF);
    std::string Error;
    // A changed byte can still give readable content, for instance another value in a key. The
    // read then replaces the sphere, and as the bytes describe a track there must be no object. A
    // new sphere and a new count are set up so that the next refusal is again measured against a
    // filled clipboard.
    if (ReadClipboardData(Damaged, Target, Error)) {
      Held = Target.Object;
      EXPECT_EQ(nullptr, Held);
      Target.SetObject(PFactories::Factories().ModelFactories().Create(idSphere));
      Held = Target.Object;
      Changes = Target.Changes();
    }
    ExpectUnchanged();
  }
}

// The window's clipboard goes on the system clipboard when it changed; content put there by
// another instance is read into it, actions refreshed; damaged content only leaves a message.
TEST(MainClipboard, WindowClipboardMeetsTheSystemClipboard) {
  Shell();
  TForm_Main &Main = *Form_Main;
  QClipboard &System = *QGuiApplication::clipboard();
  const QString Type = QString::fromLatin1(ClipboardMimeType);
  // Setting content does not itself put anything on the system clipboard in this test; the update
  // on the next line is the step after which the data is expected there.
  Main.Clipboard.SetProperty(PFactories::Factories().ObjectPropertyFactories().Create(idComment));
  Main.UpdateSelectionActions();
  ASSERT_NE(nullptr, System.mimeData());
  ASSERT_TRUE(System.mimeData()->hasFormat(Type));
  const QByteArray Published = System.mimeData()->data(Type);
  // The string is built with an explicit length because the bytes may contain zeros, at which a
  // plain C string would end.
  EXPECT_EQ(WriteClipboardData(Main.Clipboard),
            std::string(Published.constData(), static_cast<std::size_t>(Published.size())));

  PObjectClipboard Other;
  Other.AddKey(6, new PFloatKey, false);
  const std::string Bytes = WriteClipboardData(Other);
  // The system clipboard takes ownership of the mime data in setMimeData, so it is not deleted
  // here, and the second one below needs a new object.
  auto *Data = new QMimeData;
  Data->setData(Type, QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  System.setMimeData(Data);
  // Gives the window the chance to handle the clipboard's change notice before the result is
  // looked at.
  QCoreApplication::processEvents();
  // The comment property set at the start must be gone: what is read replaces the old content and
  // is not added to it.
  EXPECT_EQ(nullptr, Main.Clipboard.Property);
  ASSERT_EQ(1, Main.Clipboard.KeyCount());
  EXPECT_EQ(6, Main.Clipboard.KeyPairs(0).first);

  const unsigned long Changes = Main.Clipboard.Changes();
  Data = new QMimeData;
  // The length 11 is that of the text without its closing zero. The format name is right, so the
  // window does try to read it.
  Data->setData(Type, QByteArray("RVL damaged", 11));
  System.setMimeData(Data);
  QCoreApplication::processEvents();
  // Still the count taken after the key was read, so the damaged data has neither replaced nor
  // cleared that key.
  EXPECT_EQ(Changes, Main.Clipboard.Changes());
  EXPECT_TRUE(Main.Message_Label->text().startsWith("Clipboard not read: "));
  // The window outlives this test, so its clipboard is left empty for the next one.
  Main.Clipboard.Clear();
}

// A sphere that counts its copies and the instances alive, to tell how often a command copies it
// and how long the copies live.
class TCountingSphere : public PSphere {
public:
  // Makes a counting sphere from a plain one, which is how the test gets its first; it raises Live
  // but not Clones.
  explicit TCountingSphere(const PSphere &rhs) : PSphere(rhs) { ++Live; }
  // Has to be written out: the implicit copy constructor would be picked for a copy of this class
  // and would not raise Live, while the destructor would still lower it.
  TCountingSphere(const TCountingSphere &rhs) : PSphere(rhs) { ++Live; }
  ~TCountingSphere() noexcept(false) override { --Live; }
  // Counts here and not in the copy constructor, so Clones tells of calls to Clone alone.
  // Returning this class keeps the copies of copies counted too.
  PModel *Clone() const override {
    ++Clones;
    return new TCountingSphere(*this);
  }
  // Shared by all instances and not reset by themselves. A test sets Clones to zero before the
  // command it measures, and Live has to come back to zero by deletion.
  static int Clones;
  static int Live;
};
int TCountingSphere::Clones = 0;
int TCountingSphere::Live = 0;

// Copy takes one copy of the selection and offers it on the system clipboard without another:
// the bytes are written when a reader asks for them, and the copy lives until the clipboard takes
// something else.
TEST(MainClipboard, CopyClonesOnceAndWritesTheBytesWhenAsked) {
  Shell();
  TForm_Main &Main = *Form_Main;
  PScene &Scene = *Main.Scene();
  QClipboard &System = *QGuiApplication::clipboard();
  const QString Type = QString::fromLatin1(ClipboardMimeType);
  // Only a pattern for the counting sphere. It never enters the scene and is not counted, and the
  // pointer frees it at the end of the test.
  std::unique_ptr<PModel> Plain(PFactories::Factories().ModelFactories().Create(idSphere));
  auto *Counted = new TCountingSphere(dynamic_cast<PSphere &>(*Plain));
  Counted->SetName("CountedBall");
  const InsertResult Answer = Counted->Interface().CanInsertTo(0, Scene.Interface());
  ASSERT_EQ(irOk, Answer.Result);
  Counted->Interface().InsertTo(Answer.Index, Scene.Interface());
  // A second object, to be copied later so that the clipboard lets go of the sphere's copy. It is
  // appended, hence the last child on the next line.
  Main.CreateObject(idBox, &Scene);
  PModel *Box = Scene.Children(Scene.ChildCount() - 1);
  Main.RefreshSceneTree();
  // Deletion works on the selection, so the object is selected first, and nothing is deleted if
  // that fails.
  auto Remove = [&Main](PObject *Object) {
    if (Main.SelectItemNode(Object))
      Main.DeleteSelectedItem(Main.VirtualDrawTree_Main);
  };

  // Building the scene may have cloned, so counting starts here.
  TCountingSphere::Clones = 0;
  ASSERT_TRUE(Main.SelectItemNode(Counted));
  Main.Action_CopyExecute(nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(1, TCountingSphere::Clones);
  // Two are alive: the sphere in the scene and its one copy in the clipboard. A third would be a
  // copy made for the system clipboard.
  EXPECT_EQ(2, TCountingSphere::Live);
  ASSERT_NE(nullptr, System.mimeData());
  ASSERT_TRUE(System.mimeData()->hasFormat(Type));
  const std::string Expected = WriteClipboardData(Main.Clipboard);
  ASSERT_FALSE(Expected.empty());
  const QByteArray Offered = System.mimeData()->data(Type);
  EXPECT_EQ(Expected, std::string(Offered.constData(), static_cast<std::size_t>(Offered.size())));
  // Writing the bytes keeps no copy.
  EXPECT_EQ(2, TCountingSphere::Live);

  // Another copy: the sphere's copy goes.
  ASSERT_TRUE(Main.SelectItemNode(Box));
  Main.Action_CopyExecute(nullptr);
  QCoreApplication::processEvents();
  // One is left, the sphere in the scene; the clipboard now holds a box.
  EXPECT_EQ(1, TCountingSphere::Live);

  Remove(Box);
  Remove(Counted);
  // A deleted object stays alive in the history for undo, so the count can reach zero only after
  // the history is cleared too.
  Main.UndoRedoManager.Clear();
  Main.Clipboard.Clear();
  EXPECT_EQ(0, TCountingSphere::Live);
}

// Copy, Copy Special, Paste and Cut of an object of many models copy it off the window's thread,
// as a file is read, and the copy is whole.
TEST(MainClipboard, LargeCopiesAreMadeAsFileOperations) {
  Shell();
  TForm_Main &Main = *Form_Main;
  PScene &Scene = *Main.Scene();
  PModel *Union = PFactories::Factories().ModelFactories().Create(idCSG);
  Union->SetName("ManyBoxes");
  // The group and its boxes are given the scene before they are put together, and the finished
  // group then enters the scene in one insertion.
  Union->SetScene(&Scene);
  for (int i = 0; i < LargeEditModels; ++i) {
    PModel *Box = PFactories::Factories().ModelFactories().Create(idBox);
    Box->SetName("ManyBox" + std::to_string(i));
    Box->SetScene(&Scene);
    Box->Interface().InsertTo(i, Union->Interface());
  }
  Union->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
  // The objects were inserted behind the window's back, so the tree is refreshed to give
  // SelectItemNode a node to find.
  Main.RefreshSceneTree();
  const int Models = Union->TotalChildCount();
  // Gives -1 when the clipboard holds no model, a value no child count can equal, so a missing
  // copy fails the comparison.
  const auto Held = [&Main] {
    const auto *Copy = dynamic_cast<const PModel *>(Main.Clipboard.Object);
    return Copy == nullptr ? -1 : Copy->TotalChildCount();
  };
  struct TCase {
    const char *Name;
    std::function<void()> Edit;
    std::function<int()> CopyMade;
  };
  // The order matters: paste uses what copy special left in the clipboard, and cut comes last
  // because it takes the union out of the scene.
  const std::vector<TCase> Cases = {
      {"copy", [&] { Main.Action_CopyExecute(nullptr); }, Held},
      {"copy special", [&] { Main.Action_CopySpecialExecute(nullptr); }, Held},
      {"paste", [&] { Main.Action_PasteExecute(nullptr); },
       [&] { return Scene.Children(Scene.ChildCount() - 2)->TotalChildCount(); }},
      {"cut", [&] { Main.Action_CutExecute(nullptr); }, Held},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(Main.SelectItemNode(Union));
    int Operations = 0;
    std::thread::id Worker;
    // Runs at the start of the operation's work, on whichever thread does it.
    TRVLFileOperation::BeforeWork = [&] {
      ++Operations;
      Worker = std::this_thread::get_id();
    };
    Case.Edit();
    // The hook refers to locals of this pass, so it must be gone before they are.
    TRVLFileOperation::BeforeWork = nullptr;
    EXPECT_EQ(1, Operations);
    // A Worker that was never set also differs from this thread; it is the count of 1 above that
    // proves the hook ran.
    EXPECT_NE(std::this_thread::get_id(), Worker);
    EXPECT_EQ(Models, Case.CopyMade());
    // The scene must be back with the window's thread once the edit has returned.
    EXPECT_FALSE(TRVLSceneOwner::Lent());
  }
  Main.UndoRedoManager.Clear();
  Main.Clipboard.Clear();
  // The deletions here make history entries of their own, which is why the history is cleared a
  // second time after the loop.
  while (Scene.ChildCount() > 0) {
    Main.SelectItemNode(Scene.Children(0));
    Main.DeleteSelectedItem(Main.VirtualDrawTree_Main);
  }
  Main.UndoRedoManager.Clear();
}

// A widget that counts the keys it is given.
class TKeyProbe : public QWidget {
public:
  int Keys = 0;

protected:
  // Counts and does nothing else, so a key that gets through leaves exactly one mark.
  void keyPressEvent(QKeyEvent *) override { ++Keys; }
};

// Delete, Cut, Undo and Redo of a deletion, a cut and a paste of an object of many models, and the
// deletion of such an object when the history lets go of it, run as a file operation does: off
// the window's thread, while the window's events go on (a call queued to it is answered), the
// progress bar shown and keys dropped; and each does its edit.
TEST(MainClipboard, LargeDeletesUndoesAndRedoesAnswer) {
  Shell();
  TForm_Main &Main = *Form_Main;
  PScene &Scene = *Main.Scene();
  PModel *Union = PFactories::Factories().ModelFactories().Create(idCSG);
  Union->SetName("ManyBoxes");
  Union->SetScene(&Scene);
  for (int i = 0; i < LargeEditModels; ++i) {
    PModel *Box = PFactories::Factories().ModelFactories().Create(idBox);
    Box->SetName("ManyBox" + std::to_string(i));
    Box->SetScene(&Scene);
    Box->Interface().InsertTo(i, Union->Interface());
  }
  Union->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
  Main.RefreshSceneTree();
  // Includes the union, which is the last child at index Count - 1; the cases below count from
  // this.
  const int Count = Scene.ChildCount();
  // Whether the object and each of its models are in the scene.
  const auto InScene = [&Scene](PObject *Object) {
    // The last box is looked at as well as the union, to see that a change of scene went down into
    // the children.
    return Object->Interface().Parent() != nullptr && Object->Interface().Scene() == &Scene &&
           Object->Interface().Children(LargeEditModels - 1)->Interface().Scene() == &Scene;
  };
  // A detached union keeps its boxes, so the last one can still be reached through it and must
  // have lost its scene as well.
  const auto Detached = [](PObject *Object) {
    return Object->Interface().Parent() == nullptr && Object->Interface().Scene() == nullptr &&
           Object->Interface().Children(LargeEditModels - 1)->Interface().Scene() == nullptr;
  };
  // Set by the paste case and read by the undo and redo cases after it, which is why it lives
  // outside the list.
  PObject *Pasted = nullptr;
  const auto Select = [&Main](PObject *Object) { ASSERT_TRUE(Main.SelectItemNode(Object)); };
  struct TCase {
    const char *Name;
    std::function<void()> Edit;
    std::function<bool()> Done;
    int Operations = 1;
  };
  // One chain, not separate cases: each edit starts from the state the one before it left. The
  // second undo of the deletion, for example, puts the union back so that cut can select it.
  const std::vector<TCase> Cases = {
      {"delete",
       [&] {
         Select(Union);
         Main.Action_DeleteExecute(nullptr);
       },
       [&] { return Detached(Union) && Scene.ChildCount() == Count - 1; }},
      {"undo delete", [&] { Main.Action_UndoExecute(nullptr); }, [&] { return InScene(Union); }},
      {"redo delete", [&] { Main.Action_RedoExecute(nullptr); }, [&] { return Detached(Union); }},
      {"undo delete again", [&] { Main.Action_UndoExecute(nullptr); },
       [&] { return InScene(Union); }},
      {"cut",
       [&] {
         Select(Union);
         Main.Action_CutExecute(nullptr);
       },
       [&] {
         const auto *Copy = dynamic_cast<const PModel *>(Main.Clipboard.Object);
         return Detached(Union) && Copy != nullptr && Copy->TotalChildCount() == LargeEditModels;
       }},
      {"undo cut", [&] { Main.Action_UndoExecute(nullptr); }, [&] { return InScene(Union); }},
      {"paste",
       [&] {
         Select(Union);
         Main.Action_PasteExecute(nullptr);
         // The copy takes the union's place at Count - 1 and the union moves to Count, so Done
         // first makes sure that this is not the union itself.
         Pasted = Scene.Children(Count - 1);
       },
       [&] { return Pasted != Union && InScene(Pasted); }},
      {"undo paste", [&] { Main.Action_UndoExecute(nullptr); }, [&] { return Detached(Pasted); }},
      {"redo paste", [&] { Main.Action_RedoExecute(nullptr); }, [&] { return InScene(Pasted); }},
      {"undo paste again", [&] { Main.Action_UndoExecute(nullptr); },
       [&] { return Detached(Pasted); }},
      // The undone paste leaves the history: its copy is deleted in a second operation.
      {"paste over the undone paste",
       [&] {
         Select(Union);
         Main.Action_PasteExecute(nullptr);
       },
       [&] { return InScene(Scene.Children(Count - 1)) && !Main.UndoRedoManager.GetCanRedo(); }, 2},
  };
  TKeyProbe Probe;
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    int Operations = 0;
    std::thread::id Worker;
    bool Answered = false, ProgressShown = false;
    Probe.Keys = 0;
    // Declared before it is assigned so that the lambda can name itself and install itself again.
    std::function<void()> Hook;
    Hook = [&] {
      ++Operations;
      Worker = std::this_thread::get_id();
      // The work waits until the window's thread has answered a call queued to it.
      std::promise<void> Answer;
      // Queued from the working thread and run on the window's thread, which must therefore be
      // handling events while the work is under way.
      QueueCall(&Main, [&] {
        // Asks whether the bar would show if the window did, so the answer does not depend on the
        // window being on screen.
        ProgressShown = Main.ProgressBar_FileOperations->isVisibleTo(&Main);
        QKeyEvent Key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // Sent through the application, so its event filters see the key before the probe does.
        // The key arrives during the operation and must not reach the probe.
        QApplication::sendEvent(&Probe, &Key);
        Answer.set_value();
      });
      // If the window's thread were blocked until the work ends, neither could go on. The time
      // limit turns that into a failed Answered instead of a test that hangs.
      Answered = Answer.get_future().wait_for(std::chrono::minutes(2)) == std::future_status::ready;
      // For the edit's next operation, if it makes one.
      TRVLFileOperation::BeforeWork = Hook;
    };
    TRVLFileOperation::BeforeWork = Hook;
    Case.Edit();
    TRVLFileOperation::BeforeWork = nullptr;
    EXPECT_EQ(Case.Operations, Operations);
    EXPECT_NE(std::this_thread::get_id(), Worker);
    EXPECT_TRUE(Answered);
    EXPECT_TRUE(ProgressShown);
    EXPECT_EQ(0, Probe.Keys);
    EXPECT_TRUE(Case.Done());
    EXPECT_FALSE(TRVLSceneOwner::Lent());
    // The bar was seen during the work and has to be hidden again by the time the edit returns.
    EXPECT_FALSE(Main.ProgressBar_FileOperations->isVisibleTo(&Main));
  }
  Main.UndoRedoManager.Clear();
  Main.Clipboard.Clear();
  while (Scene.ChildCount() > 0) {
    Main.SelectItemNode(Scene.Children(0));
    Main.DeleteSelectedItem(Main.VirtualDrawTree_Main);
  }
  Main.UndoRedoManager.Clear();
}

} // namespace
} // namespace RVL
