#pragma once

class QsciScintilla;

namespace RVL {

class TRVLTextEditorGeneralOptions;

// Applies the general editor options to an editor: line numbers in the margin, the caret beyond
// the line end (virtual space), scrolling past the last line, tabs or blanks for indentation and
// smart tabs. The editor draws no scroll hint; those two options are kept on the editor as the
// properties "ShowScrollHint" and "FloatingScrollHint". A null editor fails the precondition
// "Destination != NULL".
void RVLAssign(const TRVLTextEditorGeneralOptions &Source, QsciScintilla *Destination);

} // namespace RVL
