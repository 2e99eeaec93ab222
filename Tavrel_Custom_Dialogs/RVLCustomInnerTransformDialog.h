#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Custom_Dialogs/RVLTransformDialogSupport.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

// One entry of the views' popup menu that a handle dialog offers. The caption "-" makes a
// separator; a view tool waits for a click in a view instead of running at once, showing Cursor
// meanwhile.
class TAVREL3D_CONTROLS_API TRVLVerb {
public:
  std::string Caption;
  bool Enabled = false;
  int ImageIndex = -1;
  bool ViewTool = false;
  std::int16_t Cursor = 0;
};

// The ordered list of verbs that the host clears and a dialog fills before each popup.
class TAVREL3D_CONTROLS_API TRVLVerbs {
public:
  int Count() const { return static_cast<int>(FVerbs.size()); }
  void Clear() { FVerbs.clear(); }
  // Appends a copy.
  void PushVerb(const TRVLVerb &Verb) { FVerbs.push_back(Verb); }
  // Fails "index>=0 && index < (int)FVerbs.size()" outside 0 .. Count() - 1.
  TRVLVerb &Verb(int Index);

private:
  std::vector<TRVLVerb> FVerbs;
};

// What a dialog needs to turn a click in a view into a position: the view's projection and
// camera, its viewport (left 0, top the view's height, right its width, bottom 0) and the click
// in OpenGL window coordinates (y counted up from the bottom).
class TAVREL3D_CONTROLS_API TRVLViewClickInfo {
public:
  struct TViewport {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
  };

  Matrix4D Projection;
  Matrix4D Camera;
  TViewport Viewport;
  QPoint Point;

  // Where the point P of the item (in its space, placed by ItemTransform) lands in the view's
  // window coordinates: the normalised device coordinates of Projection x Camera x ItemTransform
  // mapped onto the viewport.
  QPointF WindowPoint(const Vector3D &P, const Matrix4D &ItemTransform) const;
};

// The base of every object dialog that owns handles drawn and dragged in the views. It gives the
// host's protocol (draw, pick, select, drag, popup verbs and view clicks) neutral defaults; a
// dialog that offers verbs, view tools or a selection must override ExecuteMenuClick,
// ExecuteViewClick and Deselect, whose base versions fail the check "false". A new edition target
// never inherits the selection of the previous one.
class TAVREL3D_CONTROLS_API TRVLCustomInnerTransformDialog : public TRVLCustomObjectDialog,
                                                             public TRVLSnapRequests {
  Q_OBJECT

public:
  explicit TRVLCustomInnerTransformDialog(QObject *Owner = nullptr);
  ~TRVLCustomInnerTransformDialog() override;

  virtual std::string GetInnerObjectName(int Index) = 0;
  virtual int GetInnerObjectImageIndex(int Index) = 0;
  virtual bool GetMultiSelect();
  virtual int GetSelectionCount();
  virtual bool GetSelected(int Index);
  virtual int GetInnerControlsCount();
  virtual void DoOnStartMouseEdition(int Frame);
  virtual void DoOnFinishMouseEdition();
  virtual void DoOnMouseEdition(float DX, float DY, float DZ, int Frame);
  // Draws the handles, each inside glPushName(index) and glPopName().
  virtual void DrawInnerObjectControls(int Frame);
  virtual void Select(int Index);
  virtual void Deselect(int Index);
  virtual void DeselectAll();
  virtual void AddToSelection(int Index);
  virtual void RemoveFromSelection(int Index);
  virtual void ToggleSelection();
  virtual void GetVerbs(TRVLVerbs &Verbs);
  virtual void ExecuteMenuClick(std::string &Caption);
  virtual void ExecuteViewClick(std::string &Caption, TRVLViewClickInfo &Info);

  // Empties the selection, then the base's step.
  void DoOnEditionTargetChanging() override;

  static void DrawPrettyPoint(float X, float Y, float Z, bool Selected, bool Inverted) {
    RVL::DrawPrettyPoint(X, Y, Z, Selected, Inverted);
  }
};

} // namespace RVL
