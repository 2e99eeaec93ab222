#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QAction;

namespace RVL {

class TRVLImageList;

// The program's image lists. Each window names a picture by its list and its index in that list,
// as its tool buttons, actions and tree glyphs carry it.
enum class TRVLGlyphList {
  Objects,      // the 16-pixel glyphs of objects, properties and opticals
  Edit,         // the edit actions and the tool buttons of the main window and its companions
  Manipulators, // the manipulator tool buttons
  Animation,    // the playback buttons
};

// The resource path of the picture at Index of List, or an empty text where the list has none.
TAVREL3D_CONTROLS_API QString GlyphResource(TRVLGlyphList List, int Index);
// The picture at Index of List, drawn for 16, 24 and 32 pixels (and twice that), each side when
// first shown; a null icon where the list has none.
TAVREL3D_CONTROLS_API QIcon Glyph(TRVLGlyphList List, int Index);
// How many pictures the glyphs have drawn so far, one for each glyph and side shown.
TAVREL3D_CONTROLS_API int GlyphSidesDrawn();
// The resource paths of every picture of the set.
TAVREL3D_CONTROLS_API QStringList GlyphResources();
// One past the highest index that List has a picture for.
TAVREL3D_CONTROLS_API int GlyphCount(TRVLGlyphList List);
// Fills Images with List's pictures, position for position (a null icon where there is none),
// through every position that the program's own classes use, so that a picture added later
// (a plug-in's) never takes the index of one of them.
TAVREL3D_CONTROLS_API void FillImageList(TRVLImageList &Images, TRVLGlyphList List);
// The picture in the edit image list of one of the edit actions that the windows share by name
// ("Action_Undo", "Action_Cut", ...), or -1 for another action.
TAVREL3D_CONTROLS_API int EditActionImage(const QString &ActionName);
// Gives the edit actions among Actions their pictures.
TAVREL3D_CONTROLS_API void SetEditActionGlyphs(const QList<QAction *> &Actions);
// Gives an action or a button the picture at Index of List and records the index in its
// "ImageIndex" property; the caption stays the tool tip.
TAVREL3D_CONTROLS_API void SetGlyph(QAction *Action, TRVLGlyphList List, int Index);
TAVREL3D_CONTROLS_API void SetGlyph(QAbstractButton *Button, TRVLGlyphList List, int Index);

} // namespace RVL
