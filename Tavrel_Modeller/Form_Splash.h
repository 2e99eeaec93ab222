#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QLabel;

namespace RVL {

class TForm_Main;
class TRVLPluginInitializer;

// The splash window of the start-up: a borderless 480 x 270 window kept on top, centred on the
// screen, that reports the current start-up step and its detail. Closing it only hides it;
// start-up goes on.
class TForm_Splash : public QWidget {
  Q_OBJECT

public:
  explicit TForm_Splash(QWidget *Owner = nullptr);
  ~TForm_Splash() override;

  QLabel *Image_Splash;
  QLabel *Label_MajorDescription;
  QLabel *Label_MinorDescription;

  // Set at construction; the factory registration runs only while it is set, and clears it.
  bool FactoriesPending = true;
  // The folder whose "plugins" folder is loaded; empty: the program's own folder.
  std::string PluginProgramFolder;

  // Every text the two labels showed, in order, for the start-up's log (and the tests).
  std::function<void(const QString &Text, bool Detail)> OnStatusShown;

protected:
  void closeEvent(QCloseEvent *Event) override;
};

// The splash while start-up runs, null afterwards.
extern TForm_Splash *Form_Splash;

// Each sets a label and repaints the splash at once, so that the text shows before the message
// loop runs.
void InitSplashStatus(TForm_Splash *Splash);
void SetSplashStatus(TForm_Splash *Splash, const QString &Text);
void SetSplashDetail(TForm_Splash *Splash, const QString &Text);
void ShowSplashDetail(TForm_Splash *Splash, bool Visible);

// Lends a plug-in's initializer the main window's shared dialogs and glyph lists.
void SetPluginHostDialogs(TRVLPluginInitializer &Initializer, TForm_Main &Main);

// Loads the plug-ins of the folder "plugins" beside the program, handing them the main window's
// shared dialogs and glyph lists; each one initialized shows "Loading " and its name on the
// splash's detail line.
void LoadPlugins(TForm_Splash *Splash);

// The four start-up steps: "Creating Factories", "Loading Plugins", "Initiating Session" and
// "Done". Requires the main window and its two companion windows.
void RunStartupSteps(TForm_Splash *Splash);

} // namespace RVL
