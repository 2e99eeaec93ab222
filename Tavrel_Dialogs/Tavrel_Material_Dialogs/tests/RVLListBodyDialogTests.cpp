/*
 * Runs the same checks over the dialogs for list bodies, with templates whose parameter M supplies
 * the body and form types. The field tests go through RunBodyCases; the others follow the brick
 * controls, which are enabled for the brick pattern and disabled for other patterns, through edit,
 * undo and redo. The last test compares the hint drawn for a pattern with the picture it should
 * come from.
 */
#include "RVLOpticalBodyDialogTestSupport.h"

#include "RVLPatternPictures.h"

#include "Tavrel3D_Controls/RVLImageList.h"

#include <QLabel>
#include <QPainter>

#include <gmock/gmock.h>

namespace RVL {
namespace ListBodyTests {

using namespace OpticalBodyTest;

// Builds the cases shared by the list bodies and adds bump depth for the normal list. Description
// is the text expected on the undo step, and Bump says whether the extra case should be there.
template <class M> void RunListCases(const char *Description, bool Bump) {
  using B = typename M::Body;
  // The minimum is written as 0.001f widened to double, since the body keeps a float and a plain
  // 0.001 would not compare equal.
  std::vector<TBodyCase<M>> Cases = {
      {"RVLComboBox_Pattern", "2", [](B &Body) { return Body.PatternType(); }, 2, 0},
      {"RVLEdit_Mortar", "0.25", [](B &Body) { return Body.Mortar(); }, 0.25, 1},
      // Below its minimum, the edit raises it to 0.001 before the body takes it.
      {"RVLEdit_Mortar", "0.0001", [](B &Body) { return Body.Mortar(); },
       static_cast<double>(0.001f), 1},
      {"RVLEdit_BrickX", "2", [](B &Body) { return Body.BrickSizeX(); }, 2, 2},
      {"RVLEdit_BrickY", "5", [](B &Body) { return Body.BrickSizeY(); }, 5, 3},
      {"RVLEdit_BrickZ", "4", [](B &Body) { return Body.BrickSizeZ(); }, 4, 4}};
  // Decided at compile time, because the reader calls BumpDepth, which the other bodies need not
  // have.
  if constexpr (std::is_same_v<B, PNormalListNormalBody>)
    Cases.push_back(
        {"RVLEdit_BumpDepth", "-2.5", [](B &Body) { return Body.BumpDepth(); }, -2.5, 5});
  // Six shared cases plus the bump depth make seven.
  EXPECT_EQ(Bump, Cases.size() == 7);
  // Starting from the brick pattern keeps the brick fields enabled for typing, and a mortar of 0.5
  // differs from the values the cases expect.
  RunBodyCases<M, typename M::Form::TRVLCommand>(Description, Cases, [](B &Body) {
    Body.SetPatternType(B::ptBrick);
    Body.SetMortar(0.5f);
  });
}

TEST(ListBodyDialogs, EachFieldIsOneCommandWithTheMembersDescription) {
  {
    SCOPED_TRACE("pigment");
    RunListCases<TPigmentListMember>("Edit PigmentBody", false);
  }
  {
    SCOPED_TRACE("normal");
    RunListCases<TNormalListMember>("Edit NormalBody", true);
  }
  {
    SCOPED_TRACE("density");
    RunListCases<TDensityListMember>("Edit DensityBody", false);
  }
  {
    SCOPED_TRACE("texture");
    RunListCases<TTextureListMember>("Edit TextureBody", false);
  }
}

// The six brick controls of a form, in the enabling order.
template <class F> std::vector<QWidget *> BrickControls(F &Form) {
  return {Form.Label_Mortar,   Form.Label_BrickSize, Form.RVLEdit_BrickX,
          Form.RVLEdit_BrickY, Form.RVLEdit_BrickZ,  Form.RVLEdit_Mortar};
}

// Starts from a checker body with the brick controls disabled, picks item 0, the brick pattern,
// and goes back and forth through undo and redo. The enabling is derived from the pattern, so it
// must follow without a command of its own.
template <class M> void ExpectBrickEnablingFollowsThePattern() {
  TBodyFixture<M> Fx;
  auto &F = Fx.F();
  Fx.Body->SetPatternType(M::Body::ptChecker);
  Fx.Body->SetBrickSizeX(3);
  Fx.Dialog.Reload();
  for (QWidget *Control : BrickControls(F))
    EXPECT_FALSE(Control->isEnabled()) << Control->objectName().toStdString();
  // The values stay shown while disabled.
  EXPECT_EQ(Fx.Shown("RVLEdit_BrickX"), "3.0");
  Fx.Act("RVLComboBox_Pattern", "0");
  for (QWidget *Control : BrickControls(F))
    EXPECT_TRUE(Control->isEnabled()) << Control->objectName().toStdString();
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Body->PatternType(), M::Body::ptChecker);
  EXPECT_EQ(Fx.Shown("RVLComboBox_Pattern"), "Checker");
  for (QWidget *Control : BrickControls(F))
    EXPECT_FALSE(Control->isEnabled()) << Control->objectName().toStdString();
  Fx.Host.Undo.Redo(1);
  EXPECT_TRUE(F.RVLEdit_Mortar->isEnabled());
}

TEST(ListBodyDialogs, TheBrickControlsFollowThePatternAndItsUndo) {
  ExpectBrickEnablingFollowsThePattern<TPigmentListMember>();
  ExpectBrickEnablingFollowsThePattern<TNormalListMember>();
  ExpectBrickEnablingFollowsThePattern<TDensityListMember>();
  ExpectBrickEnablingFollowsThePattern<TTextureListMember>();
  ExpectBrickEnablingFollowsThePattern<TColorListMember>();
}

TEST(ListBodyDialogs, TheNormalBumpDepthStaysEnabledAndTheBricksAreColoured) {
  TBodyFixture<TNormalListMember> Fx;
  auto &F = Fx.F();
  // Item 2 is not the brick pattern, so the brick fields are disabled while bump depth must stay
  // usable.
  Fx.Act("RVLComboBox_Pattern", "2");
  EXPECT_TRUE(F.RVLEdit_BumpDepth->isEnabled());
  EXPECT_EQ(F.Label2->text(), "Bump Depth:");
  Fx.Type("RVLEdit_BumpDepth", "-200000");
  // The typed -200000 is limited to -100000 before it is stored.
  EXPECT_FLOAT_EQ(Fx.Body->BumpDepth(), -100000);
  EXPECT_EQ(F.RVLEdit_BrickX->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(F.RVLEdit_BrickY->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::blue));
  EXPECT_EQ(F.RVLEdit_BrickZ->palette().color(QPalette::Active, QPalette::Text),
            QColor(Qt::darkGreen));
  TBodyFixture<TPigmentListMember> Pigments;
  EXPECT_EQ(Pigments.F().findChild<QWidget *>("RVLEdit_BumpDepth"), nullptr);
  TRVLPigmentListPigmentBodyDialogForm::TRVLCommand Command(Pigments.Body);
  // Code 5 is the bump depth, which exists for the normal list alone, so a pigment command must
  // refuse it.
  Command.FieldCode = 5;
  EXPECT_THAT(FailedCheck([&] { Command.Restore(); }), testing::HasSubstr("false"));
  // A body of the wrong kind is caught by the same check as a null one.
  EXPECT_THAT(FailedCheck([&] { Pigments.F().Edit(Fx.Body); }),
              testing::HasSubstr("PigmentBody != NULL"));
}

TEST(ListBodyDialogs, PatternHintsAreImagesFourSevenAndSeventeen) {
  TBodyFixture<TTextureListMember> Fx;
  TRVLImageList Pictures(QSize(PatternPictureWidth, PatternPictureHeight));
  LoadPatternPictures(Pictures);
  // Draws the hint for one item on a white canvas and reports through Show whether a hint is
  // wanted.
  const auto Drawn = [&](int Index, bool &Show) {
    QImage Canvas(120, 48, QImage::Format_RGB32);
    Canvas.fill(Qt::white);
    QPainter Painter(&Canvas);
    Fx.F().RVLComboBox_PatternDrawHint(nullptr, &Painter, Index, Show);
    // Painting has to end before the image is returned.
    Painter.end();
    return Canvas;
  };
  // Starts as true so that the false expected below must come from the handler. The loop then
  // begins with false, so its first true does too.
  bool Show = true;
  Drawn(0, Show);
  EXPECT_FALSE(Show) << "no pattern image list, no hint";
  Fx.Dialog.PatternImageList = &Pictures;
  for (const auto &[Item, Picture] : {std::pair{0, 4}, {1, 7}, {2, 17}}) {
    SCOPED_TRACE(Item);
    const QImage Canvas = Drawn(Item, Show);
    EXPECT_TRUE(Show);
    const QImage Expected = Pictures.Images[Picture].pixmap(120, 48).toImage();
    // The centre and the quarter point are compared, against the picture scaled to the canvas
    // size.
    EXPECT_EQ(Canvas.pixelColor(60, 24).rgb(), Expected.pixelColor(60, 24).rgb());
    EXPECT_EQ(Canvas.pixelColor(30, 12).rgb(), Expected.pixelColor(30, 12).rgb());
  }
  // Pictures is destroyed before the fixture, so the dialog must let go of it first.
  Fx.Dialog.PatternImageList = nullptr;
}

} // namespace ListBodyTests
} // namespace RVL
