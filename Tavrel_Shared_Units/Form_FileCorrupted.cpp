#include "Tavrel_Shared_Units/Form_FileCorrupted.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace RVL {

const char *const TForm_FileCorrupted::Caption = "File Corrupted";
const char *const TForm_FileCorrupted::Text1 =
    "Tavrel3D has encountered problems reading the file.";
const char *const TForm_FileCorrupted::Text2 = " The operation will be aborted. ";

TForm_FileCorrupted::TForm_FileCorrupted(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_FileCorrupted"));
  setWindowTitle(QString::fromLatin1(Caption));
  auto *Layout = new QVBoxLayout(this);
  auto *Label1 = new QLabel(QString::fromLatin1(Text1), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Layout->addWidget(Label1);
  auto *Label2 = new QLabel(QString::fromLatin1(Text2), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Layout->addWidget(Label2);
  auto *Row = new QHBoxLayout;
  auto *Ok = new QPushButton(QStringLiteral("OK"), this);
  Ok->setObjectName(QStringLiteral("Button_OK"));
  Ok->setDefault(true);
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  // There is no help file: the button stays, and does nothing.
  auto *Help = new QPushButton(QStringLiteral("&Help"), this);
  Help->setObjectName(QStringLiteral("Button_Help"));
  Row->addStretch();
  Row->addWidget(Ok);
  Row->addWidget(Help);
  Layout->addLayout(Row);
}

int TForm_FileCorrupted::ShowModal() {
  TRVLPrompt Prompt;
  Prompt.Caption = Caption;
  Prompt.Text = std::string(Text1) + Text2;
  return ShowModalWindow(Prompt, this);
}

} // namespace RVL
