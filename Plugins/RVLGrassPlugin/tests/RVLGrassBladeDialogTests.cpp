// The grass blade dialog: the blade fields and plain settings with the redraws the views need,
// the curvature curves drawn and dragged with the mouse, the blade textures chosen, detached and
// undone.

#include "Plugins/RVLGrassPlugin/RVLGrassBladeDialog.h"
#include "Tavrel3D_Controls/RVLTextFit.h"

#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"
#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/tests/RVLObjectDialogsTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <QCheckBox>
#include <QPainter>
#include <QColorDialog>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

void TypeGrassBladeField(TRVLEdit *Field, const QString &Text) {
  Field->selectAll();
  QTest::keyClicks(Field, Text);
  QTest::keyClick(Field, Qt::Key_Return);
}

void ChooseGrassBladeItem(TRVLComboBox *List, int Item) {
  List->setCurrentIndex(Item);
  List->Changed();
}

// Answers the colour dialog with the queued colours.
class TGrassBladeColours : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteColorDialog(TRVLColorDialogRequest &Request) override {
    if (Answers.empty())
      return false;
    Request.Rgb = Answers.front();
    Answers.pop_front();
    return true;
  }
  std::deque<unsigned> Answers;
};

// A patch named Lawn in a scene holding the textures Meadow and Straw, and the blade dialog's
// form editing it.
class GrassBladeDialogTest : public ::testing::Test {
protected:
  GrassBladeDialogTest() : Host(Dialog) {
    Patch = Scene.Add<PGrassPatch>("Lawn");
    Meadow = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Meadow");
    Straw = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Straw");
    Scene.Scene->Attributes.Textures.Add(Straw);
    Scene.Scene->Attributes.Textures.Add(Meadow);
    Dialog.ColorDialog = &Colours;
    Previous = SetPromptService(&Answers);
    Dialog.SetEditionTarget(Patch);
    Dialog.SetExpanded(true);
    Form = dynamic_cast<TRVLGrassBladeDialogForm *>(Dialog.DialogForm());
  }
  ~GrassBladeDialogTest() override {
    SetPromptService(Previous);
    Dialog.SetEditionTarget(nullptr);
    Host.Manager.Clear();
    Patch->SetFirstBladeTexture(nullptr);
    Patch->SetLastBladeTexture(nullptr);
  }

  TShapeScene Scene;
  PGrassPatch *Patch;
  PNonPatternedTexture *Meadow;
  PNonPatternedTexture *Straw;
  QColorDialog Colours;
  TGrassBladeColours Answers;
  TRVLPromptService *Previous = nullptr;
  TRVLGrassBladeDialog Dialog;
  THost Host;
  TRVLGrassBladeDialogForm *Form = nullptr;
};

