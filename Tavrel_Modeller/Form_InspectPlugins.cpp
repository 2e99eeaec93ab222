/*
 * Shows a list of plug-in records beside the details of the selected one. The constructors copy
 * the record pointers into FInfos, and CreateControls then puts a model over that vector, so a row
 * number is also the index of its record. Moving the current row fires currentChanged, which fills
 * the labels from the record. The contact and web page labels act as links through an event
 * filter, which underlines them under the mouse and opens them on a click.
 */
#include "Tavrel_Modeller/Form_InspectPlugins.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Shared_Units/RVLOpenUrl.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace RVL {

// The rows of the plug-in list: the name of each record and its glyph in the plug-in list.
class TRVLPluginListModel : public QAbstractListModel {
public:
  // Keeps a reference to the window's vector, not a copy. The model sends no signals about added
  // or removed rows, so the vector must be filled before a view is attached and left alone
  // afterwards.
  TRVLPluginListModel(const std::vector<const PPluginInfo *> &Infos, TRVLImageList *Images,
                      QObject *Owner)
      : QAbstractListModel(Owner), FInfos(Infos), FImages(Images) {}

  int rowCount(const QModelIndex &Parent) const override {
    // Rows exist at the top level alone; answering 0 for a valid parent keeps the tree view from
    // looking for children.
    return Parent.isValid() ? 0 : static_cast<int>(FInfos.size());
  }

  QVariant data(const QModelIndex &Index, int Role) const override {
    if (!Index.isValid() || Index.row() >= static_cast<int>(FInfos.size()))
      return QVariant();
    const PPluginInfo *Info = FInfos[static_cast<std::size_t>(Index.row())];
    if (Role == Qt::DisplayRole)
      return QString::fromStdString(Info->Name());
    if (Role == Qt::DecorationRole && FImages != nullptr) {
      const int Glyph = Info->PluginGlyphImageIndex();
      // The glyph index comes from the plug-in, so it is checked against the list: with 4 images,
      // -1 or 4 gives a row with a name and no icon.
      if (Glyph >= 0 && Glyph < FImages->Count())
        return FImages->Images[Glyph];
    }
    return QVariant();
  }

private:
  const std::vector<const PPluginInfo *> &FInfos;
  // QPointer turns null when the image list is destroyed, after which rows are drawn without
  // glyphs.
  QPointer<TRVLImageList> FImages;
};

TForm_InspectPlugins::TForm_InspectPlugins(QWidget *Owner,
                                           const std::vector<const PPluginInfo *> &Infos,
                                           TRVLImageList *Images)
    : QDialog(Owner) {
  // Checked before any control is built, because CreateControls selects row 0 and so counts on
  // there being one.
  RVL_CHECK_AT(!Infos.empty(), "!Infos.empty()", 18);
  for (auto It = Infos.begin(); It != Infos.end(); ++It) {
    RVL_CHECK_AT((*It) != nullptr, "(*It) != NULL", 23);
    FInfos.push_back(*It);
  }
  CreateControls(Images);
}

// A std::set of pointers is ordered by address, so with this constructor the rows don't follow the
// names.
TForm_InspectPlugins::TForm_InspectPlugins(QWidget *Owner,
                                           const std::set<const PPluginInfo *> &Infos,
                                           TRVLImageList *Images)
    : QDialog(Owner) {
  RVL_CHECK_AT(!Infos.empty(), "!Infos.empty()", 34);
  for (auto It = Infos.begin(); It != Infos.end(); ++It) {
    RVL_CHECK_AT((*It) != nullptr, "(*It) != NULL", 39);
    FInfos.push_back(*It);
  }
  CreateControls(Images);
}

TForm_InspectPlugins::~TForm_InspectPlugins() = default;

std::string TForm_InspectPlugins::VersionText(unsigned int Version) {
  return std::to_string(Version / 1000 % 10) + "." + std::to_string(Version / 100 % 10) + "." +
         std::to_string(Version / 10 % 10) + "." + std::to_string(Version % 10);
}

