// The handle, transform, texture-axis and track dialog bases through recording subclasses: their
// defaults and checks, the selection on rebinding, snapping without handlers, and the verb lists.

#include "RVLDialogsTestSupport.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

using DialogsTest::TLog;

std::string AssertionTextOf(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return Error.what();
  }
  return "";
}

// A handle dialog whose selection is a list of indexes, logging the selection calls.
class THandleDialog : public TRVLCustomInnerTransformDialog {
public:
  explicit THandleDialog(TLog &Log) : FLog(Log) {}
  TRVLCustomDialogForm *CreateDialogForm() override {
    FLog.push_back("create form");
    return new DialogsTest::TTestForm(this, FLog, 30);
  }
  std::string GetInnerObjectName(int Index) override { return "point " + std::to_string(Index); }
  int GetInnerObjectImageIndex(int) override { return 0; }
  int GetSelectionCount() override { return static_cast<int>(Selected.size()); }
  void DeselectAll() override {
    FLog.push_back("deselect all");
    Selected.clear();
  }
  std::vector<int> Selected;

private:
  TLog &FLog;
};

// Only the pure operations, so that every default of the base answers.
class TBareHandleDialog : public TRVLCustomInnerTransformDialog {
public:
  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
  std::string GetInnerObjectName(int) override { return ""; }
  int GetInnerObjectImageIndex(int) override { return 0; }
};

class TBareTransformDialog : public TRVLCustomTransformDialog {
public:
  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
};

class TBareTextureAxisDialog : public TRVLCustomTextureAxisTransformDialog {
public:
  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
};

TEST(InnerTransformDialog, DefaultsAndTheChecksOfWhatADialogMustOverride) {
  TBareHandleDialog Dialog;
  EXPECT_FALSE(Dialog.GetMultiSelect());
  EXPECT_EQ(Dialog.GetSelectionCount(), 0);
  EXPECT_FALSE(Dialog.GetSelected(0));
  EXPECT_EQ(Dialog.GetInnerControlsCount(), 0);
  TRVLVerbs Verbs;
  Dialog.GetVerbs(Verbs);
  EXPECT_EQ(Verbs.Count(), 0);
  // Harmless defaults.
  Dialog.DoOnStartMouseEdition(0);
  Dialog.DoOnMouseEdition(1, 2, 3, 0);
  Dialog.DoOnFinishMouseEdition();
  Dialog.Select(0);
  Dialog.DeselectAll();
  Dialog.AddToSelection(0);
  Dialog.RemoveFromSelection(0);
  Dialog.ToggleSelection();
  std::string Caption = "Insert Point";
  TRVLViewClickInfo Info;
  for (const auto &Call : std::vector<std::function<void()>>{
           [&] { Dialog.Deselect(0); }, [&] { Dialog.ExecuteMenuClick(Caption); },
           [&] { Dialog.ExecuteViewClick(Caption, Info); }}) {
    const std::string Text = AssertionTextOf(Call);
    EXPECT_NE(Text.find("'false'"), std::string::npos) << Text;
  }
}

TEST(InnerTransformDialog, ANewTargetNeverInheritsTheSelection) {
  TLog Log;
  THandleDialog Dialog(Log);
  Dialog.SetExpanded(true);
  const auto Shape = PParameter::PInterface::pkShape;
  PFloatParameter First("first", 1, Shape), Second("second", 2, Shape), Third("third", 3, Shape);
  Dialog.SetEditionTarget(&First);
  Dialog.Selected = {0, 2};
  Log.clear();
  Dialog.SetEditionTarget(&Second);
  // Emptied before the new target's form loads.
  EXPECT_EQ(Log, (TLog{"deselect all", "edit second"}));
  EXPECT_TRUE(Dialog.Selected.empty());
  Log.clear();
  Dialog.SetEditionTarget(&Third);
  EXPECT_EQ(Log, (TLog{"edit third"}));
  Dialog.SetEditionTarget(nullptr);
  DialogsTest::FlushDeletes();
}

TEST(TransformDialogBases, DefaultsLeaveEverythingAsItIs) {
  TBareTransformDialog Transform;
  TBareTextureAxisDialog TextureAxis;
  EXPECT_TRUE(Transform.FMouseEditionModes.empty());
  EXPECT_TRUE(TextureAxis.FMouseEditionModes.empty());
  Vector3D Angles(1, 2, 3);
  Transform.GetScalingAxisRotationAngles(Angles, 5);
  EXPECT_EQ(Angles, Vector3D(0, 0, 0));
  Angles = Vector3D(4, 5, 6);
  TextureAxis.GetScalingAxisRotationAngles(Angles, 5);
  EXPECT_EQ(Angles, Vector3D(0, 0, 0));
  Transform.DoOnStartMouseEdition(memTranslation, mecAxisX, 0);
  Transform.DoOnMouseTranslation(1, 2, 3);
  Transform.DoOnIkTargetPositioning(1, 2, 3, Vector3D(0, 0, 1));
  Transform.DoOnMouseRotation(Matrix4D());
  Transform.DoOnMouseRotateScaleAxis(Matrix4D());
  Transform.DoOnMouseScale(1, 1, 1);
  Transform.DoOnFinishMouseEdition();
  // The two names of the same modes and axes.
  EXPECT_EQ(memIkTargetPositioning, memIkTarget);
  EXPECT_EQ(memRotateScaleAxis, 4);
  EXPECT_EQ(mecZ, mecAxisZ);
}

