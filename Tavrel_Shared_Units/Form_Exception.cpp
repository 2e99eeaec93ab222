#include "Tavrel_Shared_Units/Form_Exception.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace RVL {

TForm_Exception::TForm_Exception(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_Exception"));
  auto *Layout = new QVBoxLayout(this);
  auto *Label1 = new QLabel(QStringLiteral("Tavrel3D has met an unexpected problem."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Layout->addWidget(Label1);
  Memo_Description = new QPlainTextEdit(this);
  Memo_Description->setObjectName(QStringLiteral("Memo_Description"));
  Memo_Description->setReadOnly(true);
  Layout->addWidget(Memo_Description);
  auto *Label2 = new QLabel(
      QStringLiteral("Please report this problem, with the description above, to the "
                     "Tavrel3D developers."),
      this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Layout->addWidget(Label2);
  auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  Layout->addWidget(Buttons);
}

void TForm_Exception::SetCaption(const std::string &Caption) {
  setWindowTitle(QString::fromStdString(Caption));
}

void TForm_Exception::AddLine(const std::string &Line) {
  Memo_Description->appendPlainText(QString::fromStdString(Line));
}

std::vector<std::string> TForm_Exception::Lines() const {
  std::vector<std::string> Result;
  const QString Text = Memo_Description->toPlainText();
  if (Text.isEmpty())
    return Result;
  for (const QString &Line : Text.split(QLatin1Char('\n')))
    Result.push_back(Line.toStdString());
  return Result;
}

int TForm_Exception::ShowModal() {
  TRVLPrompt Prompt;
  Prompt.Caption = windowTitle().toStdString();
  Prompt.Text = Memo_Description->toPlainText().toStdString();
  return ShowModalWindow(Prompt, this);
}

} // namespace RVL
