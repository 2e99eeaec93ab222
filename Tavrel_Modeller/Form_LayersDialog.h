#pragma once

#include "Tavrel_Modeller/RVLLayersEditor.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QPushButton;
class QTreeView;

namespace RVL {

class PLayer;
class PLayersManager;
class TRVLImageList;
class TRVLLayersTableModel;

// "Layers Dialog": the scene's layers in a six-column list (name, colour swatch, semi-transparent,
// locked, visible in the editor, visible in the render). Names, flags and colours change on the
// live layers at once; additions, deletions and the new order reach the manager on OK. Cancel,
// Escape and the close box put every layer back as it was. The logic is the editor's
// (TRVLLayersEditor); the window shows it and forwards the user's gestures.
class TForm_LayersDialog : public QDialog {
  Q_OBJECT

public:
  // Restores the window's size and column widths from the "Layers Dialog" settings.
  explicit TForm_LayersDialog(QWidget *Owner = nullptr);
  // Stores the size and column widths.
  ~TForm_LayersDialog() override;

  // Loads the manager's layers; LayerToFocus (may be null) becomes the focused row.
  void Edit(PLayersManager *LayersManager, PLayer *LayerToFocus);
  // Modally through the prompt service: mrOk or mrCancel, with OK's or Cancel's work done.
  int ShowModal();
  void FindUnusedName(std::string &Name) const { Editor.FindUnusedName(Name); }

  // The gestures of the list, as the window's controls run them.
  void HeaderClick(int Column);
  void ListDoubleClick();
  // Opens the popup for a right click at a point of the list's viewport; false when none opens.
  bool PopupRequest(const QPoint &Point);
  void MenuItem_NewLayerClick();
  void MenuItem_DeleteLayerClick();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void reject() override;

  // Told the help context when Help is pressed; there is no help file.
  std::function<void(int HelpContext)> OnHelpContext;

  TRVLLayersEditor Editor;
  QTreeView *VirtualStringTree1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;
  QMenu *PopupMenu_LayersTree;
  QAction *MenuItem_NewLayer;
  QAction *MenuItem_DeleteLayer;
  QAction *N1;
  QAction *MenuItem_LockAll;
  QAction *MenuItem_UnlockAll;
  QAction *N2;
  QAction *MenuItem_MakeAllVisibleInEditor;
  QAction *MenuItem_MakeAllNotVisibleInEditor;
  QAction *N3;
  QAction *MenuItem_ShowAllInRender;
  QAction *MenuItem_HideAllInRender;
  TRVLImageList *PngImageList1;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  void Refresh();
  void ShowFocus();
  TRVLLayersTableModel *FModel;
  bool FClosed = false;
  // Whether the window took the size the user left it at.
  bool FSizeRestored = false;
};

} // namespace RVL
