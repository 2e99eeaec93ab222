#include "Tavrel_Modeller/Form_Referencing.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace RVL {

TRVLItemsListForm::TRVLItemsListForm(QWidget *Owner) : QDialog(Owner) {
  auto *Layout = new QVBoxLayout(this);
  ListBox_Objects = new QListWidget(this);
  ListBox_Objects->setObjectName(QStringLiteral("ListBox_Objects"));
  ListBox_Opticals = new QListWidget(this);
  ListBox_Opticals->setObjectName(QStringLiteral("ListBox_Opticals"));
  Layout->addWidget(ListBox_Objects);
  Layout->addWidget(ListBox_Opticals);
  auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  Layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TRVLItemsListForm::SetItems(std::set<PItem *> &Items) {
  QStringList Objects;
  QStringList Opticals;
  for (PItem *Item : Items) {
    if (Item == nullptr || Item->Interface().Scene() == nullptr)
      continue;
    const QString Caption = QString::fromStdString(Item->Interface().Caption());
    if (Item->Interface().Object() != nullptr)
      Objects << Caption;
    else
      Opticals << Caption;
  }
  Objects.sort();
  Opticals.sort();
  ListBox_Objects->clear();
  ListBox_Objects->addItems(Objects);
  ListBox_Opticals->clear();
  ListBox_Opticals->addItems(Opticals);
}

TForm_Referencing::TForm_Referencing(QWidget *Owner) : TRVLItemsListForm(Owner) {
  setObjectName(QStringLiteral("Form_Referencing"));
}

TForm_ReferencedBy::TForm_ReferencedBy(QWidget *Owner) : TRVLItemsListForm(Owner) {
  setObjectName(QStringLiteral("Form_ReferencedBy"));
}

} // namespace RVL
