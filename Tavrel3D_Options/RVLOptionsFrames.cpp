/*
 * Connects option sets with the dialog pages that edit them. A static table pairs the runtime type
 * of each set with a function that creates the factory of its page. RVLAttachOptionsFrames walks
 * the options tree, looks up each set that has no factory yet and gives it a new one. The headers
 * included here supply the full set and page classes that the table's templates need.
 */
#include "Tavrel3D_Options/RVLOptionsFrames.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerColorsOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerSnapOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerToolsShortcutsOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerViewOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerViewOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSyntaxHighlightingOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Importer/RVLImporterOptionsFrames.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderDefaultOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderIntegrationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderOptionsFrames.h"
#include "Tavrel_Parser/RVLImporterOptions.h"

#include <typeindex>
#include <typeinfo>

namespace RVL {
namespace {

// Pairs the class of an option set with the way to make its page's factory. Rows hold no factory
// themselves, so the table can be built without creating one.
struct TOptionsFrameRow {
  // A type_index rather than a type_info, since it can be copied into the table and compared by
  // value.
  std::type_index Set;
  // Returns a new factory at each call, so two sets of the same class would not share one.
  TRVLCustomOptionsDialogFrameFactory *(*MakeFactory)();
};

// Builds a row from two classes at compile time. A misspelt or undeclared class is a compile
// error, but nothing here checks that the page really edits that set; the pairing in the table
// decides that.
template <class Set, class Frame> TOptionsFrameRow OptionsFrameRow() {
  // The lambda captures nothing, which is what lets it convert to the plain function pointer in
  // the row.
  return {std::type_index(typeid(Set)), [] {
            // The cast gives the lambda the base pointer as its return type; a lambda returning
            // the derived pointer would not convert to MakeFactory's type.
            return static_cast<TRVLCustomOptionsDialogFrameFactory *>(
                new TRVLTemplateOptionsDialogFrameFactory<Frame>);
          }};
}

// Finds the row for the node's own class, or returns null when the set has no page. The table is
// static, so it is built at the first call and the returned pointer stays valid afterwards.
const TOptionsFrameRow *OptionsFrameRowOf(const TRVLCustomOptions &Node) {
  // One row per page: the set it edits and the page's class.
  static const TOptionsFrameRow Rows[] = {
      OptionsFrameRow<TRVLModelerActionBufferOptions, TRVLModelerActionBufferOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerAnimationOptions, TRVLModelerAnimationOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerDialogsOptions, TRVLModelerDialogsOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerTimeLineOptions, TRVLModelerTimeLineOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerColorsOptions, TRVLModelerColorsOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerSnapOptions, TRVLModelerSnapOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerToolsShortcutsOptions,
                      TRVLModelerToolsShortcutsOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerBackupOptions, TRVLModelerBackupOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerFrameCountOptions, TRVLModelerFrameCountOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerGridsOptions, TRVLModelerGridsOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerOpenGLOptions, TRVLModelerOpenGLOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerSelectionOptions, TRVLModelerSelectionOptionsDialogFrame>(),
      OptionsFrameRow<TRVLModelerStreamingOptions, TRVLModelerStreamingOptionsDialogFrame>(),
      OptionsFrameRow<TRVLTextEditorBackupOptions, TRVLTextEditorBackupOptionsDialogFrame>(),
      OptionsFrameRow<TRVLTextEditorGeneralOptions, TRVLTextEditorGeneralOptionsDialogFrame>(),
      OptionsFrameRow<TRVLTextEditorSyntaxHighlightingOptions,
                      TRVLTextEditorSyntaxHighlightingOptionsDialogFrame>(),
      // Render
      OptionsFrameRow<TRVLRenderAnimationDefaultOptions,
                      TRVLRenderAnimationDefaultOptionsDialogFrame>(),
      OptionsFrameRow<TRVLRenderAntiAliasDefaultOptions,
                      TRVLRenderAntiAliasDefaultOptionsDialogFrame>(),
      OptionsFrameRow<TRVLRenderOutputDefaultOptions, TRVLRenderOutputDefaultOptionsDialogFrame>(),
      OptionsFrameRow<TRVLQuickRenderDefaultOptions, TRVLQuickRenderDefaultOptionsDialogFrame>(),
      OptionsFrameRow<TRVLRenderIntegrationOptions, TRVLRenderIntegrationOptionsDialogFrame>(),
      // Exporter
      OptionsFrameRow<TRVLExporterCommentsOptions, TRVLExporterCommentsOptionsDialogFrame>(),
      OptionsFrameRow<TRVLExporterContentsOptions, TRVLExporterContentsOptionsDialogFrame>(),
      OptionsFrameRow<TRVLExporterFileLayoutOptions, TRVLExporterFileLayoutOptionsDialogFrame>(),
      OptionsFrameRow<TRVLExporterFileNameDecorationOptions,
                      TRVLExporterFileNameDecorationOptionsDialogFrame>(),
      OptionsFrameRow<TRVLExporterNotesOptions, TRVLExporterNotesOptionsDialogFrame>(),
      OptionsFrameRow<TRVLExporterSanityCheckOptions, TRVLExporterSanityCheckOptionsDialogFrame>(),
      OptionsFrameRow<TRVLExporterSpellingOptions, TRVLExporterSpellingOptionsDialogFrame>(),
      OptionsFrameRow<TRVLExporterTemporaryIdentifiersOptions,
                      TRVLExporterTemporaryIdentifiersOptionsDialogFrame>(),
      // Importer
      OptionsFrameRow<TRVLImporterConditionalDefinesOptions,
                      TRVLImporterConditionalDefinesOptionsDialogFrame>(),
      OptionsFrameRow<TRVLImporterDeclarationsOptions,
                      TRVLImporterDeclarationsOptionsDialogFrame>(),
      OptionsFrameRow<TRVLImporterFileNameOptions, TRVLImporterFileNameOptionsDialogFrame>(),
      OptionsFrameRow<TRVLImporterModelColorOptions, TRVLImporterModelColorOptionsDialogFrame>(),
      OptionsFrameRow<TRVLImporterPovRayPresetsOptions,
                      TRVLImporterPovRayPresetsOptionsDialogFrame>(),
      OptionsFrameRow<TRVLImporterSearchPathsOptions, TRVLImporterSearchPathsOptionsDialogFrame>(),
      OptionsFrameRow<TRVLImporterWarningsOptions, TRVLImporterWarningsOptionsDialogFrame>(),
  };
  // Taken through the reference, so this is the class of the actual object and not
  // TRVLCustomOptions, provided the base class is polymorphic.
  const std::type_index Type(typeid(Node));
  // The match is exact: a class derived from a listed set does not find the row of its base and
  // needs one of its own. If a set were listed twice, the first row would win.
  for (const TOptionsFrameRow &Row : Rows)
    if (Row.Set == Type)
      return &Row;
  return nullptr;
}

} // namespace

// Visits the node first and then its children, depth first.
void RVLAttachOptionsFrames(TRVLCustomOptions &Root) {
  // A factory that is already set is kept, so one assigned earlier takes precedence over the
  // table.
  if (Root.Factory() == nullptr)
    if (const TOptionsFrameRow *Row = OptionsFrameRowOf(Root))
      Root.SetFactory(Row->MakeFactory());
  // Runs whether or not this node has a page, so a plain grouping node still passes the walk on to
  // the sets below it. Child must return a valid pointer for each index below ChildCount, and a
  // node without children ends the recursion.
  for (int i = 0; i < Root.ChildCount(); ++i)
    RVLAttachOptionsFrames(*Root.Child(i));
}

} // namespace RVL
