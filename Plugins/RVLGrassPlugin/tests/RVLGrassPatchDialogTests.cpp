// The grass patch dialog: its two length handles drawn, picked and dragged in one undo step
// each, and its form's fields, level of detail and seed, each edit undoable with the redraw the
// views need.

#include "Plugins/RVLGrassPlugin/RVLGrassPatchDialog.h"
#include "Tavrel3D_Controls/RVLTextFit.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/tests/RVLObjectDialogsTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"

#include <QTest>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;
using Testing::POffscreenContext;

// Types Text into a field and commits it with Enter, as the user does.
void TypeGrassPatchField(TRVLEdit *Field, const QString &Text) {
  Field->selectAll();
  QTest::keyClicks(Field, Text);
  QTest::keyClick(Field, Qt::Key_Return);
}

std::string GrassPatchCheck(const std::function<void()> &Call) {
  try {
    Call();
  } catch (const std::exception &Error) {
    return Error.what();
  }
  return "";
}

// A patch named Lawn, 4 x 2, and its dialog editing it with a host that logs the notices; the
// snapping requests are logged too, and add the offset as the framework would without a snapper.
class GrassPatchDialogTest : public ::testing::Test {
protected:
  GrassPatchDialogTest() : Host(Dialog) {
    Patch = Scene.Add<PGrassPatch>("Lawn");
    Patch->LengthX().SetValue(4, -1);
    Patch->LengthZ().SetValue(2, -1);
    Dialog.OnRequestSnapQuantize = [this](TRVLCustomSnapper::PSnapType Type, double &Value,
                                          double Offset) {
      Snaps.push_back({Type, Offset});
      Value += Offset;
    };
    Dialog.SetEditionTarget(Patch);
  }
  ~GrassPatchDialogTest() override {
    Dialog.SetEditionTarget(nullptr);
    Host.Manager.Clear();
  }

  TRVLGrassPatchDialogForm &OpenForm() {
    Dialog.SetExpanded(true);
    auto *Form = dynamic_cast<TRVLGrassPatchDialogForm *>(Dialog.DialogForm());
    EXPECT_NE(Form, nullptr);
    return *Form;
  }

  void Drag(int Handle, std::vector<Vector3D> Moves) {
    Dialog.Select(Handle);
    Dialog.DoOnStartMouseEdition(Host.Frame);
    for (const Vector3D &M : Moves)
      Dialog.DoOnMouseEdition(static_cast<float>(M[0]), static_cast<float>(M[1]),
                              static_cast<float>(M[2]), Host.Frame);
    Dialog.DoOnFinishMouseEdition();
  }

  TShapeScene Scene;
  PGrassPatch *Patch;
  TRVLGrassPatchDialog Dialog;
  THost Host;
  std::vector<std::pair<int, double>> Snaps;
};

TEST_F(GrassPatchDialogTest, HandleTableSelectionAndChecks) {
  EXPECT_EQ(Dialog.GetInnerControlsCount(), 2);
  EXPECT_EQ(Dialog.GetInnerObjectName(0), "grass patch x length control point");
  EXPECT_EQ(Dialog.GetInnerObjectName(1), "grass patch z length control point");
  EXPECT_EQ(Dialog.GetInnerObjectImageIndex(1), -1);
  EXPECT_NE(GrassPatchCheck([&] { Dialog.GetInnerObjectName(2); }).find("'false'"),
            std::string::npos);
  EXPECT_EQ(Dialog.GetSelectionCount(), 0);
  Dialog.Select(1);
  EXPECT_TRUE(Dialog.GetSelected(1));
  EXPECT_FALSE(Dialog.GetSelected(0));
  EXPECT_NE(GrassPatchCheck([&] {
              Dialog.Deselect(0);
            }).find("FInnerObjectIndex != -1 && FInnerObjectIndex == Index"),
            std::string::npos);
  EXPECT_NE(
      GrassPatchCheck([&] { Dialog.Select(2); }).find("Index > -1 && Index < InnerControlsCount"),
      std::string::npos);
  // A new target never inherits the selection; a drag without a selection does nothing.
  Dialog.SetEditionTarget(Scene.Add<PGrassPatch>("Verge"));
  EXPECT_EQ(Dialog.GetSelectionCount(), 0);
  Dialog.SetEditionTarget(Patch);
  Dialog.DoOnStartMouseEdition(0);
  EXPECT_EQ(Dialog.Command, nullptr);
  EXPECT_NE(GrassPatchCheck([&] { Dialog.DoOnMouseEdition(1, 0, 0, 0); }).find("Command != NULL"),
            std::string::npos);
  Dialog.DoOnFinishMouseEdition();
  EXPECT_TRUE(Host.Undos().empty());
}

