#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel3D_Managers/RVLUndoRedoMultipleActionsForm.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

using TForm = TRVLUndoRedoMultipleActionsForm;

class TNamedCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  explicit TNamedCommand(const std::string &Name) : TRVLCommand(Name) {}
  void Restore() override {}
};

// A history of six actions, "Action 1" the oldest.
void Fill(TRVLUndoRedoManager &Manager) {
  for (int i = 1; i <= 6; ++i)
    Manager.PushCommand(new TNamedCommand("Action " + std::to_string(i)));
}

// The list filled and opened as the main window's "Undo Multiple" or "Redo Multiple" does.
void Load(TForm &Form, TRVLUndoRedoManager &Manager, bool Undo) {
  Form.setWindowTitle(Undo ? "Undo Multiple Actions" : "Redo Multiple Actions");
  std::vector<std::string> Lines;
  if (Undo)
    Manager.LoadUndoList(&Lines);
  else
    Manager.LoadRedoList(&Lines);
  for (const std::string &Line : Lines)
    Form.ListBox_Action->addItem(QString::fromStdString(Line));
  Form.ListBox_Action->setCurrentRow(0);
}

// The main window's action: the window shown modally, Interact run inside it, and on OK as many
// actions undone (redone) as the window counts.
void RunMultiple(TRVLUndoRedoManager &Manager, bool Undo,
                 const std::function<void(TForm &)> &Interact) {
  TForm Form;
  Load(Form, Manager, Undo);
  QTimer::singleShot(0, &Form, [&] { Interact(Form); });
  if (Form.exec() == QDialog::Accepted) {
    if (Undo)
      Manager.Undo(static_cast<unsigned>(Form.ActionCount()));
    else
      Manager.Redo(static_cast<unsigned>(Form.ActionCount()));
  }
}

// Whether row Index is painted as chosen in a picture of the list.
bool PaintedChosen(TForm &Form, const QImage &Picture, int Index) {
  const QRect Rect = Form.ListBox_Action->visualItemRect(Form.ListBox_Action->item(Index));
  const QColor Pixel = Picture.pixelColor(Rect.right() - 3, Rect.center().y());
  return Pixel == Form.ListBox_Action->palette().color(QPalette::Highlight);
}

TEST(UndoRedoMultipleActionsFormTest, TheChosenRowAndTheRowsAboveItAreUndone) {
  TRVLUndoRedoManager Manager;
  Fill(Manager);
  std::vector<bool> Painted;
  RunMultiple(Manager, true, [&](TForm &Form) {
    EXPECT_EQ(Form.windowTitle(), "Undo Multiple Actions");
    EXPECT_EQ(Form.ListBox_Action->item(0)->text(), "Action 6");
    Form.ListBox_Action->setCurrentRow(3);
    const QImage Picture = Form.ListBox_Action->viewport()->grab().toImage();
    for (int i = 0; i < 6; ++i)
      Painted.push_back(PaintedChosen(Form, Picture, i));
    EXPECT_EQ(Form.ActionCount(), 4);
    Form.BitBtn1->click();
  });
  EXPECT_EQ(Painted, (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_EQ(Manager.UndoCount(), 2);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Action 2");

  // OK without touching the list redoes one; Cancel does nothing.
  RunMultiple(Manager, false, [](TForm &Form) { Form.BitBtn1->click(); });
  EXPECT_EQ(Manager.UndoCount(), 3);
  RunMultiple(Manager, false, [](TForm &Form) {
    Form.ListBox_Action->setCurrentRow(2);
    Form.BitBtn2->click();
  });
  EXPECT_EQ(Manager.UndoCount(), 3);
}

TEST(UndoRedoMultipleActionsFormTest, DesignHelpAndFirstActivation) {
  TForm Form;
  EXPECT_EQ(Form.windowTitle(), "Undo/Redo Multiple Actions");
  EXPECT_EQ(Form.size(), QSize(292, 287));
  EXPECT_EQ(Form.minimumSize(), QSize(190, 150));
  EXPECT_EQ(Form.BitBtn1->text(), "OK");
  EXPECT_TRUE(Form.BitBtn1->isDefault());
  EXPECT_EQ(Form.BitBtn2->text(), "Cancel");
  EXPECT_EQ(Form.BitBtn3->text(), "&Help");
  EXPECT_EQ(Form.ActionCount(), 0);
  std::vector<int> Contexts;
  Form.OnHelpContext = [&](int Context) { Contexts.push_back(Context); };
  Form.BitBtn3->click();
  EXPECT_EQ(Contexts, std::vector<int>{11100});
  // Far off the screen, the first activation brings it back; later ones leave it alone.
  Form.move(100000, 100000);
  Form.FormActivate();
  EXPECT_LT(Form.x(), 100000);
  Form.move(100000, 100000);
  Form.FormActivate();
  EXPECT_EQ(Form.x(), 100000);
}

// Each row is as tall as its text, descenders included, at two font sizes: an underscore in
// "Light_Source0" shows.
TEST(UndoRedoMultipleActionsFormTest, RowsFitTheirText) {
  for (const int Pixels : {11, 13, 16}) {
    SCOPED_TRACE(Pixels);
    TForm Form;
    QFont Font = Form.font();
    Font.setPixelSize(Pixels);
    Form.ListBox_Action->setFont(Font);
    Form.ListBox_Action->addItem("Create Light_Source0");
    Form.ListBox_Action->addItem("Move Light_Source0");
    Form.show();
    QCoreApplication::processEvents();
    const QRect Row = Form.ListBox_Action->visualItemRect(Form.ListBox_Action->item(0));
    EXPECT_GE(Row.height(), QFontMetrics(Font).height());
    EXPECT_GE(Row.height(), 13);
  }
}

TEST(Screenshot, UndoRedoMultipleActions) {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  if (Folder == nullptr)
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  TRVLUndoRedoManager Manager;
  Fill(Manager);
  TForm Form;
  Load(Form, Manager, true);
  Form.ListBox_Action->setCurrentRow(2);
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form, 30000));
  QCoreApplication::processEvents();
  const QPixmap Picture = Form.grab();
  ASSERT_FALSE(Picture.isNull());
  const QString Path = QString::fromLocal8Bit(Folder) + "/undo-redo-multiple-actions.png";
  EXPECT_TRUE(Picture.save(Path, "PNG")) << Path.toStdString();
}

} // namespace
} // namespace RVL
