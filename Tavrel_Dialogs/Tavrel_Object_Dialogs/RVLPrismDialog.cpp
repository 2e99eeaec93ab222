/*
 * Draws a prism's outline with immediate-mode OpenGL and supplies the prism's own parts of the
 * point-list editor: the height of the drawn points, the undo command of a new point, the settings
 * form and the control-point glyph. A linear sweep shows the same outline at both heights. In a
 * conic sweep a height is also the scale of the outline, so the apex lies at 0 and the points keep
 * their stored x and z at height 1.
 */
#include "RVLPrismDialog.h"

#include "RVLPrismDialogForm.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cmath>
#include <utility>

// The resources of a static library are linked only when someone asks for them.
static void InitPrismDialogGlyphs() { Q_INIT_RESOURCE(RVLPointListGlyphs); }

namespace RVL {

namespace {

void PrismOutlineStrip(const PPrism &Prism, float Scale, float Height) {
  glBegin(GL_LINE_STRIP);
  for (int I = 0; I < Prism.Count(); ++I) {
    const PPrism::PXZPoint P = Prism.Point(I);
    glVertex3f(static_cast<float>(P.X()) * Scale, Height, static_cast<float>(P.Z()) * Scale);
  }
  glEnd();
}

} // namespace

float TRVLPrismPointTraits::DrawnHeight(PPrism &Prism, int Frame) {
  if (Prism.SweepType() == PPrism::stConicSweep)
    return 1.0f;
  return static_cast<float>(Prism.Height1().Value(Frame));
}

void TRVLPrismPointTraits::DrawOutline(PPrism &Prism, int Frame) {
  const auto H1 = static_cast<float>(Prism.Height1().Value(Frame));
  const auto H2 = static_cast<float>(Prism.Height2().Value(Frame));
  if (Prism.SweepType() == PPrism::stLinearSweep) {
    PrismOutlineStrip(Prism, 1.0f, H1);
    PrismOutlineStrip(Prism, 1.0f, H2);
    glBegin(GL_LINES);
    for (int I = 0; I < Prism.Count(); ++I) {
      const PPrism::PXZPoint P = Prism.Point(I);
      glVertex3f(static_cast<float>(P.X()), H1, static_cast<float>(P.Z()));
      glVertex3f(static_cast<float>(P.X()), H2, static_cast<float>(P.Z()));
    }
    glEnd();
    return;
  }
  float Lo = H1, Hi = H2;
  if (Lo > Hi)
    std::swap(Lo, Hi);
  // At height 0 the scaled outline shrinks to the apex, so a strip there would be a single dot.
  if (std::fabs(Lo) > 0.001f)
    PrismOutlineStrip(Prism, Lo, Lo);
  if (std::fabs(Hi) > 0.001f)
    PrismOutlineStrip(Prism, Hi, Hi);
  // The outline at 1 carries the control points, so it is added unless an end already lies there:
  // heights 0.5 and 2 give strips at 0.5, 1 and 2, with edges from 0 to 2.
  if (std::fabs(Lo - 1.0f) > 0.001f && std::fabs(Hi - 1.0f) > 0.001f)
    PrismOutlineStrip(Prism, 1.0f, 1.0f);
  // The edges run along the cone from the apex side up to the outline at 1 at least.
  if (Hi < 1.0f)
    Hi = 1.0f;
  if (Lo > 0.0f)
    Lo = 0.0f;
  glBegin(GL_LINES);
  for (int I = 0; I < Prism.Count(); ++I) {
    const PPrism::PXZPoint P = Prism.Point(I);
    const auto X = static_cast<float>(P.X()), Z = static_cast<float>(P.Z());
    glVertex3f(X * Lo, Lo, Z * Lo);
    glVertex3f(X * Hi, Hi, Z * Hi);
  }
  glEnd();
}

TRVLCustomObjectDialogForm::TRVLCommand *
TRVLPrismPointTraits::NewInsertionCommand(PPrism *Prism, int Index, const TPoint &P) {
  auto *Command = new TRVLPrismDialogForm::TRVLCommand(Prism);
  // Kind names what the next Restore does, so the undo of an insertion is stored as a removal.
  Command->Kind = TRVLPrismDialogForm::pfkRemovePoint;
  Command->Index = Index;
  Command->X = P.X();
  Command->Z = P.Z();
  return Command;
}

TRVLPrismDialog::TRVLPrismDialog(QObject *Owner) : TRVLPointListDialog(Owner) {}

TRVLPrismDialog::~TRVLPrismDialog() = default;

TRVLCustomDialogForm *TRVLPrismDialog::CreateDialogForm() { return new TRVLPrismDialogForm(this); }

int TRVLPrismDialog::GetInnerObjectImageIndex(int) {
  // While there is no image list the index stays -1 and a later call tries again; afterwards the
  // cached index keeps the glyph from being appended twice.
  if (FControlPointImageIndex == -1 && !ImageList.isNull()) {
    InitPrismDialogGlyphs();
    const QImage Glyph(QStringLiteral(":/RVLObjectDialogs/CTRLPOINT"), "BMP");
    ImageList->Images.append(QIcon(QPixmap::fromImage(Glyph)));
    FControlPointImageIndex = ImageList->Count() - 1;
  }
  return FControlPointImageIndex;
}

} // namespace RVL
