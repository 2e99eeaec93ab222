#include "Tavrel_Modeller/RVLPluginInitializer.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <dlfcn.h>
#include <link.h>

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
  const std::string Identifier = Info->PluginIdentifier();
  if (Factories.IsFactoryInstalled(Identifier))
    return false;
  Factories.RegisterFactory(Identifier, AFactory);
  return true;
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

QString TRVLPluginInitializer::ResourceFolder(void *Instance) {
  if (Instance == nullptr)
    return QString();
  link_map *Map = nullptr;
  if (dlinfo(Instance, RTLD_DI_LINKMAP, &Map) != 0 || Map == nullptr || Map->l_name == nullptr)
    return QString();
  const QString Name = QFileInfo(QString::fromLocal8Bit(Map->l_name)).baseName();
  if (Name.isEmpty())
    return QString();
  return QStringLiteral(":/") + Name + QLatin1Char('/');
}

std::string TRVLPluginInitializer::LoadLibraryString(void *Instance, int Index) {
  const QString Folder = ResourceFolder(Instance);
  if (Folder.isEmpty() || Index < 0)
    return std::string();
  QFile Table(Folder + QStringLiteral("STRINGTABLE"));
  if (!Table.open(QIODevice::ReadOnly))
    return std::string();
  const QStringList Lines = QString::fromUtf8(Table.readAll()).split(QLatin1Char('\n'));
  if (Index >= Lines.size())
    return std::string();
  QString Line = Lines[Index];
  if (Line.endsWith(QLatin1Char('\r')))
    Line.chop(1);
  return Line.toStdString();
}

int TRVLPluginInitializer::AddGlyph(TRVLImageList *List, const char *ImageResource,
                                    const char *MaskResource) const {
  if (List == nullptr)
    return -1;
  const QString Folder = ResourceFolder(FDLLInstance);
  if (Folder.isEmpty() || ImageResource == nullptr || MaskResource == nullptr)
    return -1;
  const QImage Image(Folder + QString::fromUtf8(ImageResource));
  const QImage Mask(Folder + QString::fromUtf8(MaskResource));
  if (Image.isNull() || Mask.isNull())
    return -1;
  if (Image.width() != List->Width() || Mask.width() != List->Width() ||
      Image.height() != List->Height() || Mask.height() != List->Height())
    return -1;

  // The mask's light pixels are the transparent ones, as with the platform's image lists.
  QImage Glyph = Image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < Glyph.height(); ++y)
    for (int x = 0; x < Glyph.width(); ++x) {
      const QRgb Pixel = Glyph.pixel(x, y);
      const int Alpha = qGray(Mask.pixel(x, y)) < 128 ? 255 : 0;
      Glyph.setPixel(x, y, qRgba(qRed(Pixel), qGreen(Pixel), qBlue(Pixel), Alpha));
    }
  List->Images.append(QIcon(QPixmap::fromImage(Glyph)));
  return List->Count() - 1;
}

} // namespace RVL
