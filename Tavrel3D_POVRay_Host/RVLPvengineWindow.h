#pragma once

#include <QMainWindow>

#include <memory>

class QLabel;
class QMenu;

namespace RVL {

class TRVLPvengineHost;

// The renderer host's window: a menu bar with the extensions' menus, the last frame, and the
// status bar for the menus' tips. Closing it shuts the host down.
class TRVLPvengineWindow : public QMainWindow {
public:
  explicit TRVLPvengineWindow(int interfaceVersion);
  ~TRVLPvengineWindow() override;

  TRVLPvengineHost &Host() { return *FHost; }
  // Loads the extensions of pvengine.ini and shows their menus.
  void LoadExtensions();
  // Stops the render and lets the extensions go; safe to call twice.
  void Shutdown();

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  std::unique_ptr<TRVLPvengineHost> FHost;
  QLabel *FFrame;
};

} // namespace RVL
