/*
 * Examines a form's widgets as they are laid out at the time of the call and returns one line of
 * text for each layout fault found. GeometryFaults is the entry: through TChecker it compares
 * siblings with each other and with their parent, going down until it meets a control whose inside
 * belongs to Qt. Lists, script editors and the objects time line are searched for separately, and
 * only when the form is a window, since they are judged by the room left on the screen. The checks
 * append to one shared vector, and the form must have its size before the call, as nothing here
 * lays it out.
 */
#include "Tavrel_Modeller/tests/RVLFormGeometry.h"

#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpin.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Controls/RVLTextFit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <cstring>

namespace RVL {
namespace TestSupport {

namespace {

std::string Text(const QRect &R) {
  return "(" + std::to_string(R.x()) + "," + std::to_string(R.y()) + " " +
         std::to_string(R.width()) + "x" + std::to_string(R.height()) + ")";
}

// Falls back to the class name, so that a fault on a widget without an object name still says what
// kind of control it concerns.
std::string NameOf(const QWidget *Widget) {
  const QString Name = Widget->objectName();
  return Name.isEmpty() ? std::string(Widget->metaObject()->className()) : Name.toStdString();
}

// Parts of Qt's own widgets and windows of their own are not the form's controls.
bool Considered(const QWidget *Widget) {
  // Qt names inner parts with this prefix, as in qt_scrollarea_viewport, so they are told by name;
  // splitter handles and size grips are told by class.
  return !Widget->isWindow() && !Widget->objectName().startsWith(QLatin1String("qt_")) &&
         qobject_cast<const QSplitterHandle *>(Widget) == nullptr &&
         qobject_cast<const QSizeGrip *>(Widget) == nullptr;
}

// Controls whose parts are Qt's business: their insides are not looked into.
bool Closed(const QWidget *Widget) {
  // Among scroll areas only QScrollArea stays open: its content is made of the form's own
  // controls, while lists and editors paint theirs.
  return qobject_cast<const QAbstractSpinBox *>(Widget) != nullptr ||
         qobject_cast<const QComboBox *>(Widget) != nullptr ||
         (qobject_cast<const QAbstractScrollArea *>(Widget) != nullptr &&
          qobject_cast<const QScrollArea *>(Widget) == nullptr) ||
         qobject_cast<const QTabBar *>(Widget) != nullptr ||
         qobject_cast<const QToolBar *>(Widget) != nullptr ||
         qobject_cast<const QMenuBar *>(Widget) != nullptr ||
         qobject_cast<const QStatusBar *>(Widget) != nullptr ||
         qobject_cast<const QLineEdit *>(Widget) != nullptr ||
         qobject_cast<const QAbstractButton *>(Widget) != nullptr ||
         qobject_cast<const QAbstractSlider *>(Widget) != nullptr;
}

// Looks at direct children only. A panel whose children are all hidden counts as empty, which lets
// Passive accept it.
bool HasVisibleChildren(const QWidget *Widget) {
  for (const QObject *Child : Widget->children())
    if (Child->isWidgetType() && Considered(static_cast<const QWidget *>(Child)) &&
        !static_cast<const QWidget *>(Child)->isHidden())
      return true;
  return false;
}

// What may lie beside or under a control: captions, and frames and panels that hold nothing.
bool Passive(const QWidget *Widget) {
  if (qobject_cast<const QLabel *>(Widget) != nullptr)
    return true;
  // The exact class name is compared because a qobject_cast to QWidget would succeed for every
  // control. A subclass with a meta-object of its own is therefore not plain.
  const char *Class = Widget->metaObject()->className();
  const bool Plain = std::strcmp(Class, "QFrame") == 0 || std::strcmp(Class, "QWidget") == 0 ||
                     qobject_cast<const QGroupBox *>(Widget) != nullptr;
  return Plain && !HasVisibleChildren(Widget);
}

// More than a shared border line: both rectangles cover a common area at least 2 pixels each way.
bool Overlap(const QRect &A, const QRect &B) {
  // With A at x 0 and 50 wide, a B starting at x 49 shares one column and passes; starting at x 48
  // it shares two and overlaps, if they share two rows as well.
  const QRect Common = A.intersected(B);
  return Common.width() > 1 && Common.height() > 1;
}

// Where a label draws its text, in its container's coordinates.
QRect LabelTextRect(const QLabel &Label) {
  // A label at (10,20), 100x20 without frame or margin, whose left-aligned, vertically centred
  // text measures 40x14, gives (0,3 40x14) inside the label and (10,23 40x14) in the container.
  // Text larger than the room is cut down to it.
  const QRect Room = Label.contentsRect().adjusted(Label.margin(), Label.margin(), -Label.margin(),
                                                   -Label.margin());
  QString Shown = Label.text();
  Shown.remove(QLatin1Char('&'));
  const QFontMetrics Metrics(Label.font());
  const QSize Size(std::min(Metrics.horizontalAdvance(Shown), Room.width()),
                   std::min(Metrics.height(), Room.height()));
  return QStyle::alignedRect(Label.layoutDirection(), Label.alignment(), Size, Room)
      .translated(Label.pos());
}

// Lets through only what LabelTextRect can measure, one line of plain text: wrapped text, rich
// text and pictures take up other areas.
bool ShowsText(const QLabel &Label) {
  return !Label.text().trimmed().isEmpty() && !Label.wordWrap() && Label.pixmap().isNull() &&
         !Qt::mightBeRichText(Label.text());
}

// Holds the name and the fault list for one form. Container and ScrollArea call each other to go
// down the widget tree; the other checks each look at one control or strip.
class TChecker {
public:
  TChecker(const std::string &Name, std::vector<std::string> &Faults)
      : FName(Name), FFaults(Faults) {}

