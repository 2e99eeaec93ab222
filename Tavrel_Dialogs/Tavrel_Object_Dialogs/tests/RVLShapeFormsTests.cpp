// The parameter forms of the shape dialogs, driven offscreen with QTest: what they show, the
// commands their edits make, the rules of the cone and the disc, undo and redo, the parameter
// menu and the height field's file and status.

#include "RVLObjectDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBoxDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBoxDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLConeDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLConeDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCylinderDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCylinderDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCylindricalBlobComponentDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCylindricalBlobComponentDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDiscDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDiscDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLHeightFieldDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLHeightFieldDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPlaneDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPlaneDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSphereDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSphereDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSphericalBlobComponentDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSphericalBlobComponentDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSuperEllipsoidDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSuperEllipsoidDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTorusDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTorusDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

// Types Text into a field and commits it with Enter, as the user does.
void CommitShapeField(QLineEdit *Field, const QString &Text) {
  // Selecting everything makes the first typed character replace the old text. Without it, typing
  // "2" into a field that shows "1.0" would mix the two.
  Field->selectAll();
  QTest::keyClicks(Field, Text);
  QTest::keyClick(Field, Qt::Key_Return);
}

void CommitShapeField(TRVLSpinEdit *Field, const QString &Text) {
  // A spin field takes its keys through the line edit inside it, so the same typing and commit
  // serve both kinds of field.
  CommitShapeField(Field->EditPart(), Text);
}

// A dialog expanded on a shape, with its host; the form exists from the start.
template <class Dialog, class Form> struct TFormBench {
  // The host is connected before the shape is set and the dialog expanded, so it is in place for
  // whatever these two steps report.
  explicit TFormBench(PPersistent *Shape) : Host(D) {
    D.SetEditionTarget(Shape);
    D.SetExpanded(true);
  }
  // The cast is unchecked: the Form argument of the template has to be the form class which that
  // Dialog creates.
  Form &F() { return *static_cast<Form *>(D.DialogForm()); }

  // D must stay declared before Host. Members are built in this order, so Host receives a finished
  // dialog, and they are destroyed in reverse, so the dialog outlives its host.
  Dialog D;
  THost Host;
};

// One expected control: its place inside the form and its text. A negative Height means that the
// height is not compared, and a null Text that there is no text to compare.
struct TLayoutRow {
  const char *Dialog;
  const char *Control;
  int Left, Top, Width, Height;
  const char *Text;
};

