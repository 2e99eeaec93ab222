#pragma once

#include <QDialog>

#include <set>
#include <string>
#include <vector>

class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;
class QWidget;

namespace RVL {

class PPluginInfo;
class TRVLImageList;
class TRVLPluginListModel;

// The modal list of plug-ins: one row per plug-in record with its glyph and name, and the
// focused record's name, version, author, contact, web page and description beside it. The
// contact and the web page open in the user's mail program and browser. The records belong to
// the caller and must outlive the window; one row is always focused.
class TForm_InspectPlugins : public QDialog {
public:
  // Both take the records in the container's order and show the first. An empty container fails
  // the check "!Infos.empty()", a null record "(*It) != NULL". Images is the main window's list
  // of plug-in glyphs (none: no glyphs).
  TForm_InspectPlugins(QWidget *Owner, const std::vector<const PPluginInfo *> &Infos,
                       TRVLImageList *Images = nullptr);
  TForm_InspectPlugins(QWidget *Owner, const std::set<const PPluginInfo *> &Infos,
                       TRVLImageList *Images = nullptr);
  ~TForm_InspectPlugins() override;

  // A version v as four digits: v / 1000, v / 100, v / 10 and v, each mod 10, joined by '.'.
  static std::string VersionText(unsigned int Version);

  // Shows the record of the focused row, or hides the values without one.
  void VirtualStringTree_PluginsFocusChanged(const QModelIndex &Current);
  void FormActivate();
  void Label_ContactClick();
  void Label_WebPageClick();
  void Label_ContactMouseEnter(QLabel *Label);
  void Label_ContactMouseLeave(QLabel *Label);

  QTreeView *VirtualStringTree_Plugins;
  QLabel *Label1;
  QLabel *Label2;
  QLabel *Label3;
  QLabel *Label4;
  QLabel *Label5;
  QLabel *Label_Plugin;
  QLabel *Label_Version;
  QLabel *Label_Author;
  QLabel *Label_Contact;
  QLabel *Label_WebPage;
  QLabel *Label_Description;
  QWidget *Panel1;
  QPushButton *BitBtn1;

protected:
  bool event(QEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void CreateControls(TRVLImageList *Images);

  std::vector<const PPluginInfo *> FInfos;
  TRVLPluginListModel *FModel = nullptr;
};

} // namespace RVL
