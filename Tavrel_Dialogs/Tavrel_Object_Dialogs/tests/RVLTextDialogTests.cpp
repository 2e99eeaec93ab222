// The text dialog with the fonts installed here: the status that each font and string gives,
// font and string commands with undo, the number fields and the depth handle's drag, and the
// TrueType font selector's rows, preselection, OK without a choice and a click that chooses.

#include "RVLObjectDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLStringEdit.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTextDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTextDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTrueTypeFontSelectorForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

// Opens the text dialog on one text, with a host that records undo steps and notifications. Host
// is attached in the initializer list, so it is already in place when the body gives the dialog
// its target and expands it.
struct TTextBench {
  explicit TTextBench(PText *Text) : Host(D) {
    D.SetEditionTarget(Text);
    D.SetExpanded(true);
  }
  // The cast is unchecked: it relies on the text dialog's form being a TRVLTextDialogForm.
  TRVLTextDialogForm &F() { return *static_cast<TRVLTextDialogForm *>(D.DialogForm()); }
  std::string Status() { return F().Label_StatusDescription->text().toStdString(); }

  // D must stay declared before Host: members are built in this order and Host's constructor takes
  // D. They are destroyed in reverse, so the dialog outlives its host.
  TRVLTextDialog D;
  THost Host;
};

// Enters Text as a user would, one key event per character, and commits it with Return. The
// selection makes the first key replace the old content; an empty Text would type nothing and so
// commit what the field already held.
void CommitTextField(QLineEdit *Field, const QString &Text) {
  Field->setFocus();
  Field->selectAll();
  QTest::keyClicks(Field, Text);
  QTest::keyClick(Field, Qt::Key_Return);
}

// Runs Script on the modal window that the next exec() shows.
void OnNextModal(std::function<void(QWidget *)> Script) {
  // The zero timer fires only once an event loop runs, here the one inside exec(), so this must be
  // called before the code that opens the window. Script is captured by value because this
  // function has returned by then. Script has to close the window, or exec() does not return.
  QTimer::singleShot(0, [Script] {
    QWidget *Modal = QApplication::activeModalWidget();
    // Inside the lambda a failed ASSERT leaves only the lambda: the script is skipped while the
    // test itself goes on.
    ASSERT_NE(Modal, nullptr);
    Script(Modal);
  });
}

TEST(TextDialog, TheStatusFollowsTheFontAndTheStringAndUndoRestoresIt) {
  TShapeScene Scene;
  auto *Text = Scene.Add<PText>("Sign");
  TTextBench Bench(Text);
  // A new text has neither font nor string, and the missing font is the one reported.
  EXPECT_EQ(Bench.Status(), "No Font File Specified");
  struct TStep {
    const char *Field;
    const char *Typed;
    const char *Status;
  };
  // The rows depend on each other, since each edit starts from the state that the previous one
  // left. They also show what case means: Timrom.ttf finds its font although the file is
  // timrom.ttf, but the extension .TTF is refused. "Hi" stays set from the second row on, so the
  // later statuses speak of the font alone.
  const TStep Steps[] = {
      {"font", "timrom.ttf", "No Text Given"},
      {"text", "Hi", "ok"},
      {"font", "TIMROM.TTF", "Unknow File type"},
      {"font", "Timrom.ttf", "ok"},
      {"font", "missing.ttf", "font not instaled"},
      {"font", "timrom.otf", "Unknow File type"},
      {"font", "dejavusans.ttf", "ok"},
  };
  std::vector<std::string> Statuses = {Bench.Status()};
  for (const TStep &Step : Steps) {
    SCOPED_TRACE(Step.Typed);
    if (std::string(Step.Field) == "font")
      CommitTextField(Bench.F().RVLButtonEdit_Font, QString::fromLatin1(Step.Typed));
    else
      CommitTextField(Bench.F().RVLStringEdit_Text, QString::fromLatin1(Step.Typed));
    EXPECT_EQ(Bench.Status(), Step.Status);
    Statuses.push_back(Step.Status);
  }
  // Each edit is a step named after the text; a redraw whenever it was or became valid.
  EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>(7, "Edit Object Sign"));
  // The third edit goes from ok to an unknown type and still asks for a redraw, because the valid
  // text has to vanish from the view. The sixth goes from a missing font to an unknown type, so
  // nothing visible changes and it is quiet.
  EXPECT_EQ(Bench.Host.Log, (TLog{"change Sign quiet", "change Sign redraw", "change Sign redraw",
                                  "change Sign redraw", "change Sign redraw", "change Sign quiet",
                                  "change Sign redraw"}));
  // Undoes the newest step first: I = 6 takes back dejavusans.ttf and must show the status of
  // timrom.otf, "Unknow File type". The status is read from the form, so undo has to refresh the
  // form as well as the object.
  for (int I = 6; I >= 0; --I) {
    Bench.Host.Manager.Undo(1);
    EXPECT_EQ(Bench.Status(), Statuses[static_cast<std::size_t>(I)]) << I;
  }
  EXPECT_EQ(Text->Font(), "");
  EXPECT_EQ(Text->Text(), "");
  // All seven steps come back in one call; the fields must then show the last font and the string
  // typed in the second step.
  Bench.Host.Manager.Redo(7);
  EXPECT_EQ(Text->Font(), "dejavusans.ttf");
  EXPECT_EQ(Bench.F().RVLButtonEdit_Font->Caption(), QStringLiteral("dejavusans.ttf"));
  EXPECT_EQ(Bench.F().RVLStringEdit_Text->Value(), QStringLiteral("Hi"));
  EXPECT_EQ(Bench.Status(), "ok");
}