TEST(ShapeForms, ControlsSitWhereTheFormsPutThem) {
  const std::vector<TLayoutRow> Rows = {
      {"RVLBoxDialog_Modeller", "RVLParameterLabel_LengthX", 28, 25, 61, 13, "Length.x:"},
      {"RVLBoxDialog_Modeller", "RVLEdit_LengthX", 95, 22, 83, 21, nullptr},
      {"RVLBoxDialog_Modeller", "RVLParameterLabel_LengthY", 27, 53, 61, 13, "Length.y:"},
      {"RVLBoxDialog_Modeller", "RVLEdit_LengthZ", 94, 79, 83, 21, nullptr},
      {"RVLConeDialog_Modeller", "RVLParameterLabel_BaseRadius", 8, 25, 80, 13, "Base Radius:"},
      {"RVLConeDialog_Modeller", "RVLParameterLabel_TopRadius", 13, 53, 75, 13, "Top Radius:"},
      {"RVLConeDialog_Modeller", "CheckBox_Open", 8, 116, 53, 17, "Open"},
      {"RVLCylinderDialog_Modeller", "RVLEdit_Height", 95, 54, 83, 21, nullptr},
      {"RVLCylinderDialog_Modeller", "CheckBox_Open", 95, 85, 61, 17, "Open"},
      {"RVLCylindricalBlobComponentDialog_Modeller", "RVLSpinEdit_Strength", 95, 84, 83, 25,
       nullptr},
      {"RVLCylindricalBlobComponentDialog_Modeller", "RVLParameterLabel_Strength", 29, 90, 60, 13,
       "Strength:"},
      {"RVLDiscDialog_Modeller", "RVLParameterLabel_HoleRadius", 19, 57, 78, 13, "Hole Radius:"},
      {"RVLDiscDialog_Modeller", "RVLEdit_Radius", 103, 22, 83, 21, nullptr},
      {"RVLPlaneDialog_Modeller", "Label1", 48, 30, 41, 13, "Extent.x:"},
      {"RVLPlaneDialog_Modeller", "RVLEdit_ExtentZ", 95, 55, 83, 21, nullptr},
      {"RVLHeightFieldDialog_Modeller", "Label3", 8, 18, 50, 13, "File Name:"},
      // The file field is never lower than its font needs.
      {"RVLHeightFieldDialog_Modeller", "RVLButtonEdit_FileName", 8, 35, 213, -1, nullptr},
      {"RVLHeightFieldDialog_Modeller", "RVLSpinEdit_XDivisions", 60, 86, 68, 25, nullptr},
      {"RVLHeightFieldDialog_Modeller", "RVLSpinEdit_ZDivisions", 145, 86, 68, 25, nullptr},
      {"RVLHeightFieldDialog_Modeller", "RVLParameterLabel_WaterLevel", 4, 136, 78, 13,
       "Water Level:"},
      {"RVLHeightFieldDialog_Modeller", "CheckBox_Smooth", 9, 187, 69, 17, "Smooth"},
      {"RVLSphereDialog_Modeller", "RVLParameterLabel_Radius", 36, 25, 53, 13, "Radius:"},
      {"RVLSuperEllipsoidDialog_Modeller", "RVLParameterLabel_EastWestExponent", 8, 28, 81, 13,
       "E-W Exponent:"},
      {"RVLTorusDialog_Modeller", "CheckBox_Sturm", 8, 84, 200, 17, "Use Sturmian Root Solver"},
  };
  // This list drives the test. A row above is checked only if its dialog name also stands here.
  // The spherical blob component has no row above, so only its form size is checked.
  const std::vector<std::pair<const char *, int>> Heights = {
      {"RVLBoxDialog_Modeller", 109},
      {"RVLConeDialog_Modeller", 139},
      {"RVLCylinderDialog_Modeller", 110},
      {"RVLCylindricalBlobComponentDialog_Modeller", 116},
      {"RVLDiscDialog_Modeller", 85},
      {"RVLPlaneDialog_Modeller", 84},
      {"RVLHeightFieldDialog_Modeller", 230},
      {"RVLSphereDialog_Modeller", 54},
      {"RVLSphericalBlobComponentDialog_Modeller", 87},
      {"RVLSuperEllipsoidDialog_Modeller", 91},
      {"RVLTorusDialog_Modeller", 110}};
  for (const auto &[Name, Height] : Heights) {
    SCOPED_TRACE(Name);
    // The dialog is made by its registered name, with no shape set, and its form is created
    // directly. Form is declared after Dialog and is therefore destroyed before it.
    std::unique_ptr<TRVLCustomObjectDialog> Dialog(NewShapeHandleDialog(Name, nullptr));
    std::unique_ptr<TRVLCustomDialogForm> Form(Dialog->CreateDialogForm());
    EXPECT_EQ(Form->size(), QSize(232, Height));
    // Each form goes through the whole table and picks out its own rows by name, so the order of
    // the rows does not matter.
    for (const TLayoutRow &Row : Rows) {
      if (std::string(Row.Dialog) != Name)
        continue;
      SCOPED_TRACE(Row.Control);
      auto *Control = Form->findChild<QWidget *>(Row.Control);
      // A missing or renamed control ends the test here, since the next line reads its geometry.
      ASSERT_NE(Control, nullptr);
      // For a negative height the control's own height is put in, so that part always agrees while
      // left, top and width are still compared. The height field's file name row, with -1, uses
      // this.
      EXPECT_EQ(Control->geometry(), QRect(Row.Left, Row.Top, Row.Width,
                                           Row.Height < 0 ? Control->height() : Row.Height));
      if (Row.Text == nullptr)
        continue;
      // Labels and check boxes are the two kinds whose text is compared; QLabel and QCheckBox
      // share no text method, so each needs its own cast.
      if (auto *Label = qobject_cast<QLabel *>(Control)) {
        EXPECT_EQ(Label->text().toStdString(), Row.Text);
      } else if (auto *Box = qobject_cast<QCheckBox *>(Control)) {
        EXPECT_EQ(Box->text().toStdString(), Row.Text);
      }
    }
  }
}