TEST_F(GrassPatchDialogTest, DraggingALengthHandleIsOneUndoStepOfTwiceTheDisplacement) {
  Drag(0, {{0.25, 3, 7}, {0.5, 0, 0}});
  EXPECT_DOUBLE_EQ(Patch->LengthX().Value(0), 5.0);
  // Each move is snapped as a single control point, from the start value, with twice the offset
  // along the handle's axis.
  const std::vector<std::pair<int, double>> Expected = {{5, 0.5}, {5, 1.0}};
  EXPECT_EQ(Snaps, Expected);
  EXPECT_EQ(Host.Undos(), std::vector<std::string>{"Edit Object Lawn"});
  Host.Manager.Undo(1);
  EXPECT_DOUBLE_EQ(Patch->LengthX().Value(0), 4.0);
  Host.Manager.Redo(1);
  EXPECT_DOUBLE_EQ(Patch->LengthX().Value(0), 5.0);
  // Dragged out and back to the start: the length is as it was, and the drag is still one step.
  Drag(1, {{0, 0, 1}, {0, 0, 0}});
  EXPECT_DOUBLE_EQ(Patch->LengthZ().Value(0), 2.0);
  EXPECT_EQ(Host.Undos().size(), 2u);
  // Past the patch's centre the length stops at its lower limit.
  Drag(0, {{-10, 0, 0}});
  EXPECT_DOUBLE_EQ(Patch->LengthX().Value(0), 0.001);
}

TEST_F(GrassPatchDialogTest, AnAnimatedLengthGetsItsKeyAtTheStartAndLosesItWhenNothingMoved) {
  PFloatSequence *Keys = Animate(Patch->LengthZ(), {{0, 2.0}});
  Host.Frame = 10;
  Dialog.Select(1);
  Dialog.DoOnStartMouseEdition(10);
  EXPECT_TRUE(Keys->HasKey(10));
  Dialog.DoOnFinishMouseEdition();
  EXPECT_FALSE(Keys->HasKey(10));
  EXPECT_TRUE(Host.Undos().empty());
  EXPECT_TRUE(Host.Log.empty());

  Host.Log.clear();
  Drag(1, {{0, 0, 0.5}, {0, 0, 1}});
  EXPECT_DOUBLE_EQ(Patch->LengthZ().Value(10), 4.0);
  const TLog Expected = {"change Lawn redraw", "key count Lawn", "change Lawn redraw", "key Lawn"};
  EXPECT_EQ(Host.Log, Expected);
  Host.Manager.Undo(1);
  EXPECT_FALSE(Keys->HasKey(10));
  Host.Manager.Redo(1);
  EXPECT_DOUBLE_EQ(Patch->LengthZ().Value(10), 4.0);
}

void SetUpGrassView() {
  glViewport(0, 0, 64, 64);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-4, 4, -4, 4, -4, 4);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// A window point of the 64 x 64 view back in the patch's coordinates, in thousandths.
std::vector<long> GrassWindowPoint(const std::array<GLfloat, 3> &V) {
  return {std::lround((V[0] / 8.0 - 4) * 1000), std::lround((V[1] / 8.0 - 4) * 1000),
          std::lround(-(V[2] - 0.5) * 8 * 1000)};
}

