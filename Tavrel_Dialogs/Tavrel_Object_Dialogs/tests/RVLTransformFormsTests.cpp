// The transform roll-ups on the offscreen platform: their controls as laid out, typed values as
// undoable commands with the labels' animation states, a typed 0 scale as it reads back, and the
// parameter menu on a right click.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLFloatParameterSteps.h"
#include "Tavrel3D_Controls/RVLTextFit.h"
#include "RVLLineTransformDialog.h"
#include "RVLPointTransformDialog.h"
#include "RVLSolidTransformDialog.h"
#include "RVLSolidTransformDialogForm.h"
#include "RVLTextureAxisTransformDialog.h"
#include "RVLTextureAxisTransformDialogForm.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace RVL {
namespace {

using TransformTest::AnimateParameter;
using TransformTest::TRecordingHost;

// Types Text into the field and confirms it, as Enter does.
void TypeIntoTransformEdit(TRVLEdit *Edit, const QString &Text) {
  Edit->setText(Text);
  // The entry is evaluated as an expression, so "2.5+1" is committed as 3.5. Setting the text
  // comes first because the confirmation works on what the field then holds.
  Edit->ValidateInput();
}

// A sphere "Ball" in a scene, shown by an expanded dialog of class D whose host answers frame 10.
template <class D> class TransformFormFixture : public ::testing::Test {
protected:
  TransformFormFixture() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    // Thirty frames leave room for the host's frame 10 and for keys at 0, 10 and 20.
    Session->Scene()->SetFrameCount(30);
    Ball = SceneFileTest::AddTopLevel(*Session->Scene(),
                                      SceneFileTest::CreateModel<PSphere>(idSphere, "Ball"));
    Dialog = std::make_unique<D>();
    Dialog->Caption = Dialog->objectName();
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Host->Frame = 10;
    // The dialog gets the address of a fixture member, so the manager has to outlive it; the
    // destructor therefore drops the dialog first.
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Ball);
  }
  ~TransformFormFixture() noexcept override {
    Dialog.reset();
    // No event loop runs between tests, so objects handed to deleteLater would stay pending.
    // Sending the deferred deletes with a null receiver destroys them here, while the session
    // still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
  }
  // A gtest ASSERT cannot be used in a function that returns a value, so a missing control is only
  // recorded as a failure and null is returned; a caller that dereferences the result then
  // crashes. The template keyword is needed because the type of Dialog depends on D.
  template <class W> W *Find(const char *Name) {
    W *Found = Dialog->DialogForm()->template findChild<W *>(QString::fromLatin1(Name));
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
  }
  // The cast is unchecked and relies on the sphere's own transform being a solid one.
  PSolidTransform &Own() { return static_cast<PSolidTransform &>(Ball->Transform()); }

  std::unique_ptr<PSession> Session;
  PSphere *Ball;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<D> Dialog;
  std::unique_ptr<TRecordingHost> Host;
};

using SolidTransformForm = TransformFormFixture<TRVLSolidTransformDialog>;
using TextureAxisForm = TransformFormFixture<TRVLTextureAxisTransformDialog>;

