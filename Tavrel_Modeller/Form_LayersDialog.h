#pragma once

#include <QDialog>

#include <memory>

class QListWidget;
class QListWidgetItem;

namespace RVL {

class PLayersManager;
class TRVLEditLayersCommand;

// The layers of a scene, one line each with its name. While it is shown the dialog changes the
// layers manager itself: a renamed line renames its layer, Add appends a layer. OK keeps the
// changes; Cancel puts the layers back as they were when Edit was called.
class TForm_LayersDialog : public QDialog {
  Q_OBJECT

public:
  explicit TForm_LayersDialog(QWidget *Owner = nullptr);
  ~TForm_LayersDialog() override;

  // Shows the manager's layers with the layer at that index focused.
  void Edit(PLayersManager *LayersManager, int Layer);
  // Appends a new layer named "Layer" (numbered when the name is taken).
  void AddLayer();
  // Renames the layer at Index.
  void RenameLayer(int Index, const std::string &Name);
  // Modally through the prompt service; OK or Cancel. Cancel restores the layers.
  int ShowModal();

  QListWidget *ListBox_Layers;

private:
  void Fill(int Focused);

  PLayersManager *FLayersManager = nullptr;
  // The layers as they were, put back on Cancel.
  std::unique_ptr<TRVLEditLayersCommand> FSnapshot;
  bool FFilling = false;
};

} // namespace RVL
