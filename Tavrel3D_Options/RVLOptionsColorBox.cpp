/*
 * Fills a combo box with named colours and keeps each entry's colour as item data, from which the
 * swatch is painted and the selection read. Entry 0 is the custom colour, whose data changes at
 * run time; the other entries are fixed by the constructor. Code chooses through SetSelected and
 * the user through EntryActivated. Both keep FLastIndex at the last accepted entry, which lets a
 * cancelled colour dialog go back to it.
 */
#include "Tavrel3D_Options/RVLOptionsColorBox.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "highlighters/SynEditHighlighter.h"

#include <QPainter>
#include <QPixmap>

#include <cstdint>

namespace RVL {
namespace {

struct TColorBoxEntry {
  // Shown in the list as it stands.
  const char *Name;
  // Blue, green and red from the high byte to the low one, so Maroon, a dark red, is 0x000080. The
  // system entries carry 0xFF in the top byte and an index below it.
  std::uint32_t Colour;
};

const TColorBoxEntry ColorBoxStandard[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF}};

const TColorBoxEntry ColorBoxExtended[] = {{"Money Green", 0xC0DCC0},
                                           {"Sky Blue", 0xF0CAA6},
                                           {"Cream", 0xF0FBFF},
                                           {"Medium Gray", 0xA4A0A0}};

const TColorBoxEntry ColorBoxSystem[] = {{"Scroll Bar", 0xFF000000},
                                         {"Background", 0xFF000001},
                                         {"Active Caption", 0xFF000002},
                                         {"Inactive Caption", 0xFF000003},
                                         {"Menu", 0xFF000004},
                                         {"Window", 0xFF000005},
                                         {"Window Frame", 0xFF000006},
                                         {"Menu Text", 0xFF000007},
                                         {"Window Text", 0xFF000008},
                                         {"Caption Text", 0xFF000009},
                                         {"Active Border", 0xFF00000A},
                                         {"Inactive Border", 0xFF00000B},
                                         {"Application Workspace", 0xFF00000C},
                                         {"Highlight", 0xFF00000D},
                                         {"Highlight Text", 0xFF00000E},
                                         {"Button Face", 0xFF00000F},
                                         {"Button Shadow", 0xFF000010},
                                         {"Gray Text", 0xFF000011},
                                         {"Button Text", 0xFF000012},
                                         {"Inactive Caption Text", 0xFF000013},
                                         {"Button Highlight", 0xFF000014},
                                         {"3D Dark Shadow", 0xFF000015},
                                         {"3D Light", 0xFF000016},
                                         {"Info Text", 0xFF000017},
                                         {"Info Background", 0xFF000018}};

// Item data role of the colour, kept apart from Qt's own roles such as the text and the icon.
const int ColorBoxRole = Qt::UserRole + 1;

} // namespace

TRVLOptionsColorBox::TRVLOptionsColorBox(QWidget *Parent, int Style) : QComboBox(Parent) {
  setMaxVisibleItems(16);
  // Has to be added first, since the other methods take index 0 for the custom colour.
  AddEntry("Custom...", 0);
  if (Style & cbStandardColors)
    for (const TColorBoxEntry &Entry : ColorBoxStandard)
      AddEntry(Entry.Name, static_cast<TColor>(Entry.Colour));
  if (Style & cbExtendedColors)
    for (const TColorBoxEntry &Entry : ColorBoxExtended)
      AddEntry(Entry.Name, static_cast<TColor>(Entry.Colour));
  if (Style & cbSystemColors)
    for (const TColorBoxEntry &Entry : ColorBoxSystem)
      AddEntry(Entry.Name, static_cast<TColor>(Entry.Colour));
  if (Style & cbIncludeNone)
    AddEntry("None", static_cast<TColor>(clNone));
  if (Style & cbIncludeDefault)
    AddEntry("Default", static_cast<TColor>(clDefault));
  // Starts on the first named colour, or on "Custom..." when Style adds no entries.
  setCurrentIndex(1 < count() ? 1 : 0);
  FLastIndex = currentIndex();
  // QComboBox emits activated for the user's choice and not for setCurrentIndex, so SetSelected
  // does not come back through EntryActivated.
  connect(this, qOverload<int>(&QComboBox::activated), this,
          [this](int Index) { EntryActivated(Index); });
}

