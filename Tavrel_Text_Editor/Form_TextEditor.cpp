#include "Tavrel_Text_Editor/Form_TextEditor.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <Qsci/qsciscintilla.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QVBoxLayout>

namespace RVL {

TForm_TextEditor::TForm_TextEditor(const std::string &FileName,
                                   TRVLOptionsManager &OptionsManager, QWidget *Owner)
    : QDialog(Owner), FFileName(FileName), FOptionsManager(OptionsManager) {
  setObjectName(QStringLiteral("Form_TextEditor"));
  setWindowTitle(QStringLiteral("Text Editor - ") + QString::fromStdString(FileName));
  auto *Layout = new QVBoxLayout(this);
  SynEdit1 = new QsciScintilla(this);
  SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
  QFile File(QString::fromStdString(FileName));
  if (File.open(QIODevice::ReadOnly))
    SynEdit1->setText(QString::fromUtf8(File.readAll()));
  SynEdit1->setReadOnly(true);
  Layout->addWidget(SynEdit1);
  auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  resize(800, 600);
}

int TForm_TextEditor::ShowModal() {
  TRVLPrompt Prompt;
  Prompt.Caption = windowTitle().toStdString();
  Prompt.Text = FFileName;
  return ShowModalWindow(Prompt, this);
}

} // namespace RVL
