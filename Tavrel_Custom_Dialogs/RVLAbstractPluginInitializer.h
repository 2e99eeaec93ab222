#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"

namespace RVL {

class PObjectPropertyPluginFactory;
class PShapePluginFactory;
class TRVLCustomDialog;
class TRVLCustomTextureAxisTransformDialog;
class TRVLCustomTransformDialog;

// What the program hands to a plug-in's InitPlugin: everything a plug-in registers or borrows
// goes through it. Plug-ins call the operations through the virtual table, so the order of the
// declarations below is part of the interface between the program and the plug-ins and must not
// change: the five dialog getters, the destructor, then the registrations.
//
// The dialogs returned belong to the program's main window; a plug-in only keeps the pointers.
// The initializer itself lives only while the plug-ins load: a plug-in may use it inside its
// InitPlugin and must not keep it.
class TAVREL3D_CONTROLS_API TRVLAbstractPluginInitializer {
public:
  TRVLAbstractPluginInitializer() = default;
  TRVLAbstractPluginInitializer(const TRVLAbstractPluginInitializer &) = default;
  TRVLAbstractPluginInitializer &operator=(const TRVLAbstractPluginInitializer &) = delete;

  // The program's model colour, layer and flags dialog, for the plug-in's objects.
  virtual TRVLCustomDialog *GetColorLayerAndFlagsDialog() const = 0;
  // The shape modifiers dialog.
  virtual TRVLCustomDialog *GetModifiersDialog() const = 0;
  // The texture dialog.
  virtual TRVLCustomDialog *GetTextureDialog() const = 0;
  // The transform dialog; plug-ins copy the program's services from it into their dialogs.
  virtual TRVLCustomTransformDialog *GetTransformDialog() const = 0;
  // The texture-axis transform dialog.
  virtual TRVLCustomTextureAxisTransformDialog *GetTextureAxisDialog() const = 0;
  // Does nothing; the only operation with a body here.
  virtual ~TRVLAbstractPluginInitializer();
  // Registers the factory under the plug-in identifier its information carries and takes it
  // over; false (the factory stays the caller's) for a null factory, one without plug-in
  // information or an identifier registered already.
  virtual bool RegisterShapePluginFactory(PShapePluginFactory *Factory) = 0;
  virtual bool RegisterObjectPropertyPluginFactory(PObjectPropertyPluginFactory *Factory) = 0;
  // Adds the glyph made of the plug-in's image and mask resources to the program's list of
  // object-property, object or plug-in glyphs; the new image index, or -1.
  virtual int RegisterObjectPropertyGlyph(const char *Image, const char *Mask) const = 0;
  virtual int RegisterObjectGlyph(const char *Image, const char *Mask) const = 0;
  virtual int RegisterPluginGlyph(const char *Image, const char *Mask) const = 0;
};

// The two entry points every plug-in library exports, undecorated, under these names. The first
// writes the interface version the plug-in was built against (1.0.4) through the record's
// setters; the second registers the plug-in's factory and glyphs through the initializer. The
// program finds them with dlsym; a plug-in defines them with TAVREL3D_PLUGIN_EXPORT.
using TLoadPluginInterfaceVersionInfo = void (*)(TRVLPluginInterfaceVersionInfo *VersionInfo);
using TInitPlugin = void (*)(TRVLAbstractPluginInitializer *Initializer);

// A plug-in's resources, exported by the library itself (extern "C") and looked up with dlsym on
// its own handle, so that two plug-ins may use the same names:
//   RVLPluginResource(Name, &Size): the bytes of the bitmap resource Name (24-bit BMP file data)
//     and their number in Size; null (Size 0) when the plug-in has no such resource. The
//     shipped names are "OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK" (16 x 16 pixels),
//     "PLUGIN_GLYPH_IMAGE" and "PLUGIN_GLYPH_MASK" (48 x 48 pixels).
//   RVLPluginString(Index): string Index of the plug-in's string table, null past its end;
//     string 0 is the name the splash window shows while the plug-in loads.
// A library without them has no glyphs and an empty name. The build makes both from a plug-in's
// resource files (tavrel_plugin_resources).
using TRVLPluginResource = const unsigned char *(*)(const char *Name, unsigned long *Size);
using TRVLPluginString = const char *(*)(int Index);

} // namespace RVL

#define TAVREL3D_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

TAVREL3D_PLUGIN_EXPORT void
LoadPluginInterfaceVersionInfo(RVL::TRVLPluginInterfaceVersionInfo *VersionInfo);
TAVREL3D_PLUGIN_EXPORT void InitPlugin(RVL::TRVLAbstractPluginInitializer *Initializer);
