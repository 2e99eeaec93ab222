#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace RVL {

// The modal window in which a text's font file is chosen among the installed TrueType fonts:
// one row per ".ttf" file, its face and its file name (as the file has it, as texts store it), and
// a preview of the text in the chosen face. The chosen file name is FSelectedFileName, empty until
// the user picks a row.
class TRVLTrueTypeFontSelectorForm : public QDialog {
  Q_OBJECT

public:
  // One installed font as the list shows it.
  struct TFontRow {
    QString Face;
    // The file's own name; lower-cased only when its extension is ".ttf" in another case.
    QString FileName;
    QString Path;
  };

  // The installed fonts that the list offers: TrueType files whose name, lower-cased, ends in
  // ".ttf" and that FreeType opens, one row a file, sorted by face without regard to case, then
  // by file name.
  static std::vector<TFontRow> InstalledTrueTypeFonts();

  explicit TRVLTrueTypeFontSelectorForm(QWidget *Owner = nullptr);
  ~TRVLTrueTypeFontSelectorForm() override;

  void SetPreviewText(const QString &Text);
  // Marks the row of a file (compared without regard to case) and scrolls it to about the
  // middle; this is not a choice. A file not listed leaves no row marked and no preview text.
  void SelectFontFile(const QString &FileName);
  void StringGrid_FontsSelectCell(int ACol, int ARow);

  QTableWidget *StringGrid_Fonts;
  QLabel *Panel_Preview;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;

  QStringList FileNames;
  QStringList FontFaces;
  std::vector<std::uint8_t> Charsets;
  std::uint8_t FSelectedCharset = 0;
  QString FSelectedFace;
  QString FSelectedFileName;
  QString FPreviewText;

private:
  // The family under which the preview shows the font of a file, loaded once.
  QString PreviewFamily(const QString &Path);

  QStringList FPaths;
  QMap<QString, QString> FPreviewFamilies;
  bool FPreselecting = false;
};

} // namespace RVL