TEST_F(GrassBladeDialogTest, SettingsAreUndoableAndRedrawOnlyWhatTheViewsShow) {
  ASSERT_NE(Form, nullptr);
  // The designed size; wider only by what its captions need whole in the present font.
  EXPECT_EQ(Form->height(), 746);
  EXPECT_GE(Form->width(), 232);
  for (const QWidget *Control : Form->findChildren<QWidget *>())
    EXPECT_FALSE(TextClipped(Control)) << Control->objectName().toStdString();
  // Each edit at each level of detail: the value stored and the redraw asked for.
  const struct {
    const char *Title;
    std::function<void()> Edit;
    std::function<double()> Stored;
    double Expected;
    bool Redraw[3];
  } Rows[] = {
      {"cross-section",
       [&] { ChooseGrassBladeItem(Form->RVLComboBox_BladeType, 1); },
       [&] { return Patch->BladeType(); },
       1,
       {false, false, true}},
      {"segments",
       [&] { TypeGrassBladeField(Form->RVLEdit_BladeSegments, "7"); },
       [&] { return Patch->BladeSegments(); },
       7,
       {false, false, true}},
      {"no blades between",
       [&] { TypeGrassBladeField(Form->RVLEdit_IntermediatedBlades, "0"); },
       [&] { return Patch->IntermediatedBlades(); },
       2,
       {false, false, true}},
      {"thirty between",
       [&] { TypeGrassBladeField(Form->RVLEdit_IntermediatedBlades, "30"); },
       [&] { return Patch->IntermediatedBlades(); },
       32,
       {false, false, true}},
      {"uv",
       [&] { Form->CheckBox_UVMapped->click(); },
       [&] { return Patch->UVMapped(); },
       1,
       {false, false, false}},
      {"colour",
       [&] {
         Answers.Answers.push_back(0x336699);
         Form->Panel1Click(Form->Panel1);
       },
       [&] { return Patch->ModelColor().Green(); },
       0x66 / 255.0,
       {false, true, true}},
      {"height 0",
       [&] { TypeGrassBladeField(Form->RVLEdit_FirstBladeHeight, "0"); },
       [&] { return Patch->FirstBladeHeight().Value(0); },
       0.001,
       {false, true, true}},
      {"tip 0",
       [&] { TypeGrassBladeField(Form->RVLEdit_LastBladeTipWidth, "0"); },
       [&] { return Patch->LastBladeTipWidth().Value(0); },
       0,
       {false, true, true}},
  };
  for (int Lod = 0; Lod < 3; ++Lod) {
    for (const auto &Row : Rows) {
      SCOPED_TRACE(std::string(Row.Title) + " at " + std::to_string(Lod));
      Patch->SetLevelOfDetail(Lod);
      Form->Reload();
      const std::size_t Before = Host.Undos().size();
      const double Old = Row.Stored();
      Host.Log.clear();
      Row.Edit();
      EXPECT_NEAR(Row.Stored(), Row.Expected, 1e-6);
      ASSERT_FALSE(Host.Log.empty());
      EXPECT_EQ(Host.Log.front(), Row.Redraw[Lod] ? "change Lawn redraw" : "change Lawn quiet");
      ASSERT_EQ(Host.Undos().size(), Before + 1);
      EXPECT_EQ(Host.Undos().back(), "Edit Object Lawn");
      Host.Manager.Undo(1);
      EXPECT_NEAR(Row.Stored(), Old, 1e-6);
      Host.Manager.Redo(1);
      EXPECT_NEAR(Row.Stored(), Row.Expected, 1e-6);
      Host.Manager.Undo(1);
    }
  }
  // The field shows what the parameter kept.
  TypeGrassBladeField(Form->RVLEdit_FirstBladeHeight, "0");
  EXPECT_DOUBLE_EQ(Form->RVLEdit_FirstBladeHeight->Value(), 0.001);
}

