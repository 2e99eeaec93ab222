#include "RVLPatternPictures.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures are compiled into this static library; its resources must be registered by name
// before their first use.
static void InitPatternPictureResources() { Q_INIT_RESOURCE(RVLPatternPictures); }

namespace RVL {

void LoadPatternPictures(TRVLImageList &Images) {
  RVL_CHECK_TEXT(Images.Width() == PatternPictureWidth && Images.Height() == PatternPictureHeight,
                 "Images of 120 x 48");
  InitPatternPictureResources();
  Images.Images.clear();
  for (int I = 0; I < PatternPictureCount; ++I) {
    const QPixmap Picture(QStringLiteral(":/patterns/%1.png").arg(I, 2, 10, QLatin1Char('0')));
    RVL_CHECK_TEXT(!Picture.isNull(), "pattern picture");
    Images.Images.append(QIcon(Picture));
  }
}

} // namespace RVL
