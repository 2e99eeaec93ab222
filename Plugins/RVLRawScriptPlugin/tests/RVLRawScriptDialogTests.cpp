// The "Raw Script" popup on the offscreen platform: the lines and the export position shown and
// stored back, one undo step per OK, the encodings kept, and a line the scene file cannot store
// refused.

#include "Plugins/RVLRawScriptPlugin/RVLRawScriptDialog.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

PObjectPropertyPluginInterfaceInfoInitStruct RawScriptDialogInit() {
  PObjectPropertyPluginInterfaceInfoInitStruct Init;
  Init.PObjectPropertyInterfaceInfoInitStruct::Caption = "raw script";
  Init.PluginIdentifier = RawScriptPluginIdentifier;
  Init.Version = RawScriptPluginVersion;
  Init.OldestCompatibleVersion = RawScriptPluginOldestCompatibleVersion;
  return Init;
}

const PObjectInterfaceInfo &RawScriptBallInfo() {
  static const PObjectInterfaceInfo Info = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.DefaultName = "Sphere";
    Init.Caption = "Sphere";
    return PObjectInterfaceInfo(Init);
  }();
  return Info;
}

// Answers every message box with OK and keeps its text.
class TRawScriptPrompts : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &Prompt) override {
    Texts.push_back(Prompt.Text);
    return mrOk;
  }
  std::vector<std::string> Texts;
};

// A sphere named Ball carrying a raw script, and the popup wired to a real undo manager.
class RawScriptPopup : public ::testing::Test {
protected:
  RawScriptPopup()
      : Factory(RawScriptDialogInit()), Ball(std::make_unique<PSphere>(RawScriptBallInfo())),
        Script(static_cast<PRawScript *>(Factory.Create())) {
    Ball->SetName("Ball");
    Script->Interface().InsertTo(Ball->Interface());
    Dialog.setObjectName(QString::fromLatin1(RawScriptPluginIdentifier));
    Dialog.UndoRedoManager = &Manager;
    Previous = SetPromptService(&Prompts);
  }
  ~RawScriptPopup() override {
    SetPromptService(Previous);
    Manager.Clear();
    Script->Interface().DetachFromParent();
  }
  // Opens the popup; Step runs on its form inside the modal run and should end it.
  void Open(const std::function<void(TRVLRawScriptDialogForm &)> &Step) {
    bool Ran = false;
    QTimer::singleShot(0, &Dialog, [this, &Step, &Ran] {
      auto *Form = dynamic_cast<TRVLRawScriptDialogForm *>(Dialog.Form());
      if (Form == nullptr)
        return;
      Ran = true;
      Step(*Form);
      if (Form->isVisible())
        Form->reject();
    });
    Dialog.SetEditionTarget(Script.get());
    EXPECT_TRUE(Ran);
  }
  std::vector<std::string> Undos() const {
    std::vector<std::string> List;
    Manager.LoadUndoList(&List);
    return List;
  }

  PRawScriptPluginFactory Factory;
  std::unique_ptr<PSphere> Ball;
  std::unique_ptr<PRawScript> Script;
  TRVLRawScriptDialog Dialog;
  TRVLUndoRedoManager Manager;
  TRawScriptPrompts Prompts;
  TRVLPromptService *Previous = nullptr;
};

// Each position opens its radio button and, closed with OK unchanged, stays; OK without a change
// is still one step.
TEST_F(RawScriptPopup, PositionsBothWaysAndOkWithoutChange) {
  struct Case {
    Export_Position Position;
    int Index;
  };
  Script->Strings() = {"#declare A = 1;"};
  for (const Case &C : {Case{epBeforeObject, 1}, Case{epAfterObject, 0}, Case{epDoNotExport, 2}}) {
    SCOPED_TRACE(C.Index);
    Script->SetExportPosition(C.Position);
    Open([&](TRVLRawScriptDialogForm &F) {
      EXPECT_EQ(F.windowTitle(), "Raw Script");
      EXPECT_EQ(F.RadioGroup1Buttons->checkedId(), C.Index);
      EXPECT_EQ(F.SynEdit1->text(), "#declare A = 1;");
      F.BitBtn1->click();
    });
    EXPECT_EQ(Script->ExportPosition(), C.Position);
  }
  EXPECT_EQ(Manager.UndoCount(), 3);
  EXPECT_EQ(Undos().front(), "Edit raw script object Ball");
}

// In the editor Tab indents, but Ctrl+Tab and Ctrl+Shift+Tab leave it for the next and the
// previous control and Escape cancels the form, keeping the property as it was.
TEST_F(RawScriptPopup, CtrlTabLeavesTheEditorAndEscapeCancels) {
  Script->Strings() = {"old"};
  const auto Press = [](QWidget *Target, int Key, Qt::KeyboardModifiers Modifiers) {
    QKeyEvent Down(QEvent::KeyPress, Key, Modifiers);
    QApplication::sendEvent(Target, &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Modifiers);
    QApplication::sendEvent(Target, &Up);
  };
  bool Closed = false;
  Open([&](TRVLRawScriptDialogForm &F) {
    F.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&F, 30000));
    F.SynEdit1->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), F.SynEdit1);
    F.SynEdit1->setText("new");
    F.SynEdit1->setCursorPosition(0, 0);
    Press(F.SynEdit1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(F.SynEdit1->text(), "new") << "Ctrl+Tab inserted text";
    EXPECT_NE(QApplication::focusWidget(), F.SynEdit1) << "Ctrl+Tab kept the focus";
    F.SynEdit1->setFocus();
    Press(F.SynEdit1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), F.SynEdit1) << "Ctrl+Shift+Tab kept the focus";
    EXPECT_EQ(F.SynEdit1->text(), "new");
    F.SynEdit1->setFocus();
    Press(F.SynEdit1, Qt::Key_Escape, Qt::NoModifier);
    Closed = !F.isVisible();
    EXPECT_EQ(F.result(), QDialog::Rejected);
  });
  EXPECT_TRUE(Closed) << "Escape did not close the form";
  EXPECT_EQ(Script->Strings(), std::vector<std::string>{"old"});
  EXPECT_EQ(Manager.UndoCount(), 0);
}

