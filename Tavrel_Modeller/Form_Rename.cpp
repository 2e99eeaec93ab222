#include "Tavrel_Modeller/Form_Rename.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace RVL {

TForm_Rename::TForm_Rename(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_Rename"));
  setWindowTitle(QStringLiteral("Rename"));
  auto *Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(QStringLiteral("New Name:"), this));
  Edit_Name = new QLineEdit(this);
  Edit_Name->setObjectName(QStringLiteral("Edit_Name"));
  Layout->addWidget(Edit_Name);
  auto *Buttons = new QDialogButtonBox(this);
  Button_OK = Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  Button_OK->setObjectName(QStringLiteral("Button_OK"));
  Buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  Buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
  Layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(Edit_Name, &QLineEdit::textChanged, this, [this] { EditChange(); });
}

void TForm_Rename::SetItemName(const std::string &Name) {
  FOldName = Name;
  Edit_Name->setText(QString::fromStdString(Name));
  EditChange();
}

std::string TForm_Rename::GetItemName() const { return Edit_Name->text().toStdString(); }

void TForm_Rename::EditChange() {
  const std::string Text = GetItemName();
  const bool Ok = Text == FOldName ||
                  (PPovSDL::PovSDL().IsValidIdentifier(Text) &&
                   (Scene == nullptr || !Scene->IdentifiersList().IsIdentifierInUse(Text)));
  Button_OK->setEnabled(Ok);
}

} // namespace RVL
