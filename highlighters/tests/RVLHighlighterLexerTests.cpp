/*
 * Checks the highlighters in live QScintilla editors, then the set that chooses, stores and copies
 * them, then the general editor options. The lexer tests put text in a TLexedEditor, force it to
 * be styled and compare a string of digits, one per byte, with the token kinds expected. The
 * digits stand for 0 comment, 1 text, 2 key, 4 number, 5 space, 6 string, 7 symbol and 8 scope.
 * The store test saves one TStandardSet, reads the raw bytes under SetKey and loads them into a
 * second set.
 */
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorAssign.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "highlighters/SynHighlighterIni.h"
#include "highlighters/SynHighlighterPov.h"
#include "highlighters/SynHighlighterPovNumExpression.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace RVL;

namespace {

// An editor with the lexer, styled to its end.
class TLexedEditor {
public:
  // The editor only refers to the lexer, which must outlive it: the tests declare the lexer first,
  // so it is destroyed last.
  explicit TLexedEditor(TSynCustomHighlighter *Lexer) {
    Editor.setLexer(Lexer);
    Editor.resize(400, 300);
  }
  void SetText(const char *Text) {
    Editor.setText(QString::fromLatin1(Text));
    Colourise();
  }
  // Styles from the start to the end (-1) at once; without it, text that is never painted could
  // stay unstyled.
  void Colourise() { Editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l); }
  int StyleAt(long Position) const {
    return static_cast<int>(Editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                                 static_cast<unsigned long>(Position)));
  }
  // The style of every byte of a line.
  std::string Styles(int Line) const {
    const long From = Editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                           static_cast<unsigned long>(Line));
    const long To = Editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                         static_cast<unsigned long>(Line));
    std::string Result;
    for (long P = From; P < To; ++P)
      Result += static_cast<char>('0' + StyleAt(P));
    return Result;
  }
  std::uint32_t LineState(int Line) const {
    return static_cast<std::uint32_t>(Editor.SendScintilla(QsciScintillaBase::SCI_GETLINESTATE,
                                                           static_cast<unsigned long>(Line)));
  }
  QsciScintilla Editor;
};

} // namespace

// Style bytes are the token kinds; each line keeps the state at its end.
TEST(PovLexer, StylesEachByteWithItsTokenKindAndKeepsLineStates) {
  TSynPovSyn Lexer;
  TLexedEditor Edit(&Lexer);
  Edit.SetText("sphere { x /* a\n/* b */ c\n*/ 1 \"s\n\" ;\n");
  EXPECT_EQ("222222585250000", Edit.Styles(0));
  EXPECT_EQ("000000000", Edit.Styles(1));
  EXPECT_EQ("0054566", Edit.Styles(2));
  EXPECT_EQ("651", Edit.Styles(3));
  EXPECT_EQ(0x10001u, Edit.LineState(0));
  EXPECT_EQ(0x10001u, Edit.LineState(1));
  EXPECT_EQ(std::uint32_t(trString), Edit.LineState(2));
  EXPECT_EQ(0u, Edit.LineState(3));
  // Line breaks are white space.
  EXPECT_EQ(5, Edit.StyleAt(15));
}

// Typing "/*" at the start of the first line turns everything after it into comment; deleting
// it brings the old styles back.
TEST(PovLexer, OpeningACommentRestylesToTheEndAndDeletingItRestores) {
  TSynPovSyn Lexer;
  TLexedEditor Edit(&Lexer);
  std::string Text;
  for (int Line = 0; Line < 200; ++Line)
    Text += "sphere { <0, 1, 2>, 3 }\n";
  Edit.SetText(Text.c_str());
  const std::string Before = Edit.Styles(150);
  EXPECT_EQ('2', Before[0]);
  Edit.Editor.setCursorPosition(0, 0);
  QTest::keyClicks(&Edit.Editor, "/*");
  Edit.Colourise();
  EXPECT_EQ(std::string(Before.size(), '0'), Edit.Styles(150));
  EXPECT_EQ(std::string(25, '0'), Edit.Styles(0));
  EXPECT_EQ(0x10001u, Edit.LineState(199));
  QTest::keyClick(&Edit.Editor, Qt::Key_Backspace);
  QTest::keyClick(&Edit.Editor, Qt::Key_Backspace);
  Edit.Colourise();
  EXPECT_EQ(Before, Edit.Styles(150));
  EXPECT_EQ(Before, Edit.Styles(0));
  EXPECT_EQ(0u, Edit.LineState(199));
}

