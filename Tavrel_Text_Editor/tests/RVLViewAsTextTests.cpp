/*
 * Checks the text view of a float track's keys by driving the form as a user would: fill it from a
 * light's fade distance track, replace the text, press OK. The fixture holds the light, the form,
 * an undo manager and a prompt recorder, so a test can compare the resulting keys, the undo state
 * and the messages shown. Edit comes before any typing, because it writes the keys into the
 * editor. A test that needs a fresh form builds one over the same light and track.
 */
#include "Tavrel_Text_Editor/tests/RVLTextEditorTestSupport.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Text_Editor/Form_ViewAsText.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <QLocale>

namespace RVL {
namespace EditorTest {
namespace {

// A light whose fade distance has keys at the given frames, on a track whose key dialog is the
// float key dialog.
class ViewAsText : public ::testing::Test {
protected:
  // The kernel factories are registered first because the light is created through them. The track
  // gets a new sequence, so a test starts without keys of its own.
  void SetUp() override {
    Support::RegisterKernelFactories();
    PTrackInterfaceInfoInitStruct Init{100, nullptr, &KeyDialog, nullptr};
    Factory = std::make_unique<PTemplateTrackFactory<PFloatTrack>>(Init);
    Light.reset(dynamic_cast<PLight *>(PFactories::Factories().ModelFactories().Create(idLight)));
    Light->SetName("Lamp");
    Track = Factory->Create();
    Light->FadeDistance().SetTrack(Track);
    Track->SetSequence(new PFloatSequence());
    Form = std::make_unique<TForm_ViewAsText>(Manager);
    Form->SetLastFrame(1999);
    Form->UndoManager = &Undo;
    Form->OnKeyChange = [this](PObject *, PTrack *) { ++KeyChanges; };
  }
  void Key(int Frame, double Value) { Light->FadeDistance().SetValue(Value, Frame); }
  PFloatKey *KeyAt(int Frame) const {
    return dynamic_cast<PFloatKey *>(Track->Sequence()->GetKey(Frame));
  }
  std::vector<int> Frames() const {
    std::vector<int> F;
    Track->Sequence()->GetKeys(F);
    return F;
  }
  // Replaces the whole text, so an empty string clears the editor.
  void Type(const std::string &Text) {
    Form->SynEdit1->selectAll();
    Form->SynEdit1->replaceSelectedText(QString::fromStdString(Text));
  }

