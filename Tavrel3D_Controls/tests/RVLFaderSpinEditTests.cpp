/*
 * Runs a composite control, made of a fader, a number box and a spin, as a user and as a program
 * would, and checks that its three parts stay in step. Most tests build the fixture, act on one
 * part or on the composite, and then compare the value in all parts and the recorded events.
 * Change marks a new value and Changed the end of a user's edit, so their order matters as much as
 * their number. The last test detaches one part at a time and expects the composite's precondition
 * check to throw.
 */
#include "Tavrel3D_Controls/Tavrel3DControls.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace RVL {
namespace {

// A fader spin edit in a shown, active window, with its events recorded in their order.
struct TFaderSpinEditFixture {
  THostWindow Host;
  // Made with Host's widget as its Qt parent, which deletes it. Host must stay declared first,
  // because members are initialised in declaration order and this one needs the widget.
  TRVLFaderSpinEdit *Edit;
  std::vector<std::string> Events;
  TFaderSpinEditFixture() : Edit(new TRVLFaderSpinEdit(Host.Widget())) {
    Edit->move(10, 10);
    Edit->show();
    // Both handlers capture `this`, so a fixture must not be copied or moved. The sender they
    // expect is the composite, also when a part caused the event.
    Edit->OnChange = [this](QObject *Sender) {
      EXPECT_EQ(Sender, Edit);
      Events.push_back("Change");
    };
    Edit->OnChanged = [this](QObject *Sender) {
      EXPECT_EQ(Sender, Edit);
      Events.push_back("Changed");
    };
  }
  TRVLFader &Fader() { return *Edit->FaderPart(); }
  TRVLNumEdit &Box() { return *Edit->EditPart(); }
  TRVLSpin &Spin() { return *Edit->SpinPart(); }
  // Every part shows `Value`.
  void ExpectShown(double Value, const char *Text) {
    // Doubles are compared exactly, so `Value` must be the already rounded number, such as 0.571
    // and not 76/133.
    EXPECT_EQ(Edit->GetValue(), Value);
    EXPECT_EQ(Box().text(), Text);
    EXPECT_EQ(Fader().GetValue(), Value);
    EXPECT_EQ(Spin().Value(), Value);
  }
  // Swapping empties the record, so each call returns just the events since the previous one.
  std::vector<std::string> Take() {
    std::vector<std::string> Result;
    Result.swap(Events);
    return Result;
  }
};

using TEvents = std::vector<std::string>;

TEST(FaderSpinEdit, PartsAndSizeOnCreation) {
  TFaderSpinEditFixture F;
  EXPECT_EQ(F.Edit->size(), QSize(223, 27));
  EXPECT_EQ(F.Fader().geometry(), QRect(0, 0, 150, 27));
  EXPECT_EQ(F.Box().geometry(), QRect(155, 2, 50, 21));
  // The spin overlaps the box by one pixel: 155 + 50 - 1 = 204, and 204 + 19 gives the total width
  // of 223.
  EXPECT_EQ(F.Spin().geometry(), QRect(204, 2, 19, 21));
  EXPECT_EQ(F.Fader().objectName(), "Fader");
  EXPECT_EQ(F.Box().objectName(), "Edit");
  EXPECT_EQ(F.Spin().objectName(), "Spin");
  EXPECT_EQ(F.Edit->FaderWidth(), 150);
  EXPECT_EQ(F.Edit->Separation(), 5);
  EXPECT_EQ(F.Edit->GetMax(), 1);
  EXPECT_EQ(F.Edit->GetMin(), 0);
  EXPECT_EQ(F.Fader().Max(), 1);
  EXPECT_EQ(F.Spin().Max(), 1);
  EXPECT_EQ(F.Edit->GetDecimalPlaces(), 3);
  EXPECT_EQ(F.Edit->GetEditDecimalPlaces(), 3);
  EXPECT_EQ(F.Fader().DecimalPlaces(), 3);
  // The embedded fader is set up differently from one on its own, which has margins of 4 pixels
  // and Qt::StrongFocus. With ClickFocus, neither the fader nor the spin is a stop for the Tab
  // key.
  EXPECT_FALSE(F.Fader().DblClkResets());
  EXPECT_EQ(F.Fader().EmptyXZone(), 0);
  EXPECT_EQ(F.Fader().focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(F.Spin().focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(F.Edit->GetMarkType(), mtMarks);
  EXPECT_EQ(F.Edit->GetFaderSize(), fsSmallest);
  F.ExpectShown(0, "0.0");
  EXPECT_TRUE(F.Events.empty());
}

TEST(FaderSpinEdit, AFaderDragMovesEveryPart) {
  TFaderSpinEditFixture F;
  F.Edit->SetValue(0.5);
  // Painting places the head for the new value; the press below has to hit it there.
  F.Edit->grab();
  // Drops the Change that SetValue caused, so that the counts below belong to the drag alone.
  F.Take();
  // The head at 66 of a track of 133 pixels; grabbed 4 pixels in.
  Press(F.Fader(), QPoint(70, 9));
  // The grab offset of 4 is kept, so the head goes to 80 - 4 = 76, and 76 / 133 = 0.5714 rounds to
  // 0.571. The last move gives 94 / 133 = 0.707 in the same way.
  Move(F.Fader(), QPoint(80, 9));
  F.ExpectShown(0.571, "0.571");
  Move(F.Fader(), QPoint(90, 9));
  Move(F.Fader(), QPoint(98, 9));
  EXPECT_EQ(F.Take(), (TEvents{"Change", "Change", "Change"}));
  Release(F.Fader(), QPoint(98, 9));
  EXPECT_EQ(F.Take(), TEvents{"Changed"});
  F.ExpectShown(0.707, "0.707");
}

TEST(FaderSpinEdit, ASpinClickMovesEveryPart) {
  TFaderSpinEditFixture F;
  // A point in the upper half steps up by 0.001, the last of the three decimals. The step comes
  // with the press; the release only ends the edit.
  Press(F.Spin(), QPoint(9, 5));
  F.ExpectShown(0.001, "0.001");
  EXPECT_EQ(F.Take(), TEvents{"Change"});
  Release(F.Spin(), QPoint(9, 5));
  EXPECT_EQ(F.Take(), TEvents{"Changed"});
}

TEST(FaderSpinEdit, ACommitAndAProgrammaticValue) {
  TFaderSpinEditFixture F;
  F.Box().setText("0.25");
  // Setting the text alone reports nothing; Return commits it and yields both events at once.
  QTest::keyClick(&F.Box(), Qt::Key_Return);
  EXPECT_EQ(F.Take(), (TEvents{"Change", "Changed"}));
  F.ExpectShown(0.25, "0.25");
  F.Edit->SetValue(0.3);
  // The composite reports Change even for an equal value, whereas a fader on its own stays silent.
  // Neither call yields Changed, as no user edit ends here.
  F.Edit->SetValue(0.3);
  EXPECT_EQ(F.Take(), (TEvents{"Change", "Change"}));
  F.ExpectShown(0.3, "0.3");
  // Each part rounds and clamps by its own rules.
  F.Edit->SetValue(7);
  F.ExpectShown(1, "1.0");
  F.Take();
  for (const double Bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    // Values that are not finite are ignored rather than clamped: value and range stay as they
    // were, and no event is sent.
    F.Edit->SetValue(Bad);
    F.Edit->SetMax(Bad);
    F.Edit->SetMin(-Bad);
  }
  EXPECT_TRUE(F.Take().empty());
  F.ExpectShown(1, "1.0");
  EXPECT_EQ(F.Fader().Max(), 1);
  // While loading, the composite reports nothing.
  F.Edit->SetLoading(true);
  F.Edit->SetValue(0.5);
  F.Edit->Loaded();
  EXPECT_TRUE(F.Take().empty());
}

TEST(FaderSpinEdit, RangeInEveryPart) {
  TFaderSpinEditFixture F;
  // A minimum that is not below the maximum, here 2 against 1, is refused. To move the range
  // upwards, set the maximum first.
  F.Edit->SetMin(2);
  EXPECT_EQ(F.Edit->GetMin(), 0);
  EXPECT_EQ(F.Fader().Min(), 0);
  EXPECT_EQ(F.Spin().Min(), 0);
  F.Edit->SetMax(255);
  F.Edit->SetMin(0);
  for (const auto &Range : {std::make_pair(F.Edit->GetMin(), F.Edit->GetMax()),
                            std::make_pair(F.Fader().Min(), F.Fader().Max()),
                            std::make_pair(F.Spin().Min(), F.Spin().Max())})
    EXPECT_EQ(Range, std::make_pair(0.0, 255.0));
  // Reaches the spin and the fader but not the box, whose decimals have their own setter.
  F.Edit->SetDecimalPlaces(1);
  EXPECT_EQ(F.Spin().DecimalPlaces(), 1);
  EXPECT_EQ(F.Fader().DecimalPlaces(), 1);
  EXPECT_EQ(F.Box().DecimalPlaces(), 3);
  F.Edit->SetEditDecimalPlaces(0);
  EXPECT_EQ(F.Box().DecimalPlaces(), 0);
}

TEST(FaderSpinEdit, LayoutAfterEachWidthSetterAndAResize) {
  TFaderSpinEditFixture F;
  struct TLayout {
    int FaderWidth;
    int EditLeft;
    int SpinLeft;
    int Width;
  };
  // Reads the parts' real geometry, not the stored settings, which can differ after a resize.
  const auto Expect = [&F](const TLayout &Layout) {
    EXPECT_EQ(F.Fader().width(), Layout.FaderWidth);
    EXPECT_EQ(F.Box().x(), Layout.EditLeft);
    EXPECT_EQ(F.Spin().x(), Layout.SpinLeft);
    EXPECT_EQ(F.Edit->width(), Layout.Width);
  };
  // The fader takes up the spare width: 300 - 5 - 50 - 19 + 1 = 227, where the 1 is the overlap of
  // box and spin.
  F.Edit->resize(300, 27);
  Expect({227, 232, 281, 300});
  EXPECT_EQ(F.Edit->FaderWidth(), 150); // a resize leaves it
  // Setting a width lays the parts out from the stored numbers and drops the resized width: 100 +
  // 5 + 50 - 1 + 19 = 173.
  F.Edit->SetFaderWidth(100);
  Expect({100, 105, 154, 173});
  EXPECT_EQ(F.Edit->FaderWidth(), 100);
  F.Edit->SetSeparation(10);
  Expect({100, 110, 159, 178});
  F.Edit->SetEditWidth(60);
  Expect({100, 110, 169, 188});
  EXPECT_EQ(F.Edit->GetEditWidth(), 60);
  // A negative width is ignored, not clamped to 0, so the layout stays.
  F.Edit->SetEditWidth(-1);
  Expect({100, 110, 169, 188});
  // Unlike the width, the offset is clamped, here to the range 0 to 5.
  F.Edit->SetFaderVerticalOffset(9);
  EXPECT_EQ(F.Edit->FaderVerticalOffset(), 5);
  EXPECT_EQ(F.Fader().y(), 5);
  F.Edit->SetFaderVerticalOffset(-2);
  EXPECT_EQ(F.Fader().y(), 0);
}

TEST(FaderSpinEdit, LabelsColoursFontsAndEnabled) {
  TFaderSpinEditFixture F;
  F.Edit->SetLabels(true);
  EXPECT_TRUE(F.Fader().Labels());
  F.Edit->SetLabel(1, "Dim");
  F.Edit->SetLabel(2, "Bright");
  // Only labels 1 and 2 can be written. Another index is ignored here, while reading index 9 below
  // falls back to label 2.
  F.Edit->SetLabel(3, "Ignored");
  EXPECT_EQ(F.Edit->ReadLabel(1), "Dim");
  EXPECT_EQ(F.Edit->ReadLabel(2), "Bright");
  EXPECT_EQ(F.Edit->ReadLabel(9), "Bright");
  const QColor Colours[] = {Qt::yellow, Qt::red, Qt::green, Qt::magenta, Qt::darkBlue};
  for (int Index = 0; Index < 5; ++Index)
    F.Edit->SetColor(Index, Colours[Index]);
  F.Edit->SetColor(5, Qt::cyan);
  for (int Index = 0; Index < 5; ++Index)
    EXPECT_EQ(F.Edit->GetColor(Index), Colours[Index]) << Index;
  // Index 5 is out of range: the write above changed nothing, and the read falls back to colour 0.
  EXPECT_EQ(F.Edit->GetColor(5), QColor(Qt::yellow));
  EXPECT_EQ(F.Spin().ColorOff(), QColor(Qt::red));
  EXPECT_EQ(F.Fader().LabelsFontColor(), QColor(Qt::magenta));
  QFont Big = F.Edit->GetFont(1);
  Big.setPointSize(14);
  F.Edit->SetFont(1, Big);
  EXPECT_EQ(F.Box().font().pointSize(), 14);
  QFont Labels = F.Edit->GetFont(2);
  Labels.setPointSize(9);
  F.Edit->SetFont(2, Labels);
  EXPECT_EQ(F.Fader().LabelsFont().pointSize(), 9);
  // Index 0 reads the box's font, hence 14 and not the 9 of the labels.
  EXPECT_EQ(F.Edit->GetFont(0).pointSize(), 14);
  F.Edit->SetEnabled(false);
  EXPECT_FALSE(F.Edit->isEnabled());
  EXPECT_FALSE(F.Fader().Enabled());
  EXPECT_FALSE(F.Box().isEnabled());
  EXPECT_FALSE(F.Spin().Enabled());
  // The fader greys its head's border.
  const QImage Picture = F.Fader().grab().toImage();
  // Five pixels in from the left gets past the head's rounded corner, where the top row does not
  // show the border.
  EXPECT_EQ(Picture.pixelColor(F.Fader().LastHeadX() + 5, F.Fader().LastHeadY()),
            QColor(128, 128, 128));
}

// Clears the composite's inherited part pointers without deleting the parts, which remain its Qt
// children and are destroyed with it.
class TPartlessFaderSpinEdit : public TRVLFaderSpinEdit {
public:
  void Forget(int Part) {
    if (Part == 0)
      Edit = nullptr;
    else if (Part == 1)
      Spin = nullptr;
    else
      Fader = nullptr;
  }
};

TEST(FaderSpinEdit, AMissingPartFailsTheCheck) {
  struct TCase {
    // Numbered as Forget takes it: 0 for the box, 1 for the spin, 2 for the fader.
    int Part;
    std::function<void(TRVLFaderSpinEdit &)> Call;
    // The text of the failing check, matched literally, so renaming a part's pointer in the
    // composite changes what is expected here.
    const char *Condition;
  };
  const TCase Cases[] = {
      {0, [](TRVLFaderSpinEdit &E) { E.GetValue(); }, "Edit != NULL"},
      {1, [](TRVLFaderSpinEdit &E) { E.SetValue(1); }, "Spin != NULL"},
      {2, [](TRVLFaderSpinEdit &E) { E.SetMax(1); }, "Fader != NULL"},
      {2, [](TRVLFaderSpinEdit &E) { E.GetMin(); }, "Fader != NULL"},
      {1, [](TRVLFaderSpinEdit &E) { E.SetDecimalPlaces(1); }, "Spin != NULL"},
      {2, [](TRVLFaderSpinEdit &E) { E.SetDecimalPlaces(1); }, "Fader != NULL"},
      {1, [](TRVLFaderSpinEdit &E) { E.GetDecimalPlaces(); }, "Spin != NULL"},
      {0, [](TRVLFaderSpinEdit &E) { E.SetEditDecimalPlaces(1); }, "Edit != NULL"},
      {2, [](TRVLFaderSpinEdit &E) { E.GetFaderSize(); }, "Fader != NULL"},
      {2, [](TRVLFaderSpinEdit &E) { E.SetMarkType(mtRamp); }, "Fader != NULL"},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Condition);
    TPartlessFaderSpinEdit Edit;
    // The forgotten part is still a child; its events must not reach the composite.
    Edit.FaderPart()->OnChange = Edit.FaderPart()->OnChanged = nullptr;
    Edit.SpinPart()->OnChange = Edit.SpinPart()->OnChanged = nullptr;
    Edit.EditPart()->OnChanged = nullptr;
    // Must follow the clearing of the handlers, which still reaches the parts through the
    // composite.
    Edit.Forget(Case.Part);
    try {
      Case.Call(Edit);
      ADD_FAILURE() << "no check failed";
    } catch (const EAssertionFailed &Failure) {
      const std::string Start = std::string("Precondition Check Failed: '") + Case.Condition +
                                "'. File: RVLFaderSpinEdit. Line: ";
      // Only the start is compared, up to "Line: ", so the number after it may change freely.
      EXPECT_EQ(Failure.Message().substr(0, Start.size()), Start) << Failure.Message();
    }
  }
}

} // namespace
} // namespace RVL
