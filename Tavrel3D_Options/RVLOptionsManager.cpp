/*
 * Builds the root of the options tree by creating its five groups, handing ownership of each to
 * AddChild and keeping the returned pointer for typed access.
 */
#include "Tavrel3D_Options/RVLOptionsManager.h"

#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel_Parser/RVLImporterOptions.h"

#include <memory>

namespace RVL {

// AddChild calls run in the order the fields are declared in the class, so reordering those fields
// reorders the calls.
TRVLOptionsManager::TRVLOptionsManager()
    : TRVLCustomOptions("Tavrel3D options"),
      FExporter(AddChild(std::make_unique<TRVLExporterOptions>())),
      FImporter(AddChild(std::make_unique<TRVLImporterOptions>())),
      FModeler(AddChild(std::make_unique<TRVLModelerOptions>())),
      FRender(AddChild(std::make_unique<TRVLRenderOptions>())),
      FTextEditor(AddChild(std::make_unique<TRVLTextEditorOptions>())) {}

void TRVLOptionsManager::Load(TRVLCustomRegistry &) {}

void TRVLOptionsManager::Save(TRVLCustomRegistry &) const {}

} // namespace RVL
