/*
 * Installs handlers in the viewer's event slots on construction, so that what the viewer raises
 * through them lands in one log, in call order. A test sets the public fields to steer the
 * answers, drives the viewer, then reads the log through Only or WithoutPaints, or the matrices
 * and hit names gathered beside it. Log entries have the form "Event(arguments)", and both filters
 * rely on the text before the first bracket. The settings are read when an event arrives, so a
 * change made between two events counts from the next one.
 */
#pragma once

// A stand-in for the window that hosts the viewer: it answers the viewer's questions about a
// selected object from plain matrices, draws named quads when asked for pickable objects, and
// records every event with its arguments. It checks that each in-out argument arrives preset.

#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace Testing {

// Compares exactly, without a tolerance: a matrix that is the identity only up to rounding gives
// false, and so does one with a NaN element.
inline bool IsIdentity(const Matrix4D &M) {
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J)
      if (M[I][J] != (I == J ? 1.0 : 0.0))
        return false;
  return true;
}

// A quad in the plane z = Z of the world, drawn with its pick name.
struct PNamedQuad {
  // Pushed on the OpenGL name stack around the quad, so it turns up in HitNames when the quad is
  // hit. Quads that share a name cannot be told apart there.
  std::uint32_t Name;
  double Left, Bottom, Right, Top, Z;
};

