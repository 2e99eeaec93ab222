#include "Tavrel_Modeller/Form_ObjectSelection.h"

#include "Tavrel3D_Controls/RVLImageList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace RVL {

TForm_ObjectSelection::TForm_ObjectSelection(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_ObjectSelection"));
  setWindowTitle(QStringLiteral("Object Selection"));
  auto *Layout = new QVBoxLayout(this);
  auto *Row = new QHBoxLayout;
  Row->addWidget(new QLabel(QStringLiteral("Object:"), this));
  RVLComboBox_Objects = new QComboBox(this);
  RVLComboBox_Objects->setObjectName(QStringLiteral("RVLComboBox_Objects"));
  Row->addWidget(RVLComboBox_Objects, 1);
  Layout->addLayout(Row);
  auto *Buttons = new QDialogButtonBox(this);
  Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("Button_OK"));
  Buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  Buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  Layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TForm_ObjectSelection::ApplyImages(TRVLImageList *Images) {
  if (Images == nullptr)
    return;
  for (int I = 0; I < RVLComboBox_Objects->count() && I < static_cast<int>(ImageIndices.size());
       ++I) {
    const int Index = ImageIndices[static_cast<std::size_t>(I)];
    if (Index >= 0 && Index < Images->Count())
      RVLComboBox_Objects->setItemIcon(I, Images->Images[Index]);
  }
}

void CenterFormAtPoint(QWidget *Form, int X, int Y) {
  const QSize Size = Form->frameGeometry().size();
  int Left = X - Size.width() / 2;
  int Top = Y - Size.height() / 2;
  if (const QScreen *Screen = QGuiApplication::primaryScreen()) {
    const QRect Bounds = Screen->geometry();
    Left = std::max(0, std::min(Left, Bounds.width() - Size.width()));
    Top = std::max(0, std::min(Top, Bounds.height() - Size.height()));
  }
  Form->move(Left, Top);
}

} // namespace RVL
