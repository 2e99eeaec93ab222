/*
 * Shows a question with four answers and closes with the result code of the button pressed. The
 * buttons come from one local helper that ties each to its code, and dismissing the window counts
 * as Cancel.
 */
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorPromptReplaceForm.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace RVL {

TRVLTextEditorPromptReplaceForm::TRVLTextEditorPromptReplaceForm(QWidget *Owner)
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("TRVLTextEditorPromptReplaceForm"));
  setWindowTitle(tr("Confirm"));
  setFixedSize(334, 105);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  // The style's question icon, where the platform's message boxes take theirs.
  const QIcon Icon = style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this);
  // A style without this icon leaves the label empty, and the question still shows.
  if (!Icon.isNull())
    Image1->setPixmap(Icon.pixmap(32, 32));
  Label_Question = new QLabel(tr("Replace this occurrence?"), this);
  Label_Question->setObjectName(QStringLiteral("Label_Question"));
  Label_Question->setWordWrap(true);
  const auto Button = [this](const char *Name, const QString &Caption, int Result) {
    auto *Made = new QPushButton(Caption, this);
    Made->setObjectName(QString::fromLatin1(Name));
    // Keeps Enter from following the focus by auto-default; Yes is made the default explicitly
    // below.
    Made->setAutoDefault(false);
    connect(Made, &QPushButton::clicked, this, [this, Result] { done(Result); });
    return Made;
  };
  BitBtn1 = Button("BitBtn1", tr("&No"), mrNo);
  BitBtn2 = Button("BitBtn2", tr("Yes"), mrYes);
  BitBtn3 = Button("BitBtn3", tr("&All"), mrAll);
  BitBtn4 = Button("BitBtn4", tr("Cancel"), mrCancel);
  BitBtn2->setDefault(true);
  auto *Main = new QVBoxLayout(this);
  auto *Top = new QHBoxLayout;
  Top->addWidget(Image1);
  Top->addWidget(Label_Question, 1);
  Main->addLayout(Top);
  auto *Buttons = new QHBoxLayout;
  for (QPushButton *Item : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
    Buttons->addWidget(Item);
  Main->addLayout(Buttons);
  // Tab goes from Yes to All, Cancel and then No, although No stands first in the row.
  setTabOrder(BitBtn2, BitBtn3);
  setTabOrder(BitBtn3, BitBtn4);
  setTabOrder(BitBtn4, BitBtn1);
}

// Escape and the title bar's close button arrive here. RVLSearchReplace ends its run on mrCancel,
// whereas mrNo only passes over one match when replacing all.
void TRVLTextEditorPromptReplaceForm::reject() { done(mrCancel); }

} // namespace RVL