// The attributes as the constructors make them, in stored order, with colours drawn as the
// numbers say: plain colours, the window colour, and none in the lexer's own colours.
TEST(PovLexer, AttributesKeepTheirNamesColoursAndStyles) {
  TSynPovSyn Pov;
  std::vector<std::string> Names;
  for (int Index = 0; Index < Pov.AttrCount(); ++Index)
    Names.push_back(Pov.Attribute(Index)->Name());
  EXPECT_EQ((std::vector<std::string>{"Comment", "Illegal Char", "Number", "Reserved Word", "Scope",
                                      "Space", "String", "Symbol", "Text"}),
            Names);
  EXPECT_EQ(0x008000u, Pov.CommentAttri()->Foreground());
  EXPECT_EQ(0x800080u, Pov.KeyAttri()->Foreground());
  EXPECT_EQ(0x808000u, Pov.NumberAttri()->Foreground());
  EXPECT_EQ(0xFF000005u, Pov.SpaceAttri()->Foreground());
  EXPECT_EQ(0x0000FFu, Pov.StringAttri()->Foreground());
  EXPECT_EQ(0xFF0000u, Pov.ScopeAttri()->Foreground());
  EXPECT_EQ(0x1FFFFFFFu, Pov.TextAttri()->Foreground());
  EXPECT_EQ(0x1FFFFFFFu, Pov.CommentAttri()->Background());
  // Red is the low byte of a colour number, so 0x008000 gives green 128 and the scope's 0xFF0000
  // gives pure blue.
  EXPECT_EQ(QColor(0, 128, 0), Pov.color(tkComment));
  EXPECT_EQ(QColor(128, 0, 128), Pov.color(tkKey));
  EXPECT_EQ(QColor(0, 0, 255), Pov.color(tkScope));
  // 0xFF000005 is no plain colour: it names system colour 5, the window background, which is
  // QPalette::Base in Qt.
  EXPECT_EQ(QApplication::palette().color(QPalette::Base), Pov.color(tkSpace));
  EXPECT_EQ(Pov.defaultColor(), Pov.color(tkText));
  EXPECT_EQ(Pov.defaultPaper(), Pov.paper(tkKey));
  EXPECT_EQ(QStringLiteral("Reserved Word"), Pov.description(tkKey));
  EXPECT_EQ(Pov.KeyAttri(), Pov.GetDefaultAttribute(2));
  EXPECT_EQ(Pov.SymbolAttri(), Pov.GetDefaultAttribute(5));
  EXPECT_EQ(nullptr, Pov.GetDefaultAttribute(6));
  EXPECT_EQ(218, TSynPovSyn::GetSampleSource().size());
  EXPECT_EQ(std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"),
            TSynPovSyn::GetIdentChars());

  TSynPovNumExpressionSyn Num;
  EXPECT_EQ(QStringLiteral("POV-Ray Numeric Expressions"), Num.GetLanguageName());
  EXPECT_EQ(fsBold, Num.KeyAttri()->Style());
  EXPECT_EQ(fsItalic, Num.CommentAttri()->Style());
  EXPECT_TRUE(Num.font(tkKey).bold());
  EXPECT_TRUE(Num.font(tkComment).italic());
  EXPECT_EQ(nullptr, Num.GetDefaultAttribute(1));
  EXPECT_EQ(nullptr, Num.GetDefaultAttribute(5));
  EXPECT_EQ(Num.KeyAttri(), Num.GetDefaultAttribute(2));

  // Strike-out is kept; "default" draws as none.
  Pov.KeyAttri()->SetStyle(fsBold | fsUnderline | fsStrikeOut);
  EXPECT_TRUE(Pov.font(tkKey).bold());
  EXPECT_TRUE(Pov.font(tkKey).underline());
  EXPECT_EQ(fsBold | fsUnderline | fsStrikeOut, Pov.KeyAttri()->Style());
  Pov.KeyAttri()->SetForeground(clDefault);
  EXPECT_EQ(Pov.defaultColor(), Pov.color(tkKey));
}

