/*
 * Implements the shared behaviour of the property popups. A derived constructor builds its
 * controls with the New... helpers and places the row from MakeButtons; the buttons end in accept,
 * reject or HelpClick. Accept and reject both reach done, which calls the derived FormClose, and
 * that can hand its snapshot to CloseWithSnapshot to be restored or pushed. F1 has two routes to
 * the same help call: the event filter on the child controls and the form's own key handler.
 */
#include "RVLPropertyPopupForm.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace RVL {

TRVLPropertyPopupForm::TRVLPropertyPopupForm(TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLCustomObjectPropertyPopupDialogForm(nullptr, Dialog) {}

TRVLPropertyPopupForm::~TRVLPropertyPopupForm() = default;

// FormClose runs before the base ends the modal run, so the snapshot is already restored or pushed
// when the caller of the dialog gets control back. Any result other than Accepted counts as a
// cancel.
void TRVLPropertyPopupForm::done(int Result) {
  FormClose(Result == QDialog::Accepted ? mrOk : mrCancel);
  TRVLCustomObjectPropertyPopupDialogForm::done(Result);
}

void TRVLPropertyPopupForm::HelpClick() {
  TRVLCustomObjectPropertyPopupDialog *Component = Dialog();
  if (Component != nullptr && Component->OnHelpContextCommand)
    Component->OnHelpContextCommand(std::string(), Component->HelpContext);
}

// The key is taken by reference so that a direct caller sees it consumed. The two event handlers
// below pass a local copy and report consumption through the Qt event instead.
void TRVLPropertyPopupForm::FormKeyDown(int &Key) {
  if (Key != 112)
    return;
  HelpClick();
  Key = 0;
}

// Catches an F1 that no child has taken, which is the route left when key preview is off. F1 with
// a modifier, such as Shift+F1, goes on to the base.
void TRVLPropertyPopupForm::keyPressEvent(QKeyEvent *Event) {
  if (Event->key() == Qt::Key_F1 && Event->modifiers() == Qt::NoModifier) {
    int Key = 112;
    FormKeyDown(Key);
    Event->accept();
    return;
  }
  TRVLCustomObjectPropertyPopupDialogForm::keyPressEvent(Event);
}

// Returning true stops the event, so the focused control never sees the key and keyPressEvent does
// not open the help a second time. The flag is tested for each event, so switching preview off
// works even with the filters installed.
bool TRVLPropertyPopupForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (FKeyPreview && Event->type() == QEvent::KeyPress) {
    auto *Key = static_cast<QKeyEvent *>(Event);
    if (Key->key() == Qt::Key_F1 && Key->modifiers() == Qt::NoModifier) {
      int Code = 112;
      FormKeyDown(Code);
      return true;
    }
  }
  return TRVLCustomObjectPropertyPopupDialogForm::eventFilter(Watched, Event);
}

// The filters are installed here rather than in the constructor because derived constructors add
// their controls after this base is built. The search is recursive and so reaches controls inside
// tab pages and group boxes.
void TRVLPropertyPopupForm::showEvent(QShowEvent *Event) {
  // A form that previews keys sees F1 before the control with the focus does.
  if (FKeyPreview)
    for (QWidget *Child : findChildren<QWidget *>()) {
      // Removing first keeps a single filter per child when the form is shown again.
      Child->removeEventFilter(this);
      Child->installEventFilter(this);
    }
  TRVLCustomObjectPropertyPopupDialogForm::showEvent(Event);
}

QWidget *TRVLPropertyPopupForm::MakeButtons(TButtons Order) {
  auto *Row = new QWidget(this);
  auto *Layout = new QHBoxLayout(Row);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addStretch(1);
  FOk = new QPushButton(QStringLiteral("OK"), Row);
  FCancel = new QPushButton(QStringLiteral("Cancel"), Row);
  FHelp = new QPushButton(QStringLiteral("&Help"), Row);
  // The object names follow the position, not the role: with OkCancelHelp, BitBtn2 is Cancel and
  // BitBtn3 is Help; with OkHelpCancel the two swap. Code that looks a button up by name must know
  // the order.
  const bool HelpSecond = Order == TButtons::OkHelpCancel;
  FOk->setObjectName(QStringLiteral("BitBtn1"));
  FHelp->setObjectName(HelpSecond ? QStringLiteral("BitBtn2") : QStringLiteral("BitBtn3"));
  FCancel->setObjectName(HelpSecond ? QStringLiteral("BitBtn3") : QStringLiteral("BitBtn2"));
  Layout->addWidget(FOk);
  Layout->addWidget(HelpSecond ? FHelp : FCancel);
  Layout->addWidget(HelpSecond ? FCancel : FHelp);
  for (QPushButton *Button : {FOk, FCancel, FHelp}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a numeric
    // field would then click one of them and could close the form.
    Button->setAutoDefault(false);
    Button->setDefault(false);
  }
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FHelp, &QPushButton::clicked, this, [this] { HelpClick(); });
  return Row;
}