TEST(TextDialog, NumberFieldsAskForARedrawOnlyOfAValidText) {
  TShapeScene Scene;
  // The text sits in a CSG so that the test can see from the parent's Evaluated() whether an edit
  // has made the parent's evaluation stale.
  auto *Csg = Scene.Add<PCSG>("Csg1");
  Scene.Add<PBox>("Box1", Csg);
  auto *Text = Scene.Add<PText>("Sign", Csg);
  Text->SetFont("timrom.ttf");
  Text->SetText("Hi");
  // The fonts must be installed for this test to mean anything: without timrom.ttf the valid pass
  // would run on an invalid text.
  ASSERT_EQ(Text->ModelStatus(), PText::msOk);
  TTextBench Bench(Text);
  struct TRow {
    const char *Label;
    std::function<TRVLEdit *(TRVLTextDialogForm &)> Field;
    std::function<double()> Value;
  };
  const TRow Rows[] = {
      {"extrude", [](TRVLTextDialogForm &F) { return F.RVLEdit_Extrude; },
       [Text] { return Text->Extrude().Value(0); }},
      {"offset x", [](TRVLTextDialogForm &F) { return F.RVLEdit_OffsetX; },
       [Text] { return Text->Offset().X().Value(0); }},
      {"offset y", [](TRVLTextDialogForm &F) { return F.RVLEdit_OffsetY; },
       [Text] { return Text->Offset().Y().Value(0); }},
  };
  for (const bool Valid : {true, false}) {
    // The font is set on the object directly, past the dialog, so Reload is needed before the
    // fields are used.
    Text->SetFont(Valid ? "timrom.ttf" : "missing.ttf");
    Bench.D.Reload();
    for (const TRow &Row : Rows) {
      SCOPED_TRACE(std::string(Row.Label) + (Valid ? " valid" : " invalid"));
      PProgressReporter Reporter;
      // Evaluates the parent before every edit, because the previous row's edit may have cleared
      // its evaluated state.
      Csg->Evaluate(Reporter, 0);
      Bench.Host.Log.clear();
      const double Before = Row.Value();
      // QString::number writes six significant digits by default, so a start value with more
      // digits would come back rounded and fail the exact comparison below.
      CommitTextField(Row.Field(Bench.F()), QString::number(Before + 0.5));
      EXPECT_DOUBLE_EQ(Row.Value(), Before + 0.5);
      EXPECT_EQ(Bench.Host.Log, TLog{Valid ? "change Sign redraw" : "change Sign quiet"});
      // An edit of a valid text makes the parent's evaluation stale; one of an invalid text leaves
      // it standing.
      EXPECT_EQ(Csg->Evaluated(), !Valid);
      Bench.Host.Manager.Undo(1);
      EXPECT_DOUBLE_EQ(Row.Value(), Before);
      EXPECT_EQ(Bench.Host.Log.back(), Valid ? "change Sign redraw" : "change Sign quiet");
    }
  }
}

