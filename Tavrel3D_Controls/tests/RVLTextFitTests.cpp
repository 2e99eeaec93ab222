/*
 * Checks two helpers for window geometry: FitControlsToText, which makes room for captions on
 * forms with fixed positions, and PlaceWindowRect, which chooses where a window opens. The first
 * is run on a small form built at several font sizes, where captions must end up whole without
 * disturbing the fields. A counter-check shows that the same form does cut a caption before the
 * fit. The second is a table of rectangles, compared exactly.
 */
#include "Tavrel3D_Controls/RVLTextFit.h"

#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel3D_Controls/RVLWindowPlacement.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

// A form of the shape dialogs' kind, drawn at fixed pixel positions for an 8-point font:
// right-aligned-to-field captions 13 pixels high, fields 83 wide, a check box, and a group
// whose caption stands alone.
struct TFixedForm {
  // The size is set in pixels so that the outcome does not hang on the screen's dpi. It must be
  // set before the children are made, as the captions are measured in the form's font.
  explicit TFixedForm(int Pixels) {
    QFont Font = Form.font();
    Font.setPixelSize(Pixels);
    Form.setFont(Font);
    Form.resize(232, 120);
    // The captions end 5 to 6 pixels before their fields: 60 + 48 = 108 against 114, and 6 + 65 =
    // 71 against 76. Wider text has to find its room to the left.
    Density = Label("Label_Density", "Density:", 60, 28, 48, new TRVLParameterLabel(&Form));
    Seed = Label("Label_RandomSeed", "Random seed:", 6, 58, 65, new QLabel(&Form));
    DensityField = Field(114, 22);
    SeedField = Field(76, 52);
    Check = new QCheckBox("Apply the same seed to every patch", &Form);
    Check->setGeometry(16, 86, 120, 17);
    Group = new QGroupBox(&Form);
    Group->setGeometry(0, 140, 232, 40);
    Inner = new QLabel("Radius:", Group);
    // Measured from the group's own corner, since the group is the parent.
    Inner->setGeometry(8, 16, 30, 13);
  }
  QLabel *Label(const char *Name, const char *Text, int Left, int Top, int Width, QLabel *Made) {
    Made->setObjectName(Name);
    Made->setText(Text);
    Made->setGeometry(Left, Top, Width, 13);
    return Made;
  }
  QLineEdit *Field(int Left, int Top) {
    auto *Edit = new QLineEdit(&Form);
    Edit->setGeometry(Left, Top, 83, 21);
    return Edit;
  }
  // Every caption whose text is cut.
  std::vector<std::string> Clipped() const {
    std::vector<std::string> Names;
    // The search goes through all levels, so the label inside the group is examined as well.
    for (const QWidget *W : Form.findChildren<QWidget *>())
      if (TextClipped(W))
        Names.push_back(W->objectName().isEmpty() ? "unnamed" : W->objectName().toStdString());
    return Names;
  }

  // Form owns the widgets behind the pointers below and deletes them as its children, so nothing
  // else may free them.
  QWidget Form;
  QLabel *Density, *Seed, *Inner;
  QLineEdit *DensityField, *SeedField;
  QCheckBox *Check;
  QGroupBox *Group;
};

