#include "Tavrel_Shared_Units/Form_MissingPlugins.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace RVL {

TForm_MissingPlugins::TForm_MissingPlugins(const std::vector<const PPluginInfo *> &Missing,
                                           QWidget *Owner)
    : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_MissingPlugins"));
  setWindowTitle(QStringLiteral("Skip Missing Plugins?"));
  auto *Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(
      QStringLiteral("The file needs these plugins, which are not installed. Objects that "
                     "need them will be skipped."),
      this));
  ListBox_Plugins = new QListWidget(this);
  ListBox_Plugins->setObjectName(QStringLiteral("ListBox_Plugins"));
  for (const PPluginInfo *Info : Missing)
    if (Info != nullptr)
      ListBox_Plugins->addItem(QString::fromStdString(Describe(*Info)));
  Layout->addWidget(ListBox_Plugins);
  auto *Buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // There is no help file: the button stays, and does nothing.
  Buttons->addButton(QDialogButtonBox::Help);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
}

std::string TForm_MissingPlugins::Describe(const PPluginInfo &Info) {
  return Info.Name() + " (" + Info.PluginIdentifier() + ", version " +
         std::to_string(Info.Version()) + ")";
}

int TForm_MissingPlugins::ShowModal() {
  TRVLPrompt Prompt;
  Prompt.Caption = windowTitle().toStdString();
  for (int I = 0; I < ListBox_Plugins->count(); ++I) {
    if (I > 0)
      Prompt.Text += '\n';
    Prompt.Text += ListBox_Plugins->item(I)->text().toStdString();
  }
  Prompt.WithCancel = true;
  return ShowModalWindow(Prompt, this);
}

} // namespace RVL
