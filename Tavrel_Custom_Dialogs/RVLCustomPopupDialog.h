#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Custom_Dialogs/RVLCommonDialogs.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <string>

class QColorDialog;
class QFileDialog;
class QFontDialog;

namespace RVL {

class PPersistent;
class TRVLCustomUndoRedoManager;

// The last place of a popup form; a negative height means none is known.
struct TAVREL3D_CONTROLS_API TRVLPopupPlacement {
  int Left = -1;
  int Top = -1;
  int Width = -1;
  int Height = -1;
  bool operator==(const TRVLPopupPlacement &rhs) const {
    return Left == rhs.Left && Top == rhs.Top && Width == rhs.Width && Height == rhs.Height;
  }
};

// Where a popup form of the designed size opens: centred on the main window without a stored
// placement; else at the stored place, with the stored size only when the form is sizeable. A
// place on none of the screens opens centred too, so that a form never opens out of sight.
TAVREL3D_CONTROLS_API QRect PlacePopupForm(const QSize &Designed, const TRVLPopupPlacement &Stored,
                                           bool Sizeable, const QRect &MainForm,
                                           const QList<QRect> &Screens);
// The placement to keep of a form that closes: its rectangle, moved onto the screen it lies on
// (the one it overlaps most), right and left edge first, then bottom and top.
TAVREL3D_CONTROLS_API TRVLPopupPlacement TakePopupPlacement(const QRect &Form,
                                                            const QList<QRect> &Screens);

// The form of a popup dialog: a modal window that loads its target in Edit.
class TAVREL3D_CONTROLS_API TRVLCustomPopupDialogForm : public QDialog {
  Q_OBJECT

public:
  explicit TRVLCustomPopupDialogForm(QWidget *Owner = nullptr);
  ~TRVLCustomPopupDialogForm() override;

  virtual void Edit(PPersistent *Target) = 0;
  // Whether the user can size the form (a fixed-size form keeps its designed size).
  bool Sizeable() const { return minimumSize() != maximumSize(); }
};

// The controller of a modal dialog opened on one item. It remembers the form's last placement
// between two openings, and in the settings store ("Left", "Top", "Width", "Height" in the
// section named after its objectName) from one run to the next.
class TAVREL3D_CONTROLS_API TRVLCustomPopupDialog : public QObject {
  Q_OBJECT

public:
  explicit TRVLCustomPopupDialog(QObject *Owner = nullptr);
  ~TRVLCustomPopupDialog() override;

  virtual TRVLCustomPopupDialogForm *CreateDialogForm() = 0;
  virtual void LoadPersistentData();
  virtual void SavePersistentData();
  // Empty here.
  virtual void Detach(PPersistent *Item, PPersistent *Holder);

  // Opens the form modally on the target: creates it, places it, lets it load the target and
  // runs it. On every way out, an exception of Edit or of the modal run included, the placement
  // is taken, the form destroyed and the target cleared. A null target fails "Target != NULL".
  void SetEditionTarget(PPersistent *Target);

  PPersistent *EditionTarget() const { return FEditionTarget; }
  TRVLCustomPopupDialogForm *Form() const { return FForm; }
  const TRVLPopupPlacement &Placement() const { return FPlacement; }
  void SetPlacement(const TRVLPopupPlacement &Value) { FPlacement = Value; }

  // Places the form from the stored placement; a null form fails "AForm != NULL".
  void ApplyPlacement(TRVLCustomPopupDialogForm *AForm) const;
  // Keeps the form's placement; a null form fails "AForm != NULL".
  void TakePlacement(TRVLCustomPopupDialogForm *AForm);

  int HelpContext = 0;
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
  TRVLColorDialogLink ColorDialog;
  TRVLFontDialogLink FontDialog;
  TRVLFileDialogLink OpenDialog;
  TRVLFileDialogLink SaveDialog;
  TRVLFileDialogLink OpenPictureDialog;
  TRVLFileDialogLink SavePictureDialog;
  QPointer<TRVLImageList> ImageList;

  std::function<void(const std::string &HelpFile, int HelpContext)> OnHelpContextCommand;
  std::function<void(QObject *Sender, bool &Remember)> OnGetRememberLastSessionState;
  std::function<void(QObject *Sender, std::string &Key)> OnGetApplicationRegistryTopKey;

private:
  std::string Section() const;

  TRVLPopupPlacement FPlacement;
  TRVLCustomPopupDialogForm *FForm = nullptr;
  PPersistent *FEditionTarget = nullptr;
};

} // namespace RVL
