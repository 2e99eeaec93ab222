#pragma once

// The OpenGL views of the modeler: the binding's context rules, the OpenGL control, the views with
// their cameras, projections and viewports, and the four-view viewer with its decorations,
// trackball, layout, camera tools, manipulators and picking.
#include "Tavrel3D_OpenGL_Controls/GLControl.h"
#include "Tavrel3D_OpenGL_Controls/RVLOpenGLBinding.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