// The installed handlers hold a plain pointer to this object and nothing here removes them, so it
// must outlive the last event the viewer raises. A copy would receive no events: the handlers go
// on writing to the object that made them.
class PFakeViewerOwner {
public:
  explicit PFakeViewerOwner(TRVLTavrelViewer &Viewer) : FViewer(Viewer) {
    auto Name = [](TRVLTavrelView *View) {
      return View == nullptr ? std::string("none") : View->GetLabel();
    };
    // The returned handler copies Name and the Event pointer because it outlives the constructor's
    // locals. Event must therefore point to text that lasts as long, such as a string literal.
    auto Simple = [this, Name](const char *Event) {
      return [this, Name, Event](TRVLTavrelView *View) {
        Record(std::string(Event) + "(" + Name(View) + ")");
      };
    };
    auto OfViewer = [this](const char *Event) {
      return [this, Event](TRVLTavrelViewer *Sender) {
        EXPECT_EQ(Sender, &FViewer);
        Record(std::string(Event) + "()");
      };
    };
    auto Point = [this, Name](const char *Event) {
      return [this, Name, Event](TRVLTavrelView *View, int X, int Y) {
        Record(std::string(Event) + "(" + Name(View) + "," + std::to_string(X) + "," +
               std::to_string(Y) + ")");
      };
    };
    Viewer.OnSetup = [this, Name](TRVLTavrelView *View, bool) {
      glClearColor(0.2f, 0.2f, 0.25f, 1);
      Record("OnSetup(" + Name(View) + ")");
    };
    // OnRenderScene stays empty, so this event stands for the whole picture; it sets the fill mode
    // and draws no geometry.
    Viewer.OnRender = [this, Name](TRVLTavrelView *View, bool) {
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      Record("OnRender(" + Name(View) + ")");
    };
    Viewer.OnRenderOverlay = [this, Name](TRVLTavrelView *View, int, int, int, int) {
      Record("OnRenderOverlay(" + Name(View) + ")");
    };
    Viewer.OnAfterPaint = Simple("OnAfterPaint");
    Viewer.OnGetRenderCamera = Simple("OnGetRenderCamera");
    Viewer.OnGetRenderProjection = [this, Name](TRVLTavrelView *View, float &) {
      Record("OnGetRenderProjection(" + Name(View) + ")");
    };
    Viewer.OnCheckForObjectSelected = [this, Name](TRVLTavrelView *View, bool &Exists) {
      EXPECT_FALSE(Exists) << "Exists arrives preset false";
      Exists = Selected;
      Record("OnCheckForObjectSelected(" + Name(View) + ")");
    };
    Viewer.OnGetBoundingBoxExtents = [this](TRVLTavrelViewer *, Vector3D &) {
      Record("OnGetBoundingBoxExtents()");
    };
    // The flag Parent hides the field of that name inside this handler. True answers with Local,
    // the object within its parent's space; false answers with Object(), which still multiplies by
    // the field.
    Viewer.OnGetModelViewMatrix = [this, Name](TRVLTavrelView *View, Matrix4D &M, bool Parent) {
      EXPECT_TRUE(IsIdentity(M)) << "the matrix arrives preset to the identity";
      M = Parent ? Local : Object();
      Record("OnGetModelViewMatrix(" + Name(View) + "," + (Parent ? "true" : "false") + ")");
    };
    Viewer.OnGetParentModelViewMatrix = [this, Name](TRVLTavrelView *View, Matrix4D &M) {
      EXPECT_TRUE(IsIdentity(M)) << "the matrix arrives preset to the identity";
      M = Parent;
      Record("OnGetParentModelViewMatrix(" + Name(View) + ")");
    };
    Viewer.OnGetScalingAxisRotationAngles = [this](TRVLTavrelViewer *, Vector3D &V) {
      EXPECT_EQ(V.Length(), 0.0) << "the angles arrive preset to 0";
      V = ScalingAngles;
      Record("OnGetScalingAxisRotationAngles()");
    };
    Viewer.OnChangingViewEditionMode = [this](TRVLTavrelViewer *, TViewEditionMode Mode,
                                              bool &Change) {
      EXPECT_TRUE(Change) << "Change arrives preset true";
      // With AllowModeChanges false the handler vetoes the change, yet the request is still
      // logged, with the mode as a number: vemPan gives "OnChangingViewEditionMode(4)".
      Change = AllowModeChanges;
      Record("OnChangingViewEditionMode(" + std::to_string(Mode) + ")");
    };
    Viewer.OnChangeViewEditionMode = OfViewer("OnChangeViewEditionMode");
    Viewer.OnChangingObjectEditionMode = [this](TRVLTavrelViewer *, TObjectEditionMode Mode,
                                                bool &Change) {
      EXPECT_TRUE(Change) << "Change arrives preset true";
      Change = AllowModeChanges;
      Record("OnChangingObjectEditionMode(" + std::to_string(Mode) + ")");
    };
    Viewer.OnChangeObjectEditionMode = OfViewer("OnChangeObjectEditionMode");
    Viewer.OnBeforeEdition = OfViewer("OnBeforeEdition");
    Viewer.OnAfterEdition = OfViewer("OnAfterEdition");
    Viewer.OnNotifyMouseDown = Simple("OnNotifyMouseDown");
    Viewer.OnStartEditing = Simple("OnStartEditing");
    Viewer.OnEditing = [this, Name](TRVLTavrelView *View, Matrix4D &M) {
      // Stores a copy of each matrix and leaves M as it came, so Edits has one entry for each
      // OnEditing in the log.
      Edits.push_back(M);
      Record("OnEditing(" + Name(View) + ")");
    };
    Viewer.OnEndEditing = Simple("OnEndEditing");
    Viewer.OnCustomToolViewClick = Point("OnCustomToolViewClick");
    Viewer.OnCameraStartEditing = Simple("OnCameraStartEditing");
    Viewer.OnCameraEditing = Simple("OnCameraEditing");
    Viewer.OnCameraEndEditing = Simple("OnCameraEndEditing");
    Viewer.OnStartMouseWheelZoom = Simple("OnStartMouseWheelZoom");
    Viewer.OnMouseWheelZoom = Simple("OnMouseWheelZoom");
    Viewer.OnRightButtonUp = Point("OnRightButtonUp");
    Viewer.OnLabelRightButtonUp = Point("OnLabelRightButtonUp");
    Viewer.OnLabelDblClick = Simple("OnLabelDblClick");
    Viewer.OnBeforeRenderForSelection = Simple("OnBeforeRenderForSelection");
    Viewer.OnRenderForSelection = [this, Name](TRVLTavrelView *View) {
      Record("OnRenderForSelection(" + Name(View) + ")");
      // Runs after the event is logged and before the loop over Quads starts, so a callback may
      // still change the quads of this very pick, and events it provokes follow this one in the
      // log.
      if (DuringPick)
        DuringPick();
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      for (const PNamedQuad &Quad : Quads) {
        // OpenGL accepts name stack calls only outside glBegin and glEnd. The matching pop keeps a
        // quad's name off the next quad's hits.
        glPushName(Quad.Name);
        glBegin(GL_QUADS);
        glVertex3d(Quad.Left, Quad.Bottom, Quad.Z);
        glVertex3d(Quad.Right, Quad.Bottom, Quad.Z);
        glVertex3d(Quad.Right, Quad.Top, Quad.Z);
        glVertex3d(Quad.Left, Quad.Top, Quad.Z);
        glEnd();
        glPopName();
      }
    };
    Viewer.OnProcessHits = [this, Name](TRVLTavrelView *View, std::uint32_t *Buffer, int Count,
                                        TShiftState, bool &Redo) {
      EXPECT_FALSE(Redo) << "Redo arrives preset false";
      std::set<std::uint32_t> Names;
      std::size_t At = 0;
      for (int Hit = 0; Hit < Count; ++Hit) {
        // A hit record is the name count, two depth values, then the names. With N = 2 the names
        // are at At + 3 and At + 4, and the next record starts at At + 5.
        const std::uint32_t N = Buffer[At];
        for (std::uint32_t K = 0; K < N; ++K)
          Names.insert(Buffer[At + 3 + K]);
        At += 3 + N;
      }
      // One set per call, with the names of all its hits merged and duplicates dropped. A Count of
      // zero or less skips the loop and still adds an empty set.
      HitNames.push_back(Names);
      // Redos counts down the repeats to ask for: 2 answers true twice, then false from the third
      // call on.
      Redo = Redos > 0;
      if (Redos > 0)
        --Redos;
      Record("OnProcessHits(" + Name(View) + "," + std::to_string(Count) + ")");
    };
  }