TEST(ShapeForms, APlainLengthIsSetAndUndoneWithoutAKey) {
  TShapeScene Scene;
  auto *Box = Scene.Add<PBox>("Box1");
  TFormBench<TRVLBoxDialog, TRVLBoxDialogForm> Bench(Box);
  TRVLBoxDialogForm &Form = Bench.F();
  EXPECT_EQ(Form.RVLEdit_LengthX->text(), "1.0");
  CommitShapeField(Form.RVLEdit_LengthX, "2");
  EXPECT_DOUBLE_EQ(Box->LengthX().Value(0), 2);
  // Typing 2 into a length without animation changes its plain value: the label stays clear and
  // the log holds one change with no word about keys.
  EXPECT_EQ(Form.RVLParameterLabel_LengthX->State(), tsClear);
  EXPECT_EQ(Bench.Host.Log, TLog{"change Box1 redraw"});
  EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>{"Edit Object Box1"});
  // The kernel keeps its least length, and the field shows what it kept.
  CommitShapeField(Form.RVLEdit_LengthY, "0");
  EXPECT_EQ(Form.RVLEdit_LengthY->text(), "0.000001");
  // Both edits are taken back at once. The 0 typed for y counts as the second step even though the
  // box kept 0.000001 instead.
  Bench.Host.Manager.Undo(2);
  EXPECT_DOUBLE_EQ(Box->LengthX().Value(0), 1);
  EXPECT_EQ(Form.RVLEdit_LengthX->text(), "1.0");
  EXPECT_EQ(Form.RVLEdit_LengthY->text(), "1.0");
  // Undo and redo reload the form and make no command of their own.
  Bench.Host.Manager.Redo(2);
  EXPECT_EQ(Form.RVLEdit_LengthX->text(), "2.0");
  EXPECT_EQ(Bench.Host.Manager.UndoCount(), 2);
  EXPECT_EQ(Bench.Host.Manager.RedoCount(), 0);
}

TEST(ShapeForms, AnAnimatedLengthGetsAKeyThatUndoTakesAndRedoGivesBack) {
  TShapeScene Scene;
  auto *Box = Scene.Add<PBox>("Box1");
  // Keys at frame 0 with 1 and at frame 10 with 3 leave frame 5 without a key and with the value
  // 2, half way between them. The undo below must bring the field back to this 2.0.
  PFloatSequence *Sequence = Animate(Box->LengthZ(), {{0, 1}, {10, 3}});
  TFormBench<TRVLBoxDialog, TRVLBoxDialogForm> Bench(Box);
  Bench.Host.Frame = 5;
  // The form was loaded before the frame was set, so it has to be loaded again to show the value
  // and the label state of frame 5.
  Bench.D.Reload();
  TRVLBoxDialogForm &Form = Bench.F();
  EXPECT_EQ(Form.RVLParameterLabel_LengthZ->State(), tsSequence);
  CommitShapeField(Form.RVLEdit_LengthZ, "4");
  PKey *Created = Sequence->GetKey(5);
  ASSERT_NE(Created, nullptr);
  EXPECT_EQ(Form.RVLParameterLabel_LengthZ->State(), tsKey);
  // A commit at a frame without a key reports the changed object first and then that its number of
  // keys changed; the order is part of the check.
  EXPECT_EQ(Bench.Host.Log, (TLog{"change Box1 redraw", "key count Box1"}));
  Bench.Host.Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(5));
  EXPECT_EQ(Form.RVLParameterLabel_LengthZ->State(), tsSequence);
  EXPECT_EQ(Form.RVLEdit_LengthZ->text(), "2.0");
  Bench.Host.Manager.Redo(1);
  // The keys are compared by address: redo has to put back the very key that undo took out, not an
  // equal copy, so that a pointer to it, such as Created, still points to the key in the sequence.
  EXPECT_EQ(Sequence->GetKey(5), Created);
  EXPECT_EQ(Form.RVLEdit_LengthZ->text(), "4.0");
  // At a keyed frame the key's value changes.
  Bench.Host.Log.clear();
  Bench.Host.Frame = 10;
  Bench.D.Reload();
  CommitShapeField(Form.RVLEdit_LengthZ, "6");
  // Frame 10 already has a key, so its value changes and the report is "key" and not "key count".
  // Undo then restores the 3 that the key held.
  EXPECT_EQ(Bench.Host.Log, (TLog{"change Box1 redraw", "key Box1"}));
  Bench.Host.Manager.Undo(1);
  EXPECT_DOUBLE_EQ(Box->LengthZ().Value(10), 3);
}

// Top and Base are the radii before the edit. EditTop chooses the field that is typed into, and
// Shown is the text expected in that same field afterwards.
struct TRadiusRuleRow {
  const char *Title;
  double Top, Base;
  bool EditTop;
  const char *Typed;
  double ExpectedTop, ExpectedBase;
  int Commands;
  const char *Shown;
};