TEST(TextDialog, TheDepthHandleDragsByTheZDisplacementOnly) {
  TShapeScene Scene;
  auto *Csg = Scene.Add<PCSG>("Csg1");
  Scene.Add<PBox>("Box1", Csg);
  auto *Text = Scene.Add<PText>("Sign", Csg);
  Text->SetFont("timrom.ttf");
  Text->SetText("Hi");
  Text->Extrude().SetValue(1, -1);
  TTextBench Bench(Text);
  EXPECT_EQ(Bench.D.GetInnerControlsCount(), 1);
  Bench.D.Select(0);
  PProgressReporter Reporter;
  Csg->Evaluate(Reporter, 0);
  Bench.D.DoOnStartMouseEdition(0);
  // The x and y displacements of 2 and 3 must have no effect: 1 + 0.5 gives 1.5. The parent's
  // evaluation and the number field follow during the drag, not only at its end.
  Bench.D.DoOnMouseEdition(2, 3, 0.5f, 0);
  EXPECT_DOUBLE_EQ(Text->Extrude().Value(0), 1.5);
  EXPECT_FALSE(Csg->Evaluated());
  EXPECT_EQ(Bench.F().RVLEdit_Extrude->Value(), 1.5);
  // Each displacement counts from the start of the drag, not from the previous step: 1 + 0.25
  // gives 1.25, where adding up would give 1.75.
  Bench.D.DoOnMouseEdition(0, 0, 0.25f, 0);
  Bench.D.DoOnFinishMouseEdition();
  EXPECT_DOUBLE_EQ(Text->Extrude().Value(0), 1.25);
  // Both moves form one undo step, and undoing it returns to the 1.0 from before the drag, not to
  // the 1.5 in between.
  EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>{"Edit Object Sign"});
  Bench.Host.Manager.Undo(1);
  EXPECT_DOUBLE_EQ(Text->Extrude().Value(0), 1.0);
  // A drag without a move leaves no step.
  Bench.D.DoOnStartMouseEdition(0);
  Bench.D.DoOnFinishMouseEdition();
  EXPECT_EQ(Bench.Host.Manager.UndoCount(), 0);
}

TEST(TextDialog, TheStatusTexts) {
  const std::pair<int, const char *> Rows[] = {
      {0, "ok"},
      {1, "No Text Given"},
      {2, "No Font File Specified"},
      {3, "Unknow File type"},
      {4, "font not instaled"},
      {5, "unresolved font face"},
      {6, "ok"},
  };
  // StatusText is static and needs no form, which lets this table reach statuses such as 5 that
  // the typed fonts and strings above do not produce.
  for (const auto &[Status, Shown] : Rows)
    EXPECT_STREQ(TRVLTextDialogForm::StatusText(static_cast<std::uint8_t>(Status)), Shown);
}

// ------------------------------------------------------------------------------------------------
// The font selector

// The file names are the files' own: povray, which opens them, tells case apart.
TEST(TrueTypeFontSelector, ListsTheInstalledTrueTypeFilesByTheirOwnNamesSortedByFace) {
  TRVLTrueTypeFontSelectorForm Selector;
  EXPECT_EQ(Selector.windowTitle(), QStringLiteral("Truetype font selector"));
  // These are assertions because the loop below reads the three lists and the grid by one common
  // index.
  ASSERT_EQ(Selector.FontFaces.size(), Selector.FileNames.size());
  ASSERT_EQ(Selector.FontFaces.size(), static_cast<int>(Selector.Charsets.size()));
  EXPECT_EQ(Selector.StringGrid_Fonts->rowCount(), Selector.FileNames.size());
  for (const char *Installed : {"timrom.ttf", "crystal.ttf", "DejaVuSans.ttf"})
    EXPECT_TRUE(Selector.FileNames.contains(QString::fromLatin1(Installed))) << Installed;
  EXPECT_FALSE(Selector.FileNames.contains(QStringLiteral("dejavusans.ttf")));
  // This second listing is matched to the selector's rows by index, so both must come in the same
  // order.
  const std::vector<TRVLTrueTypeFontSelectorForm::TFontRow> Rows =
      TRVLTrueTypeFontSelectorForm::InstalledTrueTypeFonts();
  ASSERT_EQ(static_cast<int>(Rows.size()), Selector.FileNames.size());
  for (int I = 0; I < Selector.FileNames.size(); ++I) {
    SCOPED_TRACE(Selector.FileNames[I].toStdString());
    const QString Own = QFileInfo(Rows[static_cast<std::size_t>(I)].Path).fileName();
    // A name that ends in .ttf keeps its own case; any other is lower-cased whole, so FOO.TTF is
    // listed as foo.ttf. The dialog accepts only the lower-case extension, as its status test
    // shows.
    EXPECT_EQ(Selector.FileNames[I], Own.endsWith(QStringLiteral(".ttf")) ? Own : Own.toLower());
    EXPECT_TRUE(Selector.FileNames[I].endsWith(QStringLiteral(".ttf")));
    EXPECT_FALSE(Selector.FontFaces[I].isEmpty());
    EXPECT_EQ(Selector.Charsets[static_cast<std::size_t>(I)], 1);
    EXPECT_EQ(Selector.StringGrid_Fonts->item(I, 0)->text(), Selector.FontFaces[I]);
    EXPECT_EQ(Selector.StringGrid_Fonts->item(I, 1)->text(), Selector.FileNames[I]);
    if (I > 0) {
      // Faces are ordered without regard to case and equal faces by file name. The comparison of
      // file names is strict, so the same name listed twice under one face fails.
      const int Order =
          Selector.FontFaces[I - 1].compare(Selector.FontFaces[I], Qt::CaseInsensitive);
      EXPECT_TRUE(Order < 0 || (Order == 0 && Selector.FileNames[I - 1] < Selector.FileNames[I]));
    }
  }
  EXPECT_EQ(Selector.FontFaces[Selector.FileNames.indexOf(QStringLiteral("DejaVuSans.ttf"))],
            QStringLiteral("DejaVu Sans"));
}

