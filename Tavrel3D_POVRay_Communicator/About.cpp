/*
 * Builds a fixed-size About dialog whose picture is painted in code and whose web link is a plain
 * label. The constructor places the children at fixed coordinates and makes the dialog the event
 * filter of the link label; eventFilter then turns that label's enter, leave and release events
 * into calls of the Label3 handlers. The two running-state labels share one rectangle and start
 * hidden, to be shown one at a time.
 */
#include "Tavrel3D_POVRay_Communicator/About.h"

#include "Tavrel3D_Shared/RVLProductInfo.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

namespace RVL {
namespace {

const char *const ProductVersion = RVLProductVersion;
const char *const ProductPage = RVLProductWebAddress;

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, const QRect &place) {
  QLabel *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TranslucentBackground);
  return label;
}

// The product picture, drawn rather than shipped.
QPixmap ProductPicture() {
  // The pixels of a new pixmap are undefined, so the sky has to fill the whole rectangle before
  // anything else is drawn.
  QPixmap picture(320, 240);
  QPainter painter(&picture);
  QLinearGradient sky(0, 0, 0, 240);
  sky.setColorAt(0, QColor(40, 70, 140));
  sky.setColorAt(1, QColor(200, 220, 255));
  painter.fillRect(picture.rect(), sky);
  painter.setRenderHint(QPainter::Antialiasing);
  // The gradient is centred 20 pixels left of and above the ball's centre, which moves the
  // highlight off the middle. The ball's far edge lies about 98 pixels away, past the radius of
  // 80, and keeps the last colour.
  QRadialGradient ball(140, 100, 80);
  ball.setColorAt(0, QColor(255, 230, 180));
  ball.setColorAt(1, QColor(200, 80, 20));
  painter.setBrush(ball);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(160, 120), 70, 70);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 200, 320, 30), Qt::AlignCenter, "Tavrel3D");
  return picture;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About Tavrel3D");
  setFixedSize(320, 292);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  Image1 = MakeLabel(this, "Image1", QString(), QRect(0, 0, 320, 240));
  Image1->setPixmap(ProductPicture());
  Label3 = MakeLabel(this, "Label3", ProductPage, QRect(8, 242, 200, 16));
  Label3->setCursor(Qt::PointingHandCursor);
  // Label3 must be assigned before the filter is installed, because eventFilter compares against
  // it.
  Label3->installEventFilter(this);
  Label_Running = MakeLabel(this, "Label_Running", "(Tavrel3D Is Running)", QRect(8, 258, 200, 16));
  Label_Running->hide();
  Label_NotRunning =
      MakeLabel(this, "Label_NotRunning", "(Tavrel3D Is Not Running)", QRect(8, 258, 200, 16));
  Label_NotRunning->hide();
  Label4 = MakeLabel(this, "Label4", QString("Version: ") + ProductVersion + " ",
                     QRect(8, 274, 200, 16));
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(232, 256, 80, 28);
  BitBtn1->setDefault(true);
  BitBtn1->setFocus();
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  // Centres the box over its parent: a parent of 800 x 600 at (100, 100) has its centre at (499,
  // 399), the box's own is (159, 145), so the box moves to (340, 254).
  if (parent != nullptr)
    move(parent->geometry().center() - rect().center());
}

void TAboutBox::Label3Click() { QDesktopServices::openUrl(QUrl(ProductPage)); }

void TAboutBox::Label3MouseEnter() {
  // font() hands out a const reference that is copied here, so the change shows only once it is
  // set back.
  QFont font = Label3->font();
  font.setUnderline(true);
  Label3->setFont(font);
}

void TAboutBox::Label3MouseLeave() {
  QFont font = Label3->font();
  font.setUnderline(false);
  Label3->setFont(font);
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Label3) {
    switch (event->type()) {
    case QEvent::Enter:
      Label3MouseEnter();
      break;
    case QEvent::Leave:
      Label3MouseLeave();
      break;
    case QEvent::MouseButtonRelease:
      Label3Click();
      // True ends the release here, so the label does not see it; enter and leave go on to the
      // base class.
      return true;
    default:
      break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

} // namespace RVL