  void Fault(const QWidget *Widget, const std::string &What) {
    FFaults.push_back(FName + "/" + NameOf(Widget) + ": " + What);
  }

  // Checks the direct children first, then goes into those that are open. Widgets are compared
  // only with siblings, because their geometries share the parent's coordinates.
  void Container(QWidget *Parent) {
    std::vector<QWidget *> Shown;
    for (QObject *Object : Parent->children()) {
      auto *Child = qobject_cast<QWidget *>(Object);
      // isHidden asks for the child's own state, so a child is not left out merely because an
      // ancestor is not shown.
      if (Child == nullptr || !Considered(Child) || Child->isHidden())
        continue;
      Shown.push_back(Child);
    }
    for (QWidget *Child : Shown) {
      // Edges may touch: in a parent 200 wide, a child at x 150 may be 50 wide, ending at 199, but
      // not 51.
      if (!Parent->rect().contains(Child->geometry()))
        Fault(Child, "lies outside " + NameOf(Parent) + " " + Text(Child->geometry()) + " in " +
                         Text(Parent->rect()));
      if (TextClipped(Child))
        Fault(Child, "its text is cut: " + TextOf(Child));
      // Labels are passive and so skipped by the pair check below. Here only the drawn text
      // counts, so a control may lie over the blank rest of a wide label.
      if (auto *Label = qobject_cast<QLabel *>(Child); Label != nullptr && ShowsText(*Label)) {
        const QRect Drawn = LabelTextRect(*Label);
        for (QWidget *Other : Shown)
          if (Other != Child && !Passive(Other) && Overlap(Other->geometry(), Drawn))
            Fault(Child,
                  "its text \"" + Label->text().toStdString() + "\" is under " + NameOf(Other));
      }
      if (auto *Spin = qobject_cast<TRVLSpinEdit *>(Child))
        SpinEdit(*Spin);
    }
    // J starts after I, so each pair is compared once and gives one fault, reported on the earlier
    // child.
    for (std::size_t I = 0; I < Shown.size(); ++I)
      for (std::size_t J = I + 1; J < Shown.size(); ++J)
        if (!Passive(Shown[I]) && !Passive(Shown[J]) &&
            Overlap(Shown[I]->geometry(), Shown[J]->geometry()))
          Fault(Shown[I], "covers " + NameOf(Shown[J]) + " " + Text(Shown[I]->geometry()) + " " +
                              Text(Shown[J]->geometry()));
    for (QWidget *Child : Shown) {
      // Must come before the Closed test and skip it: a scroll area's direct children are its
      // viewport and bars, so the walk has to go on from its content widget.
      if (auto *Box = qobject_cast<QScrollArea *>(Child)) {
        ScrollArea(*Box);
        continue;
      }
      if (!Closed(Child))
        Container(Child);
    }
  }

