#pragma once

#include <QDialog>

#include <vector>

class QListWidget;

namespace RVL {

class PPluginInfo;

// "Skip Missing Plugins?": the plug-ins that a file needs and that are not installed, one line
// each; OK goes on without them, Cancel stops.
class TForm_MissingPlugins : public QDialog {
  Q_OBJECT

public:
  explicit TForm_MissingPlugins(const std::vector<const PPluginInfo *> &Missing,
                                QWidget *Owner = nullptr);

  // The line of one plug-in: its name, identifier and version.
  static std::string Describe(const PPluginInfo &Info);
  // Shows the window modally through the prompt service: caption, the plug-ins' lines as the
  // text, OK and Cancel. Returns the modal result.
  int ShowModal();

  QListWidget *ListBox_Plugins;
};

} // namespace RVL
