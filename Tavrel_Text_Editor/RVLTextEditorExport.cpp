/*
 * Turns a script into a coloured HTML or RTF document. ExportRuns does the shared work: it cuts
 * the text into lines, has the highlighter style each one and joins neighbouring bytes of equal
 * style into runs. Both exporters then walk those runs, decode the bytes with ExportDecode and
 * take colour and font style from the run's attribute. The RTF exporter walks them twice, because
 * its colour table must stand ahead of the text that refers to it.
 */
#include "Tavrel_Text_Editor/RVLTextEditorExport.h"

#include "highlighters/SynEditHighlighter.h"

#include <QColor>
#include <QString>

#include <cstdio>
#include <map>
#include <vector>

namespace RVL {
namespace {

// One run of a token kind within a line.
struct TExportRun {
  std::string Text;
  // Not owned; both exporters write a run without one as plain text.
  TSynHighlighterAttributes *Attribute;
};

// The lines of the text, each as its runs of one kind, scanned line by line with the states
// carried over as the editor does.
std::vector<std::vector<TExportRun>> ExportRuns(TSynCustomHighlighter &Highlighter,
                                                const std::string &Text) {
  std::vector<std::vector<TExportRun>> Lines;
  // Lines must be styled in order from the top, since each starts in the state the line before it
  // ended in.
  std::uint32_t State = 0;
  std::size_t Start = 0;
  for (;;) {
    std::size_t End = Text.find_first_of("\r\n", Start);
    const bool Last = End == std::string::npos;
    if (Last)
      End = Text.size();
    const std::string Line = Text.substr(Start, End - Start);
    std::vector<unsigned char> Styles(Line.size() + 1, 0);
    State = Highlighter.StyleLine(Line.data(), Line.size(), State, Styles.data());
    std::vector<TExportRun> Runs;
    // Styles 1 1 1 0 2 give runs over bytes 0 to 2, 3 and 4. J starts one past I, so each pass
    // takes at least one byte.
    for (std::size_t I = 0; I < Line.size();) {
      std::size_t J = I + 1;
      while (J < Line.size() && Styles[J] == Styles[I])
        ++J;
      Runs.push_back({Line.substr(I, J - I), Highlighter.KindAttribute(Styles[I])});
      I = J;
    }
    Lines.push_back(std::move(Runs));
    if (Last)
      break;
    // CR LF is skipped as one end: in "a\r\nb" End is 1 and Start becomes 3.
    Start = End + (Text[End] == '\r' && End + 1 < Text.size() && Text[End + 1] == '\n' ? 2 : 1);
    // A line end that closes the text opens no further line: "a\n" gives one line. An empty text
    // also gives one, without runs.
    if (Start == Text.size())
      break;
  }
  return Lines;
}

QString ExportDecode(const std::string &Bytes, bool Utf8) {
  return Utf8 ? QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size()))
              : QString::fromLatin1(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
}

} // namespace

std::string RVLExportHtml(TSynCustomHighlighter &Highlighter, const std::string &Text, bool Utf8) {
  QString Out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                               "<title>Untitled</title>\n</head>\n<body>\n"
                               "<pre style=\"font-family: 'Courier New', monospace\">");
  for (const auto &Line : ExportRuns(Highlighter, Text)) {
    for (const TExportRun &Run : Line) {
      const QString Escaped = ExportDecode(Run.Text, Utf8).toHtmlEscaped();
      QStringList Css;
      if (Run.Attribute != nullptr) {
        const QColor Fore = TSynHighlighterAttributes::ToColour(Run.Attribute->Foreground());
        if (Fore.isValid())
          Css << QStringLiteral("color: %1").arg(Fore.name());
        if (Run.Attribute->Style() & fsBold)
          Css << QStringLiteral("font-weight: bold");
        if (Run.Attribute->Style() & fsItalic)
          Css << QStringLiteral("font-style: italic");
        if (Run.Attribute->Style() & fsUnderline)
          Css << QStringLiteral("text-decoration: underline");
      }
      // Both values go into one arg call, which fills the places in a single pass, so a %1 in the
      // script's own text stays as it is.
      if (Css.isEmpty())
        Out += Escaped;
      else
        Out += QStringLiteral("<span style=\"%1\">%2</span>")
                   .arg(Css.join(QStringLiteral("; ")), Escaped);
    }
    Out += QLatin1Char('\n');
  }
  Out += QStringLiteral("</pre>\n</body>\n</html>\n");
  // UTF-8 whatever Utf8 says, to match the charset in the head; the flag only tells how the
  // script's bytes are read.
  return Out.toUtf8().toStdString();
}

std::string RVLExportRtf(TSynCustomHighlighter &Highlighter, const std::string &Text, bool Utf8) {
  const auto Lines = ExportRuns(Highlighter, Text);
  std::map<QRgb, int> Colours;
  for (const auto &Line : Lines)
    for (const TExportRun &Run : Line)
      if (Run.Attribute != nullptr) {
        const QColor Fore = TSynHighlighterAttributes::ToColour(Run.Attribute->Foreground());
        if (Fore.isValid() && Colours.count(Fore.rgb()) == 0) {
          // Index 0 belongs to the empty first entry of the table, the reader's default colour, so
          // numbering starts at 1.
          const int Index = static_cast<int>(Colours.size()) + 1;
          Colours[Fore.rgb()] = Index;
        }
      }
  std::string Table = "{\\colortbl ;";
  // The map is sorted by colour value, so it is inverted here: the table must list the colours by
  // index for \cf to find them.
  std::vector<QRgb> Ordered(Colours.size());
  for (const auto &C : Colours)
    Ordered[static_cast<std::size_t>(C.second - 1)] = C.first;
  for (QRgb C : Ordered)
    Table += "\\red" + std::to_string(qRed(C)) + "\\green" + std::to_string(qGreen(C)) + "\\blue" +
             std::to_string(qBlue(C)) + ";";
  Table += "}";
  std::string Out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}" + Table +
                    "\n{\\info{\\title Untitled}}\n\\f0\\fs20 ";
  for (const auto &Line : Lines) {
    for (const TExportRun &Run : Line) {
      std::string Open, Close;
      if (Run.Attribute != nullptr) {
        const QColor Fore = TSynHighlighterAttributes::ToColour(Run.Attribute->Foreground());
        if (Fore.isValid())
          Open += "\\cf" + std::to_string(Colours[Fore.rgb()]);
        if (Run.Attribute->Style() & fsBold)
          Open += "\\b";
        if (Run.Attribute->Style() & fsItalic)
          Open += "\\i";
        if (Run.Attribute->Style() & fsUnderline)
          Open += "\\ul";
      }
      std::string Body;
      const QString Decoded = ExportDecode(Run.Text, Utf8);
      for (const QChar Ch : Decoded) {
        const ushort U = Ch.unicode();
        if (U == '\\' || U == '{' || U == '}')
          Body += std::string("\\") + static_cast<char>(U);
        else if (U == '\t')
          Body += "\\tab ";
        else if (U >= 0x20 && U < 0x80)
          Body += static_cast<char>(U);
        else
          Body += "\\u" + std::to_string(static_cast<short>(U)) + "?";
      }
      // The braces confine colour and style to this run. The space ends the last control word;
      // without it \b and sphere would run together as \bsphere.
      if (Open.empty())
        Out += Body;
      else
        Out += "{" + Open + " " + Body + "}";
    }
    Out += "\\par\n";
  }
  Out += "}\n";
  return Out;
}

} // namespace RVL
