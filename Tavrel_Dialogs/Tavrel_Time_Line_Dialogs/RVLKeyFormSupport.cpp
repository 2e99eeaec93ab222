/*
 * Builds the controls of small modal windows at fixed pixel positions and guards their handlers. A
 * form sets its frame, places its labels, buttons and edits, and installs the key preview last.
 * The preview filter passes each F1 press to the form's handler through RunDialogHandler, so a
 * throwing handler ends in a prompt there too.
 */
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLKeyFormSupport.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <exception>

namespace RVL {

void SetFixedDialogFrame(QDialog &Form, int Width, int Height) {
  // CustomizeWindowHint drops the default title bar hints, so only those listed here appear.
  // Changing the flags hides a visible window, so call this before showing it.
  Form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Form.setFixedSize(Width, Height);
}

QLabel *PlaceDialogLabel(QWidget *Parent, const char *Name, const char *Caption, int Left,
                         int Top) {
  auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->move(Left, Top);
  Label->adjustSize();
  return Label;
}

QPushButton *PlaceDialogButton(QWidget *Parent, const char *Name, const char *Caption, int Left,
                               int Top) {
  auto *Button = new QPushButton(QString::fromUtf8(Caption), Parent);
  Button->setObjectName(QString::fromLatin1(Name));
  Button->setAutoDefault(false);
  Button->setDefault(false);
  Button->setGeometry(Left, Top, 75, 25);
  return Button;
}

TRVLEdit *PlaceDialogEdit(QWidget *Parent, const char *Name, int Left, int Top, int Width,
                          double Min, double Max, const std::string &FormatStr) {
  auto *Edit = new TRVLEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->setGeometry(Left, Top, Width, 21);
  Edit->SetFormatStr(FormatStr);
  // The far end first, so that the other end is always taken.
  Edit->SetValue(1, Max);
  Edit->SetValue(2, Min);
  return Edit;
}

namespace {

class TRVLDialogKeyPreview : public QObject {
public:
  // The form is the parent, so the filter and its copy of the handler are freed with it.
  TRVLDialogKeyPreview(QWidget &Form, std::function<void(int &)> Handler)
      : QObject(&Form), FHandler(std::move(Handler)) {}

protected:
  bool eventFilter(QObject *, QEvent *Event) override {
    if (Event->type() != QEvent::KeyPress)
      return false;
    // Only F1 has a virtual-key code the forms look at.
    if (static_cast<QKeyEvent *>(Event)->key() != Qt::Key_F1)
      return false;
    int Key = 112;
    RunDialogHandler([this, &Key] { FHandler(Key); });
    // True keeps the event from the control. If the handler throws before clearing Key, it stays
    // 112 and the press goes on as usual.
    return Key == 0;
  }

private:
  std::function<void(int &)> FHandler;
};

} // namespace

void PreviewDialogKeys(QWidget &Form, const std::function<void(int &)> &Handler) {
  auto *Preview = new TRVLDialogKeyPreview(Form, Handler);
  Form.installEventFilter(Preview);
  // The search covers nested children, but only those that exist now.
  for (QWidget *Child : Form.findChildren<QWidget *>())
    Child->installEventFilter(Preview);
}

void RunDialogHandler(const std::function<void()> &Handler) {
  try {
    Handler();
  } catch (const std::exception &Error) {
    PromptOk(Error.what(), -1);
  }
}

} // namespace RVL
