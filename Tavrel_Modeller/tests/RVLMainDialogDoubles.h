/*
 * Stands in for the transform, inner and texture axis dialogs, writing the calls it receives as
 * text so that a test can compare names, arguments and order. Each dialog keeps its own Calls
 * list, so order is known within one dialog but not between two. TDialogSet holds one of each and
 * an interface record pointing to them, through which code under test reaches them. Some answers,
 * such as angles, selection and verbs, are plain fields that a test fills beforehand.
 */
#pragma once

// Recording doubles of the three handle dialogs, and a sphere of a class whose interface names
// them, for the tests of the main window's drag relay and drawing.

#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <cstdio>
#include <string>
#include <vector>

namespace RVL {
namespace MainTest {

// Uses %g, so whole numbers have no decimals and values are rounded to six digits: ("Scale", 1,
// 0.5, 2) gives "Scale(1,0.5,2)". Text past 127 characters is cut off.
inline std::string Format(const char *Name, double X, double Y, double Z) {
  char Text[128];
  std::snprintf(Text, sizeof Text, "%s(%g,%g,%g)", Name, X, Y, Z);
  return Text;
}

// Records the matrix by its fourth column only. A rotation without an offset therefore reads
// (0,0,0), whatever its angle.
inline std::string Format(const char *Name, const Matrix4D &M) {
  return Format(Name, M[0][3], M[1][3], M[2][3]);
}

// Every call of the drag protocol, in order. A translation is snapped through the host, as the
// concrete dialogs do, and recorded snapped.
class TRecordingTransformDialog : public TRVLFormlessTransformDialog {
public:
  std::vector<std::string> Calls;
  // Handed out as the scaling axis angles; a test may change them before a drag.
  Vector3D Angles{10, 20, 30};

  void GetScalingAxisRotationAngles(Vector3D &V, int Frame) override {
    V = Angles;
    Calls.push_back("GetScalingAxisRotationAngles(" + std::to_string(Frame) + ")");
  }
  void DrawPathSpline(int Frame, int SelectedFrame) override {
    Calls.push_back("DrawPathSpline(" + std::to_string(Frame) + "," +
                    std::to_string(SelectedFrame) + ")");
  }
  void DoOnStartMouseEdition(MouseEditionMode Mode, MouseEditionConstraint Constraint,
                             int Frame) override {
    // Mode and constraint are recorded as their enum numbers, so expected texts depend on the
    // order of the enum.
    Calls.push_back("Start(" + std::to_string(Mode) + "," + std::to_string(Constraint) + "," +
                    std::to_string(Frame) + ")");
  }
  void DoOnFinishMouseEdition() override { Calls.push_back("Finish"); }
  void DoOnMouseRotation(const Matrix4D &M) override { Calls.push_back(Format("Rotation", M)); }
  void DoOnMouseRotateScaleAxis(const Matrix4D &M) override {
    Calls.push_back(Format("RotateScaleAxis", M));
  }
  void DoOnMouseTranslation(float X, float Y, float Z) override {
    // SnapQuantize puts the snapped value of its last argument into the one before it, one axis at
    // a time.
    double SX = 0, SY = 0, SZ = 0;
    SnapQuantize(TRVLCustomSnapper::stTranslate, SX, X);
    SnapQuantize(TRVLCustomSnapper::stTranslate, SY, Y);
    SnapQuantize(TRVLCustomSnapper::stTranslate, SZ, Z);
    Calls.push_back(Format("Translation", SX, SY, SZ));
  }
  void DoOnIkTargetPositioning(float X, float Y, float Z, const Vector3D &Sight) override {
    // The empty name leaves just the brackets, so the sight follows the target directly:
    // "IkTarget(1,2,3)(0,0,1)".
    Calls.push_back(Format("IkTarget", X, Y, Z) + Format("", Sight[0], Sight[1], Sight[2]));
  }
  void DoOnMouseScale(float X, float Y, float Z) override {
    Calls.push_back(Format("Scale", X, Y, Z));
  }
};

class TRecordingTextureAxisDialog : public TRVLFormlessTextureAxisTransformDialog {
public:
  std::vector<std::string> Calls;

