/*
 * Builds the rename dialog and judges the typed text on each change: one chain of tests yields a
 * reason for refusal, and an empty reason is what enables OK. Typing and SetItemName both lead to
 * that check, which compares with the name last set. No item is renamed here; the result is the
 * dialog's code plus GetItemName.
 */
#include "Tavrel_Modeller/Form_Rename.h"

#include "Tavrel3D_Controls/RVLBoxNumbers.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace RVL {

TForm_Rename::TForm_Rename(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_Rename"));
  setWindowTitle(QStringLiteral("Rename"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto *Layout = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("New Name:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Layout->addWidget(Label1);
  Edit_ItemName = new QLineEdit(this);
  Edit_ItemName->setObjectName(QStringLiteral("Edit_ItemName"));
  Layout->addWidget(Edit_ItemName);
  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // Enter presses the default button only while it is enabled, so a refused name cannot be
  // confirmed from the keyboard either.
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  for (QPushButton *Button : {BitBtn1, BitBtn2, BitBtn3})
    Buttons->addWidget(Button);
  Layout->addLayout(Buttons);
  resize(322, 88);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(Edit_ItemName, &QLineEdit::textChanged, this, [this] { Edit_ItemNameChange(); });
}

void TForm_Rename::SetItemName(const std::string &Name) {
  // Stored before setText, which can run the check at once through textChanged.
  FOldName = Name;
  Edit_ItemName->setText(QString::fromStdString(Name));
  // textChanged stays silent when the edit already held this text, so the check is run explicitly
  // against the new FOldName.
  Edit_ItemNameChange();
}

std::string TForm_Rename::GetItemName() const { return Edit_ItemName->text().toStdString(); }

void TForm_Rename::Edit_ItemNameChange() {
  const std::string Text = GetItemName();
  const PPovSDL &Sdl = PPovSDL::PovSDL();
  const QString Quoted = QStringLiteral("\"") + Edit_ItemName->text() + QStringLiteral("\"");
  // Why OK is disabled, on the name and the button, so that a refused name is never a riddle.
  QString Why;
  // The first match wins. With "Ball" as the old name and "Box" also in the scene, "Ball" passes
  // here before the in-use test can refuse it, while "Box" falls through to the last reason.
  if (Text == FOldName)
    Why.clear();
  else if (Text.empty())
    Why = QStringLiteral("A name cannot be empty");
  else if (Sdl.IsKeyWord(Text.c_str()))
    Why = Quoted + QStringLiteral(" is a keyword of the scene language");
  else if (!Sdl.IsValidIdentifier(Text))
    Why = Quoted + QStringLiteral(" is not a name: it must begin with a letter or \"_\" and "
                                  "hold only letters, digits and \"_\", at most 255 of them");
  else if (Scene != nullptr && Scene->IdentifiersList().IsIdentifierInUse(Text))
    Why = Quoted + QStringLiteral(" is already the name of another item");
  BitBtn1->setEnabled(Why.isEmpty());
  BitBtn1->setToolTip(Why);
  TellBoxInput(*Edit_ItemName, Why);
}

void TForm_Rename::BitBtn3Click() {
  if (OnHelpContext)
    OnHelpContext(13000);
}

} // namespace RVL