TEST(ShapeForms, TheConeKeepsOneRadius) {
  // A cone may have one radius of zero but not both. With base 0 a typed top of 0 becomes
  // 0.000001; with base 0.5 the same 0 is kept. The last row types a value between 0 and 0.000001
  // while the base is 0: the cone keeps its 0.5 and no command is recorded.
  const std::vector<TRadiusRuleRow> Rows = {
      {"top 0 with base 0", 0.5, 0, true, "0", 0.000001, 0, 1, "0.000001"},
      {"top 0 with base 0.5", 0.5, 0.5, true, "0", 0, 0.5, 1, "0.0"},
      {"base 0 with top 0", 0, 1, false, "0", 0, 0.000001, 1, "0.000001"},
      {"a radius just above 0 is dropped", 0.5, 0, true, "0.0000005", 0.5, 0, 0, "0.000001"},
  };
  for (const TRadiusRuleRow &Row : Rows) {
    SCOPED_TRACE(Row.Title);
    TShapeScene Scene;
    auto *Cone = Scene.Add<PCone>("Cone1");
    // The kernel keeps one radius above zero: the zero one is set last.
    if (Row.Base == 0) {
      // Example: top 0.5 with base 0 sets the top first, so a radius above zero is already there
      // when the zero arrives. Top 0 with base 1 takes the other branch for the same reason.
      Cone->TopRadius().SetValue(Row.Top, -1);
      Cone->BaseRadius().SetValue(Row.Base, -1);
    } else {
      Cone->BaseRadius().SetValue(Row.Base, -1);
      Cone->TopRadius().SetValue(Row.Top, -1);
    }
    TFormBench<TRVLConeDialog, TRVLConeDialogForm> Bench(Cone);
    TRVLEdit *Field = Row.EditTop ? Bench.F().RVLEdit_TopRadius : Bench.F().RVLEdit_BaseRadius;
    CommitShapeField(Field, Row.Typed);
    // The tolerance is far smaller than 0.000001, so a radius raised to that least value is still
    // told apart from a true zero.
    EXPECT_NEAR(Cone->TopRadius().Value(0), Row.ExpectedTop, 1e-12);
    EXPECT_NEAR(Cone->BaseRadius().Value(0), Row.ExpectedBase, 1e-12);
    EXPECT_EQ(Bench.Host.Manager.UndoCount(), Row.Commands);
    EXPECT_EQ(Field->text().toStdString(), Row.Shown);
  }
}

TEST(ShapeForms, TheDiscKeepsItsRimOutsideTheHole) {
  struct TRow {
    bool EditHole;
    const char *Typed;
    double Radius, Hole;
    int Commands;
  };
  // The disc starts with radius 1 and hole 0.5. A hole of 2 is cut to 1 - 0.000001 = 0.999999, and
  // a rim of 0.3 is raised to 0.5 + 0.000001 = 0.500001. The rim 1.0000005 lies only 0.0000005
  // from the present value, so it makes no command and the radius stays 1.
  for (const TRow &Row : {TRow{true, "2", 1, 0.999999, 1}, TRow{false, "0.3", 0.500001, 0.5, 1},
                          TRow{false, "1.0000005", 1, 0.5, 0}}) {
    SCOPED_TRACE(Row.Typed);
    TShapeScene Scene;
    auto *Csg = Scene.Add<PCSG>("Csg1");
    auto *Disc = Scene.Add<PDisc>("Disc1", Csg);
    Disc->Radius().SetValue(1, -1);
    Disc->HoleRadius().SetValue(0.5, -1);
    TFormBench<TRVLDiscDialog, TRVLDiscDialogForm> Bench(Disc);
    CommitShapeField(Row.EditHole ? Bench.F().RVLEdit_HoleRadius : Bench.F().RVLEdit_Radius,
                     Row.Typed);
    EXPECT_NEAR(Disc->Radius().Value(0), Row.Radius, 1e-12);
    EXPECT_NEAR(Disc->HoleRadius().Value(0), Row.Hole, 1e-12);
    EXPECT_EQ(Bench.Host.Manager.UndoCount(), Row.Commands);
    // The radius field has to show what the disc holds, also when the typed radius was adjusted or
    // dropped and when the hole was the field edited.
    EXPECT_EQ(Bench.F().RVLEdit_Radius->Value(), Disc->Radius().Value(0));
  }
}

