/*
 * Stacks the forms of the dialogs in use inside a panel and paints a strip of caption bars that
 * expand and collapse them. UpdateDialogs sets which dialogs are in use and hands them the edition
 * target. The order of FDialogsInUse is the order of both bars and forms, and FCaptionRectangles
 * runs parallel to it, so a change of that list is followed by CalculateCaptionRectangles and
 * FitHeight. ShowDialogForm and HideDialogForm place the forms in FDialogsParent and adjust its
 * height by the height of the form.
 */
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"

#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace RVL {
namespace {

constexpr int BarHeight = 15;
constexpr int RowPitch = 16;

// The height is also the parent's minimum, so that a scroll area that sizes its contents to its
// own view scrolls to the bottom of the stack instead of cutting the last form.
void SetParentHeight(QWidget &Parent, int Height) {
  // The minimum goes first: when the stack shrinks from 300 to 200, Qt would hold the resize at
  // the old minimum of 300.
  Parent.setMinimumHeight(Height);
  Parent.resize(Parent.width(), Height);
}

// The bottom of a widget as the stacking counts it: one below its last row.
int Bottom(const QWidget *Widget) { return Widget->y() + Widget->height(); }

} // namespace

TRVLDialogsManager::TRVLDialogsManager(QWidget *Owner)
    : TRVLCustomDialogsManager(Owner), FLastWidth(width()),
      FOnColor(palette().color(QPalette::Active, QPalette::Highlight)),
      FOffColor(palette().color(QPalette::Inactive, QPalette::Button)) {
  TextWidth = [this](const QString &Text) { return fontMetrics().horizontalAdvance(Text); };
  setAutoFillBackground(true);
  FitHeight();
}

TRVLDialogsManager::~TRVLDialogsManager() {
  // Iterates over a copy, because RemoveCustomDialog erases from FDialogs when a dialog leaves.
  const std::set<TRVLCustomDialog *> Registered = FDialogs;
  for (TRVLCustomDialog *Dialog : Registered)
    if (Dialog->DialogsManager() == this)
      Dialog->SetDialogsManager(nullptr);
}

// The set changes only once the dialog itself names this manager; until then the call is passed to
// the dialog's SetDialogsManager. RemoveCustomDialog works the same way and erases once the
// dialog's manager is null.
void TRVLDialogsManager::AddCustomDialog(TRVLCustomDialog *Dialog) {
  RVL_CHECK_TEXT(Dialog != nullptr, "rhs != NULL");
  if (Dialog->DialogsManager() == this)
    FDialogs.insert(Dialog);
  else
    Dialog->SetDialogsManager(this);
}

void TRVLDialogsManager::RemoveCustomDialog(TRVLCustomDialog *Dialog) {
  RVL_CHECK_TEXT(Dialog != nullptr, "rhs != NULL");
  if (Dialog->DialogsManager() == this) {
    Dialog->SetDialogsManager(nullptr);
    return;
  }
  if (Dialog->DialogsManager() != nullptr)
    return;
  FDialogs.erase(Dialog);
  // A dialog that leaves while in use (it is being destroyed, or moves to another manager)
  // takes its form and its bar along, so that nothing here points at it later.
  const auto Found = std::find(FDialogsInUse.begin(), FDialogsInUse.end(), Dialog);
  if (Found == FDialogsInUse.end())
    return;
  // The index is taken while the dialog is still in the list, since ShiftLaterForms counts from
  // its position; the erase below comes after the later forms have moved.
  const std::size_t Index = static_cast<std::size_t>(Found - FDialogsInUse.begin());
  TRVLCustomDialogForm *Form = Dialog->DialogForm();
  if (Form != nullptr && Form->Visible() && FDialogsParent != nullptr &&
      Form->parentWidget() == FDialogsParent) {
    Form->hide();
    ResizeParent(-Form->height());
    ShiftLaterForms(Index, -Form->height());
  }
  FDialogsInUse.erase(Found);
  FInUseSet.erase(Dialog);
  FPreviousInUseSet.erase(Dialog);
  FPressedIndex = -1;
  CalculateCaptionRectangles();
  FitHeight();
  update();
}

