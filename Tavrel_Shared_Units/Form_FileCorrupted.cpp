/*
 * Tells the user that a scene file could not be read. ShowSceneFileRefusal chooses between
 * silence, a plain message box and this window by which strings of the refusal are empty. The
 * window's labels hold the wording, and ShowModal copies the file's line from its label into a
 * prompt, so SetFileName or SetDamage has to be called before it.
 */
#include "Tavrel_Shared_Units/Form_FileCorrupted.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Session/RVLSceneFile.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <cstdio>
#include <string>

namespace RVL {

// These texts feed both the window's own widgets and the prompt of ShowModal, so a change here
// reaches both.
const char *const TForm_FileCorrupted::Caption = "File Corrupted";
const char *const TForm_FileCorrupted::Text1 =
    "Tavrel3D has encountered problems reading the file.";
const char *const TForm_FileCorrupted::Text2 = " The operation will be aborted. ";

TForm_FileCorrupted::TForm_FileCorrupted(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_FileCorrupted"));
  setWindowTitle(QString::fromLatin1(Caption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto *Layout = new QGridLayout(this);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  Image1->setFixedSize(32, 32);
  Layout->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
  Label1 = new QLabel(QString::fromLatin1(Text1), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Layout->addWidget(Label1, 0, 1);
  Label2 = new QLabel(QString::fromLatin1(Text2), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Layout->addWidget(Label2, 1, 1);
  Label_FileName = new QLabel(this);
  Label_FileName->setObjectName(QStringLiteral("Label_FileName"));
  Label_FileName->setWordWrap(true);
  // Hidden until one of the setters fills it, so that an unnamed file leaves no blank line.
  Label_FileName->hide();
  Layout->addWidget(Label_FileName, 2, 1);
  // Made without a parent; addLayout below hands it to the grid, which then owns it.
  auto *Row = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
  // There is no help file: the button stays, and does nothing.
  BitBtn2 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  Row->addStretch();
  Row->addWidget(BitBtn1);
  Row->addWidget(BitBtn2);
  Layout->addLayout(Row, 3, 0, 1, 2);
  resize(350, 103);
}

// Replaces whatever the line held, including a text from SetDamage: the last setter called wins.
// The size is adjusted because the line may wrap.
void TForm_FileCorrupted::SetFileName(const std::string &FileName) {
  Label_FileName->setText(
      QString::fromStdString("The file " + FileName + " is damaged or cut short."));
  Label_FileName->show();
  adjustSize();
}

void TForm_FileCorrupted::SetDamage(const std::string &Text) {
  Label_FileName->setText(QString::fromStdString(Text));
  Label_FileName->show();
  adjustSize();
}

int TForm_FileCorrupted::ShowModal() {
  TRVLPrompt Prompt;
  Prompt.Caption = Caption;
  // No separator is needed, since Text2 begins with a space.
  Prompt.Text = std::string(Text1) + Text2;
  // The test is on the label's text, not on its visibility, as a label inside an unshown window is
  // not visible either way.
  if (!Label_FileName->text().isEmpty())
    Prompt.Text += "\n" + Label_FileName->text().toStdString();
  return ShowModalWindow(Prompt, this);
}

void ShowSceneFileRefusal(QWidget *Owner, const PSceneFileRefusal &Refusal) {
  // Tested first, so an empty text silences the refusal even when Damage or Log is filled.
  if (Refusal.Text.empty())
    return;
  if (Refusal.Damage.empty()) {
    ShowMessageBox(Refusal.Text, Refusal.Caption, TRVLPromptIcon::Warning);
    return;
  }
  // A file cut short or damaged, or one whose content a loader refused: the user is told which
  // file, what is wrong with it and where in the file, not where in the reader it stopped.
  std::fprintf(stderr, "Tavrel3D: %s\n", Refusal.Log.c_str());
  // Lives on the stack: ShowModal returns after the user has answered, and its result is not
  // needed.
  TForm_FileCorrupted Window(Owner);
  Window.SetDamage(Refusal.Damage);
  Window.ShowModal();
}

} // namespace RVL
