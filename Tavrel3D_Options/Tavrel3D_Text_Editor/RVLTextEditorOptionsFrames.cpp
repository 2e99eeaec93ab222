/*
 * Builds the three options pages for the script editor and moves values between their controls and
 * the option sets. On the backup and general pages DoEdit fills the controls and DoCommit writes
 * them back. The syntax page works on the live highlighters instead: a changed colour, style or
 * file list goes straight into the highlighter selected. There the highlighter box fills the
 * element box, which in turn fills the colour and style controls, and a small editor previews the
 * result. That editor borrows the highlighter's lexer and has to give it back.
 */
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptionsFrames.h"

#include "Tavrel3D_Controls/RVLStringEdit.h"
#include "Tavrel3D_Options/RVLOptionsColorBox.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSyntaxHighlightingOptions.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "highlighters/RVLSynEdit.h"
#include "highlighters/SynEditHighlighter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QSignalBlocker>

#include <cstdint>

namespace RVL {
namespace {

// The frame becomes the Qt parent and deletes the group, so the raw pointer needs no clean-up. The
// same holds for the controls made by the helpers below.
QGroupBox *EditorFramesGroup(QWidget *Frame, const char *Caption, int Left, int Top, int Width,
                             int Height) {
  auto *Group = new QGroupBox(QString::fromUtf8(Caption), Frame);
  Group->setGeometry(Left, Top, Width, Height);
  return Group;
}

QCheckBox *EditorFramesCheck(QWidget *Parent, const char *Name, const char *Caption, int Left,
                             int Top) {
  auto *Box = new QCheckBox(QString::fromUtf8(Caption), Parent);
  // The object name lets the box be looked up with findChild; it is not shown to the user.
  Box->setObjectName(QString::fromLatin1(Name));
  // Boxes get a fixed 170 by 20 pixels, so two columns at 12 and 186 fit a group 360 wide: the
  // second ends at 356.
  Box->setGeometry(Left, Top, 170, 20);
  return Box;
}

void EditorFramesLabel(QWidget *Parent, const char *Caption, int Left, int Top) {
  auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
  Label->setGeometry(Left, Top, 80, 20);
}

// What the preview shows when there is no highlighter to choose.
const char EditorFramesDesignedText[] =
    "// Persistence of Vision Ray Tracer Scene Description File\n"
    "// Command line: +W320 +H240 +A0.3\n"
    "#include \"colors.inc\"\n"
    "background { color rgb <0.2, 0.3, 0.4> }\n"
    "camera { location <0, 2, -5> look_at <0, 1, 0> }\n"
    "sphere { <0, 1, 0>, 1 pigment { color Red } }\n";

// A fixed set of four characters, independent of the locale, unlike isspace.
bool EditorFramesBlank(char C) { return C == ' ' || C == '\n' || C == '\r' || C == '\t'; }

} // namespace

// --- Backup

TRVLTextEditorBackupOptionsDialogFrame::TRVLTextEditorBackupOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = EditorFramesGroup(this, "Backup", 8, 0, 360, 48);
  CheckBox_Backup = EditorFramesCheck(Group, "CheckBox_Backup", "Create backup files", 12, 20);
}

void TRVLTextEditorBackupOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  // The base class passes any options object; the cast yields null for a wrong type, which the
  // check below then reports.
  FBackupOptions = dynamic_cast<TRVLTextEditorBackupOptions *>(Options);
  if (FBackupOptions == nullptr)
    FailCheck("FBackupOptions != NULL", __FILE__, __LINE__);
  CheckBox_Backup->setChecked(FBackupOptions->CreateBackup());
}

void TRVLTextEditorBackupOptionsDialogFrame::DoCommit() {
  // Does nothing if DoEdit has not yet supplied the options.
  if (FBackupOptions != nullptr)
    FBackupOptions->SetCreateBackup(CheckBox_Backup->isChecked());
}

// --- General

