#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace RVL {

struct PSceneFileRefusal;

// The notice "File Corrupted": reading a scene file failed with something other than a kernel
// exception, and the operation that read it has been abandoned. Buttons OK and "&Help" (no
// action is bound to Help). The program also shows it for a scene file that is cut short or
// damaged (a scene-file exception), naming the file.
class TForm_FileCorrupted : public QDialog {
  Q_OBJECT

public:
  explicit TForm_FileCorrupted(QWidget *Owner = nullptr);

  static const char *const Caption;
  static const char *const Text1;
  static const char *const Text2;

  // Names the file that could not be read, on a line of its own: "The file <path> is damaged or
  // cut short.", so that the user knows which file it was.
  void SetFileName(const std::string &FileName);
  // Says on that line what is wrong with the file and where, in a user's words
  // (DamagedFileText), in place of the file's line.
  void SetDamage(const std::string &Text);

  // Shows the window modally through the prompt service: its caption, and its two texts one
  // after the other as the text, then the file's line when a file was named.
  int ShowModal();

  QLabel *Image1;
  QLabel *Label1;
  QLabel *Label2;
  QLabel *Label_FileName;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
};

// Tells the user why a scene file was not read: a message box with the refusal's text and
// caption, or for a file that failed while it was read this window with what is wrong and where
// (the detail goes to the log, standard error). Nothing for a read the user declined.
void ShowSceneFileRefusal(QWidget *Owner, const PSceneFileRefusal &Refusal);

} // namespace RVL
