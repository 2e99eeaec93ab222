#pragma once

#include <QDialog>

namespace RVL {

// The notice "File Corrupted": a file could not be read and the operation that read it stops.
// Buttons OK and "&Help".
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
};

} // namespace RVL
