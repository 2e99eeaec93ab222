#pragma once

class QsciScintilla;

namespace RVL {

class TRVLTextEditorGeneralOptions;

// Applies the general editor options to an editor: line numbers in the margin, the caret beyond
// the line end (virtual space), scrolling past the last line and tabs or blanks for indentation.
// Smart tabs and the scroll hint, which QScintilla lacks, are kept on the editor as the
// properties "SmartTabs", "ShowScrollHint" and "FloatingScrollHint", which TRVLSynEdit honours.
// Nothing else of the editor changes. A null editor fails the precondition "Destination != NULL".
void RVLAssign(const TRVLTextEditorGeneralOptions &Source, QsciScintilla *Destination);

} // namespace RVL