TRVLTextEditorGeneralOptionsDialogFrame::TRVLTextEditorGeneralOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = EditorFramesGroup(this, "Preferences", 8, 0, 360, 160);
  CheckBox_ShowScrollHint =
      EditorFramesCheck(Group, "CheckBox_ShowScrollHint", "Show scroll hint", 12, 20);
  CheckBox_FloatingScrollHint =
      EditorFramesCheck(Group, "CheckBox_FloatingScrollHint", "Floating scroll hint", 12, 42);
  CheckBox_ScrollBeyondEOF =
      EditorFramesCheck(Group, "CheckBox_ScrollBeyondEOF", "Scroll beyond EOF", 12, 64);
  CheckBox_CursorBeyondEOL =
      EditorFramesCheck(Group, "CheckBox_CursorBeyondEOL", "Cursor beyond EOL", 12, 86);
  CheckBox_TabCharacter =
      EditorFramesCheck(Group, "CheckBox_TabCharacter", "Tab character", 12, 108);
  CheckBox_SmartTabs = EditorFramesCheck(Group, "CheckBox_SmartTabs", "Smart tabs", 12, 130);
  CheckBox_ShowLineNumbers =
      EditorFramesCheck(Group, "CheckBox_ShowLineNumbers", "Show line numbers", 186, 20);
  CheckBox_MultiLineTabs =
      EditorFramesCheck(Group, "CheckBox_MultiLineTabs", "Multiline header", 186, 42);
  CheckBox_FindTextAtCursor =
      EditorFramesCheck(Group, "CheckBox_FindTextAtCursor", "Find text at cursor", 186, 64);
  // QCheckBox emits clicked for the user's action but not for setChecked, which is why DoEdit sets
  // the enabled state itself.
  connect(CheckBox_ShowScrollHint, &QCheckBox::clicked, this,
          [this] { CheckBox_ShowScrollHintClick(); });
}

void TRVLTextEditorGeneralOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FGeneralOptions = dynamic_cast<TRVLTextEditorGeneralOptions *>(Options);
  if (FGeneralOptions == nullptr)
    FailCheck("FGeneralOptions != NULL", __FILE__, __LINE__);
  CheckBox_ShowScrollHint->setChecked(FGeneralOptions->ShowScrollHint());
  CheckBox_FloatingScrollHint->setChecked(FGeneralOptions->FloatingScrollHint());
  CheckBox_ScrollBeyondEOF->setChecked(FGeneralOptions->ScrollBeyondEOF());
  CheckBox_CursorBeyondEOL->setChecked(FGeneralOptions->CursorBeyondEOL());
  CheckBox_TabCharacter->setChecked(FGeneralOptions->TabCharacter());
  CheckBox_SmartTabs->setChecked(FGeneralOptions->SmartTabs());
  CheckBox_ShowLineNumbers->setChecked(FGeneralOptions->ShowLineNumbers());
  CheckBox_MultiLineTabs->setChecked(FGeneralOptions->MultiLineTabs());
  // Needed here because the setChecked calls above do not run the click handler. It must follow
  // the line that fills CheckBox_ShowScrollHint.
  CheckBox_FloatingScrollHint->setEnabled(CheckBox_ShowScrollHint->isChecked());
  CheckBox_FindTextAtCursor->setChecked(FGeneralOptions->SearchTextAtCursor());
}

void TRVLTextEditorGeneralOptionsDialogFrame::CheckBox_ShowScrollHintClick() {
  // Only enables or greys the box; its tick is left as it was.
  CheckBox_FloatingScrollHint->setEnabled(CheckBox_ShowScrollHint->isChecked());
}

void TRVLTextEditorGeneralOptionsDialogFrame::DoCommit() {
  if (FGeneralOptions == nullptr)
    return;
  FGeneralOptions->SetShowScrollHint(CheckBox_ShowScrollHint->isChecked());
  // A greyed box is stored too, so switching the scroll hint off does not lose the floating
  // choice.
  FGeneralOptions->SetFloatingScrollHint(CheckBox_FloatingScrollHint->isChecked());
  FGeneralOptions->SetScrollBeyondEOF(CheckBox_ScrollBeyondEOF->isChecked());
  FGeneralOptions->SetCursorBeyondEOL(CheckBox_CursorBeyondEOL->isChecked());
  FGeneralOptions->SetTabCharacter(CheckBox_TabCharacter->isChecked());
  FGeneralOptions->SetSmartTabs(CheckBox_SmartTabs->isChecked());
  FGeneralOptions->SetShowLineNumbers(CheckBox_ShowLineNumbers->isChecked());
  FGeneralOptions->SetMultiLineTabs(CheckBox_MultiLineTabs->isChecked());
  FGeneralOptions->SetSearchTextAtCursor(CheckBox_FindTextAtCursor->isChecked());
}

