#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

namespace RVL {

class TRVLExporterOptions;
class TRVLImporterOptions;
class TRVLModelerOptions;
class TRVLRenderOptions;
class TRVLTextEditorOptions;

// The root of the options tree, "Tavrel3D options", built with every default. The program holds
// one, reads it at start and writes it whole when the main window closes. It has no values of
// its own.
class TRVLOptionsManager : public TRVLCustomOptions {
public:
  TRVLOptionsManager();

  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;

  TRVLExporterOptions *ExporterOptions() { return FExporter; }
  const TRVLExporterOptions *ExporterOptions() const { return FExporter; }
  TRVLImporterOptions *ImporterOptions() { return FImporter; }
  const TRVLImporterOptions *ImporterOptions() const { return FImporter; }
  TRVLModelerOptions *ModelerOptions() { return FModeler; }
  const TRVLModelerOptions *ModelerOptions() const { return FModeler; }
  TRVLRenderOptions *RenderOptions() { return FRender; }
  const TRVLRenderOptions *RenderOptions() const { return FRender; }
  TRVLTextEditorOptions *TextEditorOptions() { return FTextEditor; }
  const TRVLTextEditorOptions *TextEditorOptions() const { return FTextEditor; }

private:
  TRVLExporterOptions *FExporter;
  TRVLImporterOptions *FImporter;
  TRVLModelerOptions *FModeler;
  TRVLRenderOptions *FRender;
  TRVLTextEditorOptions *FTextEditor;
};

} // namespace RVL
