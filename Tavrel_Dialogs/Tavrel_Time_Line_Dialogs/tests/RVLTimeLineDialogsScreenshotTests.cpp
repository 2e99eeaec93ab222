// A host window of track rows and scanners with the track function dialog open over it, taken
// under Xvfb and saved into the folder named by TAVREL_SCREENSHOT_DIR for a person to look at;
// nothing is compared.

#include "Tavrel3D_Controls/RVLTimeLineScanner.h"
#include "Tavrel3D_Controls/testsupport/RVLXRoundTrip.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackFunctionDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/tests/RVLTimeLineDialogsTestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace RVL {
namespace {

using TimeLineDialogsTest::TAnimatedBox;

// An unset variable yields an empty string, which the test takes as its signal to skip.
QString TimeLineScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

// Three rows of float tracks painted by the track dialog, as a time line's rows are.
class TTrackRowsHost : public QWidget {
public:
  // The dialog is held by reference and the tracks as plain pointers, so both must outlive this
  // widget.
  TTrackRowsHost(TRVLFloatTrackDialog &Dialog, std::vector<PTrack *> Tracks)
      : FDialog(Dialog), FTracks(std::move(Tracks)) {
    setWindowTitle(QStringLiteral("Track rows"));
    // Three rows of 73 pixels with a margin of 10 above and below, 239 in all.
    resize(420, 3 * 73 + 20);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter Canvas(this);
    Canvas.fillRect(rect(), Qt::white);
    for (std::size_t I = 0; I < FTracks.size(); ++I) {
      // Rows start at 10, 83 and 156, spanning the full width.
      QRect Row(0, 10 + static_cast<int>(I) * 73, width(), 73);
      // Only the middle row gets a selected key, at frame 20, where the second box has one.
      std::set<int> Selected;
      if (I == 1)
        Selected = {20};
      FDialog.Draw(&Canvas, Row, FTracks[I], 101, I == 1, &Selected);
    }
  }

private:
  TRVLFloatTrackDialog &FDialog;
  std::vector<PTrack *> FTracks;
};

TEST(Screenshot, TrackRowsScannersAndTheFunctionDialog) {
  if (TimeLineScreenshotFolder().isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  TAnimatedBox First({{0, 0.0}, {20, 2.0}, {40, -1.0}});
  TAnimatedBox Second({{5, 1.0}, {20, 3.0}, {50, 0.5}});
  TAnimatedBox Third({});
  TRVLFloatTrackDialog Dialog;
  // Declared after the boxes and the dialog, so it is destroyed before the tracks and the dialog
  // it paints with.
  TTrackRowsHost Host(Dialog, {First.Track(), Second.Track(), Third.Track()});
  const struct {
    const char *Name;
    QColor Color;
    int Frame, Separation;
    bool Transparent;
  } Scanners[] = {{"RVLTimeLineScanner_FrameOnEdition", QColor(0, 128, 0), 10, 20, false},
                  {"RVLTimeLineScanner_SelectedFrame", QColor(0, 0, 128), 30, 14, true},
                  {"RVLTimeLineScanner_FirstSelectedKey", QColor(192, 192, 192), 20, 20, false},
                  {"RVLTimeLineScanner_LastSelectedKey", QColor(192, 192, 192), 40, 20, false}};
  for (const auto &Entry : Scanners) {
    // Created as a child of Host, which deletes it.
    auto *Scanner = new TRVLTimeLineScanner(&Host);
    Scanner->setObjectName(QString::fromLatin1(Entry.Name));
    Scanner->SetColor(Entry.Color);
    Scanner->SetHeaderSize(8);
    Scanner->SetHeaderSeparation(Entry.Separation);
    Scanner->SetHeaderTransparent(Entry.Transparent);
    // Seven pixels per frame, the added and subtracted 3 cancelling out: frame 10 starts at x = 70
    // and frame 30 at 210. The transparent scanner is 28 pixels high, the others as high as the
    // host.
    Scanner->setGeometry(7 * Entry.Frame + 3 - 3, 0, 7, Entry.Transparent ? 28 : Host.height());
    Scanner->show();
  }
  Host.move(20, 20);
  Host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host, 30000));

  // A failed ASSERT leaves just the lambda, so this flag tells the test whether the script got as
  // far as saving the picture.
  bool Taken = false;
  TimeLineDialogsTest::WhenModal([&](QWidget *Modal) {
    auto *Form = dynamic_cast<TRVLFloatTrackFunctionDialogForm *>(Modal);
    ASSERT_NE(nullptr, Form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form, 30000));
    // Placed to overlap the host at (20, 20), with both starting inside the grabbed 720 by 480
    // area.
    Form->move(120, 180);
    // The division by zero is on the second line, so OK fails, the dialog stays open with a listed
    // error, and the double click marks that line for the picture.
    Form->SynEdit1->setText(QStringLiteral("// a damped wave\n1/0 +\nsin(frame_number)"));
    Form->BitBtn1Click();
    Form->ListBox1DblClick();
    const QPixmap Picture = TestSupport::SettledScreenGrab(QRect(0, 0, 720, 480));
    ASSERT_FALSE(Picture.isNull());
    const QString Path = TimeLineScreenshotFolder() + "/timeline-dialogs-function.png";
    EXPECT_TRUE(Picture.save(Path, "PNG")) << Path.toStdString();
    Taken = true;
    // Ends the modal loop, letting ExecuteOn return.
    Form->reject();
  });
  std::set<int> None;
  // Blocks until the script queued above rejects the form.
  TRVLFloatTrackFunctionDialogForm::ExecuteOn(&Dialog, Third.Box, Third.Track(), -1, None);
  EXPECT_TRUE(Taken);
}

} // namespace
} // namespace RVL
