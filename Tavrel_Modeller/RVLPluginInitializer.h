#pragma once

#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"

#include <QImage>

#include <string>

namespace RVL {

class TRVLImageList;

// The program's side of the plug-in interface: the one object handed to every plug-in's
// InitPlugin while the plug-ins load. It lends the main window's dialogs, registers plug-in
// factories with the kernel and adds the plug-ins' glyphs to the main window's image lists. It
// owns nothing, and reports failures only through its results: nothing changes on a failure.
//
// A plug-in's resources are those its library exports itself (RVLPluginResource,
// RVLPluginString), looked up on the library's own handle: glyphs are 24-bit BMP data whose
// mask's white pixels are transparent.
class TRVLPluginInitializer : public TRVLAbstractPluginInitializer {
public:
  // Every member null.
  TRVLPluginInitializer();
  // Releases nothing.
  ~TRVLPluginInitializer() override;

  TRVLCustomDialog *GetColorLayerAndFlagsDialog() const override;
  TRVLCustomDialog *GetModifiersDialog() const override;
  TRVLCustomDialog *GetTextureDialog() const override;
  TRVLCustomTransformDialog *GetTransformDialog() const override;
  TRVLCustomTextureAxisTransformDialog *GetTextureAxisDialog() const override;
  bool RegisterShapePluginFactory(PShapePluginFactory *Factory) override;
  bool RegisterObjectPropertyPluginFactory(PObjectPropertyPluginFactory *Factory) override;
  // -1 when the list is not set, a resource is missing or not an image, or the image's or the
  // mask's size differs from the list's. The mask's dark pixels mark what the glyph shows.
  int RegisterObjectPropertyGlyph(const char *ImageResource,
                                  const char *MaskResource) const override;
  int RegisterObjectGlyph(const char *ImageResource, const char *MaskResource) const override;
  int RegisterPluginGlyph(const char *ImageResource, const char *MaskResource) const override;

  void SetColorLayerAndFlagsDialog(TRVLCustomDialog *Value) { FColorLayerAndFlagsDialog = Value; }
  void SetModifiersDialog(TRVLCustomDialog *Value) { FModifiersDialog = Value; }
  void SetTextureDialog(TRVLCustomDialog *Value) { FTextureDialog = Value; }
  void SetTransformDialog(TRVLCustomTransformDialog *Value) { FTransformDialog = Value; }
  void SetTextureAxisDialog(TRVLCustomTextureAxisTransformDialog *Value) {
    FTextureAxisDialog = Value;
  }
  void SetObjectImages(TRVLImageList *Value) { FObjectImages = Value; }
  void SetObjectPropertyImages(TRVLImageList *Value) { FObjectPropertyImages = Value; }
  void SetPluginImages(TRVLImageList *Value) { FPluginImages = Value; }
  // The library (a dlopen handle) whose InitPlugin runs next: glyphs are looked up in its
  // resources.
  void SetDLLInstance(void *Value) { FDLLInstance = Value; }

  // String Index of the library's string table; empty when the library exports none or has no
  // such string.
  static std::string LoadLibraryString(void *Instance, int Index);
  // The bitmap resource Name of the library; a null image when it is missing or unreadable.
  static QImage LoadLibraryBitmap(void *Instance, const char *Name);

private:
  int AddGlyph(TRVLImageList *List, const char *ImageResource, const char *MaskResource) const;

  TRVLCustomDialog *FColorLayerAndFlagsDialog = nullptr;
  TRVLCustomDialog *FModifiersDialog = nullptr;
  TRVLCustomDialog *FTextureDialog = nullptr;
  TRVLCustomTransformDialog *FTransformDialog = nullptr;
  TRVLCustomTextureAxisTransformDialog *FTextureAxisDialog = nullptr;
  TRVLImageList *FObjectImages = nullptr;
  TRVLImageList *FObjectPropertyImages = nullptr;
  TRVLImageList *FPluginImages = nullptr;
  void *FDLLInstance = nullptr;
};

} // namespace RVL
