#include "Tavrel3D_Controls/RVLTextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <set>
#include <vector>

namespace RVL {

namespace {

// Free pixels kept between a grown caption and its neighbour.
constexpr int Gap = 2;

// Whether the widget is placed by its own geometry rather than by a layout of its parent.
bool PlacedByHand(const QWidget *Widget) {
  const QWidget *Parent = Widget->parentWidget();
  if (Parent == nullptr || Widget->isWindow())
    return false;
  const QLayout *Layout = Parent->layout();
  return Layout == nullptr || Layout->indexOf(const_cast<QWidget *>(Widget)) < 0;
}

// The widgets that share Widget's container, placed by hand, windows left out. Hidden ones count
// too: a form shows and hides controls in place as its target changes.
std::vector<QWidget *> Siblings(const QWidget *Widget) {
  std::vector<QWidget *> Result;
  for (QWidget *Other :
       Widget->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    if (Other != Widget && !Other->isWindow() && PlacedByHand(Other))
      Result.push_back(Other);
  return Result;
}

bool SharesRows(const QRect &A, const QRect &B) {
  return A.top() <= B.bottom() && B.top() <= A.bottom();
}

// Whether a widget across a widened column grows with it: containers of other controls and
// framing lines do; a field or a picture keeps its size (and what it draws) and its place.
bool Stretches(const QWidget *Widget) {
  for (const QObject *Child : Widget->children())
    if (Child->isWidgetType() && !static_cast<const QWidget *>(Child)->isWindow())
      return true;
  if (const auto *Frame = qobject_cast<const QFrame *>(Widget))
    return qobject_cast<const QLabel *>(Widget) == nullptr &&
           (Frame->frameShape() == QFrame::HLine || Frame->frameShape() == QFrame::Box ||
            Frame->frameShape() == QFrame::Panel || Frame->frameShape() == QFrame::StyledPanel);
  return false;
}

// Makes Widget Extra pixels wider inside its container: first into the free room on the side it
// prefers, then on the other one, then by widening the container at the widget's right edge.
void Widen(QWidget *Widget, int Extra, bool PreferLeft);

// Widens the container Parent by Extra pixels at the column X: children right of it move right,
// children across it grow.
void InsertColumn(QWidget *Parent, int X, int Extra, const QWidget *Except) {
  for (QWidget *Child : Parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
    if (Child == Except || Child->isWindow() || !PlacedByHand(Child))
      continue;
    const QRect R = Child->geometry();
    if (R.left() >= X)
      Child->move(R.left() + Extra, R.top());
    else if (R.right() >= X && Stretches(Child))
      Child->resize(R.width() + Extra, R.height());
  }
  if (PlacedByHand(Parent)) {
    Widen(Parent, Extra, false);
    return;
  }
  // The top of the hand-placed part: the form, or a widget that a layout places.
  Parent->resize(Parent->width() + Extra, Parent->height());
  Parent->setMinimumWidth(std::max(Parent->minimumWidth(), Parent->width()));
}

void Widen(QWidget *Widget, int Extra, bool PreferLeft) {
  const QRect R = Widget->geometry();
  const QWidget *Parent = Widget->parentWidget();
  int LeftLimit = 0;
  int RightLimit = Parent->width();
  for (const QWidget *Other : Siblings(Widget)) {
    const QRect O = Other->geometry();
    if (!SharesRows(O, R))
      continue;
    if (O.right() < R.left())
      LeftLimit = std::max(LeftLimit, O.right() + 1 + Gap);
    else if (O.left() > R.right())
      RightLimit = std::min(RightLimit, O.left() - Gap);
  }
  const int LeftRoom = std::max(0, R.left() - LeftLimit);
  const int RightRoom = std::max(0, RightLimit - (R.right() + 1));
  const int FromLeft =
      PreferLeft ? std::min(Extra, LeftRoom) : std::min(std::max(0, Extra - RightRoom), LeftRoom);
  const int FromRight = std::min(Extra - FromLeft, RightRoom);
  const int Missing = Extra - FromLeft - FromRight;
  Widget->setGeometry(R.left() - FromLeft, R.top(), R.width() + FromLeft + FromRight, R.height());
  if (Missing > 0) {
    InsertColumn(Widget->parentWidget(), Widget->geometry().right() + 1, Missing, Widget);
    Widget->resize(Widget->width() + Missing, Widget->height());
  }
}

// Whether a label ends at a field on its right, so that it grows away from it.
bool EndsAtField(const QWidget *Control) {
  if (const auto *Label = qobject_cast<const QLabel *>(Control))
    if (Label->alignment() & Qt::AlignRight)
      return true;
  if (qobject_cast<const QAbstractButton *>(Control) != nullptr)
    return false;
  const QRect R = Control->geometry();
  for (const QWidget *Other : Siblings(Control)) {
    const QRect O = Other->geometry();
    if (SharesRows(O, R) && O.left() > R.right() && O.left() - R.right() <= 12)
      return true;
  }
  return false;
}

// The captions inside Container, the innermost containers' first, so that a container has its
// final width before its own container makes room for it.
void CollectCaptions(QWidget *Container, std::vector<QWidget *> &Captions) {
  for (QWidget *Child : Container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
    if (Child->isWindow())
      continue;
    CollectCaptions(Child, Captions);
    if (PlacedByHand(Child) && !TextRoom(Child).isEmpty())
      Captions.push_back(Child);
  }
}

// Fits its form again whenever a caption may have grown: a new text (a hand-placed child that
// changes its size asks its container for a new layout) or a new font.
class TTextFitKeeper : public QObject {
public:
  explicit TTextFitKeeper(QWidget *Form) : QObject(Form), FForm(Form) {
    setObjectName(QStringLiteral("TextFitKeeper"));
  }

  // Watches Container and every container of hand-placed captions below it.
  void Watch(QWidget *Container) {
    if (FWatched.insert(Container).second)
      Container->installEventFilter(this);
  }

  bool eventFilter(QObject *Watched, QEvent *Event) override {
    switch (Event->type()) {
    case QEvent::FontChange:
      // The children take the new font after their form: fit once they all have it.
      if (Watched == FForm)
        QCoreApplication::postEvent(FForm, new QEvent(QEvent::LayoutRequest));
      break;
    case QEvent::LayoutRequest:
      if (!FFitting) {
        FFitting = true;
        FitControlsToText(FForm);
        FFitting = false;
      }
      break;
    default:
      break;
    }
    return false;
  }

private:
  QWidget *FForm;
  std::set<QObject *> FWatched;
  bool FFitting = false;
};

} // namespace

QSize TextRoom(const QWidget *Control) {
  if (const auto *Label = qobject_cast<const QLabel *>(Control)) {
    if (Label->text().isEmpty() || Label->wordWrap() || !Label->pixmap().isNull())
      return QSize();
    return Label->sizeHint();
  }
  if (qobject_cast<const QCheckBox *>(Control) != nullptr ||
      qobject_cast<const QRadioButton *>(Control) != nullptr) {
    if (static_cast<const QAbstractButton *>(Control)->text().isEmpty())
      return QSize();
    return Control->sizeHint();
  }
  return QSize();
}

bool TextClipped(const QWidget *Control) {
  const QSize Room = TextRoom(Control);
  return !Room.isEmpty() && (Control->width() < Room.width() || Control->height() < Room.height());
}

void FitControlsToText(QWidget *Form) {
  if (Form == nullptr)
    return;
  Form->ensurePolished();
  std::vector<QWidget *> Captions;
  CollectCaptions(Form, Captions);
  QObject *Found =
      Form->findChild<QObject *>(QStringLiteral("TextFitKeeper"), Qt::FindDirectChildrenOnly);
  auto *Keeper = Found != nullptr ? static_cast<TTextFitKeeper *>(Found) : new TTextFitKeeper(Form);
  Keeper->Watch(Form);
  for (QWidget *Caption : Captions)
    Keeper->Watch(Caption->parentWidget());
  const int Width = Form->width();
  for (QWidget *Caption : Captions) {
    Caption->ensurePolished();
    const QSize Room = TextRoom(Caption);
    if (Caption->height() < Room.height()) {
      const int Extra = Room.height() - Caption->height();
      const QRect R = Caption->geometry();
      Caption->setGeometry(R.left(), std::max(0, R.top() - Extra / 2), R.width(), Room.height());
    }
    if (Caption->width() < Room.width())
      Widen(Caption, Room.width() - Caption->width(), EndsAtField(Caption));
  }
  // A form that grew once it was placed makes its container as wide, when nothing else sizes it.
  QWidget *Container = Form->parentWidget();
  if (Form->width() > Width && Container != nullptr && Container->layout() == nullptr &&
      Container->width() < Form->width()) {
    Container->setMinimumWidth(std::max(Container->minimumWidth(), Form->width()));
    Container->resize(Form->width(), Container->height());
  }
}

} // namespace RVL
