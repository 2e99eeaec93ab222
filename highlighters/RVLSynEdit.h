#pragma once

#include "highlighters/RVLHighlightersExport.h"

#include <Qsci/qsciscintilla.h>

#include <QSize>
#include <QString>

namespace RVL {

// The program's script editor control: QScintilla with the two behaviours the editor options
// switch that QScintilla lacks, each read from a property of the editor (which RVLAssign sets):
// - "SmartTabs": Tab, with no selection, moves the caret to the start of the next word of the
//   nearest non-blank line above, filling with blanks; without such a word it inserts a tab as
//   usual.
// - "ShowScrollHint": dragging the vertical scroll bar shows the line numbers in a hint;
//   "FloatingScrollHint" makes the hint follow the thumb and name the top and bottom lines,
//   otherwise it stays beside the top of the bar and names the top line only.
class TAVREL3D_HIGHLIGHTERS_API TRVLSynEdit : public QsciScintilla {
  Q_OBJECT

public:
  explicit TRVLSynEdit(QWidget *Parent = nullptr);
  ~TRVLSynEdit() override;

  // The column a smart tab moves the caret to from Column of Line, or -1 when no line above has
  // a word starting after it.
  int SmartTabColumn(int Line, int Column) const;
  // The text of the scroll hint for the current view, as the options choose it.
  QString ScrollHintText() const;

protected:
  void keyPressEvent(QKeyEvent *Event) override;

private:
  void ScrollBarDragged();
};

// What Editor lacks, across and down, to show its whole script without scrolling: its longest
// line and its lines (the first 200: a longer script scrolls anyway), beside its margins and a
// vertical scroll bar's room. Empty when the editor shows it all.
TAVREL3D_HIGHLIGHTERS_API QSize ScriptRoomMissing(const QsciScintilla &Editor);

} // namespace RVL
