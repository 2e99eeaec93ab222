/*
 * Serves plug-ins while they load: it lends them dialogs, passes their factories to the kernel's
 * collections and turns bitmaps exported by their libraries into icons of the window's image
 * lists. The dialogs, lists and library handle are plain pointers that have to be set before a
 * plug-in asks for them. Glyph registration reads the current library handle, so that handle must
 * match the plug-in being initialized. Strings and bitmaps are both fetched through one lookup
 * that accepts only symbols the library defines itself.
 */
#include "Tavrel_Modeller/RVLPluginInitializer.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <dlfcn.h>
#include <link.h>

#include <climits>

namespace RVL {

namespace {

// Registers the factory under its plug-in identifier unless the factory, its plug-in
// information or the identifier's place is missing. The collection would throw for a taken
// identifier; asking first keeps a refused factory the caller's without an exception.
template <class Collection, class Factory>
bool RegisterPluginFactory(Collection &Factories, Factory *AFactory) {
  if (AFactory == nullptr)
    return false;
  const PPluginInfo *Info = AFactory->Info().PluginInfo();
  if (Info == nullptr)
    return false;
  // The factory's own information supplies the key, so a plug-in cannot register under one
  // identifier and report another at this moment.
  const std::string Identifier = Info->PluginIdentifier();
  if (Factories.IsFactoryInstalled(Identifier))
    return false;
  Factories.RegisterFactory(Identifier, AFactory);
  return true;
}

// The library's own definition of Name: dlsym on a handle also searches the libraries it depends
// on, whose exports must not pass for the plug-in's resources.
void *OwnSymbol(void *Instance, const char *Name) {
  if (Instance == nullptr)
    return nullptr;
  void *Symbol = dlsym(Instance, Name);
  if (Symbol == nullptr)
    return nullptr;
  link_map *Map = nullptr;
  Dl_info Where;
  // Two addresses are needed for the comparison: the link map describes the module behind the
  // handle, and dladdr tells which module the found symbol lies in.
  if (dlinfo(Instance, RTLD_DI_LINKMAP, &Map) != 0 || Map == nullptr ||
      dladdr(Symbol, &Where) == 0 || Where.dli_fbase == nullptr)
    return nullptr;
  // The library's load address is its first mapped byte; the symbol's module must start there.
  Dl_info Library;
  // l_ld points at the library's dynamic section, which lies inside its own mapping, so dladdr on
  // it yields the library's base. If that base is 0x10000 and the symbol's module starts at
  // 0x50000, the symbol comes from a dependency and is refused.
  if (dladdr(reinterpret_cast<void *>(Map->l_ld), &Library) == 0 ||
      Library.dli_fbase != Where.dli_fbase)
    return nullptr;
  return Symbol;
}

} // namespace

TRVLPluginInitializer::TRVLPluginInitializer() = default;

TRVLPluginInitializer::~TRVLPluginInitializer() = default;

TRVLCustomDialog *TRVLPluginInitializer::GetColorLayerAndFlagsDialog() const {
  return FColorLayerAndFlagsDialog;
}

TRVLCustomDialog *TRVLPluginInitializer::GetModifiersDialog() const { return FModifiersDialog; }

TRVLCustomDialog *TRVLPluginInitializer::GetTextureDialog() const { return FTextureDialog; }

TRVLCustomTransformDialog *TRVLPluginInitializer::GetTransformDialog() const {
  return FTransformDialog;
}

TRVLCustomTextureAxisTransformDialog *TRVLPluginInitializer::GetTextureAxisDialog() const {
  return FTextureAxisDialog;
}

bool TRVLPluginInitializer::RegisterShapePluginFactory(PShapePluginFactory *Factory) {
  return RegisterPluginFactory(PFactories::Factories().ShapePluginFactories(), Factory);
}

bool TRVLPluginInitializer::RegisterObjectPropertyPluginFactory(
    PObjectPropertyPluginFactory *Factory) {
  return RegisterPluginFactory(PFactories::Factories().ObjectPropertyPluginFactories(), Factory);
}

int TRVLPluginInitializer::RegisterObjectPropertyGlyph(const char *ImageResource,
                                                       const char *MaskResource) const {
  // A result of 0 or more is the glyph's position in this list only; the three lists number their
  // glyphs independently.
  return AddGlyph(FObjectPropertyImages, ImageResource, MaskResource);
}

int TRVLPluginInitializer::RegisterObjectGlyph(const char *ImageResource,
                                               const char *MaskResource) const {
  return AddGlyph(FObjectImages, ImageResource, MaskResource);
}

int TRVLPluginInitializer::RegisterPluginGlyph(const char *ImageResource,
                                               const char *MaskResource) const {
  return AddGlyph(FPluginImages, ImageResource, MaskResource);
}

std::string TRVLPluginInitializer::LoadLibraryString(void *Instance, int Index) {
  auto String = reinterpret_cast<TRVLPluginString>(OwnSymbol(Instance, "RVLPluginString"));
  // A negative index is answered here and does not reach the plug-in's function.
  if (String == nullptr || Index < 0)
    return std::string();
  const char *Text = String(Index);
  // The text is copied, so the result does not depend on memory of the library.
  return Text != nullptr ? std::string(Text) : std::string();
}

QImage TRVLPluginInitializer::LoadLibraryBitmap(void *Instance, const char *Name) {
  auto Resource = reinterpret_cast<TRVLPluginResource>(OwnSymbol(Instance, "RVLPluginResource"));
  if (Resource == nullptr || Name == nullptr)
    return QImage();
  // Starts at zero, so a resource function that returns data but leaves the size untouched counts
  // as missing.
  unsigned long Size = 0;
  const unsigned char *Data = Resource(Name, &Size);
  // fromData takes an int length; a larger size would not survive the cast below.
  if (Data == nullptr || Size == 0 || Size > static_cast<unsigned long>(INT_MAX))
    return QImage();
  return QImage::fromData(Data, static_cast<int>(Size), "BMP");
}

int TRVLPluginInitializer::AddGlyph(TRVLImageList *List, const char *ImageResource,
                                    const char *MaskResource) const {
  if (List == nullptr)
    return -1;
  if (ImageResource == nullptr || MaskResource == nullptr)
    return -1;
  // Both bitmaps are loaded and checked before the list is touched, so a bad mask leaves no
  // half-made glyph behind.
  const QImage Image = LoadLibraryBitmap(FDLLInstance, ImageResource);
  const QImage Mask = LoadLibraryBitmap(FDLLInstance, MaskResource);
  if (Image.isNull() || Mask.isNull())
    return -1;
  // Equal sizes also keep the loop below inside the mask, since it reads the mask at the glyph's
  // coordinates.
  if (Image.width() != List->Width() || Mask.width() != List->Width() ||
      Image.height() != List->Height() || Mask.height() != List->Height())
    return -1;

  // The mask's white (light) pixels are the transparent ones, as with the platform's image lists.
  QImage Glyph = Image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < Glyph.height(); ++y)
    for (int x = 0; x < Glyph.width(); ++x) {
      const QRgb Pixel = Glyph.pixel(x, y);
      // Grey 0 to 127 becomes opaque (255) and 128 to 255 fully transparent (0); there are no
      // partial values, so a grey edge in the mask turns hard.
      const int Alpha = qGray(Mask.pixel(x, y)) < 128 ? 255 : 0;
      Glyph.setPixel(x, y, qRgba(qRed(Pixel), qGreen(Pixel), qBlue(Pixel), Alpha));
    }
  List->Images.append(QIcon(QPixmap::fromImage(Glyph)));
  // The new glyph is last: appended to a list of 5, it gets index 5.
  return List->Count() - 1;
}

} // namespace RVL
