/*
 * Builds the dialog for a text search and moves its settings between the controls and a stored
 * choices object. The base constructor makes the shared controls but leaves the check boxes
 * unplaced. A derived constructor places them, makes its own buttons and only then calls
 * FillChoices, which already triggers the derived change handler. Every close goes through done,
 * which hands the modal result to FormClose before Qt hides the dialog, so the derived form can
 * store its choices on mrOk and leave them alone otherwise.
 */
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearchDialogForm.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSearchOptions.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace RVL {

namespace {

// T needs a constructor taking a text and a parent. The object name is the key by which findChild
// reaches the widget, so renaming one breaks such lookups.
template <class T> T *MakeNamed(QWidget *Parent, const char *Name, const QString &Caption) {
  T *Widget = new T(Caption, Parent);
  Widget->setObjectName(QString::fromLatin1(Name));
  return Widget;
}

// Adding an item to the layout also makes the group its parent. For radio buttons this matters: Qt
// makes them exclusive among siblings, so each group gets its own independent choice.
QGroupBox *SearchGroup(QWidget *Parent, const char *Name, const QString &Caption,
                       std::initializer_list<QWidget *> Items) {
  auto *Group = MakeNamed<QGroupBox>(Parent, Name, Caption);
  auto *Layout = new QVBoxLayout(Group);
  for (QWidget *Item : Items)
    Layout->addWidget(Item);
  return Group;
}

} // namespace

TRVLTextEditorSearchChoicesForm::TRVLTextEditorSearchChoicesForm(
    QWidget *Owner, QsciScintilla *Edit, TRVLTextEditorOptions &Options,
    TRVLTextEditorSearchChoices &Choices, const char *Unit)
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FOptions(Options), FChoices(Choices) {
  // Edit is not kept; it is checked here because FillChoices later dereferences it. Unit carries
  // the derived form's name into the failure message.
  if (Edit == nullptr)
    FailPrecondition("Edit != NULL", Unit, __LINE__);
  Label1 = MakeNamed<QLabel>(this, "Label1", tr("&Search for:"));
  // QComboBox has no constructor taking a caption, so MakeNamed cannot make it.
  ComboBox_SearchFor = new QComboBox(this);
  ComboBox_SearchFor->setObjectName(QStringLiteral("ComboBox_SearchFor"));
  ComboBox_SearchFor->setEditable(true);
  // Enter must not add the typed text to the list; the history grows only through AddSearchString
  // when the form closes with mrOk.
  ComboBox_SearchFor->setInsertPolicy(QComboBox::NoInsert);
  Label1->setBuddy(ComboBox_SearchFor);
  CheckBox_WholeWords = MakeNamed<QCheckBox>(this, "CheckBox_WholeWords", tr("&Whole words only"));
  CheckBox_RegularExpressions =
      MakeNamed<QCheckBox>(this, "CheckBox_RegularExpressions", tr("Regular e&xpressions"));
  CheckBox_CaseSensitive =
      MakeNamed<QCheckBox>(this, "CheckBox_CaseSensitive", tr("&Case sensitive"));
  RadioButton_Forward = MakeNamed<QRadioButton>(this, "RadioButton_Forward", tr("&Forward"));
  RadioButton_Backward = MakeNamed<QRadioButton>(this, "RadioButton_Backward", tr("&Backward"));
  RadioButton_Global = MakeNamed<QRadioButton>(this, "RadioButton_Global", tr("&Global"));
  RadioButton_SelectedText =
      MakeNamed<QRadioButton>(this, "RadioButton_SelectedText", tr("S&elected text"));
  RadioButton_FromCursor =
      MakeNamed<QRadioButton>(this, "RadioButton_FromCursor", tr("Fro&m cursor"));
  RadioButton_EntireScope =
      MakeNamed<QRadioButton>(this, "RadioButton_EntireScope", tr("E&ntire scope"));
  // Left empty on purpose: each derived form adds the option check boxes through FOptionsColumn in
  // its own order.
  GroupBox1 = SearchGroup(this, "GroupBox1", tr("Options"), {});
  GroupBox_Direction = SearchGroup(this, "GroupBox_Direction", tr("Direction"),
                                   {RadioButton_Forward, RadioButton_Backward});
  GroupBox_Scope = SearchGroup(this, "GroupBox_Scope", tr("Scope"),
                               {RadioButton_Global, RadioButton_SelectedText});
  GroupBox_Origin = SearchGroup(this, "GroupBox_Origin", tr("Origin"),
                                {RadioButton_FromCursor, RadioButton_EntireScope});
  // The defaults must follow the grouping. Before it, all six radio buttons share the dialog as
  // parent, and checking one would uncheck the others.
  RadioButton_Forward->setChecked(true);
  RadioButton_Global->setChecked(true);
  RadioButton_FromCursor->setChecked(true);
  // The cast holds because SearchGroup gives each group a QVBoxLayout.
  FOptionsColumn = static_cast<QVBoxLayout *>(GroupBox1->layout());
  BitBtn_Cancel = MakeNamed<QPushButton>(this, "BitBtn_Cancel", tr("Cancel"));
  BitBtn1 = MakeNamed<QPushButton>(this, "BitBtn1", tr("&Help"));
  // Push buttons in a dialog are auto-default unless told otherwise; switched off, these two do
  // not take over Enter when they get the focus.
  BitBtn_Cancel->setAutoDefault(false);
  BitBtn1->setAutoDefault(false);
  connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  FMain = new QVBoxLayout(this);
  auto *SearchRow = new QHBoxLayout;
  SearchRow->addWidget(Label1);
  SearchRow->addWidget(ComboBox_SearchFor, 1);
  FMain->addLayout(SearchRow);
  auto *Groups = new QHBoxLayout;
  auto *Left = new QVBoxLayout;
  Left->addWidget(GroupBox1);
  Left->addWidget(GroupBox_Scope);
  auto *Right = new QVBoxLayout;
  Right->addWidget(GroupBox_Direction);
  Right->addWidget(GroupBox_Origin);
  Groups->addLayout(Left);
  Groups->addLayout(Right);
  FMain->addLayout(Groups);
  FButtonRow = new QHBoxLayout;
  FButtonRow->addStretch(1);
  FMain->addLayout(FButtonRow);
  // The handler is pure virtual here, so nothing may change the text until the derived constructor
  // is running.
  connect(ComboBox_SearchFor, &QComboBox::editTextChanged, this,
          [this] { ComboBox_SearchForChange(); });
}

// Call it from the derived constructor once the widgets used by its ComboBox_SearchForChange
// exist, since changing the text calls that handler at once.
void TRVLTextEditorSearchChoicesForm::FillChoices(QsciScintilla *Edit) {
  std::vector<std::string> History;
  FChoices.AssignSearchListTo(History);
  for (const std::string &Entry : History)
    ComboBox_SearchFor->addItem(QString::fromStdString(Entry));
  const bool HasSelection = Edit->hasSelectedText();
  // Adding the first entry to an empty combo box makes it current and copies it into the edit
  // field. Clearing the field lets the form start without text even when there is a history.
  ComboBox_SearchFor->setEditText(QString());
  if (FOptions.GeneralOptions()->SearchTextAtCursor() && HasSelection)
    ComboBox_SearchFor->setEditText(Edit->selectedText());
  CheckBox_CaseSensitive->setChecked(FChoices.MatchCase());
  CheckBox_WholeWords->setChecked(FChoices.WholeWordsOnly());
  CheckBox_RegularExpressions->setChecked(FChoices.RegularExpressions());
  // A stored selected-only choice counts only while there is a selection; otherwise the form
  // starts with the global scope.
  if (HasSelection && FChoices.SelectedOnly())
    RadioButton_SelectedText->setChecked(true);
  else
    RadioButton_Global->setChecked(true);
  if (FChoices.Backwards())
    RadioButton_Backward->setChecked(true);
  else
    RadioButton_Forward->setChecked(true);
  if (FChoices.FromCursor())
    RadioButton_FromCursor->setChecked(true);
  else
    RadioButton_EntireScope->setChecked(true);
  // The change signal stays silent when the text was empty and remains so, for example with no
  // history and no selection, so the button state is set here explicitly.
  ComboBox_SearchForChange();
}

QString TRVLTextEditorSearchChoicesForm::GetSearchFor() const {
  return ComboBox_SearchFor->currentText();
}

// Forward, global and from cursor are the zero state and have no bit. Case sensitive, backward and
// entire scope give ssoMatchCase | ssoBackwards | ssoEntireScope. The regular expression box has
// no bit either; StoreChoices passes it on.
TSynSearchOptions TRVLTextEditorSearchChoicesForm::GetSearchOptions() const {
  TSynSearchOptions Result = 0;
  if (CheckBox_CaseSensitive->isChecked())
    Result |= ssoMatchCase;
  if (CheckBox_WholeWords->isChecked())
    Result |= ssoWholeWord;
  if (RadioButton_SelectedText->isChecked())
    Result |= ssoSelectedOnly;
  if (RadioButton_Backward->isChecked())
    Result |= ssoBackwards;
  if (RadioButton_EntireScope->isChecked())
    Result |= ssoEntireScope;
  return Result;
}

// Covers just the three check boxes; the find form's FormClose adds direction, scope, origin and
// the search text.
void TRVLTextEditorSearchChoicesForm::StoreChoices() {
  FChoices.SetMatchCase(CheckBox_CaseSensitive->isChecked());
  FChoices.SetWholeWordsOnly(CheckBox_WholeWords->isChecked());
  FChoices.SetRegularExpressions(CheckBox_RegularExpressions->isChecked());
}

void TRVLTextEditorSearchChoicesForm::done(int Result) {
  // Runs first, so the choices are stored by the time QDialog::done ends a modal exec and its
  // caller reads them.
  FormClose(Result);
  QDialog::done(Result);
}

// Qt calls this for Escape and for closing the window. Going through done gives both the same
// mrCancel as the Cancel button.
void TRVLTextEditorSearchChoicesForm::reject() { done(mrCancel); }

void TRVLTextEditorSearchChoicesForm::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // Waits for the event loop, so the focus is set after the show event has been handled. With this
  // as context, the call is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TRVLTextEditorSearchChoicesForm::FormActivate() { ComboBox_SearchFor->setFocus(); }

// --- Find Text

TRVLTextEditorSearchDialogForm::TRVLTextEditorSearchDialogForm(QWidget *Owner, QsciScintilla *Edit,
                                                               TRVLTextEditorOptions &Options)
    : TRVLTextEditorSearchChoicesForm(Owner, Edit, Options, *Options.SearchOptions(),
                                      "RVLTextEditorSearchDialogForm") {
  setObjectName(QStringLiteral("TRVLTextEditorSearchDialogForm"));
  setWindowTitle(tr("Find Text"));
  setFixedSize(357, 248);
  FOptionsColumn->addWidget(CheckBox_WholeWords);
  FOptionsColumn->addWidget(CheckBox_RegularExpressions);
  FOptionsColumn->addWidget(CheckBox_CaseSensitive);
  // Must exist before FillChoices below, whose text changes reach ComboBox_SearchForChange and
  // dereference this button.
  BitBtn_Search = MakeNamed<QPushButton>(this, "BitBtn_Search", tr("Search"));
  BitBtn_Search->setDefault(true);
  BitBtn_Search->setEnabled(false);
  connect(BitBtn_Search, &QPushButton::clicked, this, [this] { done(mrOk); });
  FButtonRow->addWidget(BitBtn_Search);
  FButtonRow->addWidget(BitBtn_Cancel);
  FButtonRow->addWidget(BitBtn1);
  FillChoices(Edit);
}

void TRVLTextEditorSearchDialogForm::ComboBox_SearchForChange() {
  // The text is not trimmed, so a single space is enough to enable the button.
  BitBtn_Search->setEnabled(!GetSearchFor().isEmpty());
}

void TRVLTextEditorSearchDialogForm::FormClose(int Result) {
  if (Result != mrOk)
    return;
  StoreChoices();
  // This overwrites the stored value even if it was not shown: with selected-only stored but no
  // selection, FillChoices checks Global, and OK then stores false.
  FChoices.SetSelectedOnly(RadioButton_SelectedText->isChecked());
  FChoices.SetBackwards(RadioButton_Backward->isChecked());
  // Stored as the opposite of the ssoEntireScope bit that GetSearchOptions reports for the same
  // pair of buttons.
  FChoices.SetFromCursor(RadioButton_FromCursor->isChecked());
  FChoices.AddSearchString(GetSearchFor().toStdString());
}

} // namespace RVL