  void ScrollArea(QScrollArea &Box) {
    QWidget *Content = Box.widget();
    if (Content == nullptr || Content->isHidden())
      return;
    const int Bottom = Content->height();
    const int Right = Content->width();
    // Content 500 high in a viewport of 300 needs a scroll maximum of 200; with 180 the last 20
    // pixels stay out of reach. With the bar switched off, the content has to fit the viewport,
    // whatever the range.
    if (Box.verticalScrollBar()->maximum() + Box.viewport()->height() < Bottom ||
        (Box.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
         Box.viewport()->height() < Bottom))
      Fault(Content, "cannot be scrolled to its bottom in " + NameOf(&Box));
    if (Box.horizontalScrollBar()->maximum() + Box.viewport()->width() < Right ||
        (Box.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
         Box.viewport()->width() < Right))
      Fault(Content, "cannot be scrolled to its right edge in " + NameOf(&Box));
    // The content's children are held against the content's own rectangle, not the viewport, so
    // being scrolled out of sight is no fault.
    Container(Content);
  }

  void SpinEdit(TRVLSpinEdit &Spin) {
    const QRect Edit = Spin.EditPart()->geometry();
    const QRect Buttons = Spin.SpinPart()->geometry();
    // Only the vertical extent is compared; buttons level with the box's top and bottom pass.
    if (!Spin.SpinPart()->isHidden() &&
        (Buttons.top() < Edit.top() || Buttons.bottom() > Edit.bottom()))
      Fault(&Spin, "its spin buttons " + Text(Buttons) + " reach past its box " + Text(Edit));
  }

  void TitleStrip(TRVLCustomDialogForm &Form) {
    QLabel *Strip = Form.TitleStrip();
    if (Strip == nullptr || Strip->isHidden())
      return;
    for (QObject *Object : Form.children()) {
      auto *Child = qobject_cast<QWidget *>(Object);
      if (Child == nullptr || Child == Strip || !Considered(Child) || Child->isHidden())
        continue;
      // QRect's bottom is the last row inside: for a strip at y 0 and 18 high it is 17, so a child
      // at y 17 is a fault and one at 18 is not. The horizontal position plays no part.
      if (Child->y() <= Strip->geometry().bottom())
        Fault(Child, "starts at y " + std::to_string(Child->y()) + " under the title strip, " +
                         std::to_string(Strip->height()) + " high");
    }
  }