// A changed attribute repaints its style in every editor using the lexer.
TEST(PovLexer, AChangedAttributeRepaintsEveryEditor) {
  TSynPovSyn Lexer;
  TLexedEditor First(&Lexer);
  TLexedEditor Second(&Lexer);
  First.SetText("box");
  Second.SetText("box");
  QSignalSpy Spy(&Lexer, &QsciLexer::colorChanged);
  Lexer.KeyAttri()->SetForeground(0x00FF00); // plain green
  EXPECT_EQ(1, Spy.count());
  for (TLexedEditor *Edit : {&First, &Second}) {
    // Asks Scintilla for the colour it holds for the style, which shows that the change reached
    // this editor. Scintilla also keeps red in the low byte, so the number compares directly.
    const long Fore = Edit->Editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE,
                                                 static_cast<unsigned long>(tkKey));
    EXPECT_EQ(0x00FF00, Fore);
  }
  // The same value again is no change, so the count stays at 1.
  Lexer.KeyAttri()->SetForeground(0x00FF00);
  EXPECT_EQ(1, Spy.count());
}

TEST(IniLexer, StylesSectionsKeysAndComments) {
  TSynIniSyn Lexer;
  TLexedEditor Edit(&Lexer);
  Edit.SetText("[Render]\nWidth=320\n; end\n");
  // The brackets are symbols (7) and the six letters between them scope (8), which paints as
  // Section.
  EXPECT_EQ("78888887", Edit.Styles(0));
  EXPECT_EQ("222227444", Edit.Styles(1));
  EXPECT_EQ("00000", Edit.Styles(2));
  EXPECT_EQ(QStringLiteral("INI"), Lexer.GetLanguageName());
  EXPECT_EQ(QStringLiteral("INI Files (*.ini)|*.ini"), Lexer.DefaultFilter());
}

// ---- The set

namespace {

const std::string SetKey = "\\Software\\Tavrel3D\\v1.0\\Tavrel3D options\\Text editor options\\"
                           "Syntax highlighting";

// The program's standard members.
struct TStandardSet {
  // The order matters: the POV-Ray highlighter goes in first, so it wins when a search text fits
  // both filters.
  TStandardSet() {
    Pov = new TSynPovSyn;
    Set.SetPovHighlighter(Pov);
    Set.SetPovNumHighlighter(&Num);
    Ini = new TSynIniSyn;
    Set.InsertHighlighter(Ini);
  }
  // Handed to the set by address, and declared before it so that the set is destroyed first.
  TSynPovNumExpressionSyn Num;
  TRVLTextEditorHighlighters Set;
  TSynPovSyn *Pov;
  TSynIniSyn *Ini;
};

// Runs Action and returns the message of the failed precondition, or an empty string when none
// fails. Callers search the result for part of the message, so a check that does not fire fails
// the test. Exceptions of other types pass through.
std::string PreconditionText(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const EAssertionFailed &Failure) {
    return Failure.Message();
  }
  return std::string();
}

} // namespace

TEST(HighlighterSet, SelectsByFilterTextInInsertionOrder) {
  TStandardSet Standard;
  TRVLTextEditorHighlighters &Set = Standard.Set;
  // A text matches when it occurs anywhere in a filter, case included, and the first match in the
  // list wins: ".po" is part of "*.pov", "*." is in both and gives POV-Ray, "INI" is found in the
  // description, and ".POV" in neither. The empty text selects nothing.
  const std::vector<std::pair<const char *, TSynCustomHighlighter *>> Cases = {
      {".pov", Standard.Pov}, {".inc", Standard.Pov}, {".po", Standard.Pov},
      {".ini", Standard.Ini}, {".txt", nullptr},      {".POV", nullptr},
      {"", nullptr},          {"*.", Standard.Pov},   {"INI", Standard.Ini}};
  for (const auto &[Text, Expected] : Cases) {
    SCOPED_TRACE(Text);
    EXPECT_EQ(Expected, Set.SelectHighlighter(Text));
  }
  // The null already in the list survives, so GetHighlighters appends. The numeric highlighter is
  // not among the members.
  std::vector<TSynCustomHighlighter *> List = {nullptr};
  Set.GetHighlighters(List);
  EXPECT_EQ((std::vector<TSynCustomHighlighter *>{nullptr, Standard.Pov, Standard.Ini}), List);
  // A second insert of a member, like a second numeric highlighter, is refused with an assertion
  // and leaves the count at 2.
  EXPECT_NE(std::string::npos,
            PreconditionText([&] {
              Set.InsertHighlighter(Standard.Ini);
            }).find("Precondition Check Failed: 'FHighlighters.count( AHighlighter ) == 0'"));
  EXPECT_NE(std::string::npos, PreconditionText([&] {
                                 Set.SetPovNumHighlighter(&Standard.Num);
                               }).find("'FPovNumHighlighter == NULL'"));
  EXPECT_EQ(2, Set.Count());
}

