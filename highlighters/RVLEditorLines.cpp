#include "highlighters/RVLEditorLines.h"

#include <QStringList>

namespace RVL {

std::vector<QString> EditorTextLines(const QString &Text) {
  std::vector<QString> Lines;
  if (Text.isEmpty())
    return Lines;
  QStringList Pieces = Text.split(QLatin1Char('\n'));
  // A last line end ends the last line; it does not open another.
  if (Pieces.size() > 1 && Pieces.last().isEmpty())
    Pieces.removeLast();
  for (QString Piece : Pieces) {
    if (Piece.endsWith(QLatin1Char('\r')))
      Piece.chop(1);
    qsizetype End = Piece.size();
    while (End > 0 && (Piece[End - 1] == QLatin1Char(' ') || Piece[End - 1] == QLatin1Char('\t')))
      --End;
    Lines.push_back(Piece.left(End));
  }
  return Lines;
}

} // namespace RVL