// Settles the edit one way or the other. A cancel without a snapshot does nothing, so a form
// closed before Edit passes through quietly; an acceptance requires the property, its parent and
// the snapshot.
void TRVLPropertyPopupForm::CloseWithSnapshot(int ModalResult,
                                              std::unique_ptr<TRVLCommand> &Command,
                                              PObjectProperty *Property,
                                              const std::string &Prefix) {
  if (ModalResult != mrOk) {
    if (Command != nullptr) {
      // Moved to a local first, so the form's field is already empty while Restore runs and the
      // snapshot is freed when this block ends.
      std::unique_ptr<TRVLCommand> Snapshot = std::move(Command);
      Snapshot->Restore();
    }
    return;
  }
  RVL_CHECK_TEXT(Property != nullptr, "Property != NULL");
  RVL_CHECK_TEXT(Property->Parent() != nullptr, "Property->Parent() != NULL");
  RVL_CHECK_TEXT(Command != nullptr, "Command != NULL");
  // The description has to be set before release() empties the pointer. Prefix carries its own
  // trailing space: "Edit Property radiosity for object " with the caption "Room" gives "Edit
  // Property radiosity for object Room".
  Command->SetDescription(Prefix + Property->Parent()->Interface().TopLevelCaption());
  // release() gives up ownership to PushCommand; Command is null from here on.
  PushCommand(Command.release());
}

TRVLSpinEdit *TRVLPropertyPopupForm::NewSpinEdit(const char *Name, double Min, double Max,
                                                 int Decimals) {
  auto *Edit = new TRVLSpinEdit(this);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->SetDecimalPlaces(Decimals);
  Edit->SetEditDecimalPlaces(Decimals);
  Edit->SetMax(Max);
  Edit->SetMin(Min);
  // Keeps a layout from squeezing the field below the size it was built with.
  Edit->setMinimumSize(Edit->size());
  return Edit;
}

TRVLEdit *TRVLPropertyPopupForm::NewEdit(const char *Name, double Min, double Max,
                                         const std::string &Format) {
  auto *Edit = new TRVLEdit(this);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->SetLimited(true);
  // Slot 1 takes the upper limit and slot 2 the lower one, the reverse of the parameter order.
  Edit->SetValue(1, Max);
  Edit->SetValue(2, Min);
  Edit->SetFormatStr(Format);
  return Edit;
}

QCheckBox *TRVLPropertyPopupForm::NewCheckBox(const char *Name, const QString &Caption) {
  auto *Box = new QCheckBox(Caption, this);
  Box->setObjectName(QString::fromLatin1(Name));
  return Box;
}

TRVLButtonEdit *TRVLPropertyPopupForm::NewButtonEdit(const char *Name) {
  auto *Edit = new TRVLButtonEdit(this);
  Edit->setObjectName(QString::fromLatin1(Name));
  return Edit;
}

QLabel *TRVLPropertyPopupForm::NewLabel(const QString &Caption, const char *Name) {
  auto *Label = new QLabel(Caption, this);
  if (Name != nullptr)
    Label->setObjectName(QString::fromLatin1(Name));
  return Label;
}

// FileName travels both ways: it goes in as the field's text and comes back as the choice. A
// dismissed dialog leaves the field untouched and returns false, so callers write to their
// property only on true.
bool BrowsePopupFile(TRVLCustomPopupDialog *Dialog, bool Save, TRVLButtonEdit *Field) {
  if (Dialog == nullptr)
    return false;
  QFileDialog *Linked = Save ? Dialog->SaveDialog.data() : Dialog->OpenDialog.data();
  if (Linked == nullptr)
    return false;
  TRVLFileDialogRequest Request;
  Request.Kind = Save ? TRVLFileDialogRequest::TKind::Save : TRVLFileDialogRequest::TKind::Open;
  Request.Filter = "All files(*.*)|*.*";
  Request.FileName = Field->text().toStdString();
  Request.Dialog = Linked;
  if (!ExecuteFileDialog(Request))
    return false;
  Field->SetCaption(QString::fromStdString(Request.FileName));
  return true;
}

} // namespace RVL
