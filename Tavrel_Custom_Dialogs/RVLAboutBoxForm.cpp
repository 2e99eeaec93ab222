/*
 * Builds the controls of the about box and turns Qt events into handler calls. Printable keys go
 * from keyPressEvent to FormKeyPress, which matches them against two words; a complete word calls
 * ShowCredits or ShowTesters, and PlayList then fills the panel and starts the timer whose ticks
 * scroll the text away. A click on the address label comes in through the event filter and ends in
 * the replaceable OpenUrl hook.
 */
#include "Tavrel_Custom_Dialogs/RVLAboutBoxForm.h"

#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"
#include "Tavrel3D_Shared/RVLProductInfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace RVL {

const char *const TRVLAboutBoxTexts::Caption = "About Tavrel3D";
const char *const TRVLAboutBoxTexts::WebAddress = RVLProductWebAddress;
const char *const TRVLAboutBoxTexts::CreditsWord = "CREDITS";
const char *const TRVLAboutBoxTexts::TestersWord = "BETA";

namespace {

const char *const CreditsLines[] = {
    " ", "Credits", " ", " ", "PovTeam", "VirtualTreeView Project", "SynEdit Project"};
const char *const TestersLines[] = {" ", "Beta Testers", " ", " "};

} // namespace

QPixmap TRVLAboutBoxTexts::Picture() {
  QPixmap Picture(320, 240);
  QPainter Painter(&Picture);
  QLinearGradient Sky(0, 0, 0, 240);
  Sky.setColorAt(0, QColor(20, 40, 90));
  Sky.setColorAt(1, QColor(160, 190, 230));
  // A new QPixmap has undefined content, so the gradient must cover all of it before the ball and
  // the name are drawn.
  Painter.fillRect(Picture.rect(), Sky);
  Painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient Ball(90, 150, 70, 70, 125);
  Ball.setColorAt(0, QColor(255, 220, 150));
  Ball.setColorAt(1, QColor(200, 90, 20));
  Painter.setBrush(Ball);
  Painter.setPen(Qt::NoPen);
  Painter.drawEllipse(QPointF(90, 150), 55, 55);
  QFont Font = Painter.font();
  Font.setPointSize(22);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.setPen(Qt::white);
  Painter.drawText(QRect(150, 10, 165, 40), Qt::AlignCenter, "Tavrel3D");
  return Picture;
}

// Shared by all forms, so a test that replaces the hook has to put it back. Label4Click checks for
// an empty function, since calling one would throw.
std::function<bool(const QUrl &)> TRVLAboutBoxForm::OpenUrl = [](const QUrl &Url) {
  return QDesktopServices::openUrl(Url);
};

std::function<void()> TRVLAboutBoxForm::Beep = [] { QApplication::beep(); };

TRVLAboutBoxForm::TRVLAboutBoxForm(QWidget *Owner)
    : QDialog(Owner), FCreditsWord(TRVLAboutBoxTexts::CreditsWord),
      FTestersWord(TRVLAboutBoxTexts::TestersWord) {
  setWindowTitle(TRVLAboutBoxTexts::Caption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(320, 330);
  // setFixedSize sets minimum and maximum alike. Lowering the minimum afterwards leaves 320 x 330
  // as the starting size and upper bound; in the other order the minimum would be 320 x 330 again.
  setMinimumSize(150, 150);

  // Siblings created later are stacked above earlier ones, so the two labels show over the picture
  // and the panel can cover all three. The controls are children of the form or of Panel1, and Qt
  // deletes them with their parent.
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(1, 0, 320, 240);
  Image1->setPixmap(TRVLAboutBoxTexts::Picture());

  Label5 = new QLabel(QStringLiteral("Version ") + QLatin1String(RVLProductVersion), this);
  Label5->setObjectName("Label5");
  Label5->setGeometry(163, 51, 149, 16);
  Label5->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  Label5->setAttribute(Qt::WA_TranslucentBackground);
  Label5->setStyleSheet("color: white;");

  Label4 = new QLabel(TRVLAboutBoxTexts::WebAddress, this);
  Label4->setObjectName("Label4");
  Label4->move(187, 94);
  Label4->setAttribute(Qt::WA_TranslucentBackground);
  Label4->setStyleSheet("color: blue; text-decoration: underline;");
  Label4->setCursor(Qt::PointingHandCursor);
  Label4->adjustSize();
  // Kept inside the form with the version's margin, whatever the font makes of the address.
  const int Right = Label5->geometry().right();
  // Label5 ends at x = 163 + 149 - 1 = 311. An address 200 pixels wide would end at 386, so it
  // moves to 311 + 1 - 200 = 112. One wider than 312 starts at 0 and still passes the margin.
  if (Label4->geometry().right() > Right)
    Label4->move(std::max(0, Right + 1 - Label4->width()), Label4->y());
  Label4->installEventFilter(this);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(15, 275, 291, 2);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, 320, 240);
  Panel1->setAutoFillBackground(true);
  Panel1->setStyleSheet("QFrame#Panel1 { background: black; }");
  Panel1->hide();

  Label1 = new QLabel(Panel1);
  Label1->setObjectName("Label1");
  QFont Bold = Label1->font();
  Bold.setBold(true);
  Label1->setFont(Bold);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setAttribute(Qt::WA_TranslucentBackground);
  Label1->setStyleSheet("color: rgb(255, 128, 0);");

  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(122, 290, 75, 25);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
}