// Save writes the layout with exact values; Load reads it back into fresh highlighters; both
// leave the registry on the key that was open.
TEST(HighlighterSet, StoreRoundTripKeepsExactValues) {
  {
    TStandardSet Saved;
    // Adding "*.mac" gives the filter a text that the default lacks, so ".mac" later tells a
    // loaded filter from a default one.
    Saved.Pov->SetFilter("POV-Ray files(*.pov,*.inc,*.mac)|*.pov;*.inc;*.mac");
    Saved.Pov->KeyAttri()->SetForeground(0x123456);
    Saved.Pov->KeyAttri()->SetBackground(0xFF00000F);
    Saved.Pov->KeyAttri()->SetStyle(fsBold | fsStrikeOut);
    Saved.Pov->CommentAttri()->SetForeground(clDefault);
    TRVLRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(SetKey));
    const std::string Path = Registry.CurrentPath();
    Saved.Set.Save(Registry);
    EXPECT_TRUE(Registry.IsKeyOpen());
    EXPECT_EQ(Path, Registry.CurrentPath());
  }
  TRVLRegistryValue Value;
  ASSERT_TRUE(
      TRVLSettingsStore::ReadValue(SetKey + "\\POV-Ray\\Reserved Word", "Foreground", Value));
  EXPECT_EQ(rvtDWord, Value.Type);
  // DWORDs are stored low byte first: 0x123456 becomes 56 34 12 00.
  EXPECT_EQ((std::vector<std::uint8_t>{0x56, 0x34, 0x12, 0}), Value.Data);
  ASSERT_TRUE(
      TRVLSettingsStore::ReadValue(SetKey + "\\POV-Ray\\Reserved Word", "Background", Value));
  EXPECT_EQ((std::vector<std::uint8_t>{0x0F, 0, 0, 0xFF}), Value.Data);
  ASSERT_TRUE(TRVLSettingsStore::ReadValue(SetKey + "\\POV-Ray\\Space", "Foreground", Value));
  EXPECT_EQ((std::vector<std::uint8_t>{5, 0, 0, 0xFF}), Value.Data);
  ASSERT_TRUE(TRVLSettingsStore::ReadValue(SetKey + "\\POV-Ray\\Text", "Background", Value));
  EXPECT_EQ((std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x1F}), Value.Data);
  EXPECT_EQ("INI Files (*.ini)|*.ini",
            TRVLSettingsStore::ReadString(SetKey + "\\INI", "Filter", std::string()));
  EXPECT_FALSE(TRVLSettingsStore::KeyExists(SetKey + "\\POV-Ray Numeric Expressions"));

  TStandardSet Loaded;
  TRVLRegistry Registry;
  Registry.CloseKey();
  Loaded.Set.Load(Registry);
  EXPECT_FALSE(Registry.IsKeyOpen());
  // With no key open, the members' keys lie at the root: nothing there yet.
  EXPECT_EQ(0x800080u, Loaded.Pov->KeyAttri()->Foreground());
  ASSERT_TRUE(Registry.OpenKey(SetKey));
  Loaded.Set.Load(Registry);
  EXPECT_EQ(Loaded.Pov, Loaded.Set.SelectHighlighter(".mac"));
  EXPECT_EQ(0x123456u, Loaded.Pov->KeyAttri()->Foreground());
  EXPECT_EQ(0xFF00000Fu, Loaded.Pov->KeyAttri()->Background());
  EXPECT_EQ(fsBold | fsStrikeOut, Loaded.Pov->KeyAttri()->Style());
  EXPECT_EQ(clDefault, Loaded.Pov->CommentAttri()->Foreground());

  // Values of another type or out of range change nothing.
  TRVLSettingsStore::WriteString(SetKey + "\\POV-Ray\\Number", "Foreground", "red");
  TRVLRegistryValue Style;
  Style.Type = rvtDWord;
  // 16 lies above the four style bits, which add up to 1 + 2 + 4 + 8 = 15.
  Style.Data = {16, 0, 0, 0};
  TRVLSettingsStore::WriteValue(SetKey + "\\POV-Ray\\Number", "Style", Style);
  // Low byte first this is 0x40030201; its top byte is neither 0 nor 255 and it is not clNone or
  // clDefault, so it is no colour number.
  Style.Data = {1, 2, 3, 0x40};
  TRVLSettingsStore::WriteValue(SetKey + "\\POV-Ray\\Number", "Background", Style);
  TRVLRegistryValue Filter;
  Filter.Type = rvtDWord;
  Filter.Data = {1, 0, 0, 0};
  TRVLSettingsStore::WriteValue(SetKey + "\\INI", "Filter", Filter);
  Loaded.Set.Load(Registry);
  EXPECT_EQ(0x808000u, Loaded.Pov->NumberAttri()->Foreground());
  EXPECT_EQ(0, Loaded.Pov->NumberAttri()->Style());
  EXPECT_EQ(clNone, Loaded.Pov->NumberAttri()->Background());
  EXPECT_EQ(QStringLiteral("INI Files (*.ini)|*.ini"), Loaded.Ini->Filter());
  EXPECT_EQ(SetKey.substr(1), Registry.CurrentPath());

  // Reset returns filters and attributes to the constructors' values.
  Loaded.Set.Reset();
  EXPECT_EQ(nullptr, Loaded.Set.SelectHighlighter(".mac"));
  EXPECT_EQ(0x800080u, Loaded.Pov->KeyAttri()->Foreground());
  EXPECT_EQ(clNone, Loaded.Pov->KeyAttri()->Background());
  EXPECT_EQ(0, Loaded.Pov->KeyAttri()->Style());
  EXPECT_EQ(0x008000u, Loaded.Pov->CommentAttri()->Foreground());
}

