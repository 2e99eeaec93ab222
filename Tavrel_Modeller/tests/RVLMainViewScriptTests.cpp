// The main window's View Script: the scene's script in the generated-script window, highlighted
// by the set's POV-Ray highlighter; under Xvfb its picture, checked for keyword and comment
// colours.
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSyntaxHighlightingOptions.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Modeller/Main.h"
#include "highlighters/SynHighlighterPov.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace RVL {
namespace {

using TestSupport::Shell;

// The main window with a scene holding one declared box, whose script then has a commented
// declaration section; left with a fresh scene.
class MainWindowViewScript : public testing::Test {
protected:
  void SetUp() override {
    Shell();
    FreshScene();
    PScene &Scene = *Form_Main->Scene();
    PModel *Box = PFactories::Factories().ModelFactories().Create(idBox);
    Box->SetName("ViewedBox");
    Box->SetForceDeclaration(true);
    Box->SetScene(&Scene);
    Scene.AddChild(Box);
  }
  void TearDown() override { FreshScene(); }
  static void FreshScene() {
    Form_Main->CloseScene();
    Form_Main->RefreshAfterSessionChange();
  }
  // Clicks View Script and runs Look on the window while it is shown, then closes it.
  static bool ViewScript(const std::function<void(TRVLInspectScriptForm &)> &Look) {
    bool Shown = false;
    QTimer::singleShot(0, Form_Main, [&] {
      auto *Form = qobject_cast<TRVLInspectScriptForm *>(QApplication::activeModalWidget());
      if (Form == nullptr)
        return;
      Shown = true;
      Look(*Form);
      Form->reject();
    });
    Form_Main->findChild<QToolButton *>(QStringLiteral("ToolButton1"))->click();
    return Shown;
  }
};

TEST_F(MainWindowViewScript, ShowsTheScenesScriptHighlighted) {
  TRVLTextEditorHighlighters *Set =
      Form_Main->OptionsManager().TextEditorOptions()->SyntaxHighlightingOptions()->Highlighters();
  ASSERT_NE(nullptr, Set);
  QString Text;
  QsciLexer *Lexer = nullptr;
  QWidget *Owner = nullptr;
  ASSERT_TRUE(ViewScript([&](TRVLInspectScriptForm &Form) {
    Text = Form.SynEdit1->text();
    Lexer = Form.SynEdit1->lexer();
    Owner = Form.parentWidget();
  }));
  // The exporter's note heads the script, then the summaries, then the scene.
  EXPECT_TRUE(Text.startsWith(QStringLiteral("// ****")));
  EXPECT_TRUE(Text.contains(QStringLiteral("// Scene needs no external file")));
  EXPECT_TRUE(Text.contains(QStringLiteral("\n#version")));
  // No render camera: the working view's camera follows the scene.
  EXPECT_TRUE(Text.contains(QStringLiteral("using modeler camera")));
  EXPECT_TRUE(Text.contains(QStringLiteral("ViewedBox")));
  EXPECT_EQ(Set->PovHighlighter(), Lexer);
  EXPECT_EQ(Form_Main, Owner);
  // The set's highlighter outlives the window.
  EXPECT_EQ(QStringLiteral("POV-Ray"), Set->PovHighlighter()->GetLanguageName());
}

QString ViewScriptScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

// Whether a pixel of the colour lies in the box of the text at Position (a byte position).
bool ViewScriptColourAt(const QImage &Picture, TRVLInspectScriptForm &Form, long Position,
                        int Characters, const QColor &Colour) {
  QsciScintilla &Edit = *Form.SynEdit1;
  const int X = static_cast<int>(
      Edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, Position));
  const int Y = static_cast<int>(
      Edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, Position));
  const int Height = static_cast<int>(Edit.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0ul));
  const int Width =
      static_cast<int>(Edit.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, 32ul, "M")) *
      Characters;
  const QPoint Origin = Edit.viewport()->mapTo(&Form, QPoint(X, Y));
  for (int PY = Origin.y(); PY < Origin.y() + Height; ++PY)
    for (int PX = Origin.x(); PX < Origin.x() + Width; ++PX) {
      if (!Picture.rect().contains(PX, PY))
        continue;
      const QColor Pixel = Picture.pixelColor(PX, PY);
      if (std::abs(Pixel.red() - Colour.red()) < 40 &&
          std::abs(Pixel.green() - Colour.green()) < 40 &&
          std::abs(Pixel.blue() - Colour.blue()) < 40)
        return true;
    }
  return false;
}

class ScreenshotMainWindowViewScript : public MainWindowViewScript {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || ViewScriptScreenshotFolder().isEmpty())
      GTEST_SKIP() << "needs an X server and TAVREL_SCREENSHOT_DIR";
    MainWindowViewScript::SetUp();
    Form_Main->show();
    Form_Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form_Main, 30000));
  }
  void TearDown() override {
    if (IsSkipped())
      return;
    Form_Main->hide();
    MainWindowViewScript::TearDown();
  }
};

TEST_F(ScreenshotMainWindowViewScript, GeneratedScriptWindow) {
  bool Checked = false;
  ASSERT_TRUE(ViewScript([&](TRVLInspectScriptForm &Form) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form, 30000));
    // The script's header and summaries come first: the scene's first statement and the comment
    // before it are scrolled into view.
    const QByteArray Bytes = Form.SynEdit1->text().toUtf8();
    const long Version = Bytes.indexOf("#version");
    ASSERT_GE(Version, 0);
    const long Comment = Bytes.lastIndexOf("//", Version);
    ASSERT_GE(Comment, 0);
    int Line = 0, Index = 0;
    Form.SynEdit1->lineIndexFromPosition(static_cast<int>(Comment), &Line, &Index);
    Form.SynEdit1->setFirstVisibleLine(Line);
    QCoreApplication::processEvents();
    const QPixmap Picture = Form.grab();
    ASSERT_FALSE(Picture.isNull());
    const QString Path = ViewScriptScreenshotFolder() + "/main-view-script.png";
    EXPECT_TRUE(Picture.save(Path, "PNG")) << Path.toStdString();
    const QImage Image = Picture.toImage();
    // "#version" in purple, the comment before it in green.
    EXPECT_TRUE(ViewScriptColourAt(Image, Form, Version, 8, QColor(128, 0, 128)));
    EXPECT_TRUE(ViewScriptColourAt(Image, Form, Comment, 2, QColor(0, 128, 0)));
    EXPECT_FALSE(ViewScriptColourAt(Image, Form, Version, 8, QColor(0, 128, 0)));
    Checked = true;
  }));
  EXPECT_TRUE(Checked);
}

} // namespace
} // namespace RVL
