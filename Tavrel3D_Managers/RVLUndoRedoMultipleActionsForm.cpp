/*
 * Shows a list of actions in which choosing a row chooses all rows above it as well, and keeps
 * their number in FActionCount. The list selects a single row; the delegate hands each row's
 * painting to ListBox_ActionDrawItem, which highlights everything down to the current row. A
 * change of the current row updates the count directly, and the drawing corrects it if the two
 * differ. OK and Cancel end the dialog through accept and reject.
 */
#include "Tavrel3D_Managers/RVLUndoRedoMultipleActionsForm.h"

#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace RVL {

namespace {

// The rows' designed height; a font whose lines are taller (descenders such as the underscore of
// "Light_Source0" included) gets rows of its own line height instead.
constexpr int ItemHeight = 13;

// A font height of 10 gives max(13, 12) = 13, one of 16 gives 18.
int RowHeight(const QFont &Font) { return std::max(ItemHeight, QFontMetrics(Font).height() + 2); }

// The list's owner drawing: every row goes to the form's draw handler.
class TActionDelegate : public QStyledItemDelegate {
public:
  TActionDelegate(TRVLUndoRedoMultipleActionsForm &Form)
      : QStyledItemDelegate(&Form), FForm(Form) {}
  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override {
    // The draw handler changes the pen and the clip rectangle; without save and restore they would
    // carry over to the next row painted.
    Painter->save();
    FForm.ListBox_ActionDrawItem(*Painter, Index.row(), Option.rect,
                                 Option.state.testFlag(QStyle::State_Selected));
    Painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
    return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), RowHeight(Option.font));
  }

private:
  TRVLUndoRedoMultipleActionsForm &FForm;
};

} // namespace

TRVLUndoRedoMultipleActionsForm::TRVLUndoRedoMultipleActionsForm(QWidget *Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName("UndoRedoMultipleActionsForm");
  setWindowTitle("Undo/Redo Multiple Actions");
  resize(292, 287);
  setMinimumSize(190, 150);

  ListBox_Action = new QListWidget(this);
  ListBox_Action->setObjectName("ListBox_Action");
  ListBox_Action->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox_Action->setUniformItemSizes(true);
  // The view does not take ownership of a delegate; this one is deleted as a child of the form.
  ListBox_Action->setItemDelegate(new TActionDelegate(*this));
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton("Cancel", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn3 = new QPushButton("&Help", this);
  BitBtn3->setObjectName("BitBtn3");
  // Push buttons in a dialog are auto-default and would become the default on gaining focus; with
  // this off for Help and Cancel, Enter keeps going to OK.
  BitBtn3->setAutoDefault(false);
  BitBtn2->setAutoDefault(false);

  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(BitBtn1);
  Buttons->addWidget(BitBtn2);
  Buttons->addWidget(BitBtn3);
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 8);
  Layout->addWidget(ListBox_Action, 1);
  Layout->addLayout(Buttons);

  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  // The count follows the chosen row also before the list is painted.
  connect(ListBox_Action, &QListWidget::currentRowChanged, this,
          [this](int Row) { FActionCount = Row + 1; });
}

TRVLUndoRedoMultipleActionsForm::~TRVLUndoRedoMultipleActionsForm() = default;

// Runs inside the list's painting. Row 2 as the current row gives a count of 3 and highlights rows
// 0, 1 and 2; with no current row, currentRow() is -1 and none is highlighted.
void TRVLUndoRedoMultipleActionsForm::ListBox_ActionDrawItem(QPainter &Painter, int Index,
                                                             const QRect &Rect, bool Selected) {
  if (Selected && FActionCount != Index + 1) {
    // Every row above the chosen one changes too: draw them all again.
    FActionCount = Index + 1;
    // Only schedules a repaint. The count set just before makes the next pass go on to the
    // drawing, so this does not repeat endlessly.
    ListBox_Action->viewport()->update();
    return;
  }
  const QPalette &Palette = ListBox_Action->palette();
  const bool Chosen = Index <= ListBox_Action->currentRow();
  Painter.fillRect(Rect, Chosen ? Palette.color(QPalette::Highlight) : QColor(Qt::white));
  Painter.setPen(Chosen ? Palette.color(QPalette::HighlightedText)
                        : Palette.color(QPalette::WindowText));
  const QListWidgetItem *Item = ListBox_Action->item(Index);
  const QString Text = Item != nullptr ? Item->text() : QString();
  // Keeps a text wider than the list, or taller than the row, from spilling over its neighbours.
  Painter.setClipRect(Rect);
  Painter.drawText(Rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Text);
  if (Index == ListBox_Action->currentRow()) {
    QStyleOptionFocusRect Focus;
    Focus.initFrom(ListBox_Action);
    Focus.rect = Rect;
    Focus.backgroundColor = Palette.color(QPalette::Highlight);
    ListBox_Action->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Focus, &Painter,
                                           ListBox_Action);
  }
}

void TRVLUndoRedoMultipleActionsForm::FormActivate() {
  // The window is activated each time it regains the focus, but its bounds are adjusted only the
  // first time, so a later move or resize by the user is kept.
  if (!FFirstActivation)
    return;
  AdjustBoundsRect(this);
  FFirstActivation = false;
}

void TRVLUndoRedoMultipleActionsForm::BitBtn3Click() {
  // Without a handler the button does nothing.
  if (OnHelpContext)
    OnHelpContext(11100);
}

bool TRVLUndoRedoMultipleActionsForm::event(QEvent *Event) {
  if (Event->type() == QEvent::WindowActivate)
    FormActivate();
  // The event still goes to QDialog, which does its own work on activation.
  return QDialog::event(Event);
}

} // namespace RVL
