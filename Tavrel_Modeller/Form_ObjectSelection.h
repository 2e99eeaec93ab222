#pragma once

#include "Tavrel3D_Controls/RVLComboBox.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;

namespace RVL {

class TRVLImageList;

// The "Object Selection" window that lets the user choose one of several hits of one pick: the
// owner appends each entry's caption to the combo box, its image index to FImageIndexes and its
// hit name to FHitNames, nearest hit first, and reads the combo box's index after OK.
class TForm_ObjectSelection : public QDialog {
  Q_OBJECT

public:
  explicit TForm_ObjectSelection(QWidget *Owner);

  // Gives the combo box the image list its entries' images index.
  void ApplyImages(TRVLImageList *Images);

  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;
  TRVLComboBox *RVLComboBox_Objects;
  QLabel *Label1;
  std::vector<int> FImageIndexes;
  std::vector<int> FHitNames;
};

// Where a form of that size goes so that its centre lies on (X, Y), kept on a screen of that
// size from the top left (an empty screen size: none known, no right or bottom bound). A form
// larger than the screen ends up at a negative position only through the right or bottom bound.
QPoint CenterFormAtPoint(const QSize &FormSize, const QSize &ScreenSize, int X, int Y);
// Places the form so on the primary screen.
void CenterFormAtPoint(QWidget *Form, int X, int Y);

} // namespace RVL
