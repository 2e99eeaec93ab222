#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QDialog>
#include <QString>

#include <functional>

class QFrame;
class QKeyEvent;
class QPixmap;
class QLabel;
class QPushButton;
class QTimer;
class QUrl;

namespace RVL {

// The product's own words, picture and web address, kept in one place.
struct TAVREL3D_CONTROLS_API TRVLAboutBoxTexts {
  static const char *const Caption;
  static const char *const WebAddress;
  // The two hidden words, in capitals.
  static const char *const CreditsWord;
  static const char *const TestersWord;
  // The product picture, 320 x 240.
  static QPixmap Picture();
};

// The about box: the product's picture, version and web link. Typing one of two hidden words
// plays a list of credits or of testers over the picture: shown for a second, then rising by one
// pixel every 50 ms until it has left, when the picture shows again. OK closes it at any time.
// The main window makes one for each showing, owned by the top parent form, and runs exec().
class TAVREL3D_CONTROLS_API TRVLAboutBoxForm : public QDialog {
  Q_OBJECT

public:
  explicit TRVLAboutBoxForm(QWidget *Owner);
  ~TRVLAboutBoxForm() override;

  // Fits the form inside its screen on the first activation.
  void FormActivate(QObject *Sender);
  // The hidden words: Key is added to what was typed so far (compared in capitals).
  void FormKeyPress(QObject *Sender, char &Key);
  // Scrolls the list up by one pixel.
  void Timer1Timer(QObject *Sender);
  // Opens the product's web page with the query "about=1".
  void Label4Click(QObject *Sender);
  void ShowCredits();
  void ShowTesters();

  const QString &Typed() const { return FTyped; }

  QLabel *Image1;
  QLabel *Label5;
  QLabel *Label4;
  QFrame *Bevel1;
  QFrame *Panel1;
  QLabel *Label1;
  QPushButton *BitBtn1;
  QTimer *Timer1;

  // How an address is opened (QDesktopServices by default) and how a typing mistake sounds
  // (the application's beep by default); tests replace them.
  static std::function<bool(const QUrl &Url)> OpenUrl;
  static std::function<void()> Beep;

public slots:
  void reject() override;

protected:
  bool event(QEvent *Event) override;
  void keyPressEvent(QKeyEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void PlayList(const char *const *Lines, int Count);

  QString FTyped;
  QString FCreditsWord;
  QString FTestersWord;
  bool FFirstActivation = true;
};

} // namespace RVL