// --- Syntax highlighting: filter texts

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::Trim(std::string &Text) {
  // Works from the end first: " *.pov \n" becomes " *.pov", and the second loop then removes the
  // leading blank. A text made up only of blanks is left unchanged, not emptied.
  std::size_t End = Text.size();
  while (End > 0 && EditorFramesBlank(Text[End - 1]))
    --End;
  // Only a text that holds something else is trimmed.
  if (End == 0)
    return;
  Text.erase(End);
  std::size_t Start = 0;
  // The loop stops at a non-blank at the latest, since the text is known to hold one.
  while (Start < Text.size() && EditorFramesBlank(Text[Start]))
    ++Start;
  Text.erase(0, Start);
}

std::string
TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::GetFilterExtensions(std::string Filter) {
  // From "POV files (*.pov;*.inc) | *.pov;*.inc" the part after the last bar is taken and trimmed,
  // giving "*.pov;*.inc". A text without a bar counts as extensions throughout, so this also
  // accepts what the user types into the edit box.
  Trim(Filter);
  const std::size_t Bar = Filter.rfind('|');
  std::string Extensions = Bar == std::string::npos ? Filter : Filter.substr(Bar + 1);
  Trim(Extensions);
  // Trailing semicolons are dropped, so "*.pov;;" becomes "*.pov". If there is nothing but
  // semicolons, End reaches 0 and the text stays as it is.
  std::size_t End = Extensions.size();
  while (End > 0 && Extensions[End - 1] == ';')
    --End;
  if (End > 0)
    Extensions.erase(End);
  return Extensions;
}

std::string TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::GetFilterName(std::string Filter) {
  // The counterpart of GetFilterExtensions: "POV files (*.pov) | *.pov" is cut at the bar to "POV
  // files (*.pov)", then at the parenthesis to "POV files ", and trimmed to "POV files". Without a
  // bar the whole text is taken as the name.
  Trim(Filter);
  const std::size_t Bar = Filter.rfind('|');
  std::string Name = Bar == std::string::npos ? Filter : Filter.substr(0, Bar);
  Trim(Name);
  // The first parenthesis counts, so the name ends before any text in brackets.
  const std::size_t Parenthesis = Name.find('(');
  if (Parenthesis != std::string::npos)
    Name.erase(Parenthesis);
  // Trimmed a second time because the cut leaves the blank that stood before the parenthesis.
  Trim(Name);
  return Name;
}

std::string
TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::BuildFilter(const std::string &Name,
                                                                const std::string &Extensions) {
  // "POV files" and "*.pov" give "POV files (*.pov) | *.pov". GetFilterName and
  // GetFilterExtensions take this form apart again, so the bar and the parentheses must stay.
  return Name + " (" + Extensions + ") | " + Extensions;
}

// --- Syntax highlighting: the page

TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::
    TRVLTextEditorSyntaxHighlightingOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Association = EditorFramesGroup(this, "Association", 8, 0, 360, 78);
  EditorFramesLabel(Association, "Highlighter:", 12, 20);
  ComboBox_Highlighter = new QComboBox(Association);
  ComboBox_Highlighter->setObjectName(QStringLiteral("ComboBox_Highlighter"));
  ComboBox_Highlighter->setGeometry(96, 18, 250, 22);
  EditorFramesLabel(Association, "Files:", 12, 48);
  RVLStringEdit_Extensions = new TRVLStringEdit(Association);
  RVLStringEdit_Extensions->setObjectName(QStringLiteral("RVLStringEdit_Extensions"));
  RVLStringEdit_Extensions->setGeometry(96, 46, 250, 22);

  QGroupBox *Colors = EditorFramesGroup(this, "Colors", 8, 82, 360, 150);
  EditorFramesLabel(Colors, "Element:", 12, 20);
  ComboBox_Elements = new QComboBox(Colors);
  ComboBox_Elements->setObjectName(QStringLiteral("ComboBox_Elements"));
  ComboBox_Elements->setGeometry(96, 18, 250, 22);
  QGroupBox *Attributes = EditorFramesGroup(Colors, "Text attributes", 8, 46, 110, 96);
  CheckBox_Bold = EditorFramesCheck(Attributes, "CheckBox_Bold", "Bold", 10, 20);
  CheckBox_Italic = EditorFramesCheck(Attributes, "CheckBox_Italic", "Italic", 10, 44);
  CheckBox_Underline = EditorFramesCheck(Attributes, "CheckBox_Underline", "Underline", 10, 68);
  // The helper's width of 170 would run out of this group, which is 110 wide; 10 + 95 ends at 105.
  for (QCheckBox *Box : {CheckBox_Bold, CheckBox_Italic, CheckBox_Underline})
    Box->setFixedWidth(95);
  QGroupBox *TextColor = EditorFramesGroup(Colors, "Text color:", 124, 46, 228, 96);
  EditorFramesLabel(TextColor, "Foreground:", 8, 22);
  EditorFramesLabel(TextColor, "Background:", 8, 56);
  // Both colour boxes offer the same choices, including "none" and "default" besides real colours.
  const int Style = TRVLOptionsColorBox::cbStandardColors | TRVLOptionsColorBox::cbExtendedColors |
                    TRVLOptionsColorBox::cbSystemColors | TRVLOptionsColorBox::cbIncludeNone |
                    TRVLOptionsColorBox::cbIncludeDefault;
  ColorBox_Foreground = new TRVLOptionsColorBox(TextColor, Style);
  ColorBox_Foreground->setObjectName(QStringLiteral("ColorBox_Foreground"));
  ColorBox_Foreground->setGeometry(88, 20, 132, 24);
  // The default entry needs a colour to show: the palette's text colour here, and its base colour
  // for the background box.
  ColorBox_Foreground->SetDefaultSwatch(QApplication::palette().color(QPalette::Text));
  ColorBox_Background = new TRVLOptionsColorBox(TextColor, Style);
  ColorBox_Background->setObjectName(QStringLiteral("ColorBox_Background"));
  ColorBox_Background->setGeometry(88, 54, 132, 24);
  ColorBox_Background->SetDefaultSwatch(QApplication::palette().color(QPalette::Base));

  SynEdit1 = new TRVLSynEdit(this);
  SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
  SynEdit1->setGeometry(8, 238, 360, 130);
  QFont Font(QStringLiteral("Courier New"));
  // Asks Qt for another typewriter font where Courier New is not installed.
  Font.setStyleHint(QFont::TypeWriter);
  Font.setPixelSize(13);
  SynEdit1->setFont(Font);
  // QScintilla gives margin 1 a width for symbols by default; the preview has no use for it.
  SynEdit1->setMarginWidth(1, 0);
  SynEdit1->setText(QString::fromLatin1(EditorFramesDesignedText));

  // The signals are connected after the controls exist and the sample text is set, so building the
  // page runs none of these handlers.
  connect(ComboBox_Highlighter, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int) { ComboBox_HighlighterChange(); });
  connect(ComboBox_Elements, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int) { ComboBox_ElementsChange(); });
  RVLStringEdit_Extensions->OnChanged = [this](QObject *) { RVLStringEdit_ExtensionsChanged(); };
  ColorBox_Foreground->OnChange = [this] { ColorBox_ForegroundChange(); };
  ColorBox_Background->OnChange = [this] { ColorBox_BackgroundChange(); };
  // As on the general page, clicked leaves out setChecked, so showing an element's style does not
  // write it back.
  connect(CheckBox_Bold, &QCheckBox::clicked, this, [this] { CheckBox_BoldClick(); });
  connect(CheckBox_Italic, &QCheckBox::clicked, this, [this] { CheckBox_ItalicClick(); });
  connect(CheckBox_Underline, &QCheckBox::clicked, this, [this] { CheckBox_UnderlineClick(); });
}

TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::
    ~TRVLTextEditorSyntaxHighlightingOptionsDialogFrame() {
  // The highlighters are not owned by the page, so the borrowed one must be released. This runs
  // before the QWidget base destroys the child controls, while SynEdit1 still exists.
  SetPreviewHighlighter(nullptr);
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::SetPreviewHighlighter(
    TSynCustomHighlighter *Highlighter) {
  // Choosing the same highlighter again keeps the lexer and the remembered editor as they are.
  if (Highlighter == FPreviewHighlighter)
    return;
  if (FPreviewHighlighter != nullptr) {
    // A QScintilla lexer styles one editor: the one it styled before the preview took it gets
    // it back.
    SynEdit1->setLexer(nullptr);
    // A highlighter that had no editor before the preview is simply left detached.
    if (FPreviewHighlighterEditor != nullptr)
      FPreviewHighlighter->setEditor(FPreviewHighlighterEditor);
  }
  FPreviewHighlighter = Highlighter;
  // Must be read before setLexer below: that call attaches the lexer to SynEdit1, and editor()
  // would then return the preview instead of the former editor.
  FPreviewHighlighterEditor = Highlighter != nullptr ? Highlighter->editor() : nullptr;
  if (Highlighter != nullptr)
    SynEdit1->setLexer(Highlighter);
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FOptions = dynamic_cast<TRVLTextEditorSyntaxHighlightingOptions *>(Options);
  if (FOptions == nullptr)
    FailCheck("FOptions != NULL", __FILE__, __LINE__);
  // GetHighlighters appends to the list, so without clearing it a second DoEdit would show the
  // members twice.
  FHighlighters.clear();
  FAttributes.clear();
  if (FOptions->Highlighters() != nullptr)
    FOptions->Highlighters()->GetHighlighters(FHighlighters);
  {
    // Adding the first item to an empty combo box selects it and emits currentIndexChanged;
    // blocking keeps the handler from running on a half-filled box.
    const QSignalBlocker Blocker(ComboBox_Highlighter);
    ComboBox_Highlighter->clear();
    for (TSynCustomHighlighter *Highlighter : FHighlighters)
      ComboBox_Highlighter->addItem(Highlighter->GetLanguageName());
    ComboBox_Highlighter->setCurrentIndex(-1);
  }
  if (!FHighlighters.empty()) {
    {
      // The selection is made silently and the handler is then called by hand, so it runs once
      // whether or not the index changed.
      const QSignalBlocker Blocker(ComboBox_Highlighter);
      ComboBox_Highlighter->setCurrentIndex(0);
    }
    ComboBox_HighlighterChange();
    setEnabled(true);
  } else {
    // With no highlighters the whole page is greyed out, as there is nothing to edit.
    setEnabled(false);
  }
  ComboBox_ElementsChange();
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::ComboBox_HighlighterChange() {
  {
    // Elements are cleared and refilled with signals off, since the element handler would
    // otherwise look up FAttributes while the two lists differ. The block's end lifts this before
    // the handler is called below.
    const QSignalBlocker Blocker(ComboBox_Elements);
    ComboBox_Elements->clear();
    ComboBox_Elements->setCurrentIndex(-1);
    const int Index = ComboBox_Highlighter->currentIndex();
    if (Index < 0) {
      SetPreviewHighlighter(nullptr);
      SynEdit1->setText(QString());
    } else {
      if (!(Index < static_cast<int>(FHighlighters.size())))
        FailCheck("ComboBox_Highlighter->ItemIndex < (int)FHighlighters.size()", __FILE__,
                  __LINE__);
      TSynCustomHighlighter *Highlighter = FHighlighters[static_cast<std::size_t>(Index)];
      // FAttributes and the element box are rebuilt together and in the same order, so an index in
      // the box is also an index in the vector.
      FAttributes.clear();
      // Only the extensions are shown for editing; the filter's name is kept in the highlighter
      // and put back when the text changes.
      RVLStringEdit_Extensions->SetValue(
          QString::fromStdString(GetFilterExtensions(Highlighter->Filter().toStdString())));
      SetPreviewHighlighter(Highlighter);
      SynEdit1->setText(Highlighter->SampleSource());
      for (int I = 0; I < Highlighter->AttrCount(); ++I) {
        FAttributes.push_back(Highlighter->Attribute(I));
        ComboBox_Elements->addItem(QString::fromStdString(Highlighter->Attribute(I)->Name()));
      }
      // A highlighter without attributes leaves the box with no selection, and
      // ComboBox_ElementsChange then returns at once.
      if (!FAttributes.empty())
        ComboBox_Elements->setCurrentIndex(0);
    }
  }
  // Called by hand because the signals were blocked; it brings the colour and style controls in
  // line with the new element.
  ComboBox_ElementsChange();
}

TSynHighlighterAttributes *
TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::GetSelectedAttributes() const {
  // Callers must have checked that options are set. A missing or out-of-range selection is
  // reported by the checks below instead of being turned into null.
  if (FOptions == nullptr)
    FailCheck("FOptions != NULL", __FILE__, __LINE__);
  const int Index = ComboBox_Elements->currentIndex();
  if (!(Index >= 0))
    FailCheck("ComboBox_Elements->ItemIndex >= 0", __FILE__, __LINE__);
  if (!(Index < static_cast<int>(FAttributes.size())))
    FailCheck("ComboBox_Elements->ItemIndex < (int)FAttributes.size()", __FILE__, __LINE__);
  return FAttributes[static_cast<std::size_t>(Index)];
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::ComboBox_ElementsChange() {
  const int Index = ComboBox_Elements->currentIndex();
  // An empty selection is normal while the page has nothing to show, so it ends quietly here and
  // does not reach the checks.
  if (FOptions == nullptr || Index < 0)
    return;
  if (!(Index < static_cast<int>(FAttributes.size())))
    FailCheck("ComboBox_Elements->ItemIndex < (int) FAttributes.size()", __FILE__, __LINE__);
  TSynHighlighterAttributes *MyAttributes = GetSelectedAttributes();
  if (MyAttributes == nullptr)
    FailCheck("MyAttributes != NULL", __FILE__, __LINE__);
  // Setting the boxes fires nothing, so the element shown before keeps its colours.
  ColorBox_Background->SetSelected(static_cast<TColor>(MyAttributes->Background()));
  ColorBox_Foreground->SetSelected(static_cast<TColor>(MyAttributes->Foreground()));
  // Style is a set of bits, so the three boxes are tested one by one and may be ticked together.
  CheckBox_Bold->setChecked((MyAttributes->Style() & fsBold) != 0);
  CheckBox_Italic->setChecked((MyAttributes->Style() & fsItalic) != 0);
  CheckBox_Underline->setChecked((MyAttributes->Style() & fsUnderline) != 0);
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::ColorBox_ForegroundChange() {
  // Nothing is written while Editing() holds, so filling the controls is not taken for a user's
  // change.
  if (FOptions == nullptr || Editing())
    return;
  TSynHighlighterAttributes *Attributes = GetSelectedAttributes();
  if (Attributes == nullptr)
    FailCheck("Attributes != NULL", __FILE__, __LINE__);
  // Goes directly to the highlighter's attribute and does not wait for a commit.
  Attributes->SetForeground(static_cast<std::uint32_t>(ColorBox_Foreground->Selected()));
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::ColorBox_BackgroundChange() {
  if (FOptions == nullptr || Editing())
    return;
  TSynHighlighterAttributes *Attributes = GetSelectedAttributes();
  if (Attributes == nullptr)
    FailCheck("Attributes != NULL", __FILE__, __LINE__);
  Attributes->SetBackground(static_cast<std::uint32_t>(ColorBox_Background->Selected()));
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::ApplyStyle(int Member, bool On) {
  // The same guard as for the colours; the three style handlers rely on it and have none of their
  // own.
  if (FOptions == nullptr || Editing())
    return;
  TSynHighlighterAttributes *Attributes = GetSelectedAttributes();
  if (Attributes == nullptr)
    FailCheck("Attributes != NULL", __FILE__, __LINE__);
  // The other members, strike-out among them, stay.
  const int Style = On ? (Attributes->Style() | Member) : (Attributes->Style() & ~Member);
  Attributes->SetStyle(Style);
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::CheckBox_BoldClick() {
  // By the time clicked arrives the box already has its new state, so isChecked is the value to
  // apply.
  ApplyStyle(fsBold, CheckBox_Bold->isChecked());
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::CheckBox_ItalicClick() {
  ApplyStyle(fsItalic, CheckBox_Italic->isChecked());
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::CheckBox_UnderlineClick() {
  ApplyStyle(fsUnderline, CheckBox_Underline->isChecked());
}

void TRVLTextEditorSyntaxHighlightingOptionsDialogFrame::RVLStringEdit_ExtensionsChanged() {
  const int Index = ComboBox_Highlighter->currentIndex();
  // There is no highlighter to receive the text.
  if (Index < 0)
    return;
  if (!(Index < static_cast<int>(FHighlighters.size())))
    FailCheck("ComboBox_Highlighter->ItemIndex < (int)FHighlighters.size()", __FILE__, __LINE__);
  TSynCustomHighlighter *Highlighter = FHighlighters[static_cast<std::size_t>(Index)];
  // Cleans the typed text: "*.pov;*.inc; " loses its trailing blank and semicolon and becomes
  // "*.pov;*.inc".
  const std::string Extensions =
      GetFilterExtensions(RVLStringEdit_Extensions->Value().toStdString());
  // Shows the cleaned text in the box, so that it matches what goes into the filter.
  RVLStringEdit_Extensions->SetValue(QString::fromStdString(Extensions));
  // The name is taken from the present filter and joined to the new extensions: "POV files (*.pov)
  // | *.pov" with "*.pov;*.inc" becomes "POV files (*.pov;*.inc) | *.pov;*.inc". SelectHighlighter
  // searches this same filter, so the change affects which highlighter a file gets from then on.
  Highlighter->SetFilter(QString::fromStdString(
      BuildFilter(GetFilterName(Highlighter->Filter().toStdString()), Extensions)));
}

} // namespace RVL