TEST(HighlighterSet, UpdatePovNumHighlighterCopiesThePovAttributes) {
  TRVLTextEditorHighlighters Empty;
  Empty.UpdatePovNumHighlighter(); // nothing set: nothing happens
  auto *Pov = new TSynPovSyn;
  Empty.SetPovHighlighter(Pov);
  Empty.UpdatePovNumHighlighter();
  TSynPovNumExpressionSyn Num;
  Empty.SetPovNumHighlighter(&Num);
  // Differs from both defaults, 0 here and bold in the numeric highlighter, so the copied style
  // cannot be mistaken for either.
  Pov->KeyAttri()->SetStyle(fsItalic);
  // Created after the set-up, so it counts only the signals of the update below.
  QSignalSpy Spy(&Num, &QsciLexer::colorChanged);
  Empty.UpdatePovNumHighlighter();
  EXPECT_EQ(0x800080u, Num.KeyAttri()->Foreground());
  EXPECT_EQ(fsItalic, Num.KeyAttri()->Style());
  // The italic default is overwritten too: the copy replaces the style and does not add to it.
  EXPECT_EQ(0, Num.CommentAttri()->Style());
  EXPECT_EQ(0x008000u, Num.CommentAttri()->Foreground());
  EXPECT_GT(Spy.count(), 0);
}

TEST(TextEditorOptions, AssignAppliesTheGeneralOptions) {
  TRVLTextEditorGeneralOptions Options;
  QsciScintilla Editor;
  Options.SetShowLineNumbers(true);
  Options.SetTabCharacter(false);
  Options.SetScrollBeyondEOF(false);
  RVLAssign(Options, &Editor);
  EXPECT_TRUE(Editor.marginLineNumbers(0));
  // A line number margin of width 0 would be invisible, so the width is checked as well as the
  // flag.
  EXPECT_GT(Editor.marginWidth(0), 0);
  EXPECT_FALSE(Editor.indentationsUseTabs());
  // The option and the Scintilla setting have opposite senses: no scrolling beyond the end reads
  // as 1 here.
  EXPECT_EQ(1, Editor.SendScintilla(QsciScintillaBase::SCI_GETENDATLASTLINE));
  EXPECT_EQ(QsciScintillaBase::SCVS_USERACCESSIBLE,
            Editor.SendScintilla(QsciScintillaBase::SCI_GETVIRTUALSPACEOPTIONS));
  Options.Reset();
  RVLAssign(Options, &Editor);
  EXPECT_FALSE(Editor.marginLineNumbers(0));
  EXPECT_EQ(0, Editor.marginWidth(0));
  EXPECT_TRUE(Editor.indentationsUseTabs());
  EXPECT_NE(std::string::npos,
            PreconditionText([&] { RVLAssign(Options, nullptr); }).find("'Destination != NULL'"));
}