// No face or file name is cut ("DejaVu Sans ..."): each column is wider than its longest text,
// and the list scrolls sideways to what the window is too narrow to show.
TEST(TrueTypeFontSelector, EveryFaceAndFileNameShowsWhole) {
  TRVLTrueTypeFontSelectorForm Selector;
  Selector.show();
  QTableWidget &Grid = *Selector.StringGrid_Fonts;
  ASSERT_GT(Grid.rowCount(), 0);
  const QFontMetrics Metrics(Grid.font());
  for (int Column = 0; Column < 2; ++Column)
    for (int Row = 0; Row < Grid.rowCount(); ++Row) {
      const QString Text = Grid.item(Row, Column)->text();
      SCOPED_TRACE(Text.toStdString());
      EXPECT_LT(Metrics.horizontalAdvance(Text), Grid.columnWidth(Column));
    }
  // The column widths depend on the fonts installed, so the scroll range is checked only where the
  // columns really exceed the viewport.
  if (Grid.columnWidth(0) + Grid.columnWidth(1) > Grid.viewport()->width()) {
    EXPECT_GT(Grid.horizontalScrollBar()->maximum(), 0);
  }
}

TEST(TrueTypeFontSelector, PreselectionMarksAndCentresTheRowWithoutChoosingIt) {
  TRVLTrueTypeFontSelectorForm Selector;
  Selector.SetPreviewText(QStringLiteral("Hi"));
  const int Row = Selector.FileNames.indexOf(QStringLiteral("timrom.ttf"));
  ASSERT_GE(Row, 0);
  // Shown before the selection because centring depends on the viewport's real height.
  Selector.show();
  Selector.SelectFontFile(QStringLiteral("TimRom.TTF"));
  EXPECT_EQ(Selector.StringGrid_Fonts->currentRow(), Row);
  // The marked row and the choice are separate states: preselection moves the current row but
  // leaves FSelectedFileName empty until a click.
  EXPECT_TRUE(Selector.FSelectedFileName.isEmpty());
  EXPECT_EQ(Selector.Panel_Preview->text(), QStringLiteral("Hi"));
  // The scroll bar counts rows, not pixels. With a viewport of 180 pixels Visible is 10, so row 20
  // scrolls to 15; row 3 would give -2 and is held at 0, and rows near the end are held at the
  // bar's maximum.
  const int Visible = Selector.StringGrid_Fonts->viewport()->height() / 18;
  EXPECT_EQ(Selector.StringGrid_Fonts->verticalScrollBar()->value(),
            std::min(std::max(0, Row - Visible / 2),
                     Selector.StringGrid_Fonts->verticalScrollBar()->maximum()));

  // The lower-cased name an older scene stored marks the file's row.
  Selector.SelectFontFile(QStringLiteral("dejavusans.ttf"));
  EXPECT_EQ(Selector.StringGrid_Fonts->currentRow(),
            Selector.FileNames.indexOf(QStringLiteral("DejaVuSans.ttf")));

  // An unknown name must clear the mark and the preview, not leave those of the previous
  // selection.
  Selector.SelectFontFile(QStringLiteral("nowhere.ttf"));
  EXPECT_EQ(Selector.StringGrid_Fonts->currentRow(), -1);
  EXPECT_TRUE(Selector.Panel_Preview->text().isEmpty());

  // A click chooses and shows the text in the face.
  const int Other = Selector.FileNames.indexOf(QStringLiteral("crystal.ttf"));
  // The row has to be scrolled into view first: the click goes to a point in the viewport, and
  // visualItemRect gives the cell in those same coordinates.
  Selector.StringGrid_Fonts->scrollToItem(Selector.StringGrid_Fonts->item(Other, 0));
  const QRect Cell =
      Selector.StringGrid_Fonts->visualItemRect(Selector.StringGrid_Fonts->item(Other, 0));
  QTest::mouseClick(Selector.StringGrid_Fonts->viewport(), Qt::LeftButton, {}, Cell.center());
  EXPECT_EQ(Selector.FSelectedFileName, QStringLiteral("crystal.ttf"));
  EXPECT_EQ(Selector.FSelectedFace, Selector.FontFaces[Other]);
  EXPECT_EQ(Selector.FSelectedCharset, 1);
  // The preview text survives the clearing by the unknown name above; the click brings it back
  // without a new SetPreviewText.
  EXPECT_EQ(Selector.Panel_Preview->text(), QStringLiteral("Hi"));
  EXPECT_EQ(Selector.Panel_Preview->font().pixelSize(), 40);
  EXPECT_NE(Selector.Panel_Preview->font().family(), QStringLiteral("Arial"));
}

