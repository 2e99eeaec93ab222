/*
 * Copies four exporter settings into a script writer. The accessors return plain values, so a
 * later change of the options does not reach a writer that is already set up.
 */
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterAssign.h"

#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

namespace RVL {

void RVLAssign(const TRVLExporterOptions &Source, PPovStream &Destination) {
  Destination.SetBlockIndent(Source.FileLayoutOptions()->BlockIndent());
  Destination.SetCommentClosingBrace(Source.CommentsOptions()->CommentClosingBrace());
  Destination.SetCommentOpeningBrace(Source.CommentsOptions()->CommentOpeningBrace());
  Destination.SetGeneralTemporaryIdentifier(
      Source.TemporaryIdentifiersOptions()->GeneralTemporaryIdentifier());
}

} // namespace RVL