// Snapping without a handler: Snap leaves the value, SnapQuantize only adds the offset; with
// handlers each request reaches its own, with its arguments.
TEST(TransformDialogBases, SnapRequestsWithAndWithoutHandlers) {
  TBareHandleDialog Handles;
  TBareTransformDialog Transform;
  TBareTextureAxisDialog TextureAxis;
  for (TRVLSnapRequests *Requests :
       std::vector<TRVLSnapRequests *>{&Handles, &Transform, &TextureAxis}) {
    double Value = 1.5;
    Requests->Snap(TRVLCustomSnapper::stTranslate, Value);
    EXPECT_EQ(Value, 1.5);
    Requests->SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, Value, 0.25);
    EXPECT_EQ(Value, 1.75);

    std::vector<std::string> Calls;
    Requests->OnRequestSnap = [&](TRVLCustomSnapper::PSnapType Type, double &V) {
      Calls.push_back("snap " + std::to_string(Type));
      V = std::round(V);
    };
    Requests->OnRequestSnapQuantize = [&](TRVLCustomSnapper::PSnapType Type, double &V,
                                          double Offset) {
      Calls.push_back("quantize " + std::to_string(Type) + " " + std::to_string(Offset));
      V += 2 * Offset;
    };
    Requests->Snap(TRVLCustomSnapper::stRotate, Value);
    EXPECT_EQ(Value, 2.0);
    Requests->SnapQuantize(TRVLCustomSnapper::stScale, Value, 0.5);
    EXPECT_EQ(Value, 3.0);
    EXPECT_EQ(Calls, (std::vector<std::string>{"snap 1", "quantize 2 0.500000"}));
  }
}

TEST(Verbs, ListsCopyTheirEntriesAndCheckTheirIndexes) {
  TRVLVerbs Verbs;
  TRVLVerb Verb;
  EXPECT_FALSE(Verb.Enabled);
  EXPECT_EQ(Verb.ImageIndex, -1);
  EXPECT_FALSE(Verb.ViewTool);
  EXPECT_EQ(Verb.Cursor, 0);
  Verb.Caption = "Insert Point";
  Verb.ViewTool = true;
  Verb.Cursor = -3;
  Verbs.PushVerb(Verb);
  Verb.Caption = "changed";
  EXPECT_EQ(Verbs.Verb(0).Caption, "Insert Point");
  const TRVLVerbs Copy = Verbs;
  Verbs.Verb(0).Enabled = true;
  EXPECT_EQ(Copy.Count(), 1);
  for (int Index : {-1, 1})
    EXPECT_NE(AssertionTextOf([&] {
                Verbs.Verb(Index);
              }).find("'index>=0 && index < (int)FVerbs.size()'"),
              std::string::npos);
  Verbs.Clear();
  EXPECT_EQ(Verbs.Count(), 0);

  TRVLTrackVerbs TrackVerbs;
  TRVLTrackVerb TrackVerb;
  EXPECT_FALSE(TrackVerb.Enabled || TrackVerb.RadioItem || TrackVerb.Checked);
  EXPECT_EQ(TrackVerb.ImageIndex, -1);
  TrackVerb.Name = "Interpolation.Linear";
  TrackVerbs.PushVerb(TrackVerb);
  TrackVerb.Name = "changed";
  const TRVLTrackVerbs TrackCopy = TrackVerbs;
  EXPECT_EQ(TrackCopy.FVerbs.at(0).Name, "Interpolation.Linear");
  EXPECT_NE(AssertionTextOf([&] {
              TrackVerbs.Verb(TrackVerbs.Count());
            }).find("'index>=0 && index < (int)FVerbs.size()'"),
            std::string::npos);
}

TEST(ViewClickInfo, MapsAnItemPointOntoTheViewport) {
  TRVLViewClickInfo Info;
  Info.Viewport = {0, 200, 300, 0};
  Matrix4D Place;
  Place.LoadTranslate(0.5, -0.5, 0);
  const QPointF Centre = Info.WindowPoint(Vector3D(0, 0, 0), Matrix4D());
  EXPECT_DOUBLE_EQ(Centre.x(), 150);
  EXPECT_DOUBLE_EQ(Centre.y(), 100);
  const QPointF Moved = Info.WindowPoint(Vector3D(0, 0, 0), Place);
  EXPECT_DOUBLE_EQ(Moved.x(), 225);
  EXPECT_DOUBLE_EQ(Moved.y(), 50);
}

} // namespace
} // namespace RVL