TEST(TrueTypeFontSelector, TheFontButtonPushesOneCommandOnlyForAnotherFont) {
  TShapeScene Scene;
  auto *Text = Scene.Add<PText>("Sign");
  // Set on the object before the dialog opens, so it is the starting font and not an undo step.
  Text->SetFont("timrom.ttf");
  TTextBench Bench(Text);

  // OK without a click: the preselected font is no choice.
  OnNextModal([](QWidget *Modal) {
    auto *Selector = static_cast<TRVLTrueTypeFontSelectorForm *>(Modal);
    // The object has no string here, so the preview falls back to "Text".
    EXPECT_EQ(Selector->Panel_Preview->text(), QStringLiteral("Text"));
    EXPECT_EQ(Selector->StringGrid_Fonts->currentRow(),
              Selector->FileNames.indexOf(QStringLiteral("timrom.ttf")));
    Selector->BitBtn1->click();
  });
  // The handler returns only after the queued script has closed the selector, so the checks that
  // follow see the finished result.
  Bench.F().RVLButtonEdit_FontButtonClick(Bench.F().RVLButtonEdit_Font);
  EXPECT_EQ(Bench.Host.Manager.UndoCount(), 0);

  // Clicking the row of the font already set changes nothing either; another row is one step.
  for (const char *Chosen : {"timrom.ttf", "crystal.ttf"}) {
    SCOPED_TRACE(Chosen);
    OnNextModal([Chosen](QWidget *Modal) {
      auto *Selector = static_cast<TRVLTrueTypeFontSelectorForm *>(Modal);
      const int Row = Selector->FileNames.indexOf(QString::fromLatin1(Chosen));
      Selector->StringGrid_Fonts->scrollToItem(Selector->StringGrid_Fonts->item(Row, 1));
      QTest::mouseClick(
          Selector->StringGrid_Fonts->viewport(), Qt::LeftButton, {},
          Selector->StringGrid_Fonts->visualItemRect(Selector->StringGrid_Fonts->item(Row, 0))
              .center());
      Selector->BitBtn1->click();
    });
    Bench.F().RVLButtonEdit_FontButtonClick(Bench.F().RVLButtonEdit_Font);
  }
  EXPECT_EQ(Text->Font(), "crystal.ttf");
  EXPECT_EQ(Bench.F().RVLButtonEdit_Font->Caption(), QStringLiteral("crystal.ttf"));
  // One entry covers all three rounds so far: OK without a click and the click on timrom.ttf added
  // none, crystal.ttf added one.
  EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>{"Edit Object Sign"});

  // Cancel keeps the font whatever was clicked.
  OnNextModal([](QWidget *Modal) {
    auto *Selector = static_cast<TRVLTrueTypeFontSelectorForm *>(Modal);
    // Calls the selection handler directly to make a choice, which Cancel must then discard.
    Selector->StringGrid_FontsSelectCell(0, 0);
    Selector->BitBtn2->click();
  });
  Bench.F().RVLButtonEdit_FontButtonClick(Bench.F().RVLButtonEdit_Font);
  EXPECT_EQ(Text->Font(), "crystal.ttf");
  // A single undo reaches timrom.ttf, which also shows that the cancelled selector pushed no step.
  Bench.Host.Manager.Undo(1);
  EXPECT_EQ(Text->Font(), "timrom.ttf");
}

} // namespace
} // namespace RVL
