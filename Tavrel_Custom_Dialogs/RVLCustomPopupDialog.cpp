/*
 * Opens a modal form on one target and remembers its window rectangle between openings and,
 * through the settings store, between runs. One free function turns a stored placement into an
 * opening rectangle, and another turns a closing form's rectangle back into a placement.
 * SetEditionTarget calls both around the modal run. Loading and saving only copy FPlacement from
 * and to the store, so a load has to precede the opening that should use it.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomPopupDialog.h"

#include "Tavrel3D_Controls/RVLTextFit.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QApplication>
#include <QScreen>

#include <memory>

namespace RVL {
namespace {

QRect Centred(const QSize &Size, const QRect &Around) {
  QRect R(QPoint(0, 0), Size);
  R.moveCenter(Around.center());
  return R;
}

// The screen the rectangle overlaps most, or an empty rectangle when it lies on none.
QRect ScreenOf(const QRect &R, const QList<QRect> &Screens) {
  QRect Best;
  long long BestArea = 0;
  for (const QRect &Screen : Screens) {
    const QRect Common = Screen.intersected(R);
    // Widened before multiplying, so the product is not computed in int.
    const long long Area = static_cast<long long>(Common.width()) * Common.height();
    // The strict comparison keeps the earlier screen in the list when two are covered equally.
    if (!Common.isEmpty() && Area > BestArea) {
      Best = Screen;
      BestArea = Area;
    }
  }
  return Best;
}

QList<QRect> ScreenRectangles() {
  QList<QRect> Rectangles;
  for (QScreen *Screen : QGuiApplication::screens())
    Rectangles << Screen->geometry();
  return Rectangles;
}

} // namespace

QRect PlacePopupForm(const QSize &Designed, const TRVLPopupPlacement &Stored, bool Sizeable,
                     const QRect &MainForm, const QList<QRect> &Screens) {
  QRect Around = MainForm;
  // Without an active window the caller passes a null rectangle, which is not valid, so the first
  // screen takes its place.
  if (!Around.isValid() && !Screens.isEmpty())
    Around = Screens.first();
  // Only the height tells whether a placement is known: a Left or Top of -1 can be a real
  // coordinate on a screen left of or above the origin.
  if (Stored.Height < 0)
    return Centred(Designed, Around);
  const QSize Size = Sizeable ? QSize(Stored.Width, Stored.Height) : Designed;
  const QRect Placed(QPoint(Stored.Left, Stored.Top), Size);
  // Any overlap with a screen, however small, keeps the stored place. With an empty screen list
  // the test is skipped.
  if (!Screens.isEmpty() && ScreenOf(Placed, Screens).isNull())
    return Centred(Size, Around);
  return Placed;
}

TRVLPopupPlacement TakePopupPlacement(const QRect &Form, const QList<QRect> &Screens) {
  TRVLPopupPlacement Placement{Form.x(), Form.y(), Form.width(), Form.height()};
  const QRect Screen = ScreenOf(Form, Screens);
  if (Screen.isNull())
    return Placement;
  // Computed from x and width because QRect::right() is one less than this sum.
  const int ScreenRight = Screen.x() + Screen.width();
  const int ScreenBottom = Screen.y() + Screen.height();
  // The left edge is corrected last and so wins when the form is wider than the screen. On a
  // screen from 0 to 1000, a form at 900 of width 300 moves to 700; one at 100 of width 1200 goes
  // to -200, then to 0.
  if (Placement.Left + Placement.Width > ScreenRight)
    Placement.Left = ScreenRight - Placement.Width;
  if (Placement.Left < Screen.x())
    Placement.Left = Screen.x();
  if (Placement.Top + Placement.Height > ScreenBottom)
    Placement.Top = ScreenBottom - Placement.Height;
  if (Placement.Top < Screen.y())
    Placement.Top = Screen.y();
  return Placement;
}

TRVLCustomPopupDialogForm::TRVLCustomPopupDialogForm(QWidget *Owner) : QDialog(Owner) {}

TRVLCustomPopupDialogForm::~TRVLCustomPopupDialogForm() = default;

TRVLCustomPopupDialog::TRVLCustomPopupDialog(QObject *Owner) : QObject(Owner) {}

TRVLCustomPopupDialog::~TRVLCustomPopupDialog() = default;

void TRVLCustomPopupDialog::Detach(PPersistent *, PPersistent *) {}

void TRVLCustomPopupDialog::ApplyPlacement(TRVLCustomPopupDialogForm *AForm) const {
  RVL_CHECK_TEXT(AForm != nullptr, "AForm != NULL");
  QWidget *Main = QApplication::activeWindow();
  const QRect MainRect = Main != nullptr ? Main->frameGeometry() : QRect();
  const QRect Placed =
      PlacePopupForm(AForm->size(), FPlacement, AForm->Sizeable(), MainRect, ScreenRectangles());
  AForm->resize(Placed.size());
  AForm->move(Placed.topLeft());
}

void TRVLCustomPopupDialog::TakePlacement(TRVLCustomPopupDialogForm *AForm) {
  RVL_CHECK_TEXT(AForm != nullptr, "AForm != NULL");
  // pos() and size() are the counterparts of the move() and resize() in ApplyPlacement; taking
  // frameGeometry() instead would make the form grow by its frame at each reopening.
  FPlacement = TakePopupPlacement(QRect(AForm->pos(), AForm->size()), ScreenRectangles());
}

void TRVLCustomPopupDialog::SetEditionTarget(PPersistent *Target) {
  RVL_CHECK_TEXT(Target != nullptr, "Target != NULL");
  // Undoes what the run set up on every way out, a throwing Edit or modal run included.
  struct TRun {
    TRVLCustomPopupDialog &Dialog;
    std::unique_ptr<TRVLCustomPopupDialogForm> Form;
    // The body runs before the members are destroyed, so the form still exists while its placement
    // is read. Form is null when creation failed, and FPlacement then stays as it was.
    ~TRun() {
      if (Form != nullptr)
        Dialog.TakePlacement(Form.get());
      Dialog.FForm = nullptr;
      Dialog.FEditionTarget = nullptr;
    }
  } Run{*this, nullptr};
  // Set before the form is created, so CreateDialogForm can already read EditionTarget().
  FEditionTarget = Target;
  Run.Form.reset(CreateDialogForm());
  FForm = Run.Form.get();
  if (FForm == nullptr)
    return;
  FitControlsToText(FForm);
  // Uses the form's current size, so it has to follow the fitting of the controls.
  ApplyPlacement(FForm);
  FForm->Edit(Target);
  FForm->exec();
}

std::string TRVLCustomPopupDialog::Section() const {
  RVL_CHECK_TEXT(!objectName().isEmpty(), "!Name.IsEmpty()");
  return objectName().toStdString();
}

void TRVLCustomPopupDialog::LoadPersistentData() {
  bool Remember = false;
  if (OnGetRememberLastSessionState)
    OnGetRememberLastSessionState(this, Remember);
  // Returning here or on an empty key leaves FPlacement unchanged, whereas a missing section below
  // resets it to unknown.
  if (!Remember)
    return;
  std::string Key;
  if (OnGetApplicationRegistryTopKey)
    OnGetApplicationRegistryTopKey(this, Key);
  if (Key.empty())
    return;
  const std::string Path = "\\" + Key + "\\" + Section();
  if (!TRVLSettingsStore::KeyExists(Path)) {
    FPlacement = TRVLPopupPlacement();
    return;
  }
  TRVLRegistry Registry;
  Registry.OpenKey(Path);
  // The -1 fallbacks match the defaults of TRVLPopupPlacement; a Height of -1 makes the next
  // opening centred.
  FPlacement.Left = Registry.ReadInt("Left", -1);
  FPlacement.Top = Registry.ReadInt("Top", -1);
  FPlacement.Width = Registry.ReadInt("Width", -1);
  FPlacement.Height = Registry.ReadInt("Height", -1);
}

void TRVLCustomPopupDialog::SavePersistentData() {
  std::string Key;
  if (OnGetApplicationRegistryTopKey)
    OnGetApplicationRegistryTopKey(this, Key);
  // Saving depends on the key alone and does not ask whether the last session is to be remembered.
  if (Key.empty())
    return;
  TRVLRegistry Registry;
  Registry.OpenKey("\\" + Key + "\\" + Section());
  Registry.WriteInt("Left", FPlacement.Left);
  Registry.WriteInt("Top", FPlacement.Top);
  Registry.WriteInt("Width", FPlacement.Width);
  Registry.WriteInt("Height", FPlacement.Height);
}

} // namespace RVL