// OK stores the editor's lines trimmed and the chosen position; undo and redo swap them, twice;
// Cancel stores nothing.
TEST_F(RawScriptPopup, OkStoresUndoAndRedoSwap) {
  Script->Strings() = {"old"};
  Script->SetExportPosition(epAfterObject);
  Open([](TRVLRawScriptDialogForm &F) {
    F.SynEdit1->setText("sphere { 0, 1 }   \n\tpigment { rgb 1 }\n");
    F.RadioGroup1Buttons->button(1)->click();
    F.BitBtn3->click();
  });
  EXPECT_EQ(Script->Strings(), std::vector<std::string>{"old"});
  EXPECT_EQ(Manager.UndoCount(), 0);
  Open([](TRVLRawScriptDialogForm &F) {
    F.SynEdit1->setText("sphere { 0, 1 }   \n\tpigment { rgb 1 }\n");
    F.RadioGroup1Buttons->button(1)->click();
    F.BitBtn1->click();
  });
  const std::vector<std::string> Edited{"sphere { 0, 1 }", "\tpigment { rgb 1 }"};
  EXPECT_EQ(Script->Strings(), Edited);
  EXPECT_EQ(Script->ExportPosition(), epBeforeObject);
  for (int Round = 0; Round < 2; ++Round) {
    Manager.Undo(1);
    EXPECT_EQ(Script->Strings(), std::vector<std::string>{"old"});
    EXPECT_EQ(Script->ExportPosition(), epAfterObject);
    Manager.Redo(1);
    EXPECT_EQ(Script->Strings(), Edited);
    EXPECT_EQ(Script->ExportPosition(), epBeforeObject);
  }
  // An emptied editor leaves no line.
  Open([](TRVLRawScriptDialogForm &F) {
    F.SynEdit1->setText(QString());
    F.BitBtn1->click();
  });
  EXPECT_TRUE(Script->Strings().empty());
}

// A Latin-1 script opens readable and goes back in Latin-1; a UTF-8 one stays UTF-8.
TEST_F(RawScriptPopup, EncodingsAreKept) {
  Script->Strings() = {"// caf\xe9", "#declare B = 2;"};
  Open([](TRVLRawScriptDialogForm &F) {
    EXPECT_EQ(F.SynEdit1->text(), QString::fromUtf8("// caf\xc3\xa9\n#declare B = 2;"));
    F.BitBtn1->click();
  });
  EXPECT_EQ(Script->Strings(), (std::vector<std::string>{"// caf\xe9", "#declare B = 2;"}));
  Script->Strings() = {"// caf\xc3\xa9"};
  Open([](TRVLRawScriptDialogForm &F) { F.BitBtn1->click(); });
  EXPECT_EQ(Script->Strings(), std::vector<std::string>{"// caf\xc3\xa9"});
}

// A line longer than the scene file stores is refused by OK with a message naming it: the form
// stays open and nothing is pushed; shortened, it is taken.
TEST_F(RawScriptPopup, OverlongLineIsRefused) {
  Script->Strings() = {"short"};
  Open([this](TRVLRawScriptDialogForm &F) {
    F.SynEdit1->setText("first\n" + QString(1025, QLatin1Char('x')));
    F.BitBtn1->click();
    EXPECT_TRUE(F.isVisible());
    ASSERT_EQ(Prompts.Texts.size(), 1u);
    EXPECT_NE(Prompts.Texts[0].find("Line 2"), std::string::npos) << Prompts.Texts[0];
    EXPECT_EQ(Manager.UndoCount(), 0);
    F.SynEdit1->setText("first\n" + QString(1024, QLatin1Char('x')));
    F.BitBtn1->click();
    EXPECT_FALSE(F.isVisible());
  });
  ASSERT_EQ(Script->Strings().size(), 2u);
  EXPECT_EQ(Script->Strings()[1].size(), 1024u);
  EXPECT_EQ(Manager.UndoCount(), 1);
}

// The form opens big enough for its script, as far as the screen leaves room: every line and the
// longest one whole, without scrolling.
TEST_F(RawScriptPopup, OpensBigEnoughForItsScript) {
  Script->Strings().assign(18, "#declare Long = <1, 2, 3>;");
  Script->Strings()[7] = "// " + std::string(60, 'x');
  Open([&](TRVLRawScriptDialogForm &F) {
    QsciScintilla &Editor = *F.SynEdit1;
    const long Shown = Editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    EXPECT_GE(Shown, 18) << "the editor shows " << Shown << " of 18 lines";
    const QByteArray Longest = Editor.text(7).toUtf8();
    const int LineWidth = static_cast<int>(
        Editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, 0UL, Longest.constData()));
    const int TextRoom = Editor.viewport()->width() - Editor.marginWidth(0) - Editor.marginWidth(1);
    EXPECT_GE(TextRoom, LineWidth) << "the longest line needs " << LineWidth << " pixels";
  });
}

} // namespace

} // namespace RVL