// The system font at 96 and at 120 dpi, and a small one that fits the design.
TEST(TextFitTest, NoCaptionIsCutAndEveryLabelStaysBeforeItsField) {
  for (const int Pixels : {8, 12, 15}) {
    SCOPED_TRACE(Pixels);
    TFixedForm F(Pixels);
    // Taken before the fit, to show afterwards that the field kept its size and row. Its column
    // may change, so x is not compared.
    const QRect DesignedDensityField = F.DensityField->geometry();
    FitControlsToText(&F.Form);
    EXPECT_TRUE(F.Clipped().empty());
    const QFontMetrics Metrics(F.Form.font());
    for (const QLabel *L : {F.Density, F.Seed, F.Inner}) {
      SCOPED_TRACE(L->text().toStdString());
      // Measures the area left for text inside any frame or margin, which can be narrower than the
      // label.
      EXPECT_GE(L->contentsRect().width(), Metrics.horizontalAdvance(L->text()));
      EXPECT_GE(L->height(), Metrics.height());
    }
    // Labels end before their fields; the fields keep their rows and sizes.
    EXPECT_LT(F.Density->geometry().right(), F.DensityField->x());
    EXPECT_LT(F.Seed->geometry().right(), F.SeedField->x());
    EXPECT_EQ(F.DensityField->size(), DesignedDensityField.size());
    EXPECT_EQ(F.DensityField->y(), DesignedDensityField.y());
    EXPECT_GE(F.Seed->x(), 0);
    // The group made room for its caption; the form is as wide as its contents.
    EXPECT_LE(F.Inner->geometry().right(), F.Group->width());
    for (const QWidget *W : F.Form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
      EXPECT_LE(W->geometry().right(), F.Form.width() + 0) << W->objectName().toStdString();
    // Asks for something only if the form grew beyond its designed 232. Its minimum must then be
    // at least the new width, so that nobody can shrink it and cut the captions again.
    EXPECT_GE(F.Form.minimumWidth(), F.Form.width() > 232 ? F.Form.width() : 0);
    // A second run finds nothing to do.
    std::vector<QRect> Before;
    for (const QWidget *W : F.Form.findChildren<QWidget *>())
      Before.push_back(W->geometry());
    FitControlsToText(&F.Form);
    std::vector<QRect> After;
    for (const QWidget *W : F.Form.findChildren<QWidget *>())
      After.push_back(W->geometry());
    // Were the fit not stable, a form fitted more than once would keep growing.
    EXPECT_EQ(Before, After);
  }
}

// The unmended forms: at the system font the fixed geometry cuts "Density:" and "Random seed:".
TEST(TextFitTest, TheDesignedGeometryAloneCutsCaptions) {
  // Shows that the form really needs the fit. Without this the test above could pass with a
  // TextClipped that never finds anything.
  TFixedForm F(12);
  const std::vector<std::string> Clipped = F.Clipped();
  EXPECT_NE(std::find(Clipped.begin(), Clipped.end(), "Label_RandomSeed"), Clipped.end());
}

// Laid-out widgets are the layout's business and are left alone.
TEST(TextFitTest, WidgetsInLayoutsAreLeftAlone) {
  QWidget Form;
  auto *Layout = new QVBoxLayout(&Form);
  auto *Label = new QLabel("A caption of some length");
  Layout->addWidget(Label);
  // Far too small for the text, so a fit that touched this label would have to enlarge it.
  Label->setGeometry(0, 0, 10, 5);
  FitControlsToText(&Form);
  EXPECT_EQ(Label->geometry(), QRect(0, 0, 10, 5));
}

// No place covers the main window's menu bar (Avoid) either.
TEST(WindowPlacementTest, SavedPlacesComeBackOntoAScreenAndNewWindowsAreCentred) {
  // The second screen continues to the right of the first, up to column 2880. The menu bar fills
  // rows 20 to 41, so row 42 is the first one free below it.
  const QList<QRect> Screens = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
  const QRect Main(0, 0, 1600, 1000);
  const QRect MenuBar(0, 20, 1600, 22);
  struct TCase {
    const char *Name;
    QSize Size;
    QRect Saved, Owner;
    QRect Expected;
    // Rows that leave this out get an empty rectangle, which means that there is nothing to avoid.
    QRect Avoid = QRect();
  };
  // A saved rectangle brings its own size and is then pushed back onto a screen: at x 5000 with
  // width 500 it goes to 2880 - 500 = 2380. Without one, Size is centred over the owner and then
  // pushed: over the small main window x would be 1400 - 450 = 950, but 1600 - 900 = 700 is the
  // limit. With a menu bar the top is at least 42, and a window too tall for the rest is cut to
  // 1000 - 42 = 958.
  const TCase Cases[] = {
      {"first time, centred over the main window",
       {900, 600},
       QRect(),
       Main,
       QRect(350, 200, 900, 600)},
      {"first time without a main window: the primary screen",
       {400, 300},
       QRect(),
       QRect(),
       QRect(600, 350, 400, 300)},
      {"saved on the first screen",
       {900, 600},
       QRect(100, 120, 500, 400),
       Main,
       QRect(100, 120, 500, 400)},
      {"saved on the second screen",
       {900, 600},
       QRect(2000, 100, 500, 400),
       Main,
       QRect(2000, 100, 500, 400)},
      {"saved on a screen that is gone, to the right",
       {900, 600},
       QRect(5000, 100, 500, 400),
       Main,
       QRect(2380, 100, 500, 400)},
      {"saved above every screen",
       {900, 600},
       QRect(100, -3000, 500, 400),
       Main,
       QRect(100, 0, 500, 400)},
      {"saved half off the bottom",
       {900, 600},
       QRect(100, 800, 500, 400),
       Main,
       QRect(100, 600, 500, 400)},
      {"saved larger than its screen",
       {900, 600},
       QRect(-50, -50, 2000, 1200),
       Main,
       QRect(0, 0, 1600, 1000)},
      {"centred over a main window near the edge",
       {900, 600},
       QRect(),
       QRect(1200, 0, 400, 300),
       QRect(700, 0, 900, 600)},
      {"saved at the screen's corner: below the menu bar",
       {900, 600},
       QRect(0, 0, 500, 400),
       Main,
       QRect(0, 42, 500, 400),
       MenuBar},
      {"saved over the menu bar",
       {900, 600},
       QRect(300, 30, 500, 400),
       Main,
       QRect(300, 42, 500, 400),
       MenuBar},
      {"saved below the menu bar stays",
       {900, 600},
       QRect(300, 42, 500, 400),
       Main,
       QRect(300, 42, 500, 400),
       MenuBar},
      {"as high as the screen: below the menu bar, shortened",
       {900, 600},
       QRect(0, 0, 800, 1000),
       Main,
       QRect(0, 42, 800, 958),
       MenuBar},
      {"first time, taller than the room below the menu bar",
       {900, 990},
       QRect(),
       Main,
       QRect(350, 42, 900, 958),
       MenuBar},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(PlaceWindowRect(C.Size, C.Saved, C.Owner, Screens, C.Avoid), C.Expected);
  }
}

} // namespace
} // namespace RVL
