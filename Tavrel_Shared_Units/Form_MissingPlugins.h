#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QsciScintilla;

namespace RVL {

class PPluginInfo;

// "Skip Missing Plugins?": everything the file's records say about the plug-ins it needs and that
// are not installed, seven lines each; web and mail addresses in the text open on a click. OK
// goes on without them, Cancel stops.
class TForm_MissingPlugins : public QDialog {
  Q_OBJECT

public:
  explicit TForm_MissingPlugins(QWidget *Owner = nullptr);

  // Appends the lines of each record, in the order given.
  void SetPlugins(const std::vector<const PPluginInfo *> &Infos);
  // Shows the window modally through the prompt service: caption, the text, OK and Cancel.
  // Returns the modal result.
  int ShowModal();

  // A version v as four digits: v / 1000, v / 100, v / 10 and v, each mod 10, joined by '.'.
  static std::string VersionText(unsigned int Version);
  // The address under a column of a line: a web address as written ("www." gets "http://"), a
  // mail address with "mailto:" before it; empty when the word there is neither.
  static std::string AddressAt(const std::string &Line, int Column);

  QLabel *Label1;
  QLabel *Image1;
  QsciScintilla *SynEdit1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;
  const std::string FSeparator;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;
};

} // namespace RVL