// The rows from the top, as each form lays them out, with their captions, colours and tab order.
TEST(TransformFormLayout, RowsCaptionsColoursAndTabOrder) {
  SceneFileTest::InstallFactories();
  PSession Session;
  auto *Ball = SceneFileTest::AddTopLevel(*Session.Scene(),
                                          SceneFileTest::CreateModel<PSphere>(idSphere, "Ball"));
  struct TCase {
    std::function<TRVLCustomObjectDialog *()> Make;
    // The height must match exactly, while the width is a lower bound with 8 pixels of slack, so
    // 232 allows 232 to 240.
    QSize Size;
    std::vector<std::string> Rows; // the field suffixes from the top
    // Runs parallel to Rows. In the line and solid forms the numbers start again at 0 for the
    // rotation and translation groups; in the texture axis form they run through from 0 to 11.
    std::vector<int> TabOrders;
  };
  const std::vector<std::string> Solid = {
      "RotateScaleAxisX", "RotateScaleAxisY", "RotateScaleAxisZ", "ScaleX",
      "ScaleY",           "ScaleZ",           "RotateX",          "RotateY",
      "RotateZ",          "TranslateX",       "TranslateY",       "TranslateZ"};
  const TCase Cases[] = {
      {[] { return new TRVLPointTransformDialog; },
       {232, 99},
       {"TranslateX", "TranslateY", "TranslateZ"},
       {0, 1, 2}},
      {[] { return new TRVLLineTransformDialog; },
       {232, 168},
       {"RotateX", "RotateY", "RotateZ", "TranslateX", "TranslateY", "TranslateZ"},
       {0, 1, 2, 0, 1, 2}},
      {[] { return new TRVLSolidTransformDialog; },
       {232, 307},
       Solid,
       {0, 1, 2, 3, 4, 5, 0, 1, 2, 0, 1, 2}},
      {[] { return new TRVLTextureAxisTransformDialog; },
       {232, 300},
       Solid,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  // Keyed by the row name without its axis letter. The full caption adds the letter in lower case
  // and a colon, so "ScaleX" gives "Scale.x:".
  const std::map<std::string, std::string> Captions = {{"RotateScaleAxis", "Scale Axis Rot."},
                                                       {"Scale", "Scale."},
                                                       {"Rotate", "Rotate."},
                                                       {"Translate", "Translate."}};
  for (const TCase &Case : Cases) {
    std::unique_ptr<TRVLCustomObjectDialog> Dialog(Case.Make());
    // Neither a host nor an undo manager is attached in this test, since it only reads the layout
    // and never commits a value.
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Ball);
    TRVLCustomDialogForm *Form = Dialog->DialogForm();
    ASSERT_NE(Form, nullptr);
    SCOPED_TRACE(Form->objectName().toStdString());
    // The designed size; wider only by what a caption needs whole in the present font.
    EXPECT_EQ(Form->height(), Case.Size.height());
    EXPECT_GE(Form->width(), Case.Size.width());
    EXPECT_LE(Form->width(), Case.Size.width() + 8);
    for (const QWidget *Control : Form->findChildren<QWidget *>())
      EXPECT_FALSE(TextClipped(Control)) << Control->objectName().toStdString();
    // -1 means no row has been seen yet: a first row at y = 0 still passes the order check, and
    // the 23 pixel spacing is tested from the second row on.
    int PreviousTop = -1;
    for (size_t I = 0; I < Case.Rows.size(); ++I) {
      const std::string &Row = Case.Rows[I];
      SCOPED_TRACE(Row);
      auto *Edit = Form->findChild<TRVLEdit *>(QString::fromStdString("RVLEdit_" + Row));
      auto *Label =
          Form->findChild<TRVLParameterLabel *>(QString::fromStdString("ParameterLabel_" + Row));
      ASSERT_TRUE(Edit != nullptr && Label != nullptr);
      // For "RotateY" the stem is "Rotate" and the letter 'y', which makes the caption "Rotate.y:"
      // and, as 'y' - 'x' is 1, picks the second colour.
      const std::string Stem = Row.substr(0, Row.size() - 1);
      const char Letter = static_cast<char>(std::tolower(Row.back()));
      EXPECT_EQ(Label->text().toStdString(), Captions.at(Stem) + Letter + ":");
      // y in the readable green (0, 128, 0), not Qt's pure green.
      const QColor Colours[3] = {Qt::red, QColor(0, 128, 0), Qt::blue};
      EXPECT_EQ(Edit->palette().color(QPalette::Text), Colours[Letter - 'x']);
      EXPECT_EQ(Edit->property("TabOrder").toInt(), Case.TabOrders[I]);
      EXPECT_EQ(Edit->Min(), -10000000);
      EXPECT_EQ(Edit->Max(), 10000000);
      EXPECT_EQ(Edit->FormatStr(), "0.0#####");
      EXPECT_GT(Edit->y(), PreviousTop);
      if (PreviousTop >= 0) {
        EXPECT_EQ(Edit->y() - PreviousTop, 23);
      }
      PreviousTop = Edit->y();
      if (I > 0) {
        auto *Previous =
            Form->findChild<TRVLEdit *>(QString::fromStdString("RVLEdit_" + Case.Rows[I - 1]));
        // The TabOrder numbers may repeat between groups, so the real focus chain is walked too.
        // Labels and other widgets are skipped. The chain is circular and contains Previous
        // itself, so the loop ends even if no other field follows, and the comparison then fails.
        QWidget *Next = Previous->nextInFocusChain();
        while (qobject_cast<TRVLEdit *>(Next) == nullptr)
          Next = Next->nextInFocusChain();
        EXPECT_EQ(Next, Edit);
      }
    }
    // The fields stretch with the form.
    auto *First = Form->findChild<TRVLEdit *>(QString::fromStdString("RVLEdit_" + Case.Rows[0]));
    // A hidden form does not apply its layout on a resize, so it is shown before the first width
    // is measured.
    Form->show();
    const int Width = First->width();
    Form->resize(Form->width() + 50, Form->height());
    EXPECT_EQ(First->width(), Width + 50);
    // The form must be gone before the next case builds its own, hence the reset followed by the
    // pending deletes inside the loop.
    Dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Each typed value is one command on its own parameter; the label shows the state at the frame.
TEST_F(SolidTransformForm, TypedValuesAreUndoableAndTheLabelsFollowTheKeys) {
  struct TCase {
    const char *Field;
    // The explicit reference return type matters: without it the lambda would return a parameter
    // by value, and the test would not act on the ball's own.
    std::function<PFloatParameter &(PSolidTransform &)> Parameter;
  };
  const TCase Cases[] = {
      {"TranslateY", [](PSolidTransform &T) -> PFloatParameter & { return *T.Translation().Y(); }},
      {"RotateZ", [](PSolidTransform &T) -> PFloatParameter & { return *T.Rotation().Z(); }},
      {"ScaleX", [](PSolidTransform &T) -> PFloatParameter & { return *T.Scaling().X(); }},
      {"RotateScaleAxisY",
       [](PSolidTransform &T) -> PFloatParameter & { return *T.RotateAxis().Y(); }},
  };
  for (const TCase &Case : Cases)
    for (const int Keying : {0, 1, 2}) { // static, keyed at 10, keyed elsewhere
      SCOPED_TRACE(std::string(Case.Field) + " " + std::to_string(Keying));
      PFloatParameter &P = Case.Parameter(Own());
      // A track left by the previous pass is detached before it is deleted, so the parameter never
      // points at a freed one.
      if (auto *Old = P.Track()) {
        P.SetTrack(nullptr);
        delete Old;
      }
      P.SetValue(2, -1);
      // Both keyings give 2.0 at frame 10, by a key there or between two equal keys at 0 and 20,
      // so the checks below can expect the same text in all three cases.
      if (Keying == 1)
        AnimateParameter(P, {{0, 1.0}, {10, 2.0}});
      else if (Keying == 2)
        AnimateParameter(P, {{0, 2.0}, {20, 2.0}});
      Manager.Clear();
      // The parameter was changed directly, not through the dialog, so the controls have to be
      // read anew.
      Dialog->Reload();
      auto *Edit = Find<TRVLEdit>((std::string("RVLEdit_") + Case.Field).c_str());
      auto *Label = Find<TRVLParameterLabel>((std::string("ParameterLabel_") + Case.Field).c_str());
      EXPECT_EQ(Label->State(), Keying == 0 ? tsClear : Keying == 1 ? tsKey : tsSequence);
      EXPECT_EQ(Edit->text(), "2.0");
      // The value shown again makes no command.
      TypeIntoTransformEdit(Edit, "2");
      EXPECT_EQ(Manager.UndoCount(), 0);
      Host->Log.clear();
      TypeIntoTransformEdit(Edit, "2.5+1");
      EXPECT_EQ(P.Value(10), 3.5);
      // Typing on a track without a key at frame 10 inserts one, which turns the label from
      // tsSequence to tsKey; a parameter without a track stays static.
      EXPECT_EQ(Label->State(), Keying == 0 ? tsClear : tsKey);
      ASSERT_EQ(Manager.UndoCount(), 1);
      EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Object Ball");
      // Changing an existing key is reported as "key", adding one as "keycount". The static case
      // has no track to report, so its empty string is not compared.
      const std::string Heard = Keying == 0   ? ""
                                : Keying == 1 ? "key Ball track"
                                              : "keycount Ball track";
      EXPECT_EQ(Host->Log.front(), "change Ball redraw");
      EXPECT_EQ(Host->Log.size(), Keying == 0 ? 1u : 2u);
      if (Keying != 0) {
        EXPECT_EQ(Host->Log.back(), Heard);
      }
      // Taken before the undo, so that the redo can be held to restoring this very key object and
      // not just an equal value.
      PKey *Key = Keying == 0 ? nullptr : P.Track()->Sequence()->GetKey(10);
      Manager.Undo(1);
      EXPECT_EQ(P.Value(10), 2.0);
      EXPECT_EQ(Edit->text(), "2.0"); // the dialog still edits the ball: reloaded
      EXPECT_EQ(Label->State(), Keying == 0 ? tsClear : Keying == 1 ? tsKey : tsSequence);
      Manager.Redo(1);
      EXPECT_EQ(P.Value(10), 3.5);
      if (Key != nullptr) {
        EXPECT_EQ(P.Track()->Sequence()->GetKey(10), Key);
      }
    }
}

// A typed 0 is stored as 1e-6 with the sign of the scale it replaces: from 3 it becomes 0.000001,
// from -3 it becomes -0.000001. Undo returns the full 3 or -3.
TEST_F(SolidTransformForm, ATypedZeroScaleShowsAsItReadsBack) {
  for (const double Sign : {1.0, -1.0}) {
    SCOPED_TRACE(Sign);
    Own().Scaling().X()->SetValue(3 * Sign, -1);
    Dialog->Reload();
    auto *Edit = Find<TRVLEdit>("RVLEdit_ScaleX");
    TypeIntoTransformEdit(Edit, "0");
    EXPECT_EQ(Own().Scaling().X()->Value(10), 1e-6 * Sign);
    EXPECT_EQ(Edit->text(), Sign > 0 ? "0.000001" : "-0.000001");
    Manager.Undo(1);
    EXPECT_EQ(Own().Scaling().X()->Value(10), 3 * Sign);
  }
}

TEST_F(SolidTransformForm, ARightClickOnALabelAsksForTheParameterMenu) {
  struct TCase {
    const char *Label;
    PFloatParameter *Parameter;
  };
  const TCase Cases[] = {{"ParameterLabel_TranslateZ", Own().Translation().Z()},
                         {"ParameterLabel_RotateX", Own().Rotation().X()},
                         {"ParameterLabel_ScaleY", Own().Scaling().Y()},
                         {"ParameterLabel_RotateScaleAxisZ", Own().RotateAxis().Z()}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    auto *Label = Find<TRVLParameterLabel>(Case.Label);
    Host->Log.clear();
    // A left click must leave the log empty; only the right button asks for the menu.
    QTest::mouseClick(Label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(Host->Log.empty());
    // The two coordinates differ so that swapping them would show in the menu point, which is
    // expected in global coordinates.
    QTest::mouseClick(Label, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(Host->Log, TransformTest::TLog{"menu Ball " + Case.Parameter->Interface().Caption()});
    EXPECT_EQ(Host->MenuPoint, Label->mapToGlobal(QPoint(5, 6)));
  }
}

// The texture axis form edits the texture axis alone; a redraw is asked only while the
// texture-axis tool shows it.
TEST_F(TextureAxisForm, TypedValuesChangeTheTextureAxisAlone) {
  auto &Form = *static_cast<TRVLTextureAxisTransformDialogForm *>(Dialog->DialogForm());
  PSolidTransform &Axis = *Ball->Interface().TextureAxisTransform();
  for (const bool Visible : {true, false}) {
    SCOPED_TRACE(Visible);
    Host->TextureAxisVisible = Visible;
    Host->Log.clear();
    // The second pass types another value because confirming the one already shown would make no
    // command, and two are counted below.
    TypeIntoTransformEdit(Form.RVLEdit_RotateY, Visible ? "30" : "40");
    EXPECT_EQ(Axis.Rotation().Y()->Value(10), Visible ? 30 : 40);
    EXPECT_EQ(Host->Log, TransformTest::TLog{Visible ? "change Ball redraw" : "change Ball"});
  }
  EXPECT_EQ(Own().Rotation().Y()->Value(10), 0);
  EXPECT_EQ(Manager.UndoCount(), 2);
  // Taking back the 40 typed while the axis was hidden leaves the 30 from the first pass, so
  // hidden edits are undoable as well.
  Manager.Undo(1);
  EXPECT_EQ(Form.RVLEdit_RotateY->text(), "30.0");

  // A key where there was none; undo takes it, redo puts the same one back.
  PFloatSequence *Sequence = AnimateParameter(*Axis.Translation().Z(), {{0, 0.0}, {20, 2.0}});
  // The keys were added behind the dialog's back; without the reload the label would not yet show
  // tsSequence.
  Dialog->Reload();
  EXPECT_EQ(Form.ParameterLabel_TranslateZ->State(), tsSequence);
  TypeIntoTransformEdit(Form.RVLEdit_TranslateZ, "5");
  EXPECT_EQ(Form.ParameterLabel_TranslateZ->State(), tsKey);
  PKey *Key = Sequence->GetKey(10);
  ASSERT_NE(Key, nullptr);
  Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(10));
  Manager.Redo(1);
  EXPECT_EQ(Sequence->GetKey(10), Key);

  // Zero scale reads back as the smallest factor; right click asks for the menu.
  TypeIntoTransformEdit(Form.RVLEdit_ScaleX, "0");
  EXPECT_EQ(Form.RVLEdit_ScaleX->text(), "0.000001");
  Host->Log.clear();
  // Without a position, QTest clicks the centre of the widget.
  QTest::mouseClick(Form.ParameterLabel_TranslateZ, Qt::RightButton);
  EXPECT_EQ(Host->Log,
            TransformTest::TLog{"menu Ball " + Axis.Translation().Z()->Interface().Caption()});
}

} // namespace
} // namespace RVL