  // The rows and columns a list hides at the window's first size, where the screen has room.
  void List(QAbstractItemView &View, const QWidget &Window) {
    QAbstractItemModel *Model = View.model();
    if (Model == nullptr || View.isHidden() || !View.isVisibleTo(&Window))
      return;
    const QRect Screen = Window.screen() != nullptr
                             ? Window.screen()->availableGeometry()
                             : QGuiApplication::primaryScreen()->availableGeometry();
    // Measured from the frame, title bar included. When the window is larger than the screen this
    // is negative, and no missing height can then be reported.
    const int RoomDown = Screen.height() - Window.frameGeometry().height();
    const int RoomAcross = Screen.width() - Window.frameGeometry().width();
    int Rows = 0;
    int Needed = 0;
    auto *Tree = qobject_cast<QTreeView *>(&View);
    if (Tree != nullptr) {
      // indexBelow steps through the rows as displayed, so children of collapsed branches are not
      // counted. The limit of 200 bounds the work on long trees.
      for (QModelIndex Row = Model->index(0, 0, Tree->rootIndex()); Row.isValid() && Rows < 200;
           Row = Tree->indexBelow(Row)) {
        ++Rows;
        Needed += std::max(Tree->visualRect(Row).height(), Tree->sizeHintForIndex(Row).height());
      }
    } else {
      Rows = std::min(200, Model->rowCount(View.rootIndex()));
      // The size hint is -1 where there is none; the maximum with 0 keeps that from reducing the
      // sum.
      for (int Row = 0; Row < Rows; ++Row)
        Needed += std::max(0, View.sizeHintForRow(Row));
    }
    // Ten rows of 20 pixels in a viewport of 150 miss 50: a fault if the window could grow by 50
    // or more, but accepted if only 40 are left, since scrolling is then unavoidable.
    const int Missing = Needed - View.viewport()->height();
    if (Rows > 0 && Missing > 0 && Missing <= RoomDown)
      Fault(&View, "shows " + std::to_string(View.viewport()->height()) + " of the " +
                       std::to_string(Needed) + " pixels of its " + std::to_string(Rows) +
                       " rows, with room on the screen");
    QHeaderView *Header = Tree != nullptr ? Tree->header() : nullptr;
    if (auto *Table = qobject_cast<QTableView *>(&View))
      Header = Table->horizontalHeader();
    int Cut = 0;
    std::string CutColumns;
    if (Header != nullptr && !Header->isHidden()) {
      for (int Column = 0; Column < Header->count(); ++Column) {
        if (Header->isSectionHidden(Column))
          continue;
        const int Want = std::max(Header->sectionSizeHint(Column), View.sizeHintForColumn(Column));
        const int Has = Header->sectionSize(Column);
        if (Want > Has) {
          // Only shortfalls add up; a column wider than it needs does not make up for a narrow
          // one. Columns at 60 of 80 and at 100 of 50 give a cut of 20.
          Cut += Want - Has;
          CutColumns += " \"" + Model->headerData(Column, Qt::Horizontal).toString().toStdString() +
                        "\" " + std::to_string(Has) + "<" + std::to_string(Want);
        }
      }
    } else if (Tree == nullptr && qobject_cast<QTableView *>(&View) == nullptr) {
      const int Want = View.sizeHintForColumn(0);
      if (Want > View.viewport()->width()) {
        Cut = Want - View.viewport()->width();
        CutColumns =
            " entries " + std::to_string(View.viewport()->width()) + "<" + std::to_string(Want);
      }
    }
    if (Cut > 0 && Cut <= RoomAcross)
      Fault(&View, "cuts columns with room on the screen:" + CutColumns);
    // Yes and no are check boxes, not words.
    for (int Row = 0; Row < std::min(50, Model->rowCount(View.rootIndex())); ++Row)
      for (int Column = 0; Column < Model->columnCount(View.rootIndex()); ++Column) {
        // A cell that offers a check state but no display value yields an empty string here and
        // passes.
        const QVariant Value = Model->index(Row, Column, View.rootIndex()).data(Qt::DisplayRole);
        if (Value.typeId() == QMetaType::Bool || Value.toString() == QLatin1String("true") ||
            Value.toString() == QLatin1String("false")) {
          Fault(&View, "writes " + Value.toString().toStdString() + " in column " +
                           std::to_string(Column) + " where a check box belongs");
          // One such cell is enough for the whole list, so a column of them does not fill the
          // report.
          return;
        }
      }
  }