TEST(ShapeForms, SpinFieldsClampAndPlaneExtentsKeepTheirLeast) {
  TShapeScene Scene;
  auto *Component = Scene.Add<PCylindricalBlobComponent>("Component1", Scene.Add<PBlob>("Blob1"));
  TFormBench<TRVLCylindricalBlobComponentDialog, TRVLCylindricalBlobComponentDialogForm> Bench(
      Component);
  // Strength may be negative, so -5 passes unchanged. The radius field has a least value, and its
  // 0 becomes 0.001.
  CommitShapeField(Bench.F().RVLSpinEdit_Strength, "-5");
  EXPECT_DOUBLE_EQ(Component->Strength().Value(0), -5);
  CommitShapeField(Bench.F().RVLSpinEdit_Radius, "0");
  EXPECT_DOUBLE_EQ(Component->Radius().Value(0), 0.001);

  auto *Plane = Scene.Add<PPlane>("Plane1");
  // The starting extent of 3 differs from the 1 that the plane reports after the edit, so the
  // return to 3 can come only from the undo.
  Plane->SetXExtents(3);
  TFormBench<TRVLPlaneDialog, TRVLPlaneDialogForm> Planes(Plane);
  CommitShapeField(Planes.F().RVLEdit_ExtentX, "0");
  EXPECT_FLOAT_EQ(Plane->XExtents(), 1);
  EXPECT_EQ(Planes.F().RVLEdit_ExtentX->text(), "0.001");
  EXPECT_EQ(Planes.Host.Log, TLog{"change Plane1 redraw"});
  Planes.Host.Manager.Undo(1);
  EXPECT_FLOAT_EQ(Plane->XExtents(), 3);
  EXPECT_EQ(Planes.F().RVLEdit_ExtentX->text(), "3.0");
}

TEST(ShapeForms, FlagsAreOneStepEachAndReloadingRecordsNone) {
  TShapeScene Scene;
  auto *Cylinder = Scene.Add<PCylinder>("Cylinder1");
  TFormBench<TRVLCylinderDialog, TRVLCylinderDialogForm> Bench(Cylinder);
  // A real click is sent, so the check box changes through its own signals, as it does for the
  // user.
  QTest::mouseClick(Bench.F().CheckBox_Open, Qt::LeftButton);
  EXPECT_TRUE(Cylinder->Open());
  EXPECT_EQ(Bench.Host.Log, TLog{"change Cylinder1 redraw"});
  Bench.Host.Manager.Undo(1);
  EXPECT_FALSE(Cylinder->Open());
  EXPECT_FALSE(Bench.F().CheckBox_Open->isChecked());
  // The click asks for a redraw, while the undo of the same flag reports the change as quiet.
  EXPECT_EQ(Bench.Host.Log, (TLog{"change Cylinder1 redraw", "change Cylinder1 quiet"}));
  // Undo sets the check box from code. If that were taken for a click, a new command would be
  // recorded: the undo count would be 1 and the undone step could no longer be redone.
  EXPECT_EQ(Bench.Host.Manager.RedoCount(), 1);
  EXPECT_EQ(Bench.Host.Manager.UndoCount(), 0);

  auto *Torus = Scene.Add<PTorus>("Torus1");
  TFormBench<TRVLTorusDialog, TRVLTorusDialogForm> Tori(Torus);
  QTest::mouseClick(Tori.F().CheckBox_Sturm, Qt::LeftButton);
  EXPECT_TRUE(Torus->Sturm());
  CommitShapeField(Tori.F().RVLEdit_MinorRadius, "0.5");
  // The root solver flag is reported as quiet, but the minor radius asks for a redraw. The torus
  // has its own bench, so nothing from the cylinder stands in this log.
  EXPECT_EQ(Tori.Host.Log, (TLog{"change Torus1 quiet", "change Torus1 redraw"}));
  // Two steps are undone, the radius and then the flag, so the flag's own undo is reached and
  // checked.
  Tori.Host.Manager.Undo(2);
  EXPECT_FALSE(Torus->Sturm());
  EXPECT_FALSE(Tori.F().CheckBox_Sturm->isChecked());
}

TEST(ShapeForms, ARightReleaseOnALabelAsksForTheParameterMenuThere) {
  TShapeScene Scene;
  auto *Box = Scene.Add<PBox>("Box1");
  TFormBench<TRVLBoxDialog, TRVLBoxDialogForm> Bench(Box);
  TRVLParameterLabel *Label = Bench.F().RVLParameterLabel_LengthY;
  // Only the release is sent, since the label acts on the release. The left button comes first and
  // must leave the log empty, which shows that the later entry belongs to the right button.
  QTest::mouseRelease(Label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 4));
  EXPECT_TRUE(Bench.Host.Log.empty());
  QTest::mouseRelease(Label, Qt::RightButton, Qt::NoModifier, QPoint(5, 4));
  EXPECT_EQ(Bench.Host.Log, TLog{"menu " + Box->LengthY().Interface().Caption()});
  // The point is given to the host in screen coordinates: the label's local (5, 4) mapped to the
  // screen, where a popup menu needs it.
  EXPECT_EQ(Bench.Host.MenuPoint, Label->mapToGlobal(QPoint(5, 4)));

  auto *Super = Scene.Add<PSuperEllipsoid>("Super1");
  TFormBench<TRVLSuperEllipsoidDialog, TRVLSuperEllipsoidDialogForm> Supers(Super);
  QTest::mouseRelease(Supers.F().RVLParameterLabel_EastWestExponent, Qt::RightButton);
  CommitShapeField(Supers.F().RVLSpinEdit_NorthSouthExponent, "2");
  // Asking for the menu of one exponent makes no change entry; the single change comes from the
  // edit of the other exponent.
  EXPECT_EQ(Supers.Host.Log, (TLog{"menu " + Super->EastWestExponent().Interface().Caption(),
                                   "change Super1 redraw"}));
  EXPECT_DOUBLE_EQ(Super->NorthSouthExponent().Value(0), 2);
}

