#include "Tavrel3D_Controls/RVLGlyphs.h"

#include "Tavrel3D_Controls/RVLImageList.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace RVL {

namespace {

struct TGlyphEntry {
  int Index;
  const char *Name;
};

// The one table of the program's pictures: for each image list, which drawing stands at which
// index. The drawings are ours, in the resources under ":/RVLGlyphs/".
const TGlyphEntry ObjectGlyphs[] = {
    {7, "object-array"},
    {8, "object-bezier-patch"},
    {10, "object-blob"},
    {11, "object-camera"},
    {14, "object-cone"},
    {15, "object-csg"},
    {16, "object-box"},
    {17, "object-cylinder"},
    {19, "object-disc"},
    {21, "object-height-field"},
    {23, "object-lathe"},
    {24, "object-light-source"},
    {25, "object-light-group"},
    {31, "object-polygon"},
    {32, "object-prism"},
    {35, "object-reference"},
    {37, "object-smooth-triangle"},
    {38, "object-sor"},
    {39, "object-sphere"},
    {40, "object-sphere-sweep"},
    {42, "object-superellipsoid"},
    {43, "object-text"},
    {44, "object-torus"},
    {45, "object-triangle"},
    {48, "optical-color-map"},
    {51, "optical-pigment"},
    {52, "optical-finish"},
    {55, "optical-material"},
    {73, "optical-slope-map"},
    {74, "optical-material-map-texture"},
    {75, "optical-texture"},
    {76, "optical-patterned-texture"},
    {77, "optical-pigment-map"},
    {78, "optical-texture-map"},
    {84, "optical-density"},
    {85, "optical-density-map"},
    {86, "optical-interior"},
    {90, "optical-media"},
    {91, "optical-normal"},
    {92, "optical-normal-map"},
    {97, "object-plane"},
    {98, "object-sky-sphere"},
};

// The positions of a list that the program's own classes take, pictured or not; what is added
// later (a plug-in's glyphs) comes after them. The objects' list ends with the tracks' 100.
int ReservedCount(TRVLGlyphList List) { return List == TRVLGlyphList::Objects ? 101 : 0; }

const TGlyphEntry EditGlyphs[] = {
    {0, "edit-undo"},     {1, "edit-redo"},           {2, "edit-cut"},
    {3, "edit-copy"},     {4, "edit-copy-special"},   {5, "edit-paste"},
    {6, "edit-delete"},   {8, "file-save"},           {13, "file-close"},
    {16, "file-open"},    {23, "edit-free-delete"},   {38, "view-actual-size"},
    {39, "view-refresh"}, {40, "edit-copy-to-scene"},
};

const TGlyphEntry ManipulatorGlyphs[] = {
    {0, "tool-translate"},       {1, "tool-scale"},
    {2, "tool-scale-axis"},      {3, "tool-rotate"},
    {4, "tool-select"},          {5, "tool-ik"},
    {6, "tool-texture-axis-on"}, {7, "tool-texture-axis-off"},
};

const TGlyphEntry AnimationGlyphs[] = {
    {0, "anim-first"},    {1, "anim-last"}, {2, "anim-stop"},  {3, "anim-play"},
    {4, "anim-previous"}, {5, "anim-next"}, {6, "anim-pause"},
};

// The edit actions of the main window, the material editor and the time line, named alike in each.
struct TActionGlyph {
  const char *Action;
  int Index;
};

const TActionGlyph EditActionGlyphs[] = {
    {"Action_Undo", 0},
    {"Action_Redo", 1},
    {"Action_Cut", 2},
    {"Action_Copy", 3},
    {"Action_CopySpecial", 4},
    {"Action_Paste", 5},
    {"Action_Delete", 6},
    {"Action_Save", 8},
    {"Action_FreeDependenciesAndDelete", 23},
    {"Action_EditCut", 2},
    {"Action_EditCopy", 3},
    {"Action_EditPaste", 5},
    {"Action_EditDelete", 6},
    {"Action_EditDelete_Workaround", 6},
};

template <std::size_t N>
std::pair<const TGlyphEntry *, std::size_t> Entries(const TGlyphEntry (&Table)[N]) {
  return {Table, N};
}

std::pair<const TGlyphEntry *, std::size_t> TableOf(TRVLGlyphList List) {
  switch (List) {
  case TRVLGlyphList::Objects:
    return Entries(ObjectGlyphs);
  case TRVLGlyphList::Edit:
    return Entries(EditGlyphs);
  case TRVLGlyphList::Manipulators:
    return Entries(ManipulatorGlyphs);
  case TRVLGlyphList::Animation:
    return Entries(AnimationGlyphs);
  }
  return {nullptr, 0};
}

QString ResourceOf(const char *Name) {
  return QStringLiteral(":/RVLGlyphs/") + QString::fromLatin1(Name) + QStringLiteral(".svg");
}

int SizesDrawn = 0;

// The drawings are made for a 16-pixel grid: lines on half pixels stay sharp at 16 and 32.
QPixmap Render(QSvgRenderer &Renderer, int Size) {
  ++SizesDrawn;
  QPixmap Picture(Size, Size);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  Renderer.render(&Painter, QRectF(0, 0, Size, Size));
  return Picture;
}

// The sides a glyph is drawn at; other sizes are made from one of them.
const int DrawnSides[] = {16, 24, 32, 48, 64};

// A glyph whose drawing is read, and drawn at one of its sides, only once a control shows it at
// that side: a window holds many glyphs, most never shown, or at one side only. What it shows is
// what an icon holding every side drawn at once shows: of the sides, the smallest that covers
// the size asked (or the largest), scaled down, and the other modes made from it by the style.
class TGlyphEngine : public QIconEngine {
public:
  explicit TGlyphEngine(QString Resource) : FShared(std::make_shared<TShared>()) {
    FShared->Resource = std::move(Resource);
  }

