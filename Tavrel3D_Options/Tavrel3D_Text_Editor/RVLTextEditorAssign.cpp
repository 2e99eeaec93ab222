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
  // Only the caret's own virtual space: the other virtual-space flags stay as they were.
  unsigned long Virtual = static_cast<unsigned long>(
      Destination->SendScintilla(QsciScintillaBase::SCI_GETVIRTUALSPACEOPTIONS));
  const unsigned long UserAccessible = QsciScintillaBase::SCVS_USERACCESSIBLE;
  Virtual = Source.CursorBeyondEOL() ? (Virtual | UserAccessible) : (Virtual & ~UserAccessible);
  Destination->SendScintilla(QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS, Virtual);
  Destination->SendScintilla(QsciScintillaBase::SCI_SETENDATLASTLINE,
                             static_cast<unsigned long>(!Source.ScrollBeyondEOF()));
  Destination->setIndentationsUseTabs(Source.TabCharacter());
  // QScintilla has no smart tabs and no scroll hint: the program's editor class reads these
  // properties in its key and scroll handling.
  Destination->setProperty("SmartTabs", Source.SmartTabs());
  Destination->setProperty("ShowScrollHint", Source.ShowScrollHint());
  Destination->setProperty("FloatingScrollHint", Source.FloatingScrollHint());
}

} // namespace RVL
