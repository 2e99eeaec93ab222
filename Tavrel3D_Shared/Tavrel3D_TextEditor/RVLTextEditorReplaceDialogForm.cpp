/*
 * Extends the shared search form with a replacement text, a prompt choice and two confirming
 * buttons. The constructor places its own widgets and the inherited ones in the layouts of the
 * base class, then fills in the history and the stored choices. While the form is open, the search
 * text decides whether the confirming buttons are enabled. On closing, FormClose writes the
 * choices back to the replace options, the same object from which the constructor read them.
 */
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorReplaceDialogForm.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSearchOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace RVL {

TRVLTextEditorReplaceDialogForm::TRVLTextEditorReplaceDialogForm(QWidget *Owner,
                                                                 QsciScintilla *Edit,
                                                                 TRVLTextEditorOptions &Options)
    : TRVLTextEditorSearchChoicesForm(Owner, Edit, Options, *Options.ReplaceOptions(),
                                      "RVLTextEditorReplaceDialogForm") {
  setObjectName(QStringLiteral("TRVLTextEditorReplaceDialogForm"));
  setWindowTitle(tr("Replace Text"));
  setFixedSize(362, 299);
  Label2 = new QLabel(tr("&Replace with:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  ComboBox_ReplaceWith = new QComboBox(this);
  ComboBox_ReplaceWith->setObjectName(QStringLiteral("ComboBox_ReplaceWith"));
  ComboBox_ReplaceWith->setEditable(true);
  ComboBox_ReplaceWith->setInsertPolicy(QComboBox::NoInsert);
  Label2->setBuddy(ComboBox_ReplaceWith);
  auto *ReplaceRow = new QHBoxLayout;
  ReplaceRow->addWidget(Label2);
  ReplaceRow->addWidget(ComboBox_ReplaceWith, 1);
  // Index 1 puts the row second in the main layout, below whatever the base class placed first.
  FMain->insertLayout(1, ReplaceRow);
  CheckBox_Prompt = new QCheckBox(tr("&Prompt on replace"), this);
  CheckBox_Prompt->setObjectName(QStringLiteral("CheckBox_Prompt"));
  FOptionsColumn->addWidget(CheckBox_CaseSensitive);
  FOptionsColumn->addWidget(CheckBox_WholeWords);
  FOptionsColumn->addWidget(CheckBox_RegularExpressions);
  FOptionsColumn->addWidget(CheckBox_Prompt);
  BitBtn_ReplaceAll = new QPushButton(tr("Replace &All"), this);
  BitBtn_ReplaceAll->setObjectName(QStringLiteral("BitBtn_ReplaceAll"));
  BitBtn_ReplaceAll->setAutoDefault(false);
  // Both confirming buttons start disabled; ComboBox_SearchForChange enables them once there is
  // text to search for.
  BitBtn_ReplaceAll->setEnabled(false);
  BitBtn_Replace = new QPushButton(tr("Replace"), this);
  BitBtn_Replace->setObjectName(QStringLiteral("BitBtn_Replace"));
  BitBtn_Replace->setDefault(true);
  BitBtn_Replace->setEnabled(false);
  connect(BitBtn_Replace, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(BitBtn_ReplaceAll, &QPushButton::clicked, this, [this] { done(mrAll); });
  FButtonRow->addWidget(BitBtn_ReplaceAll);
  FButtonRow->addWidget(BitBtn_Replace);
  FButtonRow->addWidget(BitBtn_Cancel);
  FButtonRow->addWidget(BitBtn1);

  std::vector<std::string> History;
  Options.ReplaceOptions()->AssignReplaceListTo(History);
  for (const std::string &Entry : History)
    ComboBox_ReplaceWith->addItem(QString::fromStdString(Entry));
  // Clears the entry that filling the list put into the field. An empty replacement is allowed and
  // deletes the matches.
  ComboBox_ReplaceWith->setEditText(QString());
  CheckBox_Prompt->setChecked(Options.ReplaceOptions()->PromptOnReplace());
  // Comes last because ComboBox_SearchForChange uses both confirming buttons, which must exist
  // before a change of the search text can reach it.
  FillChoices(Edit);
}

QString TRVLTextEditorReplaceDialogForm::GetReplaceWith() const {
  return ComboBox_ReplaceWith->currentText();
}

TSynSearchOptions TRVLTextEditorReplaceDialogForm::GetSearchOptions() const {
  TSynSearchOptions Result = TRVLTextEditorSearchChoicesForm::GetSearchOptions();
  // The flag is added to the base class's set: ssoMatchCase alone, 1, becomes 129 with ssoPrompt.
  if (CheckBox_Prompt->isChecked())
    Result |= ssoPrompt;
  return Result;
}

// Only the search text counts here; the replacement may stay empty.
void TRVLTextEditorReplaceDialogForm::ComboBox_SearchForChange() {
  BitBtn_ReplaceAll->setEnabled(!GetSearchFor().isEmpty());
  BitBtn_Replace->setEnabled(BitBtn_ReplaceAll->isEnabled());
}

void TRVLTextEditorReplaceDialogForm::FormClose(int Result) {
  // Both confirming results store the same things, so the caller must tell one replacement from
  // all by the result code. Any other result leaves the options and both histories as they were.
  if (Result != mrOk && Result != mrAll)
    return;
  TRVLTextEditorReplaceOptions &Replace = *FOptions.ReplaceOptions();
  StoreChoices();
  Replace.SetPromptOnReplace(CheckBox_Prompt->isChecked());
  // Each pair of choices is stored as one flag, read from one button; the opposite choice is
  // stored as false.
  Replace.SetSelectedOnly(RadioButton_SelectedText->isChecked());
  Replace.SetBackwards(RadioButton_Backward->isChecked());
  Replace.SetFromCursor(RadioButton_FromCursor->isChecked());
  Replace.AddSearchString(GetSearchFor().toStdString());
  Replace.AddReplaceString(GetReplaceWith().toStdString());
}

} // namespace RVL