  void DrawTextureAxis(int Frame) override {
    Calls.push_back("DrawTextureAxis(" + std::to_string(Frame) + ")");
    // Goes on to the base class after recording, so the real axis is drawn as well, unlike the
    // drawing calls of the other two doubles.
    TRVLFormlessTextureAxisTransformDialog::DrawTextureAxis(Frame);
  }
  void GetScalingAxisRotationAngles(Vector3D &V, int) override {
    // Fixed angles that differ from the transform double's 10, 20, 30, so a result shows which
    // dialog was asked.
    V = Vector3D(1, 2, 3);
    Calls.push_back("GetScalingAxisRotationAngles");
  }
  void DoOnStartMouseEdition(MouseEditionMode Mode, MouseEditionConstraint Constraint,
                             int Frame) override {
    Calls.push_back("Start(" + std::to_string(Mode) + "," + std::to_string(Constraint) + "," +
                    std::to_string(Frame) + ")");
  }
  void DoOnFinishMouseEdition() override { Calls.push_back("Finish"); }
  void DoOnMouseRotation(const Matrix4D &M) override { Calls.push_back(Format("Rotation", M)); }
  void DoOnMouseRotateScaleAxis(const Matrix4D &M) override {
    Calls.push_back(Format("RotateScaleAxis", M));
  }
  void DoOnMouseTranslation(float X, float Y, float Z) override {
    Calls.push_back(Format("Translation", X, Y, Z));
  }
  void DoOnMouseScale(float X, float Y, float Z) override {
    Calls.push_back(Format("Scale", X, Y, Z));
  }
};

// Control points 0 .. 3, of which those in Selected are selected; verbs as given.
class TRecordingInnerDialog : public TRVLCustomInnerTransformDialog {
public:
  std::vector<std::string> Calls;
  // Set by the test. RemoveFromSelection below records its call but leaves this list, and so the
  // selection count, as it was.
  std::vector<int> Selected;
  std::vector<TRVLVerb> Verbs;
  TRVLViewClickInfo LastClick;

  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
  std::string GetInnerObjectName(int Index) override { return "Point " + std::to_string(Index); }
  int GetInnerObjectImageIndex(int) override { return 0; }
  int GetSelectionCount() override { return static_cast<int>(Selected.size()); }
  void DoOnStartMouseEdition(int Frame) override {
    Calls.push_back("Start(" + std::to_string(Frame) + ")");
  }
  void DoOnFinishMouseEdition() override { Calls.push_back("Finish"); }
  void DoOnMouseEdition(float X, float Y, float Z, int Frame) override {
    double SX = 0;
    // Snaps X alone; Y and Z are recorded as they came, so a test can tell a snapped value from a
    // raw one in a single call.
    SnapQuantize(TRVLCustomSnapper::stMultiVectorControlPoints, SX, X);
    Calls.push_back(Format("Edition", SX, Y, Z) + "@" + std::to_string(Frame));
  }
  void DrawInnerObjectControls(int Frame) override {
    Calls.push_back("DrawInnerObjectControls(" + std::to_string(Frame) + ")");
  }
  void RemoveFromSelection(int Index) override {
    Calls.push_back("RemoveFromSelection(" + std::to_string(Index) + ")");
  }
  void GetVerbs(TRVLVerbs &Into) override {
    for (const TRVLVerb &Verb : Verbs)
      Into.PushVerb(Verb);
  }
  void ExecuteMenuClick(std::string &Caption) override {
    Calls.push_back("ExecuteMenuClick(" + Caption + ")");
  }
  void ExecuteViewClick(std::string &Caption, TRVLViewClickInfo &Info) override {
    // Keeps a copy of the click, as the recorded text holds nothing but the caption.
    LastClick = Info;
    Calls.push_back("ExecuteViewClick(" + Caption + ")");
  }
};

// The three doubles and a class record that names them.
struct TDialogSet {
  TRecordingTransformDialog Transform;
  TRecordingInnerDialog Inner;
  TRecordingTextureAxisDialog TextureAxis;
  PObjectInterfaceInfo Info;

  // Info points at the dialogs inside this very object, so a set must stay where it was made: a
  // copy's Info would still lead to the first set's dialogs.
  TDialogSet() : Info(Init(*this)) {
    // Lists the modes offered for a mouse drag; a test may shorten the list.
    Transform.FMouseEditionModes = {memTranslation, memRotation, memScale, memScaleAxis,
                                    memIkTarget};
  }
  // Empties the call lists between steps of a test; angles, selection, verbs and the last click
  // stay as set.
  void ClearCalls() {
    Transform.Calls.clear();
    Inner.Calls.clear();
    TextureAxis.Calls.clear();
  }

private:
  // Static because it runs while the set is still being built; it takes the addresses of the
  // dialogs, which are declared before Info and so exist already.
  static PObjectInterfaceInfoInitStruct Init(TDialogSet &Set) {
    PObjectInterfaceInfoInitStruct Made;
    Made.DefaultName = "Sphere";
    Made.Caption = "Sphere";
    Made.TransformDialog = &Set.Transform;
    Made.InnerTransformDialog = &Set.Inner;
    Made.TextureAxisTransformDialog = &Set.TextureAxis;
    return Made;
  }
};

} // namespace MainTest
} // namespace RVL