// A picture dialog that answers from a script and records the filter it was given.
class TScriptedPictures : public TRVLPromptService {
public:
  // Message prompts are answered with OK at once, so a test cannot hang on one.
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteFileDialog(TRVLFileDialogRequest &Request) override {
    Filters.push_back(Request.Filter);
    // The proposed name is recorded before the answer overwrites the same field of the request.
    Proposed.push_back(Request.FileName);
    // The dialog may be changed while it runs; the form puts its state back.
    if (auto *Dialog = qobject_cast<QFileDialog *>(Request.Dialog)) {
      Dialog->setNameFilters({"changed (*.x)"});
      Dialog->setOption(QFileDialog::ReadOnly, true);
    }
    // An empty Answer plays the user who cancels: the request keeps its file name and the result
    // is false.
    if (Answer.empty())
      return false;
    Request.FileName = Answer;
    return true;
  }
  std::string Answer;
  std::vector<std::string> Filters;
  std::vector<std::string> Proposed;
};

// The kernel reads pictures through Qt's image reader here, as the program does.
void InstallShapeFormsImageLoader() {
  // The converter is shared by the whole test program, so whoever installs this function has to
  // take it off again, as the fixture's destructor does.
  PBitmapConverter::BitmapConverter().OnGetBitmap =
      [](PBitmap *&Bitmap, const std::string &FileName, int &, bool &Gray) {
        const QImage Image = QImage(QString::fromStdString(FileName));
        // A missing or unreadable picture leaves Bitmap and Gray as the caller set them, which is
        // how the failure is passed on.
        if (Image.isNull())
          return;
        Gray = false;
        // The conversion gives three bytes per pixel, whatever the file holds, to match the 24-bit
        // bitmap that is filled below.
        const QImage Rgb = Image.convertToFormat(QImage::Format_RGB888);
        // The new bitmap is handed to the caller through the reference and is not deleted here.
        Bitmap = new PBitmap(Rgb.width(), Rgb.height(), 24);
        // Rows are copied one at a time because QImage pads each row to a multiple of four bytes:
        // a width of 5 has 15 bytes of pixels in a row of 16, so one copy of the whole block would
        // shift the later rows.
        for (int Y = 0; Y < Rgb.height(); ++Y)
          for (int X = 0; X < 3 * Rgb.width(); ++X)
            Bitmap->ScanLine(Y)[X] = Rgb.constScanLine(Y)[X];
      };
}

// A fixture with a height field inside a CSG object, its open form, a scripted picture dialog and
// one real picture on disk. Its constructor replaces the prompt service and the image loader, both
// global, and its destructor puts them back.
class HeightFieldForm : public testing::Test {
protected:
  HeightFieldForm()
      : Csg(Scene.Add<PCSG>("Csg1")), Field(Scene.Add<PHeightField>("Field1", Csg)), Bench(Field) {
    Scene.Add<PBox>("Box1", Csg);
    InstallShapeFormsImageLoader();
    // The earlier service is kept so that the destructor can restore it. Otherwise the global
    // pointer would still lead to Pictures after this fixture is gone.
    Previous = SetPromptService(&Pictures);
    // A filter and an option that the scripted service overwrites while it runs, so a test can see
    // whether the form put them back.
    Picture.setNameFilters({"Kept (*.kept)"});
    Picture.setOption(QFileDialog::DontUseNativeDialog, true);
    Bench.D.OpenPictureDialog = &Picture;
    // A small real picture, because a status of "ok" needs a file that the loader can read.
    QImage Image(4, 4, QImage::Format_RGB888);
    Image.fill(Qt::gray);
    Png = Folder.filePath("hills.png").toStdString();
    Image.save(QString::fromStdString(Png));
  }
  ~HeightFieldForm() override {
    SetPromptService(Previous);
    PBitmapConverter::BitmapConverter().OnGetBitmap = nullptr;
  }
  TRVLHeightFieldDialogForm &F() { return Bench.F(); }
  std::string Status() { return F().Label_StatusDescription->text().toStdString(); }

