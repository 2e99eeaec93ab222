#pragma once

#include <QDialog>

#include <vector>

class QComboBox;

namespace RVL {

class TRVLImageList;

// The "Object Selection" window that lets the user choose one of several overlapping hits of a
// pick: the caller fills the combo box, the image index and the pick name of each entry.
class TForm_ObjectSelection : public QDialog {
  Q_OBJECT

public:
  explicit TForm_ObjectSelection(QWidget *Owner);

  QComboBox *RVLComboBox_Objects;
  std::vector<int> ImageIndices;
  std::vector<int> Names;
  // Gives the entries their images; call after filling.
  void ApplyImages(TRVLImageList *Images);
};

// Places the form centred on the screen point, kept on the screen.
void CenterFormAtPoint(QWidget *Form, int X, int Y);

} // namespace RVL
