#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <QWidget>

namespace RVL {

// The page with which the options dialog edits one option set. Edit fills the controls from the
// set through DoEdit; while it runs Editing() is true, so that the change handlers the filling
// fires write nothing back. A page writes a control either in its change handler or, for the
// controls that are written only when the page goes, in DoCommit; the dialog calls Commit before
// it drops the page, before a Reset and when it closes, so nothing is written from a destructor.
class TAVREL3D_CONTROLS_API TRVLCustomOptionsDialogFrame : public QWidget {
  Q_OBJECT

public:
  // A page is made without a parent; the dialog puts it in its page area and destroys it.
  explicit TRVLCustomOptionsDialogFrame(QWidget *Owner = nullptr);
  ~TRVLCustomOptionsDialogFrame() override;

  // Precondition "Options != NULL".
  void Edit(TRVLCustomOptions *Options);
  // Writes what the page holds back into its set; nothing before Edit has run.
  void Commit();

protected:
  // Keeps the set (a set of another class fails the page's own check) and fills the controls.
  virtual void DoEdit(TRVLCustomOptions *Options) = 0;
  // Writes the controls that the page writes only when it goes. The base writes nothing.
  virtual void DoCommit();
  bool Editing() const { return FEditing; }
  bool Edited() const { return FEdited; }

private:
  bool FEditing = false;
  bool FEdited = false;
};

// The factory of one page class, held by the set that the page edits.
template <class Frame>
class TRVLTemplateOptionsDialogFrameFactory : public TRVLCustomOptionsDialogFrameFactory {
public:
  TRVLCustomOptionsDialogFrame *Create() override { return new Frame(nullptr); }
};

} // namespace RVL