  // The order of these members matters: Csg, Field and Bench are built in the constructor's list,
  // each from the ones before it, so Scene has to come first and Bench after Field.
  TShapeScene Scene;
  PCSG *Csg;
  PHeightField *Field;
  TFormBench<TRVLHeightFieldDialog, TRVLHeightFieldDialogForm> Bench;
  TScriptedPictures Pictures;
  TRVLPromptService *Previous = nullptr;
  QFileDialog Picture;
  QTemporaryDir Folder;
  std::string Png;
};

TEST_F(HeightFieldForm, ANewFieldAndPickedFiles) {
  EXPECT_EQ(Status(), "No File Specified");
  EXPECT_FALSE(F().Label_StatusDescription->isHidden());
  EXPECT_EQ(F().RVLButtonEdit_FileName->Caption(), "");
  EXPECT_EQ(F().RVLSpinEdit_XDivisions->GetValue(), 10);
  EXPECT_EQ(F().RVLSpinEdit_ZDivisions->GetValue(), 10);
  EXPECT_TRUE(F().CheckBox_Hierarchy->isChecked());
  EXPECT_FALSE(F().CheckBox_Smooth->isChecked());
  // The options are noted after the fixture has set its own and before the first click, so they
  // are what the form must restore.
  const QFileDialog::Options Options = Picture.options();
  // Cancelled: nothing changes.
  QTest::mouseClick(F().RVLButtonEdit_FileName->Button(), Qt::LeftButton);
  EXPECT_EQ(Bench.Host.Manager.UndoCount(), 0);
  // A picture: the caption, one command, the status; the dialog as it was.
  Pictures.Answer = Png;
  QTest::mouseClick(F().RVLButtonEdit_FileName->Button(), Qt::LeftButton);
  EXPECT_EQ(F().RVLButtonEdit_FileName->Caption().toStdString(), Png);
  EXPECT_EQ(Status(), "ok");
  EXPECT_EQ(Bench.Host.Log, TLog{"change Field1 redraw"});
  EXPECT_EQ(Picture.nameFilters(), QStringList{"Kept (*.kept)"});
  EXPECT_EQ(Picture.options(), Options);
  // The dialog has run twice, once cancelled and once answered, so index 1 belongs to the answered
  // run. It was offered an empty name because the cancelled run had set none.
  ASSERT_EQ(Pictures.Filters.size(), 2u);
  EXPECT_EQ(Pictures.Filters[1], TRVLHeightFieldDialogForm::PictureFilter());
  EXPECT_EQ(Pictures.Proposed[1], "");
  // The same name again records nothing.
  QTest::mouseClick(F().RVLButtonEdit_FileName->Button(), Qt::LeftButton);
  // The third run is offered the name chosen before. Accepting it leaves the undo count at 1.
  EXPECT_EQ(Pictures.Proposed[2], Png);
  EXPECT_EQ(Bench.Host.Manager.UndoCount(), 1);
}

TEST(HeightFieldFilter, EveryCaptionAndMaskInOrder) {
  const std::vector<std::pair<std::string, std::string>> Entries = {
      {"All (*.bmp;*.gif;*.jpeg;*.jpg;*.pgm;*.png;*.pot;*.ppm;*.tga;*.tif;*.tiff)",
       "*.bmp;*.gif;*.jpeg;*.jpg;*.pgm;*.png;*.ppm;*.tga;*.tif;*.tiff;"},
      {"Windows bitmaps (*.bmp)", "*.bmp;"},
      {"CompuServe images (*.gif)", "*.gif;"},
      {"JPEG images (*.jpeg;*.jpg)", "*.jpeg;*.jpg;"},
      {"Portable gray map images (*.pgm)", "*.pgm;"},
      {"Portable network graphic images (*.png)", "*.png;"},
      {"Pot files (*.pot)", "*.pot;"},
      {"Portable pixel map images (*.ppm)", "*.ppm;"},
      {"Truevision images (*.tga)", "*.tga;"},
      {"PC TIF images (*.tif)", "*.tif;"},
      {"Macintosh TIFF images (*.tiff)", "*.tiff;"}};
  std::string Expected;
  // Captions and masks alternate with a bar between them, and no bar stands at either end. The
  // second and third entries give "Windows bitmaps (*.bmp)|*.bmp;|CompuServe images
  // (*.gif)|*.gif;".
  for (const auto &[Caption, Mask] : Entries)
    Expected += (Expected.empty() ? "" : "|") + Caption + "|" + Mask;
  EXPECT_EQ(TRVLHeightFieldDialogForm::PictureFilter(), Expected);
  // The texts are compared letter for letter. Code 6, one past the last special text, reads "ok"
  // just as 0 does.
  const std::vector<std::pair<int, const char *>> Statuses = {{0, "ok"},
                                                              {1, "File format not suported"},
                                                              {2, "No File Specified"},
                                                              {3, "File not found"},
                                                              {4, "Could nor Open File"},
                                                              {5, "Unknow file type"},
                                                              {6, "ok"}};
  for (const auto &[Status, Text] : Statuses)
    EXPECT_STREQ(TRVLHeightFieldDialogForm::StatusText(static_cast<std::uint8_t>(Status)), Text);
}