  Matrix4D Object() const { return Parent * Local; }

  // The events whose names are in the list, in order.
  std::vector<std::string> Only(const std::set<std::string> &Names) const {
    // Names must match in full, without arguments: "OnRender" selects "OnRender(Top)" but not
    // "OnRenderOverlay(Top)".
    std::vector<std::string> Result;
    for (const std::string &Event : Events)
      if (Names.count(Event.substr(0, Event.find('('))) != 0)
        Result.push_back(Event);
    return Result;
  }

  // The events without those a paint raises.
  std::vector<std::string> WithoutPaints() const {
    // Entries are dropped by name, whatever raised them, so a test interested in the matrix or
    // angle queries of a drag must use Only or Events. OnCheckForObjectSelected and
    // OnGetBoundingBoxExtents are not in the set and stay in the result.
    static const std::set<std::string> Paint = {"OnSetup",
                                                "OnRender",
                                                "OnRenderOverlay",
                                                "OnAfterPaint",
                                                "OnGetRenderCamera",
                                                "OnGetRenderProjection",
                                                "OnGetModelViewMatrix",
                                                "OnGetParentModelViewMatrix",
                                                "OnGetScalingAxisRotationAngles"};
    std::vector<std::string> Result;
    for (const std::string &Event : Events)
      if (Paint.count(Event.substr(0, Event.find('('))) == 0)
        Result.push_back(Event);
    return Result;
  }

  // Empties what was recorded but keeps the settings: quads, matrices, DuringPick and any Redos
  // left over still apply to the next gesture.
  void Clear() {
    Events.clear();
    Edits.clear();
    HitNames.clear();
  }

  TRVLTavrelViewer &FViewer;
  std::vector<std::string> Events;
  std::vector<Matrix4D> Edits;
  std::vector<std::set<std::uint32_t>> HitNames;
  std::vector<PNamedQuad> Quads;
  std::function<void()> DuringPick;
  bool Selected = true;
  bool AllowModeChanges = true;
  int Redos = 0;
  Matrix4D Local;
  Matrix4D Parent;
  Vector3D ScalingAngles;

private:
  void Record(const std::string &Event) { Events.push_back(Event); }
};

} // namespace Testing
} // namespace RVL
