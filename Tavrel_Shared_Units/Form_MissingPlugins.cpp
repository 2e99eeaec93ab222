/*
 * Lists the plug-ins a scene lacks and asks whether to go on without them. SetPlugins writes the
 * records into a read-only editor, and that editor is the single store of the text: ShowModal
 * copies its prompt from there, so SetPlugins comes first. A click in the editor passes through
 * eventFilter, which takes the clicked line, has AddressAt cut out an address and opens it if
 * there is one.
 */
#include "Tavrel_Shared_Units/Form_MissingPlugins.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Shared_Units/RVLOpenUrl.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cctype>
#include <string>

namespace RVL {

// The separator is 60 underscores. The round brackets matter: braces would make a string of two
// characters, the one with code 60 and an underscore.
TForm_MissingPlugins::TForm_MissingPlugins(QWidget *Owner) : QDialog(Owner), FSeparator(60, '_') {
  setObjectName(QStringLiteral("Form_MissingPlugins"));
  setWindowTitle(QStringLiteral("Skip Missing Plugins?"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  auto *Layout = new QVBoxLayout(this);
  auto *Top = new QHBoxLayout;
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  Image1->setFixedSize(32, 32);
  Label1 = new QLabel(
      QStringLiteral("The scene contains objects that require a plugin not currently installed. "
                     "Those objects can be skipped but the scene will be incomplete. If you "
                     "proceed and save this file with the same name those objects will be "
                     "permanently lost. "),
      this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Top->addWidget(Image1, 0, Qt::AlignTop);
  Top->addWidget(Label1, 1);
  Layout->addLayout(Top);
  SynEdit1 = new QsciScintilla(this);
  SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
  SynEdit1->setReadOnly(true);
  // With no caret and no margins the editor looks like plain text in the window.
  SynEdit1->setCaretWidth(0);
  SynEdit1->setWrapMode(QsciScintilla::WrapWord);
  SynEdit1->setMarginWidth(0, 0);
  SynEdit1->setMarginWidth(1, 0);
  SynEdit1->setPaper(palette().color(QPalette::Button));
  // The editor sizes its styles in points: a font given in pixels has no point size and
  // comes out a few pixels high. The system's fixed font at the system font's size reads as
  // the rest of the window does.
  QFont Font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Qt reports a point size of -1 for a font set in pixels; 9 points are used then.
  Font.setPointSizeF(QApplication::font().pointSizeF() > 0 ? QApplication::font().pointSizeF()
                                                           : 9.0);
  SynEdit1->setFont(Font);
  // Mouse events of a scroll area arrive at its viewport, so a filter on the editor itself would
  // not see the clicks.
  SynEdit1->viewport()->installEventFilter(this);
  Layout->addWidget(SynEdit1, 1);
  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // There is no help file: the button stays, and does nothing.
  BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  for (QPushButton *Button : {BitBtn1, BitBtn2, BitBtn3})
    Buttons->addWidget(Button);
  Layout->addLayout(Buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

std::string TForm_MissingPlugins::VersionText(unsigned int Version) {
  return std::to_string(Version / 1000 % 10) + "." + std::to_string(Version / 100 % 10) + "." +
         std::to_string(Version / 10 % 10) + "." + std::to_string(Version % 10);
}

void TForm_MissingPlugins::SetPlugins(const std::vector<const PPluginInfo *> &Infos) {
  // Starting from the present text makes a second call append to the first.
  std::string Text = SynEdit1->text().toStdString();
  for (const PPluginInfo *Info : Infos) {
    if (Info == nullptr)
      continue;
    for (const std::string &Line :
         {" Plugin: " + Info->Name(), " Version: " + VersionText(Info->Version()),
          " Author: " + Info->Author(), " Contact: " + Info->EmailAdress(),
          " Web Page: " + Info->WebPage(), " Description: " + Info->Description(), FSeparator}) {
      // The break goes before a line and not after it, so the text neither starts nor ends with an
      // empty line.
      if (!Text.empty())
        Text += '\n';
      Text += Line;
    }
  }
  SynEdit1->setText(QString::fromStdString(Text));
}

std::string TForm_MissingPlugins::AddressAt(const std::string &Line, int Column) {
  // Columns outside the line, the one just past its end included, have no word under them.
  if (Column < 0 || static_cast<std::size_t>(Column) >= Line.size())
    return std::string();
  auto InWord = [&Line](std::size_t I) {
    // isspace is undefined for negative values, which a plain char can hold for bytes above 127.
    const unsigned char C = static_cast<unsigned char>(Line[I]);
    return !std::isspace(C) && C != '<' && C != '>' && C != '"' && C != '(' && C != ')';
  };
  // Begin and End spread from the column to both sides until a delimiter. In " Name: (abc)."
  // column 9 gives Begin 8 and End 11, so the word is "abc". A column on a delimiter gives
  // nothing.
  std::size_t Begin = static_cast<std::size_t>(Column);
  if (!InWord(Begin))
    return std::string();
  while (Begin > 0 && InWord(Begin - 1))
    --Begin;
  std::size_t End = static_cast<std::size_t>(Column);
  while (End < Line.size() && InWord(End))
    ++End;
  std::string Word = Line.substr(Begin, End - Begin);
  // Full stops and commas at the end belong to the sentence. A word made of them alone becomes
  // empty, hence the test before back().
  while (!Word.empty() && (Word.back() == '.' || Word.back() == ','))
    Word.pop_back();
  // Comes before the mail test, so a web address that contains '@' is not taken for a mail
  // address.
  if (Word.find("://") != std::string::npos)
    return Word;
  if (Word.rfind("www.", 0) == 0)
    return "http://" + Word;
  // A mail address needs something before the '@' and a dot somewhere after it. One that already
  // has "mailto:" is left as it is.
  const std::size_t At = Word.find('@');
  if (At != std::string::npos && At > 0 && Word.find('.', At) != std::string::npos)
    return Word.rfind("mailto:", 0) == 0 ? Word : "mailto:" + Word;
  return std::string();
}

bool TForm_MissingPlugins::eventFilter(QObject *Watched, QEvent *Event) {
  // Addresses open on a plain click, as links do.
  if (Watched == SynEdit1->viewport() && Event->type() == QEvent::MouseButtonRelease) {
    const QPoint At = static_cast<QMouseEvent *>(Event)->position().toPoint();
    // Gives -1 when no character is close to the point, so a click on blank space opens nothing.
    const long Position =
        SynEdit1->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE,
                                static_cast<unsigned long>(At.x()), static_cast<long>(At.y()));
    if (Position >= 0) {
      int Line = 0;
      int Index = 0;
      SynEdit1->lineIndexFromPosition(static_cast<int>(Position), &Line, &Index);
      // The line's text may end in its line break, which AddressAt treats as a delimiter.
      const std::string Address = AddressAt(SynEdit1->text(Line).toStdString(), Index);
      if (!Address.empty())
        RVLOpenUrl(QString::fromStdString(Address));
    }
  }
  // The click is passed on, so the editor still handles it.
  return QDialog::eventFilter(Watched, Event);
}

int TForm_MissingPlugins::ShowModal() {
  TRVLPrompt Prompt;
  Prompt.Caption = windowTitle().toStdString();
  Prompt.Text = SynEdit1->text().toStdString();
  // Cancel is offered because the caller needs a decision, which it reads from the returned
  // result.
  Prompt.WithCancel = true;
  return ShowModalWindow(Prompt, this);
}

} // namespace RVL