  TRVLFloatKeyDialog KeyDialog;
  std::unique_ptr<PTemplateTrackFactory<PFloatTrack>> Factory;
  std::unique_ptr<PLight> Light;
  PFloatTrack *Track = nullptr;
  TRVLOptionsManager Manager;
  TRVLUndoRedoManager Undo;
  TEditorPrompts Prompts;
  std::unique_ptr<TForm_ViewAsText> Form;
  int KeyChanges = 0;
};

TEST_F(ViewAsText, LinesLineUpValuesAndAnUneditedOkChangesNothing) {
  Key(7, 1.5);
  // Shown as 0.123, so reading the text back would lose digits; the later check for 0.12345
  // catches an OK that parses unedited text.
  Key(12, 0.12345);
  Key(345, -2);
  Key(1200, 10.25);
  Form->Edit(Light.get(), Track);
  // The frame number is padded to seven characters: 7 is followed by six spaces and 1200 by three,
  // so the values start in one column.
  EXPECT_EQ(Form->SynEdit1->text().toStdString(),
            "7      1.5\n12     0.123\n345    -2\n1200   10.25\n");
  EXPECT_FALSE(Form->SynEdit1->isModified());
  EXPECT_EQ(Form->Command()->Description(), "Edit Keys for " +
                                                Light->FadeDistance().Interface().Caption() +
                                                " track of object " + Light->Interface().Caption());
  Form->BitBtn1Click();
  EXPECT_EQ(Form->result(), mrOk);
  EXPECT_FALSE(Undo.GetCanUndo());
  EXPECT_DOUBLE_EQ(KeyAt(12)->Value(), 0.12345);
  // Read-only: OK parses nothing either.
  Form = std::make_unique<TForm_ViewAsText>(Manager);
  Form->UndoManager = &Undo;
  Form->Edit(Light.get(), Track);
  Form->SetReadOnly(true);
  // Marked as modified, so that being read-only is what keeps OK from applying the text, not the
  // lack of an edit.
  Form->SynEdit1->setModified(true);
  Form->BitBtn1Click();
  EXPECT_FALSE(Undo.GetCanUndo());
}

TEST_F(ViewAsText, BadLinesAreReportedAndChangeNothing) {
  Key(1, 1);
  Form->SetLastFrame(100);
  struct Case {
    const char *Text;
    const char *Message;
  };
  const Case Cases[] = {
      {"5\n", "Error [line 1] : no frame/key pair"},
      {"5 high\n", "Error [line 1] : key value: bad format"},
      {"five 1\n", "Error [line 1] : frame number: bad format"},
      {"-1 1\n", "Error [line 1] : invalid frame number"},
      {"101 1\n", "Error [line 1] : invalid frame number"},
      {"5 1\n5 2\n", "Error [line 2] : duplicated frame number"},
      {"1 1\nx 2\n3 3\n4\n", "Error [line 4] : no frame/key pair"},
  };
  Form->Edit(Light.get(), Track);
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Text);
    Prompts.Log.clear();
    Type(C.Text);
    Form->BitBtn1Click();
    ASSERT_EQ(Prompts.Log.size(), 1u);
    EXPECT_EQ(Prompts.Log[0], std::string("Information|") + C.Message);
    EXPECT_EQ(Frames(), std::vector<int>{1});
    EXPECT_FALSE(Undo.GetCanUndo());
    EXPECT_EQ(Form->SynEdit1->text().toStdString(), C.Text);
  }
}

// Editing one line keeps the other keys exactly; the edited key keeps its kind and blend.
TEST_F(ViewAsText, OkReplacesTheKeysInOneUndoableCommand) {
  Key(5, 0.12345);
  Key(10, 2);
  KeyAt(10)->SetInterpolationKind(PFloatKey::ikLinear);
  KeyAt(10)->SetBlend(true);
  KeyAt(5)->SetBlend(true);
  Form->Edit(Light.get(), Track);
  // The 0.123 of frame 5 is the text Edit wrote, so its key must keep 0.12345. A tab separates as
  // well as spaces do, the empty line and the blank one are skipped, and frame 20 is a new key.
  Type("5      0.123\n10\t2.5\n\n   \n20      3\n");
  Form->BitBtn1Click();
  EXPECT_EQ(Form->result(), mrOk);
  EXPECT_EQ(Frames(), (std::vector<int>{5, 10, 20}));
  EXPECT_DOUBLE_EQ(KeyAt(5)->Value(), 0.12345);
  EXPECT_TRUE(KeyAt(5)->Blend());
  EXPECT_DOUBLE_EQ(KeyAt(10)->Value(), 2.5);
  EXPECT_EQ(KeyAt(10)->InterpolationKind(), PFloatKey::ikLinear);
  EXPECT_TRUE(KeyAt(10)->Blend());
  EXPECT_DOUBLE_EQ(KeyAt(20)->Value(), 3);
  // One notification for the whole command, then one more for the undo and one for the redo.
  EXPECT_EQ(KeyChanges, 1);
  Undo.Undo(1);
  EXPECT_EQ(Frames(), (std::vector<int>{5, 10}));
  EXPECT_DOUBLE_EQ(KeyAt(10)->Value(), 2);
  EXPECT_EQ(KeyChanges, 2);
  Undo.Redo(1);
  EXPECT_EQ(Frames(), (std::vector<int>{5, 10, 20}));
  EXPECT_EQ(KeyChanges, 3);

  // Deleting every line removes all keys in one command; undo brings them back.
  Form = std::make_unique<TForm_ViewAsText>(Manager);
  Form->UndoManager = &Undo;
  Form->SetLastFrame(100);
  Form->Edit(Light.get(), Track);
  Type("");
  Form->BitBtn1Click();
  EXPECT_TRUE(Frames().empty());
  Undo.Undo(1);
  EXPECT_EQ(Frames(), (std::vector<int>{5, 10, 20}));
}

TEST_F(ViewAsText, ValuesShowAndReadBackWithTheLocalesSeparator) {
  // The default locale belongs to the whole process, so it is kept here and put back before the
  // test ends.
  const QLocale Previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Key(3, 1.25);
  Form->Edit(Light.get(), Track);
  EXPECT_EQ(Form->SynEdit1->text().toStdString(), "3      1,25\n");
  Type("3      1,5\n");
  Form->BitBtn1Click();
  QLocale::setDefault(Previous);
  // The message is streamed only when the check fails, so an empty log is not indexed.
  EXPECT_TRUE(Prompts.Log.empty()) << Prompts.Log[0];
  EXPECT_DOUBLE_EQ(KeyAt(3)->Value(), 1.5);
}

} // namespace
} // namespace EditorTest
} // namespace RVL
