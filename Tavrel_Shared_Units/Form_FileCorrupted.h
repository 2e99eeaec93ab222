#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace RVL {

// The notice "File Corrupted": reading a scene file failed with something other than a kernel
// exception, and the operation that read it has been abandoned. Buttons OK and "&Help" (no
// action is bound to Help).
class TForm_FileCorrupted : public QDialog {
  Q_OBJECT

public:
  explicit TForm_FileCorrupted(QWidget *Owner = nullptr);

  static const char *const Caption;
  static const char *const Text1;
  static const char *const Text2;

  // Shows the window modally through the prompt service: its caption, and its two texts one
  // after the other as the text.
  int ShowModal();

  QLabel *Image1;
  QLabel *Label1;
  QLabel *Label2;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
};

} // namespace RVL
