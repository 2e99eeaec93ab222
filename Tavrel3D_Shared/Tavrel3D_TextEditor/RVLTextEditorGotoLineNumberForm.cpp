/*
 * Asks for a line number and accepts only one that the editor has. The constructor builds the
 * window and fills the list from the stored history; from then on each change of the text is
 * checked, which switches OK on or off and keeps LineNumber in step. The buttons wired here,
 * Escape and the title bar's close button pass through done, which adds a confirmed number to the
 * history. The options object is held by reference and must outlive the form.
 */
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorGotoLineNumberForm.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSearchOptions.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace RVL {

TRVLTextEditorGotoLineNumberForm::TRVLTextEditorGotoLineNumberForm(
    QWidget *Owner, QsciScintilla *Edit, TRVLTextEditorGoToLineOptions &Options)
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FOptions(Options) {
  if (Edit == nullptr)
    FailPrecondition("Edit != NULL", "RVLTextEditorGotoLineNumberForm", __LINE__);
  setObjectName(QStringLiteral("TRVLTextEditorGotoLineNumberForm"));
  setWindowTitle(tr("Go to Line Number"));
  setFixedSize(285, 77);
  QFont Tahoma = font();
  Tahoma.setFamily(QStringLiteral("Tahoma"));
  setFont(Tahoma);
  // An empty document still counts as one line, so 1 is accepted there.
  FLineCount = Edit->lines();
  Label1 = new QLabel(tr("Enter the line number:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  ComboBox_LineNumber = new QComboBox(this);
  ComboBox_LineNumber->setObjectName(QStringLiteral("ComboBox_LineNumber"));
  ComboBox_LineNumber->setEditable(true);
  ComboBox_LineNumber->setInsertPolicy(QComboBox::NoInsert);
  auto *Bevel = new QFrame(this);
  Bevel->setFrameShape(QFrame::HLine);
  Bevel->setFrameShadow(QFrame::Sunken);
  BitBtn1 = new QPushButton(tr("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn1->setEnabled(false);
  BitBtn2 = new QPushButton(tr("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // With auto-default left on, a focused Cancel button would take the Enter key from OK.
  BitBtn2->setAutoDefault(false);
  BitBtn3 = new QPushButton(tr("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn3->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
  auto *Main = new QVBoxLayout(this);
  auto *Row = new QHBoxLayout;
  Row->addWidget(Label1);
  Row->addWidget(ComboBox_LineNumber, 1);
  Main->addLayout(Row);
  Main->addWidget(Bevel);
  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  Buttons->addWidget(BitBtn1);
  Buttons->addWidget(BitBtn2);
  Buttons->addWidget(BitBtn3);
  Main->addLayout(Buttons);

  std::vector<std::string> History;
  Options.AssignLinesTo(History);
  for (const std::string &Entry : History)
    ComboBox_LineNumber->addItem(QString::fromStdString(Entry));
  // Adding the first item also puts it into the edit field, so the field is cleared; the change
  // handler is connected only afterwards.
  ComboBox_LineNumber->setEditText(QString());
  LineNumber = -1;
  connect(ComboBox_LineNumber, &QComboBox::editTextChanged, this,
          [this] { ComboBox_LineNumberChange(); });
}

void TRVLTextEditorGotoLineNumberForm::ComboBox_LineNumberChange() {
  bool Converted = false;
  const int Number = ComboBox_LineNumber->currentText().toInt(&Converted);
  // With 40 lines, 40 enables OK, while 0, 41 and text that is not a number disable it.
  if (!Converted || Number < 1 || Number > FLineCount) {
    BitBtn1->setEnabled(false);
    LineNumber = -1;
  } else {
    BitBtn1->setEnabled(true);
    LineNumber = Number;
  }
}

// On a result other than mrOk LineNumber keeps its last value: after typing 12 and cancelling it
// is still 12, so the caller must check the result first.
void TRVLTextEditorGotoLineNumberForm::FormClose(int Result) {
  if (Result != mrOk)
    return;
  bool Converted = false;
  LineNumber = ComboBox_LineNumber->currentText().toInt(&Converted);
  if (!Converted)
    LineNumber = -1;
  else if (LineNumber > 0)
    FOptions.AddLine(LineNumber);
}

void TRVLTextEditorGotoLineNumberForm::done(int Result) {
  // Runs before the dialog closes, so that LineNumber and the history are up to date when exec
  // returns.
  FormClose(Result);
  QDialog::done(Result);
}

void TRVLTextEditorGotoLineNumberForm::reject() { done(mrCancel); }

} // namespace RVL