TEST_F(HeightFieldForm, TypedNamesShowTheirStatusAndUndoReadsTheOldFileAgain) {
  struct TRow {
    std::string Typed;
    const char *Status;
    bool Redraw;
  };
  // The rows run in order on one field, so each starts from the name typed before it. Only
  // hills.png exists in the folder: the .pot name is refused for its format, the name without an
  // extension for its type, and missing.png because there is no such file. The first two ask for a
  // redraw and the last two do not.
  const std::vector<TRow> Rows = {
      {Png, "ok", true},
      {Folder.filePath("terrain.pot").toStdString(), "File format not suported", true},
      {Folder.filePath("terrain").toStdString(), "Unknow file type", false},
      {Folder.filePath("missing.png").toStdString(), "File not found", false},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Typed);
    Bench.Host.Log.clear();
    CommitShapeField(F().RVLButtonEdit_FileName, QString::fromStdString(Row.Typed));
    EXPECT_EQ(Status(), Row.Status);
    EXPECT_EQ(Bench.Host.Log,
              TLog{std::string("change Field1 ") + (Row.Redraw ? "redraw" : "quiet")});
  }
  // Four names made four steps; undoing three leaves the first one, hills.png. Its status must be
  // 0 again, so the folder has to exist until the end of the test.
  Bench.Host.Manager.Undo(3);
  EXPECT_EQ(F().RVLButtonEdit_FileName->Caption().toStdString(), Png);
  EXPECT_EQ(Status(), "ok");
  EXPECT_EQ(Field->ModelStatus(), 0);
}

TEST_F(HeightFieldForm, DivisionsSmoothAndTheWaterLevel) {
  PProgressReporter Reporter;
  // The CSG object must be evaluated first. If it were not, finding it unevaluated after the edit
  // would prove nothing.
  Csg->Evaluate(Reporter, 0);
  ASSERT_TRUE(Csg->Evaluated());
  CommitShapeField(F().RVLSpinEdit_XDivisions, "20");
  EXPECT_EQ(Field->XDivisions(), 20);
  // The mesh changed: the CSG object is evaluated anew.
  EXPECT_FALSE(Csg->Evaluated());
  EXPECT_EQ(Bench.Host.Log, TLog{"change Field1 quiet"});
  Bench.Host.Manager.Undo(1);
  EXPECT_EQ(Field->XDivisions(), 10);
  EXPECT_EQ(F().RVLSpinEdit_XDivisions->GetValue(), 10);
  // The edit itself is quiet, but its undo asks for a redraw; for the smooth flag below, both are
  // quiet.
  EXPECT_EQ(Bench.Host.Log, (TLog{"change Field1 quiet", "change Field1 redraw"}));
  Bench.Host.Log.clear();
  QTest::mouseClick(F().CheckBox_Smooth, Qt::LeftButton);
  EXPECT_TRUE(Field->Smooth());
  Bench.Host.Manager.Undo(1);
  EXPECT_FALSE(F().CheckBox_Smooth->isChecked());
  EXPECT_EQ(Bench.Host.Log, (TLog{"change Field1 quiet", "change Field1 quiet"}));
  // The water level takes a key where it is animated; a new frame reloads only it.
  PFloatSequence *Sequence = Animate(Field->WaterLevel(), {{0, 0.25}});
  // The form is not reloaded after the change of frame, so the commit has to take the frame from
  // the host at that moment for the key to land on 4.
  Bench.Host.Frame = 4;
  CommitShapeField(F().RVLSpinEdit_WaterLevel, "0.5");
  EXPECT_TRUE(Sequence->HasKey(4));
  EXPECT_EQ(F().RVLParameterLabel_WaterLevel->State(), tsKey);
  // The divisions are changed behind the form's back. The field still shows 10 at the end, which
  // proves that ReloadParameters left it alone; a full reload would have shown 30.
  Field->SetXDivisions(30);
  Bench.Host.Frame = 2;
  Bench.D.ReloadParameters();
  // The sequence now has keys at 0 and 4 but none at 2, so the label goes from the key state back
  // to the sequence state.
  EXPECT_EQ(F().RVLParameterLabel_WaterLevel->State(), tsSequence);
  EXPECT_EQ(F().RVLSpinEdit_XDivisions->GetValue(), 10);
}

} // namespace
} // namespace RVL
