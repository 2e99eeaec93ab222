#pragma once

#include <string>

namespace RVL {

class PItem;
class PObject;
class PScene;

// What the script editor's import commands need of the main window: its document, views, trees
// and undo stack. The main window implements it; the editor runs the import steps over it.
class TRVLTextEditorHost {
public:
  virtual ~TRVLTextEditorHost() {}
  // Asks about a modified scene and replaces the document by an empty one; false when cancelled.
  virtual bool NewEmptyScene() = 0;
  // The new-scene template as New finds it; false when there is none.
  virtual bool FindNewSceneTemplate(std::string &Path) = 0;
  // Loads a template into the document; false (the user was told) when it fails.
  virtual bool LoadSceneTemplate(const std::string &Path) = 0;
  virtual PScene *Scene() = 0;
  // While set the views do not draw.
  virtual void SetSceneLoading(bool Value) = 0;
  virtual void CheckRenderCameraChange() = 0;
  // The aspect ratio (width by height) of the viewer's perspective view; false without one.
  virtual bool PerspectiveViewAspectRatio(float &Aspect) = 0;
  // The perspective view gets the perspective projection, the eye at the origin looking at
  // (0, 0, 1) and the vertical angle given in degrees.
  virtual void SetPerspectiveViewCamera(float FovyDegrees) = 0;
  virtual void SetViewerLeftHanded(bool Value) = 0;
  virtual void AppendChildNode(PObject *Parent) = 0;
  virtual void InsertItemNode(PItem *Collection, int Index) = 0;
  virtual void SetModified() = 0;
  virtual void SetFileName(const std::string &Name) = 0;
  virtual void InvalidateViews() = 0;
  // Reloads the object dialogs when an object is selected.
  virtual void ReloadObjectDialogs() = 0;
  // Merges a scene imported apart into the document as one undoable command.
  virtual void MergeImportedScene(PScene *Imported) = 0;
  virtual void ApplyUserPreferences() {}
  virtual void HelpContents() {}
  virtual void About() {}
};

} // namespace RVL