void TRVLOptionsColorBox::AddEntry(const char *Name, TColor Colour) {
  addItem(QString::fromUtf8(Name));
  // The colour must be stored before PaintSwatch runs, as that reads it back. It is kept as int,
  // so 0xFF000005 becomes negative and is cast back to unsigned where it is compared with
  // clDefault.
  setItemData(count() - 1, static_cast<int>(Colour), ColorBoxRole);
  PaintSwatch(count() - 1);
}

void TRVLOptionsColorBox::PaintSwatch(int Index) {
  const std::uint32_t Number = static_cast<std::uint32_t>(itemData(Index, ColorBoxRole).toInt());
  QPixmap Swatch(16, 12);
  Swatch.fill(Qt::transparent);
  QPainter Painter(&Swatch);
  Painter.setPen(Qt::black);
  QColor Fill = TSynHighlighterAttributes::ToColour(Number);
  if (Number == clDefault)
    Fill = FDefaultSwatch;
  // With an invalid colour no brush is set and the swatch is an empty frame. The "Default" entry
  // looks like this until SetDefaultSwatch supplies a valid colour.
  if (Fill.isValid())
    Painter.setBrush(Fill);
  // A one-pixel pen draws on the far edges as well, so 15 by 11 fills the 16 by 12 pixmap.
  Painter.drawRect(0, 0, 15, 11);
  // Painting has to end before the pixmap is copied into the icon.
  Painter.end();
  setItemIcon(Index, QIcon(Swatch));
}

void TRVLOptionsColorBox::SetDefaultSwatch(const QColor &Colour) {
  FDefaultSwatch = Colour;
  for (int Index = 0; Index < count(); ++Index)
    if (static_cast<std::uint32_t>(itemData(Index, ColorBoxRole).toInt()) == clDefault)
      PaintSwatch(Index);
}

TColor TRVLOptionsColorBox::Selected() const {
  return static_cast<TColor>(
      itemData(currentIndex() < 0 ? 0 : currentIndex(), ColorBoxRole).toInt());
}

void TRVLOptionsColorBox::SetSelected(TColor Value) {
  // Starts at 1 so that a named entry wins over an equal custom colour: 0x00FF00 selects "Lime"
  // even if "Custom..." holds the same value.
  for (int Index = 1; Index < count(); ++Index)
    if (itemData(Index, ColorBoxRole).toInt() == static_cast<int>(Value)) {
      setCurrentIndex(Index);
      FLastIndex = Index;
      return;
    }
  setItemData(0, static_cast<int>(Value), ColorBoxRole);
  PaintSwatch(0);
  setCurrentIndex(0);
  FLastIndex = 0;
}

void TRVLOptionsColorBox::EntryActivated(int Index) {
  // The combo box already stands on entry 0 here, so the colour shown before has to come from
  // FLastIndex.
  if (Index == 0) {
    // The dialog starts from the colour shown, as red, green and blue; a system colour or
    // none starts from the colour it is drawn in.
    const TColor Before =
        static_cast<TColor>(itemData(FLastIndex < 0 ? 0 : FLastIndex, ColorBoxRole).toInt());
    TRVLColorDialogRequest Request;
    const QColor Shown = TSynHighlighterAttributes::ToColour(static_cast<std::uint32_t>(Before));
    if (Shown.isValid())
      Request.Rgb = static_cast<unsigned>(Shown.rgb() & 0xFFFFFF);
    if (!ExecuteColorDialog(Request)) {
      // Cancelling restores the former entry and returns before OnChange.
      setCurrentIndex(FLastIndex);
      return;
    }
    const unsigned Rgb = Request.Rgb & 0xFFFFFF;
    // Swaps red and blue, because the dialog has red in the high byte and TColor has it in the low
    // one: 0x112233 becomes 0x332211.
    const TColor Chosen =
        static_cast<TColor>(((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF));
    // The chosen colour stays in the custom entry even when a named entry has the same value.
    setItemData(0, static_cast<int>(Chosen), ColorBoxRole);
    PaintSwatch(0);
    setCurrentIndex(0);
  }
  FLastIndex = Index;
  if (OnChange)
    OnChange();
}

} // namespace RVL
