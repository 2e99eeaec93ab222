#include "Tavrel3D_Custom_Dialogs/RVLMessageBoxPrompts.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace RVL {

TRVLMessageBoxPromptService::TRVLMessageBoxPromptService(QWidget *owner) : FOwner(owner) {}

int TRVLMessageBoxPromptService::Show(const TRVLPrompt &prompt) {
  QMessageBox::StandardButtons buttons;
  switch (prompt.Buttons) {
  case TRVLPromptButtons::Ok:
    buttons = QMessageBox::Ok;
    break;
  case TRVLPromptButtons::YesNo:
    buttons = QMessageBox::Yes | QMessageBox::No;
    break;
  case TRVLPromptButtons::YesNoCancel:
    buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    break;
  case TRVLPromptButtons::YesNoAllCancel:
    buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::NoToAll |
              QMessageBox::Cancel;
    break;
  }
  const QMessageBox::Icon icon =
      prompt.Icon == TRVLPromptIcon::Question ? QMessageBox::Question : QMessageBox::Information;
  QWidget *owner = FOwner != nullptr ? FOwner : QApplication::activeWindow();
  QMessageBox box(icon, QString::fromStdString(prompt.Caption), QString::fromStdString(prompt.Text),
                  buttons, owner);
  if (prompt.HelpContext >= 0) {
    QAbstractButton *help = box.addButton(QMessageBox::Help);
    // The box would close on it: it stays open while the help hook shows the topic.
    help->disconnect();
    box.setProperty("helpContext", prompt.HelpContext);
    const int context = prompt.HelpContext;
    QObject::connect(help, &QAbstractButton::clicked, &box, [this, context] {
      if (OnHelp)
        OnHelp(context);
    });
  }
  box.exec();
  switch (box.standardButton(box.clickedButton())) {
  case QMessageBox::Ok:
    return mrOk;
  case QMessageBox::Yes:
    return mrYes;
  case QMessageBox::No:
    return mrNo;
  case QMessageBox::YesToAll:
    return mrYesToAll;
  case QMessageBox::NoToAll:
    return mrNoToAll;
  default:
    return prompt.Buttons == TRVLPromptButtons::Ok ? mrOk : mrCancel;
  }
}

} // namespace RVL