  void paint(QPainter *Painter, const QRect &Rect, QIcon::Mode Mode, QIcon::State State) override {
    // Painted from a picture of the device's pixels.
    const QPaintDevice *Device = Painter->device();
    const qreal Ratio = Device != nullptr ? Device->devicePixelRatio() : qApp->devicePixelRatio();
    Drawn(Rect.size() * Ratio).paint(Painter, Rect, Qt::AlignCenter, Mode, State);
  }
  QSize actualSize(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override {
    return Drawn(Size).actualSize(Size, Mode, State);
  }
  QPixmap pixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override {
    return Drawn(Size).pixmap(Size, 1.0, Mode, State);
  }
  QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override {
    QList<QSize> Sizes;
    if (Mode == QIcon::Normal && State == QIcon::Off && Valid())
      for (int Side : DrawnSides)
        Sizes.append(QSize(Side, Side));
    return Sizes;
  }
  bool isNull() override { return !Valid(); }
  QString key() const override { return QStringLiteral("TGlyphEngine"); }
  QIconEngine *clone() const override { return new TGlyphEngine(*this); }

private:
  // What copies of the glyph share: the drawing once read, and the sides drawn so far.
  struct TShared {
    QString Resource;
    std::unique_ptr<QSvgRenderer> Renderer;
    QIcon Pictures;
    unsigned Sides = 0;
  };

  TGlyphEngine(const TGlyphEngine &Other) : QIconEngine(Other), FShared(Other.FShared) {}

  bool Valid() {
    if (FShared->Renderer == nullptr)
      FShared->Renderer = std::make_unique<QSvgRenderer>(FShared->Resource);
    return FShared->Renderer->isValid();
  }

  // The pictures, with the side drawn that Size is shown from.
  const QIcon &Drawn(const QSize &Size) {
    if (!Valid())
      return FShared->Pictures;
    const qint64 Area = static_cast<qint64>(Size.width()) * Size.height();
    std::size_t Index = 0;
    while (Index + 1 < std::size(DrawnSides) &&
           static_cast<qint64>(DrawnSides[Index]) * DrawnSides[Index] < Area)
      ++Index;
    if ((FShared->Sides & (1u << Index)) == 0) {
      FShared->Sides |= 1u << Index;
      FShared->Pictures.addPixmap(Render(*FShared->Renderer, DrawnSides[Index]));
    }
    return FShared->Pictures;
  }

  std::shared_ptr<TShared> FShared;
};

} // namespace

int GlyphSidesDrawn() { return SizesDrawn; }

QString GlyphResource(TRVLGlyphList List, int Index) {
  const auto Table = TableOf(List);
  for (std::size_t i = 0; i < Table.second; ++i)
    if (Table.first[i].Index == Index)
      return ResourceOf(Table.first[i].Name);
  return QString();
}

QIcon Glyph(TRVLGlyphList List, int Index) {
  const QString Resource = GlyphResource(List, Index);
  if (Resource.isEmpty())
    return QIcon();
  return QIcon(new TGlyphEngine(Resource));
}

QStringList GlyphResources() {
  QStringList Resources;
  for (TRVLGlyphList List : {TRVLGlyphList::Objects, TRVLGlyphList::Edit,
                             TRVLGlyphList::Manipulators, TRVLGlyphList::Animation}) {
    const auto Table = TableOf(List);
    for (std::size_t i = 0; i < Table.second; ++i)
      Resources << ResourceOf(Table.first[i].Name);
  }
  Resources.removeDuplicates();
  return Resources;
}

int GlyphCount(TRVLGlyphList List) {
  const auto Table = TableOf(List);
  int Count = 0;
  for (std::size_t i = 0; i < Table.second; ++i)
    Count = std::max(Count, Table.first[i].Index + 1);
  return Count;
}

void FillImageList(TRVLImageList &Images, TRVLGlyphList List) {
  const int Count = std::max(GlyphCount(List), ReservedCount(List));
  while (Images.Count() < Count)
    Images.Images.append(QIcon());
  for (int i = 0; i < Count; ++i)
    if (Images.Images[i].isNull())
      Images.Images[i] = Glyph(List, i);
}

int EditActionImage(const QString &ActionName) {
  for (const TActionGlyph &Row : EditActionGlyphs)
    if (ActionName == QLatin1String(Row.Action))
      return Row.Index;
  return -1;
}

void SetEditActionGlyphs(const QList<QAction *> &Actions) {
  for (QAction *Action : Actions) {
    const int Index = Action != nullptr ? EditActionImage(Action->objectName()) : -1;
    if (Index >= 0)
      SetGlyph(Action, TRVLGlyphList::Edit, Index);
  }
}

void SetGlyph(QAction *Action, TRVLGlyphList List, int Index) {
  if (Action == nullptr)
    return;
  Action->setIcon(Glyph(List, Index));
  Action->setProperty("ImageIndex", Index);
}

void SetGlyph(QAbstractButton *Button, TRVLGlyphList List, int Index) {
  if (Button == nullptr)
    return;
  Button->setIcon(Glyph(List, Index));
  Button->setProperty("ImageIndex", Index);
}

} // namespace RVL
