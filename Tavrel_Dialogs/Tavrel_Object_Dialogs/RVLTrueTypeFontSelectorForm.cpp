/*
 * Lists the installed TrueType fonts and lets the user choose one, with a preview in the chosen
 * face. Fontconfig names the candidates and FreeType confirms that each can be opened; the
 * constructor copies the resulting rows into parallel lists whose index is the table row. A press
 * or a move of the current cell ends in StringGrid_FontsSelectCell, which records the choice and
 * updates the preview. SelectFontFile only marks a row, and holds FPreselecting meanwhile so that
 * the mark is not recorded as a choice.
 */
#include "RVLTrueTypeFontSelectorForm.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <set>

namespace RVL {

namespace {

// Whether FreeType reads the file as a font.
bool FontSelectorOpens(FT_Library Library, const QByteArray &Path) {
  // Only the file's first face is tried, and it is closed at once, as the answer alone matters. A
  // failed open leaves no face to release.
  FT_Face Face = nullptr;
  if (FT_New_Face(Library, Path.constData(), 0, &Face) != 0)
    return false;
  FT_Done_Face(Face);
  return true;
}

// Reads the first value of a property, or an empty string when there is none. The pattern owns the
// characters; fromUtf8 copies them, so the result outlives the font set.
QString FontSelectorString(FcPattern *Font, const char *Object) {
  FcChar8 *Value = nullptr;
  if (FcPatternGetString(Font, Object, 0, &Value) != FcResultMatch || Value == nullptr)
    return QString();
  return QString::fromUtf8(reinterpret_cast<const char *>(Value));
}

} // namespace

std::vector<TRVLTrueTypeFontSelectorForm::TFontRow>
TRVLTrueTypeFontSelectorForm::InstalledTrueTypeFonts() {
  std::vector<TFontRow> Rows;
  FcConfig *Config = FcInitLoadConfigAndFonts();
  if (Config == nullptr)
    return Rows;
  FT_Library Library = nullptr;
  // The configuration is already loaded here, so this early return has to release it.
  if (FT_Init_FreeType(&Library) != 0) {
    FcConfigDestroy(Config);
    return Rows;
  }
  FcPattern *Pattern = FcPatternCreate();
  FcPatternAddString(Pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8 *>("TrueType"));
  // The listed patterns carry only the properties named here; one that the loop reads must be in
  // this set.
  FcObjectSet *Objects =
      FcObjectSetBuild(FC_FILE, FC_FULLNAME, FC_FAMILY, FC_STYLE, FC_FONTFORMAT, nullptr);
  FcFontSet *Fonts = FcFontList(Config, Pattern, Objects);
  std::set<QString> Seen;
  if (Fonts != nullptr) {
    for (int I = 0; I < Fonts->nfont; ++I) {
      FcPattern *Font = Fonts->fonts[I];
      const QString Path = FontSelectorString(Font, FC_FILE);
      // The file's own name, which povray needs: file names keep their case here. A name whose
      // extension is ".ttf" in another case is offered lower-cased, as a text takes only ".ttf";
      // the text finds the file all the same.
      QString FileName = QFileInfo(Path).fileName();
      if (!FileName.endsWith(QLatin1String(".ttf")))
        FileName = FileName.toLower();
      // The insertion comes last, so only paths with the right extension enter Seen. The key is
      // the path, not the name: a file listed for several faces gives one row, while files of the
      // same name in two folders give two.
      if (Path.isEmpty() || !FileName.endsWith(QLatin1String(".ttf")) || !Seen.insert(Path).second)
        continue;
      if (!FontSelectorOpens(Library, QFile::encodeName(Path)))
        continue;
      // Without a full name the face is put together from family and style: "Example Sans" and
      // "Bold" give "Example Sans Bold". Trimming removes the leading space that an empty family
      // would leave.
      QString Face = FontSelectorString(Font, FC_FULLNAME);
      if (Face.isEmpty()) {
        Face = FontSelectorString(Font, FC_FAMILY);
        const QString Style = FontSelectorString(Font, FC_STYLE);
        if (!Style.isEmpty())
          Face += QLatin1Char(' ') + Style;
      }
      Rows.push_back(TFontRow{Face.trimmed(), FileName, Path});
    }
    FcFontSetDestroy(Fonts);
  }
  FcObjectSetDestroy(Objects);
  FcPatternDestroy(Pattern);
  FT_Done_FreeType(Library);
  FcConfigDestroy(Config);
  // Faces that differ only in case compare equal and are then ordered by file name, where case
  // does count.
  std::sort(Rows.begin(), Rows.end(), [](const TFontRow &A, const TFontRow &B) {
    const int Faces = A.Face.compare(B.Face, Qt::CaseInsensitive);
    if (Faces != 0)
      return Faces < 0;
    return A.FileName < B.FileName;
  });
  return Rows;
}

TRVLTrueTypeFontSelectorForm::TRVLTrueTypeFontSelectorForm(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(QStringLiteral("Truetype font selector"));
  setObjectName(QStringLiteral("TRVLTrueTypeFontSelectorForm"));
  setFixedSize(305, 344);
  StringGrid_Fonts = new QTableWidget(this);
  StringGrid_Fonts->setObjectName(QStringLiteral("StringGrid_Fonts"));
  StringGrid_Fonts->setGeometry(0, 0, 305, 233);
  StringGrid_Fonts->setColumnCount(2);
  StringGrid_Fonts->setHorizontalHeaderLabels(
      {QStringLiteral("Font Face"), QStringLiteral("File Name")});
  StringGrid_Fonts->verticalHeader()->hide();
  StringGrid_Fonts->verticalHeader()->setDefaultSectionSize(18);
  StringGrid_Fonts->horizontalHeader()->setHighlightSections(false);
  StringGrid_Fonts->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid_Fonts->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid_Fonts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The columns are as wide as their longest entry: the window is narrower than both, so the
  // list scrolls sideways to the file names.
  StringGrid_Fonts->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  StringGrid_Fonts->horizontalHeader()->setResizeContentsPrecision(-1);
  StringGrid_Fonts->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StringGrid_Fonts->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

  Panel_Preview = new QLabel(QStringLiteral("Text"), this);
  Panel_Preview->setObjectName(QStringLiteral("Panel_Preview"));
  Panel_Preview->setGeometry(8, 248, 289, 57);
  Panel_Preview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel_Preview->setAlignment(Qt::AlignCenter);
  QFont PreviewFont(QStringLiteral("Arial"));
  PreviewFont.setPixelSize(40);
  Panel_Preview->setFont(PreviewFont);

  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn1->setGeometry(56, 313, 75, 25);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setGeometry(138, 313, 75, 25);
  BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn3->setGeometry(220, 313, 75, 25);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  // The four lists grow together, because a row number later indexes all of them without a lookup.
  for (const TFontRow &Row : InstalledTrueTypeFonts()) {
    FileNames.append(Row.FileName);
    FontFaces.append(Row.Face);
    FPaths.append(Row.Path);
    // Every face offers its default character set.
    Charsets.push_back(1);
  }
  RVL_CHECK_TEXT(FontFaces.size() == FileNames.size(), "FontFaces->Count == FileNames->Count");
  RVL_CHECK_TEXT(FontFaces.size() == static_cast<int>(Charsets.size()),
                 "FontFaces->Count == (int) Charsets.size()");
  StringGrid_Fonts->setRowCount(static_cast<int>(FileNames.size()));
  for (int Row = 0; Row < FileNames.size(); ++Row) {
    StringGrid_Fonts->setItem(Row, 0, new QTableWidgetItem(FontFaces[Row]));
    StringGrid_Fonts->setItem(Row, 1, new QTableWidgetItem(FileNames[Row]));
  }
  // Every row counts, not only those in view: a face further down is not cut either.
  StringGrid_Fonts->resizeColumnsToContents();
  // The table is filled and left without a current cell before the signals are connected, so
  // opening the window chooses nothing.
  StringGrid_Fonts->setCurrentCell(-1, -1);
  // Follows the keyboard as well as the mouse. A cleared current cell arrives as row -1 and is
  // ignored, which keeps the last choice.
  connect(StringGrid_Fonts, &QTableWidget::currentCellChanged, this,
          [this](int Row, int Column, int, int) {
            if (!FPreselecting && Row >= 0)
              StringGrid_FontsSelectCell(Column, Row);
          });
  // Pressing the row that is already current emits no currentCellChanged, so without this a row
  // marked by SelectFontFile could not be chosen by clicking it. On other rows both handlers may
  // run, and the second repeats the same result.
  connect(StringGrid_Fonts, &QTableWidget::cellPressed, this,
          [this](int Row, int Column) { StringGrid_FontsSelectCell(Column, Row); });
}

TRVLTrueTypeFontSelectorForm::~TRVLTrueTypeFontSelectorForm() = default;

void TRVLTrueTypeFontSelectorForm::SetPreviewText(const QString &Text) {
  FPreviewText = Text;
  Panel_Preview->setText(Text);
}

QString TRVLTrueTypeFontSelectorForm::PreviewFamily(const QString &Path) {
  // A failed load is remembered too, as an empty family, so a file is handed to the font database
  // only once.
  auto Known = FPreviewFamilies.find(Path);
  if (Known != FPreviewFamilies.end())
    return Known.value();
  QString Family;
  const int Id = QFontDatabase::addApplicationFont(Path);
  if (Id >= 0) {
    const QStringList Families = QFontDatabase::applicationFontFamilies(Id);
    if (!Families.isEmpty())
      Family = Families.first();
  }
  FPreviewFamilies.insert(Path, Family);
  return Family;
}

void TRVLTrueTypeFontSelectorForm::StringGrid_FontsSelectCell(int, int ARow) {
  // A row outside the list withdraws the choice: face, file name and preview text are emptied.
  if (ARow < 0 || ARow >= FileNames.size()) {
    FSelectedFace.clear();
    FSelectedFileName.clear();
    Panel_Preview->setText(QString());
    return;
  }
  FSelectedCharset = Charsets[static_cast<std::size_t>(ARow)];
  FSelectedFace = FontFaces[ARow];
  FSelectedFileName = FileNames[ARow];
  QFont Preview = Panel_Preview->font();
  const QString Family = PreviewFamily(FPaths[ARow]);
  // The family registered from the file itself is preferred; the face name stands in when the file
  // could not be loaded.
  Preview.setFamilies({Family.isEmpty() ? FSelectedFace : Family});
  Preview.setPixelSize(40);
  Panel_Preview->setFont(Preview);
  Panel_Preview->setText(FPreviewText);
}

void TRVLTrueTypeFontSelectorForm::SelectFontFile(const QString &FileName) {
  // The row of the file's own name, else of the name in another case (older scenes stored
  // names lower-cased).
  int Entry = FileNames.indexOf(FileName);
  // The loop is skipped when the exact name was found, and otherwise ends at the first match. With
  // both "Demo.ttf" and "demo.ttf" listed, each is therefore found by its own spelling.
  for (int Row = 0; Entry < 0 && Row < FileNames.size(); ++Row)
    if (FileNames[Row].compare(FileName, Qt::CaseInsensitive) == 0)
      Entry = Row;
  // Moving the current cell below emits currentCellChanged, which must not count as a choice. Both
  // ways out of the method reset the flag, or later keyboard moves would be ignored.
  FPreselecting = true;
  if (Entry < 0) {
    StringGrid_Fonts->clearSelection();
    StringGrid_Fonts->setCurrentCell(-1, -1);
    Panel_Preview->setText(QString());
    FPreselecting = false;
    return;
  }
  StringGrid_Fonts->setCurrentCell(Entry, 0);
  StringGrid_Fonts->selectRow(Entry);
  // Only the text is set; the preview keeps the font it had, since the row's own font is applied
  // on a choice.
  Panel_Preview->setText(FPreviewText);
  // The inner maximum prevents a division by zero, the outer one keeps at least one row when the
  // viewport is lower than a row.
  const int Visible =
      std::max(1, StringGrid_Fonts->viewport()->height() /
                      std::max(1, StringGrid_Fonts->verticalHeader()->defaultSectionSize()));
  // With scrolling per item the bar counts rows. If 10 rows are visible, entry 50 puts row 45 at
  // the top, while entry 3 would give -2 and is held at 0.
  StringGrid_Fonts->verticalScrollBar()->setValue(std::max(0, Entry - Visible / 2));
  FPreselecting = false;
}

} // namespace RVL