void TRVLDialogsManager::CheckForm(TRVLCustomDialogForm *Form) {
  RVL_CHECK_TEXT(Form != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(Form->Dialog() != nullptr, "rhs->Dialog != NULL");
  RVL_CHECK_TEXT(FDialogsParent != nullptr, "false");
}

// Moves the forms after Index but not the one at Index. When a form 120 high is hidden, a later
// one at y 300 goes to 180.
void TRVLDialogsManager::ShiftLaterForms(std::size_t Index, int Offset) {
  for (std::size_t j = Index + 1; j < FDialogsInUse.size(); ++j) {
    TRVLCustomDialog *Later = FDialogsInUse[j];
    // Later dialogs being bound in the same pass have no form yet; they are placed when shown.
    if (Later->Expanded() && Later->DialogForm() != nullptr && Later->DialogForm()->Visible())
      Later->DialogForm()->move(0, Later->DialogForm()->y() + Offset);
  }
}

void TRVLDialogsManager::ResizeParent(int Offset) {
  SetParentHeight(*FDialogsParent, std::max(0, FDialogsParent->height() + Offset));
}

// Walks the stack in order and places the form below the last expanded one before it. Earlier
// expanded dialogs must already show their forms, or y would be wrong. With forms 100 and 80 high
// before it, the new form lands at y 180, and the later ones move down by its height. A form whose
// dialog is not in use is left alone.
void TRVLDialogsManager::ShowDialogForm(TRVLCustomDialogForm *Form) {
  CheckForm(Form);
  TRVLCustomDialog *Dialog = Form->Dialog();
  RVL_CHECK_TEXT(Dialog->Expanded(), "Dialog->Expanded");
  RVL_CHECK_TEXT(Dialog->DialogsManager() == this, "false");
  int y = 0;
  for (std::size_t i = 0; i < FDialogsInUse.size(); ++i) {
    TRVLCustomDialog *InUse = FDialogsInUse[i];
    if (InUse->DialogForm() == Form) {
      // A form that needs more width than the panel has (its captions in a large font) widens
      // the panel, which then scrolls sideways.
      if (Form->minimumWidth() > FDialogsParent->minimumWidth()) {
        FDialogsParent->setMinimumWidth(Form->minimumWidth());
        FDialogsParent->resize(std::max(FDialogsParent->width(), Form->minimumWidth()),
                               FDialogsParent->height());
      }
      Form->setParent(FDialogsParent);
      Form->setGeometry(0, y, FDialogsParent->width(), Form->height());
      Form->show();
      ResizeParent(Form->height());
      ShiftLaterForms(i, Form->height());
      return;
    }
    if (!InUse->Expanded())
      continue;
    RVL_CHECK_TEXT(InUse->DialogForm() != nullptr, "FDialogsInUse[i]->DialogForm != NULL");
    RVL_CHECK_TEXT(InUse->DialogForm()->Visible(), "FDialogsInUse[i]->DialogForm->Visible");
    y = Bottom(InUse->DialogForm());
  }
}

void TRVLDialogsManager::HideDialogForm(TRVLCustomDialogForm *Form) {
  CheckForm(Form);
  RVL_CHECK_TEXT(Form->Dialog()->DialogsManager() == this, "false");
  // A form hidden already has given back its room.
  if (!Form->Visible())
    return;
  for (std::size_t i = 0; i < FDialogsInUse.size(); ++i) {
    if (FDialogsInUse[i]->DialogForm() != Form)
      continue;
    Form->hide();
    // A form that sits in another parent took no room in this stack, so there is none to give
    // back.
    if (Form->parentWidget() == FDialogsParent) {
      ResizeParent(-Form->height());
      ShiftLaterForms(i, -Form->height());
    }
    return;
  }
}

// The form already has its new height and the old one is not known here, so the whole stack is
// placed again from 0 instead of being shifted by a difference.
void TRVLDialogsManager::DialogFormHeightChangeNotification(TRVLCustomDialogForm *Form) {
  RVL_CHECK_TEXT(Form != nullptr, "rhs != NULL");
  if (!Form->Visible() || FDialogsParent == nullptr || Form->parentWidget() != FDialogsParent)
    return;
  int y = 0;
  for (TRVLCustomDialog *Dialog : FDialogsInUse) {
    TRVLCustomDialogForm *Stacked = Dialog->DialogForm();
    if (Stacked == nullptr || !Dialog->Expanded())
      continue;
    RVL_CHECK_TEXT(Stacked->Visible(), "FDialogsInUse[i]->DialogForm->Visible");
    Stacked->move(0, y);
    y = Bottom(Stacked);
  }
  SetParentHeight(*FDialogsParent, y);
}

void TRVLDialogsManager::UpdateDialogs(const std::vector<TRVLCustomDialog *> &Dialogs,
                                       PPersistent *EditionTarget) {
  // The sets compare membership without regard to order, so a mere reordering makes no dialog
  // leave. Being sorted, they also meet the precondition of set_difference.
  FPreviousInUseSet = FInUseSet;
  FInUseSet = std::set<TRVLCustomDialog *>(Dialogs.begin(), Dialogs.end());
  if (FPreviousInUseSet != FInUseSet) {
    FLeavingDialogs.clear();
    std::set_difference(FPreviousInUseSet.begin(), FPreviousInUseSet.end(), FInUseSet.begin(),
                        FInUseSet.end(), std::back_inserter(FLeavingDialogs));
    // Leaving dialogs lose their target while FDialogsInUse still holds the old list, so
    // HideDialogForm can find their forms and close the gaps.
    for (TRVLCustomDialog *Leaving : FLeavingDialogs)
      Leaving->SetEditionTarget(nullptr);
    FLeavingDialogs.clear();
  }
  FDialogsInUse = Dialogs;
  CalculateCaptionRectangles();
  FitHeight();
  update();
  // Comes after the new list is in place, because ShowDialogForm looks a form up in FDialogsInUse
  // to find its position.
  SetDialogsInUseEditionTarget(EditionTarget);
  FPressedIndex = -1;
}

void TRVLDialogsManager::SetDialogsInUseEditionTarget(PPersistent *Target) {
  // With no dialogs in use a null target is accepted; otherwise it fails the check below.
  if (FDialogsInUse.empty())
    return;
  RVL_CHECK_TEXT(Target != nullptr, "rhs != NULL");
  // A copy: a form's handler may change the selection while it loads.
  const std::vector<TRVLCustomDialog *> InUse = FDialogsInUse;
  for (TRVLCustomDialog *Dialog : InUse)
    Dialog->SetEditionTarget(Target);
}

// Fills rows from left to right, with 1 pixel between bars, and starts a new row when the next bar
// does not fit. Rows are 16 apart and bars 15 high. A caption wider than the whole strip gets a
// row to itself, cut to the client width.
void TRVLDialogsManager::CalculateCaptionRectangles() {
  struct TBar {
    int Left, Top, Right, Bottom;
  };
  std::vector<TBar> Bars;
  Bars.reserve(FDialogsInUse.size());
  const int ClientWidth = width();
  int x = 0;
  int top = 0;
  for (TRVLCustomDialog *Dialog : FDialogsInUse) {
    const int w = TextWidth(Dialog->Caption) + 2 * FMargin;
    if (ClientWidth < x + w) {
      if (x != 0) {
        // Spreads the unused width over the finished row; the last row is never finished this way
        // and keeps its natural widths. At width 100, bars of 30 and 40 leave x at 72, so each
        // grows by 14: the first spans 0 to 44 and the second 45 to 99.
        if (FJustify) {
          std::size_t first = Bars.size();
          while (first > 0 && Bars[first - 1].Top == top)
            --first;
          const int count = static_cast<int>(Bars.size() - first);
          const int extra = (ClientWidth - x) / count;
          Bars[first].Right += extra;
          for (std::size_t k = first + 1; k < Bars.size(); ++k) {
            const int BarWidth = Bars[k].Right - Bars[k].Left;
            Bars[k].Left = Bars[k - 1].Right + 1;
            Bars[k].Right = Bars[k].Left + BarWidth + extra;
          }
          // The division drops a remainder, so the last bar is stretched to the edge, from 99 to
          // 100 in the example.
          Bars.back().Right = ClientWidth;
        }
        top += RowPitch;
        x = 0;
      }
      Bars.push_back({0, top, std::min(ClientWidth, w), top + BarHeight});
      x += w > ClientWidth ? ClientWidth : w + 1;
    } else {
      Bars.push_back({x, top, x + w, top + BarHeight});
      x += w + 1;
    }
  }
  FCaptionRectangles.clear();
  for (const TBar &Bar : Bars)
    FCaptionRectangles.emplace_back(Bar.Left, Bar.Top, Bar.Right - Bar.Left, Bar.Bottom - Bar.Top);
}

// Relies on the last bar lying in the lowest row: one row gives 0 + 15 + 3 = 18, two give 34.
// Without bars the strip keeps a height of 1.
void TRVLDialogsManager::FitHeight() {
  if (FCaptionRectangles.empty())
    setFixedHeight(1);
  else
    setFixedHeight(FCaptionRectangles.back().y() + FCaptionRectangles.back().height() + 3);
}

void TRVLDialogsManager::SetJustify(bool Value) {
  if (Value == FJustify)
    return;
  FJustify = Value;
  update();
}

void TRVLDialogsManager::SetMargin(int Value) {
  // Clamped before the comparison, so 25 counts as 20 and changes nothing if the margin is 20
  // already.
  Value = std::clamp(Value, 0, 20);
  if (Value == FMargin)
    return;
  FMargin = Value;
  update();
}

void TRVLDialogsManager::SetOnColor(const QColor &Value) {
  if (Value == FOnColor)
    return;
  FOnColor = Value;
  update();
}

void TRVLDialogsManager::SetOffColor(const QColor &Value) {
  if (Value == FOffColor)
    return;
  FOffColor = Value;
  update();
}

void TRVLDialogsManager::PaintRectangle(QPainter &Painter, unsigned Index) {
  RVL_CHECK_TEXT(FDialogsInUse.size() == FCaptionRectangles.size(),
                 "FDialogsInUse.size() == FCaptionRectangles.size()");
  RVL_CHECK_TEXT(Index < FCaptionRectangles.size(), "index < FCaptionRectangles.size()");
  const QRect &Bar = FCaptionRectangles[Index];
  Painter.setBrush(FDialogsInUse[Index]->Expanded() ? FOnColor : FOffColor);
  Painter.setPen(palette().color(QPalette::WindowText));
  // A one pixel pen draws past the right and bottom of the rectangle it is given, so the frame is
  // drawn one smaller to stay inside the bar.
  Painter.drawRect(Bar.adjusted(0, 0, -1, -1));
  Painter.setBrush(Qt::NoBrush);
  Painter.save();
  // Cuts a caption that is longer than its bar; save and restore keep the clip from affecting the
  // next bar.
  Painter.setClipRect(Bar);
  Painter.drawText(QRect(Bar.left() + FMargin, Bar.top() + 1, Bar.width(), Bar.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   FDialogsInUse[Index]->Caption);
  Painter.restore();
}

void TRVLDialogsManager::paintEvent(QPaintEvent *) {
  QPainter Painter(this);
  if (FDialogsInUse.size() != FCaptionRectangles.size())
    return; // between a change of the dialogs and their layout
  for (unsigned i = 0; i < FCaptionRectangles.size(); ++i)
    PaintRectangle(Painter, i);
}

void TRVLDialogsManager::resizeEvent(QResizeEvent *Event) {
  TRVLCustomDialogsManager::resizeEvent(Event);
  // FitHeight changes the height and so brings another resize event; the layout depends on the
  // width alone, so those events stop here.
  if (width() == FLastWidth)
    return;
  FLastWidth = width();
  CalculateCaptionRectangles();
  FitHeight();
  update();
}

// The edges do not count as hits: a bar at left 0 with width 30 answers to x from 1 to 29. Returns
// -1 between bars.
int TRVLDialogsManager::HitBar(const QPoint &Point) const {
  for (std::size_t i = 0; i < FCaptionRectangles.size(); ++i) {
    const QRect &Bar = FCaptionRectangles[i];
    const int Right = Bar.left() + Bar.width();
    const int BarBottom = Bar.top() + Bar.height();
    if (Bar.left() < Point.x() && Point.x() < Right && Bar.top() < Point.y() &&
        Point.y() < BarBottom)
      return static_cast<int>(i);
  }
  return -1;
}

void TRVLDialogsManager::mousePressEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::LeftButton) {
    const int Hit = HitBar(Event->position().toPoint());
    if (Hit >= 0) {
      const int Count = static_cast<int>(FDialogsInUse.size());
      // The wanted state of all bars is worked out first and applied afterwards, so the choice
      // rests on the state before the click.
      std::vector<bool> Wanted(FDialogsInUse.size());
      for (int i = 0; i < Count; ++i)
        Wanted[i] = FDialogsInUse[i]->Expanded();
      if (Event->modifiers() & Qt::ShiftModifier) {
        int First = -1, Last = -1;
        for (int i = 0; i < Count; ++i)
          if (Wanted[i]) {
            if (First < 0)
              First = i;
            Last = i;
          }
        // Shift selects a run of bars and collapses the rest. With bars 1 to 3 expanded, a click
        // on 5 gives 3 to 5, on 0 gives 0 to 1, and on 2 gives 1 to 2. With none expanded, the
        // clicked bar alone opens.
        int From = Hit, To = Hit;
        if (First < 0) {
        } else if (Hit > Last) {
          From = Last;
        } else if (Hit < First) {
          To = First;
        } else {
          From = First;
        }
        for (int i = 0; i < Count; ++i)
          Wanted[i] = From <= i && i <= To;
      } else if (Event->modifiers() & Qt::ControlModifier) {
        Wanted[Hit] = !Wanted[Hit];
      } else {
        for (int i = 0; i < Count; ++i)
          Wanted[i] = i == Hit;
      }
      // A copy: expanding a dialog runs its form's code.
      const std::vector<TRVLCustomDialog *> InUse = FDialogsInUse;
      for (int i = 0; i < Count; ++i)
        if (InUse[i]->Expanded() != Wanted[i]) {
          InUse[i]->SetExpanded(Wanted[i]);
          update();
        }
    }
    // Remembered so that mouseMoveEvent passes over this bar; otherwise a small move after a Ctrl
    // click that collapsed it would expand it again.
    FPressedIndex = Hit;
  }
  TRVLCustomDialogsManager::mousePressEvent(Event);
}

void TRVLDialogsManager::mouseMoveEvent(QMouseEvent *Event) {
  if (Event->buttons() & Qt::LeftButton) {
    const QPoint Point = Event->position().toPoint();
    // Dragging with the left button held expands the bars it crosses and collapses none.
    for (std::size_t i = 0; i < FCaptionRectangles.size(); ++i) {
      const QRect &Bar = FCaptionRectangles[i];
      if (static_cast<int>(i) == FPressedIndex ||
          !(Bar.left() < Point.x() && Point.x() < Bar.left() + Bar.width() &&
            Bar.top() < Point.y() && Point.y() < Bar.top() + Bar.height()))
        continue;
      if (!FDialogsInUse[i]->Expanded())
        FDialogsInUse[i]->SetExpanded(true);
      update();
      // Ends the loop, as bars do not overlap and SetExpanded may have run code that changes the
      // lists being walked.
      break;
    }
  }
  TRVLCustomDialogsManager::mouseMoveEvent(Event);
}

void TRVLDialogsManager::mouseReleaseEvent(QMouseEvent *Event) {
  FPressedIndex = -1;
  TRVLCustomDialogsManager::mouseReleaseEvent(Event);
}

} // namespace RVL
