/*
 * Builds a small modal-style window with an image combo box and OK, Cancel and Help buttons, and
 * places forms around a point. The combo box asks back for each entry's picture through a callback
 * that reads FImageIndexes, so that vector must run parallel to the entries. The placement is
 * split in two: a pure calculation on sizes, and a wrapper that feeds it the real window and
 * screen.
 */
#include "Tavrel_Modeller/Form_ObjectSelection.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLImageList.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace RVL {

TForm_ObjectSelection::TForm_ObjectSelection(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_ObjectSelection"));
  setWindowTitle(QStringLiteral("Object Selection"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto *Layout = new QVBoxLayout(this);
  auto *Row = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("Object:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Row->addWidget(Label1);
  RVLComboBox_Objects = new TRVLComboBox(this);
  RVLComboBox_Objects->setObjectName(QStringLiteral("RVLComboBox_Objects"));
  RVLComboBox_Objects->SetHintWidth(120);
  RVLComboBox_Objects->SetHintHeight(48);
  // The vector is read at the time of the call, so entries can be added after construction. An
  // index outside it leaves ImageIndex as the caller passed it.
  RVLComboBox_Objects->OnGetImageIndex = [this](QObject *, int Index, int &ImageIndex) {
    if (Index >= 0 && Index < static_cast<int>(FImageIndexes.size()))
      ImageIndex = FImageIndexes[static_cast<std::size_t>(Index)];
  };
  Row->addWidget(RVLComboBox_Objects, 1);
  Layout->addLayout(Row);
  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // No help topic is bound to this window.
  BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  for (QPushButton *Button : {BitBtn1, BitBtn2, BitBtn3})
    Buttons->addWidget(Button);
  Layout->addLayout(Buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  resize(294, 73);
}

void TForm_ObjectSelection::ApplyImages(TRVLImageList *Images) {
  if (Images != nullptr)
    RVLComboBox_Objects->SetImageList(Images->Images, QSize(Images->Width(), Images->Height()));
}

QPoint CenterFormAtPoint(const QSize &FormSize, const QSize &ScreenSize, int X, int Y) {
  const bool ScreenKnown = !ScreenSize.isEmpty();
  // Integer halving rounds toward zero, as the form's own placement does.
  int Left = X - FormSize.width() / 2;
  // For a 294 by 73 form at (1900, 10) on a 1920 by 1080 screen, Left is 1753, overshoots and
  // becomes 1626, while Top is -26 and becomes 0.
  if (Left < 0)
    Left = 0;
  else if (ScreenKnown && Left + FormSize.width() > ScreenSize.width())
    Left = ScreenSize.width() - FormSize.width();
  int Top = Y - FormSize.height() / 2;
  if (Top < 0)
    Top = 0;
  else if (ScreenKnown && Top + FormSize.height() > ScreenSize.height())
    Top = ScreenSize.height() - FormSize.height();
  return QPoint(Left, Top);
}

void CenterFormAtPoint(QWidget *Form, int X, int Y) {
  const QScreen *Screen = QGuiApplication::primaryScreen();
  const QSize ScreenSize = Screen != nullptr ? Screen->geometry().size() : QSize();
  // The frame's size is used because move() positions a window by its frame. With no primary
  // screen the size is empty, and only the top and left bounds apply.
  Form->move(CenterFormAtPoint(Form->frameGeometry().size(), ScreenSize, X, Y));
}

} // namespace RVL
