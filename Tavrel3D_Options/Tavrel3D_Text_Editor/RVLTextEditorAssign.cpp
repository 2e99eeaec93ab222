#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorAssign.h"

#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <Qsci/qsciscintilla.h>

#include <QFontMetrics>

namespace RVL {

void RVLAssign(const TRVLTextEditorGeneralOptions &Source, QsciScintilla *Destination) {
  RVL_PRECONDITION(Destination != NULL);
  Destination->setMarginLineNumbers(0, Source.ShowLineNumbers());
  Destination->setMarginWidth(0, Source.ShowLineNumbers() ? QStringLiteral("000000") : QString());
  if (!Source.ShowLineNumbers())
    Destination->setMarginWidth(0, 0);
  Destination->SendScintilla(QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
                             Source.CursorBeyondEOL()
                                 ? static_cast<unsigned long>(QsciScintillaBase::SCVS_USERACCESSIBLE)
                                 : 0ul);
  Destination->SendScintilla(QsciScintillaBase::SCI_SETENDATLASTLINE,
                             static_cast<unsigned long>(!Source.ScrollBeyondEOF()));
  Destination->setIndentationsUseTabs(Source.TabCharacter());
  Destination->setTabIndents(Source.SmartTabs());
  Destination->setBackspaceUnindents(Source.SmartTabs());
  Destination->setProperty("ShowScrollHint", Source.ShowScrollHint());
  Destination->setProperty("FloatingScrollHint", Source.FloatingScrollHint());
}

} // namespace RVL
