/*
 * Shows a caught exception in a small dialog with a read-only memo and an OK button. Describe sets
 * the title and appends one line per detail, and ShowModal then hands the title, the text and the
 * form itself to ShowModalWindow. The widgets hold all the state: Lines and ShowModal read it back
 * from the memo and the window title. Describe must therefore run before ShowModal, and because it
 * appends without clearing, a second call adds to the first text.
 */
#include "Tavrel_Shared_Units/Form_Exception.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <cstdio>

namespace RVL {

namespace {

// The source file an exception names, without its folders.
std::string ExceptionFormFileName(const std::string &Path) {
  // Only '/' counts as a separator: '/src/Mesh.cpp' gives 'Mesh.cpp', and a path without one comes
  // back whole.
  const std::string::size_type Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string ExceptionFormHexWord(std::uint32_t Value) {
  // Eight digits and the closing NUL; a 32-bit value never needs more. 31 gives '0000001F'.
  char Text[9];
  std::snprintf(Text, sizeof Text, "%08X", static_cast<unsigned>(Value));
  return Text;
}

} // namespace

// The widgets get this form as parent, so Qt deletes them with it.
TForm_Exception::TForm_Exception(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_Exception"));
  auto *Layout = new QVBoxLayout(this);
  Memo_Description = new QPlainTextEdit(this);
  Memo_Description->setObjectName(QStringLiteral("Memo_Description"));
  Memo_Description->setReadOnly(true);
  // The memo reads as part of the window: its background, no frame.
  Memo_Description->setFrameShape(QFrame::NoFrame);
  QPalette Palette = Memo_Description->palette();
  Palette.setColor(QPalette::Base, palette().color(QPalette::Window));
  Memo_Description->setPalette(Palette);
  // The stretch of 1 gives the memo all spare height when the window grows.
  Layout->addWidget(Memo_Description, 1);
  Label3 = new QLabel(
      QStringLiteral("Please consider reporting the problem so we can work on its solution. "),
      this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  Layout->addWidget(Label3);
  Label4 = new QLabel(QStringLiteral("See Tavrel3D accompanying documentation for instruction on "
                                     "how to report bugs. "),
                      this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setWordWrap(true);
  Layout->addWidget(Label4);
  auto *Buttons = new QHBoxLayout;
  // Equal stretches on both sides keep the button centred.
  Buttons->addStretch(1);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  Buttons->addWidget(BitBtn1);
  Buttons->addStretch(1);
  Layout->addLayout(Buttons);
  // Closes the dialog with mrOk as its result.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
  resize(421, 233);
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
  // Splitting an empty text would give one empty line, so an empty memo returns early with no
  // lines.
  if (Text.isEmpty())
    return Result;
  for (const QString &Line : Text.split(QLatin1Char('\n')))
    Result.push_back(Line.toStdString());
  return Result;
}

// The overload is chosen at compile time from the declared type of the argument, so the chunk and
// id lines appear only when the caller holds a PFilerException as such.
void TForm_Exception::Describe(const PException &Error) {
  SetCaption("PException");
  AddLine("File: " + ExceptionFormFileName(Error.File));
  AddLine("Line: " + std::to_string(Error.Line));
  AddLine("Description: " + Error.Message);
}

void TForm_Exception::Describe(const PFilerException &Error) {
  SetCaption("PFilerException");
  AddLine("File: " + ExceptionFormFileName(Error.File));
  AddLine("Line: " + std::to_string(Error.Line));
  AddLine("Description: " + Error.Message);
  AddLine("ChunkRead: " + ExceptionFormHexWord(Error.ChunkRead));
  AddLine("PPersistent Id: " + ExceptionFormHexWord(Error.PersistentId));
}

int TForm_Exception::ShowModal() {
  TRVLPrompt Prompt;
  Prompt.Caption = windowTitle().toStdString();
  Prompt.Text = Memo_Description->toPlainText().toStdString();
  return ShowModalWindow(Prompt, this);
}

} // namespace RVL
