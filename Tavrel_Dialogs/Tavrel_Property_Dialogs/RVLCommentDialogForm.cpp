/*
 * Edits a comment object's text lines and export flag in a Scintilla editor, leaving the object
 * untouched until the form closes with OK. Edit binds the object and loads the controls; FormClose
 * first captures the old state in a command, pushes it, then writes the controls back. The
 * command's Restore trades its stored state for the object's, so calling it again reverses the
 * previous call.
 */
#include "RVLCommentDialogForm.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "highlighters/RVLEditorLines.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RVL {

TRVLCommentDialogForm::TRVLCommand::TRVLCommand(PComment *AComment) : Comment(AComment) {
  RVL_CHECK_TEXT(Comment != nullptr, "Comment != NULL");
  Strings = Comment->Strings();
  Export = Comment->Export();
}

TRVLCommentDialogForm::TRVLCommand::~TRVLCommand() = default;

// After the swap the command holds what the object had just before, ready for the opposite step.
void TRVLCommentDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Comment != nullptr, "Comment != NULL");
  Comment->Strings().swap(Strings);
  PopupSwapValue(*Comment, Export, &PComment::Export, &PComment::SetExport);
}

TRVLCommentDialogForm::TRVLCommentDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLPropertyPopupForm(Dialog) {
  setObjectName(QStringLiteral("RVLCommentDialogForm"));
  setWindowTitle(QStringLiteral("Comments"));
  SynEdit1 = new QsciScintilla(this);
  SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
  SynEdit1->setUtf8(true);
  // Typed line ends are then a bare newline, the same separator SetComment joins with.
  SynEdit1->setEolMode(QsciScintilla::EolUnix);
  SynEdit1->setAutoIndent(true);
  SynEdit1->setIndentationsUseTabs(false);
  SynEdit1->setTabIndents(true);
  SynEdit1->setBackspaceUnindents(true);
  SynEdit1->setMarginWidth(1, 0);
  CheckBox1 = NewCheckBox("CheckBox1", QStringLiteral("Export These Comments With the Scene"));
  auto *Bottom = new QHBoxLayout;
  Bottom->addWidget(CheckBox1);
  Bottom->addStretch(1);
  Bottom->addWidget(MakeButtons(TButtons::OkHelpCancel));
  auto *Layout = new QVBoxLayout(this);
  Layout->addWidget(SynEdit1, 1);
  Layout->addLayout(Bottom);
  setSizeGripEnabled(true);
  // Never so narrow that the check box's caption and the buttons run into each other.
  setMinimumSize(Layout->minimumSize().expandedTo(QSize(400, 250)));
  resize(Layout->sizeHint().expandedTo(QSize(422, 304)));
}

TRVLCommentDialogForm::~TRVLCommentDialogForm() = default;

// An object of another type casts to null, which the check in SetComment reports.
void TRVLCommentDialogForm::Edit(PPersistent *APersistent) {
  RVL_CHECK_TEXT(FComment == nullptr, "FComment == NULL");
  FComment = dynamic_cast<PComment *>(APersistent);
  SetComment();
}

void TRVLCommentDialogForm::SetComment() {
  RVL_CHECK_TEXT(FComment != nullptr, "FComment != NULL");
  QStringList Lines;
  for (const std::string &Line : FComment->Strings())
    Lines << QString::fromStdString(Line);
  SynEdit1->setText(Lines.join(QLatin1Char('\n')));
  CheckBox1->setChecked(FComment->Export());
}

std::vector<std::string> TRVLCommentDialogForm::EditorLines() const {
  std::vector<std::string> Lines;
  for (const QString &Line : EditorTextLines(SynEdit1->text()))
    Lines.push_back(Line.toStdString());
  return Lines;
}

// Focus moves to the editor after the base class has handled the show, so typing can start at
// once.
void TRVLCommentDialogForm::showEvent(QShowEvent *Event) {
  TRVLPropertyPopupForm::showEvent(Event);
  SynEdit1->setFocus();
}

void TRVLCommentDialogForm::FormClose(int ModalResult) {
  RVL_CHECK_TEXT(FComment != nullptr, "FComment != NULL");
  if (ModalResult != mrOk)
    return;
  // The command must be built before the assignments below: its constructor copies the object's
  // current lines and flag, which would otherwise already be the new ones.
  auto *Command = new TRVLCommand(FComment);
  Command->SetDescription("Edit comments object " +
                          FComment->Parent()->Interface().TopLevelCaption());
  PushCommand(Command);
  FComment->Strings() = EditorLines();
  FComment->SetExport(CheckBox1->isChecked());
}

} // namespace RVL
