#include "Tavrel3D_Custom_Dialogs/RVLMessageBoxPrompts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPushButton>
#include <QApplication>
#include <QColorDialog>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>
#include <QStringList>

namespace RVL {

namespace {

// The width a window needs so that the window manager's title bar shows Caption whole: the
// caption in a bold face as title bars write it, and room beside it for the bar's icon and its
// buttons.
int TitleBarWidth(const QWidget &Window, const QString &Caption) {
  QFont Font = Window.font();
  Font.setBold(true);
  const QFontMetrics Metrics(Font);
  return Metrics.horizontalAdvance(Caption) + 8 * Metrics.height();
}

// A box is laid out as wide as its text; a caption longer than that would be cut short in the
// title bar. The box keeps at least the width of its caption: a spacer under its buttons' row,
// across all columns, that adds no height.
void KeepCaptionWhole(QMessageBox &Box) {
  auto *Grid = qobject_cast<QGridLayout *>(Box.layout());
  if (Grid == nullptr)
    return;
  Grid->addItem(new QSpacerItem(TitleBarWidth(Box, Box.windowTitle()), 0, QSizePolicy::Minimum,
                                QSizePolicy::Fixed),
                Grid->rowCount() - 1, 0, 1, Grid->columnCount());
}

} // namespace

TRVLMessageBoxPromptService::TRVLMessageBoxPromptService(QWidget *owner) : FOwner(owner) {}

int TRVLMessageBoxPromptService::Show(const TRVLPrompt &prompt) {
  QMessageBox::StandardButtons buttons;
  switch (prompt.Buttons) {
  case TRVLPromptButtons::Ok:
    buttons = QMessageBox::Ok;
    if (prompt.WithCancel)
      buttons |= QMessageBox::Cancel;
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
  QMessageBox::Icon icon = QMessageBox::Information;
  switch (prompt.Icon) {
  case TRVLPromptIcon::Information:
    icon = QMessageBox::Information;
    break;
  case TRVLPromptIcon::Question:
    icon = QMessageBox::Question;
    break;
  case TRVLPromptIcon::Warning:
    icon = QMessageBox::Warning;
    break;
  case TRVLPromptIcon::Error:
    icon = QMessageBox::Critical;
    break;
  }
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
  KeepCaptionWhole(box);
  // The box holds the program until it is answered: a window another program raises meanwhile
  // (the renderer host's at a render's end) must not hide it, or the program seems to ignore the
  // user.
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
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
    return prompt.Buttons == TRVLPromptButtons::Ok && !prompt.WithCancel ? mrOk : mrCancel;
  }
}

int TRVLMessageBoxPromptService::ShowWindow(const TRVLPrompt &prompt, QDialog *window) {
  if (window == nullptr)
    return Show(prompt);
  return window->exec() == QDialog::Accepted ? mrOk : mrCancel;
}

namespace {

// "Text files(.txt)|*.txt" as Qt writes it: "Text files(.txt) (*.txt)".
QStringList QtFilters(const std::string &filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters;
}

// Runs the file dialog. The program keeps its dialogs between uses, and a name typed into a
// folder whose listing had not come yet is completed when it comes, after the dialog closed: the
// completion list would then stand alone on the screen and take every key (F9 after a save did
// nothing until a click closed it). Ended, the dialog's completions end with it.
bool ExecuteAndEndCompletions(QFileDialog &dialog) {
  const bool accepted = dialog.exec() == QDialog::Accepted;
  for (QCompleter *completer : dialog.findChildren<QCompleter *>()) {
    completer->setCompletionPrefix(QString());
    completer->popup()->hide();
  }
  return accepted;
}

} // namespace

bool TRVLMessageBoxPromptService::ExecuteFileDialog(TRVLFileDialogRequest &request) {
  QFileDialog own(FOwner != nullptr ? FOwner : QApplication::activeWindow());
  auto *dialog = qobject_cast<QFileDialog *>(request.Dialog);
  if (dialog == nullptr)
    dialog = &own;
  if (request.Kind == TRVLFileDialogRequest::TKind::Folder) {
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    if (!request.InitialDir.empty())
      dialog->setDirectory(QString::fromStdString(request.InitialDir));
    if (!ExecuteAndEndCompletions(*dialog) || dialog->selectedFiles().isEmpty())
      return false;
    request.FileName = dialog->selectedFiles().first().toStdString();
    return true;
  }
  const bool save = request.Kind == TRVLFileDialogRequest::TKind::Save;
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!save && request.MultiSelect)
    dialog->setFileMode(QFileDialog::ExistingFiles);
  else
    dialog->setFileMode(save || !request.FileMustExist ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
  const QStringList filters = QtFilters(request.Filter);
  dialog->setNameFilters(filters);
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
    dialog->selectNameFilter(filters[request.FilterIndex - 1]);
  dialog->setDefaultSuffix(QString::fromStdString(request.DefaultExt));
  if (!request.InitialDir.empty())
    dialog->setDirectory(QString::fromStdString(request.InitialDir));
  const QFileInfo proposed(QString::fromStdString(request.FileName));
  if (proposed.isAbsolute())
    dialog->setDirectory(proposed.absolutePath());
  dialog->selectFile(proposed.fileName());
  if (!ExecuteAndEndCompletions(*dialog) || dialog->selectedFiles().isEmpty())
    return false;
  request.FileName = dialog->selectedFiles().first().toStdString();
  request.FileNames.clear();
  if (!save && request.MultiSelect)
    for (const QString &chosen : dialog->selectedFiles())
      request.FileNames.push_back(chosen.toStdString());
  request.FilterIndex = static_cast<int>(filters.indexOf(dialog->selectedNameFilter())) + 1;
  return true;
}

bool TRVLMessageBoxPromptService::ExecuteColorDialog(TRVLColorDialogRequest &request) {
  QColorDialog own(FOwner != nullptr ? FOwner : QApplication::activeWindow());
  auto *dialog = qobject_cast<QColorDialog *>(request.Dialog);
  if (dialog == nullptr)
    dialog = &own;
  dialog->setCurrentColor(QColor::fromRgb(request.Rgb & 0xFFFFFFu));
  if (dialog->exec() != QDialog::Accepted || !dialog->selectedColor().isValid())
    return false;
  request.Rgb = dialog->selectedColor().rgb() & 0xFFFFFFu;
  return true;
}

} // namespace RVL
