#include "Tavrel_Modeller/Form_LayersDialog.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayersManager.h"
#include "Tavrel_Modeller/RVLEditLayersCommand.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace RVL {

TForm_LayersDialog::TForm_LayersDialog(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_LayersDialog"));
  setWindowTitle(QStringLiteral("Layers"));
  auto *Layout = new QVBoxLayout(this);
  ListBox_Layers = new QListWidget(this);
  ListBox_Layers->setObjectName(QStringLiteral("ListBox_Layers"));
  Layout->addWidget(ListBox_Layers);
  connect(ListBox_Layers, &QListWidget::itemChanged, this, [this](QListWidgetItem *Item) {
    if (!FFilling)
      RenameLayer(ListBox_Layers->row(Item), Item->text().toStdString());
  });
  auto *Add = new QPushButton(QStringLiteral("&New Layer"), this);
  Add->setObjectName(QStringLiteral("Button_NewLayer"));
  connect(Add, &QPushButton::clicked, this, [this] { AddLayer(); });
  Layout->addWidget(Add);
  auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
}

TForm_LayersDialog::~TForm_LayersDialog() = default;

void TForm_LayersDialog::Edit(PLayersManager *LayersManager, int Layer) {
  FLayersManager = LayersManager;
  FSnapshot = std::make_unique<TRVLEditLayersCommand>(LayersManager);
  Fill(Layer);
}

void TForm_LayersDialog::Fill(int Focused) {
  FFilling = true;
  ListBox_Layers->clear();
  for (int I = 0; FLayersManager != nullptr && I < FLayersManager->Count(); ++I) {
    auto *Item = new QListWidgetItem(QString::fromStdString((*FLayersManager)[I]->Name()));
    Item->setFlags(Item->flags() | Qt::ItemIsEditable);
    ListBox_Layers->addItem(Item);
  }
  if (Focused >= 0 && Focused < ListBox_Layers->count())
    ListBox_Layers->setCurrentRow(Focused);
  FFilling = false;
}

void TForm_LayersDialog::AddLayer() {
  if (FLayersManager == nullptr)
    return;
  std::string Name = "Layer";
  for (int Number = 0; (*FLayersManager)[Name] != nullptr; ++Number)
    Name = "Layer" + std::to_string(Number);
  auto *Layer = new PLayer();
  Layer->SetName(Name);
  FLayersManager->Add(Layer);
  Fill(FLayersManager->Count() - 1);
}

void TForm_LayersDialog::RenameLayer(int Index, const std::string &Name) {
  if (FLayersManager == nullptr || Index < 0 || Index >= FLayersManager->Count() || Name.empty())
    return;
  (*FLayersManager)[Index]->SetName(Name);
}

int TForm_LayersDialog::ShowModal() {
  TRVLPrompt Prompt;
  Prompt.Caption = windowTitle().toStdString();
  for (int I = 0; I < ListBox_Layers->count(); ++I) {
    if (I > 0)
      Prompt.Text += '\n';
    Prompt.Text += ListBox_Layers->item(I)->text().toStdString();
  }
  Prompt.WithCancel = true;
  const int Result = ShowModalWindow(Prompt, this);
  if (Result != mrOk && FSnapshot != nullptr) {
    // Back to the layers as they were; layers added meanwhile go with the snapshot.
    FSnapshot->Restore();
    FSnapshot.reset();
    Fill(-1);
  }
  return Result;
}

} // namespace RVL
