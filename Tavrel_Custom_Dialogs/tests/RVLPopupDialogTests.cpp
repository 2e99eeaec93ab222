#include "RVLDialogsTestSupport.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace RVL {
namespace {

using namespace DialogsTest;

TEST(PopupPlacementTest, FormsOpenCentredOrWhereTheyWereAndNeverOffScreen) {
  const QList<QRect> Screens = {QRect(0, 0, 1000, 800), QRect(1000, 0, 800, 600)};
  const QRect Main(100, 100, 600, 400); // centre (399, 299)
  struct Case {
    const char *Name;
    TRVLPopupPlacement Stored;
    bool Sizeable;
    QRect Expected;
  };
  const std::vector<Case> Cases = {
      {"first opening", {}, true, QRect(300, 250, 200, 100)},
      {"stored, sizeable", {50, 60, 300, 250}, true, QRect(50, 60, 300, 250)},
      {"stored, fixed size", {50, 60, 300, 250}, false, QRect(50, 60, 200, 100)},
      {"on the second screen", {1200, 100, 300, 250}, true, QRect(1200, 100, 300, 250)},
      {"on no screen", {5000, 100, 300, 250}, true, QRect(250, 175, 300, 250)},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(PlacePopupForm(QSize(200, 100), C.Stored, C.Sizeable, Main, Screens), C.Expected);
  }
}

TEST(PopupPlacementTest, AClosingFormIsKeptOnTheScreenItLiesOn) {
  const QList<QRect> Screens = {QRect(0, 0, 1000, 800), QRect(1000, 0, 800, 600)};
  struct Case {
    const char *Name;
    QRect Form;
    TRVLPopupPlacement Kept;
  };
  const std::vector<Case> Cases = {
      {"inside", QRect(10, 20, 200, 100), {10, 20, 200, 100}},
      {"half out right of the second", QRect(1700, 50, 200, 100), {1600, 50, 200, 100}},
      {"out left and top", QRect(-50, -30, 200, 100), {0, 0, 200, 100}},
      {"below", QRect(100, 750, 200, 100), {100, 700, 200, 100}},
      {"wider than its screen", QRect(1100, 0, 900, 100), {1000, 0, 900, 100}},
      {"on no screen", QRect(5000, 5000, 200, 100), {5000, 5000, 200, 100}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(TakePopupPlacement(C.Form, Screens), C.Kept);
  }
}

// A form that records its life and closes itself once shown, or throws while loading.
class TPopupForm : public TRVLCustomPopupDialogForm {
public:
  TPopupForm(TLog &Log, bool Throws, bool Fixed) : FLog(Log), FThrows(Throws) {
    if (Fixed)
      setFixedSize(200, 100);
    else
      resize(200, 100);
  }
  ~TPopupForm() override { FLog.push_back("freed"); }
  void Edit(PPersistent *Target) override {
    FLog.push_back("edit " + TTestForm::Name(Target));
    if (FThrows)
      throw std::runtime_error("cannot load");
    // Moved and sized by the user, then closed.
    QTimer::singleShot(0, this, [this] {
      FLog.push_back(isVisible() ? "shown" : "not shown");
      move(40, 50);
      resize(260, 140);
      accept();
    });
  }

private:
  TLog &FLog;
  bool FThrows;
};

class TPopupDialog : public TRVLCustomPopupDialog {
public:
  explicit TPopupDialog(TLog &Log) : FLog(Log) {}
  TRVLCustomPopupDialogForm *CreateDialogForm() override {
    FLog.push_back("create");
    auto *Form = new TPopupForm(FLog, Throws, Fixed);
    Created = Form;
    return Form;
  }
  bool Throws = false;
  bool Fixed = false;
  QPointer<TRVLCustomPopupDialogForm> Created;

private:
  TLog &FLog;
};

TEST(PopupDialogTest, AModalRunKeepsThePlacementAndLeavesNoFormOrTarget) {
  for (const bool Fixed : {false, true}) {
    SCOPED_TRACE(Fixed);
    TLog Log;
    TPopupDialog Dialog(Log);
    Dialog.Fixed = Fixed;
    PFloatParameter Target("T", PParameter::PInterface::pkShape);
    Dialog.SetEditionTarget(&Target);
    EXPECT_EQ(Log, TLog({"create", "edit T", "shown", "freed"}));
    EXPECT_EQ(Dialog.Form(), nullptr);
    EXPECT_EQ(Dialog.EditionTarget(), nullptr);
    EXPECT_EQ(Dialog.Placement().Left, 40);
    EXPECT_EQ(Dialog.Placement().Top, 50);
    EXPECT_EQ(Dialog.Placement().Width, Fixed ? 200 : 260);
  }
  TLog Log;
  TPopupDialog Dialog(Log);
  EXPECT_THROW(Dialog.SetEditionTarget(nullptr), EAssertionFailed);
  EXPECT_TRUE(Log.empty());
}

TEST(PopupDialogTest, AFormThatFailsToLoadIsDestroyedAndTheTargetCleared) {
  TLog Log;
  TPopupDialog Dialog(Log);
  Dialog.Throws = true;
  Dialog.SetPlacement({30, 40, 250, 150});
  PFloatParameter Target("T", PParameter::PInterface::pkShape);
  EXPECT_THROW(Dialog.SetEditionTarget(&Target), std::runtime_error);
  EXPECT_EQ(Log, TLog({"create", "edit T", "freed"}));
  EXPECT_EQ(Dialog.Created, nullptr);
  EXPECT_EQ(Dialog.Form(), nullptr);
  EXPECT_EQ(Dialog.EditionTarget(), nullptr);
  EXPECT_EQ(Dialog.Placement(), (TRVLPopupPlacement{30, 40, 250, 150}));
}

} // namespace
} // namespace RVL
