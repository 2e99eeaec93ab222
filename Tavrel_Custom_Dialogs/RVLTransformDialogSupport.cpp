/*
 * Passes snap requests on to the callbacks the host has assigned, and draws handle points with
 * immediate-mode OpenGL.
 */
#include "Tavrel_Custom_Dialogs/RVLTransformDialogSupport.h"

#include <GL/gl.h>

namespace RVL {

void TRVLSnapRequests::Snap(TRVLCustomSnapper::PSnapType Type, double &InitialValue) {
  if (OnRequestSnap)
    OnRequestSnap(Type, InitialValue);
}

// Without a handler, a value of 2 and an Offset of 0.5 give 2.5.
void TRVLSnapRequests::SnapQuantize(TRVLCustomSnapper::PSnapType Type, double &InitialValue,
                                    double Offset) {
  if (OnRequestSnapQuantize)
    OnRequestSnapQuantize(Type, InitialValue, Offset);
  else
    InitialValue += Offset;
}

void DrawPrettyPoint(float X, float Y, float Z, bool Selected, bool Inverted) {
  if (Selected)
    glColor3f(1.0f, 0.5f, 0.0f);
  else if (Inverted)
    glColor3f(0.0f, 0.0f, 0.0f);
  else
    glColor3f(1.0f, 1.0f, 1.0f);
  glPointSize(5.0f);
  glBegin(GL_POINTS);
  glVertex3f(X, Y, Z);
  glEnd();
  if (Selected)
    return;
  if (Inverted)
    glColor3f(1.0f, 1.0f, 1.0f);
  else
    glColor3f(0.0f, 0.0f, 0.0f);
  // OpenGL does not accept a new point size between glBegin and glEnd, so the smaller dot needs
  // its own block.
  glPointSize(3.0f);
  glBegin(GL_POINTS);
  glVertex3f(X, Y, Z);
  glEnd();
}

} // namespace RVL