TEST_F(GrassBladeDialogTest, CurvaturePointsAreDraggedInOneStepAndAClickChangesNothing) {
  ASSERT_NE(Form, nullptr);
  TRVLGrassCurvatureImage *Image = Form->Image_LastBladeCurvature;
  const PCurvaturePoint Middle = Patch->CurvaturePoint(1, 0), End = Patch->CurvaturePoint(1, 1);

  // A click on a point without moving: nothing stored, nothing to undo, the point grey again.
  const QPoint M = GrassCurvaturePixel(Middle, 150);
  QTest::mousePress(Image, Qt::LeftButton, {}, M);
  ASSERT_NE(Form->CurvatureCommand(), nullptr);
  EXPECT_EQ(Image->Picture().pixelColor(M), QColor(0, 128, 0));
  QTest::mouseRelease(Image, Qt::LeftButton, {}, M);
  EXPECT_EQ(Form->CurvatureCommand(), nullptr);
  EXPECT_EQ(Image->Picture().pixelColor(M), QColor(128, 128, 128));
  EXPECT_TRUE(Host.Undos().empty());

  // Far from both points no edit starts.
  QTest::mousePress(Image, Qt::LeftButton, {}, QPoint(M.x() + 6, M.y() + 6));
  EXPECT_EQ(Form->CurvatureCommand(), nullptr);
  QTest::mouseRelease(Image, Qt::LeftButton, {}, QPoint(M.x() + 6, M.y() + 6));

  // The middle point dragged to the lower left corner keeps off the root; the end point reaches it.
  const struct {
    QPoint From;
    double Bend, Height;
  } Drags[] = {{M, 0.001, 0.001}, {GrassCurvaturePixel(End, 150), 0, 0}};
  for (int I = 0; I < 2; ++I) {
    SCOPED_TRACE(I);
    QTest::mousePress(Image, Qt::LeftButton, {}, Drags[I].From);
    QMouseEvent Move(QEvent::MouseMove, QPointF(0, 149), Image->mapToGlobal(QPointF(0, 149)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Image, &Move);
    // The patch keeps its point until the release.
    EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(1, I).Bend, I == 0 ? Middle.Bend : End.Bend);
    QTest::mouseRelease(Image, Qt::LeftButton, {}, QPoint(0, 149));
    EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(1, I).Bend, Drags[I].Bend);
    EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(1, I).Height, Drags[I].Height);
  }
  EXPECT_EQ(Host.Undos(), (std::vector<std::string>{"edit curvature for grass blade",
                                                    "edit curvature for grass blade"}));
  Host.Manager.Undo(1);
  Host.Manager.Undo(1);
  EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(1, 0).Bend, Middle.Bend);
  EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(1, 1).Height, End.Height);
  // The first blade's curve is untouched, its root red.
  EXPECT_EQ(Form->Image_FirstBladeCurvature->Picture().pixelColor(2, 148), QColor(Qt::red));
}