// Both constructors call this once FInfos is complete. The order inside matters: the labels must
// exist before the first row is selected, since that selection fills them.
void TForm_InspectPlugins::CreateControls(TRVLImageList *Images) {
  setObjectName(QStringLiteral("Form_InspectPlugins"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

  VirtualStringTree_Plugins = new QTreeView(this);
  VirtualStringTree_Plugins->setObjectName(QStringLiteral("VirtualStringTree_Plugins"));
  VirtualStringTree_Plugins->setFixedWidth(169);
  VirtualStringTree_Plugins->setHeaderHidden(true);
  VirtualStringTree_Plugins->setRootIsDecorated(false);
  VirtualStringTree_Plugins->setSelectionBehavior(QAbstractItemView::SelectRows);
  VirtualStringTree_Plugins->setSelectionMode(QAbstractItemView::SingleSelection);
  VirtualStringTree_Plugins->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VirtualStringTree_Plugins->setUniformRowHeights(true);
  // Takes the icon size from the image list, so that glyphs are not scaled to the style's default
  // size.
  if (Images != nullptr)
    VirtualStringTree_Plugins->setIconSize(QSize(Images->Width(), Images->Height()));
  VirtualStringTree_Plugins->setStyleSheet(QStringLiteral("QTreeView::item { height: 50px; }"));
  FModel = new TRVLPluginListModel(FInfos, Images, this);
  VirtualStringTree_Plugins->setModel(FModel);

  auto MakeLabel = [this](const char *Name, const QString &Text) {
    auto *Label = new QLabel(Text, this);
    Label->setObjectName(QString::fromLatin1(Name));
    return Label;
  };
  Label1 = MakeLabel("Label1", QStringLiteral("Plugin:"));
  Label2 = MakeLabel("Label2", QStringLiteral("Version:"));
  Label3 = MakeLabel("Label3", QStringLiteral("Author:"));
  Label4 = MakeLabel("Label4", QStringLiteral("Contact:"));
  Label5 = MakeLabel("Label5", QStringLiteral("Web Page:"));
  Label_Plugin = MakeLabel("Label_Plugin", QString());
  Label_Version = MakeLabel("Label_Version", QString());
  Label_Author = MakeLabel("Label_Author", QString());
  Label_Contact = MakeLabel("Label_Contact", QString());
  Label_WebPage = MakeLabel("Label_WebPage", QString());
  Label_Description = MakeLabel("Label_Description", QStringLiteral("Description:"));
  Label_Description->setFixedSize(340, 223);
  Label_Description->setWordWrap(true);
  Label_Description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // QLabel has no clicked signal, so the window watches these two labels' events itself; see
  // eventFilter.
  for (QLabel *Link : {Label_Contact, Label_WebPage}) {
    Link->setCursor(Qt::PointingHandCursor);
    Link->installEventFilter(this);
  }

  auto *Details = new QGridLayout;
  // Captions and values are paired by position, so both arrays must keep the same order and
  // length.
  QLabel *Captions[] = {Label1, Label2, Label3, Label4, Label5};
  QLabel *Values[] = {Label_Plugin, Label_Version, Label_Author, Label_Contact, Label_WebPage};
  for (int i = 0; i < 5; ++i) {
    Details->addWidget(Captions[i], i, 0);
    Details->addWidget(Values[i], i, 1);
  }
  Details->addWidget(Label_Description, 5, 0, 1, 2);
  // The empty row 6 takes up spare height, which keeps the details together at the top.
  Details->setRowStretch(6, 1);

  auto *Top = new QHBoxLayout;
  Top->addWidget(VirtualStringTree_Plugins);
  Top->addLayout(Details, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  BitBtn1 = new QPushButton(QStringLiteral("OK"), Panel1);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  auto *Bottom = new QHBoxLayout(Panel1);
  Bottom->addStretch(1);
  Bottom->addWidget(BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  auto *Layout = new QVBoxLayout(this);
  Layout->addLayout(Top, 1);
  Layout->addWidget(Panel1);

  // setModel gives the view a new selection model, so this must be fetched after the model is set.
  QItemSelectionModel *Selection = VirtualStringTree_Plugins->selectionModel();
  connect(Selection, &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &Current, const QModelIndex &Previous) {
            // The focus only ever moves to another row, so one record is always shown.
            if (!Current.isValid() && Previous.isValid()) {
              // This fires currentChanged again, now with a valid current row, and that nested
              // call shows the record. The outer call must then return, or it would hide the
              // labels again.
              VirtualStringTree_Plugins->selectionModel()->setCurrentIndex(
                  Previous, QItemSelectionModel::ClearAndSelect);
              return;
            }
            VirtualStringTree_PluginsFocusChanged(Current);
          });
  // Done after the connection above, so that selecting the first row already fills the labels.
  Selection->setCurrentIndex(FModel->index(0), QItemSelectionModel::ClearAndSelect);
}

void TForm_InspectPlugins::VirtualStringTree_PluginsFocusChanged(const QModelIndex &Current) {
  // Covers both an invalid index and a row past the end; in either case the value labels are
  // hidden rather than left with old text.
  const bool Shown = Current.isValid() && Current.row() < static_cast<int>(FInfos.size());
  for (QLabel *Value :
       {Label_Plugin, Label_Version, Label_Author, Label_Contact, Label_WebPage, Label_Description})
    Value->setVisible(Shown);
  if (!Shown)
    return;
  const PPluginInfo &Info = *FInfos[static_cast<std::size_t>(Current.row())];
  Label_Plugin->setText(QString::fromStdString(Info.Name()));
  Label_Version->setText(QString::fromStdString(VersionText(Info.Version())));
  Label_Author->setText(QString::fromStdString(Info.Author()));
  Label_Contact->setText(QString::fromStdString(Info.EmailAdress()));
  Label_WebPage->setText(QString::fromStdString(Info.WebPage()));
  // The description has no caption label of its own, so its caption is put back in front of the
  // text on each change.
  Label_Description->setText(QStringLiteral("Description: ") +
                             QString::fromStdString(Info.Description()));
}

// Runs on each activation of the window, so the arrow keys work in the list straight away.
void TForm_InspectPlugins::FormActivate() { VirtualStringTree_Plugins->setFocus(); }

void TForm_InspectPlugins::Label_ContactClick() {
  // The address is read back from the label, so what opens is what the user sees.
  RVLOpenUrl(QStringLiteral("mailto:") + Label_Contact->text());
}

void TForm_InspectPlugins::Label_WebPageClick() { RVLOpenUrl(Label_WebPage->text()); }

// Serves the web page label as well. The label's font can't be changed in place: it is copied,
// altered and set again.
void TForm_InspectPlugins::Label_ContactMouseEnter(QLabel *Label) {
  QFont Font = Label->font();
  Font.setUnderline(true);
  Label->setFont(Font);
}

void TForm_InspectPlugins::Label_ContactMouseLeave(QLabel *Label) {
  QFont Font = Label->font();
  Font.setUnderline(false);
  Label->setFont(Font);
}

// The base class still gets the activation event, because Qt does its own work on it.
bool TForm_InspectPlugins::event(QEvent *Event) {
  if (Event->type() == QEvent::WindowActivate)
    FormActivate();
  return QDialog::event(Event);
}

bool TForm_InspectPlugins::eventFilter(QObject *Watched, QEvent *Event) {
  // The cast gives null for anything but a label, and null matches neither link, as both exist
  // before the filter is installed.
  auto *Label = qobject_cast<QLabel *>(Watched);
  if (Label == Label_Contact || Label == Label_WebPage) {
    switch (Event->type()) {
    case QEvent::Enter:
      Label_ContactMouseEnter(Label);
      break;
    case QEvent::Leave:
      Label_ContactMouseLeave(Label);
      break;
    case QEvent::MouseButtonRelease:
      if (Label == Label_Contact)
        Label_ContactClick();
      else
        Label_WebPageClick();
      // The release is consumed here, while enter and leave events go on to the base class and the
      // label.
      return true;
    default:
      break;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

} // namespace RVL
