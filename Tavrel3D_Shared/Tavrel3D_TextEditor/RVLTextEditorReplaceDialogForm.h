#pragma once

#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearchDialogForm.h"

namespace RVL {

// "Replace Text": asks what to replace and with what. Closes with mrOk ("Replace") or mrAll
// ("Replace &All"), which both store the choices and the two history entries.
class TRVLTextEditorReplaceDialogForm : public TRVLTextEditorSearchChoicesForm {
  Q_OBJECT

public:
  TRVLTextEditorReplaceDialogForm(QWidget *Owner, QsciScintilla *Edit,
                                  TRVLTextEditorOptions &Options);
  QString GetReplaceWith() const;
  // Adds ssoPrompt when "Prompt on replace" is checked.
  TSynSearchOptions GetSearchOptions() const override;

protected:
  void FormClose(int Result) override;
  void ComboBox_SearchForChange() override;

private:
  QLabel *Label2;
  QComboBox *ComboBox_ReplaceWith;
  QCheckBox *CheckBox_Prompt;
  QPushButton *BitBtn_Replace;
  QPushButton *BitBtn_ReplaceAll;
};

} // namespace RVL