TRVLAboutBoxForm::~TRVLAboutBoxForm() = default;

bool TRVLAboutBoxForm::event(QEvent *Event) {
  // Both events may arrive, and more than once; FFirstActivation lets the fitting run a single
  // time.
  if (Event->type() == QEvent::WindowActivate || Event->type() == QEvent::Show)
    FormActivate(this);
  return QDialog::event(Event);
}

bool TRVLAboutBoxForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == Label4 && Event->type() == QEvent::MouseButtonRelease) {
    Label4Click(Label4);
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

void TRVLAboutBoxForm::keyPressEvent(QKeyEvent *Event) {
  // Typed characters reach the form whichever control has the focus: the controls pass them on.
  const QString Text = Event->text();
  // Control characters, such as those of Enter and Escape, are left to QDialog below.
  if (Text.size() == 1 && Text[0].unicode() >= 32 && Text[0].unicode() < 127) {
    char Key = static_cast<char>(Text[0].unicode());
    FormKeyPress(this, Key);
  }
  QDialog::keyPressEvent(Event);
}

void TRVLAboutBoxForm::reject() {
  // OK is also the cancel button: Escape and the close box end with OK as well.
  done(QDialog::Accepted);
}

void TRVLAboutBoxForm::FormActivate(QObject *) {
  if (!FFirstActivation)
    return;
  FFirstActivation = false;
  AdjustBoundsRect(this);
}

void TRVLAboutBoxForm::FormKeyPress(QObject *, char &Key) {
  // Typing "c" first gives "C", which begins "CREDITS", so small letters count. A "B" after it
  // gives "CB", which fits neither word, and typing restarts at "B"; a small "b" there clears the
  // text and beeps instead.
  FTyped = (FTyped + QChar(Key)).toUpper();
  if (FCreditsWord.startsWith(FTyped)) {
    if (FTyped == FCreditsWord) {
      FTyped.clear();
      ShowCredits();
    }
    return;
  }
  if (FTestersWord.startsWith(FTyped)) {
    if (FTyped == FTestersWord) {
      FTyped.clear();
      ShowTesters();
    }
    return;
  }
  // Compared as typed: a small first letter does not restart a word.
  if (QChar(Key) == FCreditsWord[0] || QChar(Key) == FTestersWord[0]) {
    FTyped = QChar(Key);
  } else {
    FTyped.clear();
    if (Beep)
      Beep();
  }
}

void TRVLAboutBoxForm::PlayList(const char *const *Lines, int Count) {
  QStringList Text;
  for (int i = 0; i < Count; ++i)
    Text << Lines[i];
  Label1->setText(Text.join('\n'));
  Label1->adjustSize();
  Label1->move(static_cast<int>((Panel1->width() - Label1->width()) * 0.5), 0);
  Panel1->show();
  Panel1->raise();
  // Completing a word during a show restarts it: the label is back at the top and the timer waits
  // a full second again.
  Timer1->setInterval(1000);
  Timer1->start();
}

void TRVLAboutBoxForm::ShowCredits() {
  PlayList(CreditsLines, static_cast<int>(sizeof(CreditsLines) / sizeof(CreditsLines[0])));
}

void TRVLAboutBoxForm::ShowTesters() {
  PlayList(TestersLines, static_cast<int>(sizeof(TestersLines) / sizeof(TestersLines[0])));
}

void TRVLAboutBoxForm::Timer1Timer(QObject *) {
  Label1->move(Label1->x(), Label1->y() - 1);
  if (Timer1->interval() == 1000)
    Timer1->setInterval(50);
  // A label 100 pixels high is gone at y = -101, on tick 101: one second for the first tick and
  // 100 x 50 ms for the others, about 6 s in all.
  if (Label1->y() + Label1->height() < 0) {
    Timer1->stop();
    Panel1->hide();
  }
}

void TRVLAboutBoxForm::Label4Click(QObject *) {
  QUrl Url(TRVLAboutBoxTexts::WebAddress);
  Url.setQuery("about=1");
  if (OpenUrl)
    OpenUrl(Url);
}

} // namespace RVL