TEST_F(GrassPatchDialogTest, TheViewsShowTwoLinesAndTheHandlesOfAnUnlockedPatch) {
  POffscreenContext Context(64, 64);
  const std::set<std::vector<long>> Ends = {{0, 0, 0}, {2000, 0, 0}, {0, 0, 1000}};
  const struct {
    bool Locked;
    int Selected;
    int Points;
    std::vector<GLuint> Names;
  } Rows[] = {{false, -1, 4, {0, 1}}, {false, 0, 3, {0, 1}}, {true, -1, 0, {}}};
  for (const auto &Row : Rows) {
    SCOPED_TRACE(std::to_string(Row.Locked) + " " + std::to_string(Row.Selected));
    PLayer Layer;
    Layer.SetLocked(Row.Locked);
    Patch->SetLayer(&Layer);
    Dialog.DeselectAll();
    if (Row.Selected >= 0)
      Dialog.Select(Row.Selected);
    SetUpGrassView();
    std::set<std::vector<long>> LineEnds;
    int Points = 0;
    for (const auto &Primitive : POffscreenContext::Feedback([&] {
           glPushMatrix();
           Dialog.DrawInnerObjectControls(0);
           glPopMatrix();
         })) {
      if (Primitive.Token == GL_POINT_TOKEN)
        ++Points;
      else
        for (const auto &V : Primitive.Vertices)
          LineEnds.insert(GrassWindowPoint(V));
    }
    EXPECT_EQ(LineEnds, Ends);
    // An unselected handle is a white point with a black one over it, a selected one orange.
    EXPECT_EQ(Points, Row.Points);
    std::vector<GLuint> Names;
    for (const auto &Hit : POffscreenContext::Select([&] {
           glPushMatrix();
           Dialog.DrawInnerObjectControls(0);
           glPopMatrix();
         }))
      Names.insert(Names.end(), Hit.Names.begin(), Hit.Names.end());
    EXPECT_EQ(Names, Row.Names);
    Patch->SetLayer(nullptr);
  }
  EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GrassPatchDialogTest, FormShowsThePatchAndItsFieldsEditIt) {
  Animate(Patch->Density(), {{5, 2.0}});
  Host.Frame = 5;
  TRVLGrassPatchDialogForm &Form = OpenForm();
  // The designed size; wider only by what its captions need whole ("Density:", "Random seed:"
  // in the present font).
  EXPECT_EQ(Form.height(), 312);
  EXPECT_GE(Form.width(), 232);
  for (const QWidget *Control : Form.findChildren<QWidget *>())
    EXPECT_FALSE(TextClipped(Control)) << Control->objectName().toStdString();
  EXPECT_DOUBLE_EQ(Form.RVLEdit_LengthX->Value(), 4.0);
  EXPECT_DOUBLE_EQ(Form.RVLEdit_Density->Value(), 2.0);
  EXPECT_EQ(Form.RVLComboBox_LOD->ItemIndex(), Patch->LevelOfDetail());
  EXPECT_EQ(Form.RVLEdit_Seed->Value(), Patch->Seed());

  // Float fields: one command each, the redraw only when the views show blades.
  const struct {
    int Lod;
    TRVLEdit *Edit;
    const char *Typed;
    std::function<double()> Stored;
    const char *Notice;
  } Rows[] = {
      {0, Form.RVLEdit_LengthZ, "3.5", [&] { return Patch->LengthZ().Value(5); },
       "change Lawn quiet"},
      {1, Form.RVLEdit_BladeRotation, "-20", [&] { return Patch->BladeRotation().Value(5); },
       "change Lawn redraw"},
      {2, Form.RVLEdit_WidthDeviation, "0.3", [&] { return Patch->WidthDeviation().Value(5); },
       "change Lawn redraw"},
  };
  for (const auto &Row : Rows) {
    Patch->SetLevelOfDetail(Row.Lod);
    Host.Log.clear();
    TypeGrassPatchField(Row.Edit, Row.Typed);
    EXPECT_DOUBLE_EQ(Row.Stored(), std::stod(Row.Typed));
    ASSERT_FALSE(Host.Log.empty());
    EXPECT_EQ(Host.Log.front(), Row.Notice);
  }
  // An animated field tells of the changed key after the change.
  Host.Log.clear();
  Patch->SetLevelOfDetail(0);
  TypeGrassPatchField(Form.RVLEdit_Density, "3");
  EXPECT_EQ(Host.Log, (TLog{"change Lawn quiet", "key Lawn"}));
  EXPECT_EQ(Host.Undos().size(), 4u);
  Host.Manager.Undo(1);
  EXPECT_DOUBLE_EQ(Patch->Density().Value(5), 2.0);
  EXPECT_DOUBLE_EQ(Form.RVLEdit_Density->Value(), 2.0);
}

TEST_F(GrassPatchDialogTest, LevelOfDetailAndSeedArePushedWithTheirRedraws) {
  TRVLGrassPatchDialogForm &Form = OpenForm();
  Patch->SetLevelOfDetail(0);
  Form.Reload();
  Host.Log.clear();
  // The seed: truncated toward zero; the views redraw only when they show more than the patch.
  TypeGrassPatchField(Form.RVLEdit_Seed, "17.9");
  EXPECT_EQ(Patch->Seed(), 17);
  EXPECT_EQ(Form.RVLEdit_Seed->text(), QStringLiteral("17"));
  EXPECT_EQ(Host.Log, TLog{"change Lawn quiet"});
  // The level of detail always asks for a redraw.
  Host.Log.clear();
  Form.RVLComboBox_LOD->setCurrentIndex(2);
  Form.RVLComboBox_LOD->Changed();
  EXPECT_EQ(Patch->LevelOfDetail(), 2);
  EXPECT_EQ(Host.Log, TLog{"change Lawn redraw"});
  Host.Log.clear();
  TypeGrassPatchField(Form.RVLEdit_Seed, "30000");
  EXPECT_EQ(Host.Log, TLog{"change Lawn redraw"});
  EXPECT_EQ(Form.RVLEdit_Seed->text(), QStringLiteral("30000"));
  EXPECT_EQ(Host.Undos().size(), 3u);
  Host.Manager.Undo(1);
  Host.Manager.Undo(1);
  EXPECT_EQ(Patch->Seed(), 17);
  EXPECT_EQ(Patch->LevelOfDetail(), 0);
  EXPECT_EQ(Form.RVLComboBox_LOD->ItemIndex(), 0);
  Host.Manager.Redo(1);
  EXPECT_EQ(Patch->LevelOfDetail(), 2);

  // The right button over a float label asks the host's parameter menu; "Random seed:" has none.
  Host.Log.clear();
  QTest::mouseClick(Form.RVLParameterLabel_LengthX, Qt::RightButton);
  QTest::mouseClick(Form.RVLParameterLabel1, Qt::RightButton);
  ASSERT_EQ(Host.Log.size(), 1u);
  EXPECT_EQ(Host.Log[0].rfind("menu ", 0), 0u);

  EXPECT_NE(GrassPatchCheck([&] { Form.Edit(Scene.Scene.get()); }).find("FGrassPatch != NULL"),
            std::string::npos);
}

} // namespace
} // namespace RVL