  // The rows the objects time line hides at the window's first size, where the screen has room.
  void Rows(const TRVLObjectsTimeLineTree &Tree, const QWidget &Window) {
    if (!Tree.isVisibleTo(&Window))
      return;
    const QRect Screen = Window.screen() != nullptr
                             ? Window.screen()->availableGeometry()
                             : QGuiApplication::primaryScreen()->availableGeometry();
    const int RoomDown = Screen.height() - Window.frameGeometry().height();
    // The tree gives the height of its shown rows itself, so no limit on rows is applied as in
    // List.
    const int Missing = Tree.ShownRowsHeight() - Tree.viewport()->height();
    if (Missing > 0 && Missing <= RoomDown)
      Fault(&Tree, "shows " + std::to_string(Tree.viewport()->height()) + " of the " +
                       std::to_string(Tree.ShownRowsHeight()) + " pixels of its " +
                       std::to_string(Tree.ShownRowCount()) + " rows, with room on the screen");
  }

  // The lines a script editor hides at the window's first size, where the screen has room.
  void Script(QsciScintilla &Editor, const QWidget &Window) {
    if (!Editor.isVisibleTo(&Window))
      return;
    const QRect Screen = Window.screen() != nullptr
                             ? Window.screen()->availableGeometry()
                             : QGuiApplication::primaryScreen()->availableGeometry();
    const int RoomDown = Screen.height() - Window.frameGeometry().height();
    const int Lines = std::min(Editor.lines(), 200);
    const int Missing = Lines * Editor.textHeight(0) - Editor.viewport()->height();
    if (Missing > Editor.textHeight(0) && Missing <= RoomDown)
      Fault(&Editor, "shows " + std::to_string(Editor.viewport()->height() / Editor.textHeight(0)) +
                         " of its " + std::to_string(Lines) + " lines, with room on the screen");
  }

private:
  static std::string TextOf(const QWidget *Widget) {
    if (auto *Label = qobject_cast<const QLabel *>(Widget))
      return Label->text().toStdString() + " " + std::to_string(Widget->width()) + " < " +
             std::to_string(TextRoom(Widget).width());
    if (auto *Button = qobject_cast<const QAbstractButton *>(Widget))
      return Button->text().toStdString() + " " + std::to_string(Widget->width()) + " < " +
             std::to_string(TextRoom(Widget).width());
    return std::string();
  }

  std::string FName;
  // A reference to the caller's vector, which must outlive the checker; GeometryFaults declares it
  // first for that reason.
  std::vector<std::string> &FFaults;
};

} // namespace

std::vector<std::string> GeometryFaults(QWidget *Form, const std::string &Name) {
  std::vector<std::string> Faults;
  TChecker Checker(Name, Faults);
  if (auto *RollUp = dynamic_cast<TRVLCustomDialogForm *>(Form))
    Checker.TitleStrip(*RollUp);
  Checker.Container(Form);
  // Container does not enter lists, so they are looked for at any depth. The window test leaves
  // out those in child windows, and header views are excluded because they are item views too.
  if (Form->isWindow())
    for (QAbstractItemView *View : Form->findChildren<QAbstractItemView *>())
      if (View->window() == Form && Considered(View) &&
          qobject_cast<QHeaderView *>(View) == nullptr)
        Checker.List(*View, *Form);
  if (Form->isWindow())
    for (QsciScintilla *Editor : Form->findChildren<QsciScintilla *>())
      if (Editor->window() == Form)
        Checker.Script(*Editor, *Form);
  if (Form->isWindow())
    // The tree declares no meta-object of its own: told apart by its C++ type.
    for (QAbstractScrollArea *Area : Form->findChildren<QAbstractScrollArea *>())
      if (auto *Tree = dynamic_cast<TRVLObjectsTimeLineTree *>(Area);
          Tree && Tree->window() == Form)
        Checker.Rows(*Tree, *Form);
  return Faults;
}

} // namespace TestSupport
} // namespace RVL
