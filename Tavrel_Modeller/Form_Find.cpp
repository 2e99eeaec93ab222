#include "Tavrel_Modeller/Form_Find.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace RVL {

TForm_Find::TForm_Find(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_Find"));
  setWindowTitle(QStringLiteral("Find"));
  auto *Layout = new QVBoxLayout(this);
  ComboBox_Name = new QComboBox(this);
  ComboBox_Name->setObjectName(QStringLiteral("ComboBox_Name"));
  ComboBox_Name->setEditable(true);
  Layout->addWidget(ComboBox_Name);
  CheckBox_Filter = new QCheckBox(QStringLiteral("Filter"), this);
  CheckBox_Filter->setObjectName(QStringLiteral("CheckBox_Filter"));
  Layout->addWidget(CheckBox_Filter);
  auto *Buttons = new QDialogButtonBox(this);
  Button_OK = Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  Buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  Layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ComboBox_Name, &QComboBox::editTextChanged, this, [this] { TextChange(); });
  connect(CheckBox_Filter, &QCheckBox::toggled, this, [this] { Fill(); });
  TextChange();
}

void TForm_Find::SetItemKind(bool Opticals) {
  FOpticals = Opticals;
  Fill();
}

void TForm_Find::SetRoot(PScene *Root) {
  FRoot = Root;
  Fill();
}

std::string TForm_Find::GetItemName() const { return ComboBox_Name->currentText().toStdString(); }

void TForm_Find::Fill() {
  const QString Text = ComboBox_Name->currentText();
  ComboBox_Name->clear();
  if (FRoot != nullptr) {
    const bool Filter = CheckBox_Filter->isChecked();
    for (const std::string &Name : FRoot->IdentifiersList().Identifiers()) {
      const bool IsModel = FRoot->Model(Name) != nullptr;
      const bool IsAttribute = !IsModel && FRoot->Attribute(Name) != nullptr;
      if (!IsModel && !IsAttribute)
        continue;
      if (Filter && IsModel == FOpticals)
        continue;
      ComboBox_Name->addItem(QString::fromStdString(Name));
    }
  }
  ComboBox_Name->setEditText(Text);
  TextChange();
}

void TForm_Find::TextChange() {
  const std::string Name = GetItemName();
  Button_OK->setEnabled(FRoot != nullptr && PPovSDL::PovSDL().IsValidIdentifier(Name) &&
                        FRoot->IdentifiersList().IsIdentifierInUse(Name));
}

} // namespace RVL