TEST_F(GrassBladeDialogTest, TexturesAreChosenByPlaceAndDetachedInOneCommandPerBlade) {
  ASSERT_NE(Form, nullptr);
  // Sorted by name, after "<<default>>".
  ASSERT_EQ(Form->RVLComboBox_FirstBladeTexture->count(), 3);
  EXPECT_EQ(Form->RVLComboBox_FirstBladeTexture->itemText(0), "<<default>>");
  EXPECT_EQ(Form->RVLComboBox_FirstBladeTexture->itemText(1), "Meadow");
  EXPECT_FALSE(Form->SpeedButton_EditFirstBladeTexture->isEnabled());

  ChooseGrassBladeItem(Form->RVLComboBox_FirstBladeTexture, 2);
  EXPECT_EQ(Patch->FirstBladeTexture(), Straw);
  EXPECT_TRUE(Form->SpeedButton_EditFirstBladeTexture->isEnabled());
  ChooseGrassBladeItem(Form->RVLComboBox_LastBladeTexture, 2);
  // "<<default>>" for a blade with a texture is one step; for one without, none.
  ChooseGrassBladeItem(Form->RVLComboBox_FirstBladeTexture, 0);
  EXPECT_EQ(Patch->FirstBladeTexture(), nullptr);
  const std::size_t Steps = Host.Undos().size();
  ChooseGrassBladeItem(Form->RVLComboBox_FirstBladeTexture, 0);
  EXPECT_EQ(Host.Undos().size(), Steps);
  EXPECT_EQ(Steps, 3u);
  EXPECT_EQ(Host.Undos().back(), "edit texture for grass blade");
  Host.Manager.Undo(1);
  EXPECT_EQ(Patch->FirstBladeTexture(), Straw);
  EXPECT_EQ(Form->RVLComboBox_FirstBladeTexture->ItemIndex(), 2);

  // Straw goes: two commands, one notice, the lists shown again.
  Host.Log.clear();
  Dialog.Detach(Straw, Patch);
  EXPECT_EQ(Patch->FirstBladeTexture(), nullptr);
  EXPECT_EQ(Patch->LastBladeTexture(), nullptr);
  EXPECT_EQ(Host.Undos().size(), 4u);
  EXPECT_EQ(Host.Log, TLog{"change Lawn types quiet"});
  Host.Manager.Undo(1);
  Host.Manager.Undo(1);
  EXPECT_EQ(Patch->LastBladeTexture(), Straw);
  // A texture nobody wears detaches nothing.
  Dialog.Detach(Meadow, Patch);
  EXPECT_EQ(Host.Undos().size(), 2u);

  // Only a change of references or flags rebuilds the lists.
  Form->RVLComboBox_LastBladeTexture->setItemText(1, "Stale");
  Form->DoOnChangeNotification(ChangeTypes());
  EXPECT_EQ(Form->RVLComboBox_LastBladeTexture->itemText(1), "Stale");
  Form->DoOnChangeNotification(ChangeTypes{ctFlags});
  EXPECT_EQ(Form->RVLComboBox_LastBladeTexture->itemText(1), "Meadow");
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

TEST_F(GrassBladeDialogTest, TextureHintsShowTheStoredThumbnails) {
  ASSERT_NE(Form, nullptr);
  PBitmap Picture(240, 180, 24);
  for (int Y = 0; Y < 180; ++Y)
    for (int X = 0; X < 240; ++X) {
      std::uint8_t *Pixel = Picture.ScanLine(Y) + 3 * X;
      Pixel[0] = 10; // blue, green, red
      Pixel[1] = 200;
      Pixel[2] = 30;
    }
  ASSERT_TRUE(PThumbnailCompressor::ThumbnailCompressor().CopyBitmapToThumbnailBuffer(
      &Picture, &Meadow->Thumbnail()));
  // "Meadow" is item 1 of both lists; Straw has no thumbnail; item 0 never shows one.
  for (const auto &[Item, Shown] : {std::pair{0, false}, {1, true}, {2, false}}) {
    SCOPED_TRACE(Item);
    QImage Canvas(122, 92, QImage::Format_RGB888);
    Canvas.fill(Qt::white);
    bool ShowHint = !Shown;
    {
      QPainter Painter(&Canvas);
      Form->RVLComboBox_FirstBladeTextureDrawHint(Form->RVLComboBox_LastBladeTexture, &Painter,
                                                  Item, ShowHint);
    }
    EXPECT_EQ(ShowHint, Shown);
    EXPECT_EQ(Canvas.pixelColor(60, 45), Shown ? QColor(30, 200, 10) : QColor(Qt::white));
  }
}

// An undo buffer that refuses every push, as during its own undo or redo.
class TLockedGrassBuffer : public TRVLUndoRedoManager {
public:
  bool GetLocked() const override { return true; }
};

TEST_F(GrassBladeDialogTest, ALockedBufferTakesTheFieldAndCurvatureEditsBack) {
  ASSERT_NE(Form, nullptr);
  TLockedGrassBuffer Locked;
  Dialog.UndoRedoManager = &Locked;
  const double Height = Patch->LastBladeHeight().Value(0);
  TypeGrassBladeField(Form->RVLEdit_LastBladeHeight, "3");
  EXPECT_DOUBLE_EQ(Patch->LastBladeHeight().Value(0), Height);

  const PCurvaturePoint End = Patch->CurvaturePoint(0, 1);
  TRVLGrassCurvatureImage *Image = Form->Image_FirstBladeCurvature;
  QTest::mousePress(Image, Qt::LeftButton, {}, GrassCurvaturePixel(End, 150));
  QMouseEvent Move(QEvent::MouseMove, QPointF(75, 75), Image->mapToGlobal(QPointF(75, 75)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Image, &Move);
  QTest::mouseRelease(Image, Qt::LeftButton, {}, QPoint(75, 75));
  EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(0, 1).Bend, End.Bend);
  EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(0, 1).Height, End.Height);
  Dialog.UndoRedoManager = &Host.Manager;
  EXPECT_TRUE(Host.Undos().empty());
}

} // namespace
} // namespace RVL
