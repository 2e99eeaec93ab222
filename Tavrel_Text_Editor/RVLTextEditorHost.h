#pragma once

#include <memory>
#include <string>

namespace RVL {

class PScene;
class PSession;

// What the script editor's import commands need of the main window: its document, views, trees
// and undo stack. The main window implements it; the editor runs the import steps over it.
class TRVLTextEditorHost {
public:
  virtual ~TRVLTextEditorHost() {}
  // Asks whether to save a modified scene; false when the user cancelled (or a save failed).
  virtual bool QuerySaveChanges() = 0;
  // The session a replacing import builds into, apart from the document: the new-scene template
  // stripped of its content, or an empty scene. None when the template could not be read (the
  // user was told).
  virtual std::unique_ptr<PSession> NewImportSession() = 0;
  // The document becomes the imported session, untitled, with an empty undo history; the trees
  // and views show it. False when the user cancelled the installation: the document, its scene
  // and its undo history are then as they were, and the imported session is gone.
  virtual bool InstallImportedSession(std::unique_ptr<PSession> Imported) = 0;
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
  virtual void SetModified() = 0;
  virtual void SetFileName(const std::string &Name) = 0;
  virtual void InvalidateViews() = 0;
  // Reloads the object dialogs when an object is selected.
  virtual void ReloadObjectDialogs() = 0;
  // Merges a scene imported apart into the document as one undoable command.
  virtual void MergeImportedScene(PScene *Imported) = 0;
  // May take the session of an import that failed or was cancelled, which may still hold all
  // that the run built (a cancelled runaway union of a million boxes), to delete it in pieces
  // between the window's events, so that the import ends at once. What the host leaves in
  // Discarded, the editor deletes at once.
  virtual void ReleaseImportSession(std::unique_ptr<PSession> &Discarded) { (void)Discarded; }
  virtual void ApplyUserPreferences() {}
  virtual void HelpContents() {}
  virtual void About() {}
};

} // namespace RVL
