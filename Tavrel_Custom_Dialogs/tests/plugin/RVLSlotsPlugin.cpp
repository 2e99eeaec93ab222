// A plug-in built on its own from the shared header alone: it reports version 1.0.4 and calls
// every operation of the initializer in slot order, passing what each returns on to the next as
// a name, so the program's side can tell which operation each call reached. It also checks that
// the dialogs it gets are the classes it knows: one typeinfo per class in the process.
#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"

#include <stdexcept>
#include <string>

TAVREL3D_PLUGIN_EXPORT void
LoadPluginInterfaceVersionInfo(RVL::TRVLPluginInterfaceVersionInfo *VersionInfo) {
  VersionInfo->SetMajor(1);
  VersionInfo->SetMinor(0);
  VersionInfo->SetRelease(4);
}

TAVREL3D_PLUGIN_EXPORT void InitPlugin(RVL::TRVLAbstractPluginInitializer *Initializer) {
  using namespace RVL;
  const auto Named = [](QObject *Dialog) {
    if (Dialog == nullptr)
      throw std::runtime_error("no dialog");
    return Dialog->objectName().toStdString();
  };
  std::string Seen;
  Seen += Named(Initializer->GetColorLayerAndFlagsDialog()) + " ";
  Seen += Named(Initializer->GetModifiersDialog()) + " ";
  Seen += Named(Initializer->GetTextureDialog()) + " ";
  TRVLCustomDialog *Transform = Initializer->GetTransformDialog();
  if (dynamic_cast<TRVLCustomTransformDialog *>(Transform) == nullptr)
    throw std::runtime_error("the transform dialog's class is another one here");
  Seen += Named(Transform) + " ";
  TRVLCustomDialog *TextureAxis = Initializer->GetTextureAxisDialog();
  if (dynamic_cast<TRVLCustomTextureAxisTransformDialog *>(TextureAxis) == nullptr)
    throw std::runtime_error("the texture-axis dialog's class is another one here");
  Seen += Named(TextureAxis);
  // The registrations receive what the getters answered, to show that each call arrived in order.
  if (Initializer->RegisterShapePluginFactory(nullptr))
    throw std::runtime_error("a null shape factory was taken");
  if (Initializer->RegisterObjectPropertyPluginFactory(nullptr))
    throw std::runtime_error("a null property factory was taken");
  const int Property = Initializer->RegisterObjectPropertyGlyph(Seen.c_str(), "property");
  const int Object = Initializer->RegisterObjectGlyph("object", std::to_string(Property).c_str());
  Initializer->RegisterPluginGlyph("plugin", std::to_string(Object).c_str());
}
